#pragma once
// The works of one subcategory (CurrentSubcategoryKey) of the price list in
// CurrentFile: description, unit and unit price, and their order in the
// list. New and changed works belong to the category CurrentCategoryKey.
// Every work is written in both works tables (PriceList).
#include "platform/dao/Dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MultiLineTextBox.h"
#include <cstdint>

class Ergasies : public forms::Form {
    Q_OBJECT
public:
    explicit Ergasies(QWidget* parent = nullptr);
    ~Ergasies() override;

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;          // 0 the works (caption set by the opener)
    forms::Frame* SSFrame1 = nullptr;                  // the calculator's result
    forms::ListBox* List1 = nullptr;                   // one line a work, its key as item data
    // 0 the description (several lines), 1 the unit price.
    forms::ControlArray<forms::TextControl> Text1;
    forms::ComboBox* Combo1 = nullptr;                 // the units
    forms::ControlArray<forms::Label> Label1;          // 12 the calculator's result
    // 0 insert, 1 change, 2 delete, 3 return, 4 units, 5 up, 6 down, 7 calculator.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> bal1;

    dao::DatabasePtr Db;                               // the form's own connection

    void Command1_Click(int Index);
    void List1_Click();
    void List1_DblClick();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void LoadWorks();
    void LoadUnits();
    // The first unit equal to the text (letter case and blanks count); -1 for none.
    int FindUnit(const QString& unit) const;
    bool CheckWork();
    void AddWork();
    void ChangeWork();
    void DeleteWork();
    void MoveWork(int step);
    void ShowUnits();
    void ShowCalculator();
    void Tell(QWidget* at, QWidget* container, const QString& text);
    bool Ask(forms::CommandButton* at, const QString& text);
};
