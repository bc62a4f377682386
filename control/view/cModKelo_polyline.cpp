// A string of segments drawn through the engine's line primitive: the
// shape of a polyline the vertex protocol hands back.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/store/cModSxd2.h"

void cModKelo::ShowPolyLine(const std::string& polyStr, int16_t atr)
{
    constexpr size_t segment = 24; // six Singles: x1, y1, z1, x2, y2, z2
    const LibMath::Settings& s = parts_.Conversion();
    PainterCalls& painter = NeedPart(parts_.ModSxd2).Painter();
    for (size_t at = 0; at + segment <= polyStr.size(); at += segment) {
        const std::string_view seg = std::string_view(polyStr).substr(at, segment);
        const float x1 = LibMath::Bin4ToSingle(s, seg.substr(0, 4)), y1 = LibMath::Bin4ToSingle(s, seg.substr(4, 4));
        const float x2 = LibMath::Bin4ToSingle(s, seg.substr(12, 4)), y2 = LibMath::Bin4ToSingle(s, seg.substr(16, 4));
        painter.SxdLine(x1, y1, x2, y2, atr);
    }
}
