// The private geometry class of the drawing control: intersections of lines
// and ellipses. An object holds no state; a caller makes one for its own use
// and lets it go.
//
// Results are arrays from index 1 (element 0 unused) and the count is
// returned. Until the geometry library lands its intersections find no
// point; a caller that needs crossings meanwhile is handed a subclass.
#pragma once

#include <cstdint>
#include <vector>

class cGeometry {
public:
    virtual ~cGeometry() = default;
    // The crossings of the line through (x1, y1), (x2, y2) with the ellipse
    // (centre, half axes along x and y, then turned by angle degrees about
    // the centre); with fOnSegment only those on the segment.
    virtual int16_t LineToEllipseIntersection(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, float /*xc*/,
                                              float /*yc*/, float /*aR*/, float /*bR*/, float /*angle*/,
                                              bool /*fOnSegment*/, std::vector<float>& xRes,
                                              std::vector<float>& yRes)
    {
        xRes.assign(1, 0.0f);
        yRes.assign(1, 0.0f);
        return 0;
    }
    // The crossings of two ellipses.
    virtual int16_t EllipseToEllipseIntersection(float /*xc1*/, float /*yc1*/, float /*aR1*/, float /*bR1*/,
                                                 float /*angle1*/, float /*xc2*/, float /*yc2*/, float /*aR2*/,
                                                 float /*bR2*/, float /*angle2*/, std::vector<float>& xRes,
                                                 std::vector<float>& yRes)
    {
        xRes.assign(1, 0.0f);
        yRes.assign(1, 0.0f);
        return 0;
    }
};
