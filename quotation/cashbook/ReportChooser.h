#pragma once
// What the two report choosers (FR_prosopiko_ektypvsh, Fr_ektypvsh_Tameio)
// have alike: the same controls (a clients list, the client's jobs to tick,
// the reports list, two dates, the print options, the two table colours,
// return and print), built from each one's own table and wired to the same
// handlers; the opening that both make, the colours kept under each one's
// own keys, the two buttons, a click on the clients (their jobs listed) or a
// date (on to the next box), and the start of the print check (a report
// chosen, a client for report 1). What else a report needs, the print
// window, and what a click on the reports or a date brings beside, is each
// chooser's own.
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"

#include <QStringList>
#include <span>

class ReportChooser : public forms::Form {
    Q_OBJECT
public:
    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;
    // 0 clients, 1 the client's jobs (ticks), 3 the reports.
    forms::ControlArray<forms::ListBox> List1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 from, 1 to
    // 1 without frame lines, 2 monochrome.
    forms::ControlArray<forms::CheckBox> Check1;
    forms::ControlArray<forms::ColourBox> Col1;         // 0 header, 1 alternate rows
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print
    forms::ControlArray<forms::Balloon> bal1;

    forms::CheckListBox& JobList() const;

    // Handlers.
    void List1_Click(int Index);
    void Col1_Change(int Index);
    void DEdit1_Change(int Index);
    void Command1_Click(int Index);
    // Checks the choices and, when the report has what it needs, sets
    // ReportSelector and shows the chooser's print window.
    void PrintCheck();

protected:
    // The colours are kept under the two keys of section "Tavlora".
    ReportChooser(const forms::FormDef& window, std::span<const forms::ControlDef> controls, const QString& headerKey,
                  const QString& alternateKey, QWidget* parent);

    // The opening both make (the caller holds the hourglass): both dates
    // today, the clients, no jobs, the reports offered, the stored colours.
    void LoadChoices(const QStringList& reports);
    void Say(QWidget* control, QWidget* frame, const QString& text, int dx = 500, int dy = 600);

    // What a report chosen in the reports list brings beside (nothing here).
    virtual void ReportClicked(int report) { (void)report; }
    // What a date changed brings beside moving on (nothing here).
    virtual void DateChanged() {}
    // The rest of the print check, after a report and (for report 1) a
    // client were found chosen: false after telling what is missing.
    virtual bool ReportHasItsChoices(int report) = 0;
    // The chooser's print window, shown modal.
    virtual void ShowReport() = 0;

private:
    QString headerKey_;
    QString alternateKey_;
};
