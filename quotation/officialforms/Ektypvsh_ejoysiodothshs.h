#pragma once
// The print of the consumer's authorisation and the installer's declaration.
// Until it is built its load opens its own connection to the job (the
// program folder and CurrentFile) and takes its ink from the job sheet's
// blue-ink box; drawing the page is not available yet.
#include "platform/dao/Dao.h"
#include "quotation/clientbook/StandInForm.h"

class NeoErgo;

class Ektypvsh_ejoysiodothshs : public StandInForm {
    Q_OBJECT
public:
    explicit Ektypvsh_ejoysiodothshs(NeoErgo* sheet, QWidget* parent = nullptr);
    dao::DatabasePtr Db;               // the form's own connection to the job
    long TextColour() const { return textColour_; }
protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
private:
    NeoErgo* sheet_;
    long textColour_ = 0;
};
