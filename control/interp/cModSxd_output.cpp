// The plot, print and picture outputs: Print (81), PLT_Out (123), PIC_Out
// (124), BMP_Out (125), PCX_Out (126), APL_Out (143), OPSI_D (150) and
// OPSI_K (151). The command checks the output, opens the plot record file
// and chooses the area: the host's, the whole drawing, or a window the
// user drags. The redraw that follows writes the records, closes the file
// and runs the plot; a cancel before it removes the unfinished file.
#include "control/interp/KeloActionInterpreter.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/cDirect.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t OutputAll_c = 3;

} // namespace

StepEnd KeloActionInterpreter::OutputCommands(int16_t& /*mode*/)
{
    const KeloParts& parts = Parts();
    cModSxd& sxd = NeedPart(parts.ModSxd);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    cDirect& direct = NeedPart(parts.Direct);
    KeloActionState& a = sxd.ActionState;
    CommandEnd();
    // An area from the host is written without the overwrite question.
    const bool hostArea = direct.Has_AreaData();
    int16_t boxans = 0;
    std::string resultFile; // only the DXF outputs name theirs
    cModLb1* lb1 = parts.ModLb1;
    if (lb1)
        lb1->CheckOverPltFiles(resultFile, boxans, a.energty, hostArea ? 1 : 0);
    if (boxans == 0)
        return StepEnd::End;

    a.PlotOn = 1;
    kelo.OpenPrintFile();
    if (hostArea) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        direct.Get_AreaData(x1, y1, x2, y2);
        direct.Erase_AreaData();
        a.PlotPending = 1;
        a.lPlot = 1;
        lb1->SetPlotAllStatus(1);
        kelo.SetPlotClip(a.lPlot, x1, y1, x2, y2);
        lb1->PLTTextInit(x1, y1, x2, y2);
        // The whole drawing is walked; the clip keeps the host's area.
        ZoomStackReset();
        sxd.drawchange = 1;
        return StepEnd::End;
    }
    int16_t PltAll = 0;
    lb1->GetPlotAllStatus(PltAll);
    if (PltAll != 0) {
        sxd.drawchange = 1;
        // The first view is the whole drawing already; a zoomed one goes
        // back to it first.
        if (sxd.ZoomStackIdx < 2)
            return StepEnd::End;
        a.energty = OutputAll_c;
        return StepEnd::DispatchAgain;
    }
    a.zoomon = 2;
    a.PlotPending = 1;
    return StepEnd::End;
}
