#pragma once
// A multi-line text box: the runtime's text box with MultiLine set. It has
// the single-line box's members and events (TextControl); Enter, once the
// form's key preview and KeyPress have let it through, starts a new line.
// Lines are separated by CR LF in Text(), as the runtime gave them.
#include "platform/forms/Controls.h"
#include <QPlainTextEdit>

namespace forms {

class MultiLineTextBox : public ControlOf<QPlainTextEdit>, public TextControl {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& s) override;
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int n) override;
    bool Locked() const override { return isReadOnly(); }
    void SetLocked(bool on) override { setReadOnly(on); }
    // Positions count a line break as two characters (CR LF), as Text() does.
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    bool Enabled() const override { return ControlOf::Enabled(); }
    void SetEnabled(bool on) override { ControlOf::SetEnabled(on); }
    bool Visible() const override { return ControlOf::Visible(); }
    void SetVisible(bool on) override { ControlOf::SetVisible(on); }
    QString ToolTipText() const override { return toolTip(); }
    void SetToolTipText(const QString& s) override { setToolTip(s); }
    void SetFocus() override { ControlOf::SetFocus(); }
    QWidget* Widget() override { return this; }

    // The runtime's ScrollBars: 0 none, 1 horizontal, 2 vertical, 3 both.
    // Without a horizontal bar the lines wrap at the box's edge.
    void SetScrollBars(int bars);
    int ScrollBars() const { return scrollBars_; }

    // Test support: a paste of the text, through the same checks as typing.
    void PasteText(const QString& s);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void EnterChar(int ascii) override;
    int Room() const;
    int RuntimePos(int qtPos) const;       // a position of the document as Text() counts it
    int QtPos(int runtimePos) const;
    int maxLength_ = 0;
    int scrollBars_ = 0;
};

} // namespace forms
