// The works analysis of the budget and measurement documents: the
// measurement lines behind each work's quantity.
#include "quotation/documents/Ektypvsh.h"
#include "quotation/documents/TemplateMerge.h"
#include "quotation/db/TavloraState.h"
#include "platform/runtime/Runtime.h"

namespace {

// The lines of every work with its category and description, works by
// category and key, a work's lines in the order they were stored.
QString AnalysisSql(int mode)
{
    // Mode 2 reads the two _proyp tables, any other mode the plain pair. The columns have the same
    // names in both, so only the table names change.
    const QString works = mode == 2 ? QStringLiteral("ergasies_proyp") : QStringLiteral("ergasies");
    const QString lines = mode == 2 ? QStringLiteral("katametrhsh_proyp") : QStringLiteral("katametrhsh");
    // The inner joins leave out a work without measurement lines. The order keeps a work's lines
    // together, which LayOutWorksAnalysis needs, as it closes a work when the key changes.
    return QStringLiteral("SELECT Kathgories.Perigrafh as [kathgoria_perigrafh],"
                          " %1.perigrafh as [ergasia_perigrafh], %2.Perigrafh as "
                          "[katametrhsh_perigrafh] , %2.Metrhsh as metrhsh , "
                          "%2.Synolo as synolo, %2.aa_ergasias as aa_ergasias "
                          "FROM (Kathgories INNER JOIN %1 ON Kathgories.aa = %1.AA_kathgorias) "
                          "INNER JOIN %2 ON %1.aa = %2.aa_ergasias "
                          "ORDER BY Kathgories.aa, %1.aa, %2.AA")
        .arg(works, lines);
}

} // namespace

// One pass over the sorted lines: heading() opens a work, its lines add to workTotal, and a
// changed key or the end of the recordset closes it with totalRow(). Lines of works 5, 5, 7 give
// two rows and a total, then one row and a total.
void Ektypvsh::LayOutWorksAnalysis()
{
    CategoriesRs = DocDb->OpenRecordset(AnalysisSql(EditorMode), dao::dbOpenSnapshot);
    dao::Recordset& rs = *CategoriesRs;
    float workTotal = 0;
    // Without lines the message goes on the current page, since the return comes before NewPage.
    if (rs.IsEOF()) {
        Tg->Paragraph(QStringLiteral("Δεν υπάρχει ανάλυση για καμία εργασία"));
        Tg->Paragraph(QString());
        return;
    }
    const long categoryColour = NoColour ? 0 : TitleColour;
    const double fontSize = (*PrintParams)[QStringLiteral("ycos_grammatoshras")].toDouble();
    Tg->NewPage();
    Tg->SetFontSize(14);
    Tg->SetTextColor(categoryColour);
    Tg->Paragraph(QStringLiteral("Ανάλυση των εργασιών"));
    Tg->SetFontSize(fontSize);
    Tg->SetTextColor(0);
    Tg->Paragraph(QString());
    TableFormat = QStringLiteral(">800|4500|2600|>1300");
    TableHeader = QStringLiteral("A/A  |Περιγραφή|Μέτρηση|Σύνολο  ");

    int32_t work = 0;
    // Reads the current record, so it must run while the recordset stands on the work's first
    // line.
    const auto heading = [&] {
        Tg->SetTextColor(categoryColour);
        Tg->Paragraph(QString());
        Tg->Paragraph(rs[QStringLiteral("Kathgoria_perigrafh")].toText());
        Tg->Paragraph(rs[QStringLiteral("ergasia_perigrafh")].toText());
        Tg->SetTextColor(0);
        work = rs[QStringLiteral("AA_ergasias")].toLong();
        Tg->AddTable(TableFormat, TableHeader, QStringLiteral("|||"), HeaderColour);
        RowNo = 1;
        workTotal = 0;
        RowShade = false;
    };
    // Uses workTotal and not the record: when it runs, the recordset is already on the next work
    // or at its end.
    const auto totalRow = [&] {
        Tg->SetFontBold(true);
        Tg->AddTable(TableFormat, TableHeader.split(QLatin1Char('|')),
                     {QString(), QString(), QString(), TemplateMerge::Money(workTotal)}, 0, 0, true);
        Tg->SetFontBold(false);
    };

    heading();
    for (;;) {
        const rt::Variant value = rs[QStringLiteral("Synolo")];
        // The cells as a list: a "|" typed into a line stays in its cell.
        const QStringList cells{rt::LongText(RowNo), rs[QStringLiteral("Katametrhsh_perigrafh")].toText(),
                                rs[QStringLiteral("Metrhsh")].toText(),
                                rt::Format(value, QStringLiteral("###,###,###,##0.00"))};
        ParamText = cells.join(QLatin1Char('|'));
        // A line without a value counts 0.
        if (!value.isNull() && !value.isEmpty()) workTotal += value.toSingle();
        // RowShade starts false for each work, so rows 1, 3, 5 get AltRowColour and rows 2, 4 get
        // 0.
        Tg->AddTable(TableFormat, TableHeader.split(QLatin1Char('|')), cells, 0, RowShade ? 0 : AltRowColour, true);
        rs.MoveNext();
        RowShade = !RowShade;
        ++RowNo;
        // Tested before the key is read, because past the last line there is no current record.
        if (rs.IsEOF()) break;
        if (rs[QStringLiteral("AA_ergasias")].toLong() != work) {
            totalRow();
            Tg->Paragraph(QString());
            heading();
        }
    }
    // The loop ends before the key test, so the last work gets its total here.
    totalRow();
}
