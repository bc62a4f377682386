// The geometry class's own DXF reader on any bytes: a read ends normally or
// with the runtime's error (62 past the end, 9, 13, 6); it never reads
// outside its lines and every loop moves on.
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    GeoDrawing sets;
    std::vector<GeoLayer> layers;
    try {
        cGeometry().ReadDxf(nullptr, sets, layers, buffer);
    } catch (const rt::Error&) {
        // an allowed end
    }
    return 0;
}
