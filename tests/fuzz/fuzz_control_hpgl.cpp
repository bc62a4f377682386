// Plot files of any bytes through the scan into a recording receiver (no
// instance): the scan ends, reads nothing outside the file's bytes, hands
// on no more lines and labels than the file has characters, and no point
// that is not finite.
#include "control/common/cGeomLib.h"
#include "control/exchange/hpgl/PltImport.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

class HpglCounting : public PltReceiver {
public:
    size_t items = 0;
    void WritePLTLine(float x1, float y1, float x2, float y2, int16_t) override
    {
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
            __builtin_trap();
        ++items;
    }
    void WritePLTLabel(const std::string& text, float x, float y, float h, float angle, int16_t) override
    {
        if (text.empty() || !std::isfinite(x) || !std::isfinite(y) || !(angle >= 0 && angle <= 360) ||
            !std::isfinite(h))
            __builtin_trap();
        ++items;
    }
    void PLTBeep() override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cGeomLib geom;
    PltScanSetup setup;
    setup.placement = LibMath::Matrix(3, 3);
    geom.IdentityMatrix(setup.placement);
    // The first byte picks the pen handling and a placement.
    const uint8_t pick = size ? data[0] : 0;
    setup.penonoff = static_cast<int16_t>(pick % 3);
    if (pick & 4) {
        PltImport import;
        import.PlacementMatrix(10, -5, 2, 30, setup.placement, setup.applied);
    }
    HpglCounting out;
    PltScan scan(bytes, setup, geom, out);
    scan.Run();
    if (out.items > size)
        __builtin_trap();
    return 0;
}
