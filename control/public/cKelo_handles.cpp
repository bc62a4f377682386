// The handle, selection, point-picking and key members: each runs its frame
// and forwards to the drawing API, the engine or the handle key store.
#include "control/api/cKeloNav.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo_host.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/view/AnalyzeWalker.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <vector>

namespace {

// COM variant type codes, used as element types for the inner arrays that GetProperties builds.
constexpr int32_t HandleString_vt = 8, HandleSingle_vt = 4;

// A padded array carries an unused element 0, so 0, 5, 9 stands for the two handles 5 and 9.
cKeloNav::Handles_t HandlesOf(const cKelo::LongArr& padded) { return cKeloNav::Handles_t::FromPadded(padded); }

// An empty list still has its padding element. Callers count with size minus 1, which gives 0
// here.
void HandlesEmpty(cKelo::LongArr& a) { a.assign(1, 0); }

} // namespace

// Skips the frame, so it also answers without a session; with no instance yet the answer is 0.
int32_t cKelo::LastHandle() { return instance_ ? instance_->Handles().Handle() : 0; }

// Returns the number of handles, not the array size. A refused call answers 0 and leaves Handles
// as it was.
int32_t cKelo::GetAllHandlesArr(LongArr& Handles, int32_t ItemType, bool fzSort)
{
    int32_t n = 0;
    ItemFrame("GetAllHandlesArr", FrameSteps{true, false, false}, [&] {
        LongArr all;
        // The second argument picks the set: 0 for the handles of the whole drawing, 1 in
        // GetSelectedHandlesArr for the selected ones.
        n = instance_->Store().GetAllHandles(all, 0, fzSort);
        if (all.empty())
            all.assign(1, 0);
        // Stored before the filter runs, so that the early returns below leave the complete list
        // with its matching count.
        Handles = std::move(all);
        if (ItemType == 0 || n <= 0)
            return;
        // The type filter reads the items' types; when they cannot be read
        // (too many, no item properties) every handle stays.
        LongArr query = Handles, types;
        // Filled only because GetProperties delivers them along with the types; the filter does
        // not use them.
        VariantArr props, data;
        if (!GetProperties(query, types, props, data))
            return;
        LongArr kept(1, 0);
        // Bounded by both lists, since types may be shorter than the handles. With types 3, 5, 3
        // and a wanted type of 3, the first and third handle stay and the count becomes 2.
        for (int32_t i = 1; i <= n && i < static_cast<int32_t>(types.size()); ++i)
            if (types[i] == ItemType)
                kept.push_back(Handles[i]);
        Handles = std::move(kept);
        n = static_cast<int32_t>(Handles.size()) - 1;
    });
    return n;
}

int32_t cKelo::MaxItems()
{
    int32_t n = 0;
    ItemFrame("MaxItems", FrameSteps{true, true, false}, [&] { n = instance_->Store().Analyze(3).value.toLong(); });
    return n;
}

// Without a selection the caller gets the padded empty list and 0, so handles from an earlier call
// do not remain in the array.
int32_t cKelo::GetSelectedHandlesArr(LongArr& Handles, bool fzSort)
{
    int32_t n = 0;
    ItemFrame("GetSelectedHandlesArr", FrameSteps{true, false, false}, [&] {
        cModSxd& sxd = instance_->Store();
        if (!sxd.HasSelectStr()) {
            HandlesEmpty(Handles);
            return;
        }
        LongArr selected;
        n = sxd.GetAllHandles(selected, 1, fzSort);
        if (selected.empty())
            selected.assign(1, 0);
        Handles = std::move(selected);
    });
    return n;
}

// The three output arrays run parallel to the handles from index 1 on. They are replaced only when
// the drawing API has answered; on failure the caller's arrays stay untouched.
bool cKelo::GetProperties(LongArr& Handles, LongArr& iType, VariantArr& vItemProperies, VariantArr& vData)
{
    bool ok = false;
    ItemFrame("GetProperties", FrameSteps{true, false, false}, [&] {
        rt::OneBased<int32_t> types;
        cKeloNav::PropLists props;
        cKeloNav::DataLists data;
        if (!nav_->GetProperties(HandlesOf(Handles), types, props, data))
            return;
        iType = types.Padded();
        // Element 0 is an empty filler, so that entry i belongs to the item at index i.
        vItemProperies.assign(1, rt::Variant());
        vData.assign(1, rt::Variant());
        // The type list sets the length. If there are three types but only two data lists, the
        // third item gets an empty array instead of shifting the others.
        for (int32_t i = 1; i <= types.UBound(); ++i) {
            std::vector<rt::Variant> texts, reals;
            if (i <= props.UBound())
                for (const std::string& s : props[i])
                    texts.emplace_back(QString::fromStdString(s));
            if (i <= data.UBound())
                for (float v : data[i])
                    reals.emplace_back(v);
            vItemProperies.push_back(rt::Variant::Array(HandleString_vt, std::move(texts)));
            vData.push_back(rt::Variant::Array(HandleSingle_vt, std::move(reals)));
        }
        ok = true;
    });
    return ok;
}

// The reverse of GetProperties: the padded arrays are unpacked into the lists of the drawing API.
// Both lists are converted completely before anything is rewritten.
bool cKelo::SetProperties(LongArr& Handles, LongArr& iType, VariantArr& vItemProperies, VariantArr& vData)
{
    bool ok = false;
    ItemFrame("SetProperties", {true, false, true}, [&] {
        shell_->CloseMagnifier();
        cKeloNav::Handles_t h = HandlesOf(Handles);
        const auto types = rt::OneBased<int32_t>::FromPadded(iType);
        cKeloNav::PropLists props;
        cKeloNav::DataLists data;
        // A value that is no text or no Single (not a number, beyond the
        // Single range) fails the rewrite as the drawing API's own errors
        // do: False, nothing rewritten, no error for the host.
        bool readable = true;
        try {
            // Starts at 1 because element 0 is padding; an empty array therefore simply adds
            // nothing.
            for (size_t i = 1; i < vItemProperies.size(); ++i) {
                cKeloNav::Props p;
                for (const rt::Variant& v : vItemProperies[i].arrayItems())
                    p.Add(v.toString().toStdString());
                props.Add(std::move(p));
            }
            for (size_t i = 1; i < vData.size(); ++i) {
                cKeloNav::Floats f;
                for (const rt::Variant& v : vData[i].arrayItems())
                    f.Add(v.toSingle());
                data.Add(std::move(f));
            }
        } catch (const rt::Error&) {
            readable = false;
        }
        // The test of readable comes first, so half-filled lists left by a failed conversion never
        // reach the drawing API.
        ok = readable && nav_->SetProperties(h, types, props, data, true);
        // The caller's handles are replaced by what the list holds after the call, and only on
        // success.
        if (ok)
            Handles = h.Padded();
        // Runs after a failed rewrite as well as after a good one.
        shell_->EraseEngineArrays();
    });
    return ok;
}

bool cKelo::SetSelectFilter(int32_t lFilter)
{
    // The answer is that of the frame itself: True once the assignment has run, False when the
    // guard refused it.
    return ItemFrame("SetSelectFilter", FrameSteps{true, false, false}, [&] { instance_->Dim().SelectFilter = lFilter; });
}

bool cKelo::SetSelectRegionBoundingBox(float xMin, float yMin, float xMax, float yMax)
{
    bool ok = false;
    ItemFrame("SetSelectRegionBoundingBox", FrameSteps{true, false, false},
              [&] { ok = nav_->SetSelectRegionBoundingBox(xMin, yMin, xMax, yMax) != 0; });
    return ok;
}

bool cKelo::GetSelectRegionBorders(float& xMin, float& yMin, float& xMax, float& yMax)
{
    bool ok = false;
    ItemFrame("GetSelectRegionBorders", FrameSteps{true, false, false},
              [&] { ok = nav_->GetSelectRegionBorders(xMin, yMin, xMax, yMax) != 0; });
    return ok;
}

bool cKelo::IsSelectedItem(int32_t Handle)
{
    bool ok = false;
    ItemFrame("IsSelectedItem", FrameSteps{true, false, false}, [&] {
        // A handle of 0 or below, or a drawing without a selection, answers False without asking
        // the drawing API. The pointer and engine array steps below run all the same.
        if (Handle > 0 && instance_->Store().HasSelectStr())
            ok = nav_->IsSelectedItem(Handle) != 0;
        shell_->UpdateMousePointer();
        shell_->EraseEngineArrays();
    });
    return ok;
}

// Handles may be changed by the call: an empty list comes back filled with the handles of the
// drawing. True requires both that the drawing API accepted the items and that a selection still
// exists at the end.
bool cKelo::SelectItems(LongArr& Handles, int32_t ItemType)
{
    bool ok = false;
    ItemFrame("SelectItems", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        host_->SetPointer(99, KeloShellHost::Cursor::Hourglass);
        constexpr int32_t Cancel_command = 1;
        // Has to come before the selection is made, since a cancel drops the current selection.
        shell_->DispatchCommand(Cancel_command);
        // An empty list stands for every item; the caller gets their handles.
        if (Handles.size() <= 1) {
            LongArr all;
            // In a drawing without items the list stays empty, the select call below is skipped
            // and the answer is False.
            if (instance_->Store().GetAllHandles(all, 0, false) > 0)
                Handles = std::move(all);
        }
        // The drawing API refuses more than 10,000 handles.
        if (Handles.size() > 1)
            ok = nav_->SelectItems(HandlesOf(Handles), ItemType);
        shell_->UpdateMousePointer();
        shell_->EraseEngineArrays();
        // A change made just before, not yet reported, is reported by the
        // pump above, and its cancel drops the selection just made: the
        // answer is whether the items are still the selection.
        ok = ok && instance_->Store().HasSelectStr();
    });
    return ok;
}

bool cKelo::isSelected()
{
    bool ok = false;
    ItemFrame("isSelected", FrameSteps{true, false, false}, [&] { ok = instance_->Store().HasSelectStr(); });
    return ok;
}

int32_t cKelo::GetHandlesUnderSelectCursor(LongArr& Handles, bool fzSort)
{
    // A refused call answers 0; -1 is the API's "cannot look now".
    int32_t n = 0;
    ItemFrame("GetHandlesUnderSelectCursor", FrameSteps{true, false, false}, [&] {
        cKeloNav::Handles_t h;
        n = nav_->GetHandlesUnderSelectCursor(h, fzSort);
        // A count of 0 still replaces the caller's list with an empty one; only a negative answer
        // leaves the list alone.
        if (n >= 0)
            Handles = h.Padded();
    });
    return n;
}

// Uses the same convention as GetHandlesUnderSelectCursor: negative answers pass through to the
// caller with Handles unchanged.
int32_t cKelo::GetHandlesUnderArea(LongArr& Handles, float xMin, float yMin, float xMax, float yMax, bool fzSort)
{
    int32_t n = 0;
    ItemFrame("GetHandlesUnderArea", FrameSteps{true, false, false}, [&] {
        cKeloNav::Handles_t h;
        n = nav_->GetHandlesUnderArea(h, xMin, yMin, xMax, yMax, fzSort);
        if (n >= 0)
            Handles = h.Padded();
    });
    return n;
}

bool cKelo::GetBoundsSelectBox(float& xMinSel, float& yMinSel, float& xMaxSel, float& yMaxSel)
{
    bool ok = false;
    ItemFrame("GetBoundsSelectBox", FrameSteps{true, false, false},
              [&] { ok = nav_->GetBoundsSelectBox(xMinSel, yMinSel, xMaxSel, yMaxSel); });
    return ok;
}

int32_t cKelo::GetSelectedPoints(SingleArr& X, SingleArr& Y, SingleArr& z)
{
    int32_t n = 0;
    ItemFrame("GetSelectedPoints", FrameSteps{true, false, false}, [&] {
        cKeloNav::Floats x, y, zz;
        n = nav_->GetSelectedPoints(x, y, zz);
        // Unlike the handle queries, a count of 0 also keeps the caller's arrays, so the count
        // must be checked before they are read.
        if (n > 0) {
            X = x.Padded();
            Y = y.Padded();
            z = zz.Padded();
        }
    });
    return n;
}

// Only starts the picking of points; True means that the command is waiting for more points, not
// that they have been picked. The chosen points are read with GetSelectedPoints.
bool cKelo::SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, SingleArr& ExistX, SingleArr& ExistY,
                         SingleArr& /*ExistZ*/, bool fBoxOn, bool fNoSnapAndOrtho)
{
    bool ok = false;
    ItemFrame("SelectPoints", FrameSteps{true, false, false}, [&] {
        if (lPointsToSelect <= 0)
            return;
        cKeloDim& dim = instance_->Dim();
        // The box needs two corners, so the flag is taken only when exactly two points are asked
        // for.
        dim.SelectPointsBoxOn = lPointsToSelect == 2 && fBoxOn;
        constexpr int32_t SelectPoints_command = 207, Cancel_command = 1;
        shell_->DispatchCommand(SelectPoints_command);
        dim.PointsToSelect = lPointsToSelect;
        dim.SelectPointsId = sSelectId;
        dim.SelectPointsFree = fNoSnapAndOrtho;
        // The padding element does not count: an array 0, 10, 20 holds two existing points.
        const int32_t existing = ExistX.empty() ? 0 : static_cast<int32_t>(ExistX.size()) - 1;
        // Two existing points out of three wanted leave one to pick, and the command goes on. With
        // two out of two nothing is left, so the command just started is cancelled and the answer
        // is False.
        if (existing < lPointsToSelect) {
            cKeloNav::Floats x = cKeloNav::Floats::FromPadded(ExistX), y = cKeloNav::Floats::FromPadded(ExistY),
                             z;
            // The z list goes in empty, as the existing z values of the caller are not read.
            nav_->SetSelectedPoints(x, y, z);
            ok = true;
            return;
        }
        shell_->DispatchCommand(Cancel_command);
    });
    return ok;
}

// ---- Keys ---------------------------------------------------------------------------------------

int32_t cKelo::KeepExistingHandles(LongArr& Handles)
{
    // An empty list or a closed session answers 0 at once and leaves the array unchanged.
    if (!shell_->fSessionOn || Handles.size() <= 1)
        return 0;
    LongArr all;
    if (GetAllHandlesArr(all) == 0) {
        // The drawing holds no items, so none of the given handles can still exist.
        HandlesEmpty(Handles);
        return 0;
    }
    // The drawing's handles marked once by number (a hash set of them costs
    // more than the search itself); the kept list keeps the array's order.
    const int32_t top = *std::max_element(all.begin(), all.end());
    // One flag for each number from 0 to the highest handle: a top of 9 needs 10 flags. The lower
    // limit of 0 keeps the size valid if the list held only negative numbers.
    std::vector<bool> existing(static_cast<size_t>(std::max(top, 0)) + 1, false);
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i] > 0 && static_cast<size_t>(all[i]) < existing.size())
            existing[static_cast<size_t>(all[i])] = true;
    LongArr kept(1, 0);
    for (size_t i = 1; i < Handles.size(); ++i) {
        const int32_t h = Handles[i];
        // The range test must precede the lookup, since a handle above the top has no flag. With
        // 2, 5, 9 in the drawing, the list 5, 7, 9, 5 becomes 5, 9, 5: order and duplicates are
        // kept.
        if (h > 0 && static_cast<size_t>(h) < existing.size() && existing[static_cast<size_t>(h)])
            kept.push_back(h);
    }
    Handles = std::move(kept);
    return static_cast<int32_t>(Handles.size()) - 1;
}

// The key store may still name items that are no longer in the drawing, so its answer passes
// through KeepExistingHandles and the count is that of the remaining handles. The frame runs
// without its guard, and only an open session is required.
int32_t cKelo::GetHandlesByKey(const std::string& sKey, LongArr& lHandles)
{
    int32_t n = 0;
    ItemFrame("GetHandlesByKey", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        if (instance_->Handles().oKeys.GetHandlesByKey(sKey, lHandles) > 0)
            n = KeepExistingHandles(lHandles);
    });
    return n;
}

std::string cKelo::GetHandleKey(int32_t lHandle)
{
    std::string key;
    ItemFrame("GetHandleKey", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        // A padded list with this single handle, so the same existence check can be used. If the
        // handle is not in the drawing, the key stays empty.
        LongArr one{0, lHandle};
        if (KeepExistingHandles(one) == 1)
            key = instance_->Handles().oKeys.GetHandleKey(lHandle);
    });
    return key;
}

bool cKelo::SetHandleKey(int32_t lHandle, const std::string& sKey)
{
    bool ok = false;
    ItemFrame("SetHandleKey", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        ok = instance_->Handles().oKeys.SetHandleKey(lHandle, sKey);
        // The drawing is marked as changed only when the store accepted the key. Whether the
        // handle exists in the drawing is not tested here.
        if (ok)
            instance_->Dim().IsChanged = true;
    });
    return ok;
}

int32_t cKelo::GetHandlesArrByKeyArr(const std::vector<std::string>& sKeys, LongArr& lHandles)
{
    int32_t n = 0;
    ItemFrame("GetHandlesArrByKeyArr", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        // Filtered like GetHandlesByKey, so the result may be shorter than what the store found
        // and does not line up with sKeys by index.
        if (instance_->Handles().oKeys.GetHandlesArrByKeyArr(sKeys, lHandles) > 0)
            n = KeepExistingHandles(lHandles);
    });
    return n;
}

bool cKelo::GetKeyArrByHandlesArr(LongArr& lHandles, std::vector<std::string>& sKeys)
{
    bool ok = false;
    ItemFrame("GetKeyArrByHandlesArr", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        // No handles gives a key list with only its padding element and the answer False. For
        // other lists the handles go to the store without the existence filter.
        if (lHandles.size() <= 1) {
            sKeys.assign(1, std::string());
            return;
        }
        ok = instance_->Handles().oKeys.GetKeyArrByHandlesArr(lHandles, sKeys);
    });
    return ok;
}

int32_t cKelo::FindHandlesArrByKey(const std::string& sKey, LongArr& lHandles, bool fFindWholeWordOnly,
                                   bool fMatchCase)
{
    int32_t n = 0;
    ItemFrame("FindHandlesArrByKey", FrameSteps{false, false, false}, [&] {
        if (!shell_->fSessionOn)
            return;
        // The key store expects 16-bit Booleans, with -1 for True.
        const auto flag = [](bool b) { return static_cast<int16_t>(b ? -1 : 0); };
        if (instance_->Handles().oKeys.FindHandlesArrByKey(sKey, lHandles, flag(fFindWholeWordOnly),
                                                           flag(fMatchCase)) > 0)
            n = KeepExistingHandles(lHandles);
    });
    return n;
}

int32_t cKelo::MaxSelectedItems()
{
    int32_t n = 0;
    ItemFrame("MaxSelectedItems", FrameSteps{true, true, false}, [&] { n = instance_->Store().MaxSelectedItems(); });
    return n;
}

// Starts with no existing points, so any positive number of points passes the comparison with the
// existing ones.
bool KeloPublicMembers::SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                                     bool fNoSnapAndOrtho)
{
    cKelo::SingleArr x, y, z;
    return Control().SelectPoints(sSelectId, lPointsToSelect, x, y, z, fBoxOn, fNoSnapAndOrtho);
}

// Asks for the handles unsorted and turns the padded array into a list counted from 1.
rt::OneBased<int32_t> KeloPublicMembers::SelectedHandles()
{
    cKelo::LongArr handles;
    Control().GetSelectedHandlesArr(handles, false);
    return rt::OneBased<int32_t>::FromPadded(handles);
}
