// The budget and the measurement: the works with a quantity, one table per
// subcategory under their headings, the totals block, the job's
// introduction and epilogue, on request the works analysis, and the works
// of the offer left without a quantity.
#include "quotation/documents/Ektypvsh.h"
#include "platform/runtime/NumberOrZero.h"
#include "quotation/db/TavloraState.h"
#include "quotation/documents/DocumentTexts.h"
#include "platform/runtime/Runtime.h"


// The order of the steps matters: the connection is renewed before recordsets are opened, the page
// is set up before PaperAndLogo starts the document, and the tables are laid out before the totals
// block reads their sums. Everything printed must come before EndDoc.
void Ektypvsh::LayOutBudgetMeasurement()
{
    // Mode 1 is the measurement; any other mode is laid out as the budget.
    const bool measurement = EditorMode == 1;
    const auto param = [this](const char* name) { return (*PrintParams)[QString::fromLatin1(name)]; };
    const auto number = [&](const char* name) { return rt::DoubleOrZero(param(name)); };
    const auto section = [measurement](const QString& text) {
        return measurement ? DocumentTexts::MeasurementSection(text) : DocumentTexts::BudgetSection(text);
    };

    RowNo = 1;
    // The recordsets of the replaced connection close with it, so those used below are opened
    // after this call.
    ReopenDocDb();
    // Categories in the order of their keys, the order they were made in.
    CategoriesRs = DocDb->OpenRecordset(QStringLiteral(" select * from kathgories ORDER BY aa"), dao::dbOpenSnapshot);
    IdentityRs = DocDb->OpenRecordset(QStringLiteral("select * from taytothta "), dao::dbOpenSnapshot);
    // The parameter is a negative one: unless it is 0, both kinds of heading are left out, even
    // when their own parameters are 1.
    const bool headings = number("Xvris_kathgories") == 0;

    const DocumentTexts::TableColumns columns = DocumentTexts::WorksTableColumns(*PrintParams);
    TableHeader = columns.header;
    TableCaptions = columns.captions;
    TableFormat = columns.format;
    // PrintWorksTable adds to these sums, so they start from 0 for each layout.
    DocTotalValue = 0;
    DocTotalDiscount = 0;

    ApplyPageSetup();
    Tg->SetMarginLeft(QStringLiteral("2.5cm"));
    Tg->SetMarginBottom(QStringLiteral("2.5cm"));
    SetParamFont();
    Tg->SetTableBorder(number("xvris_plaisia") == 1 ? 0 : 7);
    PaperAndLogo();
    SetParamFont();
    Tg->SetTextColor(0);
    if (number("me_symfvnhtiko") == 1) PrintContract();
    Tg->SetFontSize(11);

    // RowText is the shared buffer that MergeText changes in place; it is filled just before the
    // merge and printed right after it, since PrintContract and the epilogue use it too.
    RowText = section((*IdentityRs)[QStringLiteral("Eisagvgh")].toText());
    if (!measurement) {
        SetParamFont();
        Tg->SetTextColor(0);
    }
    MergeText();
    Tg->RichText(RowText);

    const bool categoryHeading = number("epi_kathgoria") == 1;
    const bool subcategoryHeading = number("epi_ypokathgoria") == 1;
    const bool repeatCategory = number("epi_kat_epanalhch") == 1;
    const long categoryColour = NoColour ? 0 : TitleColour;
    const long subcategoryColour = NoColour ? 0 : SubcategoryColour;
    // The two documents read different tables of works. Only these fixed names are joined into the
    // SQL; the keys go in as parameters.
    const QString works = measurement ? QStringLiteral("ergasies") : QStringLiteral("ergasies_proyp");
    for (; !CategoriesRs->IsEOF(); CategoriesRs->MoveNext()) {
        const rt::Variant categoryKey = (*CategoriesRs)[0];
        const QString category = (*CategoriesRs)[QStringLiteral("perigrafh")].toText();
        SubcategoriesRs = DocDb->OpenRecordset(
            QStringLiteral("select * from ypokathgoria where aa_kathgorias=? ORDER BY aa"), dao::dbOpenSnapshot,
            {categoryKey});
        // Empty again for each category, so its first subcategory with works brings the heading.
        // With three such subcategories the heading is printed once, or three times when
        // repeatCategory is set.
        QString lastHeading;
        PrintMemo = number("epi_Na_typonete_memo") == 1 ? 1 : 0;
        for (; !SubcategoriesRs->IsEOF(); SubcategoriesRs->MoveNext()) {
            SetParamFont();
            // Works whose quantity is null, zero or negative stay out of the tables and therefore
            // out of the sums.
            WorksRs = DocDb->OpenRecordset(QStringLiteral("Select * from ") + works
                                               + QStringLiteral(" where aa_ypokathgorias=? and posothta>0 "
                                                                "ORDER BY uesh_listas,aa"),
                                           dao::dbOpenSnapshot, {(*SubcategoriesRs)[0]});
            // Tested before the headings, so a subcategory without works leaves neither a heading
            // nor a memo.
            if (WorksRs->IsEOF()) continue;
            if (headings && categoryHeading && (category != lastHeading || repeatCategory)) {
                Tg->SetFontBold(true);
                Tg->SetTextColor(categoryColour);
                Tg->Paragraph(category);
                lastHeading = category;
            }
            if (headings && subcategoryHeading) {
                Tg->SetTextColor(subcategoryColour);
                Tg->Paragraph((*SubcategoriesRs)[2].toText());
                Tg->SetTextColor(0);
                Tg->SetFontBold(false);
            }
            PrintWorksTable();
        }
    }

    // Here any value but 0 turns the block on, while the heading parameters must be exactly 1.
    if (number("epi_kostos_ergasivn") != 0) {
        const auto identity = [this](const char* name) {
            return rt::DoubleOrZero((*IdentityRs)[QString::fromLatin1(name)]);
        };
        DocumentTexts::Totals t;
        t.editorMode = EditorMode;
        t.value = DocTotalValue;
        t.discount = DocTotalDiscount;
        t.jobPercent = float(identity(measurement ? "Pososto_ekptvshs" : "Pososto_ekptvshs_proyp"));
        t.jobTotal = float(identity(measurement ? "synolotavloras" : "synolotavloras_proyp"));
        t.jobDiscount = float(identity(measurement ? "Ajia_Eptvshs" : "Ajia_Ekptvshs_proyp"));
        // The advance is the eleventh column of the job's identity.
        t.advance = float(rt::DoubleOrZero((*IdentityRs)[10]));
        // With a job percentage the stored totals of the job replace the summed ones. The block
        // still gets both, as t was filled before: with tables summing to 1000 and a stored total
        // of 950, t.value stays 1000 while DocTotalValue becomes 950.
        if (t.jobPercent != 0) {
            DocTotalValue = t.jobTotal;
            DocTotalDiscount = t.jobDiscount;
        }
        Tg->Paragraph(QString());
        Tg->SetFontName(QStringLiteral("courier new greek"));
        Tg->SetFontSize(11);
        // Bold is only ever turned on in this loop, so the lines after a bold one stay bold until
        // it is turned off below.
        for (const DocumentTexts::TotalsLine& line : DocumentTexts::TotalsBlock(t)) {
            if (line.bold) Tg->SetFontBold(true);
            Tg->Paragraph(line.text);
        }
    }
    Tg->SetFontBold(false);
    SetParamFont();
    Tg->Paragraph(QString());

    const auto epilogue = [&] {
        RowText = section((*IdentityRs)[QStringLiteral("epilogos")].toText());
        MergeText();
        Tg->RichText(RowText);
    };
    // Read as a variant because 0 is a choice of its own here and must differ from null: 1 puts
    // the epilogue before the analysis, 0 after it, and null or another value such as 2 leaves it
    // out.
    const rt::Variant epiloguePlace = param("epi_uesh_epilogoy_prin_analysh");
    const bool epilogueBefore = !epiloguePlace.isNull() && epiloguePlace.toDouble() == 1;
    const bool epilogueAfter = !epiloguePlace.isNull() && epiloguePlace.toDouble() == 0;
    if (epilogueBefore) epilogue();
    if (number("Print_analysh") == 1) LayOutWorksAnalysis();
    if (epilogueAfter) epilogue();
    PrintUnpricedWorks();
    Tg->EndDoc();
}
