/*
 * Runs queries and edits on drawing items, mostly by setting fields on the shared KeloDim part,
 * running one traversal through SxdLinks, and then reading back or resetting those fields. The
 * fields are the only channel to the traversal, so each job sets them first and clears them
 * afterwards, or the next traversal would inherit them. Stretching instead builds a move or a 3 by
 * 3 matrix from the old and new box and hands it to the links. Handle lists count from index 1, so
 * a vector of size 1 is an empty list. The undo queries at the end reduce stored entry kinds to
 * the codes reported to the host.
 */
#include "control/store/prgSxd4_items.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <cmath>

namespace {

bool NZ3(float v) { return std::fabs(v) < 0.001f; }
bool NZ4(float v) { return std::fabs(v) < 0.0001f; }
bool NZ5(float v) { return std::fabs(v) < 0.00001f; }

// The result may refer to the caller's local object, so that object has to live as long as the
// reference is used.
cGeomLib& GeomOf(int32_t klIndex, cGeomLib& local)
{
    cGeomLib* g = prgGlobals::PartsOf(klIndex).GeomLib;
    return g ? *g : local;
}

// One traversal for a job whose flags the caller set.
void RunJob(cKeloDim* dim, SxdLinks& links)
{
    // The traversal also runs without a KeloDim part; it then just gets no flags. fExitAction is
    // True only while ShowObjects runs.
    if (dim)
        dim->fExitAction = true;
    links.ShowObjects();
    if (dim)
        dim->fExitAction = false;
}

// Scale about the old minimum corner, then move by the difference of the
// minimum corners.
bool ScaleThenMove(cGeomLib& geom, const KeloStretch_t& b, float sx, float sy, LibMath::Matrix& m)
{
    // With an old x range of 10..20 and a new one of 30..50, sx is 2: scaling about 10 gives
    // 10..30, and the move by 20 gives 30..50.
    LibMath::Matrix scale(3, 3), move(3, 3);
    LibMath::MatIdentity(scale);
    LibMath::MatIdentity(move);
    int16_t built = 0;
    int32_t aux = 0;
    geom.ScaleMatrix(sx, sy, b.xOldMin, b.yOldMin, built, scale, aux);
    if (built == 0) {
        // The library makes no matrix for a factor of 0; a box without
        // height or width still needs its flat scale: built here.
        scale(1, 1) = sx;
        scale(2, 2) = sy;
        // Row 3 holds the shift that keeps the old minimum corner fixed. With sx 0 and xOldMin 10
        // it is 10, so every x lands on 10 and the move then carries it to the new minimum.
        scale(3, 1) = b.xOldMin * (1 - sx);
        scale(3, 2) = b.yOldMin * (1 - sy);
    }
    geom.MoveMatrix(b.xNewMin - b.xOldMin, b.yNewMin - b.yOldMin, built, move, aux);
    int16_t u = 0;
    // The order of the factors matters: the scale comes first because it is about the old corner,
    // which the move shifts away.
    geom.MultiplyMatrices(scale, move, u);
    geom.GetProductMatrix(m, u);
    return u != 0;
}

// Returns the number of handles without counting index 0. Only a zSort of exactly -1 sorts them;
// other values keep the order in which the links gave them.
int32_t CollectClipHandles(std::vector<int32_t>& handles, int16_t zSort, SxdLinks& links)
{
    std::vector<int32_t> found, zOrders;
    links.GetClipHandlesArr(found, zOrders);
    const auto n = static_cast<int32_t>(found.empty() ? 0 : found.size() - 1);
    handles = found;
    if (zSort == -1 && n >= 2)
        prgSxd4::SortHandlesByZOrder(handles, zOrders);
    return n;
}

} // namespace

namespace prgSxd4 {

// Fits the items from the old box to the new one: a plain move when the size stays, else a matrix.
// False for an empty list, a box that was a single point, a cancel by the host, or when the links
// refuse the change.
bool NearStretchItems(const std::vector<int32_t>& handles, const KeloStretch_t& b, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (handles.size() <= 1)
        return false;
    cKeloDim* dim = parts.KeloDim;
    cModEvents* events = parts.ModEvents;
    SxdLinks& links = SxdLinksOf(klIndex);
    const float oldW = b.xOldMax - b.xOldMin, oldH = b.yOldMax - b.yOldMin;
    const float newW = b.xNewMax - b.xNewMin, newH = b.yNewMax - b.yNewMin;

    // Both sizes must agree within 0.001, so a width going from 10 to 10.0005 at the same height
    // counts as a move and the tiny growth is dropped.
    if (NZ3(newW - oldW) && NZ3(newH - oldH)) {
        float dx = b.xNewMin - b.xOldMin, dy = b.yNewMin - b.yOldMin;
        bool cancel = false;
        // The host is asked before PauseRaiseEvents is set and before anything changes, so a
        // cancel here leaves the items and the flags untouched.
        if (events)
            events->RaiseEventBeforeMove(dx, dy, cancel);
        if (cancel)
            return false;
        if (dim) {
            dim->PauseRaiseEvents = true;
            dim->RegionTransformOn = true;
        }
        const bool ok = links.MoveItems(handles, dx, dy);
        // Both flags are cleared whether or not the move succeeded; ok carries the result past
        // this step.
        if (dim) {
            dim->PauseRaiseEvents = false;
            dim->RegionTransformOn = false;
        }
        return ok;
    }

    cGeomLib local;
    cGeomLib& geom = GeomOf(klIndex, local);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    // A flat box would divide by zero below. Its flat side gets the factor 0 and the other its
    // true ratio: a horizontal line stretched from 10 to 20 gives sx 2 and sy 0.
    if (oldW == 0 || oldH == 0) {
        if (oldW == 0 && oldH == 0)
            return false;
        const float sx = oldW != 0 ? newW / oldW : 0.0f;
        const float sy = oldW != 0 ? 0.0f : newH / oldH;
        ScaleThenMove(geom, b, sx, sy, m);
    } else {
        const float sx = newW / oldW, sy = newH / oldH;
        // tx and ty are the distances between a new and an old edge, fx and fy the signed factors,
        // ax and ay the point that stays fixed.
        struct Row {
            float tx, ty, fx, fy, ax, ay;
        };
        // The fixed corner: the first pair of edges that stayed put decides
        // the factors' signs and the point the scaling is about.
        const Row rows[16] = {
            {b.xNewMin - b.xOldMin, b.yNewMin - b.yOldMin, sx, sy, b.xNewMin, b.yNewMin},
            {b.xNewMax - b.xOldMax, b.yNewMax - b.yOldMax, sx, sy, b.xNewMax, b.yNewMax},
            {b.xNewMin - b.xOldMin, b.yNewMax - b.yOldMax, sx, sy, b.xNewMin, b.yNewMax},
            {b.xNewMax - b.xOldMax, b.yNewMin - b.yOldMin, sx, sy, b.xNewMax, b.yNewMin},
            {b.xNewMax - b.xOldMax, b.yNewMin - b.yOldMax, sx, -sy, b.xNewMax, b.yNewMin},
            {b.xNewMin - b.xOldMin, b.yNewMax - b.yOldMin, sx, -sy, b.xNewMin, b.yNewMax},
            {b.xNewMin - b.xOldMax, b.yNewMin - b.yOldMin, -sx, sy, b.xNewMin, b.yNewMin},
            {b.xNewMax - b.xOldMin, b.yNewMax - b.yOldMax, -sx, sy, b.xNewMax, b.yNewMax},
            {b.xNewMin - b.xOldMax, b.yNewMin - b.yOldMax, -sx, -sy, b.xNewMin, b.yNewMin},
            {b.xNewMax - b.xOldMin, b.yNewMax - b.yOldMin, -sx, -sy, b.xNewMax, b.yNewMax},
            {b.xNewMax - b.xOldMin, b.yNewMin - b.yOldMax, -sx, -sy, b.xNewMax, b.yNewMin},
            {b.xNewMin - b.xOldMax, b.yNewMax - b.yOldMin, -sx, -sy, b.xNewMin, b.yNewMax},
            {b.xNewMax - b.xOldMax, b.yNewMax - b.yOldMin, sx, -sy, b.xNewMax, b.yNewMax},
            {b.xNewMin - b.xOldMin, b.yNewMin - b.yOldMax, sx, -sy, b.xNewMin, b.yNewMin},
            {b.xNewMin - b.xOldMax, b.yNewMax - b.yOldMax, -sx, sy, b.xNewMin, b.yNewMax},
            {b.xNewMax - b.xOldMin, b.yNewMin - b.yOldMin, -sx, sy, b.xNewMax, b.yNewMin},
        };
        // The order of the rows matters: the first four compare like edges and keep the signs, the
        // others compare opposite edges and mirror. With x unchanged, old y 0..10 and new y
        // 10..30, the fifth row matches: the factor is -2 about y 10, so 0 goes to 30 and 10
        // stays.
        bool found = false;
        for (const Row& r : rows)
            if (NZ5(r.tx) && NZ5(r.ty)) {
                int16_t built = 0;
                int32_t aux = 0;
                geom.ScaleMatrix(r.fx, r.fy, r.ax, r.ay, built, m, aux);
                found = true;
                break;
            }
        // No new corner lies on an old one, so the box was both sized and shifted; the factors
        // then keep their signs and nothing is mirrored.
        if (!found)
            ScaleThenMove(geom, b, sx, sy, m);
    }

    bool cancel = false;
    // The host sees the finished matrix and can still cancel, as no item has been touched yet.
    if (events)
        events->RaiseEventBeforeTransform(m, cancel);
    if (cancel)
        return false;
    if (dim) {
        dim->PauseRaiseEvents = true;
        dim->RegionTransformOn = true;
    }
    const bool ok = links.TransformItems(handles, m, false);
    if (dim) {
        dim->PauseRaiseEvents = false;
        dim->RegionTransformOn = false;
    }
    return ok;
}

// Asks the traversal about one handle: the handle goes in through CheckHandle, and a value of -1
// there afterwards means selected. Returns -1 or 0; a handle of 0 or less is answered with 0
// without a traversal.
int16_t NearIsSelectedItem(int32_t handle, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    if (handle <= 0 || !dim)
        return 0;
    dim->CheckHandle = handle;
    RunJob(dim, SxdLinksOf(klIndex));
    const bool selected = dim->CheckHandle == -1;
    // Must go back to 0, or later traversals would go on looking for this handle.
    dim->CheckHandle = 0;
    return selected ? int16_t(-1) : int16_t(0);
}

// Redraws the listed items, or all items when the list is empty. Returns 0 when the links refuse
// the list, before any engine command or drawing, else -1.
int16_t NearRedrawItems(const std::vector<int32_t>& handles, int16_t colour, int32_t itemType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    SxdLinks& links = SxdLinksOf(klIndex);
    if (dim)
        dim->RedrawAllItems = false;
    if (handles.size() > 1) {
        if (!links.SetInHandles(handles))
            return 0;
    } else if (dim) {
        dim->RedrawAllItems = true;
    }
    if (KeloEngine* engine = parts.Engine)
        engine->Command(204);
    if (dim) {
        dim->RedrawHandles = true;
        dim->ShowClr = colour;
        dim->ItemType = itemType;
    }
    RunJob(dim, links);
    if (dim) {
        // -1 and 0 are the resting values of colour and type; left as they were, they would reach
        // the next traversal.
        dim->ShowClr = -1;
        dim->ItemType = 0;
        dim->RedrawHandles = false;
        dim->RedrawAllItems = false;
    }
    return -1;
}

void RedrawAllHandles(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cModSxd* sxd = &NeedPart(parts.ModSxd);
    std::vector<int32_t> handles;
    // Should this give no handles, NearRedrawItems takes the empty list as a request to redraw all
    // items. The -1 and 0 passed to it equal the resting values of colour and type.
    sxd->GetAllHandles(handles, 1, false);
    NearRedrawItems(handles, -1, 0, klIndex);
}

// Returns the number of items found in a box around the mouse, or -1 when the mouse is not over
// the view. With -1 the caller's handles stay as they were.
int32_t NearGetHandlesUnderSelectCursor(std::vector<int32_t>& handles, int16_t zSort, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    SxdLinks& links = SxdLinksOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    links.EraseClipHandlesArr();
    int32_t mx = 0, my = 0;
    links.MousePosition(mx, my);
    if (links.fMouseIsOver(mx, my) != -1)
        return -1;
    float kx1 = 0, ky1 = 0, kx2 = 0, ky2 = 0;
    links.GetSelectBoxBounds(kx1, ky1, kx2, ky2);
    int32_t vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    int16_t w = 0;
    links.GetSelectBoxData(vx1, vy1, vx2, vy2, w);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    SelectBoxAroundPoint(mx, w, 0, my, vx1, vy1, vx2, vy2, x1, y1, x2, y2, klIndex);
    links.SetSelectBoxBounds(x1, y1, x2, y2);
    int32_t result = 0;
    // Searches only with a square box. With a half size of 5 and the mouse 2 pixels from the left
    // edge, clamping leaves 7 by 10 pixels; at equal scales the test fails, the result is 0 and
    // handles is not written.
    if (NZ4(std::fabs(x2 - x1) - std::fabs(y2 - y1))) {
        if (dim)
            dim->GetClipHandles = true;
        RunJob(dim, links);
        links.SetSelectBoxBounds(kx1, ky1, kx2, ky2);
        if (dim)
            dim->GetClipHandles = false;
        result = CollectClipHandles(handles, zSort, links);
    }
    links.EraseClipHandlesArr();
    return result;
}

// Only computes the box that a cursor search would use and leaves the stored select box alone.
// Returns 0, with the four outputs untouched, when the mouse is not over the view, else -1.
int16_t NearGetBoundsSelectBox(float& x1, float& y1, float& x2, float& y2, int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    int32_t mx = 0, my = 0;
    links.MousePosition(mx, my);
    if (links.fMouseIsOver(mx, my) != -1)
        return 0;
    int32_t vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    int16_t w = 0;
    links.GetSelectBoxData(vx1, vy1, vx2, vy2, w);
    SelectBoxAroundPoint(mx, w, 0, my, vx1, vy1, vx2, vy2, x1, y1, x2, y2, klIndex);
    return -1;
}

// Searches a given area by lending it to the select box for one traversal. -1 means the area was
// not usable, 0 that the search ran and found nothing.
int32_t NearGetHandlesUnderArea(std::vector<int32_t>& handles, float x1, float y1, float x2, float y2, int16_t zSort,
                                int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    SxdLinks& links = SxdLinksOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    links.EraseClipHandlesArr();
    // A side that is no number has no width either; the walk would take
    // every item for it.
    if (x1 == x2 || y1 == y2 || std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return -1;
    float kx1 = 0, ky1 = 0, kx2 = 0, ky2 = 0;
    links.GetSelectBoxBounds(kx1, ky1, kx2, ky2);
    if (dim)
        dim->GetClipHandles = true;
    links.SetSelectBoxBounds(x1, y1, x2, y2);
    RunJob(dim, links);
    if (dim)
        dim->GetClipHandles = false;
    // The borrowed select box goes back to its former bounds; the handles found are kept by the
    // links and are collected after that.
    links.SetSelectBoxBounds(kx1, ky1, kx2, ky2);
    const int32_t result = CollectClipHandles(handles, zSort, links);
    links.EraseClipHandlesArr();
    return result;
}

void SelectBoxAroundPoint(int32_t mouseX, int16_t halfSize, int32_t unused, int32_t mouseY, int32_t viewMinX,
                          int32_t viewMinY, int32_t viewMaxX, int32_t viewMaxY, float& x1, float& y1, float& x2,
                          float& y2, int32_t klIndex)
{
    (void)unused;
    // Pixel corners in 16-bit arithmetic, as the screen positions are.
    auto wrap = [](int32_t v) { return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(v))); };
    // A corner past 32,767 wraps before it is clamped: 32,767 + 5 becomes -32,764 and so ends at
    // the low edge of the view.
    int32_t px1 = wrap(mouseX - halfSize), py1 = wrap(mouseY - halfSize);
    int32_t px2 = wrap(mouseX + halfSize), py2 = wrap(mouseY + halfSize);
    // The view corners may come in either order, but std::clamp needs its low bound not above the
    // high one.
    int32_t lx = std::min(viewMinX, viewMaxX), hx = std::max(viewMinX, viewMaxX);
    int32_t ly = std::min(viewMinY, viewMaxY), hy = std::max(viewMinY, viewMaxY);
    px1 = std::clamp(px1, lx, hx);
    px2 = std::clamp(px2, lx, hx);
    py1 = std::clamp(py1, ly, hy);
    py2 = std::clamp(py2, ly, hy);
    SxdLinks& links = SxdLinksOf(klIndex);
    links.SxdMouseXY(px1, py1, x1, y1);
    links.SxdMouseXY(px2, py2, x2, y2);
    LibMath::OrderRectS(x1, y1, x2, y2);
}

// Reorders only handles; zOrders keeps its old order, so the two arrays no longer match index by
// index afterwards. A handle without an entry in zOrders sorts as 0.
void SortHandlesByZOrder(std::vector<int32_t>& handles, const std::vector<int32_t>& zOrders)
{
    const size_t n = handles.empty() ? 0 : handles.size() - 1;
    if (n < 2)
        return;
    std::vector<LibMath::SortRow> table(n + 1);
    for (size_t i = 1; i <= n; ++i) {
        table[i].col1 = handles[i];
        table[i].col2 = i < zOrders.size() ? zOrders[i] : 0;
    }
    LibMath::QuickSortByCol2(table, 1, static_cast<int32_t>(n));
    for (size_t i = 1; i <= n; ++i)
        handles[i] = table[i].col1;
}

int32_t CountItemsOfType(int32_t itemType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    cModSxd* sxd = parts.ModSxd;
    if (!dim || !sxd)
        return 0;
    // The type travels in this field and not as an argument, so it has to be set before the count
    // is asked for.
    dim->GetKloHandlesType = static_cast<int16_t>(itemType);
    return sxd->GetMaxHandles();
}

// Finds the first match from index 1. A count of 0 means the whole array and is filled in for the
// caller: for 7 in {0, 7, 9, 7} it becomes 3, position is 1 and the result is -1.
int16_t FindLongInArray(int32_t value, const std::vector<int32_t>& array, int32_t& position, int32_t& count)
{
    const auto upper = static_cast<int32_t>(array.empty() ? 0 : array.size() - 1);
    if (count == 0) {
        count = upper;
        if (count == 0)
            return 0;
    }
    // A count larger than the array is cut for the search only; the caller's value stays.
    const int32_t last = std::min(count, upper);
    position = 0;
    for (int32_t i = 1; i <= last; ++i)
        if (array[static_cast<size_t>(i)] == value) {
            position = i;
            break;
        }
    return position != 0 ? int16_t(-1) : int16_t(0);
}

void DrawVertexMarker(float x1, float y1, float x2, float y2, int16_t colour, int16_t direction, int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    // The four sides capture the corners by reference, so they draw with the coordinates as
    // ordered later, not as passed in.
    auto left = [&] { links.SxdLine(x1, y1, x1, y2, colour); };
    auto top = [&] { links.SxdLine(x1, y2, x2, y2, colour); };
    auto right = [&] { links.SxdLine(x2, y2, x2, y1, colour); };
    auto bottom = [&] { links.SxdLine(x2, y1, x1, y1, colour); };
    if (direction == 0) {
        LibMath::OrderRectS(x1, y1, x2, y2);
        left();
        top();
        right();
        bottom();
        return;
    }
    cGeomLib local;
    float a = 0;
    // Must come before the corners are ordered, since ordering loses which corner was the start
    // and which the end.
    GeomOf(klIndex, local).AngleOfPoint(x2, y2, x1, y1, a);
    LibMath::OrderRectS(x1, y1, x2, y2);
    if (a > 360)
        a -= 360;
    // Each quarter turn draws the two sides that meet in one corner, with the upper limit
    // included: 90 gives left and bottom, meeting at x1, y1, while 135 gives right and bottom,
    // meeting at x2, y1.
    if (a <= 90) {
        left();
        bottom();
    } else if (a <= 180) {
        right();
        bottom();
    } else if (a <= 270) {
        top();
        right();
    } else if (a <= 360) {
        left();
        top();
    }
}

// ---- Undo queries ----------------------------------------------------------------------------

int16_t MapUndoKind(int16_t kind)
{
    // The sign is ignored, so -6 and 6 both give 4. The negation is done in int, so even -32,768
    // does not overflow; it ends at 13 like any kind not listed.
    switch (kind < 0 ? -kind : kind) {
    case 0:
        return 0;
    case 1:
    case 4:
        return 1;
    case 2:
    case 3:
        return 3;
    case 5:
    case 6:
        return 4;
    case 7:
    case 8:
        return 5;
    case 9:
    case 10:
        return 6;
    case 11:
    case 12:
        return 7;
    case 16:
    case 17:
        return 9;
    case 20:
    case 21:
        return 10;
    case 24:
        return 12;
    case 25:
        return 11;
    default:
        return 13;
    }
}

namespace {

// Removes only blanks, not tabs or zero bytes. Text of nothing but blanks has to leave early, as
// substr would throw for a start of npos.
std::string Trimmed(std::string s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

// Reports the newest undo entry: its mapped kind in undoType and its number as the result. Both
// are 0 when the entry is shorter than the two bytes that hold the kind.
int32_t NearCurrentUndo(int16_t& undoType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    undoType = 0;
    cModSxd1* s1 = &NeedPart(parts.ModSxd1);
    int16_t op = 4;
    std::string entry;
    s1->UndoBuffer(op, entry);
    entry = Trimmed(entry);
    if (entry.size() < 2)
        return 0;
    undoType = MapUndoKind(LibMath::Bin2ToInt(std::string_view(entry).substr(0, 2)));
    // The peek names the entry in a 16-bit argument; the ring counts on past
    // 32,767 pushes, and the host is told the number the ring holds.
    return s1->UndoTop;
}

int32_t NearCurrentRedo(int16_t& redoType, int32_t klIndex)
{
    redoType = 0;
    const std::string redo = SxdLinksOf(klIndex).GetRedoStr();
    if (redo.size() < 2)
        return 0;
    const int16_t mapped = MapUndoKind(LibMath::Bin2ToInt(std::string_view(redo).substr(0, 2)));
    // Redo reports 2 where undo reports 3, so stored kinds 2 and 3 give 2 here. MapUndoKind itself
    // never returns 2, so the codes do not collide.
    redoType = mapped == 3 ? int16_t(2) : mapped;
    return 1;
}

} // namespace prgSxd4
