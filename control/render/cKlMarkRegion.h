// The nine grips of the selection box of one control instance: four at
// the corners, four at the middles of the sides and one in the centre,
// each a square region of the window DC. They are painted in an inverting
// mix mode, so the same Draw done twice leaves the window as it was;
// ClickMark tells the grip under a point and MouseRgnPointer the pointer a
// grip shows. Coordinates are window pixels, y downward.
#pragma once

#include "control/common/KeloParts.h"

#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>

class cKlMarkRegion {
public:
    explicit cKlMarkRegion(const KeloParts& parts);
    ~cKlMarkRegion();
    cKlMarkRegion(const cKlMarkRegion&) = delete;
    cKlMarkRegion& operator=(const cKlMarkRegion&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // Forgets the grips; marks still on the window stay there.
    void KillRegions();
    // Prepares the grips for the DC (drawing nothing); MarkWidth is the side
    // of a grip.
    void InitRegions(gdi::HDC hDC, int32_t MarkWidth, int32_t RgnColor, int32_t lBackColor, int16_t fBoundingBox);
    // The box, corners in any order; a box of no width or height grows by a
    // pixel each way.
    void SetBoundingRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Paints the grips (and the bounding outline) or, done again, takes them off.
    void Draw();
    // The grip under the point, 0..8 (the lowest where they overlap), or -1.
    int16_t ClickMark(int32_t x, int32_t y);
    // The mouse pointer of a grip: 8, 6, 8, 6 at the corners, 7, 9, 7, 9 at
    // the sides, 15 in the centre, 0 for anything else.
    static int32_t MouseRgnPointer(int16_t iRgn);

    // Left, top, right, bottom of grip i (right and bottom excluded).
    const std::array<int32_t, 4>& GripRect(int i) const { return GripRect_[static_cast<size_t>(i)]; }
    const std::array<int32_t, 4>& BoundBox() const { return BoundBox_; }

private:
    void DrawBoundingOutline();
    void PaintGrips();
    void ComputeGrips();

    const KeloParts& parts_;
    gdi::HDC TargetDC_ = 0;
    int32_t GripCount_ = 0;
    int32_t MarkWidth_ = 0, HalfMarkWidth_ = 0;
    int32_t RegionColor_ = 0, BackColor_ = 0;
    bool BoundingBoxOn_ = false;
    std::array<int32_t, 4> BoundBox_{};
    std::array<std::array<int32_t, 4>, 9> GripRect_{};
    std::array<gdi::HRGN, 9> GripRegion_{};
};
