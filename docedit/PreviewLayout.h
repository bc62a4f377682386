#pragma once
// The print preview's arithmetic, in twips and without widgets: which
// buttons are enabled, the zoom level, where the page pictures go and how
// big they are, the scroll bars, and what a click on a page does. The
// window (frmPrintPreview) copies the result onto its controls.
#include <QString>

namespace lexor {

// Rounds to the nearest integer, a half going to the even neighbour.
double Nearest(double x);

// The zoom (percent) at which a page of pageWidth x pageHeight twips fills
// a picture of width x height twips; 0 when the picture is too narrow to
// draw anything.
int PreviewZoom(double width, double height, int pageWidth, int pageHeight);

struct PreviewBox {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
};

struct PreviewScroll {
    int max = 0, smallChange = 1, largeChange = 1, value = 0;
    bool enabled = true, visible = false;
};

class PreviewLayout {
public:
    // The page size and count; the first page shown, level 0, one page.
    void Reset(int sheetWidth, int sheetHeight, int pageCount);

    // The window's inner size, the height of the button strip and the
    // thickness of the scroll bars.
    double windowWidth = 0, windowHeight = 0, stripHeight = 0;
    double scrollVWidth = 255, scrollHHeight = 255;

    int SheetWidth = 0, SheetHeight = 0;
    int PageCount = 1;
    int CurrentPage = 1;
    bool TwoPages = false;
    int ZoomLevel = 0;

    PreviewBox picMain, picPage1, picPage2{0, 0, 0, 0, false};
    PreviewScroll scrollH, scrollV;
    // Where Layout puts the scroll bars: along the right and bottom edges.
    double scrollVLeft = 0, scrollVHeight = 0, scrollHTop = 0, scrollHWidth = 0;

    bool nextEnabled = false, previousEnabled = false, pagesEnabled = false;
    bool zoomInEnabled = false, zoomOutEnabled = false;
    QString pageLabel;
    QString pagesCaption = QStringLiteral("Δύο σελίδες");

    void UpdateControls();
    void Next();
    void Previous();
    void TogglePages();
    void SetZoomLevel(int level);
    void Layout();
    // A left-button click at (x, y) twips in page picture 1 or 2, with or
    // without Shift, Ctrl or Alt.
    void ClickPage(int picture, double x, double y, bool modified);
    void ScrollH(int value);
    void ScrollV(int value);
};

} // namespace lexor
