#pragma once
// The ruler beside the drawing control, one across and one down the
// window. Here the window places them; what they show (the scale of the
// view, the cursor's mark) follows with the control's events.
#include <QWidget>

namespace ruzadu {

class KeloRuler : public QWidget {
public:
    explicit KeloRuler(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QWidget(parent), orientation_(orientation)
    {
    }
    Qt::Orientation Orientation() const { return orientation_; }

private:
    Qt::Orientation orientation_;
};

} // namespace ruzadu
