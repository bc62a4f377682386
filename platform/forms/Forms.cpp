/*
 * Runs twips-measured forms and their prompts on top of Qt widgets. A prompt function first checks
 * whether a script is active: if so it logs the prompt and takes its result from a queue,
 * otherwise it lifts the busy pointer and runs a real dialog. Form::Build turns a table of
 * definitions into named controls; Load, Show, Unload and the close event then move the form in
 * and out of its loaded state. Key presses reach a form's preview through one application-wide
 * filter before the widget handles them. The script queues, busy flag and other globals are shared
 * by these paths and belong to the GUI thread.
 */
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/FontSetUp.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/UpDown.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"
#include "platform/win32/Win32.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QCursor>
#include <QFontDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>

namespace forms {

// ---------------------------------------------------------------------------
// Button captions shared by the message box and the balloon: the program
// shows the same Greek/English mix everywhere.
namespace {

const QStringList& DefaultCaptions()
{
    // The entries stand in the order of the answer codes, so the caption of code n is at n - 1.
    // InputBox also takes entries 0 and 1 directly for its two buttons, so a change of order must
    // reach both uses.
    static const QStringList c = QString::fromUtf8("&Ok;&Άκυρο;&Abort;&Retry;&Ignore;&Ναι;&Όχι").split(u';');
    return c;
}

// The answers offered by the button part of a message-box style, in order.
std::vector<int> ButtonsOf(int style)
{
    // The low three bits pick the button set; a value without a case, such as 0, gives OK alone.
    // The order within a set matters: DefaultIndex counts in it, a script without a queued answer
    // gets the first entry, and EscapeAnswer can fall back to the last.
    switch (style & 7) {
    case vbOKCancel:         return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:      return {vbYes, vbNo, vbCancel};
    case vbYesNo:            return {vbYes, vbNo};
    case vbRetryCancel:      return {vbRetry, vbCancel};
    default:                 return {vbOK};
    }
}

int DefaultIndex(int style, int count)
{
    // Bits 8 and 9 hold a zero-based button number. For 256 this is 1, the second button; for 512
    // on a Yes/No box it is 2, which is not below the count of 2, so the first button becomes the
    // default.
    const int i = (style >> 8) & 3;        // vbDefaultButton2 = 256, 3 = 512
    return i < count ? i : 0;
}

// Whether Escape and the close box may end a box: only one with Cancel or
// with OK alone. A Yes/No or Abort/Retry/Ignore box waits for a button, so
// that no key answers a question for the user (No to "save the changes?"
// would throw the changes away).
bool Dismissable(const std::vector<int>& buttons)
{
    for (int b : buttons)
        if (b == vbCancel) return true;
    // A lone button is OK, and ending the box can mean nothing else.
    return buttons.size() == 1;
}

// The answer a box gives when it ends without a button: Escape or the close
// box where they may end it, else the program ending it itself.
int EscapeAnswer(const std::vector<int>& buttons)
{
    for (int b : buttons)
        if (b == vbCancel) return vbCancel;
    if (buttons.size() == 1) return buttons.front();
    // Reached for Yes/No and Abort/Retry/Ignore, whose last entries make the answer vbNo or
    // vbIgnore.
    return buttons.back();
}

// The message box, with Escape and the close box off where the buttons
// leave nothing to answer them with.
class PromptBox : public QMessageBox {
public:
    PromptBox(QWidget* parent, bool dismissable) : QMessageBox(parent), dismissable_(dismissable)
    {
        // Qt honours the missing close button only together with CustomizeWindowHint, and the
        // title hint then has to be asked for to keep the caption bar.
        if (!dismissable_)
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                           & ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Accepting the key without acting on it keeps it from QMessageBox, which would end the
        // box on it.
        if (!dismissable_ && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A close request can also come from the window manager's own shortcut or menu, so taking
        // the button off the caption is not enough; ignoring the event keeps the box open.
        if (!dismissable_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool dismissable_;
};

QString CaptionOf(int answer, const QStringList& captions)
{
    // A caller's own list may be shorter than seven. With two captions, answer 6 gives i = 5,
    // which lies beyond the list, so entry 5 of the defaults is used. An answer outside 1 to 7
    // yields an empty caption.
    const int i = answer - 1;               // captions are in answer order 1..7
    if (i >= 0 && i < captions.size()) return captions[i];
    return DefaultCaptions().value(i);
}

QStyle::StandardPixmap IconOf(int style)
{
    // Bits 4 to 6 hold the icon. SP_CustomBase stands for "no icon" here and is what
    // BalloonWindow::SetIcon tests for.
    switch (style & 0x70) {
    case vbCritical:    return QStyle::SP_MessageBoxCritical;
    case vbQuestion:    return QStyle::SP_MessageBoxQuestion;
    case vbExclamation: return QStyle::SP_MessageBoxWarning;
    case vbInformation: return QStyle::SP_MessageBoxInformation;
    default:            return QStyle::SP_CustomBase;
    }
}

// What a script has prepared and what has happened so far. The three queues are independent and
// used front to back: answers serve the message box and balloon, texts serve the prompts that
// return text or a choice, modals serve ShowModal. A form deleted while it is on modalStack leaves
// a null entry there.
struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::deque<QString> texts;
    std::deque<std::function<void(QWidget*)>> modals;
    std::vector<Prompt> log;
    std::vector<QPointer<QWidget>> modalStack;   // forms "shown" by the script right now
};

ScriptState& S()
{
    static ScriptState s;
    return s;
}

Prompt& LogPrompt(Prompt::Kind kind, const QString& text, const QString& title, int style = 0)
{
    // The returned reference points into the log vector, so the next logged prompt or a cleared
    // log makes it invalid. Callers fill in the remaining fields at once, before any handler runs.
    Prompt p;
    p.kind = kind;
    p.text = text;
    p.title = title;
    p.style = style;
    S().log.push_back(p);
    return S().log.back();
}

bool NextAnswer(int& code)
{
    // With an empty queue code is left as it was and the caller chooses the answer itself, the
    // first button of the set.
    if (S().answers.empty()) return false;
    code = S().answers.front();
    S().answers.pop_front();
    return true;
}

QString NextText()
{
    // An empty queue gives an empty text, which the callers treat or return the way they do a
    // cancelled dialog.
    if (S().texts.empty()) return QString();
    QString t = S().texts.front();
    S().texts.pop_front();
    return t;
}

// True while an Hourglass shows the wait cursor, and false for the time of a ModalPause although
// that Hourglass still exists.
bool g_busy = false;
const QEvent* g_replacement = nullptr;   // a key the form's preview typed in place of another

// A modal prompt lifts the hourglass for its time: the user must be able to
// answer it, and the handlers of a form shown modally must not find the
// guard of the handler that opened it still set (the form's load puts the
// default pointer back).
class ModalPause {
public:
    // Remembers whether there was something to lift. A pause inside another pause finds g_busy
    // false and does nothing, so the outer one alone puts the state back.
    ModalPause() : paused_(g_busy)
    {
        if (!paused_) return;
        g_busy = false;
        // The cast gives null when there is no application or one without a GUI; the override
        // cursor needs a GUI application.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    ~ModalPause()
    {
        if (!paused_) return;
        // Puts back both the flag and the cursor, so that the Hourglass still in force finds its
        // own entry on Qt's cursor stack when it ends.
        g_busy = true;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // A copy would push the wait cursor a second time at its end.
    ModalPause(const ModalPause&) = delete;
    ModalPause& operator=(const ModalPause&) = delete;
private:
    bool paused_;
};

QWidget* DialogParent()
{
    // A dialog opened from a modal window must belong to that window to stand above it. With
    // neither a modal nor an active window the result is null and the dialog has no parent.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

QString g_programTitle;
std::function<void(Balloon&)> g_balloonSetUp;

QString TitleOr(const QString& title)
{
    // Used by the real message and input boxes; a script's log holds the title as it was passed,
    // even if empty.
    return title.isEmpty() ? g_programTitle : title;
}

// "Text (*.a)|*.a|All|*.*" as the common dialog took it, or a Qt filter.
QString QtFilter(const QString& filter)
{
    if (!filter.contains(u'|')) return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts come in pairs of description and pattern, and an unpaired last part is dropped.
    // "Text|*.a;*.b|All (*.*)|*.*" becomes "Text (*.a *.b);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Inside the parentheses Qt separates patterns by spaces, not semicolons.
        pattern.replace(u';', u' ');
        const QString& desc = parts[i];
        // Qt reads the patterns from the closing parentheses of the description. One that already
        // ends in ")" is taken to name its patterns itself, and the pattern part beside it is not
        // used.
        out << (desc.trimmed().endsWith(u')') ? desc : desc + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// Sends key events of every widget inside a Form to that form first (the
// runtime's key preview). One filter for the application is enough.
class KeyPreviewRouter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Returning false lets the event travel on. The replacement key is let through because the
        // preview has already handled the key it stands for.
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType() || e == g_replacement) return false;
        auto* w = static_cast<QWidget*>(watched);
        Form* form = qobject_cast<Form*>(w->window());
        if (!form) return false;
        // A key a child ignored travels up to its parents as the same event:
        // the form has seen it already.
        if (e == last_ && lastReceiver_ && w != lastReceiver_ && w->isAncestorOf(lastReceiver_))
            return false;
        // The pointer is kept just for comparison. A later event may lie at the same address,
        // which is why the test above also wants the new receiver to be an ancestor of the last
        // one before it takes the key as already seen.
        last_ = e;
        lastReceiver_ = w;
        // QObject declares eventFilter public while QDialog makes it protected, so the call goes
        // through the base; being virtual it still lands in Form::eventFilter.
        return static_cast<QObject*>(form)->eventFilter(watched, e);
    }
    static void Install()
    {
        static KeyPreviewRouter* router = nullptr;
        // Without an application nothing is remembered, so the constructor of a later form tries
        // again. A second filter would show a form its keys twice.
        if (router || !QCoreApplication::instance()) return;
        router = new KeyPreviewRouter;
        // The application owns the router and deletes it with itself.
        router->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(router);
    }
private:
    const QEvent* last_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

int PixelsOf(int twips)
{
    // Rounds to the nearest pixel instead of cutting off, for negative positions too.
    return int(std::lrint(double(twips) / TwipsPerPixel));
}

} // namespace

void RaiseNoSuchElement()
{
    throw rt::Error(340, QStringLiteral("Control array element does not exist"));
}

void SetProgramTitle(const QString& title) { g_programTitle = title; }
QString ProgramTitle() { return g_programTitle; }

namespace {

// The design faces of the forms and the faces with their metrics, so that a
// caption keeps the width its control was drawn for. "MS Sans Serif" was a
// bitmap face of Arial's widths.
struct FaceStandIn { const char* face; const char* standIn; };
// One table for two users: MetricFace replaces a name directly, and InstallFontSubstitutes hands
// the same pairs to Qt. Names are compared whole, so the order of the rows does not matter.
constexpr FaceStandIn StandIns[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    // The Greek names of the same faces, which documents written on Greek
    // systems carry in their font tables.
    {"Arial Greek", "Liberation Sans"},
    {"Courier New Greek", "Liberation Mono"},
    {"Times New Roman Greek", "Liberation Serif"},
};

} // namespace

QString MetricFace(const QString& face)
{
    // Spaces around the name and its case are ignored: " arial " gives "Liberation Sans". A face
    // without a row comes back trimmed but otherwise unchanged.
    const QString name = face.trimmed();
    for (const FaceStandIn& s : StandIns)
        if (name.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0) return QString::fromLatin1(s.standIn);
    return name;
}

void InstallFontSubstitutes()
{
    // The constructor of every form calls this, but the substitutions hold for the whole process
    // and need entering once.
    static bool done = false;
    if (done) return;
    done = true;
    // Fonts a form sets by name at run time find their stand-in too.
    for (const FaceStandIn& s : StandIns)
        QFont::insertSubstitution(QString::fromLatin1(s.face), QString::fromLatin1(s.standIn));
}

// Load calls the hook on a form's balloons just before Form_Load, so it has to be set before that
// form loads; a form already loaded meets it at its next load.
void SetBalloonSetUp(std::function<void(Balloon&)> setUp) { g_balloonSetUp = std::move(setUp); }

void DoEvents()
{
    // User input is processed as well, so other handlers can run, and windows can close, before
    // this returns. A caller must not rely on state it read before the call.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

WindowUpdateLock::WindowUpdateLock(QWidget* window)
{
    // Only the lock that stopped the painting starts it again.
    if (window && window->updatesEnabled()) {
        // Release acts only where window_ is set. A lock taken on a window that is already stopped
        // leaves it unset, so painting stays off until the outer lock is released.
        window_ = window;
        window->setUpdatesEnabled(false);
    }
}

void WindowUpdateLock::Release()
{
    if (!window_) return;
    window_->setUpdatesEnabled(true);      // schedules the one paint of the window
    // Makes a second Release do nothing, so painting is not switched on under a later lock.
    window_ = nullptr;
}

// ---------------------------------------------------------------------------
// Script

void Script::Begin()
{
    // Starts from a clean state: unused answers and old log entries of an earlier script must not
    // reach this one.
    ScriptState& s = S();
    s.active = true;
    s.answers.clear();
    s.texts.clear();
    s.modals.clear();
    s.log.clear();
    s.modalStack.clear();
}

void Script::End()
{
    // Begin does the clearing but also sets active, so the flag has to be taken back after it.
    Begin();
    S().active = false;
}

bool Script::Active() { return S().active; }
void Script::Answer(int code) { S().answers.push_back(code); }
void Script::Type(const QString& text) { S().texts.push_back(text); }
void Script::OnModal(std::function<void(QWidget*)> action) { S().modals.push_back(std::move(action)); }
const std::vector<Prompt>& Script::Log() { return S().log; }
void Script::ClearLog() { S().log.clear(); }

int Script::Pending()
{
    // Counts what was queued and not used. A value above zero at the end of a test tells that an
    // expected prompt did not appear; the log is not part of the count.
    const ScriptState& s = S();
    return int(s.answers.size() + s.texts.size() + s.modals.size());
}

QWidget* KeyboardFocus()
{
    // A form the script shows modally is where the user would be typing,
    // whichever window the test left active.
    auto& stack = S().modalStack;
    // The form shown last is asked first, and entries of deleted forms are skipped. Where no child
    // has the focus the form itself is the target.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it) return (*it)->focusWidget() ? (*it)->focusWidget() : it->data();
    if (QWidget* w = QApplication::focusWidget()) return w;
    // An active window without a focused child receives the keys itself.
    if (QWidget* w = QApplication::activeWindow()) return w->focusWidget() ? w->focusWidget() : w;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Message box, input box, modal show, file dialogs

QString ShownLines(const QString& text)
{
    // Text without a carriage return needs no copy.
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    // The pairs must go first: if single returns were replaced before them, "\r\n" would turn into
    // two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const std::vector<int> answers = ButtonsOf(buttons);
    if (Script::Active()) {
        LogPrompt(Prompt::Message, prompt, title, buttons);
        int code = 0;
        // A queued code is returned as it is, without a check against the buttons offered. Without
        // one a Yes/No box answers vbYes, the first of its set.
        return NextAnswer(code) ? code : answers.front();
    }
    ModalPause pause;
    PromptBox box(DialogParent(), Dismissable(answers));
    box.setWindowTitle(TitleOr(title));
    // Otherwise Qt guesses the format, and a prompt containing tags could be laid out as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownLines(prompt));
    switch (buttons & 0x70) {
    case vbCritical:    box.setIcon(QMessageBox::Critical); break;
    case vbQuestion:    box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<QPushButton*> pushed;
    for (int a : answers) {
        // The roles decide where the platform places the buttons. The answer does not depend on
        // them: it is found below by comparing the clicked button.
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (a == vbCancel || a == vbAbort) role = QMessageBox::RejectRole;
        else if (a == vbYes) role = QMessageBox::YesRole;
        else if (a == vbNo) role = QMessageBox::NoRole;
        pushed.push_back(box.addButton(CaptionOf(a, DefaultCaptions()), role));
    }
    // pushed runs parallel to answers, so an index into one is valid in the other; neither is
    // empty, since ButtonsOf returns at least OK.
    box.setDefaultButton(pushed[size_t(DefaultIndex(buttons, int(pushed.size())))]);
    // The escape button is named only for a box that may be dismissed: Cancel where there is one,
    // else the single OK. Qt can pick an escape button on its own, such as the one with the No
    // role, which is why PromptBox holds back the key and the close event for the others.
    const int esc = EscapeAnswer(answers);
    if (Dismissable(answers))
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == esc) box.setEscapeButton(pushed[i]);
    box.exec();
    for (size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return answers[i];
    // No button was clicked, as when the program itself ends the box.
    return esc;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (Script::Active()) {
        LogPrompt(Prompt::Input, prompt, title);
        // The default text plays no part under a script: it is neither logged nor returned when no
        // text is queued.
        return NextText();
    }
    ModalPause pause;
    QInputDialog dlg(DialogParent());
    dlg.setWindowTitle(TitleOr(title));
    dlg.setLabelText(ShownLines(prompt));
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(DefaultCaptions()[0]);
    dlg.setCancelButtonText(DefaultCaptions()[1]);
    // Cancel and an empty line accepted with OK both give a text for which isEmpty() holds.
    return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
}

void ShowModal(QWidget* form)
{
    if (!form) return;
    // The pause begins before Load, so handlers run by the load already find the busy flag
    // cleared.
    ModalPause pause;
    // Loading comes before the logging so that a title set in Form_Load is the one recorded. If
    // the load fails, the exception leaves here and nothing is logged or shown.
    if (auto* f = qobject_cast<Form*>(form)) f->Load();
    if (Script::Active()) {
        Prompt& p = LogPrompt(Prompt::Modal, QString(), form->windowTitle());
        // Set through the log reference at once, since the action below may log more prompts and
        // move the vector.
        p.form = form;
        std::function<void(QWidget*)> action;
        if (!S().modals.empty()) {
            // The action is taken off the queue before it runs: it may open a further modal form,
            // and that one must find the next action, not this one again.
            action = std::move(S().modals.front());
            S().modals.pop_front();
        }
        QPointer<QWidget> guard(form);
        // While the action runs, KeyboardFocus looks here first. A modal form opened inside pushes
        // and pops its own entry, so the last entry is this form again afterwards.
        S().modalStack.push_back(guard);
        form->show();
        if (action) action(form);
        S().modalStack.pop_back();
        // The action may have deleted the form, in which case guard is null.
        if (guard) guard->hide();
        return;
    }
    // Form derives from QDialog, so forms take this way too. The branch below serves other
    // widgets.
    if (auto* dlg = qobject_cast<QDialog*>(form)) {
        dlg->exec();
        return;
    }
    // A plain widget: modal until it is hidden or closed.
    struct HideWatch : QObject {
        QEventLoop* loop;
        explicit HideWatch(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            // The watcher observes and lets the event reach the form.
            return false;
        }
    };
    QEventLoop loop;
    HideWatch watch(&loop);
    QPointer<QWidget> guard(form);
    // Installed before show(), so that a form hidden from its own show handling still ends the
    // loop. The watcher lives on this stack frame and is removed again before the function
    // returns.
    form->installEventFilter(&watch);
    const Qt::WindowModality old = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // Blocks here, while events go on being handled, until the watcher quits the loop.
    loop.exec(QEventLoop::DialogExec);
    // The form may be gone by now. If it is not, it gets back the modality it had, so that a later
    // plain show() does not block the other windows.
    if (guard) {
        guard->removeEventFilter(&watch);
        guard->setWindowModality(old);
    }
}

static QString FileDialog(Prompt::Kind kind, QWidget* parent, const QString& title,
                          const QString& folder, const QString& filter)
{
    if (Script::Active()) {
        // The log keeps the starting folder as the prompt's text; the filter is not recorded.
        LogPrompt(kind, folder, title);
        return NextText();
    }
    ModalPause pause;
    if (!parent) parent = DialogParent();
    switch (kind) {
    // A cancelled dialog gives an empty name in these three cases.
    case Prompt::OpenFile: return QFileDialog::getOpenFileName(parent, title, folder, QtFilter(filter));
    case Prompt::SaveFile: return QFileDialog::getSaveFileName(parent, title, folder, QtFilter(filter));
    default:               return QFileDialog::getExistingDirectory(parent, title, folder);
    }
}

QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return FileDialog(Prompt::OpenFile, parent, title, folder, filter);
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return FileDialog(Prompt::SaveFile, parent, title, folder, filter);
}

QString BrowseForFolder(QWidget* parent, const QString& title, const QString& folder)
{
    return FileDialog(Prompt::Folder, parent, title, folder, QString());
}

long ChooseColour(QWidget* parent, long colour)
{
    // Bits above the three colour bytes are dropped, so the logged number and the start colour are
    // plain colour values.
    colour &= 0xFFFFFF;
    if (Script::Active()) {
        LogPrompt(Prompt::Colour, QString::number(colour), QString());
        bool ok = false;
        const long picked = NextText().trimmed().toLong(&ok);
        // A script answers with the decimal number: "255" picks red, the low byte. A missing,
        // negative or unreadable number counts as cancelled, -1.
        return ok && picked >= 0 ? picked & 0xFFFFFF : -1;
    }
    ModalPause pause;
    // Red is in the low byte and blue in the third: 0xFF8000 gives red 0, green 128 and blue 255.
    // The return statement packs the bytes back in the same order.
    const QColor start(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    const QColor c = QColorDialog::getColor(start, parent ? parent : DialogParent());
    if (!c.isValid()) return -1;
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

QString ChoosePrinter(QWidget* parent, const QStringList& printers, const QString& current)
{
    if (Script::Active()) {
        LogPrompt(Prompt::Printer, current, QString());
        // Returned without a look at the list of printers, so a script can name one the system
        // does not have.
        return NextText().trimmed();
    }
    // Nothing to choose from counts as cancelled, and no dialog appears.
    if (printers.isEmpty()) return QString();
    ModalPause pause;
    bool ok = false;
    // indexOf gives -1 when the current printer is not in the list; the first entry is then
    // preselected.
    const int at = std::max<int>(0, int(printers.indexOf(current)));
    const QString name = QInputDialog::getItem(parent ? parent : DialogParent(), QStringLiteral("Εκτύπωση"),
                                               QStringLiteral("Εκτυπωτής:"), printers, at, false, &ok);
    return ok ? name : QString();
}

QString AskFileName(QWidget* parent, FileQuestion& q)
{
    if (Script::Active()) {
        LogPrompt(q.save ? Prompt::SaveFile : Prompt::OpenFile, q.start, q.title);
        return NextText();
    }
    ModalPause pause;
    QFileDialog dlg(parent ? parent : DialogParent(), q.title, q.start);
    dlg.setAcceptMode(q.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet, while opening demands
    // an existing one.
    dlg.setFileMode(q.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is the caller's, asked once whatever the dialog.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtFilter(q.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1 and is brought into range: with three filters, 0 selects the
        // first and 9 the third.
        dlg.selectNameFilter(filters.value(std::clamp(q.filterIndex, 1, int(filters.size())) - 1));
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    // The filter left selected goes back to the caller, again counted from 1. On a cancelled
    // dialog, or under a script, q keeps its old value.
    if (!filters.isEmpty()) q.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return dlg.selectedFiles().front();
}

bool ChoosePrint(QWidget* parent, PrintChoice& c)
{
    // Writes the present choice in the layout a scripted answer also uses, printer;from-to;copies,
    // for example "Laser;2-5;3".
    const auto range = [](const PrintChoice& x) {
        return QStringLiteral("%1;%2-%3;%4").arg(x.printer).arg(x.fromPage).arg(x.toPage).arg(x.copies);
    };
    if (Script::Active()) {
        LogPrompt(Prompt::Printer, range(c), QString());
        const QString answer = NextText().trimmed();
        if (answer.isEmpty()) return false;
        const QStringList parts = answer.split(QLatin1Char(';'));
        // Changes go into a copy that starts from the caller's choice, so a part left empty in the
        // answer keeps its old value.
        PrintChoice out = c;
        if (!parts.value(0).trimmed().isEmpty()) out.printer = parts.value(0).trimmed();
        const QString pages = parts.value(1).trimmed();
        if (pages.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
            out.pageRange = false;
            out.fromPage = c.min;
            out.toPage = c.max;
        } else if (!pages.isEmpty()) {
            out.pageRange = true;
            // With pages 1 to 10, "3-20" becomes 3 to 10. A single "4" has no second section,
            // which reads as 0 and is raised to the first page, giving 4 to 4.
            out.fromPage = std::clamp(pages.section(QLatin1Char('-'), 0, 0).toInt(), c.min, c.max);
            out.toPage = std::clamp(pages.section(QLatin1Char('-'), 1, 1).toInt(), out.fromPage, c.max);
        }
        // A number that cannot be read counts as 0 and is raised to one copy.
        if (!parts.value(2).trimmed().isEmpty()) out.copies = std::max(1, parts.value(2).trimmed().toInt());
        c = out;
        return true;
    }
    if (c.printers.isEmpty()) return false;
    ModalPause pause;
    QDialog dlg(parent ? parent : DialogParent());
    dlg.setWindowTitle(QStringLiteral("Εκτύπωση"));
    // The widgets are children of the dialog, which stands on the stack and deletes them when the
    // function returns.
    auto* printer = new QComboBox(&dlg);
    printer->addItems(c.printers);
    printer->setCurrentIndex(std::max<int>(0, int(c.printers.indexOf(c.printer))));
    auto* all = new QRadioButton(QStringLiteral("Όλες"), &dlg);
    auto* some = new QRadioButton(QStringLiteral("Σελίδες"), &dlg);
    auto* from = new QSpinBox(&dlg);
    auto* to = new QSpinBox(&dlg);
    // The ranges come before the values because a spin box forces a value into the range it has at
    // that moment. The upper end is kept from falling below the lower one.
    for (QSpinBox* b : {from, to}) b->setRange(c.min, std::max(c.min, c.max));
    from->setValue(c.fromPage);
    to->setValue(c.toPage);
    (c.pageRange ? some : all)->setChecked(true);
    auto* copies = new QSpinBox(&dlg);
    copies->setRange(1, 999);
    copies->setValue(std::max(1, c.copies));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* form = new QFormLayout(&dlg);
    form->addRow(QStringLiteral("Εκτυπωτής:"), printer);
    auto* pages = new QHBoxLayout;
    pages->addWidget(all);
    pages->addWidget(some);
    pages->addWidget(from);
    pages->addWidget(to);
    form->addRow(pages);
    form->addRow(QStringLiteral("Αντίτυπα:"), copies);
    form->addRow(buttons);
    // c is written only after OK, so a cancelled dialog leaves the caller's choice as it was.
    if (dlg.exec() != QDialog::Accepted) return false;
    c.printer = printer->currentText();
    c.pageRange = some->isChecked();
    // With "all pages" chosen the numbers left in the two boxes do not count; the full range is
    // stored.
    c.fromPage = c.pageRange ? from->value() : c.min;
    // A range entered backwards shrinks to its first page: from 5 to 2 becomes 5 to 5.
    c.toPage = c.pageRange ? std::max(from->value(), to->value()) : c.max;
    c.copies = copies->value();
    return true;
}

void PopupMenu(Menu* menu)
{
    if (!menu) return;
    if (Script::Active()) {
        // The menu's Click still runs: its refresh is what a test looks at.
        const auto handler = menu->Click;
        // The handler was copied, so assigning a new Click while it runs does not pull it away
        // from under the call. The entry is logged afterwards, with the title the handler left,
        // and follows any prompts the handler raised.
        Dispatch(EventName(menu, "Click").c_str(), handler);
        LogPrompt(Prompt::Popup, menu->title(), QString());
        return;
    }
    ModalPause pause;
    menu->exec(QCursor::pos());
}

namespace {
// The pointer value last set by the program. It is kept apart from g_busy, although both put
// entries on Qt's stack of override cursors.
int g_screenPointer = 0;
}

int ScreenMousePointer() { return g_screenPointer; }

void SetScreenMousePointer(int pointer)
{
    // 11 is the one value shown as the wait cursor; the others are merely stored for
    // ScreenMousePointer.
    const bool was = g_screenPointer == 11, now = pointer == 11;
    g_screenPointer = pointer;
    // The cursor stack is touched only when the value changes to or from 11. Setting 11 twice
    // would otherwise push two entries, and one reset would leave the wait cursor showing.
    if (was == now || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (now) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
}

bool ChooseFont(QWidget* parent, FontChoice& font)
{
    if (Script::Active()) {
        LogPrompt(Prompt::Font, font.name + QLatin1Char(';') + rt::SingleText(float(font.size)), QString());
        // A scripted answer reads name;size;styles: "Arial;12,5;bold italic" gives Arial at 12.5
        // points, bold and italic.
        const QStringList parts = NextText().split(QLatin1Char(';'));
        const QString name = parts.value(0).trimmed();
        // An answer without a name counts as cancelled and leaves font untouched.
        if (name.isEmpty()) return false;
        bool ok = false;
        const double size = QString(parts.value(1)).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        font.name = name;
        // A missing or unusable size keeps the old one, whereas a style not named in the answer is
        // turned off below.
        if (ok && size > 0) font.size = size;
        // The styles chosen, by word: "bold", "italic", "underline", "strike".
        const QStringList styles = parts.value(2).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        font.bold = styles.contains(QLatin1String("bold"));
        font.italic = styles.contains(QLatin1String("italic"));
        font.underline = styles.contains(QLatin1String("underline"));
        font.strikeout = styles.contains(QLatin1String("strike"));
        return true;
    }
    ModalPause pause;
    QFont start(font.name);
    // Qt rejects a size that is not positive, so its default size stays in that case.
    if (font.size > 0) start.setPointSizeF(font.size);
    start.setBold(font.bold);
    start.setItalic(font.italic);
    start.setUnderline(font.underline);
    start.setStrikeOut(font.strikeout);
    QFontDialog dlg(start, parent ? parent : DialogParent());
    // A family the system lacks (Arial on a system without it) is shown as
    // the family that stands in for it; unless the user picks another
    // family, the text keeps its own.
    const QString shown = dlg.currentFont().family();
    if (dlg.exec() != QDialog::Accepted) return false;
    const QFont f = dlg.selectedFont();
    if (f.family() != shown) font.name = f.family();
    font.size = f.pointSizeF();
    font.bold = f.bold();
    font.italic = f.italic();
    font.underline = f.underline();
    font.strikeout = f.strikeOut();
    return true;
}

// ---------------------------------------------------------------------------
// Balloon

namespace {

QColor ColourOf(const rt::Variant& v, QRgb fallback)
{
    // A property that was not set is an empty variant and so not a number; the balloon's standard
    // colour then applies.
    if (!v.isNumber()) return QColor(fallback);
    return gdi::QtColour(static_cast<gdi::COLORREF>(v.rawInteger()));
}

// The window and the scripted prompt take their colours from the same two functions, so the log
// shows what the window would have drawn.
QColor BackOf(const Balloon& b) { return ColourOf(b.Property(BalloonBackColour), qRgb(199, 254, 180)); }
QColor ForeOf(const Balloon& b) { return ColourOf(b.Property(BalloonForeColour), qRgb(0, 0, 0)); }

// The balloon's window: frameless, with the title, the text (or a prompt and
// an edit line) and the buttons, its top-left corner at the manual position.
class BalloonWindow : public QDialog {
public:
    BalloonWindow(const Balloon& b, const QFont& font, const QString& title)
        : QDialog(DialogParent(), Qt::Tool | Qt::FramelessWindowHint)
    {
        // The style sheet below selects by this name, which keeps the background and border off
        // other dialogs.
        setObjectName(QStringLiteral("balloon"));
        const QColor back = BackOf(b);
        const QColor fore = ForeOf(b);
        const QColor head = ColourOf(b.Property(BalloonTitleColour), qRgb(255, 0, 0));
        const QColor edge = ColourOf(b.Property(BalloonBorderColour), qRgb(143, 128, 96));
        setStyleSheet(QStringLiteral("QDialog#balloon { background: %1; border: 1px solid %2; }"
                                     " QLabel { color: %3; }")
                          .arg(back.name(), edge.name(), fore.name()));
        // The layout holds the title at 0, the text row at 1 and the buttons at 2. InputBalloon
        // puts its edit line in at 2, so an item added before the buttons would shift it.
        auto* box = new QVBoxLayout(this);
        auto* caption = new QLabel(title, this);
        QFont bold = font;
        bold.setBold(true);
        caption->setFont(bold);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(head.name()));
        box->addWidget(caption);
        row_ = new QHBoxLayout;
        box->addLayout(row_);
        text_ = new QLabel(this);
        text_->setFont(font);
        text_->setWordWrap(true);
        const rt::Variant width = b.Property(BalloonTextWidth);
        // A missing, zero or negative width sets no limit, and the text takes the width the layout
        // gives it.
        if (width.isNumber() && width.rawInteger() > 0) text_->setMaximumWidth(int(width.rawInteger()));
        row_->addWidget(text_, 1);
        buttons_ = new QHBoxLayout;
        // The stretch stands before the buttons and pushes them to the right.
        buttons_->addStretch();
        box->addLayout(buttons_);
        // Captions of the balloon's own come as one text split at semicolons, in the order of the
        // answer codes; CaptionOf fills in those a short list lacks.
        const rt::Variant caps = b.Property(BalloonButtonCaptions);
        captions_ = caps.type() == rt::Variant::Type::String ? caps.rawString().split(u';')
                                                              : DefaultCaptions();
    }

    void SetIcon(int msgStyle)
    {
        const QStyle::StandardPixmap sp = IconOf(msgStyle);
        if (sp == QStyle::SP_CustomBase) return;
        auto* icon = new QLabel(this);
        icon->setPixmap(QWidget::style()->standardIcon(sp).pixmap(32, 32));
        // Position 0 puts the picture to the left of the text label that is already in the row.
        row_->insertWidget(0, icon, 0, Qt::AlignTop);
    }

    QPushButton* AddButton(int answer)
    {
        auto* b = new QPushButton(CaptionOf(answer, captions_), this);
        // done() makes exec() return the answer code itself. The codes begin at 1, which leaves 0
        // free for a balloon that was dismissed.
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        buttons_->addWidget(b);
        return b;
    }

    // Escape and closing the window: ignored when the balloon's buttons
    // have no Cancel to answer them with (see Dismissable).
    void reject() override
    {
        if (dismissable_) QDialog::reject();
    }

    int Run(QPointF at)
    {
        // The size must be settled first, as the clamping below uses width() and height().
        adjustSize();
        // The manual position is taken in screen pixels and rounded to whole ones.
        QPoint p(int(std::lrint(at.x())), int(std::lrint(at.y())));
        // A point outside the screens falls back to the primary one.
        if (QScreen* screen = QGuiApplication::screenAt(p) ? QGuiApplication::screenAt(p)
                                                           : QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // Keeps the balloon on the screen: with available columns 0 to 1919 and a width of
            // 300, x = 1800 becomes 1619. The inner max keeps the upper bound from falling below
            // the lower one when the balloon is wider than the screen; it then starts at the left
            // edge.
            p.setX(std::clamp(p.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
            p.setY(std::clamp(p.y(), avail.top(), std::max(avail.top(), avail.bottom() - height())));
        }
        move(p);
        return exec();
    }

    QLabel* text_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QStringList captions_;
    // Holds for the input balloon, which has a Cancel button; MsgBalloon sets it from its own
    // buttons.
    bool dismissable_ = true;
};

} // namespace

void Balloon::SetManualPosition(double x, double y)
{
    // The position stays for later balloons of this object until it is set again.
    position_ = QPointF(x, y);
}

int Balloon::MsgBalloon(const QString& text, int style, const QString& title)
{
    const std::vector<int> answers = ButtonsOf(style);
    if (Script::Active()) {
        // Position and colours are recorded with the prompt, so a test can check the look of a
        // balloon that is not drawn.
        Prompt& p = LogPrompt(Prompt::Balloon, text, title, style);
        p.position = position_;
        p.back = BackOf(*this);
        p.fore = ForeOf(*this);
        int code = 0;
        return NextAnswer(code) ? code : answers.front();
    }
    ModalPause pause;
    BalloonWindow w(*this, font_, title);
    w.text_->setText(ShownLines(text));
    w.SetIcon(style);
    std::vector<QPushButton*> pushed;
    for (int a : answers) pushed.push_back(w.AddButton(a));
    // Must be set before Run, since reject() consults it while the window is open.
    w.dismissable_ = Dismissable(answers);
    pushed[size_t(DefaultIndex(style, int(pushed.size())))]->setDefault(true);
    const int code = w.Run(position_);
    return code == 0 ? EscapeAnswer(answers) : code;   // 0: ended without a button
}

QString Balloon::InputBalloon(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (Script::Active()) {
        LogPrompt(Prompt::BalloonInput, prompt, title).position = position_;
        return NextText();
    }
    ModalPause pause;
    BalloonWindow w(*this, font_, title);
    w.text_->setText(ShownLines(prompt));
    auto* edit = new QLineEdit(defaultText, &w);
    edit->setFont(font_);
    edit->selectAll();
    static_cast<QVBoxLayout*>(w.layout())->insertWidget(2, edit);
    w.AddButton(vbOK)->setDefault(true);
    w.AddButton(vbCancel);
    // The edit line belongs to w, so its text is read before w goes out of scope. Cancel and
    // dismissal give an empty text.
    return w.Run(position_) == vbOK ? edit->text() : QString();
}

void Balloon::SetProperty(int dispid, const rt::Variant& value)
{
    props_[dispid] = value;
}

rt::Variant Balloon::Property(int dispid) const
{
    // A property that was not set yields an empty variant, which leaves the default to the reader.
    auto it = props_.find(dispid);
    return it == props_.end() ? rt::Variant() : it->second;
}

// ---------------------------------------------------------------------------
// Hourglass

Hourglass::Hourglass() : owner_(!g_busy)
{
    // The first Hourglass owns the wait cursor. One created in a handler called meanwhile finds
    // g_busy set and does nothing at either end, so the pointer stays until the outermost ends.
    if (!owner_) return;
    g_busy = true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    if (!owner_) return;
    g_busy = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

bool IsHourglass() { return g_busy; }

// ---------------------------------------------------------------------------
// Form

namespace {

QColor FormBgrColour(long bgr)
{
    return gdi::QtColour(static_cast<gdi::COLORREF>(bgr));
}

// The part of a font the table gives; the rest comes from the container.
void ApplyFont(QWidget* w, const FontDef& def)
{
    // A definition that gives nothing must not call setFont, so the widget goes on following its
    // container.
    if (!def.name && def.size <= 0 && !def.bold && !def.regular) return;
    // A fresh QFont marks just the attributes set on it as its own, and the widget takes the
    // others from its parent. Starting from w->font() would carry over more than the table gives.
    QFont f;
    if (def.name) f.setFamily(MetricFace(QString::fromUtf8(def.name)));
    if (def.size > 0) f.setPointSizeF(def.size);
    // Regular has to be set explicitly: leaving the weight out would let a bold container make
    // this control bold.
    if (def.bold) f.setBold(true);
    else if (def.regular) f.setBold(false);
    w->setFont(f);
}

} // namespace

void SetForeColour(QWidget* w, long colour)
{
    QPalette pal = w->palette();
    // Labels and similar controls draw with the WindowText role; edit fields and lists use Text,
    // which SetTextColour sets.
    pal.setColor(QPalette::WindowText, FormBgrColour(colour));
    w->setPalette(pal);
}

void SetTextColour(QWidget* w, long colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, FormBgrColour(colour));
    w->setPalette(pal);
}

namespace {

void ApplyBackColour(QWidget* w, long bgr)
{
    QPalette pal = w->palette();
    // A negative value stands for the standard colour, taken from the application so that the
    // widget does not inherit its container's.
    pal.setColor(QPalette::Window, bgr >= 0 ? FormBgrColour(bgr) : QApplication::palette().color(QPalette::Window));
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this the parent's
    // background would show through.
    w->setAutoFillBackground(true);
}

// "Frame1(1)" -> ("Frame1", 1); "SSPanel1" -> ("SSPanel1", -1).
std::pair<QString, int> ParseReference(const char* text)
{
    const QString s = QString::fromUtf8(text).trimmed();
    const qsizetype open = s.indexOf(u'(');
    // An index of -1 marks a control that is not part of an array, the same value Form::Control is
    // asked with.
    if (open < 0 || !s.endsWith(u')')) return {s, -1};
    bool ok = false;
    // In "Frame1(1)" the parenthesis is at 6 and the length is 9, so mid(7, 1) gives "1".
    const int index = s.mid(open + 1, s.size() - open - 2).trimmed().toInt(&ok);
    // An unreadable index is a mistake in the program's own table and not something a user could
    // cause, hence a logic_error.
    if (!ok) throw std::logic_error("bad control reference " + s.toStdString());
    return {s.left(open), index};
}

QString NameOf(const ControlDef& d)
{
    // Writes a name the way ParseReference reads it, "Frame1(1)" or plain "Frame1"; it also
    // becomes the object name.
    const QString name = QString::fromUtf8(d.name);
    return d.index >= 0 ? name + u'(' + QString::number(d.index) + u')' : name;
}

} // namespace

Form::Form(QWidget* parent) : QDialog(parent)
{
    InstallFontSubstitutes();
    KeyPreviewRouter::Install();
}

void Form::Build(const FormDef& def, std::span<const ControlDef> table)
{
    // The buttons' standard pictures are read before any text is laid out:
    // meanwhile the font set-up begun at the program's start ends.
    std::vector<QIcon> pictures(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == Kind::CommandButton && table[i].picture >= 0)
            pictures[i] = style()->standardIcon(QStyle::StandardPixmap(table[i].picture));
    AwaitFontSetUp();

    setWindowTitle(QString::fromUtf8(def.caption ? def.caption : ""));
    // A form without a font of its own is drawn in the design font.
    FontDef font = def.font;
    // Name and size are completed one by one, so a form that gives a size alone still gets the
    // design face.
    if (!font.name) font.name = DesignFont.name;
    if (font.size <= 0) font.size = DesignFont.size;
    ApplyFont(this, font);
    if (def.backColor >= 0) ApplyBackColour(this, def.backColor);
    keyPreview_ = def.keyPreview;
    centerOnLoad_ = def.startUpPosition == StartUpPosition::CenterWorkArea;
    // This also settles fixedBorder_, which the Resize at the end needs to choose between a fixed
    // and a free size.
    ApplyWindowStyle(def);

    // The menus come first: the bar's height, which the other controls
    // stand below, is known only once it holds its menus.
    std::vector<bool> built(table.size(), false);
    for (size_t i = 0; i < table.size(); ++i) {
        const ControlDef& d = table[i];
        if (d.kind != Kind::Menu || d.container) continue;   // submenus come with the entries
        if (!d.name) throw std::logic_error("a control of the table has no name");
        if (!menuBar_) {
            menuBar_ = new QMenuBar(this);
            menuBar_->setObjectName(QStringLiteral("MenuBar"));
        }
        // Name and index together identify a control: "Open" and "Open(0)" may both exist, but the
        // same pair twice is an error.
        if (Control(QString::fromUtf8(d.name), d.index))
            throw std::logic_error("control " + NameOf(d).toStdString() + " is in the table twice");
        auto* m = new Menu(QString::fromUtf8(d.caption ? d.caption : ""), menuBar_);
        menuBar_->addMenu(m);
        m->SetEnabled(d.enabled);
        m->SetVisible(d.visible);
        m->setObjectName(NameOf(d));
        controls_[{QString::fromUtf8(d.name), d.index}] = m;
        built[i] = true;
    }
    // Zero without menus. Otherwise rows lying directly on the form are moved down by this much,
    // because their table positions start below the bar.
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;

    // Containers first: a row waits until the row it lies in is built.
    std::vector<std::pair<int, QWidget*>> tabbed;
    // Goes over the table until each row is built, leaving for the next pass a row that refers to
    // one not there yet. If a text box in Frame1 stands before Frame1, the first pass builds the
    // frame and the second the text box, so the table may be in any order.
    for (size_t done = size_t(std::count(built.begin(), built.end(), true)); done < table.size();) {
        const size_t before = done;
        for (size_t i = 0; i < table.size(); ++i) {
            if (built[i]) continue;
            const ControlDef& d = table[i];
            if (!d.name) throw std::logic_error("a control of the table has no name");
            QObject* holder = this;
            if (d.container) {
                const auto [name, index] = ParseReference(d.container);
                holder = Control(name, index);
                if (!holder) continue;
            }
            const QString name = NameOf(d);
            if (Control(QString::fromUtf8(d.name), d.index))
                throw std::logic_error("control " + name.toStdString() + " is in the table twice");
            const QString caption = QString::fromUtf8(d.caption ? d.caption : "");
            auto* parentWidget = qobject_cast<QWidget*>(holder);
            // On a tab control a control lies on the page of its tab.
            if (auto* tabs = qobject_cast<TabControl*>(holder)) parentWidget = tabs->Page(d.tab);
            // made is the object registered under the row's name. widget is set as well for
            // controls that take position, font, colour and tab order from the common part below;
            // dialogs, image lists, data controls, balloons, menus and lines set made alone.
            QObject* made = nullptr;
            QWidget* widget = nullptr;
            switch (d.kind) {
            case Kind::Frame:
            case Kind::Panel: {
                auto* f = new Frame(caption, parentWidget);
                if (d.kind == Kind::Panel) f->setAlignment(Qt::AlignHCenter);
                // A frame keeps its own colour, not the form's.
                ApplyBackColour(f, d.backColor);
                widget = f;
                break;
            }
            case Kind::Label: {
                auto* l = new Label(caption, parentWidget);
                if (d.alignment != Alignment::Left) l->SetAlignment(int(d.alignment));
                widget = l;
                break;
            }
            case Kind::TextBox: {
                auto* t = new TextBox(parentWidget);
                // For a text box the caption of the row is its initial text.
                t->SetText(caption);
                t->SetMaxLength(d.maxLength);
                if (d.passwordChar) t->SetPasswordChar(QChar(d.passwordChar));
                if (d.numericOnly) t->SetNumericOnly();
                if (d.upperCase) t->SetUpperCase();
                if (d.selectOnFocus >= 0) t->SetSelectOnFocus(d.selectOnFocus);
                if (d.alignment != Alignment::Left) t->SetAlignment(int(d.alignment));
                widget = t;
                break;
            }
            case Kind::CommandButton: {
                auto* b = new CommandButton(caption, parentWidget);
                // Enter belongs to the key preview, not to the focused button.
                b->setAutoDefault(false);
                if (d.picture >= 0) b->setIcon(pictures[i]);
                // A picture of the program's own (":/forms/pencil.png") wins over a standard one.
                if (d.pictures) b->setIcon(QIcon(QString::fromUtf8(d.pictures)));
                if (d.pictureSize > 0) b->setIconSize(QSize(d.pictureSize, d.pictureSize));
                widget = b;
                break;
            }
            case Kind::CheckBox: widget = new CheckBox(caption, parentWidget); break;
            case Kind::ListBox: widget = new ListBox(parentWidget); break;
            case Kind::DBList: {
                auto* l = new DBList(parentWidget);
                if (d.rowSource) {
                    const auto [src, srcIndex] = ParseReference(d.rowSource);
                    auto* data = dynamic_cast<DataControl*>(Control(src, srcIndex));
                    if (!data) continue;       // its data control comes later in the table
                    l->SetRowSource(data);
                }
                if (d.listField) l->SetListField(QString::fromUtf8(d.listField));
                widget = l;
                break;
            }
            case Kind::FlexGrid: widget = new FlexGrid(parentWidget); break;
            case Kind::TabStrip: widget = new TabStrip(parentWidget); break;
            case Kind::MultiLineTextBox: {
                auto* t = new MultiLineTextBox(parentWidget);
                t->SetText(caption);
                t->SetMaxLength(d.maxLength);
                widget = t;
                break;
            }
            case Kind::PictureBox: {
                auto* p = new PictureBox(parentWidget);
                if (d.backColor >= 0) p->SetBackColor(d.backColor);
                widget = p;
                break;
            }
            case Kind::CommonDialog:
                made = new CommonDialog(this);
                break;
            case Kind::ColourBox: {
                auto* c = new ColourBox(parentWidget);
                if (d.backColor >= 0) c->SetColor(d.backColor);
                widget = c;
                break;
            }
            case Kind::TreeView: {
                forms::ImageList* images = nullptr;
                if (d.imageList) {
                    const auto [src, srcIndex] = ParseReference(d.imageList);
                    images = dynamic_cast<forms::ImageList*>(Control(src, srcIndex));
                    // The row is left for the next pass. The tree is made after this check, so
                    // nothing is left behind by the postponed attempt.
                    if (!images) continue;     // its image list comes later in the table
                }
                auto* t = new TreeView(parentWidget);
                t->SetImageList(images);
                widget = t;
                break;
            }
            case Kind::ImageList: {
                auto* images = new forms::ImageList(this);
                // Several pictures are listed in one text, split at semicolons, and are added in
                // that order.
                if (d.pictures)
                    for (const QString& file : QString::fromUtf8(d.pictures).split(u';', Qt::SkipEmptyParts))
                        images->AddFile(file.trimmed());
                made = images;
                break;
            }
            case Kind::Line: {
                auto* l = new Line(parentWidget);
                // A line takes two end points and not a rectangle, so it skips the common
                // placement below and has to allow for the menu bar itself.
                const int shift = holder == this ? menuHeight * TwipsPerPixel : 0;
                l->SetPoints(d.rect.left, d.rect.top + shift, d.rect.left + std::max(0, d.rect.width),
                             d.rect.top + shift + std::max(0, d.rect.height));
                made = l;
                if (!d.visible) l->setVisible(false);
                break;
            }
            case Kind::ComboBox: {
                auto* c = new ComboBox(d.comboStyle, parentWidget);
                if (d.comboStyle == ComboBox::DropDown && d.caption) c->SetText(caption);
                widget = c;
                break;
            }
            case Kind::OptionButton: widget = new OptionButton(caption, parentWidget); break;
            case Kind::UpDown: widget = new UpDown(parentWidget); break;
            case Kind::HScrollBar: widget = new ScrollBar(Qt::Horizontal, parentWidget); break;
            case Kind::VScrollBar: widget = new ScrollBar(Qt::Vertical, parentWidget); break;
            case Kind::SpinEdit: widget = new SpinEdit(parentWidget); break;
            case Kind::Slider: widget = new Slider(parentWidget); break;
            case Kind::StatusBar: widget = new StatusBar(caption, parentWidget); break;
            case Kind::DateEdit: widget = new DateEdit(parentWidget); break;
            case Kind::CheckEdit: widget = new CheckEdit(caption, parentWidget); break;
            case Kind::TabControl: {
                auto* t = new TabControl(parentWidget);
                t->setObjectName(name);
                // The caption lists the tabs: "General|Colours" makes two. The tab number of a row
                // lying in this control then picks its page.
                for (const QString& tab : caption.split(u'|')) t->AddTab(tab);
                widget = t;
                break;
            }
            case Kind::CheckListBox: widget = new CheckListBox(parentWidget); break;
            case Kind::ProgressBar: widget = new ProgressBar(parentWidget); break;
            case Kind::DriveListBox: widget = new DriveListBox(parentWidget); break;
            case Kind::DirListBox: widget = new DirListBox(parentWidget); break;
            case Kind::Data: made = new DataControl(this); break;
            case Kind::Balloon: {
                auto* b = new Balloon(this);
                // Remembered so that Load can run the balloon set-up on them.
                balloons_.push_back(b);
                made = b;
                break;
            }
            case Kind::Menu: {                     // a submenu (the top-level ones are built above)
                auto* menu = qobject_cast<QMenu*>(holder);
                if (!menu) throw std::logic_error("submenu " + name.toStdString() + " lies in no menu");
                auto* m = new Menu(caption, menu);
                menu->addMenu(m);
                m->SetEnabled(d.enabled);
                m->SetVisible(d.visible);
                made = m;
                break;
            }
            case Kind::MenuItem: {
                auto* menu = qobject_cast<QMenu*>(holder);
                if (!menu) throw std::logic_error("menu entry " + name.toStdString() + " lies in no menu");
                auto* item = new MenuItem(caption, menu,
                                          d.shortcut ? QKeySequence(QString::fromUtf8(d.shortcut)) : QKeySequence());
                // A separator's text would be drawn beside its line.
                if (caption == QLatin1String("-")) {
                    item->setSeparator(true);
                    item->setText(QString());
                }
                item->SetEnabled(d.enabled);
                item->SetVisible(d.visible);
                if (d.checked) item->SetChecked(true);
                made = item;
                break;
            }
            }
            if (widget) {
                if (d.kind == Kind::DBList && !parentWidget) throw std::logic_error("bad container");
                // Only rows lying directly on the form are shifted; those in a container are
                // placed relative to it.
                const int top = d.rect.top + (holder == this ? menuHeight * TwipsPerPixel : 0);
                MoveTwips(widget, d.rect.left, top, d.rect.width, d.rect.height);
                ApplyFont(widget, d.font);
                // These four kinds dealt with their colour when they were made, the frame and
                // panel even with a negative one, so they are left out here.
                if (d.backColor >= 0 && d.kind != Kind::Frame && d.kind != Kind::Panel && d.kind != Kind::ColourBox
                    && d.kind != Kind::PictureBox)
                    ApplyBackColour(widget, d.backColor);
                if (d.toolTip) widget->setToolTip(QString::fromUtf8(d.toolTip));
                widget->setEnabled(d.enabled);
                // A child appears together with its form, so just the hidden ones need a call.
                if (!d.visible) widget->setVisible(false);
                // A negative tab index keeps the control out of the chain built below.
                if (d.tabIndex >= 0) tabbed.emplace_back(d.tabIndex, widget);
                made = widget;
            }
            made->setObjectName(name);
            controls_[{QString::fromUtf8(d.name), d.index}] = made;
            built[i] = true;
            ++done;
        }
        // A whole pass that built nothing would repeat without end: some row names a container,
        // data control or image list that is missing, or rows refer to each other in a circle.
        if (done == before) throw std::logic_error("the control table names a container or data control it lacks");
    }
    // Stable, so that controls with the same tab index keep the order in which they were built.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Qt links two widgets at a time, and walking the sorted list links first to second, then
    // second to third, into one chain.
    for (size_t i = 1; i < tabbed.size(); ++i) setTabOrder(tabbed[i - 1].second, tabbed[i].second);

    // The bar is in no layout, so it is placed by hand; Resize later fits its width to the form.
    if (menuBar_) menuBar_->setGeometry(0, 0, std::max(width(), menuBar_->sizeHint().width()), menuHeight);
    if (def.width > 0 && def.height > 0) Resize(def.width, def.height);
}

void Form::ApplyWindowStyle(const FormDef& def)
{
    // Without a control box a window has no system menu and no close,
    // minimise or maximise button.
    Qt::WindowFlags flags = def.showInTaskbar ? Qt::Window : Qt::Dialog;
    // A tool window: a small caption and no place in the task bar.
    if (def.borderStyle == BorderStyle::FixedToolWindow || def.borderStyle == BorderStyle::SizableToolWindow)
        flags = Qt::Tool;
    // Without this hint Qt adds caption buttons of its own choice; with it just the ones named
    // below appear.
    flags |= Qt::CustomizeWindowHint;
    if (def.borderStyle == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (def.controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (def.minButton) flags |= Qt::WindowMinimizeButtonHint;
            if (def.maxButton) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    // Any border that is not one of the two sizable ones counts as fixed, including none at all.
    fixedBorder_ = def.borderStyle != BorderStyle::Sizable && def.borderStyle != BorderStyle::SizableToolWindow;
    if (fixedBorder_) flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Changing the flags hides a window that is on screen, so this belongs before the form is
    // first shown.
    setWindowFlags(flags);
    setSizeGripEnabled(false);
    // Holds the present size for now; Resize replaces it with the one from the definition.
    if (fixedBorder_) setFixedSize(size());
}

QObject* Form::Control(const QString& name, int index) const
{
    auto it = controls_.find({name, index});
    return it == controls_.end() ? nullptr : it->second;
}

std::vector<int> Form::IndicesOf(const QString& name) const
{
    std::vector<int> out;
    // The map is ordered by name and then index, so the smallest possible index finds the first
    // entry of the name and the loop stops at the next name. The result is ascending, and the -1
    // of a control outside an array is left out.
    for (auto it = controls_.lower_bound({name, INT_MIN}); it != controls_.end() && it->first.first == name; ++it)
        if (it->first.second >= 0) out.push_back(it->first.second);
    return out;
}

void Form::Load()
{
    if (loaded_) return;
    // Set before the handler runs, so that a Form_Load which shows its own form does not start the
    // load again.
    loaded_ = true;
    // Centring comes before Form_Load, so a position the handler sets stays in force.
    if (centerOnLoad_) CenterForm();
    if (g_balloonSetUp)
        for (Balloon* b : balloons_) g_balloonSetUp(*b);
    // A form whose load failed is not loaded: the next Show runs the load
    // again instead of showing the form half filled.
    try {
        Form_Load();
    } catch (const LoadError&) {
        // This clause stands before the one for rt::Error, so a failure is wrapped once, by the
        // form whose own load raised it, and passes unchanged through the forms that opened it.
        loaded_ = false;
        throw;                             // a form this one opened in its load
    } catch (const rt::Error& e) {
        loaded_ = false;
        throw LoadError(e);
    } catch (...) {
        loaded_ = false;
        throw;
    }
}

void Form::CenterForm() { CenterInWorkArea(this); }

void Form::Show()
{
    // If the load throws, the window is not shown.
    Load();
    show();
    raise();
    activateWindow();
}

void Form::Hide()
{
    hide();
}

bool Form::Unload()
{
    // A form that is not loaded has nothing to unload; its handler is not run and the answer is
    // success.
    if (!loaded_) return true;
    int cancel = 0;
    Form_Unload(cancel);
    // The handler refuses by setting cancel to anything but zero; the form then stays loaded and
    // visible.
    if (cancel) return false;
    // The next Load runs Form_Load afresh, while the controls built by Build and their contents
    // stay.
    loaded_ = false;
    hide();
    return true;
}

int Form::Left() const { return x() * TwipsPerPixel; }
int Form::Top() const { return y() * TwipsPerPixel; }
// Outer measures with the borders, matching what Resize expects, so a value read here can be
// passed back to it.
int Form::Width() const { return frameGeometry().width() * TwipsPerPixel; }
int Form::Height() const { return frameGeometry().height() * TwipsPerPixel; }

void Form::Move(int left, int top)
{
    move(PixelsOf(left), PixelsOf(top));
}

void Form::Resize(int width, int height)
{
    // Kept for showEvent, which applies the size again when the borders are known.
    twipsSize_ = QSize(width, height);
    // The twips size is the outer size, borders included.
    const QSize frame = frameGeometry().size() - size();
    // The borders come off the outer size: 400 pixels with 8 on either side leave 384 inside.
    // Before the window has been shown the frame counts as zero.
    const QSize inner(std::max(0, PixelsOf(width) - frame.width()), std::max(0, PixelsOf(height) - frame.height()));
    if (fixedBorder_) setFixedSize(inner);
    else resize(inner);
    if (menuBar_) menuBar_->resize(inner.width(), menuBar_->height());
}

void Form::PreviewKey(int& key)
{
    if (!keyPreview_) return;
    // The handler works with character codes as KeyAsciiOf gives them, not with Unicode values.
    const int typed = KeyAsciiOf(QChar(char16_t(key)));
    int ascii = typed;
    Dispatch(EventName(this, "KeyPress").c_str(), [&] { Form_KeyPress(ascii); });
    // The result is compared with the code handed in. If the handler left it alone, key keeps its
    // Unicode value, so a character that would not survive the conversion there and back is not
    // altered. Zero or less means the key is swallowed.
    if (ascii != typed) key = ascii <= 0 ? 0 : CharOfKeyAscii(ascii).unicode();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = 0;
    // Return and the keypad's Enter are both reported as 13, whatever text the event carries.
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) key = 13;
    else if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;   // focus keys, no character
    else if (!ke->text().isEmpty()) key = ke->text().at(0).unicode();
    // Keys without a character, and control codes other than Backspace, Enter and Escape, skip the
    // preview and go on to the widget: Ctrl+C, for instance, arrives as 3.
    if (key == 0 || (key < 32 && key != 13 && key != 8 && key != 27)) return false;
    int ascii = key;
    PreviewKey(ascii);
    // Tested after the preview, so a handler that turns Enter into 0 also stops the move to the
    // next control.
    if (ascii == 13 && enterToTab_) {
        focusNextChild();
        return true;
    }
    // Returning true without passing the key on swallows it.
    if (ascii == 0) return true;
    if (ascii != key && watched->isWidgetType()) {
        // The handler typed another character in place of this one.
        const QString text{QChar{char16_t(ascii)}};
        // If the handler turns "a" into "A", the widget gets a new key press whose text is "A".
        // The key code is unknown because edit fields insert the text and do not need it.
        QKeyEvent replaced(QEvent::KeyPress, ascii == 13 ? int(Qt::Key_Return) : int(Qt::Key_unknown),
                           Qt::NoModifier, text);
        QWidget* target = static_cast<QWidget*>(watched);
        // A compound control may hand its focus to an inner widget, and that one must receive the
        // key.
        if (QWidget* f = target->focusProxy()) target = f;
        // Delivered to the widget without a second pass through the preview.
        g_replacement = &replaced;
        QCoreApplication::sendEvent(target, &replaced);
        // sendEvent returns after delivery, so the event on the stack is finished with. The mark
        // must go at once, as a later event could lie at the same address and would miss the
        // preview.
        g_replacement = nullptr;
        return true;
    }
    return false;
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // A form of the runtime does not close on Escape.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form::showEvent(QShowEvent* e)
{
    // After this the size is compared in outer twips, so a window that already fits is left alone.
    // One the user resized returns to the stored size when it is shown again.
    QDialog::showEvent(e);
    // The window's borders are only known once it is on screen; the size in
    // twips is the outer size, so it is applied again with them.
    if (twipsSize_.isValid() && (Width() != twipsSize_.width() || Height() != twipsSize_.height()))
        Resize(twipsSize_.width(), twipsSize_.height());
}

void Form::closeEvent(QCloseEvent* e)
{
    // A form already unloaded closes without its handler being run a second time.
    if (loaded_) {
        int cancel = 0;
        Dispatch(EventName(this, "Unload").c_str(), [&] { Form_Unload(cancel); });
        if (cancel) {
            // An ignored close event keeps the window open, and the form stays loaded.
            e->ignore();
            return;
        }
        // The form counts as unloaded from here on, so showing it again through Show runs
        // Form_Load again.
        loaded_ = false;
    }
    QDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Geometry

int TwipsLeft(const QWidget* w) { return w ? w->x() * TwipsPerPixel : 0; }
int TwipsTop(const QWidget* w) { return w ? w->y() * TwipsPerPixel : 0; }

void MoveTwips(QWidget* w, int left, int top, int width, int height)
{
    if (!w) return;
    w->move(PixelsOf(left), PixelsOf(top));
    // A negative width or height means "leave as it is", and the current pixel size is used for
    // that side.
    if (width >= 0 || height >= 0)
        w->resize(width >= 0 ? PixelsOf(width) : w->width(), height >= 0 ? PixelsOf(height) : w->height());
}

QPoint CenteredTwips(const QRect& workArea, int formWidth, int formHeight)
{
    // Twips products rounded half to even (exact here, whole pixels), then
    // the difference halved with C's division: toward zero, also when the
    // form is larger than the work area.
    const long height = std::lrint(double(workArea.height()) * TwipsPerPixel);
    const long width = std::lrint(double(workArea.width()) * TwipsPerPixel);
    const long left = std::lrint(double(workArea.left()) * TwipsPerPixel);
    const long top = std::lrint(double(workArea.top()) * TwipsPerPixel);
    // For a work area of 15000 twips at left 0 and a form of 15101, the difference of -101 is
    // halved to -50, not -51.
    return QPoint(int(left + (width - formWidth) / 2), int(top + (height - formHeight) / 2));
}

void CenterInWorkArea(QWidget* w)
{
    if (!w) return;
    // The outer size, so that the window is centred together with its borders.
    const QSize outer = w->frameGeometry().size();
    const QPoint p = CenteredTwips(win32::WorkArea(), outer.width() * TwipsPerPixel,
                                   outer.height() * TwipsPerPixel);
    w->move(PixelsOf(p.x()), PixelsOf(p.y()));
}

} // namespace forms
