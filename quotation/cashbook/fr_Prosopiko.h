#pragma once
// Employees and their daily charges, on the client book. Until it is built it
// only says so and changes nothing.
#include "quotation/clientbook/StandInForm.h"

class fr_Prosopiko : public StandInForm {
    Q_OBJECT
public:
    explicit fr_Prosopiko(QWidget* parent = nullptr);
};
