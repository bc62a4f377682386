#include "platform/forms/MenuItem.h"
#include "platform/forms/Controls.h"

namespace forms {

MenuItem::MenuItem(const QString& caption, QMenu* menu, const QKeySequence& shortcut)
    : QAction(caption, menu)
{
    if (!shortcut.isEmpty()) {
        setShortcut(shortcut);
        setShortcutContext(Qt::WindowShortcut);
    }
    connect(this, &QAction::triggered, this, [this] {
        const auto handler = Click;
        Dispatch(EventName(this, "Click").c_str(), handler);
    });
    menu->addAction(this);
}

Menu::Menu(const QString& caption, QWidget* parent) : QMenu(caption, parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        const auto handler = Click;
        Dispatch(EventName(this, "Click").c_str(), handler);
    });
}

} // namespace forms
