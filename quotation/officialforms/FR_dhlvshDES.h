#pragma once
// The memo asking the power utility's office to issue the meter-box
// arrangement: the office, the building and its contractors, the counts of
// meter boxes, the filing date, the site's supply number and a grid of up
// to 21 meter-box lines. It keeps the first row of YpomnhmaDES in the job
// database, each grid line as one text of bar-closed cells
// (PowerUtilityMemo), and prints through the print hub (ReportSelector 2),
// which reads its boxes and grid while it draws.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

class NeoErgo;

class FR_dhlvshDES : public forms::Form {
    Q_OBJECT
public:
    explicit FR_dhlvshDES(NeoErgo* sheet, QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;          // 0 .. 8
    forms::ControlArray<forms::Label> Label1;           // 0 .. 7 the boxes', 8 the date's, 9 Text1(8)'s
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 filing date
    forms::ControlArray<forms::FlexGrid> G1;            // 0 the meter-box lines
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print
    forms::ControlArray<forms::Balloon> Bal1;

    void OpenMemo();
    void SetUpMemoGrid();
    void LoadMemo();
    // Throws what the data layer refuses; the row then stays as it was.
    void SaveMemo();

    void Command1_Click(int Index);
    void G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel);
    void G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii);
    void G1_AfterEdit(int Index, int Row, int Col);

protected:
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    dao::RecordsetPtr rs_;
};
