#pragma once
// The tab control whose tabs hold controls: each tab is a page, and the
// controls of a page show only while its tab is chosen. Tabs are numbered
// from 0, as the runtime's tabbed dialog numbered them; Tab is the chosen
// one and may be set from code. A control table puts a control on a page
// by naming the tab control as its container and the page in `tab`; the
// tabs' captions are the table's caption, "|"-separated.
// (forms::TabStrip is the other kind: a strip of tabs without pages.)
#include "platform/forms/Controls.h"
#include <QTabWidget>

namespace forms {

class TabControl : public ControlOf<QTabWidget> {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    // Appends a tab with its page; returns its number.
    int AddTab(const QString& caption);
    int Tabs() const { return count(); }
    int Tab() const { return currentIndex(); }
    // Chooses a tab (Click when it changes); error 380 for a number that
    // names no tab.
    void SetTab(int tab);
    QString TabCaption(int tab) const;
    // The page of a tab, the parent of its controls; error 380 as SetTab.
    QWidget* Page(int tab) const;

    // Another tab was chosen, by the user or the program.
    std::function<void(int PreviousTab)> Click;

private:
    void CheckTab(int tab) const;
    int previous_ = -1;
};

} // namespace forms
