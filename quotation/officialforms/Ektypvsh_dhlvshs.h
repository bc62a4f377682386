#pragma once
// The print of the installer's declaration. Its load measures the drawing
// editor's snapshots of the job, shows the print-position correction dialog
// and lays out, by its answer, the declaration (the two form pages and the
// sketch pages 3 to 10, the panel's single-line diagram over page 1 when
// asked), a test print of two calibration corners, or nothing.
#include "quotation/officialforms/OfficialFormWindow.h"
#include "quotation/officialforms/SketchSheets.h"

class PR_Dhlvsh;
class Pr_dioruosh_ektypvshs;

class Ektypvsh_dhlvshs : public OfficialFormWindow {
    Q_OBJECT
public:
    explicit Ektypvsh_dhlvshs(PR_Dhlvsh* declaration, QWidget* parent = nullptr);
    ~Ektypvsh_dhlvshs() override;

    // The page menu se(10) and its entries sel(10) to sel(100).
    forms::Menu* se = nullptr;
    forms::ControlArray<forms::MenuItem> sel;
    // What the correction dialog answered ("kanoniko", "dokimh", "out").
    QString Answer;
    // Shifts of pre-printed paper, twips, added to the positions of page 1
    // and page 2; 0 on white paper.
    float FrontShiftX = 0, FrontShiftY = 0, BackShiftX = 0, BackShiftY = 0;
    // The sketch pages are drawn over millimetre paper.
    bool MillimetrePaper = false;

    // The correction dialog while the run reads it; after a test print it
    // stays loaded (hidden) for the next print of the declaration.
    Pr_dioruosh_ektypvshs* Dialog() const { return dialog_; }

    // An entry shows the page of its index / 10.
    void sel_Click(int Index);
    // A cancelled print hides the window at once.
    void Form_Activate() override;

    // A drawing editor's snapshot and its measure and fit, shared with the
    // drawing editor's own sheet print.
    using Snapshot = SketchSheets::Snapshot;
    static bool LoadSnapshot(const QString& path, Snapshot& out, bool clear = false)
    {
        return SketchSheets::LoadSnapshot(path, out, clear);
    }
    static float FitPercent(double freeWidth, double freeHeight, double width, double height, bool zoomOn,
                            float zoom)
    {
        return SketchSheets::FitPercent(freeWidth, freeHeight, width, height, zoomOn, zoom);
    }
    // The licence line of the front page: "speciality - category", or for
    // two licences ("A / B") each label's first parts, then " / ", then
    // their second parts.
    static QString LicenceLine(const QString& speciality, const QString& category);
    // The shift of a pre-printed page from its box's text (millimetres; the
    // default when it is no number): value × 57, less `less`, plus `plus`.
    static float ShiftOf(const QString& box, float fallback, float less, float plus = 0);

    // One sketch page: the snapshot on its own new page (over its
    // millimetre sheet, page code / 10 + 1, on millimetre paper), shifted,
    // at its fixed size or fitted and zoomed. Code 10 is the panel's diagram.
    void DrawSketchPage(const QString& path, float shiftX, float shiftY, const QString& fixedWidth,
                        const QString& fixedHeight, float zoom, int pageCode);

protected:
    void Form_Load() override;

private:
    void MeasureSnapshots(const QString& job);
    void TestPrint();
    void PrintDeclaration(const QString& job, const QString& installer);
    void FrontPage(const QString& installer);
    void BackPage();
    // A value right-justified in a field of `width` characters of the
    // monospaced font; a longer value prints whole, ending where the field
    // ends.
    void PlaceInField(const QString& text, print::Length x, print::Length y, int width);
    // A value of a page at its position, shifted.
    void PlaceShifted(const QString& text, print::Length x, print::Length y, float dx, float dy);
    QString SnapshotPath(const QString& job, int n) const;
    void ReleaseDialog();

    PR_Dhlvsh* declaration_;
    Pr_dioruosh_ektypvshs* dialog_ = nullptr;
};
