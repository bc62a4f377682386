#include "platform/forms/MenuItem.h"

namespace forms {

MenuItem::MenuItem(const QString& caption, QMenu* menu, const QKeySequence& shortcut)
    : QAction(caption, menu)
{
    if (!shortcut.isEmpty()) {
        setShortcut(shortcut);
        setShortcutContext(Qt::WindowShortcut);
    }
    connect(this, &QAction::triggered, this, [this] {
        if (Click)
            Click();
    });
    menu->addAction(this);
}

Menu::Menu(const QString& caption, QWidget* parent) : QMenu(caption, parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (Open)
            Open();
    });
}

} // namespace forms
