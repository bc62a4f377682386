#pragma once
// Client backup and deletion: saves the ticked clients of the client book,
// each into a backup folder of its own in the chosen place, and deletes
// ticked clients from the book. The folder format and the database work are
// ClientBackup's; this form lists, ticks and tells.
#include "platform/forms/Controls.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"
#include <cstdint>

class FR_Backup : public forms::Form {
    Q_OBJECT
public:
    explicit FR_Backup(QWidget* parent = nullptr);

    forms::Frame* Frame1 = nullptr;                      // "Πελατολόγιο"
    forms::CheckListBox* List1 = nullptr;                // the clients, ticked to save or delete
    forms::ControlArray<forms::Frame> Frame2;            // 0 the place, 1 progress, 2 choices
    forms::ControlArray<forms::DriveListBox> Drive1;     // 0 the place of the backup folders
    forms::ProgressBar* Bar1 = nullptr;
    forms::Label* Label2 = nullptr;                      // the client being saved
    forms::ControlArray<forms::Frame> SSPanel1;          // 0 delete and return
    forms::ControlArray<forms::CommandButton> Command1;  // 0 return, 1 save, 2 tick all, 3 untick all, 4 delete
    forms::ControlArray<forms::Balloon> bal1;

    // The run's state, kept for the failure messages.
    QString BackupFolder;
    QString CurrentStepText;
    int32_t BackupClientKey = 0;
    int BackupClientIndex = -1;

    void FillBackupClientList();
    void TickAllClients();
    void UntickAllClients();
    void BackupSelectedClients();
    void DeleteSelectedClients();

    void Command1_Click(int Index);

protected:
    void Form_Load() override;

private:
    void Tell(forms::CommandButton* beside, QWidget* container, const QString& text);
    void SetTicks(bool on);
};
