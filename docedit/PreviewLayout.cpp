/*
 * Turns the window size, sheet size and zoom level into positions and sizes for the preview's
 * pictures and scroll bars. The caller fills in the window fields and calls Reset, then Layout. At
 * level 0 Layout itself chooses the picture size so that the page fits; at levels 1 and 2 it keeps
 * the size SetZoomLevel has set and works out scrolling. TogglePages and SetZoomLevel run
 * UpdateControls and Layout themselves, while Next and Previous refresh just the buttons and the
 * label.
 */
#include "docedit/PreviewLayout.h"

#include <algorithm>
#include <cmath>

namespace lexor {

double Nearest(double x)
{
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    // Exactly half: 2.5 has the even floor 2 and stays 2, 3.5 has the odd floor 3 and becomes 4.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int PreviewZoom(double width, double height, int pageWidth, int pageHeight)
{
    if (pageWidth <= 0 || pageHeight <= 0) return 0;
    const int a = int(Nearest(height * 100 / pageHeight));
    const int b = int(Nearest(width * 100 / pageWidth));
    // The smaller percentage lets the whole page fit. A page of 11900 x 16840 in 11900 x 8420
    // gives a = 50 and b = 100, so 50. The lower limit of 10 is tested on the width's percentage
    // alone.
    if (a < b) return a;
    return b < 10 ? 0 : b;
}

namespace {

// A scroll bar's new maximum; its value stays between the minimum 0 and the
// maximum, as a scroll bar keeps it (a maximum below 0 reverses the range).
void SetScrollMax(PreviewScroll& s, int max)
{
    s.max = max;
    s.value = std::clamp(s.value, std::min(0, max), std::max(0, max));
}

} // namespace

void PreviewLayout::Reset(int sheetWidth, int sheetHeight, int pageCount)
{
    SheetWidth = sheetWidth;
    SheetHeight = sheetHeight;
    PageCount = pageCount;
    CurrentPage = 1;
    ZoomLevel = 0;
    TwoPages = false;
    picPage2.visible = false;
    scrollH.visible = false;
    scrollV.visible = false;
    pagesCaption = QStringLiteral("Δύο σελίδες");
    // The pictures keep their old places and sizes until Layout runs.
    UpdateControls();
}

void PreviewLayout::UpdateControls()
{
    nextEnabled = CurrentPage < PageCount;
    previousEnabled = CurrentPage > 1;
    pagesEnabled = ZoomLevel <= 0 && PageCount > 1;
    zoomInEnabled = ZoomLevel < 2;
    zoomOutEnabled = ZoomLevel > 0;
    pageLabel = QStringLiteral("Σελίδα %1 από %2").arg(CurrentPage).arg(PageCount);
}

void PreviewLayout::Next()
{
    // Has no bound of its own; nextEnabled, renewed below, tells whether another step is allowed.
    ++CurrentPage;
    UpdateControls();
}

void PreviewLayout::Previous()
{
    --CurrentPage;
    UpdateControls();
}

void PreviewLayout::TogglePages()
{
    ZoomLevel = 0;
    TwoPages = !TwoPages;
    // The caption names the mode the next click leads to, not the present one.
    pagesCaption = TwoPages ? QStringLiteral("Μία σελίδα") : QStringLiteral("Δύο σελίδες");
    picPage2.visible = TwoPages;
    UpdateControls();
    Layout();
}

void PreviewLayout::SetZoomLevel(int level)
{
    if (level < 0 || level > 2) return;
    ZoomLevel = level;
    if (level > 0) {
        scrollH.visible = scrollV.visible = true;
        picPage2.visible = false;
        // Level 1 shows the sheet at three quarters, level 2 at full size: a width of 11900
        // becomes 8925 at level 1.
        const double factor = level == 1 ? 0.75 : 1.0;
        picPage1.width = SheetWidth * factor;
        picPage1.height = SheetHeight * factor;
        // The 200 are margins of 100 on both sides. A height of 12630 in a view of 8000 gives
        // 4830; a picture that fits can give a maximum below 0.
        SetScrollMax(scrollV, int(Nearest(picPage1.height + 200 - picMain.height)));
        SetScrollMax(scrollH, int(Nearest(picPage1.width + 200 - picMain.width)));
    } else {
        scrollH.visible = scrollV.visible = false;
        // TwoPages survives zooming in, so the second picture comes back on return to level 0.
        if (TwoPages) picPage2.visible = true;
    }
    UpdateControls();
    Layout();
}

namespace {

// The maximum and step sizes of a scroll bar over a picture of extent
// (plus the margins) in a view of view twips; the arrows take a fifth of
// the range, the trough the visible share.
void SetRange(PreviewScroll& s, double extent, double view)
{
    const double d = Nearest(extent + 200 - view);
    // Nothing to scroll: maximum and steps stay as they are.
    if (d <= 0) return;
    SetScrollMax(s, int(d));
    // With extent 12630 and view 8000, d is 4830, the large step 3012 and the small one 966.
    s.largeChange = int(Nearest(view / (extent + 200) * d));
    s.smallChange = int(Nearest(d * 0.2));
}

// Places the picture along one axis: centred when it fits with margins,
// else at the scroll bar's position.
void Place(PreviewScroll& s, double& at, double view, double extent)
{
    const double centred = Nearest((view - extent) / 2);
    // A view of 12000 and an extent of 8925 give 1538, so the picture is centred; a view of 9000
    // gives 38, too little for the margin, so it scrolls.
    if (centred >= 100) {
        s.enabled = false;
        at = centred;
    } else {
        s.enabled = true;
        at = 100 - s.value;
    }
}

} // namespace

void PreviewLayout::Layout()
{
    const double W = windowWidth, H = windowHeight, A = H - stripHeight;
    picMain.left = 0;
    picMain.top = stripHeight;
    picMain.width = W;
    picMain.height = A < 0 ? 0 : A;
    scrollVLeft = W - scrollVWidth;
    scrollVHeight = std::max(A - scrollHHeight, 0.0);
    scrollHTop = H - scrollHHeight;
    scrollHWidth = std::max(W - scrollVWidth, 0.0);
    const double P_w = picMain.width, P_h = picMain.height;
    if (SheetWidth <= 0 || SheetHeight <= 0) return;   // no page yet
    if (ZoomLevel <= 0) {
        double w, h;
        if (TwoPages) {
            // Tries the full width first. With P_w 12400 and a sheet of 11900 x 16840, w is 6000
            // and h 8491, which needs P_h of at least 8791.
            w = Nearest((P_w - 400) / 2);
            h = Nearest(w * SheetHeight / SheetWidth);
            if (P_h - 300 >= h) {
                picPage1.left = 100;
                picPage2.left = w + 200;
                picPage1.top = picPage2.top = (P_h - h) / 2;
            } else {
                // Too tall, so the height decides and the rest of the width becomes three equal
                // gaps. With P_h 6000, h is 5700, w 4028 and g 1448.
                h = Nearest(P_h - 300);
                w = Nearest(h * SheetWidth / SheetHeight);
                const double g = (P_w - 2 * w) / 3;
                picPage1.left = g;
                picPage2.left = 2 * g + w;
                picPage1.top = picPage2.top = 100;
            }
            // A window smaller than the margins gives sizes of 0 or less; the pictures then keep
            // their last size.
            if (h > 0 && w > 0) {
                picPage1.width = picPage2.width = w;
                picPage1.height = picPage2.height = h;
            }
        } else {
            // One page tries the height first and falls back to the width when the page would be
            // too wide.
            h = Nearest(P_h - 300);
            w = Nearest(h * SheetWidth / SheetHeight);
            if (P_w - 300 >= w) {
                picPage1.top = 100;
                picPage1.left = (P_w - w) / 2;
            } else {
                w = Nearest(P_w - 300);
                h = Nearest(w * SheetHeight / SheetWidth);
                picPage1.top = (P_h - h) / 2;
                picPage1.left = 100;
            }
            if (h > 0 && w > 0) {
                picPage1.width = w;
                picPage1.height = h;
            }
        }
    } else {
        // The ranges are measured on the full view, before picMain is reduced by the scroll bars;
        // Place then works with the reduced view.
        SetRange(scrollV, picPage1.height, P_h);
        SetRange(scrollH, picPage1.width, P_w);
        if (P_w - scrollVWidth > 0) picMain.width = P_w - scrollVWidth;
        if (P_h - scrollHHeight > 0) picMain.height = P_h - scrollHHeight;
        Place(scrollH, picPage1.left, picMain.width, picPage1.width);
        Place(scrollV, picPage1.top, picMain.height, picPage1.height);
    }
}

void PreviewLayout::ClickPage(int picture, double x, double y, bool modified)
{
    // Taken before zooming, since x and y refer to the picture's old size. At level 0 both
    // pictures share one size, so picture 1 serves for either.
    const double w0 = picPage1.width, h0 = picPage1.height;
    if (picture == 1) {
        if (!modified) {
            if (ZoomLevel < 2) SetZoomLevel(ZoomLevel + 1);
        } else if (ZoomLevel > 0) {
            SetZoomLevel(ZoomLevel - 1);
        }
    } else {
        if (CurrentPage >= PageCount || modified) return;
        ++CurrentPage;
        // Also renews the buttons and the label for the page number just raised.
        SetZoomLevel(ZoomLevel + 1);
    }
    if (ZoomLevel > 0 && w0 > 0 && h0 > 0) {
        // Carries the clicked point over as a share of the range: a quarter of the way across with
        // a maximum of 4830 scrolls to 1208.
        ScrollH(int(Nearest(x / w0 * scrollH.max)));
        ScrollV(int(Nearest(y / h0 * scrollV.max)));
    }
}

void PreviewLayout::ScrollH(int value)
{
    scrollH.value = value;
    // Must match the formula in Place, or the picture would jump at the next Layout. The value is
    // not clamped here.
    picPage1.left = 100 - value;
}

void PreviewLayout::ScrollV(int value)
{
    scrollV.value = value;
    picPage1.top = 100 - value;
}

} // namespace lexor
