// The offer: the selected works of the job by category and subcategory, with
// unit, price and discount, between the job's introduction and epilogue; a
// copy of it is written as RTF beside the job file.
#include "quotation/documents/Ektypvsh.h"
#include "platform/runtime/NumberOrZero.h"
#include "quotation/db/TavloraState.h"
#include "quotation/documents/DocumentTexts.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"


// The rows come as one flat list, and a group ends where a row differs from the one before it.
// DocDb must already be open, as it is not reopened here.
void Ektypvsh::LayOutOffer()
{
    const auto param = [this](const char* name) { return (*PrintParams)[QString::fromLatin1(name)]; };
    const auto flag = [&](const char* name) { return rt::DoubleOrZero(param(name)) == 1; };

    const bool noCategories = flag("Xvris_kathgories");
    const bool headerRow = flag("pro_perigrafh_sthlvn");
    const bool categoryHeading = !noCategories && flag("Pro_kathgoria");
    const bool subcategoryHeading = !noCategories && flag("pro_ypokathgoria");
    const bool works = flag("pro_ergasies");
    const bool memos = flag("pro_na_typonete_memo");
    const bool noRepeat = flag("pro_kat_epanalhch");

    // Despite its name, CategoriesRs holds one row per work here. Columns are read by position: 0
    // the category, 1 the subcategory, 2 to 4 values for the cells, 6 the subcategory's key.
    CategoriesRs = DocDb->OpenRecordset(DocumentTexts::OfferSelectionSql(), dao::dbOpenSnapshot);
    // The offer is also kept as RTF, named after the job file.
    Tg->SetExportFormat(4);
    // The last four characters are taken off as the extension: "job1.abc" gives "job1.rtf". The
    // export is set before PaperAndLogo starts the document.
    Tg->SetExportFile(win32::PathJoin(win32::AppPath(), rt::Left(CurrentFile, int(CurrentFile.size()) - 4)
                                                            + QStringLiteral(".rtf")));
    Tg->SetTableBorder(flag("xvris_plaisia") ? 0 : 7);
    PaperAndLogo();
    SetParamFont();
    if (flag("me_symfvnhtiko")) PrintContract();
    // The document is already started, perhaps with a contract in it, so an empty selection still
    // has to end it.
    if (CategoriesRs->IsEOF()) {
        Tg->Text(QStringLiteral("Δεν υπάρχουν στοιχεία για εκτύπωση"));
        Tg->EndDoc();
        return;
    }

    IdentityRs = DocDb->OpenRecordset(QStringLiteral("Select Eisagvgh from taytothta"), dao::dbOpenSnapshot);
    RowText = DocumentTexts::OfferSection((*IdentityRs)[QStringLiteral("Eisagvgh")].toText());
    MergeText();
    Tg->RichText(RowText);

    bool headerBuilt = false;
    RowShade = false;
    RowNo = 1;
    // A reference to the recordset itself, so CategoriesRs must not be assigned again while the
    // rows are read.
    dao::Recordset& rs = *CategoriesRs;
    QString category = rs[0].toText();
    QString subcategory = rs[1].toText();
    const long categoryColour = NoColour ? 0 : TitleColour;
    const long subcategoryColour = NoColour ? 0 : SubcategoryColour;

    // The captions with one row of empty cells: four bars split into five cells.
    const auto headerTable = [&] {
        Tg->AddTable(TableFormat, TableCaptions, QStringLiteral("||||").split(QLatin1Char('|')), HeaderColour, 0,
                     false);
    };
    // Sets the TableFormat the rows need, so it runs before the first row even when no captions
    // are wanted.
    const auto columnHeader = [&] {
        if (!works) return;
        headerBuilt = true;
        const DocumentTexts::TableColumns columns = DocumentTexts::OfferTableColumns(*PrintParams);
        TableHeader = columns.header;
        TableCaptions = columns.captions;
        TableFormat = columns.format;
        if (!noCategories && headerRow) headerTable();
    };
    // Must run before category and subcategory take their new values, as it compares with the old
    // ones. Without categories it returns first, so the numbering runs on through the whole offer.
    const auto groupChange = [&](const QString& newCategory, const QString& newSubcategory) {
        if (noCategories) return;
        RowNo = 1;
        if (newCategory == category) {
            // The category again above a further subcategory of it.
            if (!noRepeat) {
                Tg->SetTextColor(categoryColour);
                Tg->Paragraph(category);
            }
        } else {
            // Makes the next shown row build the header again, below the new headings. Within a
            // category the header is repeated further down instead, so the two never both print
            // it.
            headerBuilt = false;
            Tg->SetTextColor(categoryColour);
            if (categoryHeading) {
                Tg->Paragraph(QString());
                Tg->Paragraph(newCategory);
            }
        }
        if (subcategoryHeading) {
            Tg->SetTextColor(subcategoryColour);
            Tg->Paragraph(newSubcategory);
            Tg->SetTextColor(0);
            RowShade = false;
            if (headerRow && headerBuilt) headerTable();
        }
    };

    // groupChange only runs between groups, so the first group gets its headings here.
    if (categoryHeading) {
        Tg->SetTextColor(categoryColour);
        Tg->Paragraph(QString());
        Tg->Paragraph(category);
    }
    if (subcategoryHeading) {
        Tg->SetTextColor(subcategoryColour);
        Tg->Paragraph(subcategory);
    }
    Tg->SetTextColor(0);

    while (!rs.IsEOF()) {
        Tg->SetTextColor(0);
        const QStringList cells =
            DocumentTexts::OfferRowCells(RowNo, rs[2], rs[3], rs[4], rs[QStringLiteral("Pososto_ekptvshs")]);
        ParamText = cells.join(QLatin1Char('|'));
        const rt::Variant shown = rs[QStringLiteral("na_Typonetai")];
        // A null mark counts as shown. A hidden work takes no number and leaves the shading as it
        // was: of three works with the middle one hidden, the others are numbered 1 and 2. It
        // still takes part in the group changes.
        if (shown.isNull() || shown.toBool()) {
            if (!headerBuilt) columnHeader();
            if (works) {
                Tg->SetTextColor(0);
                // As in the works tables, the captions stand only in the header
                // table; the cells go as cells, so that a "|" in a description
                // does not push the price into the discount column.
                Tg->AddTable(TableFormat, QStringList(), cells, 0, RowShade ? AltRowColour : 0, true);
                RowShade = !RowShade;
                ++RowNo;
            }
        }
        // Kept before moving on, because the memo belongs to the group just left while rs already
        // stands on the next row.
        const long previousSubcategory = long(rs[6].toLong());
        rs.MoveNext();
        if (rs.IsEOF()) {
            // No further row follows to close the last group, so its memo is printed here.
            if (memos) PrintSubcategoryMemo(previousSubcategory);
            break;
        }
        const QString newCategory = rs[0].toText();
        const QString newSubcategory = rs[1].toText();
        // Another subcategory of the same name is another group too: its
        // heading, numbering and memo are its own.
        if (newCategory != category || newSubcategory != subcategory
            || long(rs[6].toLong()) != previousSubcategory) {
            // The memo closes the old group, so it goes before the empty line and the new
            // headings.
            if (memos) PrintSubcategoryMemo(previousSubcategory);
            if (works) Tg->Paragraph(QString());
            groupChange(newCategory, newSubcategory);
            category = newCategory;
            subcategory = newSubcategory;
        }
    }

    IdentityRs = DocDb->OpenRecordset(QStringLiteral("Select Epilogos from taytothta"), dao::dbOpenSnapshot);
    RowText = DocumentTexts::OfferSection((*IdentityRs)[QStringLiteral("Epilogos")].toText());
    MergeText();
    Tg->Paragraph(QStringLiteral("\r"));
    Tg->RichText(RowText);
    Tg->Paragraph(QStringLiteral("\r"));
    Tg->EndDoc();
}
