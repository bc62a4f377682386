#include "quotation/clientbook/ProsopikaStoixeia.h"

ProsopikaStoixeia::ProsopikaStoixeia(QWidget* parent) : StandInForm("Στοιχεία χρήστη", parent) {}
