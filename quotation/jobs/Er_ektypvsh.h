#pragma once
// The print options of the quotation documents: which document the editor's
// mode prints, the four print colours, the font and its size and six print
// switches, kept in the job's print-parameter row. Every button saves them
// first, then returns, opens the document window or the page setup. The
// quotation editor shows it modally; the mode comes from EditorMode.
#include "platform/dao/Dao.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

class Er_ektypvsh : public forms::Form {
    Q_OBJECT
public:
    explicit Er_ektypvsh(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;
    forms::ControlArray<forms::OptionButton> Option1;
    forms::ControlArray<forms::PictureBox> P1;
    forms::ControlArray<forms::TextBox> Text2;
    forms::ControlArray<forms::CheckBox> SSCheck1;
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> Bal1;
    forms::CommonDialog* Dial1 = nullptr;

    // The print-parameter row, open for the dialog's life.
    dao::RecordsetPtr Params;

    void P1_Click(int Index);
    void Text2_Click(int Index);
    void Text2_KeyPress(int Index, int& KeyAscii);
    void Command1_Click(int Index);
    // Stores the colours, font, size and switches in the row; throws when
    // the row cannot be written.
    void Save();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};
