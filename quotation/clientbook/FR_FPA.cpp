#include "quotation/clientbook/FR_FPA.h"

FR_FPA::FR_FPA(QWidget* parent) : StandInForm("Αλλαγή ΦΠΑ", parent) {}
