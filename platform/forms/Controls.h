#pragma once
// The runtime's basic controls on Qt widgets, keeping the members the forms
// call. Geometry of controls is set in twips with forms::MoveTwips.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace forms {

// A single-line text box.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& s);
    void SetMaxLength(int n);              // 0 = no limit
    void SetPasswordChar(QChar c);         // '*' masks the box; a null char shows the text
    void SetNumericOnly();                 // accepts digits only, as typed and as pasted
    void SetUpperCase();                   // every letter typed becomes a capital (Greek too)
    void SetSelectOnFocus(int length);     // on focus select from the first character, length characters
    int SelStart() const;
    int SelLength() const;
    // Called for every character typed, before the box takes it; set
    // KeyAscii to 0 to refuse it. Enter (13) also passes here.
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // Test support: types the text as the user would (KeyPress, styles).
    void TypeText(const QString& s);
    int MaxLength() const { return maxLength_; }
    // Inserts a text as a paste does: refused whole when a character is
    // refused, capitals when upper case, cut at the maximum length.
    void PasteText(QString s);
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool filterChar(QChar& c);
    int Room() const;                      // characters the user may still add
    int maxLength_ = 0;
    bool numericOnly_ = false;
    bool upperCase_ = false;
    int selectOnFocus_ = -1;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = QString(), QWidget* parent = nullptr);
    std::function<void()> Click;           // also run by Qt's clicked()
    void SetToolTipText(const QString& s) { setToolTip(s); }
};

// A check box: Value 0 unticked, 1 ticked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int v) { setChecked(v != 0); }
    std::function<void()> Click;
};

// A list box with item data (ItemData) and the selected index (ListIndex, -1 for none).
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    void AddItem(const QString& text);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int ListIndex() const;
    void SetListIndex(int index);          // -1 selects nothing (no Click)
    std::function<void()> Click;           // selection changed by the user or SetListIndex >= 0
    std::function<void()> DblClick;
private:
    bool quiet_ = false;                   // changes made by the program raise no Click
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
};

// A frame or panel that holds controls (container of one level).
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);
};

} // namespace forms
