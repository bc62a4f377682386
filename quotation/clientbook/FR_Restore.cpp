#include "quotation/clientbook/FR_Restore.h"

FR_Restore::FR_Restore(QWidget* parent) : StandInForm("Επαναφορά αρχείων", parent) {}
