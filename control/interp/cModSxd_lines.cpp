// The line commands: Line (5), Polyline (6) with its queued step 53, Point
// (7), the object snaps for the next pick (8 to 12, Tangent 64, Quadrant 66,
// the user's snap 219, Node 56) and the ortho switches (58, 59), each its
// own handler of one table; the shared starts of line input and of a
// polyline; cModSxd1::CommonEndPoint and cModKelo::NearEndPLine.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using LinesHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

struct LinesRow {
    int16_t first, last;
    LinesHandler handler;
};

constexpr int16_t LinesLine_c = 5;
constexpr int16_t LinesPolylineStep_c = 53;
constexpr int16_t LinesUserOsnap_c = 219;
constexpr int16_t LinesTangent_c = 64;
constexpr int16_t LinesQuadrant_c = 66;
constexpr int16_t LinesOrthoOn_c = 58;

} // namespace

StepEnd KeloActionInterpreter::LineSnapCommands(int16_t& /*mode*/)
{
    static const LinesRow kRows[] = {
        {5, 5, &KeloActionInterpreter::LineCommand},
        {6, 6, &KeloActionInterpreter::PolylineCommand},
        {53, 53, &KeloActionInterpreter::PolylineStepCommand},
        {7, 7, &KeloActionInterpreter::PointCommand},
        {8, 12, &KeloActionInterpreter::OsnapCommand},
        {64, 64, &KeloActionInterpreter::OsnapCommand},
        {66, 66, &KeloActionInterpreter::OsnapCommand},
        {219, 219, &KeloActionInterpreter::OsnapCommand},
        {56, 56, &KeloActionInterpreter::NodeCommand},
        {58, 59, &KeloActionInterpreter::OrthoCommand},
    };
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    for (const LinesRow& row : kRows)
        if (a.energty >= row.first && a.energty <= row.last)
            return (this->*row.handler)(a);
    return StepEnd::Unable;
}

void KeloActionInterpreter::StartLineInput(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cKeloProp* prop = Parts().KeloProp;
    if (prop && prop->AutoOSnap() != 0) {
        // The automatic snap's list is made again from the drawing.
        if (prop->oAutoOSnap)
            prop->oAutoOSnap->ClearOSnapObjects();
        sxd.ShowObjects(0);
    }
    sxd.lineon = 1;
    sxd.firstsec = 0;
    a.newz = 0;
}

void KeloActionInterpreter::StartPolyline(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    NeedPart(Parts().ModSxd1)
        .OpenSxdPolyline(a.polyLnOn, sxd.lineon, sxd.firstsec, sxd.aasxdar, sxd.objpoi, sxd.sxdarr, a.BAKaasxdar,
                         a.BAKobjpoi);
}

StepEnd KeloActionInterpreter::LineCommand(KeloActionState& a)
{
    // A polyline that has segments, or no arc pending, goes on straight.
    if (a.polyLnOn != 0 && (!a.polyStr.empty() || a.ArcOn != 1))
        a.delcmnd = 1;
    else
        CancelRoutine();
    StartLineInput(a);
    if (a.PolylineGoesOn != 0 && a.polyLnOn == 1) {
        // The polyline that filled up goes on from the point it had reached
        // (FirstX, FirstY), with the points of its carried segment counted.
        NeedPart(Parts().ModSxd).firstsec = 1;
        a.LineCnt = a.polyStr.empty() ? 1 : 2;
    }
    a.PolylineGoesOn = 0;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::PolylineCommand(KeloActionState& a)
{
    // Decided before the cancel, which finishes the polyline being built.
    const bool start = !a.polyStr.empty() || a.polyLnOn == 0;
    // A full polyline goes on: taken before the cancel, which forgets it.
    const int16_t goesOn = a.PolylineGoesOn;
    StringCancel();
    RunningCommandCancel();
    if (start) {
        QueueFollowUp(a, LinesPolylineStep_c);
        QueueFollowUp(a, LinesLine_c);
        StartPolyline(a);
        if (goesOn != 0)
            PolylineAfterFull(a, goesOn);
    }
    return StepEnd::End;
}

// The new polyline after a full one: its queued Line takes the point up
// again; the segment that did not fit becomes its first, written as the
// temporary record the finish takes back like the others.
void KeloActionInterpreter::PolylineAfterFull(KeloActionState& a, int16_t goesOn)
{
    a.PolylineGoesOn = goesOn;
    if (goesOn != 2)
        return;
    const float* c = a.PolylineCarry;
    int16_t ok = 0;
    NeedPart(Parts().ModSxd2).AddInPolyline(a.polyStr, c[0], c[1], c[2], c[3], c[4], c[5], ok);
    NeedPart(Parts().ModSxd1).NewDrawLine(0, c[0], c[1], c[2], c[3], c[4], c[5], a.sProperties, false);
    a.FirstX = c[3];
    a.FirstY = c[4];
    a.FirstZ = c[5];
}

// 53 only stands in the queue before the Line that starts the segments.
StepEnd KeloActionInterpreter::PolylineStepCommand(KeloActionState&) { return StepEnd::End; }

StepEnd KeloActionInterpreter::PointCommand(KeloActionState&)
{
    CancelRoutine();
    NeedPart(Parts().ModSxd).StartPointInput();
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::OsnapCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.lineon == 0)
        return StepEnd::Unable;
    a.OsnapOn = a.energty == LinesUserOsnap_c ? int16_t(9) : int16_t(a.energty - 7);
    cModSxd1::CommonEndPoint(a.selectm, a.entolmsg, sxd.intersecon, sxd.intersecoff, sxd.selecton, sxd.selectoff,
                             sxd.OnlyCircleOn, sxd.OnlyPointOn);
    cModKelo::NearEndPLine(a.OsnapOn, sxd.intersecon, a.energty, sxd.OnlyCircleOn);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::NodeCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    if (sxd.lineon == 0)
        return StepEnd::Unable;
    a.OsnapOn = 1;
    cModSxd1::CommonEndPoint(a.selectm, a.entolmsg, sxd.intersecon, sxd.intersecoff, sxd.selecton, sxd.selectoff,
                             sxd.OnlyCircleOn, sxd.OnlyPointOn);
    sxd.OnlyPointOn = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::OrthoCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.OrthoOn = a.energty == LinesOrthoOn_c ? 1 : 0;
    a.delcmnd = 1;
    sxd.ResetMousePos();
    return StepEnd::End;
}

void cModSxd1::CommonEndPoint(std::string& selectm, std::string& entolmsg, int16_t& intersecon, int16_t& intersecoff,
                              int16_t& selecton, int16_t& selectoff, int16_t& OnlyCircleOn, int16_t& OnlyPointOn)
{
    intersecon = intersecoff = 0;
    selecton = 1;
    OnlyCircleOn = OnlyPointOn = 0;
    selectoff = 0;
    selectm = entolmsg;
}

void cModKelo::NearEndPLine(int16_t& OsnapOn, int16_t& intersecon, int16_t energty, int16_t& OnlyCircleOn)
{
    if (OsnapOn == 5)
        intersecon = 1;
    if (energty == LinesTangent_c) {
        OnlyCircleOn = 1;
        OsnapOn = 6;
    } else if (energty == LinesQuadrant_c) {
        OnlyCircleOn = 1;
        OsnapOn = 7;
    }
}
