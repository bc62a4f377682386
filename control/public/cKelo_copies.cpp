// The item copies inside one drawing: copies at a displacement through the
// engine's copy action, and offset copies inside or outside closed items
// through the drawing API; the new handles, the last one before the call
// plus 1 to the last one after it, go to the caller's vRetHandles. Their
// dispatch entries.
#include "control/api/cKeloNav.h"
#include "control/common/cHandle.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "platform/com/Dispatch.h"

namespace {

constexpr int32_t CopyAction = 33; // Copy_c

// The handles h0 + 1 .. h1 as a Long array 0..k (element 0 holding 0).
rt::Variant CopyNewHandles(int32_t h0, int32_t h1)
{
    std::vector<rt::Variant> items{rt::Variant(0)};
    for (int32_t h = h0 + 1; h <= h1; ++h)
        items.emplace_back(h);
    constexpr int32_t Long_vt = 3;
    return rt::Variant::Array(Long_vt, std::move(items));
}

} // namespace

rt::Variant KeloPublic::HandleRange(int32_t h0, int32_t h1) { return CopyNewHandles(h0, h1); }

bool cKelo::CopyItems(LongArr& Handles, float xDist, float yDist, rt::Variant& vRetHandles)
{
    bool ok = false;
    ItemFrame("CopyItems", FrameSteps{true, false, false}, [&] {
        const cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(Handles);
        if (handles.empty())
            return;
        // The copies raise no NewUserItems; the API action is ended, not
        // begun, here, whatever the copy did.
        struct End {
            KeloShell& shell;
            ~End()
            {
                shell.HoldNewUserItemsOn = false;
                shell.EndApiAction();
            }
        } end{*shell_};
        shell_->HoldNewUserItemsOn = true;
        const int32_t h0 = instance_->Handles().Handle();
        bool fNew = false;
        cKeloNav::Handles_t made;
        rt::Variant vOut;
        int32_t errCode = 0;
        const bool ran = nav_->DoKeloAction(handles, KeloActionParam::Of(KeloMove_t{xDist, yDist}), CopyAction, fNew,
                                            made, vOut, errCode);
        const int32_t h1 = instance_->Handles().Handle();
        if (!ran || h1 <= h0)
            return;
        vRetHandles = CopyNewHandles(h0, h1);
        instance_->Store().RedrawNewText();
        ok = true;
    });
    return ok;
}

bool cKelo::CopyInOut(const char* member, LongArr& Handles, int32_t method, float Offset, rt::Variant& vRetHandles)
{
    bool ok = false;
    ItemFrame(member, FrameSteps{true, false, true}, [&] {
        const int32_t h0 = instance_->Handles().Handle();
        ok = nav_->CreateInOutLinePolygon(cKeloNav::Handles_t::FromPadded(Handles), method, Offset);
        const int32_t h1 = instance_->Handles().Handle();
        if (h1 > h0) {
            vRetHandles = CopyNewHandles(h0, h1);
            ok = true;
        }
    });
    return ok;
}

bool cKelo::CopyInside(LongArr& Handles, float Offset, rt::Variant& vRetHandles)
{
    return CopyInOut("CopyInside", Handles, 1, Offset, vRetHandles);
}

bool cKelo::CopyOutside(LongArr& Handles, float Offset, rt::Variant& vRetHandles)
{
    return CopyInOut("CopyOutside", Handles, 2, Offset, vRetHandles);
}

namespace KeloPublic {

void InstallCopyMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    t.Put({"CopyItems", 0x600303ab, K::Method, 3, 4, [&k](Args& a, rt::Variant& r) {
               cKelo::LongArr h = LongArray(a[0]);
               rt::Variant ret = a.Missing(3) ? rt::Variant() : a[3];
               r = k.CopyItems(h, a[1].toSingle(), a[2].toSingle(), ret);
               if (!a.Missing(3))
                   a[3] = ret;
           }});
    using InOut = bool (cKelo::*)(cKelo::LongArr&, float, rt::Variant&);
    const auto inOut = [&](const char* name, int32_t id, InOut f) {
        t.Put({name, id, K::Method, 2, 3, [&k, f](Args& a, rt::Variant& r) {
                   cKelo::LongArr h = LongArray(a[0]);
                   rt::Variant ret = a.Missing(2) ? rt::Variant() : a[2];
                   r = (k.*f)(h, a[1].toSingle(), ret);
                   if (!a.Missing(2))
                       a[2] = ret;
               }});
    };
    inOut("CopyInside", 0x6003042b, &cKelo::CopyInside);
    inOut("CopyOutside", 0x6003042c, &cKelo::CopyOutside);
}

} // namespace KeloPublic
