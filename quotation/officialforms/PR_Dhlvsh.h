#pragma once
// The installer's declaration of one job: one row of Ypeyuhnh_dhlvsh and the
// rows of Syskeyes, Kinhthres and Zeygh, through JobDb. The job sheet shows
// it modally and unloads it once it hides; its print reads the controls
// while the form stays loaded behind it. The columns, grids and sums are
// plain code in InstallerDeclaration.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TabControl.h"

class NeoErgo;

class PR_Dhlvsh : public forms::Form {
    Q_OBJECT
public:
    explicit PR_Dhlvsh(NeoErgo* sheet, QWidget* parent = nullptr);
    // The job sheet the declaration was opened from (its blue-ink box).
    NeoErgo* Sheet() const { return sheet_; }

    forms::TabControl* SSTab1 = nullptr;
    forms::ControlArray<forms::Frame> SSFrame1;
    forms::ControlArray<forms::TextBox> Text1;     // tab 0; 12 the total installed power
    forms::ControlArray<forms::TextBox> Text2;     // section B's counts
    forms::ControlArray<forms::TextBox> Text3;     // 0 section Δ's total
    forms::ControlArray<forms::TextBox> Text4;     // section Z
    forms::ControlArray<forms::Label> Label1;      // captions; 20..25 the licence's values
    forms::ControlArray<forms::Label> Label3;      // section B's results
    forms::ControlArray<forms::Label> Label8;      // the grid sums
    forms::ControlArray<forms::DateEdit> DEdit1;
    forms::ControlArray<forms::CheckBox> SSCheck1; // protection (0, 1) and earthing (2, 3)
    forms::ControlArray<forms::CheckBox> SSCheck2; // kind of work
    forms::ControlArray<forms::FlexGrid> G1;       // devices, motors, generator sets
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> bal1;

    dao::RecordsetPtr DeclarationRow;              // "select * from ypeyuhnh_dhlvsh", a dynaset
    bool DataChanged = false;

    void LoadInstallerDeclaration();
    // Writes the row and the grid tables in one transaction; on a failure
    // nothing is written, the error is shown and false returned.
    bool SaveInstallerDeclaration();
    void ShowLicenceData(int16_t kind);
    void SumEquipmentPower(int16_t grid);
    // Section B and the total, as leaving a Text2 box computes them.
    void ComputeSectionB();

    void Command1_Click(int Index);
    void G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel);
    void G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii);
    void G1_AfterEdit(int Index, int Row, int Col);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void WriteRow();
    void Label3_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    NeoErgo* sheet_;
    bool loading_ = false;                         // dates set by the load change nothing
    int enterInGrid_ = -1;                         // the grid whose edit Enter ended
};
