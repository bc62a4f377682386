// The handle, attribute and property jobs of the walk: handles given,
// renumbered, looked for, counted and collected; the records of a handle
// list selected; the attributes, property texts and geometry of listed
// handles read (and geometry written back); the bounds of the selection.
// Each job is a receiver that sees the record right after its head and, for
// the geometry jobs, each of its segments instead of any drawing.
#include "control/view/SxdWalk.h"

#include "control/commands/cModKelo.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/PrgRest_store.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_blocktransform.h"
#include "control/store/prgSxd4_items.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t handlesSelpos = 3;
constexpr uint16_t HandlesStartPos = 22;
constexpr float HandlesNoCoordinates = -10000000.0f;

// The row of a handle in a list from row 1; 0 when it is not listed.
size_t RowOf(int32_t handle, const std::vector<int32_t>& list)
{
    for (size_t r = 1; r < list.size(); ++r)
        if (list[r] == handle)
            return r;
    return 0;
}

template <class T> void Grow(std::vector<T>& v, size_t row)
{
    if (v.size() <= row)
        v.resize(row + 1);
}

class HandleJobs : public WalkReceiver {
public:
    explicit HandleJobs(SxdWalk& w)
    {
        cModSxd& s = w.s;
        const cKeloDim& dim = w.dim;
        if (dim.CntHandles || dim.NewHandles)
            use_.assign(s.InHandles.size(), 0);
        if (dim.NewHandles || dim.CntHandles)
            Grow(s.Handles, s.InHandles.empty() ? 0 : s.InHandles.size() - 1);
        if (dim.UserHandles)
            s.InHandles.assign(1, 0);
        if (dim.GetAttr)
            s.klAttr.assign(std::max<size_t>(s.InHandles.size(), 1), KeloAttributes_t());
        if (dim.GetProperty) {
            const size_t n = std::max<size_t>(s.InHandles.size(), 1);
            s.iType.assign(n, 0);
            s.vProperies.assign(n, {});
            s.vData.assign(n, {});
        }
        if (dim.GetKloHandles == 2 && s.fXplKeys == -1)
            s.lExistXpolylineIDs.assign(1, std::string());
    }

    WalkExit Record(SxdWalk& w) override
    {
        cModSxd& s = w.s;
        cKeloDim& dim = w.dim;
        propRow_ = 0;
        if (dim.PutHandles && w.RecHandle == 0) {
            GiveHandle(w);
            return WalkExit::NextRecord;
        }
        if (dim.CheckHandle != 0) {
            if (w.RecHandle == dim.CheckHandle && Selected(w)) {
                dim.CheckHandle = -1;
                return WalkExit::EndOfWalk;
            }
            return WalkExit::NextRecord;
        }
        if (dim.GetProperty || dim.SetProperty || (dim.RedrawHandles && !dim.RedrawAllItems)) {
            const size_t r = RowOf(w.RecHandle, s.InHandles);
            if (r == 0)
                return WalkExit::NextRecord;
            if (dim.RedrawHandles) {
                // A listed record is redrawn in the handle colour, on every path.
                w.ItemColor = dim.GetDrawHandleClr(w.ItemColor);
            } else if (dim.GetProperty) {
                Grow(s.vProperies, r);
                Grow(s.iType, r);
                Grow(s.vData, r);
                s.vProperies[r] = w.PropArr;
                s.iType[r] = w.ItemKind == 10 ? 3 : w.ItemKind;
                s.vData[r].assign(1, 0.0f);
                propRow_ = r;
            } else if (dim.SetProperty) {
                w.NewProps = r < s.vProperies.size() ? s.vProperies[r] : std::vector<std::string>();
                w.UseNewProps = 1;
                w.BLKT2 = LibMath::Matrix(3, 3); // an ellipse's new transform, when it brings one
                LibMath::MatIdentity(w.BLKT2);
                const int32_t listed = r < s.iType.size() ? s.iType[r] : 0;
                newGeom_.clear();
                if (w.ItemKind != listed && !(listed == 3 && w.ItemKind == 10)) {
                    kindMismatch_ = -1;
                } else {
                    kindMismatch_ = 0;
                    if (w.ItemKind != 9 && r < s.vData.size())
                        newGeom_ = s.vData[r];
                    if (listed == 1 && newGeom_.size() >= 4)
                        newGeom_ = {0, newGeom_[1], newGeom_[2], newGeom_[3], newGeom_[1], newGeom_[2], newGeom_[3]};
                }
            }
        } else if (dim.RedrawHandles && dim.RedrawAllItems) {
            w.ItemColor = dim.GetDrawHandleClr(w.ItemColor);
        }
        if (dim.GetHandles)
            GiveHandle(w);
        if (dim.GetKloHandles != 0 && w.RecHandle != 0) {
            if (dim.GetKloHandlesType == 1 && !(PrgRest::PassSelectFilter(w.ItemKind, w.in.klIndex()) && Selected(w)))
                return WalkExit::NextRecord;
            ++collected_;
            if (dim.GetKloHandles == 2)
                Collect(w);
            return WalkExit::NextRecord;
        }
        if (!dim.UserHandles && (dim.CntHandles || dim.NewHandles)) {
            if (dim.CopyKELO == 2 && w.RecHandle == 0) {
                // A pasted record without a handle gets a row of its own.
                const int32_t h = GiveHandle(w);
                s.Handles.push_back(h);
                return WalkExit::NextRecord;
            }
            const size_t r = RowOf(w.RecHandle, s.InHandles);
            if (r == 0) {
                if (dim.CntHandles)
                    Mark(w, w.RecBase + handlesSelpos, 0);
                return WalkExit::NextRecord;
            }
            Grow(use_, r);
            ++use_[r];
            if (dim.NewHandles && use_[r] == 2) {
                Grow(s.Handles, r);
                s.Handles[r] = GiveHandle(w);
            }
            if (dim.CntHandles) {
                s.SelectStr += static_cast<char>(w.PageNo);
                s.SelectStr += static_cast<char>(w.RecPos & 0xFF);
                s.SelectStr += static_cast<char>(w.RecPos >> 8);
                Mark(w, w.RecBase + handlesSelpos, 1);
            }
            return WalkExit::NextRecord;
        }
        if (dim.UserHandles && Selected(w)) {
            s.InHandles.push_back(w.RecHandle);
        }
        return WalkExit::GoOn;
    }

    WalkExit Segment(SxdWalk& w) override
    {
        cModSxd& s = w.s;
        cKeloDim& dim = w.dim;
        if (dim.GetSelectBorder) {
            if (Selected(w) && w.xyz1[1] != HandlesNoCoordinates) {
                // The first point sets the bounds, later ones widen them; a
                // point of a damaged record that is no number is left out.
                const auto& p = w.xyz1;
                cModKelo::CaseLineMinMaxXYZ(selBoundsFirst_, s.SelBndMinX, s.SelBndMaxX, s.SelBndMinY, s.SelBndMaxY,
                                            s.SelBndMinZ, s.SelBndMaxZ, p[1], p[2], p[3], p[4], p[5], p[6]);
            }
            return WalkExit::NextSegment;
        }
        if (dim.SetProperty && kindMismatch_ != -1)
            return SetGeometry(w);
        if (dim.GetProperty && propRow_ != 0)
            return GetGeometry(w);
        return WalkExit::GoOn;
    }

    void RecordEnd(SxdWalk& w) override
    {
        if (!w.dim.GetAttr)
            return;
        cModSxd& s = w.s;
        const size_t r = RowOf(w.RecHandle, s.InHandles);
        if (r == 0)
            return;
        Grow(s.klAttr, r);
        KeloAttributes_t& a = s.klAttr[r];
        a.Type_a = w.ItemKind;
        a.Color_a = w.ItemColor;
        a.Layer_a = w.ItemLayer;
        a.Style_a = s.DrawStyle;
        a.Width_a = s.DrawPax == 0 ? int16_t(1) : s.DrawPax;
        a.Elevation3D_a = w.zstathm[0];
        a.Height3D_a = w.zstathm[1];
        if (w.ItemKind == 7) {
            KeloFill_t fill;
            std::vector<float> x, y, z;
            int32_t type = 0;
            if (prgSxd4::DecodeShapeRecord(std::span<const uint8_t>(s.sxdarr), w.RecBase + HandlesStartPos - 1u, fill, x, y,
                                           z, type) > 0) {
                a.Fill_a = fill;
                a.ShapeType_a = type;
            }
        }
        if (w.ItemKind == 6)
            a.Text_a = w.s2.GetKeloText(w.TextStr, w.FontNo);
    }

    void WalkEnd(SxdWalk& w) override
    {
        if (w.dim.GetKloHandles != 0 && w.dim.CheckHandle == 0)
            w.dim.GetKloHandles = collected_;
    }

private:
    std::vector<int16_t> use_;
    std::vector<float> newGeom_; // from element 1
    int32_t kindMismatch_ = 0;
    int32_t collected_ = 0;
    int16_t selBoundsFirst_ = 0; // the selection's bounds have their first point
    size_t propRow_ = 0;

    static bool Selected(SxdWalk& w)
    {
        w.SelIndex = 0;
        w.SelectionTest();
        return w.SelIndex != 0;
    }
    static void Mark(SxdWalk& w, uint32_t position, int16_t value)
    {
        prgNew1::BytePutMidArrMark(w.drawtrans, std::span<uint8_t>(w.s.sxdarr), static_cast<int16_t>(position),
                                   value);
    }
    // A new handle written into head bytes 19 to 21 (most significant first).
    static int32_t GiveHandle(SxdWalk& w)
    {
        const int32_t h = w.in.Handles().NewHandle();
        const std::string b = cHandle::sHandle(h);
        for (uint32_t i = 0; i < 3; ++i)
            Mark(w, w.RecBase + 19u + i, static_cast<uint8_t>(b[i]));
        w.RecHandle = h;
        return h;
    }
    void Collect(SxdWalk& w)
    {
        cModSxd& s = w.s;
        const auto n = static_cast<size_t>(collected_);
        Grow(s.HandlesArr, n);
        s.HandlesArr[n] = w.RecHandle;
        const std::span<const uint8_t> page(s.sxdarr);
        if (w.ItemKind == 10 && s.fXplKeys == -1) {
            const uint32_t at = w.RecBase + HandlesStartPos + 24u; // the key after the first two points
            if (at + 1 <= page.size()) {
                const size_t L = static_cast<size_t>(page[at - 1] | page[at] << 8);
                if (at + 1 + L <= page.size()) {
                    Grow(s.lExistXpolylineIDs, n);
                    s.lExistXpolylineIDs[n].assign(reinterpret_cast<const char*>(page.data() + at + 1), L);
                }
            }
        }
        if (!s.ZOrderArr.empty()) {
            Grow(s.ZOrderArr, n);
            s.ZOrderArr[n] = 0;
            if (w.ItemKind == 7) {
                KeloFill_t fill;
                std::vector<float> x, y, z;
                int32_t type = 0;
                if (prgSxd4::DecodeShapeRecord(page, w.RecBase + HandlesStartPos - 1u, fill, x, y, z, type) > 0)
                    s.ZOrderArr[n] = fill.zOrder;
            }
        }
    }

    WalkExit GetGeometry(SxdWalk& w)
    {
        cModSxd& s = w.s;
        std::vector<float>& out = s.vData[propRow_];
        const auto& p = w.xyz1;
        auto segment = [&out, &p] { out.insert(out.end(), p.begin() + 1, p.end()); };
        if (w.IsXpl == 1) {
            for (int32_t i = 1; i + 1 <= w.XplUb; ++i) { // vertices 1..XplUb
                const auto a = static_cast<size_t>(i), b = a + 1;
                out.insert(out.end(), {w.XplX[a], w.XplY[a], w.XplZ[a], w.XplX[b], w.XplY[b], w.XplZ[b]});
            }
            return WalkExit::EndOfRecord;
        }
        switch (s.iType[propRow_]) {
        case 1:
            out.insert(out.end(), p.begin() + 1, p.begin() + 4);
            return WalkExit::EndOfRecord;
        case 3:
            segment(); // the polyline goes on with its next segment
            return WalkExit::NextSegment;
        case 7: {
            // The anchor of an extended vector fill, its last vertex, is
            // no vertex of the outline.
            const int32_t n = w.ShapeCount - (w.ShapeFill.iType == ExVector_f ? 1 : 0);
            std::vector<float> v;
            prgSxd4::InterleaveXYZ(n, w.ShapeX, w.ShapeY, w.ShapeZ, v);
            if (!v.empty())
                out.insert(out.end(), v.begin() + 1, v.end());
            return WalkExit::EndOfRecord;
        }
        case 5: {
            std::vector<float> v;
            // The ellipse's own transform (a turned or mirrored ellipse
            // keeps its turn there); the identity when it has none.
            LibMath::Matrix m(3, 3);
            int16_t dim3 = 0, trans = 0, ok = 0;
            w.s2.GetBlockTrans(w.trans_bl, m, dim3, trans, s.BLKlen, ok);
            prgSxd4::PackBlockTransform(p.data(), w.DefPts[0].data(), w.DefPts[1].data(), w.DefPts[2].data(),
                                        w.DefPts[3].data(), m, v);
            out.insert(out.end(), v.begin(), v.end());
            return WalkExit::EndOfRecord;
        }
        case 6: {
            // The segment, then the text's place, height, angle and width
            // as its own transform makes them, the factor 1 and the z of
            // its insertion point.
            segment();
            LibMath::Matrix m(3, 3);
            int16_t dim3 = 0, trans = 0, ok = 0;
            w.s2.GetBlockTrans(w.trans_bl, m, dim3, trans, s.BLKlen, ok);
            std::string text = w.TextStr;
            int16_t font = w.FontNo, transformOn = 1;
            float bx1 = p[1], by1 = p[2], bx2 = p[4], by2 = p[5];
            float x = w.DefPts[0][1], y = w.DefPts[0][2], sx = w.DefPts[1][1], sy = w.DefPts[1][2];
            float cw = w.DefPts[2][1], ch = w.DefPts[2][2];
            float tx = 0, ty = 0, height = 0, angle = 0, width = 0;
            w.s2.GetTextGeometry(text, font, bx1, by1, bx2, by2, x, y, sx, sy, cw, ch, transformOn, m, tx, ty, height,
                                 angle, width);
            out.insert(out.end(), {tx, ty, height, angle, 1.0f, width, w.DefPts[0][3]});
            return WalkExit::EndOfRecord;
        }
        default:
            segment();
            return WalkExit::EndOfRecord;
        }
    }

    // An ellipse or arc without a block transform takes the segment, the
    // four defining points and the transform of the 27 values.
    void ReplaceEllipse(SxdWalk& w)
    {
        LibMath::Matrix m(3, 3);
        int16_t dim3 = 0, trans = 0, ok = 0;
        w.s2.GetBlockTrans(w.trans_bl, m, dim3, trans, w.s.BLKlen, ok);
        if (trans != 0 || newGeom_.size() < 2)
            return;
        const std::vector<float> values(newGeom_.begin() + 1, newGeom_.end());
        if (prgSxd4::UnpackBlockTransform(values, w.xyz1.data(), w.DefPts[0].data(), w.DefPts[1].data(),
                                          w.DefPts[2].data(), w.DefPts[3].data(), m))
            w.BLKT2 = m;
    }
    // A shape is erased on the screen and takes the vertices x, y, z of the
    // new geometry.
    void ReplaceShape(SxdWalk& w)
    {
        if (w.ShapeCount <= 0)
            return;
        w.DrawByKind(w.s.BakRnd);
        int32_t n = 0;
        std::vector<float> x, y, z;
        float e[6] = {};
        if (prgSxd4::SplitXYZWithExtents(n, x, y, z, newGeom_, e[0], e[1], e[2], e[3], e[4], e[5]) && n > 0) {
            // The geometry of an extended vector fill comes without its
            // anchor, as it was reported: the shape keeps the one it has.
            const auto last = static_cast<size_t>(w.ShapeCount);
            if (w.ShapeFill.iType == ExVector_f && n == w.ShapeCount - 1 && last < w.ShapeX.size() &&
                last < w.ShapeY.size() && last < w.ShapeZ.size()) {
                x.push_back(w.ShapeX[last]);
                y.push_back(w.ShapeY[last]);
                z.push_back(w.ShapeZ[last]);
                ++n;
            }
            w.ShapeX = std::move(x);
            w.ShapeY = std::move(y);
            w.ShapeZ = std::move(z);
            w.ShapeCount = n;
            w.xyz1 = {0, e[0], e[1], e[2], e[3], e[4], e[5]};
        }
    }

    WalkExit SetGeometry(SxdWalk& w)
    {
        if (w.IsXpl == 1) {
            // Vertices 1..XplUb from XplUb - 1 segments, nothing on any other count.
            const auto segs = static_cast<size_t>(std::max<int32_t>(w.XplUb - 1, 0));
            if (segs > 0 && newGeom_.size() == segs * 6 + 1) {
                for (size_t i = 1; i <= segs; ++i) {
                    w.XplX[i] = newGeom_[6 * i - 5];
                    w.XplY[i] = newGeom_[6 * i - 4];
                    w.XplZ[i] = newGeom_[6 * i - 3];
                }
                w.XplX[segs + 1] = newGeom_[6 * segs - 2];
                w.XplY[segs + 1] = newGeom_[6 * segs - 1];
                w.XplZ[segs + 1] = newGeom_[6 * segs];
            }
        }
        // In the copy mode the record copy step rebuilds the record from
        // what is replaced here and the record itself is left as it was:
        // it is erased once its copy is committed, and brought back
        // unchanged when the copy is left out or undone.
        const bool copy = w.s.onlyselect == 2;
        if (w.is_arc == 1) {
            if (w.is_text == 0)
                ReplaceEllipse(w);
            return WalkExit::GoOn;
        }
        if (w.IsShape == 1) {
            if (!copy)
                return WalkExit::GoOn;
            ReplaceShape(w);
        }
        const auto next = static_cast<size_t>(kindMismatch_) + 1;
        if (next + 5 < newGeom_.size()) {
            for (size_t k = 0; k < 6; ++k)
                w.xyz1[k + 1] = newGeom_[next + k];
            kindMismatch_ += 6;
        } else if (w.IsXpl != 1) {
            return WalkExit::GoOn;
        }
        if (copy)
            return WalkExit::GoOn;
        w.WriteBack();
        return w.is_line == 2 && w.IsXpl != 1 ? WalkExit::NextSegment : WalkExit::EndOfRecord;
    }
};

} // namespace

void ChooseHandleJobs(SxdWalk& w)
{
    const cKeloDim& d = w.dim;
    if (d.PutHandles || d.CheckHandle != 0 || d.GetProperty || d.SetProperty || d.RedrawHandles || d.GetHandles ||
        d.GetKloHandles != 0 || d.CntHandles || d.NewHandles || d.UserHandles || d.GetAttr || d.GetSelectBorder)
        w.AddJob(std::make_unique<HandleJobs>(w));
}

namespace {

// One walk of a job on the listed handles (rows from 1), its flag raised
// for the walk; False without a drawing that keeps properties, with no
// handles, or when the walk set its error flag, which is left False.
bool HandleListWalk(cModSxd& s, bool cKeloDim::*job, const std::vector<int32_t>& handles)
{
    cKeloDim& dim = KeloInstance::Of(s.klIndex()).Dim();
    if (!dim.Properties_On || handles.size() <= 1)
        return false;
    s.InHandles = handles;
    dim.fError = false;
    dim.fExitAction = true;
    dim.*job = true;
    s.ShowObjects(0);
    dim.*job = false;
    dim.fExitAction = false;
    s.InHandles.clear();
    const bool failed = dim.fError;
    dim.fError = false;
    return !failed;
}

} // namespace

bool cModSxd::GetSxdAttributes(const std::vector<int32_t>& handles, std::vector<KeloAttributes_t>& attributes)
{
    if (!HandleListWalk(*this, &cKeloDim::GetAttr, handles))
        return false;
    attributes = klAttr;
    attributes.resize(handles.size());
    return true;
}

bool cModSxd::GetSxdProperties(const std::vector<int32_t>& handles, std::vector<int32_t>& types,
                               std::vector<std::vector<std::string>>& properties, std::vector<std::vector<float>>& data)
{
    if (!HandleListWalk(*this, &cKeloDim::GetProperty, handles))
        return false;
    iType.resize(handles.size());
    vProperies.resize(handles.size());
    vData.resize(handles.size());
    types = iType;
    properties = vProperies;
    data = vData;
    return true;
}
