// The engine's count of selected items and the points of a point picking,
// kept as the point string of 8-character items.
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/AnalyzeWalker.h"

#include <string>

namespace {
// x and y, four bytes each.
constexpr size_t kPointItemSize = 8;
} // namespace

int32_t cModSxd::MaxSelectedItems()
{
    if (SelectStr.empty())
        return 0;
    const std::string marker = prgSxd4::AllSelectMarker();
    if (SelectStr.compare(0, marker.size(), marker) == 0)
        return Analyze(6).value.toLong();
    return static_cast<int32_t>(SelectStr.size() / 3);
}

int32_t cModSxd::GetVertexSelectPoints(rt::OneBased<float>& x, rt::OneBased<float>& y, rt::OneBased<float>& z)
{
    KeloInstance& in = NeedPart(parts_.Instance);
    if (SelectPointsStr.empty() || !in.Dim().SelectPoints)
        return 0;
    const int32_t n = static_cast<int32_t>(SelectPointsStr.size() / kPointItemSize);
    if (n == 0)
        return 0;
    x.ReDimPreserve(0);
    y.ReDimPreserve(0);
    z.ReDimPreserve(0);
    const std::string_view points(SelectPointsStr);
    for (int32_t i = 0; i < n; ++i) {
        const std::string_view item = points.substr(static_cast<size_t>(i) * kPointItemSize, kPointItemSize);
        x.Add(LibMath::Bin4ToSingle(in.Settings(), item.substr(0, 4)));
        y.Add(LibMath::Bin4ToSingle(in.Settings(), item.substr(4, 4)));
        z.Add(0);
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
    SelectPointsStr = std::move(points);
    return -1;
}
