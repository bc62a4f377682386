// The printer job of the drawing API layer on the PDF printer (A4, 600 dpi,
// no unprintable margin): the page grid, the device-string modes, the abort
// and the user paper; and the completion of an output size.
#include "tests/control/NavInstance.h"

#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "platform/print/Printers.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const std::string Sep(1, '\1');

struct PageEvents : cModEvents::Events {
    std::vector<int32_t> pages;
    std::function<void(int32_t)> during;
    void PrintingPage(int32_t& lNowPage, int32_t& lMaxPage) override
    {
        pages.push_back(lNowPage);
        EXPECT_GT(lMaxPage, 0);
        if (during)
            during(lNowPage);
    }
};

// pdfinfo's "Pages:" and "Page size:" lines.
struct PdfInfo {
    int pages = 0;
    QString size;
};

PdfInfo ReadPdf(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished();
    PdfInfo info;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            info.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:")))
            info.size = line.mid(10).trimmed();
    }
    return info;
}

struct PrintTest : ::testing::Test {
    NavInstance n;
    PageEvents events;
    QString pdf = n.dir.filePath(QStringLiteral("out.pdf"));
    std::vector<std::pair<int32_t, gdi::HDC>> drawn; // page and DC of every page drawn
    int32_t paper = 9;                               // A4

    PrintTest()
    {
        const QStringList printers{print::PdfPrinterName};
        print::SetPrintersForTests(&printers);
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        s.SetValue(QStringLiteral("output"), pdf);
        s.WriteSettings(true);
        n.in.Events().SetListener(&events);
        n.in.Prop().PrintPaperMarginXY_MM(0);
        n.interp.during = [this](int16_t command) {
            if (command == 31 && n.nav.PrintDevice() != 0)
                drawn.emplace_back(n.in.Dim().PrintingNowPage(), n.nav.PrintDevice());
        };
    }
    ~PrintTest() override
    {
        n.in.Events().SetListener(nullptr);
        print::SetPrintersForTests(nullptr);
    }
    int16_t Print(std::string& name, float unitMM, float x0, float y0, float x1, float y1, int16_t extends = 0,
                  int16_t landscape = 0, int16_t selected = 0)
    {
        return n.nav.PrintToPrinter(name, paper, unitMM, x0, y0, x1, y1, selected, landscape, extends, 0);
    }
    std::vector<int32_t> DrawnPages() const
    {
        std::vector<int32_t> v;
        for (const auto& d : drawn)
            v.push_back(d.first);
        return v;
    }
};

TEST_F(PrintTest, SelectedWithoutSelectionOpensNoPrinter)
{
    std::string name;
    EXPECT_EQ(Print(name, 1, 0, 0, 100, 100, 0, 0, -1), 0);
    EXPECT_TRUE(name.empty()); // the default printer's name was never asked for
    EXPECT_FALSE(n.in.Dim().IsPrinting);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The page grid, counted without printing: the name ends as the count.
TEST_F(PrintTest, PageGridCounts)
{
    struct Case {
        float unitMM, width, height, margin;
        const char* expected;
    } cases[] = {
        {1, 420, 100, 0, "2"}, {1, 420.1f, 100, 0, "3"}, {1, 420, 100, 5, "3"},
        {0, 5000, 3000, 0, "1"}, {1, 210, 297 * 2.5f, 0, "3"},
    };
    for (const Case& c : cases) {
        n.in.Prop().PrintPaperMarginXY_MM(c.margin);
        std::string name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
        EXPECT_EQ(Print(name, c.unitMM, 0, 0, c.width, c.height), -1) << c.width;
        EXPECT_EQ(name, c.expected) << c.width << " margin " << c.margin;
    }
    EXPECT_TRUE(events.pages.empty());
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, MoreThanAThousandPagesAreRefused)
{
    std::string name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    n.in.Dim().PrintingMaxPage = 7;
    EXPECT_EQ(Print(name, 1, 0, 0, 210 * 1001, 100), 0);
    EXPECT_EQ(name, print::PdfPrinterName.toStdString());
    EXPECT_EQ(n.in.Dim().PrintingMaxPage, 0);
    name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 0, 210 * 1000, 100), -1);
    EXPECT_EQ(name, "1000");
}

TEST_F(PrintTest, ExtentsAndZoomWindow)
{
    n.in.Store().SetBounds(0, 420, 0, 100, 0, 0);
    std::string name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 0, 0, 0), -1);
    EXPECT_EQ(name, "2");
    // The zoom window as the view keeps it (widened to the surface's aspect).
    n.in.Store().SetZoomBounds(10, 430.1f, 0, 100, 0);
    float z[4] = {};
    n.in.Store().GetZoomBounds(z[0], z[1], z[2], z[3]);
    name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, z[0], z[2], z[1], z[3]), -1);
    const std::string expected = name;
    name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, -1, -1, -1, -1), -1);
    EXPECT_EQ(name, expected);
    // A window given with min above max is ordered first; a flat one is refused.
    name = "COUNTPAGES:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 420, 100, 0, 0), -1);
    EXPECT_EQ(name, "2");
    name = print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 5, 10, 5), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, PageRangeDrawsOnlyItsPages)
{
    // 2 x 2 pages; " 2.5" reads 2 (halves to even), "&H3" reads 3.
    std::string name = "PRINT:" + Sep + print::PdfPrinterName.toStdString() + Sep + " 2.5" + Sep + "&H3" + Sep;
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 594), -1);
    EXPECT_EQ(name, print::PdfPrinterName.toStdString());
    EXPECT_EQ(events.pages, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(DrawnPages(), (std::vector<int32_t>{2, 3}));
    const PdfInfo info = ReadPdf(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_TRUE(info.size.startsWith(QLatin1String("595 x 842"))) << info.size.toStdString();
    EXPECT_FALSE(n.in.Dim().IsPrinting);
    EXPECT_EQ(n.nav.hPrinterDC(), 0);
}

// A range that holds no page of the grid would print nothing and answer
// that it printed: it is refused before the document starts.
TEST_F(PrintTest, APageRangeOutsideTheGridPrintsNothingAndFails)
{
    // 2 x 2 pages.
    for (const std::string& range : {"3" + Sep + "2", "5" + Sep + "9", "-3" + Sep + "-1"}) {
        std::string name = "PRINT:" + Sep + print::PdfPrinterName.toStdString() + Sep + range;
        EXPECT_EQ(Print(name, 1, 0, 0, 420, 594), 0) << range;
        EXPECT_TRUE(events.pages.empty()) << range;
        EXPECT_TRUE(drawn.empty()) << range;
        EXPECT_FALSE(QFile::exists(pdf)) << range;
        EXPECT_FALSE(n.in.Dim().IsPrinting);
        EXPECT_EQ(n.nav.hPrinterDC(), 0);
    }
}

TEST_F(PrintTest, WholeJobAndUserPaper)
{
    std::string name = print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 100), -1);
    EXPECT_EQ(DrawnPages(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ReadPdf(pdf).pages, 2);
    QFile::remove(pdf);

    // The user paper's X is its width: 300 x 200 mm in portrait.
    paper = 256;
    n.in.Prop().PrintPaperX_MM(300);
    n.in.Prop().PrintPaperY_MM(200);
    drawn.clear();
    EXPECT_EQ(Print(name, 1, 0, 0, 300, 200), -1);
    EXPECT_EQ(DrawnPages(), (std::vector<int32_t>{1}));
    const PdfInfo info = ReadPdf(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_TRUE(info.size.startsWith(QLatin1String("850 x 567"))) << info.size.toStdString();
}

// Every paper code prints on the paper the paper table gives it, also
// where the print system's own idea of a code differs or it knows none.
TEST_F(PrintTest, PaperCodesPrintOnTheirTablesPaper)
{
    struct Case {
        int32_t code;
        double widthMM, heightMM;
    } cases[] = {
        {9, 210, 297},     {8, 297, 420},     {66, 420, 594},  {271, 594, 841}, {272, 841, 1189},
        {7, 190.5, 266.7}, {12, 250, 354},    {14, 215.9, 330.2}, {15, 215, 275}, {24, 431, 558},
        {28, 324, 458},    {30, 162, 229},    {4, 431.8, 279.4},
    };
    for (const Case& c : cases) {
        QFile::remove(pdf);
        paper = c.code;
        std::string name = print::PdfPrinterName.toStdString();
        EXPECT_EQ(Print(name, 0, 0, 0, 100, 100), -1) << c.code;
        const QStringList size = ReadPdf(pdf).size.split(QLatin1Char(' '));
        ASSERT_GE(size.size(), 3) << c.code;
        // Within a millimetre: a named paper keeps the print system's points.
        EXPECT_NEAR(size[0].toDouble(), c.widthMM * 72 / 25.4, 72 / 25.4) << c.code;
        EXPECT_NEAR(size[2].toDouble(), c.heightMM * 72 / 25.4, 72 / 25.4) << c.code;
    }
}

TEST_F(PrintTest, ImageModeDrawsIntoTheContainersDCs)
{
    const gdi::HDC a = gdi::CreateImageDC(100, 100), b = gdi::CreateImageDC(100, 100);
    std::string name = "PRINTIMAGE:" + Sep + print::PdfPrinterName.toStdString() + Sep + "100" + Sep + "100" + Sep
                       + std::to_string(a) + Sep + std::to_string(b);
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 594), -1);
    EXPECT_EQ(events.pages, (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], std::make_pair(int32_t(1), a));
    EXPECT_EQ(drawn[1], std::make_pair(int32_t(2), b));
    EXPECT_FALSE(QFile::exists(pdf));
    gdi::DeleteDC(a);
    gdi::DeleteDC(b);
}

TEST_F(PrintTest, UnknownCommandWordNamesNoPrinter)
{
    std::string name = "XX:" + Sep + print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 100), 0);
    EXPECT_TRUE(events.pages.empty());
}

TEST_F(PrintTest, AbortInsidePageEventDiscardsTheJob)
{
    events.during = [this](int32_t page) {
        if (page == 2) {
            EXPECT_EQ(n.nav.AbortPrinting(), -1);
        }
    };
    std::string name = print::PdfPrinterName.toStdString();
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 594), 0);
    EXPECT_EQ(events.pages, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(DrawnPages(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(n.in.Dim().IsPrinting);
    EXPECT_EQ(n.nav.hPrinterDC(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(n.nav.AbortPrinting(), 0);
}

// A PDF that cannot be written is never a print that succeeded: neither
// a folder that is missing from the start nor one that goes away while
// the pages are printed (before the first page or after it).
TEST_F(PrintTest, AFileThatCannotBeWrittenFailsThePrint)
{
    const QString folder = n.dir.filePath(QStringLiteral("gone"));
    const QString target = folder + QStringLiteral("/out.pdf");
    print::PdfPrinterSettings s;
    s.Init();
    s.SetPrinterName(print::PdfPrinterName);
    s.SetValue(QStringLiteral("output"), target);
    s.WriteSettings(true);
    for (const int32_t goneAt : {0, 1, 2}) {
        if (goneAt != 0) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        events.during = [&](int32_t page) {
            if (page == goneAt)
                QDir(folder).removeRecursively();
        };
        std::string name = print::PdfPrinterName.toStdString();
        EXPECT_EQ(Print(name, 1, 0, 0, 420, 100), 0) << goneAt;
        EXPECT_FALSE(QFile::exists(target)) << goneAt;
        EXPECT_FALSE(n.in.Dim().IsPrinting);
        EXPECT_EQ(n.nav.hPrinterDC(), 0);
    }
}

// A disk that fills while the document is written (here: the first
// hundred bytes) cuts the PDF short; such a print is no print, and no cut
// file is left under the name asked for or any other.
TEST_F(PrintTest, ADiskThatFillsFailsThePrintAndLeavesNoFile)
{
    std::string name = print::PdfPrinterName.toStdString();
    {
        testsupport::FileSizeLimit full(100);
        EXPECT_EQ(Print(name, 1, 0, 0, 420, 100), 0);
    }
    EXPECT_EQ(DrawnPages(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(QDir(n.dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_FALSE(n.in.Dim().IsPrinting);
    EXPECT_EQ(n.nav.hPrinterDC(), 0);
    // With room again the same print is whole.
    EXPECT_EQ(Print(name, 1, 0, 0, 420, 100), -1);
    EXPECT_EQ(ReadPdf(pdf).pages, 2);
}

TEST_F(PrintTest, DefaultPrinterNameIsWrittenBack)
{
    std::string name;
    EXPECT_EQ(Print(name, 0, 0, 0, 100, 100), -1);
    EXPECT_EQ(name, print::PdfPrinterName.toStdString());
    EXPECT_EQ(ReadPdf(pdf).pages, 1);
}

TEST(CheckWidthAndHeight, CompletesFromTheExtents)
{
    NavInstance n;
    n.in.Store().SetBounds(0, 200, 0, 100, 0, 0);
    struct Case {
        int32_t w, h, ew, eh;
    } cases[] = {{100, 0, 100, 50}, {0, 60, 120, 60}, {0, 0, 0, 0}, {30, 40, 30, 40}};
    for (const Case& c : cases) {
        int32_t w = c.w, h = c.h;
        n.nav.CheckWidthAndHeight(w, h);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
    NavInstance empty; // extents of zero size count as 1 x 1
    int32_t w = 0, h = 80;
    empty.nav.CheckWidthAndHeight(w, h);
    EXPECT_EQ(w, 80);
}

// A completed size past the whole numbers a Long holds is no size: the
// missing one stays 0, and the output asked for it refuses a zero size.
TEST(CheckWidthAndHeight, ASizePastTheLongRangeStaysMissing)
{
    struct Case {
        float x1, y1;
        int32_t w, h;
    } cases[] = {{200, 100, 0, 2147483647}, {1, 200, 2147483647, 0}, {1e30f, 1, 0, 1000000000},
                 {1, 1e-30f, 0, 5}};
    for (const Case& c : cases) {
        NavInstance n;
        n.in.Store().SetBounds(0, c.x1, 0, c.y1, 0, 0);
        int32_t w = c.w, h = c.h;
        n.nav.CheckWidthAndHeight(w, h);
        EXPECT_EQ(w, c.w) << c.x1 << " " << c.y1;
        EXPECT_EQ(h, c.h) << c.x1 << " " << c.y1;
    }
}

} // namespace
