#pragma once
// The runtime's scroll bars, horizontal and vertical: Value within Min..Max,
// the arrows move it by SmallChange and the trough by LargeChange. Change
// is raised whenever Value changes, by the user or by the program.
#include "platform/forms/RangeControl.h"
#include <QScrollBar>

namespace forms {

class ScrollBar : public RangeControl<QScrollBar> {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
};

} // namespace forms
