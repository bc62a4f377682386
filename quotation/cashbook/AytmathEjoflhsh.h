#pragma once
// Settles at once the unsettled charges of one employee dated between two
// dates: the user lists them, then settles exactly those listed on a chosen
// date. A new employee or a new start or end date withdraws the listing.
#include "platform/dao/Dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include <cstdint>
#include <vector>

class AytmathEjoflhsh : public forms::Form {
    Q_OBJECT
public:
    explicit AytmathEjoflhsh(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;       // 0 criteria and buttons, 2 grid
    forms::Frame* SSFrame1 = nullptr;               // calculator
    forms::ControlArray<forms::DateEdit> DEdit1;    // 0 from, 1 to, 2 settlement date
    forms::ControlArray<forms::ComboBox> Combo1;    // 0 employee
    forms::ControlArray<forms::Label> Label1;       // 12 the calculator's result
    forms::ControlArray<forms::CommandButton> Command1;   // 0 back, 1 list, 2 settle, 7 calculator
    forms::ControlArray<forms::FlexGrid> G1;
    forms::ControlArray<forms::Balloon> bal1;

    void ListCharges();
    void SettleCharges();
    // The keys of the charges listed last; empty when the listing was withdrawn.
    const std::vector<int32_t>& ListedCharges() const { return listed_; }

    void Command1_Click(int Index);
    void Combo1_Click(int Index);
    void DEdit1_DateChanged(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Withdraw();
    bool DatesGiven(bool settlement);
    void Say(QWidget* control, const QString& text);
    dao::RecordsetPtr charges_;
    std::vector<int32_t> listed_;
};
