#pragma once
// The works editor of one subcategory of the job's price list. Until it is
// built it loads, notes the subcategory it was opened for
// (CurrentSubcategoryKey) and closes with its one button.
#include "quotation/clientbook/StandInForm.h"
#include <cstdint>

class Ergasies : public StandInForm {
    Q_OBJECT
public:
    explicit Ergasies(QWidget* parent = nullptr);
    int32_t LoadedSubcategory = -1;    // CurrentSubcategoryKey as the load read it
protected:
    void Form_Load() override;
};
