/*
 * Shows one page of the laid-out document in a scroll area and prints ranges of its pages. The
 * widget on view keeps no page itself: at each paint it asks the control for the page number, the
 * zoom and the pages, so a change to one of them shows only after a repaint. The dialogs and the
 * direct print actions meet in one sending routine, which uses the printer name the control holds.
 */
#include "platform/print/LayoutControl.h"
#include "platform/print/PagePainter.h"
#include "platform/print/Printers.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include <QInputDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace print {

namespace {

// The page on view, drawn at the control's zoom on white paper.
class PageView : public QWidget {
public:
    PageView(LayoutControl* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int n = owner_->PreviewPage();
        // With number 0 or a number past the last page, the paper stays blank and the page vector
        // is not indexed.
        if (n < 1 || n > owner_->PageCount()) return;
        p.setRenderHint(QPainter::Antialiasing);
        // Pixels per twip: at zoom 50 on a 96 dpi screen this is 0.5 * 96 / 1440 = 0.0333, so an
        // A4 width of 11906 twips covers about 397 pixels.
        const double scale = owner_->Zoom() / 100.0 * logicalDpiX() / 1440.0;
        p.scale(scale, scale * logicalDpiY() / logicalDpiX());
        PaintPage(p, owner_->Pages()[size_t(n - 1)], true);
    }
private:
    LayoutControl* owner_;
};

} // namespace

LayoutControl::LayoutControl(QWidget* parent)
    : forms::ControlOf<QScrollArea>(parent)
{
    // The view must exist before Refresh() below, which resizes it. The scroll area owns it from
    // setWidget() on.
    view_ = new PageView(this, this);
    setWidget(view_);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    device_ = DefaultPrinter();
    Refresh();
}

void LayoutControl::DocumentChanged()
{
    previewPage_ = PageCount() > 0 ? 1 : 0;
    Refresh();
}

void LayoutControl::Refresh()
{
    const double scale = Zoom() / 100.0 / 1440.0;
    // The first page gives the size of the whole view; with no pages the layout's own sheet size
    // is taken.
    const double w = PageCount() > 0 ? Pages().front().width : PageWidth();
    const double h = PageCount() > 0 ? Pages().front().height : PageHeight();
    view_->resize(int(w * scale * view_->logicalDpiX()), int(h * scale * view_->logicalDpiY()));
    view_->update();
}

void LayoutControl::SetPreviewPage(int page)
{
    // Page Up on the first page and Page Down on the last end here, so the keys need no check of
    // their own.
    if (page < 1 || page > PageCount()) return;
    // Another page is read from its top: kept where the page before was
    // scrolled to, it would open at its foot and its first lines pass unseen.
    if (page != previewPage_) verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    previewPage_ = page;
    view_->update();
}

void LayoutControl::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_PageDown) SetPreviewPage(previewPage_ + 1);
    else if (e->key() == Qt::Key_PageUp) SetPreviewPage(previewPage_ - 1);
    else QScrollArea::keyPressEvent(e);
}

int LayoutControl::PrintersPresent() const { return int(Printers().size()); }

void LayoutControl::SetDevice(const QString& printer)
{
    // The check comes before the assignment, so a refused name leaves the old printer in place.
    if (!Printers().contains(printer)) throw rt::Error(482, QStringLiteral("Printer error: no printer \"%1\"").arg(printer));
    device_ = printer;
}

void LayoutControl::PrintDialog(int kind)
{
    // The printer kept may be gone from the list by now; the default takes its place before either
    // dialog shows it.
    if (!Printers().contains(device_)) device_ = DefaultPrinter();
    if (kind == 0) {
        QString chosen;
        if (forms::Script::Active()) {
            chosen = forms::InputBox(Printers().join(QLatin1Char('\n')), QString(), device_);
        } else {
            bool ok = false;
            const QStringList names = Printers();
            chosen = QInputDialog::getItem(window(), forms::ProgramTitle(), QString(), names,
                                           std::max(0, int(names.indexOf(device_))), false, &ok);
            if (!ok) chosen.clear();
        }
        // A typed name that is not in the list is dropped without an error, unlike in SetDevice().
        if (!chosen.isEmpty() && Printers().contains(chosen)) device_ = chosen;
        return;
    }
    if (kind == 2) {
        if (PageCount() == 0) return;
        const QString question = QStringLiteral("%1 → %2 (1 - %3)").arg(PrintTitle(), device_).arg(PageCount());
        if (forms::MsgBox(question, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        Send(1, PageCount());
        return;
    }
    throw rt::Error(380, QStringLiteral("Unknown printer dialog %1").arg(kind));
}

void LayoutControl::PrintDoc(int action)
{
    if (action == 8) {
        if (previewPage_ > 0) Send(previewPage_, previewPage_);
        return;
    }
    if (action == 11) {
        Send(1, PageCount());
        return;
    }
    throw rt::Error(380, QStringLiteral("Unknown print action %1").arg(action));
}

// A document without a name of its own is printed under its window's
// caption (the PDF printer names its file after it); the user is told where
// a PDF went.
QString LayoutControl::PrintTitle() const
{
    return DocName().isEmpty() ? window()->windowTitle() : DocName();
}

void LayoutControl::Send(int from, int to)
{
    ForgetPdfWritten();
    // If this throws, the call after it is not reached and no PDF is reported.
    PrintPages(Pages(), device_, PrintTitle(), from, to);
    TellPdfWritten();
}

} // namespace print
