// The command support's helpers of the record walk: the form of the
// selection, the walk's start values, the zoom refresh, the 3D values of a
// record, the styled-polyline collector and the pick walks' pattern.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

void cModKelo::NearSel1(int16_t& AllSel, std::string_view SelectStr, int16_t& llnff, int16_t RangeSel,
                        int16_t& RangeI1, float& RangeR1, int16_t& RangeI2, float& RangeR2, int16_t SelectAll,
                        int16_t& mselect, std::string_view AllSp)
{
    llnff = 3;
    AllSel = 0;
    if (SelectStr.size() == 9 && SelectStr.substr(0, 3) == AllSp) {
        AllSel = 2;
        cModSxd1::FindRangeSel(SelectStr.substr(3), RangeI1, RangeR1, RangeI2, RangeR2);
        if (SelectAll == 1)
            mselect = -1;
    } else if (SelectStr.size() == 6 && RangeSel == 1) {
        AllSel = 1;
        cModSxd1::FindRangeSel(SelectStr, RangeI1, RangeR1, RangeI2, RangeR2);
    }
}

void cModKelo::NearDiafora1(float& bufmin, float& bufmax, float& ze, int16_t& otiinsel, int16_t& nowzoom,
                            int16_t& slemaz, int32_t& maxselect, int16_t& matrch, int16_t Nearmatrch,
                            int16_t refrxyz, std::string& SelectStr, const std::string& secondPass)
{
    bufmin = 4000;
    bufmax = 9600;
    ze = 1e7f;
    otiinsel = 0;
    nowzoom = 0;
    slemaz = 0;
    maxselect = 10000;
    matrch = Nearmatrch;
    if (refrxyz == 3)
        SelectStr = secondPass;
}

void cModKelo::NearZoomRefresh(float& zx1, float& zy1, float& zx2, float& zy2, float wdminx, float wdminy,
                               float wdmaxx, float wdmaxy, int16_t& refreshz, int16_t& blockRefresh, int16_t ZoomBox,
                               float& prevX2, float& prevY2)
{
    if (zx1 == zx2 || zy1 == zy2) {
        zx1 = wdminx;
        zy1 = wdminy;
        zx2 = wdmaxx;
        zy2 = wdmaxy;
    }
    // Without a drawing surface there is no view to fit the window to.
    cModSxd* s = parts_.ModSxd;
    if (s && s->scrwx > 0 && s->scrwy > 0)
        s->ZoomRange(zx1, zy1, zx2, zy2);
    blockRefresh = refreshz != 0 ? 1 : 0;
    if (ZoomBox == 0) {
        // A window that grew is refreshed whole; the edges are kept only
        // by a refresh.
        if (refreshz == 2 && (zx2 > prevX2 || zy2 > prevY2))
            refreshz = 1;
        if (refreshz != 0) {
            prevX2 = zx2;
            prevY2 = zy2;
        }
    }
}

void cModKelo::Zet3d(std::span<const uint8_t> page, uint16_t recBase, int16_t /*startPos*/, int16_t /*pointBytes*/,
                     int16_t /*one*/, float zstathm[2], int16_t& plane)
{
    // Head bytes 10 to 18 counted from the "[" at the 1-based recBase.
    const size_t at = static_cast<size_t>(recBase) - 1 + 10;
    if (recBase < 1 || at + 9 > page.size())
        throw rt::Error(9, "Zet3d: head outside the page");
    const LibMath::Settings& settings = parts_.Conversion();
    const std::string_view bytes(reinterpret_cast<const char*>(page.data() + at), 9);
    zstathm[0] = LibMath::Bin4ToSingle(settings, bytes.substr(0, 4));
    zstathm[1] = LibMath::Bin4ToSingle(settings, bytes.substr(4, 4));
    plane = static_cast<uint8_t>(bytes[8]);
}

void cModKelo::NearEraseStrings1(std::string& RestBlock, std::string& TextStr, std::string& polyStr,
                                 std::string& ExplodeStr)
{
    RestBlock.clear();
    TextStr.clear();
    polyStr.clear();
    ExplodeStr.clear();
}

void cModKelo::NearFndStr(std::string& Pattern, int16_t& nowzoom)
{
    Pattern = std::string("\x5B\x01\x01", 3);
    nowzoom = 1;
}
