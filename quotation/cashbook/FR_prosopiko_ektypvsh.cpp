#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"

FR_prosopiko_ektypvsh::FR_prosopiko_ektypvsh(QWidget* parent) : StandInForm("Εκτυπώσεις προσωπικκού", parent) {}
