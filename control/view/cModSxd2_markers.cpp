// Point markers: the size of a marker in drawing units and the strokes of
// the sixteen marker types.
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <cmath>
#include <span>

// Turns a nominal marker size and a type number into geometry around a point. PointMarkerRadius
// settles the size in drawing units: a fixed pixel size of 1 or more wins outright, and a least
// size replaces R only when R maps to fewer pixels. PointMarker draws nothing itself: it returns
// strokes in drawing units plus a circle code, and it reads no member state.
float cModSxd2::PointMarkerRadius(float R)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const int32_t fixed = prop.FixedSizePoint();
    const int32_t least = prop.MinPointSize();
    if (fixed >= 1)
        return sxd.DrawUnitsX(fixed);
    // With no fixed size and a least size of 4, an R of 3 pixels gives way to 4 pixels, while an R
    // of 6 is kept.
    if (least >= 1 && prgSxd4::DistToPixelsY(R, klIndex()) < least)
        return sxd.DrawUnitsX(least);
    return R;
}

cModSxd2::MarkerFigure cModSxd2::PointMarker(int16_t t, float x, float y, float R)
{
    // The two ends of a stroke as angles around the marker's centre, at one shared radius; -90 and
    // 270 are the same direction.
    struct Stroke {
        float a, b;
    };
    static constexpr Stroke Diagonal[] = {{45, 225}, {135, -45}};
    static constexpr Stroke Upright[] = {{90, -90}, {0, 180}};
    static constexpr Stroke Square[] = {{135, 225}, {135, 45}, {45, -45}, {-45, 225}};
    static constexpr Stroke Diamond[] = {{180, 90}, {90, 0}, {0, 270}, {270, 180}};
    static constexpr Stroke Up[] = {{180, 90}, {90, 0}, {0, 180}};
    static constexpr Stroke Down[] = {{180, 0}, {0, 270}, {270, 180}};
    static constexpr Stroke Left[] = {{180, 90}, {90, 270}, {270, 180}};
    static constexpr Stroke Right[] = {{90, 0}, {0, 270}, {270, 90}};
    static constexpr Stroke Hourglass[] = {{135, 45}, {45, 225}, {225, -45}, {-45, 135}};
    static constexpr Stroke BowTie[] = {{135, -45}, {-45, 45}, {45, 225}, {225, 135}};

    MarkerFigure f;
    // R over the square root of 2: 10 gives about 7.07. Square corners lie at distance R, so an
    // upright cross of radius Rs ends on the square's sides.
    const float Rs = static_cast<float>(std::sqrt(double(R) * R / 2));
    auto add = [&](std::span<const Stroke> strokes, float r) {
        for (const Stroke& s : strokes) {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // The stroke starts at angle b and ends at angle a.
            LibMath::PolarPoint(x, y, r, s.b, x1, y1);
            LibMath::PolarPoint(x, y, r, s.a, x2, y2);
            f.strokes.push_back({x1, y1, x2, y2});
        }
    };
    switch (t) {
    case 2: add(Upright, Rs); break;
    case 3: add(Square, R); break;
    case 4: add(Square, R); add(Diagonal, R); break;
    case 5: add(Square, R); add(Upright, Rs); break;
    case 6: add(Diamond, Rs); break;
    case 7: add(Up, Rs); break;
    case 8: add(Down, Rs); break;
    case 9: add(Left, Rs); break;
    case 10: add(Right, Rs); break;
    case 11: add(Diamond, Rs); add(Upright, Rs); break;
    case 12: f.circle = 1; break;
    case 13: f.circle = 1; add(Upright, Rs); break;
    case 14: add(Hourglass, R); break;
    case 15: add(BowTie, R); break;
    case 16: f.circle = 2; break;
    default: add(Diagonal, R); break; // type 1 and every other value
    }
    return f;
}
