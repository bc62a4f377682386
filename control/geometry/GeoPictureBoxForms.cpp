#include "control/geometry/GeoPictureBoxForms.h"

#include "platform/forms/FormDef.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <cmath>

namespace {

// The box's DC with the pen of the drawing selected in its raster mode, for
// one drawing step; the old pen and mode come back afterwards.
class FormsBoxPen {
public:
    FormsBoxPen(gdi::HDC dc, int16_t mode, int16_t style, int16_t width, int32_t colour)
        : dc_(dc), pen_(gdi::CreatePen(style, width, static_cast<gdi::COLORREF>(colour)))
    {
        oldMode_ = gdi::SetROP2(dc_, mode);
        oldPen_ = gdi::SelectObject(dc_, pen_);
    }
    ~FormsBoxPen()
    {
        gdi::SelectObject(dc_, oldPen_);
        gdi::SetROP2(dc_, oldMode_);
        gdi::DeleteObject(pen_);
    }
    FormsBoxPen(const FormsBoxPen&) = delete;
    FormsBoxPen& operator=(const FormsBoxPen&) = delete;
    gdi::HDC dc() const { return dc_; }

private:
    gdi::HDC dc_;
    gdi::HGDIOBJ pen_;
    gdi::HGDIOBJ oldPen_ = 0;
    int oldMode_ = 0;
};

// The box's DC with the font selected, for one text step.
class FormsBoxFont {
public:
    FormsBoxFont(gdi::HDC dc, const GeoFont& font) : dc_(dc)
    {
        // Every member the record does not carry is zero, as in a logical
        // font cleared before it is filled, not the struct's defaults.
        gdi::LogFont f;
        f.height = font.Height;
        f.width = font.Width;
        f.escapement = font.Escapement;
        f.orientation = 0;
        f.weight = font.Weight;
        f.charSet = font.CharSet;
        f.faceName = rt::ToAnsi(font.FaceName).left(31).toStdString();
        font_ = gdi::CreateFontIndirect(f);
        old_ = gdi::SelectObject(dc_, font_);
    }
    ~FormsBoxFont()
    {
        gdi::SelectObject(dc_, old_);
        gdi::DeleteObject(font_);
    }
    FormsBoxFont(const FormsBoxFont&) = delete;
    FormsBoxFont& operator=(const FormsBoxFont&) = delete;

private:
    gdi::HDC dc_;
    gdi::HGDIOBJ font_ = 0, old_ = 0;
};

std::string FormsBoxBytes(const QString& text) { return rt::ToAnsi(text).toStdString(); }

} // namespace

GeoPictureBoxForms::GeoPictureBoxForms(forms::PictureBox& box) : box_(box)
{
    width_ = static_cast<float>(InnerWidth() * forms::TwipsPerPixel);
    height_ = static_cast<float>(InnerHeight() * forms::TwipsPerPixel);
}

int GeoPictureBoxForms::InnerWidth() const { return std::max(1, box_.contentsRect().width()); }

int GeoPictureBoxForms::InnerHeight() const { return std::max(1, box_.contentsRect().height()); }

// A scale of no extent would put every point nowhere: it is refused, and
// the scale keeps its old extent.
void GeoPictureBoxForms::ScaleWidth(float v)
{
    if (v != 0 && std::isfinite(v))
        width_ = v;
}

void GeoPictureBoxForms::ScaleHeight(float v)
{
    if (v != 0 && std::isfinite(v))
        height_ = v;
}

float GeoPictureBoxForms::Width() const { return static_cast<float>(box_.Width()); }

float GeoPictureBoxForms::Height() const { return static_cast<float>(box_.Height()); }

float GeoPictureBoxForms::ScaleX(float pixels) const
{
    return static_cast<float>(double(pixels) * width_ / InnerWidth());
}

float GeoPictureBoxForms::ScaleY(float pixels) const
{
    return static_cast<float>(double(pixels) * height_ / InnerHeight());
}

float GeoPictureBoxForms::TwipsPerPixelY() const { return static_cast<float>(forms::TwipsPerPixel); }

void GeoPictureBoxForms::DrawMode(int16_t mode)
{
    if (mode >= gdi::R2_BLACK && mode <= gdi::R2_WHITE)
        drawMode_ = mode;
}

void GeoPictureBoxForms::DrawWidth(int16_t width) { drawWidth_ = std::max<int16_t>(1, width); }

void GeoPictureBoxForms::DrawStyle(int16_t style)
{
    if (style >= gdi::PS_SOLID && style <= gdi::PS_INSIDEFRAME)
        drawStyle_ = style;
}

int GeoPictureBoxForms::PixelX(double x) const
{
    const double p = (x - left_) / width_ * InnerWidth();
    return static_cast<int>(std::lround(std::clamp(p, -1e8, 1e8)));
}

int GeoPictureBoxForms::PixelY(double y) const
{
    const double p = (y - top_) / height_ * InnerHeight();
    return static_cast<int>(std::lround(std::clamp(p, -1e8, 1e8)));
}

void GeoPictureBoxForms::PSet(float x, float y, int32_t colour)
{
    const FormsBoxPen pen(box_.hDC(), drawMode_, gdi::PS_SOLID, drawWidth_, colour < 0 ? foreColor_ : colour);
    const int px = PixelX(x), py = PixelY(y);
    // A line of no length: one dot of the pen, drawn in the raster mode.
    gdi::MoveLine(pen.dc(), px, py, px, py);
    currentX_ = x;
    currentY_ = y;
    box_.update();
}

void GeoPictureBoxForms::Line(float x1, float y1, float x2, float y2, int32_t colour)
{
    const FormsBoxPen pen(box_.hDC(), drawMode_, drawStyle_, drawWidth_, colour < 0 ? foreColor_ : colour);
    gdi::MoveLine(pen.dc(), PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2));
    currentX_ = x2;
    currentY_ = y2;
    box_.update();
}

void GeoPictureBoxForms::LineTo(float x2, float y2, int32_t colour)
{
    Line(currentX_, currentY_, x2, y2, colour);
}

void GeoPictureBoxForms::Circle(float x, float y, float radius, int32_t colour, double start, double end)
{
    const FormsBoxPen pen(box_.hDC(), drawMode_, drawStyle_, drawWidth_, colour < 0 ? foreColor_ : colour);
    const int cx = PixelX(x), cy = PixelY(y);
    // The radius runs along x; the circle stays round on the screen.
    const double r = std::fabs(double(radius) / width_ * InnerWidth());
    const int ri = static_cast<int>(std::lround(std::min(r, 1e8)));
    // The arc's ends as points on the radials at the two angles, y upwards
    // on the screen: GDI then goes counter-clockwise from the first.
    const double far = std::max(r, 1.0) * 4;
    const int xs = cx + static_cast<int>(std::lround(far * std::cos(start)));
    const int ys = cy - static_cast<int>(std::lround(far * std::sin(start)));
    const int xe = cx + static_cast<int>(std::lround(far * std::cos(end)));
    const int ye = cy - static_cast<int>(std::lround(far * std::sin(end)));
    // The box's right and bottom are outside it: one more keeps the circle
    // centred on the centre's pixel.
    gdi::Arc(pen.dc(), cx - ri, cy - ri, cx + ri + 1, cy + ri + 1, xs, ys, xe, ye);
    currentX_ = x;
    currentY_ = y;
    box_.update();
}

void GeoPictureBoxForms::Print(const QString& text)
{
    const gdi::HDC dc = box_.hDC();
    const FormsBoxFont font(dc, font_);
    const std::string bytes = FormsBoxBytes(text);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    const gdi::COLORREF oldColour = gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(foreColor_));
    gdi::TextOutA(dc, PixelX(currentX_), PixelY(currentY_), bytes);
    gdi::SetTextColor(dc, oldColour);
    gdi::Size size;
    gdi::GetTextExtentPoint32A(dc, bytes.empty() ? std::string_view("X") : std::string_view(bytes), size);
    currentX_ = left_;
    currentY_ = static_cast<float>(currentY_ + ScaleY(static_cast<float>(size.cy)));
    box_.update();
}

float GeoPictureBoxForms::TextWidth(const QString& text) const
{
    const gdi::HDC dc = box_.hDC();
    const FormsBoxFont font(dc, font_);
    gdi::Size size;
    gdi::GetTextExtentPoint32A(dc, FormsBoxBytes(text), size);
    return ScaleX(static_cast<float>(size.cx));
}

GeoFont GeoPictureBoxForms::SelectFont(const GeoFont& font)
{
    GeoFont old = font_;
    font_ = font;
    return old;
}
