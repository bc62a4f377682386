#pragma once
// The check editor: Value 1 ticked, 0 clear, with a caption. Editors of one
// container with the same GroupIndex (other than 0) form a group: ticking
// one clears the others, and the user cannot clear the ticked one by
// clicking it (the program can). Change follows every change of the value,
// the user's and the program's.
#include "platform/forms/Controls.h"
#include <QCheckBox>

namespace forms {

class CheckEdit : public ControlOf<QCheckBox> {
    Q_OBJECT
public:
    explicit CheckEdit(const QString& caption = QString(), QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int v) { setChecked(v != 0); }
    int GroupIndex() const { return group_; }
    void SetGroupIndex(int group) { group_ = group; }
    std::function<void()> Change;
protected:
    void nextCheckState() override;
    // The whole control takes the click, beside its caption as on it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
private:
    int group_ = 0;
};

} // namespace forms
