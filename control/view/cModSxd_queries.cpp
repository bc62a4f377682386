// The engine's analysis walk, its page-by-page redraw through the drawing
// API, and the small queries the control and the interpreter make of it:
// the redo string, the first point of the line being entered and the check
// mark of a toggle command's caption.
#include "control/view/AnalyzeWalker.h"

#include "control/commands/cModKelo.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <string>

std::function<std::unique_ptr<AnalyzeWalker>()>& AnalyzeWalker::Make()
{
    static thread_local std::function<std::unique_ptr<AnalyzeWalker>()> make;
    return make;
}

std::shared_ptr<AnalyzeWalker> AnalyzeWalker::New(const KeloParts& parts)
{
    if (Make())
        if (std::unique_ptr<AnalyzeWalker> walker = Make()())
            return walker;
    if (parts.Engine)
        if (std::shared_ptr<AnalyzeWalker> walker = parts.Engine->NewAnalyze())
            return walker;
    return std::make_shared<AnalyzeWalker>();
}

namespace {

// Saves the buffer as the last page, then brings in pages 1 to the last in
// turn for the step; the last page walked is the last page, so the buffer
// ends as it began.
void EachPage(cModSxd& s, const std::function<void(float)>& step)
{
    const float last = s.aasxdar;
    s.SaveSxddata(last, s.sxdarr);
    float inBuffer = last;
    for (float page = 1; page <= last; ++page) {
        if (page != inBuffer) {
            s.LoadSxddata(page, s.sxdarr);
            inBuffer = page;
        }
        step(page);
    }
}

} // namespace

AnalyzeResult cModSxd::Analyze(int32_t lAnalyzeAction)
{
    KeloInstance& in = NeedPart(parts_.Instance);
    AnalyzeResult result;
    if (lAnalyzeAction == 1)
        in.Prop().XMLDoc(nullptr);
    std::shared_ptr<AnalyzeWalker> walker = AnalyzeWalker::New(parts_);
    walker->m_Index = klIndex();
    walker->m_Action = lAnalyzeAction;
    walker->BeginAnalyze();

    cDirect& direct = in.Direct();
    EachPage(*this, [&](float page) {
        LibMath::Matrix matrix(3, 3);
        for (int32_t i = 0; i <= 3; ++i)
            matrix(i, i) = 1;
        walker->AnalyzeMemory(sxdarr, matrix);
        if (lAnalyzeAction == 4 && direct.SwapHandleCnt != 0)
            SaveSxddata(page, sxdarr);
    });
    walker->EndAnalyze();

    switch (lAnalyzeAction) {
    case 1:
        in.Prop().XMLDoc(walker->XMLExport());
        result.value = true;
        break;
    case 2:
        result.value = true;
        break;
    case 3:
    case 6:
        result.value = static_cast<long>(walker->m_MaxItem);
        break;
    case 4:
        if (direct.SwapHandleCnt != 0) {
            int16_t kind = 30;
            if (Links().ContinueUndo()) {
                ContRedo = 1;
                kind = -30;
            }
            in.Store1().PutUndoString(kind, LibMath::LongToBin4HiFirst(direct.SwapHandle1) +
                                                LibMath::LongToBin4HiFirst(direct.SwapHandle2),
                                      ContRedo);
            result.value = true;
        }
        break;
    case 5:
        result.extents = {0,
                          walker->x_Min,
                          walker->y_Min,
                          walker->z_Min,
                          walker->x_Max,
                          walker->y_Max,
                          walker->z_Max};
        break;
    default:
        break;
    }
    return result;
}

void cModSxd::RedrawMemory()
{
    if (sxdheader.empty() || drawchange != 1) {
        ShowObjects(0);
        return;
    }
    LibMath::Matrix matrix(4, 4);
    cGeomLib& geom = NeedPart(parts_.GeomLib);
    geom.IdentityMatrix(matrix);
    if (zx1 == zx2 || zy1 == zy2) {
        zx1 = wdminx;
        zy1 = wdminy;
        zx2 = wdmaxx;
        zy2 = wdmaxy;
        // Without a screen layout there is no view to fit the window to.
        if (scrwx > 0 && scrwy > 0)
            ZoomRange(zx1, zy1, zx2, zy2);
    }
    KeloInstance& in = NeedPart(parts_.Instance);
    in.Commands().NearZoomRefresh(zx1, zy1, zx2, zy2, wdminx, wdminy, wdmaxx, wdmaxy, refreshz, BlockRefresh,
                                  ZoomBox, PrevZoomX2, PrevZoomY2);
    EachPage(*this, [&](float) { Links().RedrawMemory(sxdarr, matrix, zx1, zy1, zx2, zy2); });
}

std::string cModSxd::GetRedoStr()
{
    if (ContRedo == 1)
        return CurRedoStr;
    if (!redostr.empty() || RedoPush == 0)
        return redostr;
    return NeedPart(parts_.Instance).Dim().PushRedoStr;
}

bool cModSxd::GetLineStartPoint(float& x, float& y, float& z)
{
    if (lineon == 0 || firstsec == 0)
        return false;
    x = LineStartX;
    y = LineStartY;
    z = LineStartZ;
    return true;
}

void cModSxd::EnableOnoma(int16_t plhct, std::string& onoma)
{
    NeedPart(parts_.Instance).Commands().NearEnableOnoma(plhct, onoma, FastTextOn, OrthoOn, GridOn, SnapOn,
                                                                 PlaneOn);
}
