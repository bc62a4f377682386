// The declaration's equipment grids and power sums: set-ups, typing in the
// cells with the keys' rules and Enter, the tables they mirror, section B
// and the totals.
#include "quotation/officialforms/InstallerDeclaration.h"
#include "tests/quotation/officialforms/DeclarationFixture.h"

namespace {

class DeclarationGridTest : public testsupport::DeclarationTest {
protected:
    // Types into a cell as the user does: the cell chosen, the keys, Enter.
    void TypeInCell(forms::FlexGrid* grid, int row, int col, const QString& keys)
    {
        form->SSTab1->SetTab(grid == form->G1[2] ? 3 : 2);
        grid->setFocus();
        grid->ClickCell(row, col);
        Keys(keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor is committed and closed from the event loop.
        QApplication::processEvents();
    }
    static QList<int> Widths(const forms::FlexGrid& g)
    {
        QList<int> out;
        for (int c = 1; c <= 7; ++c) out << g.ColWidth(c);
        return out;
    }
};

TEST_F(DeclarationGridTest, GridsAreSetUpWithTheirHeadersWidthsAndPresets)
{
    PR_Dhlvsh& f = Open();
    const QString devices = QStringLiteral("||Είδος|Κατασκευαστής|Τύπος|Αριθμός Κατασκευής|Τάση |Ισχύς (KW)");
    EXPECT_EQ(f.G1[0]->FormatString(), devices);
    EXPECT_EQ(f.G1[1]->FormatString(), devices);
    EXPECT_EQ(f.G1[2]->TextMatrix(0, 5), QStringLiteral("Αριθμός Κατασκευαστή"));
    EXPECT_EQ(Widths(*f.G1[0]), (QList<int>{0, 1500, 1650, 1455, 1750, 1150, 1100}));
    // The generator grid's hidden kind column shows no width.
    EXPECT_EQ(Widths(*f.G1[2]).mid(2), (QList<int>{2650, 1455, 1750, 1150, 1100}));
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(f.G1[g]->RowHeight(0), 630) << g;
        EXPECT_EQ(f.G1[g]->Cols(), 8) << g;
        EXPECT_TRUE(f.G1[g]->ColHidden(0) && f.G1[g]->ColHidden(1)) << g;
        EXPECT_EQ(f.G1[g]->TextMatrix(1, 1), QStringLiteral("0")) << g;
    }
    // Nine data rows, like their tables; two generator sets.
    EXPECT_EQ(f.G1[0]->Rows(), 10);
    EXPECT_EQ(f.G1[1]->Rows(), 10);
    EXPECT_EQ(f.G1[2]->Rows(), 3);
    EXPECT_FALSE(f.G1[0]->ColHidden(2));
    EXPECT_TRUE(f.G1[1]->ColHidden(2));
    EXPECT_EQ(f.G1[0]->TextMatrix(1, 2), QStringLiteral("Ηλ. μαγειρίο"));
    EXPECT_EQ(f.G1[0]->TextMatrix(2, 2), QStringLiteral("Θερμοσίφωνας"));
    // The motors' kind refuses editing; the others get their lengths.
    bool cancel = false;
    f.G1_BeforeEdit(1, 1, 2, cancel);
    EXPECT_TRUE(cancel);
    struct Length { int col, length; };
    for (Length l : {Length{2, 25}, Length{5, 25}, Length{6, 3}, Length{7, 5}}) {
        cancel = false;
        f.G1_BeforeEdit(0, 1, l.col, cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(f.G1[0]->EditMaxLength(), l.length) << l.col;
    }
}

TEST_F(DeclarationGridTest, TypedCellsFollowTheirRulesAndAreStored)
{
    PR_Dhlvsh& f = Open();
    TypeInCell(f.G1[0], 4, 2, QStringLiteral("Φούρνος"));
    EXPECT_EQ(f.G1[0]->TextMatrix(4, 2), QStringLiteral("Φούρνος"));
    EXPECT_EQ(f.G1[1]->TextMatrix(4, 2), QStringLiteral("Φούρνος"));
    // Enter moved right.
    EXPECT_EQ(f.G1[0]->Row(), 4);
    EXPECT_EQ(f.G1[0]->Col(), 3);
    EXPECT_TRUE(f.DataChanged);
    TypeInCell(f.G1[0], 4, 6, QStringLiteral("23a0"));
    EXPECT_EQ(f.G1[0]->TextMatrix(4, 6), QStringLiteral("230"));
    TypeInCell(f.G1[0], 4, 7, QStringLiteral("2,x5"));
    EXPECT_EQ(f.G1[0]->TextMatrix(4, 7), QStringLiteral("2,50"));
    // Enter in the last column moves down.
    EXPECT_EQ(f.G1[0]->Row(), 5);
    EXPECT_EQ(f.G1[0]->Col(), 7);
    TypeInCell(f.G1[1], 9, 7, QStringLiteral("1,5"));
    TypeInCell(f.G1[2], 2, 3, QStringLiteral("ΖΕΥΓΟΣ"));
    EXPECT_EQ(f.Label8[0]->Caption(), QStringLiteral("2,50"));
    EXPECT_EQ(f.Label8[1]->Caption(), QStringLiteral("1,50"));
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("4,00"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("4,00"));

    // A missing generator row reads as empty and the save adds it.
    JobDb->Execute(QStringLiteral("delete from Zeygh where rowid = (select max(rowid) from Zeygh)"));
    Press(f.Command1[6]);
    EXPECT_EQ(Stored(QStringLiteral("select eidos from Kinhthres limit 1 offset 3")).toText(), QStringLiteral("Φούρνος"));
    EXPECT_EQ(Stored(QStringLiteral("select Isxys from Syskeyes limit 1 offset 3")).toText(), QStringLiteral("2,50"));
    EXPECT_EQ(Stored(QStringLiteral("select Eidos from Syskeyes")).toText(), QStringLiteral("Ηλ. μαγειρίο"));
    EXPECT_EQ(Count(QStringLiteral("Zeygh")), 2);
    EXPECT_EQ(Count(QStringLiteral("Syskeyes")), 9);
    EXPECT_EQ(Stored(QStringLiteral("select Kataskeyasths from Zeygh limit 1 offset 1")).toText(), QStringLiteral("ΖΕΥΓΟΣ"));
    EXPECT_EQ(Stored(QStringLiteral("select Synolo_Syskeyvn from Ypeyuhnh_dhlvsh")).toText(), QStringLiteral("2,50"));

    // The next opening shows the stored rows, not the presets.
    JobDb->Execute(QStringLiteral("delete from Zeygh where rowid = (select max(rowid) from Zeygh)"));
    JobDb->Execute(QStringLiteral("update Syskeyes set Eidos = 'Κουζίνα' where rowid = (select min(rowid) from Syskeyes)"));
    PR_Dhlvsh& g = Open();
    EXPECT_EQ(g.G1[0]->TextMatrix(1, 2), QStringLiteral("Κουζίνα"));
    EXPECT_EQ(g.G1[1]->TextMatrix(4, 2), QStringLiteral("Φούρνος"));
    EXPECT_EQ(g.G1[2]->TextMatrix(2, 3), QString());
    EXPECT_EQ(g.Label8[0]->Caption(), QStringLiteral("2,50"));
}

// A power of five digits shows nine characters once formatted; opening its
// cell again and leaving it untouched keeps the value and the sums.
TEST_F(DeclarationGridTest, AFormattedPowerOpenedAgainKeepsItsValue)
{
    PR_Dhlvsh& f = Open();
    TypeInCell(f.G1[0], 3, 7, QStringLiteral("12345"));
    ASSERT_EQ(f.G1[0]->TextMatrix(3, 7), QStringLiteral("12.345,00"));
    f.G1[0]->ClickCell(3, 7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.G1[0]->TextMatrix(3, 7), QStringLiteral("12.345,00"));
    EXPECT_EQ(f.Label8[0]->Caption(), QStringLiteral("12.345,00"));
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("12.345,00"));
}

TEST_F(DeclarationGridTest, SectionBAndTheTotals)
{
    PR_Dhlvsh& f = Open();
    TypeAndLeave(f.Text2[0], QStringLiteral("12"));
    for (int i = 1; i < 8; ++i) EXPECT_EQ(f.Text2[i]->Text(), QStringLiteral("0")) << i;
    TypeAndLeave(f.Text2[6], QStringLiteral("3"));
    EXPECT_EQ(f.Label3[0]->Caption(), QStringLiteral("1.200"));
    EXPECT_EQ(f.Label3[4]->Caption(), QStringLiteral("600"));
    EXPECT_EQ(f.Label3[6]->Caption(), QStringLiteral("1,80"));
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("1,80"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("1,80"));
    TypeAndLeave(f.Text2[2], QStringLiteral("9999"));
    TypeAndLeave(f.Text2[3], QStringLiteral("999"));
    EXPECT_EQ(f.Label3[2]->Caption(), QStringLiteral("9.989.001"));

    // Grid power cells that are no number count nothing.
    f.G1[0]->SetTextMatrix(3, 7, QStringLiteral("abc"));
    f.G1[0]->SetTextMatrix(5, 7, QStringLiteral("12,5"));
    f.G1_AfterEdit(0, 5, 7);
    EXPECT_EQ(f.Label8[0]->Caption(), QStringLiteral("12,50"));
    // The sum of one cell shows what the cell shows.
    f.G1[1]->SetTextMatrix(2, 7, QStringLiteral("1,255"));
    f.G1_AfterEdit(1, 2, 7);
    EXPECT_EQ(f.G1[1]->TextMatrix(2, 7), QStringLiteral("1,26"));
    EXPECT_EQ(f.Label8[1]->Caption(), QStringLiteral("1,26"));

    // The installed power: a full stop or letter enters a comma; leaving it
    // formats it and shows tab 1.
    f.SSTab1->SetTab(0);
    f.Text1[12]->SetText(QString());
    TypeAndLeave(f.Text1[12], QStringLiteral("12.5a"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("12,5,"));
    EXPECT_EQ(f.SSTab1->Tab(), 1);
    f.SSTab1->SetTab(0);
    f.Text1[12]->SetText(QString());
    TypeAndLeave(f.Text1[12], QStringLiteral("1234,5"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f.SSTab1->Tab(), 1);
}

TEST_F(DeclarationGridTest, APowerBeyondSinglePrecisionCountsNothingAndTheFormGoesOn)
{
    // Such a number comes from a paste (Ctrl+V passes no key filter) or a
    // damaged job file; reckoning the sums must not stop the form.
    PR_Dhlvsh& f = Open();
    struct Case {
        const char* cell;
        const char* devices;
    };
    for (const Case& c : {Case{"1e39", "2,50"}, Case{"-1e39", "2,50"}, Case{"3,5e38", "2,50"}}) {
        f.G1[0]->SetTextMatrix(1, 7, QString::fromLatin1(c.cell));
        f.G1[0]->SetTextMatrix(2, 7, QStringLiteral("2,50"));
        f.G1[1]->SetTextMatrix(1, 7, QString::fromLatin1(c.cell));
        EXPECT_NO_THROW(f.G1_AfterEdit(0, 2, 7)) << c.cell;
        EXPECT_EQ(f.Label8[0]->Caption(), QString::fromLatin1(c.devices)) << c.cell;
    }
    // A cell that would carry the sum past single precision adds nothing.
    f.G1[1]->SetTextMatrix(1, 7, QStringLiteral("3e38"));
    f.G1[1]->SetTextMatrix(2, 7, QStringLiteral("3e38"));
    EXPECT_NO_THROW(f.G1_AfterEdit(1, 2, 7));
    EXPECT_EQ(f.Label8[1]->Caption(), InstallerDeclaration::Kilowatts(3e38f));
}

TEST_F(DeclarationGridTest, ALoadedRowShowsItsStoredTotals)
{
    JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (FvtistikaAplaShmeia, TimhFvtistikaAplaShmeia, Synolo, "
                                  "Synolo_Syskeyvn, Synolikh_isxys, Egkatesthmenh_isxys) "
                                  "values ('1', '1500', '7,00', '3,00', '99,00', '5')"));
    PR_Dhlvsh& f = Open();
    EXPECT_EQ(f.Text2[0]->Text(), QStringLiteral("1"));
    EXPECT_EQ(f.Label3[0]->Caption(), QStringLiteral("1.500"));
    EXPECT_EQ(f.Label3[6]->Caption(), QStringLiteral("7,00"));
    EXPECT_EQ(f.Label8[0]->Caption(), QStringLiteral("3,00"));
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("99,00"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("99,00"));
    EXPECT_FALSE(f.DataChanged);
}

// Every new reckoning of the total puts it into the installed power again,
// over a value typed there, also when the total itself stays the same.
TEST_F(DeclarationGridTest, EachReckoningOfTheTotalShowsItAsTheInstalledPower)
{
    PR_Dhlvsh& f = Open();
    TypeAndLeave(f.Text2[0], QStringLiteral("12"));
    ASSERT_EQ(f.Text3[0]->Text(), QStringLiteral("1,20"));
    f.SSTab1->SetTab(0);
    TypeAndLeave(f.Text1[12], QStringLiteral("5"));
    ASSERT_EQ(f.Text1[12]->Text(), QStringLiteral("5,00"));
    TypeAndLeave(f.Text2[1], QStringLiteral("0"));
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("1,20"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("1,20"));

    f.SSTab1->SetTab(0);
    TypeAndLeave(f.Text1[12], QStringLiteral("7"));
    ASSERT_EQ(f.Text1[12]->Text(), QStringLiteral("7,00"));
    f.G1[0]->SetTextMatrix(3, 4, QStringLiteral("ΤΥΠΟΣ"));
    f.G1_AfterEdit(0, 3, 4);
    EXPECT_EQ(f.Text3[0]->Text(), QStringLiteral("1,20"));
    EXPECT_EQ(f.Text1[12]->Text(), QStringLiteral("1,20"));
}

// The installed power on tab 0 always opens as the stored total of section
// Δ, also when that total is the same text the box for it already held.
TEST_F(DeclarationGridTest, TheInstalledPowerOpensAsTheStoredTotal)
{
    struct Case {
        const char* total;
        const char* installed;
    };
    const Case cases[] = {{"", "0"}, {"", "5"}, {"1,80", "1,80"}, {"2,50", "7"}};
    for (const Case& c : cases) {
        JobDb->Execute(QStringLiteral("delete from Ypeyuhnh_dhlvsh"));
        JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Synolikh_isxys, Egkatesthmenh_isxys) values (?, ?)"),
                       0, {rt::Variant(QString::fromUtf8(c.total)), rt::Variant(QString::fromUtf8(c.installed))});
        PR_Dhlvsh& f = Open();
        EXPECT_EQ(f.Text3[0]->Text(), QString::fromUtf8(c.total)) << c.total << " " << c.installed;
        EXPECT_EQ(f.Text1[12]->Text(), QString::fromUtf8(c.total)) << c.total << " " << c.installed;
        EXPECT_FALSE(f.DataChanged);
    }
}

TEST(DeclarationSums, SectionBFromTheCounts)
{
    const std::array<QString, 8> counts = {QStringLiteral("12"), QStringLiteral(""), QStringLiteral("2"),
                                           QStringLiteral("600"), QStringLiteral("abc"), QStringLiteral("5"),
                                           QStringLiteral("3"), QStringLiteral("1")};
    const auto r = InstallerDeclaration::SectionB(counts);
    EXPECT_EQ(r, (std::array<QString, 7>{QStringLiteral("1.200"), QStringLiteral("0"), QStringLiteral("1.200"),
                                         QStringLiteral("0"), QStringLiteral("600"), QStringLiteral("100"),
                                         QStringLiteral("3,10")}));
    EXPECT_EQ(InstallerDeclaration::TotalPower(QStringLiteral("1,80"), QStringLiteral("abc"), QStringLiteral("1.000,5")),
              QStringLiteral("1.002,30"));
    EXPECT_EQ(InstallerDeclaration::JobStem(QStringLiteral("050324102012.mdb.bak")), QStringLiteral("050324102012"));
}

// A single-precision sum shows as its own seven digits do: 505 W are 0,505
// kW, which rounds up to 0,51 although the Single holds 0,50499999...
TEST(DeclarationSums, SingleSumsRoundAsTheirDigitsRead)
{
    struct Case {
        const char* count;
        const char* power;
        const char* kilowatts;
    };
    const Case cases[] = {{"1", "505", "0,51"}, {"1", "515", "0,52"}, {"3", "335", "1,01"}, {"2", "600", "1,20"}};
    for (const Case& c : cases) {
        const std::array<QString, 8> counts = {QString(), QString(), QString::fromLatin1(c.count),
                                               QString::fromLatin1(c.power), QString(), QString(), QString(), QString()};
        EXPECT_EQ(InstallerDeclaration::SectionB(counts)[6], QString::fromLatin1(c.kilowatts)) << c.count << " x " << c.power;
    }
}

} // namespace
