// The file, program and outside-tool commands, the screen restore and the
// end of the dispatch.
#include "InterpAidsControl.h"

#include "control/api/cKeloNav.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "tests/support/StartedPrograms.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
constexpr auto ProgramGroup = &KeloActionInterpreter::ProgramCommands;

// The first segment of the record at address at: x1, y1, x2, y2.
std::array<float, 4> ProgramSegment(AidsControl& f, const std::string& at)
{
    const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
    const LibMath::Settings& s = NeedPart(f.c.In().Parts().Settings);
    auto real = [&](size_t i) {
        return LibMath::Bin4ToSingle(
            s, std::string_view(reinterpret_cast<const char*>(f.sxd.sxdarr.data()) + pos - 1 + 24 + 4 * i, 4));
    };
    return {real(0), real(1), real(3), real(4)};
}

// An environment variable set for one test and put back afterwards.
struct ProgramEnv {
    const char* name;
    std::optional<std::string> old;
    ProgramEnv(const char* n, const std::string& value) : name(n)
    {
        if (const char* v = std::getenv(n))
            old = v;
        setenv(n, value.c_str(), 1);
    }
    ~ProgramEnv()
    {
        if (old)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    }
    ProgramEnv(const ProgramEnv&) = delete;
    ProgramEnv& operator=(const ProgramEnv&) = delete;
};

} // namespace

TEST(InterpProgram, CloseDrawsBackToTheFirstPointOnlyAfterThreePoints)
{
    AidsControl f;
    f.steps.runLines = true;
    f.StepWith({5});
    ASSERT_EQ(f.sxd.lineon, 1);
    auto point = [&](float x, float y) {
        f.a.NewX = x;
        f.a.NewY = y;
        f.a.newz = 0;
        f.steps.PointStep();
    };
    point(0, 0);
    point(4, 0);
    f.StepWith({120});
    EXPECT_EQ(f.Shown(), (std::vector<int16_t>{20}));
    EXPECT_EQ(f.sxd.lineon, 1);

    point(4, 3);
    f.c.Messages().shown.clear();
    f.StepWith({120});
    EXPECT_TRUE(f.Shown().empty());
    EXPECT_EQ(f.a.energbuf, std::string("\x01\x00", 2));
    EXPECT_EQ(ProgramSegment(f, f.sxd.GetLastRecStr()), (std::array<float, 4>{4, 3, 0, 0}));
    // The queued Cancel ends the input.
    f.Step();
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_TRUE(f.a.energbuf.empty());
}

TEST(InterpProgram, LoadMacroPlaysTheDrawingsMacroFromThePointer)
{
    AidsControl f;
    f.c.Dim().KlMouseX = 120;
    f.c.Dim().KlMouseY = 80;
    int16_t xm = 120, ym = 80;
    float x = 0, y = 0, vav = 0;
    f.sxd.SxdMouseXY(xm, ym, x, y, vav);
    f.Run(ProgramGroup, 73);
    EXPECT_EQ(f.a.MacroFile, f.c.Dim().sKeloFile + ".mcr");
    EXPECT_EQ(f.a.entryX, x);
    EXPECT_EQ(f.a.entryY, y);
    EXPECT_EQ(f.a.delcmnd, 1);

    // The player reads that file from the next step on: its click is a
    // point at the entry point.
    {
        std::ofstream out(f.a.MacroFile, std::ios::binary);
        out << "_MCLK\r\nEOF\r\n";
    }
    f.steps.runLines = true;
    f.StepWith({5}); // the queue comes before the macro
    ASSERT_EQ(f.sxd.lineon, 1);
    f.Step();
    EXPECT_EQ(f.a.FirstX, x);
    EXPECT_EQ(f.a.FirstY, y);
    f.Step();
    EXPECT_TRUE(f.a.MacroFile.empty());
}

TEST(InterpProgram, SetupRereadsThePropertiesAndRunsTheDialogOnlyWhenEnabled)
{
    for (KeloBool enabled : {KeloBool(0), KeloBool(-1)}) {
        AidsControl f;
        f.c.Prop().DialogEnabled(enabled);
        f.c.Prop().GridStepX(7);
        f.c.Prop().GridStepY(7);
        f.c.Prop().GridOn(-1);
        f.c.Prop().GetPropertyChange(); // only Setup reads it now
        f.sxd.drawchange = 0;
        f.sxd.GridOn = 1;
        f.a.GridRefresh = 0;
        f.Run(ProgramGroup, 118);
        EXPECT_EQ(f.a.GridDX, 7.f) << enabled;
        EXPECT_EQ(f.sxd.drawchange, 1);
        EXPECT_EQ(f.a.GridRefresh, 1);
        EXPECT_EQ(f.tools.calls, enabled ? std::vector<std::string>{"ExecBox 1"} : std::vector<std::string>{});

        // Install runs its dialog but reads nothing again.
        f.tools.calls.clear();
        f.c.Prop().GridStepX(8);
        f.Run(ProgramGroup, 146);
        EXPECT_EQ(f.a.GridDX, 7.f);
        EXPECT_EQ(f.tools.calls, enabled ? std::vector<std::string>{"ExecBox 2"} : std::vector<std::string>{});
    }
}

TEST(InterpProgram, UntakenActionsEndWithTheUnableMessageAndSaveIconWithNone)
{
    const struct {
        int16_t action;
        bool unable;
    } cases[] = {{601, true}, {147, true}, {250, true}, {116, false}};
    for (const auto& k : cases) {
        AidsControl f;
        f.a.delcmnd = 0;
        f.StepWith({k.action});
        EXPECT_EQ(f.Shown(), k.unable ? std::vector<int16_t>{20} : std::vector<int16_t>{}) << k.action;
        EXPECT_EQ(f.a.delcmnd, k.unable ? 1 : 0) << k.action;
        EXPECT_TRUE(f.steps.Members().empty() || !k.unable) << k.action;
    }
}

TEST(InterpProgram, LoadOfAMissingDrawingMarksItToBeSaved)
{
    AidsControl f;
    f.a.MustSave = 0;
    f.steps.redrawMustSave.clear();
    // Another drawing takes the pen of new items from the properties again.
    f.c.Prop().WidthPen(3);
    f.c.Prop().GetPropertyChange();
    f.sxd.DrawPax = 9;
    const std::string other = f.c.data.path().toStdString() + "/other";
    f.c.Nav().filename(other);
    if (f.a.nowfile.find("other") == std::string::npos)
        f.StepWith({71}); // the first name of a session is only stored
    EXPECT_NE(f.a.nowfile.find("other"), std::string::npos);
    // The work drawing is saved at the redraw that follows.
    EXPECT_NE(std::find(f.steps.redrawMustSave.begin(), f.steps.redrawMustSave.end(), 1),
              f.steps.redrawMustSave.end());
    EXPECT_TRUE(f.a.oldnowfile.empty());
    EXPECT_EQ(f.sxd.DrawPax, 3);
    EXPECT_EQ(f.a.MustReadPen, 0);
    EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    // The screen restore: selections add again.
    EXPECT_EQ(f.sxd.SelectAdd, 1);
}

TEST(InterpProgram, LoadKeepsADrawingWhoseSaveFailed)
{
    AidsControl f;
    const std::string plan = f.c.drawing + ".KLO";
    QFile::remove(QString::fromStdString(plan));
    // A folder in the file's place: the save cannot put the file there.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(plan)));
    f.sxd.Direct_SxdLine(0, 0, 0, 1, 1, 0, 3, 1, 0, 0, {}, false);
    f.c.Dim().IsChanged = true;
    f.c.Prop().SaveOnExit(-1);
    const std::string shown = f.a.nowfile, named = f.c.Nav().filename();
    ASSERT_FALSE(shown.empty());
    const std::string other = f.c.data.path().toStdString() + "/other";
    forms::Script::Begin();
    f.c.Nav().filename(other);
    const std::vector<forms::Prompt> told = forms::Script::Log();
    forms::Script::End();
    // The drawing never saved stays with its line and its changes, under
    // its own name, and the user is told.
    EXPECT_EQ(f.a.nowfile, shown);
    EXPECT_EQ(f.c.Nav().filename(), named);
    EXPECT_EQ(f.c.Dim().sKeloFile, shown);
    EXPECT_TRUE(f.c.Dim().IsChanged);
    std::vector<int32_t> handles;
    EXPECT_EQ(f.sxd.GetAllHandles(handles, 0, false), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.startsWith(QString::fromStdString(shown + ": "))) << told[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other + ".KLO")));

    // With the way clear the same switch saves it and goes on.
    ASSERT_TRUE(QDir(QString::fromStdString(plan)).removeRecursively());
    f.c.Nav().filename(other);
    EXPECT_NE(f.a.nowfile.find("other"), std::string::npos);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(plan)));
    EXPECT_EQ(f.sxd.GetAllHandles(handles, 0, false), 0);
}

TEST(InterpProgram, ShellRunsTheCommandInterpreterAtTheRootAndRedraws)
{
    AidsControl f;
    const QString script = f.c.data.path() + "/shell.sh";
    const QString mark = f.c.data.path() + "/shell-ran";
    {
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(("#!/bin/sh\npwd > '" + mark + "'\n").toUtf8());
    }
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgramEnv comspec("COMSPEC", script.toStdString());
    f.sxd.drawchange = 0;
    f.a.menuchange = 0;
    f.sxd.SelectAdd = 0;
    f.a.OldComH = "Command: x";
    testsupport::WaitForProgramsStartedBy([&] { EXPECT_EQ(f.Run(ProgramGroup, 69), StepEnd::End); });
    QFile ran(mark);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll().trimmed(), "/");
    EXPECT_EQ(f.sxd.drawchange, 1);
    EXPECT_EQ(f.a.menuchange, 1);
    EXPECT_EQ(f.a.Scrollchange, 1);
    EXPECT_EQ(f.sxd.SelectAdd, 1);
    EXPECT_TRUE(f.a.OldComH.empty());
    EXPECT_TRUE(f.tools.calls.empty());
}

TEST(InterpProgram, ExecSaveAsAndMouse)
{
    AidsControl f;
    f.a.delcmnd = 0;
    f.Run(ProgramGroup, 145);
    EXPECT_EQ(f.tools.calls, std::vector<std::string>{"ExecSxdProg"});
    EXPECT_EQ(f.a.delcmnd, 1);

    // Until the outside tools are joined nothing runs.
    int16_t notRun = 0;
    f.steps.KeloActionInterpreter::ExecSxdProg(notRun);
    EXPECT_EQ(notRun, 1);

    const int before = f.steps.mouseTypes;
    f.a.iMouseType = 5000;
    f.Run(ProgramGroup, 110);
    EXPECT_EQ(f.steps.mouseTypes, before + 1);
    EXPECT_EQ(f.c.Dim().MouseType, 5000.f);
}

// Save_As under a typed name tells the user when nothing could be written
// (a folder that is not there, a file in place of a folder); a name that
// is written is saved without a word.
TEST(InterpProgram, SaveAsTellsAFailedSave)
{
    struct Case {
        const char* typed;
        bool saved;
    } cases[] = {{"missing/x", false}, {"afile/x", false}, {"Σχέδιο με κενά", true}};
    for (const Case& k : cases) {
        AidsControl f;
        const std::string folder = f.c.data.path().toStdString() + "/";
        std::ofstream(folder + "afile") << "x";
        const std::string typed = std::string(k.typed).find('/') == std::string::npos ? k.typed : folder + k.typed;
        f.box.Ok({typed});
        forms::Script::Begin();
        f.StepWith({121});
        const std::vector<forms::Prompt> told = forms::Script::Log();
        forms::Script::End();
        EXPECT_EQ(std::filesystem::exists(folder + std::string(k.typed) + ".KLO"), k.saved) << k.typed;
        ASSERT_EQ(told.size(), k.saved ? 0u : 1u) << k.typed;
        if (!k.saved) {
            EXPECT_TRUE(told.front().text.startsWith(QString::fromStdString(typed + ": "))) << told.front().text.toStdString();
        }
    }
}
