// The record reader of the walker: head, property texts read from the end,
// geometry by kind.
#include "control/xml/cAnalyze_records.h"

#include "control/commands/cModKelo.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/WalkParts.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <cmath>
#include <cstring>

namespace AnalyzeRecords {

// The checked reads of this reader raise an error instead of running past the buffer. Inside a
// step of the walker that error ends the step and is counted in WalkErrors.
uint8_t Byte(const std::vector<uint8_t>& b, size_t i)
{
    if (i >= b.size())
        throw rt::Error(9, "walker: position outside the buffer");
    return b[i];
}

uint16_t Word(const std::vector<uint8_t>& b, size_t i)
{
    // The second test catches an index so near the top of size_t that i + 2 wraps to a small
    // number and would pass the first one.
    if (i + 2 > b.size() || i + 2 < i)
        throw rt::Error(9, "walker: position outside the buffer");
    return static_cast<uint16_t>(b[i] | (b[i + 1] << 8));
}

uint32_t Raw4(const std::vector<uint8_t>& b, size_t i)
{
    if (i + 4 > b.size() || i + 4 < i)
        throw rt::Error(9, "walker: position outside the buffer");
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more shifted by
    // 24 would not fit.
    return static_cast<uint32_t>(b[i]) | (static_cast<uint32_t>(b[i + 1]) << 8) |
           (static_cast<uint32_t>(b[i + 2]) << 16) | (static_cast<uint32_t>(b[i + 3]) << 24);
}

std::string Bytes(const std::vector<uint8_t>& b, size_t i, size_t n)
{
    // Compared by subtraction after i is known to be in range, so a huge n cannot wrap the sum. A
    // length of 0 is valid right up to the buffer's end and gives an empty string.
    if (i > b.size() || n > b.size() - i)
        throw rt::Error(9, "walker: position outside the buffer");
    return std::string(reinterpret_cast<const char*>(b.data() + i), n);
}

// Rows of a times columns of b, for 3 x 3 matrices with indices from 1. The order matters: callers
// pass the item's own matrix first and the surrounding one second.
LibMath::Matrix Product(const LibMath::Matrix& a, const LibMath::Matrix& b)
{
    LibMath::Matrix m(3, 3);
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j) {
            float v = 0;
            for (int32_t k = 1; k <= 3; ++k)
                v += a(i, k) * b(k, j);
            m(i, j) = v;
        }
    return m;
}

} // namespace AnalyzeRecords

namespace {

using namespace AnalyzeRecords;

// Geometry starts at body byte 22.
constexpr size_t kAnalyzeGeometry = 22;
// The insert record's block part lies at body byte 47; a block part
// elsewhere is read through a span moved by the difference.
constexpr size_t kAnalyzeInsertPart = 47;
// Length in bytes of the transform part; it sizes the receiving string and takes part in the test
// that the record is long enough.
constexpr int16_t kAnalyzeBlockPart = 68;

float AnalyzeSingle(const LibMath::Settings& s, const std::vector<uint8_t>& b, size_t i)
{
    return LibMath::Bin4ToSingle(s, Bytes(b, i, 4));
}

// The block part at body byte at (name field, then the transform part):
// read as the insert record's, through a span moved to put it at the
// insert's offset, and ending with the record.
void AnalyzeBlockPart(KeloInstance& in, const std::vector<uint8_t>& page, const cAnalyze::Record& rec, size_t at,
                      std::string& name, LibMath::Matrix& own)
{
    // An insert's part at 47 needs no shift, an ellipse's at 95 moves the start by 48. The
    // subtraction is unsigned and wraps for a smaller offset, so the result must not be used
    // before the test below has rejected that case.
    const size_t from = rec.r + (at - kAnalyzeInsertPart);
    const size_t end = rec.r + rec.L;
    // The name field and the whole transform part must lie in the record:
    // a record too short for them is damaged, not read past its end.
    if (at < kAnalyzeInsertPart || end > page.size() || from >= end ||
        end - from < qnLib32::kInsertNameOffset + 8 + static_cast<size_t>(kAnalyzeBlockPart))
        throw rt::Error(9, "walker: block part outside the record");
    // A view into the page, not a copy.
    const std::span<const uint8_t> span(page.data() + from, end - from);
    name.assign(8, ' ');
    std::string transform(static_cast<size_t>(kAnalyzeBlockPart), ' ');
    int16_t kind = 0;
    prgNew1::GetBlocksParam(span, 8, name, kAnalyzeBlockPart, transform, 0, kind);
    own = LibMath::Matrix(3, 3);
    int16_t dim3 = 0, trans = 0, ok = 0;
    in.Store2().GetBlockTrans(transform, own, dim3, trans, kAnalyzeBlockPart, ok);
}

} // namespace

// Each field of the head is one byte, so layer, colour, width and style arrive as 0..255. A read
// outside the buffer throws with rec partly filled; the caller then drops the record.
bool cAnalyze::ReadHead(const std::vector<uint8_t>& page, Record& rec)
{
    rec.kind = Byte(page, rec.P + 5);
    rec.layer = Byte(page, rec.P + 6);
    rec.colour = Byte(page, rec.P + 7);
    rec.width = Byte(page, rec.P + 8);
    rec.style = Byte(page, rec.P + 9);
    // High byte first, unlike the length words: bytes 0, 1, 44 give 300.
    rec.handle = (static_cast<int32_t>(Byte(page, rec.P + 19)) << 16) |
                 (static_cast<int32_t>(Byte(page, rec.P + 20)) << 8) | Byte(page, rec.P + 21);
    rec.selected = Byte(page, rec.P + 3) == 1;
    return true;
}

// Property texts sit at the record's end, each followed by its length word, so they can be found
// only by going backwards. They are therefore appended last one first: props[1] is the text
// nearest the end.
void cAnalyze::ReadProperties(const std::vector<uint8_t>& page, Record& rec, std::vector<std::string>* texts)
{
    // Without item properties the "]" ends the geometry.
    rec.geomEnd = rec.r + rec.L - 1;
    if (!Instance().Dim().Properties_On)
        return;
    const size_t floor = rec.P + kAnalyzeGeometry;
    // The record's last byte is the "]", the two before it are the last length word.
    size_t at = rec.r + rec.L - 3;
    // Each step moves back by at least 3 bytes, and never below the
    // geometry: a damaged property part ends the reading there.
    while (at >= floor) {
        // N counts the text plus one byte in front of it. With at = 100 and N = 6 the text is the
        // 5 bytes 95..99, byte 94 is skipped and the next length word lies at 92, that is 100 - (6
        // + 2). An N of 0 ends the list.
        const size_t N = Word(page, at);
        if (N == 0 || at < floor + N) {
            break;
        }
        if (texts)
            texts->push_back(Bytes(page, at - N + 1, N - 1));
        at -= N + 2;
    }
    // The geometry ends where the backward reading stopped. Cut to its start at the lowest, so the
    // length computed for kind 3 cannot become negative.
    rec.geomEnd = at < floor ? floor : at;
}

// Fills the item by kind and returns false where there is nothing to hand on: an unknown kind, a
// line marked indefinite, a shape or extended polyline without readable vertices. Relies on
// rec.geomEnd from ReadProperties, and for ellipses and texts leaves defPts_ and rawText_ behind
// for Draw.
bool cAnalyze::ReadGeometry(const std::vector<uint8_t>& page, Record& rec, AnalyzeItem& item)
{
    KeloInstance& in = Instance();
    const LibMath::Settings& settings = in.Parts().Conversion();
    const size_t g = rec.P + kAnalyzeGeometry;
    const auto single = [&](size_t i) { return AnalyzeSingle(settings, page, i); };
    // One segment is six singles, 24 bytes. The six arrays grow together, so a loop over x1 may
    // index the others.
    const auto segment = [&](size_t at) {
        item.x1.push_back(single(at));
        item.y1.push_back(single(at + 4));
        item.z1.push_back(single(at + 8));
        item.x2.push_back(single(at + 12));
        item.y2.push_back(single(at + 16));
        item.z2.push_back(single(at + 20));
    };
    // Puts the unused element 0 in place, so the first segment pushed lands at index 1.
    const auto startSegments = [&] { item.x1 = item.y1 = item.z1 = item.x2 = item.y2 = item.z2 = {0.0f}; };
    switch (rec.kind) {
    case 1: // point: (x, y, z) and the far end of its mark
        startSegments();
        segment(g);
        item.x = item.x1[1], item.y = item.y1[1], item.z = item.z1[1];
        return true;
    case 2:
        // Tested on the raw bits, before any conversion to a number.
        if (Raw4(page, g) == kIndefinite)
            return false;
        startSegments();
        segment(g);
        return true;
    case 3: {
        startSegments();
        // Whole segments of 24 bytes to the end of the geometry, rounded
        // halves to even as the count always was.
        const double n = std::nearbyint((static_cast<double>(rec.geomEnd) - static_cast<double>(g)) / 24.0);
        // With 50 bytes of geometry 50 / 24 is about 2.08, so two segments are read and the 2
        // bytes left over are ignored.
        for (int32_t k = 0; k < static_cast<int32_t>(n); ++k)
            segment(g + 24 * static_cast<size_t>(k));
        return true;
    }
    case 4: {
        item.x = single(g), item.y = single(g + 4), item.z = single(g + 8);
        item.style = 0;
        AnalyzeBlockPart(in, page, rec, 47, item.blockName, item.own);
        item.blockName = PrgRest::TrimCommandText(item.blockName, m_Index);
        return true;
    }
    case 5:
    case 6: {
        startSegments();
        // For ellipses and texts this segment is the stored box; Draw passes its two corners to
        // the painters.
        segment(g);
        std::array<std::array<float, 4>, 7> p{};
        std::array<int16_t, 7> at{};
        // DiabasmaXYZ counts positions from 1 while P counts from 0, hence the extra 1.
        int16_t cn = static_cast<int16_t>(rec.P + 1 + 34); // from the 1-based "["
        in.Store2().DiabasmaXYZ(page, cn, 12, at[0], at[1], at[2], at[3], at[4], at[5], at[6], p[0].data(),
                                p[1].data(), p[2].data(), p[3].data(), p[4].data(), p[5].data(), p[6].data(),
                                rec.kind == 6 ? 1 : 0);
        defPts_ = p;
        if (rec.kind == 5) {
            item.x = p[0][1], item.y = p[0][2], item.z = single(g + 8);
            item.aR = p[1][1], item.bR = p[1][2];
            std::string unused;
            AnalyzeBlockPart(in, page, rec, 95, unused, item.own);
            return true;
        }
        // The part behind the text moves with its length: for T = 10 the text fills body bytes
        // 132..141 and the part starts at 143, which AnalyzeBlockPart reads with a shift of 96.
        const size_t T = Word(page, rec.P + 130);
        rawText_ = Bytes(page, rec.P + 132, T);
        std::string field;
        AnalyzeBlockPart(in, page, rec, 133 + T, field, item.own);
        // In a text record the name field carries the font number in its first two bytes, low byte
        // first. Without the casts to uint8_t a byte of 128 or more could be sign-extended and
        // spoil the high byte.
        const int16_t font = static_cast<int16_t>(static_cast<uint8_t>(field[0]) |
                                                  (static_cast<uint8_t>(field[1]) << 8));
        item.text = in.Store2().GetKeloText(rawText_, font);
        item.text.FontNumber_t = font;
        item.x = p[0][1], item.y = p[0][2], item.z = p[0][3];
        std::string text = item.text.Text_t;
        int16_t fontNo = font, transformOn = 1;
        float bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, cw = p[2][1], ch = p[2][2];
        float tx = 0, ty = 0, angle = 0, width = 0;
        // Called for item.textHeight, which the extents use; the other results are locals and are
        // dropped.
        in.Store2().GetTextGeometry(text, fontNo, bx1, by1, bx2, by2, p[0][1], p[0][2], p[1][1], p[1][2], cw, ch,
                                    transformOn, item.own, tx, ty, item.textHeight, angle, width);
        return true;
    }
    case 7: {
        const int32_t n = prgSxd4::DecodeShapeRecord(page, g, item.fill, item.vx, item.vy, item.vz, item.shapeType);
        item.zOrder = item.fill.zOrder;
        return n > 0;
    }
    case 8: {
        const size_t L = Word(page, rec.P + 46);
        // The record holds a key, not coordinates: the segments come from whoever answers the
        // event.
        std::string key = Bytes(page, rec.P + 48, L);
        std::vector<float> x1, y1, z1, x2, y2, z2;
        in.Events().RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
        startSegments();
        // The shortest array decides. Sizes 4, 4, 4, 3, 4, 4 give n = 3 and thus segments 1 and 2;
        // if nothing was supplied, n is 0 and the item goes on without segments.
        const size_t n = std::min({x1.size(), y1.size(), z1.size(), x2.size(), y2.size(), z2.size()});
        for (size_t k = 1; k < n; ++k) {
            item.x1.push_back(x1[k]), item.y1.push_back(y1[k]), item.z1.push_back(z1[k]);
            item.x2.push_back(x2[k]), item.y2.push_back(y2[k]), item.z2.push_back(z2[k]);
        }
        return true;
    }
    // Data records have no geometry but still count as read, so that the XML receiver gets them.
    case 9:
        return true;
    case 10: {
        const size_t L = Word(page, rec.P + 46);
        std::vector<float> x, y, z;
        int32_t ub = 0;
        if (!ReadXplVertices(in.Parts(), Bytes(page, rec.P + 48, L), x, y, z, ub))
            return false;
        startSegments();
        // Neighbouring vertices become segments: ub = 4 gives 1-2, 2-3 and 3-4. A single vertex
        // gives none.
        for (int32_t j = 1; j + 1 <= ub && static_cast<size_t>(j + 1) < x.size(); ++j) {
            const auto a = static_cast<size_t>(j);
            item.x1.push_back(x[a]), item.y1.push_back(y[a]), item.z1.push_back(z[a]);
            item.x2.push_back(x[a + 1]), item.y2.push_back(y[a + 1]), item.z2.push_back(z[a + 1]);
        }
        return true;
    }
    default:
        return false;
    }
}
