#include "control/render/cBmpScreen.h"

#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"

#include <cmath>

cBmpScreen::cBmpScreen(const KeloParts& parts)
    : oBMPGraph(std::make_unique<cGraphics>(parts)),
      parts_(parts)
{
}

cBmpScreen::~cBmpScreen()
{
    ReleaseBuffer();
    oBMPGraph.reset();
}

int32_t cBmpScreen::klIndex()
{ return parts_.klIndex; }

// ---- Stored values passed to the inner painter ---------------------------------------------

void cBmpScreen::pWidth(int32_t v)
{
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

int16_t cBmpScreen::CreateBuffer()
{
    if (!hDC_ || ScaleWidth_ == 0 || ScaleHeight_ == 0)
        return 0;
    ReleaseBuffer();
    UnLockBMP_ = 0;
    MemDC(gdi::CreateCompatibleDC(hDC_));
    hOldPen_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_PEN);
    hOldBrush_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_BRUSH);
    hOldBitmap_ = gdi::GetCurrentObject(MemDC_, gdi::OBJ_BITMAP);
    SavedDC_ = gdi::SaveDC(MemDC_);
    hBitmap_ = gdi::CreateCompatibleBitmap(hDC_, ScaleWidth_ + 1, ScaleHeight_ + 1);
    gdi::SelectObject(MemDC_, hBitmap_);
    SetCurrentPen(DrawStyle_, pWidth_, ForeColor_);
    return MemDC_ ? -1 : 0;
}

void cBmpScreen::ReleaseBuffer()
{
    if (MemDC_) {
        for (gdi::HGDIOBJ old : {hOldPen_, hOldBrush_, hOldBitmap_}) {
            if (!old)
                continue;
            const gdi::HGDIOBJ replaced = gdi::SelectObject(MemDC_, old);
            if (replaced && replaced != old)
                gdi::DeleteObject(replaced);
        }
    }
    if (hBitmap_) {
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
    oBMPGraph->BackColor(BackColor_);
    oBMPGraph->DrawMode(DrawMode_);
}

int16_t cBmpScreen::Redraw()
{
    if (!MemDC_ || !hDC_)
        return 0;
    if (!gdi::BitBlt(hDC_, Left_, Top_, ScaleWidth_ + 1, ScaleHeight_ + 1, MemDC_, Left_, Top_, gdi::SRCCOPY))
        return 0;
    UnLockBMP_ = 0;
    return -1;
}

int16_t cBmpScreen::SaveToPicture(gdi::HDC pictureDC, double pictureWidth, double pictureHeight)
{
    gdi::BitBlt(pictureDC, Left_, Top_, static_cast<int>(std::nearbyint(pictureWidth)),
                static_cast<int>(std::nearbyint(pictureHeight)), MemDC_, Left_, Top_, gdi::SRCCOPY);
    return -1;
}

int16_t cBmpScreen::Cls(std::string& sWMFFile)
{
    if (!BufferMode() || CreateBuffer() == 0)
        return 0;
    SyncPainter();
    oBMPGraph->Cls(sWMFFile);
    UnLockBMP_ = -1;
    return -1;
}

int16_t cBmpScreen::ColorCls(int32_t crColor)
{
    if (!BufferMode() || !EnsureBuffer())
        return 0;
    SyncPainter();
    oBMPGraph->ColorCls(crColor);
    return Unlocked();
}

// ---- Forwarded primitives -------------------------------------------------------------------

int16_t cBmpScreen::mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos,
                          int32_t lTxtHeight, int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight,
                          int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int16_t atr,
                          int16_t fIsSel, int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mText(sText, sFontName, xPos, yPos, lTxtHeight, lTxtWidth, lTxtEscapement, lTxtWeight, fItalic,
                     fUnderline, fStrikeOut, lCharSet, atr, fIsSel, wFormat, bx1, by1, bx2, by2);
    return Unlocked();
}

int16_t cBmpScreen::mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mLine(x1, y1, x2, y2, atr, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mLineTo(x2, y2, atr, fIsSel);
    return 0;
}

int16_t cBmpScreen::mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mCircle(x11, y11, aR, atr, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mNoFilledCircle(int32_t xc, int32_t yc, int32_t r, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mNoFilledCircle(xc, yc, r, atr, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mPlayWidthLine(const std::vector<int32_t>& xV, const std::vector<int32_t>& yV, int16_t atr,
                                   int16_t iPaxos, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mPlayWidthLine(xV, yV, atr, iPaxos, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel,
                                 int16_t fillatr)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mCircleSolid(x11, y11, aR, atr, fIsSel, fillatr);
    return Unlocked();
}

int16_t cBmpScreen::mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || atr < 0 || !EnsureBuffer())
        return 0;
    oBMPGraph->mPSet(x11, y11, atr, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel)
{
    if (!BufferMode() || !EnsureBuffer() || atr < 0)
        return 0;
    oBMPGraph->mEllipse(x11, y11, aR, bR, atr, fIsSel);
    return Unlocked();
}

int16_t cBmpScreen::mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                  int16_t fillatr)
{
    if (!BufferMode() || !EnsureBuffer() || atr < 0)
        return 0;
    oBMPGraph->mEllipseSolid(x11, y11, aR, bR, atr, fIsSel, fillatr);
    return Unlocked();
}

int16_t cBmpScreen::mPlayMetafile(gdi::HMETAFILE& hMetafile, int32_t xMin, int32_t yMin, int32_t xMax,
                                  int32_t yMax)
{
    if (!BufferMode() || !EnsureBuffer() || hMetafile == 0)
        return 0;
    oBMPGraph->mPlayMetafile(hMetafile, xMin, yMin, xMax, yMax);
    return Unlocked();
}
