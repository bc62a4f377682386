// The automatic object snap: while a line or a point is entered, the
// nearest characteristic point of the candidates the drawing registered
// near the cursor (end, middle, centre, quadrant, crossing, nearest point,
// perpendicular foot, tangent point, node) is marked with a small filled
// circle and armed for the interpreter's next click.
#include "control/shell/KeloShell.h"

#include "control/common/KeloEngine.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloProp.h"
#include "control/geometry/cGeometry.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "platform/forms/Timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The marker's colours by snap kind, as RGB values (red in the low byte).
constexpr int32_t Rgb(int r, int g, int b)
{
    // Green and blue are shifted up by 8 and 16 bits, so Rgb(0, 0, 128) gives 128 << 16 =
    // 0x800000.
    return r | (g << 8) | (b << 16);
}
// Indexed directly by the snap kind when the marker is coloured, so the order of the entries
// decides which colour a kind gets.
constexpr std::array<int32_t, 16> kPalette = {
    Rgb(0, 0, 0),     Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128), Rgb(128, 0, 0),   Rgb(128, 0, 128),
    Rgb(128, 128, 0), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 255, 255),
    Rgb(255, 0, 0),   Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)};

// Bits of AutoOSnap: bit 2^(k-1) enables the kind k.
enum : int32_t {
    // The values add up to a mask: 19 = 1 + 2 + 16 turns on ends, middles and crossings, and 0
    // switches the tracking off.
    kEnd = 1,
    kMiddle = 2,
    kNearest = 4,
    kPerpendicular = 8,
    kIntersection = 16,
    kTangent = 32,
    kQuadrant = 64,
    kNode = 128
};

// The nearest point found so far. A later point at the same distance wins.
struct Best {
    // A winning point is written straight into the shared snap object, so its AutoOsnapX and
    // AutoOsnapY change during the search, even when the marker is hidden afterwards.
    cAutoOSnap& snap;
    float xS, yS;
    // A start value beyond normal approach distances: if no point is tested it stays, and the
    // final distance check hides the marker.
    float dist = 1000000000.0f;
    int32_t kind = 0;
    void Test(float x, float y, int32_t k)
    {
        const double dx = static_cast<double>(x) - xS, dy = static_cast<double>(y) - yS;
        const auto d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        // Because equality wins, the order of the tests is a priority order. An end point and a
        // crossing both at distance 3 end up as the crossing, which is tested later.
        if (d <= dist) {
            dist = d;
            snap.AutoOsnapX = x;
            snap.AutoOsnapY = y;
            kind = k;
        }
    }
};

} // namespace

// Takes the cursor in control pixels and returns true only when the marker is shown. The early
// exits, up to the failed pixel conversion, leave marker and snap state untouched; the later
// refusals go through hide.
bool KeloShell::TrackAutoOSnap(int32_t x, int32_t y)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    cKeloProp& prop = in->Prop();
    const int16_t a = prop.AutoOSnapApproachInPixels();
    const int32_t bits = prop.AutoOSnap();
    if (bits == 0)
        return false;
    KeloStatus_t status;
    if (!host_.GetKeloStatus(status) || (status.lineon == 0 && status.pointOn == 0) || status.zoomon != 0)
        return false;
    cAutoOSnap* snap = prop.oAutoOSnap.get();
    if (!snap)
        return false; // no candidates are kept
    float xS = 0, yS = 0;
    if (!host_.LongToSingle(x, y, xS, yS))
        return false;
    // The approach distance in drawing units. It serves both axes of the box filter and the final
    // radius check.
    const float d = in->Store().DrawUnitsX(a);
    float sx = 0, sy = 0, sz = 0;
    // Without a start point the perpendicular, tangent and nearest-on-ellipse tests are skipped,
    // since they are built from it.
    const bool hasStart = host_.GetLineStartPoint(sx, sy, sz);

    const std::vector<OsnapObject> objects = snap->GetOSnapObjects();
    // Candidates count from 1 and element 0 is unused, hence size less one. An empty list gives n
    // = -1: the loops do not run, and the max below still allocates one flag.
    const int32_t n = std::min<int32_t>(snap->m_MaxOsnapObjects, static_cast<int32_t>(objects.size()) - 1);
    std::vector<char> nearby(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
        const OsnapObject& o = objects[i];
        // Keeps a candidate whose bounding box touches the square of half-width d around the
        // cursor. With xS = 10 and d = 2, a box starting at x = 12 still passes, one starting at
        // 12.5 does not.
        nearby[i] = o.Minx <= xS + d && o.Maxx >= xS - d && o.Miny <= yS + d && o.Maxy >= yS - d;
    }
    cGeomLib& geom = in->Geom();
    const std::unique_ptr<cGeometry> geometry = host_.NewGeometry();
    // Result buffers shared by the ellipse intersection calls; their points must be read before
    // the next call reuses them.
    std::vector<float> rx, ry;
    Best best{*snap, xS, yS};

    // The crossings of every pair of near candidates.
    std::vector<float> crossX, crossY;
    if (bits & kIntersection) {
        crossX.reserve(1500);
        crossY.reserve(1500);
        // Results are read from index 1. The size checks stop a count larger than the returned
        // arrays from reading past their end, and a count of 0 adds nothing.
        auto keep = [&](int16_t count) {
            for (int16_t p = 1; p <= count && static_cast<size_t>(p) < rx.size() && static_cast<size_t>(p) < ry.size();
                 ++p) {
                crossX.push_back(rx[p]);
                crossY.push_back(ry[p]);
            }
        };
        auto lineEllipse = [&](const OsnapObject& l, const OsnapObject& e) {
            if (geometry)
                keep(geometry->LineToEllipseIntersection(l.x1, l.y1, l.x2, l.y2, e.x1, e.y1, e.aR, e.bR, e.Angle,
                                                         true, rx, ry));
        };
        // k starts after j, so a pair is examined once and no candidate is crossed with itself: n
        // = 4 gives at most 6 pairs.
        for (int32_t j = 1; j < n; ++j) {
            if (!nearby[j])
                continue;
            const OsnapObject& p = objects[j];
            for (int32_t k = j + 1; k <= n; ++k) {
                if (!nearby[k])
                    continue;
                const OsnapObject& q = objects[k];
                if (p.ObjectType == Line_i && q.ObjectType == Line_i) {
                    float cx = 0, cy = 0;
                    int16_t kind = 0, ok = 0;
                    geom.LineIntersection(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1, q.x2, q.y2, cx, cy, kind, ok);
                    if (ok == -1 && kind == 2) {
                        crossX.push_back(cx);
                        crossY.push_back(cy);
                    }
                } else if (p.ObjectType == Ellipse_i && q.ObjectType == Ellipse_i) {
                    if (geometry)
                        keep(geometry->EllipseToEllipseIntersection(p.x1, p.y1, p.aR, p.bR, p.Angle, q.x1, q.y1, q.aR,
                                                                    q.bR, q.Angle, rx, ry));
                } else if (p.ObjectType == Line_i && q.ObjectType == Ellipse_i) {
                    lineEllipse(p, q);
                } else if (p.ObjectType == Ellipse_i && q.ObjectType == Line_i) {
                    // Arguments swapped, because the helper expects the line first.
                    lineEllipse(q, p);
                }
            }
        }
    }

    // The points of each near candidate, in the order of the tests.
    for (int32_t i = 1; i <= n; ++i) {
        if (!nearby[i])
            continue;
        const OsnapObject& o = objects[i];
        if (o.ObjectType == Line_i) {
            float fx = 0, fy = 0, on = 0;
            // The foot of the perpendicular from the cursor counts only if it lies on the segment.
            // For (0,0)-(10,0) and the cursor at (12,1) the foot (12,0) is off the line and is
            // dropped. Tested before the ends, so an end at the same distance takes over.
            if (bits & kNearest) {
                geom.PerpendicularFoot(xS, yS, o.x1, o.y1, o.x2, o.y2, fx, fy);
                geom.PointOnSegment(o.x1, o.y1, o.x2, o.y2, fx, fy, on);
                if (on == 1.0f)
                    best.Test(fx, fy, Nearest_o);
            }
            if (bits & kEnd) {
                best.Test(o.x1, o.y1, Endpoint_o);
                best.Test(o.x2, o.y2, Endpoint_o);
            }
            if (bits & kMiddle) {
                geom.MidPoint(o.x1, o.y1, o.x2, o.y2, fx, fy);
                best.Test(fx, fy, Midpoint_o);
            }
            // Here the perpendicular is dropped from the line's start point, not from the cursor;
            // the cursor only decides how near the foot is.
            if ((bits & kPerpendicular) && hasStart) {
                geom.PerpendicularFoot(sx, sy, o.x1, o.y1, o.x2, o.y2, fx, fy);
                // Cleared so that the answer of the nearest test above cannot carry over.
                on = 0;
                geom.PointOnSegment(o.x1, o.y1, o.x2, o.y2, fx, fy, on);
                if (on == 1.0f)
                    best.Test(fx, fy, Perpendicular_o);
            }
        } else if (o.ObjectType == Point_i) {
            if (bits & kNode)
                best.Test(o.x1, o.y1, Node_o);
        } else if (o.ObjectType == Ellipse_i) {
            if (bits & kQuadrant) {
                // The axis ends before rotation: centre (5,5), aR 3 and bR 2 give (2,5), (5,7),
                // (8,5) and (5,3).
                const float q[4][2] = {
                    {o.x1 - o.aR, o.y1}, {o.x1, o.y1 + o.bR}, {o.x1 + o.aR, o.y1}, {o.x1, o.y1 - o.bR}};
                LibMath::Matrix m;
                // The matrix turns about the ellipse's centre. It is built and applied under the
                // same condition, so an unrotated ellipse uses the points as they are.
                if (o.Angle != 0) {
                    int16_t built = 0;
                    int32_t aux = 0;
                    geom.IdentityMatrix(m);
                    geom.RotateMatrix(o.Angle, o.x1, o.y1, built, m, aux);
                }
                for (const auto& p : q) {
                    float qx = p[0], qy = p[1];
                    if (o.Angle != 0)
                        geom.TransformPoint(qx, qy, m);
                    best.Test(qx, qy, Quadrant_o);
                }
            }
            if ((bits & kTangent) && hasStart) {
                float tx = 0, ty = 0;
                int16_t found = 0;
                geom.TangentPointOnCircle(sx, sy, o.x1, o.y1, o.aR, o.bR, tx, ty, found);
                if (found == 1)
                    best.Test(tx, ty, Tangent_o);
            }
            // The centre of an ellipse has no bit of its own: it follows the middle bit and is
            // reported as a midpoint.
            if (bits & kMiddle)
                best.Test(o.x1, o.y1, Midpoint_o);
            // For an ellipse this kind is where the line through the cursor and the start point
            // meets it, not the foot of a perpendicular. Without a geometry object the count is 0.
            if ((bits & kNearest) && hasStart) {
                const int16_t count = geometry ? geometry->LineToEllipseIntersection(
                                                     xS, yS, sx, sy, o.x1, o.y1, o.aR, o.bR, o.Angle, false, rx, ry)
                                               : 0;
                for (int16_t p = 1; p <= count && static_cast<size_t>(p) < rx.size() && static_cast<size_t>(p) < ry.size();
                     ++p)
                    best.Test(rx[p], ry[p], Nearest_o);
            }
        }
    }
    // Crossings were collected first but are tested last, so they win ties against the points of
    // single candidates.
    for (size_t p = 0; p < crossX.size(); ++p)
        best.Test(crossX[p], crossY[p], Intersection_o);

    // The decision: the start point itself, the cursor on the point, a point
    // too far, or the container's veto hide the marker.
    auto hide = [&] {
        // Marker and visible flag change together; the stored point stays as the search left it.
        host_.Shape1().hide();
        snap->AutoOSnapVisible = false;
        return false;
    };
    if (hasStart && snap->AutoOsnapX == sx && snap->AutoOsnapY == sy)
        return hide();
    // The box filter is a square and looks at whole candidates, so the point itself is measured
    // here: with d = 2, a distance of 2 passes and 2.1 hides the marker.
    if (best.dist <= 0 || best.dist > d)
        return hide();
    auto kind = static_cast<KeloOSnapType>(best.kind);
    float X = snap->AutoOsnapX, Y = snap->AutoOsnapY;
    bool fCancel = false;
    // The handler may veto through fCancel or change the kind, which then picks the colour. X and
    // Y are copies: the marker is placed from the stored point.
    Raise.AutoOSnapType(kind, X, Y, fCancel);
    if (fCancel)
        return hide();

    int32_t px = 0, py = 0;
    host_.SingleToLong(snap->AutoOsnapX, snap->AutoOsnapY, px, py);
    forms::Shape& marker = host_.Shape1();
    const int32_t size = 2 * prop.AutoOSnapCircleRadiusInPixels();
    // Resized before the move, which reads the marker's width and height to centre it: radius 4
    // gives size 8, and px = 100 puts the left edge at 96.
    marker.resize(size, size);
    marker.show();
    snap->AutoOSnapVisible = true;
    marker.move(px - marker.width() / 2, py - marker.height() / 2);
    // A kind the container made up outside the palette takes its first entry.
    int32_t colour = kPalette[kind >= 0 && kind < 16 ? kind : 0];
    // The exclusive-or inverts the three colour bytes, so white 0xFFFFFF on a white background
    // becomes black.
    if (colour == BackColor())
        colour ^= 0xFFFFFF; // seen on the background all the same
    marker.SetFillColor(colour);
    return true;
}
