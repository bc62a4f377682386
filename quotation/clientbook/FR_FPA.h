#pragma once
// The two VAT rates of the base price list. Until it is built it only says so
// and changes no rate.
#include "quotation/clientbook/StandInForm.h"

class FR_FPA : public StandInForm {
    Q_OBJECT
public:
    explicit FR_FPA(QWidget* parent = nullptr);
};
