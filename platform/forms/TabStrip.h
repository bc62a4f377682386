#pragma once
// The tab strip: a row of tabs, each with a caption and a tool tip. Tabs
// are numbered from 1, as the runtime's Tabs collection was. Click is raised
// when another tab is chosen, by the mouse, the keys or the program, and for
// a mouse click on the tab already chosen; it sees the new SelectedIndex.
#include "platform/forms/Controls.h"
#include <QTabBar>

namespace forms {

class TabStrip : public ControlOf<QTabBar> {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Appends a tab; returns its number.
    int AddTab(const QString& caption, const QString& toolTip = QString());
    int TabCount() const { return count(); }
    // Error 35600 ("Index out of bounds") for a number that names no tab.
    QString TabCaption(int index) const;
    QString TabToolTipText(int index) const;
    // The chosen tab, 0 when there is none.
    int SelectedIndex() const { return currentIndex() + 1; }
    void SetSelectedIndex(int index);    // Click when the tab changes

    std::function<void()> Click;

    // Where the tab lies in the strip (pixels): what a click aims at.
    QRect TabRect(int index) const;

private:
    void CheckIndex(int index) const;
    void RaiseClick();
};

} // namespace forms
