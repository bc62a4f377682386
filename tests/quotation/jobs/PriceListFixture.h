#pragma once
// The price-list forms' tests run on small databases: the program folder of
// a fresh installation whose base price list holds only the rows a test
// gives, and job or foreign databases made beside it.
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobSchema.h"
#include "tests/quotation/db/DbTestSupport.h"
#include "tests/support/InstalledProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace pricelisttest {

// One work of a price list, with its category and subcategory (made when
// first named, in the order given).
struct Row {
    const char* category;
    const char* subcategory;
    const char* work;                      // null: the subcategory has no works
    const char* unit = "τεμ.";
    float price = 0;
};

// A database of the current schema whose identity row names `employer`,
// holding the rows. Works get their budget twins; positions stay 0.
inline void MakePriceList(const QString& path, const rt::Variant& employer, const std::vector<Row>& rows)
{
    // Making the schema takes a while: it is made once and copied.
    static QTemporaryDir store;
    static const QString empty = [] {
        const QString p = store.filePath(QStringLiteral("empty.mdb"));
        dao::DatabasePtr db = dao::CreateDatabase(p);
        JobSchema::CreateCurrent(*db);
        db->Close();
        return p;
    }();
    QFile::remove(path);
    if (!QFile::copy(empty, path))
        throw std::runtime_error("cannot copy the empty price list");
    dao::DatabasePtr db = dao::OpenDatabase(path);
    db->Execute(QStringLiteral("update taytothta set ergodoths = ?"), dao::dbFailOnError, {employer});
    auto key = [&](const QString& sql, const std::vector<rt::Variant>& params) {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->IsEOF() ? 0 : (*rs)[0].toLong();
    };
    for (const Row& r : rows) {
        const QString category = QString::fromUtf8(r.category), sub = QString::fromUtf8(r.subcategory);
        int32_t c = key(QStringLiteral("select aa from kathgories where perigrafh = ?"), {category});
        if (!c) {
            db->Execute(QStringLiteral("insert into kathgories (perigrafh, Pososto_ekptvshs, AjiaEkptvshs, Synolo, "
                                       "Pososto_Ekptvhshs_proyp, AjiaEkptvshs_proyp, Synolo_proyp) "
                                       "values (?, 1, 2, 3, 4, 5, 6)"),
                        dao::dbFailOnError, {category});
            c = key(QStringLiteral("select max(aa) from kathgories"), {});
        }
        int32_t s = key(QStringLiteral("select aa from ypokathgoria where perigrafh = ? and aa_kathgorias = ?"),
                        {sub, rt::Variant(c)});
        if (!s) {
            db->Execute(QStringLiteral("insert into ypokathgoria (aa_kathgorias, perigrafh) values (?, ?)"),
                        dao::dbFailOnError, {rt::Variant(c), sub});
            s = key(QStringLiteral("select max(aa) from ypokathgoria"), {});
        }
        if (!r.work)
            continue;
        db->Execute(QStringLiteral("insert into ergasies (AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, "
                                   "Posothta, Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Geniko_Synolo, "
                                   "Einai_Epilegmenh, Na_emfanizetai, Uesh_listas) "
                                   "values (?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, -1, 0)"),
                    dao::dbFailOnError,
                    {rt::Variant(c), rt::Variant(s), QString::fromUtf8(r.work), QString::fromUtf8(r.unit), r.price});
    }
    db->Execute(QStringLiteral("insert into ergasies_proyp select * from ergasies"), dao::dbFailOnError);
    db->Close();
}

// The small base price list most tests start from.
inline std::vector<Row> SmallList()
{
    return {{"ΦΩΤΙΣΜΟΣ", "Φωτιστικά", "Σημείο φωτισμού", "τεμ.", 25},
            {"ΦΩΤΙΣΜΟΣ", "Φωτιστικά", "Σημείο 'Α' με \"διπλό\"", "τεμ.", 1234.5f},
            {"ΦΩΤΙΣΜΟΣ", "Ανιχνευτές", nullptr},
            {"ΓΕΙΩΣΗ", "Ηλεκτρόδια", "Ηλεκτρόδιο γείωσης", "τεμ.", 40}};
}

class PriceListTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        MakePriceList(Path("tavlora.mdb"), rt::Variant("timokatalogos"), SmallList());
        CurrentFile = QStringLiteral("tavlora.mdb");
        JobDb = dao::OpenDatabase(Path("tavlora.mdb"));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The rows a query gives on a file of the folder (see Rows).
    QString Query(const char* file, const char* sql) const
    {
        dao::DatabasePtr db = dao::OpenDatabase(Path(file));
        const QString out = Rows(*db, QString::fromUtf8(sql));
        db->Close();
        return out;
    }
    static std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind)
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
    // The texts of the information balloons (not the questions) shown
    // since the log was cleared.
    static QStringList Balloons()
    {
        QStringList out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon))
            if (p.style == 64)
                out << p.text;
        return out;
    }
};

} // namespace pricelisttest
