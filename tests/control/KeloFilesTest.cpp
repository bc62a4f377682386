// The file outputs of the drawing API layer: SVG and SWF through writers
// put in by the tests, plot files and DXF through the interpreter's
// commands, and the old file kept when a writer fails.
#include "tests/control/NavInstance.h"

#include "control/common/cDrawing2Swf.h"
#include "control/common/cSVG.h"
#include "control/common/LibFileIO.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloProp.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Shared between a test and the writer it puts in. The factory hands the writer over as a
// unique_ptr, so what it was called with is kept here, in the fixture, where the test can still
// read it after the output call.
struct Opened {
    std::string file;
    float w = 0, h = 0;
    int32_t frameRate = 0;
    // Set to false before the call, it makes Close answer false without touching the disk, since
    // the flag is tested before the file is opened.
    bool writes = true; // the writer succeeds
};

struct SvgWriter : cSVG {
    Opened& o;
    explicit SvgWriter(Opened& opened) : o(opened) {}
    // Only notes the call. The file appears in CloseSVG, so an output that stops between the two
    // leaves nothing on disk from this writer.
    bool OpenSVG(const std::string& file, float WidthCm, float HeightCm, float, float, float, float) override
    {
        o.file = file, o.w = WidthCm, o.h = HeightCm;
        return true;
    }
    bool CloseSVG() override
    {
        QFile f(QString::fromStdString(o.file));
        // The order of the conditions matters: opening with WriteOnly would already create or
        // empty the file, so a failing writer must stop before it. 6 is the length of "<svg/>", so
        // a short write counts as failure too.
        return o.writes && f.open(QIODevice::WriteOnly) && f.write("<svg/>") == 6;
    }
};

struct SwfWriter : cDrawing2Swf {
    Opened& o;
    explicit SwfWriter(Opened& opened) : o(opened) {}
    // The rate is noted as it arrives, which lets a test compare what the writer got with what the
    // caller's variable holds afterwards. The whole-number sizes become floats so that one record
    // serves both writers.
    bool OpenSWF(std::string& file, int32_t w, int32_t h, float, float, float, float, int32_t&, int32_t& rate,
                 int16_t&) override
    {
        o.file = file, o.w = float(w), o.h = float(h), o.frameRate = rate;
        return true;
    }
    bool CloseSWF() override
    {
        QFile f(QString::fromStdString(o.file));
        return o.writes && f.open(QIODevice::WriteOnly) && f.write("FWS") == 3;
    }
};

// A file that cannot be opened reads as empty, so a match with non-empty bytes also proves that
// the file is there.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion leaves only this helper, not the calling test. The file is closed at the end of
// the scope, so the bytes can be read back as soon as the call returns.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct FilesTest : ::testing::Test {
    NavInstance n;
    Opened opened;
    std::vector<int16_t> commands;
    // Hook of the single test, called for the commands that the list leaves out as well. In the
    // plot and DXF tests it plays the part of the code that writes the file.
    std::function<void(int16_t)> during;

    FilesTest()
    {
        cSVG::Make() = [this] { return std::make_unique<SvgWriter>(opened); };
        cDrawing2Swf::Make() = [this] { return std::make_unique<SwfWriter>(opened); };
        n.in.Store().SetBounds(0, 200, 0, 100, 0, 0);
        n.interp.during = [this](int16_t c) {
            // These three numbers are kept out of the list so that a test can compare by position,
            // as the DXF test does with its first two commands.
            if (c != 0 && c != 201 && c != 31)
                commands.push_back(c);
            if (during)
                during(c);
        };
    }
    ~FilesTest() override
    {
        // The factories outlive the fixture while their lambdas hold its address. Left in place, a
        // later output in another test would write through a fixture that is gone.
        cSVG::Make() = nullptr;
        cDrawing2Swf::Make() = nullptr;
    }
    QString Path(const char* name) const { return n.dir.filePath(QString::fromLatin1(name)); }
    // Used to show that an output leaves no temporary or half-written file beside the expected
    // ones.
    int Files() const { return int(QDir(n.dir.path()).entryList(QDir::Files).size()); }
};

TEST_F(FilesTest, SvgSizeCompletedFromTheWindow)
{
    std::string file = Path("a.svg").toStdString();
    int16_t sel = 0;
    float x0 = 0, y0 = 0, x1 = 40, y1 = 20;
    // The missing height follows from the proportions of the window: 10 wide over 40 by 20 gives
    // 10 * 20 / 40 = 5. Success is -1 here and failure 0.
    EXPECT_EQ(n.nav.PrintToSVG(file, 10, 0, sel, x0, y0, x1, y1), -1);
    EXPECT_EQ(opened.w, 10.0f);
    EXPECT_EQ(opened.h, 5.0f);
    EXPECT_EQ(Read(Path("a.svg")), QByteArray("<svg/>"));
    EXPECT_FALSE(n.in.Dim().WriteToSVG);
    EXPECT_FALSE(n.in.Dim().IsPrinting);
    EXPECT_FALSE(n.in.Store().HasSelectStr());
    // Width 0 and a window of zero height: no usable width.
    x0 = 0, y0 = 5, x1 = 40, y1 = 5;
    // The width would have to be 3 * 40 / 0, which has no value, so the call must answer 0.
    EXPECT_EQ(n.nav.PrintToSVG(file, 0, 3, sel, x0, y0, x1, y1), 0);
}

TEST_F(FilesTest, FailingWritersKeepTheOldFile)
{
    opened.writes = false;
    Write(Path("a.svg"), "old svg");
    Write(Path("a.swf"), "old swf");
    std::string svg = Path("a.svg").toStdString(), swf = Path("a.swf").toStdString();
    int16_t sel = 0, alpha = 0;
    int32_t rate = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(n.nav.PrintToSVG(svg, 10, 10, sel, x0, y0, x1, y1), 0);
    EXPECT_EQ(n.nav.PrintToSWF(swf, 100, 100, rate, sel, x0, y0, x1, y1, alpha), 0);
    EXPECT_EQ(Read(Path("a.svg")), QByteArray("old svg"));
    EXPECT_EQ(Read(Path("a.swf")), QByteArray("old swf"));
    EXPECT_EQ(Files(), 2);
    // Without a writer of their own the outputs answer False.
    cSVG::Make() = nullptr;
    cDrawing2Swf::Make() = nullptr;
    EXPECT_EQ(n.nav.PrintToSVG(svg, 10, 10, sel, x0, y0, x1, y1), 0);
    EXPECT_EQ(Files(), 2);
}

TEST_F(FilesTest, SwfFrameRateZeroIsTwenty)
{
    std::string file = Path("a.swf").toStdString();
    int16_t sel = 0, alpha = 0;
    int32_t rate = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The rate goes in as 0 and comes back settled, so the caller's variable and the writer must
    // agree on 20.
    EXPECT_EQ(n.nav.PrintToSWF(file, 100, 50, rate, sel, x0, y0, x1, y1, alpha), -1);
    EXPECT_EQ(rate, 20);
    EXPECT_EQ(opened.frameRate, 20);
    EXPECT_EQ(Read(Path("a.swf")), QByteArray("FWS"));
    EXPECT_FALSE(n.in.Dim().WriteToSWF);
}

TEST_F(FilesTest, PlotFileGetsThePaperOfTheWindow)
{
    // These differ from the paper the window asks for, 100 by 50 with margin 0, so a setting that
    // is not put back shows.
    n.in.Prop().PrintPaperX_MM(210);
    n.in.Prop().PrintPaperY_MM(297);
    n.in.Prop().PrintPaperMarginXY_MM(5);
    float paper[3] = {};
    // The hook looks at the settings in the middle of PrintToFile, at the plot command. That is
    // the moment to see them, since they are expected to be back to the old values when the call
    // returns.
    during = [&](int16_t c) {
        if (c != 123)
            return;
        paper[0] = n.in.Prop().PrintPaperX_MM();
        paper[1] = n.in.Prop().PrintPaperY_MM();
        paper[2] = n.in.Prop().PrintPaperMarginXY_MM();
        EXPECT_TRUE(n.in.Dim().OldVectors);
        Write(QString::fromStdString(n.in.Dim().sPlotFile), "IN;");
    };
    std::string file = Path("a.plt").toStdString(), type = "plt";
    float x0 = 10, y0 = 10, x1 = 110, y1 = 60;
    EXPECT_EQ(n.nav.PrintToFile(file, type, x0, y0, x1, y1), -1);
    // The window from (10, 10) to (110, 60) is 110 - 10 = 100 wide and 60 - 10 = 50 high.
    EXPECT_EQ(std::vector<float>(paper, paper + 3), (std::vector<float>{100, 50, 0}));
    EXPECT_EQ(n.in.Prop().PrintPaperX_MM(), 210.0f);
    EXPECT_EQ(n.in.Prop().PrintPaperY_MM(), 297.0f);
    EXPECT_EQ(n.in.Prop().PrintPaperMarginXY_MM(), 5.0f);
    EXPECT_EQ(Read(Path("a.plt")), QByteArray("IN;"));
    EXPECT_FALSE(n.in.Dim().OldVectors);
    EXPECT_TRUE(n.in.Dim().sPlotFile.empty());
    EXPECT_EQ(n.in.Prop().AutoRedraw(), -1);

    commands.clear();
    std::string other = Path("b.xyz").toStdString(), xyz = "xyz";
    EXPECT_EQ(n.nav.PrintToFile(other, xyz, x0, y0, x1, y1), 0);
    // An unknown type must be refused before the plot or the picture command runs, and a.plt must
    // remain the one file.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 123) + std::count(commands.begin(), commands.end(), 124),
              0);
    EXPECT_EQ(Files(), 1);
}

// A plot or picture file whose write fails (a full disk) ends by the
// writer's error: the old file stays, and the paper, the vectors, the plot
// file's name and the redraw are put back as after a plot that succeeded.
TEST_F(FilesTest, APlotFileThatFailsWhileWritingPutsTheSettingsBack)
{
    const struct {
        const char* type;
        int16_t command;
    } cases[] = {{"plt", 123}, {"pic", 124}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        n.in.Prop().PrintPaperX_MM(210);
        n.in.Prop().PrintPaperY_MM(297);
        n.in.Prop().PrintPaperMarginXY_MM(5);
        const QString path = Path("old.") + QString::fromLatin1(c.type);
        Write(path, "OLD");
        during = [&](int16_t command) {
            if (command != c.command)
                return;
            // Leaves half a file behind before the error. As the old file must still read "OLD"
            // afterwards, the name in sPlotFile cannot be the target itself, and the count of one
            // file shows that the half file was removed.
            Write(QString::fromStdString(n.in.Dim().sPlotFile), "IN;PU");
            throw LibFileIO::FileError("write failed: No space left on device");
        };
        std::string file = path.toStdString(), type = c.type;
        float x0 = 10, y0 = 10, x1 = 110, y1 = 60;
        EXPECT_THROW(n.nav.PrintToFile(file, type, x0, y0, x1, y1), LibFileIO::FileError);
        // The hook throws, so it is taken out before anything else can reach it.
        during = nullptr;
        EXPECT_EQ(Read(path), QByteArray("OLD"));
        EXPECT_EQ(Files(), 1);
        EXPECT_EQ(n.in.Prop().PrintPaperX_MM(), 210.0f);
        EXPECT_EQ(n.in.Prop().PrintPaperY_MM(), 297.0f);
        EXPECT_EQ(n.in.Prop().PrintPaperMarginXY_MM(), 5.0f);
        EXPECT_FALSE(n.in.Dim().OldVectors);
        EXPECT_TRUE(n.in.Dim().sPlotFile.empty());
        EXPECT_EQ(n.in.Prop().AutoRedraw(), -1);
        // The next type starts with an empty folder, or its count of files would be 2.
        QFile::remove(path);
    }
}

TEST_F(FilesTest, DxfOfTheWholeDrawing)
{
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    // Read before the output to know the expected base point: the caller's offsets are added to
    // the lower corner of the bounds, so x becomes x0 + 5.
    n.in.Store().GetSelectBounds(x0, y0, z0, x1, y1, z1);
    std::string seen;
    float base[3] = {};
    during = [&](int16_t c) {
        if (c != 102)
            return;
        // The output data are there while the command runs and must be dropped by the time the
        // call returns, so they are fetched here.
        n.in.Direct().Get_DxfOutData(seen, base[0], base[1], base[2]);
        Write(QString::fromStdString(seen), "0\nEOF\n");
    };
    std::string file = Path("a.dxf").toStdString();
    int16_t sel = 0, type = 0;
    float bx = 5, by = 6, bz = 7;
    EXPECT_EQ(n.nav.PrintToDXF(file, sel, bx, by, bz, type), -1);
    // Stops the test before the two index accesses below if fewer commands came.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], 85);
    EXPECT_EQ(commands[1], 102);
    EXPECT_EQ(std::vector<float>(base, base + 3), (std::vector<float>{x0 + 5, y0 + 6, z0 + 7}));
    EXPECT_EQ(Read(Path("a.dxf")), QByteArray("0\nEOF\n"));
    EXPECT_FALSE(n.in.Direct().Has_DxfOutData());

    // A writer that writes nothing: the old file stays, nothing beside it.
    during = nullptr;
    EXPECT_EQ(n.nav.PrintToDXF(file, sel, bx, by, bz, type), 0);
    EXPECT_EQ(Read(Path("a.dxf")), QByteArray("0\nEOF\n"));
    EXPECT_EQ(Files(), 1);
}

// A base offset that is no number would give the file a base point of no
// number, which readers refuse: the output is refused before it starts, the
// selection and the old file as they were.
TEST_F(FilesTest, DxfWithABaseOffsetOfNoNumberIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y, z;
    } cases[] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}};
    Write(Path("a.dxf"), "OLD");
    std::string file = Path("a.dxf").toStdString();
    during = [&](int16_t c) {
        // Answers both commands by writing a file, so a call that was not refused would show in
        // the bytes or the file count and not just in the list of commands.
        if (c != 102 && c != 215)
            return;
        std::string seen;
        float base[3] = {};
        n.in.Direct().Get_DxfOutData(seen, base[0], base[1], base[2]);
        Write(QString::fromStdString(seen), "0\nEOF\n");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z));
        for (int16_t type : {int16_t(0), int16_t(1)}) {
            commands.clear();
            int16_t sel = 0;
            float bx = c.x, by = c.y, bz = c.z;
            EXPECT_EQ(n.nav.PrintToDXF(file, sel, bx, by, bz, type), 0);
            // No command at all may have run, which also rules out one that changes the selection
            // before the output.
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ(Read(Path("a.dxf")), QByteArray("OLD"));
            EXPECT_EQ(Files(), 1);
        }
    }
}

} // namespace
