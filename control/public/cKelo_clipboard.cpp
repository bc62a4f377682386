// The control's own clipboard block: items copied into a self-contained
// byte array that a host keeps, and put back as new items into this or
// another control; their dispatch entries.
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

#include <cstring>
#include <string_view>

namespace {

// The signature is 31 characters and goes into the block without a terminating zero, so the first
// number after it starts at offset 31.
constexpr std::string_view ClipSignature = "KELO Clipboard Data Version 1.1";
// 31 signature bytes plus four 4-byte values make 47. Paste_Kelo reads those values at the fixed
// offsets 31, 35, 39 and 43, so a signature of another length would shift them all and this total
// with them.
constexpr size_t ClipHeader = 47; // signature, dx, dy, Ud, Ue
constexpr int32_t ClipRedraw = 31; // Redraw_c

QByteArray ClipBytes(const rt::Variant& v) { return v.toBytes(); }

// Appends the raw bytes of the value in the machine's own byte order, with no padding in between.
// The order of the calls is therefore the layout of the block.
void ClipPut(std::vector<uint8_t>& block, const void* value, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(value);
    block.insert(block.end(), p, p + n);
}

// Copies the bytes out instead of casting a pointer, because offsets such as 31 and 39 are not
// aligned for a 4-byte type. There is no range check here: the caller must have made sure that at
// plus the size of T lies inside the block.
template <typename T> T ClipRead(const std::vector<uint8_t>& block, size_t at)
{
    T v{};
    std::memcpy(&v, block.data() + at, sizeof v);
    return v;
}

// The block's state switch back at 0 however the member ends.
struct ClipMode {
    cKeloDim& dim;
    // Copy_Kelo passes 1 and Paste_Kelo passes 2; both then run the same CopyItems, so this state
    // is what tells the two directions apart.
    ClipMode(cKeloDim& d, int32_t mode) : dim(d) { dim.CopyKELO = mode; }
    ~ClipMode() { dim.CopyKELO = 0; }
    // A second copy would put the state back to 0 when it ended, while the first was still in use.
    ClipMode(const ClipMode&) = delete;
    ClipMode& operator=(const ClipMode&) = delete;
};

} // namespace

// The result stays empty when the frame refuses the call or the items have no border; otherwise it
// holds at least the 47 header bytes. The base point is only read.
std::vector<uint8_t> cKelo::Copy_Kelo(LongArr& Handles, float& xBase, float& yBase)
{
    std::vector<uint8_t> block;
    ItemFrame("Copy_Kelo", FrameSteps{true, false, false}, [&] {
        float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
        if (!GetBorder(Handles, xMin, yMin, zMin, xMax, yMax, zMax))
            return;
        cKeloDim& dim = instance_->Dim();
        QByteArray data, extra;
        {
            // The inner scope ends the copy state before the redraw command is dispatched. Both
            // parts must be fetched from the shared dim object after CopyItems has run.
            ClipMode mode(dim, 1);
            rt::Variant none;
            CopyItems(Handles, 0, 0, none);
            data = ClipBytes(dim.CopyKELOClipboard);
            extra = ClipBytes(dim.CopyKELOClipboardExtra);
        }
        // The base point is kept relative to the minimum corner of the items. With a base of 15,
        // 12 and a corner at 10, 10 the block stores 5 and 2.
        const float dx = xBase - xMin, dy = yBase - yMin;
        // Upper bounds are stored, not sizes: 120 bytes give 119 and an empty part gives -1.
        // Paste_Kelo adds the 1 back.
        const int32_t ud = static_cast<int32_t>(data.size()) - 1, ue = static_cast<int32_t>(extra.size()) - 1;
        block.reserve(ClipHeader + static_cast<size_t>(data.size() + extra.size()));
        ClipPut(block, ClipSignature.data(), ClipSignature.size());
        ClipPut(block, &dx, sizeof dx);
        ClipPut(block, &dy, sizeof dy);
        ClipPut(block, &ud, sizeof ud);
        ClipPut(block, &ue, sizeof ue);
        ClipPut(block, data.constData(), static_cast<size_t>(data.size()));
        ClipPut(block, extra.constData(), static_cast<size_t>(extra.size()));
        shell_->DispatchCommand(ClipRedraw);
    });
    return block;
}

bool cKelo::Paste_Kelo(float& X, float& Y, const std::vector<uint8_t>& KeloClipboard, rt::Variant& vRetHandles)
{
    bool ok = false;
    ItemFrame("Paste_Kelo", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        const std::vector<uint8_t>& b = KeloClipboard;
        if (b.size() < ClipHeader || std::memcmp(b.data(), ClipSignature.data(), ClipSignature.size()) != 0)
            return;
        // Widened to 64 bits before the size check, so that bounds near the 32-bit maximum cannot
        // overflow in the sum.
        const auto ud = static_cast<int64_t>(ClipRead<int32_t>(b, 39));
        const auto ue = static_cast<int64_t>(ClipRead<int32_t>(b, 43));
        // Parts that do not fit in the block are refused rather than read
        // as zeros past its end; a bound below -1 would put the extra part
        // inside the header.
        if (ud < -1 || ue < -1 || static_cast<int64_t>(ClipHeader) + (ud + 1) + (ue + 1) > static_cast<int64_t>(b.size()))
            return;
        cKeloDim& dim = instance_->Dim();
        // The last handle before the paste; the new items are recognised by comparing it with the
        // last handle afterwards.
        const int32_t h0 = instance_->Handles().Handle();
        dim.CopyBx = ClipRead<float>(b, 31);
        dim.CopyBy = ClipRead<float>(b, 35);
        const auto* data = reinterpret_cast<const char*>(b.data()) + ClipHeader;
        dim.CopyKELOClipboard = rt::Variant(QByteArray(data, static_cast<qsizetype>(ud + 1)));
        // The extra part follows the data part directly. With ud at 119 the data takes 120 bytes
        // and the extra part starts 120 bytes after the header.
        dim.CopyKELOClipboardExtra = rt::Variant(QByteArray(data + ud + 1, static_cast<qsizetype>(ue + 1)));
        // Entered only once both parts and the offsets are in place, since CopyItems runs under
        // this state.
        ClipMode mode(dim, 2);
        // CopyItems turns back on an empty handle list, so one placeholder handle 0 after the
        // padding element gets the call through.
        LongArr none{0, 0};
        rt::Variant unused;
        // The stored offset is taken off the target point: pasting at X 100 with an offset of 5
        // gives a displacement of 95.
        const bool copied = CopyItems(none, X - dim.CopyBx, Y - dim.CopyBy, unused);
        const int32_t h1 = instance_->Handles().Handle();
        // A last handle going from 7 to 9 reports 8 and 9. When no handle was added, vRetHandles
        // keeps its value and the answer is False.
        if (copied && h1 > h0) {
            vRetHandles = KeloPublic::HandleRange(h0, h1);
            ok = true;
        }
    });
    return ok;
}

// ---- Dispatch entries ----------------------------------------------------------------------------------------

namespace KeloPublic {

void InstallClipboardMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    // The base point is read into locals and not written back. The block goes to the host as a
    // byte array, the form in which Paste_Kelo takes it again.
    t.Put({"Copy_Kelo", 0x600303af, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               cKelo::LongArr h = LongArray(a[0]);
               float x = a[1].toSingle(), y = a[2].toSingle();
               const std::vector<uint8_t> block = k.Copy_Kelo(h, x, y);
               r = rt::Variant(QByteArray(reinterpret_cast<const char*>(block.data()),
                                          static_cast<qsizetype>(block.size())));
           }});
    t.Put({"Paste_Kelo", 0x600303b0, K::Method, 3, 4, [&k](Args& a, rt::Variant& r) {
               float x = a[0].toSingle(), y = a[1].toSingle();
               const QByteArray bytes = a[2].toBytes();
               const std::vector<uint8_t> block(bytes.begin(), bytes.end());
               // Starts from the caller's own value, so a refused paste writes the same value
               // back.
               rt::Variant ret = a.Missing(3) ? rt::Variant() : a[3];
               r = k.Paste_Kelo(x, y, block, ret);
               if (!a.Missing(3))
                   a[3] = ret;
           }});
}

} // namespace KeloPublic
