// The geometry read out of a vertex selection: its segments one by one,
// the path closed by the last one.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"

#include <string_view>

namespace {

// The real of four characters at the 0-based position; characters the
// selection lacks read as 0.
float VertexGeomSingle(const LibMath::Settings& s, std::string_view sel, size_t at)
{
    std::string bytes(4, '\0');
    for (size_t k = 0; k < 4 && at + k < sel.size(); ++k)
        bytes[k] = sel[at + k];
    return LibMath::Bin4ToSingle(s, bytes);
}

} // namespace

void cModKelo::GiveMeVline(const std::string& VertexSel, int16_t VertRec, int32_t n, int32_t i, float& x1, float& y1,
                           float& x2, float& y2)
{
    const LibMath::Settings& s = parts_.Conversion();
    const size_t rec = VertRec == 0 ? 8 : static_cast<size_t>(VertRec > 0 ? VertRec : 8);
    auto point = [&](int32_t p, float& x, float& y) {
        const size_t at = p > 0 ? static_cast<size_t>(p - 1) * rec : 0;
        x = VertexGeomSingle(s, VertexSel, at);
        y = VertexGeomSingle(s, VertexSel, at + 4);
    };
    point(i, x1, y1);
    if (n < 2) {
        x2 = x1;
        y2 = y1;
        return;
    }
    point(i >= n ? 1 : i + 1, x2, y2);
}
