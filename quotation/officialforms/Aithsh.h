#pragma once
// The connection application to the power utility, type A or B by
// ParamText at load ("a" type A, anything else type B; Tag keeps "a" or
// "b"). It keeps the first row of typosA or typosB of the job database:
// the parties, the property, the meters, and the requested power in the
// grid G1(0), which it totals as it is edited. It fills its boxes from the
// installer's declaration (type B also the motors of the machine analysis).
#include "platform/dao/Dao.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

class NeoErgo;

class Aithsh : public forms::Form {
    Q_OBJECT
public:
    // The job sheet that opens the form; its blue-ink box colours the print.
    explicit Aithsh(NeoErgo* sheet = nullptr, QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;          // 0 parties, 1 property, 2 inhabited, 3 residence, 4 grid, 5 buttons
    forms::ControlArray<forms::Label> Label1;
    // 0 consumer, 1 owner, 2 applicant, 3 address, 4 contact, 5 telephone,
    // 6 municipality, 7 district, 8 between streets, 9 telephone at the
    // property, 10 distance, 11..22 meters, 23 maximum current
    forms::ControlArray<forms::TextBox> Text1;
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 application, 1 consumer's declaration
    forms::ControlArray<forms::CheckEdit> cEdit1;       // 0 yes, 1 no, 2 permanent, 3 seasonal, 4/5 meters
    forms::ControlArray<forms::FlexGrid> G1;            // 0 the requested power
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print, 2 save, 3 machines, 4 copy
    forms::ControlArray<forms::Balloon> bal1;

    QString Table;                     // "typosA" or "typosB"
    QString Tag;                       // "a" or "b"
    dao::RecordsetPtr Application;     // the type's table, through JobDb
    bool Unsaved = false;

    bool ValidateApplication();
    void LoadApplication();
    // Throws what the data layer refuses; the row then stays as it was.
    void SaveApplication();
    // The message refusing a save whose reckoned or formatted value (a
    // power total, a copied or analysed power, the distance) is longer than
    // its column, naming it; empty when every value fits.
    QString TooLongEntry();
    void CopyFromDeclaration();
    void PrintApplication();
    void SetUpPowerGrid();
    void SumPowerGrid();

    void Command1_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    // A date taken in a date box moves on to the next control; the dates
    // the load writes do not.
    void DEdit1_DateChanged(int Index);

protected:
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    QWidget* Named(const QString& name) const;
    // Sends Tab presses once the event that asks for them is over, as the
    // runtime's key sender queues its keys: the focus has moved by then.
    void SendTabs(int count);
    NeoErgo* sheet_;
    bool loading_ = false;
};
