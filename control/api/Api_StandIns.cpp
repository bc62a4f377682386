// The drawing API layer's named stand-ins: what the command interpreter's
// stand-in answers for the members the interpreter has not built yet. Each
// answers failure or nothing, never success; the interpreter that builds a
// member replaces its stand-in here.
#include "control/api/InterpreterStandIn.h"

#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"

#include "platform/runtime/Runtime.h"

namespace {

// The runtime's "Object doesn't support this property or method": the
// direct edit's engine action (DoKeloAction) answers False with errCode 2.
[[noreturn]] void RefuseEditParameters() { throw rt::Error(438); }

} // namespace

// Wait for the command interpreter's direct item edits (move, copy, rotate,
// mirror, scale, transform, block): nothing would move, so the parameters
// are refused.
void InterpreterStandIn::SetMoveData(float /*xDist*/, float /*yDist*/) { RefuseEditParameters(); }
void InterpreterStandIn::SetRotateData(float /*RotX*/, float /*RotY*/, float /*theta*/) { RefuseEditParameters(); }
void InterpreterStandIn::SetMirrorData(float /*mirX1*/, float /*mirY1*/, float /*mirX2*/, float /*mirY2*/)
{
    RefuseEditParameters();
}
void InterpreterStandIn::SetScaleData(float /*sclx1*/, float /*scly1*/, float /*sclx2*/, float /*scly2*/)
{
    RefuseEditParameters();
}
void InterpreterStandIn::SetTransformArray(const LibMath::Matrix& /*matrix*/) { RefuseEditParameters(); }
void InterpreterStandIn::SetCordXY(float /*x*/, float /*y*/) { RefuseEditParameters(); }
void InterpreterStandIn::SetBlockName(const std::string& /*name*/) { RefuseEditParameters(); }

// Wait for the interpreter's working copies of the settings: the store is
// read as the interpreter will read it (which clears PropertyChange), into
// values nothing keeps.
void InterpreterStandIn::RefreshProprerties()
{
    int16_t i[21] = {};
    float f[17] = {};
    std::string mask;
    KeloInstance::Of(klIndex_).Prop().ReadKeloProperties(
        i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], f[0], f[1], i[8], f[2], f[3], i[9], f[4], f[5], f[6], f[7],
        i[10], i[11], mask, i[12], i[13], f[8], i[14], i[15], i[16], f[9], f[10], f[11], f[12], i[17], f[13], f[14],
        i[18], f[15], i[19], i[20]);
}

// Snap and grid as the interpreter keeps them: on only for True (-1), and
// off again when a step is exactly 0; a negative step keeps it on.
void InterpreterStandIn::SetSnap(int16_t SnapOn, float stepX, float stepY)
{
    gridMdx_ = stepX;
    gridMdy_ = stepY;
    snapOn_ = SnapOn == -1 && stepX != 0 && stepY != 0 ? 1 : 0;
}

void InterpreterStandIn::SetGrid(int16_t GridOn, float stepX, float stepY)
{
    gridDx_ = stepX;
    gridDy_ = stepY;
    gridOn_ = GridOn == -1 && stepX != 0 && stepY != 0 ? 1 : 0;
}

bool InterpreterStandIn::GetSnap(float& stepX, float& stepY)
{
    stepX = gridMdx_;
    stepY = gridMdy_;
    if (gridMdx_ == 0 || gridMdy_ == 0)
        snapOn_ = 0;
    return snapOn_ == 1;
}

// Waits for the interpreter's polyline input: no polyline is being drawn.
int16_t InterpreterStandIn::GetPolyLnOn() { return 0; }
