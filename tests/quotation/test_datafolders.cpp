// The program's settings belong to its data folder: two folders started one
// after the other each have their own first start, path and settings.
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/FR_Login.h"
#include "quotation/clientbook/LoginThrottle.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/Start.h"
#include "platform/win32/SaveFile.h"
#include "tests/support/InstalledProgram.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>
#include <cerrno>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString DataTavlora = QStringLiteral("Tavlora");
const QString DataVariables = QStringLiteral("Variables");

class DataFolderTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        // The store of the folder itself, not the test's file.
        win32::SetRegistryFileForTests(QString());
    }
    void TearDown() override
    {
        win32::SetAppPath(dir.path());
        InstalledProgramTest::TearDown();
    }

    // Starts the main window in the folder as the program does and returns
    // how often it showed the personal-data form (answered with its button
    // that stores the data).
    int StartIn(const QString& folder)
    {
        State().Reset();
        win32::SetAppPath(folder);
        DeliveredDatabases::EnsureInFolder(folder);
        LoggedUserRights = UserRights{true, true, true, true, true, true, true};
        int asked = 0;
        forms::Script::OnModal([&](QWidget* form) {
            auto* p = dynamic_cast<ProsopikaStoixeia*>(form);
            ASSERT_NE(p, nullptr);
            ++asked;
            QTest::mouseClick(p->Command1[4], Qt::LeftButton);
        });
        {
            Pelatologio w;
            w.Load();
        }
        if (forms::Script::Pending()) {
            // Not shown: take the unused action back off the queue.
            forms::Script::End();
            forms::Script::Begin();
        }
        State().Reset();
        return asked;
    }
    static QString Setting(const QString& key) { return win32::GetSetting(DataTavlora, DataVariables, key, QStringLiteral("-")); }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DataFolderTest, EachFolderHasItsOwnFirstStartPathAndSettings)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());

    EXPECT_EQ(StartIn(first.path()), 1);
    EXPECT_EQ(win32::RegistryFile(), first.filePath(QStringLiteral(".registry.ini")));
    EXPECT_EQ(Setting(QStringLiteral("TrexeiPrvthFora")), QStringLiteral("1"));
    EXPECT_EQ(Setting(QStringLiteral("Path")), first.path());
    win32::SaveSetting(DataTavlora, DataVariables, QStringLiteral("PerioxhDEH"), QStringLiteral("ΠΕΙΡΑΙΑ"));
    const QByteArray firstStore = Bytes(win32::RegistryFile());
    ASSERT_FALSE(firstStore.isEmpty());

    // A fresh folder is a first start of its own.
    EXPECT_EQ(StartIn(second.path()), 1);
    EXPECT_EQ(win32::RegistryFile(), second.filePath(QStringLiteral(".registry.ini")));
    EXPECT_EQ(Setting(QStringLiteral("Path")), second.path());
    EXPECT_EQ(Setting(QStringLiteral("PerioxhDEH")), QStringLiteral("-"));
    win32::SaveSetting(DataTavlora, DataVariables, QStringLiteral("PerioxhDEH"), QStringLiteral("ΛΑΡΙΣΑ"));

    // The first folder's settings are as it left them, and its next start
    // asks nothing.
    EXPECT_EQ(Bytes(first.filePath(QStringLiteral(".registry.ini"))), firstStore);
    EXPECT_EQ(StartIn(first.path()), 0);
    EXPECT_EQ(Setting(QStringLiteral("Path")), first.path());
    EXPECT_EQ(Setting(QStringLiteral("PerioxhDEH")), QStringLiteral("ΠΕΙΡΑΙΑ"));
    EXPECT_EQ(StartIn(second.path()), 0);
    EXPECT_EQ(Setting(QStringLiteral("PerioxhDEH")), QStringLiteral("ΛΑΡΙΣΑ"));
}

// The process's file-creation mask as the test sets it; the old one back
// at the end of the scope.
class DataFolderUmask {
public:
    explicit DataFolderUmask(mode_t mask) : old_(::umask(mask)) {}
    ~DataFolderUmask() { ::umask(old_); }

private:
    mode_t old_;
};

mode_t DataFolderMode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A first start under the usual mask 022 leaves the data folder and every
// file made in it its user's alone; a file already there keeps its mode; a
// folder an office gave a group shares new files with that group only.
TEST_F(DataFolderTest, AFirstStartMakesTheFolderAndItsFilesPrivate)
{
    const DataFolderUmask usual(022);
    const QString folder = dir.filePath(QStringLiteral("home/data"));
    ASSERT_EQ(win32::PrepareDataFolder(folder), 0);
    EXPECT_EQ(StartIn(folder), 1);
    BlankForms::EnsureInFolder(folder);
    LoginThrottle privateLog;
    privateLog.SetLogFile(QDir(folder).filePath(LoginFailureLog));
    privateLog.Failed(QStringLiteral("nikos"), rt::Now());
    EXPECT_EQ(DataFolderMode(folder), mode_t(0700));
    int files = 0;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isDir()) {
            EXPECT_EQ(DataFolderMode(entry.filePath()), mode_t(0700)) << entry.filePath().toStdString();
        } else {
            EXPECT_EQ(DataFolderMode(entry.filePath()), mode_t(0600)) << entry.filePath().toStdString();
            ++files;
        }
    }
    for (const char* made : {"mydata.mdb", "pr_pelath.mdb", "tavlora.mdb", ".registry.ini"})
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QLatin1String(made)))) << made;
    EXPECT_GT(files, 4);

    // An existing file keeps the mode it has.
    const QString book = QDir(folder).filePath(QStringLiteral("pr_pelath.mdb"));
    ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0640), 0);
    ASSERT_EQ(win32::PrepareDataFolder(folder), 0);
    EXPECT_EQ(StartIn(folder), 0);
    EXPECT_EQ(DataFolderMode(book), mode_t(0640));

    // A folder given a group by hand: new files for that group, never for others.
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    {
        const DataFolderUmask open(0);
        ASSERT_EQ(win32::PrepareDataFolder(shared), 0);
        ASSERT_EQ(win32::SaveBytes(QDir(shared).filePath(QStringLiteral("new.ini")), QByteArray("x")), 0);
        EXPECT_EQ(DataFolderMode(QDir(shared).filePath(QStringLiteral("new.ini"))), mode_t(0660));
        // The failed logins of every account of the office go to one log.
        LoginThrottle sharedLog;
        sharedLog.SetLogFile(QDir(shared).filePath(LoginFailureLog));
        sharedLog.Failed(QStringLiteral("nikos"), rt::Now());
        EXPECT_EQ(DataFolderMode(sharedLog.LogFile()), mode_t(0660));
    }
    // A path that is a file is no data folder.
    EXPECT_EQ(win32::PrepareDataFolder(book), ENOTDIR);
}

} // namespace

namespace {

// A new data folder has no drawing folder until a job is handed over; the
// drawing editor's sheet print then finds its millimetre paper there all the
// same, without a second start of the program.
TEST_F(DataFolderTest, TheFirstStartGivesTheDrawingEditorsFolderItsPaper)
{
    const QString editor = dir.filePath(QStringLiteral("sxediastiko"));
    ASSERT_FALSE(QFileInfo::exists(editor));
    QWidget first;
    Start::AfterShown(first);
    // The first paint queues the writing, which the next round of events does.
    QPaintEvent paint(QRect(0, 0, 10, 10));
    QCoreApplication::sendEvent(&first, &paint);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(editor + QStringLiteral("/milimetre16.bmp")));
    EXPECT_FALSE(QImage(editor + QStringLiteral("/milimetre16.bmp")).isNull());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("milimetre16.bmp"))));
}

} // namespace
