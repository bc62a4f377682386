// The element builders of a document read: the points list of a polyline
// or polygon.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/LibGen.h"
#include "control/common/prgNew1.h"

#include <cmath>

int32_t SvgFile::ParsePointList(const std::string& text, std::vector<float>& x, std::vector<float>& y) const
{
    x.assign(1, 0);
    y.assign(1, 0);
    if (text.empty())
        return 0;
    std::string t = text;
    prgNew1::ReplaceAll(t, "\r\n", " ");
    prgNew1::ReplaceAll(t, "\r", " ");
    prgNew1::ReplaceAll(t, "\n", " ");
    prgNew1::ReplaceAll(t, "\t", " ");
    prgNew1::ReplaceAll(t, "  ", " ");
    prgNew1::ReplaceAll(t, ", ", ",");
    std::vector<std::string> parts;
    LibGen::SplitToArray(t, parts, ' ');
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<std::string> pair;
        if (LibGen::SplitToArray(parts[i], pair, ',') != 2)
            continue;
        const float px = ImportMapX(static_cast<float>(SVGValX(pair[1])));
        const float py = ImportMapY(static_cast<float>(SVGValY(pair[2])));
        x.push_back(std::isfinite(px) ? px : 0);
        y.push_back(std::isfinite(py) ? py : 0);
    }
    return static_cast<int32_t>(x.size()) - 1;
}
