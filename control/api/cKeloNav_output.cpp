// The drawing (all of it, the selected items or a window) drawn into any
// device context at a given size, and through that into a placeable
// metafile file or a metafile picture on the clipboard.
#include "control/api/cKeloNav.h"

#include "control/common/LibMetafile.h"
#include "control/common/StoreLimits.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/render/cGraphics.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "platform/runtime/Runtime.h"

namespace {


int32_t Round(double v) { return static_cast<int32_t>(rt::RoundHalfEven(v)); }

constexpr int32_t Redraw_c = 31;
// Device coordinates are 16-bit.
constexpr int32_t MaxDeviceSize = 32768;
constexpr int32_t MM_ANISOTROPIC = 8;

// Records the device-context output into a memory metafile of the window
// extent given (map mode MM_ANISOTROPIC); 0 when nothing was drawn.
gdi::HMETAFILE RecordOutput(cKeloNav& nav, int32_t lWidth, int32_t lHeight, int32_t extX, int32_t extY,
                                     int16_t& fSelected, float& xMin, float& yMin, float& xMax, float& yMax,
                                     float& sScale)
{
    gdi::HDC meta = gdi::CreateMetaFile();
    gdi::SetMapMode(meta, MM_ANISOTROPIC);
    gdi::SetWindowExtEx(meta, extX, extY);
    int32_t left = 0, top = 0;
    const int16_t drawn = nav.PrintTohDC(meta, lWidth, lHeight, fSelected, left, top, xMin, yMin, xMax, yMax, sScale);
    const gdi::HMETAFILE wmf = gdi::CloseMetaFile(meta);
    if (drawn == 0 && wmf != 0) {
        gdi::DeleteMetaFile(wmf);
        return 0;
    }
    return wmf;
}

} // namespace

int16_t cKeloNav::PrintTohDC(gdi::HDC& hDCToPrint, int32_t& lWidth, int32_t& lHeight, int16_t& fSelected,
                             int32_t& lLeft, int32_t& lTop, float& xMin, float& yMin, float& xMax, float& yMax,
                             float& sScale)
{
    if (fSelected != 0 && isSelected() == 0)
        return 0;
    if (hDCToPrint == 0)
        return 0;
    if (!(sScale > 0))
        sScale = 1;
    const int32_t k = klIndex();
    cGraphics& device = NeedPart(parts_.PrintGraphics);
    GetDrawingKeloBounds();
    const float keptKlo[4] = {xMinKlo_, yMinKlo_, xMaxKlo_, yMaxKlo_};
    int16_t result = 0;

    // The window becomes the drawing area for the output: one with a corner
    // that is no number, or past any coordinate the drawing can hold, is an
    // area the view cannot map, and would draw something other than asked.
    const bool explicitWindow = OutputWindow(xMin, yMin, xMax, yMax);
    if (xMin != xMax && yMin != yMax && CoordinatesStorable({xMin, yMin, xMax, yMax}) && lWidth > 0 && lHeight > 0 && lWidth < MaxDeviceSize
        && lHeight < MaxDeviceSize) {
        cModSxd& sxd = NeedPart(parts_.ModSxd);
        cKeloDim& dim = NeedPart(parts_.KeloDim);
        if (!explicitWindow)
            sxd.SetPrintBounds(xMin, xMax, yMin, yMax);
        const int saved = LibMetafile::IsMetafileDC(hDCToPrint) ? 0 : gdi::SaveDC(hDCToPrint);

        // The output's size and window in place of the surface's.
        float b[6] = {}, zm[4] = {};
        sxd.GetKeloBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        sxd.GetZoomBounds(zm[0], zm[1], zm[2], zm[3]);
        const int32_t keptW = ScaleWidth_, keptH = ScaleHeight_;
        ScaleWidth(lWidth);
        ScaleHeight(lHeight);
        sxd.SetKeloBounds(xMin, xMax, yMin, yMax, b[4], b[5]);
        sxd.SetZoomBounds(xMin, xMax, yMin, yMax, -1);
        if (cMemStream* mem = parts_.RedrawMem)
            mem->DeleteAllData();
        PrintDevice(hDCToPrint);
        PrintWidth_ = lWidth;
        PrintHeight_ = lHeight;
        device.ScaleWidth(lWidth);
        device.ScaleHeight(lHeight);
        PrintFactor(sScale);
        dim.MyColorAndStyle = true;
        device.SetCurrentPen(DrawStyle_, pWidth_, ForeColor_);
        device.LeftMargin(lLeft);
        device.TopMargin(lTop);
        m_NoApiCircle = -1;
        NeedPart(parts_.KeloProp).PrepareColors();

        // The redraw runs the interpreter, which erases the crosshair where
        // it was and draws it where the pointer is; none of that reaches
        // the screen while the output is the target, so the screen keeps
        // the crosshair it had and the interpreter must believe so too, or
        // its next erase leaves a stray crosshair on the screen.
        KeloActionState& marks = sxd.ActionState;
        const int32_t crossX = marks.oldxm, crossY = marks.oldym;
        const int16_t crossOn = marks.oldstauros, crossSelect = marks.oldselecton;
        if (fSelected != 0)
            prgSxd4::RedrawAllHandles(k);
        else
            Command(Redraw_c);
        marks.oldxm = crossX, marks.oldym = crossY;
        marks.oldstauros = crossOn, marks.oldselecton = crossSelect;

        m_NoApiCircle = 0;
        dim.MyColorAndStyle = false;
        ScaleWidth(keptW);
        ScaleHeight(keptH);
        // The zoom window first: taken with the output's window still in
        // place it would widen the drawing area to the output's aspect.
        sxd.SetZoomBounds(zm[0], zm[1], zm[2], zm[3], 0);
        sxd.SetKeloBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        // A control not yet zoomed keeps an all-0 zoom window and drawing
        // area, which the setters refuse as flat: put back as they were, or
        // the output's window would stay the view's.
        const bool flatZoom = zm[0] == zm[1] || zm[2] == zm[3];
        const bool flatArea = b[0] == b[1] || b[2] == b[3];
        if (flatZoom)
            sxd.zx1 = zm[0], sxd.zx2 = zm[1], sxd.zy1 = zm[2], sxd.zy2 = zm[3];
        if (flatArea) {
            sxd.wdminx = b[0], sxd.wdmaxx = b[1], sxd.wdminy = b[2], sxd.wdmaxy = b[3];
            sxd.wdminz = b[4], sxd.wdmaxz = b[5];
            sxd.ResetScreen();
        }
        // Nor may the output's window stay in force for the screen's fills
        // when the flat zoom window was refused above.
        sxd.ErasePrintBounds();
        PrintDevice(0);
        result = -1;
        if (saved != 0)
            gdi::RestoreDC(hDCToPrint, -1);
    }
    xMinKlo_ = keptKlo[0], yMinKlo_ = keptKlo[1], xMaxKlo_ = keptKlo[2], yMaxKlo_ = keptKlo[3];
    device.LeftMargin(0);
    device.TopMargin(0);
    return result;
}

int16_t cKeloNav::PrintToWMF(std::string& sMetaFile, int32_t lWidth, int32_t lHeight, int16_t& fSelected,
                             float& xMin, float& yMin, float& xMax, float& yMax, float& sScale)
{
    if (sMetaFile.empty())
        return 0;
    if (!(sScale > 0))
        sScale = 1;
    if (fSelected != 0 && isSelected() == 0)
        return 0;
    if (lWidth <= 0 || lHeight <= 0)
        return 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.WMFExport = true;
    dim.PauseZoomEvents = true;
    const gdi::HMETAFILE wmf =
        RecordOutput(*this, lWidth, lHeight, lWidth + 10, lHeight + 10, fSelected, xMin, yMin, xMax, yMax, sScale);
    int16_t result = 0;
    // The file is written beside its target and renamed in only when whole.
    if (wmf != 0) {
        result = LibMetafile::SaveAsPlaceableWMF(sMetaFile, wmf, lWidth, lHeight, MM_ANISOTROPIC) ? -1 : 0;
        gdi::DeleteMetaFile(wmf);
    }
    dim.PauseZoomEvents = false;
    dim.WMFExport = false;
    return result;
}

int16_t cKeloNav::CopyToClipboard(int32_t lWidth, int32_t lHeight, int16_t& fSelected, float& xMin, float& yMin,
                                  float& xMax, float& yMax, float& sScale)
{
    if (fSelected != 0 && isSelected() == 0)
        return 0;
    if (!(sScale > 0))
        sScale = 1;
    if (lWidth == 0)
        lWidth = 1;
    if (lHeight == 0)
        lHeight = 1;
    if (lWidth < 0 || lHeight < 0)
        return 0;
    // Picture units whose recording's extent (25.4 more) passes the whole
    // numbers a Long holds are too large an output.
    constexpr double LongMax = 2147483647.0;
    if (rt::RoundHalfEven(lWidth * 2.54) + 25.4 > LongMax || rt::RoundHalfEven(lHeight * 2.54) + 25.4 > LongMax)
        return 0;
    lWidth = Round(lWidth * 2.54);
    lHeight = Round(lHeight * 2.54);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.PauseZoomEvents = true;
    const gdi::HMETAFILE wmf = RecordOutput(*this, lWidth, lHeight, Round(lWidth + 25.4), Round(lHeight + 25.4),
                                                     fSelected, xMin, yMin, xMax, yMax, sScale);
    int16_t result = 0;
    if (wmf != 0) {
        result = LibMetafile::MetafileToClipboard(wmf, lWidth, lHeight, MM_ANISOTROPIC, hwnd()) ? -1 : 0;
        gdi::DeleteMetaFile(wmf);
    }
    dim.PauseZoomEvents = false;
    return result;
}

bool cKeloNav::OutputWindow(float& xMin, float& yMin, float& xMax, float& yMax)
{
    if (xMin == 0 && yMin == 0 && xMax == 0 && yMax == 0) {
        BoundsDrawing_Calc();
        xMin = xMin_, yMin = yMin_, xMax = xMax_, yMax = yMax_;
        return false;
    }
    if (xMin == -1 && yMin == -1 && xMax == -1 && yMax == -1) {
        GetDrawingZoomBounds();
        xMin = xMinZoom_, yMin = yMinZoom_, xMax = xMaxZoom_, yMax = yMaxZoom_;
        return false;
    }
    return true;
}
