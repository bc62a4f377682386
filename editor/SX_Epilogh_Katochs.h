#pragma once
// The choice of one floor plan for printing: its snapshot's file name in
// ParamText, or an empty text when cancelled or when the plan was never
// saved (told by a balloon). Nothing in the editor opens it yet.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"

namespace ruzadu {

class SX_Epilogh_Katochs : public forms::Form {
public:
    explicit SX_Epilogh_Katochs(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::OptionButton> Option2;   // 0 the ground floor, 1..7 the apartments
    forms::ControlArray<forms::CommandButton> SSCommand1;   // 0 choose, 1 back
    forms::ControlArray<forms::Balloon> bal1;

    void ChooseSnapshotFile();
    void SSCommand1_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
