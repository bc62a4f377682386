// The walk of one buffer and the jobs that take its records: counts, handle
// exchange, extents and redraw; action 1 hands the items to its receiver.
#include "control/xml/cAnalyze.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/PrgRest.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/xml/cAnalyze_records.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

using AnalyzeRecords::AnalyzeStep;

namespace {

// The colour a selected record is drawn in.
constexpr int16_t kAnalyzeSelectedColour = 32001;

// The layer's flags as a state: 1 off, 2 frozen, 4 not printed; 0 for a
// layer outside 0..255 or before the flags exist.
int16_t AnalyzeLayerState(const cModSxd& s, int16_t layer)
{
    if (layer < 0 || layer > 255 || s.LayerOff.size() != 256 || s.LayerLock.size() != 256 ||
        s.LayerNonPrintable.size() != 256)
        return 0;
    const auto i = static_cast<size_t>(layer);
    // The three flags combine as bits: a layer that is off and not printed gives 1 | 4 = 5.
    // Callers mask what matters to them: the count of action 6 tests 3 (off or frozen), the redraw
    // tests 1, so a frozen layer is still drawn.
    return static_cast<int16_t>((s.LayerOff[i] != 0 ? 1 : 0) | (s.LayerLock[i] != 0 ? 2 : 0) |
                                (s.LayerNonPrintable[i] != 0 ? 4 : 0));
}

// The record frames of a buffer in order: fn(index of the length word,
// length). A length of 0 ends the buffer; one below the smallest frame
// or running past the buffer's end ends it too (a damaged buffer).
template <class Fn> void AnalyzeEachRecord(const std::vector<uint8_t>& page, Fn&& fn)
{
    size_t r = 0;
    // Both bytes of the length word must lie in the buffer, so a single byte left at the end is
    // ignored.
    while (r + 2 <= page.size()) {
        // Low byte first: bytes 44 and 1 give 1 * 256 + 44 = 300. The length covers its own word,
        // which is why r += L lands on the next record.
        const size_t L = static_cast<size_t>(page[r] | (page[r + 1] << 8));
        if (L == 0 || L < AnalyzeRecords::kMinRecord || L > page.size() - r)
            return;
        fn(r, L);
        r += L;
    }
}

} // namespace

cAnalyze::cAnalyze() = default;
cAnalyze::~cAnalyze() = default;

KeloInstance& cAnalyze::Instance()
{
    return prgGlobals::InstanceOf(m_Index);
}

// Takes ownership and drops a receiver given earlier. For action 1 it has to be called before
// BeginAnalyze, which otherwise installs the XML writers itself; a receiver set after that would
// replace them together with their document.
void cAnalyze::ItemReceiver(std::unique_ptr<AnalyzeItemReceiver> receiver)
{
    receiver_ = std::move(receiver);
}

// Prepares the job before the first AnalyzeMemory call. Counts and extents are not reset here, so
// they add up over the buffers walked by this object. False means no instance or no action is set;
// a recorder step that fails is noted in WalkErrors and still gives true.
bool cAnalyze::BeginAnalyze()
{
    if (m_Index == 0 || m_Action == 0)
        return false;
    // Job 1 writes the XML drawing document unless a receiver was given.
    if (m_Action == 1 && !receiver_) {
        auto writer = std::make_unique<cAnalyzeXml>(*this);
        // Built before it becomes the receiver: if Skeleton throws, receiver_ stays empty and the
        // error goes to the caller, as this call is not wrapped in a step.
        writer->Skeleton();
        receiver_ = std::move(writer);
    }
    if (m_Action == 2)
        AnalyzeStep(WalkErrors, [&] {
            KeloInstance& in = Instance();
            // EndAnalyze asks the same property again to decide whether to finish the recorder, so
            // the setting must not change between the two calls.
            if (in.Prop().ShapeZorderOn())
                in.Dim().StartShapeRecorder();
        });
    return true;
}

bool cAnalyze::EndAnalyze()
{
    if (m_Index == 0 || m_Action == 0)
        return false;
    if (m_Action == 1 && (!receiver_ || !receiver_->Document()))
        return false;
    if (m_Action == 2)
        AnalyzeStep(WalkErrors, [&] {
            KeloInstance& in = Instance();
            if (in.Prop().ShapeZorderOn())
                in.Dim().FinishShapeRecorder();
        });
    return true;
}

// The document is shared, so the caller may keep it after the walker is gone. Null for an action
// other than 1.
std::shared_ptr<xml::Document> cAnalyze::XMLExport()
{
    if (m_Index == 0 || m_Action != 1 || !receiver_)
        return nullptr;
    return receiver_->Document();
}

// Walks one buffer and is re-entered for block inserts: OneRecord calls Block, WalkBlockBytes
// copies each record of the block file and calls this again with the block's matrix. The matrix
// applies to the whole buffer, so whether it transforms at all is worked out once, ahead of the
// records.
bool cAnalyze::AnalyzeMemory(std::vector<uint8_t>& page, LibMath::Matrix& matrix)
{
    if (m_Index == 0 || m_Action == 0)
        return false;
    if (m_Action == 1 && (!receiver_ || !receiver_->Document()))
        return false;
    ++m_Depth;
    // Lowers the depth on each way out, an exception included. Later records depend on it: the
    // handle exchange and the count of action 3 test for depth 1, and text drawing tests for a
    // depth above 1.
    struct DepthGuard {
        int32_t& depth;
        ~DepthGuard() { --depth; }
    } guard{m_Depth};
    // Stays true when the test itself fails, so coordinates then still go through the matrix.
    bool transform = true;
    AnalyzeStep(WalkErrors, [&] { transform = prgSxd4::MatrixIsTransform(matrix); });
    // The redraw marks the records in the caller's own buffer, in a pass of its own before
    // anything is drawn. Erased records and those on hidden layers are marked too, because this
    // pass looks at nothing but the frames.
    if (m_Action == 2)
        AnalyzeEachRecord(page, [&](size_t r, size_t L) {
            if (L > 4)
                page[r + 4] = 1; // status byte 2
        });
    AnalyzeEachRecord(page, [&](size_t r, size_t L) { OneRecord(page, r, L, matrix, transform); });
    return true;
}

// Filters from cheap to costly: status byte, head, layer, then properties and geometry. Each stage
// runs as its own step, so a damaged record is dropped and the walk goes on with the next one.
void cAnalyze::OneRecord(std::vector<uint8_t>& page, size_t r, size_t L, const LibMath::Matrix& matrix,
                         bool transform)
{
    Record rec;
    rec.r = r;
    rec.L = L;
    // P is the record's opening "[", just behind the length word; the body offsets used below and
    // in the reader count from it.
    rec.P = r + 2;
    bool ok = false;
    AnalyzeStep(WalkErrors, [&] {
        rec.status1 = AnalyzeRecords::Byte(page, rec.P + 1);
        ok = true;
    });
    // Status 0 marks an erased record. The handle exchange must still see those, since it brings
    // one of its two records back to life.
    if (!ok || (rec.status1 == 0 && m_Action != 4))
        return;
    // Counted before the head is decoded, so a live record that turns out unreadable stays in the
    // count. Actions 5 and 6 take back the records they do not want.
    if (rec.status1 != 0)
        ++m_MaxItem;
    if (m_Action == 3 && m_Depth == 1)
        return;
    ok = false;
    AnalyzeStep(WalkErrors, [&] { ok = ReadHead(page, rec); });
    if (!ok)
        return;
    cModSxd& s = Instance().Store();
    switch (m_Action) {
    case 6: {
        // Starts as "off": if the layer lookup fails, the record is treated as hidden and not
        // counted.
        int16_t state = 1;
        AnalyzeStep(WalkErrors, [&] { state = AnalyzeLayerState(s, rec.layer); });
        // A layer that is merely not printed has state 4, and 4 & 3 = 0, so its records stay
        // counted. Off or frozen layers and data records (kind 9) are taken out again.
        if ((state & 3) != 0 || rec.kind == 9)
            --m_MaxItem;
        return;
    }
    case 2: {
        int16_t state = 1;
        AnalyzeStep(WalkErrors, [&] { state = AnalyzeLayerState(s, rec.layer); });
        if ((state & 1) != 0)
            return;
        break;
    }
    case 4:
        if (m_Depth == 1)
            AnalyzeStep(WalkErrors, [&] { SwapHandle(page, rec); });
        return;
    default:
        break;
    }

    AnalyzeItem item;
    item.kind = rec.kind;
    item.handle = rec.handle;
    item.layer = rec.layer;
    item.width = rec.width;
    item.style = rec.style;
    // The selection colour does not fit an item's byte-wide colour: only
    // the redraw uses it.
    item.colour = rec.selected && m_Action == 2 ? kAnalyzeSelectedColour : rec.colour;
    const bool collect = m_Action == 1 || m_Action == 5;
    if (collect) {
        KeloInstance& in = Instance();
        AnalyzeStep(WalkErrors, [&] { item.key = in.Parts().Handle ? in.Parts().Handle->oKeys.GetHandleKey(rec.handle) : ""; });
        AnalyzeStep(WalkErrors, [&] {
            float zh[2] = {0, 0};
            int16_t plane = 0;
            // Zet3d gets the 1-based position of the "[", hence P + 1. If the call fails,
            // elevation and height keep their zeros.
            in.Commands().Zet3d(page, static_cast<uint16_t>(rec.P + 1), 22, 12, 1, zh, plane);
            item.elevation = zh[0];
            item.height = zh[1];
        });
    }
    item.props.assign(1, std::string());
    // Must run before ReadGeometry even when no texts are wanted: it also sets rec.geomEnd, from
    // which a polyline (kind 3) derives its number of segments.
    AnalyzeStep(WalkErrors, [&] { ReadProperties(page, rec, collect ? &item.props : nullptr); });
    if (!collect)
        item.props.assign(1, std::string());
    bool geometry = false;
    AnalyzeStep(WalkErrors, [&] { geometry = ReadGeometry(page, rec, item); });
    if (!geometry)
        return;

    // Inserts leave the normal path: Block hands over the insert item itself and then walks the
    // block's records, which come back through this method one level deeper.
    if (rec.kind == 4) {
        Block(item, matrix);
        return;
    }
    switch (m_Action) {
    case 1:
        AnalyzeStep(WalkErrors, [&] { receiver_->Item(item); });
        break;
    case 5:
        if (rec.kind == 9)
            --m_MaxItem; // data records are not counted here
        else
            AnalyzeStep(WalkErrors, [&] { Extents(item); });
        break;
    case 2:
        Draw(item, rec, matrix, transform);
        break;
    default:
        break;
    }
}

// Exchanges two handles and, with them, which record is live. With SwapHandle1 = 5 and SwapHandle2
// = 9, record 5 becomes 9 and erased, while record 9 becomes 5 and live. SwapHandleCnt rises by
// one per record written.
void cAnalyze::SwapHandle(std::vector<uint8_t>& page, const Record& rec)
{
    cDirect& d = Instance().Direct();
    const auto write = [&](int32_t handle, uint8_t status) {
        const std::string bytes = cHandle::sHandle(handle);
        // Checked before the first byte is written, so a record is never left with half a handle.
        // The three bytes at body 19 to 21 are the ones ReadHead joins into rec.handle.
        if (bytes.size() < 3 || rec.P + 22 > page.size())
            throw rt::Error(9, "walker: handle outside the buffer");
        for (size_t k = 0; k < 3; ++k)
            page[rec.P + 19 + k] = static_cast<uint8_t>(bytes[k]);
        page[rec.P + 1] = status;
        ++d.SwapHandleCnt;
    };
    // Compared with the handle the record had before: a record changed
    // here is not changed back.
    if (rec.handle == d.SwapHandle1)
        write(d.SwapHandle2, 0);
    else if (rec.handle == d.SwapHandle2)
        write(d.SwapHandle1, 1);
}

void cAnalyze::Extents(const AnalyzeItem& item)
{
    std::vector<std::array<float, 3>> points;
    switch (item.kind) {
    case 2:
    case 3:
    case 8:
    case 10:
        for (size_t k = 1; k < item.x1.size(); ++k) {
            points.push_back({item.x1[k], item.y1[k], item.z1[k]});
            points.push_back({item.x2[k], item.y2[k], item.z2[k]});
        }
        break;
    case 7:
        for (size_t k = 1; k < item.vx.size() && k < item.vy.size() && k < item.vz.size(); ++k)
            points.push_back({item.vx[k], item.vy[k], item.vz[k]});
        break;
    // A point counts without the far end of its mark, an insert with its insertion point; what
    // lies inside the block adds its own points as its records are walked.
    case 1:
    case 4:
        points.push_back({item.x, item.y, item.z});
        break;
    case 6:
        points.push_back({item.x, item.y, item.z});
        points.push_back({item.x + item.width, item.y + item.textHeight, item.z});
        break;
    case 5:
        // The first point is the centre; the box then widens the extents.
        points.push_back({item.x, item.y, item.z});
        // Centre (10, 20) with radii 5 and 3 gives the corners (5, 17) and (15, 23).
        points.push_back({item.x - item.aR, item.y - item.bR, item.z});
        points.push_back({item.x + item.aR, item.y + item.bR, item.z});
        break;
    default:
        break;
    }
    if (points.empty())
        return;
    // Seeding from a real point keeps the members' earlier values out of the result; otherwise a
    // drawing far from the origin could be stretched to it. An item without points has already
    // returned and does not start the extents.
    if (!extentsStarted_) {
        extentsStarted_ = true;
        x_Min = x_Max = points[0][0];
        y_Min = y_Max = points[0][1];
        z_Min = z_Max = points[0][2];
    }
    for (const auto& p : points)
        PrgRest::UpdateMinMax3(p[0], p[1], p[2], x_Max, x_Min, y_Max, y_Min, z_Max, z_Min);
}

void cAnalyze::Draw(const AnalyzeItem& item, const Record& rec, const LibMath::Matrix& matrix, bool transform)
{
    KeloInstance& in = Instance();
    cModSxd& s = in.Store();
    int16_t colour = item.colour, width = item.width, style = item.style;
    // The coordinates come in by value, so the transform changes these copies and not the item.
    const auto line = [&](float x1, float y1, float x2, float y2) {
        if (transform) {
            LibMath::TransformPointMul(x1, y1, matrix);
            LibMath::TransformPointMul(x2, y2, matrix);
        }
        AnalyzeStep(WalkErrors, [&] { s.SxdLineEx(x1, y1, x2, y2, colour, width, style); });
    };
    switch (item.kind) {
    case 1:
        line(item.x1[1], item.y1[1], item.x2[1], item.y2[1]);
        break;
    case 2:
    case 3:
    case 8:
    case 10:
        for (size_t k = 1; k < item.x1.size(); ++k)
            line(item.x1[k], item.y1[k], item.x2[k], item.y2[k]);
        break;
    case 7: {
        std::vector<float> x = item.vx, y = item.vy;
        if (transform)
            AnalyzeStep(WalkErrors, [&] { prgSxd4::TransformVertexArrays(x, y, matrix); });
        // Element 0 is unused, so arrays of 5 hold 4 vertices. Empty arrays give -1 and nothing is
        // filled.
        const int32_t n = static_cast<int32_t>(std::min(x.size(), y.size())) - 1;
        if (n > 0 && in.Parts().Engine)
            AnalyzeStep(WalkErrors, [&] {
                in.Parts().Engine->mFillPolygon(rt::OneBased<float>::FromPadded(x), rt::OneBased<float>::FromPadded(y),
                                                n, item.fill, item.shapeType, colour, width, style, false, false);
            });
        break;
    }
    case 5:
    case 6: {
        // The item's own matrix stands on the left, in the same order as for a block. If the
        // product fails, the own matrix is used alone and flag stays 1.
        LibMath::Matrix combined = item.own;
        int16_t flag = 1;
        AnalyzeStep(WalkErrors, [&] {
            combined = AnalyzeRecords::Product(item.own, matrix);
            flag = prgSxd4::MatrixIsTransform(combined) ? 1 : 0;
        });
        // defPts_ and rawText_ were filled by ReadGeometry for this very item and are overwritten
        // by the next ellipse or text, so drawing must follow decoding directly. Points and box
        // live outside the loop because the second pass needs what the range pass left in them.
        auto p = defPts_;
        float bx1 = item.x1[1], by1 = item.y1[1], bx2 = item.x2[1], by2 = item.y2[1];
        int16_t dxf = 0;
        cModSxd2& s2 = in.Store2();
        // The stored box is the untransformed item's, and the painters clip
        // the outline to the box they are given: a transformed item first
        // takes its transformed box (the range pass, which may also fold a
        // translation into the points), then draws, as the block walks do.
        for (int16_t range = flag == 1 ? 1 : 0;;) {
            if (item.kind == 5) {
                int16_t divide = 0;
                AnalyzeStep(WalkErrors, [&] {
                    s.SetDrawWidth(width);
                    s2.SxdEllipse(p[0][1], p[0][2], p[1][1], p[1][2], p[2][1], p[2][2], p[3][1], p[3][2], colour,
                                  width, style, bx1, by1, bx2, by2, flag, combined, range, divide, dxf, {},
                                  std::string());
                });
            } else {
                int16_t font = item.text.FontNumber_t;
                int16_t fast = in.Prop().pFastTextOn() ? 1 : 0;
                AnalyzeStep(WalkErrors, [&] {
                    s2.SxdText(dxf, rawText_, bx1, by1, bx2, by2, p[0][1], p[0][2], p[1][1], p[1][2], p[2][1],
                               p[2][2], colour, font, flag, combined, range, fast, m_Depth > 1 ? 1 : 0, style,
                               std::string());
                });
            }
            // With flag 1 the range pass is followed by one drawing pass with range 0; with flag 0
            // the loop starts at 0 and ends here after drawing once.
            if (range != 1)
                break;
            range = 0;
        }
        break;
    }
    default:
        break;
    }
    (void)rec;
}
