// The engine's count of selected items and the points of the vertex
// selection, records of VertRec characters (x and y as 4-byte reals).
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/AnalyzeWalker.h"

#include <cmath>
#include <string>

namespace {
// x and y, four bytes each: the record length when none is set.
constexpr int16_t kPointItemSize = 8;
// a quotient to the nearest whole number, halves to the even one
int32_t PointsRoundEven(size_t length, size_t unit)
{
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(length) / static_cast<double>(unit)));
}
} // namespace

int32_t cModSxd::MaxSelectedItems()
{
    if (SelectStr.empty())
        return 0;
    const std::string marker = prgSxd4::AllSelectMarker();
    if (SelectStr.compare(0, marker.size(), marker) == 0)
        return Analyze(6).value.toLong();
    return PointsRoundEven(SelectStr.size(), 3);
}

int32_t cModSxd::GetVertexSelectPoints(rt::OneBased<float>& x, rt::OneBased<float>& y, rt::OneBased<float>& z)
{
    KeloInstance& in = NeedPart(parts_.Instance);
    if (VertRec == 0)
        VertRec = kPointItemSize;
    if (VertexSel.empty() || !in.Dim().SelectPoints)
        return 0;
    const size_t rec = VertRec > 0 ? static_cast<size_t>(VertRec) : kPointItemSize;
    const int32_t n = PointsRoundEven(VertexSel.size(), rec);
    for (rt::OneBased<float>* a : {&x, &y, &z}) {
        a->ReDimPreserve(0);
        a->ReDimPreserve(n);
    }
    for (int32_t i = 1; i <= n; ++i) {
        // A last record cut short reads its missing characters as 0.
        std::string item = VertexSel.substr(std::min(static_cast<size_t>(i - 1) * rec, VertexSel.size()), 8);
        item.resize(8, '\0');
        x[i] = LibMath::Bin4ToSingle(in.Settings(), std::string_view(item).substr(0, 4));
        y[i] = LibMath::Bin4ToSingle(in.Settings(), std::string_view(item).substr(4, 4));
    }
    return n;
}

int32_t cModSxd::SetVertexSelectPoints(const rt::OneBased<float>& x, const rt::OneBased<float>& y)
{
    // A y array shorter than x would leave points without a y: refused, and
    // the points held stay.
    if (y.UBound() < x.UBound())
        return 0;
    KeloInstance& in = NeedPart(parts_.Instance);
    std::string points;
    for (int32_t i = 1; i <= x.UBound(); ++i)
        points += LibMath::SingleToBin4(in.Settings(), x[i]) + LibMath::SingleToBin4(in.Settings(), y[i]);
    VertexSel = std::move(points);
    // Shown with the repaint bookkeeping paused.
    in.Commands().ShowVertices(VertexSel, VertRec, SelClr, 0);
    return -1;
}
