// The plot, print and picture output commands and help with the outside
// lists over a started control with its interpreter: the outside tools
// record what they are asked, write the plot file and leave the hand-back
// files the test gives them.
#include "AttachedLb1Calls.h"
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cDirect.h"
#include "control/interp/InterpLb1Calls.h"
#include "platform/win32/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The outside tools with the plot and the help programs recorded.
struct OutputTools : AttachedLb1Calls {
    using AttachedLb1Calls::AttachedLb1Calls;

    std::vector<std::string> calls;
    struct Check {
        int16_t energty = 0, noCheck = 0;
        bool operator==(const Check&) const = default;
    };
    std::vector<Check> checks;
    int16_t checkAnswer = 1;
    void CheckOverPltFiles(std::string&, int16_t& boxans, int16_t energty, int16_t noCheck) override
    {
        calls.push_back("CheckOverPltFiles");
        checks.push_back({energty, noCheck});
        boxans = checkAnswer;
    }
    // The plot writes a few bytes into the plot file the host named.
    void PlotExec(int16_t& ern) override
    {
        calls.push_back("PlotExec");
        ern = 0;
        const std::string file = NeedPart(parts.KeloDim).sPlotFile;
        if (!file.empty())
            std::ofstream(file, std::ios::binary) << "IN;PU0,0;";
    }
    // The help and tools programs: what they were run with, and what the
    // test has them leave.
    struct Run {
        int16_t tools = 0, eidos = 0;
        std::string Fwhat;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    std::function<void()> during;
    void ExecHelp(int16_t Tools, int16_t& eidos, const std::string&, const std::string& Fwhat) override
    {
        runs.push_back({Tools, eidos, Fwhat});
        if (during)
            during();
    }
};

struct OutputControl : InterpControl {
    OutputTools tools{In().Parts()};
    OutputControl()
    {
        Steps().runExchange = true;
        float z1 = 0, z2 = 0, x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        cKelo::Pen pen;
        k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
        // The view of the whole drawing, as the first step after the start
        // left it.
        State().energbuf = Queue({50});
        Step();
        tools.calls.clear();
    }
    void Run(int16_t action)
    {
        State().energbuf = Queue({action});
        Step();
    }
    cDirect& Direct() { return NeedPart(In().Parts().Direct); }
    cModLb1& Lb1() { return NeedPart(In().Parts().ModLb1); }
    // The plot window the label lines were prepared for.
    std::vector<float> TextArea()
    {
        const cModLb1::PlotState& p = Lb1().Plot;
        return {p.WindowX1, p.WindowY1, p.WindowX2, p.WindowY2};
    }
    std::vector<float> View() { return {Store().zx1, Store().zy1, Store().zx2, Store().zy2}; }
    std::string Work(const char* name) { return Dim().sWorkDir() + name; }
};

std::string OutputBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(InterpOutput, TheHostsAreaIsWrittenInTheSameStepWithoutAQuestion)
{
    OutputControl c;
    c.Direct().Set_AreaData(40, 30, 10, 5);
    c.Run(124);
    EXPECT_EQ(c.tools.checks, (std::vector<OutputTools::Check>{{124, 1}}));
    EXPECT_EQ(c.tools.calls, (std::vector<std::string>{"CheckOverPltFiles", "PlotExec"}));
    EXPECT_EQ(c.Lb1().Plot.PlotAll, 1);
    EXPECT_EQ(c.TextArea(), (std::vector<float>{40, 30, 10, 5}));
    EXPECT_EQ(c.In().Commands().PrintFileNumber(), 0);
    EXPECT_EQ(c.In().Commands().PlotClip, (cModKelo::PlotClipWindow{1, 10, 5, 40, 30}));
    EXPECT_FALSE(c.Direct().Has_AreaData());
    EXPECT_EQ(c.State().PlotOn, 0);
    EXPECT_EQ(c.State().PlotPending, 0);
    EXPECT_EQ(c.Store().ZoomStackIdx, 1);
}

TEST(InterpOutput, PrintAllWritesTheFirstViewOrRunsAllFirst)
{
    struct Case {
        bool zoomed;
    } cases[] = {{false}, {true}};
    for (const Case& k : cases) {
        OutputControl c;
        c.Lb1().Plot.PlotAll = 1;
        const std::vector<float> all = c.View();
        if (k.zoomed) {
            c.Store().zx1 = 10, c.Store().zy1 = 10, c.Store().zx2 = 20, c.Store().zy2 = 20;
            c.Store().ZoomStackIdx = 2;
        }
        c.Steps().StandInCalls.clear();
        c.Run(81);
        EXPECT_EQ(c.tools.calls, (std::vector<std::string>{"CheckOverPltFiles", "PlotExec"})) << k.zoomed;
        EXPECT_EQ(c.In().Commands().PrintFileNumber(), 0);
        EXPECT_EQ(c.tools.checks, (std::vector<OutputTools::Check>{{81, 0}}));
        // The first view stays; a zoomed one went back to the whole
        // drawing (the window emptied, the walk fits it to the limits).
        EXPECT_EQ(c.View(), k.zoomed ? std::vector<float>(4, 0.0f) : all) << k.zoomed;
        EXPECT_EQ(c.Store().ZoomStackIdx, 1);
        // All (3) ran only for the zoomed view.
        const auto views = std::count(c.Steps().StandInCalls.begin(), c.Steps().StandInCalls.end(),
                                      KeloActionInterpreter::StandInCall{"ViewCommands", 3});
        EXPECT_EQ(views, k.zoomed ? 1 : 0);
    }
}

TEST(InterpOutput, WithoutPrintAllAWindowIsDraggedAndARefusalOpensNothing)
{
    OutputControl c;
    c.Run(126);
    EXPECT_EQ(c.tools.calls, std::vector<std::string>{"CheckOverPltFiles"});
    EXPECT_EQ(c.State().zoomon, 2);
    EXPECT_EQ(c.State().PlotPending, 1);
    EXPECT_EQ(c.State().PlotOn, 1);
    // A cancel before the window closes the unfinished plot.
    c.Run(1);
    EXPECT_EQ(c.State().PlotOn, 0);

    for (int16_t action : {81, 123, 124, 125, 126, 143, 150, 151}) {
        c.tools.calls.clear();
        c.tools.checkAnswer = 0;
        c.Run(action);
        EXPECT_EQ(c.tools.calls, std::vector<std::string>{"CheckOverPltFiles"}) << action;
        EXPECT_EQ(c.State().PlotOn, 0) << action;
        EXPECT_EQ(c.State().zoomon, 0) << action;
    }
}

TEST(InterpOutput, PlotFileOfTheControlRunsPltOutWithTheHostsArea)
{
    OutputControl c;
    const std::string plt = c.data.filePath("a.plt").toStdString();
    float x0 = 10, y0 = 10, x1 = 60, y1 = 40;
    EXPECT_TRUE(c.k.PrintToPLT(plt, x0, y0, x1, y1));
    EXPECT_EQ(c.tools.checks, (std::vector<OutputTools::Check>{{123, 1}}));
    EXPECT_EQ(c.TextArea(), (std::vector<float>{10, 10, 60, 40}));
    EXPECT_EQ(OutputBytes(plt), "IN;PU0,0;");
    // A plot that writes nothing keeps the old file.
    c.tools.checkAnswer = 0;
    EXPECT_FALSE(c.k.PrintToPLT(plt, x0, y0, x1, y1));
    EXPECT_EQ(OutputBytes(plt), "IN;PU0,0;");
}

TEST(InterpHelp, ModesOfTheHelpAndListPrograms)
{
    OutputControl c;
    const struct {
        int16_t action, mode;
    } cases[] = {{92, 1}, {131, 2}, {132, 3}, {133, 4}, {139, 5}, {144, 7}};
    for (const auto& k : cases) {
        c.tools.runs.clear();
        c.State().Fwhat = "line";
        c.Run(k.action);
        EXPECT_EQ(c.tools.runs, (std::vector<OutputTools::Run>{{0, k.mode, "line"}})) << k.action;
        EXPECT_EQ(c.State().Fwhat, "") << k.action;
        EXPECT_EQ(c.State().energbuf, "") << k.action;
    }
    // Without its help file Help redraws; the table is there again.
    c.Steps().redrawDrawchange.clear();
    c.Run(92);
    EXPECT_EQ(c.Steps().redrawDrawchange, std::vector<int16_t>{1});
    EXPECT_GT(c.State().maxkvd, 0);
    EXPECT_EQ(c.State().sxdk.UBound(), c.State().maxkvd);
}

TEST(InterpHelp, TheHelpFileOfTheLanguageOpensAndNothingElse)
{
    OutputControl c;
    const fs::path options = fs::path(c.data.path().toStdString()) / "opt";
    fs::create_directories(options);
    c.Dim().sDirOpt(options.string());
    int16_t n = 0;
    PrgRest::GetCountryNumber(n, c.In().klIndex());
    const std::string help = (options / ("help" + std::to_string(n) + ".hlp")).string();
    std::ofstream(help) << "help";
    std::vector<QString> opened;
    bool opens = true;
    win32::SetOpenDocumentHandlerForTests([&](const QString& target) {
        opened.push_back(target);
        return opens;
    });
    c.Steps().redrawDrawchange.clear();
    c.Run(92);
    EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(help)});
    EXPECT_TRUE(c.tools.runs.empty());
    EXPECT_TRUE(c.Steps().redrawDrawchange.empty());
    // A file the desktop cannot open: the help program takes its place.
    opens = false;
    c.Run(92);
    EXPECT_EQ(c.tools.runs, (std::vector<OutputTools::Run>{{0, 1, ""}}));
    EXPECT_EQ(c.Steps().redrawDrawchange, std::vector<int16_t>{1});
    win32::SetOpenDocumentHandlerForTests(nullptr);
}

TEST(InterpHelp, TheCommandFileQueuesAKnownCommandAndIsDeleted)
{
    OutputControl c;
    const std::string command = c.Work("command.tmp");
    struct Case {
        std::string content;
        std::string queued;
    } cases[] = {{"\"Line\"\r\n", LibMath::IntToBin2(5)}, {"Line  ,x\r\n", LibMath::IntToBin2(5)},
                 {"\"NoSuchCommand\"\r\n", ""}};
    for (const Case& k : cases) {
        std::string queued;
        c.tools.during = [&] { std::ofstream(command, std::ios::binary) << k.content; };
        int16_t energ = -1;
        c.In().Commands().SxdHelp(131, c.State().Fwhat, c.Store().drawchange, queued, c.State().delcmnd, "");
        EXPECT_EQ(queued, k.queued) << k.content;
        EXPECT_FALSE(fs::exists(command)) << k.content;
        c.In().Commands().FileCommand(queued, energ);
        EXPECT_EQ(energ, 0);
    }
}

TEST(InterpHelp, TextAndVertexFilesOfTheLists)
{
    OutputControl c;
    const std::string text = c.Work("t_com.tmp"), vert = c.Work("3d_Vert.tmp"), command = c.Work("command.tmp");
    // E_List that chose nothing: its text goes, nothing is queued.
    c.tools.during = [&] { std::ofstream(text) << "ABC\r\n"; };
    std::string queued;
    c.In().Commands().SxdHelp(144, c.State().Fwhat, c.Store().drawchange, queued, c.State().delcmnd, "");
    EXPECT_FALSE(fs::exists(text));
    EXPECT_EQ(queued, "");
    EXPECT_EQ(c.Store().drawchange, 1);

    // 3D_Projections with a command chosen: three vertices are written,
    // whole, over an older file; four are not.
    const std::string three = std::string(24, 'a'), four = std::string(32, 'b');
    struct Case {
        std::string sel;
        bool written;
    } cases[] = {{four, false}, {three, true}};
    for (const Case& k : cases) {
        std::ofstream(vert, std::ios::binary) << std::string(40, 'x');
        fs::remove(vert);
        if (k.sel == three)
            std::ofstream(vert, std::ios::binary) << std::string(40, 'x');
        c.tools.during = [&] {
            std::ofstream(command) << "Line\r\n";
            std::ofstream(text) << "T\r\n";
        };
        queued.clear();
        c.In().Commands().SxdHelp(139, c.State().Fwhat, c.Store().drawchange, queued, c.State().delcmnd, k.sel);
        EXPECT_EQ(queued, LibMath::IntToBin2(5));
        EXPECT_TRUE(fs::exists(text)); // kept for the next Text
        EXPECT_EQ(fs::exists(vert), k.written) << k.sel.size();
        if (k.written) {
            EXPECT_EQ(OutputBytes(vert), three);
        }
        fs::remove(text);
    }
}

TEST(InterpHelp, ToolsProgramsAndTheStars)
{
    OutputControl c;
    const struct {
        int16_t action, eidos, delcmnd;
    } cases[] = {{128, 1, 1}, {129, 2, 1}, {130, 3, 0}};
    for (const auto& k : cases) {
        c.tools.runs.clear();
        c.State().Fwhat = "x";
        c.Run(k.action);
        EXPECT_EQ(c.tools.runs, (std::vector<OutputTools::Run>{{1, k.eidos, ""}})) << k.action;
        EXPECT_EQ(c.State().delcmnd, k.delcmnd) << k.action;
    }
}

namespace {

// The colours of the pens the lines of a placeable metafile file are drawn
// with, in order (the objects take the lowest free slot of the table).
std::vector<uint32_t> MetafileLinePens(const std::string& bytes)
{
    const auto word = [&](size_t at) {
        return at + 2 <= bytes.size() ? uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 : 0u;
    };
    constexpr uint32_t LineTo = 0x0213, Polyline = 0x0325, SelectObject = 0x012D, DeleteObject = 0x01F0,
                       CreatePen = 0x02FA;
    constexpr uint32_t creators[] = {CreatePen, 0x02FB, 0x02FC, 0x00F7, 0x0142, 0x01F9, 0x06FF};
    std::vector<int64_t> table; // a pen's colour, -1 another object, -2 free
    int64_t selectedPen = -1;
    std::vector<uint32_t> pens;
    size_t at = 22 + 18; // the placeable header, the metafile header
    while (at + 6 <= bytes.size()) {
        const uint32_t words = word(at) | word(at + 2) << 16;
        const uint32_t function = word(at + 4);
        if (words < 3 || function == 0)
            break;
        const size_t p = at + 6;
        if (std::find(std::begin(creators), std::end(creators), function) != std::end(creators)) {
            const int64_t object = function == CreatePen ? int64_t(word(p + 6) | word(p + 8) << 16) : -1;
            auto hole = std::find(table.begin(), table.end(), int64_t(-2));
            if (hole == table.end())
                table.push_back(object);
            else
                *hole = object;
        } else if (function == SelectObject && word(p) < table.size() && table[word(p)] >= 0) {
            selectedPen = table[word(p)];
        } else if (function == DeleteObject && word(p) < table.size()) {
            table[word(p)] = -2;
        } else if (function == LineTo || function == Polyline) {
            pens.push_back(uint32_t(selectedPen));
        }
        at += size_t(words) * 2;
    }
    return pens;
}

} // namespace

// A black line is put out in the colour the palette gives it against the
// background (white on a black one), by the first metafile after the start
// as by the next ones and the clipboard's: the pen the device painter kept from the previous
// output does not stand for the one in the new metafile.
TEST(InterpOutput, EveryMetafileDrawsTheLinesInTheirPaletteColour)
{
    const struct {
        int32_t background;
        uint32_t line;
    } cases[] = {{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}};
    for (const auto& t : cases) {
        InterpControl c;
        c.Nav().BackColor(t.background);
        float z1 = 0, z2 = 0, x1 = 0, y1 = 0, x2 = 100, y2 = 50;
        cKelo::Pen pen;
        c.k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
        for (const char* name : {"first.wmf", "second.wmf", "third.wmf"}) {
            const std::string file = c.data.filePath(name).toStdString();
            float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
            ASSERT_TRUE(c.k.PrintToWMF(file, 200, 100, false, a0, b0, a1, b1)) << name;
            EXPECT_EQ(MetafileLinePens(OutputBytes(file)), (std::vector<uint32_t>{t.line}))
                << name << " on " << t.background;
        }
        // The clipboard's picture likewise (its bits have no placeable
        // header; the item's line is the last one drawn).
        float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
        ASSERT_TRUE(c.k.CopyToClipboard(200, 100, false, a0, b0, a1, b1));
        win32::MetafilePicture picture;
        ASSERT_TRUE(win32::GetClipboardMetafilePicture(picture));
        const std::vector<uint32_t> pens = MetafileLinePens(std::string(22, '\0') + picture.bits.toStdString());
        ASSERT_FALSE(pens.empty());
        EXPECT_EQ(pens.back(), t.line) << "clipboard on " << t.background;
    }
}
