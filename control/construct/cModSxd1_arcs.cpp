// Arcs and ellipses from picked points: the centre and radii of an ellipse,
// and the segments of an arc through three points, stored as a polyline.
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <cmath>

// CentRadOn picks the meaning of the two points. With f = (0, 0) and n = (6, 8), 0 takes f as
// centre and gives half-axes 6 and 8; 2 takes the points as ends of a diameter, giving centre (3,
// 4) and radius 5; other values give a circle about f with radius 10.
void cModSxd1::MakeEllipse(int16_t CentRadOn, float fx, float fy, float nx, float ny, float& CentX, float& CentY,
                           float& aR, float& bR, float& ecx1, float& ecy1, float& ecx2, float& ecy2)
{
    CentX = fx;
    CentY = fy;
    if (CentRadOn != 0) {
        aR = static_cast<float>(std::hypot(double(nx) - fx, double(ny) - fy));
        if (CentRadOn == 2) {
            CentX = static_cast<float>((double(fx) + nx) / 2);
            CentY = static_cast<float>((double(fy) + ny) / 2);
            aR = aR / 2;
        }
        bR = aR;
    } else {
        aR = std::fabs(fx - nx);
        bR = std::fabs(fy - ny);
    }
    // Points level with or straight above each other leave one half-axis zero; it borrows the
    // other, giving a circle. Both stay zero only when the points coincide.
    if (aR == 0)
        aR = bR;
    if (bR == 0)
        bR = aR;
    MakeRealEllipseRange(CentX, CentY, aR, bR, ecx1, ecy1, ecx2, ecy2);
}

// Nothing is solved from three points here: centre and radius arrive ready and are copied out
// before the range is computed from them.
void cModSxd1::MakeCircle3Points(float xc, float yc, float R, float& fx, float& fy, float& aR, float& bR, float& ecx1,
                                 float& ecy1, float& ecx2, float& ecy2)
{
    fx = xc;
    fy = yc;
    aR = R;
    bR = R;
    MakeRealEllipseRange(fx, fy, aR, bR, ecx1, ecy1, ecx2, ecy2);
}

// Chooses a point on a segment: 1 gives the end nearer to k, 2 the midpoint, 3 k itself when it
// lies on the segment and otherwise the nearer end. Any other value leaves NewX and NewY as the
// caller set them.
void cModSxd1::endpointmth(int16_t pointOn, float x1, float y1, float x2, float y2, float kx, float ky, float& NewX,
                           float& NewY)
{
    if (pointOn < 1 || pointOn > 3)
        return;
    if (x1 == x2 && y1 == y2) {
        NewX = x1;
        NewY = y1;
        return;
    }
    cGeomLib g;
    if (pointOn == 2) {
        g.MidPoint(x1, y1, x2, y2, NewX, NewY);
        return;
    }
    if (pointOn == 3) {
        float on = 0;
        g.PointOnSegment(x1, y1, x2, y2, kx, ky, on);
        if (on == 1) {
            NewX = kx;
            NewY = ky;
            return;
        }
    }
    float d1 = 0, d2 = 0;
    g.Distance(kx, ky, x1, y1, d1);
    g.Distance(kx, ky, x2, y2, d2);
    // At equal distances the second end wins.
    if (d1 < d2) {
        NewX = x1;
        NewY = y1;
    } else {
        NewX = x2;
        NewY = y2;
    }
}

// Appends the segments as they stand when kfora is 1, otherwise last segment first. Only the order
// of the 24-byte records changes; the two points inside each keep their places.
void cModSxd1::AddTojoToPolyline(int16_t kfora, std::string& polyStr, const std::string& segments)
{
    if (kfora == 1) {
        polyStr += segments;
        return;
    }
    constexpr size_t kSegment = 24;
    for (size_t end = segments.size(); end >= kSegment; end -= kSegment)
        polyStr += segments.substr(end - kSegment, kSegment);
}

void cModSxd1::MakeArc3Points(float xc, float yc, float zc, float R, float Startx, float Starty, float Endx,
                              float Endy, float NewX, float NewY, float& ArcPoints, std::string& polyStr,
                              int16_t& okadd1, int16_t colour, const std::vector<std::string>& sProperties,
                              int16_t width, int16_t style, int16_t ArcCenter)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    const LibMath::Settings& settings = parts_.Conversion();
    // okadd1 carries the mode in and the result out, so the mode is saved before finish overwrites
    // it. -1 draws the construction lines and the arc, -4 the arc alone, and neither builds
    // segments; -2 only builds the string; -3 builds and draws; any other value also calls
    // NewDrawLine for each segment.
    const int16_t mode = okadd1;
    const float rememberedX = Startx, rememberedY = Starty;
    auto draw = [&](float x1, float y1, float x2, float y2) { sxd.Links().SxdLineEx(x1, y1, x2, y2, colour, width, style); };
    auto construction = [&](float cx, float cy) {
        // The zero-length line at the centre goes straight to draw, because emitSegment would drop
        // it.
        draw(cx, cy, cx, cy);
        draw(cx, cy, Startx, Starty);
        draw(cx, cy, Endx, Endy);
        draw(Startx, Starty, Endx, Endy);
    };

    // The builder holds at most 9,600 characters: 400 segments.
    constexpr size_t kBuilderMax = 9600;
    std::string built;
    int16_t kfora = 0;
    bool refused = false;
    const bool builds = mode != -1 && mode != -4;
    const bool draws = mode != -2;
    auto emitSegment = [&](float px, float py, float qx, float qy) {
        if (px == qx && py == qy)
            return;
        if (builds) {
            // The first segment decides the output order: 1 if it touches the picked start, 0 if
            // the sweep began at the other end.
            if (built.empty())
                kfora = ((px == rememberedX && py == rememberedY) || (qx == rememberedX && qy == rememberedY)) ? 1 : 0;
            if (mode != -2 && mode != -3)
                NewDrawLine(0, px, py, zc, qx, qy, zc, sProperties, false);
            if (built.size() + 24 > kBuilderMax)
                refused = true;
            else
                built += LibMath::PackSingles6(settings, qx, qy, zc, px, py, zc);
        }
        if (draws)
            draw(px, py, qx, qy);
    };
    // Reports 0 once a segment found no room, yet the segments already gathered are still appended
    // to polyStr.
    auto finish = [&] {
        okadd1 = refused ? 0 : 1;
        if (mode != -1 && !built.empty())
            AddTojoToPolyline(kfora, polyStr, built);
    };

    if (ArcCenter == 1) {
        // The centre is the foot of the third point on the chord's
        // perpendicular bisector.
        cGeomLib g;
        float mx = 0, my = 0, alpha = 0, px = 0, py = 0, cx = 0, cy = 0;
        g.MidPoint(Startx, Starty, Endx, Endy, mx, my);
        g.AngleOfPoint(Startx, Starty, Endx, Endy, alpha);
        LibMath::PolarPoint(mx, my, 10, alpha + 90, px, py);
        g.PerpendicularFoot(NewX, NewY, mx, my, px, py, cx, cy);
        cGeomLib::Array ax, ay, az;
        int16_t ok = 0;
        const double count = std::nearbyint(static_cast<double>(ArcPoints));
        // A count outside this range leaves ok at 0, and the arc is then made by the angle sweep
        // further down.
        if (count >= 2 && count <= 32767)
            g.ArcPoints(Startx, Starty, Endx, Endy, cx, cy, static_cast<int32_t>(count), ax, ay, az, 0, ok);
        if (ok == -1) {
            if (mode == -1)
                construction(cx, cy);
            float prevX = Startx, prevY = Starty;
            // The walk starts from the picked start and joins it to index 2; entries 0 and 1 are
            // not used.
            for (size_t i = 2; i < ax.size() && i < ay.size() && !refused; ++i) {
                emitSegment(prevX, prevY, ax[i], ay[i]);
                prevX = ax[i];
                prevY = ay[i];
            }
            finish();
            return;
        }
        // No arc about that centre: the three points decide, with the
        // centre and radius the caller gave.
    }

    // ArcPoints is a reference, so the caller sees the 72 as well; it means steps of 5 degrees.
    if (ArcPoints == 0)
        ArcPoints = 72;
    if (mode == -1)
        construction(xc, yc);
    float as = 0, ae = 0, an = 0;
    FindRealAngle(Startx, Starty, xc, yc, as);
    FindRealAngle(Endx, Endy, xc, yc, ae);
    FindRealAngle(NewX, NewY, xc, yc, an);
    float sx = Startx, sy = Starty, ex = Endx, ey = Endy;
    if (as > ae) {
        std::swap(sx, ex);
        std::swap(sy, ey);
        std::swap(as, ae);
    }
    // The third point lies outside the sweep from as to ae, so the arc must go the other way
    // round. With angles 30 and 100 and the third at 200, the sweep becomes 100 to 390. The end
    // points are swapped with their angles so that each still matches its own.
    if (an > ae || an < as) {
        std::swap(sx, ex);
        std::swap(sy, ey);
        std::swap(as, ae);
        ae += 360;
    }

    float step = 360.0f / ArcPoints;
    // A span no larger than one step would give a single chord, so it is cut finer: with 72
    // points, 3.6 degrees is divided by 18 into steps of 0.2. A zero span gives a zero step and
    // skips the loop.
    const float span = std::fabs(ae - as);
    if (span <= step)
        step = span / (ArcPoints / 4);
    float prevX = sx, prevY = sy;
    bool any = false;
    if (step > 0) {
        // At most ArcPoints + 1 points: a step too small to move a single's
        // angle would otherwise never reach the end.
        const double maxPoints = static_cast<double>(ArcPoints) + 1;
        int32_t count = 0;
        for (float angle = as; angle < ae && !refused && count < maxPoints; angle += step) {
            ++count;
            // Brings a sweep past the full turn back, for example 385 to 25.
            const float a = angle > 360 ? angle - 360 : angle;
            const float px = xc + R * LibMath::CosDeg(a);
            const float py = yc + R * LibMath::SinDeg(a);
            if (count == 1) {
                // The first point is the start itself.
                prevX = sx;
                prevY = sy;
                any = true;
                continue;
            }
            emitSegment(prevX, prevY, px, py);
            prevX = px;
            prevY = py;
        }
    }
    // The loop stops short of ae, so this closes the arc on the exact end point. From 0 to 90 in
    // steps of 5 the loop visits 0 to 85, making 17 segments, and this adds the 18th.
    if (!refused && !(any && prevX == ex && prevY == ey))
        emitSegment(prevX, prevY, ex, ey);
    finish();
}
