/*
 * Lays the job's snapshots out as a nine-page document and shows it in a window with a preview and
 * print commands. Form_Load drives the work: it measures the snapshots into the correction dialog,
 * waits for the answers, copies them into Choices and passes them to SnapshotSheetLayout::LayOut.
 * The layout and the window share one print control, so page settings and the cursor position
 * carry over from call to call and their order matters. Pages 2 to 9 are laid out first and page 1
 * is drawn over at the end.
 */
#include "editor/sx_Ektypvsh_dhlvshs.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/sx_dioruosh_ektypvshs.h"
#include "platform/forms/SpinEdit.h"
#include "platform/print/LayoutControl.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/officialforms/SketchSheets.h"
#include <QDir>
#include <QEvent>
#include <QMenuBar>

namespace ruzadu {

namespace {

// A page opened for drawing over is closed on every way out of a sheet.
struct SheetOverlayCloser {
    // Null means no overlay was opened, so there is none to end.
    print::Layout* layout;
    ~SheetOverlayCloser()
    {
        if (layout) layout->EndOverlay();
    }
};

// The twips a percentage text of a picture's own size gives.
double SheetPercentOf(const QString& text, double own)
{
    QString number = text;
    number.chop(1);
    return own * number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() / 100.0;
}

} // namespace

QString SnapshotSheetLayout::SnapshotPath(const QString& folder, const QString& job, int n)
{
    // A snapshot brought back from elsewhere may carry another letter case.
    return win32::FindNoCase(folder, job + QStringLiteral("_%1.wmf").arg(n));
}

// The result is text because it is both recorded in LastWidth and LastHeight and read back by
// SheetPercentOf, so the size drawn is the size recorded.
QString SnapshotSheetLayout::FittedSize(double freeWidth, double freeHeight, double width, double height,
                                        bool zoomOn, float zoom)
{
    if (freeWidth <= 0 || freeHeight <= 0 || width <= 0 || height <= 0) return QStringLiteral("100%");
    return rt::SingleText(SketchSheets::FitPercent(freeWidth, freeHeight, width, height, zoomOn, zoom)) +
           QLatin1Char('%');
}

void SnapshotSheetLayout::PreparePage()
{
    Tg->SetOrientation(0);
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginRight("1cm");
    Tg->SetMarginTop("1cm");
    Tg->SetPaperSize(9);
}

// On millimetre paper the eight background pages are finished first and each floor plan is then
// drawn over its page; otherwise the sheets make pages 2 to 9 themselves while the document is
// still open. Page 1 is left by StartDoc and filled last in both cases.
void SnapshotSheetLayout::LayOut(const QString& folder, const QString& job, const Choices& c, const QImage& paper)
{
    FixedSize = c.fixedSize;
    ZoomOn = c.zoomOn;
    PreparePage();
    Tg->StartDoc();
    MillimetrePaper = c.millimetre;
    if (MillimetrePaper) {
        // Pages 2 to 9 carry the paper whether or not their snapshot exists;
        // a missing picture leaves them plain.
        for (int p = 0; p < 8; ++p) {
            Tg->NewPage();
            // 11904 by 16836 twips is about 210 by 297 mm, a whole A4 sheet, so the paper covers
            // the page and not just the area inside the margins.
            if (!paper.isNull()) Tg->DrawPicture(paper, "-0.3cm", "-0.5cm", 11904, 16836, 10, false);
        }
        Tg->EndDoc();
    }
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginBottom("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("0cm");
    for (int p = 2; p <= 9; ++p) {
        // Rows count from 0 and pages from 1: page 3 takes rows[2] and page code 30.
        const Row& r = c.rows[p - 1];
        PrintSnapshotSheet(SnapshotPath(folder, job, p), r.x, r.y, r.width, r.height, r.zoom, 10 * p);
    }
    // With millimetre paper the document was already ended after the background pages.
    if (!MillimetrePaper) Tg->EndDoc();
    // Must be cleared before the last sheet: page 1's overlay is opened here, and with the flag
    // still set PrintSnapshotSheet would open another one itself.
    MillimetrePaper = false;
    Tg->StartOverlay(1);
    SheetOverlayCloser close{Tg};
    Tg->SetCurrentY("15cm");
    const Row& r = c.rows[0];
    PrintSnapshotSheet(SnapshotPath(folder, job, 1), r.x, r.y, r.width, r.height, r.zoom, 10);
}

// The offsets become positions by a scale that depends on the sheet. X = 2, Y = 2 puts a floor
// plan at 964 and 813, while the installation drawing gets 1290 and 560, the latter counted from
// 15.05 cm down.
void SnapshotSheetLayout::PrintSnapshotSheet(const QString& path, float X, float Y, const QString& width,
                                             const QString& height, float C, int pageCode)
{
    const bool installation = pageCode == 10;
    const double x = installation ? double(X * 645.0f) : double(X * 282.0f + 400.0f);
    const double y = installation ? double(Y * 280.0f) : double(Y * 306.5f + 200.0f);
    LastWidth.clear();
    LastHeight.clear();
    Tg->NewPage();
    // Starts empty and is armed once the overlay is open, so the early return for a missing
    // snapshot closes the page as well.
    SheetOverlayCloser close{nullptr};
    if (MillimetrePaper) {
        Tg->StartOverlay(pageCode / 10);
        close.layout = Tg;
    }
    SketchSheets::Snapshot s;
    // A missing snapshot, or one that is no picture, leaves its page empty;
    // over the millimetre paper the paper shows around the drawing's lines.
    if (!SketchSheets::LoadSnapshot(path, s, MillimetrePaper)) return;
    // The free room has to be measured before the cursor moves: after SetCurrentY(y) the height
    // would lose y twice. 720 and 1000 are kept free at the right and at the bottom.
    const double freeWidth = Tg->PageWidth() - x - 720;
    const double freeHeight = Tg->PageHeight() - Tg->CurrentY() - y - 1000;
    if (installation) {
        // Setting the place in centimetres and reading it back gives it in the control's own unit,
        // to which y can be added.
        Tg->SetCurrentY("15.05cm");
        Tg->SetCurrentY(Tg->CurrentY() + y);
    } else {
        Tg->SetCurrentY(y);
    }
    Tg->SetCurrentX(x);
    const double left = Tg->CurrentX(), top = Tg->CurrentY();
    // A fixed size takes the dialog's texts as they are, "120" becoming "120mm"; the snapshot's
    // own size and the zoom C play no part.
    if (FixedSize) {
        LastWidth = width + QStringLiteral("mm");
        LastHeight = height + QStringLiteral("mm");
        Tg->DrawPicture(s.picture, left, top, LastWidth, LastHeight);
        return;
    }
    // One percentage serves both sides, so the picture keeps its proportions: at 50% a snapshot of
    // 4000 by 3000 is drawn 2000 by 1500.
    LastWidth = LastHeight = FittedSize(freeWidth, freeHeight, s.width, s.height, ZoomOn, C);
    Tg->DrawPicture(s.picture, left, top, SheetPercentOf(LastWidth, s.width), SheetPercentOf(LastHeight, s.height));
}

namespace {

using forms::Kind;

const forms::FormDef sx_Ektypvsh_dhlvshsWindow = {.caption = "Form1", .width = 14685, .height = 10185,
                                                  .showInTaskbar = false};

// The indexes are used by the handlers: ektypvshs_Click switches on them and sel_Click divides by
// 10 to get the page, so they must change together with that code.
const forms::ControlDef sx_Ektypvsh_dhlvshsControls[] = {
    {.kind = Kind::Menu, .name = "ektypvs", .index = 1, .caption = "Εκτυπώσεις"},
    {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 1, .container = "ektypvs(1)", .caption = "Επιλογή εκτυπωτή"},
    {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 2, .container = "ektypvs(1)", .caption = "Εκτύπωση",
     .shortcut = "Ctrl+P"},
    {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 4, .container = "ektypvs(1)", .caption = "Εκτύπωση τρέχουσας"},
    {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 6, .container = "ektypvs(1)", .caption = "Εκτύπωση στον ακίδος",
     .shortcut = "Ctrl+A"},
    {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 10, .container = "ektypvs(1)", .caption = "Επιστροφή",
     .shortcut = "Ctrl+E"},
    {.kind = Kind::Menu, .name = "se", .index = 10, .caption = "Πήγαινε στη σελίδα . . "},
    {.kind = Kind::MenuItem, .name = "sel", .index = 10, .container = "se(10)", .caption = "1"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 20, .container = "se(10)", .caption = "2"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 30, .container = "se(10)", .caption = "3"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 40, .container = "se(10)", .caption = "4"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 50, .container = "se(10)", .caption = "5"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 60, .container = "se(10)", .caption = "6"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 70, .container = "se(10)", .caption = "7"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 80, .container = "se(10)", .caption = "8"},
    {.kind = Kind::MenuItem, .name = "sel", .index = 90, .container = "se(10)", .caption = "9"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

const char* const SheetNoPrinter = " Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)";

// A box's text as the print reads it: its number in single precision, 0
// for a text that is no number.
float SheetNumber(const QString& text) { return rt::IsNumeric(text) ? float(rt::CDbl(text)) : 0.0f; }

} // namespace

// Sheets is built from *Tg, so Tg must stay declared before Sheets in the class; members are
// initialised in declaration order, whatever order is written here.
sx_Ektypvsh_dhlvshs::sx_Ektypvsh_dhlvshs(QWidget* parent)
    : forms::Form(parent), Tg(new print::LayoutControl(this)), Sheets(*Tg)
{
    Build(sx_Ektypvsh_dhlvshsWindow, sx_Ektypvsh_dhlvshsControls);
    Bind(ektypvshs, "ektypvshs");
    Bind(sel, "sel");
    Bind(bal1, "bal1");
    // The control was made before the window's table, which its layout
    // needs from the start; it lies below the menu bar like the table's.
    Tg->setObjectName(QStringLiteral("Tg"));
    Tg->raise();
    const int menu = MenuBar() ? MenuBar()->height() * forms::TwipsPerPixel : 0;
    Tg->Move(100, 100 + menu, 14685 - 300, 10185 - 900);
    ektypvshs.OnClick([this](int Index) { ektypvshs_Click(Index); });
    sel.OnClick([this](int Index) { sel_Click(Index); });
}

// Form_Load normally frees the dialog and clears the pointer; this covers a load that an exception
// cut short, as the dialog has no parent to delete it.
sx_Ektypvsh_dhlvshs::~sx_Ektypvsh_dhlvshs() { delete dialog_; }

void sx_Ektypvsh_dhlvshs::PrepareWindow()
{
    unsetCursor();
    Tg->SetPaperSize(9);
    Tg->SetZoom(100);
    ektypvshs[6]->SetVisible(false);
}

void sx_Ektypvsh_dhlvshs::Form_Load()
{
    Procs::CenterForm(this);
    PreparePage();
    PrepareWindow();
    const RuzaduState& s = State();
    const QString folder = win32::AppPath();
    dialog_ = new sx_dioruosh_ektypvshs();
    // Set before Load, so a page name given during the dialog's load already reaches the menu.
    dialog_->NamePageEntry = [this](int entry, const QString& caption) { sel[entry]->SetCaption(caption); };
    dialog_->Load();
    // The measured sizes, whole millimetres; a missing snapshot keeps "0".
    for (int p = 1; p <= 9; ++p) {
        SketchSheets::Snapshot shot;
        if (!SketchSheets::LoadSnapshot(SnapshotSheetLayout::SnapshotPath(folder, s.JobName, p), shot)) continue;
        // Labels go in pairs, width then height: page 3 fills Label2(4) and Label2(5). A width of
        // 5651 shows as 100.
        dialog_->Label2[2 * (p - 1)]->SetCaption(rt::Format(shot.width / 56.51, QStringLiteral("###,##0")));
        dialog_->Label2[2 * (p - 1) + 1]->SetCaption(rt::Format(shot.height / 56.51, QStringLiteral("###,##0")));
    }
    // Blocks until the dialog is answered; its boxes are read below while it still exists, which
    // is why it is deleted only after the layout.
    dialog_->ShowModal();
    SnapshotSheetLayout::Choices c;
    c.millimetre = dialog_->Check1[0]->Value() != 0;
    c.fixedSize = dialog_->dEdit1[1]->Value() == 1;
    c.zoomOn = dialog_->dEdit1[2]->Value() == 1;
    for (int r = 0; r < 9; ++r) {
        SnapshotSheetLayout::Row& row = c.rows[r];
        row.x = SheetNumber(dialog_->Text1[2 * r]->Text());
        row.y = SheetNumber(dialog_->Text1[2 * r + 1]->Text());
        row.width = dialog_->Text2[2 * r]->Text();
        row.height = dialog_->Text2[2 * r + 1]->Text();
        // The zoom boxes have another order than the rows: the installation drawing's is the last,
        // 8, and row 3 reads Text3(2), while its offsets come from Text1(6) and Text1(7).
        row.zoom = SheetNumber(dialog_->Text3[r == 0 ? 8 : r - 1]->Text());
    }
    // Without the millimetre paper's picture the floor plans print plain.
    QImage paper;
    const QString paperFile = win32::FindNoCase(folder, QStringLiteral("milimetre16.bmp"));
    if (c.millimetre && win32::FileExists(paperFile)) paper.load(paperFile);
    Sheets.LayOut(folder, s.JobName, c, paper);
    for (int p = 1; p <= 9; ++p)
        if (win32::FileExists(SnapshotSheetLayout::SnapshotPath(folder, s.JobName, p))) sel[10 * p]->SetVisible(true);
    delete dialog_;
    // Cleared so that the destructor does not delete the dialog a second time and Dialog() returns
    // null again.
    dialog_ = nullptr;
    Tg->SetPreviewPage(1);
}

// Asked anew at each activation and resize, so the title and the two menu entries follow a printer
// that was added, removed or changed in the meantime.
void sx_Ektypvsh_dhlvshs::RefreshCaption()
{
    const bool printer = Tg->PrintersPresent() != 0;
    SetCaption(printer ? Tag + QStringLiteral("  στον  ") + Tg->Device() : Tag + QString::fromUtf8(SheetNoPrinter));
    ektypvshs[1]->SetEnabled(printer);
    ektypvshs[2]->SetEnabled(printer);
}

void sx_Ektypvsh_dhlvshs::Form_Activate()
{
    Procs::CenterForm(this);
    if (isMaximized() || isMinimized()) showNormal();
    RefreshCaption();
}

void sx_Ektypvsh_dhlvshs::Form_Resize()
{
    const int width = Width() - 300, height = Height() - 900;
    // A window smaller than the borders would give the control a negative size, so it then keeps
    // its last one. The borders of 300 and 900 match the constructor's.
    if (width >= 0 && height >= 0) {
        const int menu = MenuBar() ? MenuBar()->height() * forms::TwipsPerPixel : 0;
        Tg->Move(100, 100 + menu, width, height);
    }
    RefreshCaption();
}

bool sx_Ektypvsh_dhlvshs::event(QEvent* e)
{
    const bool done = forms::Form::event(e);
    // Activation can arrive before the form is loaded; Form_Activate waits for IsLoaded.
    if (e->type() == QEvent::WindowActivate && IsLoaded())
        forms::Dispatch("Form_Activate", [this] { Form_Activate(); });
    return done;
}

void sx_Ektypvsh_dhlvshs::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    if (Tg) forms::Dispatch("Form_Resize", [this] { Form_Resize(); });
}

// The hourglass drops a second click while a print or the printer dialog is still running. Entry
// 10 only hides the window, which lets the opener's ShowModal return.
void sx_Ektypvsh_dhlvshs::ektypvshs_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    try {
        switch (Index) {
        case 1:
            Tg->PrintDialog(0);
            SetCaption(QStringLiteral("  στον  ") + Tg->Device());
            break;
        case 2: Tg->PrintDoc(11); break;
        case 4: Tg->PrintDoc(8); break;
        case 10: Hide(); break;
        default: break;
        }
    } catch (const rt::Error& e) {
        // A print that fails is told, never taken as done.
        forms::MsgBox(rt::GreekDescription(e), forms::vbExclamation);
    }
}

void sx_Ektypvsh_dhlvshs::sel_Click(int Index) { Tg->SetPreviewPage(Index / 10); }

// Stops at both ends without wrapping: on the last page direction 0 does nothing, and on page 1
// direction 1 does nothing.
void sx_Ektypvsh_dhlvshs::StepPreviewPage(int16_t direction)
{
    const int shown = Tg->PreviewPage();
    if (direction == 0 && shown < Tg->PageCount()) Tg->SetPreviewPage(shown + 1);
    else if (direction == 1 && shown >= 2) Tg->SetPreviewPage(shown - 1);
}

// The sheet print after the save of "Εκτύπωση": the print window modally,
// then the screen's pixel widths and the first view again.
void SX_kentrikh::SheetPrint()
{
    {
        // Load already runs the correction dialog and lays out the document, so ShowModal opens on
        // finished pages. The inner block destroys the window before the drawing's properties are
        // set again.
        sx_Ektypvsh_dhlvshs print;
        print.Load();
        print.ShowModal();
        print.Unload();
    }
    KeloCalls::Target& k = *Kelo;
    KeloCalls::SetKeloProperty(k, PixelWidth_MM_p, State().ScreenPixelWidth);
    KeloCalls::SetKeloProperty(k, ShowRealPixelWidth_p, false);
    float zero = 0, zero2 = 0;
    // Both axes get the same zoom, the value in Spin1(0), with the view's origin at 0, 0.
    float z = float(Spin1[0]->Value()), z2 = z;
    KeloCalls::SetBoundsZoom(k, zero, zero2, z, z2);
}

} // namespace ruzadu
