// The vertex library's library-wide settings, its vertex-access and
// plane-geometry helpers, the output file of typed records, and the command
// handlers. Everything computes in 4-byte reals unless a helper says so;
// flags are 1/0. A selection is a byte string of records of RecordLength
// bytes, each starting with a vertex's x and y as packed reals.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/VertexFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace klVertex {

// ---- Library-wide variables ---------------------------------------------------
// Lines 1 to 15 and 19 to 22 of the last dimension parameter file.
using DimSettings = VertexFiles::DimStyle;

// One set per loaded library, shared by every cVertex object: the MBF flag
// and the locale id (which steer packed reals and made texts) and the
// dimension settings.
struct Library {
    LibMath::Settings settings{0, false};
    DimSettings dim;
};
Library& State();
inline const LibMath::Settings& S() { return State().settings; }

// ---- File 2: the output file of a command ----------------------------------------
class OutFile {
public:
    void Open(const std::string& path); // replaces any file of that name when closed
    bool IsOpen() const { return open_; }
    void Close();                        // writes what was put; rt::Error 75 when it cannot
    VertexFiles::LineWriter& W() { return w_; }

private:
    std::string path_;
    VertexFiles::LineWriter w_;
    bool open_ = false;
};

void WriteLineRecord(OutFile& f, float x1, float y1, float z1, float x2, float y2, float z2);
void WriteArcRecord(OutFile& f, const std::array<float, 12>& v);
void WriteTextRecord(OutFile& f, int16_t style, std::string_view text, float x, float y, float z, float scaleX,
                     float scaleY, int16_t transformFlag, const LibMath::Matrix& m);

// ---- Selections -------------------------------------------------------------------
// n = length / RecordLength, halves to even. False when RecordLength is not
// above 0: the command cannot count its records and fails.
bool RecordCount(const std::string& sel, int16_t recordLength, int32_t& n);
// The packed real at the 1-based byte position; 0 when it would run past the end.
float RealAt(const std::string& s, size_t position);
// The packed form of a real; rt::Error 6 for a value that is not finite.
std::string Pack(float v);
std::string PackSegment(float x1, float y1, float z1, float x2, float y2, float z2);
bool LastRecordRepeatsFirst(const std::string& sel, int16_t recordLength, int32_t n);

void ReadVertexXY(const std::string& sel, int16_t rl, int32_t n, int32_t i, float& x, float& y);
void ReadEdge(const std::string& sel, int16_t rl, int32_t n, int32_t i, float& x1, float& y1, float& x2, float& y2);
void ReadSixReals(const std::string& s, float& position, float& a, float& b, float& c, float& d, float& e, float& f);
void VertexBounds(const std::string& sel, int16_t rl, int32_t n, float& xmin, float& ymin, float& xmax, float& ymax);

// ---- Plane geometry -------------------------------------------------------------------
void LineCoefficients(float x1, float y1, float x2, float y2, float& a, float& b, float& c);
void LineCoefficientsD(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
// flag 0 no point; 1 the lines meet at (x, y); 2 an end of segment 1 is an
// end of segment 2 (or, for IntersectSegments, the point lies on both).
void IntersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                    float& y, int16_t& flag);
void CountIfOnSegment(float x1, float y1, float x2, float y2, float x, float y, float& counter);
void IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                       float& y, int16_t& flag);
bool IntersectSegmentsByValue(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                              float& x, float& y, int16_t& flag);
bool BoxesOverlap(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
// Direction from (x2, y2) toward (x1, y1), degrees 0 up to 360.
float DirectionAngle(float x1, float y1, float x2, float y2);
float InterpolateZ(float x1, float y1, float z1, float x2, float y2, float z2, float x, float y);
float PointDistance(float x1, float y1, float x2, float y2);
void MidPoint(float x1, float y1, float x2, float y2, float& xm, float& ym);
void UpdateMinMax(float value, float& max, float& min);
int16_t SelfIntersects(int32_t n, const std::string& sel, int16_t rl);
int16_t PointInPolygon(float x, float y, const std::string& sel, int16_t& rl);

// ---- Numbers ----------------------------------------------------------------------------
bool NearZero3(double v);
bool NearZeroD5(double v);
float Factorial(float n);
float Binomial(float n, float k);
float BernsteinWeight(float n, float i, float t);
std::string RoundedText(double value, float decimals);
// Rounding to decimals multiplies a positive value by 10^decimals in single
// precision; a factor or product beyond the single range is the runtime's
// overflow (error 6), so that a length never reads "NaN" or "inf".
void CheckDecimalsRange(float value, float decimals);
// a / b, raising the runtime's error 11 for a zero divisor and 6 for a
// result beyond the single range, where the forms runtime stopped.
float Div(double a, double b);
// A single from a double, error 6 beyond the single range.
float Sng(double v);

// ---- Command handlers (status 1 when they produced a result) --------------------------------
void VertexOffsetCopy(float distance, int16_t side, std::string& sel, int16_t& rl, float& status);
void VertexBorder(std::string& sel, int16_t& rl, float& status);
void VertexCentroidArea(const std::string& sel, int16_t& rl, float& cx, float& cy, float& area, float& status);
void VertexRadiate(std::string& sel, int16_t& rl, float& status);
void VertexMeasure(const std::string& sel, int16_t& rl, float& length, float& status);
void VertexHatch(OutFile& out, const std::string& outPath, std::string& sel, int16_t& rl, float Hdist, float Htheta,
                 int16_t Hin, int16_t Hbrd, std::string HMask, float& status);
void VertexOrder(std::string& sel);
void VertexBreak(std::string& sel);
// The tridiagonal system of the cubic spline, rows i = 1 .. n (index 0
// unused): sub[i]·d[i-1] + diag[i]·d[i] + super[i]·d[i+1] = r[i], for the x
// and the y tangents; sub[1] and super[n] are not used.
struct SplineSystem {
    size_t n = 0;
    std::vector<float> sub, diag, super, rx, ry;
};
// Fills dx, dy (index 1 .. n) with the solution; rt::Error when it cannot.
using SplineSolver = void (*)(const SplineSystem& sys, std::vector<float>& dx, std::vector<float>& dy);
void SolveSplineSystem(const SplineSystem& sys, std::vector<float>& dx, std::vector<float>& dy);
// kind 1: zero tangents at both ends (506); otherwise free ends (507).
void VertexCubicSpline(std::string& sel, int16_t& rl, float kind, float& status, SplineSolver solve = nullptr);
void VertexOBSpline(std::string& sel, int16_t& rl, float& status);
void VertexBezier(std::string& sel, int16_t& rl, float& status);
void VertexCBSpline(std::string& sel, int16_t& rl, float& status);
void VertexTriangle(OutFile& out, float Px, float Py, float& Ax, float& Ay, float& Bx, float& By, float b, float a,
                    float& status);
void VertexDimension(OutFile& out, const std::string& sel, int16_t& rl, float offset, float refX, float refY,
                     float& status);
void VertexRoof(OutFile& out, std::string& sel, int16_t& rl, float& status);
void VertexNumbering(OutFile& out, const std::string& sel, int16_t& rl, int16_t numbers, float& status);
void TriangleArea3V(OutFile& out, const std::string& sel, int16_t& rl, float& status);

// Letters (line 1), label word (line 2) and decimals (line 3) of the
// letter file the country file names; rt::Error when a file is missing or
// unreadable.
void ReadLetterOptions(std::string& letters, std::string& word, float& decimals);

// The worker behind DoVertex: -1 when an answer was written, 0 when the
// request was refused; a run-time error ends it with an exception.
int RunVertexCommand(const std::string& controlPath);

} // namespace klVertex
