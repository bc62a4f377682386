/*
 * Wraps a tabbed page widget so that a change of the current tab raises Click with the tab left
 * behind; methods that take a tab number pass CheckTab before using it.
 */
#include "platform/forms/TabControl.h"
#include "platform/runtime/Runtime.h"

namespace forms {

TabControl::TabControl(QWidget* parent) : ControlOf<QTabWidget>(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int now) {
        // Taken before previous_ is overwritten, since Click gets the tab left, not the new one.
        const int before = previous_;
        previous_ = now;
        // The first page added makes a tab current; that is no choice.
        if (before < 0) return;
        if (Click) Raise(this, "Click", [this, before] { Click(before); });
    });
}

int TabControl::AddTab(const QString& caption)
{
    auto* page = new QWidget;
    return addTab(page, caption);
}

void TabControl::CheckTab(int tab) const
{
    if (tab < 0 || tab >= count()) throw rt::Error(380, QStringLiteral("Invalid property value"));
}

void TabControl::SetTab(int tab)
{
    CheckTab(tab);
    setCurrentIndex(tab);
}

QString TabControl::TabCaption(int tab) const
{
    CheckTab(tab);
    return tabText(tab);
}

QWidget* TabControl::Page(int tab) const
{
    CheckTab(tab);
    return widget(tab);
}

} // namespace forms
