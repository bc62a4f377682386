/*
 * Turns shapes, polylines and ellipses into binary records and reads shape records back.
 * EncodeShapeRecord and DecodeShapeRecord share one byte layout, so a change to a field must be
 * made in both; the page writer, the recorder's codec and the shape copies all go through this
 * pair. A copy first writes its status bytes to the builder, then its moved geometry, and an
 * extended polyline keeps its coordinates in a separate store under a new key. The matrix
 * functions serve the 36-byte strings that also open a vector pattern. Conversion settings and the
 * geometry library come from the instance klIndex names.
 */
#include "control/store/prgSxd4_shapes.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/store/PrgRest_store.h"
#include "control/store/SxdCommandCalls.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The record builder takes at most this many characters.
constexpr size_t kBuilderChars = 31999;
// 24 bytes of extents, 1 of fill type, 2 + 2 of colours, five 4-byte integers and 2 for L make 51.
// The decoder needs this much before it can read n and L at all.
constexpr size_t kHeadBytes = 51; // extents, fill, types, n and L in front of the pattern

// A missing element reads as 0, so y or z arrays shorter than x are encoded with zeros instead of
// being read past their end.
float At(const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : 0.0f; }
size_t ShapeUpperBound(const std::vector<float>& v) { return v.empty() ? 0 : v.size() - 1; }
std::string ShapeByte(int32_t v) { return std::string(1, static_cast<char>(static_cast<uint8_t>(v & 0xFF))); }

// The caller supplies the fallback object, so the returned reference is good only while the
// caller's local lives.
cGeomLib& ShapeGeomOf(int32_t klIndex, cGeomLib& local)
{
    cGeomLib* g = prgGlobals::PartsOf(klIndex).GeomLib;
    return g ? *g : local;
}

// The IEEE bytes of v(1..n), low byte first, whatever the MBF switch.
std::string Run(const std::vector<float>& v, size_t n)
{
    std::string out(4 * n, '\0');
    for (size_t i = 1; i <= n; ++i) {
        const float value = At(v, i);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        for (size_t b = 0; b < 4; ++b)
            out[4 * (i - 1) + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
    return out;
}

// The value is put together from single bytes, so neither the alignment of p nor the byte order of
// the machine matters. It reverses what Run writes.
float ReadIeee(const uint8_t* p)
{
    const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

int16_t ReadInt16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

// The high 16-bit word comes first, but each word has its low byte first: the bytes 1, 0, 2, 0
// give 1 * 65536 + 2 = 65538. This has to match LongToBin4HiFirst on the encoding side.
int32_t ReadHiFirst(const uint8_t* p)
{
    const uint32_t high = static_cast<uint32_t>(p[0] | (p[1] << 8));
    const uint32_t low = static_cast<uint32_t>(p[2] | (p[3] << 8));
    return static_cast<int32_t>((high << 16) | low);
}

bool AtIdentity(const LibMath::Matrix& m, int32_t i, int32_t j)
{
    return std::fabs(m(i, j) - (i == j ? 1.0f : 0.0f)) < 0.0001f;
}

LibMath::Matrix ShapeIdentity3()
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

} // namespace

namespace prgSxd4 {

// ---- Shape record ------------------------------------------------------------------------

std::string EncodeShapeRecord(const KeloFill_t& fill, const std::vector<float>& x, const std::vector<float>& y,
                              const std::vector<float>& z, int32_t shapeType, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // The length of x alone sets n; y and z are filled up with zeros or cut to it.
    const size_t n = ShapeUpperBound(x);
    if (n < 1)
        return {};
    // L is stored in a signed 16-bit field, hence the bound of 32767. With an empty pattern the
    // builder limit admits 2664 vertices: 27 + 12 * 2664 = 31995, while one more gives 32007 and
    // an empty result.
    const size_t L = fill.sPattern.size();
    // Refused whole rather than stored with runs missing.
    if (L > 32767 || 27 + L + 12 * n > kBuilderChars)
        return {};
    const LibMath::Settings& s = parts.Conversion();

    std::string body;
    body.reserve(29 + L + 12 * n);
    // From here the order and width of the fields are what DecodeShapeRecord reads at fixed
    // distances: fill type at 0, colours at 1 and 3, then 5, 9, 13, 17 and 21 for the long values,
    // L at 25 and the pattern at 27.
    body += ShapeByte(fill.iType);
    body += LibMath::IntToBin2(fill.iInForeColor);
    body += LibMath::IntToBin2(fill.iInBackColor);
    body += LibMath::LongToBin4HiFirst(fill.lHatchIndex);
    body += LibMath::LongToBin4HiFirst(fill.zOrder);
    body += LibMath::LongToBin4HiFirst(fill.lFlags);
    body += LibMath::LongToBin4HiFirst(shapeType);
    body += LibMath::LongToBin4HiFirst(static_cast<int32_t>(n));
    body += LibMath::IntToBin2(static_cast<int16_t>(L));
    body += fill.sPattern;
    body += Run(x, n);
    body += Run(y, n);
    body += Run(z, n);

    // An anchor (fill type 7) is not part of the outline's extents.
    const size_t m = fill.iType == ExVector_f ? n - 1 : n;
    // Starting from vertex 1 keeps the extents meaningful when the loop does not run, as for a
    // lone vertex with fill type 7, where m is 0.
    float minX = At(x, 1), maxX = minX, minY = At(y, 1), maxY = minY, minZ = At(z, 1), maxZ = minZ;
    for (size_t i = 1; i <= m; ++i) {
        PrgRest::UpdateMinMax(At(x, i), maxX, minX);
        PrgRest::UpdateMinMax(At(y, i), maxY, minY);
        PrgRest::UpdateMinMax(At(z, i), maxZ, minZ);
    }
    return LibMath::PackSingles6(s, minX, minY, minZ, maxX, maxY, maxZ) + body + std::string(2, '\0');
}

int32_t DecodeShapeRecord(std::span<const uint8_t> page, size_t offset, KeloFill_t& fill, std::vector<float>& x,
                          std::vector<float>& y, std::vector<float>& z, int32_t& shapeType)
{
    // The offset is tested first because page.size() - offset is unsigned and would wrap to a huge
    // number for an offset behind the end.
    if (offset > page.size() || page.size() - offset < kHeadBytes)
        return 0;
    // The 24 bytes of extents are skipped and not handed back; ReadShapeExtents is the function
    // that decodes such a prefix.
    const uint8_t* p = page.data() + offset + 24;
    const int32_t n = ReadHiFirst(p + 21);
    // A negative 16-bit length becomes a value above 32767 through the unsigned cast, so the next
    // test refuses it.
    const auto L = static_cast<uint16_t>(ReadInt16(p + 25));
    if (n < 0 || L > 32767)
        return 0;
    // Head, pattern, three runs and the two closing zeros: n = 3 with L = 0 needs 51 + 36 + 2 = 89
    // bytes. No output is touched until this has been checked. A complete record with n = 0
    // passes, sets the outputs and still returns 0.
    const size_t need = kHeadBytes + L + 12 * static_cast<size_t>(n) + 2;
    if (static_cast<size_t>(n) > page.size() || page.size() - offset < need)
        return 0;
    fill.iType = p[0];
    fill.iInForeColor = ReadInt16(p + 1);
    fill.iInBackColor = ReadInt16(p + 3);
    fill.lHatchIndex = ReadHiFirst(p + 5);
    fill.zOrder = ReadHiFirst(p + 9);
    fill.lFlags = ReadHiFirst(p + 13);
    shapeType = ReadHiFirst(p + 17);
    fill.sPattern.assign(reinterpret_cast<const char*>(p + 27), L);
    const auto count = static_cast<size_t>(n);
    x.assign(count + 1, 0.0f);
    y.assign(count + 1, 0.0f);
    z.assign(count + 1, 0.0f);
    // The runs follow one another whole, not point by point. For n = 3, x starts at byte 0, y at
    // byte 12 and z at byte 24.
    const uint8_t* runs = p + 27 + L;
    for (size_t i = 1; i <= count; ++i) {
        x[i] = ReadIeee(runs + 4 * (i - 1));
        y[i] = ReadIeee(runs + 4 * (count + i - 1));
        z[i] = ReadIeee(runs + 4 * (2 * count + i - 1));
    }
    return n;
}

bool PutShapeRecordInPage(std::span<uint8_t> page, size_t offset, const KeloFill_t& fill, const std::vector<float>& x,
                          const std::vector<float>& y, const std::vector<float>& z, int32_t shapeType,
                          int32_t klIndex)
{
    // The record is encoded completely before the page is touched, so a refusal leaves the page as
    // it was. Bytes behind the record are not shifted; exactly the record's own length is
    // overwritten.
    const std::string record = EncodeShapeRecord(fill, x, y, z, shapeType, klIndex);
    if (record.empty() || offset > page.size() || page.size() - offset < record.size())
        return false;
    std::memcpy(page.data() + offset, record.data(), record.size());
    return true;
}

int32_t DecodeRecordedShape(std::string_view s, KeloEngine::RecordedShape& out, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const LibMath::Settings& st = parts.Conversion();
    if (s.size() <= 25)
        return 0;
    // The trailer is cut off before decoding, so a record that announces too many vertices fails
    // instead of taking trailer bytes as coordinates.
    const std::span<const uint8_t> record(reinterpret_cast<const uint8_t*>(s.data()), s.size() - 25);
    // Decoding goes into a local shape that is moved to out at the very end, which is what keeps
    // out unchanged on failure.
    KeloEngine::RecordedShape shape;
    const int32_t n = DecodeShapeRecord(record, 0, shape.fill, shape.x, shape.y, shape.z, shape.shapeType);
    if (n == 0)
        return 0;
    // The 25 bytes are four reals (16), the border colour (2), the border width (4), the border
    // style (2) and the selection byte (1), which means selected only when it is exactly 1.
    const std::string_view trailer = s.substr(s.size() - 25);
    for (size_t i = 0; i < 4; ++i)
        shape.reals[i] = LibMath::Bin4ToSingle(st, trailer.substr(4 * i, 4));
    shape.borderColour = LibMath::Bin2ToInt(trailer.substr(16, 2));
    shape.borderWidth = LibMath::Bin4HiFirstToLong(trailer.substr(18, 4));
    shape.borderStyle = LibMath::Bin2ToInt(trailer.substr(22, 2));
    shape.selected = static_cast<uint8_t>(trailer[24]) == 1;
    out = std::move(shape);
    return n;
}

bool ReadShapeExtents(const std::string& s, std::string& rest, float extents[6], int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // At least one byte must follow the 24 of extents. The extents array is left alone on failure.
    if (s.size() < 25) {
        rest.clear();
        return false;
    }
    const LibMath::Settings& st = parts.Conversion();
    for (size_t i = 0; i < 6; ++i)
        extents[i] = LibMath::Bin4ToSingle(st, std::string_view(s).substr(4 * i, 4));
    rest = s.substr(24);
    return true;
}

// Puts the prefix in front that ReadShapeExtents takes off. The round trip needs a non-empty s,
// since 24 bytes alone are refused there.
std::string AddShapeExtents(const std::string& s, const float extents[6], int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    return LibMath::PackSingles6(parts.Conversion(), extents[0], extents[1], extents[2], extents[3],
                                 extents[4], extents[5]) +
           s;
}

bool SplitXYZWithExtents(int32_t& n, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z,
                         const std::vector<float>& xyz, float& minX, float& minY, float& minZ, float& maxX,
                         float& maxY, float& maxZ)
{
    const size_t u = ShapeUpperBound(xyz);
    if (u == 0)
        return false;
    // An incomplete last point is rounded: 8 values give 8 / 3, so 3 points with the last z read
    // as 0, while 7 values give 2 points and the seventh is dropped. A single value rounds to n =
    // 0 and still answers True, with all extents 0.
    n = static_cast<int32_t>(std::nearbyint(static_cast<double>(u) / 3.0));
    const auto count = static_cast<size_t>(n);
    x.assign(count + 1, 0.0f);
    y.assign(count + 1, 0.0f);
    z.assign(count + 1, 0.0f);
    for (size_t j = 1; j <= count; ++j) {
        x[j] = At(xyz, 3 * j - 2);
        y[j] = At(xyz, 3 * j - 1);
        z[j] = At(xyz, 3 * j);
    }
    minX = maxX = At(x, 1);
    minY = maxY = At(y, 1);
    minZ = maxZ = At(z, 1);
    for (size_t j = 1; j <= count; ++j) {
        PrgRest::UpdateMinMax(x[j], maxX, minX);
        PrgRest::UpdateMinMax(y[j], maxY, minY);
        PrgRest::UpdateMinMax(z[j], maxZ, minZ);
    }
    return true;
}

// ---- Record copies --------------------------------------------------------------------------

bool OffsetVertexArrays(std::vector<float>& x, std::vector<float>& y, float dx, float dy)
{
    // The lengths are checked before the first addition, so a refusal never leaves the arrays half
    // moved. z has no part in the move.
    const size_t n = ShapeUpperBound(x);
    if (n < 2 || ShapeUpperBound(y) < n)
        return false;
    for (size_t i = 1; i <= n; ++i) {
        x[i] += dx;
        y[i] += dy;
    }
    return true;
}

std::string NewXPolylineKey(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const double timer = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    // The GUID as the API's NewGUIDString(True, True) gives it: 32 digits.
    QString guid = win32::GuidString(win32::NewGuid());
    // The first and last characters are the braces around the GUID; with the hyphens gone too, 32
    // digits remain. The eight bytes of the time in front are binary and may include zeros, so the
    // key has to be handled by its length, not as a C string.
    guid = guid.mid(1, guid.size() - 2).remove('-');
    return "XPL" + LibMath::DoubleToBin8(parts.Conversion(), timer) + guid.toStdString();
}

bool XPolylineKeyAt(std::string_view body, size_t& at, size_t& length)
{
    // The kind is the fifth byte StartCopy writes. Index 45 follows from 5 status and kind bytes,
    // 16 bytes of set and 24 of extents, so it holds only for a set of that length.
    constexpr size_t kindAt = 4, keyAt = 45;
    constexpr uint8_t xplKind = 10;
    if (body.size() < keyAt + 2 || static_cast<uint8_t>(body[kindAt]) != xplKind)
        return false;
    const size_t n = static_cast<uint8_t>(body[keyAt]) | static_cast<uint8_t>(body[keyAt + 1]) << 8;
    // A key of 43 bytes needs a body of at least 45 + 2 + 43 = 90 bytes. The text itself starts at
    // index at + 2, because at names the length field.
    if (keyAt + 2 + n > body.size())
        return false;
    at = keyAt;
    length = n;
    return true;
}

QByteArray CoordinatesBytes(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
{
    // Unlike the runs of a shape record, index 0 is stored too. For n = 3 each array takes 16
    // bytes, so x starts at 0, y at 16 and z at 32, 48 bytes in all.
    const size_t n = ShapeUpperBound(x);
    QByteArray bytes(static_cast<qsizetype>(12 * (n + 1)), '\0');
    char* out = bytes.data();
    const std::vector<float>* arrays[3] = {&x, &y, &z};
    for (const std::vector<float>* a : arrays)
        for (size_t i = 0; i <= n; ++i) {
            const float v = At(*a, i);
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            for (int b = 0; b < 4; ++b)
                *out++ = static_cast<char>((bits >> (8 * b)) & 0xFF);
        }
    return bytes;
}

namespace {

// Status bytes, kind and set of a copy; a copy made outside the
// property job is selected and its source is no longer.
void StartCopy(cAddString& builder, const std::string& set, int16_t kind, int32_t sourcePos, std::span<uint8_t> page,
               int16_t& pageChanged, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    const bool setProperty = dim && dim->SetProperty;
    builder.BeginAdd();
    builder.AddString(std::string("\x01\x01", 2) + ShapeByte(setProperty ? 0 : 1) + ShapeByte(1) + ShapeByte(kind) + set);
    // sourcePos is 1-based, so position 1 is page[0]. By the time a bad position raises the error,
    // the builder has already taken the opening bytes. pageChanged is only ever set to 1 here, so
    // a caller can gather it over several copies.
    if (!setProperty) {
        if (sourcePos < 1 || static_cast<size_t>(sourcePos) > page.size())
            throw rt::Error(9, "copy: source position outside the page");
        page[static_cast<size_t>(sourcePos) - 1] = 0;
        pageChanged = 1;
    }
}

} // namespace

bool MakeShapeRecordFromArrays(cAddString& builder, const std::string& set, int16_t kind, int32_t sourcePos,
                               std::span<uint8_t> page, float dx, float dy, int16_t& pageChanged,
                               const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                               const KeloFill_t& fill, int32_t shapeType, int32_t klIndex)
{
    // The move works on copies, because the caller's arrays still describe the source shape.
    std::vector<float> cx = x, cy = y, cz = z;
    StartCopy(builder, set, kind, sourcePos, page, pageChanged, klIndex);
    // A single vertex is too short for OffsetVertexArrays: its record is still added, unmoved, and
    // the answer is False. An empty encoding also gives False, but then the builder holds only
    // what StartCopy wrote.
    const bool moved = OffsetVertexArrays(cx, cy, dx, dy);
    const std::string shape = EncodeShapeRecord(fill, cx, cy, cz, shapeType, klIndex);
    if (shape.empty())
        return false;
    builder.AddString(shape);
    return moved;
}

bool MakeXPolylineRecord(cAddString& builder, const std::string& set, int16_t kind, int32_t sourcePos,
                         std::span<uint8_t> page, float dx, float dy, int16_t& pageChanged,
                         const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                         int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    std::vector<float> cx = x, cy = y, cz = z;
    StartCopy(builder, set, kind, sourcePos, page, pageChanged, klIndex);
    // The answer is not used: arrays that are too short to move are recorded where they are.
    // Extents and stored coordinates both come from the arrays after this step, so the two agree.
    OffsetVertexArrays(cx, cy, dx, dy);
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    PrgRest::GetArraysExtents(cx, cy, cz, minX, minY, minZ, maxX, maxY, maxZ);
    builder.AddString(LibMath::PackSingles6(parts.Conversion(), minX, minY, minZ, maxX, maxY, maxZ));
    // The same key goes into the record and names the store entry, which is how the coordinates
    // are found again. A new key for each copy keeps it from sharing an entry with its source.
    const std::string key = NewXPolylineKey(klIndex);
    builder.AddString(LibMath::IntToBin2(static_cast<int16_t>(key.size())) + key);
    cMemStream* coords = parts.CoordinatesMem;
    // The record is already in the builder at this point, so False tells only that the coordinates
    // were not stored.
    return coords && coords->PushNewData(key, rt::Variant(CoordinatesBytes(cx, cy, cz)));
}

void MakeEllipseRecord(cAddString& builder, const std::string& set, int16_t kind, int16_t telch, int32_t dim3,
                       int32_t transformFlag, const std::vector<float>& a, const std::vector<float>& p1,
                       const std::vector<float>& p2, const std::vector<float>& p3, const std::vector<float>& p4,
                       LibMath::Matrix& matrix, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    SxdCommandCalls& kelo = NeedPart(parts.ModKelo);
    const LibMath::Settings& s = parts.Conversion();
    builder.BeginAdd();
    // The explicit length 4 is needed because the third byte, the selection, is 0 and would
    // otherwise end the literal.
    builder.AddString(std::string("\x01\x01\x00\x01", 4) + ShapeByte(kind) + set);
    // Three groups of six reals follow: a, then p1 with p2, then p3 with p4. At makes them 1-based
    // and reads missing values as 0.
    builder.AddString(LibMath::PackSingles6(s, At(a, 1), At(a, 2), At(a, 3), At(a, 4), At(a, 5), At(a, 6)));
    builder.AddString(LibMath::PackSingles6(s, At(p1, 1), At(p1, 2), At(p1, 3), At(p2, 1), At(p2, 2), At(p2, 3)));
    builder.AddString(LibMath::PackSingles6(s, At(p3, 1), At(p3, 2), At(p3, 3), At(p4, 1), At(p4, 2), At(p4, 3)));
    builder.AddString(kelo.sBinaryTrans(static_cast<int16_t>(dim3), static_cast<int16_t>(transformFlag), telch,
                                         matrix, "        "));
}

void MakeBlockInsertRecord(cAddString& builder, const std::string& set, int16_t kind, int16_t telch, int32_t dim3,
                           int32_t transformFlag, float dx, float dy, const float* seg, const float* p1,
                           const float* p2, const float* p3, const float* p4, LibMath::Matrix& matrix,
                           int32_t klIndex)
{
    // The radii are lengths: they stay as they are.
    const std::vector<float> a{0, seg[1] + dx, seg[2] + dy, seg[3], seg[4] + dx, seg[5] + dy, seg[6]};
    // The pointers are read from index 1, so seg must hold 7 floats and each point 4. The leading
    // 0 fills index 0 for MakeEllipseRecord, and z is passed on unmoved.
    const auto moved = [dx, dy](const float* p) { return std::vector<float>{0, p[1] + dx, p[2] + dy, p[3]}; };
    MakeEllipseRecord(builder, set, kind, telch, dim3, transformFlag, a, moved(p1), {0, p2[1], p2[2], p2[3]},
                      moved(p3), moved(p4), matrix, klIndex);
}

// ---- Matrices ---------------------------------------------------------------------------------

std::string MatrixToBinaryString(LibMath::Matrix& m, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3)
        m = ShapeIdentity3();
    int32_t atIdentity = 0;
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            atIdentity += AtIdentity(m, i, j) ? 1 : 0;
    // All nine elements must be within the tolerance. With one at 1.001 the others keep their
    // small deviations and are packed as they are.
    if (atIdentity == 9)
        LibMath::MatIdentity(m);
    const LibMath::Settings& s = parts.Conversion();
    std::string out;
    for (int32_t i = 1; i <= 3; ++i)
        out += LibMath::PackSingles3(s, m(i, 1), m(i, 2), m(i, 3));
    return out;
}

bool BinaryStringToMatrix(std::string_view s, LibMath::Matrix& m, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    m = ShapeIdentity3();
    if (s.size() != 36)
        return false;
    const LibMath::Settings& st = parts.Conversion();
    int32_t atIdentity = 0;
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j) {
            // Element (2, 3) is read at byte 12 + 8 = 20. Values near the identity are kept in m
            // as read, even when the answer is False.
            m(i, j) = LibMath::Bin4ToSingle(st, s.substr(static_cast<size_t>(12 * (i - 1) + 4 * (j - 1)), 4));
            atIdentity += AtIdentity(m, i, j) ? 1 : 0;
        }
    return atIdentity != 9;
}

bool MatrixIsTransform(const LibMath::Matrix& m)
{
    if (m.Empty() || m.RowsUpper() != m.ColsUpper())
        return false;
    for (int32_t i = 1; i <= m.RowsUpper(); ++i)
        for (int32_t j = 1; j <= m.ColsUpper(); ++j)
            if (!AtIdentity(m, i, j))
                return true;
    return false;
}

bool MakeRotationScaleMatrix(float angle, float scale, LibMath::Matrix& m, int32_t klIndex)
{
    m = ShapeIdentity3();
    cGeomLib local;
    cGeomLib& geom = ShapeGeomOf(klIndex, local);
    LibMath::Matrix r(3, 3), sc(3, 3);
    int16_t rotated = 0, scaled = 0;
    int32_t aux = 0;
    // Both flags start at 0, so a step that is not called counts as not done, and so does one for
    // which the geometry call leaves its flag at 0.
    if (angle != 0)
        geom.RotateMatrix(angle, 0, 0, rotated, r, aux);
    if (scale != 1.0f)
        geom.ScaleMatrix(scale, scale, 0, 0, scaled, sc, aux);
    if (rotated != 0 && scaled != 0) {
        int16_t u = 0;
        // The product is fetched from the same geometry object in a second call, so nothing else
        // may multiply with that object between the two. The rotation stands on the left and is
        // therefore applied first to row vectors.
        geom.MultiplyMatrices(r, sc, u);
        geom.GetProductMatrix(m, u);
        return true;
    }
    if (rotated != 0) {
        m = r;
        return true;
    }
    if (scaled != 0) {
        m = sc;
        return true;
    }
    return false;
}

bool TransformVertexArrays(std::vector<float>& x, std::vector<float>& y, const LibMath::Matrix& m)
{
    const size_t n = ShapeUpperBound(x);
    // The third row carries the shift for [x y 1], hence three rows; two columns are enough
    // because only x and y are produced.
    if (n < 2 || ShapeUpperBound(y) < n || m.RowsUpper() < 3 || m.ColsUpper() < 2)
        return false;
    for (size_t i = 1; i <= n; ++i)
        LibMath::TransformPoint(x[i], y[i], m);
    return true;
}

int32_t DecodeVectorPattern(std::string_view pattern, std::vector<int32_t>& px, std::vector<int32_t>& py,
                            int32_t& stepX, int32_t& stepY, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (pattern.size() <= 36)
        return 0;
    LibMath::Matrix m;
    const bool transform = BinaryStringToMatrix(pattern.substr(0, 36), m, klIndex);
    const std::string_view rest = pattern.substr(36);
    if (rest.size() <= 8)
        return 0;
    const LibMath::Settings& s = parts.Conversion();
    // The steps are set before the points are checked, so they can have changed even when 0 is
    // returned.
    stepX = DistToPixelsX(LibMath::Bin4ToSingle(s, rest.substr(0, 4)), klIndex);
    stepY = DistToPixelsY(LibMath::Bin4ToSingle(s, rest.substr(4, 4)), klIndex);
    const std::string_view points = rest.substr(8);
    const auto count = static_cast<int32_t>(std::nearbyint(static_cast<double>(points.size()) / 8.0));
    // Two points make a segment, so an odd count is refused. The last test catches rounding up: 30
    // bytes give 3.75, rounded to 4, but 4 points need 32 bytes.
    if (count == 0 || count % 2 != 0 || static_cast<size_t>(count) * 8 > points.size())
        return 0;
    std::vector<float> x(static_cast<size_t>(count) + 1, 0.0f), y(static_cast<size_t>(count) + 1, 0.0f);
    float minX = 0, minY = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const auto at = static_cast<size_t>(8 * (i - 1));
        x[static_cast<size_t>(i)] = LibMath::Bin4ToSingle(s, points.substr(at, 4));
        y[static_cast<size_t>(i)] = LibMath::Bin4ToSingle(s, points.substr(at + 4, 4));
        if (i == 1 || x[static_cast<size_t>(i)] < minX)
            minX = x[static_cast<size_t>(i)];
        if (i == 1 || y[static_cast<size_t>(i)] < minY)
            minY = y[static_cast<size_t>(i)];
    }
    cModSxd* sxd = parts.ModSxd;
    px.assign(static_cast<size_t>(count) + 1, 0);
    py.assign(static_cast<size_t>(count) + 1, 0);
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
        // The points are shifted to begin at 0 before the transform, so the pattern turns and
        // scales about its own minimum corner: x values 5 and 8 enter the transform as 0 and 3.
        float vx = x[i] - minX, vy = y[i] - minY;
        if (transform)
            LibMath::TransformPoint(vx, vy, m);
        // Without this part the pixel arrays stay at 0, yet the count is still returned.
        if (sxd)
            sxd->Links().SxdLngPoint(vx, vy, px[i], py[i]);
    }
    return count;
}

bool FitTextShape(std::vector<float>& x, std::vector<float>& y, const KeloFill_t& fill, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    if (ShapeUpperBound(x) < 4 || ShapeUpperBound(y) < 4)
        return false;
    cModSxd* sxd = &NeedPart(parts.ModSxd);
    std::string text, fontName;
    int32_t charSet = 0, weight = 0;
    int16_t italic = 0, underline = 0, strikeOut = 0;
    sxd->Links().GetPatternStringTextData(fill.sPattern, text, fontName, charSet, weight, italic, underline,
                                          strikeOut);
    if (text.empty())
        return false;
    const int16_t bold = weight == 800 ? int16_t(-1) : int16_t(0);
    std::string longest;
    int32_t lines = 1;
    GetLongestLine(text, longest, lines);
    cGeomLib local;
    cGeomLib& geom = ShapeGeomOf(klIndex, local);
    float side = 0;
    geom.Distance(x[1], y[1], x[2], y[2], side);
    // The edge from vertex 1 to 2 spans all lines of the text: a length of 30 with 3 lines gives a
    // line height of 10. The lower bound of 1 keeps a line count of 0 from dividing by zero.
    const float h = side / static_cast<float>(std::max(lines, 1));
    float a = 0;
    // The direction has to be taken before vertex 4 is overwritten below.
    geom.AngleOfPoint(x[4], y[4], x[1], y[1], a);
    float w = 0, textHeight = 0;
    sxd->Links().MeasureTextVectors(longest, fontName, h, bold, italic, w, textHeight);
    // Vertices 4 and 3 are set from 1 and 2 with the same width and angle, so the box ends as a
    // parallelogram on its first edge. Vertices beyond the fourth are not touched.
    geom.PolarPoint(x[1], y[1], w, a, x[4], y[4]);
    geom.PolarPoint(x[2], y[2], w, a, x[3], y[3]);
    return true;
}

} // namespace prgSxd4

// ---- The shape codec of the recorder ---------------------------------------------------------------

std::string KeloEngineShapes::EncodeShapeRecord(const KeloFill_t& fill, const std::vector<float>& x,
                                                const std::vector<float>& y, const std::vector<float>& z,
                                                int32_t shapeType)
{
    // The qualified name is needed: inside the class, the plain name would find this member, which
    // takes no instance index.
    return prgSxd4::EncodeShapeRecord(fill, x, y, z, shapeType, klIndex);
}

int32_t KeloEngineShapes::DecodeRecordedShape(std::string_view packed, RecordedShape& out)
{
    // The member klIndex selects the instance, so it has to be set before the recorder uses this
    // codec.
    return prgSxd4::DecodeRecordedShape(packed, out, klIndex);
}
