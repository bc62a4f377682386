// Record-store routines of the engine module: the whole-drawing marker,
// the property part of a record, pen defaults of new items, the text font
// string, snapping to the grid, the screen layout and extents spans.
// klIndex is the instance whose settings, state and store are used.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/common/prgSxd4.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cAddString;

// The box of a grip drag before and after it.
struct KeloStretch_t {
    float xOldMin = 0, yOldMin = 0, xOldMax = 0, yOldMax = 0;
    float xNewMin = 0, yNewMin = 0, xNewMax = 0, yNewMax = 0;
};

namespace prgSxd4 {

// The address 0, 255, 255 that stands for the whole drawing.
std::string AllSelectMarker();
// props[1..n] (element 0 unused). Sum of (length + 3); 0 while the drawing
// keeps no properties.
int32_t PropertiesLength(const std::vector<std::string>& props, int32_t klIndex);
// Appends the property part: nothing while the drawing keeps no
// properties; the two zero bytes alone when a property would take the
// record past 16,000 characters or the whole part would not fit the builder.
void AddRecordProperties(cAddString& builder, const std::vector<std::string>& props, int32_t klIndex);

// -1 stands for the control's current value; then widths outside 1..255
// become 1, the others outside 0..255 become 0.
void DefaultPenValues(int16_t& colour, int16_t& width, int16_t& lineStyle, int16_t& pointStyle, int16_t& layer,
                      int32_t klIndex);
// style outside 1..255 is written 1; attributes True (-1) as "1".
std::string MakeTextFontString(int32_t style, int16_t italic, int16_t underline, int16_t strikeOut, int16_t bold,
                               int32_t charSet);

bool RoundToStep(float& x, float& y, float stepX, float stepY);
bool SnapToGrid(float& x, float& y, int32_t klIndex);
bool SnapStretchBox(KeloStretch_t& box, int32_t klIndex);
void GetScreenMetrics(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, int32_t& xminv, int32_t& yminv,
                      int32_t& xmaxv, int32_t& ymaxv, int32_t klIndex);
void EnsureMinMaxSpan(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ);

// ---- Packing of item data (arrays from index 1) -------------------------------
// Points p1..p4 (1..3), six values (1..6), matrix 3 x 3 -> out 0..27: the
// values, the points, the matrix column by column.
void PackEllipseGeometry(const std::vector<float>& p1, const std::vector<float>& p2, const std::vector<float>& p3,
                         const std::vector<float>& p4, const std::vector<float>& six, const LibMath::Matrix& m,
                         std::vector<float>& out);
void UnpackEllipseGeometry(const std::vector<float>& in, std::vector<float>& p1, std::vector<float>& p2,
                           std::vector<float>& p3, std::vector<float>& p4, std::vector<float>& six,
                           LibMath::Matrix& m);
bool InterleaveXYZ(int32_t n, const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                   std::vector<float>& out);
// At most 1,200 vertices; with fill type 7 the last vertex (an anchor) is
// left out. Always True.
bool VertexArraysToString(std::string& text, int32_t n, const std::vector<float>& x, const std::vector<float>& y,
                          int16_t fillType, int32_t klIndex);
std::string XYArraysToString(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex);
// The vertices without repeated points (bit 11 of the fill flags keeps
// them); with close, vertex 1 again at the end. Returns the count.
int32_t CleanShapeVertices(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                           std::vector<float>& ox, std::vector<float>& oy, std::vector<float>& oz,
                           const KeloFill_t& fill, bool close, int32_t klIndex);
// Re-creates item keys "n=value" of the key block stored under blockKey
// for the handles that follow the current one.
void PushKeysFromBlock(int32_t blockKey, int32_t klIndex);
// The letters of a text: its code points when it is UTF-8 (the texts the
// host hands over), else one a byte (texts in the code page). Lines and
// texts are measured by what they show, not by their bytes.
size_t TextLetters(std::string_view text);
// The count of lines of a text and its first line of most letters.
void GetLongestLine(const std::string& text, std::string& longest, int32_t& lines);

// ---- Text font string and texts ---------------------------------------------------
// -1 when font data were found, else GetWinFontData of style 0.
int16_t ParseTextFontString(const std::string& fontPart, int16_t& style, std::string& fontName, int16_t& italic,
                            int16_t& underline, int16_t& strikeOut, int16_t& bold, int32_t& charSet,
                            int32_t klIndex);
// -1 when the control's Windows fonts are enabled (values set), else 0.
int16_t GetWinFontData(int16_t style, std::string& fontName, int16_t& italic, int16_t& underline,
                       int16_t& strikeOut, int16_t& bold, int32_t& charSet, int32_t klIndex);
std::string TextWithoutFontString(const std::string& text, int32_t klIndex);
// start and position 1-based; -1 when a field was read.
int16_t NextDelimitedField(const std::string& text, char delimiter, int32_t& start, int32_t& position,
                           std::string& field);
// pieces from index 1; returns their count.
int32_t SplitByText(const std::string& text, const std::string& separator, std::vector<std::string>& pieces,
                    int32_t& longest);
// Pixels of a drawing distance along x / y of the current view.
int32_t DistToPixelsX(float d, int32_t klIndex);
int32_t DistToPixelsY(float d, int32_t klIndex);

// ---- Boxes and matrices ------------------------------------------------------------
// -1 when the box test reports a touch either way round.
int16_t SelectBoxTouchesBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
                            int32_t klIndex);
// Corners in outline order against the selection box: -1 when a side
// crosses the box or the outlines overlap.
int16_t TextBoxCrossesSelectBox(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                float sx1, float sy1, float sx2, float sy2, int32_t klIndex);
// The rotation in degrees of the image of the x axis.
float GetMatrixRotation(const LibMath::Matrix& m, int32_t klIndex);
float GetMatrixScaledX(const LibMath::Matrix& m, float d, int32_t klIndex);
float GetMatrixScaledY(const LibMath::Matrix& m, float d, int32_t klIndex);

// ---- Selection -----------------------------------------------------------------------
// True when the selection can be used by handle; a whole-drawing selection
// becomes the selection of every item (False past 10,000 items).
bool ResolveAllSelection(int32_t klIndex);

} // namespace prgSxd4
