// Direct engine actions of the drawing API: one numbered command run on a
// list of items without the user, the alignment of an item to a box, the
// fit to the drawing, the undo recorder, the undo and redo queries and the
// erase of the whole drawing.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"

#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/KeloInterpreter.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_items.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kelonav;

// ---- Parameter records -------------------------------------------------------------------

namespace {

// A record of 4-byte reals as its bytes, least significant byte first.
std::string RealBytes(std::initializer_list<float> values)
{
    std::string bytes;
    for (const float v : values) {
        uint32_t raw = 0;
        std::memcpy(&raw, &v, 4);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((raw >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Real i (from 0) of a record given as bytes; error 13 when the record is
// shorter than its type.
float RealAt(const std::string& bytes, size_t i)
{
    if (bytes.size() < 4 * (i + 1))
        throw rt::Error(13);
    uint32_t raw = 0;
    for (int b = 0; b < 4; ++b)
        raw |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 * i + static_cast<size_t>(b)])) << (8 * b);
    float v = 0;
    std::memcpy(&v, &raw, 4);
    return v;
}

} // namespace

KeloActionParam KeloActionParam::Of(const KeloMove_t& r) { return {RealBytes({r.xDist, r.yDist}), {}, {}}; }
KeloActionParam KeloActionParam::Of(const KeloRotate_t& r)
{
    return {RealBytes({r.RotX, r.RotY, r.theta}), {}, {}};
}
KeloActionParam KeloActionParam::Of(const KeloMirror_t& r)
{
    return {RealBytes({r.mirX1, r.mirY1, r.mirX2, r.mirY2}), {}, {}};
}
KeloActionParam KeloActionParam::Of(const KeloScale_t& r)
{
    return {RealBytes({r.sclx1, r.scly1, r.sclx2, r.scly2}), {}, {}};
}

// ---- Shared steps -----------------------------------------------------------------------------

bool cKeloNav::NewHandlesSince(int32_t before, Handles_t& made)
{
    const int32_t after = NeedPart(parts_.Handle).Handle();
    if (after <= before)
        return false;
    made = Handles_t();
    for (int32_t h = before + 1; h <= after; ++h)
        made.Add(h);
    return true;
}

// ---- DoKeloAction -------------------------------------------------------------------------------

namespace {

// Hands the parameters of an action to the interpreter; False when the
// texts of a Block action are refused.
bool HandParameters(KeloInterpreter& engine, int32_t action, const KeloActionParam& p)
{
    switch (action) {
    case Rotate_c:
        engine.SetRotateData(RealAt(p.bytes, 0), RealAt(p.bytes, 1), RealAt(p.bytes, 2));
        break;
    case Mirror_c:
        engine.SetMirrorData(RealAt(p.bytes, 0), RealAt(p.bytes, 1), RealAt(p.bytes, 2), RealAt(p.bytes, 3));
        break;
    case Scale_c:
        engine.SetScaleData(RealAt(p.bytes, 0), RealAt(p.bytes, 1), RealAt(p.bytes, 2), RealAt(p.bytes, 3));
        break;
    case Move_c:
    case Copy_c: {
        // A distance that is no number would leave records no reader takes back.
        const float dx = RealAt(p.bytes, 0), dy = RealAt(p.bytes, 1);
        if (!std::isfinite(dx) || !std::isfinite(dy))
            return false;
        engine.SetMoveData(dx, dy);
        break;
    }
    case Block_c: {
        const int32_t n = p.texts.UBound();
        if (n != 1 && n != 3)
            return false;
        engine.SetBlockName(p.texts[1]);
        if (n == 3) {
            // The base point as texts: their leading numbers, stored as 4-byte reals.
            const auto x = static_cast<float>(rt::Val(QString::fromStdString(p.texts[2])));
            const auto y = static_cast<float>(rt::Val(QString::fromStdString(p.texts[3])));
            engine.SetCordXY(x, y);
        }
        break;
    }
    case Transform_m: {
        // A matrix of another shape than 3 x 3 cannot be applied.
        if (p.matrix.RowsUpper() < 3 || p.matrix.ColsUpper() < 3)
            throw rt::Error(9);
        LibMath::Matrix copy = p.matrix;
        engine.SetTransformArray(copy);
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

bool cKeloNav::DoKeloAction(const Handles_t& InHandles, const KeloActionParam& vIn, int32_t myAction,
                            bool& fNewHandles, Handles_t& OutHandles, rt::Variant& /*vOut*/, int32_t& errCode)
{
    fNewHandles = false;
    errCode = 0;
    const int32_t n = InHandles.UBound();
    if (n < 1 || n > kMaxHandles) {
        errCode = 2;
        return false;
    }
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first: they are not the action's.
    ActionIfIdle();
    const int32_t before = NeedPart(parts_.Handle).Handle();
    bool refresh = ActionInProgress() != 0 && sxd.HasSelectStr();
    bool result = false;
    {
        // The timer and the mouse stand still, and a command set meanwhile
        // runs no engine step, until the action has ended on any path.
        struct Hold {
            cKeloDim& dim;
            bool& busy;
            const bool timer = dim.StopTimerOn, mouse = dim.StopMouseOn;
            ~Hold()
            {
                busy = false;
                dim.StopTimerOn = timer;
                dim.StopMouseOn = mouse;
            }
        } hold{dim, fActionBusy_};
        dim.StopTimerOn = true;
        dim.StopMouseOn = true;
        try {
            if (myAction != Block_c)
                Command(Cancel_c);
            Interpreter().EraseArrays();
            fActionBusy_ = true;
            const bool made = sxd.MakeHandleSelectStr(InHandles.Padded());
            // A paste applies its action without a selection.
            if (made || dim.CopyKELO == 2) {
                if (!HandParameters(Interpreter(), myAction, vIn)) {
                    errCode = 2;
                } else if (myAction != None_c) {
                    // The engine marks an action it refused whole (results
                    // the store cannot keep): nothing was changed.
                    dim.fError = false;
                    dim.AutoAction = true;
                    fActionBusy_ = false;
                    Command(myAction);
                    dim.AutoAction = false;
                    result = !dim.fError;
                    if (dim.fError)
                        errCode = 2;
                    dim.fError = false;
                    if (myAction != Block_c)
                        SmallCancel();
                } else if (sxd.HasSelectStr()) {
                    result = true;
                    refresh = true;
                }
            }
        } catch (const rt::Error&) {
            dim.AutoAction = false;
            result = false;
            errCode = 2;
        }
        fActionBusy_ = false;
        if (refresh) {
            try {
                Command(Refresh_m);
            } catch (const rt::Error&) {
            }
        }
    }
    ActionIfIdle();
    if (result) {
        Handles_t made;
        if (NewHandlesSince(before, made)) {
            OutHandles = made;
            fNewHandles = true;
        }
    }
    return result;
}

// ---- AlignItem, FitToKelo ---------------------------------------------------------------------

bool cKeloNav::AlignItem(float& xMin, float& yMin, float& xMax, float& yMax, int32_t myHandle, int32_t Align)
{
    if (myHandle == 0)
        return false;
    try {
        LibMath::OrderRectS(xMin, yMin, xMax, yMax);
        const float cx = (xMax - xMin) / 2 + xMin;
        const float cy = (yMax - yMin) / 2 + yMin;
        if (((Align & Left_a) && (Align & Right_a)) || ((Align & Top_a) && (Align & Bottom_a)))
            return false;
        rt::OneBased<int32_t> types;
        PropLists props;
        DataLists data;
        if (!GetProperties({myHandle}, types, props, data) || data.empty())
            return false;
        const std::vector<float> g = data[1].Padded();
        int32_t count = RoundHalfEven(static_cast<double>(UpperBound(g)) / 3);
        if (count == 0)
            return false;
        // A text's later points are not part of its extents.
        if (types[1] == Text_i)
            count = std::min(count, 2);
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int32_t v = 1; v <= count; ++v) {
            const float x = ValueAt(g, 3 * v - 2), y = ValueAt(g, 3 * v - 1);
            if (v == 1 || x < minX)
                minX = x;
            if (v == 1 || x > maxX)
                maxX = x;
            if (v == 1 || y < minY)
                minY = y;
            if (v == 1 || y > maxY)
                maxY = y;
        }
        const float icx = (maxX - minX) / 2 + minX;
        const float icy = (maxY - minY) / 2 + minY;
        if (Align == None_a)
            return false;
        const bool centred = (Align & Center_a) || (Align & Middle_a);
        auto horizontal = [&] {
            if (Align & Left_a)
                return xMin - minX;
            if (Align & Right_a)
                return xMax - maxX;
            return centred ? cx - icx : 0.0f;
        };
        float dx = 0, dy = 0;
        if (Align & Top_a) {
            dx = horizontal();
            dy = yMax - maxY;
        } else if (Align & Bottom_a) {
            dx = horizontal();
            dy = yMin - minY;
        } else if (Align & (Left_a | Right_a)) {
            dx = (Align & Left_a) ? xMin - minX : xMax - maxX;
            dy = centred ? cy - icy : 0.0f;
        } else if (Align & Center_a) {
            dx = cx - icx;
            dy = (Align & Middle_a) ? cy - icy : 0.0f;
        } else if (Align & Middle_a) {
            dy = cy - icy;
        }
        Handles_t one{myHandle};
        return MoveItems(one, KeloMove_t{dx, dy});
    } catch (const rt::Error&) {
        return false;
    }
}

bool cKeloNav::FitToKelo()
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    const float upRight = prop.UpRightFactor(), downLeft = prop.DownLeftFactor();
    prop.UpRightFactor(0);
    prop.DownLeftFactor(0);
    try {
        Command(AutoLimits_c);
    } catch (...) {
        prop.UpRightFactor(upRight);
        prop.DownLeftFactor(downLeft);
        throw;
    }
    prop.UpRightFactor(upRight);
    prop.DownLeftFactor(downLeft);
    return true;
}

// ---- Undo recorder and queries ------------------------------------------------------------------

void cKeloNav::UndoRecorderOn(int16_t value)
{
    const bool was = UndoRecorderOn_ != 0, now = value != 0;
    UndoRecorderOn_ = value;
    if (was == now)
        return;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (now) {
        dim.UndoRec_Delete();
        return;
    }
    const std::string range = dim.UndoRec_Get();
    if (range.empty())
        return;
    std::string entry = LibMath::IntToBin2(static_cast<int16_t>(ContinueUndo_ != 0 ? -3 : 3)) +
                        prgSxd4::AllSelectMarker() + range;
    int16_t push = 1;
    NeedPart(parts_.ModSxd1).UndoBuffer(push, entry);
    dim.UndoRec_Delete();
}

int32_t cKeloNav::CurrentUndo(int16_t& UndoType) { return prgSxd4::NearCurrentUndo(UndoType, klIndex()); }

int32_t cKeloNav::CurrentRedo(int16_t& RedoType) { return prgSxd4::NearCurrentRedo(RedoType, klIndex()); }

bool cKeloNav::DeleteAllItems()
{
    const int32_t k = klIndex();
    if (prgSxd4::CountItemsOfType(0, k) == 0)
        return false;
    if (ActionInProgress() != 0 || isSelected() != 0)
        Command(Cancel_c);
    Command(Select_All_c);
    Command(Erase_c);
    NeedPart(parts_.RedrawMem).DeleteAllData();
    NeedPart(parts_.ModSxd2).KillAllFastMem();
    return prgSxd4::CountItemsOfType(0, k) == 0;
}
