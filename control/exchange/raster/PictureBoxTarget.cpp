/*
 * Presents a picture box as a paint target, converting its pixel width and height through Unit to
 * and from the container's scale mode. Both size setters go through Resize, which carries the
 * existing drawing over. The other calls go straight to the box.
 */
#include "control/exchange/raster/PictureBoxTarget.h"

#include "platform/forms/PictureBox.h"

#include <cmath>

// Container units per pixel: 1 in mode 3, so 200 pixels read as 200, otherwise
// forms::TwipsPerPixel.
float PictureBoxTarget::Unit() const
{
    return containerMode_ == 3 ? 1.0f : static_cast<float>(forms::TwipsPerPixel);
}

void PictureBoxTarget::Cls()
{
    box_.Cls();
}

int16_t PictureBoxTarget::ScaleMode() const
{
    return static_cast<int16_t>(box_.ScaleMode());
}

void PictureBoxTarget::SetScaleMode(int16_t mode)
{
    box_.SetScaleMode(mode);
}

float PictureBoxTarget::Width() const
{
    return static_cast<float>(box_.width()) * Unit();
}

float PictureBoxTarget::Height() const
{
    return static_cast<float>(box_.height()) * Unit();
}

void PictureBoxTarget::SetWidth(float width)
{
    Resize(static_cast<int>(std::lround(width / Unit())), box_.height());
}

void PictureBoxTarget::SetHeight(float height)
{
    Resize(box_.width(), static_cast<int>(std::lround(height / Unit())));
}

void PictureBoxTarget::Resize(int widthPixels, int heightPixels)
{
    // Taken before the resize and Cls, because the drawing is put back from this copy; with a null
    // image only the size changes.
    const QImage kept = box_.Image();
    box_.resize(std::max(widthPixels, 0), std::max(heightPixels, 0));
    if (kept.isNull())
        return;
    // The persistent image takes the new size and keeps its drawing.
    box_.Cls();
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(kept);
    const gdi::HDC source = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ old = gdi::SelectObject(source, bitmap);
    gdi::BitBlt(box_.hDC(), 0, 0, kept.width(), kept.height(), source, 0, 0, gdi::SRCCOPY);
    // The bitmap has to leave the device context before either is deleted.
    gdi::SelectObject(source, old);
    gdi::DeleteDC(source);
    gdi::DeleteObject(bitmap);
}

float PictureBoxTarget::ScaleWidth() const
{
    return static_cast<float>(box_.ScaleWidth());
}

float PictureBoxTarget::ScaleHeight() const
{
    return static_cast<float>(box_.ScaleHeight());
}

gdi::HDC PictureBoxTarget::hDC()
{
    return box_.hDC();
}

void PictureBoxTarget::SetPictureToImage()
{
    box_.SetPicture(box_.Image());
}
