#pragma once
// What every text box offers its form, single-line or multi-line, so that
// both kinds can be elements of one control array (a form's Text1(0) may be
// a line and Text1(7) a page of text). The members carry the runtime's names.
#include <QString>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QWidget;

namespace forms {

class TextControl {
public:
    virtual ~TextControl() = default;

    virtual QString Text() const = 0;
    virtual void SetText(const QString& s) = 0;
    virtual int MaxLength() const = 0;
    virtual void SetMaxLength(int n) = 0;           // 0 = no limit
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool on) = 0;
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int start) = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int length) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual QString ToolTipText() const = 0;
    virtual void SetToolTipText(const QString& s) = 0;
    virtual void SetFocus() = 0;
    // The box as a widget: where a balloon points, what a test clicks.
    virtual QWidget* Widget() = 0;

    // Called for every character entered, before the box takes it, with its
    // KeyAscii (code page 1253, see KeyAsciiOf); set it to 0 to refuse the
    // character or to another code to enter that one. A character left
    // unchanged is entered as typed. Enter (13) also passes here.
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    // The key an event types as KeyPress sees it (13 Enter, 8 Backspace,
    // 27 Escape, a printable character without Ctrl), or 0 for the keys the
    // box handles itself (moves, deletes, shortcuts).
    static int TypedKey(const QKeyEvent* e);
    // Raises KeyPress for a key; the character to enter (the typed key when
    // the handler left it unchanged), or 0 when refused.
    int RaiseKeyPress(int key);
    // An input method's event: the composition on show goes to the box's
    // own handling (`base`), the committed characters come in as typed ones
    // (EnterComposed).
    void TakeInputMethodEvent(QInputMethodEvent* e, bool readOnly,
                              const std::function<void(QInputMethodEvent*)>& base);
    // Enters the characters an input method composed as typed ones: each
    // passes the form's key preview, KeyPress, the box's styles and length.
    void EnterComposed(const QString& commit);
    virtual void EnterChar(int ascii) = 0;
};

} // namespace forms
