/*
 * Paints a numbered scale and a cursor line along one axis, chosen by the orientation given at
 * construction. DrawScale and ShowCursorMarker store only the values of that axis and request a
 * repaint; paintEvent then draws from the stored state. ScaleStep changes nothing, so its result
 * can be compared with another ruler's before being passed to DrawScale.
 */
#include "editor/KeloRuler.h"
#include "platform/runtime/Runtime.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ruzadu {

KeloRuler::KeloRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    QFont f = font();
    f.setPointSizeF(7);
    setFont(f);
}

int KeloRuler::Length() const
{
    // At least 1, because ScaleStep divides by it.
    return std::max(1, orientation_ == Qt::Horizontal ? width() : height());
}

float KeloRuler::ScaleStep(float xMin, float yMin, float xMax, float yMax) const
{
    const double range = orientation_ == Qt::Horizontal ? std::fabs(double(xMax) - xMin) : std::fabs(double(yMax) - yMin);
    // The least drawing distance that keeps two marks far enough apart.
    const double least = range * MinMarkPixels / Length();
    // An empty or non-finite range has no usable logarithm, so the step falls back to 1.
    if (!(least > 0) || !std::isfinite(least)) return 1;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (double m : {1.0, 2.0, 5.0})
            if (m * power >= least * (1 - 1e-9)) return float(m * power);
        // No multiple in this decade was large enough, so the next is tried. A range of 100 over
        // 800 pixels needs 5 units and gets 5; a range of 130 needs 6.5, passes 1, 2 and 5, and
        // gets 10. The tiny slack in the test stops rounding from pushing an exact 5 up to 10.
        power *= 10;
    }
}

void KeloRuler::DrawScale(float xMin, float yMin, float xMax, float yMax, float Step)
{
    from_ = orientation_ == Qt::Horizontal ? xMin : yMin;
    to_ = orientation_ == Qt::Horizontal ? xMax : yMax;
    step_ = Step;
    update();
}

void KeloRuler::ShowCursorMarker(int xL, int yL)
{
    marker_ = orientation_ == Qt::Horizontal ? xL : yL;
    update();
}

void KeloRuler::HideCursorMarker()
{
    marker_ = -1;
    update();
}

QString KeloRuler::Label(double value, double step)
{
    // Adding up steps can leave a tiny residue where the mark should be zero; below a millionth of
    // a step it is written as 0.
    QString label = rt::Format(std::fabs(value) < step * 1e-6 ? 0.0 : value, QStringLiteral("0.###"));
    // The format leaves the separator of a number without decimals ("5,").
    if (label.endsWith(u',') || label.endsWith(u'.'))
        label.chop(1);
    return label;
}

void KeloRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool across = orientation_ == Qt::Horizontal;
    const int length = Length(), depth = across ? height() : width();
    p.setPen(Qt::black);
    p.drawLine(across ? QLine(0, depth - 1, length, depth - 1) : QLine(depth - 1, 0, depth - 1, length));
    const double span = double(to_) - from_;
    // Skips the scale before the first DrawScale, when step_ is 0, and bounds the loop to about
    // 10000 marks.
    if (step_ > 0 && span != 0 && std::fabs(span / step_) < 10000) {
        // Pixels along the ruler: x grows to the right, y upwards (the
        // vertical ruler's top is the window's highest y).
        const auto pixel = [&](double v) {
            const double t = (v - from_) / span;
            return int(std::lround(across ? t * length : (1 - t) * length));
        };
        const double lo = std::min<double>(from_, to_), hi = std::max<double>(from_, to_);
        // Starts at the first multiple of the step inside the window: from 3 with step 5 the first
        // mark is 5, from -7 it is -5.
        for (double v = std::ceil(lo / step_) * step_; v <= hi; v += step_) {
            const int at = pixel(v);
            const int tick = depth / 2;
            if (across) p.drawLine(at, depth - tick, at, depth - 1);
            else p.drawLine(depth - tick, at, depth - 1, at);
            const QString label = Label(v, step_);
            if (across) p.drawText(at + 2, depth - tick - 1, label);
            else {
                p.save();
                // The origin moves to the mark before turning, so the label starts there and reads
                // upwards.
                p.translate(depth - tick - 1, at - 2);
                p.rotate(-90);
                p.drawText(0, 0, label);
                p.restore();
            }
        }
    }
    if (marker_ >= 0) {
        p.setPen(Qt::red);
        if (across) p.drawLine(marker_, 0, marker_, depth);
        else p.drawLine(0, marker_, depth, marker_);
    }
}

} // namespace ruzadu
