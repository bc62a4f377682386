/*
 * Runs one application form over the first row of its table. Static tables describe the window and
 * its controls, the constructor turns them into bound control arrays, and Form_Load picks the
 * table, opens the recordset and fills the boxes. The recordset stays open in Application until
 * Form_Unload, and both the length check and the save work through it. Saving and printing share
 * one path in Command1_Click: validate, check lengths, store, then print or confirm. The grid's
 * rules, column positions and sums come from ConnectionApplication, while this code moves texts
 * between the controls, that namespace and the database.
 */
#include "quotation/officialforms/Aithsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/ConnectionApplication.h"
#include "quotation/officialforms/Ektypvsh_Typoy.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/GridEnter.h"
#include "quotation/officialforms/analysh_mhxanhmatvn.h"
#include <QRegularExpression>
#include <QTimer>
#include <optional>

namespace ca = ConnectionApplication;

namespace {

using forms::Alignment;
using forms::Kind;

// The height here is not the final one: Form_Load resizes the window to 10140 and centres it
// again. keyPreview goes with Form_KeyPress, which handles Enter for the whole form.
const forms::FormDef Window = {.caption = "Αιτηση", .width = 12780, .height = 9615,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// These three macros expand to initialisers of the array below and are undefined right after it.
// LABEL fixes the height at 300, so a caption has to fit one line of the given width.
#define LABEL(i, frame, left, top, width, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = frame, .rect = {left, top, width, 300}, \
     .caption = text}
// Expands to two array elements, a caption and its text box. The caption sits 45 lower to line up
// with the taller box: NAME(0, 270, ...) puts the box at 270 and the caption at 315.
#define NAME(i, top, label, text) \
    LABEL(label, "Frame1(0)", 2160, top + 45, 1300, text), \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame1(0)", .rect = {3510, top, 5865, 375}, \
     .maxLength = 50, .upperCase = true, .selectOnFocus = 50}
// The meter boxes come in pairs: odd indices at left 4995 are the single-phase column, even ones
// at 6615 the three-phase column. So 13 and 14 are the two counts on the row for dwellings.
#define COUNT(i, left, top) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame1(1)", .rect = {left, top, 800, 375}, \
     .maxLength = 5, .numericOnly = true, .selectOnFocus = 5, .alignment = Alignment::Right}

// The name and index given here are how the rest of the code finds a control, through Bind and
// through Named, so renumbering an entry also means changing the loops over Text1 and the column
// offsets. DEdit1(1) and Command1(3) start hidden and are shown for type B only.
const forms::ControlDef Controls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {90, 90, 12615, 2715},
     .caption = "Στοιχεία ενδιαφερομένων", .backColor = 0xAFE6FA},
    LABEL(0, "Frame1(0)", 135, 450, 1800, "Ονοματεπώνυμο"),
    NAME(0, 270, 1, "Καταναλωτή"),
    NAME(1, 765, 2, "Ιδιοκτήτη"),
    NAME(2, 1260, 3, "Αιτούντος"),
    NAME(3, 1755, 4, "Διεύθυνση"),
    LABEL(5, "Frame1(0)", 135, 2250, 1950, "Πληροφορίες από"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .container = "Frame1(0)", .rect = {2115, 2205, 6150, 375},
     .maxLength = 50, .upperCase = true, .selectOnFocus = 50},
    LABEL(6, "Frame1(0)", 9480, 450, 1300, "Ημερομηνία"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(0)", .rect = {10800, 405, 1635, 375}},
    LABEL(7, "Frame1(0)", 9480, 1020, 1300, "Τηλέφωνο"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 5, .container = "Frame1(0)", .rect = {10845, 975, 1545, 375},
     .maxLength = 10, .numericOnly = true, .upperCase = true, .selectOnFocus = 10},
    LABEL(22, "Frame1(0)", 9480, 1590, 1800, "Μέγιστο ρεύμα"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 23, .container = "Frame1(0)", .rect = {11340, 1545, 825, 375},
     .maxLength = 5, .selectOnFocus = 5, .alignment = Alignment::Right},
    LABEL(23, "Frame1(0)", 12210, 1590, 300, "Α"),
    LABEL(24, "Frame1(0)", 8400, 2160, 2350, "Ημερομηνία δήλωσης"),
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "Frame1(0)", .rect = {10800, 2115, 1635, 375},
     .visible = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Frame1(0)",
     .rect = {225, 990, 1710, 855}, .caption = "Μεταφορά   στοιχείων  από     δήλωση   ",
     .toolTip = "Μεταφορά στοιχείων από την υπεύθυνη δήλωση"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},

    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .rect = {90, 2925, 7710, 6585},
     .caption = "Στοιχεία του ακίνητου", .backColor = 0xAFE6FA},
    LABEL(8, "Frame1(1)", 135, 420, 1900, "Δήμος - κοινότητα"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 6, .container = "Frame1(1)", .rect = {2070, 375, 2310, 375},
     .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    LABEL(9, "Frame1(1)", 4500, 420, 1100, "Συνοικία"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 7, .container = "Frame1(1)", .rect = {5670, 375, 1860, 375},
     .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    LABEL(10, "Frame1(1)", 225, 945, 3500, "Διεύθυνση μεταξύ των οδών "),
    {.kind = Kind::TextBox, .name = "Text1", .index = 8, .container = "Frame1(1)", .rect = {225, 1305, 7305, 375},
     .maxLength = 50, .upperCase = true, .selectOnFocus = 50},
    LABEL(11, "Frame1(1)", 4500, 900, 1100, "Τηλέφωνο"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 9, .container = "Frame1(1)", .rect = {5670, 855, 1860, 375},
     .maxLength = 10, .numericOnly = true, .selectOnFocus = 10},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "Frame1(1)", .rect = {270, 1845, 2490, 915},
     .caption = "Το ακίνητο κατοικείται", .backColor = 0xAFE6FA},
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 0, .container = "Frame1(2)", .rect = {135, 405, 870, 375},
     .caption = "Nαι"},
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 1, .container = "Frame1(2)", .rect = {1395, 405, 870, 375},
     .caption = "Όχι"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 3, .container = "Frame1(1)", .rect = {2925, 1845, 3480, 915},
     .caption = "Διαμονή ", .backColor = 0xAFE6FA},
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 2, .container = "Frame1(3)", .rect = {135, 405, 1275, 375},
     .caption = "Μόνιμη"},
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 3, .container = "Frame1(3)", .rect = {1620, 405, 1500, 375},
     .caption = "Εποχιακή"},
    LABEL(12, "Frame1(1)", 135, 2925, 3900, "Απόσταση ακινήτου από το δίκτυο ΧΤ."),
    {.kind = Kind::TextBox, .name = "Text1", .index = 10, .container = "Frame1(1)", .rect = {4095, 2880, 1410, 375},
     .maxLength = 10, .numericOnly = true, .selectOnFocus = 10, .alignment = Alignment::Right},
    LABEL(13, "Frame1(1)", 5580, 2925, 400, "μ."),
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 4, .container = "Frame1(1)", .rect = {135, 3600, 2850, 375},
     .caption = "Υπάρχουν μετρητές"},
    LABEL(15, "Frame1(1)", 4995, 3255, 800, "Μονοφ."),
    LABEL(16, "Frame1(1)", 6615, 3255, 800, "Τριφ."),
    COUNT(11, 4995, 3555), COUNT(12, 6615, 3555),
    {.kind = Kind::CheckEdit, .name = "cEdit1", .index = 5, .container = "Frame1(1)", .rect = {135, 4095, 2670, 375},
     .caption = "Απαιτούνται  μετρητές"},
    LABEL(18, "Frame1(1)", 3120, 4080, 1800, "Οικιών"),
    COUNT(13, 4995, 4035), COUNT(14, 6615, 4035),
    LABEL(20, "Frame1(1)", 3120, 4575, 1800, "Καταστ/των"),
    COUNT(15, 4995, 4530), COUNT(16, 6615, 4530),
    LABEL(14, "Frame1(1)", 3120, 5055, 1800, "Κινήσεως"),
    COUNT(17, 4995, 5010), COUNT(18, 6615, 5010),
    LABEL(19, "Frame1(1)", 270, 4665, 2700, "Απλής εγγραφής"),
    {.kind = Kind::Line, .name = "Line2", .container = "Frame1(1)", .rect = {3015, 4230, 0, 1125}},
    LABEL(17, "Frame1(1)", 135, 5550, 4800, "Απλής εγγραφής με πρόσθετη εξυπηρέτηση"),
    COUNT(19, 4995, 5505), COUNT(20, 6615, 5505),
    LABEL(21, "Frame1(1)", 135, 6030, 4800, "     >>       >>     χωρίς    >>            >>"),
    COUNT(21, 4995, 5985), COUNT(22, 6615, 5985),

    {.kind = Kind::Frame, .name = "Frame1", .index = 4, .rect = {7875, 2925, 4830, 4830}, .backColor = 0xAFE6FA},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1(4)", .rect = {135, 90, 4560, 4695}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 5, .rect = {7875, 7785, 4830, 1770}, .backColor = 0xAFE6FA},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1(5)",
     .rect = {135, 135, 1755, 675}, .caption = "Φύλαξη στοιχείων"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(5)",
     .rect = {2880, 135, 1755, 675}, .caption = "Ανάλυση     μηχανημάτων  ", .visible = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(5)",
     .rect = {180, 945, 1755, 675}, .caption = "&Εκτύπωση  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(5)",
     .rect = {2880, 900, 1755, 675}, .caption = "Ε&πιστροφή  "},
};
#undef LABEL
#undef NAME
#undef COUNT

// A column's text; Null is the empty text.
QString Text(const rt::Variant& v) { return v.isNull() ? QString() : v.toText(); }
// Reads by place in the row, so it relies on the column order that "select *" returns from the
// table.
QString TextAt(dao::Recordset& rs, int position) { return Text(rs.Fields(position).Value()); }
QString TextOf(dao::Recordset& rs, const char* column) { return Text(rs.Fields(QString::fromLatin1(column)).Value()); }

// A row another program wrote (a damaged or foreign job file) can hold a
// date that is no date or a code that is no number: such a value reads as
// none, and the rest of the row still shows.
rt::Variant AithshDateOrNone(const rt::Variant& v)
{
    // A real date passes unchanged. A text that reads as a date passes as text, without conversion
    // here; anything else becomes an empty Variant.
    if (v.type() == rt::Variant::Type::Date) return v;
    if (v.type() == rt::Variant::Type::String && rt::IsDate(v.toString())) return v;
    return rt::Variant();
}
// Null and unreadable codes both come back as nullopt, which compares unequal to every number. A
// caller testing "== 0" and "== 1" therefore ticks neither box for them, where a plain 0 would
// have ticked the first.
std::optional<double> AithshCodeOf(const rt::Variant& v)
{
    if (v.isNull()) return std::nullopt;
    try {
        return v.toDouble();
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

} // namespace

// The controls have to be built before they can be bound, and bound before handlers are attached,
// because the handlers are set through the bound members. The date handlers are live from here on,
// which is why Form_Load needs the loading_ flag.
Aithsh::Aithsh(NeoErgo* sheet, QWidget* parent) : forms::Form(parent), sheet_(sheet)
{
    Build(Window, Controls);
    Bind(Frame1, "Frame1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(DEdit1, "DEdit1");
    Bind(cEdit1, "cEdit1");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1.OnGotFocus([this](int Index) { Text1_GotFocus(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    for (int i = 0; i <= 1; ++i) DEdit1[i]->DateChanged = [this, i] { DEdit1_DateChanged(i); };
    // The handlers capture this reference; it stands for the grid control itself, so they remain
    // valid after the constructor has returned.
    forms::FlexGrid& g = *G1[0];
    // The length limit depends on the column, so it is set afresh at each edit. Cells that MayEdit
    // refuses are cancelled here, although the grid as a whole is editable.
    g.BeforeEdit = [&g](int Row, int Col, bool& Cancel) {
        g.SetEditMaxLength(ca::EditLimit(Col));
        if (!ca::MayEdit(Row, Col)) Cancel = true;
    };
    g.KeyPressEdit = [](int, int, int& KeyAscii) { KeyAscii = ca::CellKey(KeyAscii); };
    // After an edit the selection moves to the cell NextCell gives, the same function Enter uses,
    // and the totals are then reckoned from the new contents.
    g.AfterEdit = [this, &g](int Row, int Col) {
        const auto [r, c] = ca::NextCell(Row, Col);
        g.SetRow(r);
        g.SetCol(c);
        SumPowerGrid();
    };
}

void Aithsh::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13) return;
    // Enter moves to the next control, and in the power grid to the next cell.
    GridEnter::Handle(*G1[0], KeyAscii, ca::NextCell);
}

void Aithsh::Form_Load()
{
    // While this is set, DEdit1_DateChanged sends no Tab for the dates that LoadApplication
    // writes.
    loading_ = true;
    // The destructor clears the flag on every way out, including the error 91 below or a table
    // that fails to open. Otherwise the date boxes would stop moving the focus on.
    struct Loaded {
        bool& flag;
        ~Loaded() { flag = false; }
    } loaded{loading_};
    // The other methods go by Tag, not ParamText, so Tag must be set before anything is loaded.
    // For type A the maximum current box is only hidden: its column is still loaded,
    // length-checked and saved.
    const bool typeA = ParamText == QStringLiteral("a");
    if (typeA) {
        SetCaption(QStringLiteral("Αίτηση τύπου Α"));
        Text1[23]->setVisible(false);
        Label1[22]->setVisible(false);
        Label1[23]->setVisible(false);
        Label1[24]->setVisible(false);
        Tag = QStringLiteral("a");
        Table = QStringLiteral("typosA");
    } else {
        Tag = QStringLiteral("b");
        SetCaption(QStringLiteral("Αίτηση τύπου Β"));
        Table = QStringLiteral("typosB");
        DEdit1[1]->setVisible(true);
        Command1[3]->setVisible(true);
    }
    if (!JobDb) throw rt::Error(91);
    // A dynaset, because SaveApplication edits this same recordset. Table holds one of the two
    // fixed names set above, so no entered text reaches the SQL.
    Application = JobDb->OpenRecordset(QStringLiteral("select * from ") + Table, dao::dbOpenDynaset);
    Resize(Width(), 10140);
    // Has to follow Resize, so that the new height is the one centred.
    CenterForm();
    kentriko::SetupBalloon(*bal1[0], this);
    // All boxes are emptied first, then the distance and the meter counts get "0". These defaults
    // remain when the table has no row yet; otherwise LoadApplication overwrites them, and a Null
    // column then shows as empty rather than "0".
    for (auto& [i, box] : Text1) box->SetText(QString());
    for (int i = 10; i <= 22; ++i) Text1[i]->SetText(QStringLiteral("0"));
    SetUpPowerGrid();
    if (!Application->IsEOF()) LoadApplication();
}

void Aithsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Application is still null when Form_Load threw before the table was opened.
    if (Application) Application->Close();
    Application.reset();
}

void Aithsh::SetUpPowerGrid()
{
    forms::FlexGrid& g = *G1[0];
    QFont font = g.font();
    font.setPointSizeF(11);
    g.setFont(font);
    g.SetCols(ca::GridCols);
    g.SetRows(ca::GridRows);
    g.SetRowHeightMin(350);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetWordWrap(true);
    // The header wraps in two lines, as rows 9 and 10 do.
    g.SetRowHeight(0, 630);
    g.SetRowHeight(9, 600);
    g.SetRowHeight(10, 600);
    // Every cell is overwritten, headings and row labels included, so this must run before
    // LoadApplication. The load then fills only rows 1 to 8, columns 1 to 3, and the single cells
    // (9, 1) and (10, 1).
    const ca::PowerGrid cells = ca::NewPowerGrid();
    for (int r = 0; r < ca::GridRows; ++r)
        for (int c = 0; c < ca::GridCols; ++c) g.SetTextMatrix(r, c, cells[r][c]);
    for (int c = 0; c < ca::GridCols; ++c) g.SetColWidth(c, ca::GridWidths[c]);
    g.SetEditable(true);
}

void Aithsh::SumPowerGrid()
{
    // Does nothing while an hourglass is showing, so a caller that holds one must release it
    // first, as Command1_Click does.
    if (forms::IsHourglass()) return;
    forms::FlexGrid& g = *G1[0];
    ca::PowerGrid cells;
    for (int r = 0; r < ca::GridRows; ++r)
        for (int c = 0; c < ca::GridCols; ++c) cells[r][c] = g.TextMatrix(r, c);
    // The sum works on a copy of all the cells, and only the two totals in row 8, columns 1 and 2,
    // go back to the grid. Changes to other cells of the copy would be lost.
    ca::SumPowerGrid(cells);
    g.SetTextMatrix(8, 1, cells[8][1]);
    g.SetTextMatrix(8, 2, cells[8][2]);
}

void Aithsh::LoadApplication()
{
    dao::Recordset& rs = *Application;
    // The caller has already checked that the table has a row.
    rs.MoveFirst();
    Text1[0]->SetText(TextOf(rs, "Katanalvths"));
    Text1[1]->SetText(TextOf(rs, "Idiokthths"));
    Text1[2]->SetText(TextOf(rs, "Aitoyntos"));
    Text1[3]->SetText(TextOf(rs, "Dieyuhnsh"));
    DEdit1[0]->SetValue(AithshDateOrNone(rs.Fields(QStringLiteral("Hmeromhnia")).Value()));
    Text1[5]->SetText(TextOf(rs, "Thlefvno"));
    Text1[4]->SetText(TextOf(rs, "Plhrofories"));
    Text1[6]->SetText(TextOf(rs, "Dhmos"));
    Text1[7]->SetText(TextOf(rs, "Synikoia"));
    Text1[9]->SetText(TextOf(rs, "Thlefvno2"));
    Text1[8]->SetText(TextOf(rs, "DieyuhnshSeOdoys"));
    // Code 0 ticks yes and 1 ticks no. Null, an unreadable value or another number leaves both
    // clear.
    const std::optional<double> inhabited = AithshCodeOf(rs.Fields(QStringLiteral("Katoikeitai")).Value());
    cEdit1[0]->SetValue(inhabited == 0);
    cEdit1[1]->SetValue(inhabited == 1);
    const std::optional<double> residence = AithshCodeOf(rs.Fields(QStringLiteral("Diamonh")).Value());
    cEdit1[2]->SetValue(residence == ca::Permanent);
    cEdit1[3]->SetValue(residence == ca::Seasonal);
    Text1[10]->SetText(TextOf(rs, "Apostash"));
    // Any number but zero counts as true, so a stored 1 and a stored -1 both tick the box. Null
    // and unreadable values leave it clear.
    const auto truth = [&](const char* column) {
        const std::optional<double> v = AithshCodeOf(rs.Fields(QString::fromLatin1(column)).Value());
        return v && *v != 0;
    };
    cEdit1[4]->SetValue(truth("YparxoynMetrhtes"));
    cEdit1[5]->SetValue(truth("ApaitoyntaiMetrhtes"));
    // The twelve meter columns lie side by side in the table: box 11 reads position 18 and box 22
    // position 29. SaveApplication uses the same offset, and the two must change together.
    for (int i = 11; i <= 22; ++i) Text1[i]->SetText(TextAt(rs, i + 7));
    forms::FlexGrid& g = *G1[0];
    // Row 8 holds the totals, which are shown as stored and not reckoned again during the load.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 3; ++c) g.SetTextMatrix(r, c, TextAt(rs, ca::GridPosition(r, c)));
    g.SetTextMatrix(9, 1, TextAt(rs, ca::AgreedPowerPosition));
    g.SetTextMatrix(10, 1, TextAt(rs, ca::LargestMotorPosition));
    Text1[23]->SetText(TextAt(rs, ca::MaxCurrentPosition));
    if (Tag != QStringLiteral("a")) DEdit1[1]->SetValue(AithshDateOrNone(rs.Fields(ca::DeclarationDatePosition).Value()));
}

void Aithsh::SaveApplication()
{
    dao::Recordset& rs = *Application;
    // Both ends at once means an empty recordset; IsEOF alone could also mean that the position is
    // past the last row. The first save therefore adds the row and later ones edit it, keeping one
    // row per table.
    if (rs.IsEOF() && rs.IsBOF()) {
        rs.AddNew();
    } else {
        rs.MoveFirst();
        rs.Edit();
    }
    try {
        const auto put = [&](const char* column, const rt::Variant& v) {
            rs.Fields(QString::fromLatin1(column)).SetValue(v);
        };
        const auto trimmed = [&](int i) { return rt::Variant(Text1[i]->Text().trimmed()); };
        // Whatever the box holds that is not a real date, such as an empty value, is stored as
        // Null.
        const auto date = [](const forms::DateEdit& box) {
            const rt::Variant v = box.Value();
            return v.type() == rt::Variant::Type::Date ? v : rt::Variant::Null();
        };
        put("Katanalvths", trimmed(0));
        put("Idiokthths", trimmed(1));
        put("Aitoyntos", trimmed(2));
        put("Dieyuhnsh", trimmed(3));
        put("Hmeromhnia", date(*DEdit1[0]));
        put("Thlefvno", trimmed(5));
        put("Plhrofories", trimmed(4));
        put("Dhmos", trimmed(6));
        put("Synikoia", trimmed(7));
        put("Thlefvno2", trimmed(9));
        put("DieyuhnshSeOdoys", trimmed(8));
        for (int i = 0; i <= 1; ++i)
            if (cEdit1[i]->Value() == 1) put("Katoikeitai", rt::Variant(int32_t(i)));
        // No kind of residence is stored as Null, so that a seasonal one
        // (3) loads back ticked.
        rt::Variant residence = rt::Variant::Null();
        for (int i = 2; i <= 3; ++i)
            if (cEdit1[i]->Value() == 1) residence = rt::Variant(int32_t(i));
        put("Diamonh", residence);
        put("Apostash", trimmed(10));
        put("YparxoynMetrhtes", rt::Variant(cEdit1[4]->Value() == 1));
        put("ApaitoyntaiMetrhtes", rt::Variant(cEdit1[5]->Value() == 1));
        for (int i = 11; i <= 22; ++i) rs.Fields(i + 7).SetValue(trimmed(i));
        const forms::FlexGrid& g = *G1[0];
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 3; ++c) rs.Fields(ca::GridPosition(r, c)).SetValue(rt::Variant(g.TextMatrix(r, c)));
        rs.Fields(ca::AgreedPowerPosition).SetValue(rt::Variant(g.TextMatrix(9, 1)));
        rs.Fields(ca::LargestMotorPosition).SetValue(rt::Variant(g.TextMatrix(10, 1)));
        rs.Fields(ca::MaxCurrentPosition).SetValue(trimmed(23));
        if (Tag != QStringLiteral("a")) rs.Fields(ca::DeclarationDatePosition).SetValue(date(*DEdit1[1]));
        rs.Update();
    } catch (...) {
        // The recordset outlives a failed save, so the pending edit has to be dropped before the
        // next attempt calls AddNew or Edit. The error goes on to Command1_Click, which marks the
        // form unsaved again and shows it.
        rs.CancelUpdate();
        throw;
    }
    // DAO does not move to a row just added, so this makes the saved row the current one in both
    // cases.
    rs.MoveFirst();
}

QString Aithsh::TooLongEntry()
{
    // The totals, the values the copy and the machine analysis write into
    // the grid and the distance with its thousands points can be wider than
    // their columns, which would refuse the save naming no box. A grid cell
    // is named by its row's label and its column's heading.
    dao::Recordset& rs = *Application;
    const forms::FlexGrid& g = *G1[0];
    std::vector<std::pair<QString, rt::Variant>> values;
    QStringList captions;
    // values and captions grow together, so the entry at one index in each list describes the same
    // column. The column's name is looked up by position in the open recordset, which throws if
    // the table has too few columns; Command1_Click catches that.
    const auto add = [&](int position, const QString& text, const QString& caption) {
        values.emplace_back(rs.Fields(position).Name(), rt::Variant(text));
        captions << caption;
    };
    const auto cell = [&](int position, int row, int col) {
        add(position, g.TextMatrix(row, col), g.TextMatrix(row, 0) + QLatin1Char(' ') + g.TextMatrix(0, col));
    };
    add(ca::DistancePosition, Text1[10]->Text().trimmed(), Label1[12]->Caption());
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 3; ++c) cell(ca::GridPosition(r, c), r, c);
    cell(ca::AgreedPowerPosition, 9, 1);
    cell(ca::LargestMotorPosition, 10, 1);
    add(ca::MaxCurrentPosition, Text1[23]->Text().trimmed(), Label1[22]->Caption());
    return FormRow::TooLong(rs, values, captions);
}

QWidget* Aithsh::Named(const QString& name) const
{
    // Splits a name such as "Text1(5)" into "Text1" and 5. A name without an index does not match,
    // leaves kind empty and ends in nullptr, as does an array not listed below.
    static const QRegularExpression form(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = form.match(name);
    const QString kind = m.captured(1);
    const int i = m.captured(2).toInt();
    if (kind == QLatin1String("Text1")) return Text1[i];
    if (kind == QLatin1String("DEdit1")) return DEdit1[i];
    if (kind == QLatin1String("cEdit1")) return cEdit1[i];
    if (kind == QLatin1String("G1")) return G1[i];
    if (kind == QLatin1String("Frame1")) return Frame1[i];
    return nullptr;
}

bool Aithsh::ValidateApplication()
{
    // Gathers the form's state into plain values, so the rules in ConnectionApplication need no
    // controls. The declaration date is filled in for type A too, and typeB tells the rules which
    // form they are judging.
    ca::Entries e;
    e.typeB = Tag != QStringLiteral("a");
    for (int i = 0; i <= 23; ++i) e.text[i] = Text1[i]->Text();
    e.dateValid = DEdit1[0]->Value().type() == rt::Variant::Type::Date;
    e.declarationDateValid = DEdit1[1]->Value().type() == rt::Variant::Type::Date;
    for (int i = 0; i <= 5; ++i) e.ticked[i] = cEdit1[i]->Value() == 1;
    e.totalHP = G1[0]->TextMatrix(8, 1);
    e.totalKW = G1[0]->TextMatrix(8, 2);
    const auto failure = ca::Validate(e);
    // Validate can rewrite the meter counts in its copy, and the changed ones go back to their
    // boxes. This happens before the result is tested, so the boxes are updated even when
    // validation fails.
    for (int i = 11; i <= 22; ++i)
        if (Text1[i]->Text() != e.text[i]) Text1[i]->SetText(e.text[i]);
    if (!failure) return true;
    // The failure names its control and container as texts like "Text1(5)", which Named turns into
    // the widgets the balloon is placed by.
    kentriko::ShowBalloon(this, Named(failure->control), Named(failure->container), *bal1[0], failure->dx,
                          failure->dy, failure->message);
    return false;
}

void Aithsh::CopyFromDeclaration()
{
    // 7 is the No answer, as in vbNo.
    if (kentriko::AskBalloon(this, Command1[4], Frame1[0], *bal1[0], 500, 600,
                             QStringLiteral("Να μεταφέρω τα στοιχεία από την Υπεύθυνη δήλωση;")) == 7)
        return;
    dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select * from ypeyuhnh_dhlvsh"), dao::dbOpenSnapshot);
    if (rs->IsEOF()) return;
    Text1[0]->SetText(TextOf(*rs, "Onoma_katanalvth"));
    Text1[1]->SetText(TextOf(*rs, "Onoma_idiokthth"));
    // The declaration's owner is taken as the applicant as well. Likewise its street fills both
    // the address and the between-streets box below.
    Text1[2]->SetText(Text1[1]->Text());
    Text1[3]->SetText(TextOf(*rs, "Odos"));
    Text1[23]->SetText(TextOf(*rs, "Asfaleia"));
    Text1[6]->SetText(TextOf(*rs, "Polh"));
    Text1[7]->SetText(TextOf(*rs, "Synoikia"));
    Text1[8]->SetText(TextOf(*rs, "Odos"));
    forms::FlexGrid& g = *G1[0];
    // The whole kW column is cleared first, so that rows the declaration does not supply do not
    // keep older figures beside the copied ones. Only rows 1, 2, 4 and 8 are filled again, and
    // Command1_Click has the totals reckoned afterwards.
    for (int r = 1; r <= 8; ++r) g.SetTextMatrix(r, 2, QString());
    g.SetTextMatrix(1, 2, TextOf(*rs, "Synolo"));
    g.SetTextMatrix(2, 2, TextOf(*rs, "Synolo_Syskeyvn"));
    g.SetTextMatrix(4, 2, TextOf(*rs, "Synolo_Kinhthrvn"));
    g.SetTextMatrix(8, 2, TextOf(*rs, "Synolikh_isxys"));
    rs->Close();
    // Type A stops here, as it has no machine analysis. Both conditions must hold, so type B goes
    // on to the motors question even if its button is not visible.
    if (!Command1[3]->isVisible() && Tag == QStringLiteral("a")) return;
    // The motors question stands out in red on its own background.
    bal1[0]->SetProperty(forms::BalloonBackColour, rt::Variant(int32_t(0xB8F5EB)));
    bal1[0]->SetProperty(forms::BalloonForeColour, rt::Variant(int32_t(0x0000FF)));
    const int answer = kentriko::AskBalloon(this, Command1[4], Frame1[0], *bal1[0], 500, 600,
                                            QStringLiteral("Να μεταφέρω και τους κινητήρες;"));
    // The same balloon serves the form's other messages, so its usual colours are put back before
    // the answer is looked at, whichever answer it was.
    bal1[0]->SetProperty(forms::BalloonBackColour, rt::Variant(int32_t(0xB6F4C7)));
    bal1[0]->SetProperty(forms::BalloonForeColour, rt::Variant(int32_t(0)));
    if (answer == 7) return;
    // The declared motors are read completely and their recordset closed before the transaction
    // starts.
    std::vector<ca::DeclaredMotor> motors;
    dao::RecordsetPtr declared = JobDb->OpenRecordset(QStringLiteral("select * from Kinhthres "), dao::dbOpenSnapshot);
    for (; !declared->IsEOF(); declared->MoveNext())
        motors.push_back({TextOf(*declared, "kataskeyasths"), TextOf(*declared, "tash"), TextOf(*declared, "isxys")});
    declared->Close();
    try {
        // Deleting the old rows and adding the new ones stand or fall together: an error before
        // Commit leaves the previous motors in place. It is shown here and not passed on, so the
        // boxes already copied keep their new texts.
        dao::Transaction tx(*JobDb);
        JobDb->Execute(QStringLiteral("delete from Kinhthres_TypoyB"), dao::dbFailOnError);
        dao::RecordsetPtr out =
            JobDb->OpenRecordset(QStringLiteral("select * from Kinhthres_TypoyB"), dao::dbOpenDynaset);
        for (const auto& row : ca::MotorRows(motors)) {
            out->AddNew();
            // Values go in by position, so the order within a row from MotorRows must match the
            // table's column order.
            for (int c = 0; c < ca::MachineColumns; ++c)
                out->Fields(c).SetValue(rt::Variant(row[c]));
            out->Update();
        }
        out->Close();
        tx.Commit();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
}

void Aithsh::PrintApplication()
{
    // The print form lives on the stack, so it is shown modally and unloaded before it goes out of
    // scope. Command1_Click calls this only after a successful save.
    Ektypvsh_Typoy print(this, sheet_);
    print.Load();
    forms::ShowModal(&print);
    print.Unload();
}

void Aithsh::Command1_Click(int Index)
{
    // Return is handled ahead of the hourglass test, so it works even while one is showing. The
    // form is only hidden, and its recordset stays open until Form_Unload.
    if (Index == 0) {
        if (Unsaved && kentriko::AskBalloon(this, Command1[0], Frame1[5], *bal1[0], 500, 600,
                                            QStringLiteral("Δεν έχετε φυλάξει τα στοιχεία Να συνεχίσω;")) == 7)
            return;
        Hide();
        return;
    }
    // Drops a click that arrives while earlier work is still running.
    if (forms::IsHourglass()) return;
    {
        forms::Hourglass busy;
        // Print stores the entries first, by the same steps as Save, and goes no further if any of
        // them fails. Both leave by the return below and so skip the final SumPowerGrid.
        if (Index == 1 || Index == 2) {
            if (!ValidateApplication()) return;
            QString tooLong;
            try {
                tooLong = TooLongEntry();
            } catch (const rt::Error& e) {
                // A table short of columns (a damaged job file): nothing is
                // stored, and leaving still asks.
                ErrorMessage::Show(e);
                return;
            }
            if (!tooLong.isEmpty()) {
                // Nothing is stored: leaving still asks.
                forms::MsgBox(tooLong, forms::vbExclamation, Caption());
                return;
            }
            Unsaved = false;
            try {
                SaveApplication();
            } catch (const rt::Error& e) {
                // Nothing was stored: leaving still asks before the entries
                // are dropped.
                Unsaved = true;
                ErrorMessage::Show(e);
                return;
            }
            if (Index == 1) {
                PrintApplication();
            } else {
                kentriko::ShowBalloon(this, Command1[2], Frame1[5], *bal1[0], 500, 600,
                                      QStringLiteral("H φύλαξη των στοιχείων έγινε"));
            }
            return;
        }
        // The machine analysis gets this form and can write powers into its grid, so the totals
        // are reckoned again once it closes.
        if (Index == 3) {
            analysh_mhxanhmatvn machines(this);
            machines.Load();
            forms::ShowModal(&machines);
            machines.Unload();
        }
        if (Index == 4) {
            try {
                CopyFromDeclaration();
            } catch (const rt::Error& e) {
                // The declaration or its motors cannot be read (a damaged
                // job file): what came over stays, the motors table as it was.
                ErrorMessage::Show(e);
            }
        }
    }
    // Placed after the block on purpose: the hourglass is released at its closing brace, and
    // SumPowerGrid would return at once while it was still held.
    SumPowerGrid();
}

void Aithsh::Text1_GotFocus(int Index)
{
    (void)Index;
    // Entering a box is enough to count as unsaved, whether or not its text changes.
    Unsaved = true;
}

void Aithsh::SendTabs(int count)
{
    // A zero timer runs once control returns to the event loop. Passing the form as context
    // cancels the call if the form is destroyed first, and count is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, this, [count] {
        for (int i = 0; i < count; ++i) SendKey::SendKeyInput(forms::vbKeyTab, true);
    });
}

void Aithsh::DEdit1_DateChanged(int Index)
{
    (void)Index;
    if (!loading_) SendTabs(1);
}

void Aithsh::Text1_LostFocus(int Index)
{
    // The hourglass doubles as a guard: when this handler does not get it, the boxes are left
    // untouched.
    forms::Hourglass busy;
    if (!busy) return;
    if (Index == 0) {
        // Only blank boxes take the consumer's name, so an owner or applicant already typed is
        // kept. The two Tabs are sent either way.
        for (int i = 1; i <= 2; ++i)
            if (Text1[i]->Text().trimmed().isEmpty()) Text1[i]->SetText(Text1[0]->Text());
        // On past the owner and the applicant just filled.
        SendTabs(2);
    } else if (Index >= 10 && Index <= 22) {
        // Covers the distance (10) and the twelve meter counts (11 to 22), the same boxes that
        // Form_Load starts at "0".
        Text1[Index]->SetText(ca::CountText(Text1[Index]->Text()));
    }
}
