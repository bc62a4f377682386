#include "quotation/documents/DocumentTexts.h"
#include "platform/runtime/Runtime.h"

namespace DocumentTexts {

namespace {

const QString MeasurementMarker = QStringLiteral("***epimetrhsh***");
const QString BudgetMarker = QStringLiteral("***proypologismos***");

// Lower case letter by letter, so that positions in the copy are positions
// in the text.
QString LowerKeepingPositions(const QString& text)
{
    QString out = text;
    for (QChar& c : out) c = c.toLower();
    return out;
}

QString MoneyOf(double v) { return rt::Format(v, Money()); }

} // namespace

QString Money() { return QStringLiteral("###,###,###,##0.00"); }

double NumberOr0(const rt::Variant& v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

QString AmountField(const QString& text, int n)
{
    const QString t = rt::Trim(text);
    return t.size() >= n ? t : rt::Space(int(n - t.size())) + t;
}

QString QuantityText(const rt::Variant& quantity, const rt::Variant& unit)
{
    const bool pieces = unit.toText() == QStringLiteral("Τεμ.");
    return rt::Format(quantity, pieces ? QStringLiteral("###,##0") : Money());
}

QString WorksRowText(long rowNo, const WorkRow& w)
{
    return QStringList{QString::number(rowNo), w.description.toText(), w.unit.toText(),
                       QuantityText(w.quantity, w.unit), rt::Format(w.price, Money()),
                       rt::Format(w.discountPercent, Money()), rt::Format(w.discountValue, Money()),
                       rt::Format(w.total, Money())}
        .join(QLatin1Char('|'));
}

QString WorksTableFormat(const std::array<long, 8>& w)
{
    return QStringLiteral(">%1mm|%2mm|%3mm|>%4mm|>%5mm|>%6mm|>%7mm|>%8mm")
        .arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]).arg(w[4]).arg(w[5]).arg(w[6]).arg(w[7]);
}

QStringList CostLines(int editorMode, double valueSum, double discountSum, bool showDiscount)
{
    QStringList lines{QStringLiteral(" ")};
    lines << (editorMode == 1 ? QStringLiteral("Αξία εργασίών          : ") : QStringLiteral("Προϋπολογισμός εργασιών: "))
                 + AmountField(MoneyOf(valueSum), 12);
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

QString OfferRowText(long rowNo, const rt::Variant& description, const rt::Variant& unit,
                     const rt::Variant& price, const rt::Variant& discountPercent)
{
    const double discount = NumberOr0(discountPercent);
    return QStringList{QString::number(rowNo), description.toText(), unit.toText(), rt::Format(price, Money()),
                       discount == 0 ? QString() : MoneyOf(discount)}
        .join(QLatin1Char('|'));
}

QString OfferTableFormat(const std::array<long, 5>& w)
{
    return QStringLiteral(">%1mm|%2mm|%3mm|>%4mm|>%5mm").arg(w[0]).arg(w[1]).arg(w[2]).arg(w[3]).arg(w[4]);
}

QString OfferSelectionSql()
{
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
    if (cut < 0 || (budget >= 0 && budget < cut)) cut = budget;
    return cut < 0 ? text : text.left(cut);
}

QString MeasurementSection(const QString& text)
{
    const qsizetype p = LowerKeepingPositions(text).indexOf(MeasurementMarker);
    if (p < 0) return text;
    const QString rest = text.mid(p + MeasurementMarker.size());
    const qsizetype q = LowerKeepingPositions(rest).indexOf(BudgetMarker);
    return q < 0 ? rest : rest.left(q);
}

QString BudgetSection(const QString& text)
{
    const qsizetype p = LowerKeepingPositions(text).indexOf(BudgetMarker);
    return p < 0 ? text : text.mid(p + BudgetMarker.size());
}

std::vector<TotalsLine> TotalsBlock(const Totals& t)
{
    const bool measurement = t.editorMode == 1;
    const auto amount = [](double v) { return AmountField(MoneyOf(v), 20); };
    std::vector<TotalsLine> lines;
    float value = t.value;
    float discount = t.discount;
    const float gross = value + discount;
    lines.push_back({(measurement ? QStringLiteral("Τό έργο συνολικά κοστίζει        : ")
                                  : QStringLiteral("Προϋπολογισμός του έργου         : ")) + amount(gross)});
    if (discount > 0) {
        lines.push_back({QStringLiteral("Στο έργο γίνεται έκπτωση ποσού   : ") + amount(discount)});
        lines.push_back({QStringLiteral("Μετά την έκπτωση το έργο κοστίζει: ") + amount(value)});
    }
    lines.push_back({QString()});
    if (t.jobPercent != 0) {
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
        const float rest = value - t.advance;
        lines.push_back({closing + amount(rest) + QStringLiteral(" ΕΥΡΩ"), true});
    } else {
        lines.push_back({closing + amount(value) + QStringLiteral(" ΕΥΡΩ"), true});
    }
    return lines;
}

} // namespace DocumentTexts
