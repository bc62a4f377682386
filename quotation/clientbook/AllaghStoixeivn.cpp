#include "quotation/clientbook/AllaghStoixeivn.h"

AllaghStoixeivn::AllaghStoixeivn(QWidget* parent) : StandInForm("Αλλαγή πρωσοπικών στοιχείων σε έργο", parent) {}
