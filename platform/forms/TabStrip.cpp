#include "platform/forms/TabStrip.h"
#include "platform/runtime/Runtime.h"


namespace forms {

TabStrip::TabStrip(QWidget* parent) : ControlOf<QTabBar>(parent)
{
    setExpanding(false);
    setDrawBase(true);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) RaiseClick();
    });
    // A press on the tab already chosen changes nothing; it is a click all the same.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == currentIndex()) RaiseClick();
    });
}

int TabStrip::AddTab(const QString& caption, const QString& toolTip)
{
    const QSignalBlocker quiet(this);      // the first tab becomes current: no Click for that
    const int i = addTab(caption);
    setTabToolTip(i, toolTip);
    return i + 1;
}

void TabStrip::CheckIndex(int index) const
{
    if (index < 1 || index > count()) throw rt::Error(35600, QStringLiteral("Index out of bounds"));
}

QString TabStrip::TabCaption(int index) const
{
    CheckIndex(index);
    return tabText(index - 1);
}

QString TabStrip::TabToolTipText(int index) const
{
    CheckIndex(index);
    return tabToolTip(index - 1);
}

void TabStrip::SetSelectedIndex(int index)
{
    CheckIndex(index);
    setCurrentIndex(index - 1);
}

QRect TabStrip::TabRect(int index) const
{
    CheckIndex(index);
    return tabRect(index - 1);
}

void TabStrip::RaiseClick()
{
    // A copy: the handler may give the strip new events.
    if (const auto handler = Click) Dispatch(EventName(this, "Click").c_str(), handler);
}

} // namespace forms
