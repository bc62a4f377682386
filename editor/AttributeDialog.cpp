/*
 * Keeps the answer of a small dialog, lays out and marks its colour panels, and turns mouse events
 * of a widget into handler calls. An opener calls Ask, shows the dialog, then reads Tag and
 * Answered, while Answer stores the tag and hides the window.
 */
#include "editor/AttributeDialog.h"
#include "platform/forms/PictureBox.h"

namespace ruzadu {

void AttributeDialog::Answer(const QString& tag)
{
    Tag = tag;
    answered_ = true;
    Hide();
}

void AttributeDialog::Ask(const QString& tag)
{
    Tag = tag;
    answered_ = false;
}

void AttributeDialog::AddPanelRows(std::vector<forms::ControlDef>& rows, const char* name, const char* frame, int left,
                                   int top)
{
    // Panel 5 lands in column 1 of row 1, at left + 600 and top + 450.
    for (int i = 0; i < 12; ++i)
        rows.push_back({.kind = forms::Kind::PictureBox, .name = name, .index = i, .container = frame,
                        .rect = {left + (i % 4) * 600, top + (i / 4) * 450, 520, 380}});
}

void AttributeDialog::ShowMarks(PanelMarking& marks, forms::ControlArray<forms::PictureBox>& panels)
{
    // The plain width is read once from panel 0, so this must run before a panel is marked. The
    // callback refers to the array, which has to outlive it.
    const int plain = panels[0]->lineWidth();
    marks.Shown = [&panels, plain](int i, bool marked) { panels[i]->setLineWidth(marked ? plain + 2 : plain); };
}

} // namespace ruzadu

#include "platform/forms/Dispatch.h"

#include <QMouseEvent>
#include <QWidget>

namespace ruzadu {

void MouseGestures::Press(QWidget* w, std::function<void(int Button)> handler)
{
    // The widget is the filter's parent, so Qt deletes the filter together with it.
    auto* g = new MouseGestures(w);
    g->press_ = std::move(handler);
    w->installEventFilter(g);
}

void MouseGestures::DoubleClick(QWidget* w, std::function<void()> handler)
{
    auto* g = new MouseGestures(w);
    g->double_ = std::move(handler);
    w->installEventFilter(g);
}

bool MouseGestures::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && press_) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::LeftButton ? 1 : 4;
        forms::Dispatch("MouseGestures.Press", [this, button] { press_(button); });
        // The right button acts only through the handler.
        if (button == 2) return true;
    } else if (e->type() == QEvent::MouseButtonDblClick && double_) {
        forms::Dispatch("MouseGestures.DoubleClick", [this] { double_(); });
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace ruzadu
