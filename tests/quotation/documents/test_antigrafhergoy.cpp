// The new-job form: a new job for the client of the main window, the copy
// of a job not yet available, and its return button.
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/clientbook/StandInForm.h"

#include <QFile>
#include <QTest>
#include "tests/support/InstalledProgram.h"

namespace {

class NewJobFormTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
        ClientBookDb->Execute(QStringLiteral("insert into Pelatologio (Epvnimia, Ypeyuhnos, afm) values (?, ?, ?)"),
                              dao::dbFailOnError,
                              {rt::Variant(QStringLiteral("ΑΛΦΑ")), rt::Variant(QStringLiteral("Α")),
                               rt::Variant(QStringLiteral("1"))});
        auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select aa from Pelatologio"), dao::dbOpenSnapshot);
        client = (*rs)[0].toLong();
    }
    int32_t client = 0;
};

TEST_F(NewJobFormTest, EachButtonDoesItsOwnWork)
{
    CurrentClientKey = client;
    AntigrafhErgoy f(nullptr);
    f.Show();
    ASSERT_EQ(f.List1->ListCount(), 1);
    EXPECT_EQ(f.List1->List(0), QStringLiteral("ΑΛΦΑ"));
    // Copy of a job: not available yet.
    QTest::mouseClick(f.Command1[1], Qt::LeftButton);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, StandInForm::NotAvailableText());
    EXPECT_TRUE(CurrentFile.isEmpty());
    // New job: after the question, the file and its rows.
    forms::Script::Answer(forms::vbYes);
    QTest::mouseClick(f.Command1[0], Qt::LeftButton);
    ASSERT_FALSE(CurrentFile.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(CurrentFile)));
    EXPECT_TRUE(f.isHidden());
    // Return.
    f.Show();
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_TRUE(f.isHidden());
}

} // namespace
