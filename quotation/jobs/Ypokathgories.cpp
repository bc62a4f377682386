/*
 * Runs the window that maintains the subcategories of one category, with the works of the chosen
 * subcategory listed below them. The category is read from a button's Tag on the owning Preferense
 * window, and the chosen row's key is read back through ListEditing from this window's Command1
 * array. Form_Load opens the job's file through Data1(0), and later queries and writes share that
 * connection until Form_Unload closes it. Adding, changing and deleting are driven by ListEditing,
 * which receives the messages, questions and PriceList writes as lambdas.
 */
#include "quotation/jobs/Ypokathgories.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/ListEditing.h"
#include "quotation/jobs/Ergasies.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/jobs/PriceList.h"
#include "quotation/jobs/PriceListWrite.h"

namespace {

using forms::Kind;

// With no control box there is no title bar button to close the window, so Command1(3) is the way
// out. Key preview is what lets Form_KeyPress see Enter before the focused control does.
const forms::FormDef YpokathgoriesWindow = {.caption = "Ορισμός Υποκατηγοριών", .width = 11745, .height = 8460,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea};

// The description column of the subcategories holds 100 characters: the box
// takes no more, so that a name typed whole is a name the price list stores.
constexpr int SubcategoryNameLength = 100;

// DBList1 mixes two kinds: element 0 is a DBList fed by Data1(0), element 1 a plain ListBox filled
// by hand, and the casts below depend on this. Command1 has no element 4, so its indexes are not
// consecutive.
const forms::ControlDef YpokathgoriesControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {45, 60, 11655, 8355}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 180, 9555, 4095},
     .caption = "Κατηγορίες εργασιών"},
    {.kind = Kind::Data, .name = "Data1", .index = 0},
    {.kind = Kind::DBList, .name = "DBList1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 9315, 3180},
     .font = {.name = "Courier New", .size = 9.75}, .rowSource = "Data1(0)", .listField = "Perigrafh"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {120, 3600, 9315, 375},
     .font = {.name = "Courier New", .size = 9.75}, .maxLength = SubcategoryNameLength,
     .selectOnFocus = SubcategoryNameLength},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {180, 4440, 11295, 3735},
     .caption = "Εργασίες που περιλαμβάνει η υποκατηγορία που έχει επιλεγεί"},
    // The works' lines are made by PriceList::WorkLine.
    {.kind = Kind::ListBox, .name = "DBList1", .index = 1, .container = "Frame1(1)", .rect = {120, 420, 11055, 3120},
     .font = {.name = "Courier New", .size = 11.25}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {9840, 360, 1575, 675}, .caption = "&Εισαγωγή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {9840, 1170, 1575, 675}, .caption = "&Μεταβολή ", .toolTip = "Μεταβολή στοιχείων υποκατηγορίας"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {9855, 1980, 1575, 675}, .caption = "&Διαγραφή ", .toolTip = "Διαγραφή επιλεγμένης υποκατηγορίας"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "SSPanel1",
     .rect = {9840, 2835, 1575, 675}, .caption = "Ε&ργασίες ", .toolTip = "Καταχώρηση εργασιών στην υποκατηγορία"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "SSPanel1",
     .rect = {9840, 3660, 1575, 675}, .caption = "Επιστροφή "},
};

} // namespace

// The Preferense window is both the parent and the source of the category key, kept by reference,
// so it must outlive this window.
Ypokathgories::Ypokathgories(Preferense& categories) : forms::Form(&categories), categories_(categories)
{
    // The controls have to exist before Bind can attach them to the members, and the members must
    // be bound before the handlers are connected.
    Build(YpokathgoriesWindow, YpokathgoriesControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(DBList1, "DBList1");
    Bind(Text1, "Text1");
    Bind(bal1, "bal1");
    Bind(Data1, "Data1");
    Bind(Command1, "Command1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    DBList1.OnClick([this](int Index) { DBList1_Click(Index); });
    DBList1.OnDblClick([this](int Index) { DBList1_DblClick(Index); });
}

forms::DBList* Ypokathgories::Subcategories() const { return static_cast<forms::DBList*>(DBList1[0]); }

// A Tag that is not a number yields 0, and LoadList then asks for the rows of category 0.
int32_t Ypokathgories::CategoryKey() const { return categories_.Command1[5]->Tag().toInt(); }

// Zero means that no subcategory is chosen; ShowWorks relies on this.
int32_t Ypokathgories::ChosenKey() const { return ListEditing::ChosenKey(Command1); }

void Ypokathgories::Form_Load()
{
    // The path must be set before LoadList refreshes Data1(0), and the steps after it use the
    // database which that refresh opened.
    Data1[0]->SetDatabaseName(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    LoadList();
    LockRetry::ShortenWaits(*Data1[0]->Database());
    // Until a subcategory is chosen the works list shows the works of none.
    FillWorks(0);
}

void Ypokathgories::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The connection is released on unload, not when the window is merely hidden by its close
    // button.
    Data1[0]->Close();
}

void Ypokathgories::Form_KeyPress(int& KeyAscii)
{
    // Enter acts as Tab and moves to the next control. Zeroing KeyAscii swallows the original key
    // so that the focused control does not handle it too.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void Ypokathgories::LoadList()
{
    // The key is an integer, so it goes into the SQL without quotes: category 7 gives "where
    // aa_kathgorias=7".
    Data1[0]->SetRecordSource(
        QStringLiteral("SELECT   * FROM ypokathgoria   where aa_kathgorias=%1 ORDER BY aa ").arg(CategoryKey()));
    Data1[0]->Refresh();
    // The rows have just been read anew, so the earlier choice and the text in the name box no
    // longer stand for a selected row.
    ListEditing::ForgetChoice(Command1, *Text1[0]);
}

void Ypokathgories::FillWorks(int32_t subcategory)
{
    auto* works = static_cast<forms::ListBox*>(DBList1[1]);
    // Clearing first makes each call replace the list; a subcategory without works leaves it
    // empty.
    works->Clear();
    for (const PriceList::ListedWork& w : PriceList::ListWorks(*Data1[0]->Database(), subcategory))
        works->AddItem(w.line);
}

void Ypokathgories::Tell(forms::CommandButton* at, const QString& text)
{
    kentriko::ShowBalloon(this, at, SSPanel1, *bal1[0], 500, 700, text);
}

ListEditing::Window Ypokathgories::Editing() { return {Command1, *Text1[0], *Data1[0]}; }

void Ypokathgories::DBList1_Click(int Index)
{
    (void)Index;
    forms::Hourglass busy;
    // A negative ListIndex means no row is selected, so there is nothing to choose.
    if (!busy || Subcategories()->ListIndex() < 0)
        return;
    // LoadList is handed over so that ClickRow can reload the list itself. When no row comes back,
    // the current key and the works list stay as they were.
    const auto row = ListEditing::ClickRow(Editing(), *Subcategories(), 2, [this] { LoadList(); });
    if (!row)
        return;
    CurrentSubcategoryKey = row->key;
    FillWorks(row->key);
}

void Ypokathgories::DBList1_DblClick(int Index)
{
    (void)Index;
    ListEditing::DoubleClickRow(Editing(), *Subcategories());
}

void Ypokathgories::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    // Closing only hides the window: the object and its database connection remain until it is
    // unloaded.
    ListEditing::RunButton(Index, {.add = [this] { AddSubcategory(); },
                                   .change = [this] { ChangeSubcategory(); },
                                   .remove = [this] { DeleteSubcategory(); },
                                   .next = [this] { ShowWorks(); },
                                   .close = [this] { Hide(); }});
}

void Ypokathgories::AddSubcategory()
{
    // The lambdas are, in order, the message for a missing name, the message for a name already
    // present, and the write, whose result goes back to AddRow.
    const bool added = ListEditing::AddRow(
        Editing(), [this] { Tell(Command1[1], QStringLiteral("Δεν έχετε δώσει το όνομα της υποκατηγορίας")); },
        [this] { Tell(Command1[0], QStringLiteral("Η υποκατηγορία υπάρχει ήδη καταχωρημένη")); },
        [this](const QString& typed) {
            const int32_t category = CategoryKey();
            return PriceList::Write([&] { PriceList::AddSubcategory(*Data1[0]->Database(), category, typed); });
        });
    // Focus returns to the name box only after a successful add, ready for the next name.
    if (added)
        Text1[0]->SetFocus();
}

void Ypokathgories::ChangeSubcategory()
{
    // Only vbNo refuses the change; every other answer counts as consent.
    ListEditing::ChangeRow(
        Editing(),
        [this] { Tell(Command1[1], QStringLiteral("Η περιγραφή της υποκατηγορίας ΔΕΝ μπορεί να είναι κενή")); },
        [this] {
            return kentriko::AskBalloon(this, Command1[1], SSPanel1, *bal1[0], 500, 700,
                                        QStringLiteral("Να γίνει η μεταβολή της ονομασίας της υποκατηγορίας;")) !=
                   forms::vbNo;
        },
        [this](int32_t key, const QString& trimmed) {
            return PriceList::Write([&] { PriceList::ChangeSubcategory(*Data1[0]->Database(), key, trimmed); });
        });
}

void Ypokathgories::DeleteSubcategory()
{
    // The first lambda is a veto: it returns true, after telling the user why, when the
    // subcategory still has works, and false when deletion may go on. LoadList is passed last to
    // refresh the list.
    ListEditing::DeleteRow(
        Editing(),
        [this](int32_t key) {
            if (!PriceList::SubcategoryHasWorks(*Data1[0]->Database(), key))
                return false;
            Tell(Command1[2], QStringLiteral("Η Υποκατηγορία χρησιμοποιείται και δεν μπορεί να διαγραφεί"));
            return true;
        },
        [this] {
            return kentriko::AskBalloon(this, Command1[2], SSPanel1, *bal1[0], 500, 700,
                                        QStringLiteral("Να γίνει η διαγραφή της υποκατηγορίας;")) != forms::vbNo;
        },
        [this](int32_t key) {
            return PriceList::Write([&] { PriceList::DeleteSubcategory(*Data1[0]->Database(), key); });
        },
        [this] { LoadList(); });
}

void Ypokathgories::ShowWorks()
{
    // The key is held in a local, so the works list is refilled for the same subcategory whatever
    // happens while the modal window is open.
    const int32_t key = ChosenKey();
    if (key == 0)
        return;
    CurrentSubcategoryKey = key;
    {
        // The inner block destroys the works window before the list is filled again. Its frame is
        // titled with the text now in the name box, not with a name read from the database.
        Ergasies works(this);
        works.Frame1[0]->SetCaption(Text1[0]->Text());
        works.ShowModal();
        works.Unload();
    }
    // Works may have been edited in the modal window, so the list is read again.
    FillWorks(key);
}
