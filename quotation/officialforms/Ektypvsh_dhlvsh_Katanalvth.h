#pragma once
// The print of the consumer's declaration: one page, the blank form with
// seven values over it, from the job's installer's declaration and its
// type B application (through JobDb), the power-utility area and office
// falling back to the user's registry values. The job sheet's blue-ink box
// colours the values.
#include "quotation/officialforms/OfficialFormWindow.h"

class NeoErgo;

class Ektypvsh_dhlvsh_Katanalvth : public OfficialFormWindow {
    Q_OBJECT
public:
    explicit Ektypvsh_dhlvsh_Katanalvth(NeoErgo* sheet, QWidget* parent = nullptr);

protected:
    void Form_Load() override;

private:
    NeoErgo* sheet_;
};
