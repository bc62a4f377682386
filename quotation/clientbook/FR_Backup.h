#pragma once
// Client backup and deletion. Until it is built it only says so; it deletes
// and copies nothing, and the main window resets its client panel after it.
#include "quotation/clientbook/StandInForm.h"

class FR_Backup : public StandInForm {
    Q_OBJECT
public:
    explicit FR_Backup(QWidget* parent = nullptr);
};
