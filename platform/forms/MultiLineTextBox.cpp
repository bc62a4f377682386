/*
 * Typed characters and pasted text enter the box the same way: RaiseKeyPress is asked first, and
 * EnterChar inserts the code it returns if the box is not read-only and Room leaves space. The
 * document holds a line break as one \n while callers count CR LF, so RuntimePos and QtPos convert
 * wherever a position or length passes in or out. SetText goes round both KeyPress and the length
 * limit.
 */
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
    // The pairs go first; otherwise the CR and the LF of one pair would become two line breaks.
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
    // Adds one for each line break before the position: in "a\nb" the document position 2, before
    // the b, is 3 for the caller.
    const QString s = toPlainText();
    qtPos = std::clamp(qtPos, 0, int(s.size()));
    return qtPos + int(QStringView(s).left(qtPos).count(u'\n'));
}

int MultiLineTextBox::QtPos(int runtimePos) const
{
    // Walks the document until the caller's count is reached. A position between CR and LF lands
    // after the break: in "a\nb" both 2 and 3 give 2. A count beyond the text gives its end.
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
    // Moving the position without KeepAnchor drops the selection, so a caller sets SelStart first
    // and SelLength after it.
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
    // Typing replaces the selection, so selected characters count as free: with a limit of 10, a
    // Text() of 8 and 2 selected, 4 may still come in. A text set longer than the limit is not
    // cut, hence the floor of 0.
    if (maxLength_ <= 0) return INT_MAX;
    return std::max(0, maxLength_ - int(Text().size()) + SelLength());
}

void MultiLineTextBox::EnterChar(int ascii)
{
    if (isReadOnly()) return;
    if (ascii == 13) {
        // A line break takes two places of the limit, so with one place left it is refused while a
        // letter still fits.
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
    const int key = TypedKey(e);
    if (key == 0) {
        QPlainTextEdit::keyPressEvent(e);  // moves, deletes, shortcuts (a paste comes back through insertFromMimeData)
        return;
    }
    const int ascii = RaiseKeyPress(key);
    e->accept();
    // The code that came back decides, not the key pressed: 0 and 27 leave the text as it is.
    if (ascii == 0 || ascii == 27) return;
    if (ascii == 8) {
        if (!isReadOnly()) {
            // A fresh event without modifiers, because the handler may have turned some other key
            // into a backspace.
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
        // A break is offered once, as 13, so "a\r\nb" raises 97, 13, 98. A 0 drops that one
        // character and the paste goes on.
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
    TakeInputMethodEvent(e, isReadOnly(),
                         [this](QInputMethodEvent* rest) { QPlainTextEdit::inputMethodEvent(rest); });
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
