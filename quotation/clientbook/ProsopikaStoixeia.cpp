#include "quotation/clientbook/ProsopikaStoixeia.h"

ProsopikaStoixeia::ProsopikaStoixeia(QWidget* parent) : StandInForm(QStringLiteral("Στοιχεία χρήστη"), parent) {}
