/*
 * Edits, saves and prints the solemn declaration that belongs to a job. The Columns list pairs
 * sixteen boxes with their columns and drives both the load and the save, through a recordset held
 * in rs_ from load to unload. The installer copy works apart from that: it opens a second
 * database, reads one row, closes it again and changes boxes, not the job's row. Printing saves
 * first and then lends the form to the modal print hub. Errors thrown on the way by a button's
 * action end in Command1_Click, which shows them.
 */
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include <QKeyEvent>

namespace {

using forms::Kind;

const forms::FormDef FR_YpeyuhnhDhlvshWindow = {.caption = "Υπεύθυνη  δήλωση Ν.1599", .width = 12240, .height = 8955,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 12}, .backColor = 0xAEE6FA};

// A box with its label before it, on the same line.
#define BOX(i, left, top, width, length, labelLeft, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "SSPanel1", \
     .rect = {labelLeft, top + 45, left - labelLeft - 60, 330}, .caption = text}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "SSPanel1", \
     .rect = {left, top, width, 390}, .maxLength = length, .selectOnFocus = length}

// Labels and boxes share their numbers up to 15; Label1(16) belongs to the date. For box 10 BOX
// makes the label 8040 - 7275 - 60 = 705 wide. The declared text is named Text1 too, so it is
// bound, loaded and saved like the single-line boxes.
const forms::ControlDef FR_YpeyuhnhDhlvshControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {120, 120, 12015, 8715}},
    BOX(0, 1140, 240, 4695, 50, 120, "ΠΡΟΣ "),
    BOX(1, 1140, 753, 4695, 50, 120, "Όνομα"),
    BOX(2, 7140, 780, 4695, 50, 5940, "Επώνυμο"),
    BOX(3, 3420, 1266, 8415, 50, 120, "Όνομα και Επώνυμο πατέρα"),
    BOX(4, 3420, 1779, 8415, 50, 120, "Όνομα και Επώνυμο μητέρας"),
    BOX(5, 3420, 2292, 1875, 10, 120, "Ημερομηνία γέννησης"),
    // The place of birth's column holds 30 characters: the box takes no more.
    BOX(6, 3420, 2805, 8415, 30, 120, "Τόπος γέννησης"),
    BOX(7, 3420, 3318, 1935, 10, 120, "Αριθμός δελτίου  ταυτότητος"),
    BOX(8, 7200, 3300, 4635, 20, 5460, "Τηλέφωνο"),
    BOX(9, 3420, 3831, 3795, 30, 120, "Τόπος κατοικίας"),
    BOX(10, 8040, 3840, 3795, 30, 7275, "Οδός"),
    BOX(11, 3420, 4344, 1935, 10, 120, "Αριθμός "),
    BOX(12, 8040, 4320, 1935, 10, 7275, "ΤΚ"),
    BOX(13, 3420, 4860, 1935, 10, 120, "Αριθμός ΦΑξ"),
    BOX(14, 8040, 4800, 3795, 50, 5415, "Ηλεκτρ. ταχυδρομείο"),
    {.kind = Kind::Label, .name = "Label1", .index = 15, .container = "SSPanel1", .rect = {180, 5400, 3000, 330},
     .caption = "Δηλώνω ότι:"},
    {.kind = Kind::MultiLineTextBox, .name = "Text1", .index = 15, .container = "SSPanel1",
     .rect = {180, 5760, 11655, 2010}, .font = {.name = "Courier New", .size = 11.25}, .maxLength = 65000},
    {.kind = Kind::Label, .name = "Label1", .index = 16, .container = "SSPanel1", .rect = {120, 8205, 2700, 330},
     .caption = "Ημερομηνία υποβολής"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "SSPanel1", .rect = {2880, 8160, 1635, 390}},
    // The buttons come last in the order Enter and Tab follow.
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {7200, 120, 4590, 615}, .caption = "Μεταφορά στοιχείων από Προσωπικά στοιχεία",
     .toolTip = "Μεταφορά στοιχείων από την υπεύθυνη δήλωση"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {7500, 7920, 1695, 630}, .caption = "Εκτυπώσεις"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {10140, 7920, 1695, 630}, .caption = "&Επιστροφή "},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};
#undef BOX

// The boxes and their columns, in the order the save writes them.
struct DeclarationColumn {
    int box;
    const char* name;
};
// Each pair names its own box, so the order, with 12 before 11, does not decide which box a value
// reaches. The index also picks the label used in the length message.
constexpr DeclarationColumn Columns[] = {
    {0, "Pros"}, {1, "Onoma"}, {2, "Epvnymo"}, {3, "Patronymo"}, {4, "Mhtronymo"}, {5, "HmeromhniaGennhshs"},
    {6, "ToposGennhshs"}, {7, "ArTaytothta"}, {8, "Thlefvno"}, {9, "Polh"}, {10, "Odos"}, {12, "tk"},
    {11, "AriumosOdoy"}, {13, "Fax"}, {14, "email"}, {15, "dhlvnv"}};

// The installer's columns the copy takes, into Text1(1) to Text1(13).
constexpr const char* InstallerColumns[13] = {"onoma", "epvnymo", "patronymo", "mhtronymo", "hmeromhniaGennhshs",
                                              "toposGennhshs", "ArTaytothtas", "thlefvno", "polh", "odos",
                                              "ariumosodoy", "tk", "fax"};

// Closes the base database on every way out of the copy.
struct Closer {
    dao::DatabasePtr& db;
    dao::RecordsetPtr& rs;
    // The recordset is closed before the database it came from. Either may still be null when
    // opening failed, hence the tests.
    ~Closer()
    {
        if (rs) rs->Close();
        if (db) db->Close();
    }
};

} // namespace

FR_YpeyuhnhDhlvsh::FR_YpeyuhnhDhlvsh(NeoErgo* sheet, QWidget* parent) : forms::Form(parent), sheet_(sheet)
{
    Build(FR_YpeyuhnhDhlvshWindow, FR_YpeyuhnhDhlvshControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(DEdit1, "DEdit1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void FR_YpeyuhnhDhlvsh::Form_Load()
{
    // FormRow::Open needs the job database, so the load stops here when none is open, with Visual
    // Basic's error for an object that is not set.
    if (!JobDb) throw rt::Error(91);
    rs_ = FormRow::Open(*JobDb, QStringLiteral("Dhlvshnomoy105"));
    LoadSolemnDeclaration();
}

void FR_YpeyuhnhDhlvsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // A load that failed before opening the row leaves rs_ null.
    if (rs_) rs_->Close();
    rs_.reset();
}

bool FR_YpeyuhnhDhlvsh::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on from the declared text as from every box; Ctrl+Enter
    // reaches the box, which starts a new line.
    if (event->type() == QEvent::KeyPress && watched == Text1[15]->Widget()) {
        // The cast relies on the KeyPress test above. Both the main and the keypad Enter count.
        // Returning false lets the event go on to the box, while a plain Enter falls through to
        // the base filter, which moves to the next control.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ControlModifier))
            return false;
    }
    return forms::Form::eventFilter(watched, event);
}

void FR_YpeyuhnhDhlvsh::LoadSolemnDeclaration()
{
    for (const DeclarationColumn& c : Columns) Text1[c.box]->SetText(FormRow::TextOf(*rs_, QString::fromLatin1(c.name)));
    // Today's date stands in for Null alone; another stored value, even an empty text, is passed
    // to ShowDate as it is.
    const rt::Variant date = rs_->Fields(QStringLiteral("hmeromhniaAithshs")).Value();
    FormRow::ShowDate(*DEdit1[0], date.type() == rt::Variant::Type::Null ? FormRow::Today() : date.toText());
}

bool FR_YpeyuhnhDhlvsh::SaveSolemnDeclaration()
{
    std::vector<std::pair<QString, rt::Variant>> values;
    QStringList captions;
    // The two lists must stay in step, since TooLong matches a value with its caption: sixteen
    // boxes, then the date. The row is not touched until the check has passed.
    for (const DeclarationColumn& c : Columns) {
        values.emplace_back(QString::fromLatin1(c.name), rt::Variant(Text1[c.box]->Text()));
        captions << Label1[c.box]->Caption();
    }
    values.emplace_back(QStringLiteral("hmeromhniaAithshs"), rt::Variant(FormRow::DateText(*DEdit1[0])));
    captions << Label1[16]->Caption();
    // The installer's data that the copy brings can be wider than these
    // columns: the box is named rather than the bare refusal of the table.
    const QString tooLong = FormRow::TooLong(*rs_, values, captions);
    if (!tooLong.isEmpty()) {
        forms::MsgBox(tooLong, forms::vbExclamation, Caption());
        return false;
    }
    FormRow::Store(*rs_, values);
    return true;
}

void FR_YpeyuhnhDhlvsh::CopyInstallerData()
{
    // The order of these declarations matters. Closer holds references to both pointers and, being
    // declared last, is destroyed first, while they still exist. It sees whatever they hold on
    // leaving, whether by return or by exception.
    dao::DatabasePtr base;
    dao::RecordsetPtr installer;
    Closer closer{base, installer};
    // This is the base database in the program folder, not the job's. As in DAO, the two flags ask
    // for shared and read-only access.
    base = dao::OpenDatabase(win32::FindNoCase(win32::AppPath(), QStringLiteral("tavlora.mdb")), false, true);
    installer = base->OpenRecordset(QStringLiteral("Select * from Stoixeia_xrhsth"), dao::dbOpenSnapshot);
    if (installer->IsEOF()) return;
    // Every column is read before a box changes: a base database that
    // fails half-way leaves the boxes as they were.
    QStringList texts;
    for (const char* column : InstallerColumns) texts << FormRow::TextOf(*installer, QString::fromLatin1(column));
    // The shift by one skips the addressee in box 0: entry 0, onoma, goes to box 1 and entry 12,
    // fax, to box 13. The e-mail, the declared text and the date are left alone. Existing texts
    // are replaced without a question.
    for (int i = 0; i < 13; ++i) Text1[i + 1]->SetText(texts[i]);
}

void FR_YpeyuhnhDhlvsh::PrintSolemnDeclaration()
{
    // Tested before the save, so when the picture of the blank form is missing the row is not
    // written either.
    if (!kentriko::FileExists(win32::FindNoCase(win32::AppPath(), QStringLiteral("DHLVSH_YPEYU.bmp")))) {
        kentriko::ShowBalloon(this, Command1[1], SSPanel1, *Bal1[0], 500, 600,
                              QStringLiteral("Δεν υπάρχει το αρχείο της δήλωσης"));
        return;
    }
    if (!SaveSolemnDeclaration()) return;
    ReportSelector = 1;
    PR_AithshOTE print(nullptr, sheet_);
    // The hub reads the boxes through this plain pointer, so the form must stay alive until the
    // hub is unloaded.
    print.Declaration = this;
    forms::ShowModal(&print);
    print.Unload();
}

void FR_YpeyuhnhDhlvsh::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    try {
        switch (Index) {
        case 0:
            // No skips the save and hides the form. Otherwise a save that returns false breaks out
            // before Hide, so the user can shorten the text that was named.
            if (kentriko::AskBalloon(this, Command1[0], SSPanel1, *Bal1[0], 500, 600,
                                     QStringLiteral("Να φυλάξω τα στοιχεία;"))
                    != forms::vbNo
                && !SaveSolemnDeclaration())
                break;
            Hide();
            break;
        case 1: PrintSolemnDeclaration(); break;
        case 2: CopyInstallerData(); break;
        default: break;
        }
    } catch (const rt::Error& e) {
        // A refused save leaves the row as it was and the form open; a base
        // database that cannot be read leaves the boxes as they were.
        ErrorMessage::Show(e);
    }
}
