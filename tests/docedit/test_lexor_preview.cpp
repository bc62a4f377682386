// The print preview: its arithmetic in twips (layout, zoom, clicks) and the
// window driven through its buttons, pictures and scroll bars, printing
// included.
#include "LexorFixture.h"
#include "docedit/PreviewLayout.h"
#include "docedit/frmPrintPreview.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include <QRegularExpression>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using lexor::PreviewLayout;

namespace {

// Checks the print preview in two layers: PreviewLayout alone, whose boxes, scroll ranges and
// button states are compared as numbers, and then the real window over a document. The layout
// tests start from Fitted and call the methods the window's controls stand for. The window tests
// go through PreviewTest, which registers a modal callback before pressing the preview button, so
// their steps run while the window is open. Printing tests queue the printer dialog's answer
// before the click, and those that produce sheets read them back from the PDF file.
constexpr int A4W = 11906, A4H = 16837;

// The layout of an A4 document of pages pages in a picMain of w x h twips.
PreviewLayout Fitted(double w, double h, int pages, bool two)
{
    PreviewLayout l;
    l.windowWidth = w;
    // The strip's 540 twips are added so that picMain is left with exactly h: for h = 6000 the
    // window is 6540 high.
    l.windowHeight = h + 540;
    l.stripHeight = 540;
    l.Reset(A4W, A4H, pages);
    l.Layout();
    // TogglePages lays the pages out again itself, so no second Layout is needed before the boxes
    // are read.
    if (two) l.TogglePages();
    return l;
}

TEST(PreviewLayoutTest, NearestRoundsHalvesToEven)
{
    // The values are compared as numbers, so a result of -0.0 for -0.5 would pass as 0 too.
    const std::pair<double, double> cases[] = {{4502.5, 4502}, {4503.5, 4504}, {-0.5, 0}, {2.4, 2}, {2.6, 3}};
    for (auto [x, n] : cases) EXPECT_EQ(lexor::Nearest(x), n) << x;
}

TEST(PreviewLayoutTest, ButtonsFollowThePageAndLevel)
{
    // A single page leaves nothing to turn to and no second page to show, and level 0 is the
    // lowest zoom, so only zooming in stays enabled.
    PreviewLayout one = Fitted(9990, 6000, 1, false);
    EXPECT_FALSE(one.nextEnabled);
    EXPECT_FALSE(one.previousEnabled);
    EXPECT_FALSE(one.pagesEnabled);
    EXPECT_TRUE(one.zoomInEnabled);
    EXPECT_FALSE(one.zoomOutEnabled);
    EXPECT_EQ(one.pageLabel, "Σελίδα 1 από 1");

    PreviewLayout three = Fitted(9990, 6000, 3, false);
    three.Next();
    EXPECT_EQ(three.pageLabel, "Σελίδα 2 από 3");
    EXPECT_TRUE(three.nextEnabled);
    EXPECT_TRUE(three.previousEnabled);
    EXPECT_TRUE(three.pagesEnabled);
    // From level 1 on a single page is shown, so the one or two pages button goes off although the
    // document has three pages.
    three.SetZoomLevel(1);
    EXPECT_FALSE(three.pagesEnabled);
    EXPECT_TRUE(three.zoomOutEnabled);
}

TEST(PreviewLayoutTest, FitsOneOrTwoPagesAtLevelZero)
{
    const PreviewLayout one = Fitted(9990, 6000, 3, false);
    // The height decides here: 6000 - 300 = 5700, and the width follows the paper, 5700 * 11906 /
    // 16837 = 4031 rounded. The picture is centred across, (9990 - 4031) / 2 = 2979.5.
    EXPECT_EQ(one.picPage1.width, 4031);
    EXPECT_EQ(one.picPage1.height, 5700);
    EXPECT_EQ(one.picPage1.left, 2979.5);
    EXPECT_EQ(one.picPage1.top, 100);
    EXPECT_FALSE(one.picPage2.visible);

    const PreviewLayout two = Fitted(9990, 6000, 3, true);
    EXPECT_EQ(two.pagesCaption, "Μία σελίδα");
    EXPECT_TRUE(two.picPage2.visible);
    for (const auto& p : {two.picPage1, two.picPage2}) {
        EXPECT_EQ(p.width, 4031);
        EXPECT_EQ(p.height, 5700);
        EXPECT_EQ(p.top, 100);
    }
    // The width left over is shared by three equal gaps: (9990 - 2 * 4031) / 3 = 642.67, and the
    // second picture starts at 2 * 642.67 + 4031 = 5316.33.
    EXPECT_DOUBLE_EQ(two.picPage1.left, 642 + 2.0 / 3);
    EXPECT_DOUBLE_EQ(two.picPage2.left, 5316 + 1.0 / 3);

    // Now the width decides: (9405 - 400) / 2 = 4502.5 for each page. The height that follows is
    // 6367, centred by (8000 - 6367) / 2 = 816.5.
    const PreviewLayout tall = Fitted(9405, 8000, 3, true);
    EXPECT_EQ(tall.picPage1.width, 4502);    // 4502.5 goes to the even neighbour
    EXPECT_EQ(tall.picPage1.height, 6367);
    EXPECT_EQ(tall.picPage1.left, 100);
    EXPECT_EQ(tall.picPage2.left, 4702);
    EXPECT_EQ(tall.picPage1.top, 816.5);
    EXPECT_EQ(tall.picPage2.top, 816.5);

    // Too small a window keeps the pictures' previous size.
    PreviewLayout tiny = one;
    // This leaves picMain 200 twips high, less than the 300 that the fitting takes off, so no
    // positive height remains.
    tiny.windowHeight = 540 + 200;
    tiny.Layout();
    EXPECT_EQ(tiny.picPage1.width, 4031);
    EXPECT_EQ(tiny.picPage1.height, 5700);
}

TEST(PreviewLayoutTest, ZoomOfAPicture)
{
    // 5700 / 16837 is 33.9 per cent, rounded to 34. A width of 1000 would be about 8 per cent and
    // is reported as 0; a width of 8000 would allow 67, but the smaller ratio wins.
    EXPECT_EQ(lexor::PreviewZoom(4031, 5700, A4W, A4H), 34);
    EXPECT_EQ(lexor::PreviewZoom(1000, 5700, A4W, A4H), 0);   // nothing drawn
    EXPECT_EQ(lexor::PreviewZoom(8000, 5700, A4W, A4H), 34);  // the height decides
}

TEST(PreviewLayoutTest, ClicksZoomAndTurnPages)
{
    PreviewLayout l = Fitted(9990, 6000, 3, true);
    // The point is the middle of the 4031 x 5700 picture. The second picture shows the page after
    // the current one, so the click makes page 2 current before zooming in.
    l.ClickPage(2, 2015.5, 2850, false);     // the right page at level 0
    EXPECT_EQ(l.CurrentPage, 2);
    EXPECT_EQ(l.ZoomLevel, 1);
    EXPECT_FALSE(l.picPage2.visible);
    EXPECT_TRUE(l.TwoPages);
    // Level 1 is three quarters of the true size, and unlike the fitted sizes it is not rounded:
    // 11906 * 0.75 = 8929.5.
    EXPECT_EQ(l.picPage1.width, 8929.5);
    EXPECT_EQ(l.picPage1.height, 12627.75);
    EXPECT_TRUE(l.scrollH.visible);
    EXPECT_TRUE(l.scrollV.visible);
    // The clicked spot (the middle) comes into view.
    EXPECT_EQ(l.scrollV.value, int(lexor::Nearest(0.5 * l.scrollV.max)));
    // Scrolling moves the picture, not the view: its top is the margin of 100 less the scroll
    // value.
    EXPECT_EQ(l.picPage1.top, 100 - l.scrollV.value);

    l.ClickPage(1, 10, 10, true);            // Shift + click at level 1: back to 0
    EXPECT_EQ(l.ZoomLevel, 0);
    // TwoPages stayed set while level 1 hid the second picture, so going back to level 0 shows it
    // again without another toggle.
    EXPECT_TRUE(l.picPage2.visible);

    l.Next();                                // page 3 of 3: the right page does nothing
    l.ClickPage(2, 10, 10, false);
    EXPECT_EQ(l.CurrentPage, 3);
    EXPECT_EQ(l.ZoomLevel, 0);

    // In at 2 and out at 0 change nothing.
    PreviewLayout before = l;
    l.SetZoomLevel(-1);
    l.ClickPage(1, 10, 10, true);
    EXPECT_EQ(l.ZoomLevel, 0);
    EXPECT_EQ(l.picPage1.width, before.picPage1.width);
    l.SetZoomLevel(2);
    before = l;
    l.SetZoomLevel(3);
    EXPECT_EQ(l.picPage1.left, before.picPage1.left);
    // A click at level 2 only brings the clicked spot into view.
    l.ClickPage(1, 0, 0, false);
    EXPECT_EQ(l.ZoomLevel, 2);
    EXPECT_EQ(l.picPage1.width, before.picPage1.width);
    // The corner 0, 0 corresponds to a scroll value of 0, which puts the picture back at the
    // margin of 100.
    EXPECT_EQ(l.picPage1.left, 100);
}

TEST(PreviewLayoutTest, ScrollBarsAtLevelTwo)
{
    PreviewLayout l = Fitted(9990, 6000, 1, false);
    l.SetZoomLevel(2);
    EXPECT_EQ(l.picPage1.width, A4W);
    // The range is what does not fit: the page plus a margin of 100 on both sides, less the view,
    // 16837 + 200 - 6000 = 11037. The large change is the visible share of that range, 3887, and
    // the small change a fifth of it, 2207.
    const double dv = lexor::Nearest(A4H + 200 - 6000.0);
    EXPECT_EQ(l.scrollV.max, dv);
    EXPECT_EQ(l.scrollV.largeChange, lexor::Nearest(6000.0 / (A4H + 200) * dv));
    EXPECT_EQ(l.scrollV.smallChange, lexor::Nearest(dv * 0.2));
    EXPECT_TRUE(l.scrollV.enabled);
    // The vertical bar takes its width from picMain, so the view is narrower than the window.
    EXPECT_EQ(l.picMain.width, 9990 - l.scrollVWidth);
    l.ScrollH(300);
    // The margin of 100 less the scroll value of 300.
    EXPECT_EQ(l.picPage1.left, -200);
}

// A scroll bar keeps its value within its range: zooming out from the end of
// a larger range leaves the picture at the end of the smaller one.
TEST(PreviewLayoutTest, ZoomingOutKeepsTheScrollValuesInRange)
{
    PreviewLayout l = Fitted(9990, 6000, 1, false);
    l.SetZoomLevel(2);
    // Both bars go to the end of the level 2 range, 11037 for the vertical one. At level 1 that
    // range shrinks to 6828, so a value kept from before would push the page out of view.
    l.ScrollH(l.scrollH.max);
    l.ScrollV(l.scrollV.max);
    l.SetZoomLevel(1);
    const double dv = lexor::Nearest(A4H * 0.75 + 200 - 6000.0);
    EXPECT_EQ(l.scrollV.max, dv);
    EXPECT_EQ(l.scrollV.value, dv);
    EXPECT_EQ(l.picPage1.top, 100 - dv);
    // At level 1 the page with its margins takes 8929.5 + 200 = 9129.5 twips, less than the
    // window's width, so the maximum can be negative. The two bounds hold for either sign.
    EXPECT_LE(l.scrollH.value, std::max(l.scrollH.max, 0));
    EXPECT_GE(l.scrollH.value, std::min(l.scrollH.max, 0));
}

bool PreviewHasPdfTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// Gives the text of each page of a PDF file, read from pdftotext's standard output, where a form
// feed ends each page. If the tool does not finish within a minute the list is empty, and the
// callers' check on the number of sheets fails.
QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // The form feed after the last page leaves an empty piece behind it. Only one piece is
    // removed, so a last page that is really blank still counts.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    // Line breaks and runs of spaces become single spaces, so a body and its footer compare as one
    // line.
    for (QString& s : pages) s = s.simplified();
    return pages;
}

class PreviewTest : public LexorTest {
protected:
    // The printer list and the refused sheet are settings of the print module, not of the fixture,
    // and would carry over into later tests. The list was also given as the address of the member
    // printers, so it must be withdrawn before the fixture is destroyed.
    void TearDown() override
    {
        print::SetPrintersForTests(nullptr);
        print::RefuseSheetForTests(0);
        LexorTest::TearDown();
    }
    // Opens the preview of a document of those pages; the action runs with
    // the window open.
    void Preview(const QByteArray& text, const std::function<void(frmPrintPreview&)>& action)
    {
        // Form feeds in the text become page breaks, so "Alpha\fBeta\fGamma" opens as three pages.
        // The frame is started on the file, which must therefore be written first.
        WriteFile("doc.txt", text);
        Start(Path("doc.txt"));
        forms::Script::OnModal([&](QWidget* w) {
            auto* preview = qobject_cast<frmPrintPreview*>(w);
            ASSERT_NE(preview, nullptr);
            action(*preview);
        });
        Press("PrintPreview");
    }
    // Makes the PDF printer the only one on the list and saves printed.pdf as its output file. It
    // has to run before the print button is pressed; a test may save other settings afterwards to
    // change the target.
    void UsePdfPrinter()
    {
        printers = {print::PdfPrinterName};
        print::SetPrintersForTests(&printers);
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        s.SetValue("output", Path("printed.pdf"));
        s.WriteSettings(true);
    }
    QStringList printers;
};

TEST_F(PreviewTest, OnePageHasNoPageButtons)
{
    Preview("Alpha", [](frmPrintPreview& p) {
        EXPECT_EQ(p.Caption(), "Προεπισκόπιση σελίδας");
        EXPECT_FALSE(p.btnNext->isEnabled());
        EXPECT_FALSE(p.btnPrevious->isEnabled());
        EXPECT_FALSE(p.btnPages->isEnabled());
        EXPECT_EQ(p.btnPages->Caption(), "Δύο σελίδες");
        EXPECT_EQ(p.lblPage->Caption(), "Σελίδα 1 από 1");
        // The page label is seen whole: above the pages, its text not cut.
        const QRect label = p.lblPage->geometry();
        EXPECT_LE(label.bottom(), p.picMain->geometry().top());
        EXPECT_LE(p.lblPage->fontMetrics().height(), label.height());
        // Measured with a longer caption than the one shown, so page numbers of two digits must
        // fit as well.
        EXPECT_LE(p.lblPage->fontMetrics().horizontalAdvance(QStringLiteral("Σελίδα 99 από 99")), label.width());
        EXPECT_FALSE(p.picPage2->Visible());
        EXPECT_FALSE(p.scrollH->Visible());
        EXPECT_EQ(p.picPage1->MousePointer(), 99);
    });
}

TEST_F(PreviewTest, ButtonsPicturesAndScrollBars)
{
    Preview("Alpha\fBeta\fGamma", [&](frmPrintPreview& p) {
        // Moving to page 2 first puts pages 2 and 3 side by side, so the later click on the right
        // picture leads to the last page.
        p.btnNext->click();
        EXPECT_EQ(p.lblPage->Caption(), "Σελίδα 2 από 3");
        p.btnPages->click();
        EXPECT_EQ(p.btnPages->Caption(), "Μία σελίδα");
        EXPECT_TRUE(p.picPage2->Visible());
        // The pages are drawn at the zoom that fits them.
        p.picPage1->PaintNow();
        // Painting sets the control's print zoom, so the expected value is worked out from the
        // same box and page size that the drawing used.
        const int fitted = lexor::PreviewZoom(p.State().picPage1.width, p.State().picPage1.height,
                                              Text().PageWidth(), Text().PageHeight());
        EXPECT_EQ(Text().PrintZoom(), fitted);
        const QImage page = p.picPage1->Image();
        EXPECT_FALSE(page.isNull());
        // A click on the right page: the next page, zoomed in.
        p.picPage2->ReleaseMouse(1, 0, 30, 30);
        EXPECT_EQ(p.lblPage->Caption(), "Σελίδα 3 από 3");
        EXPECT_FALSE(p.picPage2->Visible());
        EXPECT_TRUE(p.scrollV->Visible());
        EXPECT_FALSE(p.btnPages->isEnabled());
        EXPECT_TRUE(p.btnZoomOut->isEnabled());
        p.scrollV->SetValue(400);
        EXPECT_EQ(p.State().picPage1.top, 100 - 400);
        // The layout keeps exact twips, while the control stands on whole pixels of 15 twips. Here
        // -300 is 20 pixels exactly, so both agree.
        EXPECT_EQ(p.picPage1->Top(), (100 - 400) / 15 * 15);
        p.btnZoomIn->click();
        EXPECT_FALSE(p.btnZoomIn->isEnabled());
        EXPECT_EQ(p.State().picPage1.width, Text().PageWidth());
        p.picPage1->ReleaseMouse(1, 0, 10, 10);   // at level 2 nothing happens
        EXPECT_EQ(p.State().ZoomLevel, 2);
        p.picPage1->ReleaseMouse(2, 0, 10, 10);   // the right button does nothing
        EXPECT_EQ(p.State().ZoomLevel, 2);
        // Two steps are needed, from level 2 over 1 to 0; only at 0 is there a second picture.
        p.btnZoomOut->click();
        p.btnZoomOut->click();
        EXPECT_EQ(p.State().ZoomLevel, 0);
        EXPECT_TRUE(p.picPage2->Visible());       // the two pages come back
        // The right picture past the last page stays white.
        p.picPage2->PaintNow();
        const QImage right = p.picPage2->Image();
        ASSERT_FALSE(right.isNull());
        // Page 3 is current and the last, so the right picture has no page to draw. One pixel in
        // seven is sampled each way, and the mask drops the alpha byte so that only the colour
        // counts.
        for (int y = 0; y < right.height(); y += 7)
            for (int x = 0; x < right.width(); x += 7) ASSERT_EQ(right.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
        p.btnClose->click();
    });
}

// A second section of landscape pages shows its pages landscape, each
// page drawn whole at its own size.
TEST_F(PreviewTest, ASectionOfItsOwnPageSizeShowsItsPagesAtThatSize)
{
    rtf::Document d;
    for (const char* text : {"Portrait", "Landscape"}) {
        rtf::Paragraph para;
        para.runs.push_back(rtf::Run{rtf::Run::Text, QString::fromLatin1(text)});
        d.blocks.emplace_back(para);
    }
    rtf::Page landscape;
    landscape.width = 16837;
    landscape.height = 11906;
    // The section begins with the second paragraph, at index 1; the first one keeps the document's
    // own portrait page.
    d.sections.push_back(rtf::Section{1, landscape});
    WriteFile("sections.rtf", rtf::WriteRtf(d));
    Start(Path("sections.rtf"));
    // The steps below turn to page 2, so they make sense only if the section really started a new
    // page.
    ASSERT_EQ(Text().CurrentPages(), 2);
    forms::Script::OnModal([&](QWidget* w) {
        auto* p = qobject_cast<frmPrintPreview*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_LT(p->State().picPage1.width, p->State().picPage1.height);
        p->btnNext->click();
        EXPECT_EQ(p->lblPage->Caption(), "Σελίδα 2 από 2");
        const lexor::PreviewBox box = p->State().picPage1;
        // The sides are now swapped, giving a ratio of about 1.414; the tolerance leaves room for
        // sizes rounded to whole twips.
        EXPECT_NEAR(box.width / box.height, 16837.0 / 11906, 0.01);
        // Drawn whole: white to the picture's right and bottom edges.
        p->picPage1->PaintNow();
        const QImage page = p->picPage1->Image();
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixel(page.width() - 3, page.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
        // The zoom is reckoned from the section's own 16837 x 11906, not from the first page's
        // size.
        EXPECT_EQ(Text().PrintZoom(), lexor::PreviewZoom(box.width, box.height, 16837, 11906));
        p->btnPrevious->click();
        EXPECT_LT(p->State().picPage1.width, p->State().picPage1.height);
        p->btnClose->click();
    });
    Press("PrintPreview");
}

TEST_F(PreviewTest, ZoomMemberIsRestoredAtClosing)
{
    Preview("Alpha\fBeta", [&](frmPrintPreview& p) {
        EXPECT_EQ(p.SavedZoom(), 100);
        // Drawing changes the print zoom of the text control itself, which outlives the window, so
        // the value saved at opening has to be put back on closing.
        p.picPage1->PaintNow();
        EXPECT_NE(Text().PrintZoom(), 100);
        QTest::keyClick(&p, Qt::Key_Escape);      // Escape is Return
        EXPECT_FALSE(p.IsLoaded());
        EXPECT_EQ(Text().PrintZoom(), 100);
    });
    EXPECT_EQ(Text().PrintZoom(), 100);
}

TEST_F(PreviewTest, PrintsTheRangeInCopies)
{
    if (!PreviewHasPdfTools()) GTEST_SKIP() << "pdftotext missing";
    UsePdfPrinter();
    Preview("Alpha\fBeta\fGamma", [&](frmPrintPreview& p) {
        p.picPage1->PaintNow();
        // The scripted answer holds printer, page range and copies, and must be queued before the
        // click that opens the dialog.
        forms::Script::Type(QStringLiteral("Tavlora;2-3;2"));
        p.btnPrint->click();
        // What is recorded is the proposal the dialog opened with, all three pages in one copy,
        // not the answer typed into it.
        EXPECT_EQ(Prompts(forms::Prompt::Printer).back().text, "Tavlora;1-3;1");
        EXPECT_EQ(Text().PrintZoom(), 100);        // restored before printing
        p.btnClose->click();
    });
    const QStringList sheets = PdfPages(Path("printed.pdf"));
    // Two pages in two copies make four sheets, and the copies come out collated: 2, 3, 2, 3.
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_EQ(sheets[0], "Beta");
    EXPECT_EQ(sheets[1], "Gamma");
    EXPECT_EQ(sheets[2], "Beta");
    EXPECT_EQ(sheets[3], "Gamma");
    // The one message says where the print went.
    const auto said = Prompts(forms::Prompt::Message);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.contains(Path("printed.pdf"))) << said[0].text.toStdString();
    EXPECT_EQ(said[0].title, "Κειμενογράφος");
}

// Printed from the preview, each page comes out on a sheet of its own
// size, as the document's print gives it: a Legal page is not cut to the
// printer's usual sheet (its footer is printed), and a landscape section
// gets landscape sheets.
TEST_F(PreviewTest, PrintsEachPageOnASheetOfItsSize)
{
    if (!PreviewHasPdfTools()) GTEST_SKIP() << "pdftotext missing";
    UsePdfPrinter();
    const auto paragraph = [](const QString& text) {
        rtf::Paragraph para;
        para.runs.push_back(rtf::Run{rtf::Run::Text, text});
        return rtf::Block(para);
    };
    rtf::Document d;
    // At 20 twips to a point, 12240 x 20160 is 612 x 1008 points, the Legal sheet checked at the
    // end.
    d.page.width = 12240;
    d.page.height = 20160;
    d.blocks = {paragraph(QStringLiteral("Αρχή")), paragraph(QStringLiteral("Οριζόντια"))};
    // The footer belongs to the document, and the landscape section, which has none of its own,
    // prints it too.
    d.headerFooter[rtf::Footer] = {paragraph(QStringLiteral("Υποσέλιδο"))};
    rtf::Page landscape;
    landscape.width = 16837;
    landscape.height = 11906;
    d.sections.push_back(rtf::Section{1, landscape});
    WriteFile("legal.rtf", rtf::WriteRtf(d));
    Start(Path("legal.rtf"));
    ASSERT_EQ(Text().CurrentPages(), 2);
    forms::Script::OnModal([&](QWidget* w) {
        auto* p = qobject_cast<frmPrintPreview*>(w);
        ASSERT_NE(p, nullptr);
        forms::Script::Type(QStringLiteral("Tavlora;1-2;1"));
        p->btnPrint->click();
        p->btnClose->click();
    });
    Press("PrintPreview");
    const QStringList sheets = PdfPages(Path("printed.pdf"));
    ASSERT_EQ(sheets.size(), 2);
    // The footer stands at the foot of the sheet, so finding its text shows that the page was
    // printed down to its end.
    EXPECT_EQ(sheets[0], QStringLiteral("Αρχή Υποσέλιδο"));
    EXPECT_EQ(sheets[1], QStringLiteral("Οριζόντια Υποσέλιδο"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("2"), Path("printed.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString sizes = QString::fromUtf8(info.readAllStandardOutput());
    // Twips divided by 20: the second sheet is 16837 / 20 = 841.85 by 11906 / 20 = 595.3 points,
    // which pdfinfo's line is expected to give as 842 x 595.
    EXPECT_TRUE(sizes.contains(QRegularExpression(QStringLiteral("Page +1 size: +612 x 1008 pts")))) << sizes.toStdString();
    EXPECT_TRUE(sizes.contains(QRegularExpression(QStringLiteral("Page +2 size: +842 x 595 pts")))) << sizes.toStdString();
}

// The preview's print that cannot write its file tells why in Greek.
TEST_F(PreviewTest, APrintThatCannotWriteItsFileIsToldInGreek)
{
    // UsePdfPrinter has to come first, since it saves a usable output path; the settings written
    // below replace it with one in a folder that the test does not create.
    UsePdfPrinter();
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue("output", Path("missing/printed.pdf"));
    s.WriteSettings(true);
    Preview("Alpha", [&](frmPrintPreview& p) {
        forms::Script::Type(QStringLiteral("Tavlora;all;1"));
        p.btnPrint->click();
        const auto said = Prompts(forms::Prompt::Message);
        ASSERT_EQ(said.size(), 1u);
        // Only the start of the message is compared, up to the path; whatever follows it is left
        // open.
        EXPECT_TRUE(said[0].text.startsWith("Η εκτύπωση δεν έγινε: Δεν γράφτηκε το αρχείο " + Path("missing/printed.pdf")))
            << said[0].text.toStdString();
        p.btnClose->click();
    });
}

TEST_F(PreviewTest, CancelledOrFailingPrintSendsNothing)
{
    UsePdfPrinter();
    Preview("Alpha\fBeta\fGamma", [&](frmPrintPreview& p) {
        forms::Script::Type(QString());            // cancelled: silent
        p.btnPrint->click();
        EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
        EXPECT_FALSE(QFileInfo::exists(Path("printed.pdf")));

        forms::Script::Type(QStringLiteral("Gone;all;1"));   // no such printer
        p.btnPrint->click();
        auto said = Prompts(forms::Prompt::Message);
        // This is the first message of the test, as the cancelled print added none.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].title, "Κειμενογράφος");
        EXPECT_FALSE(QFileInfo::exists(Path("printed.pdf")));

        // With three pages in one copy the refusal comes at the last sheet, after two were
        // accepted, and still no output file may be left.
        print::RefuseSheetForTests(3);             // the third sheet is refused
        forms::Script::Type(QStringLiteral("Tavlora;all;1"));
        p.btnPrint->click();
        // The log runs on through the test: one message for the unknown printer and one for the
        // refused sheet.
        EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 2u);
        EXPECT_FALSE(QFileInfo::exists(Path("printed.pdf")));
        p.btnClose->click();
    });
}

} // namespace
