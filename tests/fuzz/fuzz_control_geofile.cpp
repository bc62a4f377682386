// The GEO file reader on any bytes: it ends without an error, reads nothing
// outside the input and sizes no vertex array beyond what the bytes left
// could fill (a vertex read takes one character at least).
#include "control/geometry/GeoFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    GeoLine zoom;
    GeoDrawing sets;
    GeoFile::Read(bytes, zoom, sets);
    size_t vertices = 0, curves = 0;
    for (const GeoBlock& b : sets) {
        for (const GeoSpline& s : b.Splines)
            vertices += s.Points.size();
        for (const GeoPolyLine& p : b.PolyLines)
            vertices += p.Points.size();
        curves += b.Splines.size() + b.PolyLines.size();
    }
    if (vertices > size + curves)
        std::abort();
    return 0;
}
