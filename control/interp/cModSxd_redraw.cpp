// The redraw of a step: commands only ask for it (drawchange); it finishes
// what needs a full walk over the records (the plot, the 3D view, the erase
// of a marked region), clears the flags of the finished command, and saves
// the work drawing when that is pending.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

namespace {

// Message numbers of a plot error: the error number added to this.
constexpr int16_t RedrawPlotMessageBase = 53;

} // namespace

void KeloActionInterpreter::RedrawWalk() { NeedPart(parts_.ModSxd).ShowObjects(0); }

void KeloActionInterpreter::ClearSurface() { NeedPart(parts_.KeloNav).Cls(); }

void KeloActionInterpreter::Redraw()
{
    Record("Redraw");
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    KeloActionState& a = sxd.ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cModKelo& kelo = NeedPart(parts_.Instance).Commands();
    for (;;) {
        if (NeedPart(parts_.KeloProp).SelectRegionOn() && sxd.drawchange != 0 && sxd.eraseon == 1)
            NeedPart(parts_.KeloNav).DeleteOldMarkRegion();
        a.oldstauros = 0;
        sxd.ResetMousePos();
        if (cModLb1* lb1 = parts_.ModLb1)
            lb1->mousehide();
        if (a.ZoomBoxOn == 0) {
            if (sxd.drawchange == 1) {
                ClearSurface();
                if (sxd.GridOn == 1)
                    a.GridRefresh = 1;
            }
            // While the 3D view waits, the walk writes the segments into its
            // point file instead of drawing them.
            sxd.D3[0] = a.Exec3DOn == 1 ? 1 : 0;
            RedrawWalk();
            sxd.D3[0] = 0;
        } else {
            ZoomBoxRedraw();
        }
        // An undone or redone transformation is applied by that walk only.
        sxd.Matrch = 0;
        if (a.RedrawJobOn == 1) {
            a.WalkPass = 2;
            RedrawWalk();
            a.WalkPass = 0;
            a.RedrawJobOn = 0;
        }
        if (a.PlotOn != 0) {
            if (a.PlotOn == 1) {
                kelo.ClosePrintFile();
                int16_t ern = 0;
                if (cModLb1* lb1 = parts_.ModLb1)
                    lb1->PlotExec(ern);
                if (ern > 0)
                    NeedPart(parts_.ModSxd1).ShowMessage(static_cast<int16_t>(ern + RedrawPlotMessageBase));
            }
            // The plot's files go whatever its result.
            LibFileIO::KillFile(dim.sWorkDir() + "~plot.tmp");
            if (!dim.sKeloFile.empty())
                LibFileIO::KillFile(dim.sKeloFile + ".TPL");
            a.PlotOn = 0;
            if (a.PlotPending == 1) {
                sxd.mselect = 0;
                a.PlotPending = 0;
            }
        }
        if (!sxd.VertexSel.empty() && a.OwnVertSel == 0)
            ShowVertices(0);
        sxd.SelectAll = 0;
        if (a.transdone == 1)
            TransformPreviewCancel();
        cModSxd1::CancelAfterShow(sxd.drawchange, a.delcmnd, sxd.refreshz, a.zoomon, sxd.inwinsel, sxd.noselected,
                                  sxd.redoon, sxd.eraseon, sxd.ExplodeOn[0], sxd.PeditOn, sxd.RangeSel, sxd.DivideOn,
                                  sxd.DivideCount);
        sxd.RedoErase = false;
        if (a.Scrollchange == 1)
            ScrollStepRefresh();
        if (a.RedrawAgain == 1) {
            a.RedrawAgain = 0;
            RedrawWalk();
        }
        if (a.Exec3DOn != 1)
            break;
        a.Exec3DOn = 0;
        kelo.Close3DFile();
        a.dxffl.clear();
        if (cModLb1* lb1 = parts_.ModLb1)
            lb1->Exec3D(a.dxffl);
        a.delcmnd = 1;
        if (a.dxffl.empty()) {
            sxd.drawchange = 1; // no result: the drawing once more
            continue;
        }
        if (!LibFileIO::FileExists(a.dxffl)) {
            LibGen::Beep();
        } else {
            // The result waits for its insertion point.
            sxd.lineon = 2;
            a.lineoff = 0;
            sxd.firstsec = 0;
            a.pointOn = 1;
            a.DwgInOn = 1;
        }
        break;
    }
    if (a.MustSave == 1) {
        a.MustSave = 0;
        int16_t okSv = 0;
        sxd.SAVEsxdFile(a.nowfile, okSv);
    }
}
