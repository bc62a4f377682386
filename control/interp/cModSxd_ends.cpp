// The shared ends of a command that the handlers call by name, and the
// first cases of the dispatch: PolylineBackStep (522), HideCursor (204)
// and Zoom (2).
#include "control/store/cModSxd.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"

namespace {

constexpr size_t EndsSegmentBytes = 24; // six Singles: x1, y1, z1, x2, y2, z2

} // namespace

void cModSxd::ResetMousePos()
{
    ActionState.oldxm = -1;
    ActionState.oldym = -1;
}

void cModSxd::CrosshairReset()
{
    KeloActionState& a = ActionState;
    CrossHair(a.oldxm, a.oldym, a.oldstauros, a.oldselecton);
    ResetMousePos();
}

void cModSxd::RunningCommandCancelStart()
{
    KeloActionState& a = ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (a.PlotOn == 1) {
        NeedPart(parts_.Instance).Commands().CheckForOpenPrintFile();
        if (!dim.sKeloFile.empty())
            LibFileIO::KillFile(dim.sKeloFile + ".TPL");
        a.PlotOn = 0;
    }
    dim.SelectFilter = 0;
    dim.PanOn = false;
    dim.ZoomDynamicOn = false;
}

void cModSxd::StartPointInput()
{
    lineon = 2;
    ActionState.lineoff = 0;
    firstsec = 0;
    ActionState.pointOn = 1;
    drawchange = 1;
}

void cModSxd::EndPointStep()
{
    KeloActionState& a = ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.WriteTohDC = false;
    if (a.NoCross == 1)
        a.NoCross = 0;
    else
        CrossHair(dim.KlMouseX, dim.KlMouseY, a.stauroson, selecton);
}

void cModSxd::PolylineBackStep()
{
    KeloActionState& a = ActionState;
    if (a.polyStr.size() >= EndsSegmentBytes && a.polyLnOn != 0) {
        // The count goes down first, as the runtime's 16-bit arithmetic
        // did: at its lowest value that is the overflow error, and nothing
        // of the polyline has changed.
        const int16_t left = rt::CInt(static_cast<double>(a.LineCnt) - 1);
        const int16_t before = rt::CInt(static_cast<double>(left) - 1);
        a.LineCnt = left;
        NeedPart(parts_.ModSxd1).DeleteLastPolylineLine(before, aasxdar, a.BAKaasxdar, objpoi, a.BAKobjpoi, kMaxBytes,
                                                        sxdarr);
        const LibMath::Settings& s = parts_.Conversion();
        const std::string_view last = std::string_view(a.polyStr).substr(a.polyStr.size() - EndsSegmentBytes);
        const float x1 = LibMath::Bin4ToSingle(s, last.substr(0, 4)), y1 = LibMath::Bin4ToSingle(s, last.substr(4, 4));
        const float x2 = LibMath::Bin4ToSingle(s, last.substr(12, 4)), y2 = LibMath::Bin4ToSingle(s, last.substr(16, 4));
        SxdLine(x1, y1, x2, y2, BakRnd); // drawn in the background: erased
        a.polyStr.resize(a.polyStr.size() - EndsSegmentBytes);
        // The next point goes on from the end of the segment that the
        // polyline reached it by: the pieces of an arc are kept from their
        // far end back, so that is its second point when its first is where
        // the polyline stands now.
        const bool reversed = x1 == a.FirstX && y1 == a.FirstY && !(x2 == a.FirstX && y2 == a.FirstY);
        a.FirstX = reversed ? x2 : x1;
        a.FirstY = reversed ? y2 : y1;
    }
}
