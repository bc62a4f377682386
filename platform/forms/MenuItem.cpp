/*
 * Qt's triggered and aboutToShow signals become runs of Click through Dispatch. Each run works on
 * a copy of Click, so a handler may assign a new one while it is still running.
 */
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
        // A checkable entry keeps its mark until the handler changes it.
        if (isCheckable()) setChecked(!isChecked());
        const auto handler = Click;
        Dispatch(EventName(this, "Click").c_str(), handler);
    });
    menu->addAction(this);
}

void MenuItem::SetChecked(bool on)
{
    // Qt shows a mark only on a checkable entry, so the first mark makes it checkable; clearing
    // the mark later leaves it so.
    if (on) setCheckable(true);
    setChecked(on);
}

Menu::Menu(const QString& caption, QWidget* parent) : QMenu(caption, parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        const auto handler = Click;
        Dispatch(EventName(this, "Click").c_str(), handler);
    });
}

} // namespace forms
