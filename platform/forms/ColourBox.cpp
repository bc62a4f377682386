/*
 * Shows one colour as a filled button and lets the user replace it through a dialog or by typing
 * hexadecimal digits. Keys gather in typed_ while typing_ is set, and Take turns them into a
 * number. The dialog, the typed digits and the program all end in Store, which alone writes
 * colour_ and raises the events.
 */
#include "platform/forms/ColourBox.h"
#include "platform/forms/Forms.h"

#include <QKeyEvent>
#include <QPainter>

namespace forms {

namespace {
constexpr int MaskPlaces = 8;              // "&H" + 8 + "&": 11 characters in all
} // namespace

ColourBox::ColourBox(QWidget* parent) : ControlOf<QAbstractButton>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { Pick(); });
}

void ColourBox::SetColor(long bgr) { Store(bgr, false); }

void ColourBox::Store(long bgr, bool byUser)
{
    // Only the low 24 bits count, so 0x12FF8000 is kept as 0xFF8000: blue 255, green 128, red 0.
    const long colour = bgr & 0xFFFFFF;
    const bool changed = colour != colour_;
    colour_ = colour;
    update();
    if (!changed) return;
    // Change comes before ColorChanged, and both find the new colour in place. The handler is
    // copied first, so it may replace the member while it runs.
    if (byUser)
        if (const auto handler = Change) Dispatch(EventName(this, "Change").c_str(), handler);
    if (const auto handler = ColorChanged) Dispatch(EventName(this, "ColorChanged").c_str(), handler);
}

QString ColourBox::Text() const
{
    return typing_ ? QStringLiteral("&H") + typed_ + QLatin1Char('&') : QString();
}

void ColourBox::Pick()
{
    const long picked = ChooseColour(this, colour_);
    if (picked < 0) return;
    Store(picked, true);
}

void ColourBox::TypeText(const QString& s)
{
    QString text = s;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) text.remove(0, 2);
    if (text.endsWith(QLatin1Char('&'))) text.chop(1);
    typed_.clear();
    for (const QChar c : text)
        if (c.isLetterOrNumber() && typed_.size() < MaskPlaces) typed_ += c.toUpper();
    typing_ = true;
    update();
}

void ColourBox::Take()
{
    if (!typing_) return;
    // Typing ends before Store raises events: if a handler moves the focus, the Take in
    // focusOutEvent returns at once.
    typing_ = false;
    bool ok = false;
    const long value = typed_.toLong(&ok, 16);
    typed_.clear();
    update();
    // Places that are no hexadecimal digits make no colour: the old one stays.
    if (ok) Store(value, true);
}

void ColourBox::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Take();
    } else if (e->key() == Qt::Key_Backspace) {
        // Backspace also starts typing, on an empty mask "&H&"; taking that leaves the colour
        // alone, since no digits make no number.
        typed_.chop(1);
        typing_ = true;
        update();
    } else if (e->key() == Qt::Key_Escape && typing_) {
        typing_ = false;
        typed_.clear();
        update();
    } else if (text.size() == 1 && text[0].isLetterOrNumber()) {
        if (!typing_) typed_.clear();
        typing_ = true;
        if (typed_.size() < MaskPlaces) typed_ += text[0].toUpper();
        update();
    } else {
        // Escape outside typing lands here too, as does Space, which the button treats as a click.
        ControlOf<QAbstractButton>::keyPressEvent(e);
        return;
    }
    e->accept();
}

void ColourBox::focusOutEvent(QFocusEvent* e)
{
    Take();
    ControlOf<QAbstractButton>::focusOutEvent(e);
}

void ColourBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c(int(colour_ & 0xFF), int((colour_ >> 8) & 0xFF), int((colour_ >> 16) & 0xFF));
    p.fillRect(rect(), c);
    if (typing_) {
        p.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, Text());
    }
    p.setPen(hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace forms
