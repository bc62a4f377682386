#pragma once
// Client restore from a backup folder. Until it is built it only says so and
// brings nothing back.
#include "quotation/clientbook/StandInForm.h"

class FR_Restore : public StandInForm {
    Q_OBJECT
public:
    explicit FR_Restore(QWidget* parent = nullptr);
};
