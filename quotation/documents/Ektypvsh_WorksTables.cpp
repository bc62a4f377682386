// The works table of a subcategory, the memo paragraph and the list of the
// works left without a quantity: what the offer, budget and measurement
// documents share.
#include "quotation/documents/Ektypvsh.h"
#include "platform/runtime/NumberOrZero.h"
#include "quotation/db/TavloraState.h"
#include "quotation/documents/DocumentTexts.h"
#include "quotation/documents/TemplateMerge.h"
#include "quotation/db/JobFiles.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include <QtGlobal>
#include <algorithm>


namespace {

// A step of the memo paragraph: one that fails is written to the log and
// leaves only its own part out.
template <class F> bool MemoStep(const char* what, F f)
{
    try {
        f();
        return true;
    } catch (const rt::Error& e) {
        qWarning("subcategory memo: %s left out: %s", what, e.what());
        return false;
    }
}

// The plain text of a memo as a rich-text box shows it.
QString PlainTextOf(const QString& memo)
{
    if (!TemplateMerge::IsRichText(memo)) return memo;
    return rtf::PlainText(rtf::ReadRtf(rt::ToAnsi(memo)));
}

} // namespace

void Ektypvsh::SetParamFont()
{
    Tg->SetFontName((*PrintParams)[QStringLiteral("Gramatoseira")].toText() + QStringLiteral(" greek"));
    Tg->SetFontSize(rt::DoubleOrZero((*PrintParams)[QStringLiteral("ycos_grammatoshras")]));
}

void Ektypvsh::ReopenDocDb()
{
    // The job file in whatever letter case the folder has it, as the
    // editor opens it.
    DocDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    JobDataRs = DocDb->OpenRecordset(JobDataSql(), dao::dbOpenSnapshot);
}

void Ektypvsh::PrintWorksTable()
{
    const auto param = [this](const char* name) { return rt::DoubleOrZero((*PrintParams)[QString::fromLatin1(name)]); };
    if (param("epi_ergasies") == 0) return;
    TableSums[0] = 0;
    TableSums[1] = 0;
    SetParamFont();
    Tg->SetTextColor(0);
    Tg->SetTextAlign(1);
    const double noCategories = param("Xvris_kathgories");
    if (noCategories != 1) {
        RowShade = false;
        if (param("epi_perigrafh_sthlvn") == 1)
            Tg->AddTable(TableFormat, TableCaptions, QStringLiteral("||||||||").split(QLatin1Char('|')), HeaderColour,
                         0, false);
        RowNo = 1;
    }
    while (!WorksRs->IsEOF()) {
        const dao::Recordset& w = *WorksRs;
        const auto field = [&w](const char* name) { return w[QString::fromLatin1(name)]; };
        const QStringList cells = DocumentTexts::WorksRowCells(
            RowNo, {field("Perigrafh"), field("Monada"), field("Posothta"), field("Timh"), field("Pososto_Ekptvshs"),
                    field("Ajia_Ekptvshs"), field("Synolo")});
        RowText = cells.join(QLatin1Char('|'));
        // A row carries no captions: they stand only in the header table, and
        // the engine would head the document's first table with them. The
        // cells go as cells: a "|" in a description stays in it and moves no
        // amount into another column.
        Tg->AddTable(TableFormat, QStringList(), cells, 0, RowShade ? 0 : AltRowColour, true);
        TableSums[0] += float(rt::DoubleOrZero(field("Synolo")));
        TableSums[1] += float(rt::DoubleOrZero(field("Ajia_Ekptvshs")));
        WorksRs->MoveNext();
        RowShade = !RowShade;
        ++RowNo;
    }
    if (noCategories == 0) Tg->Paragraph(QString());
    Tg->SetTextAlign(0);
    if (PrintMemo) PrintSubcategoryMemo(long((*SubcategoriesRs)[QStringLiteral("Aa")].toLong()));
    DocTotalValue += TableSums[0];
    DocTotalDiscount += TableSums[1];
    if (param("epi_kostos_kathgorias") == 1) {
        // A fixed-pitch font, so that the amounts stand in one column.
        const QString font = Tg->Font().name;
        Tg->SetFontName(QStringLiteral("courier new greek"));
        for (const QString& line :
             DocumentTexts::CostLines(EditorMode, TableSums[0], TableSums[1], param("sepim_ekptvsh") == 1))
            Tg->Paragraph(line);
        Tg->SetFontName(font);
    }
}

void Ektypvsh::PrintSubcategoryMemo(long subcategoryKey)
{
    dao::RecordsetPtr rs;
    if (!MemoStep("query", [&] {
            rs = DocDb->OpenRecordset(
                QStringLiteral("select memo, memo_proyp from memoypokathgorias where aa_ypokathgorias=?"),
                dao::dbOpenSnapshot, {rt::Variant(subcategoryKey)});
        }))
        return;
    QString memo;
    bool have = false;
    MemoStep("memo", [&] {
        if (rs->IsEOF()) return;
        const rt::Variant v = (*rs)[EditorMode == 0 ? QStringLiteral("Memo") : QStringLiteral("Memo_proyp")];
        if (v.isNull() || rt::LTrim(v.toText()).isEmpty()) return;
        memo = v.toText();
        have = true;
    });
    if (!have) return;
    const auto indent = [this](const char* column) {
        return rt::SingleText(float(rt::DoubleOrZero((*PrintParams)[QString::fromLatin1(column)])))
               + QStringLiteral(" mm");
    };
    MemoStep("first-line indent", [&] { Tg->SetIndentFirst(indent("pa_eso")); });
    MemoStep("left indent", [&] { Tg->SetIndentLeft(indent("pa_aristera")); });
    MemoStep("right indent", [&] { Tg->SetIndentRight(indent("pa_dejia")); });
    // Indents that take the whole width between the margins leave no room
    // for the text: it would go one letter a line, or past the paper's
    // edge. They are left out, as an indent that cannot be set is.
    MemoStep("indents", [&] {
        const double room = Tg->PageWidth() - Tg->MarginLeft() - Tg->MarginRight();
        if (Tg->IndentLeft() + Tg->IndentRight() + std::max(0.0, Tg->IndentFirst()) < room) return;
        Tg->SetIndentFirst(0);
        Tg->SetIndentLeft(0);
        Tg->SetIndentRight(0);
        throw rt::Error(380, QStringLiteral("Memo indents leave no room on the page"));
    });
    QString plain;
    if (MemoStep("memo text", [&] { plain = PlainTextOf(memo); }) && plain.size() >= 2)
        MemoStep("memo paragraph", [&] { Tg->RichText(memo); });
    MemoStep("first-line indent", [&] { Tg->SetIndentFirst(0); });
    MemoStep("left indent", [&] { Tg->SetIndentLeft(0); });
    MemoStep("right indent", [&] { Tg->SetIndentRight(0); });
}

void Ektypvsh::PrintUnpricedWorks()
{
    RowNo = 1;
    ReopenDocDb();
    CategoriesRs = DocDb->OpenRecordset(QStringLiteral(" select * from kathgories ORDER BY aa"), dao::dbOpenSnapshot);
    TableHeader = QStringLiteral("A/A |Εργασία|Μον.  |Τεμ |Τιμή  |% εκπ|Α.έπκτ|Σύνολο  ");
    TableCaptions = TableHeader.split(QLatin1Char('|'));
    TableFormat = QStringLiteral(">800|3800|800|>700|>1000|>1000|>1000|>1200");
    Tg->NewPage();
    Tg->SetFontBold(true);
    Tg->SetTextColor(NoColour ? 0 : TitleColour);
    Tg->Paragraph(DocumentTexts::UnpricedWorksTitle(EditorMode));
    Tg->Paragraph(QString());
    Tg->SetFontBold(false);
    Tg->SetTextColor(0);
    SetParamFont();
    PrintMemo = 0;
    const bool headings = rt::DoubleOrZero((*PrintParams)[QStringLiteral("Xvris_kathgories")]) == 0;
    const QString works = EditorMode == 1 ? QStringLiteral("ergasies") : QStringLiteral("ergasies_proyp");
    for (; !CategoriesRs->IsEOF(); CategoriesRs->MoveNext()) {
        SubcategoriesRs = DocDb->OpenRecordset(
            QStringLiteral("select * from ypokathgoria where aa_kathgorias=? ORDER BY aa"), dao::dbOpenSnapshot,
            {(*CategoriesRs)[QStringLiteral("aa")]});
        for (; !SubcategoriesRs->IsEOF(); SubcategoriesRs->MoveNext()) {
            WorksRs = DocDb->OpenRecordset(
                QStringLiteral("Select * from ") + works
                    + QStringLiteral("  where aa_ypokathgorias=? and posothta=0 and einai_epilegmenh=true ORDER BY aa"),
                dao::dbOpenSnapshot, {(*SubcategoriesRs)[QStringLiteral("aa")]});
            if (WorksRs->IsEOF()) continue;
            if (headings) {
                Tg->SetFontBold(true);
                Tg->Paragraph(QStringLiteral("Εργασία: ") + (*SubcategoriesRs)[QStringLiteral("perigrafh")].toText());
                Tg->Paragraph(QString());
                Tg->SetFontBold(false);
            }
            PrintWorksTable();
        }
    }
}

QString Ektypvsh::SharePercent(float p, float q)
{
    TableSums[2] = p + q;
    if (TableSums[2] == 0) return QStringLiteral("0");
    return rt::SingleText(q / TableSums[2] * 100.0f);
}
