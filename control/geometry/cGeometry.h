// The private geometry class of the drawing control: its own small CAD
// model (GeoModel.h) and the toolbox that works on it. From outside the
// class only the two intersection members are called, by the automatic
// object snap, which makes one object per search.
//
// Angles are degrees counter-clockwise from +x; degrees and radians are
// converted with the 15-digit pi of kPi, in double. Reals are 4-byte where
// the model keeps them; expressions are worked in double and rounded when
// they are stored, as the model's fields would round them.
//
// The intersection members return their points in xRes and yRes from
// element 1 (element 0 is 0) and the count of points as result; no point
// that is not a number is ever returned.
#pragma once

#include "control/common/cGeomLib.h"
#include "control/geometry/GeoModel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class GeoPictureBox;
class GeoProgress;
class QIODevice;

// The shape every ellipse operation derives from a record held by its foci
// and a curve point: semi-axes a and b, half the focal distance c, the
// centre and the axis angle rho (degrees, from Focus1 towards Focus2).
struct EllipseShape {
    float a = 0, b = 0, c = 0;
    GeoPoint centre;
    float rho = 0;
};

class cGeometry {
public:
    static constexpr double kPi = 3.14159265358979;

    // The values a loop on a 4-byte real takes from `from` while it is not
    // above `to`, increased by the 4-byte step each time (0.01 from 0 to 1:
    // 101 values, the last 0.99999934). Every sampled walk of the class
    // runs on these values.
    static std::vector<float> SingleSteps(float from, float to, float step);

    cGeometry() = default;
    virtual ~cGeometry() = default;

    // ---- The snap's two members -----------------------------------------------------
    // The crossings of the segment (x1, y1)-(x2, y2), or with fPointOnLine
    // false of its whole line, with the ellipse of centre (xc, yc), semi-axes
    // aR along x and bR along y, turned by Angle degrees about the centre.
    virtual int16_t LineToEllipseIntersection(float x1, float y1, float x2, float y2, float xc, float yc, float aR,
                                              float bR, float Angle, bool fPointOnLine, std::vector<float>& xRes,
                                              std::vector<float>& yRes);
    // The crossings of two such ellipses.
    virtual int16_t EllipseToEllipseIntersection(float xc1, float yc1, float aR1, float bR1, float Angle1, float xc2,
                                                 float yc2, float aR2, float bR2, float Angle2,
                                                 std::vector<float>& xRes, std::vector<float>& yRes);

    // ---- The model's own routines ---------------------------------------------------
    // The index of the first block named as the insert's block, -1 for none.
    int16_t FindBlock(const GeoDrawing& drawing, const GeoInsert& insert) const;
    // The index of the first layer of that name, -1 for none.
    int16_t FindLayer(const std::vector<GeoLayer>& layers, const QString& name) const;
    void SwapEntityRefs(GeoEntityRef& a, GeoEntityRef& b) const;
    void SwapPoints(GeoPoint& a, GeoPoint& b) const;
    // Sets the box's DrawMode, ForeColor, DrawWidth and DrawStyle, in this
    // order, from the attributes.
    void ApplyPen(GeoPictureBox& box, const GeoLayer& pen) const;
    // The arc cosine in radians: pi/2 - atan(x / sqrt(1 - x^2)); 0 at 1, pi
    // at -1, not a number outside [-1, 1].
    double ArcCos(float x) const;
    GeoLine MakeLineFromXY(float x1, float y1, float x2, float y2) const;

    // ---- Entity lists and record operations -----------------------------------------
    // One entry per record of the set: points, lines, arcs, ellipses,
    // splines, polylines, texts, inserts, each from index 0; faces get none.
    void ListEntities(const GeoBlock& set, GeoEntityList& list) const;
    // Appends the source's entries to the target, then marks every later
    // entry naming the same entity as an earlier one "BLANK".
    void MergeEntityLists(const GeoEntityList& source, GeoEntityList& target) const;
    // Each appends copies of the source's records behind the target's last.
    void AppendPoints(const std::vector<GeoPoint>& source, std::vector<GeoPoint>& target) const;
    void AppendLines(const std::vector<GeoLine>& source, std::vector<GeoLine>& target) const;
    void AppendArcs(const std::vector<GeoArc>& source, std::vector<GeoArc>& target) const;
    void AppendEllipses(const std::vector<GeoEllipse>& source, std::vector<GeoEllipse>& target) const;
    void AppendSplines(const std::vector<GeoSpline>& source, std::vector<GeoSpline>& target) const;
    void AppendPolyLines(const std::vector<GeoPolyLine>& source, std::vector<GeoPolyLine>& target) const;
    void AppendTexts(const std::vector<GeoText>& source, std::vector<GeoText>& target) const;
    void AppendInserts(const std::vector<GeoInsert>& source, std::vector<GeoInsert>& target) const;
    void AppendFaces(const std::vector<GeoFace>& source, std::vector<GeoFace>& target) const;
    void ClearEntitySets(GeoDrawing& sets) const;
    GeoPoint MakePoint(float x, float y) const;
    // P1 and P2 copies of the points (their Attr too), the line's Attr zero.
    GeoLine LineFromPoints(const GeoPoint& P1, const GeoPoint& P2) const;
    GeoInsert MoveInsert(const GeoInsert& insert, float dx, float dy) const;
    // The position turned about the centre, the angle increased.
    GeoInsert RotateInsert(const GeoInsert& insert, const GeoPoint& centre, float angle) const;
    // Scales and position multiplied (scaling about the origin).
    GeoInsert ScaleInsert(const GeoInsert& insert, float sx, float sy) const;
    // The arc as an ellipse with both foci on its centre.
    GeoEllipse ArcToEllipse(const GeoArc& arc) const;
    // Removes the record of that kind ("Point" .. "Insert"; other names do
    // nothing) at the index: the later ones move down; an index above the
    // upper bound drops the last one; a negative index changes nothing.
    void RemoveEntity(GeoBlock& set, const QString& kind, int16_t index) const;
    void RemoveEntityRef(GeoEntityList& list, int16_t position) const;

    // ---- The class's own DXF reader ---------------------------------------------------
    // The lines of a section, trimmed and upper-cased.
    using DxfLines = std::vector<QString>;
    struct DxfPair {
        QString code, value;
    };
    // An entity being built: its upper-case name and its group pairs.
    struct DxfItem {
        QString name;
        std::vector<DxfPair> pairs;
    };
    // Reads an ASCII DXF file (R12 to R14 layout): entity set 0 the
    // ENTITIES section, 1.. the blocks in file order; the layer table from
    // the LAYER entries. Errors are rt::Error: 53 for a file that does not
    // open, 62 when a searched marker is missing (what was read is kept), 9
    // for an entity without its first group, 13 for a value that is no
    // number, 6 for one out of range. The file is closed on every path.
    void ReadDxfFile(GeoProgress* caption, GeoDrawing& sets, std::vector<GeoLayer>& layers,
                     const QString& path) const;
    // The same from an open device (read from its current position).
    void ReadDxf(GeoProgress* caption, GeoDrawing& sets, std::vector<GeoLayer>& layers, QIODevice& in) const;
    // Reads lines until one equals the target (both trimmed, upper-cased).
    void SkipToDxfLine(QIODevice& in, const QString& target) const;
    // Reads up to the start marker (false at the stop marker first), then
    // collects the lines up to the end marker; neither marker is collected.
    // The list holds one empty line when nothing was collected.
    bool CollectDxfLines(QIODevice& in, const QString& start, const QString& end, const QString& stop,
                         DxfLines& lines) const;
    bool SplitDxfEntities(const DxfLines& lines, GeoBlock& set, const std::vector<GeoLayer>& layers,
                          const QString& version, bool blockMode, GeoProgress* caption) const;
    bool IsDxfEntityName(const QString& text) const;
    // The index of an entity's first group-code line, -1 for none.
    int FindGroupStart(const DxfLines& lines, int nameIndex, const QString& version) const;
    // The first index from start on whose line equals the text, -1 for none.
    int FindLineFrom(const DxfLines& lines, int start, const QString& text) const;
    // The value of the first pair of that code; an empty text for none.
    QString GetGroupValue(const std::vector<DxfPair>& pairs, const QString& code) const;
    void ReadDxfLayers(const DxfLines& lines, std::vector<GeoLayer>& layers) const;
    // The RGB colour (red in the low byte) of a DXF colour index.
    int32_t AciToColor(int16_t index) const;
    void AddDxfEntity(DxfItem& item, GeoBlock& set, const std::vector<GeoLayer>& layers) const;

    // ---- Measures and tests ---------------------------------------------------------
    // The direction of B seen from A, 0..360.
    float DirectionAngle(const GeoPoint& A, const GeoPoint& B) const;
    // 0 with the centre of the circle through the three points in result;
    // -1 for collinear points, result unchanged.
    int16_t CircleCentreFrom3Points(const GeoPoint& P0, const GeoPoint& P1, const GeoPoint& P2,
                                    GeoPoint& result) const;
    // Above 360 loses 360, below 0 gains 360, once.
    float NormalizeAngle(float angle) const;
    GeoPoint LineMidpoint(const GeoLine& L) const;
    // From the midpoint a quarter turn left of P1 -> P2, half the length long.
    GeoLine PerpendicularBisector(const GeoLine& L) const;
    float SlopeOfPoints(const GeoPoint& P, const GeoPoint& Q) const;
    float LineLength(const GeoLine& L) const;
    // Completes (x2, y2) from (x1, y1) by the angle and length given and the
    // fixed x or y; the flags are -1/0.
    void ConstrainLineEnd(float& x1, float& y1, float& x2, float& y2, float angleValue, float lengthValue,
                          int16_t angleGiven, int16_t lengthGiven, int16_t fixY, int16_t fixX, float xValue,
                          float yValue) const;
    // Whether the direction of the point from the centre lies in the arc's
    // range (equal start and end: a full circle).
    bool PointInArcRange(const GeoArc& arc, const GeoPoint& P) const;
    // result -1 when P lies in the box P1 (lower left) .. P2 (upper right).
    void PointInBox(const GeoLine& box, const GeoPoint& P, int16_t& result) const;
    // The quadrant's first angle (0, 90, 180, 270); -1 when the sine rounds
    // to 0 at three decimals, -2 when it rounds to 1.
    float QuadrantOfAngle(float angle) const;
    template <class T>
    void SwapValues(T& a, T& b) const
    {
        std::swap(a, b);
    }

    // ---- Ellipse by foci ------------------------------------------------------------
    EllipseShape ShapeOfEllipse(const GeoEllipse& E) const;
    // The point at eccentric angle theta, marked 0xFF0000 (in the record's
    // range) or 255 (not), width 3. A flat ellipse (a = 0) gives its centre.
    GeoPoint EllipsePointAtAngle(const GeoEllipse& E, float theta) const;
    // The turn parameter (degrees, t x 360) of the point where the ray from
    // the centre at the angle leaves the ellipse; 0 for a flat ellipse.
    void EllipseParameterAtAngle(float angle, const GeoEllipse& E, float& result) const;
    // The point of the turn parameter (degrees; one 360 taken off the
    // caller's variable), marked 0xFF0000, width 3.
    GeoPoint EllipsePointAtParameter(const GeoEllipse& E, float& parameter) const;
    // The point of turn parameter t (0..1): x runs linearly from a to -a over
    // the upper half and back over the lower; turned and moved to the centre.
    GeoPoint EllipseTurnPoint(const EllipseShape& e, float t) const;
    // result -1 when the four points at 45, 135, 225 and 315 that lie in the
    // record's range stay inside the box's edges, else 0.
    void EllipseInsideBox(const GeoLine& box, const GeoEllipse& E, int16_t& result) const;

    // ---- Entity transforms (copies; the input is never changed) ---------------------
    GeoPoint ScalePoint(const GeoPoint& P, float sx, float sy) const;
    GeoLine ScaleLine(const GeoLine& L, float sx, float sy) const;
    GeoArc TranslateArc(const GeoArc& A, float dx, float dy) const;
    // The centre turned; each angle increased and brought into range once.
    GeoArc RotateArc(const GeoArc& A, const GeoPoint& centre, float angle) const;
    GeoEllipse TranslateEllipse(const GeoEllipse& E, float dx, float dy) const;
    GeoEllipse RotateEllipse(const GeoEllipse& E, const GeoPoint& centre, float angle) const;
    GeoSpline TranslateSpline(const GeoSpline& S, float dx, float dy) const;
    GeoPolyLine TranslatePolyLine(const GeoPolyLine& P, float dx, float dy) const;
    GeoSpline RotateSpline(const GeoSpline& S, const GeoPoint& centre, float angle) const;
    GeoPolyLine RotatePolyLine(const GeoPolyLine& P, const GeoPoint& centre, float angle) const;
    GeoSpline ScaleSpline(const GeoSpline& S, float sx, float sy) const;
    GeoPolyLine ScalePolyLine(const GeoPolyLine& P, float sx, float sy) const;
    GeoFace TranslateFace(const GeoFace& F, float dx, float dy) const;
    GeoFace RotateFace(const GeoFace& F, const GeoPoint& centre, float angle) const;
    GeoFace ScaleFace(const GeoFace& F, float sx, float sy) const;
    GeoText TranslateText(const GeoText& T, float dx, float dy) const;
    // The position turned; the angle increased, not brought into range.
    GeoText RotateText(const GeoText& T, const GeoPoint& centre, float angle) const;
    // The position scaled; Height and WidthFactor kept.
    GeoText ScaleText(const GeoText& T, float sx, float sy) const;

    // ---- Curves through or along a point list ------------------------------------
    // Arrays named 1-based hold their values from index 1 (index 0 unused).
    // The evaluators fill X and Y of result points 0..m (m = the result's
    // upper index): point 0 and point n exactly at the ends.
    // The sampled curve of a spline: u^2 + 16 points (u the vertices' upper
    // index) of its cubic spline, or the single first vertex. More samples
    // than 2 GB hold (u above about 4,900) is rt::Error 7.
    void SplineCurvePoints(const GeoSpline& spline, std::vector<GeoPoint>& result) const;
    void CubicSplinePoints(const std::vector<GeoPoint>& points, std::vector<GeoPoint>& result) const;
    // 1-based by segment 1..N-1: the coefficients a, b, c, d per coordinate.
    std::vector<std::array<GeoPoint, 4>> CubicSplineCoefficients(const std::vector<GeoPoint>& points,
                                                                 int N) const;
    // A tension of 0 is the natural cubic spline, its limit.
    void TensionSplinePoints(const std::vector<GeoPoint>& points, int16_t sigma, std::vector<GeoPoint>& result) const;
    // 1-based z(1..N): the second-derivative values (x and y).
    std::vector<GeoPoint> TensionSplineMoments(const std::vector<GeoPoint>& points, int N, double sigma) const;
    // Elimination without pivoting and back substitution of a tridiagonal
    // system of size s, for x and y at once (1-based arrays); stops at a zero
    // pivot with what was written so far; size 0 touches nothing.
    void SolveTridiagonal(const std::vector<double>& sub, const std::vector<double>& diagonal,
                          const std::vector<double>& super, const std::vector<GeoPoint>& rhs,
                          std::vector<GeoPoint>& solution, int s) const;
    // The open uniform B-spline of order k (taken into 1..n+1) with the
    // points as control points.
    void BSplinePoints(const std::vector<GeoPoint>& points, int16_t k, std::vector<GeoPoint>& result) const;
    // The n + 2 basis values at x (the last always 0).
    std::vector<double> BSplineBasis(int n, double x, int k) const;
    double HyperbolicCosine(double x) const;
    double HyperbolicSine(double x) const;

    // ---- Builders -------------------------------------------------------------------
    GeoLine MakeLine(float x1, float y1, float x2, float y2) const;
    // The foci form of an ellipse given by its axes. A bR above aR exchanges
    // the axes and turns the ellipse 90 degrees more: the same curve.
    GeoEllipse MakeEllipse(float xc, float yc, float aR, float bR, float Angle) const;

    // ---- Solvers (result: the index of the last point, -1 for none) -----------------
    // The crossings of the line through L's points with the ellipse. Each
    // point's Attr.Color tells where it lies: 0xFF0000 in the ellipse's range
    // and on the segment, 0xFF outside the range but on it, 0xFFFF in the
    // range but off it, 0xFF00 outside both.
    int16_t LineEllipseIntersection(const GeoLine& L, const GeoEllipse& E, std::vector<GeoPoint>& pts) const;
    // The crossings of two ellipses, found along 100 chords of the first.
    // The range tests write their adjustments back into E1 and E2.
    int16_t EllipseEllipseIntersection(GeoEllipse& E1, GeoEllipse& E2, std::vector<GeoPoint>& pts) const;

    // ---- The toolbox ----------------------------------------------------------------
    float Distance(const GeoPoint& P, const GeoPoint& Q) const;
    // The slope; a vertical line gives +3.2E13 upwards and -3.2E13 otherwise.
    float SlopeOfLine(const GeoLine& L) const;
    // The direction from P1 to P2, 0..360 (a point to itself: 270).
    float AngleOfLine(const GeoLine& L) const;
    float AngleOfPoints(const GeoPoint& P, const GeoPoint& Q) const;
    GeoPoint EllipseCentre(const GeoEllipse& E) const;
    float Hypotenuse(float a, float b) const;
    // The direction of (dx, dy), 0..360; (0, 0) gives 90.
    float VectorAngle(float dx, float dy) const;
    float RotatedX(float dx, float dy, float angle) const;
    float RotatedY(float dx, float dy, float angle) const;
    GeoPoint RotatePoint(const GeoPoint& P, const GeoPoint& C, float angle) const;
    GeoLine RotateLine(const GeoLine& L, const GeoPoint& C, float angle) const;
    GeoPoint TranslatePoint(const GeoPoint& P, float dx, float dy) const;
    GeoLine TranslateLine(const GeoLine& L, float dx, float dy) const;
    // A segment from P at the angle, of the length; with bothSides non-zero
    // it reaches as far the other way.
    GeoLine PointAtAngle(float angle, const GeoPoint& P, float length, int16_t bothSides) const;
    // The crossing of the two lines as pts(0), its Attr.Color by where it
    // lies: 0xFF0000 on both segments, 0xFF on L only, 0xFF00 on M only,
    // 0xFFFF on neither. -1 with pts empty for parallel lines, else 0.
    int16_t SegmentIntersection(const GeoLine& L, const GeoLine& M, std::vector<GeoPoint>& pts) const;
    // False when a = b; else value between them, bounds included or not.
    bool IsBetween(double value, double a, double b, bool inclusive) const;
    // end < start gains 360, angle < start gains 360 (both written back);
    // then whether angle lies in [start, end].
    bool AngleInRange(float& angle, float& start, float& end) const;
    double ArcTangent(double x) const;
    // The eccentric angle (degrees) of the curve point seen from the centre
    // at the polar angle.
    float EccentricAngle(float polar, const GeoEllipse& E) const;
    float EccentricAngleOfPoint(const GeoEllipse& E, const GeoPoint& P) const;
    // Whether P lies on the segment L (within 0.0005 of it).
    bool PointOnLine(const GeoLine& L, const GeoPoint& P) const;

    // ---- Drawing onto a picture box -------------------------------------------------
    // Every member draws y negated (world y grows upwards); a colour of -1
    // is the record's Attr.Color, a width of 0 its Attr.DrawWidth; the draw
    // mode comes from the caller, the pen style from the record. A curve is
    // a chain: PSet at its first point, LineTo every further one.
    void DrawPointEntity(GeoPictureBox& box, const GeoPoint& P, int16_t drawMode, int32_t colour,
                         int16_t width) const;
    void DrawPointEntities(GeoPictureBox& box, const std::vector<GeoPoint>& points, int16_t drawMode,
                           int32_t colour, int16_t width) const;
    // Sampled by the turn parameter in steps of 0.01 between the angles
    // (as turns, at three decimals); a colour of -1 is replaced in the
    // caller's variable by the record's.
    void DrawEllipseByTurns(GeoPictureBox& box, const GeoEllipse& E, int16_t& drawMode, int32_t& colour) const;
    // Segments steps of eccentric angle; Segments 0 or below draws nothing.
    void DrawEllipseBySegments(GeoPictureBox& box, const GeoEllipse& E, int16_t drawMode, int32_t colour,
                               int16_t width) const;
    // Prints the text with a font of its height and angle, its top Height
    // above the position; an empty font name becomes "Arial Black" and
    // WidthFactor the printed width (both written into the record).
    void DrawTextEntity(GeoPictureBox& box, GeoText& T, int16_t drawMode, int32_t colour) const;
    void DrawLineEntity(GeoPictureBox& box, const GeoLine& L, int16_t drawMode, int32_t colour,
                        int16_t width) const;
    void DrawFaceEntity(GeoPictureBox& box, const GeoFace& F, int16_t drawMode, int32_t colour,
                        int16_t width) const;
    void DrawPolyLineEntity(GeoPictureBox& box, const GeoPolyLine& P, int16_t drawMode, int32_t colour,
                            int16_t width) const;
    // The spline's curve points joined from the first (no point set there).
    void DrawSplineEntity(GeoPictureBox& box, const GeoSpline& S, int16_t drawMode, int32_t colour,
                          int16_t width) const;

    // ---- Shape crossings (result: the upper index of pts, -1 for none) ------------
    // The crossings of the line through L with the arc's circle, marked
    // 0xFF0000 on the segment and in the arc's range, 255 on the segment
    // only, 0xFFFF in the range only, 0xFF00 on neither. A steep line is
    // solved with x and y exchanged, so that no slope near infinity enters.
    int16_t LineArcIntersection(const GeoLine& L, const GeoArc& A, std::vector<GeoPoint>& pts) const;
    // The crossings with y >= 0 in the ellipse's frame of the circle of the
    // arc's radius about the ellipse's centre; 0xFF0000 in the ellipse's
    // range, 255 outside it.
    int16_t CircleEllipseIntersection(const GeoArc& A, const GeoEllipse& E, std::vector<GeoPoint>& pts) const;
    // EllipseEllipseIntersection of the ellipse and the arc as an ellipse.
    int16_t EllipseArcIntersection(GeoEllipse& E, const GeoArc& A, std::vector<GeoPoint>& pts) const;
    // The crossings of the 100 chords of both whole ellipses (turn
    // parameter in steps of 0.01); an error is shown and the walk goes on.
    int16_t SampledEllipseIntersection(const GeoEllipse& E1, const GeoEllipse& E2,
                                       std::vector<GeoPoint>& pts) const;

    // ---- Bezier curves (control points 0..n; degree n) ------------------------------
    // n!; above 170! rt::Error 6.
    double Factorial(double n) const;
    double BinomialCoefficient(double n, double k) const;
    // C(n, i) t^i (1 - t)^(n - i); 0^0 is 1.
    double BernsteinWeight(float i, int16_t n, float t) const;
    // The product of the whole numbers b to a; 1 when b > a.
    double IntegerRangeProduct(int32_t a, int32_t b) const;
    // Fill X and Y of result points 0..m (m the result's upper index) at
    // t = i / m; an empty control-point array is rt::Error 9, m = 0 gives
    // control point 0. The stepped ones copy the ends from the control
    // points and build the powers by repeated products.
    void BezierPoints(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const;
    void BezierPointsStepped(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const;
    void BezierPointsStepped2(const std::vector<GeoPoint>& control, std::vector<GeoPoint>& result) const;
    // Crossings with the chords of the 41 samples (t from 0 by 0.025) and
    // the closing chord to the last control point; the other shape counts
    // as whole, the curve as extended along its first and last chords.
    int16_t BezierLineIntersection(const std::vector<GeoPoint>& control, const GeoLine& L,
                                   std::vector<GeoPoint>& pts) const;
    int16_t BezierArcIntersection(const std::vector<GeoPoint>& control, const GeoArc& A,
                                  std::vector<GeoPoint>& pts) const;
    int16_t BezierEllipseIntersection(const std::vector<GeoPoint>& control, const GeoEllipse& E,
                                      std::vector<GeoPoint>& pts) const;
    // Only crossings on both chords.
    int16_t BezierBezierIntersection(const std::vector<GeoPoint>& A, const std::vector<GeoPoint>& B,
                                     std::vector<GeoPoint>& pts) const;
    // -1 when an end or a sample lies in the box (P1 lower left, P2 upper
    // right), else 0; chords between samples are not tested.
    int16_t BezierTouchesBox(const std::vector<GeoPoint>& control, const GeoLine& box) const;
    // Fewer than three vertices draw nothing.
    void DrawBezierEntity(GeoPictureBox& box, const GeoSpline& S, int16_t drawMode, int32_t colour,
                          int16_t width) const;
    void DrawBezierEntity(GeoPictureBox& box, const GeoPolyLine& P, int16_t drawMode, int32_t colour,
                          int16_t width) const;

    // ---- Constructions --------------------------------------------------------------
    // base + distance (cos angle, sin angle); every other field zero.
    void PolarPointFromPoint(float angle, const GeoPoint& base, float distance, GeoPoint& result) const;
    void PolarPointFromXY(float angle, float x, float y, float distance, GeoPoint& result) const;
    // The arc through points 0, 1, 2, counter-clockwise from its start to
    // its end through point 1; collinear points leave the arc unchanged.
    void ArcFrom3Points(const std::vector<GeoPoint>& points, GeoArc& arc) const;
    // The angle at Q from the direction of P to that of R, 0..360.
    float AngleAtVertex(const GeoPoint& P, const GeoPoint& Q, const GeoPoint& R) const;
    // 42 vertices: the 41 samples of the Bezier curve and the last control
    // point; the spline's Attr.
    void BezierSplineToPolyline(const GeoSpline& S, GeoPolyLine& result) const;

    // ---- Spline crossings (through the spline's curve points) -----------------------
    // The other shape counts as whole, the spline as extended along its
    // first and last segments.
    int16_t SplineLineIntersection(const GeoSpline& S, const GeoLine& L, std::vector<GeoPoint>& pts) const;
    int16_t SplineArcIntersection(const GeoSpline& S, const GeoArc& A, std::vector<GeoPoint>& pts) const;
    int16_t SplineEllipseIntersection(const GeoSpline& S, const GeoEllipse& E, std::vector<GeoPoint>& pts) const;
    // Only crossings on both segments, once for every pair holding them.
    int16_t SplineSplineIntersection(const GeoSpline& A, const GeoSpline& B, std::vector<GeoPoint>& pts) const;
    // -1 when a curve point lies in the box, else 0.
    int16_t SplineTouchesBox(const GeoSpline& S, const GeoLine& box) const;

    // ---- Entity conversions ---------------------------------------------------------
    // Replaces the arc by the lines of its outline (appended behind the
    // lines, the arc's Attr) and removes it; an index outside the arcs
    // changes nothing.
    void ExplodeArc(GeoBlock& set, int16_t index) const;
    // Replaces the line by its two points (P1 first, the line's Attr).
    void ExplodeLine(GeoBlock& set, int16_t index) const;
    GeoPolyLine SplineToPolyLine(const GeoSpline& S) const;
    // Segments steps of eccentric angle (below 1: 32), the end angle last;
    // equal angles give one vertex.
    GeoPolyLine EllipseToPolyLine(const GeoEllipse& E) const;
    GeoLine ReverseLine(const GeoLine& L) const;
    // A vertex about every 8 degrees and the end once more; a sweep above
    // one turn is one turn from the start, angles not finite no vertex.
    GeoPolyLine ArcToPolyLine(const GeoArc& A) const;

    // ---- Arc and ellipse measures ---------------------------------------------------
    float ArcLength(const GeoArc& A) const;
    // The point of the arc's circle at the angle, width 3, 0xFF0000 when
    // start <= angle <= end (the angle not raised by 360; equal start and
    // end: always), else 0xFF.
    GeoPoint PointOnArcAt(const GeoArc& A, float angle) const;
    // Radians; 1 and -1 give pi/2 and -pi/2.
    double ArcSin(float x) const;
    // The crossings of the two circles, marked 0xFF0000 on both arcs,
    // 0xFF00 off one, 0xFF off both; -1 with pts empty when they do not meet.
    int16_t CircleCircleIntersection(const GeoArc& A1, const GeoArc& A2, std::vector<GeoPoint>& pts) const;
    // A full circle (sweep 360 or 0) starts again at the direction of P.
    void OpenCircleAt(GeoArc& A, const GeoPoint& P, bool& done) const;
    bool OpenEllipseAt(GeoEllipse& E, const GeoPoint& P) const;
    // The length of the chain of Segments chords (below 1: 32).
    float EllipseArcLength(const GeoEllipse& E) const;
    // The curve point the distance along the ellipse from the eccentric
    // angle (degrees), in direction +1 or -1, in steps of 0.001 radians;
    // at most 1,000,000 steps, none for a direction of 0 or a distance or
    // angle that is not finite (the point reached last is the answer).
    GeoPoint EllipsePointAtDistance(const GeoEllipse& E, float startParameter, float distance,
                                    int16_t direction) const;
    // Both angles brought into range in the record, then drawn as circle
    // arcs of at most about a third of the sweep, y negated.
    void DrawArc(GeoPictureBox& box, GeoArc& A, int16_t drawMode, int32_t colour, int16_t width) const;
    // 1 when P, M, Q turn counter-clockwise about their circle, -1 when
    // clockwise, 0 when collinear.
    int16_t ArcTurn(const GeoPoint& P, const GeoPoint& M, const GeoPoint& Q) const;
    // The uniform cubic B-spline over the points, the ends repeated; a
    // sample is kept only when both its x and its y differ from the last
    // kept one; the last point is the last input point.
    void SmoothPointList(const std::vector<GeoPoint>& input, std::vector<GeoPoint>& output) const;

    // ---- Points along lines, arcs and ellipses --------------------------------------
    // count points from the start, spacing apart, towards the side of the
    // direction point; each marked 0xFF0000, width 3, with its angle.
    void MeasureLine(const GeoLine& L, const GeoPoint& start, float spacing, int16_t count,
                     const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const;
    void MeasureArc(const GeoArc& A, const GeoPoint& start, float spacing, int16_t count,
                    const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const;
    // Point 0 is given even for a count of 0.
    void MeasureEllipse(const GeoEllipse& E, const GeoPoint& start, float spacing, int16_t count,
                        const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const;

    // ---- End points, grips and small queries ----------------------------------------
    // The entity's two ends, or every point a user could grab it by, each
    // marked for display (colour 0xFFFF00, style 0, width 3). A face, a
    // kind name that is none of the nine or an index outside its array
    // gives no points.
    std::vector<GeoPoint> EntityEndPoints(const GeoBlock& set, const GeoEntityRef& ref) const;
    std::vector<GeoPoint> EntityGrips(const GeoBlock& set, const GeoEntityRef& ref) const;
    // The index of the point nearest to P, the lower index on a tie; -1 for
    // an empty list.
    int16_t NearestPointIndex(const GeoPoint& P, const std::vector<GeoPoint>& points) const;
    // The sum of the segment lengths, added as 4-byte reals; 0 below two
    // vertices.
    float PolyLineLength(const GeoPolyLine& P) const;
    template <class T>
    bool HasElements(const std::vector<T>& items) const
    {
        return !items.empty();
    }
    // -1, 0 or 1.
    int16_t SignOf(double value) const;

    // ---- Selection transforms ---------------------------------------------------
    // Each entry's entity transformed in place, or with copy non-zero a
    // transformed copy appended to its kind's array, the entry then naming
    // the copy. Kind names other than the nine are passed over; move and
    // rotate stop at the first entry whose index lies outside its array
    // (the entries before it stay done).
    void MoveSelection(GeoBlock& set, GeoEntityList& selection, float dx, float dy, int16_t copy) const;
    void RotateSelection(GeoBlock& set, GeoEntityList& selection, float angle, const GeoPoint& centre,
                         int16_t copy) const;
    // Scales about the base point. An arc or ellipse becomes the polyline
    // of its outline (the entry then names the scaled polyline; with copy
    // the unscaled outline stays in its place and a scaled copy is added);
    // later entries of the same kind are renumbered after its removal. An
    // entry that fails is passed over; the closing move always runs.
    void ScaleSelection(GeoBlock& set, GeoEntityList& selection, float sx, float sy, const GeoPoint& base,
                        int16_t copy) const;

    // ---- Window crossing tests (window: a line between opposite corners) -------
    // Whether a side of the window crosses the entity: a crossing point
    // lies on both (left, bottom, top, right side in turn).
    bool BoxCrossesLine(const GeoLine& window, const GeoLine& L) const;
    bool BoxCrossesArc(const GeoLine& window, const GeoArc& A) const;
    bool BoxCrossesEllipse(const GeoLine& window, const GeoEllipse& E) const;
    // The segments between consecutive points; one point gives false.
    bool BoxCrossesPolyline(const GeoLine& window, const std::vector<GeoPoint>& points) const;
    // A side crosses the line, or an end lies within the window's x and y
    // ranges (bounds included, whichever corner is P1).
    bool LineTouchesWindow(const GeoLine& L, const GeoLine& window) const;
    // Whether the arc's whole disc reaches into the window (P1 lower left,
    // P2 upper right), strictly; zone 1..9 tells which case decided
    // (9: the centre lies in the window).
    bool CircleReachesBox(const GeoLine& window, const GeoArc& A, int16_t& zone) const;

    // ---- The GEO file (GeoFile.h) ---------------------------------------------------
    // True when the whole file is in place; false with a file already at the
    // path unchanged and no temporary file left.
    bool WriteGeoFile(const GeoLine& zoom, const GeoDrawing& sets, const QString& path) const;
    // Erases the sets, then reads them and the zoom window's corners; a file
    // that does not open leaves the sets erased and the zoom unchanged.
    void ReadGeoFile(GeoLine& zoom, GeoDrawing& sets, const QString& path) const;

    // ---- Measuring along an entity --------------------------------------------------
    // count points (the start point always, as point 0) from the start at a
    // path spacing along the polyline, towards the side of the direction
    // point (a direction 90 degrees or more off the start segment's walks
    // backward), on past the last vertex straight on; each with the
    // direction where it lies. A start on no segment gives point 0 alone,
    // angle 0.
    void MeasurePolyLine(const GeoPolyLine& P, const GeoPoint& start, float spacing, int16_t count,
                         const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const;
    // Along the spline's outline polyline.
    void MeasureSpline(const GeoSpline& S, const GeoPoint& start, float spacing, int16_t count,
                       const GeoPoint& direction, std::vector<GeoPoint>& pts, std::vector<float>& angles) const;
    float SplineLength(const GeoSpline& S) const;
    // Measures the line, arc, ellipse, spline or polyline the reference
    // names: placeCopies 0 appends the points to the set's points; else each
    // point (point 0 only when it is not the base point) gets a copy of the
    // selection moved from the base point, which then becomes that point;
    // with turn non-zero the copy is turned by the change of direction.
    void MeasureEntity(GeoBlock& set, const GeoEntityRef& ref, const GeoPoint& start, float spacing,
                       int16_t count, const GeoPoint& direction, int16_t placeCopies, GeoPoint& base,
                       GeoEntityList& selection, int16_t turn) const;
    // The start, the middle along the entity and the end; an insert's
    // position alone; points, texts and faces leave the list as it was.
    void EntityKeyPoints(const GeoBlock& set, const GeoEntityRef& ref, std::vector<GeoPoint>& points) const;

    // ---- Breaking, exploding and dividing -------------------------------------------
    // Each break keeps the record in its place as the first piece and puts
    // the second behind the last of its kind; an index outside its array is
    // rt::Error 9. A line breaks at the point, an arc at the point's
    // direction from the centre, an ellipse at its eccentric angle (a whole
    // circle or ellipse is first opened opposite the point).
    void BreakLine(GeoBlock& set, int16_t index, const GeoPoint& P) const;
    void BreakArc(GeoBlock& set, int16_t index, const GeoPoint& P) const;
    void BreakEllipse(GeoBlock& set, int16_t index, const GeoPoint& P) const;
    // At the first segment that holds the point; false, with nothing
    // changed, when none does.
    bool BreakPolyLine(GeoBlock& set, int16_t index, const GeoPoint& P) const;
    // The spline becomes its outline polyline, which is broken; false, with
    // nothing changed, for an index outside the splines or a point on no
    // segment of the outline.
    bool BreakSpline(GeoBlock& set, int16_t index, const GeoPoint& P) const;
    // The lines of the outline appended behind the set's lines with the
    // entity's Attr, the entity removed; an index outside changes nothing.
    void ExplodePolyLine(GeoBlock& set, int16_t index) const;
    void ExplodeSpline(GeoBlock& set, int16_t index) const;
    void ExplodeEllipse(GeoBlock& set, int16_t index) const;
    // Breaks by kind; the reference then names the second piece. After a
    // spline the list holds one entry naming the first piece; otherwise the
    // list is not touched. A break that changes nothing leaves both.
    void BreakEntity(GeoBlock& set, GeoEntityList& list, GeoEntityRef& ref, const GeoPoint& P) const;
    // Arcs, ellipses, splines and polylines; any other kind changes nothing.
    void ExplodeEntity(GeoBlock& set, const GeoEntityRef& ref) const;
    // n + 1 points at n equal parts of the entity's length appended to the
    // set's points (n below 1: none); an index outside its array, or a
    // spline or polyline without two points, is rt::Error 9.
    void DivideEntity(GeoBlock& set, const GeoEntityRef& ref, int16_t n) const;

    // ---- Entity sets, inserts and extents -------------------------------------------
    // Deletes every listed entity; entries outside their arrays are passed over.
    void DeleteListedEntities(const GeoEntityList& list, GeoBlock& set) const;
    // Lines, arcs, ellipses, splines and polylines.
    float TotalLength(const GeoBlock& set) const;
    // The Attr of the entity element 0 names; a zero record for none.
    GeoLayer GetListAttributes(const GeoEntityList& list, const GeoBlock& set) const;
    void SetListAttributes(const GeoEntityList& list, GeoBlock& set, const GeoLayer& attr) const;
    // Replaces the two entities by one polyline through A's points and those
    // of B's that do not repeat the last one, with A's Attr.
    void JoinToPolyLine(GeoBlock& set, const GeoEntityRef& A, const GeoEntityRef& B) const;
    // Appends a copy of the entity to the target (faces are not copied).
    void CopyEntity(const GeoBlock& source, const GeoEntityRef& ref, GeoBlock& target) const;
    // From the line's midpoint a quarter turn left, of the length.
    GeoLine NormalAtMiddle(const GeoLine& L, float length) const;
    // The inserted block's entities scaled, turned and moved into place in
    // element 0 of a drawing of as many blocks (named as the block); zero
    // scales are taken as 1 and written back. Scaled arcs and ellipses
    // become polylines; faces are not placed; nested inserts are placed,
    // not expanded. Placed entities take the insert's Attr but keep their
    // own colour, width and style; nested inserts take it whole.
    GeoDrawing PlaceInsert(const GeoDrawing& drawing, GeoInsert& insert) const;
    // Appends the entities of the source's first block to the target's first.
    void MergeBlocks(const GeoDrawing& source, GeoDrawing& target) const;
    // The placed geometry of the insert appended to the target, nested
    // inserts expanded with the accumulated placement; a block met again
    // while it is being expanded is passed over.
    void CollectInsertGeometry(const GeoDrawing& drawing, const GeoInsert& insert, GeoBlock& target) const;
    // Replaces the insert by its placed geometry in the block that held it;
    // block definitions stay as they are.
    void ExplodeInsertInPlace(GeoDrawing& drawing, int16_t block, int16_t index) const;
    // Extents as (min X, min Y)-(max X, max Y); nothing measured gives
    // (32000, 32000)-(-32000, -32000). The block placed at the origin, by
    // the lines its entities explode into.
    GeoLine BlockExtents(const GeoDrawing& drawing, int16_t block) const;
    // The listed entities of the block, inserts by their placed geometry;
    // the drawing is not changed.
    GeoLine ListExtents(const GeoEntityList& list, const GeoDrawing& drawing, int16_t block) const;
    GeoLine BlockListExtents(const GeoDrawing& drawing, int16_t block) const;

    // ---- Box selection --------------------------------------------------------------
    // The entities of the block the box touches or encloses, kind by kind
    // (Point, Line, Arc, Ellipse, Spline, PolyLine, Text, Face, Insert), by
    // index within a kind; the box is left with P1 at the smaller X and Y.
    // An insert counts when an entity of its block, placed by it, is
    // touched; an insert of a block being expanded on the way to it does
    // not. A test that raises an error is reported through the message
    // handler ("number - description") and the selection goes on.
    void SelectInBox(GeoLine& box, const GeoDrawing& drawing, int16_t block, GeoEntityList& result) const;

    // ---- Entity-to-entity crossings (result: the upper index of pts, -1 for none) --
    // The crossings of two curve entities ("Line", "Arc", "Ellipse",
    // "Spline", "PolyLine") by the pair of their kinds, marked as the pair's
    // solver marks them; a spline is always passed first, a polyline first
    // unless a spline meets it. Any other kind gives -1 with pts untouched;
    // an index outside its array is rt::Error 9. The set is not changed.
    int16_t EntityIntersection(const GeoBlock& set, const GeoEntityRef& first, const GeoEntityRef& second,
                               std::vector<GeoPoint>& pts) const;
    // Segment by segment (the segment passed first): a crossing on a
    // segment counts; one off it only on the first or last segment, on the
    // near side of that segment's mid-perpendicular (the polyline extended
    // beyond its ends).
    int16_t PolyLineLineIntersection(const GeoPolyLine& P, const GeoLine& L, std::vector<GeoPoint>& pts) const;
    int16_t PolyLineArcIntersection(const GeoPolyLine& P, const GeoArc& A, std::vector<GeoPoint>& pts) const;
    int16_t PolyLineEllipseIntersection(const GeoPolyLine& P, const GeoEllipse& E, std::vector<GeoPoint>& pts) const;
    // Every crossing of each segment with the spline, unfiltered.
    int16_t PolyLineSplineIntersection(const GeoPolyLine& P, const GeoSpline& S, std::vector<GeoPoint>& pts) const;
    // A's segments against B, then B's against A: a crossing found from
    // both sides is there twice.
    int16_t PolyLinePolyLineIntersection(const GeoPolyLine& A, const GeoPolyLine& B,
                                         std::vector<GeoPoint>& pts) const;
    // The crossings of every pair (i < j, by i then j) of the listed
    // entities, with onBoth only those marked 0xFF0000. The list is
    // replaced by what was found, and left as it was when nothing was; a
    // failing pair ends the run with what was found before it.
    void SelectionIntersections(const GeoBlock& set, const GeoEntityList& refs, std::vector<GeoPoint>& pts,
                                bool onBoth) const;

    // ---- The view of a set in a picture box -----------------------------------------
    // Orders the window's corners in place (P1 the smaller x and y), then
    // fits its larger extent into the box, the other following the box's
    // proportions; y is shown negated. A window without width or height
    // keeps the scale.
    void SetViewWindow(GeoLine& window, GeoPictureBox& box) const;
    // The window of the box's scale size centred on the set's extents,
    // applied; a set index outside the list is rt::Error 9.
    void CentreViewOnSet(const GeoDrawing& sets, int16_t index, GeoLine& window, GeoPictureBox& box) const;
    // Points, lines, arcs, ellipses, splines, polylines, texts (mode and
    // colour only), faces, inserts; a record whose drawing raises an error
    // is passed over. Texts and arcs write back what drawing them settles.
    void DrawEntitySet(GeoPictureBox& box, GeoDrawing& sets, int16_t index, int16_t drawMode, int32_t colour,
                       int16_t width) const;
    // The entity in the copy pen and the colour (an insert in 8355839),
    // then its grips in their own marking.
    void DrawEntityHighlighted(GeoPictureBox& box, GeoDrawing& sets, int16_t index, const GeoEntityRef& ref,
                               int32_t colour) const;
    // The placed block (without texts in the inverting pen, mode 6); nested
    // inserts by name through the drawing at their accumulated place, a
    // block met again on its own path passed over.
    void DrawInsert(GeoPictureBox& box, const GeoInsert& insert, const GeoDrawing& drawing, int16_t drawMode,
                    int32_t colour, int16_t width) const;
    // The first entity under the 10 by 10 pixel box about (x, y), kind by
    // kind (points first), with its reference and the point where it was
    // found (an insert leaves the point as it was); false, both untouched,
    // for none.
    bool PickEntity(GeoPictureBox& box, const GeoDrawing& sets, int16_t index, float x, float y, GeoEntityRef& ref,
                    GeoPoint& at) const;
    // The set's extents in whole units (the minima rounded down, the maxima
    // up); nothing for a set without entities or without extents.
    std::optional<GeoLine> SweepSetExtents(const GeoDrawing& sets, int16_t index) const;

    // ---- Entity editing: end points and picking in an aperture ----------------------
    // End 0 is the entity's start, 1 its end; any other value, or an index
    // outside its array, changes nothing. A point entity takes X and Y (its
    // Attr stays); a line's P1 or P2 becomes the point; an arc's start or
    // end angle the point's direction from the centre; an ellipse's the
    // point's eccentric angle.
    void SetPointPosition(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    void SetLineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    void SetArcEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    void SetEllipseEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    // The spline becomes its outline polyline, appended behind the
    // polylines, whose end is then set; the polyline's index, or -1 when
    // nothing changed.
    int16_t SetSplineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    // A point on a segment trims the polyline there (end 0 keeps the piece
    // from the point to the end, as the last polyline; end 1 the piece from
    // the start to the point, in place); a point off it replaces the first
    // or last vertex.
    void SetPolyLineEnd(GeoBlock& set, int16_t index, int16_t end, const GeoPoint& P) const;
    // The first entity, kind by kind (points, lines, arcs, ellipses,
    // splines, polylines, texts), that the circle of the aperture about the
    // pick point meets: a point nearer than the aperture (hit: the pick
    // point), a curve with a crossing on both (hit: the first such); a text
    // by its base line and a circle of radius (Height + 1) * 2, kept for the
    // texts after it. -1 when found; 0 with found and hit untouched when
    // not, or for an aperture of 0 or less or not finite. An error is shown
    // through the message handler and the search goes on.
    int16_t PickEntityInAperture(float aperture, const GeoBlock& set, const GeoPoint& pick, GeoEntityRef& found,
                                 GeoPoint& hit) const;

    // ---- Fillet, trim to a boundary and end moves on a selection --------------------
    // Moves end 0 or 1 of the entity by kind; a spline becomes a polyline,
    // which the reference then names. Other kinds change nothing.
    void SetEntityEnd(GeoBlock& set, GeoEntityRef& ref, int16_t end, const GeoPoint& P) const;
    // Fillets the two lines meeting at the corner (x, y) with an arc of the
    // radius: both lines end at the tangent points, the arc appended with
    // the first line's Attr runs from the second line's tangent point to
    // the first's. The flags tell which end lies at the corner (0: P1); the
    // references and flags may be exchanged, so that the arc turns
    // counter-clockwise from the first line. Parallel lines: nothing.
    void FilletTwoLines(GeoBlock& set, GeoEntityRef& first, int16_t& firstEnd, GeoEntityRef& second,
                        int16_t& secondEnd, float x, float y, float radius) const;
    // Explodes every selected arc, ellipse, spline and polyline into lines
    // (later entries of a removed entity's kind follow it down), then
    // fillets every pair of those and the selected lines that cross on both.
    void FilletSelection(GeoBlock& set, GeoEntityList& selection, float radius) const;
    // Moves, of each selected entity crossing the boundary, the end that the
    // pick point sees beyond the boundary to the crossing (or, when both
    // are, the nearer end to the boundary's extension). References follow
    // the records they name (the boundary's too); a spline ends as the
    // polyline its entry then names.
    void MoveEndsToBoundary(GeoBlock& set, GeoEntityList& selection, GeoEntityRef& boundary,
                            const GeoPoint& pick) const;
    // For every pair of listed entities, the nearest ends of both moved to
    // each crossing on both; the entries follow their records.
    void JoinEndsAtIntersections(GeoBlock& set, GeoEntityList& list) const;

private:
    // SetEntityEnd keeping the other references (and extra) true: they
    // follow a spline that leaves its array or a polyline trimmed at its
    // start, whose reference then names the last polyline.
    void MoveEndKeepingRefs(GeoBlock& set, GeoEntityList& refs, GeoEntityRef& ref, GeoEntityRef* extra, int16_t end,
                            const GeoPoint& P) const;
    struct Shape; // an ellipse's derived values
    Shape ShapeOf(const GeoEllipse& E) const;
    int16_t LineShapeIntersection(const GeoLine& L, const Shape& e, float start, float end, bool keepOnlyOnSegment,
                                  std::vector<GeoPoint>& pts) const;
    float ShapeEccentricAngle(float polar, const Shape& e) const;
    // RotatedX and RotatedY at once.
    void Rotated(float dx, float dy, float angle, float& x, float& y) const;
    // SegmentIntersection's point without the list; false for parallel lines.
    bool SegmentCrossing(const GeoLine& L, const GeoLine& M, GeoPoint& at) const;

    // A result point: X and Y, width 3, marked 0xFF0000; all else zero.
    static GeoPoint MarkedPoint(double x, double y);
    // The pen of a drawing member: the width used and the colour used
    // (-1 and 0 resolved from the record), set with the mode and style.
    int32_t DrawPen(GeoPictureBox& box, const GeoLayer& attr, int16_t drawMode, int32_t colour,
                    int16_t width) const;
    // The 41 samples of a Bezier curve (t from 0 by 0.025 in 4-byte reals).
    std::vector<GeoPoint> BezierSamples(const std::vector<GeoPoint>& control) const;
    // The chords of the sampled curve, closing chord last (index 0 has zero
    // length, index 1 is the first true chord).
    std::vector<GeoLine> BezierChords(const std::vector<GeoPoint>& control) const;
    // The segments of a spline's curve points (segment i at index i - 1).
    std::vector<GeoLine> SplineSegments(const GeoSpline& S) const;
    // The crossings of each chord of a sampled curve with a shape (cross:
    // the shape's solver for one chord): all of those of the chord at
    // index firstExtended and of the last chord (the curve extended), the
    // others only with the mark 0xFF0000 or onChordOnly.
    int16_t ChordCrossings(const std::vector<GeoLine>& chords, size_t firstExtended, int32_t onChordOnly,
                           const std::function<void(const GeoLine&, std::vector<GeoPoint>&)>& cross,
                           std::vector<GeoPoint>& pts) const;
    // The crossings on both chords of every pair, a's chords outermost.
    int16_t PairChordCrossings(const std::vector<GeoLine>& a, const std::vector<GeoLine>& b,
                               std::vector<GeoPoint>& pts) const;

    // The curve point of eccentric angle t (radians) in the ellipse's shape,
    // only X and Y set; a flat ellipse gives its centre.
    GeoPoint EllipseEccentricPoint(const EllipseShape& e, double t) const;
    // The entity's direction less that from the start towards the direction
    // point, taken round the turn: -180..180 degrees.
    double DirectionDifference(float entityDirection, const GeoPoint& start, const GeoPoint& direction) const;
    // -1 when the entity's direction (a line's, or a curve's tangent) and
    // that towards the direction point differ by more than 90 degrees, else +1.
    int MeasureSign(float entityDirection, const GeoPoint& start, const GeoPoint& direction) const;

    // Measures the line, arc, ellipse, spline or polyline from its start in
    // parts equal parts of its length (parts + 1 points); false, with pts
    // untouched, for another kind, a record that is not there or a spline
    // or polyline without two points.
    bool MeasureEqualParts(const GeoBlock& set, const GeoEntityRef& ref, int16_t parts,
                           std::vector<GeoPoint>& pts) const;

    // Answers whether a point lies on a segment for the public member;
    // mutable because its members are not const.
    mutable cGeomLib lib_;
};
