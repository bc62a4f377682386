// The repaint walk's pass over records wholly outside the view. A repaint scans every record
// of every page; a line or polyline none of whose segments reaches the
// view draws nothing, captures nothing and offers no snap candidate, so
// the walk leaves it with what its drawing would have left (the repainted
// handle, the fast path taken) instead of reading its segments one by one
// and sending each through the line routine.
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"

#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

#include <cstring>

namespace {

constexpr uint16_t ViewSkipStartPos = 22; // geometry from the "[" on
constexpr int16_t viewSkipVisPos = 1;

float SingleAt(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

bool SxdWalk::ViewSkipAllowed()
{
    // Only the drawing receiver runs, and the segments would reach the
    // view's own line routine (no stand-in links that record every call).
    if (!dim.RePaintOn || receivers_.size() != 1 || receivers_[0] != &draw_)
        return false;
    const auto* links = s.HasLinks() ? dynamic_cast<const ViewLinks*>(&s.Links()) : nullptr;
    if (!links || !links->OwnLineRoutine())
        return false;
    // The page holds IEEE Singles; the line routine's objects are there (a
    // missing one would raise an error for each segment).
    const KeloParts& parts = in.Parts();
    return !parts.Conversion().mbfMode && parts.Engine && parts.ModSxd2 && parts.ModSxd == &s;
}

bool SxdWalk::SkipOutsideView()
{
    // The records that would take the fast draw path straight to the line
    // routine: screen or plot output (the preview and fast-lines captures
    // take segments outside the view too), no 3D or file output, no
    // selection work, a plain line or an unstyled polyline.
    if ((ItemKind != 2 && !(ItemKind == 3 && s.DrawStyle == 0)) || IsXpl != 0)
        return false;
    const std::vector<uint8_t>& page = s.sxdarr;
    uint16_t at = static_cast<uint16_t>(RecBase + ViewSkipStartPos);
    if (at == GeomEnd)
        return false;
    // Every segment trivially outside one side of the view window, the
    // clipper's first test: the line routine then draws none of them. (The
    // geometry first: in a view that shows most records it fails at once.)
    const float minx = s.Minx, miny = s.Miny, maxx = s.Maxx, maxy = s.Maxy;
    uint16_t last = at;
    while (at != GeomEnd) {
        if (GeomEnd < at || static_cast<uint32_t>(at) + 24 > GeomEnd || static_cast<size_t>(at) - 1 + 24 > page.size())
            return false; // what the segment walk does with it is its own affair
        const uint8_t* p = page.data() + at - 1;
        const float ax = SingleAt(p), ay = SingleAt(p + 4), bx = SingleAt(p + 12), by = SingleAt(p + 16);
        // Without short cuts: which side a segment lies beyond is anyone's guess.
        const bool beyond = ((ax < minx) & (bx < minx)) | ((ax > maxx) & (bx > maxx)) | ((ay < miny) & (by < miny)) |
                            ((ay > maxy) & (by > maxy));
        if (!beyond)
            return false;
        last = at;
        at = static_cast<uint16_t>(at + 24);
    }
    if ((s.where != 0 && s.where != 1) || s.D3[0] == 1 || s.DxfOutOn != 0 || dim.WriteToSVG || dim.WriteToSWF ||
        dim.GetClipHandles || TestEachSel == 1 || s.mselect != 0)
        return false;
    const size_t vis = static_cast<size_t>(RecBase) + viewSkipVisPos; // 1-based
    if (vis > page.size() || page[vis - 1] == 0)
        return false;
    // What the segments would have left behind: the last one read, the
    // repainted handle and the fast path taken.
    const uint8_t* p = page.data() + last - 1;
    Visible = page[vis - 1];
    for (size_t i = 0; i < 6; ++i)
        xyz1[i + 1] = SingleAt(p + 4 * i);
    SegStart = last;
    SegPos = GeomEnd;
    draw_.StyledCount = 0; // reset by every record's first segment
    dim.RepaintedHandle(RecHandle);
    draw_.DirectDrawn = -1;
    return true;
}
