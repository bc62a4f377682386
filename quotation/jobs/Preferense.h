#pragma once
// The categories of the price list in CurrentFile (the base price list when
// the main window opens it): add, change, delete, the subcategories of the
// chosen category, and the import of another price list. The database work
// is in PriceList.
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"
#include "quotation/jobs/ListEditing.h"

class Preferense : public forms::Form {
    Q_OBJECT
public:
    explicit Preferense(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;          // 0 categories, 1 their subcategories
    forms::ControlArray<forms::DBList> DBList1;        // 0 categories, 1 subcategories
    forms::ControlArray<forms::TextBox> Text1;         // 0 the description
    forms::ProgressBar* Bar1 = nullptr;                // over the text box while importing
    forms::ControlArray<forms::Balloon> bal1;
    forms::ControlArray<forms::DataControl> Data1;     // 0 categories, 1 subcategories
    // 0 add, 1 change, 2 delete, 5 subcategories (its Tag: the chosen
    // category's key), 6 import, 3 return.
    forms::ControlArray<forms::CommandButton> Command1;

    void Command1_Click(int Index);
    void DBList1_Click(int Index);
    void DBList1_DblClick(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    QString DatabasePath() const;
    void LoadLists();
    void AddCategory();
    void ChangeCategory();
    void DeleteCategory();
    void ShowSubcategories();
    void ImportPriceList();
    // The buttons, the description box and the categories' data control.
    ListEditing::Window Editing();
};
