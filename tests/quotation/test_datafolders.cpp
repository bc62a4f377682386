// The program's settings belong to its data folder: two folders started one
// after the other each have their own first start, path and settings.
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/db/DeliveredDatabases.h"
#include "tests/support/InstalledProgram.h"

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

} // namespace
