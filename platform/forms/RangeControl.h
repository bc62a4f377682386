#pragma once
// What the scroll bars and the slider share: a whole-number Value within
// Min..Max, moved by SmallChange (arrows) and LargeChange (a click beside
// the handle), and Change whenever Value changes, by the user or by the
// program.
#include "platform/forms/Controls.h"
#include <QAbstractSlider>
#include <algorithm>

namespace forms {

template <class W>
class RangeControl : public ControlOf<W> {
public:
    using ControlOf<W>::ControlOf;
    int Min() const { return this->minimum(); }
    void SetMin(int v) { this->setMinimum(v); }
    // A maximum below Min counts as Min.
    int Max() const { return this->maximum(); }
    void SetMax(int v) { this->setMaximum(std::max(v, this->minimum())); }
    int Value() const { return this->value(); }
    void SetValue(int v) { this->setValue(v); }   // kept within Min..Max
    int SmallChange() const { return this->singleStep(); }
    void SetSmallChange(int v) { this->setSingleStep(std::max(v, 1)); }
    int LargeChange() const { return this->pageStep(); }
    void SetLargeChange(int v) { this->setPageStep(std::max(v, 1)); }

    std::function<void()> Change;

protected:
    // Raises Change on every new value; called once by the constructor.
    void RaiseChangeOnValue()
    {
        QObject::connect(this, &QAbstractSlider::valueChanged, this, [this] { Raise(this, "Change", Change); });
    }
};

} // namespace forms
