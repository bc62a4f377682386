// The engine's start (cModKelo::StartKelo), the interpreter's start-up run
// and the property refresh at the top of a step.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/construct/PrgRest_options.h"
#include "control/store/cModSxd2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Call = KeloActionInterpreter::StandInCall;

// An interpreter that only counts its calls and answers with a mode.
struct CountingInterpreter : KeloInterpreter {
    // Optional: when it is set, each step also notes whether fFormOn was on at that moment. Left
    // null, the steps are only counted.
    cKeloNav* nav = nullptr;
    int steps = 0;
    int16_t answer = 0;
    std::vector<bool> formOn;
    void KeloAction(int16_t& mode) override
    {
        ++steps;
        if (nav)
            formOn.push_back(nav->fFormOn);
        // The answer is given only to a step that arrives with mode 0, and an answer of 0 means
        // that the mode is left alone. Other modes pass through unchanged.
        if (mode == 0 && answer != 0)
            mode = answer;
    }
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}
};

// The files of a folder, by name.
std::vector<std::string> FilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    // Hidden files are listed too, so an empty result means that no file of either sort was
    // written. Subfolders are not reported.
    for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden))
        names.push_back(n.toStdString());
    return names;
}

} // namespace

TEST(InterpStart, TheStartUpRunsTheFirstStepAndThenTheLimits)
{
    // The argument false leaves the engine unstarted, so that the StartKelo call below is the
    // first one and the recorded steps hold nothing older.
    InterpControl c(false);
    RecordingSteps& steps = c.Steps();
    c.k.StartKelo(c.drawing);
    // AutoLimits zooms to the limits and redraws once more in the same call.
    EXPECT_EQ(steps.Members(),
              (std::vector<std::string>{"StringCancel", "RunningCommandCancel", "Redraw", "ScrollStepRefresh",
                                        "ViewCommands", "ScrollStepRefresh", "Redraw", "ScrollStepRefresh"}));
    // Index 4 is the fifth name in the list above. Its number 50 is also what oldenergty must hold
    // at the end, as the last action carried out.
    EXPECT_EQ(steps.StandInCalls[4], (Call{"ViewCommands", 50}));
    EXPECT_EQ(steps.redrawDrawchange, (std::vector<int16_t>{1, 1}));
    // The drawing has no work file yet: it is saved after the first redraw.
    EXPECT_EQ(steps.redrawMustSave, (std::vector<int16_t>{1, 0}));
    const KeloActionState& a = c.State();
    cModSxd& s = c.Store();
    EXPECT_EQ(a.AfterStart, 0);
    EXPECT_TRUE(a.energbuf.empty());
    EXPECT_EQ(s.ZoomStackIdx, 1);
    for (const auto& row : s.ZoomStack)
        EXPECT_EQ(row, (std::array<float, 5>{}));
    EXPECT_EQ(s.VertRec, 8);
    EXPECT_EQ(a.WalkMark, 32001);
    EXPECT_EQ(a.cmndlinew, 40);
    EXPECT_EQ(a.cmndlx0, 1);
    // The string begins with a zero byte, so its length 2 must be given; without it the text would
    // end at once and compare as empty.
    EXPECT_EQ(a.endsxd, std::string("\0\x44", 2));
    EXPECT_EQ(s.SelectAdd, 1);
    EXPECT_EQ(a.staurstep, 1);
    EXPECT_EQ(s.OffsetD, a.kWallWidth);
    // Together with the line before, this follows one value through three places: the control's
    // WallWidth goes into kWallWidth, and OffsetD starts out equal to it.
    EXPECT_EQ(a.kWallWidth, c.Prop().WallWidth());
    EXPECT_EQ(a.nowfile, c.Nav().filename());
    EXPECT_EQ(a.oldnowfile, "");
    EXPECT_EQ(a.Click, -1);
    EXPECT_EQ(a.oldenergty, 50);
    EXPECT_FALSE(c.Dim().IsChanged);
    EXPECT_FALSE(c.Dim().fExitAction);
    EXPECT_FALSE(c.Nav().fFormOn);
}

TEST(InterpStart, AControlStartedRunsTheInterpretersEngineStart)
{
    InterpControl c;
    EXPECT_NE(dynamic_cast<KeloActionInterpreter*>(&c.Nav().Interpreter()), nullptr);
    const std::string first = c.Dim().sWorkDir();
    EXPECT_NE(first.find("/@KL"), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 5), ".tmp/");
    EXPECT_TRUE(c.In().Commands().WorkLockOpen());
    EXPECT_TRUE(fs::exists(first + "lock.tmp"));
    EXPECT_EQ(c.Dim().sDirOpt(), first + "~OPTKELO/");
    EXPECT_TRUE(fs::exists(first + "~OPTKELO/S0.OPT"));
    EXPECT_EQ(c.State().AfterStart, 0);
    EXPECT_EQ(c.Dim().sKeloFile, c.Nav().filename());

    // A second start on the same control must not reuse the first work folder. It makes a new one
    // with another name, which exists when the call returns.
    c.In().Commands().StartKelo();
    const std::string second = c.Dim().sWorkDir();
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::is_directory(second));
}

TEST(InterpStart, AnOptionsFolderOfTheHostIsUsedAsItIs)
{
    InterpControl c(false);
    QTemporaryDir options;
    const std::string folder = options.path().toStdString() + "/";
    // The folder has to be set before StartKelo. The start then keeps the path, writes no option
    // files into it and makes no ~OPTKELO folder in the work folder.
    c.Dim().sDirOpt(folder);
    c.k.StartKelo(c.drawing);
    EXPECT_EQ(c.Dim().sDirOpt(), folder);
    EXPECT_TRUE(FilesOf(folder).empty());
    EXPECT_FALSE(fs::exists(c.Dim().sWorkDir() + "~OPTKELO"));
}

TEST(InterpStart, OptionFilesAlreadyThereKeepTheirBytes)
{
    testsupport::App();
    QTemporaryDir options;
    const QString alpha = options.filePath("ALPHA2.OPT");
    {
        // The inner block closes the file before the extraction runs, so the four bytes are on
        // disk by then. The second QFile below reads them back afresh.
        QFile f(alpha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // A file that already exists does not count as a failure: the call still returns true, skips
    // ALPHA2.OPT and writes the ones that are not there.
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(options.path().toStdString()));
    QFile f(alpha);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(options.filePath("ALPHA1.OPT")));
    EXPECT_TRUE(QFileInfo::exists(options.filePath("S0.OPT")));
}

TEST(InterpStart, TheButtonCountGivesTheMouseType)
{
    InterpControl c;
    // Only 1 and 2 are taken as they are. Zero, a negative count and a count of 5 all fall back to
    // type 3.
    for (const auto& [buttons, type] : std::vector<std::pair<int, float>>{{0, 3}, {-1, 3}, {5, 3}, {2, 2}, {1, 1}}) {
        c.cursor.ButtonCount(buttons);
        // The button count is read during the start, so each row needs a new start before
        // MouseType can change.
        c.In().Commands().StartKelo();
        EXPECT_EQ(c.Dim().MouseType, type) << buttons;
    }
}

TEST(InterpStart, TheStartSwitchesTheMbfModeOffAndFillsTheCommonData)
{
    InterpControl c;
    // The constructor has already started the engine once, so the mode is switched on again and
    // Com is emptied below. What the checks find can then come only from the second start.
    c.In().Parts().Settings->mbfMode = true;
    cModLb1& lb1 = *c.In().Parts().ModLb1;
    lb1.Com = {};
    c.In().Commands().StartKelo();
    EXPECT_FALSE(c.In().Parts().Settings->mbfMode);
    EXPECT_EQ(lb1.Com.Number, 1000);
    EXPECT_EQ(lb1.Com.TextRows, 25);
    EXPECT_EQ(lb1.Com.ScreenMode, 0);
    EXPECT_EQ(lb1.Com.ScreenKind.toInt(), 2);
    EXPECT_EQ(lb1.Com.CurrentFolder, QDir::currentPath().toStdString());
    EXPECT_EQ(lb1.SwapProgram, c.Dim().sComDir() + "vq_swap.exe");
}

TEST(InterpStart, TheStartUpRunIsMarkedAndAnEndAnsweredEndsTheEngine)
{
    InterpControl c;
    CountingInterpreter counting;
    counting.nav = &c.Nav();
    counting.answer = -1;
    c.Nav().Interpreter(&counting);
    c.In().Commands().StartKelo();
    // A vector with one element proves two things: the start made a single step, and fFormOn was
    // on while it ran. The flag is off again once the start returns.
    EXPECT_EQ(counting.formOn, std::vector<bool>{true});
    EXPECT_FALSE(c.Nav().fFormOn);
    // The engine ended: its work folder is gone.
    const std::string work = c.Dim().sWorkDir();
    EXPECT_FALSE(fs::exists(work));
    EXPECT_FALSE(c.In().Commands().WorkLockOpen());
    // The interpreter is a local declared after the control, so it is destroyed first. It has to
    // be detached here, or the control would be left with a dead pointer.
    c.Nav().Interpreter(nullptr);
}

TEST(InterpStart, NoWorkFolderMeansNoStart)
{
    InterpControl c;
    CountingInterpreter counting;
    c.Nav().Interpreter(&counting);
    const std::string work = c.Dim().sWorkDir();
    const std::string options = c.Dim().sDirOpt();
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv changes the variable.
    const std::string temp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // The path names a folder that does not exist, so no work folder can be created below it. The
    // variable is set back right after the call, because the other tests in this process use it
    // too.
    setenv("TMPDIR", (temp + "/no/such/folder").c_str(), 1);
    c.In().Commands().StartKelo();
    setenv("TMPDIR", temp.c_str(), 1);
    // The start gives up before its first step, and it leaves the earlier work and options folders
    // in place instead of clearing their names.
    EXPECT_EQ(counting.steps, 0);
    EXPECT_EQ(c.Dim().sWorkDir(), work);
    EXPECT_EQ(c.Dim().sDirOpt(), options);
    c.Nav().Interpreter(nullptr);
}

TEST(InterpRefresh, APropertySetBetweenStepsIsReadBeforeTheNextAction)
{
    InterpControl c;
    c.Step();
    c.Prop().HatchAngle(33);
    c.Prop().PropertyChange(-1); // as the control's members report it
    float seen = 0;
    // The hook reads Htheta while the queued action is running. Seeing 33 there proves that the
    // refresh came before the action and not after it.
    c.Steps().during = [&] { seen = c.State().Htheta; };
    c.State().energbuf = Queue({5});
    c.Step();
    EXPECT_EQ(seen, 33.0f);
}

TEST(InterpRefresh, AChangedPenReloadsTheLineStylesOnce)
{
    InterpControl c;
    c.Step();
    c.Prop().WidthPen(5);
    c.Prop().PropertyChange(-1);
    // Without this check the test could pass for nothing: the flag has to be set first, so that
    // the 0 after the step shows that the styles were reloaded.
    ASSERT_NE(c.Prop().fStyleChanged, 0);
    c.Step();
    EXPECT_EQ(c.Store().WidthPen, 5);
    EXPECT_EQ(c.Prop().fStyleChanged, 0);
}

TEST(InterpRefresh, ThePenOfNewItemsFollowsOnlyAfterAStartOrALoad)
{
    InterpControl c;
    EXPECT_EQ(c.Store().DrawPax, c.State().GrPax);
    EXPECT_EQ(c.Store().DrawStyle, c.State().GrStyle);
    c.Prop().PropertyChange(-1);
    c.Step(); // whatever the start left to read is read
    // These are the values for new items before the pen is changed. After the next step GrPax is
    // already 7 while DrawPax and DrawStyle must still equal these copies.
    const int16_t pax = c.Store().DrawPax, style = c.Store().DrawStyle;
    c.Prop().WidthPen(7);
    c.Prop().LineStyle(3);
    c.Prop().PropertyChange(-1);
    c.Step();
    EXPECT_EQ(c.State().GrPax, 7);
    EXPECT_EQ(c.Store().DrawPax, pax);
    EXPECT_EQ(c.Store().DrawStyle, style);
    // Stands for what a start or a load leaves behind. The change has to be reported again as
    // well, because the refresh reads the properties only after one; it then clears MustReadPen,
    // so the pen is taken over once.
    c.State().MustReadPen = 1;
    c.Prop().PropertyChange(-1);
    c.Step();
    EXPECT_EQ(c.Store().DrawPax, 7);
    EXPECT_EQ(c.Store().DrawStyle, 3);
    EXPECT_EQ(c.State().MustReadPen, 0);
}

TEST(InterpRefresh, ThePropertiesAreReadInto38WorkingCopies)
{
    InterpControl c;
    cKeloProp& p = c.Prop();
    // The numeric values are nearly all different, so a property copied into the wrong field would
    // fail its check.
    p.ColorCrossHairIndex(11), p.ColorSelectionIndex(12), p.ColorBackgroundIndex(13), p.ColorPenIndex(14);
    p.ColorGridIndex(15), p.WidthPen(16), p.LineStyle(17), p.Elevation3D(1.5f), p.Height3D(2.5f);
    p.SnapStepX(3.5f), p.SnapStepY(4.5f), p.SnapOn(-1), p.GridStepX(5.5f), p.GridStepY(6.5f), p.GridOn(-1);
    p.HatchDistance(7.5f), p.HatchAngle(8.5f), p.HatchInside(0), p.HatchBorder(-1), p.HatchMask("ab");
    p.ScaleEqual(0), p.DividePointType(3), p.ScreenXFactor(1.25f), p.CircleSectors(36), p.DimDist(9.5f);
    p.CopyInOutWidth(0.3f), p.WallWidth(0.4f), p.FontNumber(2), p.TextScale(1.5f), p.LineStyleScale(2.5f);
    p.PointStyle(4), p.PointRadius(0.7f), p.SelectStay(0), p.pFastTextOn(-1);
    p.PropertyChange(-1);
    c.Step();
    const KeloActionState& a = c.State();
    const cModSxd& s = c.Store();
    EXPECT_EQ(s.Stclr, 11);
    EXPECT_EQ(s.SelClr, 12);
    EXPECT_EQ(s.BakRnd, 13);
    EXPECT_EQ(a.GrClr, 14);
    EXPECT_EQ(a.viewcl, 255);
    EXPECT_EQ(a.GridClr, 15);
    EXPECT_EQ(a.GrPax, 16);
    EXPECT_EQ(a.GrStyle, 17);
    EXPECT_EQ(a.GrSthZ1, 1.5f);
    EXPECT_EQ(a.GrSthZ2, 2.5f);
    // Switches are -1 in the properties and 1 in the working copy, as here and for GridOn and
    // Hbrd. FastTextOn is the exception further down: it keeps the -1 it was given.
    EXPECT_EQ(s.SnapOn, 1);
    EXPECT_EQ(a.GridMdx, 3.5f);
    EXPECT_EQ(a.GridMdy, 4.5f);
    EXPECT_EQ(s.GridOn, 1);
    EXPECT_EQ(a.GridDX, 5.5f);
    EXPECT_EQ(a.GridDY, 6.5f);
    EXPECT_EQ(a.Hdist, 7.5f);
    EXPECT_EQ(a.Htheta, 8.5f);
    EXPECT_EQ(a.Hin, 0);
    EXPECT_EQ(a.Hbrd, 1);
    EXPECT_EQ(a.HMask, "ab");
    EXPECT_EQ(a.DSclEqu, 0);
    EXPECT_EQ(a.DivGrStyle, 3);
    EXPECT_EQ(s.horind, 1.25f);
    EXPECT_EQ(a.ZoomUndoOn, 0);
    EXPECT_EQ(s.FastTextOn, -1);
    EXPECT_EQ(a.ArcPoints, 36.0f);
    EXPECT_EQ(a.Arrdst, 9.5f);
    EXPECT_EQ(a.CpWall, 0.3f);
    EXPECT_EQ(a.kWallWidth, 0.4f);
    EXPECT_EQ(a.GrTxtSt, 2);
    EXPECT_EQ(a.GrtxtScl, 1.5f);
    EXPECT_EQ(s.LtypeScl, 2.5f);
    EXPECT_EQ(a.GrPtype, 4);
    EXPECT_EQ(a.SlPointW, 0.7f);
    EXPECT_EQ(a.SelStay, 0);
    EXPECT_EQ(a.IconExpain, 1);
    float scale = 0, radius = 0;
    // The line style scale and the point radius are also handed on to the second store, so a
    // change to either must reach both places.
    c.In().Store2().GetStyleParaM(scale, radius);
    EXPECT_EQ(scale, 2.5f);
    EXPECT_EQ(radius, 0.7f);
}

TEST(InterpRefresh, TheSettingsGoBackIn15Values)
{
    InterpControl c;
    // This first step reads whatever the start left pending. Otherwise the refresh at the top of
    // the next step could overwrite the values set below before they are written back.
    c.Step();
    KeloActionState& a = c.State();
    c.Store().SnapOn = 1, a.GridMdx = 1.5f, a.GridMdy = 2.5f, c.Store().GridOn = 1, a.GridDX = 3.5f;
    a.GridDY = 4.5f, a.Hdist = 5.5f, a.Htheta = 6.5f, a.Hin = 0, a.Hbrd = 1, a.HMask = "m", a.DSclEqu = 0;
    a.Arrdst = 7.5f, a.CpWall = 0.35f, a.kWallWidth = 0.45f;
    c.State().energbuf = Queue({3});
    c.Step();
    const cKeloProp& p = c.Prop();
    // Going back, the switches are turned round again: 1 in the working copy becomes -1 in the
    // property, while 0 stays 0, as HatchInside and ScaleEqual show.
    EXPECT_EQ(p.SnapOn(), -1);
    EXPECT_EQ(p.SnapStepX(), 1.5f);
    EXPECT_EQ(p.SnapStepY(), 2.5f);
    EXPECT_EQ(p.GridOn(), -1);
    EXPECT_EQ(p.GridStepX(), 3.5f);
    EXPECT_EQ(p.GridStepY(), 4.5f);
    EXPECT_EQ(p.HatchDistance(), 5.5f);
    EXPECT_EQ(p.HatchAngle(), 6.5f);
    EXPECT_EQ(p.HatchInside(), 0);
    EXPECT_EQ(p.HatchBorder(), -1);
    EXPECT_EQ(p.HatchMask(), "m");
    EXPECT_EQ(p.ScaleEqual(), 0);
    EXPECT_EQ(p.DimDist(), 7.5f);
    EXPECT_EQ(p.CopyInOutWidth(), 0.35f);
    EXPECT_EQ(p.WallWidth(), 0.45f);
}

TEST(InterpRefresh, NoMathsChipIsUsed)
{
    InterpControl c;
    // Any non-zero value will do: the refresh must set it to 0 regardless of what was there.
    c.State().Mchip = 5;
    c.Prop().PropertyChange(-1);
    c.Step();
    EXPECT_EQ(c.State().Mchip, 0);
    cModSxd2& s2 = c.In().Store2();
    s2.MathChip = 1;
    // A request of 1 leaves MathChip as it was, here 1, and a request of 0 switches it off.
    s2.SetMathWant(1);
    EXPECT_EQ(s2.MathChip, 1);
    s2.SetMathWant(0);
    EXPECT_EQ(s2.MathChip, 0);
}
