// The databases a first start makes, read by a standard SQLite tool:
// Debian's sqlite3 shell with the program's loadable extension checks them,
// sorts them and runs their triggers as the program does.
#include "DbTestSupport.h"
#include "quotation/db/DeliveredDatabases.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct ShellOutput {
    int exitCode = -1;
    QString out;
    QString err;
};

// The extension as an administrator loads it: its folder and its name
// without the suffix.
QString ShellExtension()
{
    const QFileInfo f(QStringLiteral(TAV_SQLITE_EXTENSION));
    return f.absolutePath() + QStringLiteral("/") + f.completeBaseName();
}

// Runs the shell on a database with the script on its standard input.
ShellOutput RunShell(const QString& shell, const QString& db, const QString& script)
{
    QProcess p;
#ifdef TAV_SQLITE_SHELL_PRELOAD
    // The extension of the sanitizer build needs the sanitizer's runtime
    // loaded first in a program built without it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAV_SQLITE_SHELL_PRELOAD));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
#endif
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-bail"), db});
    ShellOutput r;
    if (!p.waitForStarted()) {
        r.err = p.errorString();
        return r;
    }
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

ShellOutput RunShellWithExtension(const QString& shell, const QString& db, const QString& sql)
{
    return RunShell(shell, db, QStringLiteral(".load %1\n%2\n").arg(ShellExtension(), sql));
}

// The row numbers of a one-column query through the program, one a line,
// as the shell lists them.
QString ProgramColumn(dao::Database& db, const QString& sql)
{
    QStringList lines;
    for (dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext())
        lines << rs->Fields(0).Value().toText();
    return lines.join(QLatin1Char('\n'));
}

// Categories by their description; equal ones (none, with the unique
// index) by number.
const QString kShellOrderSql = QStringLiteral("select aa from kathgories order by perigrafh, aa");

class SqliteShellTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            GTEST_SKIP() << "no sqlite3 shell (scripts/install-deps.sh installs it)";
        DeliveredDatabases::EnsureInFolder(dir.path());
    }

    // A copy of the base price list with categories of Greek and Latin
    // names in mixed case added by the program.
    QString CopyWithMixedNames()
    {
        const QString copy = Path(QStringLiteral("copy.mdb"));
        EXPECT_TRUE(QFile::copy(Path(QStringLiteral("tavlora.mdb")), copy));
        dao::DatabasePtr db = dao::OpenDatabase(copy);
        for (const char* name : {"ηλεκτρονικά", "Ηλεκτρικά", "ΗΛΕΚΤΡΟΛΟΓΙΚΑ", "Άμεσα", "ΑΜΕΣΑ", "αμεσα δίκτυα",
                                 "Ωμικά", "ςτοπ", "ΣΤΟΠΕΡ", "cable", "Alarm", "BUS", "data", "Ζεύξη", "zone",
                                 "Ίντερνετ", "ΙΝΤΕΡΝΕΤ TV", "Ϊ test"})
            db->Execute(QStringLiteral("insert into kathgories (perigrafh) values (?)"), 0, {QString::fromUtf8(name)});
        db->Close();
        return copy;
    }

    QString shell;
};

TEST_F(SqliteShellTest, FirstStartDatabasesCheckAndSortInTheShell)
{
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"bk_pelaths.mdb", "mydata.mdb", "pr_pelath.mdb", "tavlora.mdb"}));
    int sorted = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Path(name);
        const QByteArray before = FileBytes(path);
        const ShellOutput check = RunShellWithExtension(shell, path, QStringLiteral("PRAGMA integrity_check;"));
        EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
        EXPECT_EQ(check.out, "ok");
        EXPECT_EQ(check.err, "");

        dao::DatabasePtr db = dao::OpenDatabase(path, false, true);
        if (db->TableNames().contains(QStringLiteral("kathgories"))) {
            const ShellOutput order = RunShellWithExtension(shell, path, kShellOrderSql + QLatin1Char(';'));
            EXPECT_EQ(order.exitCode, 0) << order.err.toStdString();
            EXPECT_EQ(order.out, ProgramColumn(*db, kShellOrderSql));
            EXPECT_NE(order.out, "");
            ++sorted;
        }
        db->Close();
        // The tool changed nothing in the file.
        EXPECT_EQ(FileBytes(path), before);
    }
    EXPECT_EQ(sorted, 1);   // the base price list; the client books and users hold no categories

    // Without the extension the shell cannot read the program's text columns.
    const ShellOutput bare = RunShell(shell, Path(QStringLiteral("tavlora.mdb")), kShellOrderSql + QLatin1Char(';'));
    EXPECT_NE(bare.exitCode, 0);
    EXPECT_TRUE(bare.err.contains("no such collation sequence: JETNOCASE")) << bare.err.toStdString();
}

TEST_F(SqliteShellTest, MixedCaseGreekAndLatinNamesSortAsInTheProgram)
{
    const QString copy = CopyWithMixedNames();
    const ShellOutput check = RunShellWithExtension(shell, copy, QStringLiteral("PRAGMA integrity_check;"));
    EXPECT_EQ(check.out, "ok") << check.err.toStdString();

    dao::DatabasePtr db = dao::OpenDatabase(copy, false, true);
    const ShellOutput order = RunShellWithExtension(shell, copy, kShellOrderSql + QLatin1Char(';'));
    EXPECT_EQ(order.exitCode, 0) << order.err.toStdString();
    EXPECT_EQ(order.out, ProgramColumn(*db, kShellOrderSql));
    // The program's order of the added names: Latin before Greek, case
    // ignored, final sigma as sigma, an accented letter beside its plain
    // one and after it.
    const ShellOutput names = RunShellWithExtension(
        shell, copy, QStringLiteral("select perigrafh from kathgories where aa > (select max(aa) - 18 from kathgories) "
                                    "order by perigrafh;"));
    EXPECT_EQ(names.out.toStdString(),
              QStringList({"Alarm", "BUS", "cable", "data", "zone", "ΑΜΕΣΑ", "Άμεσα", "αμεσα δίκτυα", "Ζεύξη",
                           "Ηλεκτρικά", "ΗΛΕΚΤΡΟΛΟΓΙΚΑ", "ηλεκτρονικά", "Ϊ test", "Ίντερνετ", "ΙΝΤΕΡΝΕΤ TV",
                           "ςτοπ", "ΣΤΟΠΕΡ", "Ωμικά"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    db->Close();
}

TEST_F(SqliteShellTest, ShellStatementsRunTheProgramsRules)
{
    const QString copy = CopyWithMixedNames();
    // Through the triggers' conversions: a category the shell adds reads
    // back in the program as the program would have stored it, its Single
    // rounded to float.
    const ShellOutput add = RunShellWithExtension(
        shell, copy,
        QStringLiteral("insert into kathgories (perigrafh, Pososto_ekptvshs) values ('Φωτισμός κήπου', 0.1);\n"
                       "select count(*) from kathgories where perigrafh like 'φωτισμός%';\n"
                       "select count(*) from kathgories where perigrafh = 'ΦΩΤΙΣΜΌΣ ΚΉΠΟΥ';"));
    EXPECT_EQ(add.exitCode, 0) << add.err.toStdString();
    EXPECT_EQ(add.out, "1\n1");
    // A description over the field's 100 characters is refused as the
    // program refuses it, and so is a second category of the same name.
    const ShellOutput tooLong = RunShellWithExtension(
        shell, copy, QStringLiteral("insert into kathgories (perigrafh) values ('%1');").arg(QString(101, u'Α')));
    EXPECT_NE(tooLong.exitCode, 0);
    EXPECT_TRUE(tooLong.err.contains("3163:perigrafh")) << tooLong.err.toStdString();
    const ShellOutput twice = RunShellWithExtension(
        shell, copy, QStringLiteral("insert into kathgories (perigrafh) values ('ΗΛΕΚΤΡΙΚΆ');"));
    EXPECT_NE(twice.exitCode, 0);
    EXPECT_TRUE(twice.err.contains("UNIQUE constraint failed")) << twice.err.toStdString();

    dao::DatabasePtr db = dao::OpenDatabase(copy, false, true);
    EXPECT_EQ(Rows(*db, "select perigrafh, Pososto_ekptvshs from kathgories where perigrafh like 'φωτ%'"),
              QStringLiteral("\"Φωτισμός κήπου\"|n%1").arg(double(0.1f), 0, 'g', 17));
    db->Close();
}

} // namespace
