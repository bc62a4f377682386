#pragma once
// The print of the consumer's declaration. Until it is built its load reads
// the installer's declaration and the type B application through JobDb and
// takes its ink from the job sheet's blue-ink box; drawing the page is not
// available yet.
#include "quotation/clientbook/StandInForm.h"

class NeoErgo;

class Ektypvsh_dhlvsh_Katanalvth : public StandInForm {
    Q_OBJECT
public:
    explicit Ektypvsh_dhlvsh_Katanalvth(NeoErgo* sheet, QWidget* parent = nullptr);
    long TextColour() const { return textColour_; }
    bool HasDeclaration = false;       // what the load found
    bool HasApplication = false;
protected:
    void Form_Load() override;
private:
    NeoErgo* sheet_;
    long textColour_ = 0;
};
