#pragma once
// The slider: a whole-number Value within Min..Max; the arrow keys move it
// by SmallChange and a click beside the handle by LargeChange. Change
// follows every new value, the user's and the program's.
#include "platform/forms/RangeControl.h"
#include <QSlider>

namespace forms {

class Slider : public RangeControl<QSlider> {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);
};

} // namespace forms
