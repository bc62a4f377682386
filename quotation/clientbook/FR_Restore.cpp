#include "quotation/clientbook/FR_Restore.h"

FR_Restore::FR_Restore(QWidget* parent) : StandInForm(QStringLiteral("Επαναφορά αρχείων"), parent) {}
