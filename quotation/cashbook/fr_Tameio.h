#pragma once
// The cash book with its cheques, on the client book. Until it is built it
// only says so and changes nothing.
#include "quotation/clientbook/StandInForm.h"

class fr_Tameio : public StandInForm {
    Q_OBJECT
public:
    explicit fr_Tameio(QWidget* parent = nullptr);
};
