#pragma once
// The application to the telephone operator for the building's lead-in
// cable: the operator's branch and its telephone, the owner, the building,
// the electrician with his licence and the date of submission. It keeps the
// first row of AithshOTE in the job database; the branch and its telephone
// are remembered across jobs in the registry (PerioxhOTE, ThlefvnoOTE) as
// soon as their boxes are left. It fills the owner, building and licence
// from the installer's declaration, the electrician from the installer's
// data, and prints through the print hub (ReportSelector 3), which reads its
// boxes while it draws.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Forms.h"

class NeoErgo;

class FR_AithshOTE : public forms::Form {
    Q_OBJECT
public:
    // The job sheet that opens the form; its blue-ink box colours the print.
    explicit FR_AithshOTE(NeoErgo* sheet, QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> SSPanel1;         // 0 holds everything
    forms::ControlArray<forms::Frame> Frame1;           // 0 owner, 1 building, 2 electrician
    forms::ControlArray<forms::Frame> SSFrame1;         // 12 "Χρήση στοιχείων από:"
    forms::ControlArray<forms::TextBox> Text1;          // 0 .. 16
    forms::ControlArray<forms::Label> Label1;           // the boxes' labels, by the box's index
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 date of submission
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print, 2..5 licences, 6 copy
    forms::ControlArray<forms::Balloon> Bal1;

    void OpenApplication();
    void ShowApplication();
    // False, after saying which box, when a text is longer than its column;
    // throws what the data layer refuses. Either way the row stays as it was.
    bool SaveApplication();
    bool CheckApplication();
    void CopyFromDeclaration();
    // k: 2 licence A, 3 B, 4 Γ, 5 A and B joined.
    void FillElectricianData(int k);

    void Command1_Click(int Index);
    void Text1_LostFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Say(QWidget* control, QWidget* container, const QString& text);
    dao::RecordsetPtr rs_;
    NeoErgo* sheet_;
};
