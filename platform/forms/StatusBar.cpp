/*
 * Splits one string into sunken labels of equal stretch and serves them by a number counted from
 * 1. Each access by number passes Check first, which throws before the vector is indexed.
 */
#include "platform/forms/StatusBar.h"
#include "platform/runtime/Runtime.h"

#include <QHBoxLayout>
#include <QLabel>

namespace forms {

StatusBar::StatusBar(const QString& panels, QWidget* parent) : ControlOf<QFrame>(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    // Empty parts are kept: "a||b" gives three panels, the middle one blank.
    for (const QString& text : panels.split(u'|')) {
        auto* l = new QLabel(text, this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(l, 1);
        panels_.push_back(l);
    }
}

void StatusBar::Check(int panel) const
{
    if (panel < 1 || panel > PanelCount()) throw rt::Error(35600, QStringLiteral("Index out of bounds"));
}

QString StatusBar::PanelText(int panel) const
{
    Check(panel);
    return panels_[size_t(panel - 1)]->text();
}

void StatusBar::SetPanelText(int panel, const QString& text)
{
    Check(panel);
    panels_[size_t(panel - 1)]->setText(text);
}

QLabel* StatusBar::PanelLabel(int panel) const
{
    Check(panel);
    return panels_[size_t(panel - 1)];
}

} // namespace forms
