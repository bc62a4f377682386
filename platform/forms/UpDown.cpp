/*
 * Two stacked arrow buttons step a bounded integer. A press goes through Step, which picks the
 * starting number, to SetValue, which clamps the sum, stores it, updates the buddy box and raises
 * Change.
 */
#include "platform/forms/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace forms {

UpDown::UpDown(QWidget* parent) : ControlOf<QWidget>(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::pair<Qt::ArrowType, int> arrows[] = {{Qt::UpArrow, 1}, {Qt::DownArrow, -1}};
    for (const auto& [arrow, step] : arrows) {
        auto* b = new QToolButton(this);
        b->setArrowType(arrow);
        // While an arrow is held down, clicked repeats, so Step keeps running.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const int by = step;
        connect(b, &QToolButton::clicked, this, [this, by] { Step(by); });
        layout->addWidget(b);
    }
}

void UpDown::SetValue(int v)
{
    // std::clamp needs its bounds in order, so a Min above Max is swapped here.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    const bool moved = v != value_;
    value_ = v;
    // Written even when the value stays put, so typed 50 with Max 10 turns back into 10.
    if (buddy_) buddy_->SetText(QString::number(v));
    if (moved) Raise(this, "Change", Change);
}

void UpDown::Step(int by)
{
    int from = value_;
    if (buddy_) {
        // A typed number is where the arrows start; one with a fraction
        // (a decimal comma or point) steps to the next whole number its way.
        QString typed = buddy_->Text().trimmed();
        typed.replace(u',', u'.');
        bool number = false;
        const double v = typed.toDouble(&number);
        // From 2.5, up gives 2 + 1 = 3 and down 3 - 1 = 2; the limit keeps the cast and the step
        // within int.
        if (number && std::isfinite(v) && std::fabs(v) < 2e9)
            from = static_cast<int>(by > 0 ? std::floor(v) : std::ceil(v));
    }
    SetValue(from + by);
}

// Pulls the value into the new range without touching the box or raising Change.
void UpDown::SetMin(int v)
{
    min_ = v;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
}

void UpDown::SetMax(int v)
{
    max_ = v;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
}

void UpDown::SetBuddy(TextBox* box) { buddy_ = box; }

} // namespace forms
