#pragma once
// The quotation editor. Until it is built it names the mode its load found
// in EditorMode (offer, measurement or budget) with the editor's caption for
// it, and carries the two buttons its opener sets up for the measurement:
// the works-table button Command1(1) and the copy of the budget Command1(3),
// hidden at design.
#include "quotation/clientbook/StandInForm.h"
#include <cstdint>

class Tavlora1 : public StandInForm {
    Q_OBJECT
public:
    explicit Tavlora1(QWidget* parent = nullptr);
    forms::ControlArray<forms::CommandButton> Command1;
    int16_t LoadedMode = -1;           // EditorMode as the load read it
protected:
    void Form_Load() override;
};
