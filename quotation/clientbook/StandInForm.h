#pragma once
// A form that later work fills in: it loads, centres itself, names itself
// with its caption and says plainly that it is not available yet; its one
// button closes it. The forms that open it get the least they rely on.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <span>

class StandInForm : public forms::Form {
    Q_OBJECT
public:
    // `caption` is the form's caption (UTF-8). The rows of `extra` (a list
    // the form fills, its balloon) lie above the notice, which starts at
    // `noticeTop` twips.
    explicit StandInForm(const char* caption, QWidget* parent = nullptr,
                         std::span<const forms::ControlDef> extra = {}, int noticeTop = 300);
    static QString NotAvailableText();     // "Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη."

    forms::Label* Label1 = nullptr;        // the notice
    forms::CommandButton* CmdClose = nullptr;   // "&Επιστροφή"

    virtual void CmdClose_Click();
};
