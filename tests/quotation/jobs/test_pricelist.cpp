// The price list's database work without the forms: the list lines, the
// works kept in step in both tables, and the import of another price list.
#include "quotation/jobs/PriceList.h"
#include "tests/quotation/jobs/PriceListFixture.h"
#include "tests/support/ErrorOf.h"

namespace {

using pricelisttest::MakePriceList;

// Checks the price list's functions directly on database files, without a form. Works are written
// to ergasies and ergasies_proyp under one key, and the tests compare the two tables after an
// insert, a change and a delete. The import tests copy one list into another and follow it through
// its progress callbacks; a failed import must leave the target file unchanged. The list line and
// the failure texts need no database and are tested without this fixture.
class PriceListFunctionsTest : public pricelisttest::PriceListTest {};

TEST(PriceListLine, FieldsOfSixtyFiveAndTenCharacters)
{
    struct Case {
        rt::Variant description, unit, price;
        QString line;
    };
    const QString seventy = QString(QLatin1Char('x')).repeated(60) + QStringLiteral("yyyyyyyyyy");
    // Σημείο has 6 characters and gets 54 blanks to fill 60. Descriptions are cut at 60, but units
    // and prices are not, so a long one pushes the line wider. A zero price is written as 0,00
    // while a Null one leaves its ten places blank, 77 blanks in all when everything is Null.
    const Case cases[] = {
        {"Σημείο", "τεμ.", 1234.5, QStringLiteral("Σημείο") + rt::Space(54) + QStringLiteral(" τεμ.  ") + "  1.234,50"},
        {seventy, "m", 0.0, QString(QLatin1Char('x')).repeated(60) + QStringLiteral(" m     ") + "      0,00"},
        // A unit over 5 and a price over 10 characters are listed whole.
        {"a", "μέτρα", 12345678.9, QStringLiteral("a") + rt::Space(59) + QStringLiteral(" μέτρα ") + "12.345.678,90"},
        {"b", "τεμάχιο", 1.0, QStringLiteral("b") + rt::Space(59) + QStringLiteral(" τεμάχιο ") + "      1,00"},
        {rt::Variant::Null(), rt::Variant::Null(), rt::Variant::Null(), rt::Space(60 + 1 + 5 + 1 + 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceList::WorkLine(c.description, c.unit, c.price), c.line) << c.line.toStdString();
}

TEST_F(PriceListFunctionsTest, WorksAreWrittenInBothTablesAndTheirUseKeepsThem)
{
    dao::DatabasePtr db = dao::OpenDatabase(Path("tavlora.mdb"));
    // One key serves both tables, which is how the later calls find the twin. The arguments after
    // the database are the category and the subcategory, and the last is the list position stored
    // in Uesh_listas.
    const int32_t aa = PriceList::InsertWork(*db, 1, 2, {QStringLiteral("Νέα 'εργασία'"), "m", 12.5f}, 3);
    const QString both = QStringLiteral("select AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Timh, Uesh_listas "
                                        "from %1 where aa = %2");
    EXPECT_EQ(Rows(*db, both.arg("ergasies").arg(aa)), Rows(*db, both.arg("ergasies_proyp").arg(aa)));
    EXPECT_EQ(Rows(*db, both.arg("ergasies").arg(aa)), "i1|i2|\"Νέα 'εργασία'\"|\"m\"|n12.5|i3");
    // Looked up by subcategory and without regard to capitals; the same name under subcategory 1
    // is not found.
    EXPECT_TRUE(PriceList::WorkExists(*db, 2, QStringLiteral("ΝΈΑ 'ΕΡΓΑΣΊΑ'")));
    EXPECT_FALSE(PriceList::WorkExists(*db, 1, QStringLiteral("Νέα 'εργασία'")));

    // A change leaves each row's discounts and totals to the quotation editor.
    db->Execute(QStringLiteral("update ergasies set Pososto_Ekptvshs = 5, Ajia_Ekptvshs = 6, Synolo = 7"));
    db->Execute(QStringLiteral("update ergasies_proyp set Pososto_Ekptvshs = 8, Ajia_Ekptvshs = 9, Synolo = 10"));
    PriceList::ChangeWork(*db, aa, 4, {QStringLiteral("Άλλη"), "kg", 3}, 0);
    EXPECT_EQ(Rows(*db, QString("select AA_kathgorias, Perigrafh, Monada, Timh, Uesh_listas, Pososto_Ekptvshs, "
                                "Ajia_Ekptvshs, Synolo from ergasies where aa = %1 union all "
                                "select AA_kathgorias, Perigrafh, Monada, Timh, Uesh_listas, Pososto_Ekptvshs, "
                                "Ajia_Ekptvshs, Synolo from ergasies_proyp where aa = %1").arg(aa)),
              "i4|\"Άλλη\"|\"kg\"|n3|i0|n5|n6|n7\ni4|\"Άλλη\"|\"kg\"|n3|i0|n8|n9|n10");

    // Without its budget twin a work is changed and deleted alone; no other
    // budget row is touched.
    const QString budget = Rows(*db, QStringLiteral("select * from ergasies_proyp where aa <> %1 order by aa").arg(aa));
    db->Execute(QStringLiteral("delete from ergasies_proyp where aa = %1").arg(aa));
    // The missing twin is neither an error nor created anew, as the comparison with the kept rows
    // shows at the end.
    PriceList::ChangeWork(*db, aa, 1, {QStringLiteral("Μόνη"), "m", 1}, 9);
    EXPECT_EQ(Rows(*db, QStringLiteral("select Perigrafh, Uesh_listas from ergasies where aa = %1").arg(aa)),
              "\"Μόνη\"|i9");
    PriceList::DeleteWork(*db, aa);
    EXPECT_EQ(Count(*db, QStringLiteral("ergasies where aa = %1").arg(aa)), 0);
    EXPECT_EQ(Rows(*db, QStringLiteral("select * from ergasies_proyp order by aa")), budget);
    db->Close();
}

TEST_F(PriceListFunctionsTest, ImportCopiesEveryCategoryWithNewKeys)
{
    // Rows that repeat a category and subcategory add works to the same pair, and a null work
    // leaves the subcategory empty. The four rows thus make two categories, three subcategories
    // and three works.
    MakePriceList(Path("other.mdb"), rt::Variant("timokatalogos"),
                  {{"ΚΟΥΖΙΝΑ 'Α'", "Ρευματοδότες", "Πρίζα", "τεμ.", 10},
                   {"ΚΟΥΖΙΝΑ 'Α'", "Ρευματοδότες", "Πρίζα", "τεμ.", 20},
                   {"ΚΟΥΖΙΝΑ 'Α'", "Κενή", nullptr},
                   {"ΜΠΑΝΙΟ", "Θερμοσίφωνας", "Γραμμή \"θερμοσίφωνα\"", "m", 7.5f}});
    dao::DatabasePtr target = dao::OpenDatabase(Path("tavlora.mdb"));
    dao::DatabasePtr source = dao::OpenDatabase(Path("other.mdb"), false, true);
    ASSERT_TRUE(PriceList::IsPriceList(*source));
    long started = 0;
    int categories = 0, works = 0;
    // The first callback gets the number of categories before copying, the other two are called
    // once for each category and each work.
    PriceList::ImportProgress progress{[&](long n) { started = n; }, [&] { ++categories; }, [&] { ++works; }};
    // Returns the new key of the last category copied, which the categories form then makes
    // current.
    const int32_t last = PriceList::ImportPriceList(*target, *source, progress);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(categories, 2);
    EXPECT_EQ(works, 3);
    EXPECT_EQ(Rows(*target, "select aa from kathgories where perigrafh = 'ΜΠΑΝΙΟ'"), QStringLiteral("i%1").arg(last));
    // The categories keep their figures; the subcategories start afresh.
    EXPECT_EQ(Rows(*target, "select perigrafh, Pososto_ekptvshs, AjiaEkptvshs, Synolo, Pososto_Ekptvhshs_proyp, "
                            "AjiaEkptvshs_proyp, Synolo_proyp from kathgories where aa > 2 order by aa"),
              "\"ΚΟΥΖΙΝΑ 'Α'\"|n1|n2|n3|n4|n5|n6\n\"ΜΠΑΝΙΟ\"|n1|n2|n3|n4|n5|n6");
    EXPECT_EQ(Rows(*target, "select k.perigrafh, y.perigrafh, posost_ekptvshs, Poso_ekptvshs, Ajia_ypokathgorias, "
                            "Memo from ypokathgoria y, kathgories k where y.aa_kathgorias = k.aa and k.aa > 2 "
                            "order by y.aa"),
              "\"ΚΟΥΖΙΝΑ 'Α'\"|\"Ρευματοδότες\"|n0|n0|n0|\" \"\n"
              "\"ΚΟΥΖΙΝΑ 'Α'\"|\"Κενή\"|n0|n0|n0|\" \"\n"
              "\"ΜΠΑΝΙΟ\"|\"Θερμοσίφωνας\"|n0|n0|n0|\" \"");
    // Two works of one name keep their own prices; each twin is its work.
    const char* copies = "select y.perigrafh, e.Perigrafh, Monada, Timh, Posothta, Pososto_ekptvshs, Ajia_ekptvshs, "
                         "Synolo, Geniko_synolo, einai_epilegmenh, na_emfanizetai, uesh_listas, "
                         "e.AA_kathgorias = y.AA_kathgorias from %1 e, ypokathgoria y "
                         "where e.AA_ypokathgorias = y.aa and e.aa > 3 order by e.aa";
    // The two works named Πρίζα must keep 10 and 20; a copy that found its row again by name would
    // mix them up.
    EXPECT_EQ(Rows(*target, QString(copies).arg("ergasies")),
              "\"Ρευματοδότες\"|\"Πρίζα\"|\"τεμ.\"|n10|n0|n0|n0|n0|n0|b0|b-1|<null>|i1\n"
              "\"Ρευματοδότες\"|\"Πρίζα\"|\"τεμ.\"|n20|n0|n0|n0|n0|n0|b0|b-1|<null>|i1\n"
              "\"Θερμοσίφωνας\"|\"Γραμμή \"θερμοσίφωνα\"\"|\"m\"|n7.5|n0|n0|n0|n0|n0|b0|b-1|<null>|i1");
    // All columns are compared, the key included, so each twin must have received the same new
    // number as its work.
    EXPECT_EQ(Rows(*target, "select * from ergasies where aa > 3 order by aa"),
              Rows(*target, "select * from ergasies_proyp where aa > 3 order by aa"));
    target->Close();
    source->Close();
}

TEST_F(PriceListFunctionsTest, AFailedImportLeavesTheTargetAsItWas)
{
    // The same list twice fails at its first category; a list whose third
    // category the target already has fails after two were copied.
    MakePriceList(Path("twice.mdb"), rt::Variant("timokatalogos"),
                  {{"Α", "α", "w1"}, {"Β", "β", "w2"}, {"ΓΕΙΩΣΗ", "γ", "w3"}, {"Δ", "δ", "w4"}});
    for (int run = 0; run < 2; ++run) {
        // Taken anew in each run, before either database is opened.
        const QString before = DumpFile(Path("tavlora.mdb"));
        dao::DatabasePtr target = dao::OpenDatabase(Path("tavlora.mdb"));
        dao::DatabasePtr source = dao::OpenDatabase(Path(run == 0 ? "tavlora.mdb" : "twice.mdb"), false, true);
        int copied = 0;
        const rt::Error e = ErrorOf([&] {
            // Only the category callback is given. The import has to check the other two before
            // calling them, since calling an empty std::function throws.
            PriceList::ImportPriceList(*target, *source, {{}, [&] { ++copied; }, {}});
        });
        EXPECT_EQ(e.Number(), dao::errDuplicateKey);
        // The callback had already run for Α and Β when ΓΕΙΩΣΗ was refused, so 2 were reported
        // although neither remains in the file.
        EXPECT_EQ(copied, run == 0 ? 0 : 2);
        EXPECT_EQ(PriceList::ImportFailureText(e),
                  QStringLiteral("Tο αρχείο περιέχει κατηγορίες που υπάρχουν ήδη στο τιμοκατάλογο"));
        // Both are closed before the file is dumped again for the comparison.
        target->Close();
        source->Close();
        EXPECT_EQ(DumpFile(Path("tavlora.mdb")), before) << run;
    }
}

TEST(PriceListImportText, ByTheEnginesErrorNumber)
{
    struct Case {
        int number;
        const char* text;
    };
    // The first two numbers share one text. A number without a text of its own, like 3021, gives
    // the general one, which ends with the number and the engine's description, here Όχι.
    const Case cases[] = {
        {3078, "Το αρχείο δεν έχει σωστή δομή"},
        {3265, "Το αρχείο δεν έχει σωστή δομή"},
        {3343, "Δεν αναγνωρίζεται το αρχείο"},
        {3021, "Συνέβει σφάλμα με αριθμό 3021 και περιγραφή Όχι"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceList::ImportFailureText(rt::Error(c.number, QStringLiteral("Όχι"))), QString::fromUtf8(c.text));
}

} // namespace
