#pragma once
// The cash book: the movements of money of one day, income or expense per
// client and job, by cheque with its due date, with the day's totals. A
// movement picked in the grid is loaded into the entry to be changed or
// deleted. From here the cash reports and the calculator open. The
// database work is CashBook's.
#include "platform/dao/Dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "quotation/cashbook/CashBook.h"
#include <cstdint>

class fr_Tameio : public forms::Form {
    Q_OBJECT
public:
    explicit fr_Tameio(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;          // 0 entry, 1 the day's movements
    forms::Frame* SSFrame1 = nullptr;                   // calculator
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 the day, 1 the cheque's due date
    forms::ControlArray<forms::ComboBox> Combo1;        // 0 client, 1 job
    forms::ControlArray<forms::TextBox> Text1;          // 0 income, 1 expense, 2 memo
    forms::ControlArray<forms::Label> Label1;           // 8 the calculator's result
    forms::ControlArray<forms::CheckBox> Check1;        // 0 cheque
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::FlexGrid> G1;
    forms::ControlArray<forms::Balloon> bal1;

    void ShowDay();
    void LayOutGrid();
    void AddTotals();
    void ClearEntry();
    bool ValidateEntry();
    void ChangeEntry();
    void DeleteEntry();
    void InsertRecord();
    int FindListIndex(long key, int list) const;
    // The entry as a movement to store.
    CashBook::Movement EnteredMovement() const;
    // The key of the movement loaded from the grid; -1 for none.
    int32_t LoadedMovement() const { return loaded_; }

    // Handlers.
    void Command1_Click(int Index);
    void Combo1_Click(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void DEdit1_Change(int Index);
    void G1_RowColChange(int Index);
    void G1_AfterUserResize(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Say(QWidget* control, const QString& text);
    // One grid row per movement of the set, from its current row on; the grid
    // is disabled meanwhile.
    void ShowMovements(dao::Recordset& rs);
    // The entry controls from the movement the day's set stands on; false
    // when its client's jobs could not be listed.
    bool LoadMovement(dao::Recordset& rs);
    // The user's answer to the question beside button `button`: anything but No goes on.
    bool Confirmed(int button, const QString& question);
    dao::RecordsetPtr day_;                // the day on display
    int32_t loaded_ = -1;
};
