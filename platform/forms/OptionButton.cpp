#include "platform/forms/OptionButton.h"

namespace forms {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : ControlOf<QRadioButton>(parent)
{
    setText(caption);
    // Qt's own exclusivity groups by parent widget, which is the runtime's
    // grouping by container.
    setAutoExclusive(true);
    // The user's choice by mouse, Space or arrow keys: Click, also for the
    // option already on.
    connect(this, &QRadioButton::clicked, this, [this] { Raise(this, "Click", Click); });
}

void OptionButton::SetValue(bool on)
{
    if (on) {
        setChecked(true);
        Raise(this, "Click", Click);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

} // namespace forms
