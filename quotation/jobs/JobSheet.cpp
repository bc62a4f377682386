/*
 * Carries the texts of a job sheet between the job's row and the form's numbered boxes, and keeps
 * the rules for what the boxes accept. LoadRow fills the texts; Validate must run on them before
 * StoreRow, because it fills in blank dates and refuses text that StoreRow could not convert.
 * FilterKey judges single keys and TextOnLeaving the whole text of a box, which LoadRow also uses
 * for the completion. The remaining functions read the installer's permit, carry a new title into
 * the cash book, keep the grid settings in the ini file and the globals, and tell whether two
 * tables hold rows.
 */
#include "quotation/jobs/JobSheet.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/ClientSchema.h"

namespace JobSheet {

namespace {

const char* const NumberFormat = "###,###,###,##0.00";
const char* const Missing = ". . . .";

// Null and an empty text are one thing to the sheet: nothing in the column.
bool IsEmptyValue(const rt::Variant& v)
{
    // A text of blanks does not count as empty, so the single blank that LoadRow gives boxes 23 to
    // 25 is read back unchanged once saved.
    return v.isNull() || v.isEmpty() || (v.type() == rt::Variant::Type::String && v.rawString().isEmpty());
}

QString TextOr(const rt::Variant& v, const QString& whenEmpty)
{
    return IsEmptyValue(v) ? whenEmpty : v.toText();
}

QString ShortDate(const QDateTime& d) { return rt::Variant(d).toText(); }

// CDate fails on text that is no date, so Validate must have accepted the text first.
rt::Variant DateOf(const QString& text) { return rt::Variant(rt::CDate(text)); }

// The boxes addressed by their column's position in the row (the oldest
// columns) and by name (the columns later versions added).
struct ByPosition {
    int box;
    int position;
};
// Box 6, at position 10, is left out because it is a number with conversions of its own; position
// 5 holds the electrician caption. StoreRow works out the same positions as box + 4, except for
// box 1, so both places must change together.
const ByPosition TrimmedByPosition[] = {
    {1, 4}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {7, 11}, {8, 12}, {9, 13}, {10, 14},
};

struct ByName {
    int box;
    const char* column;
};
// Stored as shown, in the order the save writes them.
const ByName AsShown[] = {
    {13, "KatoikosErgodoths"}, {14, "AFMergodoth"}, {15, "XronosPeratvshs"}, {16, "ArAdeias"},
    {17, "OdosErgodoth"}, {18, "KostosDhloshsKaiRuzadun"}, {19, "posostoProkatabolhs"},
    {20, "PosostoSolinoseos"}, {21, "PosostoSirmatoshs"}, {22, "PosostoDokimhs"},
    {23, "Eidikothta"}, {24, "AdeiaA"}, {25, "LhjhA"},
};

bool IsBlankAfterTrim(const QString& s) { return rt::Trim(s).isEmpty(); }

// The number the runtime's CInt gives a text, 0 for a text that holds none.
int WholeNumber(const QString& s)
{
    if (!rt::IsNumeric(s)) return 0;
    // Decided on the rounded value: 32767,5 rounds half to even past the
    // largest 16-bit number.
    const double v = rt::RoundHalfEven(rt::CDbl(s));
    // Out of range gives 0, where CInt would raise an overflow. Within range halves go to the even
    // number: 12,5 gives 12 and 13,5 gives 14.
    if (v < -32768 || v > 32767) return 0;
    return rt::CInt(v);
}

} // namespace

// StoreRow writes this text to column 5 at every save, whatever the row held before.
QString ElectricianCaption() { return QStringLiteral("H") + QString::fromUtf8("λεκτρολόγος:"); }

Texts LoadRow(dao::Recordset& rs)
{
    Texts t;
    const rt::Variant offer = rs.Fields(2).Value();
    // A new job has no offer date yet: the base price list carries none.
    t[0] = IsEmptyValue(offer) ? ShortDate(QDateTime(rt::Date(), QTime(0, 0))) : ShortDate(offer.toDate());
    for (const ByPosition& b : TrimmedByPosition)
        if (b.box <= 5) t[b.box] = TextOr(rs.Fields(b.position).Value(), QString());
    const rt::Variant advance = rs.Fields(10).Value();
    t[6] = IsEmptyValue(advance) ? QString() : advance.toText();
    // A lone point is no number, so it is shown as 0, in line with NormaliseAdvance.
    if (t[6] == QStringLiteral(".")) t[6] = QStringLiteral("0");
    for (const ByPosition& b : TrimmedByPosition)
        if (b.box >= 7) t[b.box] = TextOr(rs.Fields(b.position).Value(), QString());

    // Empty measurement and budget dates take the offer date, so t[0] has to be filled before
    // them.
    const rt::Variant measured = rs.Fields(QStringLiteral("Hmeromhnia_epimetrhshs")).Value();
    t[11] = IsEmptyValue(measured) ? t[0] : ShortDate(measured.toDate());
    const rt::Variant budget = rs.Fields(QStringLiteral("hmeromhnia_proypologismoy")).Value();
    t[12] = IsEmptyValue(budget) ? t[0] : ShortDate(budget.toDate());
    t[13] = TextOr(rs.Fields(QStringLiteral("KatoikosErgodoths")).Value(), QString());
    t[14] = TextOr(rs.Fields(QStringLiteral("AFMergodoth")).Value(), QString());
    // The completion is a text column: a date in it is shown as DD/MM/YYYY,
    // anything else the user typed (a year, a number of days) as stored, as
    // leaving the box does; formatting a number as a date would show, and
    // the next save store, a day of 1900.
    const rt::Variant completion = rs.Fields(QStringLiteral("XronosPeratvshs")).Value();
    t[15] = IsEmptyValue(completion) ? QString() : TextOnLeaving(15, completion.toText());
    t[16] = TextOr(rs.Fields(QStringLiteral("ArAdeias")).Value(), QString());
    t[17] = TextOr(rs.Fields(QStringLiteral("OdosErgodoth")).Value(), QString());
    const rt::Variant cost = rs.Fields(QStringLiteral("KostosDhloshsKaiRuzadun")).Value();
    t[18] = IsEmptyValue(cost) ? QStringLiteral("0") : rt::Format(cost, QString::fromLatin1(NumberFormat));
    // Box b is looked up at AsShown[b - 13], so that table must run from box 13 on without gaps:
    // box 19 is entry 6, posostoProkatabolhs.
    for (int box = 19; box <= 22; ++box)
        t[box] = TextOr(rs.Fields(QString::fromLatin1(AsShown[box - 13].column)).Value(), QStringLiteral("0"));
    for (int box = 23; box <= 25; ++box)
        t[box] = TextOr(rs.Fields(QString::fromLatin1(AsShown[box - 13].column)).Value(), QStringLiteral(" "));
    return t;
}

QString NormaliseAdvance(const QString& text)
{
    // Only blank text and a lone point are replaced, as CSng would fail on them; other text is
    // returned as it came, blanks included.
    const QString trimmed = rt::Trim(text);
    return trimmed.isEmpty() || trimmed == QStringLiteral(".") ? QStringLiteral("0") : text;
}

void StoreRow(dao::Recordset& rs, const Texts& t)
{
    rs.Edit();
    // The conversions of the dates and the advance can fail as well as the update itself, so they
    // all stand inside the try and no half-filled edit stays pending.
    try {
        rs.Fields(2) = DateOf(t[0]);
        rs.Fields(4) = rt::Variant(rt::Trim(t[1]));
        rs.Fields(5) = rt::Variant(ElectricianCaption());
        // Boxes 2 to 5 go to positions 6 to 9; below, boxes 7 to 10 go to 11 to 14.
        for (int box = 2; box <= 5; ++box) rs.Fields(box + 4) = rt::Variant(rt::Trim(t[box]));
        rs.Fields(10) = rt::Variant(rt::CSng(NormaliseAdvance(t[6])));
        for (int box = 7; box <= 10; ++box) rs.Fields(box + 4) = rt::Variant(rt::Trim(t[box]));
        rs.Fields(QStringLiteral("Hmeromhnia_epimetrhshs")) = DateOf(t[11]);
        rs.Fields(QStringLiteral("hmeromhnia_proypologismoy")) = DateOf(t[12]);
        // These texts are stored without trimming or conversion, so what TextOnLeaving leaves in a
        // box is what the row gets.
        for (const ByName& b : AsShown) rs.Fields(QString::fromLatin1(b.column)) = rt::Variant(t[b.box]);
        rs.Update();
    } catch (...) {
        // The row keeps its values: the pending edit goes, the error goes on.
        rs.CancelUpdate();
        throw;
    }
}

Problem Validate(Texts& t)
{
    // The offer date comes first because blank dates below are filled from it. The first problem
    // found ends the check, and texts after it stay unfilled. The completion is not checked, since
    // its column takes free text.
    if (!rt::IsDate(t[0])) return Problem::OfferDate;
    if (IsBlankAfterTrim(t[11])) t[11] = t[0];
    if (!rt::IsDate(t[11])) return Problem::MeasurementDate;
    if (IsBlankAfterTrim(t[12])) t[12] = t[0];
    if (!rt::IsDate(t[12])) return Problem::BudgetDate;
    if (IsBlankAfterTrim(t[2])) return Problem::Title;
    if (IsBlankAfterTrim(t[6])) t[6] = QStringLiteral("0");
    return Problem::None;
}

bool IsDateBox(int box) { return box == 0 || box == 11 || box == 12 || box == 15; }
bool IsMultiLineBox(int box) { return box >= 7 && box <= 10; }

int FilterKey(int box, int KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    // Any other key becomes a slash, so typing 1.2.2024 gives 1/2/2024.
    if (IsDateBox(box))
        return digit || KeyAscii == forms::vbKeyBack || KeyAscii == 127 || KeyAscii == 128 ? KeyAscii : int('/');
    if (box == 2) {
        // These would break the statements and file names the title reaches.
        switch (KeyAscii) {
        // The codes are the double and single quote, comma, full stop, slash, colon, semicolon and
        // vertical bar. Returning 0 drops the key.
        case 34: case 39: case 44: case 46: case 47: case 58: case 59: case 124: return 0;
        default: return KeyAscii;
        }
    }
    // No separator can be typed here, only whole amounts; on leaving the box 1500 becomes
    // 1.500,00.
    if (box == 6) return digit || KeyAscii == forms::vbKeyBack || KeyAscii == 127 ? KeyAscii : 0;
    return KeyAscii;
}

QString TextOnLeaving(int box, const QString& text)
{
    // Text that is no date stays as typed: Validate can then report it, and the completion may
    // hold a plain year or a number of days.
    if (IsDateBox(box))
        return rt::IsDate(text) ? rt::Format(rt::CDate(text), QStringLiteral("DD/MM/YYYY")) : text;
    if (box == 6 || box == 18) {
        // Replacing other text with 0 first keeps CDbl from failing.
        const QString number = rt::IsNumeric(text) ? text : QStringLiteral("0");
        const QString shown = rt::Format(rt::CDbl(number), QString::fromLatin1(NumberFormat));
        // The cost is stored as shown, in a column of 20 characters.
        if (box == 18 && shown.size() > 20) return QStringLiteral("0");
        return shown;
    }
    if (box >= 19 && box <= 22) return rt::IsNumeric(text) ? text : QStringLiteral("0");
    return text;
}

int PercentageSum(const Texts& t)
{
    int sum = 0;
    // Each share is rounded before it is added, so 33,5, 33,5, 33 and 0 give 34 + 34 + 33 + 0 =
    // 101.
    for (int box = 19; box <= 22; ++box) sum += WholeNumber(t[box]);
    return sum;
}

std::optional<std::array<QString, 3>> InstallerPermit(dao::Database& jobDb, int index)
{
    static const char* const A[3] = {"Eidikothta", "Ariumos", "Xr_lhjh"};
    static const char* const B[3] = {"EidikothtaB", "AriumosB", "xr_lhjhB"};
    static const int Widths[3] = {30, 20, 20};
    dao::RecordsetPtr rs = jobDb.OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
    auto value = [&](const char* column) {
        // An empty column shows as dots, so each part of the permit has some text.
        return TextOr(rs->Fields(QString::fromLatin1(column)).Value(), QString::fromLatin1(Missing));
    };
    std::array<QString, 3> out;
    for (int i = 0; i < 3; ++i) {
        // Index 9 takes the second permit, 10 joins both with a slash, and any other index takes
        // the first.
        if (index == 9) {
            out[i] = value(B[i]);
        } else {
            out[i] = value(A[i]);
            if (index == 10) out[i] += QStringLiteral(" / ") + value(B[i]);
        }
    }
    rs->Close();
    // A part that is too long voids the whole answer instead of being cut. With index 10 two
    // specialities of 14 characters make 14 + 3 + 14 = 31, over the limit of 30.
    for (int i = 0; i < 3; ++i)
        if (out[i].size() > Widths[i]) return std::nullopt;
    return out;
}

void UpdateCashBookTitle(dao::Database& book, const QString& jobFile, const QString& title)
{
    dao::RecordsetPtr rs = book.OpenRecordset(QStringLiteral("select aa from Tavlores where onoma_arxeioy = ?"),
                                              dao::dbOpenSnapshot, {rt::Variant(jobFile)});
    // A job the cash book does not know is left alone without an error.
    if (!rs->IsEOF()) {
        const rt::Variant job = rs->Fields(0).Value();
        LockRetry::Run([&] {
            // dbFailOnError makes a failed update raise an error, without which LockRetry could
            // not notice it. All entries of the job get the new title.
            book.Execute(QStringLiteral("update Oikonomika set Ergo = ? where AA_ergo = ?"), dao::dbFailOnError,
                         {rt::Variant(ClientSchema::CashJobTitle(title)), job});
        });
    }
    rs->Close();
}

namespace {

const QString Section = QStringLiteral("Tavlora");

int32_t NumberOr(const QString& text, int32_t def)
{
    if (!rt::IsNumeric(text)) return def;
    const double v = rt::RoundHalfEven(rt::CDbl(text));
    // The range is tested on the double, because converting a value outside it to int32_t is
    // undefined.
    return v >= -2147483648.0 && v <= 2147483647.0 ? int32_t(v) : def;
}

int16_t CheckOr(const QString& text, int16_t def)
{
    const int32_t v = NumberOr(text, def);
    // A number that fits 32 bits but not 16, such as 40000, also falls back to the default.
    return v >= -32768 && v <= 32767 ? int16_t(v) : def;
}

} // namespace

GridSettings ReadGridSettings()
{
    const GridSettings def;
    GridSettings s;
    // There are two levels of default: a missing key yields the text given here, and a value that
    // is no number or out of range yields the initial value from GridSettings.
    s.wordWrap = CheckOr(kentriko::ReadIni(Section, QStringLiteral("Anadiplvsh"), QStringLiteral("1")), def.wordWrap);
    s.autoHeight = CheckOr(kentriko::ReadIni(Section, QStringLiteral("AutoColume"), QStringLiteral("1")), def.autoHeight);
    s.colourDescription = NumberOr(kentriko::ReadIni(Section, QStringLiteral("Xr_Stauerhs"), QStringLiteral("12648384 ")),
                                   def.colourDescription);
    s.colourSelected = NumberOr(kentriko::ReadIni(Section, QStringLiteral("Xr_Epiloghs"), QStringLiteral("16777152")),
                                def.colourSelected);
    s.colourMismatch = NumberOr(kentriko::ReadIni(Section, QStringLiteral("XR_diafonias"), QStringLiteral("12632319")),
                                def.colourMismatch);
    return s;
}

void ReloadGridGlobals()
{
    // The functions that write the settings change only the ini file, so this must run after them
    // for the globals to follow.
    const GridSettings s = ReadGridSettings();
    // Any value but 0 counts as switched on.
    GridWordWrap = s.wordWrap != 0;
    GridAutoHeight = s.autoHeight != 0;
    GridColourDescription = s.colourDescription;
    GridColourSelected = s.colourSelected;
    GridColourMismatch = s.colourMismatch;
}

void WriteCheckSettings(int wordWrap, int autoHeight)
{
    // Section and key names must stay the same as in ReadGridSettings, or a saved setting would be
    // read back as its default.
    kentriko::WriteIni(Section, QStringLiteral("Anadiplvsh"), QString::number(wordWrap));
    kentriko::WriteIni(Section, QStringLiteral("AutoColume"), QString::number(autoHeight));
}

void WriteColourSettings(long description, long selected, long mismatch)
{
    // Colours are written as plain decimal numbers, the form NumberOr reads back.
    kentriko::WriteIni(Section, QStringLiteral("Xr_Stauerhs"), QString::number(description));
    kentriko::WriteIni(Section, QStringLiteral("Xr_Epiloghs"), QString::number(selected));
    kentriko::WriteIni(Section, QStringLiteral("XR_diafonias"), QString::number(mismatch));
}

namespace {

bool HasRow(dao::Database& db, const QString& table)
{
    // A table name cannot be a query parameter, so it is joined into the statement; the callers
    // below pass fixed names.
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select * from ") + table, dao::dbOpenSnapshot);
    const bool found = !rs->IsEOF();
    rs->Close();
    return found;
}

} // namespace

// One row is enough; its contents are not looked at.
bool HasDeclaration(dao::Database& jobDb) { return HasRow(jobDb, QStringLiteral("Ypeyuhnh_dhlvsh")); }

bool HasTypeBApplication(dao::Database& jobDb) { return HasRow(jobDb, QStringLiteral("typosB")); }

} // namespace JobSheet
