// Drawing the model's records onto a picture box: the pen every drawing
// member shares, points, ellipses by turns and by segments, and texts.
#include "control/geometry/GeoPictureBox.h"
#include "control/geometry/cGeometry.h"

#include "control/common/prgNew1.h"
#include "platform/runtime/Variant.h"

#include <cmath>

namespace {

// A 4-byte real written with three decimals and read back, without the
// text: the nearest thousandth, a half away from zero.
float DrawThreeDecimals(double v) { return static_cast<float>(std::llround(1000.0 * v) / 1000.0); }

} // namespace

int32_t cGeometry::DrawPen(GeoPictureBox& box, const GeoLayer& attr, int16_t drawMode, int32_t colour,
                           int16_t width) const
{
    if (colour == -1)
        colour = attr.Color;
    if (width == 0)
        width = attr.DrawWidth;
    box.DrawWidth(width);
    box.DrawMode(drawMode);
    box.DrawStyle(attr.DrawStyle);
    return colour;
}

void cGeometry::DrawPointEntity(GeoPictureBox& box, const GeoPoint& P, int16_t drawMode, int32_t colour,
                                int16_t width) const
{
    colour = DrawPen(box, P.Attr, drawMode, colour, width);
    box.PSet(P.X, -P.Y, colour);
}

void cGeometry::DrawPointEntities(GeoPictureBox& box, const std::vector<GeoPoint>& points, int16_t drawMode,
                                  int32_t colour, int16_t width) const
{
    for (const GeoPoint& P : points)
        DrawPointEntity(box, P, drawMode, colour, width);
}

void cGeometry::DrawEllipseByTurns(GeoPictureBox& box, const GeoEllipse& E, int16_t& drawMode,
                                   int32_t& colour) const
{
    box.DrawWidth(E.Attr.DrawWidth);
    box.DrawMode(drawMode);
    box.DrawStyle(E.Attr.DrawStyle);
    if (colour == -1)
        colour = E.Attr.Color;
    const EllipseShape e = ShapeOfEllipse(E);
    if (!(e.a > 0))
        return;
    float s = E.StartAngle, end = E.EndAngle;
    if (end < s)
        end += 360;
    bool first = true;
    for (const float t : SingleSteps(DrawThreeDecimals(s / 360.0), DrawThreeDecimals(end / 360.0), 0.01f)) {
        // Past one turn the parameter starts the ellipse again.
        const float u = t >= 1 ? t - 1 : t;
        const GeoPoint P = EllipseTurnPoint(e, u);
        if (first)
            box.PSet(P.X, -P.Y, colour);
        else
            box.LineTo(P.X, -P.Y, colour);
        first = false;
    }
}

void cGeometry::DrawEllipseBySegments(GeoPictureBox& box, const GeoEllipse& E, int16_t drawMode, int32_t colour,
                                      int16_t width) const
{
    colour = DrawPen(box, E.Attr, drawMode, colour, width);
    float s = E.StartAngle, end = E.EndAngle;
    if (end < s)
        end += 360;
    // No segments draw nothing (the step would divide by their count).
    if (E.Segments <= 0)
        return;
    const auto step = static_cast<float>((double(end) - s) / E.Segments);
    if (!(step > 0))
        return;
    if (!(ShapeOfEllipse(E).a > 0))
        return;
    bool first = true;
    float last = s;
    for (const float theta : SingleSteps(s, end, step)) {
        const GeoPoint P = EllipsePointAtAngle(E, theta);
        if (first)
            box.PSet(P.X, -P.Y, colour);
        else
            box.LineTo(P.X, -P.Y, colour);
        first = false;
        last = theta;
    }
    if (last < end) {
        const GeoPoint P = EllipsePointAtAngle(E, end);
        box.LineTo(P.X, -P.Y, colour);
    }
}

void cGeometry::DrawTextEntity(GeoPictureBox& box, GeoText& T, int16_t drawMode, int32_t colour) const
{
    box.DrawMode(drawMode);
    if (colour == -1)
        colour = T.Attr.Color;
    if (T.Attr.FontName.isEmpty())
        T.Attr.FontName = QStringLiteral("Arial Black");
    // The height in points (a pixel is TwipsPerPixelY twips, a point 20),
    // rounded half to even; below half a point it counts as one.
    const double twips = box.TwipsPerPixelY();
    auto points = [&](float pixelsPerUnit) {
        const double p = std::nearbyint(double(T.Height) / pixelsPerUnit * twips / 20.0);
        return p == 0 ? 1.0 : p;
    };
    const double hx = points(box.ScaleX(1)), hy = points(box.ScaleY(1));
    GeoFont font;
    font.Height = static_cast<int32_t>(std::nearbyint(-20 * hy / twips));
    font.Width = static_cast<int32_t>(std::nearbyint(-15 * hx / twips));
    // The angle goes through its decimal text, as a 4-byte real prints.
    double angle = 0;
    if (!prgNew1::TextToNumber(prgNew1::VarToText(rt::Variant(T.Angle)), angle))
        angle = T.Angle;
    font.Escapement = static_cast<int32_t>(std::nearbyint(angle * 10));
    font.Weight = 0;
    font.CharSet = 0;
    font.FaceName = T.Attr.FontName.left(32);
    const GeoFont old = box.SelectFont(font);
    box.ForeColor(colour);
    box.CurrentX(T.Position.X);
    box.CurrentY(-(T.Position.Y + T.Height));
    box.Print(T.Text);
    T.WidthFactor = box.TextWidth(T.Text);
    box.SelectFont(old);
}
