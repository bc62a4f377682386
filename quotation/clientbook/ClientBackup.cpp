#include "quotation/clientbook/ClientBackup.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/JobFiles.h"
#include "quotation/db/JobSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ClientBackup {

namespace {

std::function<void(const QString&, const QString&)> g_copyHook;

const QString TemplateName = QStringLiteral("bk_pelaths.mdb");
const QString NameFile = QStringLiteral("onoma.txt");
const QString DrawingFolder = QStringLiteral("sxediastiko");
// A client's folder is written under this hidden name first.
const QString StagingPrefix = QStringLiteral(".tavlora-backup-");

// The tables a backup holds beside taytothta, fields in the client book's order.
const char* const BackupTables[] = {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos"};

// A file of a backup folder, found whatever the case of its letters: a
// regular file there, never a symbolic link. A backup holds only the files
// the program copied into it; a link would bring a file of another folder
// (one the user may read and others may not) into the data folder. Empty
// when there is no such file.
QString BackupFolderFile(const QString& folder, const QString& name)
{
    const QString path = win32::FindNoCase(folder, name);
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    return path;
}

void BeforeCopy(const QString& from, const QString& to)
{
    if (g_copyHook)
        g_copyHook(from, to);
}

// Copies every row of the query on `from` into `table` of `to`: target
// field j takes source field j, from position `first` to the last field of
// the target. `each` may set more fields of the added row before it is
// saved; `added` receives each added row's key (field 0).
void CopyRows(dao::Database& from, const QString& select, const std::vector<rt::Variant>& params, dao::Database& to,
              const QString& table, int first, const std::function<void(dao::Recordset& src, dao::Recordset& dst)>& each = {},
              const std::function<void(const rt::Variant& key)>& added = {}, long maxRows = -1)
{
    dao::RecordsetPtr src = from.OpenRecordset(select, dao::dbOpenSnapshot, params);
    dao::RecordsetPtr dst = to.OpenRecordset(QStringLiteral("select * from ") + table, dao::dbOpenDynaset);
    const int fields = dst->FieldCount();
    for (long n = 0; !src->IsEOF() && n != maxRows; src->MoveNext(), ++n) {
        dst->AddNew();
        for (int j = first; j < fields; ++j)
            dst->Fields(j) = (*src)[j];
        if (each)
            each(*src, *dst);
        dst->Update();
        if (added) {
            dst->SetBookmark(dst->LastModified());
            added((*dst)[0]);
        }
    }
    src->Close();
    dst->Close();
}

int32_t MaxKey(dao::Database& db, const QString& table, const QString& key)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select max(%1) from %2").arg(key, table), dao::dbOpenSnapshot);
    const rt::Variant v = rs->IsEOF() ? rt::Variant::Null() : (*rs)[0];
    return v.isNumber() ? v.toLong() : 0;
}


// Removes a folder made for a backup that did not complete; what cannot be
// removed is left for the user and logged.
void RemoveFolder(const QString& folder) noexcept
{
    if (win32::FolderExists(folder) && !win32::DeleteFolder(folder))
        qWarning("could not remove the unfinished folder %s", qPrintable(folder));
}

// A backup holds a lock on its staging folder while it writes it, so that
// a folder whose lock can be taken belongs to no running backup: one that
// a killed or crashed run left behind.
class StagingLock {
public:
    explicit StagingLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StagingLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

// Removes the staging folders earlier runs left in the place (a killed
// backup can leave hundreds of megabytes there); those of a backup that is
// still running are kept. A place may be shared by several accounts: a
// folder another account made is that account's to remove, since it could
// swap what lies in the folder for links while the removal walks it.
void RemoveStaleStaging(const QString& place) noexcept
{
    const QStringList names = QDir(place).entryList({StagingPrefix + u'*'},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = win32::PathJoin(place, name);
        struct stat st {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const StagingLock lock(folder);
        if (lock.Held())
            RemoveFolder(folder);
    }
}

} // namespace

void SetCopyHookForTests(std::function<void(const QString&, const QString&)> hook) { g_copyHook = std::move(hook); }

// --- the folder format ------------------------------------------------------------

QString ClientText(const rt::Variant& epvnimia, const rt::Variant& afm)
{
    return epvnimia.toText() + u' ' + afm.toText();
}

QByteArray NameFileBytes(int32_t key, const QString& epvnimia, const QString& afm)
{
    const QString line = rt::LongText(key) + QStringLiteral(" &_& ") + epvnimia + QStringLiteral(" &_& ") + afm;
    return rt::ToAnsi(line, 1253) + QByteArrayLiteral("\r\n");
}

QString JobBaseName(const QString& jobFile)
{
    const qsizetype dot = jobFile.indexOf(u'.');
    return dot < 0 ? jobFile : jobFile.left(dot);
}

QStringList DrawingFileNames(const QString& jobFile)
{
    const QString base = JobBaseName(jobFile);
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << base + QStringLiteral("_%1.wmf").arg(i);
    names << base + QStringLiteral(".ini") << base + QStringLiteral("_1.klo") << base + QStringLiteral("_2.klo");
    return names;
}

bool IsFolderName(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

bool IsJobFileName(const QString& name)
{
    // The whole text must match: "$" alone would also take a name ending in a
    // line break, whose digits then name another job's drawings.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.mdb")),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return digits.match(name).hasMatch();
}

// --- the client list ----------------------------------------------------------------

std::vector<ListedClient> ListClients(dao::Database& book)
{
    std::vector<ListedClient> clients;
    dao::RecordsetPtr rs = book.OpenRecordset(QStringLiteral("select aa, Epvnimia, afm from Pelatologio order by Epvnimia"),
                                              dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        clients.push_back({(*rs)[0].toLong(), ClientText((*rs)[1], (*rs)[2])});
    rs->Close();
    return clients;
}

// --- backup -------------------------------------------------------------------------

void BackupClient(dao::Database& book, const QString& programFolder, const QString& place, int32_t clientKey,
                  const QString& clientText, QString& step, const std::function<void()>& pendingEvents)
{
    // Both tests come before anything is written or removed.
    if (clientText.contains(u'\''))
        throw rt::Error(errApostrophe, QStringLiteral("Δεν επιτρέπετε το όνομα ή το ΑΦΜ να έχουν το σύμβολο '"));
    if (!IsFolderName(clientText))
        throw rt::Error(errPathNotFound);

    step = QStringLiteral("Δημιουργία καταλόγου");
    // No place chosen (or one that went away) is a path that is not there,
    // never the current folder.
    if (!win32::FolderExists(place))
        throw rt::Error(errPathNotFound, rt::StandardDescription(errPathNotFound) + QStringLiteral(": ") + place);
    RemoveStaleStaging(place);
    const QString finalFolder = win32::PathJoin(place, clientText);
    const QString folder = win32::CreateTempFolder(place, StagingPrefix);
    const StagingLock staging(folder);
    try {
        const QString backupPath = win32::PathJoin(folder, TemplateName);
        const QString templatePath = win32::FindNoCase(programFolder, TemplateName);
        BeforeCopy(templatePath, backupPath);
        win32::CopyFileOrRaise(templatePath, backupPath);

        QStringList jobFiles;
        {
            dao::DatabasePtr backupDb = dao::OpenDatabase(backupPath);
            // Closed on every path, so that the folder can be renamed or removed.
            struct Closer {
                dao::Database& db;
                ~Closer() { db.Close(); }
            } closer{*backupDb};
            if (pendingEvents)
                pendingEvents();
            // Rows go in by position, and the restore takes only a backup of
            // the book's version: a template an earlier release left in the
            // program folder is brought to that version first (in the copy).
            ClientSchema::Upgrade(*backupDb, TemplateName);

            dao::Transaction tx(*backupDb);
            const std::vector<rt::Variant> key{rt::Variant(clientKey)};

            step = QStringLiteral("Φύλαξη πελατολόγιου");
            QString epvnimia, afm;
            bool found = false;
            CopyRows(book, QStringLiteral("select * from Pelatologio where aa = ?"), key, *backupDb,
                     QStringLiteral("Pelatologio"), 0, [&](dao::Recordset& src, dao::Recordset&) {
                         epvnimia = src[QStringLiteral("Epvnimia")].toText();
                         afm = src[QStringLiteral("afm")].toText();
                         found = true;
                     });
            // A client deleted meanwhile has nothing to save.
            if (!found)
                throw rt::Error(dao::errNoCurrentRecord);
            step = QStringLiteral("Δημιουργία αρχείου με το όνομα του πελάτη");
            win32::WriteFileOrRaise(win32::PathJoin(folder, NameFile), NameFileBytes(clientKey, epvnimia, afm));

            step = QStringLiteral("Φύλαξη ταβλορές");
            CopyRows(book, QStringLiteral("select * from Tavlores where aa_pelath = ?"), key, *backupDb,
                     QStringLiteral("Tavlores"), 1, [&](dao::Recordset& src, dao::Recordset&) {
                         jobFiles << src[QStringLiteral("onoma_arxeioy")].toText();
                     });
            CopyRows(book, QStringLiteral("select * from Oikonomika where aa_pelath = ?"), key, *backupDb,
                     QStringLiteral("Oikonomika"), 1);

            step = QStringLiteral("Φύλαξη χρεώσεων υπαλλήλου");
            std::vector<int32_t> employees;   // distinct, non-zero, in the order first met
            CopyRows(book, QStringLiteral("select * from XrevshYpallhloy where AA_Peleath = ?"), key, *backupDb,
                     QStringLiteral("XrevshYpallhloy"), 1, [&](dao::Recordset& src, dao::Recordset&) {
                         const rt::Variant e = src[QStringLiteral("aa_ypallhlos")];
                         if (!e.isNumber() || e.toLong() == 0)
                             return;
                         if (std::find(employees.begin(), employees.end(), e.toLong()) == employees.end())
                             employees.push_back(e.toLong());
                     });

            step = QStringLiteral("Φύλαξη υπαλλήλων");
            if (!employees.empty()) {
                QStringList marks;
                std::vector<rt::Variant> params;
                for (int32_t e : employees) {
                    marks << QStringLiteral("?");
                    params.emplace_back(e);
                }
                CopyRows(book, QStringLiteral("select * from ypallhlos where aa in (%1)").arg(marks.join(u',')), params,
                         *backupDb, QStringLiteral("ypallhlos"), 1);
            }
            tx.Commit();
        }

        step = QStringLiteral("Αντιγραφή ταβλορών και σχεδίων");
        const QString drawings = win32::FindNoCase(programFolder, DrawingFolder);
        for (const QString& job : jobFiles) {
            // A name with a folder part names no file here (error 3044).
            const QString source = JobFiles::PathOf(programFolder, job);
            if (!win32::FileExists(source))
                throw win32::FileError(ENOENT, source);
            const QString target = win32::PathJoin(folder, job);
            BeforeCopy(source, target);
            // The job may be open in the drawing editor: copied whole,
            // between two of its writes.
            dao::CopyDatabaseFile(source, target);
            for (const QString& name : DrawingFileNames(job)) {
                const QString drawing = win32::FindNoCase(drawings, name);
                if (!win32::FileExists(drawing))
                    continue;
                BeforeCopy(drawing, win32::PathJoin(folder, name));
                win32::CopyFileOrRaise(drawing, win32::PathJoin(folder, name));
            }
        }

        // Complete: the new folder takes the place of an older one, which
        // goes only once the new one is there.
        if (QFileInfo::exists(finalFolder)) {
            const QString old = win32::CreateTempFolder(place, QStringLiteral(".tavlora-old-"));
            try {
                win32::RenameOrRaise(finalFolder, old);
            } catch (...) {
                RemoveFolder(old);
                throw;
            }
            try {
                win32::RenameOrRaise(folder, finalFolder);
            } catch (...) {
                win32::RenameOrRaise(old, finalFolder);
                throw;
            }
            RemoveFolder(old);
        } else {
            win32::RenameOrRaise(folder, finalFolder);
        }
    } catch (...) {
        RemoveFolder(folder);
        throw;
    }
}

// --- deletion -------------------------------------------------------------------------

void DeleteClientRows(dao::Database& book, int32_t clientKey)
{
    const std::vector<rt::Variant> key{rt::Variant(clientKey)};
    book.Execute(QStringLiteral("delete from Pelatologio where aa = ?"), dao::dbFailOnError, key);
    book.Execute(QStringLiteral("delete from Tavlores where aa_pelath = ?"), dao::dbFailOnError, key);
    book.Execute(QStringLiteral("delete from Oikonomika where aa_pelath = ?"), dao::dbFailOnError, key);
    book.Execute(QStringLiteral("delete from XrevshYpallhloy where AA_Peleath = ?"), dao::dbFailOnError, key);
}

void DeleteClients(dao::Database& book, const std::vector<int32_t>& keys)
{
    LockRetry::Run([&] {
        dao::Transaction tx(book);
        for (int32_t k : keys)
            DeleteClientRows(book, k);
        tx.Commit();
    });
}

// --- restore ----------------------------------------------------------------------------

QString BackupLabel(const QString& folder)
{
    const QString path = BackupFolderFile(folder, NameFile);
    if (path.isEmpty())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw win32::FileError(EACCES, path);
    // One line is all the file holds; a larger file is read no further.
    const QByteArray bytes = f.read(4096);
    const QString item = rt::FirstInputItem(rt::FromAnsi(bytes, 1253));
    return item.size() >= 6 ? rt::Mid(item, 6) : QStringLiteral("");
}

Restore::Restore(dao::Database& book, QString programFolder, QString backupFolder)
    : book_(book), programFolder_(std::move(programFolder)), folder_(std::move(backupFolder))
{
}

Restore::~Restore()
{
    if (backup_)
        backup_->Close();
}

namespace {

// The first row's version as text, empty for an empty value; false when
// the table has no row.
bool VersionOf(dao::Database& db, QString& version)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select Taytothta from taytothta"), dao::dbOpenSnapshot);
    if (rs->IsEOF())
        return false;
    version = (*rs)[0].toText();
    return true;
}

bool SameFields(dao::Database& a, dao::Database& b, const QString& table)
{
    if (!a.TableExists(table) || !b.TableExists(table))
        return false;
    const std::vector<dao::FieldDef> fa = a.Fields(table);
    const std::vector<dao::FieldDef> fb = b.Fields(table);
    if (fa.size() != fb.size())
        return false;
    for (size_t i = 0; i < fa.size(); ++i)
        if (fa[i].Name.compare(fb[i].Name, Qt::CaseInsensitive) != 0 || fa[i].Type != fb[i].Type)
            return false;
    return true;
}

// Opens a database of a backup folder read-only, as the program opens its
// own (collations and functions registered, so that the indexes on text
// can be checked), and runs SQLite's integrity check. Anything that is not
// a sound database (damaged pages, a file cut short, an empty file) is
// refused here, before the restore writes anything.
bool IsSoundBackupDatabase(const QString& path)
{
    try {
        dao::DatabasePtr db = dao::OpenDatabase(path, false, true);
        dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("select * from pragma_integrity_check"), dao::dbOpenSnapshot);
        const bool sound = rs->RecordCount() == 1 && (*rs)[0].toText() == QLatin1String("ok");
        rs->Close();
        db->Close();
        return sound;
    } catch (const rt::Error& e) {
        qWarning("backup database %s: %s", qPrintable(path), qPrintable(e.Description()));
        return false;
    }
}

// A sound database is a job's only when it carries the job's version: a
// sound file of another kind (another program's, the client book) would
// replace the client's job with one that no job can be opened from.
bool IsJobDatabase(const QString& path, const QString& name)
{
    try {
        dao::DatabasePtr db = dao::OpenDatabase(path, false, true);
        JobSchema::ReadVersion(*db, name);
        db->Close();
        return true;
    } catch (const rt::Error& e) {
        qWarning("backup job database %s: %s", qPrintable(path), qPrintable(e.Description()));
        return false;
    }
}

} // namespace

Restore::Check Restore::Prepare()
{
    if (BackupFolderFile(folder_, NameFile).isEmpty())
        return Check::NoNameFile;
    const QString db = BackupFolderFile(folder_, TemplateName);
    if (db.isEmpty())
        return Check::NoDatabase;
    if (!IsSoundBackupDatabase(db)) {
        damaged_ = TemplateName;
        return Check::DamagedDatabase;
    }
    backup_ = dao::OpenDatabase(db, false, true);

    if (!backup_->TableExists(QStringLiteral("taytothta")))
        return Check::OtherVersion;
    QString a, b;
    if (!VersionOf(*backup_, a))
        return Check::OtherVersion;
    VersionOf(book_, b);
    // An empty value on either side is no difference; the fields below
    // still have to match.
    if (!a.isEmpty() && !b.isEmpty() && a != b)
        return Check::OtherVersion;
    for (const char* table : BackupTables)
        if (!SameFields(*backup_, book_, QString::fromLatin1(table)))
            return Check::OtherVersion;

    {
        dao::RecordsetPtr rs = backup_->OpenRecordset(QStringLiteral("select * from Pelatologio"), dao::dbOpenSnapshot);
        if (rs->IsEOF())
            throw dao::Error(dao::errNoCurrentRecord);
        dao::RecordsetPtr same = book_.OpenRecordset(
            QStringLiteral("select aa from Pelatologio where Epvnimia = ? and coalesce(afm, '') = ? order by aa"),
            dao::dbOpenSnapshot, {(*rs)[QStringLiteral("Epvnimia")], rt::Variant((*rs)[QStringLiteral("afm")].toText())});
        sameClient_ = same->IsEOF() ? 0 : (*same)[0].toLong();
    }

    jobs_.clear();
    dao::RecordsetPtr rs = backup_->OpenRecordset(QStringLiteral("select onoma_arxeioy from Tavlores"), dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        jobs_ << (*rs)[0].toText();
    rs->Close();
    CheckJobNames();
    for (const QString& job : jobs_) {
        if (BackupFolderFile(folder_, job).isEmpty()) {
            missing_ = job;
            return Check::MissingJobFile;
        }
    }
    // Every job database whole and sound before any of them replaces one.
    for (const QString& job : jobs_) {
        const QString path = BackupFolderFile(folder_, job);
        if (!IsSoundBackupDatabase(path) || !IsJobDatabase(path, job)) {
            damaged_ = job;
            return Check::DamagedDatabase;
        }
    }
    return Check::Ok;
}

void Restore::CheckJobNames()
{
    for (const QString& job : jobs_) {
        bool refused = !IsJobFileName(job);
        if (!refused) {
            // Another client's job would lose its database to this one's.
            dao::RecordsetPtr other = sameClient_
                ? book_.OpenRecordset(QStringLiteral("select count(*) from Tavlores where onoma_arxeioy = ? and "
                                                     "(aa_pelath is null or aa_pelath <> ?)"),
                                      dao::dbOpenSnapshot, {rt::Variant(job), rt::Variant(sameClient_)})
                : book_.OpenRecordset(QStringLiteral("select count(*) from Tavlores where onoma_arxeioy = ?"),
                                      dao::dbOpenSnapshot, {rt::Variant(job)});
            refused = (*other)[0].toLong() > 0;
        }
        if (refused)
            throw rt::Error(errBadJobName, QStringLiteral("Μη αποδεκτό αρχείο έργου: ") + job);
    }
}

int32_t Restore::Run()
{
    int32_t key = 0;
    try {
        LockRetry::Run([&] {
            RemoveCopies();
            dao::Transaction tx(book_);
            // Checked again under the write lock: nothing can have changed since.
            CheckJobNames();
            key = AddRows();
            CopyFiles();
            tx.Commit();
        });
    } catch (...) {
        RemoveCopies();
        throw;
    }
    PutFilesInPlace();
    return key;
}

int32_t Restore::AddRows()
{
    if (sameClient_)
        DeleteClientRows(book_, sameClient_);

    // The backup's first client row is its client.
    rt::Variant newKey;
    CopyRows(*backup_, QStringLiteral("select * from Pelatologio"), {}, book_, QStringLiteral("Pelatologio"), 1, {},
             [&](const rt::Variant& k) { newKey = k; }, 1);
    if (newKey.isEmpty())
        throw dao::Error(dao::errNoCurrentRecord);
    const int32_t client = newKey.toLong();

    // Every key above the last ones is a row this restore adds: the write
    // lock is held, and counters only grow.
    const int32_t lastJob = MaxKey(book_, QStringLiteral("Tavlores"), QStringLiteral("aa"));
    CopyRows(*backup_, QStringLiteral("select * from Tavlores"), {}, book_, QStringLiteral("Tavlores"), 1,
             [&](dao::Recordset&, dao::Recordset& dst) { dst.Fields(QStringLiteral("aa_pelath")) = rt::Variant(client); });

    // A cash row or charge takes the key of the restored job of its file name;
    // one whose name matches none keeps what it had.
    const QString relink = QStringLiteral(
        "update %1 set AA_ergo = (select t.aa from Tavlores t where t.onoma_arxeioy = %1.onoma_arxeioy_ergoy and t.aa > ?) "
        "where %2 > ? and exists (select 1 from Tavlores t where t.onoma_arxeioy = %1.onoma_arxeioy_ergoy and t.aa > ?)");

    const int32_t lastCash = MaxKey(book_, QStringLiteral("Oikonomika"), QStringLiteral("AA"));
    CopyRows(*backup_, QStringLiteral("select * from Oikonomika"), {}, book_, QStringLiteral("Oikonomika"), 1,
             [&](dao::Recordset&, dao::Recordset& dst) { dst.Fields(QStringLiteral("aa_pelath")) = rt::Variant(client); });
    book_.Execute(relink.arg(QStringLiteral("Oikonomika"), QStringLiteral("AA")), dao::dbFailOnError,
                  {rt::Variant(lastJob), rt::Variant(lastCash), rt::Variant(lastJob)});

    const int32_t lastCharge = MaxKey(book_, QStringLiteral("XrevshYpallhloy"), QStringLiteral("aa"));
    CopyRows(*backup_, QStringLiteral("select * from XrevshYpallhloy"), {}, book_, QStringLiteral("XrevshYpallhloy"), 1,
             [&](dao::Recordset&, dao::Recordset& dst) { dst.Fields(QStringLiteral("AA_Peleath")) = rt::Variant(client); });
    book_.Execute(relink.arg(QStringLiteral("XrevshYpallhloy"), QStringLiteral("aa")), dao::dbFailOnError,
                  {rt::Variant(lastJob), rt::Variant(lastCharge), rt::Variant(lastJob)});

    // Employees: the book's employee of the same code, else of the same
    // surname and name (the table's unique key), else the backup's row added.
    // The restored charges of each then point at that employee.
    struct Employee {
        QString code;
        rt::Variant surname, name;
    };
    std::vector<Employee> employees;
    {
        dao::RecordsetPtr rs = backup_->OpenRecordset(QStringLiteral("select Pedio_monadikothtas, Epvnymo, Onoma from ypallhlos"),
                                                      dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            employees.push_back({(*rs)[0].toText(), (*rs)[1], (*rs)[2]});
    }
    for (size_t i = 0; i < employees.size(); ++i) {
        const Employee& e = employees[i];
        rt::Variant bookKey;
        QString bookCode;
        auto find = [&](const QString& sql, const std::vector<rt::Variant>& params) {
            dao::RecordsetPtr rs = book_.OpenRecordset(sql, dao::dbOpenSnapshot, params);
            if (rs->IsEOF())
                return false;
            bookKey = (*rs)[0];
            bookCode = (*rs)[1].toText();
            return true;
        };
        const bool found =
            (!e.code.isEmpty()
             && find(QStringLiteral("select aa, Pedio_monadikothtas from ypallhlos where Pedio_monadikothtas = ? order by aa"),
                     {rt::Variant(e.code)}))
            || find(QStringLiteral("select aa, Pedio_monadikothtas from ypallhlos where Epvnymo = ? and Onoma = ? order by aa"),
                    {e.surname, e.name});
        if (!found) {
            // The backup's row by its position among the backup's employees.
            dao::RecordsetPtr src = backup_->OpenRecordset(QStringLiteral("select * from ypallhlos"), dao::dbOpenSnapshot);
            src->Move(long(i));
            dao::RecordsetPtr dst = book_.OpenRecordset(QStringLiteral("select * from ypallhlos"), dao::dbOpenDynaset);
            dst->AddNew();
            for (int j = 1; j < dst->FieldCount(); ++j)
                dst->Fields(j) = (*src)[j];
            dst->Update();
            dst->SetBookmark(dst->LastModified());
            bookKey = (*dst)[0];
            bookCode = e.code;
        }
        if (e.code.isEmpty())
            continue;
        book_.Execute(QStringLiteral("update XrevshYpallhloy set AA_ypallhlos = ?, Pedio_monadikothtas_ypallhloy = ? "
                                     "where aa > ? and Pedio_monadikothtas_ypallhloy = ?"),
                      dao::dbFailOnError,
                      {bookKey, rt::Variant(bookCode.isEmpty() ? e.code : bookCode), rt::Variant(lastCharge),
                       rt::Variant(e.code)});
    }
    return client;
}

void Restore::CopyFiles()
{
    const QString drawings = win32::FindNoCase(programFolder_, DrawingFolder);
    // The drawing editor, while it runs on this folder, keeps a job's
    // database and drawing open: a file renamed over them would take its
    // later writes into a file no longer there, and its save would go over
    // the restored drawing. Such a file is refused, as a file another
    // program holds open (error 70); the restore changes nothing.
    const bool editorRunning = win32::InstanceRunning(QStringLiteral("ruzadu"), drawings);
    auto copy = [&](const QString& source, const QString& target, bool job) {
        if (editorRunning && QFileInfo::exists(target))
            throw rt::Error(70, QStringLiteral("Το πρόγραμμα σχεδίασης είναι ανοιχτό: ") + QFileInfo(target).fileName());
        // Staged beside the target; nothing replaces a file before the rows are saved.
        win32::ReplacingFile file(QFile::encodeName(target).toStdString());
        if (file.Error() != 0)
            throw win32::FileError(file.Error(), target);
        file.CloseDescriptor();
        const QString temp = QFile::decodeName(QByteArray::fromStdString(file.TempPath()));
        copies_.push_back({std::move(file), target, job});
        BeforeCopy(source, temp);
        win32::CopyFileOrRaise(source, temp);
    };
    for (const QString& job : jobs_) {
        const QString jobSource = BackupFolderFile(folder_, job);
        if (jobSource.isEmpty())
            throw win32::FileError(ENOENT, win32::PathJoin(folder_, job));
        copy(jobSource, win32::FindNoCase(programFolder_, job), true);
        for (const QString& name : DrawingFileNames(job)) {
            const QString source = BackupFolderFile(folder_, name);
            if (source.isEmpty())
                continue;
            if (!win32::FolderExists(drawings)) {
                if (::mkdir(QFile::encodeName(drawings).constData(), 0777) != 0)
                    throw win32::FileError(errno, drawings);
                madeDrawingFolder_ = drawings;
            }
            copy(source, win32::FindNoCase(drawings, name), false);
        }
    }
}

void Restore::RemoveCopies() noexcept
{
    copies_.clear();   // each staged copy is removed with its object
    if (!madeDrawingFolder_.isEmpty()) {
        QDir().rmdir(madeDrawingFolder_);   // only when still empty
        madeDrawingFolder_.clear();
    }
}

void Restore::PutFilesInPlace()
{
    madeDrawingFolder_.clear();   // the rows are saved: the folder stays
    try {
        while (!copies_.empty()) {
            Copy& c = copies_.front();
            if (c.job) {
                JobConnection::CloseIfOn(QFileInfo(c.target).fileName());
                // A journal left beside the old file would be played into the new one.
                const QString journal = c.target + QStringLiteral("-journal");
                if (QFileInfo::exists(journal) && !QFile::remove(journal))
                    throw win32::FileError(errno, journal);
            }
            if (const int err = c.file.Commit())
                throw win32::FileError(err, c.target);
            copies_.erase(copies_.begin());
        }
    } catch (...) {
        RemoveCopies();
        throw;
    }
}

} // namespace ClientBackup
