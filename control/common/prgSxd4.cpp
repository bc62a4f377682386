/*
 * Two independent, stateless helpers: a box test with a tolerance and the update of a record
 * range.
 */
#include "control/common/prgSxd4.h"

#include "control/common/LibMath.h"

namespace prgSxd4 {

bool PointOutsideBox(float x, float y, float minX, float minY, float maxX, float maxY)
{
    // The plain comparison picks the side; the tolerance only cancels a hit too near that edge.
    auto apart = [](float a, float b) { return LibMath::NearZero4(a - b) == 0; };
    return (x > maxX && apart(x, maxX)) || (x < minX && apart(x, minX)) || (y < minY && apart(y, minY)) ||
           (y > maxY && apart(y, maxY));
}

void MakeRecordRange(std::string& range, std::string_view address)
{
    if (range.empty())
        range = std::string(address) + std::string(address);
    else
        range = range.substr(0, 3) + std::string(address);
}

} // namespace prgSxd4
