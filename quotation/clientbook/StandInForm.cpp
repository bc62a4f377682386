#include "quotation/clientbook/StandInForm.h"
#include "quotation/clientbook/Procs.h"

StandInForm::StandInForm(const QString& caption, QWidget* parent) : forms::Form(parent)
{
    setWindowTitle(caption);
    Label1 = new forms::Label(NotAvailableText(), this);
    Label1->setWordWrap(true);
    forms::MoveTwips(Label1, 300, 300, 5400, 900);
    CmdClose = new forms::CommandButton(QStringLiteral("&Επιστροφή"), this);
    forms::MoveTwips(CmdClose, 2100, 1500, 1800, 450);
    CmdClose->Click = [this] { CmdClose_Click(); };
    Resize(6150, 2700);
    SetEnterMovesNext(true);
}

QString StandInForm::NotAvailableText()
{
    return QStringLiteral("Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη.");
}

void StandInForm::Form_Load() { Procs::CenterForm(this); }

void StandInForm::CmdClose_Click() { Hide(); }
