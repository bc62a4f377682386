// The geometry library as the object factory makes it for a control
// instance: cGeomLib under its class identifier. Its members are called
// directly; none is reached by dispatch identifier.
#pragma once

#include "control/common/cGeomLib.h"
#include "platform/com/Com.h"

class GeomLibObject : public com::Object, public cGeomLib {
public:
    static constexpr const char* kProgId = "Kelo.cGeomLib";
    static constexpr const char* kClsid = "{4033ACE4-8BFA-11D4-938E-A1F40E7EF67E}";

    com::HResult Invoke(int32_t /*dispId*/, std::vector<rt::Variant>& /*args*/, rt::Variant& /*result*/) override
    {
        return {com::kMemberNotFound, "Member not found"};
    }
};
