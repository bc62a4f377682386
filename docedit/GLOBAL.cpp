/*
 * Runs editing, toolbar and layout commands against the document window that is active at the
 * moment of the call. The shared State().Frame is the starting point: ActiveWindow asks it for the
 * active form, ActiveText takes that window's control, and the clipboard, search, selection and
 * colour commands build on these two. Without a frame or a document they do nothing. NewDocument
 * ends with UpdateToolbar, which reads the document's state afresh; the edit commands do not make
 * that call themselves.
 */
#include "docedit/GLOBAL.h"
#include "docedit/LexorState.h"
#include "docedit/ShowWithText.h"
#include "docedit/frmMDIChild.h"
#include "docedit/frmPageDlg.h"
#include "docedit/frmMDIParent.h"
#include "platform/forms/CommonDialog.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/Toolbar.h"

namespace lexor::GLOBAL {

frmMDIChild* ActiveWindow()
{
    frmMDIParent* frame = State().Frame;
    // The cast gives null both when no form is active and when the active form is of another
    // class.
    return frame ? qobject_cast<frmMDIChild*>(frame->ActiveForm()) : nullptr;
}

forms::TextEditor* ActiveText()
{
    frmMDIChild* w = ActiveWindow();
    return w ? w->TXTextControl1 : nullptr;
}

namespace {

void Clip(int action)
{
    if (forms::TextEditor* tx = ActiveText()) tx->Clip(action);
}

} // namespace

void EditCut() { Clip(1); }
void EditCopy() { Clip(2); }
void EditPaste() { Clip(3); }
void EditDelete() { Clip(4); }

void EditFindReplace(int kind)
{
    if (forms::TextEditor* tx = ActiveText()) tx->FindReplace(kind);
}

void EditSelectAll()
{
    forms::TextEditor* tx = ActiveText();
    if (!tx) return;
    // The pointer in force before is kept and put back at the end, whatever shape it had.
    const int pointer = tx->MousePointer();
    tx->SetMousePointer(11);
    tx->SetSelStart(0);
    tx->SetSelLength(-1);
    tx->SetMousePointer(pointer);
}

void ChooseTextColor(int kind)
{
    // Every failure leaves the colour as it was.
    try {
        forms::TextEditor* tx = ActiveText();
        frmMDIParent* frame = State().Frame;
        if (!tx || !frame) return;
        // Kind 1 reads and later writes the text colour; any other value means the background.
        const long c = kind == 1 ? tx->ForeColor() : tx->TextBkColor();
        forms::CommonDialog& dlg = *frame->CmDialog1;
        // -1 is no colour the dialog could start from, so it opens on 0, black.
        dlg.Color = c == -1 ? 0 : c;
        dlg.Flags = forms::CommonDialog::cdlCCRGBInit | forms::CommonDialog::cdlCCPreventFullOpen;
        // Cancel then arrives as a false result of ShowColor and not as an error.
        dlg.CancelError = false;
        if (!dlg.ShowColor()) return;
        // An unchanged colour is not written again; when c was -1, any accepted colour is written,
        // black included.
        if (dlg.Color != c || c == -1) {
            if (kind == 1) tx->SetForeColor(dlg.Color);
            else tx->SetTextBkColor(dlg.Color);
        }
    } catch (const std::exception&) {
    }
}

frmMDIChild* NewDocument()
{
    frmMDIParent* frame = State().Frame;
    if (!frame) return nullptr;
    auto* window = new frmMDIChild(frame);
    window->SetCaption(QStringLiteral("Untitled"));
    frame->ShowChild(window);
    // Comes after ShowChild, because the buttons depend on which window is active.
    UpdateToolbar();
    return window;
}

bool IsDocumentActive()
{
    try {
        // The window's own visibility: the frame may not be on screen yet.
        frmMDIChild* w = ActiveWindow();
        return w && w->isVisibleTo(State().Frame);
    } catch (const std::exception&) {
        // A failure counts as no active document, so UpdateToolbar disables the buttons.
        return false;
    }
}

void UpdateToolbar()
{
    frmMDIParent* frame = State().Frame;
    if (!frame) return;
    forms::Toolbar& bar = *frame->Toolbar1;
    const bool active = IsDocumentActive();
    // A null tx disables the five buttons below whose state the text control decides.
    forms::TextEditor* tx = active ? ActiveText() : nullptr;
    for (const char* key : {"Save", "Print", "PrintPreview", "Find"})
        bar.Buttons(QString::fromLatin1(key))->SetEnabled(active);
    bar.Buttons(QStringLiteral("Cut"))->SetEnabled(tx && tx->CanCopy());
    bar.Buttons(QStringLiteral("Copy"))->SetEnabled(tx && tx->CanCopy());
    bar.Buttons(QStringLiteral("Paste"))->SetEnabled(tx && tx->CanPaste());
    bar.Buttons(QStringLiteral("Undo"))->SetEnabled(tx && tx->CanUndo());
    bar.Buttons(QStringLiteral("Redo"))->SetEnabled(tx && tx->CanRedo());
}

void ShowPageSetup(forms::TextEditor& tx)
{
    frmPageDlg dlg;
    dlg.TX = &tx;
    forms::ShowModal(&dlg);
    dlg.Unload();
}

void ToggleToolbar()
{
    if (frmMDIParent* f = State().Frame) f->Toolbar1->SetVisible(!f->Toolbar1->Visible());
}

void ToggleButtonBar()
{
    // isHidden is the bar's own flag, so the toggle also works while the frame itself is not on
    // screen.
    if (frmMDIParent* f = State().Frame) f->TXButtonBar1->setVisible(f->TXButtonBar1->isHidden());
}

void ToggleStatusBar()
{
    if (frmMDIParent* f = State().Frame) f->TXStatusBar1->setVisible(f->TXStatusBar1->isHidden());
}

void ToggleRuler(frmMDIChild& window)
{
    window.TXRuler1->setVisible(window.TXRuler1->isHidden());
    // The text must take over the ruler's height, or give it back.
    ArrangeDocumentWindow(window);
}

void ArrangeDocumentWindow(frmMDIChild& window)
{
    // A child's minimized state is its MDI window's.
    const QWidget* holder = window.parentWidget();
    if (window.isMinimized() || (holder && holder->isMinimized())) return;
    const int ruler = window.TXRuler1->isHidden() ? 0 : window.TXRuler1->height();
    const int inner = window.height();
    // Keeps the text's height above 0. With inner 400 and a ruler of 25, the text gets top 25 and
    // height 375, or 0 and 400 when the ruler is hidden.
    if (inner <= window.TXRuler1->height()) return;
    // Ruler and text docked at the top, one under the other.
    window.TXRuler1->setGeometry(0, 0, window.width(), window.TXRuler1->height());
    window.TXTextControl1->setGeometry(0, ruler, window.width(), inner - ruler);
}

} // namespace lexor::GLOBAL
