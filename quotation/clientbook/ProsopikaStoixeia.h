#pragma once
// The user's personal data (the installer and his permits), asked at the first
// start and from the main window. Until it is built it only says so; it
// writes nothing, so the first-start question stays for the real form.
#include "quotation/clientbook/StandInForm.h"

class ProsopikaStoixeia : public StandInForm {
    Q_OBJECT
public:
    explicit ProsopikaStoixeia(QWidget* parent = nullptr);
};
