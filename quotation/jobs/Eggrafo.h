#pragma once
// The page setup of the quotation documents: the column widths, show flags
// and captions of the works tables, the page margins, the memo indents, the
// letterhead distance and the switches of what a document prints, kept in
// the job's print-parameter row. "Επιστροφή" saves and hides; the close box
// saves nothing.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class Eggrafo : public forms::Form {
    Q_OBJECT
public:
    explicit Eggrafo(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::CheckBox> Check1;
    forms::ControlArray<forms::CheckBox> Check2;
    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::Frame> Frame2;
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> Bal1;

    dao::RecordsetPtr Params;              // the print-parameter row

    void Label1_DblClick(int Index);
    void Text1_LostFocus(int Index);
    void Command1_Click(int Index);
    // Checks the boxes (a balloon at the first wrong one: false) and writes
    // the row; throws when the row cannot be written.
    bool Save();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};
