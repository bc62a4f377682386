// The counts of 0 passed in bulk: every length of stretch, a first byte
// that is not 0 at either byte of a count, odd byte counts and the maximum.
#include "control/common/StreamSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

size_t Naive(std::string_view b, size_t max)
{
    size_t n = 0;
    while (n < max && 2 * n + 2 <= b.size() && b[2 * n] == 0 && b[2 * n + 1] == 0)
        ++n;
    return n;
}

} // namespace

TEST(ZeroCounts, AgreeWithCountingOneByOne)
{
    for (size_t size : {0u, 1u, 2u, 7u, 31u, 64u, 255u, 256u, 257u, 511u, 512u, 1000u, 4099u})
        for (size_t first = 0; first <= size; first += std::max<size_t>(1, size / 37)) {
            std::string b(size, '\0');
            if (first < size)
                b[first] = '\x05';
            for (size_t max : {size_t(0), size_t(1), size / 4, size / 2, size, SIZE_MAX}) {
                // Padded so that the stretch does not start aligned.
                const std::string padded = "x" + b;
                const std::string_view v = std::string_view(padded).substr(1);
                EXPECT_EQ(StreamSupport::ZeroCounts(v, max), Naive(v, max)) << size << " " << first << " " << max;
            }
        }
}
