// The redraw of a step: the surface and the grid, the flags of the
// finished command, the extra walks, the scroll state, the save of the work
// drawing, the plot and the 3D tool.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/render/cKlMarkRegion.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Outside tools that answer as a test says, the control's own kept.
struct RedrawTools : cModLb1Calls {
    // The base initialiser reads the control's own handler before the body installs this one, so
    // the destructor can put it back. Declare it after the InterpControl, as the tests do: it is
    // then destroyed first, while the control still stands.
    explicit RedrawTools(cModLb1& lb1) : lb1(lb1), previous(lb1.Calls()) { lb1.Calls(this); }
    ~RedrawTools() override { lb1.Calls(previous); }
    // The one call passed on to the handler that was there before. PlotExec and Exec3D end here,
    // so no outside tool is started.
    void EngineEnd() override
    {
        if (previous)
            previous->EngineEnd();
    }
    void PlotExec(int16_t& ern) override
    {
        calls.push_back("PlotExec");
        ern = error;
    }
    // The name is written even when empty: an empty file is how a test says that the tool gave no
    // result.
    void Exec3D(std::string& dxffl) override
    {
        calls.push_back("Exec3D");
        dxffl = file;
    }
    cModLb1& lb1;
    // Not owned; kept to forward EngineEnd and to be restored.
    cModLb1Calls* previous;
    int16_t error = 0;
    std::string file;
    std::vector<std::string> calls;
};

// Every per-command flag the redraw clears, set.
void RedrawSetFlags(InterpControl& c)
{
    cModSxd& sxd = c.Store();
    KeloActionState& a = c.State();
    // Goes the other way from the rest: cleared here because the redraw is expected to set it to
    // 1.
    a.delcmnd = 0;
    sxd.refreshz = a.zoomon = sxd.inwinsel = sxd.noselected = sxd.redoon = sxd.eraseon = 1;
    sxd.ExplodeOn[0] = sxd.PeditOn = sxd.RangeSel = sxd.DivideOn = sxd.DivideCount = sxd.SelectAll = 1;
}

// The message line as last shown, without its padding.
std::string RedrawMessageLine(InterpControl& c)
{
    // The index of the last character that is not a blank, plus one, is the length to keep. An
    // empty or all-blank line gives an empty string.
    const std::string& line = c.State().OldComH;
    const size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

} // namespace

TEST(InterpRedraw, TheSurfaceTheGridAndTheCommandFlags)
{
    // Request 1 clears the surface and asks for the grid again, request 2 does neither. Both run
    // one walk and drop the same flags.
    for (int16_t drawchange : {1, 2}) {
        InterpControl c;
        cModSxd& sxd = c.Store();
        KeloActionState& a = c.State();
        RecordingSteps& steps = c.Steps();
        RedrawSetFlags(c);
        sxd.GridOn = 1;
        // Starts at 0 with the grid on, so a 1 afterwards can only come from the redraw.
        a.GridRefresh = 0;
        a.Scrollchange = 0;
        a.MustSave = 0;
        sxd.drawchange = drawchange;
        steps.Redraw();
        EXPECT_EQ(steps.clears, drawchange == 1 ? 1 : 0);
        EXPECT_EQ(a.GridRefresh, drawchange == 1 ? 1 : 0);
        EXPECT_EQ(steps.walkPasses, std::vector<int16_t>{0});
        EXPECT_EQ(a.delcmnd, 1);
        for (int16_t v : {sxd.drawchange, sxd.refreshz, a.zoomon, sxd.inwinsel, sxd.noselected, sxd.redoon,
                          sxd.eraseon, sxd.ExplodeOn[0], sxd.PeditOn, sxd.RangeSel, sxd.DivideOn, sxd.DivideCount,
                          sxd.SelectAll})
            EXPECT_EQ(v, 0) << drawchange;
        EXPECT_EQ(a.oldxm, -1);
    }
}

TEST(InterpRedraw, ExtraWalksTheScrollStateAndTheSave)
{
    InterpControl c;
    cModSxd& sxd = c.Store();
    KeloActionState& a = c.State();
    RecordingSteps& steps = c.Steps();
    struct Case {
        int16_t jobOn, again, scroll;
        std::vector<int16_t> passes;
    };
    // A job adds a walk with pass 2 after the normal pass 0, a repeat runs pass 0 twice, and a
    // scroll adds no walk but one ScrollStepRefresh. One control serves all three cases, so the
    // records are emptied each time.
    for (const Case& k : std::vector<Case>{{1, 0, 0, {0, 2}}, {0, 1, 0, {0, 0}}, {0, 0, 1, {0}}}) {
        steps.walkPasses.clear();
        steps.StandInCalls.clear();
        a.RedrawJobOn = k.jobOn;
        a.RedrawAgain = k.again;
        a.Scrollchange = k.scroll;
        // The redraw sets the request back to 0, so each round has to make it anew.
        sxd.drawchange = 2;
        steps.Redraw();
        EXPECT_EQ(steps.walkPasses, k.passes) << k.jobOn << k.again;
        // Back to 0 even after the job case, whose last walk ran as pass 2.
        EXPECT_EQ(a.WalkPass, 0);
        EXPECT_EQ(a.RedrawJobOn, 0);
        EXPECT_EQ(a.RedrawAgain, 0);
        const std::vector<std::string> members = steps.Members();
        // The scroll flag, 0 or 1, doubles as the expected number of calls.
        EXPECT_EQ(std::count(members.begin(), members.end(), "ScrollStepRefresh"), k.scroll) << k.scroll;
    }

    // The work drawing saved once, to its file.
    a.nowfile = c.drawing + "-saved";
    a.MustSave = 1;
    sxd.drawchange = 2;
    steps.Redraw();
    EXPECT_EQ(a.MustSave, 0);
    EXPECT_TRUE(LibFileIO::FileExists(a.nowfile + ".KLO"));
}

TEST(InterpRedraw, ThePlotRunsAndItsFilesGo)
{
    struct Case {
        int16_t error;
        std::string message;
    };
    // Errors 1 and 2 each choose their own message and 0 shows none. The files, the flags and the
    // selection state are expected to be cleaned up in all three cases.
    for (const Case& k : std::vector<Case>{{0, ""},
                                           {1, "Message:Not enough disk space free"},
                                           {2, "Message:Printer Problem"}}) {
        InterpControl c;
        KeloActionState& a = c.State();
        RedrawTools tools(*c.In().Parts().ModLb1);
        tools.error = k.error;
        c.State().OldComH.clear();
        const std::string tpl = c.Dim().sKeloFile + ".TPL", plot = c.Dim().sWorkDir() + "~plot.tmp";
        std::ofstream(tpl) << "plot";
        std::ofstream(plot) << "plot";
        cModKelo& kelo = c.In().Commands();
        kelo.OpenPrintFile();
        // Without an open record file the check for 0 after the redraw would prove nothing.
        ASSERT_NE(kelo.PrintFileNumber(), 0);
        a.PlotOn = 1;
        a.PlotPending = 1;
        c.Store().mselect = 1;
        c.Store().drawchange = 2;
        c.Steps().Redraw();
        EXPECT_EQ(kelo.PrintFileNumber(), 0) << "the record file is closed before the run";
        EXPECT_EQ(tools.calls, (std::vector<std::string>{"PlotExec"}));
        EXPECT_EQ(RedrawMessageLine(c), k.message) << k.error;
        EXPECT_FALSE(LibFileIO::FileExists(tpl));
        EXPECT_FALSE(LibFileIO::FileExists(plot));
        EXPECT_EQ(a.PlotOn, 0);
        EXPECT_EQ(a.PlotPending, 0);
        EXPECT_EQ(c.Store().mselect, 0);
    }
}

TEST(InterpRedraw, TheResultOfThe3DTool)
{
    enum class Result { None, Missing, Exists };
    // No name leads to a second walk, a name without a file to a beep, and a name with its file to
    // the start of an insertion.
    for (Result r : {Result::None, Result::Missing, Result::Exists}) {
        InterpControl c;
        KeloActionState& a = c.State();
        cModSxd& sxd = c.Store();
        RecordingSteps& steps = c.Steps();
        RedrawTools tools(*c.In().Parts().ModLb1);
        int beeps = 0;
        // The handler holds a reference to beeps, a local of this round, so it must be taken out
        // again before the round ends.
        LibGen::SetBeepHandler([&] { ++beeps; });
        const std::string file = c.drawing + "-3d.dxf";
        if (r == Result::Exists)
            std::ofstream(file) << "0\nEOF\n";
        tools.file = r == Result::None ? std::string() : file;
        a.Exec3DOn = 1;
        // Each of these starts at a value that the insertion changes (lineon 0 to 2, firstsec 1 to
        // 0), so both a missing and an unwanted insertion show.
        sxd.lineon = 0;
        sxd.firstsec = 1;
        a.pointOn = 0;
        a.DwgInOn = 0;
        sxd.drawchange = 2;
        steps.Redraw();
        LibGen::SetBeepHandler(nullptr);
        const int which = static_cast<int>(r);
        EXPECT_EQ(tools.calls, (std::vector<std::string>{"Exec3D"})) << which;
        // The 3D file was closed before the tool ran: its extents record is there.
        int64_t length = 0;
        LibFileIO::FileLenVar(c.Dim().sWorkDir() + "sxd3D.tmp", length);
        EXPECT_EQ(length, 41) << which;
        EXPECT_EQ(a.Exec3DOn, 0);
        EXPECT_EQ(a.delcmnd, 1);
        EXPECT_EQ(steps.walkPasses.size(), r == Result::None ? 2u : 1u) << which;
        EXPECT_EQ(beeps, r == Result::Missing ? 1 : 0) << which;
        const bool inserts = r == Result::Exists;
        EXPECT_EQ(sxd.lineon, inserts ? 2 : 0) << which;
        EXPECT_EQ(sxd.firstsec, inserts ? 0 : 1) << which;
        EXPECT_EQ(a.pointOn, inserts ? 1 : 0) << which;
        EXPECT_EQ(a.DwgInOn, inserts ? 1 : 0) << which;
    }
}

TEST(InterpRedraw, TheMarkedRegionTheVertexMarksAndTheZoomBoxWindow)
{
    InterpControl c;
    cModSxd& sxd = c.Store();
    KeloActionState& a = c.State();
    RecordingSteps& steps = c.Steps();
    cKlMarkRegion& grips = *c.In().Parts().KlMarkRegion;
    c.Prop().SelectRegionOn(-1);
    struct Case {
        int16_t eraseon, ownVertSel, transdone, zoomBoxOn;
        bool regionGone;
        std::vector<std::string> asked;
    };
    // An erase takes the region away and shows the vertices. A finished transformation cancels its
    // preview, and the zoom box redraws itself; both leave the region marked.
    for (const Case& k : std::vector<Case>{{1, 0, 0, 0, true, {"Redraw", "ShowVertices"}},
                                           {0, 1, 1, 0, false, {"Redraw", "TransformPreviewCancel"}},
                                           {0, 1, 0, 1, false, {"Redraw", "ZoomBoxRedraw"}}}) {
        // A selection with its region marked on the window.
        sxd.SelectStr = "s";
        cKeloDim& d = c.Dim();
        d.xMinSel = 50, d.yMinSel = 50, d.xMaxSel = 150, d.yMaxSel = 150;
        int16_t force = -1;
        c.Nav().RefreshSelectRegion(force);
        // The grip's point is kept in locals, so the same spot can be tried before and after the
        // redraw.
        const int32_t gx = grips.GripRect(0)[0], gy = grips.GripRect(0)[1];
        // ClickMark answers -1 where no mark is hit. The region must be there first, or its
        // absence later would mean nothing.
        ASSERT_NE(grips.ClickMark(gx, gy), -1);
        // Emptied after the region is marked, so that the lists hold only what the redraw asks
        // for.
        steps.StandInCalls.clear();
        steps.walkPasses.clear();
        sxd.eraseon = k.eraseon;
        sxd.VertexSel = "v";
        a.OwnVertSel = k.ownVertSel;
        a.transdone = k.transdone;
        a.ZoomBoxOn = k.zoomBoxOn;
        a.Scrollchange = 0;
        sxd.drawchange = 2;
        steps.Redraw();
        EXPECT_EQ(grips.ClickMark(gx, gy) == -1, k.regionGone) << k.eraseon;
        EXPECT_EQ(steps.Members(), k.asked) << k.eraseon << k.ownVertSel;
        // The zoom box window is drawn on its own: the drawing's walk is not run.
        EXPECT_EQ(steps.walkPasses.size(), k.zoomBoxOn == 1 ? 0u : 1u);
    }
    a.ZoomBoxOn = 0;
}
