// The explode of a block insert: while the block walk draws a top-level
// insert's block (Explode and Explode_Block), every record of the block is
// also written into the drawing in drawing coordinates, on the current
// layer, and the range of what was written is kept in ExplodeStr. Ellipses,
// arcs, texts and nested inserts are copied as whole frames with their
// composed transform and a new handle (the chunk keeps its own handles);
// shapes and extended polylines are rebuilt from their mapped vertices;
// lines and points become lines, polylines (and, with Explode_Block, every
// line) polylines of at most 400 segments.
#include "control/view/BlockWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cHandle.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint16_t HandleAt = 19; // the handle bytes from the record's "["

class BlockExplodeReceiver : public BlockReceiver {
public:
    WalkExit Record(BlockWalk& w) override
    {
        if (w.is_arc == 1)
            CopyArcText(w);
        return WalkExit::GoOn;
    }
    void Queued(BlockWalk& w) override
    {
        // A nested insert is written as an insert with its composed
        // transform and its own layer. It keeps its stored box, taken from
        // the block's coordinates into the drawing's, so that the drawing's
        // extents and the view find it where it now stands.
        std::string T;
        cModSxd1::ObjectRecord(w.Chunk(), w.RecPos, w.RecLen, T);
        const size_t x = static_cast<size_t>(w.s.StartPos) + 2;
        const std::string box = T.size() >= x + 24 ? MappedBox(w, T.substr(x, 24)) : std::string();
        w.s1.ReenableRec(w.s.StartPos, T);
        if (!box.empty())
            T.replace(x, 24, box);
        Commit(w, T);
    }
    WalkExit Step(BlockWalk& w) override
    {
        cModSxd& s = w.s;
        const int16_t layer = s.LayerNo;
        if (w.IsShape == 1) {
            if (w.FirstStep == 1) {
                const std::string before = s.LastRec;
                s.Direct_SxdShape(w.ShapeX, w.ShapeY, w.ShapeZ, w.ItemColor, w.ItemWidth, w.ItemStyle, layer,
                                  w.PropArr, w.ShapeFill, w.ShapeType, false);
                Extend(w, before);
            }
            return WalkExit::GoOn;
        }
        if (w.IsXpl == 1) {
            if (w.FirstStep == 1) {
                const std::string before = s.LastRec;
                s.Direct_SxdXPolyLine(w.XplX, w.XplY, w.XplZ, w.ItemColor, w.ItemWidth, w.ItemStyle, layer,
                                      w.PropArr);
                Extend(w, before);
            }
            return WalkExit::GoOn;
        }
        const auto& p = w.SegMat;
        const float z1 = w.xyz1[3], z2 = w.xyz1[6];
        if (w.is_line == 1 && w.v.OnlyBlock1 == 0) {
            const std::string before = s.LastRec;
            w.s1.NewDrawLine(0, p[1], p[2], z1, p[3], p[4], z2, w.PropArr, false);
            Extend(w, before);
            return WalkExit::GoOn;
        }
        if (w.is_line == 2 || w.is_line == 1) {
            int16_t ok = 0;
            w.s2.AddInPolyline(poly_, p[1], p[2], z1, p[3], p[4], z2, ok);
            if (ok != 1) {
                // Full: what was collected becomes one record, the segment
                // starts the next.
                const std::string before = s.LastRec;
                w.s1.NewDrawPolyLine(0, poly_, w.PropArr);
                Extend(w, before);
                poly_.clear();
                w.s2.AddInPolyline(poly_, p[1], p[2], z1, p[3], p[4], z2, ok);
            }
            props_ = w.PropArr;
        }
        return WalkExit::GoOn;
    }
    void RecordEnd(BlockWalk& w) override { Flush(w); }
    void ChunkEnd(BlockWalk& w) override { Flush(w); }

private:
    void Flush(BlockWalk& w)
    {
        if (poly_.empty())
            return;
        w.kelo.NearExplodeBpolyStr(poly_, w.v.ExplodeOn1, props_);
    }
    // The range grows only by a record that was written.
    static void Extend(BlockWalk& w, const std::string& before)
    {
        if (w.s.LastRec != before)
            cModSxd1::MakeExplodeStr(w.a.ExplodeStr, w.s.LastRec);
    }
    void CopyArcText(BlockWalk& w)
    {
        const std::span<uint8_t> chunk = w.Chunk();
        const size_t namePos = static_cast<size_t>(w.NameSep); // 0-based index of the name field
        std::string text;
        int16_t kind = w.RecTrans;
        LibMath::Matrix m = w.RecMat;
        const int16_t layer = w.s.LayerNo;
        const std::string T = w.s1.ExplodeArcText(w.s.StartPos, chunk, w.RecPos, w.RecLen, namePos, m, 0, kind,
                                                  w.a.BLKlen, text, w.v.ExplodeOn1, layer);
        Commit(w, T);
    }
    // The stored box (x1, y1, z1, x2, y2, z2) of a nested insert with its
    // four corners through the insert's transform; the elevations stay.
    static std::string MappedBox(BlockWalk& w, const std::string& stored)
    {
        if (w.a.btrns != 1)
            return stored;
        const LibMath::Settings& cv = w.in.Parts().Conversion();
        float b[6];
        for (size_t i = 0; i < 6; ++i)
            b[i] = LibMath::Bin4ToSingle(cv, std::string_view(stored).substr(4 * i, 4));
        const LibMath::Matrix& m = w.a.Tmat2d;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        for (int k = 0; k < 4; ++k) {
            const float x = k < 2 ? b[0] : b[3], y = k % 2 == 0 ? b[1] : b[4];
            const float mx = x * m(1, 1) + y * m(2, 1) + m(3, 1), my = x * m(1, 2) + y * m(2, 2) + m(3, 2);
            x1 = k == 0 ? mx : std::min(x1, mx);
            x2 = k == 0 ? mx : std::max(x2, mx);
            y1 = k == 0 ? my : std::min(y1, my);
            y2 = k == 0 ? my : std::max(y2, my);
        }
        return LibMath::SingleToBin4(cv, x1) + LibMath::SingleToBin4(cv, y1) + stored.substr(8, 4) +
               LibMath::SingleToBin4(cv, x2) + LibMath::SingleToBin4(cv, y2) + stored.substr(20, 4);
    }
    // Writes the frame unchanged with a new handle; the chunk gets its own
    // handle back.
    void Commit(BlockWalk& w, std::string T)
    {
        cModSxd& s = w.s;
        const size_t at = static_cast<size_t>(w.RecBase) + HandleAt - 1; // 0-based in the chunk
        const size_t inT = 2 + HandleAt; // the same bytes in the frame
        std::span<uint8_t> chunk = w.Chunk();
        if (at + 3 > chunk.size() || inT + 3 > T.size())
            throw rt::Error(9, "block explode: record outside the chunk");
        const std::string old(reinterpret_cast<const char*>(chunk.data() + at), 3);
        int32_t handle = 0;
        if (cHandle* h = w.in.Parts().Handle)
            handle = h->NewHandle();
        const std::string bytes = cHandle::sHandle(handle);
        std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(3, bytes.size()), chunk.begin() + at);
        T.replace(inT, 3, bytes.substr(0, 3));
        const std::string before = s.LastRec;
        w.a.sObjStr.BeginAdd();
        w.a.sObjStr.AddString(T);
        w.a.asisobj = 3;
        bool wrote = false;
        try {
            wrote = s.WriteSxdObject();
        } catch (const rt::Error&) {
            wrote = false;
        }
        w.a.asisobj = 0;
        w.a.sObjStr.BeginAdd();
        std::copy(old.begin(), old.end(), chunk.begin() + at);
        if (!wrote || s.LastRec == before)
            return;
        w.a.ExpodeFlag = 1;
        cModSxd1::MakeExplodeStr(w.a.ExplodeStr, s.LastRec);
    }

    std::string poly_;
    std::vector<std::string> props_;
};

} // namespace

void ChooseBlockExplodeJobs(BlockWalk& w)
{
    if (w.v.ExplodeOn1 == 1 && w.a.ShowFather == 1 && w.a.cclrb != -1 && w.a.cclrb != -3)
        w.AddJob(std::make_unique<BlockExplodeReceiver>());
}
