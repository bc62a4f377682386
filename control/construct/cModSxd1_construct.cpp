/*
 * Copies the 16 bytes that follow 1-based position kindPos out of a page, and throws when they
 * would not all fit.
 */
#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"

#include <cmath>
#include <stdexcept>

void cModSxd1::GetObjSet(int32_t kindPos, std::span<const uint8_t> page, std::string& set)
{
    if (kindPos < 1 || static_cast<size_t>(kindPos) + 16 > page.size())
        throw std::out_of_range("GetObjSet: record outside the page");
    set.assign(reinterpret_cast<const char*>(page.data()) + kindPos, 16);
}
