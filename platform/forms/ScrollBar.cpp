/*
 * Builds a scroll bar that starts at 0 in 0 to 32767.
 */
#include "platform/forms/ScrollBar.h"

namespace forms {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : RangeControl<QScrollBar>(orientation, parent)
{
    setRange(0, 32767);
    setValue(0);
    RaiseChangeOnValue();
}

} // namespace forms
