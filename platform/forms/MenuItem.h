#pragma once
// A menu entry: caption, short cut, enabled state and its click. Entries of
// one menu may form a control array (bohuhtiko(40) is bohuhtiko[40]).
#include <QAction>
#include <QMenu>
#include <functional>

namespace forms {

class MenuItem : public QAction {
    Q_OBJECT
public:
    // Adds the entry to the menu.
    MenuItem(const QString& caption, QMenu* menu, const QKeySequence& shortcut = QKeySequence());
    QString Caption() const { return text(); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    std::function<void()> Click;           // run when the entry is chosen
};

// A top-level menu; Open runs each time the menu drops down (the menu's own
// click), before its entries are shown.
class Menu : public QMenu {
    Q_OBJECT
public:
    explicit Menu(const QString& caption, QWidget* parent = nullptr);
    std::function<void()> Open;
};

} // namespace forms
