#pragma once
// What the editor's small attribute dialogs share: the answer in Tag, which
// the opener sets to "-1" before showing, and whether a button or a panel
// of the dialog answered at all (a close box does not); twelve colour
// panels laid out four to a row, painted by the opener.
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

protected:
    bool answered_ = false;
};

} // namespace ruzadu
