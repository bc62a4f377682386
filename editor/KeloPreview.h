#pragma once
// The preview of a drawing printed at a scale: the drawing control's extent
// cut into A4 tiles at a number of millimetres a drawing unit (0: one page
// that fits), each tile drawn by the control itself on a device context, so
// that the preview, the printed pages and the PDF pages show one drawing.
// The tiles run as the control's print job runs them: rows from the top,
// columns from the left, the control's print margin around the extent.
// Only the page shown is drawn into a picture; the print goes through the
// control's own print job (which raises its PrintingPage event), the PDF is
// drawn tile by tile on the pages of a PDF writer.
#include "editor/KeloCalls.h"
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace ruzadu {

class KeloPreview : public QWidget {
public:
    explicit KeloPreview(QWidget* parent = nullptr);

    // Millimetres on paper of one drawing unit; 0 fits the drawing on one page.
    float ScaleUnit() const { return unit_; }
    void SetScaleUnit(float unit) { unit_ = unit < 0 ? 0 : unit; }
    // The drawing control whose drawing the pages show; its print margin
    // and orientation are taken over.
    void SetDrawing(KeloCalls::Target* kelo);
    // Lays the pages out at the current unit and shows page 1.
    void Build();
    // The pages that unit would need, also beyond the 1000 a print can have
    // (so that the window asks before such a unit); 0 when the drawing has
    // no extent.
    int32_t CountPages(float& unit);
    // Every page on the printer, by the control's print job; a print to the
    // PDF printer tells the user which file it wrote.
    bool Print();
    // The pages as a PDF file at the path; True when the file was written.
    bool WritePDF(QString& path);
    // The printer set-up (kind 1): printer, orientation and margin; False
    // when cancelled, nothing changed.
    bool PrinterSetup(int32_t kind);
    int32_t Orientation() const { return landscape_ ? 2 : 1; }
    float Margin() const { return margin_; }
    void SetShowPage(int32_t page);
    int16_t PageShown() const { return int16_t(shown_); }
    int16_t PageCount() const { return int16_t(pages_); }
    // Lets go of the drawing control and the pages.
    void Release();

    // The printer the pages go to.
    QString Printer() const { return printer_; }
    void SetPrinter(const QString& printer) { printer_ = printer; }
    // The picture of the page shown (null when there is none).
    const QImage& PagePicture() const { return picture_; }

    // The tiling of the extent at one unit, in drawing units.
    struct Plan {
        int32_t cols = 0, rows = 0;
        float unit = 0;                    // the unit used (the fitted one for 0)
        float x0 = 0, y0 = 0;              // the lower-left corner of tile (1, bottom row)
        float tileWidth = 0, tileHeight = 0;
        float paperWidth = 0, paperHeight = 0;   // millimetres of the printable area
        double needed = 0;                 // the pages the unit needs, laid out or not
        int32_t Pages() const { return cols * rows; }
    };
    // The tiling an extent needs on paper of that printable size with that
    // margin; no pages when the extent is flat or needs more than 1000.
    static Plan PlanPages(const KeloCalls::Extent& e, float unit, float paperWidth, float paperHeight, float margin);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The printable millimetres of A4 on the current printer in the current
    // orientation.
    void PaperSize(float& width, float& height) const;
    Plan CurrentPlan(float unit) const;
    // The region of page n (from 1) in drawing units.
    static void TileRegion(const Plan& p, int32_t page, float& xMin, float& yMin, float& xMax, float& yMax);
    // Draws page n through the control on a painter of that resolution.
    bool DrawTile(QPainter& painter, int dpi, const Plan& p, int32_t page);
    void RenderShown();

    KeloCalls::Target* kelo_ = nullptr;
    float unit_ = 0;
    float margin_ = 5;
    bool landscape_ = false;
    QString printer_;
    Plan plan_;
    int32_t pages_ = 0, shown_ = 0;
    QImage picture_;
};

} // namespace ruzadu
