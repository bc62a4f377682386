// The temporary line records of a polyline being drawn: each finished
// segment is written at once as a 51-byte line record, so that it is drawn
// and snapped to; they are taken back when the polyline is finished or on a
// back step.
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include "control/common/LibMemory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kTempLineBytes = 51; // one segment's temporary line record

// A page position or number held as a real, as a whole number.
int64_t PolylineWhole(float v)
{
    const double r = std::nearbyint(static_cast<double>(v));
    return std::isfinite(r) ? static_cast<int64_t>(std::clamp(r, -1e15, 1e15)) : 0;
}

// Zero bytes from the 0-based offset for count bytes, cut at the buffer's end.
void ClearPolylineBytes(std::vector<uint8_t>& page, int64_t offset, int64_t count)
{
    if (offset < 0 || count <= 0 || offset >= static_cast<int64_t>(page.size()))
        return;
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(page.size()) - offset);
    std::fill_n(page.begin() + offset, n, uint8_t(0));
}

} // namespace

void cModSxd1::SetNewPolyline(float& aasxdar, float& BAKaasxdar, float& objpoi, float& BAKobjpoi, float& MaxBytes,
                              std::vector<uint8_t>& sxdarr)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    sxd.SaveSxddata(aasxdar, sxdarr);
    // Pages are numbered 1 to 255.
    const int64_t first = std::max<int64_t>(PolylineWhole(BAKaasxdar), 1), last = std::min<int64_t>(PolylineWhole(aasxdar), 255);
    const int64_t pageEnd = PolylineWhole(MaxBytes) + 8;
    for (int64_t p = first; p <= last; ++p) {
        if (!sxd.LoadSxddata(static_cast<float>(p), sxdarr))
            continue;
        const int64_t start = p == first ? PolylineWhole(BAKobjpoi) - 1 : 0;
        ClearPolylineBytes(sxdarr, start, pageEnd - start);
        sxd.SaveSxddata(static_cast<float>(p), sxdarr);
    }
    objpoi = BAKobjpoi;
    aasxdar = BAKaasxdar;
    sxd.LoadSxddata(aasxdar, sxdarr);
}

void cModSxd1::DeleteLastPolylineLine(int16_t aaLine, float& aasxdar, float& BAKaasxdar, float& objpoi,
                                      float& BAKobjpoi, float& MaxBytes, std::vector<uint8_t>& sxdarr)
{
    (void)aaLine;   // the record just before the write position is the last one, in whichever page
    (void)MaxBytes;
    // The polyline's records in this page start at its start in its first
    // page and at the page's front in later ones.
    const int64_t base = PolylineWhole(aasxdar) == PolylineWhole(BAKaasxdar) ? PolylineWhole(BAKobjpoi) - 1 : 0;
    const int64_t end = PolylineWhole(objpoi) - 1; // 0-based write position
    const int64_t at = end - kTempLineBytes;
    if (at < base || end > static_cast<int64_t>(sxdarr.size()))
        return;
    ClearPolylineBytes(sxdarr, at, kTempLineBytes);
    NeedPart(parts_.ModSxd).SaveSxddata(aasxdar, sxdarr);
    objpoi -= kTempLineBytes;
}
