#include "quotation/clientbook/FR_Backup.h"

FR_Backup::FR_Backup(QWidget* parent) : StandInForm("Φύλαξη αρχείων", parent) {}
