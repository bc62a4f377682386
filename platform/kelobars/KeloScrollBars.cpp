/*
 * Keeps two Qt scroll bars in step with stored values and turns moves of the user into callbacks.
 * AttachTo makes the bars as children of the host window and watches it for resizes, after which
 * Layout places them again. Values written by the program pass through Set, which limits and
 * stores them, and Show, which hands them to Qt; moves of the user arrive in UserMoved and change
 * the same stored values. The writing_ flag keeps the two paths apart. Stored values do not depend
 * on the widgets, so they can be set before attaching and survive a change of window.
 */
#include "platform/kelobars/KeloScrollBars.h"

#include "platform/forms/WindowHandles.h"

#include <QEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

KeloScrollBars::KeloScrollBars() = default;

KeloScrollBars::~KeloScrollBars()
{
    Drop();
}

void KeloScrollBars::SetBars(int16_t style)
{
    bars_ = style >= 0 && style <= 3 ? style : 0;
    Layout();
}

void KeloScrollBars::AttachTo(int32_t hwnd)
{
    // The old bars and event filter must go while host_ still names the old window.
    Drop();
    window_ = hwnd;
    host_ = forms::WindowFromHandle(hwnd);
    if (!host_)
        return;
    Make();
    host_->installEventFilter(this);
    Layout();
}

void KeloScrollBars::Make()
{
    hBar_ = new QScrollBar(Qt::Horizontal, host_);
    vBar_ = new QScrollBar(Qt::Vertical, host_);
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int v) { UserMoved(true, v); });
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int v) { UserMoved(false, v); });
    // Letting the thumb go ends a drag: a change, as a click would be.
    connect(hBar_, &QScrollBar::sliderReleased, this, [this] {
        if (HChange)
            HChange();
    });
    connect(vBar_, &QScrollBar::sliderReleased, this, [this] {
        if (VChange)
            VChange();
    });
    Show(hBar_, h_);
    Show(vBar_, v_);
}

void KeloScrollBars::Drop()
{
    if (host_)
        host_->removeEventFilter(this);
    // The host may have been destroyed already and its child bars with it; the pointers are then
    // null and the deletes do nothing.
    delete hBar_.data();
    delete vBar_.data();
    host_ = nullptr;
}

int32_t KeloScrollBars::VBarWidth() const
{
    return vBar_ && !vBar_->isHidden() ? vBar_->width() : 0;
}

int32_t KeloScrollBars::HBarHeight() const
{
    return hBar_ && !hBar_->isHidden() ? hBar_->height() : 0;
}

void KeloScrollBars::Layout()
{
    if (!host_ || !hBar_ || !vBar_)
        return;
    const bool h = bars_ == 1 || bars_ == 3, v = bars_ == 2 || bars_ == 3;
    const int extentV = vBar_->sizeHint().width(), extentH = hBar_->sizeHint().height();
    const int w = host_->width(), ht = host_->height();
    // With both bars shown each stops short of the corner: a host 200 wide and a vertical bar 16
    // wide leave 184.
    hBar_->setGeometry(0, ht - extentH, std::max(0, w - (v ? extentV : 0)), extentH);
    vBar_->setGeometry(w - extentV, 0, extentV, std::max(0, ht - (h ? extentH : 0)));
    hBar_->setVisible(h);
    vBar_->setVisible(v);
}

bool KeloScrollBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && event->type() == QEvent::Resize)
        Layout();
    return QObject::eventFilter(watched, event);
}

// A bar of the window shows the range as a thumb of the page's size; the
// last position that still shows a whole page is max - page + 1.
void KeloScrollBars::Show(QScrollBar* bar, const Bar& b)
{
    if (!bar)
        return;
    // Qt sends valueChanged from within setRange and setValue, so the flag must span all the
    // calls.
    writing_ = true;
    // For 0..100 and page 10 the top is 91, without a page 100. A page larger than the range gives
    // min. The 64-bit sum cannot overflow.
    const int64_t top = std::max<int64_t>(b.min, int64_t(b.max) - std::max(b.page, 0) + (b.page > 0 ? 1 : 0));
    bar->setRange(b.min, static_cast<int>(top));
    bar->setSingleStep(std::max(b.small, 0));
    bar->setPageStep(std::max(b.page > 0 ? b.page : b.large, 0));
    // Qt limits this to the top position, but the stored value may lie beyond it, up to max.
    bar->setValue(b.value);
    writing_ = false;
}

void KeloScrollBars::UserMoved(bool horizontal, int value)
{
    if (writing_)
        return;
    Bar& b = horizontal ? h_ : v_;
    b.value = std::clamp(value, std::min(b.min, b.max), std::max(b.min, b.max));
    QScrollBar* bar = horizontal ? hBar_ : vBar_;
    const bool dragging = bar && bar->isSliderDown();
    const std::function<void()>& raise =
        horizontal ? (dragging ? HScroll : HChange) : (dragging ? VScroll : VChange);
    if (raise)
        raise();
}

namespace {

// Minimum and maximum bound each other and the value follows them.
void Keep(int32_t& value, int32_t min, int32_t max)
{
    // The bounds are sorted because std::clamp needs low before high, and min may be above max
    // while the two are being set.
    value = std::clamp(value, std::min(min, max), std::max(min, max));
}

} // namespace

void KeloScrollBars::Set(bool horizontal, int32_t Bar::*field, int32_t v)
{
    Bar& b = horizontal ? h_ : v_;
    b.*field = v;
    // Runs after the field is stored, so a new minimum of 10 lifts a value of 5 to 10.
    Keep(b.value, b.min, b.max);
    Show(horizontal ? hBar_.data() : vBar_.data(), b);
}

void KeloScrollBars::HMin(int32_t v) { Set(true, &Bar::min, v); }
void KeloScrollBars::HMax(int32_t v) { Set(true, &Bar::max, v); }
void KeloScrollBars::HSmallChange(int32_t v) { Set(true, &Bar::small, v); }
void KeloScrollBars::HLargeChange(int32_t v) { Set(true, &Bar::large, v); }
void KeloScrollBars::HPage(int32_t v) { Set(true, &Bar::page, v); }
void KeloScrollBars::HValue(int32_t v) { Set(true, &Bar::value, v); }
void KeloScrollBars::VMin(int32_t v) { Set(false, &Bar::min, v); }
void KeloScrollBars::VMax(int32_t v) { Set(false, &Bar::max, v); }
void KeloScrollBars::VSmallChange(int32_t v) { Set(false, &Bar::small, v); }
void KeloScrollBars::VLargeChange(int32_t v) { Set(false, &Bar::large, v); }
void KeloScrollBars::VPage(int32_t v) { Set(false, &Bar::page, v); }
void KeloScrollBars::VValue(int32_t v) { Set(false, &Bar::value, v); }
