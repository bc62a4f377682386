/*
 * Builds a horizontal slider at 0 in 0 to 10.
 */
#include "platform/forms/Slider.h"

namespace forms {

Slider::Slider(QWidget* parent) : RangeControl<QSlider>(Qt::Horizontal, parent)
{
    setRange(0, 10);
    setValue(0);
    RaiseChangeOnValue();
}

} // namespace forms
