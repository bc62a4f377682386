/*
 * Builds a job database with known rows for each test and offers helpers to fill and read it.
 * SetUp copies the installed price list under the job's name, makes it the current file and
 * upgrades it, then opens a connection of its own and replaces the contents with the test rows.
 * Work fills either work table through one statement, and Rows turns a query's result into text
 * that a test can compare in one step. The connection in db is shared by all helpers, so they can
 * be used only between SetUp and TearDown.
 */
#pragma once
// A small job for the quotation editor's tests: two categories, four
// subcategories (one whose category is missing), works in both work tables
// with the same keys (one without a budget twin, one with Null quantities).
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "tests/quotation/db/DbTestSupport.h"
#include "tests/support/InstalledProgram.h"
#include <QFile>

class QuotationFixture : public testsupport::InstalledProgramTest {
protected:
    const QString Job = QStringLiteral("050326102012.mdb");

    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("tavlora.mdb")), dir.filePath(Job)));
        // The upgrade takes no argument, so the current file has to name the copy before it is
        // called.
        CurrentFile = Job;
        Procs::UpgradeJobDatabase();
        // The program's own connection is closed before the fixture opens the file for itself.
        JobConnection::Close();
        db = dao::OpenDatabase(dir.filePath(Job));
        // Whatever the copied price list held is removed first, so the fixed keys below cannot
        // clash with it.
        for (const char* t : {"kathgories", "ypokathgoria", "ergasies", "ergasies_proyp", "memoYpokathgorias",
                              "katametrhsh", "katametrhsh_proyp"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)).toUtf8().constData());
        Exec("insert into kathgories (aa, perigrafh) values (1, 'Φωτισμός')");
        Exec("insert into kathgories (aa, perigrafh) values (2, 'Πίνακες')");
        Exec("insert into ypokathgoria (aa, AA_kathgorias, perigrafh) values (5, 1, 'Κουζίνα')");
        Exec("insert into ypokathgoria (aa, AA_kathgorias, perigrafh) values (6, 1, 'Σαλόνι')");
        // Category 99 is in no row, which makes this the orphaned subcategory.
        Exec("insert into ypokathgoria (aa, AA_kathgorias, perigrafh) values (7, 99, 'Ορφανή')");
        Exec("insert into ypokathgoria (aa, AA_kathgorias, perigrafh) values (8, 2, 'Γενικά')");
        const rt::Variant null = rt::Variant::Null();
        for (const char* t : {"ergasies", "ergasies_proyp"}) {
            const bool budget = QByteArray(t) == "ergasies_proyp";
            // The quantity is 3 in ergasies and 5 in ergasies_proyp, so a result shows which table
            // it came from. The places 2, 1 and 3 differ from the key order, so sorting by one or
            // the other can be told apart.
            Work(t, 10, 1, 5, "Φωτιστικό", "τεμ", budget ? 5.0f : 3.0f, 12.5f, 10.0f, false, 2);
            Work(t, 11, 1, 5, "Καλώδιο", "Μετρ", 2.5f, 1234.56f, 12.0f, false, 1);
            Work(t, 12, 1, 5, "Διακόπτης", "μετρ", null, 19.99f, null, false, 3);
            if (!budget) Work(t, 13, 1, 6, "Πρίζα", "τεμ", 4.0f, 7.0f, 0.0f, false, 0);
            Work(t, 20, 2, 8, "Πίνακας", "τεμ", 1.0f, 85.0f, 0.0f, true, 0);
        }
    }
    void TearDown() override
    {
        // SetUp may have returned before the database was opened, and TearDown still runs then.
        if (db) db->Close();
        db.reset();
        InstalledProgramTest::TearDown();
    }

    void Exec(const char* sql, const std::vector<rt::Variant>& params = {})
    {
        db->Execute(QString::fromUtf8(sql), dao::dbFailOnError, params);
    }
    void Work(const char* table, int aa, int category, int sub, const char* text, const char* unit,
              const rt::Variant& quantity, float price, const rt::Variant& percent, bool chosen, int place)
    {
        // The table name is put into the text because a parameter can stand only for a value.
        db->Execute(QStringLiteral("insert into %1 (aa, AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Posothta, "
                                   "Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Geniko_Synolo, Einai_Epilegmenh, "
                                   "Na_emfanizetai, NaEnhmervneiToLogistirio, Uesh_listas) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, true, true, ?)").arg(QLatin1String(table)),
                    dao::dbFailOnError,
                    {aa, category, sub, QString::fromUtf8(text), QString::fromUtf8(unit), quantity, price, percent,
                     chosen, place});
    }
    // The rows as their texts: fields joined by "|", each row ending in a new line.
    QString Rows(const QString& sql)
    {
        // A query without rows gives an empty string.
        QString out;
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).Value().toText();
            out += cells.join(u'|') + u'\n';
        }
        rs->Close();
        return out;
    }

    dao::DatabasePtr db;
};
