/*
 * Moves the installer's declaration between its form and the job database, and works out its power
 * figures. The column tables pair box indexes with column names, in the order in which the
 * calculations take and return their values. Section B's counts become watts and a kilowatt total,
 * PowerSum adds up a grid, and TotalPower joins the totals. The grid functions share one table of
 * row and column ranges, so setting up, loading and saving cover the same rows.
 */
#include "quotation/officialforms/InstallerDeclaration.h"
#include "platform/forms/FlexGrid.h"
#include "platform/runtime/Runtime.h"
#include <cmath>
#include <limits>

namespace InstallerDeclaration {

const std::array<BoxColumn, 13> Text1Columns = {{
    {0, "Perioxh"}, {1, "Praktoreio"}, {2, "Eidos_akinhtoy"}, {3, "Ar_katanalvth"}, {4, "Onoma_katanalvth"},
    {5, "Onoma_idiokthth"}, {6, "Polh"}, {7, "Synoikia"}, {8, "Odos"}, {9, "Orofos"}, {10, "Ar_diamerismatos"},
    {11, "Kathgoria305"}, {12, "Egkatesthmenh_isxys"},
}};
// The order is the one SectionB reads its counts in: 2 is multiplied by 3 and 4 by 5, while the
// others have fixed factors. Moving an entry changes the sums.
const std::array<BoxColumn, 8> Text2Columns = {{
    {0, "FvtistikaAplaShmeia"}, {1, "FvtistikaPollapla"}, {2, "Megalyterhs500"}, {3, "PosothtaMegalyterhs500"},
    {4, "Megalyterhs500_2"}, {5, "PsosthtaMegalytehs500_2"}, {6, "Reymatodotes200"}, {7, "Reymatodotes100"},
}};
// Same order as SectionB's result: six products in watts, then the kilowatt total at 6.
const std::array<BoxColumn, 7> Label3Columns = {{
    {0, "TimhFvtistikaAplaShmeia"}, {1, "FvtistikaTimhPollapla"}, {2, "TimhMegalyterhs500"},
    {3, "TimhMegalyterhs500_2"}, {4, "ReymatodotesTimh200"}, {5, "ReymatodotesTimh100"}, {6, "Synolo"},
}};
const std::array<BoxColumn, 6> Text4Columns = {{
    {0, "Plhuos_diatomh"}, {1, "TyposPinaka"}, {2, "Typo1"}, {3, "Typos2"}, {4, "Typos3"}, {5, "Asfaleia"},
}};
// An index less 20 is the place of the same column in LicenceTexts' result.
const std::array<BoxColumn, 6> LicenceColumns = {{
    {20, "Eidikothta"}, {21, "Kathgoria"}, {22, "Ariumos"}, {23, "Xr_ekdoshs"}, {24, "Xr_lhjh"}, {25, "KW"},
}};
const std::array<BoxColumn, 4> DateColumns = {{
    {0, "Hmeromhnia_ypobolhs"}, {1, "Hmeromhnia_ejoysiodothshs_katanalvth"}, {2, "Hmeromhnia_dhlvshs_egkatastath"},
    {3, "Hmeromhnia_aithsevs_Ylikoy"},
}};
const std::array<BoxColumn, 2> GridSumColumns = {{{0, "Synolo_Syskeyvn"}, {1, "Synolo_Kinhthrvn"}}};

QString JobStem(const QString& currentFile)
{
    // Cuts at the first dot, not the last: "a.b.mdb" gives "a".
    const qsizetype dot = currentFile.indexOf(u'.');
    return dot < 0 ? currentFile : currentFile.left(dot);
}

std::optional<std::array<QString, 6>> LicenceTexts(dao::Database& jobDb, int kind)
{
    static const char* const Columns[3][6] = {
        {"Eidikothta", "Kathgoria", "Ariumos", "Xr_ekdoshs", "Xr_lhjh", "KW"},
        {"EidikothtaB", "KathgoriaB", "AriumosB", "Xr_ekdoshsB", "xr_lhjhB", "KWb"},
        {"EidikothtaG", "KathgoriaG", "AriumosG", "Xr_ekdoshsG", "xr_lhjhG", "KWg"},
    };
    // The widths of the declaration's licence columns.
    static const int Widths[6] = {25, 25, 25, 25, 25, 20};
    // Kinds 1 to 3 pick one licence each; 4 joins the first two as "first / second".
    if (kind < 1 || kind > 4) return std::nullopt;
    dao::RecordsetPtr rs = jobDb.OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
    // A missing row and a Null or Empty value both give NullLicence, so a user without data still
    // yields six texts.
    auto value = [&](int licence, int i) {
        if (rs->IsEOF()) return NullLicence;
        const rt::Variant v = rs->Fields(QString::fromLatin1(Columns[licence][i])).Value();
        return v.isNull() || v.isEmpty() ? NullLicence : v.toText();
    };
    std::array<QString, 6> out;
    for (int i = 0; i < 6; ++i) {
        if (kind == 4) out[i] = value(0, i) + QStringLiteral(" / ") + value(1, i);
        else out[i] = value(kind - 1, i);
    }
    rs->Close();
    // Only joined texts are measured here. Two of 12 and 11 characters make 26 with the separator,
    // over 25, and the whole result is withheld rather than cut. An empty result therefore means
    // either an unknown kind or a pair that does not fit.
    if (kind == 4)
        for (int i = 0; i < 6; ++i)
            if (out[i].size() > Widths[i]) return std::nullopt;
    return out;
}

QString Watts(double v) { return rt::Format(v, QStringLiteral("###,##0")); }
QString Kilowatts(double v) { return rt::Format(v, QStringLiteral("###,###,###,##0.00")); }
// Without the float pair a single would widen to double before it is formatted.
QString Watts(float v) { return rt::Format(v, QStringLiteral("###,##0")); }
QString Kilowatts(float v) { return rt::Format(v, QStringLiteral("###,###,###,##0.00")); }

double NumberOr0(const QString& s) { return rt::IsNumeric(s) ? rt::CDbl(s) : 0.0; }

std::array<QString, 7> SectionB(std::span<const QString, 8> counts)
{
    // Single precision, as the form computed.
    auto n = [&](int i) { return float(NumberOr0(counts[size_t(i)])); };
    std::array<QString, 7> out;
    out[0] = Watts(n(0) * 100.0f);
    out[1] = Watts(n(1) * 200.0f);
    out[2] = Watts(n(2) * n(3));
    out[3] = Watts(n(4) * n(5));
    out[4] = Watts(n(6) * 200.0f);
    out[5] = Watts(n(7) * 100.0f);
    // The sum is taken from the formatted texts, so it agrees with the rounded watts on display.
    // Counts 10, 5, 1000, 2, 0, 0, 4, 3 give 1000, 1000, 2000, 0, 800 and 300, in all 5100 W,
    // shown as 5.10. The Watts format must stay one that IsNumeric accepts, or a product would
    // count as 0.
    float sum = 0;
    for (int i = 0; i < 6; ++i) sum += float(NumberOr0(out[size_t(i)]));
    out[6] = Kilowatts(sum / 1000.0f);
    return out;
}

// A cell that is no number, exceeds the float range or would push the sum to infinity leaves the
// sum as it was. The range is checked before the value is narrowed.
float AddPower(float sum, const QString& cell)
{
    if (!rt::IsNumeric(cell)) return sum;
    const double value = rt::CDbl(cell);
    if (std::fabs(value) > double(std::numeric_limits<float>::max())) return sum;
    const float next = sum + rt::CSng(value);
    return std::isfinite(next) ? next : sum;
}

float PowerSum(const forms::FlexGrid& grid)
{
    float sum = 0;
    for (int r = 1; r < grid.Rows(); ++r) sum = AddPower(sum, grid.TextMatrix(r, 7));
    return sum;
}

QString TotalPower(const QString& sectionB, const QString& devices, const QString& motors)
{
    return Kilowatts(float(NumberOr0(sectionB)) + float(NumberOr0(devices)) + float(NumberOr0(motors)));
}

namespace {

// Field f of a record belongs in grid column firstCol + f, so six fields from 2 fill columns 2 to
// 7. Fields go by position under "select *", so the table's column order matters. The Grid value
// indexes the array below, whose order must follow the enum.
struct GridTable {
    const char* sql;
    int rows;                              // data rows, stored and shown
    int firstCol;                          // grid column of the table's first field
    int fields;
};

// The device and motor grids keep only the rows their tables store, so
// nothing summed on screen is lost by a save.
const GridTable Tables[3] = {
    {"select * from syskeyes", 9, 2, 6},
    {"select * from kinhthres", 9, 2, 6},
    {"select * from zeygh", 2, 3, 5},
};

} // namespace

int StoredRows(Grid which) { return Tables[which].rows; }

void SetUpGrid(forms::FlexGrid& grid, Grid which)
{
    static const int Widths[3][7] = {
        {0, 1500, 1650, 1455, 1750, 1150, 1100},
        {0, 1500, 1650, 1455, 1750, 1150, 1100},
        {0, 1500, 2650, 1455, 1750, 1150, 1100},
    };
    // Clears the grid's texts, so it has to come before LoadGrid.
    grid.Clear();
    grid.SetCols(8);
    grid.SetRows(Tables[which].rows + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetFormatString(which == Generators
                             ? QStringLiteral("||Είδος|Κατασκευαστής|Τύπος|Αριθμός Κατασκευαστή|Τάση |Ισχύς (KW)")
                             : QStringLiteral("||Είδος|Κατασκευαστής|Τύπος|Αριθμός Κατασκευής|Τάση |Ισχύς (KW)"));
    grid.SetColHidden(0, true);
    grid.SetColHidden(1, true);
    // The motors' column 2 is hidden but still loaded and saved, so its stored text survives. The
    // generators' fields start at column 3.
    if (which != Devices) grid.SetColHidden(2, true);
    for (int c = 1; c <= 6; ++c) grid.SetColAlignment(c, forms::flexAlignCenterCenter);
    for (int c = 1; c <= 7; ++c) grid.SetColWidth(c, Widths[which][c - 1]);
    grid.SetRowHeight(0, 630);
    // The header row is two lines high: its longer captions take both.
    grid.SetWordWrap(true);
    for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 1, QStringLiteral("0"));
    // These names last only until LoadGrid, which overwrites column 2 with the stored text or with
    // nothing.
    if (which == Devices) {
        grid.SetTextMatrix(1, 2, QStringLiteral("Ηλ. μαγειρίο"));
        grid.SetTextMatrix(2, 2, QStringLiteral("Θερμοσίφωνας"));
    }
    grid.SetEditable(int(forms::flexEDKbdMouse));
}

int EditLength(Grid which, int col)
{
    if (which == Motors && col == 2) return 0;
    if (col >= 2 && col <= 5) return 25;
    if (col == 6) return 3;
    if (col == 7) return 5;
    return 4;
}

// Columns 6 and 7 take digits, backspace, comma and code 128. Point, minus and Enter (13) are
// refused there.
bool KeyAllowed(int col, int keyAscii)
{
    if (col != 6 && col != 7) return true;
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == ',' || keyAscii == 128;
}

// The result can be longer than EditLength allows for typing: 12345 in column 7 becomes a grouped
// number with two decimals, nine characters. Text that is no number stays as typed, and AddPower
// later passes over it.
QString AfterEditText(int col, const QString& typed)
{
    if ((col != 6 && col != 7) || !rt::IsNumeric(typed)) return typed;
    return col == 6 ? Watts(rt::CDbl(typed)) : Kilowatts(rt::CDbl(typed));
}

void LoadGrid(dao::Database& jobDb, forms::FlexGrid& grid, Grid which)
{
    const GridTable& t = Tables[which];
    dao::RecordsetPtr rs = jobDb.OpenRecordset(QString::fromLatin1(t.sql), dao::dbOpenDynaset);
    // Runs over the grid's rows, not the table's: past the last record the cells are emptied, so
    // nothing of an earlier load remains. Records beyond t.rows are not read.
    for (int r = 1; r <= t.rows; ++r) {
        const bool row = !rs->IsEOF();
        for (int f = 0; f < t.fields; ++f)
            grid.SetTextMatrix(r, t.firstCol + f, row ? rs->Fields(f).Value().toText() : QString());
        if (row) rs->MoveNext();
    }
    rs->Close();
}

void SaveGrid(dao::Database& jobDb, const forms::FlexGrid& grid, Grid which)
{
    const GridTable& t = Tables[which];
    dao::RecordsetPtr rs = jobDb.OpenRecordset(QString::fromLatin1(t.sql), dao::dbOpenDynaset);
    // Grid row r overwrites the r-th record, blank cells included. With 4 records of 9, rows 1 to
    // 4 are edited and 5 to 9 added; the recordset moves on only after an edit. No transaction is
    // opened here, so saving all or nothing is the caller's to arrange.
    for (int r = 1; r <= t.rows; ++r) {
        const bool row = !rs->IsEOF();
        if (row) rs->Edit();
        else rs->AddNew();
        for (int f = 0; f < t.fields; ++f) rs->Fields(f).SetValue(grid.TextMatrix(r, t.firstCol + f));
        rs->Update();
        if (row) rs->MoveNext();
    }
    rs->Close();
}

namespace {
std::function<void()>& SaveFault()
{
    // One function shared by the setter and the runner, empty until set; setting an empty one
    // turns it off again.
    static std::function<void()> fault;
    return fault;
}
} // namespace

void SetSaveFaultForTests(std::function<void()> fault) { SaveFault() = std::move(fault); }

void RunSaveFaultForTests()
{
    if (SaveFault()) SaveFault()();
}

// Reads only the field sizes, so it can run before an edit begins. It stops at the first value
// that is too long; a size of 0 sets no limit.
QString TooLongPower(dao::Recordset& row, std::span<const PowerValue> values)
{
    for (const PowerValue& v : values) {
        const int size = row.Fields(QString::fromLatin1(v.column)).Size();
        if (size > 0 && v.value.size() > size)
            return QStringLiteral("Η τιμή «%1» του πεδίου «%2» δεν χωράει: το πεδίο δέχεται έως %3 χαρακτήρες. "
                                  "Τα στοιχεία δεν φυλάχτηκαν.")
                .arg(v.value, v.label)
                .arg(size);
    }
    return QString();
}

} // namespace InstallerDeclaration
