#pragma once
// The runtime's option button. The options of one container (form, frame or
// panel) form a group: choosing one clears the others. Setting Value to true
// from code raises Click, as the runtime did, also when it was already on.
#include "platform/forms/Controls.h"
#include <QRadioButton>

namespace forms {

class OptionButton : public ControlOf<QRadioButton> {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    bool Value() const { return isChecked(); }
    // True chooses this option (the group's others go off) and raises Click;
    // false only turns it off, as the runtime allowed, and raises nothing.
    void SetValue(bool on);
    std::function<void()> Click;
protected:
    // The whole control takes the click, beside its caption as on it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace forms
