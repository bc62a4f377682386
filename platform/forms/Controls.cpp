#include "platform/forms/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <climits>

namespace forms {

// ---------------------------------------------------------------------------
// TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // An edit box of the platform takes no dropped text; a drop would also
    // bypass the digits-only and upper-case styles.
    setAcceptDrops(false);
}

void TextBox::SetText(const QString& s)
{
    // The maximum length limits what the user enters, not what the program
    // puts in the box, so the box is not limited through QLineEdit.
    setText(s);
}

void TextBox::SetMaxLength(int n)
{
    maxLength_ = n > 0 ? n : 0;
}

void TextBox::SetPasswordChar(QChar c)
{
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::SetNumericOnly() { numericOnly_ = true; }
void TextBox::SetUpperCase() { upperCase_ = true; }
void TextBox::SetSelectOnFocus(int length) { selectOnFocus_ = length; }

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextBox::SelLength() const
{
    return int(selectedText().size());
}

bool TextBox::filterChar(QChar& c)
{
    if (numericOnly_ && !(c >= u'0' && c <= u'9')) return false;
    if (upperCase_) c = c.toUpper();
    return true;
}

int TextBox::Room() const
{
    if (maxLength_ <= 0) return INT_MAX;
    return std::max(0, maxLength_ - int(text().size() - selectedText().size()));
}

void TextBox::PasteText(QString s)
{
    if (isReadOnly()) return;
    s.remove(u'\r');
    s.replace(u'\n', u' ');
    for (QChar& c : s) {
        if (!filterChar(c)) {
            QApplication::beep();      // a paste with a refused character is refused whole
            return;
        }
    }
    s.truncate(std::min<qsizetype>(s.size(), Room()));
    if (!s.isEmpty()) insert(s);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
    else if (e->key() == Qt::Key_Backspace) key = 8;
    else if (e->key() == Qt::Key_Escape) key = 27;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32 && e->text().at(0).unicode() != 127
             && !(e->modifiers() & Qt::ControlModifier))
        key = e->text().at(0).unicode();
    if (key == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    int ascii = key;
    if (KeyPress) KeyPress(ascii);
    if (ascii == 0) {
        e->accept();
        return;
    }
    if (ascii == 13 || ascii == 8 || ascii == 27) {
        if (ascii == key) {
            QLineEdit::keyPressEvent(e);
        } else {
            const Qt::Key k = ascii == 13 ? Qt::Key_Return : ascii == 8 ? Qt::Key_Backspace : Qt::Key_Escape;
            QKeyEvent other(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar{char16_t(ascii)}));
            QLineEdit::keyPressEvent(&other);
            e->setAccepted(other.isAccepted());
        }
        return;
    }
    e->accept();
    if (isReadOnly() || ascii < 32) return;
    QChar c{char16_t(ascii)};
    if (!filterChar(c) || Room() == 0) {
        QApplication::beep();
        return;
    }
    insert(QString(c));
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the same checks as typed text.
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { PasteText(QApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        PasteText(QApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;   // back from the context menu
    if (selectOnFocus_ >= 0) setSelection(0, std::min(selectOnFocus_, int(text().size())));
    if (GotFocus) GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    if (LostFocus) LostFocus();
}

void TextBox::TypeText(const QString& s)
{
    for (QChar c : s) {
        int key = Qt::Key_unknown;
        if (c == u'\r' || c == u'\n') {
            key = Qt::Key_Return;
            c = u'\r';
        } else if (c == u'\b') {
            key = Qt::Key_Backspace;
        } else if (c.unicode() < 128 && c.isLetterOrNumber()) {
            key = c.toUpper().unicode();     // Qt's keys of Latin letters and digits
        } else if (c == u' ') {
            key = Qt::Key_Space;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(this, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(this, &release);
    }
}

// ---------------------------------------------------------------------------
// Buttons, check box, list box, label, frame

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click) Click();
    });
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // The runtime's check box raises Click whenever its value changes, also
    // when the program sets it.
    connect(this, &QCheckBox::toggled, this, [this] {
        if (Click) Click();
    });
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_ && row >= 0 && Click) Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (DblClick) DblClick();
    });
}

void ListBox::AddItem(const QString& text)
{
    quiet_ = true;
    addItem(text);
    quiet_ = false;
}

void ListBox::Clear()
{
    quiet_ = true;
    clear();
    quiet_ = false;
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

long ListBox::ItemData(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? long(it->data(Qt::UserRole).toLongLong()) : 0;
}

void ListBox::SetItemData(int index, long data)
{
    if (QListWidgetItem* it = item(index)) it->setData(Qt::UserRole, qlonglong(data));
}

int ListBox::ListIndex() const
{
    return currentItem() && currentItem()->isSelected() ? currentRow() : -1;
}

void ListBox::SetListIndex(int index)
{
    quiet_ = true;
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        quiet_ = false;
        return;
    }
    setCurrentRow(index);
    quiet_ = false;
    if (Click) Click();
}

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

} // namespace forms
