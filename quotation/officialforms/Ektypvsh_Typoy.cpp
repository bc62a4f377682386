/*
 * Prints an application's values over the drawing of its blank form, type A or type B. Form_Load
 * does the whole job in order: it opens the place record, starts the document, draws the
 * background, places the values and ends the document, for type B after a further page of machine
 * tables. Both types go through PrintValues, with their positions and marks held in a Sheet. Most
 * steps run apart from each other, so a failing one leaves a gap in the print instead of stopping
 * it.
 */
#include "quotation/officialforms/Ektypvsh_Typoy.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/MachinesTable.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include <array>

// Across and down in centimetres of the page; steps in twips.
struct Ektypvsh_Typoy::Sheet {
    // One spot on the page, both parts in centimetres.
    struct At { double across, down; };
    // area, agency, consumer, date, owner, applicant, address, contact,
    // telephone, municipality, district, street, telephone at the property,
    // between the streets
    std::array<At, 14> values;
    // The marks of both residence questions share one height and differ in their position across.
    double marksDown, inhabitedAcross, notInhabitedAcross;
    const char* permanentMark;
    double permanentAcross;
    const char* seasonalMark;
    double seasonalAcross;
    At distance;
    std::array<double, 6> countsDown;          // the two counts of each row at 10.8 and 12.8
    double gridDown;                           // row 1 of the power grid
    double row9Step, row10Step;                // further down before rows 9 and 10, twips
    double hpAcross, hpAcrossLast;             // column 1: rows 1 to 8, rows 9 and 10
    double kwAcross, phasesAcross;
};

namespace {

// About 566.93; needed where positions are added to row steps or character widths, which are in
// twips.
constexpr double TwipsPerCm = 1440 / 2.54;

// QString::number writes a decimal point in any locale, so 3.3 always becomes "3.3cm".
print::Length Cm(double v) { return print::Length(QString::number(v) + QStringLiteral("cm")); }

// Filled by position, so the order must follow Sheet's members, and the first fourteen pairs must
// follow the list of texts in PrintValues.
const Ektypvsh_Typoy::Sheet TypeA = {
    {{{3.3, 1}, {3.7, 1.6}, {8, 2.5}, {16.6, 2.6}, {8, 3.1}, {8, 3.6}, {8, 4.1}, {6, 4.65}, {16.5, 3.3},
      {5.3, 5.3}, {10.6, 5.3}, {4.3, 5.85}, {11.5, 5.85}, {3, 6.6}}},
    7.05, 7.2, 6.3, "XXXXXXXX", 11.3, "XXXXXXX", 9.5, {9.5, 7.5},
    {8, 8.5, 9, 9.5, 10, 10.5},
    5.75, 0, 60, 16.9, 17.2, 17.9, 18.8};

// Form B's second residence box is shorter: five marks, against seven.
const Ektypvsh_Typoy::Sheet TypeB = {
    {{{3.8, 1.35}, {4.3, 1.85}, {8, 2.6}, {16.7, 2.65}, {8, 3.0}, {8, 3.4}, {8, 3.8}, {6, 4.25}, {16.5, 3.2},
      {5.9, 4.9}, {11.5, 4.9}, {5, 5.35}, {11.8, 5.35}, {3.5, 6.3}}},
    6.8, 7.1, 6.4, "XXXXXXXX", 10.4, "XXXXX", 9.0, {9.5, 7.2},
    {7.8, 8.35, 8.85, 9.4, 9.95, 10.45},
    5.3, 80, 80, 16.8, 16.8, 17.6, 18.5};

// Runs one step of the load; a step that fails is skipped and the next runs.
template <class F> void Step(F f)
{
    try {
        f();
    } catch (const rt::Error&) {
    }
}

} // namespace

// The application may be null: Form_Load then takes the type B branch and PrintValues places
// nothing.
Ektypvsh_Typoy::Ektypvsh_Typoy(const Aithsh* application, const NeoErgo* sheet, QWidget* parent)
    : OfficialFormWindow(false, parent), application_(application), sheet_(sheet)
{
}

// Pads on the left to n characters, so "12" in a field of 5 gets three spaces before it. Longer
// text is kept whole, and PlaceField makes room for it.
QString Ektypvsh_Typoy::FieldText(const QString& text, int n)
{
    const QString t = text.trimmed();
    return t.size() >= n ? t : QString(n - t.size(), QLatin1Char(' ')) + t;
}

// Reads the record the recordset stands on. No recordset, no record and a Null all give an empty
// text, so the form prints with a gap there.
QString Ektypvsh_Typoy::PlaceText(const char* column) const
{
    if (!PlaceRs || PlaceRs->IsEOF()) return QString();
    const rt::Variant v = PlaceRs->Fields(QString::fromLatin1(column)).Value();
    return v.isNull() ? QString() : v.toText();
}

void Ektypvsh_Typoy::PlaceField(const QString& text, int n, double acrossCm, double downTwips)
{
    // Never shorter than n, so the overrun is zero or more and text moves only to the left. At 9
    // points a character takes 108 twips: seven characters in a field of 5 start 216 twips earlier
    // and keep the same right edge. The font must be set before the call, as its size is read
    // here.
    const QString field = FieldText(text, n);
    // Courier's advance is six tenths of the point size, in twips 12 per point.
    const double overrun = double(field.size() - n) * 12.0 * Tg->Font().size;
    Place(field, acrossCm * TwipsPerCm - overrun, downTwips);
}

void Ektypvsh_Typoy::ClosePlaces()
{
    if (PlaceRs) Step([&] { PlaceRs->Close(); });
    // Reset even when closing failed, so a second call, as from Form_Unload, finds nothing to do.
    PlaceRs.reset();
}

void Ektypvsh_Typoy::Form_Load()
{
    // Separate steps: if the place record cannot be opened, its three texts stay empty and the
    // rest still prints.
    Step([&] { Setup(); });
    Step([&] {
        if (JobDb)
            PlaceRs = JobDb->OpenRecordset(QStringLiteral("Select perioxh, praktoreio,odos from Ypeyuhnh_dhlvsh"),
                                           dao::dbOpenSnapshot);
    });
    // An ink of 0 leaves the text colour as it is.
    if (const long ink = PR_AithshOTE::InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->SetMarginTop("0.5cm");
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->StartDoc();
    Tg->SetFontSize(9);
    Tg->SetFontName(QStringLiteral("arial"));
    // Any other tag, or no application, means type B.
    const bool typeA = application_ && application_->Tag == QStringLiteral("a");
    if (typeA) {
        // The background comes before the values so that they are printed on top of it.
        Step([&] { DrawBlankForm(QStringLiteral("typoya.jpg"), "1.6cm", "0.3cm", "18.5cm", "14.2cm"); });
        Step([&] { PrintTypeA(); });
        Step([&] { SettleValues(); });
        // Not earlier, because PrintValues reads the place record through PlaceText.
        ClosePlaces();
        Tg->EndDoc();
    } else {
        Step([&] { DrawBlankForm(QStringLiteral("typoyb.jpg"), "0.6cm", "0.4cm", "19cm", "13.8cm"); });
        Step([&] { PrintTypeB(); });
        Step([&] { SettleValues(); });
        ClosePlaces();
        // Ends the document itself, so this branch has no EndDoc of its own.
        PrintMachinesPage();
    }
}

void Ektypvsh_Typoy::Form_Unload(int& Cancel)
{
    (void)Cancel;
    ClosePlaces();
}

void Ektypvsh_Typoy::PrintTypeA() { PrintValues(TypeA); }
void Ektypvsh_Typoy::PrintTypeB() { PrintValues(TypeB); }

void Ektypvsh_Typoy::PrintValues(const Sheet& s)
{
    if (!application_) return;
    const Aithsh& a = *application_;
    const auto box = [&](int i) { return a.Text1[i]->Text(); };
    const rt::Variant date = a.DEdit1[0]->Value();
    // A box that holds no date prints as empty text.
    const QString dateText = date.type() == rt::Variant::Type::Date ? rt::Format(date.toDate(), QStringLiteral("DD/MM/YYYY")) : QString();
    // Paired by index with the Sheet's positions. Text1(9) comes before Text1(8) because the
    // telephone at the property precedes the streets in that list.
    const QString values[14] = {PlaceText("perioxh"), PlaceText("praktoreio"), box(0), dateText, box(1), box(2),
                                box(3), box(4), box(5), box(6), box(7), PlaceText("odos"), box(9), box(8)};
    for (size_t i = 0; i < s.values.size(); ++i) Place(values[i], Cm(s.values[i].across), Cm(s.values[i].down));

    Tg->SetFontBold(true);
    Place(QStringLiteral("XXX"), Cm(a.cEdit1[0]->Value() != 0 ? s.inhabitedAcross : s.notInhabitedAcross),
          Cm(s.marksDown));
    const bool permanent = a.cEdit1[2]->Value() != 0, seasonal = a.cEdit1[3]->Value() != 0;
    // Permanent ticked, with or without seasonal, prints the permanent mark alone; seasonal alone
    // prints its own mark; with neither ticked both are printed.
    if (permanent || !seasonal) Place(QString::fromLatin1(s.permanentMark), Cm(s.permanentAcross), Cm(s.marksDown));
    if (!permanent) Place(QString::fromLatin1(s.seasonalMark), Cm(s.seasonalAcross), Cm(s.marksDown));
    Tg->SetFontBold(false);

    Place(box(10), Cm(s.distance.across), Cm(s.distance.down));

    // PlaceField's shift is computed for a fixed-pitch font, so this has to precede the counts and
    // the grid.
    Tg->SetFontName(QStringLiteral("courier new greek"));
    for (int k = 0; k < 6; ++k) {
        const double down = s.countsDown[size_t(k)] * TwipsPerCm;
        // Row k takes two neighbouring boxes: k = 0 gives Text1(11) and Text1(12), k = 5 gives
        // Text1(21) and Text1(22).
        PlaceField(box(11 + 2 * k), 5, 10.8, down);
        PlaceField(box(12 + 2 * k), 5, 12.8, down);
    }

    Tg->SetFontSize(8);
    const forms::FlexGrid& g = *a.G1[0];
    double down = s.gridDown * TwipsPerCm;
    for (int r = 1; r <= 10; ++r) {
        // The extra steps add up, since the position runs on from row to row. On form B row 9 lies
        // 8 * 300 + 80 = 2480 twips below row 1, and row 10 another 380 below that.
        if (r == 9) down += s.row9Step;
        if (r == 10) down += s.row10Step;
        PlaceField(g.TextMatrix(r, 1), 6, r <= 8 ? s.hpAcross : s.hpAcrossLast, down);
        // The cells left out are the fixed ones of rows 9 and 10 and the phases of the totals row,
        // which are not summed.
        if (r <= 8) PlaceField(g.TextMatrix(r, 2), 6, s.kwAcross, down);
        if (r <= 7) PlaceField(g.TextMatrix(r, 3), 6, s.phasesAcross, down);
        down += 300;
    }
}

void Ektypvsh_Typoy::PrintMachinesPage()
{
    MachinesTable::Machines machines;
    // The groups as far as they can be read; the rest print empty.
    try {
        for (size_t g = 0; g < MachinesTable::Groups.size(); ++g) {
            // Without a database the page is still printed, with empty groups.
            if (!JobDb) break;
            dao::RecordsetPtr rs = JobDb->OpenRecordset(
                QStringLiteral("select * from ") + QString::fromLatin1(MachinesTable::Groups[g].table),
                dao::dbOpenSnapshot);
            // Takes no more records than the group has rows, and at most eight columns of each.
            for (int n = 0; n < MachinesTable::Groups[g].rows && !rs->IsEOF(); ++n, rs->MoveNext()) {
                QStringList fields;
                for (int c = 0; c < 8 && c < rs->FieldCount(); ++c) {
                    const rt::Variant v = rs->Fields(c).Value();
                    fields << (v.isNull() ? QString() : v.toText());
                }
                // Stored record by record, so an error further on keeps the rows already read.
                machines[g].push_back(fields);
            }
            rs->Close();
        }
    } catch (const rt::Error&) {
    }
    try {
        Tg->NewPage();
        Tg->SetCurrentY("2cm");
        MachinesTable::Print(*Tg, machines);
    } catch (const rt::Error&) {
    }
    // An error inside Print can leave a table open; it is closed before the document ends.
    if (Tg->DefiningTable()) Step([&] { Tg->EndTable(); });
    if (Tg->DocStarted()) Tg->EndDoc();
}
