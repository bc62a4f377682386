#pragma once
// The slider: a whole-number Value within Min..Max; the arrow keys move it
// by SmallChange and a click beside the handle by LargeChange. Change
// follows every new value, the user's and the program's.
#include "platform/forms/Controls.h"
#include <QSlider>
#include <algorithm>

namespace forms {

class Slider : public ControlOf<QSlider> {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(std::max(v, minimum())); }
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }  // kept within Min..Max
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int v) { setSingleStep(std::max(v, 1)); }
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int v) { setPageStep(std::max(v, 1)); }
    std::function<void()> Change;
};

} // namespace forms
