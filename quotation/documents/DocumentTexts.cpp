/*
 * Builds the wording, cells and column formats of the offer, budget and measurement documents as
 * plain strings, leaving layout to the caller. Amounts pass through one money pattern, and an
 * editor mode of 1 selects the measurement wording, other values the budget's. The table functions
 * depend on a shared column order: formats, captions and row cells are matched by position alone.
 * Nothing is stored between calls.
 */
#include "quotation/documents/DocumentTexts.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"

namespace DocumentTexts {

namespace {

// Both markers must stay in lower case, because they are searched for in a lowered copy of the
// text; a capital here would never match.
const QString MeasurementMarker = QStringLiteral("***epimetrhsh***");
const QString BudgetMarker = QStringLiteral("***proypologismos***");

// Lower case letter by letter, so that positions in the copy are positions
// in the text.
QString LowerKeepingPositions(const QString& text)
{
    // QString::toLower may turn one character into two, as with "İ", and every later position
    // would shift; QChar::toLower keeps the length.
    QString out = text;
    for (QChar& c : out) c = c.toLower();
    return out;
}

// The amounts of the documents are Singles (the works' values, the tables'
// sums, the job's totals), some handed over as doubles. A Single is shown
// from its digits, as the works' rows show theirs: 2,675, held as
// 2,67499995..., shows 2,68. A double that no Single holds is shown as it is.
QString MoneyOf(double v)
{
    // The round trip through float tells the two cases apart: 2.5 comes back equal and is
    // formatted as a Single, while the double 2.675 does not and is formatted as a double.
    const float single = float(v);
    return double(single) == v ? rt::Format(single, Money()) : rt::Format(v, Money());
}

} // namespace

QString Money() { return QStringLiteral("###,###,###,##0.00"); }

QString AmountField(const QString& text, int n)
{
    // With n = 12, "12,50" gets seven spaces in front of its five characters. Trimming first keeps
    // blanks in the input from counting towards the width.
    const QString t = rt::Trim(text);
    return t.size() >= n ? t : rt::Space(int(n - t.size())) + t;
}

QString QuantityText(const rt::Variant& quantity, const rt::Variant& unit)
{
    // The unit must match to the letter, full stop included; any variant spelling gets two
    // decimals. A fractional number of pieces is shown rounded.
    const bool pieces = unit.toText() == QStringLiteral("Τεμ.");
    return rt::Format(quantity, pieces ? QStringLiteral("###,##0") : Money());
}

QStringList WorksRowCells(long rowNo, const WorkRow& w)
{
    // The order here has to follow the widths in WorksTableFormat and the entries in
    // WorksTableColumns.
    return QStringList{QString::number(rowNo), w.description.toText(), w.unit.toText(),
                       QuantityText(w.quantity, w.unit), rt::Format(w.price, Money()),
                       rt::Format(w.discountPercent, Money()), rt::Format(w.discountValue, Money()),
                       rt::Format(w.total, Money())};
}

QString WorksTableFormat(const std::array<long, 8>& w)
{
    // Each arg call fills the lowest-numbered marker left, so the widths must be passed in column
    // order. Being plain numbers, they cannot bring in a new marker.
    return QStringLiteral(">%1mm|%2mm|%3mm|>%4mm|>%5mm|>%6mm|>%7mm|>%8mm")
        .arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]).arg(w[4]).arg(w[5]).arg(w[6]).arg(w[7]);
}

namespace {

// Widths and captions of the columns: the show flag, the width and the
// caption column of each.
struct ColumnParams {
    // These hold column names of the print parameters, not the values themselves.
    const char* shown;
    const char* width;
    const char* caption;
};

// Widths are returned and captions appended to the caller's list, one of each per column even when
// it is hidden, so index i means the same column in both. The recordset must stand on a record.
std::vector<long> WidthsOf(const dao::Recordset& params, const ColumnParams* columns, size_t n, QStringList& captions)
{
    std::vector<long> widths;
    for (size_t i = 0; i < n; ++i) {
        const auto value = [&](const char* name) { return params[QString::fromLatin1(name)]; };
        // Any flag other than zero shows the column, so 1 and -1 both do. The conversion to long
        // drops a fraction: 12.7 becomes 12 mm.
        widths.push_back(rt::DoubleOrZero(value(columns[i].shown)) == 0
                             ? 0
                             : long(rt::DoubleOrZero(value(columns[i].width))));
        captions << value(columns[i].caption).toText();
    }
    return widths;
}

} // namespace

TableColumns WorksTableColumns(const dao::Recordset& printParams)
{
    // Entry order is cell order in WorksRowCells; moving an entry would put its width and caption
    // over another column's values.
    static const ColumnParams columns[] = {
        {"sepim_AA", "Epim_AA", "ep_label_aa"},          {"Sepim_ergas", "Epim_ergasia", "ep_label_ergasia"},
        {"sepim_mon", "Epim_monada", "ep_label_monada"}, {"Sepim_tem", "epim_temaxia", "ep_label_tem"},
        {"Sepim_timh", "epim_timh", "ep_label_timh"},    {"Sepim_ekptvsh", "epim_ekpt", "ep_label_ekpt"},
        {"Sepim_Ajia", "epim_ajia", "ep_label_ajia"},    {"Sepim_synolo", "epim_synolo", "ep_label_synolo"}};
    QStringList captions;
    const std::vector<long> w = WidthsOf(printParams, columns, 8, captions);
    return {WorksTableFormat({w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]}), captions.join(QLatin1Char('|')),
            captions};
}

TableColumns OfferTableColumns(const dao::Recordset& printParams)
{
    // Follows the cell order of OfferRowCells, which has no quantity, discount amount or total.
    static const ColumnParams columns[] = {{"spros_Aa", "pro_aa", "pro_label_aa"},
                                           {"spros_ergas", "pro_perigrafh", "pro_label_perigrafh"},
                                           {"spros_mon", "pro_monada", "pro_label_monada"},
                                           {"spros_timh", "pro_Timh", "pro_label_timh"},
                                           {"spros_ekptvsh", "pro_ekptvsh", "pro_label_ekpt"}};
    QStringList captions;
    const std::vector<long> w = WidthsOf(printParams, columns, 5, captions);
    return {OfferTableFormat({w[0], w[1], w[2], w[3], w[4]}), captions.join(QLatin1Char('|')), captions};
}

QStringList CostLines(int editorMode, double valueSum, double discountSum, bool showDiscount)
{
    QStringList lines{QStringLiteral(" ")};
    lines << (editorMode == 1 ? QStringLiteral("Αξία εργασίών          : ") : QStringLiteral("Προϋπολογισμός εργασιών: "))
                 + AmountField(MoneyOf(valueSum), 12);
    // The value sum is already net of discount, so the share is taken of both together: 20 off
    // with 80 left gives 20 / 100 * 100 = 20%. Requiring a discount above zero also keeps an empty
    // table from dividing zero by zero.
    if (showDiscount && discountSum > 0) {
        // The share is worked out in single precision, as the sums are kept.
        const float share = float(discountSum) / float(discountSum + valueSum) * 100.0f;
        lines << QStringLiteral("Αξία έκπτωσης          : ") + AmountField(MoneyOf(discountSum), 12);
        lines << QStringLiteral("Έκπτωση στη κατηγορία  : ") + AmountField(MoneyOf(share), 12) + QStringLiteral("%");
    }
    lines << QStringLiteral(" ");
    return lines;
}

QString UnpricedWorksTitle(int editorMode)
{
    return QStringLiteral(" Εργασίες που είχαν επιλεγεί στη ταβλορά αλλά δεν έχουν συμπεριληφθεί ")
           + (editorMode == 1 ? QStringLiteral(" στην επιμέτρηση") : QStringLiteral("στο προϋπολογισμό"));
}

QStringList OfferRowCells(long rowNo, const rt::Variant& description, const rt::Variant& unit,
                          const rt::Variant& price, const rt::Variant& discountPercent)
{
    // The test is on the number, not on its rounded text, so a discount of 0.001 still gets a
    // formatted amount instead of an empty cell.
    const double discount = rt::DoubleOrZero(discountPercent);
    return QStringList{QString::number(rowNo), description.toText(), unit.toText(), rt::Format(price, Money()),
                       discount == 0 ? QString() : MoneyOf(discount)};
}

QString OfferTableFormat(const std::array<long, 5>& w)
{
    return QStringLiteral(">%1mm|%2mm|%3mm|>%4mm|>%5mm").arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]).arg(w[4]);
}

QString OfferSelectionSql()
{
    // Access stores a Yes as -1, hence the filter. The inner joins leave out categories without
    // chosen works, and the leading sort keys keep each subcategory's works together; Ergasies.aa
    // settles equal list positions.
    return QStringLiteral(
        "SELECT Kathgories.Perigrafh, YpoKathgoria.Perigrafh, Ergasies.Perigrafh, Ergasies.monada, Ergasies.timh , "
        "ergasies.Pososto_ekptvshs,YpoKathgoria.aa as[aa_ypokathg], ergasies.Na_emfanizetai as [na_Typonetai]  "
        "FROM (Kathgories INNER JOIN YpoKathgoria ON Kathgories.aa = YpoKathgoria.aa_kathgorias) INNER JOIN "
        "Ergasies ON YpoKathgoria.aa = Ergasies.aa_ypokathgorias  where einai_epilegmenh=-1 ORDER BY "
        "Kathgories.aa, YpoKathgoria.aa, ergasies.uesh_listas,Ergasies.aa");
}

QString OfferSection(const QString& text)
{
    const QString lower = LowerKeepingPositions(text);
    qsizetype cut = lower.indexOf(MeasurementMarker);
    const qsizetype budget = lower.indexOf(BudgetMarker);
    // Takes the earlier marker: with the measurement's at 120 and the budget's at 80 the cut is
    // 80. When only one is present its position is used, and -1 remains when neither is.
    if (cut < 0 || (budget >= 0 && budget < cut)) cut = budget;
    return cut < 0 ? text : text.left(cut);
}

QString MeasurementSection(const QString& text)
{
    const qsizetype p = LowerKeepingPositions(text).indexOf(MeasurementMarker);
    if (p < 0) return text;
    const QString rest = text.mid(p + MeasurementMarker.size());
    // Searching only the remainder means a budget marker standing before the measurement's does
    // not end the section.
    const qsizetype q = LowerKeepingPositions(rest).indexOf(BudgetMarker);
    return q < 0 ? rest : rest.left(q);
}

QString BudgetSection(const QString& text)
{
    // The section runs to the end of the text, and the marker itself is skipped.
    const qsizetype p = LowerKeepingPositions(text).indexOf(BudgetMarker);
    return p < 0 ? text : text.mid(p + BudgetMarker.size());
}

// Works from the tables' sums to the closing figure. In measurement mode, value 800 and discount
// 200 print 1000, 200 and 800; a 10% job discount with total 720 and amount 80 prints those next;
// an advance of 100 then closes with 620 in bold.
std::vector<TotalsLine> TotalsBlock(const Totals& t)
{
    const bool measurement = t.editorMode == 1;
    const auto amount = [](double v) { return AmountField(MoneyOf(v), 20); };
    std::vector<TotalsLine> lines;
    float value = t.value;
    float discount = t.discount;
    // The tables' value is net, so adding the discount gives back the price before it.
    const float gross = value + discount;
    lines.push_back({(measurement ? QStringLiteral("Τό έργο συνολικά κοστίζει        : ")
                                  : QStringLiteral("Προϋπολογισμός του έργου         : ")) + amount(gross)});
    if (discount > 0) {
        lines.push_back({QStringLiteral("Στο έργο γίνεται έκπτωση ποσού   : ") + amount(discount)});
        lines.push_back({QStringLiteral("Μετά την έκπτωση το έργο κοστίζει: ") + amount(value)});
    }
    lines.push_back({QString()});
    if (t.jobPercent != 0) {
        // The job's stored figures replace the tables' sums and are not recomputed from the
        // percentage. This must happen before the closing lines, which start from value.
        value = t.jobTotal;
        discount = t.jobDiscount;
        lines.push_back({(measurement ? QStringLiteral("Τελική τιμή                      : ")
                                      : QStringLiteral("=                                : ")) + amount(value)});
        lines.push_back({QStringLiteral("Μετά από έκπτωση ") + MoneyOf(t.jobPercent) + QStringLiteral("%(")
                         + MoneyOf(discount) + QStringLiteral(")")});
    }
    const QString closing = measurement ? QStringLiteral("Υπόλοιπο                         : ")
                                        : QStringLiteral("Προϋπολογισμός                   : ");
    if (t.advance != 0) {
        lines.push_back({QStringLiteral("Προκαταβολή για το έργο          : ") + amount(t.advance)});
        // An advance larger than the value gives a negative rest, which is printed as it is.
        const float rest = value - t.advance;
        lines.push_back({closing + amount(rest) + QStringLiteral(" ΕΥΡΩ"), true});
    } else {
        lines.push_back({closing + amount(value) + QStringLiteral(" ΕΥΡΩ"), true});
    }
    return lines;
}

} // namespace DocumentTexts
