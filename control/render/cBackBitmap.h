// One picture held as a bitmap in a memory DC and tiled over a rectangle of
// any DC from an origin that can be shifted; the painter's clear uses it for
// the drawing's background picture. Failures show in the results (false,
// an empty file name, no DC); nothing is raised to the caller.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <string_view>

class cBackBitmap {
public:
    cBackBitmap() = default;
    ~cBackBitmap();
    cBackBitmap(const cBackBitmap&) = delete;
    cBackBitmap& operator=(const cBackBitmap&) = delete;

    gdi::HDC PicturehDC() const { return PicturehDC_; }
    int32_t XOriginOffset() const { return XOriginOffset_; }
    void XOriginOffset(int32_t v) { XOriginOffset_ = v; }
    int32_t YOriginOffset() const { return YOriginOffset_; }
    void YOriginOffset(int32_t v) { YOriginOffset_ = v; }
    int32_t BitmapWidth() const { return BitmapWidth_; }
    int32_t BitmapHeight() const { return BitmapHeight_; }
    // Loads the picture in the file (the same name again does nothing); the
    // name stays empty when the file is no picture.
    void filename(std::string_view sFileName);
    const std::string& filename() const { return filename_; }
    // The picture (a bitmap handle the object copies; 0 for none); setting
    // one names it "PICTURE".
    gdi::HBITMAP Picture() const { return mPicture_; }
    void Picture(gdi::HBITMAP oPic);
    gdi::HBITMAP Palette() const { return mPicture_; }
    // Repeats the picture over the rectangle so that its pixel (0, 0) falls
    // on the origin shifted by the offsets; true when done, false without a
    // picture.
    bool TileArea(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height);

    // The last failure: its code and text (see RaiseError).
    int32_t LastErrorCode() const { return lastErrorCode_; }
    const std::string& LastError() const { return lastError_; }

private:
    void RaiseError(int32_t code, const std::string& text);
    bool LoadPictureFile(std::string_view file);
    bool LoadFromFile(std::string_view file);
    bool BuildMemoryCopy();
    void ReleaseMemoryCopy();

    gdi::HBITMAP mPicture_ = 0;
    gdi::HDC PicturehDC_ = 0;
    gdi::HBITMAP hCopyBitmap_ = 0;
    gdi::HGDIOBJ hOldBitmap_ = 0;
    std::string filename_;
    int32_t XOriginOffset_ = 0, YOriginOffset_ = 0;
    int32_t BitmapWidth_ = 0, BitmapHeight_ = 0;
    int32_t lastErrorCode_ = -1;
    std::string lastError_;
};
