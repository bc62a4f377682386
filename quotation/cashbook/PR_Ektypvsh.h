#pragma once
// The print window of the personnel reports: by ReportSelector, the work
// card of the staff at one client's jobs (1) or of one employee between two
// dates (2), laid out while the window loads from the choices of the
// chooser it is given.
#include "quotation/clientbook/PrintPreviewWindow.h"

class FR_prosopiko_ektypvsh;

class PR_Ektypvsh : public PrintPreviewWindow {
    Q_OBJECT
public:
    explicit PR_Ektypvsh(FR_prosopiko_ektypvsh* chooser, QWidget* parent = nullptr);

    void PrintClientWorkCard();
    void PrintEmployeeWorkCard();

protected:
    void Form_Load() override;

private:
    FR_prosopiko_ektypvsh* chooser_;
};
