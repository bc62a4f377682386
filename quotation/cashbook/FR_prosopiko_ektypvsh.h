#pragma once
// The personnel report chooser. Until it is built it only says so and
// changes nothing.
#include "quotation/clientbook/StandInForm.h"

class FR_prosopiko_ektypvsh : public StandInForm {
    Q_OBJECT
public:
    explicit FR_prosopiko_ektypvsh(QWidget* parent = nullptr);
};
