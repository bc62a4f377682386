// Shape records, record copies of shapes, ellipses and extended polylines,
// 3 x 3 matrices as 36-byte strings, vector patterns and text shapes.
//
// Vertex arrays hold vertices 1..n (index 0 carries none); a matrix is a
// LibMath::Matrix used from (1, 1) to (3, 3). Extents and matrix strings
// follow the instance's MBF switch; the coordinate runs of a shape record
// and the \COORDINATES entries of extended polylines are always the IEEE
// bytes, low byte first. Every decoder checks counts and lengths against
// its bytes and answers 0 or False rather than reading past them.
#pragma once

#include "control/common/KeloEngine.h"
#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cAddString;

namespace prgSxd4 {

// ---- Shape record -----------------------------------------------------------------------
// Extents (24), fill type, colours, hatch index, z order, flags, shape type,
// n, pattern length L, the pattern, the x, y and z runs, two zero bytes:
// 53 + L + 12n bytes. Empty when x holds no vertex or the record would not
// fit the record builder (27 + L + 12n above 31,999).
std::string EncodeShapeRecord(const KeloFill_t& fill, const std::vector<float>& x, const std::vector<float>& y,
                              const std::vector<float>& z, int32_t shapeType, int32_t klIndex);
// Reads the shape record whose first byte is at the 0-based offset; the
// arrays become 0..n. Returns n; 0 with the outputs unchanged when the
// bytes hold less than the record announces.
int32_t DecodeShapeRecord(std::span<const uint8_t> page, size_t offset, KeloFill_t& fill, std::vector<float>& x,
                          std::vector<float>& y, std::vector<float>& z, int32_t& shapeType);
// Encodes and copies the record over the page at the offset; False when
// nothing was written (empty encoding, or not inside the page).
bool PutShapeRecordInPage(std::span<uint8_t> page, size_t offset, const KeloFill_t& fill, const std::vector<float>& x,
                          const std::vector<float>& y, const std::vector<float>& z, int32_t shapeType,
                          int32_t klIndex);
// A shape record and its 25-byte trailer; returns n, 0 (out unchanged) when
// the text is 25 bytes or shorter or its first part holds less than the
// record it announces.
int32_t DecodeRecordedShape(std::string_view s, KeloEngine::RecordedShape& out, int32_t klIndex);
// Splits a 24-byte extents prefix off s (False and rest empty below 25 bytes).
bool ReadShapeExtents(const std::string& s, std::string& rest, float extents[6], int32_t klIndex);
std::string AddShapeExtents(const std::string& s, const float extents[6], int32_t klIndex);
// xyz holds x, y, z per point from index 1; False when it holds nothing.
bool SplitXYZWithExtents(int32_t& n, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z,
                         const std::vector<float>& xyz, float& minX, float& minY, float& minZ, float& maxX,
                         float& maxY, float& maxZ);

// ---- Record copies --------------------------------------------------------------------------
// Adds (dx, dy) to the vertices 1..n; False and nothing changed when n < 2.
bool OffsetVertexArrays(std::vector<float>& x, std::vector<float>& y, float dx, float dy);
// "XPL", the time of day in seconds as an 8-byte real, a new GUID as 32
// hexadecimal digits: 43 bytes.
std::string NewXPolylineKey(int32_t klIndex);
// Where a record body (head byte 1 at index 0) of an extended polyline
// holds its vertex array's key, behind its first two points: the index of
// its 16-bit length; False for any other record or a key cut short.
bool XPolylineKeyAt(std::string_view body, size_t& at, size_t& length);
// The IEEE bytes of x(0..n), y(0..n), z(0..n); n from x, missing values 0.
QByteArray CoordinatesBytes(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z);
// The copy body of a shape: status bytes 1, 1, selection, 1, the kind and
// set, the shape record of the moved arrays. While properties are not
// being set the copy is selected and the source's byte at the 1-based
// sourcePos becomes 0 (pageChanged 1; rt::Error 9 outside the page). True
// when the arrays were moved and the record is not empty.
bool MakeShapeRecordFromArrays(cAddString& builder, const std::string& set, int16_t kind, int32_t sourcePos,
                               std::span<uint8_t> page, float dx, float dy, int16_t& pageChanged,
                               const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                               const KeloFill_t& fill, int32_t shapeType, int32_t klIndex);
// The copy body of an extended polyline and its new \COORDINATES entry;
// returns the keyed store's answer (False without a store).
bool MakeXPolylineRecord(cAddString& builder, const std::string& set, int16_t kind, int32_t sourcePos,
                         std::span<uint8_t> page, float dx, float dy, int16_t& pageChanged,
                         const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                         int32_t klIndex);
// The copy body of an ellipse or arc whose points are already moved:
// a(1..6), p1..p4 (1..3 each).
void MakeEllipseRecord(cAddString& builder, const std::string& set, int16_t kind, int16_t telch, int32_t dim3,
                       int32_t transformFlag, const std::vector<float>& a, const std::vector<float>& p1,
                       const std::vector<float>& p2, const std::vector<float>& p3, const std::vector<float>& p4,
                       LibMath::Matrix& matrix, int32_t klIndex);
// The copy body of an ellipse or arc from the points the walk holds
// (segment 1..6, centre, radii, start and end point 1..3 each), moved by
// (dx, dy) (the radii stay), with the given transform; selection 0, the
// source untouched.
void MakeBlockInsertRecord(cAddString& builder, const std::string& set, int16_t kind, int16_t telch, int32_t dim3,
                           int32_t transformFlag, float dx, float dy, const float* seg, const float* p1,
                           const float* p2, const float* p3, const float* p4, LibMath::Matrix& matrix,
                           int32_t klIndex);

// ---- Matrices, vector patterns, text shapes ----------------------------------------------------
// 36 bytes, row by row; a matrix at identity (0.0001) becomes the exact
// identity first, in the caller's matrix too.
std::string MatrixToBinaryString(LibMath::Matrix& m, int32_t klIndex);
// m := identity, then the nine values when s has exactly 36 bytes. True
// when m is not at identity.
bool BinaryStringToMatrix(std::string_view s, LibMath::Matrix& m, int32_t klIndex);
// False for a non-square matrix; else True when an element 1..u is not at identity.
bool MatrixIsTransform(const LibMath::Matrix& m);
// Rotation (degrees) about the origin, then an even scaling; False and the
// identity when angle is 0 and scale exactly 1.
bool MakeRotationScaleMatrix(float angle, float scale, LibMath::Matrix& m, int32_t klIndex);
// [x y 1] . m for the vertices 1..n; False and nothing changed when n < 2.
bool TransformVertexArrays(std::vector<float>& x, std::vector<float>& y, const LibMath::Matrix& m);
// The points of a vector pattern in screen pixels (px, py from index 1) and
// its steps; returns the number of points, 0 when it holds no whole segment.
int32_t DecodeVectorPattern(std::string_view pattern, std::vector<int32_t>& px, std::vector<int32_t>& py,
                            int32_t& stepX, int32_t& stepY, int32_t klIndex);
// Fits a text shape's box (vertices 1..4) to its text: vertices 3 and 4
// move along the box's direction to the width of the longest line at the
// line height. False when the text is empty or the box has no four vertices.
bool FitTextShape(std::vector<float>& x, std::vector<float>& y, const KeloFill_t& fill, int32_t klIndex);

} // namespace prgSxd4

// The shape codec of the shape recorder, for the engine of an instance to
// derive from.
class KeloEngineShapes : public KeloEngine {
public:
    std::string EncodeShapeRecord(const KeloFill_t& fill, const std::vector<float>& x, const std::vector<float>& y,
                                  const std::vector<float>& z, int32_t shapeType) override;
    int32_t DecodeRecordedShape(std::string_view packed, RecordedShape& out) override;
    int32_t klIndex = 0; // the instance whose settings the codec follows (0: none, error 91)
};
