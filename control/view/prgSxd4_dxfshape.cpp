// The shape export to DXF: the form by the number of vertices and the fill,
// and the SOLID triangles that cover a solid-filled outline.
#include "control/view/prgSxd4_dxfshape.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace {

// A statement whose error is passed over: the shape's other entities are
// still written.
template <class F> void DxfShapeStep(F f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

namespace prgSxd4 {

void ExportShapeToDxf(int32_t n, const std::vector<float>& x, const std::vector<float>& y,
                      const std::vector<float>& z, const KeloFill_t& fill, int16_t layer, int16_t suppress,
                      int16_t& colour, int16_t drawColour, int16_t style, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    const size_t size = std::min({x.size(), y.size(), z.size()});
    n = std::min<int32_t>(n, size > 0 ? static_cast<int32_t>(size - 1) : 0);
    // The last vertex of an extended vector fill is its pattern's anchor,
    // no corner of the outline.
    if (fill.iType == ExVector_f)
        --n;
    if (n <= 0 || !kelo.DxfIsOpen())
        return;
    if (fill.iType == 8) {
        if (n < 4)
            return;
        std::string text, font;
        int32_t charSet = 0, weight = 0;
        int16_t italic = 0, underline = 0, strikeOut = 0;
        NeedPart(parts.ModSxd2)
            .GetPatternStringTextData(fill.sPattern, text, font, charSet, weight, italic, underline, strikeOut);
        if (text.empty())
            return;
        float angle = 0;
        cModSxd1::FindRealAngle(x[4], y[4], x[1], y[1], angle);
        if (angle >= 360)
            angle -= 360;
        const float d = static_cast<float>(std::hypot(double(x[2]) - x[1], double(y[2]) - y[1]));
        // The side from the first corner to the second is the text's height
        // at every angle: the box was fitted to the text before it was turned.
        const float height = d;
        std::string textStyle;
        // A DXF text stands on its insertion point: the corner of its box
        // opposite the one the control draws it down from (DXF's y grows
        // upwards).
        const size_t base = TextShapeBaselineCorner(x, y, false);
        DxfShapeStep([&] { kelo.DxfTEXT(x[base], y[base], z[base], height, angle, textStyle, text); });
        int16_t b15 = 0, b14 = 0, b13 = 0, b12 = 0, b11 = 0;
        GetShapeFlagBits(fill.lFlags, b15, b14, b13, b12, b11);
        if (b12 == 0) {
            std::vector<float> bx(x.begin(), x.begin() + n + 1), by(y.begin(), y.begin() + n + 1),
                bz(z.begin(), z.begin() + n + 1);
            DxfShapeStep([&] { kelo.DxfPolygon(bx, by, bz); });
        }
        return;
    }
    if (n == 1) {
        kelo.DxfPOINT(x[1], y[1], z[1]);
        return;
    }
    if (n == 2) {
        kelo.NearDXFline(layer, suppress, x[1], y[1], z[1], x[2], y[2], z[2], colour, drawColour, style);
        return;
    }
    kelo.DxfShapePolyline(n, layer, suppress, x, y, z, colour, drawColour, style, fill);
}

} // namespace prgSxd4

void cModKelo::DxfShapePolyline(int32_t n, int16_t layer, int16_t suppress, const std::vector<float>& x,
                                const std::vector<float>& y, const std::vector<float>& z, int16_t& colour,
                                int16_t drawColour, int16_t style, const KeloFill_t& fill)
{
    if (dxfFile_ == 0 || n <= 2)
        return;
    const size_t size = std::min({x.size(), y.size(), z.size()});
    n = std::min<int32_t>(n, size > 0 ? static_cast<int32_t>(size - 1) : 0);
    std::vector<float> vx(x.begin(), x.begin() + n + 1), vy(y.begin(), y.begin() + n + 1),
        vz(z.begin(), z.begin() + n + 1);
    std::vector<float> ox, oy, oz;
    int32_t m = 0;
    DxfShapeStep([&] { m = prgSxd4::CleanShapeVertices(vx, vy, vz, ox, oy, oz, fill, true, parts_.klIndex); });
    m = std::min<int32_t>(m, static_cast<int32_t>(std::min({ox.size(), oy.size(), oz.size()})) - 1);
    // The interior point of the fan, allowed only where it lies inside.
    cGeomLib geo;
    float tx = 0, ty = 0;
    bool fan = false;
    DxfShapeStep([&] {
        int16_t ok = 0;
        if (m >= 3 && geo.PolygonInnerPoint(ox, oy, tx, ty, ok) == -1)
            fan = geo.PointInPolygon(tx, ty, ox, oy) == -1;
    });
    const int32_t d = m - 1;
    if (d <= 2)
        return;
    SetDxfLayer(layer);
    SetDxfColor(colour);
    SetDxfStyle(style);
    const std::string styleName = parts_.ModSxd2 ? parts_.ModSxd2->sLineStyleName(style) : std::string();
    if (suppress != 0) {
        colour = drawColour;
        return;
    }
    auto V = [&](int32_t i) { return std::array<float, 3>{ox[size_t(i)], oy[size_t(i)], oz[size_t(i)]}; };
    auto triangle = [&](int32_t a, int32_t b, bool toT, int32_t c) {
        const auto p = V(a), q = V(b);
        const auto r = toT ? std::array<float, 3>{tx, ty, 0} : V(c);
        DxfShapeStep([&] { DxfSolidTriangle(p[0], p[1], p[2], q[0], q[1], q[2], r[0], r[1], r[2]); });
    };
    bool solid = fill.iType == 0;
    if (fill.iType == 6) {
        prgSxd4::HatchPattern pattern;
        DxfShapeStep([&] {
            solid = prgSxd4::DecodeVectorHatchPattern(parts_.Conversion(), fill.sPattern, pattern) == -1 &&
                    QString::fromStdString(pattern.name).toUpper() == QStringLiteral("SOLID");
        });
    }
    if (solid) {
        SetDxfColor(fill.iInForeColor);
        if (d == 3) {
            triangle(1, 2, false, 3);
        } else if (fan) {
            std::vector<int16_t> q(size_t(d) + 1, 0);
            // A fan triangle (V(o), V(next), T) is kept when neither of its
            // sides to T crosses an edge of the outline.
            auto clear = [&](int32_t o, int32_t next) {
                for (int32_t i = 1; i <= d; ++i) {
                    const int32_t j = i == d ? 1 : i + 1;
                    for (int32_t from : {o, next}) {
                        float cx = 0, cy = 0;
                        int16_t kind = 0;
                        geo.SegmentsIntersection(ox[size_t(from)], oy[size_t(from)], tx, ty, ox[size_t(i)],
                                                 oy[size_t(i)], ox[size_t(j)], oy[size_t(j)], cx, cy, kind);
                        if (kind == 3)
                            return false;
                    }
                }
                return true;
            };
            for (int32_t o = 1; o <= d - 1; ++o) {
                DxfShapeStep([&] { q[size_t(o)] = clear(o, o + 1) ? 1 : 0; });
                if (q[size_t(o)] == 1)
                    triangle(o, o + 1, true, 0);
            }
            int16_t same = 0;
            DxfShapeStep([&] { geo.PointsCoincide(ox[size_t(d)], oy[size_t(d)], ox[1], oy[1], same); });
            if (same != -1) {
                DxfShapeStep([&] { q[size_t(d)] = clear(d, 1) ? 1 : 0; });
                if (q[size_t(d)] == 1)
                    triangle(d, 1, true, 0);
            }
            for (int32_t o = 1; o <= d; ++o) {
                if (q[size_t(o)] != 0)
                    continue;
                if (o == d) {
                    if (q[1] == 0) {
                        triangle(d, 2, false, 1);
                        triangle(d, 2, true, 0);
                        q[1] = 1;
                    }
                } else if (q[size_t(o) + 1] == 0) {
                    const int32_t p = o + 2 > d ? 1 : o + 2;
                    triangle(o, p, false, o + 1);
                    triangle(o, p, true, 0);
                    q[size_t(o) + 1] = 1;
                }
            }
        }
    }
    SetDxfColor(colour);
    if (parts_.KeloProp && parts_.KeloProp->OnlyLinesACADExportOn() != 0) {
        for (int32_t o = 1; o <= d; ++o) {
            const auto a = V(o), b = V(o == d ? 1 : o + 1);
            DxfShapeStep([&] { DXFLine(a[0], a[1], a[2], b[0], b[1], b[2]); });
        }
    } else {
        // The outline is built whole before it is written: an error inside
        // it leaves out the whole POLYLINE, never its SEQEND alone.
        const size_t start = DxfEntityStart();
        try {
            DxfLine("  0");
            DxfLine("POLYLINE");
            PutDXFLayerStyleColor(dxfLayer_, styleName);
            DxfLine(" 66");
            DxfLine("    1");
            for (int32_t o = 1; o <= d + 1; ++o) {
                const auto p = V(o <= d ? o : 1);
                DxfLine("  0");
                DxfLine("VERTEX");
                PutDXFLayerStyleColor(dxfLayer_, styleName);
                DXfxyz1(p[0], p[1], p[2]);
            }
            DxfLine("  0");
            DxfLine("SEQEND");
            DxfEntityEnd(start);
        } catch (const std::exception&) {
            dxfOut_.resize(std::min(dxfOut_.size(), start));
        }
        SetDxfColor(colour);
        SetDxfStyle(style);
    }
    colour = drawColour;
}
