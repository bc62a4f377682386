#pragma once
// The print of the consumer's authorisation and the installer's declaration:
// one page, the blank form with fourteen values over it, from the job's
// installer's declaration and the installer's data, read through a
// connection of its own to the job (the program folder and CurrentFile),
// closed again before the window shows. The power-utility area falls back
// to the user's registry value; the job sheet's blue-ink box colours the
// values.
#include "quotation/officialforms/OfficialFormWindow.h"

class NeoErgo;

class Ektypvsh_ejoysiodothshs : public OfficialFormWindow {
    Q_OBJECT
public:
    explicit Ektypvsh_ejoysiodothshs(NeoErgo* sheet, QWidget* parent = nullptr);

protected:
    void Form_Load() override;

private:
    NeoErgo* sheet_;
};
