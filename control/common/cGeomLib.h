// The geometry library of the drawing control: intersections, distances,
// transformation matrices, polygon tests and point generators. A plain class:
// the control keeps one per instance in the instance registry, and queries,
// readers and the editor may make their own.
//
// Conventions: reals are 32-bit (worked in double inside); arrays are used
// from index 1 (element 0 exists and is ignored) and an array's upper bound
// is its size - 1; ok flags are -1 on success and 0 otherwise, except the
// matrix members, whose flags are 1 on success. Matrices are
// LibMath::Matrix with bounds 3 x 3, indexes 1..3 used, for row vectors:
//   x' = x*M(1,1) + y*M(2,1) + M(3,1),  y' = x*M(1,2) + y*M(2,2) + M(3,2).
// Two points are the same when both coordinates differ by less than 0.0001.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <string_view>
#include <vector>

class cGeomLib {
public:
    using Array = std::vector<float>;
    using Matrix = LibMath::Matrix;

    // What a test of points lying on each other may add to its fixed
    // tolerance when the coordinates involved reach the given magnitude: a
    // 4-byte real holds about seven digits, so in the thousands the third
    // decimal is noise. A millionth of the magnitude from 100 on; below 100
    // nothing, so that the fixed tolerances alone decide there.
    static double FarTolerance(double magnitude) { return magnitude >= 100 ? 1e-6 * magnitude : 0.0; }

    // ---- Segments and lines ------------------------------------------------------
    // Intersection of segment 1-2 with segment 3-4. kind: 0 parallel or a
    // segment of no length, 1 the lines meet outside a segment, 2 they meet at
    // an end of one segment, 3 they cross inside both, 4 collinear and
    // overlapping (x, y the first shared point).
    void SegmentCrossKind(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                          float& y, int16_t& kind);
    void SegmentsIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                              float& y, int16_t& kind);
    // Intersection of the two lines; ok -1 when they meet. kind: 1 on neither
    // segment, 2 on both, 3 on the first only, 4 on the second only.
    void LineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                          float& y, int16_t& kind, int16_t& ok);
    // Extends the line (changed in place) at its nearer end to where its
    // carrier meets the boundary segment; t -1 when it was extended.
    void ExtendSegmentTest(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                           float& t);
    void ExtendToSegment(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                         float& t);
    // The line to trim first (changed in place), the boundary second: when
    // the line crosses the boundary, the end on the pick point's side moves
    // to the crossing and t is -1.
    void TrimSegmentTest(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                         float px, float py, float& t);
    void TrimAtSegment(float& x1, float& y1, float& x2, float& y2, float bx1, float by1, float bx2, float by2,
                       float px, float py, float& t);
    // Both lines (changed in place) meet in their corner: each keeps the
    // part on its pick point's side of the crossing. t -1 when done.
    void PickedLinesTest(float& ax1, float& ay1, float& ax2, float& ay2, float apx, float apy, float& bx1, float& by1,
                         float& bx2, float& by2, float bpx, float bpy, float& t);
    void FilletLines(float& ax1, float& ay1, float& ax2, float& ay2, float apx, float apy, float& bx1, float& by1,
                     float& bx2, float& by2, float bpx, float bpy, float& t);
    // Window flag 0: hit -1 when the two segments meet. Window flag not 0:
    // the first four values are a box, hit -1 when some of the segment lies in it.
    void SegmentsCross(float ax1, float ay1, float ax2, float ay2, float x1, float y1, float x2, float y2,
                       int16_t window, int16_t& hit);
    // Clips the segment (in place) to the box; ok -1 when some remains.
    void ClipSegmentToBox(float xMin, float yMin, float xMax, float yMax, float& x1, float& y1, float& x2, float& y2,
                          int16_t mode, int16_t& ok);
    void PerpendicularFoot(float px, float py, float x1, float y1, float x2, float y2, float& x, float& y);
    void MidPoint(float x1, float y1, float x2, float y2, float& x, float& y);
    // a*x + b*y + c = 0 with (a, b) of length 1, so the left side is the
    // signed distance; all 0 for two equal points.
    void LineEquation(float x1, float y1, float x2, float y2, float& a, float& b, float& c);
    // (dx, dy) of length d, square to the segment, pointing to the side of (sx, sy).
    void PerpendicularOffset(float x1, float y1, float x2, float y2, float d, float sx, float sy, float& dx, float& dy);
    // f 1.0 when the point lies within 0.0001 of the segment (or within
    // FarTolerance of its largest coordinate), else 0.0.
    void PointOnSegment(float x1, float y1, float x2, float y2, float px, float py, float& f);
    void Distance(float x1, float y1, float x2, float y2, float& d);
    void PointsCoincide(float x1, float y1, float x2, float y2, int16_t& f); // f -1 same
    void PolarPoint(float x, float y, float d, float deg, float& ox, float& oy);

    // ---- Angles --------------------------------------------------------------------
    void CosDeg(float deg, float& v);
    void SinDeg(float deg, float& v);
    float TanDeg(float deg);
    // 0 <= deg < 360, counter-clockwise from +x, of (x, y) seen from (xc, yc).
    void AngleOfPoint(float x, float y, float xc, float yc, float& deg);
    // The angle of two lines in the sector of the pick point. After the call
    // (x21, y21) is the corner, x22 = y22 the radius (the pick's distance),
    // (x11, y11) and (x12, y12) the arc's start and end (counter-clockwise)
    // and v the angle in degrees; a -1, or 0 when the lines make no angle.
    void AngleOfTwoLines(float& px, float& py, float& x11, float& y11, float& x12, float& y12, float& x21, float& y21,
                         float& x22, float& y22, float& v, float& a);
    void AngleBetweenLines(float& px, float& py, float& x11, float& y11, float& x12, float& y12, float& x21, float& y21,
                           float& x22, float& y22, float& v, float& a);

    // ---- Circles and ellipses --------------------------------------------------------
    void CircleFrom3Points(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc, float& r,
                           int16_t& ok);
    // The tangent point from (px, py) to the ellipse (radii a, b; b 0 takes
    // a), the one counter-clockwise of the centre line; found 1, or 0 when
    // the point is not outside.
    void TangentPointOnCircle(float px, float py, float xc, float yc, float a, float b, float& tx, float& ty,
                              int16_t& found);
    // The quadrant point of the ellipse nearest to (px, py); found 1.
    void TangentPointOnEllipse(float px, float py, float xc, float yc, float a, float b, float& tx, float& ty,
                               int16_t& found);
    void EllipsePerimeter(float a, float b, float& len);

    // ---- Matrices ----------------------------------------------------------------------
    // Each fills M (made 3 x 3 when smaller) and sets built and aux to 1, or
    // both to 0 with M unchanged when the input makes no transformation.
    void ScaleMatrix(float sx, float sy, float cx, float cy, int16_t& built, Matrix& M, int32_t& aux);
    void MoveMatrix(float dx, float dy, int16_t& built, Matrix& M, int32_t& aux);
    void MirrorMatrix(float x1, float y1, float x2, float y2, int16_t& built, Matrix& M, int32_t& aux);
    void RotateMatrix(float deg, float cx, float cy, int16_t& built, Matrix& M, int32_t& aux);
    void IdentityMatrix(Matrix& M);
    void TransformPoint(float& x, float& y, const Matrix& M);
    void TransformPointArrays(const Matrix& M, Array& x, Array& y, int16_t& u);
    // Keeps A x B (A applied first to a row vector; any sizes whose inner
    // bounds agree); u 1, or 0 when they do not.
    void MultiplyMatrices(const Matrix& A, const Matrix& B, int16_t& u);
    // Copies the kept product into M; u 1, or 0 when none is kept.
    void GetProductMatrix(Matrix& M, int16_t& u);

    // ---- Polygons (vertices 1..n, closed from n back to 1) ---------------------------
    int16_t PointInPolygon(float x, float y, const Array& px, const Array& py); // -1 inside or on the outline
    void PolygonArea(const Array& x, const Array& y, float& area, int16_t& ok);
    void PointArraysBounds(const Array& x, const Array& y, float& xMin, float& yMin, float& xMax, float& yMax,
                           int16_t& u);
    int16_t PolygonInnerPoint(const Array& x, const Array& y, float& cx, float& cy, int16_t& ok);
    // f -1 when the outline has no area: too few vertices, none enclosed, or
    // sides that cross.
    void PolygonSelfCrosses(const Array& x, const Array& y, int16_t& f);
    void PolygonCheck(const Array& x, const Array& y, int16_t& f);
    // Of the second polygon to the first: 1 inside (or the same), 2 apart or
    // around it, 3 crossing, 4 touching from outside.
    void PolygonRelation(const Array& x1, const Array& y1, const Array& x2, const Array& y2, int32_t& rel, int16_t& ok);
    // Hatch segments at the angle, step apart: inside 1 fills the polygon, 0
    // its bounding box outside it; border 1 adds the outline's sides; a mask
    // of "0"/"1" picks the lines in turn (empty: all). n the segment count.
    void LinearHatchLines(const Array& x, const Array& y, float step, float deg, int16_t inside, int16_t border,
                          std::string_view mask, Array& x1, Array& y1, Array& z1, Array& x2, Array& y2, Array& z2,
                          int32_t& n);

    // ---- Point generators (outputs from index 1, z all 0) -----------------------------
    int16_t EllipsePoints(float xc, float yc, float a, float b, int32_t n, Array& x, Array& y, Array& z);
    void CirclePoints(float xc, float yc, float r, int32_t n, Array& x, Array& y, Array& z, int16_t& ok);
    void RectanglePoints(float x0, float y0, float w, float h, Array& x, Array& y, Array& z, int16_t& ok);
    void RegularPolygonPoints(float xc, float yc, float r, int32_t n, Array& x, Array& y, Array& z, int16_t& ok);
    // n points from the start to the end about the centre: counter-clockwise
    // when dir is not 0, else the shorter way.
    void ArcPoints(float x1, float y1, float x2, float y2, float xc, float yc, int32_t n, Array& x, Array& y, Array& z,
                   int16_t dir, int16_t& ok);
    // Splits x, y, z triples (from index 1) into three arrays.
    int16_t PointsToArrays(const Array& g, Array& x, Array& y, Array& z);
    // Sets element 0 of the six line arrays to the extents of lines 1..n
    // (x1, y1, z1 the minimum, x2, y2, z2 the maximum); r -1, or 0 when the
    // arrays are unequal or hold no line.
    void ProcessLineArrays(Array& x1, Array& y1, Array& z1, Array& x2, Array& y2, Array& z2, int16_t& r);

private:
    Matrix product_;
    bool hasProduct_ = false;
};
