#include "quotation/cashbook/fr_Tameio.h"

fr_Tameio::fr_Tameio(QWidget* parent) : StandInForm("Ταμείο", parent) {}
