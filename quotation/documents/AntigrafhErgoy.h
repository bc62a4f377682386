#pragma once
// The new-job dialog. It makes a new job for the client chosen in the main
// window, as an empty copy of the base price list or as a copy of a job of
// any client (listed here by client), and leaves the new file name in
// CurrentFile, empty when it made nothing. The making itself is JobMaking's.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <QStringList>
#include <cstdint>

class Pelatologio;

class AntigrafhErgoy : public forms::Form {
    Q_OBJECT
public:
    // The main window whose data control names the client (its epvnimia
    // goes into the cash row); null: the cash row names nobody.
    explicit AntigrafhErgoy(Pelatologio* owner, QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> Frame1;
    // 0 every client, by name (item data: its key); 1 the jobs of the client
    // chosen in 0, by title (item data: the index into JobFiles).
    forms::ControlArray<forms::ListBox> List1;
    // 0 return, nothing made; 1 a new empty job; 2 a copy of the chosen job.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> bal1;

    // The file name of each entry of List1(1).
    QStringList JobFiles;

    void Command1_Click(int Index);
    void List1_Click(int Index);

    void LoadClients();
    void LoadClientJobs();
    void CopyJob();
    void NewEmptyJob();

    // Makes an empty job (a copy of tavlora.mdb) for the client and records
    // it in the client book; returns its file name. Throws rt::Error when
    // the job cannot be made, leaving nothing of it behind (JobMaking).
    static QString MakeNewJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName);

protected:
    void Form_Load() override;

private:
    QString ClientName() const;
    // Makes the job from `source`; hides the form when it is made, shows the
    // error otherwise. CurrentFile names the job or stays empty.
    void Make(const QString& source, bool copyDrawings);

    Pelatologio* owner_;
};
