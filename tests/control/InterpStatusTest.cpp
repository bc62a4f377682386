// The interpreter's status and parameter members on a control with its
// own interpreter: the status record and object snap, snap and grid, the
// automatic Snap, the vertex-selection points, the selected count, the
// presets of the next action, the job walks by handle, whether an action
// runs, the scroll flag, and what the shell and the API read through them.
#include "InterpControl.h"
#include "KeloShellAccess.h"

#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/shell/KeloShell.h"
#include "control/store/prgSxd4_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A control whose own interpreter answers, with two lines drawn.
struct StatusControl : InterpControl {
    StatusControl()
    {
        for (int i = 0; i < 2; ++i) {
            float x1 = 0, y1 = float(i), z1 = 0, x2 = 10, y2 = float(i), z2 = 0;
            cKelo::Pen pen;
            k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
        }
    }
    KeloInterpreter& I() { return Nav().Interpreter(); }
    std::string Point(float x, float y)
    {
        return LibMath::SingleToBin4(In().Settings(), x) + LibMath::SingleToBin4(In().Settings(), y);
    }
};

// The store's links with the segments drawn recorded.
struct StatusLineLinks : MessageLinks {
    using MessageLinks::MessageLinks;
    struct Seg {
        float x1, y1, x2, y2;
        int16_t colour;
        bool operator==(const Seg&) const = default;
    };
    std::vector<Seg> drawn;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        drawn.push_back({x1, y1, x2, y2, colour});
    }
};

} // namespace

TEST(InterpStatus, StatusRecordAndObjectSnap)
{
    StatusControl c;
    c.State().OsnapOn = 1;
    c.Store().OnlyPointOn = 1;
    c.Store().lineon = 1;
    KeloStatus_t s;
    c.I().GetKeloStatus(s);
    EXPECT_EQ(s.OsnapOn, 8);
    EXPECT_EQ(s.lineon, 1);
    EXPECT_EQ(c.I().GetOSnapStatus(), 8);
    // The API's record reads the same.
    KeloStatus_t api;
    EXPECT_EQ(c.Nav().GetKeloStatus(api), -1);
    EXPECT_EQ(api.lineon, 1);
    EXPECT_EQ(api.OsnapOn, 8);

    s.OsnapOn = 8;
    s.SelectVertices = 1;
    s.pointOn = 2;
    c.I().SetKeloStatus(s);
    EXPECT_EQ(c.State().OsnapOn, 8);
    EXPECT_EQ(c.Store().OnlyPointOn, 1);
    EXPECT_EQ(c.State().SelectV, 1);
    EXPECT_EQ(c.State().pointOn, 2);
    EXPECT_EQ(c.I().GetOSnapStatus(), 0);

    // Stored modes as the shell reads them: the node snap 8, the end point 1.
    KeloShellHost& host = KeloShellAccess::Host(c.k);
    const struct {
        int16_t stored, onlyPoints;
        int32_t reported;
    } modes[] = {{1, 1, 8}, {1, 0, 1}, {5, 1, 5}, {9, 0, 9}, {8, 0, 0}, {10, 0, 0}};
    for (const auto& m : modes) {
        c.State().OsnapOn = m.stored;
        c.Store().OnlyPointOn = m.onlyPoints;
        EXPECT_EQ(host.GetOSnapStatus(), m.reported) << m.stored << " " << m.onlyPoints;
    }
    int16_t inter = -1, mode = -1, inner = -1;
    c.Store().intersecon = 1;
    c.Store().inwinsel = 1;
    c.I().GetCurrentOsnap(inter, mode, inner);
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(inner, 1);
}

TEST(InterpStatus, SnapAndGridSwitches)
{
    StatusControl c;
    const struct {
        int16_t on;
        float x, y;
        int16_t stored;
    } cases[] = {{-1, 0, 5, 0}, {-1, -2, 5, 1}, {1, 2, 5, 0}, {-1, 2, 5, 1}, {0, 2, 5, 0}};
    for (const auto& t : cases) {
        c.I().SetSnap(t.on, t.x, t.y);
        EXPECT_EQ(c.Store().SnapOn, t.stored) << t.on << " " << t.x;
        EXPECT_EQ(c.State().GridMdx, t.x);
        c.I().SetGrid(t.on, t.x, t.y);
        EXPECT_EQ(c.Store().GridOn, t.stored) << t.on << " " << t.x;
        EXPECT_EQ(c.State().GridDX, t.x);
    }
    // Steps set to 0 by other means: GetSnap switches snap off.
    c.I().SetSnap(-1, 2, 3);
    float x = 0, y = 0;
    EXPECT_TRUE(c.I().GetSnap(x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    c.State().GridMdy = 0;
    EXPECT_FALSE(c.I().GetSnap(x, y));
    EXPECT_EQ(c.Store().SnapOn, 0);
}

TEST(InterpStatus, AutomaticSnapRunsTheSnapCommand)
{
    StatusControl c;
    RecordingSteps& steps = c.Steps();
    EXPECT_FALSE(steps.SetSnapDxy(-1, 2));
    EXPECT_TRUE(steps.StandInCalls.empty());
    EXPECT_EQ(c.State().AutoSnapDx, 0);
    EXPECT_TRUE(steps.SetSnapDxy(0, 0));
    EXPECT_NE(std::find(steps.StandInCalls.begin(), steps.StandInCalls.end(),
                        KeloActionInterpreter::StandInCall{"DrawingAids", 90}),
              steps.StandInCalls.end());
    EXPECT_TRUE(steps.SetSnapDxy(1.5f, 2));
    EXPECT_EQ(c.State().AutoSnapDx, 1.5f);
    EXPECT_EQ(c.State().AutoSnapDy, 2);
    EXPECT_FALSE(c.Dim().AutoAction);
    EXPECT_FALSE(c.Dim().fExitAction);
}

TEST(InterpStatus, VertexSelectionPointsAndSelectedCount)
{
    StatusControl c;
    cModSxd& s = c.Store();
    rt::OneBased<float> x, y, z;
    s.VertexSel = c.Point(1, 2) + c.Point(3, 4) + c.Point(5, 6);
    s.VertRec = 8;
    EXPECT_EQ(s.GetVertexSelectPoints(x, y, z), 0); // point picking off
    c.Dim().SelectPoints = true;
    EXPECT_EQ(s.GetVertexSelectPoints(x, y, z), 3);
    EXPECT_EQ(x, (rt::OneBased<float>{1, 3, 5}));
    EXPECT_EQ(y, (rt::OneBased<float>{2, 4, 6}));
    EXPECT_EQ(z, (rt::OneBased<float>{0, 0, 0}));
    // 20 characters: 2.5 records round to 2.
    s.VertexSel.resize(20);
    EXPECT_EQ(s.GetVertexSelectPoints(x, y, z), 2);
    EXPECT_EQ(x, (rt::OneBased<float>{1, 3}));
    // No record length yet: 8.
    s.VertRec = 0;
    EXPECT_EQ(s.GetVertexSelectPoints(x, y, z), 2);
    EXPECT_EQ(s.VertRec, 8);
    c.Dim().SelectPoints = false;

    // Set through the API: the string rebuilt and shown in the selection colour.
    // The control keeps the recording links and lets them go before it
    // closes: they registered themselves with its instance.
    SxdLinks* previous = &s.Links();
    auto* links = static_cast<StatusLineLinks*>(
        &c.Messages([&c] { return std::make_unique<StatusLineLinks>(c.In(), c.Nav()); }));
    s.SelClr = 12;
    cKelo::Floats px{0, 4}, py{0, 0}, pz;
    EXPECT_EQ(c.Nav().SetSelectedPoints(px, py, pz), -1);
    s.Links(previous);
    EXPECT_EQ(s.VertexSel, c.Point(0, 0) + c.Point(4, 0));
    EXPECT_FALSE(c.Dim().PauseRepainted);
    using Seg = StatusLineLinks::Seg;
    EXPECT_EQ(links->drawn, (std::vector<Seg>{{0, 0, 0, 0, 12}, {0, 0, 4, 0, 12}, {4, 0, 4, 0, 12}, {4, 0, 0, 0, 12}}));

    // The selected count: three addresses, or every item of the pages.
    s.SelectStr = std::string(9, 'a');
    EXPECT_EQ(s.MaxSelectedItems(), 3);
    s.SelectStr = std::string(11, 'a'); // 3.67 rounds to 4
    EXPECT_EQ(s.MaxSelectedItems(), 4);
    s.SetAllSelectStr();
    EXPECT_EQ(s.MaxSelectedItems(), 2);
    s.EraseSelStr();
    EXPECT_EQ(s.MaxSelectedItems(), 0);
    s.VertexSel.clear();
}

TEST(InterpStatus, PresetsOfTheNextAction)
{
    StatusControl c;
    c.I().SetStretchBounds(5, 5, 1, 1);
    const KeloActionState& a = c.State();
    EXPECT_EQ((std::vector<float>{a.SelWinX1, a.SelWinY1, a.SelWinX2, a.SelWinY2}), (std::vector<float>{1, 1, 5, 5}));
    // The shell's member reaches it too.
    float x1 = 7, y1 = 8, x2 = 3, y2 = 2;
    ASSERT_TRUE(c.k.Shell().SetBoundsStretch(x1, y1, x2, y2));
    EXPECT_EQ((std::vector<float>{a.SelWinX1, a.SelWinY1, a.SelWinX2, a.SelWinY2}), (std::vector<float>{3, 2, 7, 8}));

    cModSxd& s = c.Store();
    c.I().SetMoveData(2, 3);
    c.I().SetRotateData(4, 5, 30);
    c.I().SetMirrorData(1, 2, 3, 4);
    EXPECT_EQ((std::vector<float>{s.x1dist, s.y1dist, s.RotX, s.RotY, s.theta}), (std::vector<float>{2, 3, 4, 5, 30}));
    EXPECT_EQ((std::vector<float>{s.mirX1, s.mirY1, s.mirX2, s.mirY2}), (std::vector<float>{1, 2, 3, 4}));
    c.I().SetScaleData(6, 7, 2, 3);
    EXPECT_EQ((std::vector<float>{s.RotX, s.RotY, s.ScaleX, s.ScaleY}), (std::vector<float>{6, 7, 2, 3}));
    LibMath::Matrix m(3, 3);
    m(1, 1) = 9;
    c.I().SetTransformArray(m);
    EXPECT_EQ(s.TransArr(1, 1), 9);
    c.I().SetCordXY(1.5f, 2.5f);
    EXPECT_EQ(a.PresetX, 1.5f);
    EXPECT_EQ(a.PresetY, 2.5f);
    EXPECT_EQ(a.PresetOn, -1);
    c.I().SetSynt(3);
    EXPECT_EQ(c.I().GetSynt(), 3);
    c.State().oldxm = 5;
    c.I().ResetMousePos();
    EXPECT_EQ(c.State().oldxm, -1);
    EXPECT_EQ(c.State().oldym, -1);
    s.MultiOn = 1;
    c.I().CancelMultiOn();
    EXPECT_EQ(s.MultiOn, 0);
}

TEST(InterpStatus, HandleListsAndJobWalks)
{
    StatusControl c;
    cModSxd& s = c.Store();
    EXPECT_FALSE(c.I().SetInHandles({}));
    EXPECT_TRUE(s.InHandles.empty());
    EXPECT_TRUE(c.I().SetInHandles({1, 2}));
    EXPECT_EQ(s.InHandles, (std::vector<int32_t>{0, 1, 2}));
    c.I().EraseArrays();
    EXPECT_TRUE(s.InHandles.empty());

    // Nothing given: 0, the caller's records left unsized.
    rt::OneBased<KeloAttributes_t> attributes;
    EXPECT_FALSE(c.I().GetSxdAttributes({}, attributes));
    EXPECT_EQ(attributes.UBound(), 0);
    // Given: one record a handle; the flags are down after every walk.
    c.Dim().Properties_On = true;
    ASSERT_TRUE(c.I().GetSxdAttributes({2, 1}, attributes));
    EXPECT_EQ(attributes.UBound(), 2);
    rt::OneBased<int32_t> types;
    KeloInterpreter::PropertyLists props;
    KeloInterpreter::DataLists data;
    EXPECT_TRUE(c.I().GetSxdProperties({1}, types, props, data));
    EXPECT_EQ(types.UBound(), 1);
    // A walk over a handle no record has.
    c.I().GetSxdProperties({99}, types, props, data);
    EXPECT_FALSE(c.Dim().fError);
    EXPECT_FALSE(c.Dim().AutoAction);
    EXPECT_FALSE(c.Dim().fExitAction);
    EXPECT_TRUE(s.InHandles.empty());
}

TEST(InterpStatus, ActionInProgressPolylineAndScroll)
{
    StatusControl c;
    EXPECT_FALSE(c.I().fActionInProgress());
    EXPECT_EQ(c.Nav().ActionInProgress(), 0);
    // Line waits for its point.
    c.Store().lineon = 1;
    c.State().lineoff = 0;
    EXPECT_TRUE(c.I().fActionInProgress());
    EXPECT_EQ(c.Nav().ActionInProgress(), -1);
    c.State().lineoff = 1;
    EXPECT_FALSE(c.I().fActionInProgress());
    // An extend under way runs, except while selecting.
    c.Store().extendon = 1;
    EXPECT_TRUE(c.I().fActionInProgress());
    c.State().energty = 4;
    EXPECT_FALSE(c.I().fActionInProgress());
    c.Dim().PanOn = true;
    EXPECT_TRUE(c.I().fActionInProgress());
    c.Dim().PanOn = false;

    KeloShellHost& host = KeloShellAccess::Host(c.k);
    EXPECT_EQ(host.GetPolyLnOn(), 0);
    c.State().polyLnOn = 1;
    EXPECT_EQ(host.GetPolyLnOn(), -1);
    c.Dim().fScrollchange = true;
    EXPECT_TRUE(host.GetScrollChange());
    EXPECT_FALSE(host.GetScrollChange());
    EXPECT_FALSE(c.Dim().fScrollchange);
    c.State().nowin = 1;
    EXPECT_EQ(c.I().GetNowIn(), 1);
    c.Store().mselect = 1;
    int16_t sel = 0;
    c.I().GiveSelect(sel);
    EXPECT_EQ(sel, 1);
}
