/*
 * Turns a drawing's extent into a grid of paper-sized tiles and renders them on screen, into a PDF
 * or through the printer. SetDrawing stores the control, Build computes plan_ and goes through
 * SetShowPage and RenderShown to fill picture_, and paintEvent only scales that picture. The
 * picture and the PDF both get their tiles from PlanPages, TileRegion and DrawTile, while Print
 * passes the undivided extent to the control. A new unit, printer, orientation or margin leaves
 * plan_ and picture_ as they were, so Build has to run again before the preview shows it.
 */
#include "editor/KeloPreview.h"
#include "control/public/KeloProp.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/PrinterJob.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace ruzadu {

namespace {

// The dots per inch of the picture shown and of the PDF pages.
constexpr int PreviewDpi = 60, PreviewPdfDpi = 300;
// Exactly 1000 pages are still laid out; above that PlanPages leaves the grid empty and reports
// only the number needed.
constexpr int32_t PreviewMostPages = 1000;
// Goes to both the paper measurement in PaperSize and the job in Print, so that the tiles are
// planned for the paper that is printed on.
constexpr int32_t PreviewA4 = 9;

// Whole tiles for a length, as the control's print job counts them: a
// fraction above a millionth takes one more tile.
int32_t PreviewTiles(double tiles)
{
    // The negated test also catches NaN, which must not reach the integer conversion below.
    if (!(tiles > 0)) return 0;
    const double whole = std::floor(tiles);
    // Rounding can put an exact fit slightly over a whole number: 2.0000004 gives 2 tiles, while
    // 2.1 gives 3 and 0.3 gives 1.
    return int32_t(tiles - whole > 1e-6 ? whole + 1 : std::nearbyint(tiles));
}

// The printer set-up: the printer, the orientation and the print margin.
using forms::Kind;

const forms::FormDef PreviewSetupWindow = {.caption = "Ρύθμιση εκτυπωτή", .width = 5400, .height = 3000,
    .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false, .maxButton = false,
    .showInTaskbar = false};

// PreviewSetup binds by these names and the code picks by these indexes: Option1 is 1 for portrait
// and 2 for landscape, Command1 is 0 to accept and 1 to cancel. A change here has to be made there
// too.
const forms::ControlDef PreviewSetupControls[] = {
    {.kind = Kind::Label, .name = "Label1", .index = 0, .rect = {120, 150, 1500, 300}, .caption = "Εκτυπωτής"},
    {.kind = Kind::ComboBox, .name = "Combo1", .rect = {1700, 120, 3400, 330}},
    {.kind = Kind::Frame, .name = "Frame1", .rect = {120, 600, 2800, 1100}, .caption = "Προσανατολισμός"},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 1, .container = "Frame1", .rect = {150, 300, 2500, 300},
     .caption = "Κατακόρυφα"},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 2, .container = "Frame1", .rect = {150, 650, 2500, 300},
     .caption = "Οριζόντια"},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .rect = {3100, 700, 2000, 300}, .caption = "Περιθώριο (mm)"},
    {.kind = Kind::TextBox, .name = "Text1", .rect = {3100, 1050, 1000, 330}, .maxLength = 5},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .rect = {1200, 1950, 1400, 450}, .caption = "Εντάξει"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {2800, 1950, 1400, 450}, .caption = "Άκυρο"},
};

class PreviewSetup : public forms::Form {
public:
    PreviewSetup(QWidget* parent, const QString& printer, bool landscape, float margin) : forms::Form(parent)
    {
        Build(PreviewSetupWindow, PreviewSetupControls);
        Bind(Combo1, "Combo1");
        Bind(Option1, "Option1");
        Bind(Text1, "Text1");
        Bind(Command1, "Command1");
        for (const QString& name : print::Printers()) Combo1->AddItem(name);
        // A printer that is not in the list gives -1 and no entry is selected; PrinterSetup keeps
        // the current printer when the box's text is empty.
        const int at = print::Printers().indexOf(printer);
        if (at >= 0) Combo1->SetListIndex(at);
        Option1[landscape ? 2 : 1]->SetValue(true);
        Text1->SetText(rt::SingleText(margin));
        // Both buttons only record the choice and hide the form; PrinterSetup reads the controls
        // after ShowModal returns. ok starts false, so only button 0 accepts.
        Command1.OnClick([this](int Index) {
            ok = Index == 0;
            Hide();
        });
    }
    forms::ComboBox* Combo1 = nullptr;
    forms::ControlArray<forms::OptionButton> Option1;
    forms::TextBox* Text1 = nullptr;
    forms::ControlArray<forms::CommandButton> Command1;
    bool ok = false;
};

} // namespace

KeloPreview::KeloPreview(QWidget* parent) : QWidget(parent), printer_(print::DefaultPrinter())
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::darkGray);
    setPalette(p);
}

// Keeps a plain pointer, so the control must outlive its use here or be dropped with Release
// first. A null control leaves margin_ and landscape_ untouched, as does a property that comes
// back empty or null.
void KeloPreview::SetDrawing(KeloCalls::Target* kelo)
{
    kelo_ = kelo;
    if (!kelo_) return;
    // The control prints with its own margin and orientation.
    const rt::Variant margin = KeloCalls::GetKeloProperty(*kelo_, PrintPaperMarginXY_MM_p);
    const rt::Variant landscape = KeloCalls::GetKeloProperty(*kelo_, PrintLandScapeOn_p);
    try {
        if (!margin.isEmpty() && !margin.isNull()) margin_ = margin.toSingle();
        if (!landscape.isEmpty() && !landscape.isNull()) landscape_ = landscape.toBool();
    } catch (const std::exception&) {
    }
}

// Orders the corners, settles the unit while widening the extent by the margin, then counts tiles.
// Each early return hands back a plan whose cols and rows are still 0, so Pages() is 0 and no tile
// is drawn; needed may already be set by then, which CountPages relies on.
KeloPreview::Plan KeloPreview::PlanPages(const KeloCalls::Extent& e, float unit, float paperWidth, float paperHeight,
                                         float margin)
{
    Plan p;
    p.paperWidth = paperWidth;
    p.paperHeight = paperHeight;
    float x0 = std::min(e.xMin, e.xMax), x1 = std::max(e.xMin, e.xMax);
    float y0 = std::min(e.yMin, e.yMax), y1 = std::max(e.yMin, e.yMax);
    if (x0 == x1 || y0 == y1 || paperWidth <= 0 || paperHeight <= 0) return p;
    const bool fit = !(unit > 0);
    float w = x1 - x0, h = y1 - y0;
    if (fit) unit = std::min(paperWidth / w, paperHeight / h);
    if (margin != 0 && unit != 0) {
        // The margin is in millimetres and the extent in drawing units, hence the division.
        const float grow = margin / unit;
        x0 -= grow, y0 -= grow, x1 += grow, y1 += grow;
        w = x1 - x0, h = y1 - y0;
        // The widened extent no longer fits at the first unit, so it is fitted again. A 100 by 50
        // drawing on 210 by 297 mm with margin 5 starts at unit 2.1, grows by about 2.38 on each
        // side to 104.76 by 54.76, and ends at about 2.0045 on one page.
        if (fit) unit = std::min(paperWidth / w, paperHeight / h);
    }
    if (!(unit > 0)) return p;
    const int32_t cols = PreviewTiles(double(w) * unit / paperWidth);
    const int32_t rows = PreviewTiles(double(h) * unit / paperHeight);
    if (cols < 1 || rows < 1) return p;
    // The product is taken in double because two int32_t counts can overflow when multiplied; the
    // cap keeps the cast in CountPages in range.
    p.needed = std::min(double(cols) * rows, double(INT32_MAX));
    if (double(cols) * rows > PreviewMostPages) return p;
    p.cols = cols;
    p.rows = rows;
    p.unit = unit;
    p.x0 = x0;
    p.y0 = y0;
    p.tileWidth = paperWidth / unit;
    p.tileHeight = paperHeight / unit;
    return p;
}

// Falls back to full A4 when no device context can be made. The context is created with the
// orientation already set, so only the fallback has to swap the sides.
void KeloPreview::PaperSize(float& width, float& height) const
{
    width = 210;
    height = 297;
    print::PrinterSettings settings;
    settings.orientation = landscape_ ? 2 : 1;
    settings.paperSize = PreviewA4;
    if (const gdi::HDC dc = print::CreateJobDC(printer_, settings)) {
        width = float(print::GetJobDeviceCaps(dc, print::HORZSIZE));
        height = float(print::GetJobDeviceCaps(dc, print::VERTSIZE));
        print::DeleteJobDC(dc);
    } else if (landscape_) {
        std::swap(width, height);
    }
}

KeloPreview::Plan KeloPreview::CurrentPlan(float unit) const
{
    if (!kelo_) return Plan();
    float w = 0, h = 0;
    PaperSize(w, h);
    return PlanPages(KeloCalls::DrawingExtent(*kelo_), unit, w, h, margin_);
}

// Plans afresh without touching plan_ or the page shown, so a unit can be tried before it is set.
int32_t KeloPreview::CountPages(float& unit) { return int32_t(CurrentPlan(unit).needed); }

void KeloPreview::TileRegion(const Plan& p, int32_t page, float& xMin, float& yMin, float& xMax, float& yMax)
{
    // Pages count from the top but y grows upwards, so the row number is reversed. With 3 columns
    // and 2 rows, page 1 is row 2, column 1, and page 4 is row 1, column 1.
    const int32_t row = p.rows - (page - 1) / p.cols;   // from the top
    const int32_t col = (page - 1) % p.cols + 1;
    xMin = p.x0 + float(col - 1) * p.tileWidth;
    yMin = p.y0 + float(row - 1) * p.tileHeight;
    xMax = xMin + p.tileWidth;
    yMax = yMin + p.tileHeight;
}

bool KeloPreview::DrawTile(QPainter& painter, int dpi, const Plan& p, int32_t page)
{
    if (!kelo_ || page < 1 || page > p.Pages()) return false;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    TileRegion(p, page, xMin, yMin, xMax, yMax);
    // Millimetres to pixels at 25.4 mm an inch: 210 mm at 60 dpi gives 496 pixels.
    const int32_t width = int32_t(std::lround(p.paperWidth * dpi / 25.4));
    const int32_t height = int32_t(std::lround(p.paperHeight * dpi / 25.4));
    const gdi::HDC dc = gdi::CreatePainterDC(&painter, gdi::DT_RASPRINTER, dpi, dpi);
    if (!dc) return false;
    const bool drawn = KeloCalls::PrintTohDC(*kelo_, dc, width, height, false, xMin, yMin, xMax, yMax);
    gdi::DeleteDC(dc);
    return drawn;
}

void KeloPreview::Build()
{
    plan_ = CurrentPlan(unit_);
    pages_ = plan_.Pages();
    // Without this reset SetShowPage would take page 1 as already shown and keep the picture of
    // the old plan.
    shown_ = 0;
    SetShowPage(1);
}

void KeloPreview::RenderShown()
{
    picture_ = QImage();
    if (shown_ < 1 || shown_ > pages_) return;
    const int width = int(std::lround(plan_.paperWidth * PreviewDpi / 25.4));
    const int height = int(std::lround(plan_.paperHeight * PreviewDpi / 25.4));
    picture_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    QPainter painter(&picture_);
    DrawTile(painter, PreviewDpi, plan_, shown_);
}

void KeloPreview::SetShowPage(int32_t page)
{
    if (pages_ < 1) {
        shown_ = 0;
        picture_ = QImage();
    } else {
        // Out-of-range requests go to the nearest page: with 4 pages, 0 shows page 1 and 9 shows
        // page 4.
        const int32_t target = std::clamp<int32_t>(page, 1, pages_);
        if (target == shown_ && !picture_.isNull()) return;
        shown_ = target;
        RenderShown();
    }
    update();
}

bool KeloPreview::Print()
{
    if (!kelo_) return false;
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*kelo_);
    // A print that went to the PDF printer says which file it wrote.
    print::ForgetPdfWritten();
    const bool printed = KeloCalls::PrintToPrinter(*kelo_, printer_, PreviewA4, unit_, e.xMin, e.yMin, e.xMax, e.yMax,
                                                   false, landscape_, !(unit_ > 0));
    print::TellPdfWritten();
    return printed;
}

bool KeloPreview::WritePDF(QString& path)
{
    if (!kelo_ || path.isEmpty()) return false;
    if (!QFileInfo(path).absoluteDir().exists()) return false;
    // Uses its own plan at the current settings, so the file does not depend on an earlier Build.
    const Plan p = CurrentPlan(unit_);
    if (p.Pages() < 1) return false;
    {
        // The inner block destroys the writer before the file is looked for.
        QPdfWriter writer(path);
        writer.setResolution(PreviewPdfDpi);
        // The paper sizes already follow the orientation, so the layout stays Portrait; Landscape
        // would swap them a second time. Zero margins let a tile cover the whole page.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(p.paperWidth, p.paperHeight), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        for (int32_t page = 1; page <= p.Pages(); ++page) {
            // The writer begins on its first page, so a new one is needed only from the second
            // tile on.
            if (page > 1 && !writer.newPage()) break;
            DrawTile(painter, PreviewPdfDpi, p, page);
        }
        painter.end();
    }
    return QFile::exists(path);
}

bool KeloPreview::PrinterSetup(int32_t kind)
{
    (void)kind;
    PreviewSetup setup(window(), printer_, landscape_, margin_);
    setup.ShowModal();
    if (!setup.ok) return false;
    if (!setup.Combo1->Text().isEmpty()) printer_ = setup.Combo1->Text();
    landscape_ = setup.Option1[2]->Value();
    const QString margin = setup.Text1->Text();
    // A margin that is not numeric keeps the old value, and a negative one becomes 0.
    if (rt::IsNumeric(margin)) margin_ = std::max(0.0f, float(rt::CDbl(margin)));
    return true;
}

void KeloPreview::Release()
{
    kelo_ = nullptr;
    plan_ = Plan();
    pages_ = shown_ = 0;
    picture_ = QImage();
    update();
}

void KeloPreview::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (picture_.isNull()) return;
    QPainter painter(this);
    // Leaves 10 pixels free on each side. A 496 by 702 picture in a 268 by 722 widget has 248 by
    // 702 to fill and is shown at 248 by 351.
    const QSize room = size() - QSize(20, 20);
    if (room.width() <= 0 || room.height() <= 0) return;
    const QSize shownSize = picture_.size().scaled(room, Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - shownSize.width()) / 2, (height() - shownSize.height()) / 2), shownSize);
    // The page is drawn at a fixed resolution and shown at the window's
    // size: a plain resample keeps only some of its rows and columns, so
    // the lines of one pixel along the page came and went with the size.
    // An averaged scale keeps every line, lighter where it is thinner.
    painter.drawImage(target.topLeft(), shownSize == picture_.size()
                                            ? picture_
                                            : picture_.scaled(shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk to keep the frame on the page.
    painter.drawRect(target.adjusted(0, 0, -1, -1));
}

} // namespace ruzadu
