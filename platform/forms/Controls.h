#pragma once
// The runtime's basic controls on Qt widgets. Form code uses the runtime's
// member names (Text, SetText, Caption, Enabled, Visible, ListIndex, ...);
// the Qt members underneath are the kit's business. Events are the public
// function members named after the runtime's events (Click, KeyPress, ...);
// the kit raises them through forms::Dispatch.
#include "platform/forms/Dispatch.h"
#include "platform/forms/FormDef.h"
#include "platform/forms/TextControl.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class QAction;
class QFocusEvent;
class QMenu;
class QPaintEvent;
#include <functional>
#include <string>

namespace forms {

// The members every control shares: enabled, visible, tool tip, focus and
// geometry in twips relative to its container.
template <class W>
class ControlOf : public W {
public:
    using W::W;
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool on) { this->setEnabled(on); }
    // The control's own Visible property: false only when hidden itself.
    bool Visible() const { return this->parentWidget() ? this->isVisibleTo(this->parentWidget()) : this->isVisible(); }
    void SetVisible(bool on) { this->setVisible(on); }
    QString ToolTipText() const { return this->toolTip(); }
    void SetToolTipText(const QString& s) { this->setToolTip(s); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    int Left() const { return this->x() * TwipsPerPixel; }
    int Top() const { return this->y() * TwipsPerPixel; }
    int Width() const { return this->width() * TwipsPerPixel; }
    int Height() const { return this->height() * TwipsPerPixel; }
    // Twips; -1 keeps the width or height.
    void Move(int left, int top, int width = -1, int height = -1);
};

// The event name a control reports with its errors: "Text1(2).KeyPress".
std::string EventName(const QObject* control, const char* event);

// Raises an event of a control through the dispatcher; an empty handler is
// skipped. The handler is copied first: a handler may assign the control's
// events anew.
void Raise(const QObject* control, const char* event, std::function<void()> handler);

// Whether a focus-out is a LostFocus of the runtime: the focus moved to
// another control of the form, not to a context menu or another window.
bool LeavesTheControl(const QFocusEvent* e);

// The paste entry of a line edit's standard context menu, or null. The
// entries carry no names, so the entry is known by its text.
QAction* PasteEntryOf(const QMenu* menu);

// KeyAscii, as the key events pass it: the character's code in code page
// 1253 ("€" 128, "α" 225); a character the page lacks is 63. Control codes
// (Enter 13, Backspace 8, Escape 27) stay as they are.
int KeyAsciiOf(QChar c);
// The character of a KeyAscii a handler put in place of the one typed.
QChar CharOfKeyAscii(int keyAscii);
// The Windows key code of a key (KeyDown, KeyUp), 0 for keys the forms
// never see; the Shift argument (1 shift, 2 control, 4 alt); the Button
// argument of the mouse events (1 left, 2 right, 4 middle).
int KeyCodeOf(const QKeyEvent* e);
int ShiftOf(Qt::KeyboardModifiers m);
int ButtonOf(Qt::MouseButtons b);

// A single-line text box. Typed, pasted and composed (input method) text
// pass the same checks: the KeyPress event, the digits-only and upper-case
// styles and the maximum length.
class TextBox : public ControlOf<QLineEdit>, public TextControl {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const override { return text(); }
    void SetText(const QString& s) override;
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int n) override;     // 0 = no limit
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c);         // shown for every character; a null char shows the text
    bool Locked() const override { return isReadOnly(); }
    void SetLocked(bool on) override { setReadOnly(on); }
    void SetNumericOnly();                 // accepts digits only
    void SetUpperCase();                   // every letter entered becomes a capital (Greek too)
    void SetSelectOnFocus(int length);     // on focus select from the first character, length characters
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    void SetAlignment(int alignment);      // 0 left, 1 right, 2 centre
    bool Enabled() const override { return ControlOf::Enabled(); }
    void SetEnabled(bool on) override { ControlOf::SetEnabled(on); }
    bool Visible() const override { return ControlOf::Visible(); }
    void SetVisible(bool on) override { ControlOf::SetVisible(on); }
    QString ToolTipText() const override { return toolTip(); }
    void SetToolTipText(const QString& s) override { setToolTip(s); }
    void SetFocus() override { ControlOf::SetFocus(); }
    QWidget* Widget() override { return this; }

    // KeyPress (Enter, 13, also passes there), GotFocus and LostFocus are
    // the events of TextControl.
    // Raised whenever the text changes, typed or set by the program.
    std::function<void()> Change;
    // A click of the left mouse button in the box.
    std::function<void()> Click;

    // Test support: types the text as the user would (KeyPress, styles).
    void TypeText(const QString& s);
    // Inserts a text as a paste does: each character through KeyPress, then
    // refused whole when the digits-only style refuses a character, capitals
    // when upper case, cut at the maximum length.
    void PasteText(QString s);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool filterChar(QChar& c);
    void EnterChar(int ascii) override;
    int Room() const;                      // characters the user may still add
    int maxLength_ = 0;
    QChar passwordChar_;
    bool numericOnly_ = false;
    bool upperCase_ = false;
    int selectOnFocus_ = -1;
    // The focus came with a press of the mouse and selected the text: that
    // press keeps the selection rather than placing the caret.
    bool keepFocusSelection_ = false;
};

class CommandButton : public ControlOf<QPushButton> {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    // Setting Value to true presses the button, as the runtime's did.
    void SetValue(bool on) { if (on) click(); }
    // A text the program keeps with the button (the runtime's Tag).
    QString Tag() const { return tag_; }
    void SetTag(const QString& s) { tag_ = s; }
    std::function<void()> Click;
protected:
    // A caption too long for one line is wrapped at word boundaries and
    // centred, as the runtime's buttons show it.
    void paintEvent(QPaintEvent* e) override;
private:
    QString tag_;
};

// A check box: Value 0 unticked, 1 ticked, 2 greyed (set by the program;
// a click goes on to ticked or unticked as for any box).
class CheckBox : public ControlOf<QCheckBox> {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    int Value() const { return checkState() == Qt::PartiallyChecked ? 2 : isChecked() ? 1 : 0; }
    void SetValue(int v)
    {
        if (v == 2) {
            setTristate(true);
            setCheckState(Qt::PartiallyChecked);
        } else {
            setTristate(false);
            setChecked(v != 0);
        }
    }
    // Raised whenever the value changes, also when the program sets it.
    std::function<void()> Click;
    std::function<void()> LostFocus;
protected:
    void focusOutEvent(QFocusEvent* e) override;
    // The whole control takes the click, beside its caption as on it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// What the list boxes share: Click on every selection by mouse or keyboard
// (and on a mouse click on the selected row), raised once the row is
// selected, so that Click and DblClick see ListIndex = the highlighted row.
class ListControl : public ControlOf<QListWidget> {
    Q_OBJECT
public:
    explicit ListControl(QWidget* parent = nullptr);
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const;                 // -1 when nothing is selected
    QString Text() const { return List(ListIndex()); }
    std::function<void()> Click;
    std::function<void()> DblClick;

    // Test support: a click or a double click on an item as the user makes it
    // (the row is selected, then Click; DblClick follows).
    void ClickItem(int index);
    void DblClickItem(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void Select(int index);                // selects quietly; -1 selects nothing
    void RaiseClick();
    bool quiet_ = false;                   // changes made by the program raise no Click
private:
    bool raised_ = false;                  // a Click went out during this mouse press
};

// A list box with item data (ItemData).
class ListBox : public ListControl {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    // Virtual: a list in the tick-box style gives each item its box however
    // the list is reached.
    virtual void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear();
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    void SetListIndex(int index);          // raises Click; -1 selects nothing (no Click)
};

class Label : public ControlOf<QLabel> {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);
    // The caption as set; shown with "&x" as an underlined x and "&&" as "&",
    // as the runtime's labels show their access keys.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& s);
    void SetAlignment(int alignment);      // 0 left, 1 right, 2 centre
    // The label takes the size of its caption, now and whenever it changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // A double click of the left mouse button on the label.
    std::function<void()> DblClick;
    // Raised when the caption changes, also when the program sets it.
    std::function<void()> Change;
protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
private:
    void ShowCaption();
    QString caption_;
    bool autoSize_ = false;
};

// A frame or panel that holds controls. Its font reaches the controls inside.
class Frame : public ControlOf<QGroupBox> {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& s) { setTitle(s); }
};

// The line control: a line between two points of its container, in twips.
// It takes no mouse and no focus; Visible and the points are its members.
class Line : public ControlOf<QWidget> {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetPoints(int x1, int y1, int x2, int y2);
    long BorderColor() const { return color_; }    // 0x00BBGGRR; -1 the text colour
    void SetBorderColor(long colour);
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    long color_ = -1;
};

template <class W>
void ControlOf<W>::Move(int left, int top, int width, int height)
{
    // Whole twips never fall on a half pixel: rounding to the nearest is exact.
    auto px = [](int twips) { return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                                                : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel); };
    this->move(px(left), px(top));
    if (width >= 0 || height >= 0)
        this->resize(width >= 0 ? px(width) : this->width(), height >= 0 ? px(height) : this->height());
}

} // namespace forms
