// The window pass bridge for pages whose reals are MBF.
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"

namespace prgNew1 {

void RefreshZoom(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                 int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos, int16_t geometryPos,
                 int16_t propertiesOn, std::string_view window)
{
    // The window text is a binary string: its characters are the bytes.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(window.data()), window.size());
    qnLib32::RefreshZoomC(hits, windowMode, mode, markPosA, livePos, firstPos, endPos, page, markPos, geometryPos,
                          propertiesOn, bytes);
}

} // namespace prgNew1
