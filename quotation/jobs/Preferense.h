#pragma once
// The categories of the base price list and the import of another price list
// into it. Until it is built it lists the categories of JobDb (the base price
// list the main window opened) and says that editing is not available yet.
#include "quotation/clientbook/StandInForm.h"

class Preferense : public StandInForm {
    Q_OBJECT
public:
    explicit Preferense(QWidget* parent = nullptr);
    forms::ListBox* List1 = nullptr;       // the categories, by key
    forms::ControlArray<forms::Balloon> Bal1;
protected:
    void Form_Load() override;
};
