#pragma once
// The print-position correction of the drawing editor's sheet print: per
// sheet the offsets in centimetres, the fixed sizes in millimetres, the
// zoom corrections and the print mode, kept in the job's one row of
// uesh_ektypvshs, which Tavlora's declaration print reads too. A print-mode
// change is stored at once; the rest only by the button, which hides the
// dialog for the sheet print to read its boxes.
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Variant.h"
#include <functional>

namespace ruzadu {

class sx_dioruosh_ektypvshs : public forms::Form {
public:
    explicit sx_dioruosh_ektypvshs(QWidget* parent = nullptr);

    forms::ControlArray<forms::TextBox> Text1;     // 0..17 offsets, cm
    forms::ControlArray<forms::TextBox> Text2;     // 0..17 fixed sizes, mm
    forms::ControlArray<forms::TextBox> Text3;     // 0..7 floor plans' zooms, 8 the installation drawing's
    forms::ControlArray<forms::Label> Label1;      // row captions in the offset frame
    forms::ControlArray<forms::Label> Label2;      // 0..17 measured sizes
    forms::ControlArray<forms::Label> Label4;      // row captions in the zoom frame
    forms::ControlArray<forms::Label> Label5;      // row captions in the fixed-size frame
    forms::ControlArray<forms::CheckBox> Check1;   // 0 millimetre paper
    forms::ControlArray<forms::CheckEdit> dEdit1;  // 0 the program's size, 1 fixed size, 2 zoomed
    forms::ControlArray<forms::CommandButton> Command1;   // 1 "Εκτύπωσε  "
    forms::ControlArray<forms::Frame> SSFrame1;
    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::Balloon> bal1;

    // A field of the job's print-position row, `fallback` without a job
    // database or such a field.
    static rt::Variant StoredValue(const QString& column, const rt::Variant& fallback);

    // The print window's page menu: entry 10 × (row + 1) gets the row's name.
    std::function<void(int entry, const QString& caption)> NamePageEntry;

    void Command1_Click(int Index);
    void dEdit1_Change(int Index);
    void Text1_LostFocus(int Index);
    void Text2_LostFocus(int Index);
    void Text3_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    int16_t CheckOffset(int index);
    void CopyDown(forms::ControlArray<forms::TextBox>& boxes, int kind, int index);
    // Without a job database nothing can be stored: the user is told.
    bool RowWritable();
    bool loading_ = false;
};

} // namespace ruzadu
