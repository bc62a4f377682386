#pragma once
// The installer's declaration. Until it is built its load does what the job
// sheet relies on: it empties its boxes, takes the sheet's employer as the
// consumer's and the owner's name (Text1(4), Text1(5)) and opens the
// declaration's table through JobDb; the rest is not available yet.
#include "platform/dao/Dao.h"
#include "quotation/clientbook/StandInForm.h"

class NeoErgo;

class PR_Dhlvsh : public StandInForm {
    Q_OBJECT
public:
    explicit PR_Dhlvsh(NeoErgo* sheet, QWidget* parent = nullptr);
    forms::ControlArray<forms::TextBox> Text1;   // 4 consumer, 5 owner
    dao::RecordsetPtr Declaration;              // Ypeyuhnh_dhlvsh, through JobDb
protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
private:
    NeoErgo* sheet_;
};
