#include "quotation/documents/JobMaking.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/JobFiles.h"

#include <QFile>
#include <cerrno>
#include <vector>

namespace JobMaking {

namespace {

rt::Error JobExists(const QString& name)
{
    return rt::Error(dao::errDuplicateKey, QStringLiteral("Υπάρχει ήδη το έργο ") + name);
}

// The files made so far; removed again unless the job is finished.
class MadeFiles {
public:
    ~MadeFiles()
    {
        if (keep_)
            return;
        for (const QString& f : files_)
            win32::DeleteFile(f);
    }
    void Add(const QString& path) { files_.push_back(path); }
    void Keep() { keep_ = true; }
private:
    std::vector<QString> files_;
    bool keep_ = false;
};

// Copies `from` to `to`, which must not exist, through the save service: the
// bytes go to a new file beside `to`, flushed, and only then under the final
// name, which refuses a file that appeared meanwhile rather than replace it.
// A database is read under a read transaction, since the drawing editor may
// be writing it. Returns false, copying nothing, when `to` exists.
bool CopyWithoutOverwrite(const QString& from, const QString& to, bool database)
{
    win32::ReplacingFile copy(QFile::encodeName(to).toStdString());
    if (copy.Error() != 0)
        throw win32::FileError(copy.Error(), to);
    copy.CloseDescriptor();
    const QString staged = QFile::decodeName(QByteArray::fromStdString(copy.TempPath()));
    if (database)
        dao::CopyDatabaseFile(from, staged);
    else
        win32::CopyFileOrRaise(from, staged);
    const int err = copy.Commit(win32::ReplacingFile::Existing::Keep);
    if (err == EEXIST)
        return false;
    if (err != 0)
        throw win32::FileError(err, to);
    return true;
}

void Register(dao::Database& book, int32_t clientKey, const QString& clientName, const QString& name)
{
    LockRetry::Run([&] {
        dao::Transaction tx(book);
        {
            auto known = book.OpenRecordset(QStringLiteral("select aa from Tavlores where onoma_arxeioy=?"),
                                            dao::dbOpenSnapshot, {rt::Variant(name)});
            const bool taken = !known->IsEOF();
            known->Close();
            if (taken)
                throw JobExists(name);
        }
        book.Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                     dao::dbFailOnError, {rt::Variant(clientKey), rt::Variant(name)});
        auto job = book.OpenRecordset(QStringLiteral("select aa from Tavlores where onoma_arxeioy=?"),
                                      dao::dbOpenSnapshot, {rt::Variant(name)});
        const int32_t jobKey = (*job)[0].toLong();
        job->Close();
        // The file name goes into Ergo, which the cash book shows, and into
        // onoma_arxeioy_ergoy, by which a restored client book finds the job.
        book.Execute(
            QStringLiteral("insert into Oikonomika (aa_ergo, hmeromhnia, AA_pelath, Pelaths, aa_special, "
                           "eidos_eggrafhs, Ergo, Memos, esoda, ejoda, einai_epitagh, hmeromhnia_lhjh, "
                           "onoma_arxeioy_ergoy) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {rt::Variant(jobKey), rt::Variant(rt::NoDate()), rt::Variant(clientKey),
             rt::Variant(rt::Left(clientName, 50)), rt::Variant(int32_t(0)), rt::Variant(int32_t(-1)),
             rt::Variant(name), rt::Variant(QStringLiteral("Κίνηση από δημιουργία έργου")), rt::Variant(0.0f),
             rt::Variant(0.0f), rt::Variant(false), rt::Variant(rt::NoDate()), rt::Variant(name)});
        tx.Commit();
    });
}

} // namespace

QString NewJobFileName(int32_t clientKey)
{
    return rt::Format(rt::Now(), QStringLiteral("DDMMYYHHNN")) + rt::LongText(clientKey) + QStringLiteral(".mdb");
}

const QStringList& DrawingSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList s = {QStringLiteral("_1.klo"), QStringLiteral("_2.klo"), QStringLiteral(".ini")};
        for (int n = 1; n <= 9; ++n)
            s << QStringLiteral("_%1.wmf").arg(n);
        return s;
    }();
    return suffixes;
}

QString MakeJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName,
                const QString& sourceFile, bool copyDrawings)
{
    const QString folder = win32::AppPath();
    const QString name = NewJobFileName(clientKey);
    const QString source = JobFiles::PathOf(folder, sourceFile);
    if (!win32::FileExists(source))
        throw rt::Error(dao::errFileNotFound, QStringLiteral("Could not find file '%1'.").arg(sourceFile));
    // A file of that name in any letter case is another job's.
    if (win32::FileExists(win32::FindNoCase(folder, name)))
        throw JobExists(name);

    MadeFiles made;
    const QString target = win32::PathJoin(folder, name);
    // A journal left by a crash beside a file of that name since removed
    // would be played back into the new copy.
    win32::DeleteFile(target + QStringLiteral("-journal"));
    if (!CopyWithoutOverwrite(source, target, true))
        throw JobExists(name);
    made.Add(target);

    if (copyDrawings) {
        // The drawing folder in whatever letter case the data folder has it.
        const QString drawings = win32::FindNoCase(folder, QStringLiteral("sxediastiko"));
        const QString from = sourceFile.left(sourceFile.size() - 4);
        const QString to = name.left(name.size() - 4);
        for (const QString& suffix : DrawingSuffixes()) {
            const QString drawing = win32::FindNoCase(drawings, from + suffix);
            if (!win32::FileExists(drawing))
                continue;
            const QString copy = win32::PathJoin(drawings, to + suffix);
            if (!CopyWithoutOverwrite(drawing, copy, false))
                throw rt::Error(58, QStringLiteral("File already exists: ") + to + suffix);
            made.Add(copy);
        }
    }

    Register(clientBook, clientKey, clientName, name);
    made.Keep();
    return name;
}

} // namespace JobMaking
