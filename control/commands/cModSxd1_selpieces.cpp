// Selection pieces of the walk kept free of the interface: the size of an
// array parked with a selection.
#include "control/store/cModSxd1.h"

#include <cmath>

void cModSxd1::ArrayDiastBytes(const std::vector<int16_t>& values, int16_t& bytes, float& count)
{
    if (values.empty()) {
        bytes = 0;
        count = 0;
        return;
    }
    const auto upper = static_cast<int64_t>(values.size()) - 1;
    count = static_cast<float>(upper);
    // Stored as 16 bits, as the parking routines read it.
    bytes = static_cast<int16_t>(static_cast<uint16_t>(std::llround(2.0 * static_cast<double>(upper))));
}
