// The vertex selection read as points and segments: its point count, one
// point, one segment of the closed path, the closing point dropped, and the
// path stored as one polyline record.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <cmath>

namespace {

constexpr size_t VertexSelPointBytes = 8;

size_t VertexSelRecordBytes(int16_t VertRec)
{
    // Zero and negative lengths fall back to 8 bytes, two reals of four bytes each. In a longer
    // record only the first 8 bytes are read as the point.
    return VertRec > 0 ? static_cast<size_t>(VertRec) : VertexSelPointBytes;
}

// The 8 characters of the point at 0-based offset at, missing characters
// read as 0.
std::string VertexSelPointAt(const std::string& VertexSel, size_t at)
{
    // substr throws when the start lies past the end, so that case is answered with an empty item,
    // which the resize fills with zeros.
    std::string item = at < VertexSel.size() ? VertexSel.substr(at, VertexSelPointBytes) : std::string();
    item.resize(VertexSelPointBytes, '\0');
    return item;
}

} // namespace

int32_t cModKelo::VertexCount(const std::string& VertexSel, int16_t VertRec)
{
    // A broken last record may still count: with 8-byte records, 28 bytes give 3.5 and so 4
    // points, the last filled up with zeros, while 20 bytes give 2.5 and so 2.
    const double n = static_cast<double>(VertexSel.size()) / static_cast<double>(VertexSelRecordBytes(VertRec));
    return static_cast<int32_t>(std::nearbyint(n)); // halves to the even number
}

// Points count from 1. The answer is -1 when x and y were set, and 0 when i is out of range, with
// x and y left as they were.
int16_t cModKelo::GiveMeVPoint(const std::string& VertexSel, int16_t VertRec, int32_t i, float& x, float& y) const
{
    if (i < 1 || i > VertexCount(VertexSel, VertRec))
        return 0;
    const std::string item =
        VertexSelPointAt(VertexSel, static_cast<size_t>(i - 1) * VertexSelRecordBytes(VertRec));
    const LibMath::Settings& s = parts_.Conversion();
    x = LibMath::Bin4ToSingle(s, std::string_view(item).substr(0, 4));
    y = LibMath::Bin4ToSingle(s, std::string_view(item).substr(4, 4));
    return -1;
}

// Segment i runs from point i to the next, and the last one returns to point 1: with n = 4,
// segment 4 joins points 4 and 1. A single point gives a segment of no length.
void cModKelo::GiveMeVline(const std::string& VertexSel, int16_t VertRec, int32_t n, int32_t i, float& x1, float& y1,
                           float& x2, float& y2) const
{
    GiveMeVPoint(VertexSel, VertRec, i, x1, y1);
    if (n < 2) {
        x2 = x1;
        y2 = y1;
        return;
    }
    GiveMeVPoint(VertexSel, VertRec, i >= n ? 1 : i + 1, x2, y2);
}

// Drops a last point that repeats the first, since the segment reader closes the path itself and
// would otherwise add a segment of no length. At most one record is removed.
void cModKelo::CheckClosedVertex(std::string& VertexSel, int16_t VertRec) const
{
    if (VertexSel.empty())
        return;
    const size_t rec = VertexSelRecordBytes(VertRec);
    if (VertexSel.size() <= rec)
        return; // one record is no path to close
    const size_t lastAt = VertexSel.size() - rec;
    const std::string first = VertexSel.substr(0, rec), last = VertexSel.substr(lastAt);
    // Equal bytes settle it without converting. Otherwise x and y must each differ by less than
    // 0.0001, so 10 and 10.00005 count as the same, whatever else the records hold.
    bool same = first == last;
    if (!same) {
        const LibMath::Settings& s = parts_.Conversion();
        const std::string a = VertexSelPointAt(VertexSel, 0), b = VertexSelPointAt(VertexSel, lastAt);
        auto at = [&](const std::string& item, size_t from) {
            return LibMath::Bin4ToSingle(s, std::string_view(item).substr(from, 4));
        };
        same = std::fabs(at(a, 0) - at(b, 0)) < 0.0001f && std::fabs(at(a, 4) - at(b, 4)) < 0.0001f;
    }
    if (same)
        VertexSel.resize(lastAt);
}

// Each segment, the closing one included, is painted and then added to polyStr with heights of 0.
void cModKelo::PeditVertexSel(const std::string& VertexSel, int16_t VertRec,
                              const std::vector<std::string>& sProperties)
{
    if (VertexSel.empty())
        return;
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    const int32_t n = VertexCount(VertexSel, VertRec);
    std::string polyStr;
    for (int32_t i = 1; i <= n; ++i) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        GiveMeVline(VertexSel, VertRec, n, i, x1, y1, x2, y2);
        s2.Painter().SxdLine(x1, y1, x2, y2, 0);
        int16_t ok = 0;
        s2.AddInPolyline(polyStr, x1, y1, 0, x2, y2, 0, ok);
        // A refused segment ends the loop after it has been painted; what polyStr holds by then is
        // still stored below as one polyline.
        if (ok != 1)
            break;
    }
    if (!polyStr.empty())
        NeedPart(parts_.ModSxd1).NewDrawPolyLine(3, polyStr, sProperties);
}
