// Macro playback over a started control: command lines, the mouse moves of
// "_MVM" lines, clicks at the entry point, typed text, and the end of the
// macro; the point step and the pick processing recorded with what they
// were handed.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/view/cModSxd3.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Call = KeloActionInterpreter::StandInCall;

// The interpreter that records the handlers the macro's actions reach, the
// point step and the pick processing (with what they were handed) in ran,
// and runs only the common ends (Zoom is one) of them.
struct MacroSteps : RecordingSteps {
    using RecordingSteps::RecordingSteps;
    std::vector<Call> ran;
    struct Point {
        float x, y, z;
        int16_t lineoff;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> points;
    struct Pick {
        float x1, y1, x2, y2;
        int16_t selectoff;
        bool operator==(const Pick&) const = default;
    };
    std::vector<Pick> picks;

    StepEnd CommonEnds(int16_t& mode) override
    {
        Ran("CommonEnds");
        return RecordingSteps::CommonEnds(mode);
    }
    StepEnd LineSnapCommands(int16_t&) override { return Ran("LineSnapCommands"); }
    StepEnd EraseUndoRedo(int16_t&) override { return Ran("EraseUndoRedo"); }
    StepEnd TransformCommands(int16_t&) override { return Ran("TransformCommands"); }
    void PointStep() override
    {
        const KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
        points.push_back({a.NewX, a.NewY, a.newz, a.lineoff});
        Ran("PointStep");
    }
    void PickProcessing() override
    {
        cModSxd& sxd = NeedPart(Parts().ModSxd);
        picks.push_back({sxd.selx1m, sxd.sely1m, sxd.selx2m, sxd.sely2m, sxd.selectoff});
        Ran("PickProcessing");
        sxd.selectoff = 0; // as the pick processing ends: the pick is taken
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Call& c : ran)
            out.push_back(c.member);
        return out;
    }

private:
    StepEnd Ran(const char* member)
    {
        ran.push_back({member, NeedPart(Parts().ModSxd).ActionState.energty});
        return StepEnd::End;
    }
};

struct MacroControl : InterpControl {
    MacroSteps steps{In().Parts()};
    MacroControl() { Nav().Interpreter(&steps); }
    // The macro file beside the drawing, CR LF lines; its path.
    std::string Macro(const std::string& name, std::initializer_list<const char*> lines)
    {
        const std::string path = data.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const char* line : lines) {
            f.write(line);
            f.write("\r\n");
        }
        return path;
    }
    // Plays the macro from its first line.
    void Play(const std::string& path)
    {
        State().MacroFile = path;
        steps.ran.clear();
    }
    void StepOnce()
    {
        int16_t mode = 1;
        steps.KeloAction(mode);
    }
    // One step that must fail: the run-time error's number.
    int StepError()
    {
        int16_t mode = 1;
        try {
            steps.KeloAction(mode);
        } catch (const rt::Error& e) {
            return e.Number();
        }
        return 0;
    }
    cModSxd3& Reader() { return NeedPart(In().Parts().ModSxd3); }
    bool BadCommandShown() { return State().OldComH.find("Bad Command") != std::string::npos; }
};

} // namespace

TEST(InterpMacro, CommandLinesRunOneAStepAndTheQueueComesFirst)
{
    MacroControl c;
    c.Play(c.Macro("m.mcr", {"line   ", "ZOOM", "", "zoom"}));
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"LineSnapCommands", 5}}));

    // While the macro plays, the pending command and key wait.
    c.Dim().fExitAction = true;
    c.Nav().Command(23);
    c.Nav().KeyCode("k");
    c.Dim().fExitAction = false;
    c.steps.ran.clear();
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"CommonEnds", 2}}));
    EXPECT_EQ(c.Nav().Command(), 23);
    EXPECT_EQ(c.Nav().KeyCode(), "k");

    // The empty line: a step without an action; the macro goes on.
    c.steps.ran.clear();
    c.StepOnce();
    EXPECT_TRUE(c.steps.ran.empty());
    EXPECT_FALSE(c.State().MacroFile.empty());
    EXPECT_FALSE(c.BadCommandShown());

    // A queued action runs before the next line.
    c.State().energbuf = Queue({16});
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"TransformCommands", 16}}));
    c.StepOnce();
    EXPECT_EQ(c.steps.ran.back(), (Call{"CommonEnds", 2}));
    EXPECT_EQ(c.Nav().Command(), 23);
    EXPECT_EQ(c.Nav().KeyCode(), "k");

    // The end of the file ends the macro; then the keys and the command
    // are taken again.
    c.StepOnce();
    EXPECT_EQ(c.State().MacroFile, "");
    EXPECT_EQ(c.Reader().MacroFileNo, 0);
    c.steps.ran.clear();
    c.StepOnce();
    EXPECT_EQ(c.steps.ran.front(), (Call{"EraseUndoRedo", 23}));
    EXPECT_EQ(c.Nav().Command(), 0);
}

TEST(InterpMacro, MouseLinesMoveTheEngineMouseInTheSameStep)
{
    MacroControl c;
    c.Play(c.Macro("move.mcr", {"_MVMXP=10", "_MVMYP=-5", "ZOOM", "_MVMXP=3"}));
    c.Dim().KlMouseX = 100;
    c.Dim().KlMouseY = 50;
    c.In().Commands().ClickFlag = 1;
    c.StepOnce();
    EXPECT_EQ(c.Dim().KlMouseX, 110);
    EXPECT_EQ(c.Dim().KlMouseY, 45);
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"CommonEnds", 2}}));
    // The pointer was put there: the pending button is gone.
    EXPECT_EQ(c.In().Commands().ClickFlag, 0);

    struct Case {
        const char* line;
        int16_t x; // from 10
    };
    const std::vector<Case> cases = {
        {"_MVMXP=", 10},     // no number: 0
        {"_MVMXP=2.5", 12},  // halves to even
        {"_MVMXP=3.5", 14},
        {"_MVMXP=1E3", 11},  // the number stops at the letter
        {"_MVMXP=+4-2", 14},
        {"_mvmxp=-.5x", 10},
        {"_MVMXP", 10},      // six characters: no move
        {"_MVMQQ=5", 10},    // no such form
        {"_MVMXA=2", 10},    // the entry point moves, not the mouse
        {"_MVMYP=7", 10},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        c.Play(c.Macro("one" + std::to_string(i) + ".mcr", {k.line, "EOF"}));
        c.Dim().KlMouseX = 10;
        c.Dim().KlMouseY = 0;
        c.State().OldComH.clear();
        c.StepOnce();
        EXPECT_EQ(c.Dim().KlMouseX, k.x) << k.line;
        EXPECT_TRUE(c.steps.ran.empty()) << k.line;
        EXPECT_FALSE(c.BadCommandShown()) << k.line;
    }
    EXPECT_EQ(c.Dim().KlMouseY, 7);

    // Past the 16-bit range: error 6, the lock free, the macro still open.
    c.Play(c.Macro("far.mcr", {"_MVMXP=40000", "ZOOM"}));
    c.Dim().KlMouseX = 10;
    EXPECT_EQ(c.StepError(), 6);
    EXPECT_FALSE(c.Dim().fExitAction);
    EXPECT_EQ(c.Dim().KlMouseX, 10);
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"CommonEnds", 2}}));
    // The entry point past a Single: error 6 too.
    c.Play(c.Macro("farentry.mcr", {("_MVMXA=" + std::string(40, '9')).c_str(), "ZOOM"}));
    c.State().entryX = 1;
    EXPECT_EQ(c.StepError(), 6);
    EXPECT_EQ(c.State().entryX, 1.0f);
}

TEST(InterpMacro, ClicksGiveThePointOrThePickBoxAtTheEntryPoint)
{
    MacroControl c;
    c.State().entryX = 3;
    c.State().entryY = 4;
    c.State().newz = 9;
    c.Store().lineon = 1;
    c.Play(c.Macro("click.mcr", {"_MCLK", "_MVMXA=2", "_MCLK", "_MVMYA=-1", "_MCLK", "_MCLK", "_MCLK"}));
    for (int i = 0; i < 5; ++i)
        c.StepOnce();
    EXPECT_EQ(c.steps.points, (std::vector<MacroSteps::Point>{{3, 4, 9, 1}, {5, 4, 9, 1}, {5, 3, 9, 1}}));
    EXPECT_EQ(c.State().entryX, 5.0f);
    EXPECT_EQ(c.State().entryY, 3.0f);
    EXPECT_FALSE(c.BadCommandShown());

    // During selection: a pick box of 0.25 around the entry point, once.
    c.Store().lineon = 0;
    c.Store().selecton = 1;
    c.Store().selectoff = 0;
    c.StepOnce();
    EXPECT_EQ(c.steps.picks, (std::vector<MacroSteps::Pick>{{4.75f, 2.75f, 5.25f, 3.25f, 1}}));
    EXPECT_EQ(c.steps.Names(), std::vector<std::string>({"PointStep", "PointStep", "PointStep", "PickProcessing"}));

    // With neither running: nothing, and no message.
    c.Store().selecton = 0;
    c.State().OldComH.clear();
    c.StepOnce();
    EXPECT_EQ(c.steps.points.size(), 3u);
    EXPECT_EQ(c.steps.picks.size(), 1u);
    EXPECT_FALSE(c.BadCommandShown());
    EXPECT_EQ(c.State().MacroMs, "");
}

TEST(InterpMacro, TypedTextAndTheEndOfTheMacro)
{
    MacroControl c;
    const std::string path = c.Macro("text.mcr", {"10,20", "nonsense \xe1  ", "eof", "LINE"});
    c.Play(path);
    c.Store().lineon = 1;
    c.Store().firstsec = 0;
    c.State().newz = 9;
    c.StepOnce();
    EXPECT_EQ(c.steps.points, (std::vector<MacroSteps::Point>{{10, 20, 0, 1}}));
    EXPECT_EQ(c.State().NoCross, 1);
    EXPECT_EQ(c.State().delcmnd, 1);
    EXPECT_EQ(c.State().entermsg, "10,20");
    EXPECT_EQ(c.State().MacroMs, "");

    c.Store().lineon = 0;
    c.State().OldComH.clear();
    c.StepOnce();
    EXPECT_TRUE(c.BadCommandShown());
    // Upper case in the macro's code page, trailing blanks gone.
    EXPECT_EQ(c.State().entermsg, "NONSENSE \xc1");
    EXPECT_TRUE(LibFileIO::IsOpenFile(path));

    // "EOF" in the middle: the file closed, the rest never played.
    c.steps.ran.clear();
    c.StepOnce();
    EXPECT_EQ(c.State().MacroFile, "");
    EXPECT_FALSE(LibFileIO::IsOpenFile(path));
    EXPECT_EQ(c.Reader().MacroFileNo, 0);
    EXPECT_EQ(c.Reader().MacroFileName, "");
    c.StepOnce();
    EXPECT_TRUE(c.steps.ran.empty());
}

TEST(InterpMacro, AMissingFileRaisesTheErrorOnceAndASecondFileClosesTheFirst)
{
    MacroControl c;
    c.Play(c.data.path().toStdString() + "/none.mcr");
    EXPECT_EQ(c.StepError(), 53);
    EXPECT_EQ(c.State().MacroFile, "");
    // A folder under the macro's name is no macro either.
    ASSERT_TRUE(QDir(c.data.path()).mkdir("folder.mcr"));
    c.Play(c.data.path().toStdString() + "/folder.mcr");
    EXPECT_EQ(c.StepError(), 53);
    EXPECT_EQ(c.State().MacroFile, "");
    EXPECT_FALSE(c.Dim().fExitAction);
    // The next step polls the keys again.
    c.Dim().fExitAction = true;
    c.Nav().KeyCode("k");
    c.Dim().fExitAction = false;
    EXPECT_NO_THROW(c.StepOnce());
    EXPECT_EQ(c.Nav().KeyCode(), "");

    // Found without regard to case; another name closes the first file.
    const std::string first = c.Macro("First.MCR", {"LINE", "LINE"});
    const std::string second = c.Macro("second.mcr", {"ZOOM"});
    c.Play(c.data.path().toStdString() + "/first.mcr");
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"LineSnapCommands", 5}}));
    EXPECT_TRUE(LibFileIO::IsOpenFile(first));
    c.Play(second);
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"CommonEnds", 2}}));
    EXPECT_FALSE(LibFileIO::IsOpenFile(first));
    EXPECT_TRUE(LibFileIO::IsOpenFile(second));
    EXPECT_EQ(c.Reader().MacroFileName, second);
}

TEST(InterpMacro, LinesEndAtCrLfCrOrLfAndTheFileAtByte26)
{
    MacroControl c;
    const std::string path = c.data.path().toStdString() + "/lines.mcr";
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("LINE\r\nZOOM\nA\rB\r\n\r\n last \x1a" "after", 30));
    f.close();
    int16_t number = 0;
    ASSERT_EQ(PrgRest::OpenForInput(path, number), -1);
    std::vector<std::string> lines;
    std::string line;
    while (PrgRest::InputLine(number, line))
        lines.push_back(line);
    PrgRest::CloseInput(number);
    EXPECT_EQ(lines, (std::vector<std::string>{"LINE", "ZOOM", "A", "B", "", " last "}));
    EXPECT_THROW(PrgRest::InputLine(number, line), rt::Error);
}

TEST(InterpMacro, AClickThePollingStepReportedIsTakenOnlyOnce)
{
    // The last polling step saw a click of the running point input or pick
    // selection; the steps after it that read no mouse (macro lines, or a
    // pan, during which the polling step returns at once) must not take it
    // again.
    struct Case {
        int16_t lineon, selecton;
        bool pan;
        size_t points, picks;
    };
    for (const Case& k : {Case{1, 0, false, 1, 0}, Case{0, 2, false, 0, 1}, Case{1, 0, true, 1, 0}}) {
        MacroControl c;
        c.Store().lineon = k.lineon;
        c.Store().selecton = k.selecton;
        c.State().eventmouse = 5;
        c.State().nowin = 1;
        c.State().klikx = 100;
        c.State().kliky = 80;
        if (k.pan)
            c.Dim().PanOn = true;
        else
            c.Play(c.Macro("still.mcr", {"", "_MVMXA=1", "", ""}));
        for (int i = 0; i < 4; ++i)
            c.StepOnce();
        EXPECT_EQ(c.steps.points.size(), k.points) << k.lineon << k.pan;
        EXPECT_EQ(c.steps.picks.size(), k.picks) << k.selecton;
    }
}

TEST(InterpMacro, AMacroLeftByAStartUpPlaysFromItsFirstLineAgain)
{
    MacroControl c;
    const std::string path = c.Macro("again.mcr", {"LINE", "ZOOM"});
    c.Play(path);
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"LineSnapCommands", 5}}));
    // The engine starts again (a drawing swapped in, or after Exit): the
    // start-up ends the playback, and its file is not left open.
    int16_t mode = 0;
    c.steps.KeloAction(mode);
    EXPECT_EQ(c.State().MacroFile, "");
    EXPECT_FALSE(LibFileIO::IsOpenFile(path));
    EXPECT_EQ(c.Reader().MacroFileNo, 0);
    c.State().energbuf.clear();
    c.Play(path);
    c.StepOnce();
    EXPECT_EQ(c.steps.ran, (std::vector<Call>{{"LineSnapCommands", 5}}));
}
