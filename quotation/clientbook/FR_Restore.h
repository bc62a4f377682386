#pragma once
// Client restore: brings one client back from a backup folder into the
// client book and the program folder. The checks, rows and files are
// ClientBackup::Restore's; this form chooses the folder and tells.
#include "platform/forms/Controls.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"

class FR_Restore : public forms::Form {
    Q_OBJECT
public:
    explicit FR_Restore(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;            // 0 "Αναζήτηση αρχείων"
    forms::ControlArray<forms::DriveListBox> Drive1;     // 0 the place
    forms::DirListBox* Dir1 = nullptr;                   // the backup folder
    forms::Frame* Frame2 = nullptr;                      // "Επιλεγμένος πελάτης"
    forms::Label* Label2 = nullptr;                      // the client of the folder's onoma.txt
    forms::ControlArray<forms::CommandButton> Command1;  // 0 return, 1 restore
    forms::ControlArray<forms::Balloon> bal1;

    void ShowBackupClientName();
    void RestoreClient();

    void Command1_Click(int Index);
    void Drive1_Change(int Index);
    void Dir1_Change();
    void Dir1_Click();

private:
    void Tell(const QString& text);
};
