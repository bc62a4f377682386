// The command support's display of the vertex selection and of a measured
// length: the points and segments of the selection in a colour, and the
// length on the status line and in an information box.
#include "control/commands/cModKelo.h"

#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "platform/runtime/Variant.h"

#include <cmath>
#include <vector>

namespace {

constexpr int16_t VertexShowDistanceMessage = 28;

// The points of a selection of records of recLen characters (8 when 0): the
// count is the length over the record length, halves to the even number; a
// record cut short reads its missing characters as 0.
std::vector<std::pair<float, float>> VertexShowPoints(const LibMath::Settings& st, const std::string& selection,
                                                      int16_t recLen)
{
    const size_t rec = recLen > 0 ? static_cast<size_t>(recLen) : 8;
    const auto n = static_cast<size_t>(std::nearbyint(static_cast<double>(selection.size()) / rec));
    std::vector<std::pair<float, float>> points;
    for (size_t i = 0; i < n; ++i) {
        std::string item = selection.substr(std::min(i * rec, selection.size()), 8);
        item.resize(8, '\0');
        points.emplace_back(LibMath::Bin4ToSingle(st, item.substr(0, 4)), LibMath::Bin4ToSingle(st, item.substr(4, 4)));
    }
    return points;
}

// Keeps the repaint pause as it was on every way out.
struct VertexShowPause {
    cKeloDim& dim;
    bool kept;
    VertexShowPause(cKeloDim& d, bool pause) : dim(d), kept(d.PauseRepainted) { dim.PauseRepainted = pause; }
    ~VertexShowPause() { dim.PauseRepainted = kept; }
    VertexShowPause(const VertexShowPause&) = delete;
    VertexShowPause& operator=(const VertexShowPause&) = delete;
};

} // namespace

void cModKelo::ShowVertices(const std::string& selection, int16_t recLen, int16_t colour, int16_t noPause)
{
    if (selection.empty())
        return;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const VertexShowPause pause(dim, noPause == 0);
    const auto points = VertexShowPoints(parts_.Conversion(), selection, recLen);
    const size_t n = points.size();
    SxdLinks& links = SxdLinksOf(parts_);
    if (!dim.SelectPoints) {
        // Every point as a dot and the path closed.
        for (size_t i = 0; i < n; ++i) {
            const auto& [x, y] = points[i];
            const auto& [nx, ny] = points[(i + 1) % n];
            links.SxdLine(x, y, x, y, colour);
            links.SxdLine(x, y, nx, ny, colour);
        }
        return;
    }
    if (n < 2)
        return;
    if (dim.SelectPointsBoxOn && n == 2) {
        prgSxd4::DrawVertexMarker(points[0].first, points[0].second, points[1].first, points[1].second, colour, 0,
                                  parts_.klIndex);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        links.SxdLine(points[i].first, points[i].second, points[i + 1].first, points[i + 1].second, colour);
}

void cModKelo::ShowMhkos(float length)
{
    double rounded = length;
    LibMath::RoundDoubleDecimals(rounded, 4);
    // The number as the runtime's default text writes it: the blank of its
    // sign and a point, whatever the locale.
    const std::string text = WinMessage(VertexShowDistanceMessage) + prgNew1::VarToText(rt::Variant(rounded));
    // On the status line after "Message:" (the links' old status hook
    // shows nothing), and in a box.
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->sxdmsg(text, 0);
    WinInfoBox(text);
}
