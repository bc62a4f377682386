// The drawing API layer's named stand-ins: what the command interpreter's
// stand-in answers for the members the interpreter has not built yet. Each
// answers failure or nothing, never success; the interpreter that builds a
// member replaces its stand-in here.
#include "control/api/InterpreterStandIn.h"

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
