// The text readers of an SVG document of any bytes: style texts, transform
// lists folded into a matrix, path data into outlines (handed to a recording shape
// maker) and points lists. They must end, keep the matrix within what the
// drawing keeps and the points finite, and read nothing outside their text.
#include "control/common/LibMath.h"
#include "control/exchange/svg/SvgFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct FuzzShapes : SvgFile {
    int32_t ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t, int32_t, float) override
    {
        if (x.size() != y.size())
            std::abort();
        for (size_t i = 1; i < x.size(); ++i)
            if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
                std::abort();
        return x.size() > 2 ? 1 : 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzShapes f;
    f.OriginTopLeft((size & 1) != 0);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    f.AnalyzeTransform(text, m);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            if (!(std::fabs(m(r, c)) <= 1e30f))
                std::abort();
    int32_t fill = 0, stroke = 0;
    float width = 0, fontSize = 0;
    bool bold = false, italic = false;
    int16_t font = 0;
    f.WidthUnit = (size & 2) != 0 ? "px" : "cm";
    f.StrokeScale = 0.01f;
    f.ParseStyleText(text, fill, stroke, width, fontSize, bold, italic, font);
    if (!std::isfinite(width) || !std::isfinite(fontSize))
        std::abort();
    fill = stroke = 0;
    width = 0;
    std::vector<int32_t> handles;
    f.ImportPathToKelo(text, fill, stroke, width, handles);
    if (handles.empty() || handles[0] != 0)
        std::abort();
    std::vector<float> x, y;
    if (f.ParsePointList(text, x, y) != static_cast<int32_t>(x.size()) - 1)
        std::abort();
    return 0;
}
