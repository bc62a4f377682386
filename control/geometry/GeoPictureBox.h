// The picture box the geometry class draws on: a user scale over the box's
// inner area, a pen (mode, colour, width, style), a current point, points,
// lines, circle arcs and text in one font.
//
// Coordinates are in the user scale: x grows from ScaleLeft over
// ScaleWidth units to the right edge, y from ScaleTop over ScaleHeight
// units to the bottom edge (a negative ScaleHeight makes y grow upwards).
// Colours are RGB values with red in the low byte (0x00BBGGRR); a colour
// of -1 means the box's ForeColor. The production box is
// GeoPictureBoxForms (a forms picture box); tests use a recording double.
#pragma once

#include <QString>

#include <cstdint>

// The font of the box's texts, as a logical font: height and width in
// pixels (a negative height is the character height), escapement in tenths
// of a degree counter-clockwise, the face name, the weight (0: the face's
// own) and the character set (1: the system's own code page).
struct GeoFont {
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Escapement = 0;
    QString FaceName;
    int32_t Weight = 0;
    uint8_t CharSet = 1;
};

class GeoPictureBox {
public:
    virtual ~GeoPictureBox() = default;

    // ---- The user scale -------------------------------------------------------------
    virtual float ScaleLeft() const = 0;
    virtual void ScaleLeft(float v) = 0;
    virtual float ScaleTop() const = 0;
    virtual void ScaleTop(float v) = 0;
    virtual float ScaleWidth() const = 0;
    virtual void ScaleWidth(float v) = 0;
    virtual float ScaleHeight() const = 0;
    virtual void ScaleHeight(float v) = 0;
    // The box's outer size in twips.
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // A length in pixels as a length in the user scale (signed like the
    // scale's width and height).
    virtual float ScaleX(float pixels) const = 0;
    virtual float ScaleY(float pixels) const = 0;
    // Twips in a pixel of the screen, up and down.
    virtual float TwipsPerPixelY() const = 0;

    // ---- The pen --------------------------------------------------------------------
    // 1..16, the raster modes from black (1) through copy (13) to white (16).
    virtual int16_t DrawMode() const = 0;
    virtual void DrawMode(int16_t mode) = 0;
    virtual int32_t ForeColor() const = 0;
    virtual void ForeColor(int32_t colour) = 0;
    virtual int16_t DrawWidth() const = 0; // pixels
    virtual void DrawWidth(int16_t width) = 0;
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside.
    virtual int16_t DrawStyle() const = 0;
    virtual void DrawStyle(int16_t style) = 0;

    // ---- Drawing --------------------------------------------------------------------
    virtual float CurrentX() const = 0;
    virtual void CurrentX(float x) = 0;
    virtual float CurrentY() const = 0;
    virtual void CurrentY(float y) = 0;
    // One point; the current point moves there.
    virtual void PSet(float x, float y, int32_t colour = -1) = 0;
    // A line; the current point moves to its end.
    virtual void Line(float x1, float y1, float x2, float y2, int32_t colour = -1) = 0;
    // A line from the current point.
    virtual void LineTo(float x2, float y2, int32_t colour = -1) = 0;
    // The arc of the circle about (x, y) counter-clockwise on the screen
    // from start to end (radians, 0 along +x); the radius is along x. The
    // current point moves to the centre.
    virtual void Circle(float x, float y, float radius, int32_t colour = -1, double start = 0,
                        double end = 6.283185307179586) = 0;
    // The text in ForeColor with its top-left corner at the current point;
    // the current point then goes to the start of the next line.
    virtual void Print(const QString& text) = 0;
    // The width of the text in the font, in the user scale.
    virtual float TextWidth(const QString& text) const = 0;
    virtual void Font(const GeoFont& font) = 0;
    virtual GeoFont Font() const = 0;
    // Makes the font the box's font and gives back the one it replaces.
    virtual GeoFont SelectFont(const GeoFont& font) = 0;
};
