/*
 * Stores a font size as whole ten-thousandths, 8.25 points as 82500; NaN and infinity raise error
 * 6 too.
 */
#include "platform/com/FontObject.h"

#include "platform/runtime/Runtime.h"

#include <cmath>

namespace com {

void FontObject::Size(double points)
{
    const double cy = rt::RoundHalfEven(points * 10000.0);
    // The Currency range: 64-bit ten-thousandths.
    if (!std::isfinite(cy) || std::fabs(cy) >= 9.2e18)
        throw rt::Error(6);
    sizeCy_ = static_cast<int64_t>(cy);
}

} // namespace com
