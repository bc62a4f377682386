/*
 * Edits the works of one price-list subcategory over the form's own database connection. Loading
 * fills the list and the units; a click on a line copies its work into the boxes, and a double
 * click enables change and delete. The buttons go through one dispatcher to handlers that pass
 * their writes to PriceList::Write. After a successful insert, change or delete the list is read
 * again, while a move reorders the lines on screen first and rereads them only if the write fails.
 * Each line carries its work's key as item data, and its index serves as the work's position.
 */
#include "quotation/jobs/Ergasies.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/JobOpeners.h"
#include "quotation/jobs/PriceList.h"
#include "quotation/jobs/PriceListWrite.h"

#include <QStyle>

namespace {

using forms::Kind;

// keyPreview lets Form_KeyPress see a key before the control that has the focus; without it Enter
// would not move to the next box. There is no control box, so the user leaves through Command1(3).
const forms::FormDef ErgasiesWindow = {.caption = "Εργασίες για την υποκατηγορία", .width = 10935, .height = 8490,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .backColor = 0xB3E3F7};

constexpr forms::FontDef Courier = {.name = "Courier New", .size = 9.75};

// Containers stand before the controls they hold. A button's index, not its place here, ties it to
// its case in Command1_Click. Change and delete start disabled, and only List1_DblClick enables
// them.
const forms::ControlDef ErgasiesControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {60, 45, 10740, 8355}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {180, 180, 10365, 6975},
     .caption = "Εργασίες"},
    {.kind = Kind::ListBox, .name = "List1", .container = "Frame1(0)", .rect = {120, 360, 9615, 5340},
     .font = Courier},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "Frame1(0)",
     .rect = {9840, 2820, 375, 375}, .toolTip = "Μετακίνησε τη εργασία  μια θέση πάνω", .picture = QStyle::SP_ArrowUp},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 6, .container = "Frame1(0)",
     .rect = {9840, 3420, 375, 375}, .toolTip = "Μετακίνησε τη εργασία  μια θέση κάτω",
     .picture = QStyle::SP_ArrowDown},
    {.kind = Kind::MultiLineTextBox, .name = "Text1", .index = 0, .container = "Frame1(0)",
     .rect = {135, 5850, 7935, 990}, .font = Courier, .toolTip = "Περιγραφή εργασίας"},
    {.kind = Kind::ComboBox, .name = "Combo1", .container = "Frame1(0)", .rect = {8625, 5940, 1110, 375},
     .font = {.name = "Courier New", .size = 11.25}, .toolTip = "Μονάδα μέτρησης", .comboStyle = 2},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Frame1(0)",
     .rect = {9840, 5895, 375, 375}, .caption = "+", .toolTip = "Προσθήκη νέας μονάδας"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1(0)", .rect = {8625, 6480, 1575, 360},
     .font = Courier, .maxLength = 10, .toolTip = "Αξία ανά μονάδα", .selectOnFocus = 10,
     .alignment = forms::Alignment::Right},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {180, 7380, 1575, 675}, .caption = "&Εισαγωγή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {2070, 7380, 1575, 675}, .caption = "&Μεταβολή ", .toolTip = "Μεταβολή στοιχείων εργασίας",
     .enabled = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {3960, 7380, 1575, 675}, .caption = "&Διαγραφή ", .toolTip = "Διαγραφή εργασίας", .enabled = false},
    {.kind = Kind::Frame, .name = "SSFrame1", .container = "SSPanel1", .rect = {5850, 7245, 2805, 870},
     .caption = "Αριθμομηχανή"},
    {.kind = Kind::Label, .name = "Label1", .index = 12, .container = "SSFrame1", .rect = {225, 360, 1725, 375},
     .caption = "0", .font = {.name = "Arial", .size = 15.75, .bold = true}, .alignment = forms::Alignment::Right,
     .backColor = 0xFFFFFF},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 7, .container = "SSFrame1",
     .rect = {2070, 180, 600, 600}, .picture = QStyle::SP_ComputerIcon},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "SSPanel1",
     .rect = {8970, 7425, 1575, 675}, .caption = "Επιστροφή ", .toolTip = "Επιστροφή στις υποκατηγορίες"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

// Two decimals are shown even for whole amounts: with Greek separators 1234,5 reads 1.234,50 and
// zero reads 0,00.
const QString MoneyFormat = QStringLiteral("###,###,###,##0.00");

} // namespace

Ergasies::Ergasies(QWidget* parent) : forms::Form(parent)
{
    // The controls must exist before Bind can find them by name, and the handlers below need the
    // bound members. No database is touched until Form_Load.
    Build(ErgasiesWindow, ErgasiesControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(List1, "List1");
    Bind(Text1, "Text1");
    Bind(Combo1, "Combo1");
    Bind(Label1, "Label1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    List1->Click = [this] { List1_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
}

Ergasies::~Ergasies()
{
    // The focus leaves the boxes as the window goes: no handler of a form
    // being destroyed may run then.
    for (auto& [index, box] : Text1)
        box->LostFocus = nullptr;
}

void Ergasies::Form_Load()
{
    // CurrentFile and CurrentSubcategoryKey must be set before the form loads. The works are read
    // through this connection, the units through the separate JobDb.
    Db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    LockRetry::ShortenWaits(*Db);
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    LoadWorks();
    LoadUnits();
}

void Ergasies::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Db is still null when the load failed before opening it.
    if (Db)
        Db->Close();
    Db.reset();
}

void Ergasies::Form_KeyPress(int& KeyAscii)
{
    // Enter acts as Tab. The key is cleared so that the box does not handle it as well, which also
    // means that Enter adds no line to the description.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void Ergasies::LoadWorks()
{
    // Reading the list again drops the selection, so a caller that still needs the selected line
    // or its key must take it beforehand. The boxes keep their text.
    List1->Clear();
    List1->SetEnabled(false);
    const std::vector<PriceList::ListedWork> works = PriceList::ListWorks(*Db, CurrentSubcategoryKey);
    for (const PriceList::ListedWork& w : works) {
        List1->AddItem(w.line);
        List1->SetItemData(List1->ListCount() - 1, w.aa);
    }
    List1->SetListIndex(-1);
    List1->SetEnabled(true);
}

void Ergasies::LoadUnits()
{
    Combo1->Clear();
    // Without an open job database the units stay empty, and CheckWork then refuses every insert
    // and change for want of a unit.
    if (JobDb) {
        dao::RecordsetPtr rs =
            JobDb->OpenRecordset(QStringLiteral(" select * from monades order by perigrafh"), dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            Combo1->AddItem((*rs)[QStringLiteral("perigrafh")].toText());
    }
    // Nothing stays selected after a refill, so the unit has to be chosen again before saving.
    Combo1->SetListIndex(-1);
}

int Ergasies::FindUnit(const QString& unit) const
{
    // A work without a unit selects nothing, even if the list holds an entry with empty text.
    if (unit.isEmpty())
        return -1;
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (Combo1->List(i) == unit)
            return i;
    return -1;
}

void Ergasies::Tell(QWidget* at, QWidget* container, const QString& text)
{
    kentriko::ShowBalloon(this, at, container, *bal1[0], 700, 500, text);
}

bool Ergasies::Ask(forms::CommandButton* at, const QString& text)
{
    // Any answer other than vbNo counts as yes.
    return kentriko::AskBalloon(this, at, SSPanel1, *bal1[0], 700, 500, text) != forms::vbNo;
}

// --- the list -----------------------------------------------------------------

void Ergasies::List1_Click()
{
    // LoadWorks leaves the list with no selected line, and there is no key to read then.
    if (List1->ListIndex() < 0 || List1->ListCount() == 0)
        return;
    forms::Hourglass busy;
    if (!busy)
        return;
    // Another line may be selected now, so change and delete wait for a new double click.
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    PriceList::StoredWork work;
    try {
        // The work is read from the database by its key, not taken from the text of the line, so
        // the boxes show what is stored now.
        work = PriceList::ReadWork(*Db, int32_t(List1->ItemData(List1->ListIndex())));
    } catch (const rt::Error& e) {
        // Deleted meanwhile through another window: the list is read again.
        ErrorMessage::Show(e);
        LoadWorks();
        return;
    }
    Text1[0]->SetText(work.description.toText());
    // A unit that is no longer in the list leaves the combo unselected, and CheckWork asks for one
    // before the work can be changed.
    Combo1->SetListIndex(FindUnit(work.unit.toText()));
    Text1[1]->SetText(rt::Format(work.price, MoneyFormat));
}

void Ergasies::List1_DblClick()
{
    // List1_Click may just have reread the list after a failed read; the selection is then -1 and
    // the buttons stay disabled.
    if (List1->ListIndex() < 0 || List1->ListCount() == 0 || forms::IsHourglass())
        return;
    Command1[1]->SetEnabled(true);
    Command1[2]->SetEnabled(true);
}

// --- the boxes ----------------------------------------------------------------

void Ergasies::Text1_KeyPress(int Index, int& KeyAscii)
{
    // Only the price is filtered; the description takes any key.
    if (Index != 1)
        return;
    // Typing 12.5 gives 12,5, and a letter turns into a comma too. Text that ends up as no number
    // is caught later by CheckWork.
    const bool kept = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == forms::vbKeyBack || KeyAscii == 127
                      || KeyAscii == 128;
    // Whatever else is typed is the decimal separator of the Greek format.
    if (!kept)
        KeyAscii = 44;
}

void Ergasies::Text1_LostFocus(int Index)
{
    if (Index != 1)
        return;
    // A blank price becomes 0 and is then formatted as 0,00 below.
    if (rt::Trim(Text1[1]->Text()).isEmpty())
        Text1[1]->SetText(QStringLiteral("0"));
    // Text that is not a number stays as typed, so the user can correct it when CheckWork refuses
    // it.
    if (rt::IsNumeric(Text1[1]->Text()))
        Text1[1]->SetText(rt::Format(rt::CDbl(Text1[1]->Text()), MoneyFormat));
}

// --- the buttons --------------------------------------------------------------

void Ergasies::Command1_Click(int Index)
{
    // Held until the chosen action returns, so List1_DblClick cannot enable the buttons in the
    // middle of a write.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: AddWork(); break;
    case 1: ChangeWork(); break;
    case 2: DeleteWork(); break;
    // Hiding does not unload: the connection stays open until Form_Unload.
    case 3: Hide(); break;
    case 4: ShowUnits(); break;
    case 5: MoveWork(-1); break;
    case 6: MoveWork(1); break;
    case 7: ShowCalculator(); break;
    default: break;
    }
}

bool Ergasies::CheckWork()
{
    // The checks stop at the first failure and show the balloon at the box concerned, so the user
    // gets one message at a time.
    if (rt::Trim(Text1[0]->Text()).isEmpty()) {
        Tell(Text1[0]->Widget(), Frame1[0], QStringLiteral("Η περιγραφή της εργασίας δεν μπορεί να είναι κενή"));
        return false;
    }
    const QString price = Text1[1]->Text();
    if (!rt::IsNumeric(price) || rt::Trim(price).isEmpty()) {
        Tell(Text1[1]->Widget(), Frame1[0], QStringLiteral("Προσοχή στο κόστος της εργασίας"));
        return false;
    }
    // The unit must be an entry of the list, because the text of the selected entry is what gets
    // stored.
    if (Combo1->ListIndex() < 0) {
        Tell(Combo1, Frame1[0], QStringLiteral("Δεν έχετε επιλέξει τη μονάδα μέτρησης"));
        return false;
    }
    return true;
}

void Ergasies::AddWork()
{
    // Trimmed before the duplicate check, so that the text compared is the same text that is
    // stored.
    const QString description = rt::Trim(Text1[0]->Text());
    if (PriceList::WorkExists(*Db, CurrentSubcategoryKey, description)) {
        Tell(Command1[0], SSPanel1, QStringLiteral("Η εργασία έχει καταχωρηθεί ξανά"));
        return;
    }
    if (!CheckWork())
        return;
    // CheckWork must have passed by now: CSng fails on text that is not a number.
    const PriceList::Work work{description, Combo1->Text(), rt::CSng(Text1[1]->Text())};
    // Positions count from 0, so with three lines at 0 to 2 the new work gets 3, the end of the
    // list.
    const int position = List1->ListCount();
    // When the write fails the boxes and the list stay as they are, and the user can try again.
    if (!PriceList::Write([&] { PriceList::InsertWork(*Db, CurrentCategoryKey[0], CurrentSubcategoryKey, work, position); }))
        return;
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    LoadWorks();
    // The description gets the focus, ready for the next work.
    Text1[0]->SetFocus();
}

void Ergasies::ChangeWork()
{
    const int line = List1->ListIndex();
    if (line < 0)
        return;
    if (!CheckWork())
        return;
    if (!Ask(Command1[1], QStringLiteral("Να γίνει η μεταβολή των στοιχείων;")))
        return;
    const PriceList::Work work{rt::Trim(Text1[0]->Text()), Combo1->Text(), rt::CSng(Text1[1]->Text())};
    // The key says which work changes; the line is passed on as its position, so the work keeps
    // its place in the list.
    const auto aa = int32_t(List1->ItemData(line));
    if (!PriceList::Write([&] { PriceList::ChangeWork(*Db, aa, CurrentCategoryKey[0], work, line); }))
        return;
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    LoadWorks();
}

void Ergasies::DeleteWork()
{
    const int line = List1->ListIndex();
    if (line < 0)
        return;
    if (!Ask(Command1[2], QStringLiteral("Να γίνει η διαγραφή της εργασίας;")))
        return;
    const auto aa = int32_t(List1->ItemData(line));
    // Checked only after the user has agreed. A work in use stays, and the message asks for its
    // quantity to be deleted first.
    if (PriceList::WorkInUse(*Db, aa)) {
        Tell(Command1[2], SSPanel1,
             QStringLiteral("Η εργασία χρησιμοποιείται και δεν μπορεί να διαγραφεί.\r\n"
                            "Διαγράψετε πρώτα τη ποσότητα και έπειτα την εργασία"));
        return;
    }
    if (!PriceList::Write([&] { PriceList::DeleteWork(*Db, aa); }))
        return;
    Command1[1]->SetEnabled(false);
    Command1[2]->SetEnabled(false);
    // The boxes still show the deleted work, so they are emptied along with the unit.
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    Combo1->SetListIndex(-1);
    LoadWorks();
}

void Ergasies::MoveWork(int step)
{
    const int p = List1->ListIndex();
    const int q = p + step;
    // The first line cannot go up nor the last one down: with p = 0 and step -1, q is -1 and
    // nothing happens.
    if (p < 0 || List1->ListCount() == 0 || q < 0 || q >= List1->ListCount())
        return;
    // The two lines change places; the selection follows the moved one.
    std::vector<std::pair<QString, long>> lines;
    // Text and key are copied as a pair, so each line keeps its own key through the swap.
    for (int i = 0; i < List1->ListCount(); ++i)
        lines.emplace_back(List1->List(i), List1->ItemData(i));
    std::swap(lines[size_t(p)], lines[size_t(q)]);
    List1->Clear();
    std::vector<int32_t> keys;
    for (const auto& [line, key] : lines) {
        List1->AddItem(line);
        List1->SetItemData(List1->ListCount() - 1, key);
        keys.push_back(int32_t(key));
    }
    List1->SetListIndex(q);
    if (!PriceList::Write([&] { PriceList::RenumberWorks(*Db, keys, std::min(p, q)); }))
        LoadWorks();    // the list shows the order the database kept
}

void Ergasies::ShowUnits()
{
    JobOpeners::Get().Monades(this);
    // The units may have been edited in that window, so the combo is filled again.
    LoadUnits();
}

void Ergasies::ShowCalculator()
{
    Label1[12]->SetCaption(QStringLiteral("0"));
    Calculator calculator(this);
    calculator.ShowModal();
    // The result must be taken before the calculator is unloaded. It is only displayed; the price
    // box is not filled from it.
    Label1[12]->SetCaption(calculator.ReadOut->Caption());
    calculator.Unload();
}
