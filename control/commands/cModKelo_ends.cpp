// The command support's part of the common ends of a command and of the
// mouse phase: the click, the zoom and extend/trim messages, the plot clip
// window and the per-command flags a redraw clears.
#include "control/commands/cModKelo.h"

#include "control/cad/cModLb1.h"
#include "control/common/KeloParts.h"
#include "control/store/cModSxd1.h"

#include <utility>

// Turns the end of a click or command into changed flags, numbered messages and a stored clip
// window. Flags come in by reference and are changed in place, so the caller's variables carry the
// result, while the clip window is kept in the object. Messages go through ModSxd1; the print and
// 3D file steps are passed to the calls object of ModLb1 and do nothing when there is none.
void cModKelo::NearKlik(int16_t& eventmouse, int32_t& klikx, int32_t& kliky, int32_t x, int32_t y, int16_t& selecton,
                        int16_t& selectoff, int16_t& lineon, int16_t& lineoff)
{
    if (eventmouse == 4) {
        klikx = x;
        kliky = y;
    }
    // Selection wins over line: with both on, selectoff alone is set and lineoff keeps its value.
    if (selecton != 0)
        selectoff = 1;
    else if (lineon != 0)
        lineoff = 1;
}

void cModKelo::NoZoomMsg() { NeedPart(parts_.ModSxd1).ShowMessage(31); }

// Exactly 1 gives message 33; any other value, 0 included, gives 34.
void cModKelo::NoExtendTrimMsg(int16_t extendon) { NeedPart(parts_.ModSxd1).ShowMessage(extendon == 1 ? 33 : 34); }

void cModKelo::NoSelectMsg() { NeedPart(parts_.ModSxd1).ShowMessage(32); }

void cModKelo::NoIntersecMsg() { NeedPart(parts_.ModSxd1).ShowMessage(35); }

void cModKelo::SetPlotClip(int16_t lPlot, float x1, float y1, float x2, float y2)
{
    // The corners may come in any order, and each axis is sorted by itself: (8, 2) and (3, 5) are
    // stored as 3, 2, 8, 5.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    PlotClip = {lPlot, x1, y1, x2, y2};
}

void cModSxd1::CancelAfterShow(int16_t& drawchange, int16_t& delcmnd, int16_t& refreshz, int16_t& zoomon,
                               int16_t& inwinsel, int16_t& noselected, int16_t& redoon, int16_t& eraseon,
                               int16_t& ExplodeOn, int16_t& PeditOn, int16_t& RangeSel, int16_t& DivideOn,
                               int16_t& DivideCount)
{
    // The one flag that is raised here; the rest, the DivideCount counter included, go to 0.
    delcmnd = 1;
    for (int16_t* flag : {&drawchange, &refreshz, &zoomon, &inwinsel, &noselected, &redoon, &eraseon, &ExplodeOn,
                          &PeditOn, &RangeSel, &DivideOn, &DivideCount})
        *flag = 0;
}

namespace {

// The result may be null, so each caller tests it before use.
cModLb1Calls* EndsOutsideTools(const KeloParts& parts)
{
    return parts.ModLb1 ? parts.ModLb1->Calls() : nullptr;
}

} // namespace

void cModKelo::CheckForOpenPrintFile()
{
    if (cModLb1Calls* calls = EndsOutsideTools(parts_))
        calls->CheckForOpenPrintFile();
}

void cModKelo::ClosePrintFile()
{
    if (cModLb1Calls* calls = EndsOutsideTools(parts_))
        calls->ClosePrintFile();
}

void cModKelo::Close3DFile()
{
    if (cModLb1Calls* calls = EndsOutsideTools(parts_))
        calls->Close3DFile();
}

void cModKelo::Open3DFile()
{
    if (cModLb1Calls* calls = EndsOutsideTools(parts_))
        calls->Open3DFile();
}

void cModKelo::OpenPrintFile()
{
    if (cModLb1Calls* calls = EndsOutsideTools(parts_))
        calls->OpenPrintFile();
}
