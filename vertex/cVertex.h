// The library's one creatable class, "klVertex.cVertex". It holds no state
// of its own: the number format and the locale it is given are the
// library's, shared by every object.
#pragma once

#include "platform/com/Dispatch.h"

#include <cstdint>
#include <string>

namespace klVertex {

inline constexpr const char* kProgId = "klVertex.cVertex";
inline constexpr const char* kClsid = "{4033AD23-8BFA-11D4-938E-A1F40E7EF67E}";

// Its three members are one dispatch table, as every late-bound class's.
class cVertex final : public com::DispatchTable {
public:
    static constexpr int32_t kDispSetMBF_Format = 0x60030000;
    static constexpr int32_t kDispDoVertex = 0x60030001;
    static constexpr int32_t kDispSetCurrentLCID = 0x60030002;

    // Microsoft Binary Format only while the flag is -1 (True).
    com::HResult SetMBF_Format(int16_t fMBFOn);
    // result -1 when an answer was written, 0 otherwise; a run-time error of
    // the command comes back as the failure code.
    com::HResult DoVertex(const std::string& sFile, int16_t& result);
    com::HResult SetCurrentLCID(const int32_t& CurrentLCID);

    cVertex();
};

} // namespace klVertex
