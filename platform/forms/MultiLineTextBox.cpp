#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/Forms.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <climits>

namespace forms {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : ControlOf<QPlainTextEdit>(parent)
{
    setAcceptDrops(false);
    setTabChangesFocus(true);              // Tab moves on, as in every box of a form
    SetScrollBars(0);
}

QString MultiLineTextBox::Text() const
{
    QString s = toPlainText();
    s.replace(u'\n', QStringLiteral("\r\n"));
    return s;
}

void MultiLineTextBox::SetText(const QString& s)
{
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    setPlainText(t);
}

void MultiLineTextBox::SetMaxLength(int n) { maxLength_ = n > 0 ? n : 0; }

void MultiLineTextBox::SetScrollBars(int bars)
{
    scrollBars_ = bars;
    setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

int MultiLineTextBox::RuntimePos(int qtPos) const
{
    const QString s = toPlainText();
    qtPos = std::clamp(qtPos, 0, int(s.size()));
    return qtPos + int(QStringView(s).left(qtPos).count(u'\n'));
}

int MultiLineTextBox::QtPos(int runtimePos) const
{
    const QString s = toPlainText();
    int pos = 0;
    for (int run = 0; pos < s.size() && run < runtimePos; ++pos)
        run += s[pos] == u'\n' ? 2 : 1;
    return pos;
}

int MultiLineTextBox::SelStart() const { return RuntimePos(textCursor().selectionStart()); }

void MultiLineTextBox::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(QtPos(std::max(0, start)));
    setTextCursor(c);
}

int MultiLineTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return RuntimePos(c.selectionEnd()) - RuntimePos(c.selectionStart());
}

void MultiLineTextBox::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(QtPos(RuntimePos(start) + std::max(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int MultiLineTextBox::Room() const
{
    if (maxLength_ <= 0) return INT_MAX;
    return std::max(0, maxLength_ - int(Text().size()) + SelLength());
}

int MultiLineTextBox::RaiseKeyPress(int key)
{
    // As in the single-line box: the handler sees the code-page code and
    // may put another character in place of the one typed.
    if (!KeyPress) return key;
    const int typed = KeyAsciiOf(QChar(char16_t(key)));
    int ascii = typed;
    const auto handler = KeyPress;
    Dispatch(EventName(this, "KeyPress").c_str(), [&] { handler(ascii); });
    if (ascii == typed) return key;
    return ascii <= 0 ? 0 : CharOfKeyAscii(ascii).unicode();
}

void MultiLineTextBox::EnterChar(int ascii)
{
    if (isReadOnly()) return;
    if (ascii == 13) {
        if (Room() < 2) {
            QApplication::beep();
            return;
        }
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    if (ascii < 32) return;
    if (Room() == 0) {
        QApplication::beep();
        return;
    }
    textCursor().insertText(QString(QChar{char16_t(ascii)}));
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* e)
{
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = 13;
    else if (e->key() == Qt::Key_Backspace) key = 8;
    else if (e->key() == Qt::Key_Escape) key = 27;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32 && e->text().at(0).unicode() != 127
             && !(e->modifiers() & Qt::ControlModifier))
        key = e->text().at(0).unicode();
    if (key == 0) {
        QPlainTextEdit::keyPressEvent(e);  // moves, deletes, shortcuts (a paste comes back through insertFromMimeData)
        return;
    }
    const int ascii = RaiseKeyPress(key);
    e->accept();
    if (ascii == 0 || ascii == 27) return;
    if (ascii == 8) {
        if (!isReadOnly()) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            QPlainTextEdit::keyPressEvent(&back);
        }
        return;
    }
    EnterChar(ascii);
}

void MultiLineTextBox::PasteText(const QString& s)
{
    if (isReadOnly()) return;
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    for (QChar c : t) {
        const int ascii = RaiseKeyPress(c == u'\n' ? 13 : c.unicode());
        if (ascii == 0) continue;
        EnterChar(ascii);
    }
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) PasteText(source->text());
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // As in the single-line box: the composed characters come in as typed ones.
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    if (e->replacementLength() != 0)
        rest.setCommitString(QString(), e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&rest);
    EnterComposed(commit);
    e->accept();
}

void MultiLineTextBox::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    // A copy: the handler may give the box new events.
    if (const auto handler = GotFocus) Dispatch(EventName(this, "GotFocus").c_str(), handler);
}

void MultiLineTextBox::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (!LeavesTheControl(e)) return;
    if (const auto handler = LostFocus) Dispatch(EventName(this, "LostFocus").c_str(), handler);
}

} // namespace forms
