#pragma once
// The personnel report chooser: the report (a client's work card or an
// employee's), its client and jobs or its employee, the dates, three print
// options and the two table colours. It checks what the report needs, sets
// ReportSelector and shows the print window PR_Ektypvsh, which reads the
// choices from this window while it stays loaded.
#include "quotation/cashbook/ReportChooser.h"

class FR_prosopiko_ektypvsh : public ReportChooser {
    Q_OBJECT
public:
    explicit FR_prosopiko_ektypvsh(QWidget* parent = nullptr);

    // Beside the shared controls: List1(2) the employees, Check1(0) unsettled
    // only, the dates from and to.

protected:
    void Form_Load() override;
    bool ReportHasItsChoices(int report) override;
    void ShowReport() override;
};
