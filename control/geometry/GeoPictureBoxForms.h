// The geometry class's picture box over a forms picture box: the user
// scale is kept here and mapped onto the pixels of the box's persistent
// image (forms::PictureBox::hDC), where platform/gdi draws with the pen's
// raster mode, style and width. 15 twips a pixel, as the forms count.
#pragma once

#include "control/geometry/GeoPictureBox.h"

namespace forms {
class PictureBox;
}

class GeoPictureBoxForms : public GeoPictureBox {
public:
    // The scale starts as the box's inner size in twips from (0, 0).
    explicit GeoPictureBoxForms(forms::PictureBox& box);

    float ScaleLeft() const override { return left_; }
    void ScaleLeft(float v) override { left_ = v; }
    float ScaleTop() const override { return top_; }
    void ScaleTop(float v) override { top_ = v; }
    float ScaleWidth() const override { return width_; }
    void ScaleWidth(float v) override;
    float ScaleHeight() const override { return height_; }
    void ScaleHeight(float v) override;
    float Width() const override;
    float Height() const override;
    float ScaleX(float pixels) const override;
    float ScaleY(float pixels) const override;
    float TwipsPerPixelY() const override;

    int16_t DrawMode() const override { return drawMode_; }
    void DrawMode(int16_t mode) override;
    int32_t ForeColor() const override { return foreColor_; }
    void ForeColor(int32_t colour) override { foreColor_ = colour & 0xFFFFFF; }
    int16_t DrawWidth() const override { return drawWidth_; }
    void DrawWidth(int16_t width) override;
    int16_t DrawStyle() const override { return drawStyle_; }
    void DrawStyle(int16_t style) override;

    float CurrentX() const override { return currentX_; }
    void CurrentX(float x) override { currentX_ = x; }
    float CurrentY() const override { return currentY_; }
    void CurrentY(float y) override { currentY_ = y; }
    void PSet(float x, float y, int32_t colour = -1) override;
    void Line(float x1, float y1, float x2, float y2, int32_t colour = -1) override;
    void LineTo(float x2, float y2, int32_t colour = -1) override;
    void Circle(float x, float y, float radius, int32_t colour = -1, double start = 0,
                double end = 6.283185307179586) override;
    void Print(const QString& text) override;
    float TextWidth(const QString& text) const override;
    void Font(const GeoFont& font) override { font_ = font; }
    GeoFont Font() const override { return font_; }
    GeoFont SelectFont(const GeoFont& font) override;

private:
    // Pixels of the inner area, at least 1 each way.
    int InnerWidth() const;
    int InnerHeight() const;
    // A user point as a pixel of the image.
    int PixelX(double x) const;
    int PixelY(double y) const;
    forms::PictureBox& box_;
    float left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    int16_t drawMode_ = 13, drawWidth_ = 1, drawStyle_ = 0;
    int32_t foreColor_ = 0;
    float currentX_ = 0, currentY_ = 0;
    GeoFont font_;
};
