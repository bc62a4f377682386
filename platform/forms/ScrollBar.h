#pragma once
// The runtime's scroll bars, horizontal and vertical: Value within Min..Max,
// the arrows move it by SmallChange and the trough by LargeChange. Change
// is raised whenever Value changes, by the user or by the program.
#include "platform/forms/Controls.h"
#include <QScrollBar>
#include <algorithm>

namespace forms {

class ScrollBar : public ControlOf<QScrollBar> {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    // A maximum below Min counts as Min.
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
