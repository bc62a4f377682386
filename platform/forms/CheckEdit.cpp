/*
 * A check box that raises Change after each toggle; ticking a grouped one first clears its ticked
 * siblings, so their Change comes before its own.
 */
#include "platform/forms/CheckEdit.h"

namespace forms {

CheckEdit::CheckEdit(const QString& caption, QWidget* parent) : ControlOf<QCheckBox>(parent)
{
    setText(caption);
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (on && group_ != 0 && parentWidget())
            for (auto* other : parentWidget()->findChildren<CheckEdit*>(Qt::FindDirectChildrenOnly))
                if (other != this && other->group_ == group_) other->setChecked(false);
        Raise(this, "Change", Change);
    });
}

void CheckEdit::nextCheckState()
{
    // Skipping the base call leaves the tick in place.
    if (group_ != 0 && isChecked()) return;
    QCheckBox::nextCheckState();
}

} // namespace forms
