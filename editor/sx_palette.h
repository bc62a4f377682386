#pragma once
// "Παλέτα χρωμάτων": twelve palette colours; a click on one answers its
// index in Tag and hides the dialog. Closed by its close box it gives no answer.
#include "editor/AttributeDialog.h"
#include "platform/forms/Forms.h"

namespace forms {
class PictureBox;
}

namespace ruzadu {

class sx_palette : public AttributeDialog {
public:
    explicit sx_palette(QWidget* parent = nullptr);
    forms::ControlArray<forms::PictureBox> Panel1;
    void Panel1_Click(int Index);

protected:
    void Form_Load() override;
};

} // namespace ruzadu
