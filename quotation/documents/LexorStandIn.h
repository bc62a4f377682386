#pragma once
// Stands in for the document editor lexor until it is installed: a window
// with a rich-text box that opens the exchange file and, when it is closed,
// saves the document back into it as RTF, as lexor does.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class RichTextBox; }

class LexorStandIn : public forms::Form {
    Q_OBJECT
public:
    explicit LexorStandIn(QWidget* parent = nullptr);

    forms::RichTextBox* TXTextControl1 = nullptr;
    forms::CommandButton* CmdClose = nullptr;      // "&Επιστροφή"

    // Opens the file (an unreadable one gives an empty document), shows the
    // window modally and, when it is closed, writes the document back into
    // the same file as RTF. A failed write is shown with ErrorMessage and
    // leaves the file as it was.
    static void Edit(const QString& path);
};
