#pragma once
// The print options of the quotation documents. Until they are built the
// form loads, notes the document it was opened for (EditorMode) and closes
// with its one button.
#include "quotation/clientbook/StandInForm.h"
#include <cstdint>

class Er_ektypvsh : public StandInForm {
    Q_OBJECT
public:
    explicit Er_ektypvsh(QWidget* parent = nullptr);
    int16_t LoadedMode = -1;           // EditorMode as the load read it
protected:
    void Form_Load() override;
};
