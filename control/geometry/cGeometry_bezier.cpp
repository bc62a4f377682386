// Bezier curves of a control-point array: the Bernstein weights, three
// evaluators, crossings of the sampled curve with lines, arcs, ellipses
// and a second curve, the box test and the drawing.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

// Turns an array of control points into points on its Bezier curve by weighting each control point
// with its Bernstein term. Three evaluators fill a result array whose size sets how many points
// are computed. BezierSamples instead steps t by 0.025 and feeds the chords, the box test and the
// drawing. Crossings are found on the chords: BezierChords builds them, and ChordCrossings or
// PairChordCrossings intersects them and keeps points by the tag in Attr.Color. The crossing
// functions return the upper index of pts, so -1 means none.
constexpr int32_t kBezierOnBoth = 0xFF0000;
// First and second follow the argument order of the intersection call, so the tag a caller passes
// on must match the place where it puts the chord.
constexpr int32_t kBezierOnFirst = 0xFF;
constexpr int32_t kBezierOnSecond = 0xFF00;

// Control point 0 and the degree n; an empty array is a subscript error.
int BezierDegree(const std::vector<GeoPoint>& control)
{
    if (control.empty())
        throw rt::Error(9);
    return static_cast<int>(control.size()) - 1;
}

// X and Y of the point copied, nothing else.
void BezierCopyXY(GeoPoint& to, const GeoPoint& from)
{
    to.X = from.X;
    to.Y = from.Y;
}

} // namespace

// Multiplies n down to 2, so 4 gives 4 * 3 * 2 = 24, while 0, 1 and negative values give 1.
// BezierSamples gets here through the binomial, so more than 171 control points (degree above 170)
// raise error 6 there.
double cGeometry::Factorial(double n) const
{
    double result = 1;
    for (double v = n; v > 1; v -= 1) {
        result *= v;
        if (std::isinf(result))
            throw rt::Error(6); // above 170!
    }
    return result;
}

double cGeometry::BinomialCoefficient(double n, double k) const
{
    return Factorial(n) / (Factorial(k) * Factorial(n - k));
}

// For i = 1, n = 3, t = 0.5 this is 3 * 0.5 * 0.25 = 0.375. At t = 0 and i = 0 the weight is 1,
// because pow(0, 0) is 1.
double cGeometry::BernsteinWeight(float i, int16_t n, float t) const
{
    return BinomialCoefficient(n, i) * std::pow(double(t), double(i)) * std::pow(1.0 - t, double(n) - i);
}

// Multiplies the whole numbers from b up to a; an empty range (b > a) gives 1, which the
// evaluators rely on at j = n.
double cGeometry::IntegerRangeProduct(int32_t a, int32_t b) const
{
    double product = 1;
    // The 64-bit counter can step past the largest int32_t a, so the loop still ends.
    for (int64_t v = b; v <= a; ++v)
        product *= double(v);
    return product;
}

void cGeometry::BezierPoints(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const
{
    // Taken before the size of result is looked at, so an empty control array raises error 9 even
    // when no points are wanted.
    const int n = BezierDegree(control);
    const int m = static_cast<int>(result.size()) - 1;
    if (m == 0)
        BezierCopyXY(result[0], control[0]);
    if (m < 1)
        return;
    for (int i = 0; i <= m; ++i) {
        // m is at least 1 here, and t runs from exactly 0 to exactly 1, both ends included.
        const double t = double(i) / m;
        float x = 0, y = 0;
        for (int j = 0; j <= n; ++j) {
            // The binomial is formed as (j+1..n) / (2..n-j): for n = 3, j = 1 that is 2 * 3 / 2 =
            // 3.
            const double w = IntegerRangeProduct(n, j + 1) / IntegerRangeProduct(n - j, 2) * std::pow(t, j) *
                             std::pow(1 - t, n - j);
            x = static_cast<float>(x + w * control[size_t(j)].X);
            y = static_cast<float>(y + w * control[size_t(j)].Y);
        }
        result[size_t(i)].X = x;
        result[size_t(i)].Y = y;
    }
}

// Gives the curve of BezierPoints without a pow per term: tj and rest hold t^j and (1-t)^(n-j) and
// are updated from one j to the next. Only X and Y of the result records are written.
void cGeometry::BezierPointsStepped(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const
{
    const int n = BezierDegree(control);
    const int m = static_cast<int>(result.size()) - 1;
    if (m < 0)
        return;
    BezierCopyXY(result[0], control[0]);
    if (m < 1)
        return;
    BezierCopyXY(result[size_t(m)], control[size_t(n)]);
    // Both ends are already copied, and t = 1 has to stay out of this loop because rest is divided
    // by 1 - t.
    for (int i = 1; i < m; ++i) {
        const double t = double(i) / m;
        double tj = 1, rest = std::pow(1 - t, n);
        float x = 0, y = 0;
        for (int j = 0; j <= n; ++j) {
            const double w = IntegerRangeProduct(n, j + 1) / IntegerRangeProduct(n - j, 2) * tj * rest;
            x = static_cast<float>(x + w * control[size_t(j)].X);
            y = static_cast<float>(y + w * control[size_t(j)].Y);
            tj *= t;
            rest /= 1 - t;
        }
        result[size_t(i)].X = x;
        result[size_t(i)].Y = y;
    }
}

void cGeometry::BezierPointsStepped2(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const
{
    const int n = BezierDegree(control);
    const int m = static_cast<int>(result.size()) - 1;
    if (m == 0)
        BezierCopyXY(result[0], control[0]);
    if (m < 1)
        return;
    for (int i = 0; i < m; ++i) {
        const double t = double(i) / m;
        double tj = 1, rest = std::pow(1 - t, n);
        float x = 0, y = 0;
        for (int j = 0; j <= n; ++j) {
            // The binomial woven into the product, a factor up and a factor
            // down each step, so that no factorial is ever formed.
            double w = tj * rest;
            int down1 = j, down2 = n - j;
            // For n = 3, j = 1 and w = 1 at the start: times 3, divided by 2, times 2, times 1,
            // which ends at the binomial 3. Each divisor stops at 1, and n rounds are enough to
            // use up both.
            for (int up = n; up >= 1; --up) {
                w *= up;
                if (down1 > 1)
                    w /= down1--;
                if (down2 > 1)
                    w /= down2--;
            }
            x = static_cast<float>(x + w * control[size_t(j)].X);
            y = static_cast<float>(y + w * control[size_t(j)].Y);
            tj *= t;
            rest /= 1 - t;
        }
        result[size_t(i)].X = x;
        result[size_t(i)].Y = y;
    }
    // The loop stops before i = m, where 1 - t would be a zero divisor; the curve ends exactly at
    // the last control point, so that is copied.
    BezierCopyXY(result[size_t(m)], control[size_t(n)]);
}

std::vector<GeoPoint> cGeometry::BezierSamples(const std::vector<GeoPoint>& control) const
{
    const int n = BezierDegree(control);
    std::vector<GeoPoint> samples;
    for (const float t : SingleSteps(0, 1, 0.025f)) {
        float x = 0, y = 0;
        for (int k = 0; k <= n; ++k) {
            // The weight is narrowed to single before it is used, so x and y are summed wholly in
            // single precision.
            const auto w = static_cast<float>(BernsteinWeight(float(k), static_cast<int16_t>(n), t));
            x += w * control[size_t(k)].X;
            y += w * control[size_t(k)].Y;
        }
        GeoPoint p;
        p.X = x;
        p.Y = y;
        samples.push_back(p);
    }
    return samples;
}

// Joins consecutive samples, starting from control point 0, so there is one chord more than there
// are samples.
std::vector<GeoLine> cGeometry::BezierChords(const std::vector<GeoPoint>& control) const
{
    std::vector<GeoLine> chords;
    GeoPoint previous = control.at(0);
    for (const GeoPoint& current : BezierSamples(control)) {
        chords.push_back(MakeLine(previous.X, previous.Y, current.X, current.Y));
        previous = current;
    }
    // Closes the chain at the last control point, wherever the stepping of t left the last sample.
    chords.push_back(MakeLine(previous.X, previous.Y, control.back().X, control.back().Y));
    return chords;
}

// Calls cross for each chord, which leaves its points in found, and gathers the accepted ones in
// pts in chord order. The result is the upper index, so three points return 2.
int16_t cGeometry::ChordCrossings(const std::vector<GeoLine>& chords, size_t firstExtended, int32_t onChordOnly,
                                  const std::function<void(const GeoLine&, std::vector<GeoPoint>&)>& cross,
                                  std::vector<GeoPoint>& pts) const
{
    pts.clear();
    std::vector<GeoPoint> found;
    for (size_t k = 0; k < chords.size(); ++k) {
        // On these two chords every point found is kept, whatever its tag; on the others it must
        // be tagged as lying on both or on the chord alone.
        const bool extended = k == firstExtended || k + 1 == chords.size();
        cross(chords[k], found);
        for (const GeoPoint& P : found)
            if (extended || P.Attr.Color == kBezierOnBoth || P.Attr.Color == onChordOnly)
                pts.push_back(P);
    }
    return static_cast<int16_t>(static_cast<int>(pts.size()) - 1);
}

// Tests each chord of a against each of b. found[0] is read only after SegmentIntersection has
// returned 0, and a point must lie on both chords. The cap of 32767 points keeps the returned
// upper index within 16 bits.
int16_t cGeometry::PairChordCrossings(const std::vector<GeoLine>& a, const std::vector<GeoLine>& b,
                                      std::vector<GeoPoint>& pts) const
{
    pts.clear();
    std::vector<GeoPoint> found;
    for (const GeoLine& first : a)
        for (const GeoLine& second : b)
            if (SegmentIntersection(first, second, found) == 0 && found[0].Attr.Color == kBezierOnBoth &&
                pts.size() < 32767)
                pts.push_back(found[0]);
    return static_cast<int16_t>(static_cast<int>(pts.size()) - 1);
}

// The chord of sample 0 has no length; the first true chord is index 1.
int16_t cGeometry::BezierLineIntersection(const std::vector<GeoPoint>& control, const GeoLine& L,
                                          std::vector<GeoPoint>& pts) const
{
    // The chord is the second argument of SegmentIntersection here, hence kBezierOnSecond; the arc
    // and ellipse versions pass it first.
    return ChordCrossings(
        BezierChords(control), 1, kBezierOnSecond,
        [&](const GeoLine& chord, std::vector<GeoPoint>& found) { SegmentIntersection(L, chord, found); }, pts);
}

int16_t cGeometry::BezierArcIntersection(const std::vector<GeoPoint>& control, const GeoArc& A,
                                         std::vector<GeoPoint>& pts) const
{
    return ChordCrossings(
        BezierChords(control), 1, kBezierOnFirst,
        [&](const GeoLine& chord, std::vector<GeoPoint>& found) { LineArcIntersection(chord, A, found); }, pts);
}

int16_t cGeometry::BezierEllipseIntersection(const std::vector<GeoPoint>& control, const GeoEllipse& E,
                                             std::vector<GeoPoint>& pts) const
{
    return ChordCrossings(
        BezierChords(control), 1, kBezierOnFirst,
        [&](const GeoLine& chord, std::vector<GeoPoint>& found) { LineEllipseIntersection(chord, E, found); },
        pts);
}

int16_t cGeometry::BezierBezierIntersection(const std::vector<GeoPoint>& A, const std::vector<GeoPoint>& B,
                                            std::vector<GeoPoint>& pts) const
{
    return PairChordCrossings(BezierChords(A), BezierChords(B), pts);
}

int16_t cGeometry::BezierTouchesBox(const std::vector<GeoPoint>& control, const GeoLine& box) const
{
    // Called only for its error 9 on an empty array, before front() and back() are used.
    BezierDegree(control);
    int16_t inside = 0;
    PointInBox(box, control.front(), inside);
    if (inside)
        return -1;
    PointInBox(box, control.back(), inside);
    if (inside)
        return -1;
    // Reached only when neither end is in the box, so the samples are not computed needlessly. The
    // answer is -1 for inside and 0 otherwise.
    for (const GeoPoint& P : BezierSamples(control)) {
        PointInBox(box, P, inside);
        if (inside)
            return -1;
    }
    return 0;
}

void cGeometry::DrawBezierEntity(GeoPictureBox& box, const GeoSpline& S, int16_t drawMode, int32_t colour,
                                 int16_t width) const
{
    GeoPolyLine P;
    P.Points = S.Points;
    P.Attr = S.Attr;
    DrawBezierEntity(box, P, drawMode, colour, width);
}

void cGeometry::DrawBezierEntity(GeoPictureBox& box, const GeoPolyLine& P, int16_t drawMode, int32_t colour,
                                 int16_t width) const
{
    // With fewer than three control points nothing is drawn, and DrawPen is not called either.
    if (P.Points.size() < 3)
        return;
    colour = DrawPen(box, P.Attr, drawMode, colour, width);
    // Sets the start from which the LineTo calls continue, so it must come first; Y is negated in
    // every call to the box.
    box.PSet(P.Points[0].X, -P.Points[0].Y, colour);
    for (const GeoPoint& s : BezierSamples(P.Points))
        box.LineTo(s.X, -s.Y, colour);
    box.LineTo(P.Points.back().X, -P.Points.back().Y, colour);
}
