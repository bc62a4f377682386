/*
 * Previews the pages of a text control, one or two at a time, and prints them. The layout_ object
 * holds the state: page, zoom, scroll positions and the boxes of the pictures. A button or a click
 * changes layout_, then Relayout gives it the window and sheet sizes, Apply copies the result onto
 * the controls, and the repaint reaches DrawPage. Painting and printing share the control's print
 * zoom and print device, so each sets them before use, and the zoom found at the start is put back
 * on unload. ShowPreview is the way in, as it sets TextControl and resets layout_.
 */
#include "docedit/frmPrintPreview.h"

#include "docedit/EscapeCancels.h"

#include "docedit/LexorState.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

using forms::Kind;

// The strip holds the buttons and, under the close button, the page label.
constexpr int StripHeight = 780;
// The three bytes are equal, so this is the same grey whether read as RGB or BGR.
constexpr long AppWorkspace = 0xABABAB;

// The places of picMain, the two pages and the scroll bars are just starting values, which Apply
// replaces. btnClose and lblPage stand beside fraButtons, whose right edge is at 7800, not inside
// it.
const forms::ControlDef frmPrintPreviewControls[] = {
    {.kind = Kind::Frame, .name = "fraButtons", .rect = {0, 0, 7800, StripHeight}},
    {.kind = Kind::CommandButton, .name = "btnPrint", .container = "fraButtons", .rect = {60, 60, 1200, 400},
     .caption = "Εκτύπωση"},
    {.kind = Kind::CommandButton, .name = "btnNext", .container = "fraButtons", .rect = {1320, 60, 1200, 400},
     .caption = "Επόμενο"},
    {.kind = Kind::CommandButton, .name = "btnPrevious", .container = "fraButtons", .rect = {2580, 60, 1200, 400},
     .caption = "Πίσω"},
    {.kind = Kind::CommandButton, .name = "btnPages", .container = "fraButtons", .rect = {3840, 60, 1320, 400},
     .caption = "Δύο σελίδες"},
    {.kind = Kind::CommandButton, .name = "btnZoomIn", .container = "fraButtons", .rect = {5220, 60, 1200, 400},
     .caption = "Μεγέθυνση"},
    {.kind = Kind::CommandButton, .name = "btnZoomOut", .container = "fraButtons", .rect = {6480, 60, 1200, 400},
     .caption = "Σμίκρυνση"},
    {.kind = Kind::CommandButton, .name = "btnClose", .rect = {7860, 60, 1200, 400}, .caption = "Επιστροφή"},
    {.kind = Kind::Label, .name = "lblPage", .rect = {7860, 480, 2000, 240}},
    {.kind = Kind::PictureBox, .name = "picMain", .rect = {0, StripHeight, 9990, 5760}, .backColor = AppWorkspace},
    {.kind = Kind::PictureBox, .name = "picPage1", .container = "picMain", .rect = {100, 100, 4000, 5700},
     .backColor = 0xFFFFFF},
    {.kind = Kind::PictureBox, .name = "picPage2", .container = "picMain", .rect = {4200, 100, 4000, 5700},
     .visible = false, .backColor = 0xFFFFFF},
    {.kind = Kind::VScrollBar, .name = "scrollV", .rect = {9735, StripHeight, 255, 5760}, .visible = false},
    {.kind = Kind::HScrollBar, .name = "scrollH", .rect = {0, 6765, 9735, 255}, .visible = false},
    {.kind = Kind::CommonDialog, .name = "CommonDialog1"},
};

// The pointer over the pages: a magnifying glass, drawn here.
QPixmap Magnifier()
{
    // The transparent fill comes first because a new QPixmap has undefined contents. The lens is a
    // circle around (11, 11) with a plus sign through that centre, and the handle uses a thicker
    // pen.
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(2, 2, 18, 18));
    p.drawLine(QPointF(11, 7), QPointF(11, 15));
    p.drawLine(QPointF(7, 11), QPointF(15, 11));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    return icon;
}

// Rounds to the nearest twip, where a plain cast would cut: 100.6 gives 101, not 100.
int Twips(double v) { return int(std::lround(v)); }

void Place(QWidget* w, const lexor::PreviewBox& b)
{
    forms::MoveTwips(w, Twips(b.left), Twips(b.top), Twips(b.width), Twips(b.height));
}

// The range goes in before the value, so that the value is set against the new maximum and not the
// old one. A negative maximum, meaning nothing to scroll, becomes 0.
void Copy(forms::ScrollBar* s, const lexor::PreviewScroll& m)
{
    s->SetMax(std::max(m.max, 0));
    s->SetSmallChange(m.smallChange);
    s->SetLargeChange(m.largeChange);
    s->SetValue(m.value);
    s->SetEnabled(m.enabled);
    s->SetVisible(m.visible);
}

} // namespace

frmPrintPreview::frmPrintPreview(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Προεπισκόπιση σελίδας", .width = 9990, .height = 7020,
                                   .minButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmPrintPreviewControls);
    forms::Frame* strip = nullptr;
    Bind(strip, "fraButtons");
    strip->setFlat(true);
    strip->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    Bind(btnPrint, "btnPrint");
    Bind(btnNext, "btnNext");
    Bind(btnPrevious, "btnPrevious");
    Bind(btnPages, "btnPages");
    Bind(btnZoomIn, "btnZoomIn");
    Bind(btnZoomOut, "btnZoomOut");
    Bind(btnClose, "btnClose");
    Bind(lblPage, "lblPage");
    Bind(picMain, "picMain");
    Bind(picPage1, "picPage1");
    Bind(picPage2, "picPage2");
    Bind(scrollV, "scrollV");
    Bind(scrollH, "scrollH");
    Bind(CommonDialog1, "CommonDialog1");
    picMain->setFrameShape(QFrame::NoFrame);
    const QPixmap magnifier = Magnifier();
    for (forms::PictureBox* page : {picPage1, picPage2}) {
        page->setFrameShape(QFrame::NoFrame);
        page->SetMouseIcon(magnifier);
        page->SetMousePointer(99);
    }

    // A page of another section may have a sheet of another size.
    btnNext->Click = [this] {
        layout_.Next();
        Relayout();
    };
    btnPrevious->Click = [this] {
        layout_.Previous();
        Relayout();
    };
    // This and the zoom buttons call UpdateControls first, so that layout_ works with the current
    // page count; Relayout then shows the outcome.
    btnPages->Click = [this] {
        UpdateControls();
        layout_.TogglePages();
        Relayout();
    };
    btnZoomIn->Click = [this] {
        UpdateControls();
        layout_.SetZoomLevel(layout_.ZoomLevel + 1);
        Relayout();
    };
    btnZoomOut->Click = [this] {
        UpdateControls();
        layout_.SetZoomLevel(layout_.ZoomLevel - 1);
        Relayout();
    };
    btnClose->Click = [this] { Unload(); };
    btnPrint->Click = [this] { btnPrint_Click(); };
    // The second picture shows the page after the current one. On the last page that number lies
    // past the end, and DrawPage leaves the picture white.
    picPage1->Paint = [this] { DrawPage(picPage1, layout_.CurrentPage); };
    picPage2->Paint = [this] { DrawPage(picPage2, layout_.CurrentPage + 1); };
    // Makes a MouseUp handler for picture 1 or 2. The number is captured by value because the
    // handler outlives this call. Only button 1 counts, and a nonzero Shift, whichever key it
    // stands for, is passed on as true.
    const auto click = [this](int picture) {
        return [this, picture](int Button, int Shift, double X, double Y) {
            if (Button != 1) return;
            UpdateControls();
            layout_.ClickPage(picture, X, Y, Shift != 0);
            Relayout();
        };
    };
    picPage1->MouseUp = click(1);
    picPage2->MouseUp = click(2);
    // Apply sets the scroll bars itself; applying_ keeps a Change raised by that from coming back
    // in here. The value goes through layout_ and Apply without a new Layout, since neither window
    // nor sheet has changed.
    scrollH->Change = [this] {
        if (applying_) return;
        layout_.ScrollH(scrollH->Value());
        Apply();
        RefreshPages();
    };
    scrollV->Change = [this] {
        if (applying_) return;
        layout_.ScrollV(scrollV->Value());
        Apply();
        RefreshPages();
    };
}

// The caller keeps ownership of tx, which must stay alive while the form can still paint or
// unload.
void frmPrintPreview::ShowPreview(forms::TextEditor& tx)
{
    TextControl = &tx;
    // Has to be read before the first paint, because DrawPage overwrites the control's print zoom.
    savedZoom_ = tx.PrintZoom();
    // The state is reset before Load and laid out before the modal loop, so the window opens on
    // this document's first layout and not on an earlier one.
    layout_.Reset(tx.PageWidth(), tx.PageHeight(), tx.CurrentPages());
    Load();
    Relayout();
    forms::ShowModal(this);
}

// Fetches the page count again before the button states are worked out, as it may have changed
// since the last look.
void frmPrintPreview::UpdateControls()
{
    if (TextControl) layout_.PageCount = TextControl->CurrentPages();
    layout_.UpdateControls();
}

// Collects what layout_ needs to know from the window, the scroll bars and the sheet, and must do
// so before Layout, which works from these fields. The window size is turned from pixels into
// twips, the unit of StripHeight and the control table.
void frmPrintPreview::Relayout()
{
    layout_.windowWidth = width() * forms::TwipsPerPixel;
    layout_.windowHeight = height() * forms::TwipsPerPixel;
    layout_.stripHeight = StripHeight;
    layout_.scrollVWidth = scrollV->Width();
    layout_.scrollHHeight = scrollH->Height();
    // The pictures take the shape of the page shown first, which is that of
    // its section.
    if (TextControl) {
        // Asked anew each time, because turning a page can lead to a section with another sheet
        // size. Without a text control the previous size stays.
        const QSize sheet = TextControl->PageSizeOf(layout_.CurrentPage);
        layout_.SheetWidth = sheet.width();
        layout_.SheetHeight = sheet.height();
    }
    layout_.Layout();
    Apply();
    RefreshPages();
}

// Copies the state onto the controls.
void frmPrintPreview::Apply()
{
    // Raised until the last control is set. Without it, the Change of a scroll bar would feed a
    // half-copied state back into layout_.
    applying_ = true;
    btnNext->SetEnabled(layout_.nextEnabled);
    btnPrevious->SetEnabled(layout_.previousEnabled);
    btnPages->SetEnabled(layout_.pagesEnabled);
    btnPages->SetCaption(layout_.pagesCaption);
    btnZoomIn->SetEnabled(layout_.zoomInEnabled);
    btnZoomOut->SetEnabled(layout_.zoomOutEnabled);
    lblPage->SetCaption(layout_.pageLabel);
    Place(picMain, layout_.picMain);
    Place(picPage1, layout_.picPage1);
    Place(picPage2, layout_.picPage2);
    picPage2->SetVisible(layout_.picPage2.visible);
    forms::MoveTwips(scrollV, Twips(layout_.scrollVLeft), StripHeight, -1, Twips(layout_.scrollVHeight));
    forms::MoveTwips(scrollH, 0, Twips(layout_.scrollHTop), Twips(layout_.scrollHWidth), -1);
    Copy(scrollH, layout_.scrollH);
    Copy(scrollV, layout_.scrollV);
    applying_ = false;
}

// Asks for a repaint; the drawing happens later in the Paint handlers. The second picture is left
// out when just one page is shown.
void frmPrintPreview::RefreshPages()
{
    picPage1->update();
    if (layout_.TwoPages) picPage2->update();
}

void frmPrintPreview::DrawPage(forms::PictureBox* picture, int page)
{
    if (!TextControl) return;
    // Each page is drawn whole at its own size, into the picture's room.
    const QSize sheet = TextControl->PageSizeOf(page);
    // Both pictures are measured by the box of picPage1, while the sheet is that of the page being
    // drawn. A zoom of 0 or less means there is no room to draw.
    const int zoom = lexor::PreviewZoom(layout_.picPage1.width, layout_.picPage1.height, sheet.width(), sheet.height());
    if (zoom <= 0) return;
    // Set on each paint, since the other picture or a print job may have left its own zoom and
    // device in the control.
    TextControl->SetPrintZoom(zoom);
    TextControl->SetPrintDevice(picture->hDC());
    // A page past the last one draws nothing: the picture stays white.
    if (page <= TextControl->CurrentPages()) TextControl->PrintPage(page);
}

// Prints through the same text control that draws the preview, borrowing its zoom and device for
// the job.
void frmPrintPreview::btnPrint_Click()
{
    if (!TextControl) return;
    forms::TextEditor& tx = *TextControl;
    int first = 1;
    int last = tx.CurrentPages();
    CommonDialog1->Copies = 1;
    CommonDialog1->FromPage = 1;
    CommonDialog1->ToPage = last;
    CommonDialog1->Min = 1;
    CommonDialog1->Max = last;
    CommonDialog1->Flags = 0x100004;
    CommonDialog1->CancelError = true;
    try {
        if (!CommonDialog1->ShowPrinter()) return;
    } catch (const rt::Error&) {
        return;                            // cancelled (or the dialog failed): no job, no message
    }
    // The typed range counts only if the dialog came back with the page-number flag; otherwise the
    // job runs from 1 to the last page.
    if (CommonDialog1->Flags & forms::CommonDialog::cdlPDPageNums) {
        first = CommonDialog1->FromPage;
        last = CommonDialog1->ToPage;
    }
    // The preview has left its reduced screen zoom in the control, so the document's own zoom is
    // put back before printing.
    tx.SetPrintZoom(savedZoom_);
    // The job is complete or dropped: a failing step ends it, so that no
    // part of the document reaches the spooler, and the user is told why.
    print::Printer printer;
    printer.SetDeviceName(CommonDialog1->PrinterName);
    printer.SetDocName(windowTitle());
    // Walks up from the text control to the nearest form and names the job after its caption. The
    // preview's own title remains if there is none.
    for (QWidget* w = tx.parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<forms::Form*>(w)) {
            printer.SetDocName(form->Caption());
            break;
        }
    try {
        // Goes before the first page, while TellPdfWritten comes after EndDoc; a job that throws
        // jumps past that message.
        print::ForgetPdfWritten();
        bool firstSheet = true;
        // Copies are the outer loop, so they come out collated: two copies of pages 2 to 3 print
        // as 2, 3, 2, 3.
        for (int copy = 1; copy <= CommonDialog1->Copies; ++copy)
            for (int p = first; p <= last; ++p) {
                // Each page on a sheet of its own size, as the document's
                // print gives it, not cut to the printer's usual sheet.
                printer.SetSheetSize(QSizeF(tx.PageSizeOf(p)));
                // The first sheet needs no page break, so those four sheets take three NewPage
                // calls. The sheet size is set before the break, so that the new sheet already has
                // it.
                if (!firstSheet) printer.NewPage();
                firstSheet = false;
                printer.Print();
                tx.SetPrintDevice(printer.hDC());
                tx.PrintPage(p);
            }
        // The control lets go of the printer's device before the job is ended, here and in the
        // failure path, so that it does not keep a handle to a finished job.
        tx.SetPrintDevice(0);
        printer.EndDoc();
        print::TellPdfWritten(lexor::Title);
    } catch (const rt::Error& e) {
        tx.SetPrintDevice(0);
        printer.KillDoc();
        forms::MsgBox(QStringLiteral("Η εκτύπωση δεν έγινε: %1").arg(rt::GreekDescription(e)),
                      forms::vbOKOnly | forms::vbExclamation, lexor::Title);
    }
    // Each repaint sets the zoom and device of its picture again, which takes the control back
    // from printing to the preview.
    RefreshPages();
}

// Puts back the print zoom that the control had before the preview. Cancel is left untouched, so
// closing goes ahead.
void frmPrintPreview::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (TextControl) TextControl->SetPrintZoom(savedZoom_);
}

void frmPrintPreview::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    // A resize can arrive while the window is still being built; until scrollV is bound there is
    // nothing to lay out.
    if (scrollV) Relayout();
}

// Escape acts through btnClose, so it takes the same way out as the button; other keys go to the
// form.
void frmPrintPreview::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, btnClose)) forms::Form::keyPressEvent(e);
}
