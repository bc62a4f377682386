// The transform lists and path data of a document read.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/KeloParts.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/common/StoreLimits.h"
#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// The runtime's leading number of a text (blanks inside skipped); what does
// not read as a finite number is 0.
double PathsNumber(const std::string& text)
{
    const double v = rt::Val(QString::fromStdString(text));
    return std::isfinite(v) ? v : 0;
}

// The same as a Single: what does not fit one counts as 0 too.
float PathsSingle(const std::string& text)
{
    const auto v = static_cast<float>(PathsNumber(text));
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

// The longest keyword of a transform list ("translate").
constexpr size_t PathsLongestKeyword = 9;

// A transform list while its transforms are cut out of it: the text kept in
// front of the last cut and the rest of the original text after it, so a
// cut moves no more than the characters it passes; the searches for the
// parentheses remember where the next one stands in the original text.
class PathsTransformText {
public:
    explicit PathsTransformText(const std::string& text) : text_(text) {}
    size_t Size() const { return head_.size() + text_.size() - rest_; }
    char At(size_t k) const { return k < head_.size() ? head_[k] : text_[rest_ + k - head_.size()]; }
    bool StartsWithUpper(size_t at, std::string_view keyword) const
    {
        if (at + keyword.size() > Size())
            return false;
        for (size_t k = 0; k < keyword.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(At(at + k))) !=
                std::toupper(static_cast<unsigned char>(keyword[k])))
                return false;
        return true;
    }
    // The first c at or after from; npos when none.
    size_t Find(char c, size_t from)
    {
        for (size_t k = from; k < head_.size(); ++k)
            if (head_[k] == c)
                return k;
        const size_t origin = rest_ + (from > head_.size() ? from - head_.size() : 0);
        Found& f = c == '(' ? open_ : close_;
        if (!(f.valid && f.from <= origin && (f.at == std::string::npos || f.at >= origin))) {
            f = {true, origin, text_.find(c, origin)};
        }
        return f.at == std::string::npos ? std::string::npos : head_.size() + f.at - rest_;
    }
    std::string Substr(size_t from, size_t count) const
    {
        std::string out;
        out.reserve(count);
        for (size_t k = from; k < from + count && k < Size(); ++k)
            out += At(k);
        return out;
    }
    // Takes out the characters from .. to, both included.
    void Cut(size_t from, size_t to)
    {
        const size_t h = head_.size();
        if (to < h) {
            head_.erase(from, to - from + 1);
            return;
        }
        const size_t rest = rest_ + (to + 1 - h);
        if (from <= h)
            head_.resize(from);
        else
            head_.append(text_, rest_, from - h);
        rest_ = rest;
    }

private:
    struct Found {
        bool valid = false;
        size_t from = 0, at = std::string::npos;
    };
    const std::string& text_;
    std::string head_;
    size_t rest_ = 0;
    Found open_, close_;
};

// current = first x second (first applied first to a row vector). A
// product the store could not keep (a slant of a quarter turn, scales that
// multiply beyond a Single) fails like the product itself: current stays as
// it was, and the items under it are not carried out of every view.
bool PathsProduct(cGeomLib& geom, const LibMath::Matrix& first, const LibMath::Matrix& second,
                  LibMath::Matrix& current)
{
    int16_t ok = 0;
    geom.MultiplyMatrices(first, second, ok);
    LibMath::Matrix product;
    if (ok != 0)
        geom.GetProductMatrix(product, ok);
    if (ok == 0 || product.RowsUpper() < 3 || product.ColsUpper() < 3)
        return false;
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            if (!CoordinateStorable(product(r, c)))
                return false;
    current = product;
    return true;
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
            if (built && !PathsProduct(geom, m, current, current))
                built = 0;
        } else if (key == "rotate" || key == "scale") {
            float cx = 0, cy = 0;
            geom.TransformPoint(cx, cy, current);
            if (key == "rotate") {
                // The file turns with its y axis down: in a drawing whose y
                // grows upwards the same turn has the other sign.
                const auto a = ImportMapY(PathsSingle(args));
                geom.RotateMatrix(a, cx, cy, built, m, aux);
            } else {
                const std::vector<std::string> parts = PathsArgumentParts(args);
                if (parts.size() == 3) {
                    sx = PathsSingle(parts[1]);
                    sy = PathsSingle(parts[2]);
                } else if (parts.size() == 2) {
                    sx = sy = PathsSingle(parts[1]);
                }
                if (sx == 0)
                    sx = 1;
                if (sy == 0)
                    sy = 1;
                if (sx == 1 && sy == 1)
                    return;
                geom.ScaleMatrix(sx, sy, cx, cy, built, m, aux);
            }
            if (built && !PathsProduct(geom, current, m, current))
                built = 0;
        } else if (key == "skewX" || key == "skewY") {
            const float t = geom.TanDeg(ImportMapY(PathsSingle(args)));
            if (!std::isfinite(t))
                return;
            if (key == "skewX")
                m(2, 1) = t;
            else
                m(1, 2) = t;
            built = PathsProduct(geom, m, current, current) ? 1 : 0;
        } else {
            const std::vector<std::string> parts = PathsArgumentParts(args);
            if (parts.size() != 7)
                return;
            float v[6];
            for (size_t k = 0; k < 6; ++k)
                v[k] = PathsSingle(parts[k + 1]);
            // x' = a x + c y + e, y' = b x + d y + f in the file's
            // coordinates, taken over into the drawing's: with y turned
            // upwards, b, c and f change their sign, as for the named
            // transforms; a, d and e keep theirs.
            m(1, 1) = v[0];
            m(1, 2) = ImportMapY(v[1]);
            m(2, 1) = ImportMapY(v[2]);
            m(2, 2) = v[3];
            m(3, 1) = v[4];
            m(3, 2) = ImportMapY(v[5]);
            built = PathsProduct(geom, m, current, current) ? 1 : 0;
        }
        changed = changed || built != 0;
    };

    // Each transform found is applied and cut out of the text, and the scan
    // starts again, so they are taken in their order of appearance. No
    // keyword stood before the one cut out, so the scan goes on a keyword's
    // length before the cut, where the two sides may join into a new one.
    PathsTransformText t(text);
    size_t start = 0;
    for (;;) {
        size_t cut = std::string::npos;
        for (size_t i = start; i < t.Size() && cut == std::string::npos; ++i) {
            for (const char* keyword : keywords) {
                if (!t.StartsWithUpper(i, keyword))
                    continue;
                const size_t open = t.Find('(', i + 1);
                if (open == std::string::npos)
                    continue;
                const size_t close = t.Find(')', open + 1);
                if (close == std::string::npos) {
                    if (open + 1 >= t.Size())
                        return changed;
                    t.Cut(i, open);
                    cut = i;
                    break;
                }
                apply(keyword, PathsTrim(t.Substr(open + 1, close - open - 1)));
                if (close + 1 >= t.Size())
                    return changed;
                t.Cut(i, close);
                cut = i;
                break;
            }
        }
        if (cut == std::string::npos)
            return changed;
        start = cut >= PathsLongestKeyword ? cut - PathsLongestKeyword + 1 : 0;
    }
}

namespace {

// A path command's argument text as parts: commas as blanks, a blank before
// every minus sign unless one is there, an exponent's sign kept with it.
std::vector<std::string> PathsCommandParts(std::string args)
{
    args = PathsTrim(args);
    prgNew1::ReplaceAll(args, ",", " ");
    prgNew1::ReplaceAll(args, "-", " -");
    prgNew1::ReplaceAll(args, "  -", " -");
    prgNew1::ReplaceAll(args, "e ", "e");
    prgNew1::ReplaceAll(args, "E ", "E");
    args = PathsTrim(args);
    std::vector<std::string> parts;
    LibGen::SplitToArray(args, parts, ' ');
    return parts; // from index 1; two blanks in a row give an empty part
}

bool PathsIsCommand(char c) { return c != 0 && std::string_view("MmZzLlHhVvCcSsQqTtAa").find(c) != std::string_view::npos; }

// The centre of a circular arc of radius r from (x0, y0) to (x1, y1): of
// the two circles through both points, the one on which the way the sweep
// flag names (a set flag: the angles growing, in the file's coordinates) is
// the longer way for a set large-arc flag and the shorter one otherwise. A
// radius too small to span the points grows to half their distance, so the
// arc is a half circle about their midpoint. False for an arc that starts
// where it ends: it is not drawn.
bool PathsArcCentre(float x0, float y0, float x1, float y1, double r, bool large, bool sweep, float& xc, float& yc)
{
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    const double d = std::hypot(dx, dy);
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(r))
        return false;
    const double mx = (double(x0) + x1) / 2, my = (double(y0) + y1) / 2;
    const double h = r > d / 2 ? std::sqrt(r * r - d * d / 4) : 0;
    // (-dy, dx) / d is the chord turned a quarter the way the angles grow;
    // about the centre on that side the growing way from start to end is
    // the shorter one.
    const double side = large == sweep ? -1 : 1;
    xc = static_cast<float>(mx - side * h * dy / d);
    yc = static_cast<float>(my + side * h * dx / d);
    return std::isfinite(xc) && std::isfinite(yc);
}

} // namespace

void SvgFile::ImportPathToKelo(const std::string& data, int32_t& fill, int32_t& stroke, float& strokeWidth,
                               std::vector<int32_t>& handles)
{
    handles.assign(1, 0);
    if (data.empty())
        return;
    int32_t sectors = 72;
    try {
        const int32_t k = klIndex();
        if (k != 0)
            if (cKeloProp* prop = prgGlobals::PartsOf(k).KeloProp)
                sectors = prop->CircleSectors();
    } catch (const std::exception&) {
        sectors = 72;
    }
    cGeomLib geom;
    // The outline in the file's coordinates; mapped when it ends.
    std::vector<float> xs{0}, ys{0};
    float cx = 0, cy = 0;
    const auto append = [&](float x, float y) {
        xs.push_back(std::isfinite(x) ? x : 0);
        ys.push_back(std::isfinite(y) ? y : 0);
    };
    const auto endOutline = [&] {
        if (xs.size() < 2)
            return;
        for (size_t i = 1; i < xs.size(); ++i) {
            xs[i] = ImportMapX(xs[i]);
            ys[i] = ImportMapY(ys[i]);
        }
        handles.push_back(ImportShape(xs, ys, fill, stroke, strokeWidth));
        xs.assign(1, 0);
        ys.assign(1, 0);
    };
    // Lengths that do not fit a Single count as 0.
    const auto valX = [this](const std::string& t) {
        const auto v = static_cast<float>(SVGValX(t));
        return std::isfinite(v) ? v : 0.0f;
    };
    const auto valY = [this](const std::string& t) {
        const auto v = static_cast<float>(SVGValY(t));
        return std::isfinite(v) ? v : 0.0f;
    };

    std::vector<size_t> commands;
    for (size_t i = 0; i < data.size(); ++i)
        if (PathsIsCommand(data[i]))
            commands.push_back(i);
    for (size_t c = 0; c < commands.size(); ++c) {
        const size_t at = commands[c];
        const char letter = data[at];
        const size_t end = c + 1 < commands.size() ? commands[c + 1] : data.size();
        const std::vector<std::string> parts = PathsCommandParts(data.substr(at + 1, end - at - 1));
        size_t n = parts.size() - 1;
        switch (letter) {
        case 'M':
        case 'm':
        case 'L':
        case 'l': {
            if (letter == 'M' || letter == 'm')
                endOutline();
            if (n % 2 != 0)
                n = n > 2 ? 2 : 0;
            const bool relative = letter == 'm' || letter == 'l';
            for (size_t k = 1; k + 1 <= n; k += 2) {
                if (relative) {
                    cx += valX(parts[k]);
                    cy += valY(parts[k + 1]);
                } else {
                    cx = valX(parts[k]);
                    cy = valY(parts[k + 1]);
                }
                append(cx, cy);
            }
            break;
        }
        case 'H':
        case 'h':
            for (size_t k = 1; k <= n; ++k) {
                cx = letter == 'H' ? valX(parts[k]) : cx + valX(parts[k]);
                append(cx, cy);
            }
            break;
        case 'V':
        case 'v':
            for (size_t k = 1; k <= n; ++k) {
                cy = letter == 'V' ? valY(parts[k]) : cy + valY(parts[k]);
                append(cx, cy);
            }
            break;
        case 'Z':
        case 'z':
            if (xs.size() > 1) {
                cx = xs[1];
                cy = ys[1];
                append(cx, cy);
                endOutline();
            }
            break;
        case 'A':
        case 'a': {
            if (n % 7 != 0)
                n = n > 7 ? 7 : 0;
            for (size_t k = 1; k + 6 <= n; k += 7) {
                const double rx = PathsNumber(parts[k]), ry = PathsNumber(parts[k + 1]);
                const double turn = PathsNumber(parts[k + 2]);
                if (rx == ry && rx != 0 && turn == 0) {
                    const float sx = cx, sy = cy;
                    float ex = valX(parts[k + 5]), ey = valY(parts[k + 6]);
                    if (letter == 'a') {
                        ex += sx;
                        ey += sy;
                    }
                    cx = ex;
                    cy = ey;
                    const bool large = PathsNumber(parts[k + 3]) != 0;
                    const bool sweep = PathsNumber(parts[k + 4]) != 0;
                    float xc = 0, yc = 0;
                    if (!PathsArcCentre(sx, sy, ex, ey, std::fabs(valX(parts[k])), large, sweep, xc, yc))
                        continue;
                    std::vector<float> ax, ay, az;
                    int16_t ok = 0;
                    // The library turns from its first point to its second
                    // the way the angles grow, which with the file's y axis
                    // pointing down is the way of a set sweep flag: without
                    // it the arc is made from the end and read backwards.
                    // Its points count from 1; the start, which the outline
                    // has, is left out.
                    if (sweep)
                        geom.ArcPoints(sx, sy, ex, ey, xc, yc, sectors, ax, ay, az, -1, ok);
                    else
                        geom.ArcPoints(ex, ey, sx, sy, xc, yc, sectors, ax, ay, az, -1, ok);
                    const size_t last = ax.size() >= 2 ? ax.size() - 1 : 0;
                    if (ok != 0)
                        for (size_t j = 1; j < last; ++j) {
                            const size_t i = sweep ? j + 1 : last - j;
                            append(ax[i], ay[i]);
                        }
                } else {
                    // Elliptical and turned arcs are not drawn: the start
                    // is repeated and the current point stays there.
                    append(cx, cy);
                }
            }
            break;
        }
        default:
            // Curves: their arguments are passed over.
            break;
        }
    }
    endOutline();
}
