#pragma once
// lexor's About box: two centred lines and a button that closes it.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class frmAboutDlg : public forms::Form {
    Q_OBJECT
public:
    explicit frmAboutDlg(QWidget* parent = nullptr);
    forms::ControlArray<forms::Label> lblAbout;
    forms::CommandButton* cmdOK = nullptr;
};
