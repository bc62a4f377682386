// The control's direct uses of the desktop that are not file or memory
// work: opening links and e-mail forms, GUID texts, system colours, and the
// small raster pipeline of the PNG reader (palette tables, one pending
// device-independent bitmap, and painting it onto a form or picture box).
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LibApi {

// ---- Links and identities (texts are UTF-8) ------------------------------------------
// Nothing for an empty text; otherwise opened by the desktop.
void OpenDocument(const std::string& fileOrLink);
// "mailto:" + address, then "?"/"&" Subject, Body, CC, BCC for the parts
// that are not empty. Values are percent-encoded, so that "&" or "?" in a
// value cannot add a field.
void OpenMailTo(const std::string& address, const std::string& subject, const std::string& body,
                const std::string& cc, const std::string& bcc);
// A new GUID in upper-case hexadecimal, "{8-4-4-4-12}", without the braces
// when noBraces is set, without the dashes when noDashes is set.
std::string NewGUIDString(bool noBraces, bool noDashes);

// ---- Colours ------------------------------------------------------------------------
// 0 below 256; otherwise the system colour number value - 256.
int32_t SysColorByIndex(int16_t value);

// ---- Palette tables (entries blue, green, red, 0) ----------------------------------------
void SetMonoPalette(int16_t mode);
void SetMonoPaletteRGB(const std::vector<uint8_t>& bytes);
void SetPalette16(const std::vector<uint8_t>& triplets);
void SetPalette256(const std::vector<uint8_t>& triplets);
// Grey ramp of 2^bits entries (256 for 16 bits), copied into the tables by
// the bits and the flag; returns its red, green, blue triplets. Bits outside
// 1..8 other than 16 make no ramp (an empty array) and only clear the
// 256-entry table.
std::vector<uint8_t> MakeGrayPalette(int16_t bits, int16_t flag);
// The table of 2, 16 or 256 entries, 4 bytes each; empty for another count.
std::vector<uint8_t> PaletteTable(int entries);

// ---- The pending bitmap ---------------------------------------------------------------
// Rows as device-independent bitmaps lay them out (4-byte rows, bottom-up
// unless topDown is not 0). An array shorter than width, height and row
// size ask makes no bitmap. A new call replaces the pending bitmap.
void CreateDIB1(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed);
void CreateDIB4(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed);
void CreateDIB8(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                int32_t colorsUsed);
// mode 0: 32 bits a pixel, mode 1: 24 bits; any other mode makes nothing.
void CreateDIBTrueColor(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int16_t topDown,
                        int16_t mode);
// The pending bitmap's pixels; a null image when there is none.
QImage PendingBitmap();

// What PaintDIB needs of a form or picture box. Width and Height are in
// the container's scale mode, ScaleWidth and ScaleHeight in the target's
// own (1 twips, 3 pixels); hDC draws in pixels.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual bool IsForm() const = 0;
    virtual void Cls() = 0;
    virtual int16_t ScaleMode() const = 0;
    virtual void SetScaleMode(int16_t mode) = 0;
    virtual int16_t ContainerScaleMode() const = 0;     // a picture box's Parent
    virtual void SetContainerScaleMode(int16_t mode) = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float width) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    virtual gdi::HDC hDC() = 0;
    virtual void SetPictureToImage() = 0;               // Picture = Image
};
// Draws the pending bitmap (and consumes it) at pixel (x, y) of the target,
// resizing the target to the image first when resize is -1 and the
// background flag is 0.
void PaintDIB(int32_t imageWidth, int32_t imageHeight, PaintTarget& target, int16_t resize, int32_t x, int32_t y,
              int16_t background);

// ---- Twips ------------------------------------------------------------------------------
// The screen's twips per pixel, whole numbers (15 at 96 dots per inch).
int32_t TwipsPerPixelX();
int32_t TwipsPerPixelY();
void PixelsToTwips(float& width, float& height);
// Rounded to whole pixels, halves to even.
void TwipsToPixels(float& width, float& height);

} // namespace LibApi
