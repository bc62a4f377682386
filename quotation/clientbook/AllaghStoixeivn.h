#pragma once
// Correction of the installer's data inside the jobs of a client. Until it is
// built it only says so and changes no job.
#include "quotation/clientbook/StandInForm.h"

class AllaghStoixeivn : public StandInForm {
    Q_OBJECT
public:
    explicit AllaghStoixeivn(QWidget* parent = nullptr);
};
