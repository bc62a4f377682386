#pragma once
// What the editor's small attribute dialogs share: the answer in Tag, which
// the opener sets to "-1" before showing, and whether a button or a panel
// of the dialog answered at all (a close box does not); twelve colour
// panels laid out four to a row, painted by the opener.
#include "editor/PanelMarking.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <vector>

namespace forms {
class PictureBox;
}

namespace ruzadu {

class AttributeDialog : public forms::Form {
public:
    using forms::Form::Form;
    QString Tag;
    bool Answered() const { return answered_; }
    // The answer, and the dialog hides.
    void Answer(const QString& tag);
    // Before each showing: no answer yet.
    void Ask(const QString& tag = QStringLiteral("-1"));

    // Rows for twelve colour panels named `name` inside `frame`, four a row
    // from (left, top), twips.
    static void AddPanelRows(std::vector<forms::ControlDef>& rows, const char* name, const char* frame, int left,
                             int top);
    // The marked one of the panels drawn with a border thicker than the others'.
    static void ShowMarks(PanelMarking& marks, forms::ControlArray<forms::PictureBox>& panels);

protected:
    bool answered_ = false;
};

} // namespace ruzadu

#include <QObject>
#include <functional>

namespace ruzadu {

// The gestures besides the click that the editor's panels, boxes and lists
// take: a press of a mouse button (1 left, 2 right) and a double click of
// the left one, raised for the widget given.
class MouseGestures : public QObject {
public:
    static void Press(QWidget* w, std::function<void(int Button)> handler);
    static void DoubleClick(QWidget* w, std::function<void()> handler);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    using QObject::QObject;
    std::function<void(int)> press_;
    std::function<void()> double_;
};

} // namespace ruzadu
