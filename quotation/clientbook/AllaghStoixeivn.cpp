#include "quotation/clientbook/AllaghStoixeivn.h"

AllaghStoixeivn::AllaghStoixeivn(QWidget* parent) : StandInForm(QStringLiteral("Αλλαγή πρωσοπικών στοιχείων σε έργο"), parent) {}
