/*
 * Lists the units of the monades table and lets the user add, rename or delete them. The list and
 * the edits share the recordset of Data1(0), and its current row is the unit that a change or a
 * delete acts on. A double click chooses that row and enables both buttons. After each stored edit
 * Reload runs the query again and disables them, so every change or delete starts from a fresh
 * double click.
 */
#include "quotation/documents/Monades.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"

namespace {

using forms::Kind;

const forms::FormDef MonadesWindow = {.caption = "Επεξερασία του πίνακα με τις μονάδες", .width = 7620, .height = 5055,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea, .backColor = 0xAFE6FA};

// The Command1 indexes are the cases of Command1_Click: 0 adds, 1 changes, 2 deletes, 3 closes.
// DBList1 gets its rows from Data1(0) through rowSource and shows the field named in listField, so
// renaming either control means changing both entries.
const forms::ControlDef MonadesControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {90, 0, 7440, 4965}, .backColor = 0xAFE6FA},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)", .rect = {135, 315, 3750, 4515},
     .caption = "Καταχωρημένες μονάδες", .font = {.name = "Arial", .size = 11.25, .bold = true}},
    {.kind = Kind::Data, .name = "Data1", .index = 0},
    {.kind = Kind::DBList, .name = "DBList1", .container = "Frame1(1)", .rect = {135, 405, 3435, 3960},
     .font = {.name = "MS Sans Serif", .size = 8.25, .regular = true}, .rowSource = "Data1(0)", .listField = "perigrafh"},
    {.kind = Kind::Label, .name = "Label1", .container = "Frame1(0)", .rect = {4095, 450, 1200, 285},
     .caption = "Μονάδα", .font = {.name = "Arial", .size = 11.25}},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {4050, 765, 780, 375},
     .font = {.name = "Arial", .size = 11.25}, .maxLength = 5},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(0)",
     .rect = {5625, 450, 1575, 675}, .caption = "&Εισαγωγή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(0)",
     .rect = {5625, 1755, 1575, 675}, .caption = "&Μεταβολή "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(0)",
     .rect = {5625, 2790, 1575, 675}, .caption = "&Διαγραφή "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(0)",
     .rect = {5625, 4095, 1575, 675}, .caption = "E&ξοδος   "},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

const char* const EmptyUnit = "Η περιγραφή της μονάδας δεν μπορεί να είναι κενή";

// Writes the description into a new row or the current one. A row the
// engine refused is dropped, so the list shows the table as stored, and the
// error is shown.
bool StoreUnit(dao::Recordset& rs, const QString& text, bool adding)
{
    // Edit and Update go through LockRetry because another user may hold the row; AddNew runs
    // once, as it has no stored row to lock.
    try {
        if (adding)
            rs.AddNew();
        else
            LockRetry::Run([&rs] { rs.Edit(); });
        rs.Fields(QStringLiteral("perigrafh")) = rt::Variant(text);
        LockRetry::Run([&rs] { rs.Update(); });
        return true;
    } catch (const rt::Error& e) {
        rs.DropPending();
        ErrorMessage::Show(e);
        return false;
    }
}

} // namespace

Monades::Monades(QWidget* parent) : forms::Form(parent)
{
    Build(MonadesWindow, MonadesControls);
    Bind(Frame1, "Frame1");
    Bind(DBList1, "DBList1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(Data1, "Data1");
    Bind(bal1, "bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    DBList1->Click = [this] { DBList1_Click(); };
    DBList1->DblClick = [this] { DBList1_DblClick(); };
}

void Monades::Form_Load()
{
    Data1[0]->SetDatabaseName(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    Data1[0]->SetRecordSource(QStringLiteral("select * from monades order by perigrafh"));
    Data1[0]->Refresh();
    // Comes after Refresh, because it works on the database that the data control has opened by
    // then.
    LockRetry::ShortenWaits(*Data1[0]->Database());
    // No unit has been chosen yet, so change and delete start disabled.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    Text1[0]->SetText(QString());
}

void Monades::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Data1[0]->Close();
}

void Monades::ShowBalloon(QWidget* control, const QString& text)
{
    kentriko::ShowBalloon(this, control, Frame1[0], *bal1[0], 500, 700, text);
}

int Monades::AskBalloon(QWidget* control, const QString& text)
{
    return kentriko::AskBalloon(this, control, Frame1[0], *bal1[0], 500, 700, text);
}

// Makes the clicked unit the recordset's current row and copies its description into the text box.
// Returns false, with row, text and buttons untouched, when the table is empty or nothing is
// selected.
bool Monades::TakeClickedUnit()
{
    if (!Data1[0]->HasRows())
        return false;
    const QByteArray row = DBList1->SelectedItem();
    if (row.isEmpty())
        return false;
    dao::Recordset* rs = Data1[0]->Recordset();
    // The list hands over its selection as a bookmark, and this move is what ties the later Edit
    // or Delete to the clicked unit.
    rs->SetBookmark(row);
    Text1[0]->SetText(rt::Trim((*rs)[QStringLiteral("perigrafh")].toText()));
    return true;
}

void Monades::DBList1_Click()
{
    if (!TakeClickedUnit())
        return;
    // A single click also moves the current row, so the buttons enabled for an earlier unit are
    // turned off; otherwise they would act on this one without a double click.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
}

void Monades::DBList1_DblClick()
{
    if (!TakeClickedUnit())
        return;
    Command1[1]->SetEnabled(true);
    Command1[2]->SetEnabled(true);
}

void Monades::Command1_Click(int Index)
{
    // The guard lives until the handler returns, including the time a question balloon is open. If
    // it can't be taken, the click is dropped.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: AddUnit(); break;
    case 1: ChangeUnit(); break;
    case 2: DeleteUnit(); break;
    case 3: Hide(); break;
    default: break;
    }
}

// Returns the trimmed description. An empty result tells the caller to stop, and the user has
// already been told why: three spaces, for example, become an empty text and raise the balloon.
QString Monades::UnitText()
{
    const QString text = rt::Trim(Text1[0]->Text());
    if (text.isEmpty())
        ShowBalloon(Text1[0], QString::fromUtf8(EmptyUnit));
    return text;
}

void Monades::Reload()
{
    Data1[0]->Refresh();
    Text1[0]->SetText(QString());
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
}

void Monades::AddUnit()
{
    const QString text = UnitText();
    if (text.isEmpty())
        return;
    // On failure the typed text stays in the box, so it can be corrected and added again.
    if (!StoreUnit(*Data1[0]->Recordset(), text, true))
        return;
    // After the new list the current row is the first unit, whatever was
    // clicked before: change and delete wait for a new double click.
    Reload();
    // Ready for typing the next unit straight away.
    Text1[0]->SetFocus();
}

void Monades::ChangeUnit()
{
    // The text is checked before the question, so nobody is asked to confirm an empty description.
    const QString text = UnitText();
    if (text.isEmpty())
        return;
    if (AskBalloon(Command1[1], QStringLiteral("Να κάνω τη μεταβολή της περιγραφής στη μονάδα;")) == forms::vbNo)
        return;
    // Passing false edits the current row, the one set by the double click that enabled this
    // button.
    if (!StoreUnit(*Data1[0]->Recordset(), text, false))
        return;
    Reload();
}

// Deletes the recordset's current row; the text box plays no part, so text typed there since the
// double click doesn't alter which unit goes.
void Monades::DeleteUnit()
{
    if (AskBalloon(Command1[2], QStringLiteral("Να διαγράψω τη μονάδα;")) == forms::vbNo)
        return;
    dao::Recordset* rs = Data1[0]->Recordset();
    try {
        LockRetry::Run([rs] { rs->Delete(); });
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        // Returning before Reload keeps the text and the enabled buttons, so the user can simply
        // try again.
        return;
    }
    Reload();
}
