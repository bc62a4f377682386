// The pattern-file readers on any file bytes and any wanted name: nothing
// is read outside the bytes, and every pattern string they give holds
// exactly what its own counts announce.
#include "control/common/LibMath.h"
#include "control/store/prgSxd4_patternfiles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Walks a pattern string by its counts; false when they do not match its
// length exactly.
class PatternCounts {
public:
    explicit PatternCounts(std::string_view s) : s_(s) {}
    bool Skip(int64_t n)
    {
        if (n < 0 || static_cast<uint64_t>(n) > s_.size() - at_)
            return false;
        at_ += static_cast<size_t>(n);
        return true;
    }
    bool Long(int32_t& v)
    {
        if (s_.size() - at_ < 4)
            return false;
        v = LibMath::Bin4HiFirstToLong(s_.substr(at_, 4));
        at_ += 4;
        return true;
    }
    bool Counted()
    {
        int32_t n = 0;
        return Long(n) && Skip(n);
    }
    bool Done() const { return at_ == s_.size(); }

private:
    std::string_view s_;
    size_t at_ = 0;
};

bool HatchCountsHold(std::string_view s)
{
    PatternCounts c(s);
    int32_t lines = 0;
    if (!c.Counted() || !c.Counted() || !c.Skip(8) || !c.Long(lines) || lines < 1)
        return false;
    for (int32_t i = 0; i < lines; ++i) {
        int32_t dashes = 0;
        if (!c.Skip(20) || !c.Long(dashes) || !c.Skip(4 * static_cast<int64_t>(dashes)))
            return false;
    }
    return c.Done();
}

bool VectorCountsHold(std::string_view s)
{
    PatternCounts c(s);
    int32_t elements = 0;
    if (!c.Skip(8) || !c.Counted() || !c.Counted() || !c.Skip(2 + 24) || !c.Long(elements) || elements < 1)
        return false;
    for (int32_t i = 0; i < elements; ++i) {
        int32_t further = 0;
        if (!c.Skip(2 + 16) || !c.Long(further) || !c.Skip(4 * static_cast<int64_t>(further)))
            return false;
    }
    return c.Done() && s.size() <= 31999;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte gives the length of the wanted name that follows; the
    // rest is the file.
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t n = size > 0 ? std::min<size_t>(data[0] % 16, size - 1) : 0;
    const std::string_view name = size > 0 ? all.substr(1, n) : std::string_view();
    const std::string_view file = size > 0 ? all.substr(1 + n) : all;
    LibMath::Settings s;
    s.currentLcid = 1032;
    s.mbfMode = size > 0 && (data[0] & 0x80) != 0;

    prgSxd4::AcadLineDefinitions(file);
    prgSxd4::AcadLineTypeStringFromBytes(s, file, name);
    float scale = size > 1 ? static_cast<float>(static_cast<int8_t>(data[1])) : 0;
    const std::string hatch = prgSxd4::AcadHatchPatternFromBytes(s, file, name, 0, scale);
    if (!(scale > 0) || (!hatch.empty() && !HatchCountsHold(hatch)))
        __builtin_trap();
    const std::string vector = prgSxd4::VectorHatchPatternFromBytes(s, file, name, 1, 2, 0, scale);
    if (!vector.empty() && !VectorCountsHold(vector))
        __builtin_trap();
    return 0;
}
