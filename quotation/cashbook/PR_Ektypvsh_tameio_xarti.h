#pragma once
// The print window of the cash reports: by ReportSelector, a client's job
// cash card (1), the cheques due on a day or between two dates (2, 3), or a
// client's financial statement with the value of each job (4), laid out
// while the window loads from the choices of the chooser it is given.
#include "quotation/clientbook/PrintPreviewWindow.h"

class Fr_ektypvsh_Tameio;

class PR_Ektypvsh_tameio_xarti : public PrintPreviewWindow {
    Q_OBJECT
public:
    explicit PR_Ektypvsh_tameio_xarti(Fr_ektypvsh_Tameio* chooser, QWidget* parent = nullptr);

    void PrintJobCard();
    void PrintCheques();
    void PrintClientStatement();

protected:
    void Form_Load() override;

private:
    void TableStyle();
    Fr_ektypvsh_Tameio* chooser_;
};
