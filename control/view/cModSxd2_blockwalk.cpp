// The block walk's frame: entry, the record search in the chunk, the
// property part, the head and the pen, the preparation by kind, the queue
// of nested inserts in "~rest.tmp", the geometry steps, the passes of an
// ellipse, arc or text through its routine, and the end of a record and of
// the chunk. The jobs are the receivers of BlockWalk_job.cpp.
#include "control/view/BlockWalk.h"
#include "control/view/WalkParts.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_store.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/runtime/Runtime.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Added to RecBase to find where AscGetDrawVals starts reading the kind and the values after it. A
// record at position 1 has RecBase 3, so its kind is read from position 8.
constexpr int16_t blockKindPos = 5;
// ArcStep compares the first x with this value for exact equality. That works because ten million
// is below 2^24, so a float holds it without rounding.
constexpr float NoPoint = -1e7f; // a segment that carries no coordinates yet

// The page routines refuse a position outside their buffer with
// std::out_of_range; inside the walk that is a refused step.
template <class F> void BlockBridge(F&& f)
{
    try {
        f();
    } catch (const std::out_of_range& e) {
        // The rethrow gives the page routines' refusals the same error type and number that Byte
        // and Bytes raise, so the walk's steps meet a single kind of error for a bad position.
        throw rt::Error(9, QString::fromUtf8(e.what()));
    }
}

// Queue writes this file and DropRestQueue deletes it, so both take the path from here. The name
// is joined without a separator, so the folder text has to end with its own.
std::string RestPath(cKeloDim& dim) { return dim.sWorkDir() + "~rest.tmp"; }

} // namespace

BlockWalk::BlockWalk(KeloInstance& instance, BlockNearArgs& args)
    : in(instance), s(instance.Store()), s1(instance.Store1()), s2(instance.Store2()), dim(instance.Dim()),
      prop(instance.Prop()), kelo(instance.Commands()), a(args)
{
}

void BlockWalk::AddJob(std::unique_ptr<BlockReceiver> r)
{
    // The plain pointer is taken before the move, because r is empty afterwards. jobs_ owns the
    // receiver, while receivers_ only fixes the order in which the stages are called.
    receivers_.push_back(r.get());
    jobs_.push_back(std::move(r));
}

std::span<uint8_t> BlockWalk::Chunk()
{
    // The view is built anew on each call because Entry may enlarge the buffer, and an older span
    // would then point at freed memory. It covers the record bytes and the two closing zeros: 100
    // bytes of records give positions 1 to 102.
    const std::span<uint8_t> all = LibMemory::BytesOf(a.bdwb);
    return all.subspan(0, std::min<size_t>(all.size(), static_cast<size_t>(a.tbytes) + 2));
}

uint8_t BlockWalk::Byte(uint32_t position)
{
    const std::span<uint8_t> c = Chunk();
    if (position < 1 || position > c.size())
        throw rt::Error(9, "block walk: position outside the chunk");
    return c[position - 1];
}

uint16_t BlockWalk::Word(uint32_t position)
{
    // The low byte comes first and the result is unsigned: bytes 0x2C 0x01 give 300.
    return static_cast<uint16_t>(Byte(position) | Byte(position + 1) << 8);
}

std::string BlockWalk::Bytes(uint32_t position, uint32_t count)
{
    // An empty text is answered before the position is checked, so a zero length at the very end
    // of the chunk raises no error.
    if (count == 0)
        return {};
    const std::span<uint8_t> c = Chunk();
    // The sum is made in 64 bits, so a large count cannot wrap round and pass the test.
    if (position < 1 || position - 1 + static_cast<uint64_t>(count) > c.size())
        throw rt::Error(9, "block walk: text outside the chunk");
    return std::string(reinterpret_cast<const char*>(c.data() + position - 1), count);
}

// Offers one stage to the receivers in their order until one answers something other than GoOn;
// the receivers after it are then not asked. The answer is preset to GoOn, so a receiver whose
// call is abandoned does not stop the others.
BlockWalk::Flow BlockWalk::ToReceivers(WalkExit (BlockReceiver::*stage)(BlockWalk&))
{
    for (BlockReceiver* r : receivers_) {
        WalkExit e = WalkExit::GoOn;
        Resume([&] { e = (r->*stage)(*this); });
        if (e == WalkExit::GoOn)
            continue;
        // The remaining receivers are passed over for this step only: Flow::Go lets the caller
        // carry on with the record.
        if (e == WalkExit::NextSegment)
            return Flow::Go;
        // Here the receivers get their end-of-record notice. An answer of NextRecord goes through
        // Exit instead and leaves the record without that notice.
        if (e == WalkExit::EndOfRecord)
            return RecordEnd();
        return Exit(e);
    }
    return Flow::Go;
}

BlockWalk::Flow BlockWalk::Exit(WalkExit e)
{
    switch (e) {
    case WalkExit::EndOfPage:
    case WalkExit::EndOfWalk:
        return Flow::EndChunk;
    case WalkExit::NextRecord:
        return Flow::NextRecord;
    default:
        return Flow::Go;
    }
}

// ---- The walk ---------------------------------------------------------------------------------

void BlockWalk::Run()
{
    Entry();
    ChooseBlockJobs(*this);
    // The extra receivers go to the back of the list, so at each stage they are asked after those
    // already there.
    receivers_.insert(receivers_.end(), extra_.begin(), extra_.end());
    while (!ended_) {
        bool found = false;
        Resume([&] {
            int16_t at = 0, size = 0;
            // One "[" opens every record; the three-character pattern of
            // a chunk searched for visible records is handed with length 1
            // as well, so both find every record.
            BlockBridge([&] {
                prgNew1::DrawFastInstr(254, static_cast<int16_t>(a.bap1), Chunk(), at,
                                       std::string(1, static_cast<char>(v.arxcc1)), 1, size);
            });
            if (size == 0)
                return;
            // The search returns a signed 16-bit position. The cast restores those in the upper
            // half of the page: -25536 stands for 40000.
            RecPos = static_cast<uint16_t>(at);
            RecLen = static_cast<uint16_t>(size);
            found = true;
        });
        if (!found)
            break;
        const Flow f = OneRecord();
        if (f == Flow::EndChunk)
            break;
        // The sum is kept in 32 bits so that a value past 65535 can be seen before it is narrowed.
        // A record at 1 with length 60 makes the next search start at 61.
        const uint32_t next = static_cast<uint32_t>(RecPos) + RecLen;
        // bap1end is the start of the last record to walk, not the end of the data, which is why
        // it is compared with RecPos after that record has been handled.
        if (RecPos == a.bap1end || next > 65535)
            break;
        a.bap1 = static_cast<uint16_t>(next);
    }
    // The breaks of the loop all lead here, also after a hit, so the pen that Entry saved is put
    // back.
    ChunkEnd();
}

void BlockWalk::Entry()
{
    // The current pen is saved first because Head sets the palette to the values of each record it
    // reads; ChunkEnd restores it from pen_.
    s.GetPalette1(pen_.layer, pen_.colour, pen_.width, pen_.style, pen_.z1, pen_.z2, pen_.point, pen_.pointType,
                  pen_.drawWidth, pen_.drawStyle);
    s.GetShowBlockNear(v);
    int16_t wh = 0, pax = 0, styl = 0;
    s.GetCurrentGraphClretc(wh, SelClr, SelPoi, pax, styl, BakRnd);
    // What the walk keeps across chunks starts from the engine's fields.
    s2.BlockExtents = {v.dmaxx, v.dminx, v.dmaxy, v.dminy, v.dmaxz, v.dminz};
    s2.IntersectionFound = v.intersecoff1;
    CandCount = 0;
    IntersecMax = 10;
    // GetMinXYZ1near hands out HitSegment whatever this flag says, so the flag has to be 0 until a
    // hit has stored its ends.
    s2.HitSegmentOk = 0;
    if (v.intersecon1 == 1) {
        // One element more than the limit, so that index 10 is still valid when IntersecMax is 10.
        const auto n = static_cast<size_t>(IntersecMax) + 1;
        CandX1.assign(n, 0);
        CandY1.assign(n, 0);
        CandX2.assign(n, 0);
        CandY2.assign(n, 0);
        CandOutline.assign(n, std::string());
    }
    // Two zero bytes after the last record end the search.
    const size_t need = (static_cast<size_t>(a.tbytes) + 3) / 2 + 1;
    // The buffer counts in units of two bytes, and the size is rounded up: 101 bytes of records
    // need 103 with the zeros, and 53 units give 106.
    if (a.bdwb.size() < need)
        a.bdwb.resize(need, 0);
    // The span is taken only after the resize, which may have moved the buffer.
    const std::span<uint8_t> all = LibMemory::BytesOf(a.bdwb);
    all[a.tbytes] = 0;
    all[static_cast<size_t>(a.tbytes) + 1] = 0;
    // The outermost level puts its elevation into the base here. StepElevation therefore adds D3Z1
    // only when ShowFather is not 1, or it would count twice.
    if (s2.D3On == 1 && a.ShowFather == 1)
        s2.D3BaseZ = s2.D3Z1;
}

BlockWalk::Flow BlockWalk::OneRecord()
{
    ++Records;
    // With RecPos 1 and RecLen 60, RecBase is 3 and GeomEnd is 60, the record's last byte.
    // PropertyPart, and for some polylines Prepare, later move GeomEnd back to where the geometry
    // ends.
    RecBase = static_cast<uint16_t>(RecPos + 2);
    GeomEnd = static_cast<uint16_t>(static_cast<uint32_t>(RecPos) + RecLen - 1);
    PropLen = 0;
    PropArr.assign(1, std::string());
    bool ok = false;
    Resume([&] {
        if (a.BlockVer > 1)
            PropertyPart();
        Head();
        ok = true;
    });
    // The flag is set as the last act of the step, so a property part or head that could not be
    // read in full skips the record before any receiver hears of it.
    if (!ok)
        return Flow::NextRecord;
    // An ItemType of 0 lets all kinds through. Inserts (kind 4) pass whatever the type, so that
    // they still reach the queue and their blocks can be walked.
    if (dim.RedrawHandles && dim.ItemType != 0 && ItemKind != dim.ItemType && ItemKind != 4)
        return RecordEnd();
    // Preset to NextRecord, so that an abandoned Prepare skips the record instead of walking
    // half-prepared data.
    Flow f = Flow::NextRecord;
    Resume([&] { f = Prepare(); });
    if (f != Flow::Go)
        return f;
    if (ItemKind == 4)
        return Queue();
    f = ToReceivers(&BlockReceiver::Record);
    return f == Flow::Go ? Geometry() : f;
}

void BlockWalk::PropertyPart()
{
    // Rows from the "]" backwards, each a 16-bit length L after "*" and
    // its L - 1 bytes; a length of 0 opens the part and ends the geometry.
    uint32_t end = static_cast<uint32_t>(GeomEnd) - 2;
    // The first byte of the geometry; the backward walk over the rows must not go below it.
    const uint32_t floor = static_cast<uint32_t>(RecBase) + static_cast<uint16_t>(v.StartPos1);
    std::vector<std::string> rows;
    // Starts at 2 for the zero length word that opens the part.
    uint32_t length = 2;
    while (end >= floor) {
        const uint16_t L = Word(end);
        if (L < 1)
            break;
        // This test also keeps the unsigned end from wrapping below zero in the subtraction
        // further down.
        if (end < floor + L + 2u)
            break; // a length reaching into the geometry: no further row
        // With the "]" at 60, the first length is read at 58. If it is 5, the text is the 4 bytes
        // from 54 to 57 and the next length lies at 51. A 0 there makes GeomEnd 51 and PropLen 9,
        // the bytes 51 to 59.
        rows.push_back(L > 1 ? Bytes(end - L + 1, L - 1u) : std::string());
        length += L + 2u;
        end -= L + 2u;
    }
    GeomEnd = static_cast<uint16_t>(end);
    PropLen = length;
    PropArr.assign(1, std::string());
    // Index 0 stays an empty string and the rows start at 1, in the order they were read: the row
    // nearest the "]" comes first.
    PropArr.insert(PropArr.end(), rows.begin(), rows.end());
}

void BlockWalk::Head()
{
    int16_t kind = 0, layer = 0, colour = 0, width = 0, style = 0;
    int32_t handle = 0;
    BlockBridge([&] {
        prgNew1::AscGetDrawVals(300, Chunk(), static_cast<int16_t>(RecBase + blockKindPos), kind, layer, colour, width,
                                style, handle);
    });
    ItemKind = kind;
    ItemLayer = layer;
    ItemColor = colour;
    ItemWidth = width;
    ItemStyle = style;
    RecHandle = handle;
    if (v.ExplodeOn1 == 1)
        ItemLayer = pen_.layer; // exploded records go to the current layer
    s.SetPalette1(ItemLayer, ItemColor, ItemWidth, ItemStyle, pen_.z1, pen_.z2, pen_.point, pen_.pointType, ItemWidth,
                  ItemStyle);
    if (v.where1 == 3)
        a.cclrb = ItemColor; // the fast caches keep each item in its own colour
    dim.CurrentColor = ItemColor;
    s2.SetItemColor(ItemColor);
    // Cleared for each record, so that without 3D the elevation of an earlier record does not
    // carry over.
    Z3d = {0, 0};
    RecPlane = 0;
    if (s2.D3On == 1) {
        float z[2] = {0, 0};
        kelo.Zet3d(Chunk(), RecBase, v.StartPos1, 12, 1, z, RecPlane);
        Z3d = {z[0], z[1]};
        s2.D3Z2 = z[1];
    }
    // Prepare only switches on the flags of its own kind, so those of the previous record have to
    // be cleared here.
    is_line = IsPoint = poly_on = IsXpl = IsShape = is_arc = is_text = 0;
    PolyCount = 0;
    ShapeCount = 0;
    ArcRange = 0;
}

BlockWalk::Flow BlockWalk::Prepare()
{
    const auto startPos = static_cast<uint16_t>(v.StartPos1);
    switch (ItemKind) {
    case 1:
        is_line = 1;
        IsPoint = 1;
        break;
    case 2:
        is_line = 1;
        break;
    case 3:
    case 10: {
        // Worked out again from the record's frame, because PropertyPart may already have moved
        // GeomEnd away from the last byte.
        const uint16_t last = static_cast<uint16_t>(static_cast<uint32_t>(RecPos) + RecLen - 1);
        if (Byte(last) != static_cast<uint8_t>(v.telch1)) {
            if (a.OnlyLines != 1)
                return Flow::NextRecord;
            // A line file's polyline: its geometry ends W bytes before the
            // frame's last byte.
            const uint16_t W = Word(last - 2u);
            if (W + 1u > last)
                return Flow::NextRecord;
            // With the last byte at 200 and a W of 20 read at 198, the geometry ends at 179.
            GeomEnd = static_cast<uint16_t>(last - W - 1);
        }
        if (!BeginPolylineRecord(ItemKind, is_line, poly_on, PolyCount, IsXpl,
                                 [&] { return ReadXpl(static_cast<uint16_t>(RecBase + startPos + 24)); }))
            return Flow::NextRecord;
        break;
    }
    case 7:
        IsShape = 1;
        ShapeCount = 0;
        break;
    case 4:
        if (a.BlockRf == 2)
            return Flow::NextRecord; // a single record is never an insert
        break;
    case 5: {
        is_arc = 1;
        // An arc has six points of 12 bytes before its name separator, the two corners of its
        // extents included. A text has nine, hence the 108 below, followed by a length word and
        // the string.
        NameSep = static_cast<uint16_t>(RecBase + startPos + 72);
        bool skip = false;
        ReadTransform(NameSep, skip);
        if (skip)
            return Flow::NextRecord;
        break;
    }
    case 6: {
        is_arc = 1;
        is_text = 1;
        const uint16_t at = static_cast<uint16_t>(RecBase + startPos + 108);
        const uint16_t L = Word(at);
        TextStr = Bytes(at + 2u, L);
        // The string's length decides where the separator lies: with the length word at 111 and 5
        // characters, the text fills 113 to 117, the separator is at 118 and the font number at
        // 119.
        NameSep = static_cast<uint16_t>(at + 2u + L);
        FontNo = LibMath::Bin2ToInt(Bytes(NameSep + 1u, 2));
        bool skip = false;
        ReadTransform(NameSep, skip);
        if (skip)
            return Flow::NextRecord;
        break;
    }
    default:
        return Flow::NextRecord; // external lines and data are not walked inside blocks
    }
    return Flow::Go;
}

void BlockWalk::ReadTransform(uint16_t separator, bool& skip)
{
    // The name field (8 bytes) follows the separator, the transform text
    // follows the name field.
    const std::string text = Bytes(separator + 9u, static_cast<uint16_t>(a.BLKlen));
    // 38 bytes are the two leading bytes, a marker that must be 0 and the kind, plus 36 bytes for
    // the nine 4-byte values of the matrix.
    if (text.size() < 38 || text[0] != 0) {
        skip = true; // a 3D transform is not drawn inside a block
        return;
    }
    RecMat = LibMath::Matrix(3, 3);
    int16_t kind = static_cast<uint8_t>(text[1]);
    PrgRest::StringToMatrix(RecMat, text.substr(2, 36), kind, in.Parts().Conversion());
    RecTrans = kind;
    ArcRange = 1; // the range pass comes first
    // Inside a transformed block the record's own matrix is combined with the block's, so that the
    // ellipse and text routines need only one. A single record (BlockRf 2) keeps its own matrix.
    if (a.btrns == 1 && a.BlockRf != 2) {
        cGeomLib& geom = NeedPart(in.Parts().GeomLib);
        int16_t u = 0;
        geom.MultiplyMatrices(RecMat, a.Tmat2d, u);
        if (u != 0)
            geom.GetProductMatrix(RecMat, u);
        RecTrans = 1;
    }
}

bool BlockWalk::ReadXpl(uint16_t at)
{
    const uint16_t L = Word(at);
    return ReadXplVertices(in.Parts(), Bytes(at + 2u, L), XplX, XplY, XplZ, XplUb);
}

// Stores an insert for a later walk instead of descending into it: the record and its elevation go
// to the queue file, and the slot number is appended to RestBlock, from which TakeRestSlot takes
// numbers off the front.
BlockWalk::Flow BlockWalk::Queue()
{
    bool queued = false;
    Resume([&] {
        const auto startPos = static_cast<uint16_t>(v.StartPos1);
        // Read as a 1-based position, the same number would name the byte before the name.
        const uint32_t namePos = static_cast<uint32_t>(RecBase) + startPos + 24; // 0-based index of the name
        // Leaves off the property part and the closing byte: a record of 60 with a PropLen of 9
        // stores 50 bytes and stops just before GeomEnd.
        const uint32_t stored = static_cast<uint32_t>(RecLen) - 1 - PropLen;
        std::string childBL;
        BlockBridge([&] {
            // Done before the file is touched, so an insert refused here leaves no slot behind.
            s1.MakeChildsBlock(Chunk(), namePos, a.ParentBL, childBL, a.mBLKT2, a.BLKdim3, a.BLKtrans, a.BLKlen);
        });
        const std::string record = Bytes(RecPos, stored);
        const LibMath::Settings& settings = in.Parts().Conversion();
        // An empty list means that no slot is waiting, so a new file is begun and the tables of
        // the previous queue are emptied with it.
        if (a.RestBlock.empty()) {
            int16_t err = 0;
            a.Rnm = 0;
            LibFileIO::OpenBinary(2, RestPath(dim), a.Rnm, err, 0);
            if (err != 0 || a.Rnm == 0)
                throw rt::Error(75, "block walk: the queue of nested inserts cannot be opened");
            s2.RestCount = 0;
            s2.RestSlots.clear();
            s2.RestSlotChains.clear();
            a.Stathm.assign(4, ' ');
        }
        // Each slot keeps its own position and length, so no nested insert
        // is cut or padded to the size of the first one.
        int64_t at = s2.RestSlots.empty() ? 0 : s2.RestSlots.back()[0] + s2.RestSlots.back()[1] + 4;
        // The start is kept apart because the writes move the position on. A record of 50 bytes at
        // 0 takes 54 with its elevation, so the next slot starts at 54.
        const int64_t slotAt = at;
        a.Rest = record;
        a.Stathm = LibMath::SingleToBin4(settings, Z3d[0]);
        LibFileIO::WriteStrAt(a.Rnm, at, a.Rest);
        LibFileIO::WriteStrAt(a.Rnm, at, a.Stathm);
        ++s2.RestCount;
        s2.RestSlots.push_back({slotAt, static_cast<int64_t>(record.size())});
        // Brings the chains to the same length as the slots first, so that one index fits both
        // tables.
        s2.RestSlotChains.resize(s2.RestSlots.size() - 1);
        s2.RestSlotChains.push_back(s2.RestChain);
        // The number is listed only after both writes, so a slot whose write failed is not taken
        // later. Numbers count from 1 and are read back as unsigned.
        a.RestBlock += LibMath::IntToBin2(static_cast<int16_t>(s2.RestCount));
        queued = true;
    });
    if (queued) {
        for (BlockReceiver* r : receivers_)
            Resume([&] { r->Queued(*this); });
    }
    return RecordEnd();
}

void BlockWalk::MapStep()
{
    // Elements 1 to 4 hold x1, y1, x2, y2; index 0 is unused. xyz1 itself keeps the untransformed
    // points.
    SegMat = {0, xyz1[1], xyz1[2], xyz1[4], xyz1[5]};
    if (a.btrns != 1)
        return;
    const LibMath::Matrix& m = a.Tmat2d;
    // Row vectors (x, y, 1) times the matrix, both points at once.
    for (int k = 0; k < 2; ++k) {
        const float x = xyz1[static_cast<size_t>(1 + 3 * k)], y = xyz1[static_cast<size_t>(2 + 3 * k)];
        // With a scale of 2 and a shift of 10 in x, the point (3, 4) becomes (16, 8). The third
        // row of the matrix holds the shift.
        SegMat[static_cast<size_t>(1 + 2 * k)] = x * m(1, 1) + y * m(2, 1) + m(3, 1);
        SegMat[static_cast<size_t>(2 + 2 * k)] = x * m(1, 2) + y * m(2, 2) + m(3, 2);
    }
}

float BlockWalk::StepElevation() const
{
    // Computed for each step and never stored back: a nested level adds the
    // queued insert's elevation once, not once per step.
    float z = s2.D3BaseZ + Z3d[0];
    if (a.ShowFather != 1)
        z += s2.D3Z1;
    return z;
}

void BlockWalk::WidenExtents(float x1, float y1, float z1, float x2, float y2, float z2)
{
    std::array<float, 6>& e = s2.BlockExtents; // max x, min x, max y, min y, max z, min z
    // BlockExtents stores each maximum before its minimum while the routine takes the minimum
    // first, hence the crossed indices.
    PrgRest::UpdateBoundsBySegment(e[1], e[0], e[3], e[2], e[5], e[4], x1, y1, z1, x2, y2, z2);
}

BlockWalk::Flow BlockWalk::Geometry()
{
    const auto startPos = static_cast<uint16_t>(v.StartPos1);
    SegPos = static_cast<uint16_t>(RecBase + startPos);
    FirstStep = 1;
    // These kinds carry one pair of points in the step layout; the rest of their data is read by
    // other routines, so a second step would take it for coordinates.
    const bool oneStep = IsShape || IsXpl || is_arc;
    while (SegPos != GeomEnd) {
        // Geometry that is not a whole number of steps ends where it would
        // pass its end.
        if (SegPos > GeomEnd || static_cast<uint32_t>(SegPos) + 24 > GeomEnd)
            break;
        bool read = false;
        Resume([&] {
            // Both points are read into a copy, so a failure at the second does not leave xyz1
            // half old and half new.
            std::array<float, 7> p = xyz1;
            s2.getsxdXYZpoints(Chunk(), static_cast<uint16_t>(SegPos - 1), p.data());
            s2.getsxdXYZpoints(Chunk(), static_cast<uint16_t>(SegPos - 1 + 12), p.data() + 3);
            xyz1 = p;
            read = true;
        });
        SegPos = static_cast<uint16_t>(SegPos + 24);
        if (!read)
            return RecordEnd();
        if (IsShape && FirstStep == 1) {
            Resume([&] {
                KeloFill_t fill;
                std::vector<float> x, y, z;
                int32_t type = 0;
                const int32_t n = prgSxd4::DecodeShapeRecord(Chunk(), static_cast<size_t>(RecBase) + startPos - 1u,
                                                             fill, x, y, z, type);
                ShapeCount = n > 0 ? n : 0;
                if (n > 0) {
                    ShapeFill = fill;
                    ShapeX = std::move(x);
                    ShapeY = std::move(y);
                    ShapeZ = std::move(z);
                    ShapeType = type;
                    // Comes last, when the shape is already complete: if registering fails,
                    // ShapeCount is set and the shape is still handled.
                    RegisterPictures();
                }
            });
            if (ShapeCount == 0)
                return RecordEnd();
        }
        if (IsPoint) {
            xyz1[4] = xyz1[1];
            xyz1[5] = xyz1[2];
            xyz1[6] = xyz1[3];
        }
        // The snap filters of the pick.
        if (a.cclrb == -1 && v.endpoint1 != 0) {
            if (v.OnlyPointOn1 == 1 && ItemKind != 1)
                return RecordEnd();
            if (v.OnlyCircleOn1 == 1 && ItemKind != 5)
                return RecordEnd();
        }
        Flow f = Flow::Go;
        if (is_arc) {
            f = ArcStep();
        } else {
            // A damaged or unfinished record: its first x is no number.
            if (!std::isfinite(xyz1[1]))
                return RecordEnd();
            MapStep();
            // The vertex arrays are changed in place, so this may happen only once per record; a
            // second time would apply the matrix twice.
            if (FirstStep == 1 && a.btrns == 1) {
                if (IsXpl)
                    prgSxd4::TransformVertexArrays(XplX, XplY, a.Tmat2d);
                if (IsShape)
                    prgSxd4::TransformVertexArrays(ShapeX, ShapeY, a.Tmat2d);
            }
            f = ToReceivers(&BlockReceiver::Step);
        }
        if (f != Flow::Go)
            return f;
        FirstStep = 0;
        if (oneStep)
            break;
    }
    return RecordEnd();
}

BlockWalk::Flow BlockWalk::ArcStep()
{
    Resume([&] {
        int16_t cn = static_cast<int16_t>(RecBase + v.StartPos1 + 12);
        std::array<int16_t, 7> at{};
        std::array<std::array<float, 4>, 7> p{};
        s2.DiabasmaXYZ(Chunk(), cn, 12, at[0], at[1], at[2], at[3], at[4], at[5], at[6], p[0].data(), p[1].data(),
                       p[2].data(), p[3].data(), p[4].data(), p[5].data(), p[6].data(), is_text);
        DefPts = p;
    });
    if (a.cclrb == -1 && v.intersecon1 == 1 && a.mselect == 1)
        return RecordEnd(); // arcs and texts are no intersection candidates inside blocks
    if (is_text && a.cclrb == -1 && v.endpoint1 != 0 && v.endpoint1 != 9)
        return RecordEnd();
    int16_t divide = 0, dxf = v.DxfOutOn1, fast = v.FastTextOn1, style = ItemStyle, width = ItemWidth;
    // Runs at most twice: first with ArcRange 1 for the extents, then with 0 for the job itself.
    for (;;) {
        const bool rangePass = ArcRange == 1;
        if (is_text) {
            if (v.selecton1 == 1 && v.endpoint1 != 9)
                return RecordEnd();
            if (a.cclrb == -1 && xyz1[1] == NoPoint) {
                a.cclrb = -2; // a text without extents yet counts as hit
                break;
            }
            // With texts switched off, the range pass still runs and only the second pass is left
            // out.
            if (v.NoTextOn1 == 0 || rangePass)
                Resume([&] {
                    s2.SxdText(dxf, TextStr, xyz1[1], xyz1[2], xyz1[4], xyz1[5], DefPts[0][1], DefPts[0][2],
                               DefPts[1][1], DefPts[1][2], DefPts[2][1], DefPts[2][2], a.cclrb, FontNo, RecTrans,
                               RecMat, ArcRange, fast, 1, style, a.sKey);
                });
        } else {
            Resume([&] {
                s2.SxdEllipse(DefPts[0][1], DefPts[0][2], DefPts[1][1], DefPts[1][2], DefPts[2][1], DefPts[2][2],
                              DefPts[3][1], DefPts[3][2], a.cclrb, width, style, xyz1[1], xyz1[2], xyz1[4],
                              xyz1[5], RecTrans, RecMat, ArcRange, divide, dxf, PropArr, a.sKey);
            });
        }
        if (ArcRange != 1)
            break;
        ArcRange = 0; // the range pass is followed by the job's pass
    }
    // The value -2 reports a hit. It is turned back to -1 so that picking can go on, and mselect 0
    // carries the result. The chunk ends without the end-of-record notice, but ChunkEnd still
    // runs.
    if (a.cclrb == -2) {
        if (!is_text && v.endpoint1 == 2) {
            s2.HitSegment = {xyz1[1], xyz1[2], xyz1[4], xyz1[5]};
            s2.HitSegmentOk = 1;
        }
        a.mselect = 0;
        a.cclrb = -1;
        return Flow::EndChunk;
    }
    // Extents grow only on request and not while picking, where cclrb is -1.
    if (a.NewBlRange == 1 && a.cclrb != -1)
        WidenExtents(xyz1[1], xyz1[2], xyz1[3], xyz1[4], xyz1[5], xyz1[6]);
    return ToReceivers(&BlockReceiver::ArcStep);
}

void BlockWalk::RegisterPictures()
{
    // Only the start-of-drawing walk registers the pictures of the fills.
    if (a.fBeginFile != -1)
        return;
    RegisterFillPictures(in, ShapeFill);
}

BlockWalk::Flow BlockWalk::RecordEnd()
{
    for (BlockReceiver* r : receivers_)
        Resume([&] { r->RecordEnd(*this); });
    return Flow::RecordDone;
}

void BlockWalk::ChunkEnd()
{
    // The receivers are told before the candidate lists are emptied, so they can still use them
    // here.
    for (BlockReceiver* r : receivers_)
        Resume([&] { r->ChunkEnd(*this); });
    s.SetPalette1(pen_.layer, pen_.colour, pen_.width, pen_.style, pen_.z1, pen_.z2, pen_.point, pen_.pointType,
                  pen_.drawWidth, pen_.drawStyle);
    CandX1.clear();
    CandY1.clear();
    CandX2.clear();
    CandY2.clear();
    CandOutline.clear();
}

// ---- cModSxd2 ---------------------------------------------------------------------------------

void cModSxd2::ShowBlockNear(BlockNearArgs& a)
{
    BlockWalk walk(KeloInstance::Of(klIndex()), a);
    walk.Run();
}

void cModSxd2::GetMinXYZ1near(float& dmaxx, float& dminx, float& dmaxy, float& dminy, float& dmaxz, float& dminz,
                              int16_t& interoff, float& lx1m, float& ly1m, float& lx2m, float& ly2m, int16_t& okd1)
{
    // Gives the results of the last chunk walked; Entry sets these fields anew, so they have to be
    // fetched before the next walk.
    dmaxx = BlockExtents[0];
    dminx = BlockExtents[1];
    dmaxy = BlockExtents[2];
    dminy = BlockExtents[3];
    dmaxz = BlockExtents[4];
    dminz = BlockExtents[5];
    interoff = IntersectionFound;
    lx1m = HitSegment[0];
    ly1m = HitSegment[1];
    lx2m = HitSegment[2];
    ly2m = HitSegment[3];
    okd1 = HitSegmentOk;
}

void cModSxd2::Set3dStatus(int16_t& D3, float& z1, float& z2, int16_t& NPlane)
{
    // Has to be set before ShowBlockNear, since Entry and Head read it. D3Z2 does not last: Head
    // overwrites it for each record in 3D.
    D3On = D3;
    D3Z1 = z1;
    D3Z2 = z2;
    D3Plane = NPlane;
}

// ---- The queue of nested inserts ------------------------------------------------------------

bool cModSxd::TakeRestSlot(std::string& record, float& elevation)
{
    record.clear();
    elevation = 0;
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    // Emptied at the start, so that a failed take does not leave the chain of an earlier insert in
    // place.
    s2.RestTakenChain.clear();
    if (RestBlock.size() < 2)
        return false;
    const auto n = static_cast<uint16_t>(LibMath::Bin2ToInt(RestBlock.substr(0, 2)));
    RestBlock.erase(0, 2);
    bool ok = false;
    // Slot numbers start at 1. One outside the table counts as unreadable and drops the whole
    // queue below.
    if (n >= 1 && n <= s2.RestSlots.size()) {
        const auto& slot = s2.RestSlots[n - 1u];
        // Sized in 16-bit units and rounded up: a record of 50 bytes and its 4 bytes of elevation
        // get 28 units, or 56 bytes.
        std::vector<int16_t> bytes(static_cast<size_t>(slot[1] + 4 + 1) / 2 + 1, 0);
        int64_t at = slot[0];
        try {
            LibFileIO::ReadBytesAt(Rnm, at, bytes, static_cast<int32_t>(slot[1] + 4));
            const std::span<const uint8_t> b = LibMemory::BytesOf(std::as_const(bytes));
            Rest.assign(reinterpret_cast<const char*>(b.data()), static_cast<size_t>(slot[1]));
            Stathm.assign(reinterpret_cast<const char*>(b.data()) + slot[1], 4);
            // The record and its chain are copied out now, because for the last slot DropRestQueue
            // clears Rest and the tables before this method returns.
            record = Rest;
            elevation = LibMath::Bin4ToSingle(parts_.Conversion(), Stathm);
            if (n <= s2.RestSlotChains.size())
                s2.RestTakenChain = s2.RestSlotChains[n - 1u];
            ok = true;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // The last slot closes the queue before its block is walked; an
    // unreadable one drops it.
    if (RestBlock.empty() || !ok)
        DropRestQueue();
    return ok;
}

void cModSxd::DropRestQueue()
{
    RestBlock.clear();
    // A file number of 0 means that none is open. Closing comes before the deletion below, since
    // Windows as a rule refuses to delete a file that is still open.
    if (Rnm != 0)
        LibFileIO::CloseFile(Rnm);
    Rnm = 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const std::string path = RestPath(dim);
    if (LibFileIO::FileExists(path))
        LibFileIO::KillFile(path);
    Rest.clear();
    Stathm.clear();
    cModSxd2& s2 = NeedPart(parts_.ModSxd2);
    s2.RestCount = 0;
    s2.RestSlots.clear();
    s2.RestSlotChains.clear();
}
