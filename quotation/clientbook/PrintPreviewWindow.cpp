/*
 * Builds a print preview form around one print-layout control, with a menu for choosing a printer,
 * printing, RTF output and going back. A PrintWindowKind settles what differs between previews:
 * the RTF entry, the frame, the control's name and place, the page footer and the way of printing.
 * Construction must finish first, since the set-up methods, the window events and the menu handler
 * all work on the Tg and the bound menu entries it makes.
 */
#include "quotation/clientbook/PrintPreviewWindow.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Procs.h"
#include "platform/runtime/Runtime.h"
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <vector>

using forms::ControlDef;
using forms::Kind;

namespace {

// Appended directly to Tag, so the leading blank is what separates the two. It holds Greek in
// UTF-8 and has to be converted with fromUtf8.
const char* const kNoPrinter = " Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)";

} // namespace

PrintPreviewWindow::PrintPreviewWindow(const PrintWindowKind& kind, QWidget* parent)
    : forms::Form(parent), kind_(kind)
{
    const forms::FormDef window = {.caption = "Form1", .width = 14685, .height = 10200,
                                   .showInTaskbar = false};
    std::vector<ControlDef> controls = {
        {.kind = Kind::Menu, .name = "ektypvs", .index = 1, .caption = "Εκτυπώσεις"},
        {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 1, .container = "ektypvs(1)", .caption = "Επιλογή εκτυπωτή"},
        {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 2, .container = "ektypvs(1)", .caption = "Εκτύπωση",
         .shortcut = "Ctrl+P"},
        {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 4, .container = "ektypvs(1)", .caption = "Εκτύπωση τρέχουσας"},
        {.kind = Kind::MenuItem, .name = "ektypvshs", .index = 6, .container = "ektypvs(1)", .caption = "Εκτύπωση στον ακίδος",
         .shortcut = "Ctrl+A"},
    };
    // The optional entry is added here, between 6 and 10, so that the return entry stays last in
    // the menu.
    if (kind.rtfEntry)
        controls.push_back({.kind = Kind::MenuItem, .name = "ektypvshs", .index = 7, .container = "ektypvs(1)",
                            .caption = "Εκτύπωση σε RTF (αρχείο)"});
    controls.push_back({.kind = Kind::MenuItem, .name = "ektypvshs", .index = 10, .container = "ektypvs(1)",
                        .caption = "Επιστροφή", .shortcut = "Ctrl+E"});
    controls.push_back({.kind = Kind::Balloon, .name = "bal1", .index = 0});
    controls.push_back({.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = kind.frameRect, .caption = "Frame1",
                        .visible = false});
    controls.push_back({.kind = Kind::Line, .name = "Line1", .rect = {0, 0, 16200, 0}});
    Build(window, controls);
    Bind(ektypvshs, "ektypvshs");
    Bind(bal1, "bal1");
    Bind(Frame1, "Frame1");
    Bind(Line1, "Line1");

    // The print-layout control is the platform's, not a kit control of the
    // table; it lies below the menu bar like the table's controls.
    Tg = new print::LayoutControl(this);
    Tg->setObjectName(QString::fromLatin1(kind.engineName));
    // The menu bar's height is in pixels while the layout rectangles are in twips, hence the
    // conversion; without a menu bar the offset is 0.
    const int menu = MenuBar() ? MenuBar()->height() * forms::TwipsPerPixel : 0;
    Tg->Move(kind.engineRect.left, kind.engineRect.top + menu, kind.engineRect.width, kind.engineRect.height);
    if (kind.pageFooter) {
        // The page events: one text while a page begins, the other when it
        // is complete; both carry the page number at the foot.
        Tg->StartPageEvent = [this] { Tg->SetFooter(QStringLiteral("Σελίδα %d ")); };
        Tg->EndPageEvent = [this] { Tg->SetFooter(QStringLiteral("Σελίδα %d")); };
    }
    ektypvshs.OnClick([this](int Index) { ektypvshs_Click(Index); });
}

// Sets the starting state for a job. Entry 6 is hidden here, and the click handler has no case for
// it.
void PrintPreviewWindow::Setup()
{
    unsetCursor();
    Tg->SetPaperSize(9);
    Tg->SetZoom(100);
    // Each shade packs three bytes, the first in the lowest: 220, 240, 190 gives 0xBEF0DC.
    HeaderShade = 220 | (240 << 8) | (190 << 16);
    AltShade = 222 | (225 << 8) | (225 << 16);
    ShadeToggle = false;
    ektypvshs[6]->SetVisible(false);
}

// Leaves margins and fonts as they were; PortraitSetup is the one that sets those.
void PrintPreviewWindow::PageReset()
{
    Tg->SetOrientation(0);
    Tg->SetPageEdge(false);
    Tg->SetHdrSetting(13);
    Tg->SetPaperSize(9);
}

void PrintPreviewWindow::PortraitSetup()
{
    Tg->SetOrientation(0);
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->SetFontName(QStringLiteral("Arial greek"));
    Tg->SetFontSize(11);
    Tg->SetHdrFontName(QStringLiteral("Arial greek"));
    Tg->SetPaperSize(9);
}

// Rebuilds the caption from Tag every time, so repeated calls never pile up printer names. The
// device is asked for only when a printer is present.
void PrintPreviewWindow::RefreshCaption()
{
    const bool printer = Tg->PrintersPresent() != 0;
    SetCaption(printer ? Tag + QStringLiteral("  στον  ") + Tg->Device() : Tag + QString::fromUtf8(kNoPrinter));
    ektypvshs[1]->SetEnabled(printer);
    ektypvshs[2]->SetEnabled(printer);
}

void PrintPreviewWindow::Form_Activate()
{
    // Back to normal size first, because centring is meant for a window that is neither maximised
    // nor minimised.
    if (isMaximized() || isMinimized()) showNormal();
    Procs::CenterForm(this);
    RefreshCaption();
}

void PrintPreviewWindow::Form_Resize()
{
    const int width = Width() - 300, height = Height() - 900;
    // A window smaller than the borders would give a negative size, so the control then keeps its
    // last place. At 14685 by 10200 it becomes 14385 by 9300.
    if (width >= 0 && height >= 0) {
        const int menu = MenuBar() ? MenuBar()->height() * forms::TwipsPerPixel : 0;
        Tg->Move(100, 100 + menu, width, height);
    }
    RefreshCaption();
}

bool PrintPreviewWindow::event(QEvent* e)
{
    // Activate is the window's becoming the program's active form: the
    // first show and a return from another form. Coming back from a message
    // box, a dialog or another program is none, so a window the user moved
    // or maximised is not centred again after each print.
    if (e->type() == QEvent::WindowDeactivate) {
        // The next window is known only at deactivation, so the answer is kept in
        // activateOnReturn_ until the matching activation. It is false when no window of this
        // program takes over.
        QWidget* next = QApplication::activeWindow();
        activateOnReturn_ = next && next != this && dynamic_cast<forms::Form*>(next);
    }
    const bool done = forms::Form::event(e);
    if (e->type() == QEvent::WindowActivate && IsLoaded() && activateOnReturn_)
        forms::Dispatch("Form_Activate", [this] { Form_Activate(); });
    return done;
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    // A resize can arrive before the constructor has made Tg; the handler is skipped until then.
    if (Tg) forms::Dispatch("Form_Resize", [this] { Form_Resize(); });
}

void PrintPreviewWindow::ektypvshs_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    // A print that fails is told, never taken as done.
    try {
        switch (Index) {
        case 1:
            Tg->PrintDialog(0);
            SetCaption(QStringLiteral("  στον  ") + Tg->Device());
            break;
        case 2:
            // The kind decides between printing through the dialog and printing directly.
            if (kind_.printThroughDialog) Tg->PrintDialog(2);
            else Tg->PrintDoc(11);
            break;
        case 4:
            Tg->PrintDoc(8);
            break;
        case 7:
            if (kind_.rtfEntry) RtfEntry();
            break;
        case 10:
            // Only hides the form, so the object and its layout control live on.
            Hide();
            break;
        default:
            break;
        }
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
}
