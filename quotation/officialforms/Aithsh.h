#pragma once
// The connection application to the power utility, type A or B by
// ParamText at load ("a" type A, anything else type B). Until it is built
// its load names the type, empties its boxes Text1(0) to Text1(23) and
// opens the type's table through JobDb; the rest is not available yet.
#include "platform/dao/Dao.h"
#include "quotation/clientbook/StandInForm.h"

class Aithsh : public StandInForm {
    Q_OBJECT
public:
    explicit Aithsh(QWidget* parent = nullptr);
    // 0 consumer, 1 owner, 2 applicant, ...
    forms::ControlArray<forms::TextBox> Text1;
    QString Table;                     // "typosA" or "typosB"
    QString Tag;                       // "a" or "b"
    dao::RecordsetPtr Application;     // the type's table, through JobDb
protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};
