/*
 * Unpacks the binary strings that describe a fill's hatch lines or symbol cells, and answers small
 * questions about fill flags and text boxes. Both decoders clear their output, walk the string
 * once through a FieldReader and rely on its lasting failure flag, so single reads need no check
 * of their own. Counts are held against the bytes left before arrays are sized by them. The line
 * or element count is stored last, so it stays 0 in a pattern whose decoding failed.
 */
#include "control/render/prgSxd4_fill.h"

#include "control/store/cModSxd1.h"

#include <algorithm>

namespace prgSxd4 {

namespace {

// Reads the fields of a pattern string front to back; any read past the
// end fails the reader for good.
class FieldReader {
public:
    // Keeps a reference and a view, not copies: settings and text must outlive the reader.
    FieldReader(const LibMath::Settings& s, std::string_view text) : s_(s), text_(text) {}
    bool Ok() const { return ok_; }
    std::string_view Take(size_t n)
    {
        // pos_ never passes the size, so the subtraction cannot wrap; pos_ + n could for a huge n.
        if (!ok_ || n > text_.size() - pos_) {
            ok_ = false;
            return {};
        }
        const std::string_view part = text_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    float Single()
    {
        const std::string_view b = Take(4);
        // Tested after Take, so the conversion never sees the empty view of a failed read.
        return ok_ ? LibMath::Bin4ToSingle(s_, b) : 0.0f;
    }
    int32_t Long()
    {
        const std::string_view b = Take(4);
        return ok_ ? LibMath::Bin4HiFirstToLong(b) : 0;
    }
    int16_t Integer()
    {
        const std::string_view b = Take(2);
        return ok_ ? LibMath::Bin2ToInt(b) : int16_t{0};
    }
    // A count that must be 0 or more, each unit taking at least unitBytes.
    int32_t Count(size_t unitBytes)
    {
        const int32_t n = Long();
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        // With 50 bytes left and units of 24, a count of 2 (48) passes and 3 (72) fails the
        // reader.
        if (ok_ && (n < 0 || static_cast<size_t>(n) * unitBytes > text_.size() - pos_))
            ok_ = false;
        return ok_ ? n : 0;
    }
    std::string Text()
    {
        const int32_t n = Count(1);
        return std::string(Take(static_cast<size_t>(n)));
    }
    std::vector<float> Singles(int32_t n)
    {
        std::vector<float> v;
        if (!ok_ || n <= 0)
            return v;
        // Both decoders pass an n that Count(4) has checked, so the reservation cannot exceed what
        // the string holds.
        v.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n && ok_; ++i)
            v.push_back(Single());
        return v;
    }

private:
    const LibMath::Settings& s_;
    std::string_view text_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

void GetShapeFlagBits(int32_t lFlags, int16_t& b15, int16_t& b14, int16_t& b13, int16_t& b12, int16_t& b11)
{
    auto bit = [lFlags](int32_t mask) -> int16_t { return (lFlags & mask) ? -1 : 0; };
    b15 = bit(fStretchXOn);
    b14 = bit(fStretchYOn);
    b13 = bit(fBackgroundOn);
    b12 = bit(fBorderOff);
    b11 = bit(fPolylineOn);
}

int16_t ShapeHasAreaFill(const KeloFill_t& fill)
{
    switch (fill.iType) {
    case No_f:
        return 0;
    case Vector_f:
    case PatACAD_f:
    case ExVector_f:
    case Text_f:
        return (fill.lFlags & fBackgroundOn) ? 0 : -1;
    // Types not named above, unknown ones included, count as an area.
    default:
        return -1;
    }
}

int16_t DecodeVectorHatchPattern(const LibMath::Settings& s, std::string_view text, HatchPattern& out)
{
    out = HatchPattern{};
    if (text.empty())
        return 0;
    FieldReader r(s, text);
    out.name = r.Text();
    out.description = r.Text();
    out.rotation = r.Single();
    out.scale = r.Single();
    // Each line takes five singles and a dash count at least.
    const int32_t lines = r.Count(24);
    if (!r.Ok() || lines == 0)
        return 0;
    const size_t n = static_cast<size_t>(lines) + 1;
    out.angle.assign(n, 0);
    out.originX.assign(n, 0);
    out.originY.assign(n, 0);
    out.offsetX.assign(n, 0);
    out.offsetY.assign(n, 0);
    out.dashes.assign(n, {});
    for (size_t i = 1; i < n && r.Ok(); ++i) {
        out.angle[i] = r.Single();
        out.originX[i] = r.Single();
        out.originY[i] = r.Single();
        out.offsetX[i] = r.Single();
        out.offsetY[i] = r.Single();
        // A count of 0 is valid: DrawHatchPatternLines draws a line with no dashes as a solid one.
        const int32_t k = r.Count(4);
        out.dashes[i] = r.Singles(k);
    }
    if (!r.Ok())
        return 0;
    out.lineCount = lines;
    return -1;
}

int16_t DecodeExVectorPattern(const LibMath::Settings& s, std::string_view text, ExVectorPattern& out)
{
    out = ExVectorPattern{};
    if (text.empty())
        return 0;
    FieldReader r(s, text);
    out.startX = r.Single();
    out.startY = r.Single();
    out.name = r.Text();
    out.description = r.Text();
    // Two bytes are skipped unread, but must be present for the fields after them to line up.
    r.Take(2);
    out.rotation = r.Single();
    out.scale = r.Single();
    out.originX = r.Single();
    out.originY = r.Single();
    out.cellWidth = r.Single();
    out.cellHeight = r.Single();
    // Each element takes a kind, four longs and a coordinate count at least.
    const int32_t elements = r.Count(22);
    if (!r.Ok() || elements == 0)
        return 0;
    const size_t n = static_cast<size_t>(elements) + 1;
    out.kind.assign(n, 0);
    out.penColour.assign(n, 0);
    out.penWidth.assign(n, 0);
    out.penStyle.assign(n, 0);
    out.fillColour.assign(n, 0);
    out.coordinates.assign(n, {});
    for (size_t i = 1; i < n && r.Ok(); ++i) {
        out.kind[i] = r.Integer();
        // DrawExVectorPattern replaces a pen colour of -1 with the pattern colour.
        out.penColour[i] = r.Long();
        out.penWidth[i] = r.Long();
        out.penStyle[i] = r.Long();
        // Here -1 means the background colour for kind 3, and no filling for kind 2.
        out.fillColour[i] = r.Long();
        // Counts single values, not points: an outline of 3 points has 6.
        const int32_t c = r.Count(4);
        out.coordinates[i] = r.Singles(c);
    }
    if (!r.Ok())
        return 0;
    out.elementCount = elements;
    return -1;
}

std::vector<uint8_t> PatternBitRows(std::string_view pattern)
{
    // A shorter pattern gives fewer than 8 rows, an empty one none; nothing is padded.
    const std::string_view rows = pattern.substr(0, std::min<size_t>(pattern.size(), 8));
    return std::vector<uint8_t>(rows.begin(), rows.end());
}

size_t TextShapeTopCorner(const std::vector<float>& x, const std::vector<float>& y, bool originTopLeft)
{
    // Four corners need five elements, since element 0 is unused.
    if (x.size() < 5 || y.size() < 5)
        return 1;
    // The diagonal from corner 1 to corner 3 seen against the text's
    // direction (corner 1 to corner 4): on the side the text's letters
    // rise to, corner 1 lies at the foot of the text.
    float a3 = 0, a4 = 0;
    cModSxd1::FindRealAngle(x[3], y[3], x[1], y[1], a3);
    cModSxd1::FindRealAngle(x[4], y[4], x[1], y[1], a4);
    if (originTopLeft) {
        a4 = 360 - a4;
        if (a4 >= 360)
            a4 -= 360;
    }
    // Both forms give the same direction, a full turn apart at most: for a3 = 30 and a4 = 10, 30 +
    // 350 = 380 against 20. Only the sign test below tells the two y directions apart.
    const double turn = originTopLeft ? double(a3) + a4 : double(a3) - a4;
    // The product has the sign of the sine of twice the turn. A turn of 30 gives about 0.43, so
    // corner 2 with y upwards and corner 1 with y downwards; a flat box with turn 0 gives 0 and
    // corner 1.
    const float cs = LibMath::CosDeg(static_cast<float>(turn)) * LibMath::SinDeg(static_cast<float>(turn));
    return (originTopLeft ? cs < 0 : cs > 0) ? 2 : 1;
}

} // namespace prgSxd4
