#include "platform/forms/ScrollBar.h"

namespace forms {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : ControlOf<QScrollBar>(orientation, parent)
{
    setRange(0, 32767);
    setValue(0);
    connect(this, &QAbstractSlider::valueChanged, this, [this] { Raise(this, "Change", Change); });
}

} // namespace forms
