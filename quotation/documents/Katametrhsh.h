#pragma once
// The measurement breakdown of one work. Until its editing is built it lists,
// read only, the lines stored for the work of the quotation editor's current
// row (its parent): katametrhsh in measurement mode, katametrhsh_proyp
// otherwise, with the sum row as row 1 of its grid G1(0), so that the
// editor takes the sum as the work's quantity.
#include "platform/forms/FlexGrid.h"
#include "quotation/clientbook/StandInForm.h"

class Katametrhsh : public StandInForm {
    Q_OBJECT
public:
    explicit Katametrhsh(QWidget* parent = nullptr);
    forms::Frame* Frame1 = nullptr;                 // caption: the work's description
    forms::ControlArray<forms::FlexGrid> G1;        // 0 the lines, the sum row first
protected:
    void Form_Load() override;
};
