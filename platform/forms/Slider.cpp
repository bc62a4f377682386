#include "platform/forms/Slider.h"

namespace forms {

Slider::Slider(QWidget* parent) : ControlOf<QSlider>(Qt::Horizontal, parent)
{
    setRange(0, 10);
    setValue(0);
    connect(this, &QAbstractSlider::valueChanged, this, [this] { Raise(this, "Change", Change); });
}

} // namespace forms
