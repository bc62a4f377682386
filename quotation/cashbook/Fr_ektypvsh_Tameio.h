#pragma once
// The cash report chooser: the report (a client's job cash card, the
// cheques due on a day or between two dates, a client's statement), its
// client and jobs or its dates, two print options and the two table
// colours. It checks what the report needs, sets ReportSelector and shows
// the print window PR_Ektypvsh_tameio_xarti, which reads the choices from
// this window while it stays loaded.
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"

class Fr_ektypvsh_Tameio : public forms::Form {
    Q_OBJECT
public:
    explicit Fr_ektypvsh_Tameio(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;           // 0, 1, 4, 5
    // 0 clients, 1 the client's jobs (ticks), 3 the reports.
    forms::ControlArray<forms::ListBox> List1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 from (report 2: due), 1 to
    forms::ControlArray<forms::CheckBox> Check1;        // 1 without frame lines, 2 monochrome
    forms::ControlArray<forms::ColourBox> Col1;         // 0 header, 1 alternate rows
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print
    forms::ControlArray<forms::Balloon> bal1;

    forms::CheckListBox& JobList() const;

    // Handlers.
    void List1_Click(int Index);
    void Col1_Change(int Index);
    void DEdit1_Change(int Index);
    void Command1_Click(int Index);
    void PrintCheck();

protected:
    void Form_Load() override;

private:
    void Say(QWidget* control, QWidget* frame, const QString& text, int dx = 500, int dy = 600);
};
