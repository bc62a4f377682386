/*
 * Edits the work categories of the current job's price list and shows the subcategories of the
 * chosen one. The add, change and delete steps are run by ListEditing, which gets this form's
 * controls through Editing() and calls back for messages, questions and the database work.
 * Data1(0) feeds the category list and Data1(1) the subcategory list, whose query is rewritten at
 * each click on a category. The chosen key is shared through CurrentCategoryKey(0). A whole price
 * list can also be imported from another file, after which both lists are read again.
 */
#include "quotation/jobs/Preferense.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/ListEditing.h"
#include "quotation/jobs/PriceList.h"
#include "quotation/jobs/PriceListWrite.h"
#include "quotation/jobs/Ypokathgories.h"

namespace {

using forms::Kind;

// There is no control box, so the user leaves through the return button, whose close action hides
// the form.
const forms::FormDef PreferenseWindow = {.caption = "Ορισμός Κατηγοριών", .width = 10230, .height = 8475,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .maxButton = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .backColor = 0xB3E3F7};

constexpr forms::FontDef PrefCourier = {.name = "Courier New", .size = 11.25};

// Bar1 lies over Text1(0) at the same place and stays hidden until an import shows it. Each
// DBList1 names the Data1 element it reads, so those indexes must agree.
const forms::ControlDef PreferenseControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {60, 60, 10095, 8355}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 180, 7695, 4455},
     .caption = "Κατηγορίες εργασιών"},
    {.kind = Kind::Data, .name = "Data1", .index = 0},
    {.kind = Kind::Data, .name = "Data1", .index = 1},
    {.kind = Kind::DBList, .name = "DBList1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 7455, 3375},
     .font = PrefCourier, .rowSource = "Data1(0)", .listField = "Perigrafh"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {120, 3900, 6690, 375},
     .font = PrefCourier, .maxLength = 50, .selectOnFocus = 50},
    {.kind = Kind::ProgressBar, .name = "Bar1", .container = "Frame1(0)", .rect = {120, 3900, 6735, 435},
     .visible = false},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {240, 4740, 9615, 3435},
     .caption = "Υποκατηγορίες που περιλαμβάνει η κατηγορία που έχει επιλεγεί"},
    {.kind = Kind::DBList, .name = "DBList1", .index = 1, .container = "Frame1(1)", .rect = {120, 420, 9375, 2865},
     .font = PrefCourier, .rowSource = "Data1(1)", .listField = "Perigrafh"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {8160, 300, 1575, 615}, .caption = "&Εισαγωγή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {8160, 1044, 1575, 615}, .caption = "&Μεταβολή ", .toolTip = "Μεταβολή κατηγορίας"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {8160, 1788, 1575, 615}, .caption = "&Διαγραφή ", .toolTip = "Διαγραφή επιλεγμένης κατηγορίας"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "SSPanel1",
     .rect = {8160, 2532, 1575, 615}, .caption = "&Υπο       κατηγορίες", .toolTip = "Καταχώρηση υποκατηγορίας"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 6, .container = "SSPanel1",
     .rect = {8160, 3276, 1575, 615}, .caption = "Νέος τιμοκατάλογος"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "SSPanel1",
     .rect = {8160, 4020, 1575, 615}, .caption = "Επιστροφή"},
};

} // namespace

// Controls must exist before they are bound and be bound before handlers are attached, so the
// three groups of calls cannot change places.
Preferense::Preferense(QWidget* parent) : forms::Form(parent)
{
    Build(PreferenseWindow, PreferenseControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(DBList1, "DBList1");
    Bind(Text1, "Text1");
    Bind(Bar1, "Bar1");
    Bind(bal1, "bal1");
    Bind(Data1, "Data1");
    Bind(Command1, "Command1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    DBList1.OnClick([this](int Index) { DBList1_Click(Index); });
    DBList1.OnDblClick([this](int Index) { DBList1_DblClick(Index); });
}

// The lists and the import target both take their path from here, so an import goes to the same
// file the form shows.
QString Preferense::DatabasePath() const { return JobFiles::PathOf(win32::AppPath(), CurrentFile); }

void Preferense::Form_Load()
{
    LoadLists();
}

void Preferense::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Both lists hold the job's file open through their Data1 control, so both are closed with the
    // form.
    for (auto& [index, data] : Data1)
        data->Close();
}

void Preferense::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        // Zeroing the key cancels the Enter; the Tab sent instead moves to the next control.
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

// Reads both lists anew and returns the form to the state with nothing chosen. It runs on loading,
// after an import and whenever ListEditing asks for a reload.
void Preferense::LoadLists()
{
    for (auto& [index, data] : Data1)
        data->SetDatabaseName(DatabasePath());
    Data1[0]->SetRecordSource(
        QStringLiteral("SELECT Kathgories.aa  , Kathgories.Perigrafh FROM Kathgories ORDER BY Kathgories.aa;"));
    // No category is chosen yet, so no subcategory is listed.
    Data1[1]->SetRecordSource(QStringLiteral("select * from ypokathgoria where aa_kathgorias=0 ORDER BY aa"));
    // Refresh comes first because it opens the database; only then is there one whose lock waits
    // can be shortened.
    for (auto& [index, data] : Data1) {
        data->Refresh();
        LockRetry::ShortenWaits(*data->Database());
    }
    // A choice made before the reload may point to a row that is gone or has moved, so it is
    // dropped together with the list.
    ListEditing::ForgetChoice(Command1, *Text1[0]);
    Bar1->SetVisible(false);
}

// Bundles what ListEditing works on. Only the category data goes in; the subcategory list on this
// form is for display.
ListEditing::Window Preferense::Editing() { return {Command1, *Text1[0], *Data1[0]}; }

// Choosing a category stores its key and lists its subcategories. Clicks on the lower list, or
// with no row selected, do nothing.
void Preferense::DBList1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy || Index != 0 || DBList1[0]->ListIndex() < 0)
        return;
    // ClickRow may return no row, and then the shared key and the subcategory list stay as they
    // were. LoadLists is handed over so that it can have the lists read again.
    const auto row = ListEditing::ClickRow(Editing(), *DBList1[0], 1, [this] { LoadLists(); });
    if (!row)
        return;
    const int32_t key = row->key;
    CurrentCategoryKey[0] = key;
    // The key is a 32-bit integer, so it can go into the query without quotes: key 7 gives
    // aa_kathgorias=7.
    Data1[1]->SetRecordSource(QStringLiteral("select * from ypokathgoria where aa_kathgorias=%1 ORDER BY aa").arg(key));
    Data1[1]->Refresh();
}

void Preferense::DBList1_DblClick(int Index)
{
    if (Index == 0)
        ListEditing::DoubleClickRow(Editing(), *DBList1[0]);
}

void Preferense::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    // The import is dealt with here because RunButton knows only the five list actions: add,
    // change, remove, next and close.
    if (Index == 6) {
        ImportPriceList();
        return;
    }
    ListEditing::RunButton(Index, {.add = [this] { AddCategory(); },
                                   .change = [this] { ChangeCategory(); },
                                   .remove = [this] { DeleteCategory(); },
                                   .next = [this] { ShowSubcategories(); },
                                   .close = [this] { Hide(); }});
}

// The three callbacks are, in this order, the message for an empty text, the message for a
// category already present, and the write. The first two have the same form, so swapping them
// would compile and show the wrong text.
void Preferense::AddCategory()
{
    ListEditing::AddRow(
        Editing(),
        [this] {
            kentriko::ShowBalloon(this, Text1[0], Frame1[0], *bal1[0], 700, 500,
                                  QStringLiteral("Δεν έχετε δώσει νέα κατηγορία"));
        },
        [this] {
            kentriko::ShowBalloon(this, Command1[0], SSPanel1, *bal1[0], 700, 500,
                                  QStringLiteral("Η κατηγορία υπάρχει ήδη καταχωρημένη"));
        },
        [this](const QString& typed) {
            // The write uses the connection the category list reads through, and its result goes
            // back to AddRow.
            return PriceList::Write([&] { PriceList::AddCategory(*Data1[0]->Database(), typed); });
        });
}

void Preferense::ChangeCategory()
{
    ListEditing::ChangeRow(
        Editing(),
        [] {
            forms::MsgBox(QStringLiteral("(Η περιγραφή της κατηγορίας ΔΕΝ μπορεί να ειναι κενή"),
                          forms::vbCritical | forms::vbOKOnly, QStringLiteral("Προσοχή"));
        },
        [this] {
            // Any answer except an explicit no counts as consent; the deletion below asks in the
            // same way.
            return kentriko::AskBalloon(this, Command1[1], SSPanel1, *bal1[0], 500, 700,
                                        QStringLiteral("Να γίνει η μεταβολή  της κατηγορίας;")) != forms::vbNo;
        },
        [this](int32_t key, const QString& trimmed) {
            return PriceList::Write([&] { PriceList::ChangeCategory(*Data1[0]->Database(), key, trimmed); });
        });
}

void Preferense::DeleteCategory()
{
    ListEditing::DeleteRow(
        Editing(),
        [this](int32_t key) {
            // This callback returns true to refuse the deletion. In the base price list the test
            // ends at once with false, so a category there may be deleted even with subcategories.
            // In any other job the balloon appears and the category stays.
            if (PriceList::IsBasePriceList(CurrentFile) ||
                !PriceList::CategoryHasSubcategories(*Data1[0]->Database(), key))
                return false;
            kentriko::ShowBalloon(this, Command1[2], SSPanel1, *bal1[0], 500, 700,
                                  QStringLiteral("Η κατηγορία χρησιμοποείται  και δεν μπορεί να διαγραφεί"));
            return true;
        },
        [this] {
            return kentriko::AskBalloon(this, Command1[2], SSPanel1, *bal1[0], 500, 700,
                                        QStringLiteral("Να γίνει η διαγραφή της κατηγορίας;")) != forms::vbNo;
        },
        [this](int32_t key) {
            // The shared key is set to the category being deleted before the write starts.
            CurrentCategoryKey[0] = key;
            return PriceList::Write([&] { PriceList::DeleteCategory(*Data1[0]->Database(), key); });
        },
        [this] { LoadLists(); });
}

void Preferense::ShowSubcategories()
{
    // The tag of button 5 marks that a category is chosen; while it is empty there is nothing to
    // open.
    if (Command1[5]->Tag().isEmpty())
        return;
    {
        // The inner block ends the subcategory form's life before the lists below are read again.
        // It is unloaded explicitly, since returning from ShowModal does not do that here.
        Ypokathgories subcategories(*this);
        subcategories.Frame1[0]->SetCaption(QStringLiteral("Υποκατηγορίες της : ") + Text1[0]->Text());
        subcategories.ShowModal();
        subcategories.Unload();
    }
    // The chosen category stays chosen: its list is read again with the set
    // where it stands, and the highlight put back.
    const int chosen = DBList1[0]->ListIndex();
    Data1[1]->Refresh();
    DBList1[0]->ReFill();
    // The position was taken before ReFill rebuilt the list, so the same row can be highlighted
    // again.
    DBList1[0]->SetListIndex(chosen);
}

// Copies the price list of a chosen file into the current job. Cancelling, a wrong file or an
// error ends it early, and in those cases the lists are not reloaded.
void Preferense::ImportPriceList()
{
    const QString file = forms::GetOpenFileName(this, QStringLiteral("εισαγωγή νεόυ τιμοκαταλόγου"),
                                                win32::AppPath(), QStringLiteral("Αρχεία τιμοκαταλόγου |*.mdb"));
    if (file.isEmpty())
        return;
    auto tell = [this](const QString& text) {
        kentriko::ShowBalloon(this, Command1[6], SSPanel1, *bal1[0], 500, 600, text);
    };
    // Only a name with ".mdb" in these letters is taken for a price list.
    if (!file.contains(QLatin1String(".mdb"))) {
        tell(QStringLiteral("Το αρχείο δεν είναι τιμοκατάλογος"));
        return;
    }
    // Stays 0 unless the import returns a category key; with 0 the current category is left alone
    // at the end.
    int32_t last = 0;
    try {
        // The last argument opens the source read-only, so the chosen file is not changed by the
        // import.
        dao::DatabasePtr source = dao::OpenDatabase(file, false, true);
        if (!PriceList::IsPriceList(*source)) {
            tell(QStringLiteral("To αρχείο δεν είναι τιμοκατάλογος"));
            return;
        }
        dao::DatabasePtr target = dao::OpenDatabase(DatabasePath());
        PriceList::ImportProgress progress;
        // Called with the number of categories before copying starts, so that each finished
        // category moves the bar one step: with 12 categories it is full after the twelfth.
        progress.started = [this](long categories) {
            Bar1->SetMax(int(categories));
            Bar1->SetValue(0);
            Bar1->SetVisible(true);
        };
        progress.categoryCopied = [this] {
            Bar1->SetValue(Bar1->Value() + 1);
            // Time for the bar and the form to repaint.
            for (int i = 0; i < 101; ++i)
                forms::DoEvents();
        };
        progress.workCopied = [] { forms::DoEvents(); };
        last = PriceList::ImportPriceList(*target, *source, progress);
    } catch (const rt::Error& e) {
        // The error is turned into a text for the user, and the bar is hidden here because
        // LoadLists, which otherwise hides it, is not reached.
        tell(PriceList::ImportFailureText(e));
        Bar1->SetVisible(false);
        return;
    }
    if (last != 0)
        CurrentCategoryKey[0] = last;
    // Shows the imported categories and hides the bar. Both connections were local to the try
    // block and are already released.
    LoadLists();
}
