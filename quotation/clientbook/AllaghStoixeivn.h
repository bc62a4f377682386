#pragma once
// Correction of the installer's data stored inside one job: the user picks a
// client, then one of his jobs, edits the copy of the installer's row that
// the job took from the base price list, and writes it back into that job
// only. Several jobs may be changed before the dialog closes.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class AllaghStoixeivn : public forms::Form {
    Q_OBJECT
public:
    explicit AllaghStoixeivn(QWidget* parent = nullptr);

    // The fields of stoixeia_xrhsth the boxes Text1(0) .. Text1(25) show.
    static const char* const JobFields[26];

    forms::ControlArray<forms::Frame> Frame1;   // 0 clients, 1 jobs, 2 the job's data, 3..5 permits
    forms::ControlArray<forms::ListBox> List1;  // 0 clients, 1 the client's jobs
    forms::ControlArray<forms::TextBox> Text1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::CommandButton> Command1;   // 0 close, 1 store
    forms::ControlArray<forms::Balloon> Bal1;

    bool JobDataChanged = false;
    dao::DatabasePtr JobUserDb;
    dao::RecordsetPtr JobUserRecordset;

    void FillClientList();
    void ClearJobFields();
    void FillJobList();
    void LoadJobUserData();
    void SaveJobUserData();

    void List1_Click(int Index);
    void Command1_Click(int Index);
    void Text1_Change(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CloseJob();
    QString foundFile_;       // CurrentFile as the dialog found it
};
