#pragma once
// The subcategories of the category chosen in the categories form: add,
// change, delete, the works of the chosen subcategory, and the works form
// for it. The category's key is the Tag of the categories form's
// Command1(5), read through the form that opens this one.
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "quotation/jobs/ListEditing.h"
#include <cstdint>

class Preferense;

class Ypokathgories : public forms::Form {
    Q_OBJECT
public:
    explicit Ypokathgories(Preferense& categories);

    forms::Frame* SSPanel1 = nullptr;
    // 0 the subcategories (its caption set by the categories form), 1 the works.
    forms::ControlArray<forms::Frame> Frame1;
    // 0 the subcategories (bound to Data1(0)), 1 the works of the chosen one.
    forms::ControlArray<forms::ListControl> DBList1;
    forms::ControlArray<forms::TextBox> Text1;         // 0 the description
    forms::ControlArray<forms::Balloon> bal1;
    forms::ControlArray<forms::DataControl> Data1;     // 0 the category's subcategories
    // 0 add, 1 change, 2 delete, 5 works (its Tag: the chosen subcategory's
    // key), 3 return.
    forms::ControlArray<forms::CommandButton> Command1;

    forms::DBList* Subcategories() const;

    void Command1_Click(int Index);
    void DBList1_Click(int Index);
    void DBList1_DblClick(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    int32_t CategoryKey() const;
    int32_t ChosenKey() const;
    void LoadList();
    void FillWorks(int32_t subcategory);
    void AddSubcategory();
    void ChangeSubcategory();
    void DeleteSubcategory();
    void ShowWorks();
    void Tell(forms::CommandButton* at, const QString& text);
    // The buttons, the description box and the subcategories' data control.
    ListEditing::Window Editing();

    Preferense& categories_;
};
