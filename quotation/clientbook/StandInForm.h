#pragma once
// A form that later work fills in: it loads, centres itself, names itself
// with its caption and says plainly that it is not available yet; its one
// button closes it. The forms that open it get the least they rely on.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class StandInForm : public forms::Form {
    Q_OBJECT
public:
    StandInForm(const QString& caption, QWidget* parent = nullptr);
    static QString NotAvailableText();     // "Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη."

    forms::Label* Label1 = nullptr;        // the notice
    forms::CommandButton* CmdClose = nullptr;   // "&Επιστροφή"

    virtual void CmdClose_Click();
protected:
    void Form_Load() override;
};
