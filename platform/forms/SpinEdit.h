#pragma once
// The spin editor: a number between Min and Max that the arrows step by
// Increment, or no number at all (the editor's empty value). A value set
// outside Min..Max is taken into it. Change follows every new value, the
// user's and the program's.
#include "platform/forms/Controls.h"
#include <QDoubleSpinBox>

namespace forms {

class SpinEdit : public ControlOf<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    double Value() const { return value(); }
    void SetValue(double v) { setValue(v); }
    double Min() const { return minimum(); }
    void SetMin(double v) { setMinimum(v); }
    double Max() const { return maximum(); }
    void SetMax(double v) { setMaximum(v); }
    double Increment() const { return singleStep(); }
    void SetIncrement(double v) { setSingleStep(v); }
    std::function<void()> Change;
};

} // namespace forms
