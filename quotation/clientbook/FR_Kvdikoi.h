#pragma once
// The users form: lists the program's users and adds, changes and deletes
// them with seven of their rights. Passwords are stored as salted hashes and
// never shown; a change with an empty password box keeps the old password.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <functional>

class FR_Kvdikoi : public forms::Form {
    Q_OBJECT
public:
    explicit FR_Kvdikoi(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;           // 0 the list, 1 the user
    forms::ListBox* List1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;          // 0 name, 1 password
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::CheckBox> SSCheck1;      // the seven rights
    forms::ControlArray<forms::CommandButton> Command1; // 0 add, 1 change, 2 delete, 3 return, 4 clear
    forms::ControlArray<forms::Balloon> Bal1;

    dao::DatabasePtr UsersDb;
    dao::RecordsetPtr UsersRecordset;
    int ListRowCount = 0;

    void FillUserList();
    void ClearUserForm();
    void ShowUserRow();
    void WriteUserRow();
    void AddUser();
    void ChangeUser();
    void DeleteUser();

    void Command1_Click(int Index);
    void List1_Click();
    void List1_DblClick();

    // The rights' fields of kvdikos, in the order of the check boxes.
    static const char* const RightFields[7];

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    bool adding_ = false;
    // Runs a write of UsersRecordset. A write that fails is undone and
    // reported, and the form keeps what the user typed for another try.
    bool Store(const std::function<void()>& write);
};
