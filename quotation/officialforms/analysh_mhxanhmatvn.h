#pragma once
// The machine analysis of a type-B connection application: motors, welding
// sets and other machines in three grids, kept in Kinhthres_TypoyB,
// Kolhseis_TypoyB and Loipa_TypoyB (table row n is grid row n). Leaving it
// saves the three tables in one transaction and writes the motors' and the
// welding sets' totals into the application's power grid.
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

class Aithsh;

class analysh_mhxanhmatvn : public forms::Form {
    Q_OBJECT
public:
    explicit analysh_mhxanhmatvn(Aithsh* application, QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> SSFrame1;
    forms::ControlArray<forms::FlexGrid> G1;            // 0 motors, 1 welding sets, 2 other machines
    forms::ControlArray<forms::CommandButton> Command1; // 4 save and return

    void SetUpMotorsGrid();
    void SetUpWeldingGrid();
    void SetUpOtherMachinesGrid();
    void LoadMachines();
    // Throws what the data layer refuses; the tables then stay as they were.
    void SaveMachines();
    void Command1_Click(int Index);

protected:
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Load() override;

private:
    void SetUpGrid(forms::FlexGrid& g, int rows);
    Aithsh* application_;
};
