#pragma once
// The status bar: a row of sunken panels numbered from 1, each showing a
// text. The table's caption gives the panels, "|"-separated; a panel number
// that names no panel is error 35600 ("Index out of bounds"). The form
// docks it at its bottom edge.
#include "platform/forms/Controls.h"
#include <QFrame>
#include <vector>

class QLabel;

namespace forms {

class StatusBar : public ControlOf<QFrame> {
    Q_OBJECT
public:
    explicit StatusBar(const QString& panels = QString(), QWidget* parent = nullptr);
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // The label that shows a panel (test support).
    QLabel* PanelLabel(int panel) const;
private:
    void Check(int panel) const;
    std::vector<QLabel*> panels_;
};

} // namespace forms
