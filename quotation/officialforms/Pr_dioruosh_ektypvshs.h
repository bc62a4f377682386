#pragma once
// The print-position correction dialog of the installer's declaration: where
// the pages and the drawing editor's sketches fall on the paper, kept in the
// one row of Uesh_ektypvshs, which the drawing editor edits too. The print
// window that shows it is given: the dialog names its page menu at load.
// A button stores the values, leaves its answer in ParamText ("kanoniko",
// "dokimh" or "out") and hides the dialog; the print reads the controls.
#include "platform/dao/Dao.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"

class Ektypvsh_dhlvshs;

class Pr_dioruosh_ektypvshs : public forms::Form {
    Q_OBJECT
public:
    explicit Pr_dioruosh_ektypvshs(Ektypvsh_dhlvshs* print, QWidget* parent = nullptr);
    // A dialog kept loaded serves the next print window and names its page
    // menu as its load names the first one's.
    void SetPrintWindow(Ektypvsh_dhlvshs* print);

    forms::ControlArray<forms::TextBox> Text1;     // 0..17 sketch offsets, 18..21 page shifts
    forms::ControlArray<forms::TextBox> Text2;     // 0..17 fixed sizes, mm
    forms::ControlArray<forms::TextBox> Text3;     // 0..8 zooms, %
    forms::ControlArray<forms::Label> Label1;      // row names (21 the panel, 1..8) and headings
    forms::ControlArray<forms::Label> Label2;      // 0..17 drawn sizes
    forms::ControlArray<forms::Label> Label4;      // zoom row names
    forms::ControlArray<forms::Label> Label5;      // size row names
    forms::ControlArray<forms::CheckBox> Check1;   // 0 millimetre paper
    forms::ControlArray<forms::OptionButton> Option1;   // 0 white paper, 1 pre-printed
    forms::ControlArray<forms::CheckEdit> dEdit1;  // 0 fit, 1 fixed size, 2 zoom, 3 single-line diagram
    forms::ControlArray<forms::CommandButton> Command1;   // 0 ΟΚ, 1 Δοκιμή, 2 Ακυρο
    forms::ControlArray<forms::Frame> SSFrame1;
    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::Balloon> bal1;
    dao::RecordsetPtr Row;                         // the dynaset on uesh_ektypvshs

    void Command1_Click(int Index);
    void Text1_LostFocus(int Index);
    void Text2_LostFocus(int Index);
    void Text3_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    // Keeps an offset box's value within its column, telling the user when
    // it had to be changed; returns the stored hundredfold.
    int16_t CheckOffset(int index);
    void StoreRow(dao::Recordset& r);
    void CopyDown(forms::ControlArray<forms::TextBox>& boxes, int kind, int index);
    // The print window's page menu: the two form pages, then the rows' names.
    void NamePageMenu();
    Ektypvsh_dhlvshs* print_;
};
