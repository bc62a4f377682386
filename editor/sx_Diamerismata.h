#pragma once
// "Διαμερίσματα": the ground floor (layer 0) and the apartments 200 to 206:
// which are shown (Check1), which new items are drawn into (Option1), the
// target of a copy of the selection (Option2), their names (a right click
// on Check1 renames). Shown states and the layer drawn into are written to
// the per-job file at each click, names to the job's print-position row.
// The answer: ParamText "-1" and Tag = the target layer for a copy, else
// ParamText = the name of the layer drawn into.
#include "platform/forms/Forms.h"

namespace forms {
class CheckBox;
class CommandButton;
class OptionButton;
}

namespace ruzadu {

class sx_Diamerismata : public forms::Form {
public:
    explicit sx_Diamerismata(QWidget* parent = nullptr);
    // Indexed by layer: 0 and 200 to 206.
    forms::ControlArray<forms::CheckBox> Check1;
    forms::ControlArray<forms::OptionButton> Option1;
    forms::ControlArray<forms::OptionButton> Option2;
    forms::ControlArray<forms::CommandButton> SSCommand1;   // 0 copy, 1 return
    forms::ControlArray<forms::Balloon> bal1;
    QString Tag;
    void Check1_Click(int Index);
    void Check1_MouseDown(int Index, int Button);
    void Option1_Click(int Index);
    void SSCommand1_Click(int Index);
    // The layers of the dialog in the order its searches take them.
    static const int Layers[8];

protected:
    void Form_Load() override;

private:
    // The name of a layer in the job's print-position row, or its default.
    friend class SX_AntigrafhEikonvn;
    static QString StoredName(int layer);
};

} // namespace ruzadu
