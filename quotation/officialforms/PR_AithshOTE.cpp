/*
 * Draws the official document that ReportSelector names while the window loads, either blank or
 * filled from an open data entry form. Form_Load picks one method, and the usual path through it
 * is margins, StartDoc, the form's image, values recorded by Place, SettleValues and EndDoc. The
 * filled documents read their texts straight from the controls behind Application, Declaration and
 * Memo and draw nothing when that pointer is null. The memo is the exception in layout: its lines,
 * table and frames are set directly, each from where the last one ended. Selector 100 draws no
 * document and runs an editor on the contract instead.
 */
#include "quotation/officialforms/PR_AithshOTE.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/documents/LexorExchange.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/MachinesTable.h"
#include "quotation/officialforms/PowerUtilityMemo.h"
#include <QFileInfo>

PR_AithshOTE::PR_AithshOTE(QWidget* parent, NeoErgo* sheet) : OfficialFormWindow(true, parent), sheet_(sheet) {}

// Gives blue (0x00BBGGRR) when the job sheet's box Check2 is ticked, and 0 without a sheet or a
// tick. Callers treat 0 as "leave the colour alone", so black ink needs no call.
long PR_AithshOTE::InkOf(const NeoErgo* sheet)
{
    return sheet && sheet->Check2->Value() == 1 ? 0xFF0000 : 0;
}

// ReportSelector and the data form behind the chosen document must be set before the window loads.
// The listed selectors are small whole numbers, which a float holds exactly, so == is reliable;
// any other value leaves the preview without a document.
void PR_AithshOTE::Form_Load()
{
    Setup();
    // The selector is compared exactly: 10.5 is no entry and draws nothing.
    const float selector = ReportSelector;
    if (selector == 10) DrawBlankInstallerDeclaration();
    else if (selector == 20) DrawMillimetrePaper();
    else if (selector == 30) DrawBlankTypeA();
    else if (selector == 40) DrawBlankTypeB();
    else if (selector == 60) DrawBlankAuthorisation();
    else if (selector == 70) DrawBlankConsumerDeclaration();
    else if (selector == 100) EditContract();
    else if (selector == 110 || selector == 120 || selector == 130 || selector == 140 || selector == 160)
        DrawDisabledEntry(int(selector));
    else if (selector == 1) DrawSolemnDeclaration();
    else if (selector == 2) DrawMemo();
    else if (selector == 3) DrawOteApplication();
    else if (selector == 50) DrawBlankSolemnDeclaration();
    else if (selector == 80) DrawBlankOteApplication();
    else if (selector == 90) DrawBlankMemo();
}

void PR_AithshOTE::Form_Activate()
{
    OfficialFormWindow::Form_Activate();
    // Selector 100 has no pages to preview, so its window is hidden as soon as it is activated.
    // The selector is read again here, so it must not change between load and activation.
    if (ReportSelector == 100) Hide();
}

void PR_AithshOTE::DrawBlankInstallerDeclaration()
{
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    forms::DoEvents();
    DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"), "1.5cm", "1.4cm", "19cm", "27.2cm");
    Tg->NewPage();
    // Each page gives its own box: the right edge moves from 20.5 cm (1.5 + 19) on the first page
    // to 19.3 cm (0.8 + 18.5) on this one. A missing image leaves its page empty but the page
    // count unchanged.
    DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"), "0.8cm", ".9cm", "18.5cm", "27.2cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawMillimetrePaper()
{
    PageReset();
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    // The sheet covers the whole paper, 0.3 cm left of and 0.5 cm above its
    // corner: it may reach past the printable area.
    Tg->SetPhysicalPage(true);
    // This goes past DrawBlankForm because the picture is drawn with two further arguments; no box
    // edge is recorded, and without the image the page stays empty.
    if (LoadBlankForm(QStringLiteral("milimetre16.bmp")))
        Tg->DrawPicture(Picture1->Picture(), "-0.3cm", "-0.5cm", 11904, 16836, 10, false);
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankTypeA()
{
    Tg->SetMarginTop("0.5cm");
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->StartDoc();
    DrawBlankForm(QStringLiteral("typoya.jpg"), "1.6cm", "0.3cm", "18.5cm", "14.2cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankTypeB()
{
    Tg->SetMarginTop("0.5cm");
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->StartDoc();
    DrawBlankForm(QStringLiteral("typoyb.jpg"), "0.6cm", "0.4cm", "19cm", "13.8cm");
    Tg->NewPage();
    Tg->SetCurrentY("2cm");
    // Empty groups still print all 19 numbered machine rows, ready to be filled in by hand. Print
    // starts at the current position, hence the Y set just before.
    MachinesTable::Print(*Tg, MachinesTable::Machines());
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankAuthorisation()
{
    Tg->StartDoc();
    Tg->SetMarginBottom(100);
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(10);
    // The font is set before Place, which records the font current at that moment; set afterwards,
    // it would not reach the area's name.
    Tg->SetFontBold(true);
    DrawBlankForm(QStringLiteral("ejoysiodothsh.jpg"), "0.6cm", "0.9cm", "18.3cm", "26.5cm");
    Place(AreaSetting(), "2.8cm", "4.9cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankConsumerDeclaration()
{
    PageReset();
    Tg->StartDoc();
    DrawBlankForm(QStringLiteral("dhlvsh_katanalvth.jpg"), "2cm", "1cm", "17.2cm", "27cm");
    Place(AreaSetting(), "3.5cm", "1.7cm");
    Place(OfficeSetting(), "4.5cm", "2.4cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::EditContract()
{
    // Both failures are told: a missing contract starts no editor, and an
    // editor that does not start is not taken for one that ran.
    const QString contract = win32::FindNoCase(win32::AppPath(), QStringLiteral("symfvnitiko.rtf"));
    if (!QFileInfo(contract).isFile()) {
        forms::MsgBox(QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού"), forms::vbExclamation,
                      QStringLiteral("Προσοχή"));
        return;
    }
    const QString editor = LexorExchange::EditorProgram();
    // An empty program name skips the run, since || stops at the first true operand, and a
    // negative result means the editor did not start. Both end in error 53, which names "lexor"
    // when there is no program path to show.
    if (editor.isEmpty() || win32::RunAndWait(editor, {contract}) < 0)
        ErrorMessage::Show(rt::Error(53, QStringLiteral("File not found: %1")
                                             .arg(editor.isEmpty() ? QStringLiteral("lexor") : editor)));
}

void PR_AithshOTE::DrawDisabledEntry(int selector)
{
    Tg->SetMarginLeft("0.5cm");
    Tg->SetMarginRight("0cm");
    Tg->SetMarginTop("0cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    forms::DoEvents();
    switch (selector) {
    case 110: DrawBlankForm(QStringLiteral("dhlosh2011.jpg"), "1.6cm", "1.2cm", "19cm", "27cm"); break;
    case 120: DrawBlankForm(QStringLiteral("protokollo2011.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    case 130: DrawBlankForm(QStringLiteral("Protokollo_σελιδα1.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    case 140: DrawBlankForm(QStringLiteral("ekueshParadoshsselida1.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    // Form_Load passes five selectors to this method, so the default stands for 160. A selector
    // added there without a case here would draw this image.
    default: DrawBlankForm(QStringLiteral("ekueshParadoshsselida3.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    }
    SettleValues();
    Tg->EndDoc();
}

// Unlike Place, this prints at once and lets the text run over several lines, even onto a new
// page. Values still waiting for the current page must therefore be settled before it is called.
void PR_AithshOTE::PlaceParagraph(const QString& text, print::Length x, print::Length y)
{
    Tg->SetCurrentX(x);
    Tg->SetCurrentY(y);
    Tg->Paragraph(text);
}

namespace {

// Where the telephone application's image goes, and where its values.
struct Placement {
    // An index into the data form's Text1 array, not a position in the table.
    int box;
    const char* x;
    const char* y;
};
// The entries run down the page by Y, so box 16, at 13.4 cm, stands between boxes 11 and 12. Each
// index from 0 to 16 occurs once.
constexpr Placement OteValues[] = {
    {0, "15cm", "1.9cm"}, {1, "15cm", "2.8cm"}, {2, "3.5cm", "6.5cm"}, {3, "2.5cm", "7.4cm"},
    {4, "13.7cm", "7.4cm"}, {5, "2 cm", "9.1cm"}, {6, "12.1 cm", "9.1cm"}, {7, "2.3cm", "9.9cm"},
    {8, "13.5cm", "9.9cm"}, {9, "3.5cm", "11.7cm"}, {10, "2.5cm", "12.5cm"}, {11, "13.6cm", "12.5cm"},
    {16, "15cm", "13.4cm"}, {12, "3cm", "14.2cm"}, {13, "14.3cm", "14.2cm"}, {14, "3cm", "15.1cm"},
    {15, "14.5cm", "15.1cm"}};

// Boxes 0 to 14 hold the short values. Text1[15], the declared text, is missing on purpose: it can
// run over several lines and is printed by PlaceParagraph.
constexpr Placement SolemnValues[] = {
    {0, "4cm", "7.4cm"}, {1, "4cm", "8.2cm"}, {2, "12.5cm", "8.2cm"}, {3, "6cm", "8.9cm"},
    {4, "6cm", "9.7cm"}, {5, "6cm", "10.4cm"}, {6, "6cm", "11.2cm"}, {7, "6cm", "11.9cm"},
    {8, "12.5cm", "11.9cm"}, {9, "4.7cm", "12.7cm"}, {10, "10.7cm", "12.7cm"}, {11, "15.5cm", "12.7cm"},
    {12, "17.7cm", "12.7cm"}, {13, "5.7cm", "13.7cm"}, {14, "14cm", "13.7cm"}};

// A value never stored comes back as an empty string, for which Place prints nothing, so the blank
// form keeps its empty space.
QString Variable(const char* key)
{
    return win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QString::fromLatin1(key),
                             QString());
}

} // namespace

void PR_AithshOTE::DrawOteApplication()
{
    if (!Application) return;
    LoadBlankForm(QStringLiteral("aithshote.jpg"));
    PageReset();
    // The colour is set before the values are placed, because each value records the colour
    // current at that moment.
    if (const long ink = InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->SetMarginBottom(".1cm");
    Tg->SetMarginRight(".1cm");
    Tg->StartDoc();
    Tg->SetFontSize(12);
    Tg->SetFontName(QStringLiteral("arial"));
    if (!Picture1->Picture().isNull()) Tg->DrawPicture(Picture1->Picture(), ".0cm", "1.2cm", "20cm", "28.5cm");
    // The image is drawn without DrawBlankForm here, so the box's right edge, 0 + 20 = 20 cm, has
    // to be given separately. It is given even when the image is missing.
    KeepInsideForm(".0cm", "20cm");
    for (const Placement& p : OteValues) Place(Application->Text1[p.box]->Text(), p.x, p.y);
    // The place and date of signing: the branch's town and the date.
    Place(Application->Text1[0]->Text() + QLatin1Char(' ') + FormRow::DateText(*Application->DEdit1[0]), "12cm",
          "25.9cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankOteApplication()
{
    LoadBlankForm(QStringLiteral("aithshote.jpg"));
    PageReset();
    Tg->SetMarginBottom(".1cm");
    Tg->SetMarginRight(".1cm");
    Tg->StartDoc();
    if (!Picture1->Picture().isNull()) Tg->DrawPicture(Picture1->Picture(), ".0cm", "1.2cm", "20cm", "28.5cm");
    KeepInsideForm(".0cm", "20cm");
    // These two positions are those of boxes 0 and 1 in OteValues, so the blank and the filled
    // application carry the values in the same places.
    Place(Variable("PerioxhOTE"), "15cm", "1.9cm");
    Place(Variable("ThlefvnoOTE"), "15cm", "2.8cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawSolemnDeclaration()
{
    if (!Declaration) return;
    PageReset();
    if (const long ink = InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->SetMarginLeft(".0cm");
    Tg->SetMarginBottom(".5cm");
    Tg->StartDoc();
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(11);
    DrawBlankForm(QStringLiteral("dhlvsh_ypeyu.bmp"), 0, ".2 cm", "21cm", "29.1cm");
    for (const Placement& p : SolemnValues) Place(Declaration->Text1[p.box]->Text(), p.x, p.y);
    // The values belong to the form's page, and the declared text below may start a new one, so
    // they are printed first. This also drops the box's edge: the date placed later is limited by
    // the paper's edge alone.
    SettleValues();
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginBottom(".5cm");
    Tg->SetFontName(QStringLiteral("courier new"));
    Tg->SetFontSize(12);
    // The declared text keeps its own line breaks; its lines after the
    // first start at the left margin.
    const int formPage = Tg->PageCount();
    PlaceParagraph(Declaration->Text1[15]->Text(), "1.5cm", "16.4cm");
    // The date belongs on the form's own line: a declared text too long for
    // the form's page goes on over the next one, and the date stays behind.
    const bool onFormPage = Tg->PageCount() == formPage;
    if (onFormPage) {
        Place(FormRow::DateText(*Declaration->DEdit1[0]), "15.5cm", "20.7cm");
        SettleValues();
    }
    Tg->EndDoc();
    // If the form is page 1 and the text runs on to page 2, the page counts differ and the date
    // was held back above. Once the document is ended, page 1 is opened again as an overlay, the
    // date is placed on it and settled before the overlay closes.
    if (!onFormPage) {
        Tg->StartOverlay(formPage);
        Place(FormRow::DateText(*Declaration->DEdit1[0]), "15.5cm", "20.7cm");
        SettleValues();
        Tg->EndOverlay();
    }
}

void PR_AithshOTE::DrawBlankSolemnDeclaration()
{
    PageReset();
    Tg->SetMarginLeft(".0cm");
    Tg->SetMarginBottom(".5cm");
    Tg->StartDoc();
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(11);
    DrawBlankForm(QStringLiteral("dhlvsh_ypeyu_2.bmp"), 0, ".2 cm", "21cm", "29.1cm");
    SettleValues();
    Tg->EndDoc();
}

void PR_AithshOTE::DrawMemo()
{
    // The test matters: a null form passed on to DrawMemoPage would print the blank memo instead
    // of nothing.
    if (Memo) DrawMemoPage(Memo);
}

void PR_AithshOTE::DrawBlankMemo()
{
    DrawMemoPage(nullptr);
}

// Prints both memos: a null form means the blank one, with labels, an empty table and the office
// taken from the registry instead of box 0. Text goes out through Paragraph, so each line starts
// where the one before it ended, and the order of the calls is the layout.
void PR_AithshOTE::DrawMemoPage(const FR_dhlvshDES* form)
{
    namespace M = PowerUtilityMemo;
    auto box = [form](int i) { return form ? form->Text1[i]->Text() : QString(); };
    PageReset();
    Tg->StartDoc();
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(11);
    Tg->SetFontBold(true);
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginBottom(0);
    Tg->SetMarginRight("1CM");
    Tg->SetCurrentY("2.5cm");
    Tg->Paragraph(QStringLiteral("ΔΗΜΟΣΙΑ ΕΠΙΧΕΙΡΗΣΗ ΗΛΕΚΤΡΙΣΜΟΥ"));
    Tg->Paragraph(QStringLiteral("ΠΡΑΚΤΟΡΕΙΟ ") + (form ? box(0) : Variable("PraktoreioDEH")));
    Tg->Paragraph(QString());
    Tg->SetCurrentX("5.5CM");
    Tg->SetFontUnderline(true);
    Tg->SetFontSize(12);
    Tg->Paragraph(QStringLiteral("ΥΠΟΜΝΗΜΑ ΓΙΑ ΕΚΔΟΣΗ Δ.Ε.Σ."));
    Tg->SetFontUnderline(false);
    Tg->SetFontSize(11);
    Tg->Paragraph(QString());

    // The labelled lines: the label in bold from the left margin, its value
    // on the same line at its own X. The blank memo prints the labels alone.
    const double firstTop = Tg->CurrentY() - 50;
    for (int i = 0; i < 7; ++i) {
        const M::LabelledLine& line = M::LabelledLines[i];
        Tg->SetFontBold(true);
        // Paragraph moves the position below the label, so the line's Y is kept and set again to
        // bring the value up beside it. An empty value still goes through Paragraph, which moves
        // on to the next line.
        const double y = Tg->CurrentY();
        Tg->Paragraph(QString::fromUtf8(line.label));
        Tg->SetFontBold(false);
        if (form) {
            Tg->SetCurrentY(y);
            Tg->SetCurrentX(line.valueX);
            Tg->Paragraph(i == M::DateLine ? FormRow::DateText(*form->DEdit1[0]) : box(line.box));
        }
        // This line carries a second label and value for the three-phase supply, both set back to
        // the same Y. The blank memo takes another text for the label and no value.
        if (i == M::SharedLine) {
            Tg->SetFontBold(true);
            Tg->SetCurrentY(y);
            Tg->SetCurrentX(M::ThreePhaseX);
            Tg->Paragraph(QString::fromUtf8(form ? M::ThreePhase.label : M::ThreePhaseBlank));
            Tg->SetFontBold(false);
            if (form) {
                Tg->SetCurrentY(y);
                Tg->SetCurrentX(M::ThreePhase.valueX);
                Tg->Paragraph(box(M::ThreePhase.box));
            }
        }
    }
    const double firstBottom = Tg->CurrentY();
    const double left = Tg->CurrentX();
    Tg->SetPenWidth(print::Length(".05cm").Twips());
    // Draws the top, right, bottom and left sides in turn. The last argument is the X of the right
    // side, not a width, so 18.4 cm stays put whatever the left edge is.
    auto frame = [this](double x, double top, double bottom, print::Length right) {
        Tg->DrawLine(x, top, right, top);
        Tg->DrawLine(right, top, right, bottom);
        Tg->DrawLine(right, bottom, x, bottom);
        Tg->DrawLine(x, bottom, x, top);
    };
    frame(left, firstTop, firstBottom, "18.4cm");

    Tg->Paragraph(QString());
    Tg->SetFontBold(true);
    const double y = Tg->CurrentY();
    Tg->Paragraph(QStringLiteral("ΣΥΜΠΛΗΡΩΝΕΤΑΙ ΑΠΟ ΤΟΝ"));
    Tg->SetCurrentY(y);
    Tg->SetCurrentX("12CM");
    Tg->Paragraph(QStringLiteral("ΣΥΜΠΛΗΡΩΝΕΤΑΙ ΑΠΟ ΤΗ ΔΕΗ"));
    Tg->Paragraph(QStringLiteral("ΕΓΚΑΤΑΣΤΑΤΗ ΗΛΕΚΤΡΟΛΟΓΟ"));
    for (int i = 0; i < 3; ++i) Tg->Paragraph(QString());

    // The table: the header once, over row 1, both bold; rows 2 to 21 are
    // added to it. The rows go as lists of cells, so that a bar typed in a
    // cell stays in its cell.
    Tg->SetFontBold(true);
    Tg->SetFontSize(11);
    Tg->SetCellPaddingY(".05cm");
    Tg->SetCellPaddingX(".05cm");
    const QString format = QString::fromUtf8(M::TableFormat);
    const QStringList header = QString::fromUtf8(M::TableHeader).split(QLatin1Char('|'));
    auto row = [form](int i) {
        QStringList cells;
        // Columns are read from 1 to CellCount, so the grid's column 0 is passed over. The blank
        // memo gets the same number of empty cells and so keeps its ruled rows.
        for (int j = 1; j <= M::CellCount; ++j) cells << (form ? form->G1[0]->TextMatrix(i, j) : QString());
        return cells;
    };
    // Row 1 opens the table while bold is still on; bold is switched off before the loop adds the
    // remaining rows.
    Tg->AddTable(format, header, row(1));
    Tg->SetFontBold(false);
    for (int i = 2; i <= M::LineCount; ++i) Tg->AddTable(format, header, row(i), 0, 0, true);

    for (int i = 0; i < 3; ++i) Tg->Paragraph(QString());
    double secondTop = Tg->CurrentY();
    const int pages = Tg->PageCount();
    Tg->SetFontBold(true);
    Tg->Paragraph(QStringLiteral(" ΑΡΙΘΜ. ΠΑΡΟΧΗΣ ΕΡΓΟΤΑΞΙΟΥ = ") + box(8));
    // A line that no longer fitted went on to a new page: its box goes with
    // it, from its first line there, not from where it would have stood.
    if (Tg->PageCount() != pages)
        for (const print::Item& it : Tg->Pages().back().items)
            if (it.kind == print::Item::Text) {
                // The line has just been printed, so the first text item on the last page is its
                // beginning there. If the table ended near the foot of page 1 and the line moved
                // to page 2, the frame starts at that item's top instead of the Y remembered from
                // page 1.
                secondTop = it.rect.top();
                break;
            }
    const double secondBottom = Tg->CurrentY();
    frame(Tg->CurrentX(), secondTop, secondBottom, "11.8cm");
    SettleValues();
    Tg->EndDoc();
}
