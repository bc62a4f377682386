// The entity writers of the record store: records built in the builder,
// committed, pushed on the undo ring and drawn at once when the control
// redraws automatically.
#include "control/store/cModSxd.h"

#include "control/common/BlockNames.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/cModEvents.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/PrgRest_store.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_store.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/common/StoreLimits.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// A transform a record keeps: every element of its 3 x 3 part storable.
// A scale or angle that is not a number (or one too large) would put its
// item beyond every view and every extent.
bool StorableTransform(int16_t transformFlag, const LibMath::Matrix& m)
{
    // A flag of 0 skips the check, whatever the matrix holds. A matrix with fewer than three rows
    // or columns passes too, because the loop below would read outside it; WriteSxdText puts an
    // identity in place of such a one.
    if (transformFlag == 0 || m.RowsUpper() < 3 || m.ColsUpper() < 3)
        return true;
    // Indices run from 1 to 3, and each element is tested as a float, the type CoordinateStorable
    // is given for the coordinates as well.
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            if (!CoordinateStorable(static_cast<float>(m(r, c))))
                return false;
    return true;
}

// Elements 1..n of a list, as the writers read them.
bool StorableList(const std::vector<float>& v)
{
    // Element 0 is padding and is not tested, so a value there that cannot be stored does no harm.
    // An empty list passes, since begin() + 1 would be invalid on it; the callers refuse it
    // afterwards by its count of 0.
    return v.empty() || std::all_of(v.begin() + 1, v.end(), [](float x) { return CoordinateStorable(x); });
}

// The immediate drawing of an item just stored: one that cannot be mapped at
// the current zoom (the pixel arithmetic overflows, error 6) is not drawn;
// it shows at a zoom that can map it.
template <class F> void DrawIfMappable(F&& draw)
{
    // Some callers draw segment by segment before the record is committed. Swallowing error 6 here
    // lets the remaining segments be drawn and the record still be written; any other error leaves
    // the writer.
    try {
        draw();
    } catch (const rt::Error& e) {
        if (e.Number() != 6)
            throw;
    }
}

// Polylines from arrays are packed into one record up to this many
// segments; longer ones keep their points in the \COORDINATES store.
constexpr size_t kMaxSegments = 1200;

// Only the low eight bits are kept: 256 becomes 0 and -1 becomes 255.
std::string Byte(int32_t v) { return std::string(1, static_cast<char>(static_cast<uint8_t>(v & 0xFF))); }

// The lists are read from index 1, so the highest index is also the count of values: five elements
// hold four. An empty list and one holding only the padding both give 0, without the wrap of
// size() - 1 on an unsigned zero.
size_t UpperBound(const std::vector<float>& v) { return v.empty() ? 0 : v.size() - 1; }

// Keeps the vertices 1..n of the three coordinate arrays.
void KeepVertices(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, size_t n)
{
    // One element more than n, because index 0 stays as padding. The callers lower n first and
    // then cut the arrays to it, so the three sizes and n must keep agreeing.
    x.resize(n + 1);
    y.resize(n + 1);
    z.resize(n + 1);
}

// Sets a flag of the run-time state for a drawing step and clears it
// when the step ends, however it ends.
class FlagGuard {
public:
    // A null flag is accepted, which lets callers pass the result of DrawingToHdc without testing
    // for a missing cKeloDim.
    FlagGuard(bool* flag, bool value) : flag_(flag)
    {
        if (flag_)
            *flag_ = value;
    }
    ~FlagGuard()
    {
        // The flag goes to false, not back to its earlier value. With two guards on one flag the
        // inner one therefore ends the effect of both: once Direct_SxdLine has drawn, the guard of
        // Direct_SxdPoint has nothing left to hold. Any drawing added after an inner guard has
        // ended needs a guard of its own.
        if (flag_)
            *flag_ = false;
    }
    // A copy would clear the flag when it went out of scope, while the first guard was still meant
    // to hold it.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    // Not owned: the flag must outlive the guard.
    bool* flag_;
};

// The instance's conversion settings, read in place for every record (the
// defaults where the parts have none, as KeloParts::Conversion gives them).
const LibMath::Settings& WritersConversion(const KeloParts& parts)
{
    // Static, so that the reference returned stays valid after the call; a plain local would
    // dangle.
    static constexpr LibMath::Settings defaults{};
    return parts.Settings ? *parts.Settings : defaults;
}

// Elevation and height as plain reals, elevation in the low half: the
// head's bytes 4 to 11.
uint64_t WritersPlainLevels(float elevation, float height)
{
    // The bits are moved, not the values converted. Elevation 1 (0x3F800000) and height 2
    // (0x40000000) give 0x400000003F800000, which a little-endian store lays down as elevation
    // first, then height.
    return static_cast<uint64_t>(std::bit_cast<uint32_t>(elevation)) |
           static_cast<uint64_t>(std::bit_cast<uint32_t>(height)) << 32;
}

// The head's pieces that still fit a builder without room for all 16
// bytes, one by one.
[[gnu::noinline]] void WritersHeadPieces(cAddString& builder, uint64_t first, uint64_t second)
{
    // The two words are laid out again as the 16 bytes of the head and cut at its fields: 4 bytes
    // of pen, 8 of elevation and height, 1 of plane flag and 3 of handle.
    char own[16];
    std::memcpy(own, &first, 8);
    std::memcpy(own + 8, &second, 8);
    builder.Add4Strings({own, 4}, {own + 4, 8}, {own + 12, 1}, {own + 13, 3});
}

// WriteLines' segment where it is not plain reals written in place: in
// Microsoft Binary Format, or added as one piece when the builder cannot
// take all of it.
[[gnu::noinline]] void WritersSegment(cAddString& builder, const LibMath::Settings& conversion, float x1, float y1,
                                      float z1, float x2, float y2, float z2)
{
    // In this mode WriteLines has not asked the builder for room yet, so Grow is called here for
    // the first time. If it gives null, control falls through to the single piece below.
    if (conversion.mbfMode) {
        if (char* out = builder.Grow(24)) {
            LibMath::PackSinglesMbf(out, {x1, y1, z1, x2, y2, z2});
            return;
        }
    }
    // PackSinglesInto receives the conversion settings, so this path serves both number formats.
    // The 24 bytes go in by one AddString call, so that they are offered to the builder as a whole
    // and not value by value.
    char segment[24];
    LibMath::PackSinglesInto(conversion, segment, {x1, y1, z1, x2, y2, z2});
    builder.AddString({segment, 24});
}

// The flag that sends the redraw of a new entity to the device context.
bool* DrawingToHdc(const KeloParts& parts)
{
    cKeloDim* dim = parts.KeloDim;
    return dim ? &dim->WriteTohDC : nullptr;
}

} // namespace

// ---- Pen and head --------------------------------------------------------------------

int32_t cModSxd::NewHandleBytes(std::string& bytes)
{
    // Without an allocator the handle is 0. The number is also left in lastHandle_, from which the
    // direct writers take their return value after the commit.
    cHandle* h = parts_.Handle;
    lastHandle_ = h ? h->NewHandle() : 0;
    bytes = cHandle::sHandle(lastHandle_);
    return lastHandle_;
}

// The caller may pass true for sets only when dim is not null and sMySets holds exactly 4 bytes,
// since neither is tested again here.
inline uint32_t cModSxd::HeadPen(const cKeloDim* dim, bool sets) const
{
    // Layer, colour, width and style, byte 0 first: the host is
    // little-endian (see LibMath).
    uint32_t pen = 0;
    // A pen parked in sMySets wins over the current settings of the store. The direct writers fill
    // it in the same byte order: layer 1, colour 2, width 3 and style 4 read as 0x04030201 on
    // either branch.
    if (sets) {
        std::memcpy(&pen, dim->sMySets.data(), 4);
    } else {
        // PointFlag picks the style byte. WriteSxdLine raises it just for the head of a record
        // whose two ends coincide.
        const int16_t style = PointFlag != 0 ? PointStyle : LineStyle;
        pen = static_cast<uint32_t>(static_cast<uint8_t>(LayerNo)) |
              static_cast<uint32_t>(static_cast<uint8_t>(ColorPenIndex)) << 8 |
              static_cast<uint32_t>(static_cast<uint8_t>(WidthPen)) << 16 |
              static_cast<uint32_t>(static_cast<uint8_t>(style)) << 24;
    }
    return pen;
}

// Both ways of making a head end here, so its layout is fixed in one place. The levels come in
// already converted to the number format of the drawing.
inline void cModSxd::AddHead(cAddString& builder, uint32_t pen, uint64_t levels, int32_t handle)
{
    const auto u = static_cast<uint32_t>(handle);
    // The plane flag takes the lowest byte and the handle follows with its high byte first. Plane
    // 0 and handle 0x012345 give 0x45230100, stored as 00 01 23 45. Three bytes hold the handle,
    // so bits above the 24th are not stored.
    const uint32_t tail = static_cast<uint32_t>(static_cast<uint8_t>(PlaneFlag)) | (u >> 16 & 0xFF) << 8 |
                          (u >> 8 & 0xFF) << 16 | (u & 0xFF) << 24;
    // The levels are split over the two words: elevation fills the upper half of the first, behind
    // the pen, and height the lower half of the second, ahead of the tail.
    const uint64_t first = pen | levels << 32, second = levels >> 32 | static_cast<uint64_t>(tail) << 32;
    if (char* out = builder.Grow(16)) {
        std::memcpy(out, &first, 8);
        std::memcpy(out + 8, &second, 8);
        return;
    }
    WritersHeadPieces(builder, first, second);
}

void cModSxd::AddInObjColorAndLayer(cAddString& builder)
{
    // Pen, elevation and height, plane flag, handle: 16 bytes, composed in
    // registers and written in place with two stores. This runs for every
    // record written: its commonest case (plain reals, a handle from the
    // allocator's quick way) makes no call; every other takes the general
    // way, which writes the same bytes.
    cHandle* h = parts_.Handle;
    int32_t handle = 0;
    // QuickHandle is asked last on purpose of order: with no allocator or in Microsoft Binary
    // Format it is not called, and AddHeadGeneral alone takes the handle for this record.
    if (!h || WritersConversion(parts_).mbfMode || !h->QuickHandle(handle)) {
        AddHeadGeneral(builder);
        return;
    }
    // Set before the head is written, because the direct writers return lastHandle_ once the
    // record is committed.
    lastHandle_ = handle;
    cKeloDim* dim = parts_.KeloDim;
    AddHead(builder, HeadPen(dim, dim && dim->sMySets.size() == 4), WritersPlainLevels(Elevation3D, Height3D),
            handle);
}

void cModSxd::AddHeadGeneral(cAddString& builder)
{
    cKeloDim* dim = parts_.KeloDim;
    // The length test keeps HeadPen from copying 4 bytes out of a shorter string. When sMySets is
    // empty, the usual state between direct calls, the pen comes from the store's own fields.
    const bool sets = dim && dim->sMySets.size() == 4;
    cHandle* h = parts_.Handle;
    lastHandle_ = h ? h->NewHandle() : 0;
    const uint32_t pen = HeadPen(dim, sets);
    uint64_t levels = 0; // elevation, then height
    if (WritersConversion(parts_).mbfMode) {
        // The converted pair is 8 bytes long, as the plain one is, so it can travel in the same
        // word and AddHead need not know which format it carries.
        char mbf[8];
        LibMath::PackSinglesMbf(mbf, {Elevation3D, Height3D});
        std::memcpy(&levels, mbf, 8);
    } else {
        levels = WritersPlainLevels(Elevation3D, Height3D);
    }
    AddHead(builder, pen, levels, lastHandle_);
}

void cModSxd::AddRecordProperties(cAddString& builder, const Props& props)
{
    // Each writer calls this after the geometry, so properties stand behind it in the record. The
    // two writers that compute the record length beforehand rely on the same order.
    prgSxd4::AddRecordProperties(builder, props, klIndex());
}

bool cModSxd::PropertiesOn()
{
    cKeloDim* dim = parts_.KeloDim;
    // Used to plan the record length: when this is false, the planned length counts no property
    // bytes at all.
    return dim && dim->Properties_On;
}

void cModSxd::PutNowUndoString(int16_t kind, const std::string& data)
{
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->PutNowUndoString(kind, data);
}

// Must run before chrS is read, as each record here starts its body with those 4 bytes. The head
// cache of Direct_SxdLine also compares exactly 4 of them.
void cModSxd::Ready()
{
    // The status bytes and marks come with the store's reset values.
    if (objpoi == 0 || chrS.size() != 4)
        ResetSxdData();
}

bool cModSxd::Commit(int16_t mode)
{
    // WriteSxdObject reads no argument; the mode reaches it through asisobj, which goes back to 0
    // so that it does not carry over to the next record. In these writers 3 goes with records that
    // already hold their length word and the arxcc and telch bytes, 0 with bodies that start at
    // chrS, and 2 with those filled in by a helper for arcs, texts and inserts.
    asisobj = mode;
    const bool ok = WriteSxdObject();
    asisobj = 0;
    return ok;
}

bool cModSxd::AutoRedraw()
{
    cKeloProp* prop = parts_.KeloProp;
    // Without a cKeloProp the answer is false, so records are stored but not drawn at once.
    return prop && prop->AutoRedraw() != 0;
}

void cModSxd::WritePoints(float x, float y, float z)
{
    Builder.AddString(LibMath::PackSingles3(parts_.Conversion(), x, y, z));
}

void cModSxd::WriteLines(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const LibMath::Settings& conversion = WritersConversion(parts_);
    // In Microsoft Binary Format the builder is not asked to grow here, because WritersSegment
    // does it. Asking in both places would reserve 24 bytes twice.
    char* out = conversion.mbfMode ? nullptr : Builder.Grow(24);
    if (!out) {
        WritersSegment(Builder, conversion, x1, y1, z1, x2, y2, z2);
        return;
    }
    // Written in place, each value with a store of its own: gathered on
    // the stack first, they would be read back wider than they were stored.
    std::memcpy(out, &x1, 4);
    std::memcpy(out + 4, &y1, 4);
    std::memcpy(out + 8, &z1, 4);
    std::memcpy(out + 12, &x2, 4);
    std::memcpy(out + 16, &y2, 4);
    std::memcpy(out + 20, &z2, 4);
}

// ---- Engine writers ------------------------------------------------------------------------

void cModSxd::WriteSxdLine(float x1, float y1, float z1, float x2, float y2, float z2, const Props& props)
{
    Ready();
    // The comparison is exact, on all three axes: ends that differ only in z still make a line of
    // kind 2, and only fully equal ends make a point of kind 1.
    const bool point = x1 == x2 && y1 == y2 && z1 == z2;
    Builder.BeginAdd();
    Builder.Add2Strings(chrS, Byte(point ? 1 : 2));
    // Raised before the head and dropped right after it, since HeadPen consults it for the style
    // byte. Left on, it would give the point style to the following lines.
    PointFlag = point ? 1 : 0;
    AddInObjColorAndLayer(Builder);
    PointFlag = 0;
    WriteLines(x1, y1, z1, x2, y2, z2);
    AddRecordProperties(Builder, props);
    Commit(0);
}

void cModSxd::WriteSxdPolygon(int16_t boxOn, float x1, float y1, float x2, float y2, float radius, int16_t Vnber,
                              const Props& props)
{
    Ready();
    Builder.BeginAdd();
    Builder.Add2Strings(chrS, Byte(3));
    AddInObjColorAndLayer(Builder);
    // The head is already in the builder, so its length is not 0 even when no outline follows.
    // Comparing with the length taken here is what shows whether MakeShowPolygon added a segment.
    const int32_t before = Builder.Length();
    Links().MakeShowPolygon(Builder, boxOn, x1, y1, x2, y2, radius, Vnber);
    if (Builder.Length() == before) {
        // No outline: a polyline record needs at least one segment.
        Builder.BeginAdd();
        return;
    }
    AddRecordProperties(Builder, props);
    Commit(0);
}

void cModSxd::WriteSxdPolyLine(std::string& polyStr, const Props& props)
{
    Ready();
    // Tested before a handle is taken and before the builder is reset, so an empty string costs
    // nothing.
    if (polyStr.empty())
        return;
    Builder.BeginAdd();
    // The length word comes first in the record, so its value is worked out before the rest is
    // added. Two segments of 24 bytes give StartPos + 2 + 48 + 1, that is StartPos + 51 without
    // properties; with them their length and 2 more bytes are added.
    const int32_t planned = StartPos + 2 + static_cast<int32_t>(polyStr.size()) + 1 +
                            (PropertiesOn() ? prgSxd4::PropertiesLength(props, klIndex()) + 2 : 0);
    // The cast by way of uint16_t keeps the bit pattern of lengths above 32767: 40000 is stored as
    // 0x9C40, which a reader taking the word as unsigned gets back as 40000.
    Builder.Add2Strings(LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(planned))), Byte(arxcc));
    Builder.Add2Strings(chrS, Byte(3));
    AddInObjColorAndLayer(Builder);
    Builder.AddString(polyStr);
    AddRecordProperties(Builder, props);
    Builder.AddString(Byte(telch));
    // The caller's string is used up here, before the commit, so it comes back empty whether or
    // not the record is accepted.
    polyStr.clear();
    std::string framed = Builder.CurString();
    if (framed.size() != static_cast<size_t>(planned)) {
        // The property part came out shorter than planned: the length
        // field always counts the bytes really written.
        const std::string length = LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(framed.size())));
        // Two bytes replace two bytes, so the corrected word does not change the size it states.
        framed.replace(0, 2, length);
        Builder.BeginAdd();
        Builder.AddString(framed);
    }
    Commit(3);
}

// Unlike WriteSxdPolyLine, this takes pen, levels and plane as arguments and reads neither sMySets
// nor the current pen. It also pushes the undo entry itself, so its callers must not push one
// again.
bool cModSxd::NearDirectPolyLine(const std::string& polyStr, int16_t kind, int16_t iLayer, int16_t iClr,
                                 int16_t iWidth, int16_t iStyle, float elevation, float height, int16_t plane,
                                 const Props& props)
{
    Ready();
    Builder.BeginAdd();
    const int32_t planned = StartPos + 2 + static_cast<int32_t>(polyStr.size()) + 1 +
                            (PropertiesOn() ? prgSxd4::PropertiesLength(props, klIndex()) + 2 : 0);
    std::string handle;
    NewHandleBytes(handle);
    Builder.Add2Strings(LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(planned))), Byte(arxcc));
    // The pieces follow the order AddHead uses: pen, elevation and height, plane, handle. A change
    // to the head's layout has to be made here too, and in the other writers that spell it out.
    Builder.Add6Strings(chrS, Byte(kind), Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle),
                        LibMath::PackSingles2(parts_.Conversion(), elevation, height), Byte(plane),
                        handle);
    Builder.AddString(polyStr);
    AddRecordProperties(Builder, props);
    Builder.AddString(Byte(telch));
    std::string framed = Builder.CurString();
    if (framed.size() != static_cast<size_t>(planned)) {
        framed.replace(0, 2, LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(framed.size()))));
        Builder.BeginAdd();
        Builder.AddString(framed);
    }
    if (!Commit(3))
        return false;
    // Only after a successful commit, because the entry is made from LastRec and would otherwise
    // repeat the record before this one.
    PushUndoLastRec(3);
    return true;
}

void cModSxd::WriteSxdArc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zc,
                          float xr, float yr, float zr, const Props& props)
{
    Ready();
    Builder.BeginAdd();
    // The helper fills the builder, with the status bytes and end mark handed to it. No result is
    // returned to the caller: Direct_SxdEllipse tells success by a change of LastRec.
    Kelo().NearWriteSxdArc(*this, Builder, chrS, telch, x1, y1, z1, x2, y2, z2, xc, yc, zc, xr, yr, zr, props);
    Commit(2);
}

void cModSxd::WriteSxdText(int16_t style, const std::string& text, float x, float y, float z, float xScale,
                           float yScale, int16_t transformFlag, const LibMath::Matrix& matrix, const Props& props,
                           int16_t drawStyle)
{
    Ready();
    if (text.empty())
        return;
    LibMath::Matrix m = matrix;
    // A matrix that is too small is replaced by an identity, so that the scaling below always has
    // a 3 x 3 matrix to multiply.
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3) {
        m = LibMath::Matrix(3, 3);
        LibMath::MatIdentity(m);
    }
    if (xScale != 1 || yScale != 1) {
        // A text keeps scales 1 in its record; its size lives in the
        // transform, scaled evenly by the y scale about the insertion point.
        xScale = yScale;
        cGeomLib local;
        cGeomLib* geom = parts_.GeomLib;
        if (!geom)
            geom = &local;
        LibMath::Matrix scale(3, 3);
        int16_t built = 0;
        int32_t aux = 0;
        geom->ScaleMatrix(xScale, yScale, x, y, built, scale, aux);
        if (built != 0) {
            int16_t u = 0;
            // The requested scale is the left factor and the given transform the right one. The
            // flag is raised only once a product exists, so that the record says it has a
            // transform; if either step reports 0, the given matrix stays.
            geom->MultiplyMatrices(scale, m, u);
            if (u != 0) {
                geom->GetProductMatrix(m, u);
                transformFlag = 1;
            }
        }
        xScale = 1;
        yScale = 1;
    }
    cKeloProp* prop = parts_.KeloProp;
    // Checked after the scale has been worked in, since the product can be too large where both
    // factors were storable. The builder is still untouched at this point.
    if (!StorableTransform(transformFlag, m))
        return;
    // Cell sizes of 0.2 by 0.3 stand in when there is no cKeloProp to ask.
    const float cellWidth = prop ? prop->TextInitWidth() : 0.2f;
    const float cellHeight = prop ? prop->TextInitHeight() : 0.3f;
    Builder.BeginAdd();
    Links().MakeWriteText(Builder, style, text, x, y, z, xScale, yScale, cellWidth, cellHeight, transformFlag, m,
                          props, drawStyle);
    if (Builder.Length() == 0)
        return;
    // RedrawNewText looks at this flag and does nothing until a text has been committed.
    if (Commit(2))
        NewTextFlag = 1;
}

int32_t cModSxd::InsertBlock(int16_t newKind, const std::string& name, float x, float y, float z,
                             int16_t transformFlag, const LibMath::Matrix& matrix, const Props& props)
{
    Ready();
    // Refused before the file is looked up, so a bad coordinate or transform leaves no trace. The
    // result is the size reported by the record builder, not a handle, and 0 stands for every
    // refusal.
    if (name.empty() || !CoordinatesStorable({x, y, z}) || !StorableTransform(transformFlag, matrix))
        return 0;
    std::string path = Links().GiveMeBlock(name);
    if (path.empty() || !LibFileIO::FileExists(path))
        return 0;
    // Taken before path may change to the locked copy below: the bytes must be stored under the
    // name of the block file itself, whichever of the two files they are read from.
    const std::string blockKey = prgSxd4::BlockStreamKey(path);
    // The last three characters are exchanged, so DOOR.BLK is looked for as DOOR.~lk. The length
    // test keeps the subtraction from wrapping on a very short path.
    if (path.size() >= 3) {
        const std::string locked = path.substr(0, path.size() - 3) + "~lk";
        if (LibFileIO::FileExists(locked))
            path = locked;
    }
    // The field holds the name in the drawing's code page, one byte a
    // letter, as the record's other texts: a name that does not fit it
    // would not find its file again and is refused (the commands cut a name
    // to 8 letters before).
    std::string name8 = BlockNames::Field(parts_.Conversion(), name);
    if (name8.empty())
        return 0;
    // The name field has a fixed width, so shorter names are filled with spaces;
    // UsedBlocksOfRecords trims them off again when it reads the field.
    name8.resize(BlockNames::Most, ' ');
    LibMath::Matrix m = matrix;
    Builder.BeginAdd();
    const int32_t size = Kelo().NearInsertBLOCK(*this, Builder, chrS, telch, name8, path, x, y, z, transformFlag, m,
                                                 props);
    if (size == 0) {
        // Empties whatever the helper had begun, so that a refused insert leaves no half record in
        // the builder.
        Builder.BeginAdd();
        return 0;
    }
    if (!Commit(2))
        return 0;
    // The block's bytes go with the drawing when it is saved: its file lies
    // in the work folder, gone with the session, and a walk that never draws
    // the insert (the control not shown yet, its layer frozen) would not
    // have read it into the store.
    if (cMemStream* blocks = parts_.BlocksMem; blocks && !blockKey.empty()) {
        int32_t held = 0;
        std::vector<uint8_t> bytes;
        // The store is asked first: bytes already held under this key are kept, and the file is
        // not read again for a second insert of the same block. An unreadable or empty file adds
        // no entry, and the insert still counts as written.
        if (!blocks->ExistData(blockKey, held) && LibMemory::LoadFileBytes(path, bytes) && !bytes.empty())
            blocks->PushData(blockKey, rt::Variant(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<qsizetype>(bytes.size()))));
    }
    // The undo kind tells how the insert came about: 1 gives -14 and 2 gives 14, each with the
    // padded name behind the record, while 0 gives the plain kind 3 without a name.
    // PushUndoLastRec has no place for that name, so the entry is put together here.
    const int16_t kind = newKind == 1 ? int16_t(-14) : newKind == 2 ? int16_t(14) : int16_t(3);
    std::string entry = LibMath::IntToBin2(kind) + LastRec + (newKind != 0 ? name8 : std::string());
    int16_t op = 1;
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->UndoBuffer(op, entry);
    return size;
}

// ---- Direct writers --------------------------------------------------------------------------

int32_t cModSxd::Direct_SxdLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr,
                                int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& props, bool fPoint)
{
    // Done first, so a refused line takes no handle and leaves the builder as it was.
    if (!CoordinatesStorable({x1, y1, z1, x2, y2, z2}))
        return 0;
    Ready();
    const int16_t kind = fPoint ? 1 : 2;
    const bool mbf = parts_.Conversion().mbfMode;
    HeadCache& c = headCache_;
    // The cached part is 18 bytes: 4 of status, 1 of kind, 4 of pen, 8 of levels and 1 of plane.
    // Whatever goes into it must be both compared here and saved below, or a later line would be
    // written with an old head. An elevation that is not a number never compares equal, so the
    // head is then built anew each time.
    if (c.head.empty() || c.kind != kind || c.layer != iLayer || c.colour != iClr || c.width != iWidth ||
        c.style != iStyle || c.elevation != Elevation3D || c.height != Height3D || c.plane != PlaneFlag ||
        c.mbf != mbf || c.head.compare(0, 4, chrS) != 0) {
        c.head = chrS + Byte(kind) + Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle) +
                 LibMath::PackSingles2(parts_.Conversion(), Elevation3D, Height3D) + Byte(PlaneFlag);
        c.kind = kind;
        c.layer = iLayer;
        c.colour = iClr;
        c.width = iWidth;
        c.style = iStyle;
        c.elevation = Elevation3D;
        c.height = Height3D;
        c.plane = PlaneFlag;
        c.mbf = mbf;
    }
    // The handle differs from record to record and is therefore kept out of the cached head.
    std::string handle;
    NewHandleBytes(handle);
    Builder.BeginAdd();
    Builder.Add2Strings(c.head, handle);
    WriteLines(x1, y1, z1, x2, y2, z2);
    AddRecordProperties(Builder, props);
    if (!Commit(0))
        return 0;
    PushUndoLastRec(3);
    // Drawn only after commit and undo, so a line that was refused does not appear on the screen.
    if (AutoRedraw()) {
        FlagGuard draw(DrawingToHdc(parts_), true);
        DrawIfMappable([&] { Links().SxdLineEx(x1, y1, x2, y2, iClr, iWidth, iStyle); });
    }
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdPoint(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                                 int16_t iLayer, const Props& props)
{
    FlagGuard draw(DrawingToHdc(parts_), true);
    // Both ends are the same point, and the last argument selects kind 1 instead of 2; the point
    // style travels in the place of the line style.
    return Direct_SxdLine(x, y, z, x, y, z, iClr, iWidth, iPointStyle, iLayer, props, true);
}

int32_t cModSxd::Direct_SxdPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                                    int16_t iStyle, int16_t iLayer, const Props& props)
{
    if (!StorableList(x) || !StorableList(y) || !StorableList(z))
        return 0;
    const size_t n = UpperBound(x);
    // The count compared is of vertices: 1200 of them make 1199 segments, or 28776 bytes, in one
    // record, while 1201 already go to the store. The other two lengths are checked by the
    // function called.
    if (n > kMaxSegments)
        return Direct_SxdXPolyLine(x, y, z, iClr, iWidth, iStyle, iLayer, props);
    if (UpperBound(y) != n || UpperBound(z) != n || n < 2)
        return 0;
    // Two vertices are one segment, which is stored as a plain line of kind 2 and not as a
    // polyline.
    if (n == 2)
        return Direct_SxdLine(x[1], y[1], z[1], x[2], y[2], z[2], iClr, iWidth, iStyle, iLayer, props, false);
    FlagGuard draw(DrawingToHdc(parts_), true);
    const LibMath::Settings& s = parts_.Conversion();
    const bool redraw = AutoRedraw();
    std::string segments;
    segments.reserve((n - 1) * 24);
    // Each segment carries both its ends, so inner vertices are written twice: four vertices make
    // three segments and 72 bytes.
    for (size_t i = 1; i < n; ++i) {
        segments += LibMath::PackSingles6(s, x[i], y[i], z[i], x[i + 1], y[i + 1], z[i + 1]);
        if (redraw)
            DrawIfMappable([&] { Links().SxdLineEx(x[i], y[i], x[i + 1], y[i + 1], iClr, iWidth, iStyle); });
    }
    if (!NearDirectPolyLine(segments, 3, iLayer, iClr, iWidth, iStyle, Elevation3D, Height3D, PlaneFlag, props))
        return 0;
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdXPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr,
                                     int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& props)
{
    if (!StorableList(x) || !StorableList(y) || !StorableList(z))
        return 0;
    Ready();
    const size_t n = UpperBound(x);
    if (n < 1 || UpperBound(y) != n || UpperBound(z) != n)
        return 0;
    const LibMath::Settings& s = parts_.Conversion();
    std::string handle;
    NewHandleBytes(handle);
    Builder.BeginAdd();
    Builder.Add6Strings(chrS, Byte(10), Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle),
                        LibMath::PackSingles2(s, Elevation3D, Height3D), Byte(PlaneFlag), handle);
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    // The extents go into the record itself, ahead of the key, so they can be read from there
    // without fetching the coordinates.
    PrgRest::GetArraysExtents(x, y, z, minX, minY, minZ, maxX, maxY, maxZ);
    Builder.AddString(LibMath::PackSingles6(s, minX, minY, minZ, maxX, maxY, maxZ));
    const std::string key = prgSxd4::NewXPolylineKey(klIndex());
    // The record holds just the key, behind a 2-byte length; the vertices lie under that same key
    // in the coordinate store. The two belong together, and a record whose key is lost there has
    // no points.
    Builder.Add2Strings(LibMath::IntToBin2(static_cast<int16_t>(key.size())), key);
    if (cMemStream* coords = parts_.CoordinatesMem)
        coords->PushNewData(key, rt::Variant(prgSxd4::CoordinatesBytes(x, y, z)));
    AddRecordProperties(Builder, props);
    if (!Commit(0))
        return 0;
    PushUndoLastRec(3);
    if (AutoRedraw()) {
        FlagGuard draw(DrawingToHdc(parts_), true);
        for (size_t i = 1; i < n; ++i)
            DrawIfMappable([&] { Links().SxdLineEx(x[i], y[i], x[i + 1], y[i + 1], iClr, iWidth, iStyle); });
    }
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdBlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                      const Floats& y2, const Floats& z2, int16_t iClr, int16_t iWidth,
                                      int16_t iStyle, int16_t iLayer, const Props& props)
{
    if (!StorableList(x1) || !StorableList(y1) || !StorableList(z1) || !StorableList(x2) || !StorableList(y2) ||
        !StorableList(z2))
        return 0;
    const size_t n = UpperBound(x1);
    // All six arrays are read at 1..n: refuse any that holds less.
    if (n == 0 || UpperBound(y1) != n || UpperBound(z1) != n || UpperBound(x2) < n || UpperBound(y2) < n ||
        UpperBound(z2) < n)
        return 0;
    // A single pair of ends becomes a plain line record, as in Direct_SxdPolyLine.
    if (n == 1)
        return Direct_SxdLine(x1[1], y1[1], z1[1], x2[1], y2[1], z2[1], iClr, iWidth, iStyle, iLayer, props, false);
    // There is no way round by the coordinate store here: 1200 segments, 28800 bytes, are the
    // most, and a longer list is refused whole.
    if (n > kMaxSegments)
        return 0;
    const LibMath::Settings& s = parts_.Conversion();
    std::string segments;
    segments.reserve(n * 24);
    {
        FlagGuard draw(DrawingToHdc(parts_), true);
        const bool redraw = AutoRedraw();
        // The segments are independent, from point i of the first three arrays to point i of the
        // last three, so n pairs give n segments and nothing joins one to the next.
        for (size_t i = 1; i <= n; ++i) {
            segments += LibMath::PackSingles6(s, x1[i], y1[i], z1[i], x2[i], y2[i], z2[i]);
            if (redraw)
                DrawIfMappable([&] { Links().SxdLine(x1[i], y1[i], x2[i], y2[i], iClr); });
        }
    }
    if (!NearDirectPolyLine(segments, 3, iLayer, iClr, iWidth, iStyle, Elevation3D, Height3D, PlaneFlag, props))
        return 0;
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdArc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                               float zc, float xr, float yr, float zr, int16_t iClr, int16_t iWidth, int16_t iStyle,
                               int16_t iLayer, const Props& props)
{
    if (!CoordinatesStorable({x1, y1, z1, x2, y2, z2, xc, yc, zc, xr, yr, zr}))
        return 0;
    cKeloDim* dim = parts_.KeloDim;
    FlagGuard draw(dim ? &dim->WriteTohDC : nullptr, true);
    ArcResolution = 72;
    cGeomLib local;
    cGeomLib* geom = parts_.GeomLib;
    if (!geom)
        geom = &local;
    float radius = 0;
    // The radius is the distance from the centre to the first point in x and y; z takes no part.
    geom->Distance(x1, y1, xc, yc, radius);
    std::string segments;
    // Both calls are handed the same string, and what they leave in it becomes one polyline
    // record, so an arc written here is stored as segments of kind 3.
    Links().MakeArc3Points(-4, xc, yc, radius, x1, y1, x2, y2, xr, yr, zr, ArcResolution, iClr, iWidth, iStyle,
                           iLayer, segments);
    Links().MakeArc3Points(-2, xc, yc, radius, x1, y1, x2, y2, xr, yr, zr, ArcResolution, iClr, iWidth, iStyle,
                           iLayer, segments);
    if (segments.empty())
        return 0;
    lastHandle_ = 0;
    // The pen of this call is parked for HeadPen, which prefers it to the store's own. It must be
    // cleared after the write, or the next record would take it as well.
    if (dim)
        dim->sMySets = Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle);
    // WriteSxdPolyLine returns nothing, so a changed LastRec is the sign that a record was
    // written. Two equal arcs in a row still differ, by the handle in their heads.
    const std::string before = LastRec;
    WriteSxdPolyLine(segments, props);
    if (dim)
        dim->sMySets.clear();
    if (LastRec == before)
        return 0;
    PushUndoLastRec(3);
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdEllipse(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                                   float zc, float xr, float yr, float zr, int16_t iClr, int16_t iWidth,
                                   int16_t iStyle, int16_t iLayer, const Props& props)
{
    if (!CoordinatesStorable({x1, y1, z1, x2, y2, z2, xc, yc, zc, xr, yr, zr}))
        return 0;
    cKeloDim* dim = parts_.KeloDim;
    FlagGuard draw(dim ? &dim->WriteTohDC : nullptr, true);
    if (dim)
        dim->sMySets = Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle);
    // Compared after WriteSxdArc, which does not report whether its commit went through.
    const std::string before = LastRec;
    WriteSxdArc(x1, y1, z1, x2, y2, z2, xc, yc, zc, xr, yr, zr, props);
    if (dim)
        dim->sMySets.clear();
    if (LastRec == before)
        return 0;
    PushUndoLastRec(3);
    if (AutoRedraw())
        DrawIfMappable([&] { Links().ShowUnTransfEllipse(xc, yc, xr, yr, x1, y1, x2, y2, iClr, iWidth, iStyle); });
    return lastHandle_;
}

int32_t cModSxd::Direct_SxdText(const std::string& text, float x, float y, float z, float xScale, float yScale,
                                int16_t transformFlag, const LibMath::Matrix& matrix, int16_t iStyle, int16_t iClr,
                                int16_t iWidth, int16_t iLineStyle, int16_t iLayer, const Props& props)
{
    if (text.empty() || !CoordinatesStorable({x, y, z, xScale, yScale}))
        return 0;
    cKeloDim* dim = parts_.KeloDim;
    if (dim)
        dim->sMySets = Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iLineStyle);
    // Style -1 is turned into style 0 with both scales 0 before anything else sees the values, so
    // the writer and TextStyle never receive -1.
    if (iStyle == -1) {
        iStyle = 0;
        xScale = 0;
        yScale = 0;
    }
    if (dim)
        dim->TextStyle = iStyle;
    lastHandle_ = 0;
    const std::string before = LastRec;
    WriteSxdText(iStyle, text, x, y, z, xScale, yScale, transformFlag, matrix, props, iStyle);
    if (dim)
        dim->sMySets.clear();
    const bool written = LastRec != before;
    if (written)
        PushUndoLastRec(3);
    // Kept before the redraw, so the value returned does not depend on what that walk does to
    // lastHandle_.
    const int32_t handle = written ? lastHandle_ : 0;

    if (dim)
        dim->fExitAction = true;
    refreshz = 1;
    TextRedrawOn = 1;
    if (written && AutoRedraw()) {
        FlagGuard draw(dim ? &dim->WriteTohDC : nullptr, true);
        // LastRec serves as the whole list, so only the text just written is walked.
        // RedrawLastObjects puts the caller's selection back afterwards.
        DrawIfMappable([&] { RedrawLastObjects(LastRec); });
    }
    refreshz = 0;
    TextRedrawOn = 0;
    if (dim) {
        dim->fExitAction = false;
        dim->TextStyle = 0;
    }
    return handle;
}

int32_t cModSxd::Direct_SxdShape(const Floats& xV, const Floats& yV, const Floats& zV, int16_t iClr, int16_t iWidth,
                                 int16_t iStyle, int16_t iLayer, const Props& props, const KeloFill_t& fill,
                                 int32_t shapeType, bool fDirect)
{
    if (!StorableList(xV) || !StorableList(yV) || !StorableList(zV))
        return 0;
    Ready();
    constexpr int32_t kPointShape = 9;
    // Bit 11 of the flags, value 2048, keeps a closing vertex that repeats the first one.
    const bool keepRepeats = (fill.lFlags & (1 << 11)) != 0;
    cKeloDim* dim = parts_.KeloDim;
    cGeomLib local;
    cGeomLib* geom = parts_.GeomLib;
    if (!geom)
        geom = &local;

    Floats x, y, z;
    size_t n = 0;
    // For this fill type the last element is not part of the outline but its anchor. At least four
    // entries are needed: three corners and the anchor.
    if (fill.iType == ExVector_f) {
        x = xV;
        y = yV;
        z = zV;
        n = UpperBound(x);
        if (n < 4 || UpperBound(y) != n || UpperBound(z) != n)
            return 0;
        // Entry n - 1 is the last outline vertex. A closed triangle comes as A, B, C, A, anchor
        // with n = 5; the second A is overwritten by the anchor and n becomes 4.
        int16_t same = 0;
        geom->PointsCoincide(x[1], y[1], x[n - 1], y[n - 1], same);
        if (same == -1) {
            // The anchor takes the place of the repeated closing vertex.
            x[n - 1] = x[n];
            y[n - 1] = y[n];
            z[n - 1] = z[n];
            --n;
            KeepVertices(x, y, z, n);
        }
        // Tested again because the step above may have taken one away: A, B, A, anchor shrinks to
        // three entries and is refused.
        if (n < 4)
            return 0;
    } else {
        const size_t given = UpperBound(xV);
        if (given == 0 || UpperBound(yV) != given || UpperBound(zV) < given)
            return 0;
        if (dim && dim->ExtractOff) {
            x = xV;
            y = yV;
            z = zV;
            // The z list may come in longer than x and y; it is cut so that all three end at the
            // same index.
            z.resize(given + 1);
            n = given;
        } else {
            // The count is held at 0 or above before the cast, since a negative one would turn
            // into a huge size and make KeepVertices ask for that much memory.
            n = static_cast<size_t>(std::max(prgSxd4::CleanShapeVertices(xV, yV, zV, x, y, z, fill, false,
                                                                         klIndex()),
                                             0));
            KeepVertices(x, y, z, n);
        }
        // An outline given as A, B, C, A is kept as A, B, C, and at least two vertices must
        // remain. Point shapes and shapes with the flag above skip this, so for them a single
        // vertex is enough.
        if (shapeType != kPointShape && !keepRepeats) {
            if (n >= 2) {
                int16_t same = 0;
                geom->PointsCoincide(x[1], y[1], x[n], y[n], same);
                if (same == -1) {
                    --n;
                    KeepVertices(x, y, z, n);
                }
            }
            if (n < 2)
                return 0;
        }
        if (n < 1)
            return 0;
    }

    // Encoded before the builder is reset and a handle is taken, so a shape that gives no bytes
    // leaves both alone.
    const std::string shape = prgSxd4::EncodeShapeRecord(fill, x, y, z, shapeType, klIndex());
    if (shape.empty())
        return 0;
    const std::string pen = Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle);
    Builder.BeginAdd();
    Builder.Add2Strings(chrS, Byte(7));
    // Only a direct call brings its own pen; otherwise the head uses what is current. The clearing
    // follows at once, as the head is the only part that reads it.
    if (dim && fDirect)
        dim->sMySets = pen;
    AddInObjColorAndLayer(Builder);
    if (dim)
        dim->sMySets.clear();
    if (!Builder.AddString(shape)) {
        // Too large for one record: nothing is written.
        Builder.BeginAdd();
        return 0;
    }
    AddRecordProperties(Builder, props);
    if (!Commit(0))
        return 0;
    const int32_t handle = lastHandle_;
    // A caller that passes false for fDirect gets no undo entry from here.
    if (fDirect)
        PushUndoLastRec(3);
    if (dim)
        dim->RepaintedHandle(handle);
    if (AutoRedraw()) {
        FlagGuard draw(dim ? &dim->WriteTohDC : nullptr, true);
        if (KeloEngine* engine = parts_.Engine)
            DrawIfMappable([&] {
                // The vertex lists still have their unused element 0, which is why they are passed
                // through FromPadded. Colour and width follow the same choice as the head: the
                // arguments for a direct call, the current pen otherwise.
                engine->mFillPolygon(rt::OneBased<float>::FromPadded(x), rt::OneBased<float>::FromPadded(y),
                                     static_cast<int32_t>(n), fill, shapeType, fDirect ? iClr : ColorPenIndex,
                                     fDirect ? iWidth : WidthPen, iStyle, false, false);
            });
        cKeloProp* prop = parts_.KeloProp;
        if (dim && prop && prop->ShapeZorderOn() != 0)
            dim->ShapeWasSelected = true;
    }
    return handle;
}

int32_t cModSxd::Direct_SxdExternalItem(const std::string& sKey, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                        int16_t iLayer, const Props& props)
{
    Ready();
    std::vector<float> x1, y1, z1, x2, y2, z2;
    // The event works on a copy, so a handler that alters the key does not change the one stored
    // in the record, which is sKey.
    std::string key = sKey;
    if (cModEvents* events = parts_.ModEvents)
        events->RaiseEventGetExternalData(key, x1, y1, z1, x2, y2, z2);
    auto first = [](const std::vector<float>& v) { return v.empty() ? 0.0f : v[0]; };
    const LibMath::Settings& s = parts_.Conversion();
    std::string handle;
    NewHandleBytes(handle);
    Builder.BeginAdd();
    Builder.Add6Strings(chrS, Byte(8), Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle),
                        LibMath::PackSingles2(s, Elevation3D, Height3D), Byte(PlaneFlag), handle);
    // Six values are always written, the element 0 of each array or 0 where the array is empty, so
    // the part before the key keeps its 24 bytes even if nobody answers the event.
    Builder.AddString(
        LibMath::PackSingles6(s, first(x1), first(y1), first(z1), first(x2), first(y2), first(z2)));
    Builder.Add2Strings(LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(sKey.size()))), sKey);
    AddRecordProperties(Builder, props);
    if (!Commit(0))
        return 0;
    const int32_t handle32 = lastHandle_;
    PushUndoLastRec(3);
    if (AutoRedraw()) {
        FlagGuard draw(DrawingToHdc(parts_), true);
        Links().ShowExternalLines(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle);
    }
    return handle32;
}

int32_t cModSxd::Direct_SxdData(const Props& props)
{
    Ready();
    std::string handle;
    NewHandleBytes(handle);
    Builder.BeginAdd();
    // The fixed bytes fill the pen, levels and plane of the usual head: 4 and 9 make 13, and the
    // handle completes the 16. The length 4 is given explicitly because the literal starts with a
    // zero byte and would otherwise be taken as empty.
    Builder.Add4Strings(chrS, Byte(9), std::string("\x00\x00\x01\x00", 4) + std::string(9, '\0'), handle);
    AddRecordProperties(Builder, props);
    if (!Commit(0))
        return 0;
    PushUndoLastRec(3);
    return lastHandle_;
}

bool cModSxd::Direct_SxdDim(float x1, float y1, float x2, float y2, float OffsetD, float textX, float textY,
                            int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& props,
                            std::vector<int32_t>& vRetHandles)
{
    (void)props;
    // Written as a negation so that an offset that is not a number is refused along with zero and
    // negative ones.
    if (!(OffsetD > 0) || !CoordinatesStorable({x1, y1, x2, y2, OffsetD, textX, textY}))
        return false;
    cKeloDim* dim = parts_.KeloDim;
    cHandle* h = parts_.Handle;
    if (dim) {
        dim->fExitAction = true;
        dim->AutoAction = true;
        dim->sMySets = Byte(iLayer) + Byte(iClr) + Byte(iWidth) + Byte(iStyle);
    }
    // A dimension can consist of several entities, so the handle counter is read before and after;
    // the difference is the number of handles used in between.
    const int32_t h0 = h ? h->Handle() : 0;
    Links().PutOneDim(LibMath::PackSingles4(parts_.Conversion(), x1, y1, x2, y2), OffsetD, textX,
                      textY);
    if (dim)
        dim->sMySets.clear();
    const int32_t h1 = h ? h->Handle() : 0;
    if (!ExplodeStr.empty()) {
        // Built before the undo call, so the redraw does not depend on what that call leaves in
        // ExplodeStr.
        const std::string list = prgSxd4::AllSelectMarker() + ExplodeStr;
        Kelo().PutUndoExplodeStr(*this, ExplodeStr, 514);
        refreshz = 1;
        RedrawLastObjects(list);
        refreshz = 0;
    }
    Builder.BeginAdd();
    bool made = false;
    if (h1 > h0) {
        // The list starts at index 1 with a 0 in front: a counter that went from 10 to 13 gives 0,
        // 11, 12, 13. If it did not move, or there is no cHandle, the caller's list stays as it
        // was and the result is false.
        vRetHandles.assign(static_cast<size_t>(h1 - h0) + 1, 0);
        for (int32_t i = 1; i <= h1 - h0; ++i)
            vRetHandles[static_cast<size_t>(i)] = h0 + i;
        made = true;
    }
    if (dim) {
        dim->AutoAction = false;
        dim->fExitAction = false;
    }
    return made;
}

// ---- Undo and redraw ---------------------------------------------------------------------------

void cModSxd::PushUndoLastRec(int16_t ukind)
{
    cKeloDim* dim = parts_.KeloDim;
    // Kind 0 asks for no entry, and while UndoPause is set none is made either.
    if (ukind == 0 || (dim && dim->UndoPause))
        return;
    int16_t kind = ukind;
    // The sign marks an entry that continues the step before it: 3 becomes -3. A kind that is
    // already negative is left alone, as turning it round would lose the mark.
    if (kind > 0 && Links().ContinueUndo())
        kind = static_cast<int16_t>(-kind);
    std::string entry = LibMath::IntToBin2(kind) + LastRec;
    int16_t op = 1;
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->UndoBuffer(op, entry);
}

void cModSxd::PushToUndoLastObjects()
{
    if (ExplodeStr.empty())
        return;
    const std::string list = prgSxd4::AllSelectMarker() + ExplodeStr;
    Kelo().PutUndoExplodeStr(*this, ExplodeStr, 0);
    refreshz = 1;
    RedrawLastObjects(list);
    refreshz = 0;
    // Emptied at the end, so a second call does not push the same objects again.
    ExplodeStr.clear();
}

void cModSxd::RedrawLastObjects(const std::string& sLastObjs)
{
    if (sLastObjs.empty())
        return;
    SxdLinks& links = Links(); // before anything changes
    cKeloDim* dim = parts_.KeloDim;
    // The redraw request: the records in SelectStr, the caller's selection
    // parked; both come back however the walk ends.
    struct Request {
        // The order of the fields matters for the braces below, which copy the present SelectStr
        // and WriteTohDC before either is changed. The destructor writes them back even when
        // ShowObjects throws.
        cModSxd& s;
        cKeloDim* dim;
        std::string parked;
        bool toDC;
        ~Request()
        {
            s.RedrawListOn = 0;
            s.SelectStr = parked;
            if (dim)
                dim->WriteTohDC = toDC;
        }
    } request{*this, dim, SelectStr, dim && dim->WriteTohDC};
    // Without automatic redraw the walk still runs, but with the device context flag off; the
    // earlier value returns with the request.
    if (dim && !AutoRedraw())
        dim->WriteTohDC = false;
    SelectStr = sLastObjs;
    // Set after SelectStr holds the new list, so the walk finds the two in agreement.
    RedrawListOn = 1;
    links.ShowObjects();
}

bool cModSxd::RedrawNewText()
{
    if (NewTextFlag == 0)
        return false;
    SxdLinks& links = Links(); // before anything changes
    refreshz = 1;
    NewTextOn = 1;
    links.ShowObjects();
    NewTextOn = 0;
    refreshz = 0;
    // Cleared once the walk is done, so several texts written in a row are covered by a single
    // redraw and the next call returns false.
    NewTextFlag = 0;
    return true;
}
