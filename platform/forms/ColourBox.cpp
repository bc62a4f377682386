#include "platform/forms/ColourBox.h"
#include "platform/forms/Forms.h"

#include <QPainter>

namespace forms {

ColourBox::ColourBox(QWidget* parent) : ControlOf<QAbstractButton>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { Pick(); });
}

void ColourBox::SetColor(long bgr)
{
    colour_ = bgr & 0xFFFFFF;
    update();
}

void ColourBox::Pick()
{
    const long picked = ChooseColour(this, colour_);
    if (picked < 0 || (picked & 0xFFFFFF) == colour_) return;
    SetColor(picked);
    if (const auto handler = Change) Dispatch(EventName(this, "Change").c_str(), handler);
}

void ColourBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c(int(colour_ & 0xFF), int((colour_ >> 8) & 0xFF), int((colour_ >> 16) & 0xFF));
    p.fillRect(rect(), c);
    p.setPen(hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace forms
