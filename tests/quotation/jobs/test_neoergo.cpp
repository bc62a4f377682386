// The job sheet as far as it is built: it opens the job, shows its title and
// closes the job on its return button; its other buttons say they are not
// available yet.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/clientbook/StandInForm.h"
#include "quotation/db/UpgradeJobDatabase.h"

#include <QTest>
#include "tests/support/InstalledProgram.h"

namespace {

class JobSheetTest : public testsupport::InstalledProgramTest {};

TEST_F(JobSheetTest, EachButtonDoesItsOwnWork)
{
    CurrentFile = QStringLiteral("tavlora.mdb");
    Procs::UpgradeJobDatabase();
    NeoErgo sheet;
    sheet.Show();
    ASSERT_NE(JobDb, nullptr);
    EXPECT_TRUE(sheet.Text1[2]->Locked());
    EXPECT_FALSE(sheet.Command1[2]->Enabled());    // until the opener allows them
    EXPECT_FALSE(sheet.Command1[3]->Enabled());
    sheet.Command1[2]->SetEnabled(true);
    sheet.Command1[3]->SetEnabled(true);
    for (int i : {0, 2, 3, 4}) {
        forms::Script::ClearLog();
        QTest::mouseClick(sheet.Command1[i], Qt::LeftButton);
        ASSERT_EQ(forms::Script::Log().size(), 1u) << i;
        EXPECT_EQ(forms::Script::Log()[0].text, StandInForm::NotAvailableText()) << i;
        EXPECT_FALSE(sheet.isHidden()) << i;
    }
    forms::Script::ClearLog();
    QTest::mouseClick(sheet.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_TRUE(sheet.isHidden());
    EXPECT_EQ(JobDb, nullptr);
}

} // namespace
