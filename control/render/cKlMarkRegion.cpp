/*
 * Turns a bounding box into nine grip squares, paints them and finds the one under a point.
 * InitRegions comes first because it supplies the DC and clears the box; SetBoundingRegion then
 * stores the box, and Draw computes, creates and paints the regions. ClickMark tests the regions
 * left by the latest Draw, so a new box counts only after another Draw.
 */
#include "control/render/cKlMarkRegion.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"

#include <cmath>

namespace {

// Half-way points go to the even neighbour.
int32_t Mid(int32_t a, int32_t b)
{
    // Adding as double keeps the sum of two large coordinates from overflowing. 3 and 4 give 4,
    // and 4 and 5 also give 4.
    return static_cast<int32_t>(std::nearbyint((static_cast<double>(a) + b) / 2));
}

gdi::COLORREF MarkRef(int32_t colour)
{
    return static_cast<gdi::COLORREF>(colour) & 0xFFFFFF;
}

} // namespace

cKlMarkRegion::cKlMarkRegion(const KeloParts& parts) : parts_(parts) {}

cKlMarkRegion::~cKlMarkRegion()
{
    KillRegions();
}

int32_t cKlMarkRegion::klIndex() { return parts_.klIndex; }

void cKlMarkRegion::KillRegions()
{
    if (GripCount_ != 0)
        for (int i = 0; i <= GripCount_; ++i)
            if (GripRegion_[static_cast<size_t>(i)])
                gdi::DeleteObject(GripRegion_[static_cast<size_t>(i)]);
    GripRegion_ = {};
    GripRect_ = {};
    BoundBox_ = {};
    GripCount_ = 0;
    TargetDC_ = 0;
    BackColor_ = MarkWidth_ = HalfMarkWidth_ = RegionColor_ = 0;
    BoundingBoxOn_ = false;
}

void cKlMarkRegion::InitRegions(gdi::HDC hDC, int32_t MarkWidth, int32_t RgnColor, int32_t lBackColor,
                                int16_t fBoundingBox)
{
    const cKeloProp* prop = parts_.KeloProp;
    const bool dragDisabled = prop && prop->RegionDragDisable();
    // With dragging disabled the grips shrink to empty rectangles, and the outline is forced on
    // below so that the selection can still show.
    if (dragDisabled)
        MarkWidth = 0;
    // This is the highest grip index, not the number of grips, so loops run up to and including
    // it.
    GripCount_ = 8;
    GripRegion_ = {};
    GripRect_ = {};
    BoundBox_ = {};
    TargetDC_ = hDC;
    MarkWidth_ = MarkWidth;
    // Rounded down, below zero as well.
    HalfMarkWidth_ = static_cast<int32_t>(std::floor(MarkWidth / 2.0));
    RegionColor_ = RgnColor;
    BackColor_ = lBackColor;
    BoundingBoxOn_ = fBoundingBox != 0 || dragDisabled;
}

void cKlMarkRegion::SetBoundingRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!TargetDC_)
        return;
    LibMath::OrderRectL(x1, y1, x2, y2);
    if (x1 == x2) {
        --x1;
        ++x2;
    }
    if (y1 == y2) {
        --y1;
        ++y2;
    }
    BoundBox_ = {x1, y1, x2, y2};
}

void cKlMarkRegion::ComputeGrips()
{
    // Corner grips lie outside the box and run 0 to 3 from top left by way of top right; the
    // others are derived from them. Box 10, 20, 110, 80 with width 6 puts grip 0 at 4, 14 and grip
    // 2 at 110, 80, so grip 4 starts at x 57 and grip 7 at y 47.
    const int32_t W = MarkWidth_;
    const auto [x1, y1, x2, y2] = BoundBox_;
    auto set = [&](int i, int32_t l, int32_t t) { GripRect_[static_cast<size_t>(i)] = {l, t, l + W, t + W}; };
    auto L = [&](int i) { return GripRect_[static_cast<size_t>(i)][0]; };
    auto T = [&](int i) { return GripRect_[static_cast<size_t>(i)][1]; };
    set(0, x1 - W, y1 - W);
    set(1, x2, y1 - W);
    set(2, x2, y2);
    set(3, x1 - W, y2);
    set(4, Mid(L(0), L(1)), Mid(T(0), T(1)));
    set(5, Mid(L(2), L(1)), Mid(T(2), T(1)));
    set(6, Mid(L(3), L(2)), Mid(T(3), T(2)));
    set(7, Mid(L(0), L(3)), Mid(T(0), T(3)));
    set(8, L(4), T(7));
}

void cKlMarkRegion::Draw()
{
    if (!TargetDC_)
        return;
    // The squares follow the box as it is now, so to move the marks call Draw before changing the
    // box and again after it.
    ComputeGrips();
    for (size_t i = 0; i < 9; ++i) {
        if (GripRegion_[i])
            gdi::DeleteObject(GripRegion_[i]);
        const auto& r = GripRect_[i];
        GripRegion_[i] = gdi::CreateRectRgn(r[0], r[1], r[2], r[3]);
    }
    PaintGrips();
}

void cKlMarkRegion::PaintGrips()
{
    if (!TargetDC_)
        return;
    gdi::SetROP2(TargetDC_, gdi::R2_NOTXORPEN);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::GetNearestColor(TargetDC_, MarkRef(RegionColor_)));
    const gdi::HGDIOBJ old = gdi::SelectObject(TargetDC_, brush);
    for (int i = 0; i <= GripCount_ && i < 9; ++i)
        if (GripRegion_[static_cast<size_t>(i)])
            gdi::PaintRgn(TargetDC_, GripRegion_[static_cast<size_t>(i)]);
    // The brush must leave the DC before it is deleted, as GDI does not delete a selected object.
    if (old && old != brush)
        gdi::SelectObject(TargetDC_, old);
    gdi::DeleteObject(brush);
    // Drawn before the mix mode is reset, so that the outline also vanishes when painted twice.
    if (BoundingBoxOn_)
        DrawBoundingOutline();
    gdi::SetROP2(TargetDC_, gdi::R2_COPYPEN);
}

void cKlMarkRegion::DrawBoundingOutline()
{
    if (!TargetDC_)
        return;
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::GetNearestColor(TargetDC_, MarkRef(RegionColor_)));
    const gdi::HGDIOBJ old = gdi::SelectObject(TargetDC_, pen);
    std::array<gdi::Point, 5> outline;
    for (size_t i = 0; i < 4; ++i)
        outline[i] = {GripRect_[i][0] + HalfMarkWidth_, GripRect_[i][1] + HalfMarkWidth_};
    outline[4] = outline[0];
    gdi::Polyline(TargetDC_, outline);
    if (old && old != pen)
        gdi::SelectObject(TargetDC_, old);
    gdi::DeleteObject(pen);
}

int16_t cKlMarkRegion::ClickMark(int32_t x, int32_t y)
{
    if (!TargetDC_ || GripCount_ == 0)
        return -1;
    for (int i = 0; i <= GripCount_ && i < 9; ++i) {
        const gdi::HRGN r = GripRegion_[static_cast<size_t>(i)];
        if (r && gdi::PtInRegion(r, x, y))
            return static_cast<int16_t>(i);
    }
    return -1;
}

int32_t cKlMarkRegion::MouseRgnPointer(int16_t iRgn)
{
    static constexpr int32_t pointers[9] = {8, 6, 8, 6, 7, 9, 7, 9, 15};
    return iRgn >= 0 && iRgn <= 8 ? pointers[iRgn] : 0;
}
