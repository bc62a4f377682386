// The interpreter's status and parameter members: what the control's
// members, the API layer, the shell and the links read or preset between
// steps (the status record, object snap, snap and grid, the data of the
// next transform, the handle lists of the job walks, the scroll data,
// whether an action runs).
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloEngine.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"
#include "control/common/StoreLimits.h"

#include <cmath>
#include <vector>

namespace {

constexpr int16_t Status_Select_c = 4;
constexpr int16_t Status_Snap_c = 90;
constexpr int16_t Status_Copy_c = 33;
// The node snap is stored as mode 1 with only points and reported as 8.
constexpr int16_t StatusNodeSnap = 8;

// Sets a flag for the lifetime of a scope; cleared on every way out.
struct StatusFlagOn {
    bool& flag;
    explicit StatusFlagOn(bool& f) : flag(f) { flag = true; }
    ~StatusFlagOn() { flag = false; }
    StatusFlagOn(const StatusFlagOn&) = delete;
    StatusFlagOn& operator=(const StatusFlagOn&) = delete;
};

} // namespace

// ---- Status -----------------------------------------------------------------------------------

void KeloActionInterpreter::GetKeloStatus(KeloStatus_t& status)
{
    const cModSxd& s = NeedPart(parts_.ModSxd);
    const KeloActionState& a = s.ActionState;
    status.zoomon = a.zoomon;
    status.selecton = s.selecton;
    status.rotateon = s.rotateon;
    status.mirroron = s.mirroron;
    status.scaleon = s.scaleon;
    status.StretchOn = s.StretchOn;
    status.moveon = s.moveon;
    status.lineon = s.lineon;
    status.OsnapOn = a.OsnapOn == 1 && s.OnlyPointOn == 1 ? StatusNodeSnap : a.OsnapOn;
    status.intersecon = s.intersecon;
    status.SelectVertices = a.SelectV;
    status.SnapOn = s.SnapOn;
    status.OrthoOn = s.OrthoOn;
    status.GridOn = s.GridOn;
    status.SelectAdd = s.SelectAdd;
    status.pointOn = a.pointOn;
}

void KeloActionInterpreter::SetKeloStatus(const KeloStatus_t& status)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    KeloActionState& a = s.ActionState;
    a.zoomon = status.zoomon;
    s.selecton = status.selecton;
    s.rotateon = status.rotateon;
    s.mirroron = status.mirroron;
    s.scaleon = status.scaleon;
    s.StretchOn = status.StretchOn;
    s.moveon = status.moveon;
    s.lineon = status.lineon;
    a.OsnapOn = status.OsnapOn; // as given: 8 stays 8, OnlyPointOn untouched
    s.intersecon = status.intersecon;
    a.SelectV = status.SelectVertices;
    s.SnapOn = status.SnapOn;
    s.OrthoOn = status.OrthoOn;
    s.GridOn = status.GridOn;
    s.SelectAdd = status.SelectAdd;
    a.pointOn = status.pointOn;
}

int32_t KeloActionInterpreter::GetOSnapStatus()
{
    const cModSxd& s = NeedPart(parts_.ModSxd);
    const int16_t mode = s.ActionState.OsnapOn;
    if (mode == 1)
        return s.OnlyPointOn == 1 ? StatusNodeSnap : 1;
    if ((mode >= 2 && mode <= 7) || mode == 9)
        return mode;
    return 0;
}

void KeloActionInterpreter::GetCurrentOsnap(int16_t& intersection, int16_t& mode, int16_t& innerWindow)
{
    const cModSxd& s = NeedPart(parts_.ModSxd);
    intersection = s.intersecon;
    mode = s.ActionState.OsnapOn;
    innerWindow = s.inwinsel;
}

void KeloActionInterpreter::GiveSelect(int16_t& value) { value = NeedPart(parts_.ModSxd).mselect; }

int16_t KeloActionInterpreter::GetPolyLnOn() { return NeedPart(parts_.ModSxd).ActionState.polyLnOn == 1 ? -1 : 0; }

int16_t KeloActionInterpreter::GetNowIn() { return NeedPart(parts_.ModSxd).ActionState.nowin; }

bool KeloActionInterpreter::fActionInProgress()
{
    const cModSxd& s = NeedPart(parts_.ModSxd);
    const KeloActionState& a = s.ActionState;
    const cKeloDim& dim = NeedPart(parts_.KeloDim);
    const bool idle = !dim.SelectPoints && !dim.PanOn && !dim.ZoomDynamicOn && a.zoomon == 0
                      && (a.dragon == 0 || a.dragoff != 0) && (s.lineon == 0 || a.lineoff != 0)
                      && (s.extendon == 0 || s.extendoff != 0 || a.energty == Status_Select_c);
    return !idle;
}

// ---- Snap and grid ------------------------------------------------------------------------------

// Only True (-1) switches on, and a step of exactly 0 keeps it off; a
// negative step keeps it on.
void KeloActionInterpreter::SetSnap(int16_t SnapOn, float stepX, float stepY)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.ActionState.GridMdx = stepX;
    s.ActionState.GridMdy = stepY;
    s.SnapOn = SnapOn == -1 ? 1 : 0;
    if (stepX == 0 || stepY == 0)
        s.SnapOn = 0;
}

void KeloActionInterpreter::SetGrid(int16_t GridOn, float stepX, float stepY)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.ActionState.GridDX = stepX;
    s.ActionState.GridDY = stepY;
    s.GridOn = GridOn == -1 ? 1 : 0;
    if (stepX == 0 || stepY == 0)
        s.GridOn = 0;
}

bool KeloActionInterpreter::GetSnap(float& stepX, float& stepY)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    stepX = s.ActionState.GridMdx;
    stepY = s.ActionState.GridMdy;
    if (stepX == 0 || stepY == 0)
        s.SnapOn = 0;
    return s.SnapOn != 0;
}

// The Snap command takes the steps as one automatic action.
bool KeloActionInterpreter::SetSnapDxy(float stepX, float stepY)
{
    if (!(stepX >= 0 && stepY >= 0))
        return false;
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    a.AutoSnapDx = stepX;
    a.AutoSnapDy = stepY;
    cKeloNav& nav = NeedPart(parts_.KeloNav);
    {
        StatusFlagOn automatic(NeedPart(parts_.KeloDim).AutoAction);
        nav.Command(Status_Snap_c);
        nav.Action();
    }
    return true;
}

// The settings read again into the working copies the steps use; the view
// colour and the pick size stay as the start-up set them from its own
// start values, so they are read into values nothing keeps.
void KeloActionInterpreter::RefreshProprerties()
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    KeloActionState& a = s.ActionState;
    int16_t viewcl = 0;
    float horind = 0;
    NeedPart(parts_.KeloProp)
        .ReadKeloProperties(s.Stclr, s.SelClr, s.BakRnd, a.GrClr, viewcl, a.GridClr, a.GrPax, a.GrStyle, a.GrSthZ1,
                            a.GrSthZ2, s.SnapOn, a.GridMdx, a.GridMdy, s.GridOn, a.GridDX, a.GridDY, a.Hdist,
                            a.Htheta, a.Hin, a.Hbrd, a.HMask, a.DSclEqu, a.DivGrStyle, horind, s.selectw,
                            a.ZoomUndoOn, s.FastTextOn, a.ArcPoints, a.Arrdst, a.CpWall, a.kWallWidth, a.GrTxtSt,
                            a.GrtxtScl, s.LtypeScl, a.GrPtype, a.SlPointW, a.SelStay, a.IconExpain);
}

// ---- Data of the next action ----------------------------------------------------------------------

void KeloActionInterpreter::SetStretchBounds(float x1, float y1, float x2, float y2)
{
    LibMath::OrderRectS(x1, y1, x2, y2);
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    a.SelWinX1 = x1;
    a.SelWinY1 = y1;
    a.SelWinX2 = x2;
    a.SelWinY2 = y2;
}

void KeloActionInterpreter::SetMoveData(float xDist, float yDist)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.x1dist = xDist;
    s.y1dist = yDist;
}

void KeloActionInterpreter::SetRotateData(float RotX, float RotY, float theta)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.RotX = RotX;
    s.RotY = RotY;
    s.theta = theta;
}

void KeloActionInterpreter::SetMirrorData(float mirX1, float mirY1, float mirX2, float mirY2)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.mirX1 = mirX1;
    s.mirY1 = mirY1;
    s.mirX2 = mirX2;
    s.mirY2 = mirY2;
}

// The base point of a scaling is the rotation centre.
void KeloActionInterpreter::SetScaleData(float sclx1, float scly1, float sclx2, float scly2)
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.RotX = sclx1;
    s.RotY = scly1;
    s.ScaleX = sclx2;
    s.ScaleY = scly2;
}

void KeloActionInterpreter::SetTransformArray(const LibMath::Matrix& matrix)
{
    NeedPart(parts_.ModSxd).TransArr = matrix;
}

void KeloActionInterpreter::SetCordXY(float x, float y)
{
    KeloActionState& a = NeedPart(parts_.ModSxd).ActionState;
    a.PresetX = x;
    a.PresetY = y;
    a.PresetOn = -1;
}

void KeloActionInterpreter::SetSynt(float value) { NeedPart(parts_.ModSxd).synt = value; }

float KeloActionInterpreter::GetSynt() { return NeedPart(parts_.ModSxd).synt; }

void KeloActionInterpreter::ResetMousePos() { NeedPart(parts_.ModSxd).ResetMousePos(); }

// Only the multiple-copy switch matters to the caller; the rest of the
// cancel's outputs are scratch.
// ---- Handle lists and jobs -------------------------------------------------------------------

bool KeloActionInterpreter::SetInHandles(const Handles& handles)
{
    if (handles.UBound() == 0)
        return false;
    NeedPart(parts_.ModSxd).InHandles = handles.Padded();
    return true;
}

void KeloActionInterpreter::EraseArrays()
{
    cModSxd& s = NeedPart(parts_.ModSxd);
    s.klAttr.clear();
    s.InHandles.clear();
    s.Handles.clear();
    s.HandlesArr.clear();
    s.iType.clear();
    s.vProperies.clear();
    s.vData.clear();
    s.TransArr = LibMath::Matrix();
    s.EraseClipHandlesArr();
}

// The job walks (which leave the error flag False whatever they found).
bool KeloActionInterpreter::GetSxdAttributes(const Handles& handles, rt::OneBased<KeloAttributes_t>& attributes)
{
    if (handles.UBound() == 0)
        return false;
    std::vector<KeloAttributes_t> out;
    if (!NeedPart(parts_.ModSxd).GetSxdAttributes(handles.Padded(), out))
        return false;
    attributes = rt::OneBased<KeloAttributes_t>::FromPadded(out);
    return true;
}

bool KeloActionInterpreter::GetSxdProperties(const Handles& handles, rt::OneBased<int32_t>& types,
                                             PropertyLists& properties, DataLists& data)
{
    if (handles.UBound() == 0)
        return false;
    std::vector<int32_t> t;
    std::vector<std::vector<std::string>> p;
    std::vector<std::vector<float>> d;
    if (!NeedPart(parts_.ModSxd).GetSxdProperties(handles.Padded(), t, p, d))
        return false;
    types = rt::OneBased<int32_t>::FromPadded(t);
    properties = PropertyLists();
    data = DataLists();
    for (size_t i = 1; i < p.size(); ++i)
        properties.Add(rt::OneBased<std::string>::FromPadded(p[i]));
    for (size_t i = 1; i < d.size(); ++i)
        data.Add(rt::OneBased<float>::FromPadded(d[i]));
    return properties.UBound() != 0;
}

// The items are written again with their new properties by a copy that
// moves nothing.
bool KeloActionInterpreter::SetSxdProperties(const Handles& handles, const rt::OneBased<int32_t>& types,
                                             const PropertyLists& properties, const DataLists& data)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (handles.UBound() == 0 || !dim.Properties_On)
        return false;
    // The rewrite changes the records one by one: geometry the store cannot
    // keep (beyond its coordinates, or no number) refuses it before any.
    for (int32_t i = 1; i <= data.UBound(); ++i)
        for (int32_t k = 1; k <= data[i].UBound(); ++k)
            if (!CoordinateStorable(data[i][k]))
                return false;
    dim.fError = false;
    cModSxd& s = NeedPart(parts_.ModSxd);
    if (prgSxd4::ResolveAllSelection(parts_.klIndex) == 0)
        return false;
    s.InHandles = handles.Padded();
    s.iType = types.Padded();
    s.vProperies.assign(1, {});
    for (int32_t i = 1; i <= properties.UBound(); ++i)
        s.vProperies.push_back(properties[i].Padded());
    s.vData.assign(1, {});
    for (int32_t i = 1; i <= data.UBound(); ++i)
        s.vData.push_back(data[i].Padded());
    {
        StatusFlagOn setting(dim.SetProperty);
        StatusFlagOn automatic(dim.AutoAction);
        SetMoveData(0, 0);
        cKeloNav& nav = NeedPart(parts_.KeloNav);
        nav.Command(Status_Copy_c);
        nav.Action();
    }
    s.vProperies.clear();
    s.InHandles.clear();
    const bool failed = dim.fError;
    dim.fError = false;
    return !failed;
}

// ---- View --------------------------------------------------------------------------------------

void KeloActionInterpreter::GetScrollData(float& wdminx, float& wdminy, float& wdmaxx, float& wdmaxy, float& zx1,
                                          float& zy1, float& zx2, float& zy2, float& lineX, float& lineY,
                                          float& pageX, float& pageY)
{
    const cModSxd& s = NeedPart(parts_.ModSxd);
    wdminx = s.wdminx;
    wdminy = s.wdminy;
    wdmaxx = s.wdmaxx;
    wdmaxy = s.wdmaxy;
    zx1 = s.zx1;
    zy1 = s.zy1;
    zx2 = s.zx2;
    zy2 = s.zy2;
    lineX = s.Xsclorll;
    lineY = s.Ysclorll;
    pageX = s.Xsclorllp;
    pageY = s.Ysclorllp;
}
