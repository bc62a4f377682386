#pragma once
// The daily charges of the employees: what each employee earned on a day on
// a job of a client, by overtime, day, week or month, at his rate for that
// kind. The day's charges show in a grid with a total per employee and a
// grand total; a charge picked there is loaded into the entry to be changed
// or deleted. From here the employees, the settlement, the personnel
// reports and the calculator open. The database work is PersonnelBook's.
#include "platform/dao/Dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "quotation/cashbook/PersonnelBook.h"
#include <cstdint>
#include <functional>

class fr_Prosopiko : public forms::Form {
    Q_OBJECT
public:
    explicit fr_Prosopiko(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;          // 0 entry, 1 kind, 2 grid
    forms::Frame* SSFrame1 = nullptr;                   // calculator
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 day, 1 settlement date
    forms::ControlArray<forms::ComboBox> Combo1;        // 0 client, 1 job, 2 employee
    forms::ControlArray<forms::OptionButton> Option1;   // the kinds 0..3
    forms::ControlArray<forms::TextBox> Text1;          // 0 rate, 1 quantity, 2 total, 3 remarks
    forms::ControlArray<forms::Label> Label1;           // 12 the calculator's result
    forms::CheckBox* Check1 = nullptr;                  // settled
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::FlexGrid> G1;
    forms::ControlArray<forms::Balloon> bal1;

    // The routines of the window.
    void ShowDay();
    void ClearCharge();
    bool ValidateCharge();
    void InsertRecord();
    void ChangeCharge();
    void DeleteCharge();
    void TakeRate(int kind);
    // The entry as a charge to store.
    PersonnelBook::Charge EnteredCharge() const;
    // The key of the charge loaded from the grid on display; -1 for none.
    int32_t LoadedCharge() const { return loaded_; }

    // Handlers.
    void Command1_Click(int Index);
    void Combo1_Click(int Index);
    void Option1_Click(int Index);
    void Text1_LostFocus(int Index);
    void DEdit1_DateChanged(int Index);
    void G1_RowColChange(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void RecomputeTotal();
    // The entry controls from the charge the set stands on; false when its
    // client's jobs could not be listed.
    bool LoadCharge(dao::Recordset& rs);
    // The user's answer to the question beside button `button`: only Yes goes on.
    bool Confirmed(int button, const QString& question);
    // A write of the entry; once made, the entry is cleared and the day shown again.
    void WriteCharge(const std::function<bool()>& allowed, const std::function<void()>& write);
    // A balloon message beside a control of the entry frame (or of `container`).
    void Say(QWidget* control, const QString& text, QWidget* container = nullptr);
    dao::RecordsetPtr charges_;            // the day on display
    int32_t loaded_ = -1;
};
