#pragma once
// The sheet print of the job's snapshots: nine A4 pages, page 1 the
// installation drawing (below 15.05 cm), pages 2 to 9 the ground floor and
// the seven apartments, each placed and sized by the print-position
// corrections and, on millimetre paper, drawn over the paper's picture.
// The layout (SnapshotSheetLayout) needs no window; the print window
// sx_Ektypvsh_dhlvshs measures the snapshots into the correction dialog,
// shows it, and lays its print-layout control out with it.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MenuItem.h"
#include <QImage>
#include <QString>

namespace print {
class Layout;
class LayoutControl;
}

namespace ruzadu {

class sx_dioruosh_ektypvshs;

class SnapshotSheetLayout {
public:
    // What the correction dialog answered for one row (0 the installation
    // drawing, 1 the ground floor, 2..8 the apartments): the offsets in
    // centimetres, the fixed size texts in millimetres, the zoom correction.
    struct Row {
        float x = 0, y = 0;
        QString width, height;
        float zoom = 0;
    };
    struct Choices {
        Row rows[9];
        bool fixedSize = false;            // dEdit1(1)
        bool zoomOn = false;               // dEdit1(2)
        bool millimetre = false;           // Check1(0)
    };

    explicit SnapshotSheetLayout(print::Layout& layout) : Tg(&layout) {}

    print::Layout* Tg;
    // The floor plans are drawn over millimetre paper; cleared before the
    // installation drawing.
    bool MillimetrePaper = false;
    bool FixedSize = false, ZoomOn = false;
    // The size text of the last sheet drawn ("120mm", "200%"), empty when
    // its snapshot was missing.
    QString LastWidth, LastHeight;

    // Orientation portrait, margins 1 cm, paper A4.
    void PreparePage();
    // The whole document from the snapshots `<job>_1.wmf` .. `_9.wmf` of
    // `folder`, with `paper` the millimetre paper's picture (a null image
    // leaves the pages without background).
    void LayOut(const QString& folder, const QString& job, const Choices& c, const QImage& paper);
    // One sheet: the snapshot on a new page (over page code ÷ 10 on
    // millimetre paper), shifted by X, Y, at its fixed size or fitted and
    // zoomed by C. Code 10 is the installation drawing.
    void PrintSnapshotSheet(const QString& path, float X, float Y, const QString& width, const QString& height,
                            float C, int pageCode);
    // The percentage a fitted snapshot is drawn at, as text with "%": no
    // free room, or a picture without size, draws it at 100%.
    static QString FittedSize(double freeWidth, double freeHeight, double width, double height, bool zoomOn,
                              float zoom);
    static QString SnapshotPath(const QString& folder, const QString& job, int n);
};

// The print window: the print-layout control under the menus "Εκτυπώσεις"
// and "Πήγαινε στη σελίδα . . ". Its load makes the whole document; the
// opener shows it modally and unloads it when "Επιστροφή" hides it.
class sx_Ektypvsh_dhlvshs : public forms::Form {
public:
    explicit sx_Ektypvsh_dhlvshs(QWidget* parent = nullptr);
    ~sx_Ektypvsh_dhlvshs() override;

    print::LayoutControl* Tg = nullptr;
    forms::ControlArray<forms::MenuItem> ektypvshs;   // 1, 2, 4, 6, 10
    forms::ControlArray<forms::MenuItem> sel;         // 10 .. 90
    forms::ControlArray<forms::Balloon> bal1;
    QString Tag;
    SnapshotSheetLayout Sheets;
    // The correction dialog while the load reads it.
    sx_dioruosh_ektypvshs* Dialog() const { return dialog_; }

    void PreparePage() { Sheets.PreparePage(); }
    void PrepareWindow();
    void PrintSnapshotSheet(const QString& path, float X, float Y, const QString& width, const QString& height,
                            float C, int pageCode)
    {
        Sheets.PrintSnapshotSheet(path, X, Y, width, height, C, pageCode);
    }
    // The title names the printer, or warns there is none; choosing and
    // printing need one.
    void RefreshCaption();
    void ektypvshs_Click(int Index);
    void sel_Click(int Index);
    // 0 the next page, 1 the previous one; nothing calls it.
    void StepPreviewPage(int16_t direction);
    void Form_Activate() override;
    void Form_Resize();

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    sx_dioruosh_ektypvshs* dialog_ = nullptr;
};

} // namespace ruzadu
