#pragma once
// A client book with the client 12 "ΑΛΦΑ ΑΕ" and its two jobs, drawing
// files, cash rows, charges and employees, a place for backup folders of its
// own, and readers that compare books and folders row by row and byte by
// byte.
#include "platform/dao/Dao.h"
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ClientBackup.h"
#include "quotation/clientbook/LockRetry.h"
#include "tests/support/InstalledProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <vector>

namespace testsupport {

class BackupTest : public InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(place.isValid());
        forms::SetDrivePlacesForTests({place.path()});
        ClientBookDb = dao::OpenDatabase(App(QStringLiteral("pr_pelath.mdb")));
        LockRetry::ShortenWaits(*ClientBookDb);
    }
    // The drive places and the copy hook go with TestEnvironment::Reset.

public:
    // Public: the tables of cases arrange through these.
    QString App(const QString& name) const { return win32::PathJoin(dir.path(), name); }
    QString Place(const QString& name) const { return win32::PathJoin(place.path(), name); }

    static void Exec(const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        ClientBookDb->Execute(sql, dao::dbFailOnError, params);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // A job database: a copy of the base price list under the job's name.
    void MakeJob(int32_t client, int32_t key, const QString& file)
    {
        Exec(QStringLiteral("insert into Tavlores (aa, aa_pelath, onoma_arxeioy) values (?, ?, ?)"),
             {rt::Variant(key), rt::Variant(client), rt::Variant(file)});
        ASSERT_TRUE(win32::CopyFile(App(QStringLiteral("tavlora.mdb")), App(file)));
    }
    void AddClient(int32_t key, const QString& name, const QString& afm)
    {
        Exec(QStringLiteral("insert into Pelatologio (aa, Epvnimia, Ypeyuhnos, afm, Polh) values (?, ?, ?, ?, ?)"),
             {rt::Variant(key), rt::Variant(name), rt::Variant(name), rt::Variant(afm),
              rt::Variant(QStringLiteral("ΑΘΗΝΑ"))});
    }
    void AddCash(int32_t client, int32_t job, const QString& file, float amount)
    {
        Exec(QStringLiteral("insert into Oikonomika (aa_pelath, AA_ergo, onoma_arxeioy_ergoy, Esoda, memos, hmeromhnia) "
                            "values (?, ?, ?, ?, ?, ?)"),
             {rt::Variant(client), rt::Variant(job), rt::Variant(file), rt::Variant(amount),
              rt::Variant(QStringLiteral("προκαταβολή")), rt::Variant(QDateTime(QDate(2024, 3, 5), QTime(10, 20)))});
    }
    void AddEmployee(int32_t key, const QString& surname, const QString& code)
    {
        Exec(QStringLiteral("insert into ypallhlos (aa, Epvnymo, Onoma, PosoMerokamato, Pedio_monadikothtas) "
                            "values (?, ?, ?, ?, ?)"),
             {rt::Variant(key), rt::Variant(surname), rt::Variant(QStringLiteral("ΝΙΚΟΣ")), rt::Variant(55.5f),
              rt::Variant(code)});
    }
    void AddCharge(int32_t client, int32_t job, const QString& file, int32_t employee, const QString& code)
    {
        Exec(QStringLiteral("insert into XrevshYpallhloy (AA_Peleath, AA_ergo, onoma_arxeioy_ergoy, aa_ypallhlos, "
                            "Pedio_monadikothtas_ypallhloy, Poso) values (?, ?, ?, ?, ?, ?)"),
             {rt::Variant(client), rt::Variant(job), rt::Variant(file), rt::Variant(employee), rt::Variant(code),
              rt::Variant(40.0f)});
    }

    // Client 12 with jobs 1 and 2; employees 5, 7 and 9; charges naming 5,
    // 5, 0 and 9; drawing files of the first job and one of another job
    // whose name starts the same.
    void SeedAlpha()
    {
        AddClient(12, Alpha, AlphaAfm);
        MakeJob(12, 1, Job1);
        MakeJob(12, 2, Job2);
        AddCash(12, 1, Job1, 100);
        AddCash(12, 2, Job2, 250);
        AddEmployee(5, QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("10101"));
        AddEmployee(7, QStringLiteral("ΚΑΡΑΣ"), QStringLiteral("10107"));
        AddEmployee(9, QStringLiteral("ΛΑΜΠΡΟΥ"), QStringLiteral("10109"));
        AddCharge(12, 1, Job1, 5, QStringLiteral("10101"));
        AddCharge(12, 1, Job1, 5, QStringLiteral("10101"));
        AddCharge(12, 2, Job2, 0, QString());
        AddCharge(12, 2, Job2, 9, QStringLiteral("10109"));
        ASSERT_TRUE(QDir().mkpath(App(QStringLiteral("sxediastiko"))));
        for (const char* name : {"050324102012_1.klo", "050324102012_3.wmf", "050324102012.ini", "0503241020123_1.klo"})
            WriteFile(App(QStringLiteral("sxediastiko/") + QLatin1String(name)), QByteArray("drawing ") + name);
    }

    // Every row of a table, each as the texts of its fields, by key.
    static std::vector<QStringList> Rows(dao::Database& db, const QString& table)
    {
        std::vector<QStringList> rows;
        dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select * from %1 order by 1").arg(table), dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << (*rs)[i].toText();
            rows.push_back(row);
        }
        return rows;
    }
    // The rows of the book's client tables and every file of a folder
    // (hidden ones too) with its bytes; the book's own file is compared by
    // its rows.
    struct Snapshot {
        std::map<QString, std::vector<QStringList>> tables;
        std::map<QString, QByteArray> files;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Take(const QString& folder)
    {
        Snapshot s;
        for (const char* t : {"Pelatologio", "Tavlores", "Oikonomika", "XrevshYpallhloy", "ypallhlos", "taytothta"})
            s.tables[QLatin1String(t)] = Rows(*ClientBookDb, QLatin1String(t));
        QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(folder).relativeFilePath(path);
            if (rel.startsWith(QLatin1String("pr_pelath.mdb")))
                continue;
            s.files[rel] = QFileInfo(path).isDir() ? QByteArray("<folder>") : ReadFile(path);
        }
        return s;
    }
    static QStringList Entries(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return names;
    }

    static std::vector<QString> Balloons()
    {
        std::vector<QString> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Balloon)
                out.push_back(p.text);
        return out;
    }
    static QString LastBalloon()
    {
        const auto b = Balloons();
        return b.empty() ? QString() : b.back();
    }

    const QString Alpha = QStringLiteral("ΑΛΦΑ ΑΕ");
    const QString AlphaAfm = QStringLiteral("094000000");
    const QString AlphaText = QStringLiteral("ΑΛΦΑ ΑΕ 094000000");
    const QString Job1 = QStringLiteral("050324102012.mdb");
    const QString Job2 = QStringLiteral("060324111512.mdb");
    QTemporaryDir place;
};

} // namespace testsupport
