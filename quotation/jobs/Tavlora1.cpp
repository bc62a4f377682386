/*
 * Runs the window in which the works of a job are edited as an offer (mode 0), a measurement (1)
 * or a budget (2). Clicking a subcategory in the tree lists its works in the grid, and the grid's
 * texts hold the edits until WriteBackRows stores them, which happens before another node is
 * listed and before a button acts. In modes 1 and 2 a row edit goes further at once: the row is
 * recomputed, written back and summed, and the extra discount and final cost follow from the new
 * sums. LoadedMode decides columns, tables and memo field, SubcategoryKey is 0 while nothing is
 * listed, and TotalsArmed holds back the cost boxes while figures are being put in. Form_Load has
 * to open the job database before anything else reads it.
 */
#include "quotation/jobs/Tavlora1.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/CopyBudgetToMeasurement.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/jobs/Ergasies.h"
#include "quotation/jobs/JobOpeners.h"
#include "quotation/jobs/QuotationRows.h"
#include "quotation/jobs/QuotationTotals.h"
#include <QSet>
#include <optional>

namespace {

// A cost box narrower than its value shows the value's start, not its
// tail, while it is not being edited (a box that puts a text in keeps its
// cursor at the end, and the box scrolls to it).
void ShowCostStarts(forms::ControlArray<forms::TextBox>& boxes)
{
    for (auto& [i, box] : boxes)
        if (!box->hasFocus()) box->setCursorPosition(0);
}

using forms::Alignment;
using forms::Kind;

const forms::FormDef Tavlora1Window = {.caption = "Επεξεργασία ταβολοράς", .width = 15150, .height = 9915,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .backColor = 0xAFE6FA};

#define CAPTION(i, l, t, w, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = "Frame2", .rect = {l, t, w, 285}, .caption = text}
#define SUM(i, l, t, w) \
    {.kind = Kind::Label, .name = "Label2", .index = i, .container = "Frame2", .rect = {l, t, w, 285}, \
     .caption = "0", .alignment = Alignment::Right}
// The length serves twice, as the most characters the box takes and as the number selected on
// focus. The two percentage boxes pass 5 and the two money boxes 10.
#define COSTBOX(i, l, t, w, len) \
    {.kind = Kind::TextBox, .name = "Text2", .index = i, .container = "Frame2", .rect = {l, t, w, 285}, \
     .maxLength = len, .selectOnFocus = len, .alignment = Alignment::Right}

// The names here must match those the constructor passes to Bind, and a container that is one of a
// control array is named with its index, as in "SSFrame1(0)". Command1(1) and Command1(3) lie over
// each other at the foot of the tree frame; Form_Load shows one of them according to the mode.
const forms::ControlDef Tavlora1Controls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {60, 60, 15075, 9795}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .container = "SSPanel1", .rect = {180, 240, 3975, 8355},
     .caption = "Εργασίες"},
    {.kind = Kind::ImageList, .name = "Image1", .index = 0,
     .pictures = ":/forms/node1.png;:/forms/node2.png;:/forms/node3.png"},
    {.kind = Kind::TreeView, .name = "T1", .container = "SSFrame1(0)", .rect = {120, 360, 3735, 6855},
     .imageList = "Image1(0)"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSFrame1(0)",
     .rect = {735, 7425, 2460, 765}, .caption = "&Μεταβολή εργασιών  ", .toolTip = "Μεταβολή του πίνακα εργασιών"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "SSFrame1(0)",
     .rect = {315, 7425, 3465, 765}, .caption = "Αντιγραφή από προϋπολογισμό",
     .toolTip = "Αντιγραφή στοιχείων από το προϋπολογισμό στην επιμέτρηση", .visible = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {2340, 8820, 1755, 675}, .caption = "Ε&πιστροφή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {240, 8820, 1755, 675}, .caption = "&Εκτύπωση ", .toolTip = "Εκτύπωση "},

    {.kind = Kind::Frame, .name = "Frame1", .container = "SSPanel1", .rect = {4260, 180, 10695, 9435},
     .font = {.name = "Arial", .size = 11.25}, .enabled = false},
    {.kind = Kind::Label, .name = "Label3", .container = "Frame1", .rect = {180, 360, 10395, 285},
     .caption = "Insert=Ομαδική έκπτωση , Home=επιλογή όλων, Delete=Αποεπιλογή όλων, "
                "Εnd=Να τυπώνεται στην εκτύπωση",
     .font = {.name = "Arial", .size = 9}, .visible = false},   // the frame's 11.25 points would not hold it
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1", .rect = {180, 405, 10395, 5325}},

    // The cost frame in rows: the sums of the listed rows; below the line
    // the job's cost after the row discounts and after the extra discounts,
    // each under its heading, then the profit and the final cost. The
    // captions and values stand in four columns, so that the frame's font
    // holds every caption.
    {.kind = Kind::Frame, .name = "Frame2", .container = "Frame1", .rect = {180, 5745, 10395, 2445},
     .caption = "Κόστος"},
    CAPTION(0, 120, 300, 1500, "Αξία έκπτωσης"), SUM(3, 1650, 300, 1800),
    CAPTION(1, 3700, 300, 1000, "Σύνολο"), SUM(4, 4750, 300, 1800),
    {.kind = Kind::Line, .name = "Line1", .index = 0, .container = "Frame2", .rect = {120, 615, 10150, 0}},
    CAPTION(2, 120, 660, 2400, "ΚΟΣΤΟΣ ταβολράς"),
    CAPTION(3, 120, 960, 2070, "Ποσοστό έκπτωσης"), SUM(0, 2220, 960, 870),
    CAPTION(4, 3150, 960, 1275, "= σε ευρω >"), SUM(1, 4470, 960, 1500),
    CAPTION(5, 6060, 960, 2250, "Κόστος μετά έκπτωση"), SUM(2, 8370, 960, 1890),
    CAPTION(6, 120, 1260, 2400, "Επιπλέον  εκπτώσεις"),
    CAPTION(7, 120, 1560, 2070, "Ποσοστό  έκπτωσης"), COSTBOX(0, 2220, 1560, 870, 5),
    CAPTION(8, 3150, 1560, 1275, "Έκπτωση "), COSTBOX(1, 4470, 1560, 1500, 10),
    CAPTION(9, 6060, 1560, 2250, "Κόστος"), COSTBOX(2, 8370, 1560, 1890, 10),
    CAPTION(10, 120, 1860, 2070, "Εργολαβικό κέρδος"), COSTBOX(3, 2220, 1860, 870, 5),
    CAPTION(11, 6060, 1860, 2250, "Τελικό Κόστος"), SUM(5, 8370, 1860, 1890),
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "Frame2", .rect = {120, 2160, 5000, 270},
     .caption = "Να μπορεί να αλλαζει η τιμή και η έκπτωση"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .container = "Frame2", .rect = {5300, 2160, 5000, 270},
     .caption = "Να μην αλλάζουν οι τιμές του πίνακα"},
    // The calculator's label, kept hidden: the editor opens no calculator.
    {.kind = Kind::Label, .name = "Label1", .index = 12, .container = "Frame2", .rect = {120, 2160, 1500, 285},
     .caption = "Αριθμομηχανή", .visible = false},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

#undef CAPTION
#undef SUM
#undef COSTBOX

// The bars part the columns. The three empty headings in front are columns 0 to 2, so the
// description is column 3, the price 5, the discount % 6, the chosen flag 7 and the printed flag
// 8.
const char* const OfferHeader = "|||Περιγραφή|Μον|Τιμή|% εκτ|Επιλογή|Τυπώνεται";
// Twelve columns: quantity 5, price 6, discount % 7, discount value 8, total 9, the chosen flag
// under an empty heading in 10, and the budget's quantity in 11. Cell numbers all over the class
// rest on these positions.
const char* const QuantityHeader = "|||Περιγραφή |Μονάδα|Τεμ.|Τιμή  |% εκτ|Αξια εκπτ.|Σύνολο||Πρ/μος";
const char* const GridHint = "Πάτα το insert (στη στήλη με τα τεμάχια) για ανάλυση των εργασιών";
const char* const RemarksFor = "Παρατηρήσεις για: ";

// The width keys of the grid's columns, from column 3 on, with their defaults.
struct WidthKey {
    const char* key;
    int twips;
};
// Position gives the column: the first entry is column 3 and the sixth column 8. SetUpGridColumns
// reads the list and G1_AfterUserResize writes it by the same count, so an entry put in between
// shifts the width of those behind it.
const WidthKey OfferWidths[] = {{"PerigrafhP", 4500}, {"MonadaP", 600}, {"TimhP", 1200},
                                {"EkptvshP", 1200}, {"Epilogh", 1200}, {"Emfanh", 1200}};
// The budget's shown columns together stay within the grid's 10395 twips,
// so that its last column, the row total, is neither cut off nor behind a
// scroll bar.
const WidthKey QuantityWidths[] = {{"PerigrafhP1", 4500}, {"MonadaP1", 900}, {"TemaixaP1", 630}, {"TimhP1", 1200},
                                   {"EkptvshP1", 705}, {"AjiaP1", 1200}, {"SynoloP1", 1200}, {"ProypP1", 750}};

// Colours are written blue, green, red from the high byte down, as Win32 does: 0xFF is red and
// 0xFF0000 is blue.
constexpr long White = 0xFFFFFF;
constexpr long LightYellow = 0xC0FFFF;
constexpr long Red = 0xFF;
constexpr long Blue = 0xFF0000;
constexpr long Teal = 0x808000;

const QString Section = QStringLiteral("Tavlora");
const QString OfferMoneyFormat = QLatin1String(QuotationRows::Money);

dao::Database& OfferJob()
{
    // Without an open job this throws an rt::Error, which the callers' handlers can show, instead
    // of following an empty pointer.
    if (!JobDb) throw rt::Error(91);
    return *JobDb;
}

int WidthOf(const WidthKey& w)
{
    return kentriko::ReadIniWidth(Section, QLatin1String(w.key), w.twips);
}

// The budget's quantity of a measurement row as the quantity is compared
// with it: a text that is no number counts 0; a number no Single holds (the
// column takes an edit) matches no quantity.
std::optional<float> BudgetQuantityOf(const QString& text)
{
    // The order of the tests matters: CSng is reached only by a text that a Single can hold. An
    // empty optional compares unequal to every float, so such a budget quantity always shows as a
    // mismatch, while an empty cell counts as 0 and matches a quantity of 0.
    if (!rt::IsNumeric(text)) return 0.0f;
    if (!QuotationRows::IsSingle(text)) return std::nullopt;
    return rt::CSng(text);
}

// Arms the cost boxes again when the routine that disarmed them ends, also
// when it ends by an error.
struct Rearm {
    bool& armed;
    // It sets the flag to true whatever it was before, so it does not restore an earlier state. A
    // routine that uses it inside another disarmed stretch would arm the boxes too soon.
    ~Rearm() { armed = true; }
};

} // namespace

Tavlora1::Tavlora1(QWidget* parent) : forms::Form(parent)
{
    Build(Tavlora1Window, Tavlora1Controls);
    Bind(SSPanel1, "SSPanel1");
    Bind(SSFrame1, "SSFrame1");
    Bind(T1, "T1");
    Bind(Command1, "Command1");
    Bind(Frame1, "Frame1");
    Bind(G1, "G1");
    Bind(Label3, "Label3");
    Bind(Frame2, "Frame2");
    Bind(Check1, "Check1");
    Bind(Text2, "Text2");
    Bind(Label2, "Label2");
    Bind(Label1, "Label1");
    Bind(Line1, "Line1");
    Bind(bal1, "bal1");
    // The memo box is not in the control table, so it is made here, once Frame1 has been bound and
    // can be its parent. Its place is given in twips like the table's.
    Text1 = new forms::RichTextBox(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    forms::MoveTwips(Text1, 180, 8235, 10410, 1050);
    Text1->SetToolTipText(QStringLiteral("Με  κλικ γίνεται μεγιστοποίηση"));
    // The box that keeps the table's values from changing starts ticked, so in a measurement or a
    // budget G1_BeforeEdit refuses every cell until the user unticks it. The offer does not look
    // at it.
    Check1[1]->SetValue(1);
    SetEnterMovesNext(true);
    // The cost frame's headings and the job's figures stand out in colour.
    for (int i : {0, 1, 2}) forms::SetForeColour(Label1[i], Red);
    forms::SetForeColour(Label1[6], Teal);
    for (int i : {0, 1, 2, 5}) forms::SetForeColour(Label2[i], Blue);

    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    T1->Click = [this] { T1_Click(); };
    G1.OnAfterEdit([this](int Index, int Row, int Col) { G1_AfterEdit(Index, Row, Col); });
    G1.OnKeyDown([this](int Index, int& KeyCode, int Shift) { G1_KeyDown(Index, KeyCode, Shift); });
    G1.OnBeforeEdit([this](int Index, int Row, int Col, bool& Cancel) { G1_BeforeEdit(Index, Row, Col, Cancel); });
    G1.OnKeyPressEdit([this](int Index, int Row, int Col, int& KeyAscii) { G1_KeyPressEdit(Index, Row, Col, KeyAscii); });
    G1.OnAfterUserResize([this](int Index, int Row, int Col) { G1_AfterUserResize(Index, Row, Col); });
    G1.OnRowColChange([this](int Index) { G1_RowColChange(Index); });
    Text1->Click = [this] { Text1_Click(); };
    Text1->LostFocus = [this] { Text1_LostFocus(); };
    Text2.OnKeyPress([this](int Index, int& KeyAscii) { Text2_KeyPress(Index, KeyAscii); });
    Text2.OnLostFocus([this](int Index) { Text2_LostFocus(Index); });
}

void Tavlora1::Form_Load()
{
    // The mode is taken over once. Everything after this reads LoadedMode, so columns, tables and
    // stored figures stay with one mode even if EditorMode changes while the window is open.
    LoadedMode = EditorMode;
    Label3->SetVisible(false);
    JobConnection::Close();
    JobDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    LockRetry::ShortenWaits(*JobDb);
    // The tree needs the open database, and so does SetUpMode, which loads the stored cost in
    // modes 1 and 2. Both therefore come after JobDb is set.
    FillTree();
    G1[0]->SetToolTipText(LoadedMode == 0 ? QString() : QString::fromUtf8(GridHint));
    SetUpMode();
    // The measurement copies the budget in place of changing the works.
    Command1[1]->SetVisible(LoadedMode != 1);
    Command1[3]->SetVisible(LoadedMode == 1);
    Command1[1]->SetEnabled(LoggedUserRights.NaBlepeiThBashToyPelath);
    Command1[2]->SetEnabled(LoggedUserRights.NaEktypvnei);
    ApplyCostVisibility();
}

void Tavlora1::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // FillWorksGrid replaces this recordset at each listing of a measurement and leaves the last
    // one open. It is null when no measurement was listed.
    if (BudgetQuantities) BudgetQuantities->Close();
    BudgetQuantities.reset();
}

// The offer has no cost figures of its own: the frame belongs to the
// measurement and the budget, and only to a user who may see prices.
void Tavlora1::ApplyCostVisibility()
{
    Frame2->SetVisible(LoadedMode != 0 && LoggedUserRights.NaBlepeiTimes);
}

QString Tavlora1::Cell(int row, int col) const { return G1[0]->TextMatrix(row, col); }

// Row 0 is the heading, so works begin with the second row. A grid set to no rows at all, as after
// the copy from the budget, counts as empty too.
bool Tavlora1::HasWorks() const { return G1[0]->Rows() > 1; }

void Tavlora1::Balloon(QWidget* control, QWidget* container, int dx, int dy, const QString& text)
{
    kentriko::ShowBalloon(this, control, container, *bal1[0], dx, dy, text);
}

// --- mode set-up -----------------------------------------------------------------

void Tavlora1::SetUpMode()
{
    // Brings the editor to the state with nothing listed: key 0 makes G1_BeforeEdit refuse every
    // edit, and the emptied grid makes HasWorks false, so a write-back does nothing. Edits still
    // in the grid are lost here, so callers write them back first.
    SubcategoryKey = 0;
    // While disarmed, RecalculateCost returns at once. A cost box that loses the focus because its
    // frame is disabled below therefore cannot store the zeros just put in as the job's cost.
    TotalsArmed = false;
    for (auto& [i, box] : Text2) box->SetText(QStringLiteral("0"));
    for (auto& [i, label] : Label2) label->SetCaption(QStringLiteral("0"));
    Frame1->SetCaption(QString());
    Frame1->SetEnabled(false);
    SetUpGridColumns();
    Text1->SetText(QString());
    TotalsArmed = true;
    ApplyCostVisibility();
    if (LoadedMode == 0) {
        SetCaption(QStringLiteral("Επεξεργασία ταβολοράς"));
        return;
    }
    forms::FlexGrid* g = G1[0];
    // The grid starts at 405 twips, so with this height it ends at 5640, just above the cost frame
    // at 5745.
    g->Move(g->Left(), g->Top(), -1, 5235);
    SetCaption(LoadedMode == 1 ? QStringLiteral("Επεξεργασία επιμέτρησης") : QStringLiteral("Επεξεργασία προϋπολογισμού"));
    // The stored figures are shown as they are, without a recalculation. Label2(2), the base that
    // RecalculateCost starts from, is still "0" at this point, and any stored percentage of it
    // would give an amount of 0.
    const QuotationTotals::Cost c = QuotationTotals::Load(OfferJob(), LoadedMode);
    Text2[0]->SetText(c.percent);
    Text2[1]->SetText(c.amount);
    Text2[2]->SetText(c.cost);
    Text2[3]->SetText(c.profit);
    Label2[5]->SetCaption(c.final);
    ShowCostStarts(Text2);
}

// --- the tree --------------------------------------------------------------------

void Tavlora1::FillTree()
{
    forms::WindowUpdateLock lock(this);
    T1->SetEnabled(false);
    T1->Nodes().Clear();
    // This set mirrors the keys of the tree's nodes and is changed together with them, because
    // FindNode asks it before it indexes the tree.
    nodeKeys_.clear();
    dao::Database& db = OfferJob();
    QSet<QString> categories;
    for (const QuotationRows::Category& c : QuotationRows::Categories(db)) {
        // The letter keeps the two number ranges apart: category 3 is "k3" and subcategory 3 is
        // "Y3". ListSubcategory tells a category by its "k" and gets the number back by dropping
        // the first character.
        const QString key = QStringLiteral("k") + c.key;
        T1->Nodes().Add(QString(), forms::tvwLast, key, c.description, 1, 2);
        categories.insert(key);
        nodeKeys_.insert(key);
    }
    const QSet<QString> marked = QuotationRows::MarkedSubcategories(db);
    for (const QuotationRows::Subcategory& s : QuotationRows::Subcategories(db)) {
        const QString parent = QStringLiteral("k") + s.category;
        // A subcategory whose category is gone has nowhere to hang.
        if (!categories.contains(parent)) continue;
        const QString key = QStringLiteral("Y") + s.key;
        // Picture 3 stands for a subcategory with a chosen work. The marks come from the
        // measurement in each of the modes, also when the offer or the budget is open.
        const int picture = marked.contains(s.key) ? 3 : 1;
        T1->Nodes().Add(parent, forms::tvwChild, key, s.description, picture, picture);
        nodeKeys_.insert(key);
        if (picture == 3) {
            // One marked subcategory is enough to mark its category, which was added with the
            // plain pictures.
            forms::Node* category = T1->Nodes()(parent);
            category->SetImage(3);
            category->SetSelectedImage(3);
            category->SetExpandedImage(3);
        }
    }
    T1->SetEnabled(true);
}

void Tavlora1::RefreshTreeMarks()
{
    // Changes only the pictures of existing nodes, so the user's selection and opened branches
    // stay, which a refill would lose. The tree is disabled meanwhile, so that a click handled by
    // DoEvents does not start a listing in the middle of a write-back.
    T1->SetEnabled(false);
    forms::DoEvents();
    dao::Database& db = OfferJob();
    const QSet<QString> marked = QuotationRows::MarkedSubcategories(db);
    auto set = [](forms::Node* n, int picture) {
        n->SetImage(picture);
        n->SetSelectedImage(picture);
        n->SetExpandedImage(picture);
    };
    // The categories and subcategories the tree holds; rows added since the
    // tree was filled wait for the next fill.
    QSet<QString> categoryMarked;
    // The subcategories go first because they collect the categories to mark. One without a node
    // is skipped before that, so it does not mark its category either.
    for (const QuotationRows::Subcategory& s : QuotationRows::Subcategories(db)) {
        forms::Node* node = FindNode(QStringLiteral("Y") + s.key);
        if (!node) continue;
        set(node, marked.contains(s.key) ? 3 : 1);
        if (marked.contains(s.key)) categoryMarked.insert(QStringLiteral("k") + s.category);
    }
    for (const QuotationRows::Category& c : QuotationRows::Categories(db)) {
        const QString key = QStringLiteral("k") + c.key;
        if (forms::Node* node = FindNode(key)) set(node, categoryMarked.contains(key) ? 3 : 1);
    }
    T1->SetEnabled(true);
    forms::DoEvents();
}

forms::Node* Tavlora1::FindNode(const QString& key)
{
    // Gives null for a key the tree does not hold, such as "Y0" when no subcategory is listed. The
    // tree itself is asked only for keys it has.
    return nodeKeys_.contains(key) ? T1->Nodes()(key) : nullptr;
}

void Tavlora1::T1_Click()
{
    forms::Hourglass busy;
    if (!busy) return;
    ListSubcategory();
}

void Tavlora1::ListSubcategory()
{
    forms::WindowUpdateLock lock(this);
    forms::Node* node = T1->SelectedItem();
    if (!node) return;
    // The rows shown go back first; when they cannot, the editor stays on
    // them, edits and all, and the tree points at them again.
    try {
        WriteBackRows();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        // SubcategoryKey still names the listed rows here, since it changes only after a
        // write-back that succeeded.
        if (forms::Node* listed = FindNode(QStringLiteral("Y") + QString::number(SubcategoryKey)))
            T1->SetSelectedItem(listed);
        return;
    }
    const QString key = node->Key();
    // A category has no works of its own: its click only remembers the key and empties the grid.
    // For a subcategory the key must be set before the fill, whose query takes it as its
    // parameter.
    if (key.contains(u'k')) {
        CurrentCategoryKey[0] = key.mid(1).toInt();
        Frame1->SetEnabled(false);
        SetUpMode();
    } else {
        Frame1->SetEnabled(true);
        SubcategoryKey = key.mid(1).toInt();
        CurrentSubcategoryKey = SubcategoryKey;
        if (forms::Node* parent = node->Parent()) CurrentCategoryKey[0] = parent->Key().mid(1).toInt();
        try {
            FillWorksGrid(LoadedMode);
        } catch (const rt::Error& e) {
            // The grid shows what was filled so far.
            ErrorMessage::Show(e);
        }
    }
    // After a click on a category this is "0", which the button that changes the works takes as no
    // table chosen.
    Command1Tag = QString::number(SubcategoryKey);
    // The captions come last because SetUpMode clears the frame's caption on the category path.
    Frame1->SetCaption(node->FullPath());
    Frame2->SetCaption(QString::fromUtf8(RemarksFor) + node->FullPath());
    ApplyCostVisibility();
}

// --- the grid --------------------------------------------------------------------

void Tavlora1::SetUpGridColumns()
{
    forms::FlexGrid* g = G1[0];
    // Listed rows and their edits are dropped here, and one heading row is left. The settings by
    // column further down reach column 8 or 11, beyond the seven set here, so they have to follow
    // SetFormatString, which names 9 or 12 columns.
    g->Clear();
    g->SetCols(7);
    g->SetRows(1);
    g->SetEditable(true);
    g->SetAllowUserResizing(forms::flexResizeBoth);
    g->SetFrozenCols(4);
    g->SetBackColorFrozen(GridColourDescription);
    g->SetWordWrap(GridWordWrap);
    const bool prices = LoggedUserRights.NaBlepeiTimes;
    if (LoadedMode == 0) {
        // The grid starts lower than in the other modes to leave room for the line of key hints,
        // which ends at 360 + 285 = 645 twips.
        g->Move(180, 660, -1, 4900);
        Label3->SetVisible(true);
        g->SetFormatString(QString::fromUtf8(OfferHeader));
        int c = 3;
        for (const WidthKey& w : OfferWidths) g->SetColWidth(c++, WidthOf(w));
        for (int col = 5; col <= 8; ++col) g->SetColHidden(col, !prices);
        g->SetColAlignment(5, forms::flexAlignRightCenter);
        g->SetColFormat(5, OfferMoneyFormat);
        g->SetColFormat(6, QStringLiteral("#0.00"));
        g->SetColDataType(7, forms::flexDTBoolean);
        // Shows again what the loop above may have hidden: a user without the right to see prices
        // loses the price, discount and printed columns but can still choose works. It must stay
        // behind that loop.
        g->SetColHidden(7, false);
        g->SetColDataType(8, forms::flexDTBoolean);
    } else {
        g->Move(180, 405, -1, 5200);
        Label3->SetVisible(false);
        g->SetFormatString(QString::fromUtf8(QuantityHeader));
        g->SetColDataType(10, forms::flexDTBoolean);
        // The chosen flag is hidden but still filled, because FillWorksGrid colours the row by it.
        g->SetColHidden(10, true);
        int c = 3;
        for (const WidthKey& w : QuantityWidths) g->SetColWidth(c++, WidthOf(w));
        for (int col = 6; col <= 9; ++col) g->SetColHidden(col, !prices);
        g->SetColFormat(5, QStringLiteral("###,##0.00"));
        for (int col = 6; col <= 10; ++col) g->SetColFormat(col, OfferMoneyFormat);
        // The budget's quantity stands beside the measurement's for comparison; in the budget
        // itself there is nothing to compare.
        g->SetColHidden(11, LoadedMode == 2);
    }
    // These columns hold the keys of the work, its category and its subcategory. They are hidden,
    // yet needed: the write-back reads column 0, the totals column 1 and the memo column 2.
    for (int col = 0; col <= 2; ++col) g->SetColHidden(col, true);
}

void Tavlora1::FillWorksGrid(int16_t mode)
{
    SetUpGridColumns();
    forms::FlexGrid* g = G1[0];
    dao::Database& db = OfferJob();
    // Only the measurement is listed from ergasies; the offer and the budget both read
    // ergasies_proyp. The offer's write-back nevertheless stores into both tables.
    const QString table = mode == 1 ? QStringLiteral("ergasies") : QStringLiteral("ergasies_proyp");
    auto rs = db.OpenRecordset(QStringLiteral("select * from %1 where aa_ypokathgorias = ? order by uesh_listas, aa")
                                   .arg(table), dao::dbOpenSnapshot, {rt::Variant(SubcategoryKey)});
    auto text = [&](const char* field) { return rs->Fields(QLatin1String(field)).Value().toText(); };
    if (mode == 0) {
        // The order of the fields is the order of the grid's columns, so it has to agree with the
        // heading text and with the cells WriteBackOfferRows picks out.
        const char* const fields[] = {"aa", "AA_kathgorias", "AA_ypokathgorias", "Perigrafh", "Monada", "Timh",
                                      "Pososto_Ekptvshs", "Einai_Epilegmenh", "Na_emfanizetai"};
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const int r = g->Rows();
            g->SetRows(r + 1);
            for (int c = 0; c < 9; ++c) g->SetTextMatrix(r, c, text(fields[c]));
        }
        rs->Close();
        for (int r = 1; r < g->Rows(); ++r)
            if (QuotationRows::ReadFlag(Cell(r, 7))) g->SetCellBackColor(r, 4, r, 8, GridColourSelected);
    } else {
        if (mode == 1) {
            if (BudgetQuantities) BudgetQuantities->Close();
            BudgetQuantities = db.OpenRecordset(QStringLiteral("select posothta, aa from ergasies_proyp "
                                                               "where aa_ypokathgorias = ?"),
                                                dao::dbOpenSnapshot, {rt::Variant(SubcategoryKey)});
        }
        const char* const fields[] = {"aa", "AA_kathgorias", "AA_ypokathgorias", "Perigrafh", "Monada", "Posothta",
                                      "Timh", "Pososto_Ekptvshs", "Ajia_Ekptvshs", "Synolo", "Einai_Epilegmenh"};
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const int r = g->Rows();
            g->SetRows(r + 1);
            for (int c = 0; c < 11; ++c) g->SetTextMatrix(r, c, text(fields[c]));
            // The format depends on the unit, so column 4 must be filled first: "Μετρ" shows 2,50
            // with its decimals, any other unit shows whole numbers.
            g->SetCellFormat(r, 5, QuotationRows::QuantityFormat(Cell(r, 4)));
            if (mode == 1) {
                // A work with no row in the budget, or with a Null quantity there, shows "0".
                QString budget = QStringLiteral("0");
                if (BudgetQuantities->RecordCount() > 0) {
                    BudgetQuantities->FindFirst(QStringLiteral("aa"), rs->Fields(QStringLiteral("aa")).Value());
                    if (!BudgetQuantities->NoMatch()) {
                        const rt::Variant q = BudgetQuantities->Fields(0).Value();
                        if (!q.isNull()) budget = q.toText();
                    }
                }
                g->SetTextMatrix(r, 11, budget);
            }
        }
        rs->Close();
        for (int r = 1; r < g->Rows(); ++r) {
            if (QuotationRows::ReadFlag(Cell(r, 10))) g->SetCellBackColor(r, 4, r, 11, GridColourSelected);
            // Painted after the row's colour so that the mismatch stays visible on a chosen row.
            // The texts of the two fields are compared here; after an edit the quantity is in the
            // money format, so AfterEditQuantities compares numbers instead.
            if (mode == 1 && Cell(r, 11) != Cell(r, 5)) g->SetCellBackColor(r, 5, GridColourMismatch);
        }
        // Listing a measurement or a budget therefore also writes: the rows just read go back, a
        // Null price, discount value or total becomes 0, works with a quantity become chosen, and
        // the category's sums are stored. The cost boxes are not recalculated here.
        UpdateCategoryTotals();
    }
    LoadMemo();
    if (GridAutoHeight) g->AutoSize(3, 3);
}

void Tavlora1::G1_RowColChange(int Index)
{
    forms::FlexGrid* g = G1[Index];
    if (g->Row() >= 0 && g->Col() >= 0) g->ShowCell(g->Row(), g->Col());
}

void Tavlora1::G1_AfterUserResize(int Index, int Row, int Col)
{
    (void)Row;
    (void)Col;
    forms::FlexGrid* g = G1[Index];
    if (GridAutoHeight) g->AutoSize(3, 3);
    // All widths of the mode's list are saved, not only the one dragged. The measurement and the
    // budget share one set of keys, the offer has its own.
    int c = 3;
    if (LoadedMode == 0)
        for (const WidthKey& w : OfferWidths) kentriko::WriteIni(Section, QLatin1String(w.key), QString::number(g->ColWidth(c++)));
    else
        for (const WidthKey& w : QuantityWidths) kentriko::WriteIni(Section, QLatin1String(w.key), QString::number(g->ColWidth(c++)));
}

void Tavlora1::G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel)
{
    (void)Row;
    forms::FlexGrid* g = G1[Index];
    if (LoadedMode == 0) {
        if (Col == 5) g->SetEditMaxLength(8);
    } else if (Check1[1]->Value() == 1) {
        Cancel = true;
    } else {
        // Price and discount % open only with the first check box ticked. Discount value and total
        // stay closed in any case, since AfterEditQuantities derives them.
        const bool pricesOpen = Check1[0]->Value() == 1;
        switch (Col) {
        case 5: g->SetEditMaxLength(5); break;
        case 6: g->SetEditMaxLength(8); if (!pricesOpen) Cancel = true; break;
        case 7: g->SetEditMaxLength(4); if (!pricesOpen) Cancel = true; break;
        case 8:
        case 9: g->SetEditMaxLength(8); Cancel = true; break;
        default: break;
        }
    }
    // This holds for all modes: no edit without a listed subcategory, and none left of column 5,
    // where keys, description and unit stand. Cancel is only ever set to true here, so no later
    // test can reopen a cell that an earlier one closed.
    if (SubcategoryKey == 0 || Col < 5) Cancel = true;
}

void Tavlora1::G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii)
{
    (void)Index;
    (void)Row;
    (void)Col;
    // Greek number texts take a comma for their decimals, whatever key gave it.
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != forms::vbKeyBack && KeyAscii != 128) KeyAscii = 44;
}

void Tavlora1::G1_AfterEdit(int Index, int Row, int Col)
{
    (void)Index;
    if (Row < 1) return;
    if (LoadedMode == 0) AfterEditOffer(Row, Col);
    else AfterEditQuantities(Row);
}

void Tavlora1::PaintOfferRow(int row)
{
    const long colour = QuotationRows::ReadFlag(Cell(row, 7)) ? long(GridColourSelected)
                        : row % 2 == 1                        ? White
                                                              : LightYellow;
    G1[0]->SetCellBackColor(row, 4, row, 8, colour);
}

void Tavlora1::AfterEditOffer(int row, int col)
{
    forms::FlexGrid* g = G1[0];
    // Painting comes before the checks: it clears the red of a value refused earlier, and done
    // afterwards it would cover the red just set.
    PaintOfferRow(row);
    const int across = int(rt::RoundHalfEven(g->Width() / 2.0));
    // A number no Single holds is refused as well: no write-back could store it.
    if (col == 5 && !QuotationRows::IsSingle(Cell(row, 5))) {
        Balloon(g, Frame1, across, 500, QStringLiteral("Η τιμή του προϊόντος είναι λάθος"));
        g->SetTextMatrix(row, 5, QStringLiteral("0"));
        g->SetCellBackColor(row, 5, Red);
    } else if (col == 6 && !QuotationRows::IsSingle(Cell(row, 6))) {
        // A discount % that is no number is refused as a bad price is, so
        // that the write-back never meets one.
        Balloon(g, Frame1, across, 500, QStringLiteral("Η ποσοστό είναι λάθος"));
        g->SetTextMatrix(row, 6, QStringLiteral("0"));
        g->SetCellBackColor(row, 6, Red);
    }
}

void Tavlora1::AfterEditQuantities(int row)
{
    forms::FlexGrid* g = G1[0];
    const QuotationRows::RowEdit e = QuotationRows::AfterEdit(Cell(row, 5), Cell(row, 6), Cell(row, 7));
    const int half = int(rt::RoundHalfEven(g->Width() / 2.0));
    g->SetTextMatrix(row, 5, e.quantity);
    g->SetTextMatrix(row, 6, e.price);
    g->SetTextMatrix(row, 7, e.percent);
    if (e.badQuantity) Balloon(g, Frame1, half, 200, QStringLiteral("Η ποσότητα στα τεμάχια είναι λάθος"));
    if (e.badPrice) Balloon(g, Frame1, half + 600, 200, QStringLiteral("Η τιμή είναι λάθος"));
    if (e.badPercent) Balloon(g, Frame1, half + 1800, 200, QStringLiteral("Η ποσοστό είναι λάθος"));
    // Numbers are compared, because the edited quantity may now read "2,00" where the budget's
    // text is "2". The quantity cell must already hold the checked text.
    if (LoadedMode == 1)
        g->SetCellBackColor(row, 5, BudgetQuantityOf(Cell(row, 11)) != rt::SingleOrZero(Cell(row, 5))
                                        ? GridColourMismatch
                                        : GridColourSelected);
    g->SetTextMatrix(row, 8, e.discountValue);
    g->SetTextMatrix(row, 9, e.total);
    try {
        // The new row values must be in the grid by now, since the totals write the grid back
        // first. The recalculation then keeps the extra percentage and lets the money follow: with
        // 10 percent and a job total risen to 1200, the amount becomes 120 and the cost 1080, and
        // a profit of 5 percent gives a final cost of 1134.
        UpdateCategoryTotals();
        RecalculateCost(0);
    } catch (const rt::Error& err) {
        // The rows stay in the grid for the next write-back.
        ErrorMessage::Show(err);
    }
}

void Tavlora1::G1_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Shift;
    forms::FlexGrid* g = G1[Index];
    if (LoadedMode == 0) {
        // The keys of the offer change a whole column in the grid only; the database gets the
        // values with the next write-back. The flags are put in as "1" and "0", which ReadFlag
        // understands.
        auto setColumn = [&](int col, const QString& text) {
            for (int r = 1; r < g->Rows(); ++r) g->SetTextMatrix(r, col, text);
        };
        const int across = int(rt::RoundHalfEven(g->Width() * 3 / 4.0));
        switch (KeyCode) {
        case forms::vbKeyInsert: {
            const double perPixel = forms::TwipsPerPixel;
            bal1[0]->SetManualPosition(rt::RoundHalfEven((g->Width() * 2 / 3.0 + Frame1->Left() + Left()) / perPixel),
                                       rt::RoundHalfEven((Frame1->Top() + Top() + 700) / perPixel));
            const QString answer = bal1[0]->InputBalloon(QStringLiteral("Δώσε το ποσό της έκπτωσης"),
                                                         QStringLiteral("Μαζική έκπτωση"), QStringLiteral("0"));
            // An answer that is no number, or one too large for a Single, leaves the column as it
            // was. This test also keeps CDbl below from meeting such a text; "12,5" becomes
            // "12,50" in every row.
            if (!QuotationRows::IsSingle(answer)) return;
            setColumn(6, rt::Format(rt::CDbl(answer), QStringLiteral("###,##0.00")));
            break;
        }
        case forms::vbKeyHome:
            if (kentriko::AskBalloon(this, g, Frame1, *bal1[0], across, 700,
                                     QStringLiteral("Να επιλέξω όλες τις εργασίες;")) == forms::vbNo)
                return;
            setColumn(7, QStringLiteral("1"));
            break;
        case forms::vbKeyDelete:
            if (kentriko::AskBalloon(this, g, Frame1, *bal1[0], across, 700,
                                     QStringLiteral("Να απο - επιλέξω όλες τις εργασίες;")) == forms::vbNo)
                return;
            setColumn(7, QStringLiteral("0"));
            break;
        case forms::vbKeyEnd: setColumn(8, QStringLiteral("1")); break;
        default: break;
        }
        return;
    }
    if (KeyCode != forms::vbKeyInsert || g->Col() != 5 || !HasWorks() || g->Row() < 1) return;
    // The row is kept before the analysis window opens, so its result goes into the work it was
    // opened for. The result then passes the same checks as a typed quantity.
    const int row = g->Row();
    g->SetTextMatrix(row, 5, JobOpeners::Get().Katametrhsh(this));
    AfterEditQuantities(row);
}

// --- write-back ------------------------------------------------------------------

void Tavlora1::WriteBackOfferRows()
{
    forms::FlexGrid* g = G1[0];
    if (!HasWorks()) return;
    std::vector<QuotationRows::OfferRow> rows;
    for (int r = 1; r < g->Rows(); ++r)
        rows.push_back({rt::CLng(Cell(r, 0)), Cell(r, 5), Cell(r, 6), Cell(r, 7), Cell(r, 8)});
    // The rows are gathered outside the lambda and written all or none, so a repeated run starts
    // again from the same values.
    LockRetry::Run([&] { QuotationRows::WriteBackOffer(OfferJob(), rows); });
    // A changed flag can give a subcategory its first chosen work or take away its last, so the
    // pictures are set anew.
    RefreshTreeMarks();
}

void Tavlora1::WriteBackRows()
{
    // Stores whatever the grid lists, found by the work's key and not by the selected node, so it
    // still writes the right rows after the selection has moved. It throws on failure and leaves
    // the grid as it is; the callers decide whether to stay or go on.
    if (LoadedMode == 0) {
        WriteBackOfferRows();
        return;
    }
    forms::FlexGrid* g = G1[0];
    if (!HasWorks()) return;
    std::vector<QuotationRows::WorkRow> rows;
    for (int r = 1; r < g->Rows(); ++r)
        rows.push_back({rt::CLng(Cell(r, 0)), Cell(r, 5), Cell(r, 6), Cell(r, 7), Cell(r, 8), Cell(r, 9)});
    QuotationRows::Sums sums;
    LockRetry::Run([&] { sums = QuotationRows::WriteBack(OfferJob(), LoadedMode, rows); });
    // What an empty price, discount value or total was stored as.
    for (int r = 1; r < g->Rows(); ++r)
        for (int c : {6, 8, 9})
            if (rt::Trim(Cell(r, c)).isEmpty()) g->SetTextMatrix(r, c, QStringLiteral("0"));
    // These two labels sum the listed rows only. Label2(0) to Label2(2) carry the figures of the
    // whole job.
    Label2[3]->SetCaption(rt::Format(sums.discount, OfferMoneyFormat));
    Label2[4]->SetCaption(rt::Format(sums.total, OfferMoneyFormat));
}

// --- totals ----------------------------------------------------------------------

void Tavlora1::UpdateCategoryTotals()
{
    SumTotal = 0;
    SumDiscount = 0;
    if (!HasWorks()) return;
    // StoreTotals sums the tables and not the grid, so the rows must be stored first or the sums
    // would lag one edit behind.
    WriteBackRows();
    const int32_t category = rt::CLng(Cell(1, 1));
    TotalsArmed = false;
    Rearm rearm{TotalsArmed};
    // The category's row and the job's sums in one transaction.
    QuotationTotals::StoredTotals t;
    LockRetry::Run([&] { t = QuotationTotals::StoreTotals(OfferJob(), LoadedMode, {category}); });
    const QuotationTotals::Sums& s = t.categories.front();
    SumTotal = s.total;
    SumDiscount = s.discount;
    Label2[0]->SetCaption(QuotationTotals::PercentText(s, QStringLiteral("###,##0.000")));
    Label2[1]->SetCaption(rt::Format(s.discount, OfferMoneyFormat));
    Label2[2]->SetCaption(rt::Format(s.total, OfferMoneyFormat));
    // This must come last: it puts the job's sums into the same three labels, and RecalculateCost
    // takes its base from Label2(2), which has to be the job's total and not the category's.
    ShowGrandTotals(t.job);
}

void Tavlora1::ShowGrandTotals(const QuotationTotals::Sums& s)
{
    SumTotal = s.total;
    SumDiscount = s.discount;
    // The boxes are left disarmed on return. The Rearm in UpdateCategoryTotals arms them again; a
    // caller without one would leave RecalculateCost doing nothing.
    TotalsArmed = false;
    // The percentage refers to the cost before the discount: a discount of 50 beside a total of
    // 450 gives 50 / 500, so 10,00.
    Label2[0]->SetCaption(QuotationTotals::PercentText(s, QStringLiteral("###,##0.00")));
    Label2[1]->SetCaption(rt::Format(s.discount, OfferMoneyFormat));
    Label2[2]->SetCaption(rt::Format(s.total, OfferMoneyFormat));
}

void Tavlora1::RecalculateCost(int Index)
{
    // The offer has no cost figures: its boxes compute and store nothing.
    if (!TotalsArmed || !HasWorks() || LoadedMode == 0) return;
    QuotationTotals::Cost c{Text2[0]->Text(), Text2[1]->Text(), Text2[2]->Text(), Text2[3]->Text(),
                            Label2[5]->Caption()};
    // The box that was left leads and the others follow. With a job total of 1200, a cost of 900
    // typed into box 2 gives an amount of 300 and a percentage of 25.
    const bool derived = QuotationTotals::Recalculate(Index, c, rt::SingleOrZero(Label2[2]->Caption()));
    Text2[0]->SetText(c.percent);
    Text2[1]->SetText(c.amount);
    Text2[2]->SetText(c.cost);
    Text2[3]->SetText(c.profit);
    Label2[5]->SetCaption(c.final);
    ShowCostStarts(Text2);
    // The texts above are set in either case, so that a box with a bad text shows its "0". Nothing
    // is stored then, because the other boxes were not derived from that value.
    if (!derived) return;
    TotalsArmed = false;
    Rearm rearm{TotalsArmed};
    LockRetry::Run([&] { QuotationTotals::Store(OfferJob(), LoadedMode, c); });
}

void Tavlora1::Text2_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // Digits, backspace and code 127 pass; any other key types a comma, code 44. A point thus
    // gives the decimal comma, and a minus sign cannot be typed.
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != forms::vbKeyBack && KeyAscii != 127) KeyAscii = 44;
}

void Tavlora1::Text2_LostFocus(int Index)
{
    try {
        // Leaving a box recalculates and stores even if its text did not change. Errors are shown
        // here, as this is where the event ends.
        RecalculateCost(Index);
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
    // Needed also when nothing was recalculated, since the box just left may still be scrolled to
    // its end.
    ShowCostStarts(Text2);
}

// --- the memo --------------------------------------------------------------------

void Tavlora1::LoadMemo()
{
    // Cleared first, so that a subcategory without a memo row does not keep showing the text of
    // the one before.
    Text1->SetText(QString());
    if (!HasWorks()) return;
    if (MemoRecordset) MemoRecordset->Close();
    // The recordset stays open after loading, because Text1_LostFocus writes the memo through it.
    // The subcategory is read from the first listed row, so the grid must be filled before this
    // runs.
    MemoRecordset = OfferJob().OpenRecordset(QStringLiteral("select memo, memo_proyp, aa_ypokathgorias from "
                                                       "memoypokathgorias where aa_ypokathgorias = ?"),
                                        dao::dbOpenDynaset, {rt::Variant(rt::CLng(Cell(1, 2)))});
    if (MemoRecordset->IsEOF()) return;
    Text1->SetText(MemoRecordset->Fields(LoadedMode == 0 ? QStringLiteral("memo") : QStringLiteral("memo_proyp"))
                       .Value().toText());
}

void Tavlora1::Text1_Click()
{
    forms::Hourglass busy;
    if (!busy) return;
    if (!HasWorks()) return;
    JobOpeners::Get().memoForm(this);
}

void Tavlora1::Text1_LostFocus()
{
    if (!HasWorks() || !MemoRecordset) return;
    const rt::Variant key(rt::CLng(Cell(1, 2)));
    try {
        LockRetry::Run([&] {
            // The search is inside the lambda so that a repeated run finds its row afresh. The
            // first memo of a subcategory adds a row, later ones change it. The offer has its own
            // field, while the measurement and the budget share the other.
            MemoRecordset->FindFirst(QStringLiteral("aa_ypokathgorias"), key);
            if (MemoRecordset->NoMatch()) MemoRecordset->AddNew();
            else MemoRecordset->Edit();
            MemoRecordset->Fields(QStringLiteral("aa_ypokathgorias")) = key;
            // Blank formatting alone is no memo: no RTF envelope is kept for it.
            const QString text = rt::Trim(Text1->Text()).isEmpty() ? QString("") : Text1->TextRTF();
            MemoRecordset->Fields(LoadedMode == 0 ? QStringLiteral("memo") : QStringLiteral("memo_proyp")) = text;
            try {
                MemoRecordset->Update();
            } catch (const rt::Error&) {
                // The pending edit is dropped before the error goes on, so that the next attempt
                // can begin with a new AddNew or Edit.
                MemoRecordset->CancelUpdate();
                throw;
            }
        });
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
}

// --- the buttons -----------------------------------------------------------------

void Tavlora1::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    try {
        // Every button stores the grid first, since printing, changing the works and copying the
        // budget are given no grid rows and would otherwise miss the latest edits.
        WriteBackRows();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        // The return still leaves: the rows it could not write stay unsaved.
        if (Index != 0) return;
    }
    switch (Index) {
    case 0:
        // The job list's mark is set by leaving the editor in any of its modes.
        try {
            OfferJob().Execute(QStringLiteral("update taytothta set exei_ginei_epimetrhsh = true"), dao::dbFailOnError);
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
        }
        // Reached also when the mark could not be set: that error is shown but does not keep the
        // user in the editor.
        Hide();
        break;
    case 1:
        if (!Command1Tag.isEmpty() && Command1Tag != QStringLiteral("0")) {
            CurrentSubcategoryKey = Command1Tag.toInt();
            forms::ShowAndUnload<Ergasies>(this);
            // The works may have changed in the other window, so the tree is built anew and the
            // grid emptied; the user picks a subcategory again. Command1Tag keeps its key, so the
            // button can open the same table once more.
            FillTree();
            SetUpMode();
        } else {
            Balloon(Command1[1], SSFrame1[0], 500, 600, QStringLiteral("Δεν έχετε επιλέξει το πίνακα εργασιών"));
        }
        break;
    case 2: forms::ShowAndUnload<Er_ektypvsh>(this); break;
    case 3: CopyBudgetToMeasurement(); break;
    default: break;
    }
}

void Tavlora1::CopyBudgetToMeasurement()
{
    // Only a clear yes goes on, unlike the questions of the offer's keys, where only a no stops.
    if (kentriko::AskBalloon(this, Command1[3], SSFrame1[0], *bal1[0], 500, 600,
                             QStringLiteral("Να μεταφέρω τα δεδομένα από το ποϋπολογισμό στην επιμέτρηση;"))
        != forms::vbYes)
        return;
    try {
        // The leading colons reach the free function; without them the name would mean this
        // method.
        LockRetry::Run([&] { ::CopyBudgetToMeasurement(OfferJob()); });
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    // The listed rows date from before the copy. They are removed so that a later write-back
    // cannot put them over the copied figures, and SetUpMode then loads the stored cost again.
    G1[0]->SetRows(0);
    SetUpMode();
}
