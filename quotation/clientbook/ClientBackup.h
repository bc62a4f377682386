#pragma once
// Client backup folders: their format, the writing of one client's folder,
// the deletion of clients from the client book and the restore of a client
// from a folder. No widgets here: FR_Backup and FR_Restore call these and
// tell the user.
//
// A client backup folder, named by the client's text (Epvnimia, a blank,
// afm), holds: bk_pelaths.mdb, a copy of the program folder's template
// (brought to the client book's version) with the client's rows
// (Pelatologio with its key; Tavlores, Oikonomika, XrevshYpallhloy and the
// employees those charges name, each from its second field on, by
// position); onoma.txt, one line "key &_& Epvnimia &_&
// afm" CR LF in code page 1253; each job database, and those of the job's
// drawing files that exist in sxediastiko, under their own names.
#include "platform/dao/Dao.h"
#include "platform/win32/SaveFile.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ClientBackup {

// The refusal of a client text with an apostrophe (the object-error base
// plus 513).
constexpr int errApostrophe = -2147220991;
// A client text that cannot name a folder.
constexpr int errPathNotFound = 76;
// A job name the restore refuses.
constexpr int errBadJobName = 52;

// --- the folder format ---------------------------------------------------------
// Epvnimia, a blank and afm (Null as empty): the list's text and the folder's name.
QString ClientText(const rt::Variant& epvnimia, const rt::Variant& afm);
// The bytes of onoma.txt.
QByteArray NameFileBytes(int32_t key, const QString& epvnimia, const QString& afm);
// The job database name up to its first ".".
QString JobBaseName(const QString& jobFile);
// The drawing files of a job, in the order they are copied: _1.wmf to
// _9.wmf, .ini, _1.klo, _2.klo after the job's base name.
QStringList DrawingFileNames(const QString& jobFile);
// A text that can name a folder of its own: none of / \ : * ? " < > |, no
// control character, not empty, "." or "..".
bool IsFolderName(const QString& text);
// A job database name the restore accepts: the whole text digits and
// ".mdb", no control character anywhere.
bool IsJobFileName(const QString& name);

// --- the client list --------------------------------------------------------------
struct ListedClient {
    int32_t key = 0;
    QString text;
};
// Every client, ordered by Epvnimia.
std::vector<ListedClient> ListClients(dao::Database& book);

// --- backup -----------------------------------------------------------------------
// Writes the client's folder `clientText` in `place`. The folder is built
// under a temporary name beside its final one and renamed into place when
// complete; only then does an older folder of that name go, so that it
// survives any failure. `step` holds the text of the step under way when an
// error is thrown (rt::Error: errApostrophe, errPathNotFound, the file and
// database errors, win32::errDiskFull). `pendingEvents`, when given, runs
// once the template is open.
void BackupClient(dao::Database& book, const QString& programFolder, const QString& place, int32_t clientKey,
                  const QString& clientText, QString& step, const std::function<void()>& pendingEvents = {});

// --- deletion ------------------------------------------------------------------------
// The client's row, jobs, cash rows and charges (its employees and files
// stay). No transaction of its own: the callers hold one.
void DeleteClientRows(dao::Database& book, int32_t clientKey);
// Deletes the clients, all or nothing, trying again on a lock.
void DeleteClients(dao::Database& book, const std::vector<int32_t>& keys);

// --- restore ------------------------------------------------------------------------
// The line of the folder's onoma.txt as the restore shows it (its first
// item from the sixth character on); a null text when there is no onoma.txt.
QString BackupLabel(const QString& folder);

// One restore of a client from a backup folder into the client book and
// the program folder.
class Restore {
public:
    Restore(dao::Database& book, QString programFolder, QString backupFolder);
    ~Restore();

    enum class Check {
        Ok,
        NoNameFile,       // no onoma.txt: nothing to do
        NoDatabase,       // no bk_pelaths.mdb
        OtherVersion,     // another client-book version or field order
        MissingJobFile,   // a job database the backup names is not in the folder
        DamagedDatabase   // a database of the folder is no sound database, or a job's is no job database (see Damaged)
    };
    // Opens the backup read-only and checks it before anything changes.
    // Only regular files are files of the folder: a symbolic link there
    // counts as missing (a linked drawing is left out).
    // Throws rt::Error errBadJobName for a job name that is not digits and
    // ".mdb" or is another client's job, and the database errors.
    Check Prepare();
    // The client of the book with the backup client's name and tax number
    // (0: none); valid after Prepare.
    int32_t SameClient() const { return sameClient_; }
    QString MissingJob() const { return missing_; }
    // The file that failed the integrity check: the folder's bk_pelaths.mdb
    // or a job's database name.
    QString Damaged() const { return damaged_; }
    static bool IsClientData(const QString& name) { return name.compare(QLatin1String("bk_pelaths.mdb"), Qt::CaseInsensitive) == 0; }

    // Adds the client, its jobs, cash rows, charges and new employees in one
    // transaction (the same client's deletion first), the jobs' files
    // copied beside their targets before the commit and renamed into place
    // after it. Any failure before the commit leaves book and program
    // folder as they were. Returns the new client's key.
    int32_t Run();

private:
    void CheckJobNames();
    int32_t AddRows();
    void CopyFiles();
    void RemoveCopies() noexcept;
    void PutFilesInPlace();

    dao::Database& book_;
    QString programFolder_;
    QString folder_;
    dao::DatabasePtr backup_;
    int32_t sameClient_ = 0;
    QString missing_;
    QString damaged_;
    QStringList jobs_;
    struct Copy {
        win32::ReplacingFile file;   // the staged copy, put in place by Commit
        QString target;
        bool job = false;
    };
    std::vector<Copy> copies_;
    QString madeDrawingFolder_;   // made for this restore's copies
};

// Test support: called before each file copy of a backup or a restore
// (from, to); it may throw to stand for a failing copy. Empty: none.
void SetCopyHookForTests(std::function<void(const QString& from, const QString& to)> hook);

} // namespace ClientBackup
