/*
 * Raises a periodic callback through the dispatcher, and draws a simple filled or outlined shape
 * that lets the mouse through to what lies beneath. Both timer setters store their value and leave
 * it to Apply to start or stop the QTimer.
 */
#include "platform/forms/Timer.h"

#include "platform/forms/Dispatch.h"

#include <QPainter>

namespace forms {

Timer::Timer(const std::string& name, QObject* parent) : QObject(parent), what_(name + ".Timer")
{
    connect(&timer_, &QTimer::timeout, this, &Timer::Fire);
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    Apply();
}

void Timer::SetInterval(int ms)
{
    interval_ = ms < 0 ? 0 : ms;
    Apply();
}

void Timer::Apply()
{
    // start() on a running QTimer begins its period anew, so setting either property again, even
    // to the same value, puts off the next tick.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::Fire()
{
    if (TimerEvent)
        Dispatch(what_.c_str(), TimerEvent);
}

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetShape(int shape)
{
    shape_ = shape;
    update();
}

void Shape::SetFillColor(long bgr)
{
    fill_ = bgr;
    update();
}

void Shape::SetFillStyle(int style)
{
    fillStyle_ = style;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Red is the low byte: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
    const QColor colour(int(fill_ & 0xFF), int((fill_ >> 8) & 0xFF), int((fill_ >> 16) & 0xFF));
    p.setPen(Qt::black);
    if (fillStyle_ == 0)
        p.setBrush(colour);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (shape_ == 3)
        p.drawEllipse(r.center(), std::min(r.width(), r.height()) / 2, std::min(r.width(), r.height()) / 2);
    else
        p.drawRect(r);
}

} // namespace forms
