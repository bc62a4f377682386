#pragma once
// The new-job form. It makes a new job for the client chosen in the main
// window as a copy of the base price list, with its job row and first cash
// row, and leaves the new file name in CurrentFile (empty when it made
// nothing). Copying an existing job is not available yet.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <cstdint>

class Pelatologio;

class AntigrafhErgoy : public forms::Form {
    Q_OBJECT
public:
    // The main window whose data control names the client.
    explicit AntigrafhErgoy(Pelatologio* owner, QWidget* parent = nullptr);

    forms::Label* Label1 = nullptr;
    forms::ListBox* List1 = nullptr;                    // every client, by name
    // 0 new job, 1 copy of a job, 2 return.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> Bal1;

    void Command1_Click(int Index);

    // The file name of a job made now for the client: "DDMMYYHHNN", the
    // client's key and ".mdb".
    static QString NewJobFileName(int32_t clientKey);
    // Copies the program folder's tavlora.mdb into a new job database for the
    // client and records it in the client book: its Tavlores row and its first
    // cash row. Returns the file name. Throws rt::Error when the job cannot be
    // made; nothing of it is left behind then. A name that the client book
    // already records is refused (error 3022), so that no job is overwritten.
    static QString MakeNewJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName);

protected:
    void Form_Load() override;

private:
    Pelatologio* owner_;
};
