// "Εκτύπωση κλίμακας": the pages a scale needs and the question above 30,
// paging, the dot-size box, the pixel widths around a print, the printer
// set-up, the print on the real control with its page events, and the PDF
// read back by poppler and qpdf.
#include "editor/EditorSettings.h"
#include "editor/FrmPrintPreview.h"
#include "editor/KeloPreview.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/print/Printers.h"
#include "platform/win32/Services.h"
#include "tests/editor/RuzaduFixture.h"
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ruzadutest {
namespace {

using ruzadu::FrmPrintPreview;

// The window under test is kept in the fixture, opened either on the recording object or, in the
// derived fixture, on the real control. The printer list is replaced by one with the PDF printer
// alone, so that no result depends on the printers of the machine.
class RuzaduPreviewTest : public RuzaduTest {
protected:
    void SetUp() override
    {
        RuzaduTest::SetUp();
        print::SetPrintersForTests(&pdfOnly);
    }
    void TearDown() override
    {
        // The window goes first: it was given a pointer to the recording object's table, and
        // closing it still calls the control.
        preview.reset();
        print::SetPrintersForTests(nullptr);
        // Some tests write an output file into the PDF printer's settings; writing them again from
        // a fresh start keeps that file name from the next test.
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        s.WriteSettings(false);
        RuzaduTest::TearDown();
    }
    // The window on the recording object whose drawing has that extent.
    FrmPrintPreview& Open(float width, float height)
    {
        // Lowest x, y, z, then highest x, y, z: the drawing starts at the origin and is flat.
        const float extent[6] = {0, 0, 0, width, height, 0};
        std::copy(std::begin(extent), std::end(extent), rec.drawing);
        // The assignment builds the new window before it destroys the old one. A test that opens a
        // second window resets the pointer first, so that the two do not overlap.
        preview = std::make_unique<FrmPrintPreview>();
        preview->Setup(&rec.table);
        preview->Load();
        return *preview;
    }
    // Each page picture is drawn with one PrintTohDC, so the count tells how many pages were
    // really drawn.
    int Tiles() const { return int(rec.Starting("PrintTohDC").size()); }
    std::vector<std::string> Properties(int32_t prop) const
    {
        // The blank after the number ends it: without it, property 7 would also match 70.
        return rec.Starting("SetKeloProperty " + std::to_string(prop) + " ");
    }
    const QStringList pdfOnly{print::PdfPrinterName};
    std::unique_ptr<FrmPrintPreview> preview;
};

TEST_F(RuzaduPreviewTest, TheTilesOfAnExtentFollowTheUnitPaperAndMargin)
{
    struct Case {
        float width, height, unit, margin;
        int32_t cols, rows;
    };
    // A4 portrait, 210 x 297 mm; the margin widens the extent on each side.
    const Case cases[] = {
        {1000, 1700, 1, 5, 5, 6},    {6450, 200, 1, 5, 31, 1},   {200, 287, 1, 5, 1, 1},
        {201, 287, 1, 5, 2, 1},      {100, 50, 0, 5, 1, 1},      {100, 50, 10, 5, 5, 2},
        {10000, 10000, 10, 0, 477, 337},   // beyond 1000 pages: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ruzadu::KeloCalls::Extent e;
        e.xMax = c.width;
        e.yMax = c.height;
        const auto p = ruzadu::KeloPreview::PlanPages(e, c.unit, 210, 297, c.margin);
        // 477 times 337 is 160749 pages, far over the limit: the plan is then empty, not cut down
        // to 1000.
        if (c.cols * c.rows > 1000) {
            EXPECT_EQ(p.Pages(), 0);
            continue;
        }
        EXPECT_EQ(p.cols, c.cols);
        EXPECT_EQ(p.rows, c.rows);
    }
    // The height is left at 0, and an extent without height has no pages even though its width is
    // good.
    ruzadu::KeloCalls::Extent flat;
    flat.xMax = 10;
    EXPECT_EQ(ruzadu::KeloPreview::PlanPages(flat, 1, 210, 297, 5).Pages(), 0);
}

TEST_F(RuzaduPreviewTest, AUnitOfMoreThanThirtyPagesIsAskedFirst)
{
    struct Case {
        float width, height;
        int answer;                        // 0: no question expected
        int pages;
        const char* box;
        int asked = 31;                    // the pages the question names
    };
    // A unit beyond the most pages a print can have (1000) is asked about
    // all the same, with the pages it would need: No fits the drawing on a page.
    const Case cases[] = {
        {1000, 1700, 0, 30, "1"},
        {6450, 200, forms::vbNo, 1, "0"},
        {6450, 200, forms::vbYes, 31, "1"},
        {6450, 10000, forms::vbNo, 1, "0", 31 * 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + c.answer);
        FrmPrintPreview& w = Open(c.width, c.height);
        EXPECT_EQ(w.Preview1->PageCount(), 1);
        EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από 1"));
        forms::Script::ClearLog();
        // The answer is queued before the box is validated, because the question is asked inside
        // that call.
        if (c.answer) forms::Script::Answer(c.answer);
        w.TXT_unitMM->SetText(QStringLiteral("1"));
        w.TXT_unitMM_Validate();
        const auto asked = Prompts(forms::Prompt::Message);
        if (c.answer) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, QStringLiteral("Are you sure that you want to print %1 pages?").arg(c.asked));
            EXPECT_EQ(asked[0].title, QStringLiteral("Too many pages"));
            EXPECT_EQ(asked[0].style, forms::vbYesNo | forms::vbCritical);
        } else {
            EXPECT_TRUE(asked.empty());
        }
        EXPECT_EQ(w.TXT_unitMM->Text(), QString::fromLatin1(c.box));
        EXPECT_EQ(w.Preview1->PageCount(), c.pages);
        EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από %1").arg(c.pages));
        EXPECT_EQ(w.cmdPrintNext->isEnabled(), c.pages != 1);
        EXPECT_EQ(w.cmdPrintPrev->isEnabled(), c.pages != 1);
        // The unit in use again: nothing is laid out anew.
        const int rebuilds = w.Rebuilds(), tiles = Tiles();
        // Validating runs each time the box is left, so the window compares the unit with the one
        // in use; otherwise passing through the box would draw the pages again.
        w.TXT_unitMM_Validate();
        EXPECT_EQ(w.Rebuilds(), rebuilds);
        EXPECT_EQ(Tiles(), tiles);
        // Closed before the log is cleared, so that the calls made on closing do not count in the
        // next row.
        preview.reset();
        rec.Clear();
    }
}

TEST_F(RuzaduPreviewTest, PagingStopsAtBothEndsAndOnePageDisablesIt)
{
    FrmPrintPreview& w = Open(100, 50);
    EXPECT_FALSE(w.cmdPrintNext->isEnabled());
    EXPECT_FALSE(w.cmdPrintPrev->isEnabled());
    w.TXT_unitMM->SetText(QStringLiteral("10"));
    w.TXT_unitMM_Validate();
    ASSERT_EQ(w.Preview1->PageCount(), 10);
    // Each page shown is a tile of the extent drawn by the control.
    rec.Clear();
    // On the first page the button has nowhere to go: the page stays and, as the count below
    // shows, nothing is drawn.
    w.cmdPrintPrev_Click();
    EXPECT_EQ(w.Preview1->PageShown(), 1);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από 10"));
    EXPECT_EQ(Tiles(), 0);
    // Twelve clicks on ten pages: nine move on and draw one tile each, the other three do nothing.
    for (int i = 0; i < 12; ++i) w.cmdPrintNext_Click();
    EXPECT_EQ(w.Preview1->PageShown(), 10);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 10 από 10"));
    EXPECT_EQ(Tiles(), 9);
    // Page 10: the last column of the bottom row, 210 x 297 mm at 10 mm a unit.
    EXPECT_EQ(rec.Starting("PrintTohDC").back().substr(rec.Starting("PrintTohDC").back().find(" False")),
              " False 0 0 83,5 -0,5 104,5 29,2");
    EXPECT_FALSE(w.Preview1->PagePicture().isNull());
}

TEST_F(RuzaduPreviewTest, TheDotSizeBoxKeepsCommasAndIsStored)
{
    // Written before the window opens, because the box is filled from the setting while it loads.
    ProgramIni("Sxediastiko", "PaxosPixelEktypvthPreview", "0,25");
    FrmPrintPreview& w = Open(100, 50);
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("0,25"));
    EXPECT_EQ(w.Text1->MaxLength(), 4);
    // Entering the box, by mouse too, selects its text.
    w.show();
    QApplication::setActiveWindow(&w);
    w.Text1->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.Text1);
    EXPECT_EQ(w.Text1->selectedText(), QStringLiteral("0,25"));
    struct Key {
        int typed, entered;
    };
    for (const Key& k : {Key{'.', ','}, Key{'a', ','}, Key{'7', '7'}, Key{8, 8}, Key{127, 127}}) {
        int key = k.typed;
        // The handler changes the key through its argument. A point or a letter becomes a comma;
        // digits and the codes 8 and 127 pass as they are.
        w.Text1_KeyPress(key);
        EXPECT_EQ(key, k.entered) << k.typed;
    }
    for (const char* text : {"", "  ", "x,y"}) {
        w.Text1->SetText(QString::fromLatin1(text));
        w.Text1_LostFocus();
        EXPECT_EQ(w.Text1->Text(), QStringLiteral("1,00"));
        EXPECT_EQ(ruzadu::EditorSettings::ReadProgram(ruzadu::EditorSettings::PaxosPixelEktypvthPreview),
                  QStringLiteral("1,00"));
    }
    // A usable number is stored just as typed, 0,3 and not 0,30, unlike in the panel's pixel width
    // boxes, which write two decimals.
    w.Text1->SetText(QStringLiteral("0,3"));
    w.Text1_LostFocus();
    EXPECT_EQ(ruzadu::EditorSettings::ReadProgram(ruzadu::EditorSettings::PaxosPixelEktypvthPreview),
              QStringLiteral("0,3"));
}

TEST_F(RuzaduPreviewTest, APrintCarriesTheDotSizeOnlyWhilePrinting)
{
    // The width the control must have again after the print; it differs from the 0,3 in the box,
    // so the two settings can be told apart in the log.
    ruzadu::State().ScreenPixelWidth = 0.25f;
    FrmPrintPreview& w = Open(100, 50);
    w.Text1->SetText(QStringLiteral("0,3"));
    w.TXT_unitMM->SetText(QStringLiteral("10"));
    w.TXT_unitMM_Validate();
    rec.Clear();
    w.cmdPrintPrint_Click();
    const long realOn = rec.IndexOf("SetKeloProperty " + std::to_string(ShowRealPixelWidth_p) + " True");
    const long width = rec.IndexOf("SetKeloProperty " + std::to_string(PixelWidth_MM_p) + " 0,3");
    const auto printed = rec.Starting("PrintToPrinter");
    ASSERT_EQ(printed.size(), 1u);
    // One call prints the ten pages: the control gets the unit, 10, and the whole drawing, 0 0 to
    // 100 50, and divides it into pages itself.
    EXPECT_EQ(printed[0], "PrintToPrinter Tavlora 9 10 0 0 100 50 False False False False");
    const long print = rec.IndexOf(printed[0]);
    const long back = rec.IndexOf("SetKeloProperty " + std::to_string(PixelWidth_MM_p) + " 0,25");
    const long realOff = rec.IndexOf("SetKeloProperty " + std::to_string(ShowRealPixelWidth_p) + " False");
    // The width is set before real widths are switched on, and put back before they are switched
    // off, so the screen's width is not in force while printing. Only the first position needs a
    // test against a missing call; the others have to be greater than it.
    EXPECT_TRUE(width >= 0 && realOn > width && print > realOn && back > print && realOff > back)
        << width << " " << realOn << " " << print << " " << back << " " << realOff;
    EXPECT_EQ(w.Preview1->PageShown(), 1);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από 10"));

    // Closing without a print puts the screen's widths back too.
    preview.reset();
    rec.Clear();
    FrmPrintPreview& again = Open(100, 50);
    // The calls made on opening are dropped, so the two lists below hold only what Unload sends.
    rec.Clear();
    again.Unload();
    EXPECT_EQ(Properties(PixelWidth_MM_p), std::vector<std::string>{"SetKeloProperty 111 0,25"});
    EXPECT_EQ(Properties(ShowRealPixelWidth_p), std::vector<std::string>{"SetKeloProperty 130 False"});
    // Unload lets go of the control, so nothing that runs after it can reach the control through
    // this window.
    EXPECT_EQ(again.m_Kelo, nullptr);
}

TEST_F(RuzaduPreviewTest, EscapeStopsOnlyARunningPrint)
{
    FrmPrintPreview& w = Open(100, 50);
    w.TXT_unitMM->SetText(QStringLiteral("10"));
    w.TXT_unitMM_Validate();
    w.cmdPrintNext_Click();
    // A marker: if the handler wrote the label without a print running, the x would be gone.
    w.Label1->SetCaption(QStringLiteral("x"));
    EXPECT_TRUE(w.KeyPreview());
    int key = 27;
    // The control is asked to stop in either case, and its answer decides. On no, label and page
    // stay as they are; on yes, the window goes back to page 1. The key is set to 27 again before
    // the second call because the handler receives it by reference.
    w.Form_KeyPress(key);
    EXPECT_TRUE(rec.Called("AbortPrinting"));
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("x"));
    EXPECT_EQ(w.Preview1->PageShown(), 2);
    rec.abortAnswer = true;
    key = 27;
    w.Form_KeyPress(key);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από 10"));
}

TEST_F(RuzaduPreviewTest, ThePrinterSetUpGivesTheControlOrientationAndMargin)
{
    FrmPrintPreview& w = Open(100, 50);
    w.TXT_unitMM->SetText(QStringLiteral("10"));
    w.TXT_unitMM_Validate();
    // The second button cancels: the landscape choice made just before it must reach neither the
    // control nor the preview.
    ASSERT_EQ(w.Preview1->PageCount(), 10);
    // Cancelled: nothing changes.
    forms::Script::OnModal([](QWidget* form) {
        auto* f = static_cast<forms::Form*>(form);
        static_cast<forms::OptionButton*>(f->Control(QStringLiteral("Option1"), 2))->SetValue(true);
        static_cast<forms::CommandButton*>(f->Control(QStringLiteral("Command1"), 1))->click();
    });
    rec.Clear();
    const int rebuilds = w.Rebuilds();
    w.cmdPrintSetup_Click();
    EXPECT_TRUE(rec.Starting("SetKeloProperty").empty());
    EXPECT_EQ(w.Rebuilds(), rebuilds);
    EXPECT_EQ(w.Preview1->Orientation(), 1);
    // Landscape with a margin of 0: 297 x 210 mm tiles.
    forms::Script::OnModal([](QWidget* form) {
        auto* f = static_cast<forms::Form*>(form);
        static_cast<forms::OptionButton*>(f->Control(QStringLiteral("Option1"), 2))->SetValue(true);
        static_cast<forms::TextBox*>(f->Control(QStringLiteral("Text1")))->SetText(QStringLiteral("0"));
        static_cast<forms::CommandButton*>(f->Control(QStringLiteral("Command1"), 0))->click();
    });
    w.cmdPrintSetup_Click();
    EXPECT_EQ(Properties(PrintLandScapeOn_p), std::vector<std::string>{"SetKeloProperty 64 True"});
    EXPECT_EQ(Properties(PrintPaperMarginXY_MM_p), std::vector<std::string>{"SetKeloProperty 70 0"});
    // The sheet lies across and has no margin: 1000 / 297 gives 4 columns and 500 / 210 gives 3
    // rows, 12 pages in place of 10.
    EXPECT_EQ(w.Preview1->PageCount(), 12);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Σελ. 1 από 12"));
}

class RuzaduPreviewRealTest : public RuzaduPreviewTest {
protected:
    // The real control with the lines given as (x1, y1, x2, y2).
    ruzadu::SX_kentrikh& WithLines(const std::vector<std::array<float, 4>>& lines)
    {
        // The hand-over and the job database are prepared before the program starts on the real
        // control, as the start comes last here.
        HandOver("1");
        JobDatabase();
        auto& w = StartReal();
        ruzadu::KeloCalls::ItemPen pen;
        for (const auto& l : lines)
            EXPECT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, l[0], l[1], 0, l[2], l[3], 0, pen), 0);
        return w;
    }
    // Two lines, (0, 0)-(100, 50) and (0, 50)-(100, 0).
    ruzadu::SX_kentrikh& TwoLines() { return WithLines({{0, 0, 100, 50}, {0, 50, 100, 0}}); }
};

TEST_F(RuzaduPreviewRealTest, ThePrintsPageEventsShowInTheLabel)
{
    auto& main = TwoLines();
    print::PdfPrinterSettings settings;
    settings.Init();
    settings.SetPrinterName(print::PdfPrinterName);
    // The output file is settled before the print, so that the pages land in the test's own
    // folder.
    settings.SetValue(QStringLiteral("Output"), dir.filePath(QStringLiteral("scaled.pdf")));
    settings.WriteSettings(false);
    preview = std::make_unique<FrmPrintPreview>();
    // The second argument joins the window to the control's events; without page events the label
    // could not follow the print.
    preview->Setup(main.Kelo, &main.cKelo1->Events().Sinks());
    preview->Load();
    preview->TXT_unitMM->SetText(QStringLiteral("10"));
    preview->TXT_unitMM_Validate();
    const int pages = preview->Preview1->PageCount();
    ASSERT_EQ(pages, 10);
    // What the label says at each page event, after the window handled it.
    std::vector<QString> labels;
    ruzadu::KeloEventSink probe;
    probe.Handle("PrintingPage", [&](std::vector<rt::Variant>&) { labels.push_back(preview->Label1->Caption()); });
    // Joined after the window, so that the probe reads the label once the window has handled the
    // same event. It is taken off again right after the print, while the probe and the list it
    // fills still exist.
    const int32_t cookie = main.cKelo1->Events().Sinks().Advise(&probe);
    forms::Script::ClearLog();
    preview->cmdPrintPrint_Click();
    main.cKelo1->Events().Sinks().Unadvise(cookie);
    std::vector<QString> expected;
    for (int n = 1; n <= pages; ++n) expected.push_back(QStringLiteral("Σελ. %1 από %2").arg(n).arg(pages));
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(preview->Label1->Caption(), QStringLiteral("Σελ. 1 από 10"));
    // The user is told where the PDF printer put the pages, as every print
    // window of the suite tells.
    const auto told = Prompts(forms::Prompt::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Το έγγραφο γράφτηκε στο αρχείο:\n") +
                                QDir::toNativeSeparators(dir.filePath(QStringLiteral("scaled.pdf"))));
    // Without the tool the test ends here and the checks above still count, whereas the next test,
    // which rests on the tools, is skipped as a whole.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) return;
    int code = -1;
    const QString info = RunOutsideTool(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("scaled.pdf"))}, code);
    // The line end is part of the pattern, so that 100 pages would not pass for 10.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +10\\n")))) << info.toStdString();
}

TEST_F(RuzaduPreviewRealTest, ThePdfHasThePreviewsPagesAndIsOpened)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "no pdfinfo or qpdf";
    auto& main = TwoLines();
    std::vector<QString> opened;
    // Takes the place of opening the file in a viewer, and keeps the path so that the test can
    // tell whether, and with what, it was called.
    win32::SetOpenDocumentHandlerForTests([&](const QString& target) {
        opened.push_back(target);
        return true;
    });
    preview = std::make_unique<FrmPrintPreview>();
    preview->Setup(main.Kelo);
    preview->Load();
    preview->TXT_unitMM->SetText(QStringLiteral("10"));
    preview->TXT_unitMM_Validate();
    const QString pdf = dir.filePath(QStringLiteral("drawing.pdf"));
    ASSERT_TRUE(preview->ExportToPDF(main.Kelo, pdf));
    EXPECT_EQ(opened, std::vector<QString>{pdf});
    int code = -1;
    const QString info = RunOutsideTool(QStringLiteral("pdfinfo"), {pdf}, code);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(preview->Preview1->PageCount()))))
        << info.toStdString();
    // A4 in points: 210 mm is about 595,3 and 297 mm about 841,9. Either neighbouring whole number
    // is accepted, as the size may be rounded.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +59[56](\\.\\d+)? x 84[12]"))))
        << info.toStdString();
    RunOutsideTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, code);
    EXPECT_EQ(code, 0);
    // A folder that does not exist: nothing written, nothing opened.
    opened.clear();
    const QString lost = dir.filePath(QStringLiteral("missing/drawing.pdf"));
    EXPECT_FALSE(preview->ExportToPDF(main.Kelo, lost));
    EXPECT_FALSE(QFile::exists(lost));
    EXPECT_TRUE(opened.empty());
    // The save dialog cancelled.
    forms::Script::Type(QString());
    EXPECT_EQ(preview->GetPDFFile(), QString());
    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    forms::Script::Type(chosen);
    EXPECT_EQ(preview->GetPDFFile(), chosen);
}

// A line along the page, one pixel thin on the page's picture, is seen in
// the window at every size the window shows the page at, not only at the
// sizes whose resampling happens to keep its row.
TEST_F(RuzaduPreviewRealTest, ALineAlongThePageShowsAtEverySize)
{
    auto& main = WithLines({{0, 25, 100, 25}, {50, 0, 50, 50}});
    preview = std::make_unique<FrmPrintPreview>();
    preview->Setup(main.Kelo);
    preview->Load();
    preview->RebuildPreview();
    ruzadu::KeloPreview& p = *preview->Preview1;
    ASSERT_EQ(p.PageCount(), 1);
    const QSize picture = p.PagePicture().size();
    // Steps of 37 give sizes with no simple relation to the picture's, so the thin line falls
    // differently between the rows of the screen each time.
    for (int height = 300; height <= 1000; height += 37) {
        SCOPED_TRACE(height);
        p.resize(height, height);
        const QImage shown = p.grab().toImage();
        // The page is shown centred and in proportion, with 20 pixels kept free across the window.
        // The same sum is repeated here to find it, so it has to change together with the window's
        // painting.
        const QSize size = picture.scaled(p.size() - QSize(20, 20), Qt::KeepAspectRatio);
        const QRect page(QPoint((p.width() - size.width()) / 2, (p.height() - size.height()) / 2), size);
        // Three pixels are cut off at each side, so that the edge of the page is not taken for the
        // line.
        const QRect inside = page.adjusted(3, 3, -3, -3);
        int marked = 0;
        for (int x = inside.left(); x <= inside.right(); ++x)
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                if (qGray(shown.pixel(x, y)) < 200) {
                    ++marked;
                    // One dark pixel is enough for a column, so each column counts once. The
                    // upright line darkens only a few columns; to reach nine tenths the line along
                    // the page must be there, and the rest allows for the margins.
                    break;
                }
        EXPECT_GT(marked, inside.width() * 9 / 10);
    }
}

TEST_F(RuzaduPreviewRealTest, TheMenuOpensTheWindowOnTheDrawing)
{
    auto& main = TwoLines();
    FrmPrintPreview* shown = nullptr;
    int pages = -1;
    forms::Script::OnModal([&](QWidget* form) {
        shown = dynamic_cast<FrmPrintPreview*>(form);
        // The page count is read while the window is open. After PrintPreview returns, the pointer
        // is only compared with null, as the window may be gone by then.
        if (shown) pages = shown->Preview1->PageCount();
    });
    main.PrintPreview();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(pages, 1);
}

} // namespace
} // namespace ruzadutest
