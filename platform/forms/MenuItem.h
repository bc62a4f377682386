#pragma once
// A menu entry: caption, short cut, enabled and visible state and its click.
// Entries of one menu may form a control array (bohuhtiko(40) is
// bohuhtiko[40]).
#include <QAction>
#include <QMenu>
#include <functional>

namespace forms {

class MenuItem : public QAction {
    Q_OBJECT
public:
    // Adds the entry to the menu.
    MenuItem(const QString& caption, QMenu* menu, const QKeySequence& shortcut = QKeySequence());
    QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    void SetCaption(const QString& s) { setText(s); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool on) { setVisible(on); }
    // The check mark; the user's choice does not turn it over, the handler does.
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
    std::function<void()> Click;           // run when the entry is chosen
};

// A top-level menu; its Click runs each time the menu drops down, before its
// entries are shown.
class Menu : public QMenu {
    Q_OBJECT
public:
    explicit Menu(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { menuAction()->setEnabled(on); }
    bool Visible() const { return menuAction()->isVisible(); }
    void SetVisible(bool on) { menuAction()->setVisible(on); }
    std::function<void()> Click;
    // Former name of Click, kept while forms move to the new name.
    std::function<void()>& Open = Click;
};

} // namespace forms
