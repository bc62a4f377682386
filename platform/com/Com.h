// A small object factory in place of the system's class registration:
// creatable classes by programmatic identifier or class identifier, also
// from a shared library loaded at run time, and late-bound calls by
// dispatch identifier. Nothing here throws: every member answers with a
// failure code (number, text), as the automation interfaces did.
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace com {

// 0 is success; anything else a failure with its description. Errors of the
// forms runtime (rt::Error n) travel as 0x800A0000 + n, as they always did
// between automation objects.
struct HResult {
    int32_t number = 0;
    std::string description;
    bool Ok() const { return number == 0; }
};

constexpr int32_t kClassNotRegistered = static_cast<int32_t>(0x80040154);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);
constexpr int32_t kModuleNotFound = static_cast<int32_t>(0x8007007E);
constexpr int32_t kMemberNotFound = static_cast<int32_t>(0x80020003);
constexpr int32_t kBadParamCount = static_cast<int32_t>(0x8002000E);
constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFF);

// The failure code of a run-time error numbered n.
HResult RuntimeFailure(int n, const std::string& description);

// A creatable object. Calls by dispatch identifier take their arguments in
// the declared order, by reference (a member may write them back).
class Object {
public:
    virtual ~Object() = default;
    virtual HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) = 0;
};

// Plain function pointers, so that a class living in a shared library can
// be registered by that library whatever its own copy of this code.
using Factory = Object* (*)();
using Registrar = int32_t (*)(const char* progId, const char* clsid, Factory factory);

// The one entry a server library exports (extern "C"): it registers its
// classes through the registrar it is given and returns 0 on success.
using RegisterServerEntry = int32_t (*)(Registrar registrar);
constexpr const char* kRegisterServerEntry = "ComRegisterServer";

// progId "Library.Class"; clsid "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
// Registering a name again replaces the earlier entry.
HResult Register(const std::string& progId, const std::string& clsid, Factory factory);
// By programmatic identifier or class identifier (letter case ignored).
HResult Create(const std::string& name, std::unique_ptr<Object>& object);
// Loads a server library and runs its registration entry. The library stays
// loaded for the life of the process: its objects and factories live in it.
HResult LoadServer(const std::string& path);

} // namespace com
