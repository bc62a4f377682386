#pragma once
// The forms runtime on Qt Widgets. Every modal show, message box, balloon,
// input prompt and file dialog goes through this one entry point, so that a
// test can script them (forms::Script) and drive a form headless through its
// own handlers.
#include "platform/forms/Dispatch.h"
#include "platform/forms/FormDef.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Variant.h"
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class QMenuBar;
class QWidget;

namespace forms {

// The title of message boxes, input boxes and balloons shown without one
// ("Tavlora"). Window captions never carry it: a form's caption is exactly
// its own text.
void SetProgramTitle(const QString& title);
QString ProgramTitle();

// The face a form's design face is drawn in: one of the same metrics
// ("MS Sans Serif" and Arial: Liberation Sans; Courier New: Liberation Mono;
// Times New Roman: Liberation Serif); any other face is itself.
QString MetricFace(const QString& face);
// Makes the stand-ins answer for the design faces wherever a font is made
// by name; done by the first form, callable earlier.
void InstallFontSubstitutes();

// Message box buttons and answers, with the runtime's values.
enum MsgBoxStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5, vbCritical = 16, vbQuestion = 32, vbExclamation = 48,
    vbInformation = 64, vbDefaultButton2 = 256
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
// The key codes of KeyDown and the character codes of KeyPress the forms
// compare with, with the runtime's values.
enum KeyCodeConstants {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46
};

// Escape and the close box answer Cancel on a box with Cancel and OK on an
// OK-only box; a box without Cancel (Yes/No, Abort/Retry/Ignore) ignores
// them and shows no close box. The balloon's questions behave alike.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
// Qt's own texts of the standard dialogs (file dialogs, button boxes, input
// and message boxes) in Greek: every program installs them at start, after
// its QApplication. Remove serves the tests that install them.
void InstallGreekTranslations();
void RemoveGreekTranslations();
// A text as labels, balloons and message boxes show it: CR LF, a lone CR
// and a lone LF each end a line (the programs build their messages with
// any of the three).
QString ShownLines(const QString& text);
// The text typed, or an empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// Shows the form modally and returns when it has been hidden or closed.
// Loads the form first (Form::Load) when it is not loaded.
void ShowModal(QWidget* form);
// File dialogs: the chosen path, or an empty text on Cancel.
QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter);
QString GetSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter);
QString BrowseForFolder(QWidget* parent, const QString& title, const QString& folder);
// The colour dialog, opened on a colour (0x00BBGGRR): the colour chosen, or
// -1 on Cancel. Scripted, the next Type() answers with the colour as
// decimal text; an empty text cancels.
long ChooseColour(QWidget* parent, long colour);
// A control's text colour (0x00BBGGRR), as a control's ForeColor sets it.
void SetForeColour(QWidget* w, long colour);
// The colour of the text typed into an entry box (0x00BBGGRR).
void SetTextColour(QWidget* w, long colour);
// The print dialog: one of the printers, opened on the current one; empty
// on Cancel. Scripted, the next Type() answers with the printer's name; an
// empty text cancels.
QString ChoosePrinter(QWidget* parent, const QStringList& printers, const QString& current);

// A file question with the common dialog's settings: the filter entry
// (from 1) that is preselected and, after the answer, the one chosen; an
// existing file is confirmed ("Yes" replaces it) when confirmOverwrite.
// Scripted, the next Type() answers with the path; an empty text cancels.
struct FileQuestion {
    bool save = false;
    QString title;
    QString start;                         // folder or proposed path
    QString filter;
    int filterIndex = 1;
    bool confirmOverwrite = false;
};
QString AskFileName(QWidget* parent, FileQuestion& question);

// The print dialog with a page range and copies: the printer, all pages or
// the pages from..to within min..max, the copies. False on Cancel, the
// choice untouched. Scripted, it is logged as "printer;from-to;copies" and
// the next Type() answers "printer;from-to;copies" (an empty part keeps the
// dialog's value, "all" for the range prints every page); an empty text
// cancels.
struct PrintChoice {
    QStringList printers;
    QString printer;
    bool allowSelection = true;
    bool pageRange = false;                // the user chose pages from..to
    int fromPage = 0, toPage = 0, min = 0, max = 0;
    int copies = 1;
};
bool ChoosePrint(QWidget* parent, PrintChoice& choice);

// Shows the menu at the mouse as a pop-up, its Click raised first.
// Scripted, it is logged (Prompt::Popup, the menu's caption) and not shown.
class Menu;
void PopupMenu(Menu* menu);

// The screen's mouse pointer (Screen.MousePointer): 0 the default, 11 the
// hourglass; any other value is kept and shows the arrow.
int ScreenMousePointer();
void SetScreenMousePointer(int pointer);

// One prompt as the script saw it.
struct Prompt {
    enum Kind { Message, Balloon, BalloonInput, Input, Modal, OpenFile, SaveFile, Folder, Colour, Font, Printer,
                Popup };
    Kind kind = Message;
    QString text;                          // the message or prompt (file dialogs: the folder;
                                           // the colour dialog: its colour, decimal;
                                           // the font dialog: "name;size")
    QString title;
    int style = 0;                         // message-box buttons or balloon style
    QWidget* form = nullptr;               // the form shown modally
    QPointF position;                      // a balloon's manual position (pixels)
    QColor back, fore;                     // a balloon's background and text, as shown
};

// Scripted mode for tests: nothing is shown on screen; each prompt takes the
// next queued answer of its kind and is logged. A message without a queued
// answer gets its first button (OK, or Yes for questions) and an input gets
// an empty text; a modal form without a queued action is hidden at once.
class Script {
public:
    static void Begin();                   // scripted mode on, queues and log cleared
    static void End();                     // back to real dialogs
    static bool Active();
    static void Answer(int code);          // next message box or balloon answer (vbYes, vbNo, ...)
    static void Type(const QString& text); // next input box, balloon input or file dialog answer
    // Next modal show: the action runs with the form loaded and "shown";
    // it may press the form's buttons. The form counts as closed when the
    // action returns, hidden or not.
    static void OnModal(std::function<void(QWidget*)> action);
    static const std::vector<Prompt>& Log();
    static void ClearLog();
    static int Pending();                  // answers and actions not yet used
};

// Where a synthetic key goes: the focus of the form the script is showing
// modally, else the focus widget, else the focus of the active window.
QWidget* KeyboardFocus();

// The balloon's set-up properties, by the control's dispatch ids. The
// colours are 0x00BBGGRR values.
enum BalloonProperty {
    BalloonBorderColour = 0x68030064,
    BalloonTitleColour = 0x68030065,
    BalloonBackColour = 0x68030066,
    BalloonForeColour = 0x68030067,
    BalloonFontObject = 0x68030068,        // the font: Balloon::Font()
    BalloonTextWidth = 0x6803006F,         // greatest width of the text, pixels
    BalloonButtonCaptions = 0x68030061,    // "&Ok;&Άκυρο;&Abort;&Retry;&Ignore;&Ναι;&Όχι"
    BalloonFlag5E = 0x6803005E             // kept as set; no visible effect here
};

// The balloon control each form carries ("Bal1(0)"): a small window that
// points at a screen position, with the program's title and buttons.
class Balloon : public QObject {
public:
    explicit Balloon(QObject* parent = nullptr) : QObject(parent) {}
    void SetManualPosition(double x, double y);
    // Styles: 64 information with OK, 36 question with Yes/No. Returns the
    // button pressed: 1 OK, 6 Yes, 7 No.
    int MsgBalloon(const QString& text, int style, const QString& title);
    QString InputBalloon(const QString& prompt, const QString& title, const QString& defaultText);
    // Set-up properties by the control's dispatch ids (colours 0x00BBGGRR,
    // the button captions, ...). Unknown ids are kept as given.
    void SetProperty(int dispid, const rt::Variant& value);
    rt::Variant Property(int dispid) const;
    QFont& Font() { return font_; }
    QPointF Position() const { return position_; }
private:
    QPointF position_;
    QFont font_;
    std::map<int, rt::Variant> props_;
};

// "Every handler returns at once while the mouse pointer is the hourglass":
//   forms::Hourglass busy; if (!busy) return;
// sets the hourglass for the handler's time and restores the default pointer.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    explicit operator bool() const { return owner_; }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
private:
    bool owner_;
};
bool IsHourglass();

// Lets pending window events run (the runtime's DoEvents).
void DoEvents();

// Holds the painting of a window and everything in it from construction to
// Release (or destruction, so also when an error leaves the block): the
// window is painted once, when the lock is released. A window already held
// by an outer lock stays held until that one is released.
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(QWidget* window);
    ~WindowUpdateLock() { Release(); }
    void Release();
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;
private:
    QPointer<QWidget> window_;
};

// The balloon set-up every form performs at load (colours, font size, button
// captions). Installed once by the program; Form::Load applies it to each
// balloon of the form's control table before Form_Load runs.
void SetBalloonSetUp(std::function<void(Balloon&)> setUp);

// A database or file error that stopped a form's Form_Load: the form could
// not be opened, and the action that opened it stops there. It keeps the
// original error's number, text and source, so that whoever catches rt::Error
// handles it as before; an error handler may tell it apart, since nothing is
// left half-done by a form that never opened.
class LoadError : public rt::Error {
public:
    explicit LoadError(const rt::Error& cause) : rt::Error(cause) {}
};

template <class T> class ControlArray;

// A form: a Qt dialog with the runtime's life cycle (load once, show modal or
// modeless, hide, unload) and geometry in twips. A form is built from its
// control table (Build) and binds its members to the controls by name (Bind);
// it keeps its handlers and connects them to the controls' events, which the
// kit raises through forms::Dispatch.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    // Runs Form_Load once; a database or file error out of it leaves as a
    // LoadError.
    void Load();
    bool IsLoaded() const { return loaded_; }
    void Show();                           // modeless
    void ShowModal() { forms::ShowModal(this); }
    void Hide();
    // Runs Form_Unload; unless it cancels, the form is hidden and counts as
    // unloaded (the next Load runs Form_Load again from the design state
    // only if the owner makes a new object).
    bool Unload();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int Left() const;  int Top() const;  int Width() const;  int Height() const;   // twips
    void Move(int left, int top);                                                  // twips
    void Resize(int width, int height);                                            // twips
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    // Moves the form to the middle of the desktop work area.
    void CenterForm();

    // Enter is swallowed and one Tab moves the focus on (the key preview's
    // usual use; Form_KeyPress sees the Enter first).
    void SetEnterMovesNext(bool on) { enterToTab_ = on; }

    // The control of the table with that name and index (-1: no array);
    // null when there is none.
    QObject* Control(const QString& name, int index = -1) const;
    // The menu bar, made by Build when the table has menus; null otherwise.
    QMenuBar* MenuBar() const { return menuBar_; }

    // The key preview: runs Form_KeyPress with the character's KeyAscii
    // (code page 1253) and gives back the character to enter (0: none; the
    // one typed when the handler left it). Public so that a text box can hand
    // the form the characters of an input method.
    void PreviewKey(int& key);

protected:
    // Builds the window and its controls from the tables: containers before
    // their children, whatever the order of the rows. Called once, in the
    // derived form's constructor.
    void Build(const FormDef& form, std::span<const ControlDef> controls);
    // Binds a member to the table's controls of that name: every element of a
    // control array, or the single control (index -1) or one element.
    template <class T> void Bind(ControlArray<T>& array, const char* name);
    template <class T> void Bind(T*& control, const char* name, int index = -1)
    {
        control = Find<T>(name, index);
    }

    virtual void Form_Load() {}
    // A child window of an MDI frame became the active one.
    virtual void Form_Activate() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class MdiForm;                  // raises its children's Form_Activate
    template <class T> T* Find(const char* name, int index) const
    {
        T* c = dynamic_cast<T*>(Control(QString::fromUtf8(name), index));
        if (!c) throw std::logic_error(std::string("form has no control ") + name + " of that kind");
        return c;
    }
    std::vector<int> IndicesOf(const QString& name) const;
    void ApplyWindowStyle(const FormDef& def);

    bool loaded_ = false;
    bool enterToTab_ = false;
    bool keyPreview_ = true;               // forms not built from a table preview keys
    bool centerOnLoad_ = false;
    bool fixedBorder_ = false;
    QSize twipsSize_;                      // the outer size asked for, kept until the borders are known
    std::map<std::pair<QString, int>, QObject*> controls_;
    std::vector<Balloon*> balloons_;
    QMenuBar* menuBar_ = nullptr;
};

// Geometry of any control in twips, relative to its parent.
int TwipsLeft(const QWidget* w);
int TwipsTop(const QWidget* w);
void MoveTwips(QWidget* w, int left, int top, int width = -1, int height = -1);

// Top-left corner (twips) that centres a form of the given outer size (twips)
// in a work area given in pixels.
QPoint CenteredTwips(const QRect& workArea, int formWidth, int formHeight);

// Centres a widget in the desktop work area (round half to even, odd
// differences truncated toward zero).
void CenterInWorkArea(QWidget* w);

// Raises the runtime's error 340 ("Control array element does not exist").
[[noreturn]] void RaiseNoSuchElement();

// A control array: Text1(1) is Text1[1]. Indices may have gaps; an index
// with no element raises error 340 and leaves the array as it was. Elements
// come in through Load only. The On... helpers connect one handler to the
// event of every element, with its index.
template <class T>
class ControlArray {
public:
    T* operator[](int index) const
    {
        auto it = items_.find(index);
        if (it == items_.end() || !it->second) RaiseNoSuchElement();
        return it->second;
    }
    // Makes `control` the element at the index (replacing one there).
    void Load(int index, T* control)
    {
        if (!control) throw std::logic_error("a control array element must be a control");
        items_[index] = control;
    }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return int(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void OnClick(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->Click = [h, i] { h(i); }; }); }
    void OnDblClick(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->DblClick = [h, i] { h(i); }; }); }
    void OnGotFocus(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->GotFocus = [h, i] { h(i); }; }); }
    void OnLostFocus(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->LostFocus = [h, i] { h(i); }; }); }
    void OnChange(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->Change = [h, i] { h(i); }; }); }
    void OnKeyPress(const std::function<void(int Index, int& KeyAscii)>& h)
    {
        Each([&](int i, T* c) { c->KeyPress = [h, i](int& k) { h(i, k); }; });
    }
    void OnRowColChange(const std::function<void(int Index)>& h) { Each([&](int i, T* c) { c->RowColChange = [h, i] { h(i); }; }); }
    // The grid's events with their arguments, after the index.
    void OnAfterRowColChange(const std::function<void(int Index, int OldRow, int OldCol, int NewRow, int NewCol)>& h)
    {
        Each([&](int i, T* c) { c->AfterRowColChange = [h, i](int a, int b, int d, int e) { h(i, a, b, d, e); }; });
    }
    void OnBeforeEdit(const std::function<void(int Index, int Row, int Col, bool& Cancel)>& h)
    {
        Each([&](int i, T* c) { c->BeforeEdit = [h, i](int r, int col, bool& cancel) { h(i, r, col, cancel); }; });
    }
    void OnKeyPressEdit(const std::function<void(int Index, int Row, int Col, int& KeyAscii)>& h)
    {
        Each([&](int i, T* c) { c->KeyPressEdit = [h, i](int r, int col, int& k) { h(i, r, col, k); }; });
    }
    void OnAfterEdit(const std::function<void(int Index, int Row, int Col)>& h)
    {
        Each([&](int i, T* c) { c->AfterEdit = [h, i](int r, int col) { h(i, r, col); }; });
    }
    void OnKeyDown(const std::function<void(int Index, int& KeyCode, int Shift)>& h)
    {
        Each([&](int i, T* c) { c->KeyDown = [h, i](int& k, int shift) { h(i, k, shift); }; });
    }
    void OnAfterUserResize(const std::function<void(int Index, int Row, int Col)>& h)
    {
        Each([&](int i, T* c) { c->AfterUserResize = [h, i](int r, int col) { h(i, r, col); }; });
    }

private:
    template <class F> void Each(F f) { for (auto& [i, c] : items_) if (c) f(i, c); }
    std::map<int, T*> items_;
};

template <class T> void Form::Bind(ControlArray<T>& array, const char* name)
{
    const std::vector<int> indices = IndicesOf(QString::fromUtf8(name));
    if (indices.empty()) throw std::logic_error(std::string("form has no control array ") + name);
    for (int i : indices) array.Load(i, Find<T>(name, i));
}

// Shows a new form of the given kind, owned by `parent`, modally and unloads
// it when it returns.
template <class F>
void ShowAndUnload(QWidget* parent = nullptr)
{
    F form(parent);
    ShowModal(&form);
    form.Unload();
}

} // namespace forms
