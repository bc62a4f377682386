/*
 * Runs the common part of a window where the user picks a client, jobs, dates, colours and a
 * report to print. The constructor builds the controls and wires their events, and LoadChoices
 * fills the lists and restores the colours. Choosing a client then refills the job list, and the
 * print button leads to PrintCheck, which sets ReportSelector and calls ShowReport only when the
 * choices suffice. What differs between reports is left to ReportClicked, DateChanged and
 * ReportHasItsChoices.
 */
#include "quotation/cashbook/ReportChooser.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/PersonnelRoutines.h"
#include "quotation/cashbook/ReportParts.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/clientbook/ErrorMessage.h"

ReportChooser::ReportChooser(const forms::FormDef& window, std::span<const forms::ControlDef> controls,
                             const QString& headerKey, const QString& alternateKey, QWidget* parent)
    : forms::Form(parent), headerKey_(headerKey), alternateKey_(alternateKey)
{
    Build(window, controls);
    // Binding comes before the handlers below, which are set through the bound Col1 and DEdit1
    // elements.
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(List1, "List1");
    Bind(Label1, "Label1");
    Bind(DEdit1, "DEdit1");
    Bind(Check1, "Check1");
    Bind(Col1, "Col1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    List1.OnClick([this](int Index) { List1_Click(Index); });
    for (int i : {0, 1}) {
        Col1[i]->ColorChanged = [this, i] { Col1_Change(i); };
        DEdit1[i]->DateChanged = [this, i] { DEdit1_Change(i); };
    }
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

forms::CheckListBox& ReportChooser::JobList() const
{
    // The cast is not checked at run time, so the control table given to the constructor must
    // define List1(1) as a check list.
    return *static_cast<forms::CheckListBox*>(List1[1]);
}

void ReportChooser::LoadChoices(const QStringList& reports)
{
    const rt::Variant today(QDateTime(rt::Date(), QTime(0, 0)));
    DEdit1[0]->SetValue(today);
    DEdit1[1]->SetValue(today);
    ReportParts::FillList(*List1[0], PersonnelBook::Clients(*ClientBookDb));
    // Jobs belong to a client, so the list stays empty until one is chosen.
    List1[1]->Clear();
    List1[3]->Clear();
    for (const QString& report : reports)
        List1[3]->AddItem(report);
    Col1[0]->SetColor(ReportParts::ReadColour(headerKey_, 65235, Col1[0]->Color()));
    Col1[1]->SetColor(ReportParts::ReadColour(alternateKey_, 65435, Col1[1]->Color()));
}

void ReportChooser::Say(QWidget* control, QWidget* frame, const QString& text, int dx, int dy)
{
    kentriko::ShowBalloon(this, control, frame, *bal1[0], dx, dy, text);
}

void ReportChooser::Col1_Change(int Index)
{
    (void)Index;
    // Colours that are set while the hourglass shows are not written back to the settings file.
    if (forms::IsHourglass())
        return;
    const QString section = QStringLiteral("Tavlora");
    kentriko::WriteIni(section, headerKey_, QString::number(Col1[0]->Color()));
    kentriko::WriteIni(section, alternateKey_, QString::number(Col1[1]->Color()));
}

void ReportChooser::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    // Button 0 only hides the window, so its choices are still there when it is shown again.
    if (Index == 0)
        Hide();
    else if (Index == 1)
        PrintCheck();
}

void ReportChooser::List1_Click(int Index)
{
    forms::ListBox& list = *List1[Index];
    if (list.ListCount() == 0 || list.ListIndex() < 0)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    // Only the client list (0) and the report list (3) act on a click; ticking jobs does nothing
    // here.
    if (Index == 0) {
        // Jobs that cannot be read leave none to tick, none of the client
        // chosen before either.
        const int32_t client = int32_t(list.ItemData(list.ListIndex()));
        std::vector<PersonnelBook::Entry> jobs;
        ErrorMessage::ReadOrTell([&] { jobs = PersonnelBook::Jobs(*ClientBookDb, client); });
        ReportParts::FillList(*List1[1], jobs);
    } else if (Index == 3)
        ReportClicked(ReportParts::ReportNumber(list.Text()));
}

void ReportChooser::DEdit1_Change(int Index)
{
    (void)Index;
    forms::Hourglass busy;
    if (!busy)
        return;
    // Sends a Tab key, so that the focus moves on from the date box once a date is given.
    SendKey::SendKeyInput(forms::vbKeyTab, true);
    DateChanged();
}

void ReportChooser::PrintCheck()
{
    if (List1[3]->ListIndex() < 0) {
        Say(List1[3], Frame1[4], QStringLiteral("Δεν έχετε επιλέξει την εκτύπωση"));
        return;
    }
    // Set before the remaining checks, so it holds the chosen report even when printing is then
    // refused. It is a float, but small whole numbers are exact in it and the comparison with 1
    // holds.
    ReportSelector = float(ReportParts::ReportNumber(List1[3]->Text()));
    // Report 1 is the only one whose client is checked here; further conditions are for
    // ReportHasItsChoices.
    if (ReportSelector == 1 && List1[0]->ListIndex() < 0) {
        Say(List1[0], Frame1[0], QStringLiteral("Δεν έχετε επιλέξει το πελάτη"));
        return;
    }
    if (ReportHasItsChoices(int(ReportSelector)))
        ShowReport();
}
