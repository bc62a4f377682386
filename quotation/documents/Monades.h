#pragma once
// The units of measurement of the price list. Until it is built it lists
// the units of JobDb and says that editing is not available yet; the works
// form opens it modally and fills its units box again afterwards.
#include "quotation/clientbook/StandInForm.h"

class Monades : public StandInForm {
    Q_OBJECT
public:
    explicit Monades(QWidget* parent = nullptr);
    forms::ListBox* List1 = nullptr;       // the units, by description
protected:
    void Form_Load() override;
};
