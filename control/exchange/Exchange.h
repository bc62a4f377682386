// The exchange formats of the drawing control: the makers of the readers
// and writers that the layers below reach through their interfaces in
// control/common, and the public classes the control registers.
#pragma once

#include "platform/com/Com.h"

namespace exchange {

// Sets every maker of the exchange interfaces that is still empty, on the
// calling thread (the control calls it as it is created; a test may put its
// own maker in first).
void InstallFactories();

// The creatable classes of the type library the exchange formats own.
constexpr const char* kACADInProgId = "Kelo.cACADIn";
constexpr const char* kACADInClsid = "{9734308E-C3E4-40C0-8BBE-6421E462CDD7}";
// The dispatch id of cACADIn.ImportDXFFile.
constexpr int32_t kImportDXFFileId = 0x60030000;
com::Object* MakeACADIn();

constexpr const char* kPLTProgId = "Kelo.cPLT";
constexpr const char* kPLTClsid = "{5B1E7C42-9D3A-4F61-8C2B-0E7A4D95F318}";
// The dispatch id of cPLT.ImportPLTFile.
constexpr int32_t kImportPLTFileId = 0x60030000;
com::Object* MakePLT();

} // namespace exchange
