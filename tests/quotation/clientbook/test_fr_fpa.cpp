// The VAT rates of the base price list: shown, checked as each box is left,
// stored only through the button, and reaching the program's rates only
// through the next upgrade.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/FR_FPA.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/db/UpgradeJobDatabase.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include "tests/support/InstalledProgram.h"

namespace {

// Drives the dialog against the installed tavlora.mdb. The SQL helpers open their own connection
// for each call, so a test sees what reached the file, not what the form holds.
class VatRatesTest : public testsupport::InstalledProgramTest {
protected:
    // The form is a member of this class and would otherwise outlive the base teardown, so it is
    // destroyed first.
    void TearDown() override
    {
        f.reset();
        InstalledProgramTest::TearDown();
    }
    FR_FPA& Open()
    {
        f = std::make_unique<FR_FPA>();
        f->Show();
        // Qt gives keyboard focus only within the active window; without this the focus moves in
        // TypeAndLeave would not count as leaving a box.
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    QString Base() const { return dir.filePath(QStringLiteral("tavlora.mdb")); }
    // The stored rates, "fpa13|fpa19" with Null as "Null".
    QString Stored() const
    {
        auto db = dao::OpenDatabase(Base());
        auto rs = db->OpenRecordset(QStringLiteral("select fpa13, fpa19 from taytothta where aa=1"),
                                    dao::dbOpenSnapshot);
        // Whole rates come out without decimals, so the untouched row reads "13|19" while the
        // boxes show "13,00" and "19,00".
        auto text = [](const rt::Variant& v) { return v.isNull() ? QStringLiteral("Null") : rt::DoubleText(v.toDouble()); };
        const QString out = text((*rs)[0]) + u'|' + text((*rs)[1]);
        rs->Close();
        db->Close();
        return out;
    }
    void Exec(const QString& sql)
    {
        auto db = dao::OpenDatabase(Base());
        // With dbFailOnError a failing statement raises an error, so a test cannot run on with its
        // setup silently missing.
        db->Execute(sql, dao::dbFailOnError);
        db->Close();
    }
    // Types into the box as the user does and leaves it for the other box.
    void TypeAndLeave(int box, const QString& text)
    {
        f->Text1[box]->SetFocus();
        // Five backspaces match the box's MaxLength of 5, enough to clear a text such as "13,00"
        // before typing.
        f->Text1[box]->TypeText(QStringLiteral("\b\b\b\b\b") + text);
        // Moving the focus is what triggers the check; 1 - box picks the other of the two boxes.
        f->Text1[1 - box]->SetFocus();
    }
    // Message boxes are filtered out, so tests that expect one read the script's log directly.
    std::vector<forms::Prompt> Balloons() const
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Balloon)
                out.push_back(p);
        return out;
    }
    std::unique_ptr<FR_FPA> f;
};

TEST_F(VatRatesTest, LoadShowsTheStoredRatesWithTwoDecimals)
{
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Αλλαγή ΦΠΑ"));
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("13,00"));
    EXPECT_EQ(f->Text1[1]->Text(), QStringLiteral("19,00"));
    EXPECT_EQ(f->Label1[0]->Caption(), QStringLiteral("ΦΠΑ νήσων"));
    EXPECT_EQ(f->Label1[1]->Caption(), QStringLiteral("ΦΠΑ λοιπά"));
    EXPECT_EQ(f->Text1[0]->ToolTipText(), QStringLiteral("ΦΠΑ σε περιοχές με μειωμένο  ΦΠΑ"));
    EXPECT_EQ(f->Label1[1]->ToolTipText(), QStringLiteral("ΦΠΑ σε λοιπες περιοχές"));
    EXPECT_EQ(f->Text1[0]->MaxLength(), 5);
    // A Null rate shows an empty box.
    f.reset();
    Exec(QStringLiteral("update taytothta set fpa19 = null where aa=1"));
    Open();
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("13,00"));
    EXPECT_TRUE(f->Text1[1]->Text().isEmpty());
}

TEST_F(VatRatesTest, ABoxIsCheckedAndFormattedWhenLeft)
{
    const QString border = QStringLiteral("Δεν έχετε δώσει το ΦΠΑ για παραμεθώριες περιοχές");
    const QString other = QStringLiteral("Δεν έχετε δώσει το ΦΠΑ για λοιπες περιοχές");
    struct Case {
        int box;
        const char* typed;
        const char* shown;
        const QString* balloon;
    };
    // Text that is no number, or lies outside 0 to 100, is replaced by 15 in box 0 and 21 in box
    // 1, with a balloon; both limits are accepted. 9,999 rounds to 10,00. "100,00" has six
    // characters, one more than TypeAndLeave erases, so that case stays last for its box.
    const Case cases[] = {
        {0, "abc", "15", &border}, {1, "", "21", &other}, {0, "9", "9,00", nullptr},
        {0, "9,999", "10,00", nullptr}, {0, "-5", "15", &border}, {1, "100,5", "21", &other},
        {1, "0", "0,00", nullptr}, {1, "100", "100,00", nullptr},
    };
    Open();
    for (const Case& c : cases) {
        // One form serves all the cases, so the log is emptied each time to count only this case's
        // balloon.
        forms::Script::ClearLog();
        TypeAndLeave(c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(f->Text1[c.box]->Text(), QString::fromUtf8(c.shown)) << c.typed;
        const auto b = Balloons();
        ASSERT_EQ(b.size(), c.balloon ? 1u : 0u) << c.typed;
        if (c.balloon) {
            EXPECT_EQ(b[0].text, *c.balloon);
            EXPECT_EQ(b[0].style, 64);
            // Beside the box, inside the rates' frame.
            const double x = (f->Left() + f->Frame1->Left() + f->Text1[c.box]->Left() + 500) / 15.0;
            EXPECT_DOUBLE_EQ(b[0].position.x(), x);
        }
    }
    // Leaving boxes, even with replaced values, has written nothing to the database.
    EXPECT_EQ(Stored(), QStringLiteral("13|19"));
}

TEST_F(VatRatesTest, TheButtonStoresTwoDecimalsAndTheUpgradeLoadsThem)
{
    CurrentFile = QStringLiteral("tavlora.mdb");
    // This first upgrade loads 13 and 19 into the program's rates, the values that must survive
    // the save below.
    Procs::UpgradeJobDatabase();
    CurrentFile.clear();
    Open();
    TypeAndLeave(0, QStringLiteral("9"));
    TypeAndLeave(1, QStringLiteral("9,999"));
    QTest::mouseClick(f->Command1[3], Qt::LeftButton);
    EXPECT_TRUE(f->isHidden());
    // The second rate is 10, not 9.999: the box was already rounded to "10,00" when it was left.
    EXPECT_EQ(Stored(), QStringLiteral("9|10"));
    // The save changed only the database; the rates in memory follow at the second upgrade.
    EXPECT_EQ(VatRateBorder, 13.0f);
    EXPECT_EQ(VatRateOther, 19.0f);
    CurrentFile = QStringLiteral("tavlora.mdb");
    Procs::UpgradeJobDatabase();
    EXPECT_EQ(VatRateBorder, 9.0f);
    EXPECT_EQ(VatRateOther, 10.0f);
}

TEST_F(VatRatesTest, RefusedSavesAndTheCloseBoxStoreNothing)
{
    Open();
    // A box not left since it was spoilt.
    f->Text1[1]->SetText(QStringLiteral("x"));
    // SetText changes the box without leaving it, so the button must do its own check, which has
    // its own balloon text and keeps the form open.
    QTest::mouseClick(f->Command1[3], Qt::LeftButton);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].text, QStringLiteral("Δεν έχετε ορίσει σωστα το ΦΠΑ"));
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(Stored(), QStringLiteral("13|19"));

    // A save the database refuses (another program holds a write lock).
    f->Text1[1]->SetText(QStringLiteral("20,00"));
    auto other = dao::OpenDatabase(Base());
    // The uncommitted update holds the write lock until the rollback, so the form's save fails
    // meanwhile.
    other->BeginTrans();
    other->Execute(QStringLiteral("update taytothta set fpa13 = 14 where aa=1"));
    forms::Script::ClearLog();
    QTest::mouseClick(f->Command1[3], Qt::LeftButton);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
    EXPECT_FALSE(f->isHidden());
    // The rollback drops the 14, so the stored 13|19 shows that neither this update nor the form's
    // 20,00 got in.
    other->Rollback();
    other->Close();
    EXPECT_EQ(Stored(), QStringLiteral("13|19"));

    // 5 is a valid rate, so it is the closing without the button, not a failed check, that leaves
    // it unstored.
    TypeAndLeave(0, QStringLiteral("5"));
    f->close();
    EXPECT_EQ(Stored(), QStringLiteral("13|19"));
}

TEST_F(VatRatesTest, ABasePriceListWithoutItsRatesIsReportedAndTheDialogStaysShut)
{
    LoggedUserRights = UserRights{true, true, true, true, true, true, true};
    Pelatologio w;
    w.Load();
    // Renumbering the row leaves none with aa=1, so reading the rates fails with DAO's 3021, no
    // current record.
    Exec(QStringLiteral("update taytothta set aa = 2 where aa=1"));
    forms::Script::ClearLog();
    w.bohuhtiko_Click(50);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(forms::Script::Log()[0].text.startsWith(QStringLiteral("Λάθος με αριθμό 3021")));
}

} // namespace
