#pragma once
// The units of a price list (table monades of the database CurrentFile):
// listed in order, added, renamed and deleted. The works keep their unit as
// text, so a change here leaves the works that use the old text as they are.
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"

class Monades : public forms::Form {
    Q_OBJECT
public:
    explicit Monades(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;
    forms::DBList* DBList1 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;      // 0: the unit's text, at most 5 characters
    // 0 insert, 1 change, 2 delete, 3 leave.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::DataControl> Data1;
    forms::ControlArray<forms::Balloon> bal1;

    void Command1_Click(int Index);
    void DBList1_Click();
    void DBList1_DblClick();

    void AddUnit();
    void ChangeUnit();
    void DeleteUnit();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    // Moves the data control to the clicked unit and shows its text; false
    // when the list is empty or nothing is selected.
    bool TakeClickedUnit();
    // The trimmed text, or a balloon at Text1(0) and an empty text.
    QString UnitText();
    // Reads the table again into the list; the text box empties and the
    // change and delete buttons go off.
    void Reload();
    void ShowBalloon(QWidget* control, const QString& text);
    int AskBalloon(QWidget* control, const QString& text);
};
