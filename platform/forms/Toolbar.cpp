/*
 * Keeps the buttons in a list beside Qt's own actions, so that they can be found by key without
 * regard to case, and sends every press to the one ButtonClick handler through the dispatcher.
 */
#include "platform/forms/Toolbar.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/ImageList.h"
#include "platform/runtime/Runtime.h"

namespace forms {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
}

ToolButton* Toolbar::AddButton(const QString& key, const QString& toolTip, int image)
{
    for (ToolButton* b : buttons_)
        if (b->Key().compare(key, Qt::CaseInsensitive) == 0)
            throw rt::Error(35602, QStringLiteral("Key is not unique in collection"));
    auto* b = new ToolButton(key, this);
    b->setObjectName(key);
    b->setToolTip(toolTip);
    b->setText(toolTip);
    // The picture is taken once, here, so the image list must be set before buttons are added.
    if (image > 0 && images_) b->setIcon(QIcon(images_->Picture(image)));
    connect(b, &QAction::triggered, this, [this, b] {
        // The copy keeps the running function alive if the handler replaces ButtonClick.
        const auto handler = ButtonClick;
        if (handler) Dispatch(EventName(this, "ButtonClick").c_str(), [&] { handler(*b); });
    });
    addAction(b);
    buttons_.push_back(b);
    return b;
}

void Toolbar::AddSeparator() { addSeparator(); }

ToolButton* Toolbar::Buttons(const QString& key) const
{
    for (ToolButton* b : buttons_)
        if (b->Key().compare(key, Qt::CaseInsensitive) == 0) return b;
    throw rt::Error(35601, QStringLiteral("Element not found"));
}

void Toolbar::SetHeight(int twips)
{
    // Half a pixel is added so that the division rounds to the nearest pixel.
    setFixedHeight((twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

QWidget* Toolbar::ButtonWidget(const QString& key) const
{
    return widgetForAction(Buttons(key));
}

} // namespace forms
