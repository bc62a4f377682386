// The one symbol the control's shared library exports beside its classes:
// registers the control, its geometry library and its DXF reader with the
// host's object factory, in place of the self-registration entries of a
// server.
#include "control/exchange/Exchange.h"
#include "control/libkelo/KeloLibrary.h"
#include "control/shell/GeomLibObject.h"
#include "control/shell/cKelo.h"

namespace {
// A control made by the factory has every layer's members.
com::Object* MakeKelo()
{
    KeloLibrary::InstallLayers();
    return new cKelo();
}
com::Object* MakeGeomLib() { return new GeomLibObject(); }
} // namespace

extern "C" __attribute__((visibility("default"))) int32_t ComRegisterServer(com::Registrar registrar)
{
    if (!registrar)
        return com::kInvalidArgument;
    if (const int32_t rc = registrar(cKelo::kProgId, cKelo::kClsid, &MakeKelo); rc != 0)
        return rc;
    if (const int32_t rc = registrar(GeomLibObject::kProgId, GeomLibObject::kClsid, &MakeGeomLib); rc != 0)
        return rc;
    if (const int32_t rc = registrar(exchange::kACADInProgId, exchange::kACADInClsid, &exchange::MakeACADIn); rc != 0)
        return rc;
    return registrar(exchange::kPLTProgId, exchange::kPLTClsid, &exchange::MakePLT);
}
