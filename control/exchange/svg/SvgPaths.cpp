// The transform lists of a document read.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The runtime's leading number of a text (blanks inside skipped); what does
// not read as a finite number is 0.
double PathsNumber(const std::string& text)
{
    const double v = rt::Val(QString::fromStdString(text));
    return std::isfinite(v) ? v : 0;
}

std::string PathsTrim(const std::string& t)
{
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// The argument list of translate, scale and matrix in parts: commas and the
// blanks around them become single blanks.
std::vector<std::string> PathsArgumentParts(std::string args)
{
    prgNew1::ReplaceAll(args, ", ", ",");
    prgNew1::ReplaceAll(args, " ,", ",");
    prgNew1::ReplaceAll(args, "  ", " ");
    prgNew1::ReplaceAll(args, ",", " ");
    std::vector<std::string> parts;
    LibGen::SplitToArray(args, parts, ' ');
    return parts; // from index 1
}

// current = first x second (first applied first to a row vector).
void PathsProduct(cGeomLib& geom, const LibMath::Matrix& first, const LibMath::Matrix& second,
                  LibMath::Matrix& current)
{
    int16_t ok = 0;
    geom.MultiplyMatrices(first, second, ok);
    if (ok != 0)
        geom.GetProductMatrix(current, ok);
}

} // namespace

bool SvgFile::AnalyzeTransform(const std::string& text, LibMath::Matrix& current)
{
    static const char* const keywords[] = {"translate", "rotate", "scale", "skewX", "skewY", "matrix"};
    cGeomLib geom;
    if (current.RowsUpper() < 3 || current.ColsUpper() < 3)
        geom.IdentityMatrix(current);
    bool changed = false;
    float sx = 1, sy = 1;

    const auto apply = [&](const std::string& key, const std::string& args) {
        LibMath::Matrix m(3, 3);
        geom.IdentityMatrix(m);
        int16_t built = 0;
        int32_t aux = 0;
        if (key == "translate") {
            const std::vector<std::string> parts = PathsArgumentParts(args);
            if (parts.size() != 3)
                return;
            const auto tx = static_cast<float>(ImportMapX(static_cast<float>(SVGValX(parts[1]))));
            const auto ty = static_cast<float>(ImportMapY(static_cast<float>(SVGValY(parts[2]))));
            geom.MoveMatrix(std::isfinite(tx) ? tx : 0, std::isfinite(ty) ? ty : 0, built, m, aux);
            if (built)
                PathsProduct(geom, m, current, current);
        } else if (key == "rotate" || key == "scale") {
            float cx = 0, cy = 0;
            geom.TransformPoint(cx, cy, current);
            if (key == "rotate") {
                const auto a = static_cast<float>(-PathsNumber(args));
                geom.RotateMatrix(a, cx, cy, built, m, aux);
            } else {
                const std::vector<std::string> parts = PathsArgumentParts(args);
                if (parts.size() == 3) {
                    sx = static_cast<float>(PathsNumber(parts[1]));
                    sy = static_cast<float>(PathsNumber(parts[2]));
                } else if (parts.size() == 2) {
                    sx = sy = static_cast<float>(PathsNumber(parts[1]));
                }
                if (sx == 0)
                    sx = 1;
                if (sy == 0)
                    sy = 1;
                if (sx == 1 && sy == 1)
                    return;
                geom.ScaleMatrix(sx, sy, cx, cy, built, m, aux);
            }
            if (built)
                PathsProduct(geom, current, m, current);
        } else if (key == "skewX" || key == "skewY") {
            const float t = geom.TanDeg(static_cast<float>(-PathsNumber(args)));
            if (!std::isfinite(t))
                return;
            if (key == "skewX")
                m(2, 1) = t;
            else
                m(1, 2) = t;
            built = 1;
            PathsProduct(geom, m, current, current);
        } else {
            const std::vector<std::string> parts = PathsArgumentParts(args);
            if (parts.size() != 7)
                return;
            float v[6];
            for (size_t k = 0; k < 6; ++k)
                v[k] = static_cast<float>(PathsNumber(parts[k + 1]));
            m(1, 1) = v[0];
            m(2, 1) = ImportMapY(v[1]);
            m(1, 2) = ImportMapY(v[2]);
            m(2, 2) = ImportMapY(v[3]);
            m(3, 1) = ImportMapY(v[4]);
            m(3, 2) = ImportMapY(v[5]);
            built = 1;
            PathsProduct(geom, m, current, current);
        }
        changed = changed || built != 0;
    };

    // Each transform found is applied and cut out of the text, and the scan
    // starts again, so they are taken in their order of appearance.
    std::string t = text;
    bool restart = true;
    while (restart) {
        restart = false;
        std::string upper = t;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        for (size_t i = 0; i < t.size() && !restart; ++i) {
            for (const char* keyword : keywords) {
                std::string key = keyword;
                std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
                if (upper.compare(i, key.size(), key) != 0)
                    continue;
                const size_t open = t.find('(', i + 1);
                if (open == std::string::npos)
                    continue;
                const size_t close = t.find(')', open + 1);
                if (close == std::string::npos) {
                    if (open + 1 >= t.size())
                        return changed;
                    t.erase(i, open - i + 1);
                    restart = true;
                    break;
                }
                apply(keyword, PathsTrim(t.substr(open + 1, close - open - 1)));
                if (close + 1 >= t.size())
                    return changed;
                t.erase(i, close - i + 1);
                restart = true;
                break;
            }
        }
    }
    return changed;
}
