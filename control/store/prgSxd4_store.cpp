/*
 * Converts drawing-item data to and from packed strings and float arrays, and supplies helpers for
 * snapping, text fonts, pixel distances, box tests and selection. The functions hold no state of
 * their own: klIndex leads through prgGlobals::PartsOf to the parts of one instance, and several
 * functions give a plain fallback when a part is null. Coordinate, property and piece arrays start
 * at index 1, with element 0 as filler. The font prefix built by MakeTextFontString is the one
 * TextWithoutFontString strips and ParseTextFontString splits, and the two ellipse functions share
 * one layout. Many int16_t results use -1 for true and 0 for false.
 */
#include "control/store/prgSxd4_store.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace prgSxd4 {

namespace {

// An instance without a KeloDim part counts as having properties off, so both property functions
// below then do nothing.
bool PropertiesOn(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    return dim && dim->Properties_On;
}

// Bytes the builder's present content and one property text may reach together before
// AddRecordProperties drops the properties.
constexpr size_t kPropertyLimit = 16000;

// Rounds one value to its step; True when it changed. A step of no size
// (infinite, or no number, as a settings file may give it) is no grid: the
// value would become one of no number.
bool RoundOne(float& v, float step)
{
    if (step == 0 || !std::isfinite(step) || !std::isfinite(v))
        return false;
    const double s = step;
    // floor finds the grid line at or below the value, for negatives too: -7 with step 5 gives c =
    // -10 and d = -5. The sums run in double so that float error does not pick the wrong line.
    const double c = std::floor(static_cast<double>(v) / s) * s;
    const double d = c + s;
    const double x = v;
    if (x == c || x == d)
        return false;
    // The strict comparison sends a tie to d: with step 5, 7 goes to 5 (2 against 3) but 7.5 goes
    // to 10.
    const double r = std::fabs(x - c) < std::fabs(d - x) ? c : d;
    const auto nv = static_cast<float>(r);
    // The rounded double can come back as the very float that came in, so the change is judged
    // after narrowing.
    const bool changed = nv != v;
    v = nv;
    return changed;
}

} // namespace

// The length is given because the first byte is zero; built from the bare literal, the string
// would end there and be empty.
std::string AllSelectMarker() { return std::string("\x00\xFF\xFF", 3); }

// Bytes the properties take in a record: each text plus 3, for the star and the length
// AddRecordProperties puts around it. Texts of 5 and 10 bytes give 8 + 13 = 21. The two-byte end
// mark is not counted, and the result is 0 when properties are off.
int32_t PropertiesLength(const std::vector<std::string>& props, int32_t klIndex)
{
    if (!PropertiesOn(klIndex))
        return 0;
    int32_t total = 0;
    for (size_t i = 1; i < props.size(); ++i)
        total += static_cast<int32_t>(props[i].size()) + 3;
    return total;
}

// Each property goes in front of those before it, so texts A and B come out as end mark, *B,
// length of B, *A, length of A. With the length behind its text, the block can be read from its
// end backwards. A length counts the star and is therefore at least 1, so the two zero bytes of
// the end mark cannot be taken for one.
void AddRecordProperties(cAddString& builder, const std::vector<std::string>& props, int32_t klIndex)
{
    if (!PropertiesOn(klIndex))
        return;
    const std::string endMark(2, '\0');
    std::string part;
    for (size_t i = 1; i < props.size(); ++i) {
        // The builder does not grow inside the loop, so each property is weighed alone here; the
        // sum of them is left to AddString below. One text over the limit drops all properties,
        // and the record gets the bare end mark.
        if (static_cast<size_t>(builder.Length()) + props[i].size() > kPropertyLimit) {
            builder.AddString(endMark);
            return;
        }
        // The check above holds the text to 16000 bytes, so the size plus one for the star fits an
        // int16_t.
        part = "*" + props[i] +
               LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(props[i].size() + 1))) + part;
    }
    // The part goes whole or not at all: when the record with all of it
    // would pass the builder, only the end mark is written.
    if (!builder.AddString(endMark + part))
        builder.AddString(endMark);
}

// A value of -1 asks for the instance's own pen setting; other values stay. The range check comes
// last so that it also covers what the instance supplied. Without a KeloProp part a -1 ends as
// width 1, or as 0 for the other four.
void DefaultPenValues(int16_t& colour, int16_t& width, int16_t& lineStyle, int16_t& pointStyle, int16_t& layer,
                      int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (cKeloProp* prop = parts.KeloProp) {
        if (colour == -1)
            colour = prop->ColorPenIndex();
        if (width == -1)
            width = prop->WidthPen();
        if (lineStyle == -1)
            lineStyle = prop->LineStyle();
        if (pointStyle == -1)
            pointStyle = prop->PointStyle();
        if (layer == -1)
            layer = prop->LayerPen();
    }
    auto inByte = [](int16_t v) { return v >= 0 && v <= 255; };
    // Width alone has 1 as its lowest value and its fallback, so a width of 0 or 300 becomes 1,
    // while a layer of 300 becomes 0.
    if (width < 1 || width > 255)
        width = 1;
    for (int16_t* v : {&lineStyle, &pointStyle, &layer, &colour})
        if (!inByte(*v))
            *v = 0;
}

// Builds byte 1, then six fields each with byte 2 on both sides, then byte 1 again. The fields are
// style, italic, underline, strikeout, bold and character set; style 3 with bold alone and set 0
// gives 3, 0, 0, 0, 1, 0. A style outside 1 to 255 is written as 1.
std::string MakeTextFontString(int32_t style, int16_t italic, int16_t underline, int16_t strikeOut, int16_t bold,
                               int32_t charSet)
{
    const std::string b1(1, '\x01'), b2(1, '\x02');
    // Only -1 is written as "1"; a flag passed as 1 comes out as "0".
    auto flag = [](int16_t v) { return std::string(v == -1 ? "1" : "0"); };
    if (style < 1 || style > 255)
        style = 1;
    cAddString s;
    s.Add6Strings(b1, b2, std::to_string(style), b2, flag(italic), b2);
    s.Add6Strings(flag(underline), b2, flag(strikeOut), b2, flag(bold), b2);
    s.Add3Strings(std::to_string(charSet), b2, b1);
    return s.CurString();
}

bool RoundToStep(float& x, float& y, float stepX, float stepY)
{
    // Both calls are made before the results are joined: written as one || expression, a rounded x
    // would leave y off the grid.
    const bool cx = RoundOne(x, stepX);
    const bool cy = RoundOne(y, stepY);
    return cx || cy;
}

// Returns true only when the point moved. False covers snapping off, a missing KeloProp part, and
// a point already on the grid, so it is no sign of failure. x and y are then left as they were.
bool SnapToGrid(float& x, float& y, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    if (!prop || prop->SnapOn() != -1)
        return false;
    if (prop->SnapStepX() == 0 || prop->SnapStepY() == 0) {
        // A zero step switches snapping off for the instance.
        prop->SnapStepX(0);
        prop->SnapStepY(0);
        prop->SnapOn(0);
        return false;
    }
    float nx = x, ny = y;
    if (!RoundToStep(nx, ny, prop->SnapStepX(), prop->SnapStepY()))
        return false;
    x = nx;
    y = ny;
    return true;
}

// Snaps the new box of a stretch or a move. A changed size means a stretch, where only the edges
// that left their old place are snapped. An unchanged size means a move, where one edge per axis
// is snapped and the other follows. Returns false when snapping is off or no edge differs from the
// old box.
bool SnapStretchBox(KeloStretch_t& box, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    if (!prop || prop->SnapOn() != -1)
        return false;
    float n1x = box.xNewMin, n1y = box.yNewMin, n2x = box.xNewMax, n2y = box.yNewMax;
    // The results are ignored because a corner already on the grid keeps its value, which is just
    // as usable below.
    SnapToGrid(n1x, n1y, klIndex);
    SnapToGrid(n2x, n2y, klIndex);
    const double dw = (static_cast<double>(box.xNewMax) - box.xNewMin) - (static_cast<double>(box.xOldMax) - box.xOldMin);
    const double dh = (static_cast<double>(box.yNewMax) - box.yNewMin) - (static_cast<double>(box.yOldMax) - box.yOldMin);
    // The tolerance keeps float noise in a plain move from being taken for a stretch, which would
    // snap both edges separately and change the size.
    if (std::fabs(dw) > 0.0001 || std::fabs(dh) > 0.0001) {
        bool any = false;
        // An edge the user did not drag stays put even off the grid: with step 5, an old range 1
        // to 10 stretched to 1 to 13 becomes 1 to 15, not 0 to 15.
        if (box.xNewMin != box.xOldMin) {
            box.xNewMin = n1x;
            any = true;
        }
        if (box.yNewMin != box.yOldMin) {
            box.yNewMin = n1y;
            any = true;
        }
        if (box.xNewMax != box.xOldMax) {
            box.xNewMax = n2x;
            any = true;
        }
        if (box.yNewMax != box.yOldMax) {
            box.yNewMax = n2y;
            any = true;
        }
        if (!any)
            return false;
    } else {
        const float dx = box.xNewMin - box.xOldMin;
        const float dy = box.yNewMin - box.yOldMin;
        const float w = std::fabs(box.xOldMax - box.xOldMin);
        const float h = std::fabs(box.yOldMax - box.yOldMin);
        // The leading edge is snapped and the old width added or taken off, so the size survives.
        // With step 5, a box moved from 0..10 to 3..13 has its right edge go to 15 and becomes
        // 5..15. An axis that did not move is left alone.
        if (dx < 0) {
            box.xNewMin = n1x;
            box.xNewMax = n1x + w;
        } else if (dx > 0) {
            box.xNewMax = n2x;
            box.xNewMin = n2x - w;
        }
        if (dy < 0) {
            box.yNewMin = n1y;
            box.yNewMax = n1y + h;
        } else if (dy > 0) {
            box.yNewMax = n2y;
            box.yNewMin = n2y - h;
        }
        if (dx == 0 && dy == 0)
            return false;
    }
    // Snapping or dragging one edge past the other can turn the box round, so minimum and maximum
    // are put in order again.
    LibMath::OrderRectS(box.xNewMin, box.yNewMin, box.xNewMax, box.yNewMax);
    return true;
}

void GetScreenMetrics(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, int32_t& xminv, int32_t& yminv,
                      int32_t& xmaxv, int32_t& ymaxv, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // Without a store the size is taken as zero, and all eight outputs become 0.
    cModSxd* sxd = parts.ModSxd;
    const int32_t w = sxd ? sxd->Links().ScaleWidth() : 0;
    const int32_t h = sxd ? sxd->Links().ScaleHeight() : 0;
    tx1 = 0;
    ty1 = 0;
    // Halves go to the even neighbour, as the runtime rounded.
    tx2 = static_cast<int32_t>(std::nearbyint(w / 8.0));
    // A height of 100 gives 12.5 and so 12, while 108 gives 13.5 and so 14.
    ty2 = static_cast<int32_t>(std::nearbyint(h / 8.0));
    xminv = 0;
    yminv = 0;
    xmaxv = w;
    ymaxv = h;
}

// Puts each pair in order and gives a flat one some extent, so that max - min is not near zero
// afterwards. A pair of 5 and 5 becomes max 15 and min -5. The pairs hold pointers so that the
// loop changes the caller's variables.
void EnsureMinMaxSpan(float& maxX, float& minX, float& maxY, float& minY, float& maxZ, float& minZ)
{
    for (auto [mx, mn] : {std::pair<float*, float*>{&maxX, &minX}, {&maxY, &minY}, {&maxZ, &minZ}}) {
        if (!(*mx > *mn))
            std::swap(*mx, *mn);
        if (std::fabs(*mx - *mn) < 0.0001f) {
            *mx += 10;
            *mn -= 10;
        }
    }
}

} // namespace prgSxd4

#include "control/common/LibGen.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/prgNew1.h"

#include <algorithm>

namespace prgSxd4 {

namespace {

// An index past the end reads as 0, so arrays shorter than expected pack as zeros instead of being
// read out of bounds.
float At(const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : 0.0f; }

// Falls back to the caller's own cGeomLib when the instance has none. The returned reference may
// point at local, so local has to live as long as the reference is used.
cGeomLib& GeomOf(int32_t klIndex, cGeomLib& local)
{
    cGeomLib* g = prgGlobals::PartsOf(klIndex).GeomLib;
    return g ? *g : local;
}

} // namespace

// ---- Packing of item data -------------------------------------------------------------

void PackEllipseGeometry(const std::vector<float>& p1, const std::vector<float>& p2, const std::vector<float>& p3,
                         const std::vector<float>& p4, const std::vector<float>& six, const LibMath::Matrix& m,
                         std::vector<float>& out)
{
    // The layout is fixed: 1 to 6 hold six, 7 to 18 the four points with three values each, 19 to
    // 27 the matrix. UnpackEllipseGeometry uses the same offsets, so both have to change together.
    out.assign(28, 0.0f);
    for (size_t i = 1; i <= 6; ++i)
        out[i] = At(six, i);
    const std::vector<float>* points[] = {&p1, &p2, &p3, &p4};
    for (size_t k = 0; k < 4; ++k)
        for (size_t i = 1; i <= 3; ++i)
            out[6 + 3 * k + i] = At(*points[k], i);
    // The matrix goes column by column: row 2 of column 3 lands at 18 + 6 + 2 = 26. Cells that a
    // smaller matrix lacks are stored as 0.
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 3; ++r)
            out[static_cast<size_t>(18 + 3 * (c - 1) + r)] =
                r <= m.RowsUpper() && c <= m.ColsUpper() ? m(r, c) : 0.0f;
}

void UnpackEllipseGeometry(const std::vector<float>& in, std::vector<float>& p1, std::vector<float>& p2,
                           std::vector<float>& p3, std::vector<float>& p4, std::vector<float>& six,
                           LibMath::Matrix& m)
{
    six.assign(7, 0.0f);
    for (size_t i = 1; i <= 6; ++i)
        six[i] = At(in, i);
    std::vector<float>* points[] = {&p1, &p2, &p3, &p4};
    for (size_t k = 0; k < 4; ++k) {
        points[k]->assign(4, 0.0f);
        for (size_t i = 1; i <= 3; ++i)
            (*points[k])[i] = At(in, 6 + 3 * k + i);
    }
    // The caller's matrix is replaced by a 3 by 3 one first, so its former size does not matter
    // for the writes below.
    m = LibMath::Matrix(3, 3);
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 3; ++r)
            m(r, c) = At(in, static_cast<size_t>(18 + 3 * (c - 1) + r));
}

// Point i takes places 3i - 2 to 3i, so point 2 sits at 4, 5 and 6, and two points need 7 elements
// with the filler. For n of 0 or less, out holds just the filler and the result is false.
bool InterleaveXYZ(int32_t n, const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                   std::vector<float>& out)
{
    if (n <= 0) {
        out.assign(1, 0.0f);
        return false;
    }
    const auto count = static_cast<size_t>(n);
    out.assign(3 * count + 1, 0.0f);
    for (size_t i = 1; i <= count; ++i) {
        out[3 * i - 2] = At(x, i);
        out[3 * i - 1] = At(y, i);
        out[3 * i] = At(z, i);
    }
    return true;
}

bool VertexArraysToString(std::string& text, int32_t n, const std::vector<float>& x, const std::vector<float>& y,
                          int16_t fillType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // Fill type 7 leaves out the last vertex, so n = 5 writes 4. The clamp turns the -1 that n = 0
    // would then give into 0, and ends the text at 1200 vertices.
    int32_t count = n - (fillType == 7 ? 1 : 0);
    count = std::clamp(count, 0, 1200);
    const LibMath::Settings& s = parts.Conversion();
    text.clear();
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i)
        text += LibMath::PackSingles2(s, At(x, i), At(y, i));
    return true;
}

// The length of x decides how many pairs are written; a shorter y is filled up with 0. Unlike
// VertexArraysToString there is no upper count.
std::string XYArraysToString(const std::vector<float>& x, const std::vector<float>& y, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const LibMath::Settings& s = parts.Conversion();
    std::string text;
    for (size_t i = 1; i < x.size(); ++i)
        text += LibMath::PackSingles2(s, x[i], At(y, i));
    return text;
}

// Returns the number of vertices written from index 1 on. The outputs are zeroed before the inputs
// are read, so they must not be the same vectors. An empty x returns 0 and leaves the outputs
// untouched.
int32_t CleanShapeVertices(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                           std::vector<float>& ox, std::vector<float>& oy, std::vector<float>& oz,
                           const KeloFill_t& fill, bool close, int32_t klIndex)
{
    // With this bit set every vertex is copied, repeats included, and close has no effect because
    // the function returns before the closing step.
    const bool keep = (fill.lFlags & (1 << 11)) != 0;
    const size_t n = x.empty() ? 0 : x.size() - 1;
    if (n == 0)
        return 0;
    ox.assign(n + 1, 0.0f);
    oy.assign(n + 1, 0.0f);
    oz.assign(n + 1, 0.0f);
    cGeomLib local;
    cGeomLib& geom = GeomOf(klIndex, local);
    size_t count = 0;
    for (size_t i = 1; i <= n; ++i) {
        // A vertex is dropped when it coincides with the next one, so the last of a run stays. For
        // A A B A, the first A goes as a repeat and the last A because it meets the first vertex,
        // which leaves A B; with close set, A B A is returned with count 3.
        bool take = keep;
        if (!keep) {
            int16_t same = 0;
            // The last vertex goes when it closes on the first; a lone
            // vertex (a point shape) is no repeat of itself.
            if (i < n)
                geom.PointsCoincide(At(x, i), At(y, i), At(x, i + 1), At(y, i + 1), same);
            else if (n > 1)
                geom.PointsCoincide(At(x, 1), At(y, 1), At(x, n), At(y, n), same);
            take = same != -1;
        }
        if (take) {
            ++count;
            ox[count] = At(x, i);
            oy[count] = At(y, i);
            oz[count] = At(z, i);
        }
    }
    if (keep)
        return static_cast<int32_t>(count);
    ox.resize(count + 1);
    oy.resize(count + 1);
    oz.resize(count + 1);
    // The first kept vertex is repeated at the end; the count check avoids reading ox[1] when all
    // vertices coincided and none was kept.
    if (close && count > 0) {
        ox.push_back(ox[1]);
        oy.push_back(oy[1]);
        oz.push_back(oz[1]);
        return static_cast<int32_t>(count + 1);
    }
    return static_cast<int32_t>(count);
}

// The block holds one leading byte and then entries of the form number=text, parted by byte 1. The
// number is an offset from the current handle: with handle 100, the entry 3=abc pushes abc for
// handle 103.
void PushKeysFromBlock(int32_t blockKey, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cHandle* handle = &NeedPart(parts.Handle);
    const int32_t h = handle->Handle();
    std::string block;
    if (!handle->oKeys.PopBlockData(blockKey, block) || block.empty())
        return;
    const std::string rest = block.substr(1);
    size_t from = 0;
    while (from <= rest.size()) {
        size_t to = rest.find('\x01', from);
        if (to == std::string::npos)
            to = rest.size();
        const std::string entry = rest.substr(from, to - from);
        const size_t eq = entry.find('=');
        // Entries without a number or without text are passed over. The split is at the first
        // equals sign, so the text itself may contain more of them.
        if (eq != std::string::npos && eq != 0 && eq + 1 != entry.size()) {
            // The block comes with a drawing or a block file: a number that
            // names no handle an item can have is passed by before it
            // becomes one.
            double n = 0;
            if (prgNew1::TextToNumber(entry.substr(0, eq), n)) {
                // The sum is made in double, so a huge number in the block cannot overflow int32_t
                // before the range check.
                const double target = static_cast<double>(h) + std::nearbyint(n);
                if (target >= 1 && target <= cHandle::MaxHandle)
                    handle->oKeys.PushData(static_cast<int32_t>(target), entry.substr(eq + 1));
            }
        }
        from = to + 1;
    }
}

// Counts UTF-8 letters rather than bytes. As soon as one sequence is malformed or cut off, the
// whole text is taken as one byte per letter and its size is returned: bytes C3 A9 41 give 2, but
// E9 41 also gives 2, by the fallback.
size_t TextLetters(std::string_view text)
{
    size_t letters = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell the length of the sequence; 0 marks a byte that
        // cannot begin one.
        const size_t width = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (width == 0 || i + width > text.size())
            return text.size();
        for (size_t k = 1; k < width; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return text.size();
        i += width;
        ++letters;
    }
    return letters;
}

// Lines are parted by a carriage return, and one at the very end opens no further line. The
// incoming content of longest takes part in the comparison, so it has to be empty for the result
// to come from this text. Of equally long lines the first stays.
void GetLongestLine(const std::string& text, std::string& longest, int32_t& lines)
{
    if (text.empty()) {
        lines = 1;
        longest = " ";
        return;
    }
    lines = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find('\r', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string line = text.substr(from, to - from);
        ++lines;
        if (TextLetters(line) > TextLetters(longest))
            longest = line;
        from = to + 1;
    }
}

// ---- Text font string and texts ----------------------------------------------------------

int16_t GetWinFontData(int16_t style, std::string& fontName, int16_t& italic, int16_t& underline,
                       int16_t& strikeOut, int16_t& bold, int32_t& charSet, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    // With Windows fonts off or no KeloProp part the result is 0 and no output is touched, so
    // callers keep their values.
    if (!prop || prop->WinFontsEnabled() != -1)
        return 0;
    std::string name;
    int32_t set = 0;
    prop->GetFontName(style, name, set);
    prgNew1::RTrimInPlace(name);
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    // A style with a blank name takes the instance's font name. The flags come from the instance
    // in either case, while charSet is replaced only when it came in as -1.
    fontName = name.empty() ? prop->FontName() : name;
    if (charSet == -1)
        charSet = prop->FontCharset();
    italic = prop->FontItalic();
    underline = prop->FontUnderline();
    strikeOut = prop->FontStrikethrough();
    bold = prop->FontBold();
    return -1;
}

// start is the 1-based place of the opening delimiter and moves to the closing one, which opens
// the next field. In |ab|c| a start of 1 gives ab and start 4, then c and start 6; the next call
// returns 0. On 0 nothing is changed.
int16_t NextDelimitedField(const std::string& text, char delimiter, int32_t& start, int32_t& position,
                           std::string& field)
{
    if (start < 1 || static_cast<size_t>(start) > text.size() || text[static_cast<size_t>(start) - 1] != delimiter)
        return 0;
    const size_t next = text.find(delimiter, static_cast<size_t>(start));
    if (next == std::string::npos)
        return 0;
    field = text.substr(static_cast<size_t>(start), next - static_cast<size_t>(start));
    start = static_cast<int32_t>(next) + 1;
    position = start;
    return -1;
}

int16_t ParseTextFontString(const std::string& fontPart, int16_t& style, std::string& fontName, int16_t& italic,
                            int16_t& underline, int16_t& strikeOut, int16_t& bold, int32_t& charSet,
                            int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const auto trimmed = [](std::string t) {
        prgNew1::RTrimInPlace(t);
        const size_t f = t.find_first_not_of(' ');
        return f == std::string::npos ? std::string() : t.substr(f);
    };
    cKeloProp* prop = parts.KeloProp;
    // A blank font part means the instance's defaults under style 0, and the result is then the
    // one GetWinFontData gives.
    if (trimmed(fontPart).empty() || !prop) {
        style = 0;
        return GetWinFontData(0, fontName, italic, underline, strikeOut, bold, charSet, klIndex);
    }
    std::string name;
    int32_t set = 0;
    prop->GetFontName(style, name, set);
    name = trimmed(name);
    fontName = name.empty() ? prop->FontName() : name;
    const std::string b2(1, '\x02');
    // This exact record ends the parse early: the font name and charSet are set, while the four
    // flags keep the values the caller passed in.
    if (fontPart == b2 + "1" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + "161" + b2) {
        charSet = 161;
        return -1;
    }
    std::string fields[6];
    int32_t start = 1, position = 0;
    // The part has to begin with byte 2 and hold six closed fields, so the surrounding byte 1 must
    // be gone already. Anything else falls back to the instance's defaults. The first field is
    // read only to step over it; the font name above came from the style argument.
    for (std::string& f : fields)
        if (NextDelimitedField(fontPart, '\x02', start, position, f) != -1) {
            style = 0;
            return GetWinFontData(0, fontName, italic, underline, strikeOut, bold, charSet, klIndex);
        }
    const auto flag = [&](const std::string& f) { return trimmed(f) == "1" ? int16_t(-1) : int16_t(0); };
    italic = flag(fields[1]);
    underline = flag(fields[2]);
    strikeOut = flag(fields[3]);
    bold = flag(fields[4]);
    double value = 0;
    prgNew1::TextToNumber(trimmed(fields[5]), value);
    // A number beyond the Long range in a text record is held to it.
    charSet = static_cast<int32_t>(std::clamp(std::nearbyint(value), double(INT32_MIN), double(INT32_MAX)));
    // -1 stands for the instance's character set. 0 becomes 161 under language 30, the one for
    // which TextWithoutFontString converts Greek text.
    if (charSet == -1)
        charSet = prop->FontCharset();
    else if (charSet == 0 && prop->Language() == 30)
        charSet = 161;
    return -1;
}

// Only a text without a font prefix gets the Greek conversion; one with a prefix is returned as it
// stands after the second byte 1. If that closing byte is absent, the whole text comes back.
std::string TextWithoutFontString(const std::string& text, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (text.empty() || text[0] != '\x01') {
        std::string t = text;
        cKeloProp* prop = parts.KeloProp;
        if (prop && prop->Language() == 30)
            LibGen::DosToWinGreek(t);
        return t;
    }
    const size_t next = text.find('\x01', 1);
    return next == std::string::npos ? text : text.substr(next + 1);
}

// Returns the number of pieces, which is at least 1 even for an empty text. longest counts bytes
// and is only ever raised, so it can gather a maximum over several calls; the early returns leave
// it alone.
int32_t SplitByText(const std::string& text, const std::string& separator, std::vector<std::string>& pieces,
                    int32_t& longest)
{
    std::string t = text;
    prgNew1::RTrimInPlace(t);
    // An empty separator has to leave here: find would match it at the same place for ever in the
    // loop below.
    if (t.empty() || t == separator || separator.empty()) {
        pieces.assign(2, std::string());
        if (separator.empty() && !t.empty())
            pieces[1] = t;
        return 1;
    }
    if (t.size() < separator.size()) {
        pieces.assign(2, std::string());
        pieces[1] = t;
        return 1;
    }
    // The closing separator lets the loop pick up the last piece like the others: a,bb becomes
    // a,bb, and gives 2 pieces. A text that already ends in one gets no extra empty piece.
    if (!t.ends_with(separator))
        t += separator;
    pieces.assign(1, std::string());
    size_t from = 0;
    for (size_t at = t.find(separator); at != std::string::npos; at = t.find(separator, from)) {
        pieces.push_back(t.substr(from, at - from));
        longest = std::max(longest, static_cast<int32_t>(pieces.back().size()));
        from = at + separator.size();
    }
    return static_cast<int32_t>(pieces.size() - 1);
}

namespace {

// A point the screen mapping cannot give as Longs (seen from close by, a
// long distance or the origin lies that far off the window) leaves its
// output as it was: the distance is then the scale's product itself, held
// to the Long range, not the distance to a pixel left at its start value.
constexpr int32_t UnmappedPixel = std::numeric_limits<int32_t>::min();

int32_t PixelsOfDistance(int32_t p0, int32_t p1, double d, double perUnit)
{
    double pixels = 0;
    // The points lie 100 times the distance apart, so dividing by 100 keeps fractions that whole
    // pixels would lose: 400 and 1660 give 12.6, hence 13. The subtraction runs in double because
    // two far-off Longs can differ by more than a Long holds.
    if (p0 != UnmappedPixel && p1 != UnmappedPixel)
        pixels = std::abs(static_cast<double>(p1) - p0) / 100.0;
    else
        pixels = std::abs(d * perUnit);
    // The negated comparison is also true for a value that is no number, which becomes 0; a value
    // too large is held to the maximum. Both would be undefined in the cast below.
    if (!(pixels < std::numeric_limits<int32_t>::max()))
        return std::isnan(pixels) ? 0 : std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::nearbyint(pixels));
}

} // namespace

int32_t DistToPixelsX(float d, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // The shape decoders use it without an instance: no store, no pixels.
    cModSxd* sxd = parts.ModSxd;
    if (!sxd)
        return 0;
    int32_t x0 = UnmappedPixel, y0 = 0, x1 = UnmappedPixel, y1 = 0;
    sxd->Links().SxdLngPoint(0, 0, x0, y0);
    sxd->Links().SxdLngPoint(100 * d, 0, x1, y1);
    // A horind of 0 counts as 1, since the product would otherwise make every unmapped distance 0.
    // The Y counterpart uses synt alone.
    const double horind = sxd->horind == 0 ? 1.0 : sxd->horind;
    return PixelsOfDistance(x0, x1, d, static_cast<double>(sxd->synt) * horind);
}

int32_t DistToPixelsY(float d, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // The shape decoders use it without an instance: no store, no pixels.
    cModSxd* sxd = parts.ModSxd;
    if (!sxd)
        return 0;
    int32_t x0 = 0, y0 = UnmappedPixel, x1 = 0, y1 = UnmappedPixel;
    sxd->Links().SxdLngPoint(0, 0, x0, y0);
    sxd->Links().SxdLngPoint(0, 100 * d, x1, y1);
    return PixelsOfDistance(y0, y1, d, sxd->synt);
}

// ---- Boxes and matrices ------------------------------------------------------------------

int16_t SelectBoxTouchesBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
                            int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cModSxd* sxd = &NeedPart(parts.ModSxd);
    const int16_t ab = sxd->Links().SxdSelectBox(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
    if (ab == 1)
        return -1;
    // Only a 0 earns a second try with the boxes exchanged; any other result but 1 means no touch
    // at once.
    if (ab == 0 && sxd->Links().SxdSelectBox(bx1, by1, bx2, by2, ax1, ay1, ax2, ay2) == 1)
        return -1;
    return 0;
}

int16_t TextBoxCrossesSelectBox(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                float sx1, float sy1, float sx2, float sy2, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // The corners are parameters passed by value, so ordering them does not reach the caller.
    LibMath::OrderRectS(sx1, sy1, sx2, sy2);
    // Both outlines repeat their first corner as a fifth point, so the fourth edge in the loop can
    // read i + 1 without a special case.
    const std::vector<float> bx = {0, sx1, sx1, sx2, sx2, sx1}, by = {0, sy1, sy2, sy2, sy1, sy1};
    const std::vector<float> tx = {0, x1, x2, x3, x4, x1}, ty = {0, y1, y2, y3, y4, y1};
    cGeomLib local;
    cGeomLib& geom = GeomOf(klIndex, local);
    for (size_t i = 1; i <= 4; ++i) {
        int16_t hit = 0;
        geom.SegmentsCross(sx1, sy1, sx2, sy2, tx[i], ty[i], tx[i + 1], ty[i + 1], 1, hit);
        if (hit == -1)
            return -1;
    }
    cModSxd* sxd = &NeedPart(parts.ModSxd);
    int16_t relation = 2;
    // A failed call and relation 2 both count as no hit. The question is put in both orders, and a
    // hit in either is enough.
    if (sxd->Links().PolygonsRelation(bx, by, tx, ty, relation) && relation != 2)
        return -1;
    if (sxd->Links().PolygonsRelation(tx, ty, bx, by, relation) && relation != 2)
        return -1;
    return 0;
}

// Carries the origin and the point (1, 0) through the matrix and takes the angle between the
// results. Using the carried origin as the base keeps a shift in the matrix out of the angle.
float GetMatrixRotation(const LibMath::Matrix& m, int32_t klIndex)
{
    float x0 = 0, y0 = 0, x1 = 1, y1 = 0;
    LibMath::TransformPoint(x0, y0, m);
    LibMath::TransformPoint(x1, y1, m);
    cGeomLib local;
    float deg = 0;
    GeomOf(klIndex, local).AngleOfPoint(x1, y1, x0, y0, deg);
    return deg;
}

namespace {

// How far the matrix carries the point (x, y) from where it carries the origin.
float TransformedDistance(const LibMath::Matrix& m, float x, float y, int32_t klIndex)
{
    float x0 = 0, y0 = 0;
    LibMath::TransformPoint(x0, y0, m);
    LibMath::TransformPoint(x, y, m);
    cGeomLib local;
    float dist = 0;
    GeomOf(klIndex, local).Distance(x0, y0, x, y, dist);
    return dist;
}

} // namespace

float GetMatrixScaledX(const LibMath::Matrix& m, float d, int32_t klIndex)
{
    return TransformedDistance(m, 0, d, klIndex);
}

float GetMatrixScaledY(const LibMath::Matrix& m, float d, int32_t klIndex)
{
    return TransformedDistance(m, d, 0, klIndex);
}

// ---- Selection ------------------------------------------------------------------------------

bool ResolveAllSelection(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cModSxd* sxd = &NeedPart(parts.ModSxd);
    const std::string s = sxd->CurrentSelectStr();
    if (s.empty())
        return false;
    // The integer division accepts 9 to 11 bytes. Any other selection, or one without the marker
    // in front, needs no resolving and returns true unchanged.
    if (s.size() / 3 != 3 || s.substr(0, 3) != AllSelectMarker())
        return true;
    // The items the whole-drawing selection selects (type 1, as the
    // selected-handles query collects them), not every item of the drawing.
    std::vector<int32_t> handles;
    // Above 10000 items the result is false and no handle list is built, so the whole-drawing
    // marker stays in place.
    if (sxd->GetAllHandles(handles, 1, false) > 10000)
        return false;
    return sxd->MakeHandleSelectStr(handles);
}

} // namespace prgSxd4
