/*
 * Keeps a picture in two forms: the bitmap mPicture_, and a copy selected into a memory DC from
 * which TileArea blits. Setting a file name or a handle first drops the memory copy, then replaces
 * mPicture_ and builds the copy again. After a failed load mPicture_ may still hold the earlier
 * picture, but without the memory DC nothing is tiled.
 */
#include "control/render/cBackBitmap.h"

cBackBitmap::~cBackBitmap()
{
    ReleaseMemoryCopy();
    if (mPicture_)
        gdi::DeleteObject(mPicture_);
}

void cBackBitmap::RaiseError(int32_t code, const std::string& text)
{
    // Kept for whoever asks; the results already tell the caller.
    lastErrorCode_ = code;
    lastError_ = text;
}

void cBackBitmap::filename(std::string_view sFileName)
{
    if (sFileName == filename_)
        return;
    ReleaseMemoryCopy();
    // BuildMemoryCopy has already put "PICTURE" in the empty name, so the real name is set last. A
    // failed load leaves it empty, and the same file is then tried again on the next call.
    if (LoadFromFile(sFileName))
        filename_ = std::string(sFileName);
}

void cBackBitmap::Picture(gdi::HBITMAP oPic)
{
    ReleaseMemoryCopy();
    // The image is taken before the old bitmap is deleted, which matters when oPic is the handle
    // Picture() returned.
    const QImage image = gdi::BitmapImage(oPic);
    if (image.isNull())
        return;
    if (mPicture_)
        gdi::DeleteObject(mPicture_);
    mPicture_ = gdi::CreateBitmapFromImage(image);
    BuildMemoryCopy();
}

bool cBackBitmap::LoadPictureFile(std::string_view file)
{
    std::string error;
    const gdi::HBITMAP picture = gdi::LoadPicture(file, &error);
    if (!picture) {
        RaiseError(0, "Load Picture Failed: " + error);
        return false;
    }
    // The old picture is deleted only once the new one has loaded.
    if (mPicture_)
        gdi::DeleteObject(mPicture_);
    mPicture_ = picture;
    return true;
}

bool cBackBitmap::LoadFromFile(std::string_view file)
{
    return LoadPictureFile(file) && BuildMemoryCopy();
}

// Overwrites the DC and bitmap handles, so ReleaseMemoryCopy must have run first, as both callers
// see to.
bool cBackBitmap::BuildMemoryCopy()
{
    PicturehDC_ = gdi::CreateCompatibleDC(0);
    if (!PicturehDC_) {
        RaiseError(1, "Unable to create compatible DC");
        return false;
    }
    const gdi::HDC source = gdi::CreateCompatibleDC(0);
    gdi::Bitmap header;
    // An unreadable header gives a size of 0 by 0, which TileArea refuses.
    if (gdi::GetObject(mPicture_, header) == 0)
        header = gdi::Bitmap{};
    BitmapWidth_ = header.width;
    BitmapHeight_ = header.height;
    const gdi::HGDIOBJ sourceOld = gdi::SelectObject(source, mPicture_);
    hCopyBitmap_ = gdi::CreateCompatibleBitmap(PicturehDC_, BitmapWidth_, BitmapHeight_);
    hOldBitmap_ = gdi::SelectObject(PicturehDC_, hCopyBitmap_);
    gdi::BitBlt(PicturehDC_, 0, 0, BitmapWidth_, BitmapHeight_, source, 0, 0, gdi::SRCCOPY);
    // GDI lets a bitmap be selected into one DC at a time and does not delete a selected one, so
    // mPicture_ is taken out before its DC goes.
    if (sourceOld)
        gdi::SelectObject(source, sourceOld);
    gdi::DeleteDC(source);
    // The handle SelectObject returned serves twice: as the sign of success here and as the bitmap
    // to put back on release.
    if (hOldBitmap_) {
        if (filename_.empty())
            filename_ = "PICTURE";
        return true;
    }
    ReleaseMemoryCopy();
    RaiseError(2, "Unable to select bitmap into DC");
    return false;
}

void cBackBitmap::ReleaseMemoryCopy()
{
    filename_.clear();
    if (!PicturehDC_)
        return;
    // The copy has to leave the DC before it can be deleted, hence this order. mPicture_ is not
    // touched.
    if (hOldBitmap_)
        gdi::SelectObject(PicturehDC_, hOldBitmap_);
    if (hCopyBitmap_)
        gdi::DeleteObject(hCopyBitmap_);
    gdi::DeleteDC(PicturehDC_);
    PicturehDC_ = hCopyBitmap_ = hOldBitmap_ = 0;
}

bool cBackBitmap::TileArea(gdi::HDC hDC, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    const int32_t W = BitmapWidth_, H = BitmapHeight_;
    if (!PicturehDC_ || W <= 0 || H <= 0)
        return false;
    // A negative origin starts from the non-negative remainder, so the
    // picture keeps its place on the grid of tiles.
    auto mod = [](int64_t a, int64_t m) { return static_cast<int32_t>(((a % m) + m) % m); };
    // With W = 10, X = -3 and no offset, sx0 is 7 and the first strip 3 wide, so the next tile
    // starts at 0. The sum is made in 64 bits so that it cannot overflow.
    const int32_t sx0 = mod(static_cast<int64_t>(X) + XOriginOffset_, W);
    int32_t sy = mod(static_cast<int64_t>(Y) + YOriginOffset_, H);
    const int32_t w0 = W - sx0;
    int32_t h = H - sy;
    for (int32_t cy = Y; cy < Y + Height;) {
        if (cy + h > Y + Height)
            h = Y + Height - cy;
        int32_t w = w0, sx = sx0;
        // Only the first strip may start inside the picture; later ones start at column 0 with
        // full width, and the last is cut at the edge. X = -3, Width = 20 and W = 10 give strips
        // of 3, 10 and 7.
        for (int32_t cx = X; cx < X + Width;) {
            if (cx + w > X + Width)
                w = X + Width - cx;
            gdi::BitBlt(hDC, cx, cy, w, h, PicturehDC_, sx, sy, gdi::SRCCOPY);
            cx += w;
            sx = 0;
            w = W;
        }
        cy += h;
        sy = 0;
        h = H;
    }
    return true;
}
