#pragma once
// The employees: surname, name and the four rates that the daily charges
// propose for a charge of each kind. An employee named by a charge cannot be
// deleted. The database work is PersonnelBook's.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "quotation/cashbook/PersonnelBook.h"
#include <cstdint>
#include <functional>

class StoixeiaProsopikoy : public forms::Form {
    Q_OBJECT
public:
    explicit StoixeiaProsopikoy(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;       // 0 the list, 1 the employee
    forms::Frame* SSFrame1 = nullptr;               // the rates
    forms::ListBox* List1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;      // 0 surname, 1 name
    forms::ControlArray<forms::TextBox> Text2;      // the rates, by kind
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::Label> Label2;
    forms::ControlArray<forms::CommandButton> Command1;   // 0 add, 1 change, 2 delete, 3 back
    forms::ControlArray<forms::Balloon> bal1;

    void LoadEmployees();
    void ClearEmployee();
    void ShowEmployee();
    void AddEmployee();
    void ChangeEmployee();
    void DeleteEmployee();
    // The boxes as an employee to store.
    PersonnelBook::Employee EnteredEmployee() const;
    // The key of the employee picked in the list; -1 for none.
    int32_t CurrentEmployee() const { return current_; }

    void List1_Click();
    void List1_DblClick();
    void Command1_Click(int Index);
    void Text2_KeyPress(int Index, int& KeyAscii);
    void Text2_LostFocus(int Index);

protected:
    void Form_Load() override;

private:
    bool NamesGiven();
    // Stores through `write`; false when it failed and the user was told.
    bool Store(const std::function<void()>& write);
    void Say(QWidget* control, const QString& text);
    int32_t current_ = -1;
};
