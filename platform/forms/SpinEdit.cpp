#include "platform/forms/SpinEdit.h"

namespace forms {

SpinEdit::SpinEdit(QWidget* parent) : ControlOf<QDoubleSpinBox>(parent)
{
    // The editor shows whole numbers unless a value has a fraction; two
    // places keep a value the program sets (a zoom the control adjusted).
    setDecimals(2);
    setRange(0, 100);
    setKeyboardTracking(false);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { Raise(this, "Change", Change); });
}

} // namespace forms
