#include "quotation/cashbook/fr_Prosopiko.h"

fr_Prosopiko::fr_Prosopiko(QWidget* parent) : StandInForm("Στοιχεία προσωπικού", parent) {}
