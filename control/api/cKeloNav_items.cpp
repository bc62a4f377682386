// Item properties, selection and transforms of the drawing API: read and
// rewrite the properties of given items, the snap steps, the items under
// the pick cursor or in an area, redraw and select given items, and move,
// rotate, mirror, scale, transform, stretch and delete them.
#include "control/api/cKeloNav.h"
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav_support.h"

#include "control/common/KeloEngine.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cStrStream.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <functional>

using namespace kelonav;

// ---- Properties ---------------------------------------------------------------------------------

bool cKeloNav::GetProperties(const Handles_t& Handles, rt::OneBased<int32_t>& iType, PropLists& sProperies,
                             DataLists& vData)
{
    const int32_t n = Handles.UBound();
    // An empty list and one above kMaxHandles are refused before anything is read, with the three
    // output lists left as they were.
    if (n < 1 || n > kMaxHandles)
        return false;
    try {
        // The read fills local lists, and the caller's lists are assigned only once the call has
        // come back. An rt::Error therefore leaves them untouched, while a plain false from the
        // interpreter still hands over what was read.
        rt::OneBased<int32_t> types;
        PropLists props;
        types.ReDimPreserve(n);
        props.ReDimPreserve(n);
        DataLists data;
        data.ReDimPreserve(n);
        const bool ok = Interpreter().GetSxdProperties(Handles, types, props, data);
        iType = types;
        sProperies = props;
        vData = data;
        return ok;
    } catch (const rt::Error&) {
        return false;
    }
}

bool cKeloNav::SetProperties(Handles_t& Handles, const rt::OneBased<int32_t>& iType, const PropLists& sProperies,
                             const DataLists& vData, bool fKlSelect)
{
    const int32_t n = Handles.UBound();
    // The lists run in parallel: entry i of each describes the item Handles[i], so all counts must
    // agree. A mismatch returns here, before the status is saved or a command cancelled.
    if (n < 1 || n > kMaxHandles || iType.UBound() != n || sProperies.UBound() != n ||
        vData.UBound() != n)
        return false;
    KeloStatus_t status;
    bool result = false;
    try {
        if (fKlSelect) {
            // The status is taken before Cancel_c, so that what the cancel and the selection below
            // change can be put back at the end.
            Interpreter().GetKeloStatus(status);
            Command(Cancel_c);
        }
        // Without fKlSelect the selection is not touched and the rewrite goes ahead. With it, a
        // failed selection skips the rewrite, and the result stays false.
        if (!fKlSelect || NeedPart(parts_.ModSxd).MakeHandleSelectStr(Handles.Padded())) {
            cHandle& handles = NeedPart(parts_.Handle);
            std::vector<std::string> keys;
            // The keys have to be read before the rewrite, while the old handles still find them.
            // The rewritten items come back under new handles, and each key is then set on the new
            // handle at the same index.
            const bool keysRead = handles.oKeys.GetKeyArrByHandlesArr(Handles.Padded(), keys);
            std::vector<int32_t> made;
            // The new handles count only when there is one for each item. With n = 3, made must
            // reach index 3, since the loop reads made[1] to made[3]. Otherwise Handles keeps its
            // old entries and the result is false.
            if (Interpreter().SetSxdProperties(Handles, iType, sProperies, vData) &&
                handles.GetNewHandles(made) &&
                UpperBound(made) >= n) {
                for (int32_t i = 1; i <= n; ++i) {
                    const auto at = static_cast<size_t>(i);
                    Handles[i] = made[at];
                    if (keysRead && at < keys.size() && !keys[at].empty())
                        handles.oKeys.SetHandleKey(made[at], keys[at]);
                }
                result = true;
            }
        }
    } catch (const rt::Error&) {
        result = false;
    }
    // This stands outside the first try, so the status also comes back after a failed rewrite. An
    // error while restoring is swallowed and does not change the result.
    if (fKlSelect) {
        try {
            Interpreter().SetKeloStatus(status);
        } catch (const rt::Error&) {
        }
    }
    return result;
}

// ---- Snap steps -------------------------------------------------------------------------------------

float cKeloNav::SnapToStepX()
{
    // GetSnap delivers both steps at once; the one not asked for is dropped.
    float x = 0, y = 0;
    Interpreter().GetSnap(x, y);
    return x;
}

float cKeloNav::SnapToStepY()
{
    float x = 0, y = 0;
    Interpreter().GetSnap(x, y);
    return y;
}

bool cKeloNav::SnapToStepStatus()
{
    float x = 0, y = 0;
    // Here the steps are dropped and the call's own return value is the answer.
    return Interpreter().GetSnap(x, y);
}

bool cKeloNav::SnapToStepSet(float stepX, float stepY) { return Interpreter().SetSnapDxy(stepX, stepY); }

// ---- Queries under the cursor or in an area --------------------------------------------------------

int32_t cKeloNav::GetHandlesUnderSelectCursor(Handles_t& Handles, bool fzSort)
{
    // The result -1 means that no lookup took place, as opposed to a lookup's own result, and
    // Handles is then unchanged.
    if (MouseIsOver() == 0 || !NeedPart(parts_.KeloDim).SelectIsVisible || ActionInProgress() != 0)
        return -1;
    std::vector<int32_t> found = Handles.Padded();   // left as it was when nothing is looked up
    const int32_t n = prgSxd4::NearGetHandlesUnderSelectCursor(found, fzSort ? -1 : 0, klIndex());
    Handles = Handles_t::FromPadded(found);
    return n;
}

int32_t cKeloNav::GetHandlesUnderArea(Handles_t& Handles, float xMin, float yMin, float xMax, float yMax,
                                      bool fzSort)
{
    // An area needs neither the mouse nor a visible select cursor, so only a running action
    // prevents the lookup.
    if (ActionInProgress() != 0)
        return -1;
    std::vector<int32_t> found = Handles.Padded();   // left as it was when nothing is looked up
    const int32_t n = prgSxd4::NearGetHandlesUnderArea(found, xMin, yMin, xMax, yMax, fzSort ? -1 : 0, klIndex());
    Handles = Handles_t::FromPadded(found);
    return n;
}

bool cKeloNav::RedrawItems(const Handles_t& Handles, int16_t iClr, int32_t ItemType)
{
    return prgSxd4::NearRedrawItems(Handles.Padded(), iClr, ItemType, klIndex()) != 0;
}

bool cKeloNav::GetBoundsSelectBox(float& xMinSel, float& yMinSel, float& xMaxSel, float& yMaxSel)
{
    return prgSxd4::NearGetBoundsSelectBox(xMinSel, yMinSel, xMaxSel, yMaxSel, klIndex()) != 0;
}

void cKeloNav::BoundsStretch_Set(float xMin, float yMin, float xMax, float yMax)
{
    Interpreter().SetStretchBounds(xMin, yMin, xMax, yMax);
}

// ---- Selection -----------------------------------------------------------------------------------------

bool cKeloNav::SelectItems(Handles_t Handles, int32_t myItemType)
{
    // An empty list stands for the whole drawing. Handles is a copy, so neither this fill nor the
    // type filter reaches the caller's list.
    if (Handles.empty()) {
        std::vector<int32_t> all;
        if (NeedPart(parts_.ModSxd).GetAllHandles(all, 0, false) == 0)
            return false;
        Handles = Handles_t::FromPadded(all);
    }
    if (myItemType != 0) {
        rt::OneBased<int32_t> types;
        PropLists props;
        DataLists data;
        // More handles than can be read at once are all selected.
        if (GetProperties(Handles, types, props, data)) {
            // Keeps the order of the list: handles 11, 12, 13 with types 5, 7, 5 and myItemType 5
            // leave 11 and 13.
            Handles_t kept;
            for (int32_t i = 1; i <= Handles.UBound(); ++i)
                if (i <= types.UBound() && types[i] == myItemType)
                    kept.Add(Handles[i]);
            // Returning here matters: an empty list must not go on as if it were a selection to
            // make.
            if (kept.empty())
                return false;
            Handles = std::move(kept);
        }
    }
    bool fNew = false;
    Handles_t made;
    rt::Variant vOut;
    int32_t errCode = 0;
    // The selection is made by an item action that carries no command, so its outputs are not
    // used.
    return DoKeloAction(Handles, KeloActionParam{}, None_c, fNew, made, vOut, errCode);
}

// ---- Edits ---------------------------------------------------------------------------------------------

bool cKeloNav::StretchItems(const Handles_t& Handles, const KeloStretch_t& StretchParam)
{
    // Goes straight to the store instead of through RunItemAction, so no stay setting is switched
    // and no SmallCancel follows here.
    return prgSxd4::NearStretchItems(Handles.Padded(), StretchParam, klIndex());
}

bool cKeloNav::RunItemAction(Handles_t& Handles, const KeloActionParam& param, int32_t action, bool stay,
                             const std::function<void(int16_t)>& setStay, int16_t keptStay)
{
    bool ok = false;
    {
        // The stay setting is the argument for this call only.
        struct Restore {
            const std::function<void(int16_t)>& set;
            int16_t kept;
            ~Restore()
            {
                // Move and delete pass an empty function, and calling one would throw, here out of
                // a destructor.
                if (set)
                    set(kept);
            }
        } restore{setStay, keptStay};
        // Set only after restore exists, so the kept value comes back even if the action throws.
        if (setStay)
            setStay(stay ? -1 : 0);
        bool fNew = false;
        Handles_t made;
        rt::Variant vOut;
        int32_t errCode = 0;
        ok = DoKeloAction(Handles, param, action, fNew, made, vOut, errCode);
        // The copies become the caller's list; an action that made none leaves it.
        if (ok && stay && fNew)
            Handles = made;
    }
    // Runs after the block has ended, so the kept stay setting is already back, and it runs for a
    // failed action too.
    SmallCancel();
    return ok;
}

bool cKeloNav::MoveItems(Handles_t& Handles, const KeloMove_t& MoveParam)
{
    // A move has no stay setting: with stay false and an empty setter, RunItemAction neither
    // switches anything nor replaces the list.
    return RunItemAction(Handles, KeloActionParam::Of(MoveParam), Move_c, false, {}, 0);
}

bool cKeloNav::RotateItems(Handles_t& Handles, const KeloRotate_t& RotateParam, bool fRotateStay)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    // The last argument reads the current setting before RunItemAction starts, and so before the
    // setter changes it.
    return RunItemAction(Handles, KeloActionParam::Of(RotateParam), Rotate_c, fRotateStay,
                         [&](int16_t v) { prop.RotateStay(v); }, prop.RotateStay());
}

bool cKeloNav::MirrorItems(Handles_t& Handles, const KeloMirror_t& MirrorParam, bool fMirrorStay)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    return RunItemAction(Handles, KeloActionParam::Of(MirrorParam), Mirror_c, fMirrorStay,
                         [&](int16_t v) { prop.MirrorStay(v); }, prop.MirrorStay());
}

bool cKeloNav::ScaleItems(Handles_t& Handles, const KeloScale_t& ScaleParam, bool fScaleStay)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    return RunItemAction(Handles, KeloActionParam::Of(ScaleParam), Scale_c, fScaleStay,
                         [&](int16_t v) { prop.ScaleStay(v); }, prop.ScaleStay());
}

bool cKeloNav::TransformItems(Handles_t& Handles, const LibMath::Matrix& TransArr33, bool fTransformStay)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    KeloActionParam param;
    param.matrix = TransArr33;
    // This setting is a bool, while RunItemAction passes int16_t values: true goes in as -1 and
    // the setter turns any nonzero value back into true.
    return RunItemAction(Handles, param, Transform_m, fTransformStay,
                         [&](int16_t v) { dim.TransformStay = v != 0; }, dim.TransformStay ? -1 : 0);
}

bool cKeloNav::DeleteItems(Handles_t& Handles)
{
    return RunItemAction(Handles, KeloActionParam{}, Erase_c, false, {}, 0);
}

// ---- The store's item edits -------------------------------------------------------------------------

bool KeloLinks::MoveItems(const std::vector<int32_t>& handles, float dx, float dy)
{
    // The handles come in padded form, with the first one at index 1. The edit works on a local
    // list, so the caller's vector never changes.
    cKeloNav::Handles_t list = cKeloNav::Handles_t::FromPadded(handles);
    return nav_.MoveItems(list, KeloMove_t{dx, dy});
}

bool KeloLinks::TransformItems(const std::vector<int32_t>& handles, const LibMath::Matrix& matrix,
                               bool transformStay)
{
    cKeloNav::Handles_t list = cKeloNav::Handles_t::FromPadded(handles);
    // With transformStay the handles of the copies replace only this local list; the caller learns
    // just whether the action succeeded.
    return nav_.TransformItems(list, matrix, transformStay);
}

// The handle list of the next job walk is the interpreter's.
bool KeloLinks::SetInHandles(const std::vector<int32_t>& handles)
{
    return nav_.Interpreter().SetInHandles(KeloInterpreter::Handles::FromPadded(handles));
}
