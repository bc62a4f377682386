/*
 * Holds the view's settings and the memory DC with its bitmap, and passes both on to the inner
 * painter. CreateBuffer builds the DC, the painter draws into it, and Redraw copies it to the
 * window. UnLockBMP_ links these steps: Cls sets it to -1, while a rebuilt buffer or a successful
 * Redraw sets it to 0. The DC changes only through MemDC, so that the painter does not keep a
 * deleted one.
 */
#include "control/render/cBmpScreen.h"

#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"

#include <cmath>

// Only a reference to parts is kept, so it must outlive this object.
cBmpScreen::cBmpScreen(const KeloParts& parts)
    : oBMPGraph(std::make_unique<cGraphics>(parts)),
      parts_(parts)
{
}

cBmpScreen::~cBmpScreen()
{
    // The painter must still exist here, because ReleaseBuffer ends by setting its DC to 0.
    ReleaseBuffer();
    oBMPGraph.reset();
}

int32_t cBmpScreen::klIndex()
{ return parts_.klIndex; }

// ---- Stored values passed to the inner painter ---------------------------------------------

void cBmpScreen::pWidth(int32_t v)
{
    // Without a buffer the value is only stored; CreateBuffer hands width, style and colour to the
    // painter later.
    pWidth_ = v;
    if (MemDC_)
        oBMPGraph->pWidth(v);
}

void cBmpScreen::ForeColor(int32_t v)
{
    ForeColor_ = v;
    if (MemDC_)
        oBMPGraph->ForeColor(v);
}

void cBmpScreen::SetCurrentPen(int32_t lDrawStyle, int32_t lDrawWidth, int32_t lForeColor)
{
    // These values are not stored, so a pen set here is lost at the next CreateBuffer, which uses
    // the stored ones.
    if (MemDC_)
        oBMPGraph->SetCurrentPen(lDrawStyle, lDrawWidth, lForeColor);
}

void cBmpScreen::DrawStyle(int32_t v)
{
    DrawStyle_ = v;
    if (MemDC_)
        oBMPGraph->DrawStyle(v);
}

void cBmpScreen::BackColor(int32_t v)
{
    BackColor_ = v;
    if (MemDC_)
        oBMPGraph->BackColor(v);
}

void cBmpScreen::Left(int32_t v)
{
    Left_ = v;
    oBMPGraph->Left(v);
}

void cBmpScreen::Top(int32_t v)
{
    Top_ = v;
    oBMPGraph->Top(v);
}

void cBmpScreen::DrawMode(int32_t v)
{
    DrawMode_ = v;
    oBMPGraph->DrawMode(v);
}

void cBmpScreen::ScaleWidth(int32_t v)
{
    // The bitmap keeps its old size until the buffer is next created, as Cls does each time.
    ScaleWidth_ = v;
    oBMPGraph->ScaleWidth(v);
}

void cBmpScreen::ScaleHeight(int32_t v)
{
    ScaleHeight_ = v;
    oBMPGraph->ScaleHeight(v);
}

void cBmpScreen::hDC(gdi::HDC v)
{
    if (v == hDC_)
        return;
    hDC_ = v;
    // With a DC or size of 0 this returns at once and leaves the buffer as it was; EnsureBuffer
    // can build a missing one later.
    CreateBuffer();
}

void cBmpScreen::MemDC(gdi::HDC v)
{
    MemDC_ = v;
    oBMPGraph->hDC(v);
}

// ---- The buffer -----------------------------------------------------------------------------

int32_t cBmpScreen::GetGridMaskPen()
{
    cKeloProp* prop = parts_.KeloProp;
    return prop ? prop->GridMaskPen() : gdi::R2_MERGEPEN;
}

int16_t cBmpScreen::CreateBuffer(bool keepBitmap)
{
    if (!hDC_ || ScaleWidth_ == 0 || ScaleHeight_ == 0)
        return 0;
    // Every redraw clears the buffer: a bitmap of the window's size made
    // anew each time costs fresh memory (a page fault a page) and a fill.
    gdi::HGDIOBJ kept = 0;
    gdi::Bitmap old;
    // The bitmap is one pixel larger each way than the scale, so a width of 800 needs 801. Any
    // other size means a new bitmap.
    if (keepBitmap && hBitmap_ && gdi::GetObject(hBitmap_, old) != 0 && old.width == ScaleWidth_ + 1 &&
        old.height == ScaleHeight_ + 1)
        kept = hBitmap_;
    // This sets hBitmap_ to 0, so from here until it is selected again kept alone holds the
    // bitmap.
    ReleaseBuffer(kept);
    UnLockBMP_ = 0;
    MemDC(gdi::CreateCompatibleDC(hDC_));
    // The DC's own objects are noted before the bitmap and pen go in, so that ReleaseBuffer can
    // put them back.
    hOldPen_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_PEN);
    hOldBrush_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_BRUSH);
    hOldBitmap_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_BITMAP);
    SavedDC_ = gdi::SaveDC(MemDC_);
    hBitmap_ = kept ? kept : gdi::CreateCompatibleBitmap(hDC_, ScaleWidth_ + 1, ScaleHeight_ + 1);
    gdi::SelectObject(MemDC_, hBitmap_);
    if (kept)
        gdi::PatBlt(MemDC_, 0, 0, ScaleWidth_ + 1, ScaleHeight_ + 1, gdi::BLACKNESS);
    // Has to follow MemDC, since SetCurrentPen does nothing while there is no memory DC.
    SetCurrentPen(DrawStyle_, pWidth_, ForeColor_);
    return MemDC_ ? -1 : 0;
}

void cBmpScreen::ReleaseBuffer(gdi::HGDIOBJ keep)
{
    if (MemDC_) {
        for (gdi::HGDIOBJ old : {hOldPen_, hOldBrush_, hOldBitmap_}) {
            if (!old)
                continue;
            const gdi::HGDIOBJ replaced = gdi::SelectObject(MemDC_, old);
            // What the DC's own object replaces is deleted, except the bitmap to be kept: that one
            // is only deselected, so the next DC can take it.
            if (replaced && replaced != old && replaced != keep)
                gdi::DeleteObject(replaced);
        }
    }
    if (hBitmap_) {
        if (hBitmap_ != keep)
            gdi::DeleteObject(hBitmap_);
        hBitmap_ = 0;
    }
    if (MemDC_ && SavedDC_) {
        gdi::RestoreDC(MemDC_, SavedDC_);
        SavedDC_ = 0;
    }
    if (MemDC_)
        gdi::DeleteDC(MemDC_);
    hOldPen_ = hOldBrush_ = hOldBitmap_ = 0;
    MemDC(0);
}

void cBmpScreen::SyncPainter()
{
    oBMPGraph->hDC(MemDC_);
    oBMPGraph->ScaleHeight(ScaleHeight_);
    oBMPGraph->ScaleWidth(ScaleWidth_);
    // The BackColor setter skips the painter while there is no buffer, so a colour set then
    // reaches it here.
    oBMPGraph->BackColor(BackColor_);
    oBMPGraph->DrawMode(DrawMode_);
}

int16_t cBmpScreen::Redraw()
{
    if (!MemDC_ || !hDC_)
        return 0;
    // A failed blit leaves the lock state alone, so an unlocked buffer goes on taking primitives
    // in place of the window.
    if (!gdi::BitBlt(hDC_, Left_, Top_, ScaleWidth_ + 1, ScaleHeight_ + 1, MemDC_, Left_, Top_, gdi::SRCCOPY))
        return 0;
    UnLockBMP_ = 0;
    return -1;
}

int16_t cBmpScreen::SaveToPicture(gdi::HDC pictureDC, double pictureWidth, double pictureHeight)
{
    // Sizes are rounded to whole pixels, halves to even by default: 100.5 gives 100.
    gdi::BitBlt(pictureDC, Left_, Top_, static_cast<int>(std::nearbyint(pictureWidth)),
                static_cast<int>(std::nearbyint(pictureHeight)), MemDC_, Left_, Top_, gdi::SRCCOPY);
    return -1;
}

int16_t cBmpScreen::Cls(std::string& sWMFFile)
{
    if (!BufferMode() || CreateBuffer(true) == 0)
        return 0;
    SyncPainter();
    oBMPGraph->Cls(sWMFFile);
    // Must come after CreateBuffer, which locks the buffer again.
    UnLockBMP_ = -1;
    return -1;
}

int16_t cBmpScreen::ColorCls(int32_t crColor)
{
    if (!BufferMode() || !EnsureBuffer())
        return 0;
    // Unlike Cls, this keeps an existing buffer and its lock state: the result is -1 after Cls and
    // 0 once Redraw has shown the picture.
    SyncPainter();
    oBMPGraph->ColorCls(crColor);
    return Unlocked();
}
