// What the input handlers, the drags and the automatic object snap ask of
// the control: the grip drag of the selection region, the interpreter's
// state, the coordinate conversions, the stretch of the selected items, a
// geometry object and the snap marker.
#include "control/shell/cKelo_host.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloEngine.h"
#include "control/common/KeloInterpreter.h"
#include "control/geometry/cGeometry.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Runtime.h"

namespace {

// A drawing session is open and the control accepts input.
bool Working(cKelo& k)
{
    return k.Nav() && k.Instance() && k.Shell().fSessionOn && k.Nav()->Enabled() != 0;
}

} // namespace

void cKeloHost::AbortDrag()
{
    k_.Shell().AbortDrag();
}

bool cKeloHost::DragRgn(int16_t grip, int32_t& dx, int32_t& dy, bool& fNewMousePos)
{
    fNewMousePos = false;
    if (!k_.Nav())
        return false;
    int16_t moved = 0;
    const bool done = k_.Nav()->DragRgn(grip, dx, dy, moved) != 0;
    fNewMousePos = moved != 0;
    return done;
}

// The interpreter's object-snap mode: the shell keeps no answer of its own.
int32_t cKeloHost::GetOSnapStatus()
{
    return k_.Nav() ? k_.Nav()->Interpreter().GetOSnapStatus() : 0;
}

bool cKeloHost::StretchItems(rt::OneBased<int32_t>& handles, const KeloStretch_t& box)
{
    if (!Working(k_))
        return false;
    std::vector<int32_t> padded = handles.Padded(); // the store's list
    const bool ok = prgSxd4::NearStretchItems(padded, box, k_.klIndex());
    handles = rt::OneBased<int32_t>::FromPadded(padded);
    return ok;
}

bool cKeloHost::SelectItems(rt::OneBased<int32_t>& handles, int32_t itemType)
{
    if (!Working(k_))
        return false;
    return k_.Nav()->SelectItems(handles, itemType);
}

bool cKeloHost::GetKeloStatus(KeloStatus_t& status)
{
    if (!Working(k_))
        return false;
    k_.Nav()->GetKeloStatus(status);
    return true;
}

bool cKeloHost::SingleToLong(float xS, float yS, int32_t& xL, int32_t& yL)
{
    if (!Working(k_))
        return false;
    k_.Nav()->SingleToLong(xS, yS, xL, yL);
    return true;
}

bool cKeloHost::GetLineStartPoint(float& x, float& y, float& z)
{
    if (!Working(k_))
        return false;
    return k_.Instance()->Store().GetLineStartPoint(x, y, z);
}

std::unique_ptr<cGeometry> cKeloHost::NewGeometry()
{
    return std::make_unique<cGeometry>();
}

forms::Shape& cKeloHost::Shape1()
{
    return k_.Shape1();
}
