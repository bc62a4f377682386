#pragma once
// The measurement breakdown of one work: lines of a description and a
// measurement formula, each formula's value, and their sum in a bold total
// row at the top of the grid, which the quotation editor takes as the
// work's quantity when the form hides itself. The lines are kept in
// katametrhsh (measurement mode) or katametrhsh_proyp (offer and budget).
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/sheet/Sheet.h"
#include <cstdint>

class Katametrhsh : public forms::Form {
    Q_OBJECT
public:
    // The quotation editor opens it as its parent; the work is the editor's
    // current row.
    explicit Katametrhsh(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;           // 0 captioned with the work, 1 the calculator's
    forms::ControlArray<forms::FlexGrid> G1;            // 0 the lines, the total row first
    // 0 back, 1 print, 2 delete the highlighted line, 3 copy the budget's
    // lines (measurement mode only), 5 the calculator.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Label> Label1;           // 8 the calculator's result
    forms::ControlArray<forms::Balloon> bal1;

    // The editor's works grid; at load taken from the parent editor unless
    // set before.
    forms::FlexGrid* WorksGrid = nullptr;

    int32_t WorkKey = 0;
    bool Changed = false;
    dao::RecordsetPtr BreakdownRs;
    sheet::Book sheet1;

    void SetupGrid();
    void LoadRows();
    void RefreshTotal();
    // Stores the lines; false after telling why it could not.
    bool SaveRows();
    void DeleteRow();
    void CopyFromBudget();

    void Command1_Click(int Index);
    void G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel);
    void G1_AfterEdit(int Index, int Row, int Col);
    void G1_KeyDown(int Index, int& KeyCode, int Shift);
    void G1_Click(int Index);
    void G1_DblClick(int Index);
    void G1_AfterUserResize(int Index);

protected:
    void Form_Load() override;

private:
    // A new empty line at the end when the last row is in use.
    void AddLine();
    void FitRows();
    // The work's key as the editor's row gives it.
    int32_t EditorWorkKey() const;
    void ReloadStored();
    bool totalRow_ = false;
};
