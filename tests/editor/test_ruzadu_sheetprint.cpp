// The sheet print of the snapshots: the nine pages in each mode, the sizes
// and the placement of each sheet, on the recorded pages of the layout; the
// print window: the snapshots measured into the correction dialog, the
// document made from its answer, the page menu, the printer state in the
// title and the print to the PDF printer.
#include "editor/RuzaduState.h"
#include "editor/sx_Ektypvsh_dhlvshs.h"
#include "editor/sx_dioruosh_ektypvshs.h"
#include "platform/forms/Forms.h"
#include "platform/print/Layout.h"
#include "platform/print/LayoutControl.h"
#include "platform/print/Printers.h"
#include "tests/editor/PrintRowFixture.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using print::Item;
using ruzadu::SnapshotSheetLayout;

// A placeable metafile of width × height twips (1440 units per inch).
QByteArray SheetPrintWmf(int width, int height)
{
    QByteArray b;
    auto word = [&b](uint16_t w) {
        b.append(char(w & 0xFF));
        b.append(char(w >> 8));
    };
    const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(width), uint16_t(height), 1440, 0, 0};
    uint16_t sum = 0;
    for (uint16_t w : head) sum ^= w;
    for (uint16_t w : head) word(w);
    word(sum);
    const uint16_t meta[9] = {1, 9, 0x300, 12, 0, 0, 3, 0, 0};
    for (uint16_t w : meta) word(w);
    word(3), word(0), word(0);
    return b;
}

// The same with one black line across the middle, from left to right.
QByteArray SheetPrintWmfWithLine(int width, int height)
{
    QByteArray b = SheetPrintWmf(width, height);
    b.chop(6);                                 // the end record
    auto word = [&b](uint16_t w) {
        b.append(char(w & 0xFF));
        b.append(char(w >> 8));
    };
    const uint16_t y = uint16_t(height / 2);
    word(5), word(0), word(0x0214), word(y), word(0);                      // move to
    word(5), word(0), word(0x0213), word(y), word(uint16_t(width));        // line to
    word(3), word(0), word(0);
    b[22 + 6] = char(9 + 5 + 5 + 3);           // the metafile's size in words
    b[22 + 12] = char(5);                      // its largest record
    return b;
}

std::vector<Item> SheetPictures(const print::Page& p)
{
    std::vector<Item> out;
    for (const Item& it : p.items)
        if (it.kind == Item::Picture) out.push_back(it);
    return out;
}

class SheetPrintTest : public testsupport::ProgramFolderTest {
protected:
    void Snapshot(int n, int width, int height)
    {
        QFile f(SnapshotSheetLayout::SnapshotPath(dir.path(), QStringLiteral("J1"), n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SheetPrintWmf(width, height));
    }
    QImage Paper() const
    {
        QImage paper(16, 16, QImage::Format_RGB32);
        paper.fill(Qt::white);
        return paper;
    }
    // The pictures of one page of the sheets of a job whose snapshot n (in
    // a folder of its own) is a plan of the given size holding a line, laid
    // out on plain or on millimetre paper.
    std::vector<Item> PlanPictures(int n, int width, int height, bool millimetre, int page)
    {
        QTemporaryDir fresh;
        QFile f(SnapshotSheetLayout::SnapshotPath(fresh.path(), QStringLiteral("J1"), n));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SheetPrintWmfWithLine(width, height));
        f.close();
        print::Layout l;
        SnapshotSheetLayout s(l);
        SnapshotSheetLayout::Choices choices;
        choices.millimetre = millimetre;
        s.LayOut(fresh.path(), QStringLiteral("J1"), choices, Paper());
        EXPECT_EQ(l.PageCount(), 9);
        return page < l.PageCount() ? SheetPictures(l.Pages()[page]) : std::vector<Item>();
    }
};

TEST_F(SheetPrintTest, NinePagesInEveryModeWithThePaperOnTheFloorPlans)
{
    struct Case {
        bool millimetre;
        bool snapshots;
        int picturesPage1;
        int picturesFloorPlan;             // on each of pages 2..9
    };
    const Case cases[] = {
        {false, false, 0, 0},
        {true, false, 0, 1},
        {false, true, 1, 1},
        {true, true, 1, 2},
    };
    for (const Case& c : cases) {
        QTemporaryDir fresh;
        if (c.snapshots)
            for (int n = 1; n <= 9; ++n) {
                QFile f(SnapshotSheetLayout::SnapshotPath(fresh.path(), QStringLiteral("J1"), n));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(SheetPrintWmf(5000, 4000));
            }
        print::Layout l;
        SnapshotSheetLayout s(l);
        SnapshotSheetLayout::Choices choices;
        choices.millimetre = c.millimetre;
        s.LayOut(fresh.path(), QStringLiteral("J1"), choices, Paper());
        ASSERT_EQ(l.PageCount(), 9) << c.millimetre << c.snapshots;
        EXPECT_EQ(int(SheetPictures(l.Pages()[0]).size()), c.picturesPage1);
        for (int p = 1; p < 9; ++p)
            EXPECT_EQ(int(SheetPictures(l.Pages()[p]).size()), c.picturesFloorPlan) << p << c.millimetre;
        EXPECT_FALSE(l.InOverlay());
        EXPECT_FALSE(s.MillimetrePaper);
    }
}

TEST_F(SheetPrintTest, MillimetrePaperWithoutItsPictureLeavesThePagesPlain)
{
    Snapshot(4, 5000, 4000);
    print::Layout layout;
    SnapshotSheetLayout sheet(layout);
    SnapshotSheetLayout::Choices choices;
    choices.millimetre = true;
    sheet.LayOut(dir.path(), QStringLiteral("J1"), choices, QImage());
    ASSERT_EQ(layout.PageCount(), 9);
    EXPECT_EQ(SheetPictures(layout.Pages()[3]).size(), 1u);
    EXPECT_TRUE(layout.Pages()[2].items.empty());
}

// A small plan (an inch across as the snapshot gives it) fitted to an A4
// page is drawn from a picture fine enough for the paper, on plain and on
// millimetre paper alike, not from a screen-sized picture blown up into
// blocks; the picture keeps its own size in inches.
TEST_F(SheetPrintTest, AFittedPlanIsDrawnFineEnoughForThePaper)
{
    for (bool millimetre : {false, true}) {
        const std::vector<Item> pictures = PlanPictures(2, 1440, 1080, millimetre, 1);
        ASSERT_FALSE(pictures.empty());
        const Item& plan = pictures.back();
        ASSERT_GT(plan.rect.width(), 1440 * 5);   // fitted: several times its own inch
        const double dotsPerInch = plan.picture.width() / (plan.rect.width() / 1440.0);
        EXPECT_GE(dotsPerInch, 200) << millimetre;
        EXPECT_NEAR(plan.picture.width() / (plan.picture.dotsPerMeterX() * 0.0254), 1.0, 0.01) << millimetre;
    }
}

// The paper shows around a floor plan's lines: what the snapshot leaves
// empty is clear over the millimetre paper, and white on plain paper.
TEST_F(SheetPrintTest, TheMillimetrePaperShowsAroundAFloorPlan)
{
    for (bool millimetre : {true, false}) {
        const std::vector<Item> pictures = PlanPictures(3, 5000, 4000, millimetre, 2);
        ASSERT_EQ(pictures.size(), millimetre ? 2u : 1u);
        const QImage plan = pictures.back().picture;
        ASSERT_FALSE(plan.isNull());
        EXPECT_EQ(qAlpha(plan.pixel(2, 2)), millimetre ? 0 : 255) << millimetre;
        if (!millimetre) {
            EXPECT_EQ(plan.pixel(2, 2) & 0xFFFFFFu, 0xFFFFFFu);
        }
        // The line is there either way.
        bool line = false;
        const int x = plan.width() / 2;
        for (int y = 0; y < plan.height(); ++y)
            line = line || (qAlpha(plan.pixel(x, y)) == 255 && qGray(plan.pixel(x, y)) < 128);
        EXPECT_TRUE(line) << millimetre;
    }
}

TEST_F(SheetPrintTest, FittedSizes)
{
    struct Case {
        double freeW, freeH, w, h;
        bool zoomOn;
        float zoom;
        const char* size;
    };
    const Case cases[] = {
        {10000, 14000, 5000, 4000, false, 0, "200%"},
        {10000, 14000, 5000, 4000, true, 10, "220%"},
        {10000, 14000, 20000, 4000, false, 0, "50%"},
        {15000, 18000, 10000, 9000, true, 10, "165%"},
        {15000, 18000, 10000, 9000, true, 0, "150%"},
        {0, 18000, 10000, 9000, false, 0, "100%"},
        {15000, -5, 10000, 9000, false, 0, "100%"},
        {15000, 18000, 0, 0, false, 0, "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapshotSheetLayout::FittedSize(c.freeW, c.freeH, c.w, c.h, c.zoomOn, c.zoom),
                  QString::fromLatin1(c.size))
            << c.w << " " << c.zoom;
}

TEST_F(SheetPrintTest, PlacementAndFixedSizeOfEachKindOfSheet)
{
    Snapshot(1, 5000, 4000);
    Snapshot(2, 5000, 4000);
    const double cm1505 = 15.05 * 1440 / 2.54;
    struct Case {
        int pageCode;
        float x, y;
        double left, top;
    };
    const Case cases[] = {
        {20, 0, 0, 400, 200},
        {20, 0, 1, 400, 506.5},
        {20, 1, 0, 682, 200},
        {10, 0, 0, 0, cm1505},
        {10, 0, 1, 0, cm1505 + 280},
        {10, 2, 0, 1290, cm1505},
    };
    for (const Case& c : cases) {
        print::Layout l;
        SnapshotSheetLayout s(l);
        l.StartDoc();
        if (c.pageCode == 10) l.SetCurrentY("15cm");
        s.PrintSnapshotSheet(SnapshotSheetLayout::SnapshotPath(dir.path(), QStringLiteral("J1"), c.pageCode / 10),
                             c.x, c.y, QString(), QString(), 0, c.pageCode);
        const std::vector<Item> pics = SheetPictures(l.Pages().back());
        ASSERT_EQ(pics.size(), 1u) << c.pageCode;
        EXPECT_NEAR(pics[0].rect.left(), c.left, 0.01) << c.pageCode << " " << c.x << " " << c.y;
        EXPECT_NEAR(pics[0].rect.top(), c.top, 0.01) << c.pageCode << " " << c.x << " " << c.y;
    }
    // Fixed sizes in millimetres, 0 × 0 too: that size is passed as it is,
    // and the layout draws the snapshot at its own size rather than not at all.
    for (const auto& [w, h] : {std::pair{"120", "80"}, std::pair{"0", "0"}}) {
        print::Layout l;
        SnapshotSheetLayout s(l);
        s.FixedSize = true;
        l.StartDoc();
        s.PrintSnapshotSheet(SnapshotSheetLayout::SnapshotPath(dir.path(), QStringLiteral("J1"), 2), 0, 0,
                             QString::fromLatin1(w), QString::fromLatin1(h), 0, 20);
        EXPECT_EQ(s.LastWidth, QString::fromLatin1(w) + QStringLiteral("mm"));
        EXPECT_EQ(s.LastHeight, QString::fromLatin1(h) + QStringLiteral("mm"));
        const std::vector<Item> pics = SheetPictures(l.Pages().back());
        ASSERT_EQ(pics.size(), 1u);
        const QImage& own = pics[0].picture;
        const double width = QString::fromLatin1(w).toDouble() == 0
                                 ? own.width() * 1440 / (own.dotsPerMeterX() * 0.0254)
                                 : QString::fromLatin1(w).toDouble() * 1440 / 25.4;
        EXPECT_GT(width, 0);
        EXPECT_NEAR(pics[0].rect.width(), width, 0.01);
    }
}

TEST_F(SheetPrintTest, AMissingSnapshotLeavesItsPageEmpty)
{
    print::Layout layout;
    SnapshotSheetLayout sheet(layout);
    layout.StartDoc();
    sheet.PrintSnapshotSheet(SnapshotSheetLayout::SnapshotPath(dir.path(), QStringLiteral("J1"), 5), 0, 0, {}, {}, 0,
                             50);
    EXPECT_EQ(layout.PageCount(), 2);
    EXPECT_TRUE(layout.Pages().back().items.empty());
    EXPECT_TRUE(sheet.LastWidth.isEmpty());
}

using ruzadu::sx_dioruosh_ektypvshs;
using ruzadu::sx_Ektypvsh_dhlvshs;

class PrintWindowTest : public ruzadutest::PrintRowTest {
protected:
    void SetUp() override
    {
        PrintRowTest::SetUp();
        if (HasFatalFailure()) return;
        ruzadu::State().JobName = QStringLiteral("J1");
        OpenRow();
    }
    void TearDown() override
    {
        printWindow.reset();
        print::SetPrintersForTests(nullptr);
        // The PDF printer's settings go back to its own.
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        s.WriteSettings(false);
        PrintRowTest::TearDown();
    }
    void Snapshot(int n, int width, int height)
    {
        WriteFile(EditorFile(QStringLiteral("J1_%1.wmf").arg(n)), SheetPrintWmf(width, height));
    }
    sx_Ektypvsh_dhlvshs& Run(const std::function<void(sx_dioruosh_ektypvshs&)>& set = {})
    {
        printWindow = std::make_unique<sx_Ektypvsh_dhlvshs>();
        forms::Script::OnModal([&](QWidget* w) {
            auto* d = static_cast<sx_dioruosh_ektypvshs*>(w);
            if (set) set(*d);
            d->Command1[1]->click();
        });
        printWindow->Load();
        return *printWindow;
    }
    static std::vector<print::Item> Pictures(const print::Page& p)
    {
        std::vector<print::Item> out;
        for (const print::Item& it : p.items)
            if (it.kind == print::Item::Picture) out.push_back(it);
        return out;
    }
    std::unique_ptr<sx_Ektypvsh_dhlvshs> printWindow;
};

TEST_F(PrintWindowTest, TheDialogIsMeasuredAndItsAnswerLaysTheSheetsOut)
{
    Snapshot(2, 1000, 500);
    QString measured[4];
    sx_Ektypvsh_dhlvshs& w = Run([&](sx_dioruosh_ektypvshs& d) {
        for (int i = 0; i < 4; ++i) measured[i] = d.Label2[i]->Caption();
        d.dEdit1[1]->SetValue(1);
        d.Text1[3]->SetText(QStringLiteral("1"));
        d.Text2[2]->SetText(QStringLiteral("120"));
        d.Text2[3]->SetText(QStringLiteral("80"));
    });
    // The installation drawing has no snapshot; the ground floor's is 1000 × 500 twips.
    EXPECT_EQ(measured[0], QStringLiteral("0"));
    EXPECT_EQ(measured[1], QStringLiteral("0"));
    EXPECT_EQ(measured[2], QStringLiteral("18"));
    EXPECT_EQ(measured[3], QStringLiteral("9"));
    ASSERT_EQ(w.Tg->PageCount(), 9);
    const std::vector<print::Item> pics = Pictures(w.Tg->Pages()[1]);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_DOUBLE_EQ(pics[0].rect.left(), 400);
    EXPECT_DOUBLE_EQ(pics[0].rect.top(), 506.5);
    EXPECT_NEAR(pics[0].rect.width(), 120 * 1440 / 25.4, 0.01);
    EXPECT_NEAR(pics[0].rect.height(), 80 * 1440 / 25.4, 0.01);
    EXPECT_EQ(w.sel[10]->Caption(), QStringLiteral("Μονογραμμικό"));
    EXPECT_EQ(w.sel[20]->Caption(), QStringLiteral("Ισόγειο"));
    EXPECT_EQ(w.sel[90]->Caption(), QStringLiteral("Διαμέρισμα 7"));
    EXPECT_EQ(w.Dialog(), nullptr);
    // The page menu shows the page of its entry.
    w.sel[30]->trigger();
    EXPECT_EQ(w.Tg->PreviewPage(), 3);
}

TEST_F(PrintWindowTest, MillimetrePaperBehindTheFloorPlansOnly)
{
    QImage paper(16, 16, QImage::Format_RGB32);
    paper.fill(Qt::white);
    ASSERT_TRUE(paper.save(EditorFile(QStringLiteral("milimetre16.bmp")), "BMP"));
    Snapshot(1, 5000, 4000);
    sx_Ektypvsh_dhlvshs& w = Run([](sx_dioruosh_ektypvshs& d) {
        d.Check1[0]->SetValue(1);
        d.dEdit1[0]->SetValue(1);
    });
    ASSERT_EQ(w.Tg->PageCount(), 9);
    EXPECT_EQ(Pictures(w.Tg->Pages()[0]).size(), 1u);
    for (int p = 1; p < 9; ++p) EXPECT_EQ(Pictures(w.Tg->Pages()[p]).size(), 1u) << p;
}

// Files the user brought back from elsewhere (a restored backup, an own
// paper) may carry other letter cases; they are found all the same.
TEST_F(PrintWindowTest, ThePaperAndTheSnapshotsAreFoundWithoutRegardToCase)
{
    struct Case {
        const char* paper;
        const char* snapshot;
    };
    const Case cases[] = {{"milimetre16.bmp", "J1_3.wmf"}, {"MILIMETRE16.BMP", "J1_3.WMF"}, {"Milimetre16.Bmp", "j1_3.wmf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        for (const QString& f : QDir(Editor()).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.wmf")},
                                                         QDir::Files | QDir::CaseSensitive))
            QFile::remove(EditorFile(f));
        for (const QString& f : QDir(Editor()).entryList({QStringLiteral("*.BMP"), QStringLiteral("*.WMF"),
                                                          QStringLiteral("*.Bmp")}, QDir::Files))
            QFile::remove(EditorFile(f));
        QImage paper(16, 16, QImage::Format_RGB32);
        paper.fill(Qt::white);
        ASSERT_TRUE(paper.save(EditorFile(QString::fromLatin1(c.paper)), "BMP"));
        WriteFile(EditorFile(QString::fromLatin1(c.snapshot)), SheetPrintWmf(5000, 4000));
        QString measured;
        sx_Ektypvsh_dhlvshs& w = Run([&](sx_dioruosh_ektypvshs& d) {
            measured = d.Label2[4]->Caption();
            d.Check1[0]->SetValue(1);
        });
        EXPECT_EQ(measured, QStringLiteral("88"));
        ASSERT_EQ(w.Tg->PageCount(), 9);
        // Page 3 holds the paper and the first apartment's snapshot; page 4 the paper alone.
        EXPECT_EQ(Pictures(w.Tg->Pages()[2]).size(), 2u);
        EXPECT_EQ(Pictures(w.Tg->Pages()[3]).size(), 1u);
        EXPECT_TRUE(w.sel[30]->isVisible());
        printWindow.reset();
    }
}

TEST_F(PrintWindowTest, WithoutAPrinterTheTitleWarnsAndPrintingIsOff)
{
    const QStringList none;
    print::SetPrintersForTests(&none);
    sx_Ektypvsh_dhlvshs& w = Run();
    w.RefreshCaption();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)"));
    EXPECT_FALSE(w.ektypvshs[1]->isEnabled());
    EXPECT_FALSE(w.ektypvshs[2]->isEnabled());
    EXPECT_EQ(w.Tg->PageCount(), 9);
    EXPECT_FALSE(w.ektypvshs[6]->isVisible());
}

TEST_F(PrintWindowTest, PrintingToThePdfPrinterWritesNineA4Pages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "no pdfinfo";
    const QStringList pdfOnly{print::PdfPrinterName};
    print::SetPrintersForTests(&pdfOnly);
    Snapshot(3, 5000, 4000);
    sx_Ektypvsh_dhlvshs& w = Run();
    w.RefreshCaption();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  στον  ") + print::PdfPrinterName);
    ASSERT_TRUE(w.ektypvshs[2]->isEnabled());
    // The PDF goes into the test's folder.
    print::PdfPrinterSettings settings;
    settings.Init();
    settings.SetPrinterName(print::PdfPrinterName);
    settings.SetValue(QStringLiteral("Output"), dir.filePath(QStringLiteral("sheets.pdf")));
    settings.WriteSettings(false);
    forms::Script::ClearLog();
    w.ektypvshs[2]->trigger();
    // The user is told where the PDF went.
    ASSERT_FALSE(forms::Script::Log().empty());
    const QString told = forms::Script::Log().back().text;
    const QString pdf = QDir::fromNativeSeparators(told.mid(told.indexOf(QLatin1Char('\n')) + 1));
    EXPECT_EQ(pdf, dir.filePath(QStringLiteral("sheets.pdf")));
    ASSERT_FALSE(pdf.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages: +9\\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size: +59[56](\\.\\d+)? x 84[12]"))))
        << out.toStdString();
}

} // namespace
