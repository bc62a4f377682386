#pragma once
// The cash report chooser: the report (a client's job cash card, the
// cheques due on a day or between two dates, a client's statement), its
// client and jobs or its dates, two print options and the two table
// colours. It checks what the report needs, sets ReportSelector and shows
// the print window PR_Ektypvsh_tameio_xarti, which reads the choices from
// this window while it stays loaded.
#include "quotation/cashbook/ReportChooser.h"

class Fr_ektypvsh_Tameio : public ReportChooser {
    Q_OBJECT
public:
    explicit Fr_ektypvsh_Tameio(QWidget* parent = nullptr);

    // Frames 0, 1, 4, 5; DEdit1(0) is the due day of report 2.

protected:
    void Form_Load() override;
    void ReportClicked(int report) override;
    void DateChanged() override;
    bool ReportHasItsChoices(int report) override;
    void ShowReport() override;
};
