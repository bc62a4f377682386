#include "platform/forms/RichTextBox.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Dispatch.h"
#include "platform/runtime/Runtime.h"
#include "platform/forms/TextModel.h"
#include "platform/forms/TextPages.h"

#include <QFocusEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// The box's events reach their handlers through the one dispatcher, like
// every other control's.
void RaiseEvent(const QObject* box, const char* event, const std::function<void()>& handler)
{
    if (handler) Dispatch(EventName(box, event).c_str(), handler);
}

} // namespace

// --- the box ----------------------------------------------------------------------

rtf::CharFormat RichTextBox::DefaultFormat()
{
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    f.halfPoints = 20;
    return f;
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), model_(DefaultFormat())
{
    const QFont font(QStringLiteral("Arial"), 10);
    setFont(font);
    document()->setDefaultFont(font);
    setAcceptRichText(false);
}

QString RichTextBox::Text() const
{
    return rtf::PlainText(Document());
}

void RichTextBox::SetText(const QString& s)
{
    if (s.startsWith(QStringLiteral("{\\rtf"))) SetTextRTF(s);
    else SetDocument(rtf::FromPlainText(s, DefaultFormat()));
}

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(rtf::WriteRtf(Document()));
}

void RichTextBox::SetTextRTF(const QString& s)
{
    // RTF text reaches the box as a string read in the system's code page
    // (a memo field, the exchange file), so it goes back to bytes the same way.
    rtf::Document d;
    try {
        d = rtf::ReadRtf(rt::ToAnsi(s, 1253));
    } catch (const rt::Error&) {
        // Not readable as RTF: shown as the plain text it is, so that the
        // stored memo is still there to see and to save again.
        d = rtf::FromPlainText(s, DefaultFormat());
    }
    SetDocument(d);
}

rtf::Document RichTextBox::Document() const
{
    rtf::Document d = model_.ModelOf(document());
    d.page = page_;
    return d;
}

void RichTextBox::SetDocument(const rtf::Document& d)
{
    clear();
    model_.Clear();
    page_ = d.page;
    QTextCursor c(document());
    model_.Insert(c, d, true);
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
}

// --- events -------------------------------------------------------------------------

// The frame lines of the paragraphs, over the text as QTextEdit draws it.
void RichTextBox::paintEvent(QPaintEvent* e)
{
    QTextEdit::paintEvent(e);
    PaintVisibleFrameLines(*this);
}

void RichTextBox::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
    QTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    QTextEdit::mouseReleaseEvent(e);
    const bool click = pressed_ && e->button() == Qt::LeftButton
                       && viewport()->rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) RaiseEvent(this, "Click", Click);
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) RaiseEvent(this, "DblClick", DblClick);
}

void RichTextBox::focusInEvent(QFocusEvent* e)
{
    QTextEdit::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason) RaiseEvent(this, "GotFocus", GotFocus);
}

void RichTextBox::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    // A context menu of the box takes the focus only for a moment.
    if (e->reason() != Qt::PopupFocusReason) RaiseEvent(this, "LostFocus", LostFocus);
}

// --- clipboard ----------------------------------------------------------------------

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const { return TextModel::Offers(source); }

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly()) return;
    QTextCursor c = textCursor();
    model_.Paste(c, source);
    setTextCursor(c);
}

QMimeData* RichTextBox::createMimeDataFromSelection() const { return model_.Copy(textCursor()); }

} // namespace forms
