// The block display cache: segments of block inserts recorded once and
// replayed on later redraws.
#include "control/store/cModSxd2.h"

#include "control/cad/cXmem.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/store/PrgRest_store.h"
#include "platform/runtime/Runtime.h"
#include "control/store/prgSxd4_file.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Five 4-byte integers, in the order kind, bytes, count, inMemory, handle. DescriptorText and
// Descriptors both rely on this layout, so a new field means changing both of them and this size.
constexpr size_t DescriptorBytes = 20;

// Describes one flushed block of segments: its length in bytes, its segment count, and the
// extended memory handle that holds it when inMemory is 1. A replay accepts kind 0 alone.
struct Descriptor {
    int32_t kind = 0, bytes = 0, count = 0, inMemory = 0, handle = 0;
};

std::string DescriptorText(const Descriptor& d)
{
    return LibMath::LongToBin4(d.kind) + LibMath::LongToBin4(d.bytes) + LibMath::LongToBin4(d.count) +
           LibMath::LongToBin4(d.inMemory) + LibMath::LongToBin4(d.handle);
}

// The descriptors of a cache entry; its value holds one character per byte.
std::vector<Descriptor> Descriptors(const rt::Variant& value)
{
    const QByteArray b = value.toText().toLatin1();
    const std::string_view t(b.constData(), static_cast<size_t>(b.size()));
    std::vector<Descriptor> out;
    // Whole 20-byte groups are taken and a shorter tail is ignored, so a value of 45 characters
    // gives two descriptors and an empty value gives none.
    for (size_t at = 0; at + DescriptorBytes <= t.size(); at += DescriptorBytes) {
        Descriptor d;
        d.kind = LibMath::Bin4ToLong(t.substr(at, 4));
        d.bytes = LibMath::Bin4ToLong(t.substr(at + 4, 4));
        d.count = LibMath::Bin4ToLong(t.substr(at + 8, 4));
        d.inMemory = LibMath::Bin4ToLong(t.substr(at + 12, 4));
        d.handle = LibMath::Bin4ToLong(t.substr(at + 16, 4));
        out.push_back(d);
    }
    return out;
}

// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The span points into the vector's own storage and is invalid once the vector is reassigned or
// cleared.
std::span<uint8_t> BytesOf(std::vector<int16_t>& words)
{
    return {reinterpret_cast<uint8_t*>(words.data()), words.size() * 2};
}

} // namespace

// Builds the cache key from both numbers in upper-case hex. The unsigned casts keep negative
// values to four digits: nowi 26 with ap -1 gives "[1A~FFFF]".
void cModSxd2::FileFastLines(int16_t nowi, int16_t ap, std::string& fl)
{
    fl = "[" + QString::number(static_cast<uint16_t>(nowi), 16).toUpper().toStdString() + "~" +
         QString::number(static_cast<uint16_t>(ap), 16).toUpper().toStdString() + "]";
}

void cModSxd2::ExistFastLines(int16_t mselect, int16_t nowi, int16_t ap, int16_t& noexist)
{
    noexist = 1;
    if (mselect == 1)
        return; // selection mode never uses the cache
    std::string fl;
    FileFastLines(nowi, ap, fl);
    int32_t len = 0;
    noexist = fastIndex_.ExistData(fl, len) ? 0 : 1;
}

// Starts a pass on one record. It sets sFastId, which the push, save, close and text calls then
// work on, so it must run before them. It also lifts the dropped state left by an earlier record.
// The result old is 1 when the index already holds an entry.
int16_t cModSxd2::OpenFastLines(float& old, int16_t nowi, int16_t ap)
{
    fastBuffer_.clear();
    fastCount_ = 0;
    fastDropped_ = false;
    FileFastLines(nowi, ap, sFastId);
    int32_t len = 0;
    old = fastIndex_.ExistData(sFastId, len) ? 1.0f : 0.0f;
    // With no entry a new recording follows, and texts left from an earlier pass would make
    // CloseFastLines discard it.
    if (old == 0)
        FastTexts.erase(sFastId);
    return 0;
}

// Packs a segment as four 4-byte reals followed by three 2-byte integers, 22 bytes or 11 words.
// AsmFastShowLines reads the same offsets back, so the two must change together.
void cModSxd2::PushFastLines(float sx1, float sy1, float sx2, float sy2, int16_t atr, int16_t DrawPax,
                             int16_t DrawStyle)
{
    // A negative count means a replay is running, and its lines must not be recorded again. After
    // a dropped block the rest of the record is ignored too, since a partial cache would replay an
    // incomplete drawing.
    if (fastCount_ < 0 || fastDropped_)
        return;
    const std::string item = LibMath::PackSingles4(parts_.Conversion(), sx1, sy1, sx2, sy2) +
                             LibMath::IntToBin2(atr) + LibMath::IntToBin2(DrawPax) + LibMath::IntToBin2(DrawStyle);
    // The buffer is allocated at the first segment after a flush, because SaveFastLines and
    // OpenFastLines clear it.
    if (fastBuffer_.empty())
        fastBuffer_.assign(FastCapacity * FastItemBytes / 2 + 1, 0);
    ++fastCount_;
    std::memcpy(BytesOf(fastBuffer_).data() + static_cast<size_t>(fastCount_ - 1) * FastItemBytes, item.data(),
                FastItemBytes);
    // A full buffer is flushed at once, so the next segment starts again at offset 0 and the copy
    // above stays within the buffer.
    if (fastCount_ >= FastCapacity)
        SaveFastLines();
}

// Moves the buffered segments into an extended memory block and files a descriptor for it under
// sFastId. It runs when the buffer fills and once more from CloseFastLines for the remainder.
// Without buffered segments it does nothing.
void cModSxd2::SaveFastLines()
{
    if (fastCount_ <= 0)
        return;
    const LibMath::Settings& s = parts_.Conversion();
    std::span<uint8_t> bytes = BytesOf(fastBuffer_);
    if (s.mbfMode) {
        // A stored block always holds IEEE reals.
        const LibMath::Settings ieee{s.currentLcid, false};
        // The reals are rewritten in place, four to a segment. The three integers after them are
        // the same in both number forms and are left alone.
        for (int32_t i = 0; i < fastCount_; ++i)
            for (size_t v = 0; v < 4; ++v) {
                uint8_t* at = bytes.data() + static_cast<size_t>(i) * FastItemBytes + 4 * v;
                const float f = LibMath::Bin4ToSingle(s, std::string_view(reinterpret_cast<char*>(at), 4));
                std::memcpy(at, LibMath::SingleToBin4(ieee, f).data(), 4);
            }
    }
    // Three segments, for example, give 3 * 22 = 66 bytes; ShowFastLines later divides by the item
    // size to get the count back.
    const int32_t length = fastCount_ * FastItemBytes;
    Descriptor d{0, length, fastCount_, 0, 0};
    cKeloDim* dim = parts_.KeloDim;
    cXmem* xmem = parts_.Xmem;
    if (!fastDropped_ && (!dim || dim->FastInMemory) && xmem) {
        int32_t handle = 0;
        int16_t erk = 0;
        xmem->openXmem(length + 1000, handle, erk);
        if (erk == 0 && handle != 0) {
            if (xmem->moveFromToXmem(0, handle, 0, static_cast<float>(length), bytes, erk, 0)) {
                d.inMemory = 1;
                d.handle = handle;
            } else {
                // The handle was opened but the copy failed, so it is closed here; no descriptor
                // will carry it for a later release.
                xmem->closeXmem(handle, erk);
            }
        }
    }
    if (d.inMemory == 0 && !sFastId.empty()) {
        // No place for the block: a replay could not draw it, so the record
        // keeps no cache and the next pass records it again.
        fastDropped_ = true;
        // The blocks go before the index entry, because their handles are known only from the
        // descriptors stored in that entry.
        KillXMemFastLines(sFastId);
        int32_t len = 0;
        if (fastIndex_.ExistData(sFastId, len))
            fastIndex_.DeleteData(sFastId);
    } else if (!sFastId.empty() && !fastDropped_) {
        // The length is passed explicitly because the descriptor bytes contain zeros, which would
        // otherwise end the string early. Latin-1 maps each byte to one character, so Descriptors
        // gets the same bytes back.
        fastIndex_.AddData(sFastId, rt::Variant(QString::fromLatin1(DescriptorText(d).data(), DescriptorBytes)));
    }
    fastCount_ = 0;
    fastBuffer_.clear();
}

// Ends a pass. The last partial block is flushed first, so that when texts force the cache out,
// that block is released along with the earlier ones. After a replay the count is -1, so nothing
// is saved and the count returns to 0.
void cModSxd2::CloseFastLines()
{
    if (fastCount_ > 0)
        SaveFastLines();
    fastCount_ = 0;
    fastBuffer_.clear();
    // A replay shows the cached lines only: a record whose drawing wrote
    // texts (the texts of a block) keeps no cache, so that every pass draws
    // it whole through its painters instead of showing it without its texts.
    const auto texts = FastTexts.find(sFastId);
    if (texts == FastTexts.end() || texts->second.empty())
        return;
    KillXMemFastLines(sFastId);
    int32_t len = 0;
    if (fastIndex_.ExistData(sFastId, len))
        fastIndex_.DeleteData(sFastId);
}

// Replays a record from its cached blocks, or sets where to 3 when there is no entry, leaving the
// caller to draw and record it. On that path the record stays open for the pushes that follow; the
// other paths close it here.
void cModSxd2::ShowFastLines(int16_t& where, int16_t nowi, int16_t ap, float minx, float maxx, float miny, float maxy,
                             int16_t& cclrb, int16_t SelPoi, int16_t SelClr, int16_t BakRnd, int16_t DoTrns,
                             const LibMath::Matrix& mat2, float horind, int32_t minscrx, int32_t minscry, float synt)
{
    float old = 0;
    OpenFastLines(old, nowi, ap);
    if (old == 0) {
        where = 3; // record it on this pass
        return;
    }
    const float horfactor = horind * synt;
    // Marks the replay, so that PushFastLines ignores lines drawn while it runs.
    fastCount_ = -1;
    const bool Nofast = cclrb == -1 || cclrb == SelPoi || cclrb == BakRnd;
    rt::Variant value;
    if (!fastIndex_.PopData(sFastId, value)) {
        CloseFastLines();
        return;
    }
    cXmem* xmem = parts_.Xmem;
    for (const Descriptor& d : Descriptors(value)) {
        // The size must be a positive whole number of items and no more than one full buffer. It
        // sizes the vector below and gives the segment count, so it is checked before the block is
        // read.
        if (d.kind != 0 || d.bytes <= 0 || d.bytes > FastCapacity * FastItemBytes || d.bytes % FastItemBytes != 0)
            break;
        if (d.inMemory != 1 || d.handle == 0 || !xmem)
            break;
        std::vector<int16_t> fast(static_cast<size_t>(d.bytes) / 2 + 1, 0);
        int16_t erk = 0;
        // A first argument of 1 reads from the block into the buffer; SaveFastLines passes 0 for
        // the opposite direction.
        if (!xmem->moveFromToXmem(1, d.handle, 0, static_cast<float>(d.bytes), BytesOf(fast), erk, 0))
            break;
        AsmFastShowLines(DoTrns, minx, maxx, miny, maxy, fast, d.bytes / FastItemBytes, mat2, horfactor, minscrx,
                         minscry, synt, Nofast, cclrb, SelPoi, SelClr, BakRnd);
        if (cclrb == -2)
            break; // a selection hit
    }
    CloseFastLines();
}

// Draws nrecs stored segments: decode, optional transform, clip to the window, convert to pixels,
// then choose a painter by width and style. With cclrb at -1 it stops at the first segment that
// passes the clip and reports it by setting cclrb to -2.
void cModSxd2::AsmFastShowLines(int16_t DoTrns, float minx, float maxx, float miny, float maxy,
                                const std::vector<int16_t>& Fast, int32_t nrecs, const LibMath::Matrix& mat2,
                                float horfactor, int32_t minscrx, int32_t minscry, float synt, bool Nofast,
                                int16_t& cclrb, int16_t SelPoi, int16_t SelClr, int16_t BakRnd)
{
    // Stored blocks hold IEEE reals whatever the drawing's number form.
    const LibMath::Settings ieee{};
    cKeloProp* prop = parts_.KeloProp;
    const bool topLeft = prop && prop->OriginTopLeft() != 0;
    // The painter is fetched only when there are segments, since Draw raises an error if none is
    // set.
    FastLinesDraw* draw = nrecs > 0 ? &Draw() : nullptr;
    const auto* bytes = reinterpret_cast<const char*>(Fast.data());
    const size_t available = Fast.size() * 2;
    for (int32_t i = 1; i <= nrecs; ++i) {
        const size_t at = static_cast<size_t>(i - 1) * FastItemBytes;
        // Stops before a segment that would run past the buffer, should nrecs exceed what it
        // holds.
        if (at + FastItemBytes > available)
            return;
        float x1 = LibMath::Bin4ToSingle(ieee, std::string_view(bytes + at, 4));
        float y1 = LibMath::Bin4ToSingle(ieee, std::string_view(bytes + at + 4, 4));
        float x2 = LibMath::Bin4ToSingle(ieee, std::string_view(bytes + at + 8, 4));
        float y2 = LibMath::Bin4ToSingle(ieee, std::string_view(bytes + at + 12, 4));
        const size_t w = static_cast<size_t>(i - 1) * 11;
        int16_t colour = Fast[w + 8];
        const int16_t width = Fast[w + 9];
        const int16_t style = Fast[w + 10];
        if (DoTrns == 1 && mat2.RowsUpper() >= 3 && mat2.ColsUpper() >= 2) {
            // Points are row vectors and row 3 holds the shift: with unit rows 1 and 2 and
            // mat2(3,1) = 10, x 2 becomes 12. Results go to temporaries because each new
            // coordinate needs both old ones.
            const float tx1 = x1 * mat2(1, 1) + y1 * mat2(2, 1) + mat2(3, 1);
            const float ty1 = x1 * mat2(1, 2) + y1 * mat2(2, 2) + mat2(3, 2);
            const float tx2 = x2 * mat2(1, 1) + y2 * mat2(2, 1) + mat2(3, 1);
            const float ty2 = x2 * mat2(1, 2) + y2 * mat2(2, 2) + mat2(3, 2);
            x1 = tx1, y1 = ty1, x2 = tx2, y2 = ty2;
        }
        // Clipping works on copies, because the selection and styled-line calls below take the
        // unclipped ends.
        float cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
        int16_t inside = 0;
        PrgRest::ClipLine(minx, miny, maxx, maxy, cx1, cy1, cx2, cy2, inside);
        if (inside != 1)
            continue;
        int32_t X1 = Nearest((static_cast<double>(cx1) - minx) * horfactor) + minscrx;
        int32_t X2 = Nearest((static_cast<double>(cx2) - minx) * horfactor) + minscrx;
        int32_t Y1 = 0, Y2 = 0;
        if (topLeft) {
            // With a top-left origin y grows downwards and is added to minscry. In the other case
            // it is subtracted, and scaled by synt alone without horind.
            Y1 = Nearest((static_cast<double>(cy1) - miny) * horfactor + minscry);
            Y2 = Nearest((static_cast<double>(cy2) - miny) * horfactor + minscry);
        } else {
            Y1 = minscry - Nearest((static_cast<double>(cy1) - miny) * synt);
            Y2 = minscry - Nearest((static_cast<double>(cy2) - miny) * synt);
        }
        if (cx1 == cx2)
            X2 = X1;
        if (cy1 == cy2)
            Y2 = Y1;
        const int16_t pixels = draw->DrawFWidth(width);
        int16_t fIsSel = 0;
        if (Nofast) {
            // The order of these tests decides when the values coincide: -1 comes first, then
            // SelPoi, then BakRnd.
            if (cclrb == -1) {
                draw->SxdSelectLine(x1, y1, x2, y2, colour, pixels);
                cclrb = -2;
                return;
            }
            if (cclrb == SelPoi) {
                colour = SelClr;
                fIsSel = -1;
            } else if (cclrb == BakRnd) {
                colour = BakRnd;
            }
        }
        // Plain segments use pixel coordinates and a pixel width. Those with a style go to
        // SxdLineEx with real coordinates and the stored width.
        if (pixels == 1 && style == 0)
            draw->KeloLine(X1, Y1, X2, Y2, colour, fIsSel);
        else if (pixels > 1 && style == 0)
            draw->NearShowLine(X1, Y1, X2, Y2, colour, pixels, fIsSel);
        else
            draw->SxdLineEx(x1, y1, x2, y2, colour, width, style);
    }
}

FastLinesDraw& cModSxd2::Draw()
{
    if (!draw_)
        throw rt::Error(91);
    return *draw_;
}

// Releases the memory blocks named by an entry's descriptors. Callers that drop the entry do so
// afterwards, as the handles are read from it.
void cModSxd2::KillXMemFastLines(std::string_view fl)
{
    cKeloDim* dim = parts_.KeloDim;
    cXmem* xmem = parts_.Xmem;
    rt::Variant value;
    if ((dim && !dim->FastInMemory) || !xmem || !fastIndex_.PopData(fl, value))
        return;
    for (const Descriptor& d : Descriptors(value))
        if (d.inMemory == 1 && d.handle != 0)
            xmem->KillXmemHandle(d.handle);
}

// Forgets one record completely: memory blocks, index entry and noted texts. The next
// ShowFastLines for it then asks for a new recording.
void cModSxd2::KillFastLines(int16_t nowi, int16_t ap)
{
    std::string fl;
    FileFastLines(nowi, ap, fl);
    KillXMemFastLines(fl);
    int32_t len = 0;
    if (fastIndex_.ExistData(fl, len))
        fastIndex_.DeleteData(fl);
    FastTexts.erase(fl);
}

// Notes a text drawn by the open record. One such note is enough for CloseFastLines to discard the
// record's cache.
void cModSxd2::PushFastText(std::string pattern) { FastTexts[sFastId].push_back(std::move(pattern)); }

void cModSxd2::KillAllFastMem()
{
    FastTexts.clear();
    // Entries are numbered from 1. Their blocks are released before DeleteAllData removes the
    // descriptors that hold the handles.
    for (int32_t i = 1; i <= fastIndex_.MaxItems(); ++i)
        if (const cMemStream::Entry* e = fastIndex_.EntryAt(i); e && e->enabled == -1)
            KillXMemFastLines(e->id);
    fastIndex_.DeleteAllData();
}

float cModSxd2::GetKeloFileVer(std::string_view fileName)
{
    if (fileName.empty())
        return 0;
    std::ifstream f{prgSxd4::FindFileNoCase(fileName), std::ios::binary};
    char head[30] = {};
    f.read(head, sizeof head);
    // Only the bytes actually read are parsed, so a short file gives a shorter view and one that
    // cannot be opened gives an empty one.
    return prgSxd4::ParseDrawingVersion(std::string_view(head, static_cast<size_t>(f.gcount())));
}
