#pragma once
// A small client book for the personnel windows: two clients (ΑΛΦΑ with two
// jobs, ΒΗΤΑ with none), three employees with their rates, and helpers that
// add charges and read them back.
#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/documents/AntigrafhErgoy.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <vector>
#include "tests/support/InstalledProgram.h"

namespace testsupport {

class PersonnelTest : public InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
        alpha = AddClient(QStringLiteral("ΑΛΦΑ"));
        beta = AddClient(QStringLiteral("ΒΗΤΑ"));
        jobFiles[0] = AddJob(alpha, QStringLiteral("Κατοικία"));
        jobFiles[1] = AddJob(alpha, QStringLiteral("Κατάστημα"));
        jobs[0] = JobKey(jobFiles[0]);
        jobs[1] = JobKey(jobFiles[1]);
        papadopoulos = AddEmployee(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος"), {10, 45.5f, 250, 900});
        alexiou = AddEmployee(QStringLiteral("Αλεξίου"), QStringLiteral("Γιώργος"), {12, 50, 300, 1000});
        rt::SetClockForTests(QDateTime(Today(), QTime(10, 20, 30)));
    }

    static QDate Today() { return QDate(2026, 3, 5); }
    static rt::Variant Day(const QDate& d) { return rt::Variant(QDateTime(d, QTime(0, 0))); }

    int32_t Scalar(const QString& sql, const std::vector<rt::Variant>& params = {})
    {
        auto rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        const int32_t v = rs->IsEOF() || (*rs)[0].isNull() ? -1 : (*rs)[0].toLong();
        rs->Close();
        return v;
    }
    int32_t AddClient(const QString& name)
    {
        // A client has a person responsible and a tax number; one of its own.
        const QString afm = QString::number(Scalar(QStringLiteral("select count(*) from pelatologio")) + 1);
        ClientBookDb->Execute(QStringLiteral("insert into pelatologio (epvnimia, ypeyuhnos, afm) values (?, ?, ?)"),
                              dao::dbFailOnError, {rt::Variant(name), rt::Variant(name), rt::Variant(afm)});
        return Scalar(QStringLiteral("select max(aa) from pelatologio"));
    }
    QString AddJob(int32_t client, const QString& title)
    {
        rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(9, ++minute, 0)));
        const QString file = AntigrafhErgoy::MakeNewJob(*ClientBookDb, client, QStringLiteral("x"));
        auto db = dao::OpenDatabase(dir.filePath(file));
        db->Execute(QStringLiteral("update taytothta set ergo = ?"), dao::dbFailOnError, {rt::Variant(title)});
        db->Close();
        return file;
    }
    int32_t JobKey(const QString& file)
    {
        return Scalar(QStringLiteral("select aa from tavlores where onoma_arxeioy=?"), {rt::Variant(file)});
    }
    int32_t AddEmployee(const QString& surname, const QString& name, std::vector<float> rates)
    {
        ClientBookDb->Execute(
            QStringLiteral("insert into ypallhlos (Epvnymo, Onoma, PosoYperoria, PosoMerokamato, PosoBdomadiatiko, "
                           "PosoMiniatiko, Pedio_monadikothtas) values (?, ?, ?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {rt::Variant(surname), rt::Variant(name), rt::Variant(rates[0]), rt::Variant(rates[1]),
             rt::Variant(rates[2]), rt::Variant(rates[3]), rt::Variant(QStringLiteral("m") + surname.left(5))});
        return Scalar(QStringLiteral("select max(aa) from ypallhlos"));
    }
    // A charge of an employee of ΑΛΦΑ's first job; returns its key.
    int32_t AddCharge(const QDate& day, int32_t employee, const QString& name, int kind, float quantity, float rate,
                      bool settled = false, const QDate& settledOn = QDate(1980, 1, 1))
    {
        ClientBookDb->Execute(
            QStringLiteral("insert into XrevshYpallhloy (Hmeromhia, aa_logistirio, AA_Peleath, OnomaPelath, AA_ergo, "
                           "Ergo, aa_ypallhlos, Ypallhlos, Eidos_ergasias, Posothta_ergasias, Poso, Synolo, "
                           "Exei_ejoflhuei, Hmeromhnia_Ejoflhshs) values (?, 0, ?, 'ΑΛΦΑ', ?, 'Κατοικία', ?, ?, ?, "
                           "?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {Day(day), rt::Variant(alpha), rt::Variant(jobs[0]), rt::Variant(employee), rt::Variant(name),
             rt::Variant(int16_t(kind)), rt::Variant(quantity), rt::Variant(rate), rt::Variant(quantity * rate),
             rt::Variant(settled), Day(settledOn)});
        return Scalar(QStringLiteral("select max(aa) from XrevshYpallhloy"));
    }
    // Writes values into the client book that the program itself never
    // stores (text in a number or date field), as a damaged or foreign-made
    // file holds them: the field checks of the file's own triggers are let
    // through.
    void Damage(const char* sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("pr_pelath.mdb")).toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        auto asGiven = [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); };
        sqlite3_create_function(raw, "jet_value", 4, SQLITE_UTF8, nullptr, asGiven, nullptr, nullptr);
        // The file's indexes name the program's collation; a column renamed
        // or dropped has them read again, in any order.
        auto anyOrder = [](void*, int n1, const void* a, int n2, const void* b) {
            const int c = memcmp(a, b, size_t(std::min(n1, n2)));
            return c != 0 ? c : n1 - n2;
        };
        sqlite3_create_collation(raw, "JETNOCASE", SQLITE_UTF8, nullptr, anyOrder);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    // A field of a stored charge, as text (dates "dd/mm/yyyy").
    QString ChargeField(int32_t key, const char* field) { return FieldText("XrevshYpallhloy", key, field); }
    // A field of the table's row with the key, as text (dates "dd/mm/yyyy").
    QString FieldText(const char* table, int32_t key, const char* field)
    {
        auto rs = ClientBookDb->OpenRecordset(
            QStringLiteral("select %1 from %2 where aa=?").arg(QLatin1String(field), QLatin1String(table)),
            dao::dbOpenSnapshot, {rt::Variant(key)});
        QString out = QStringLiteral("<none>");
        if (!rs->IsEOF()) {
            const rt::Variant v = (*rs)[0];
            out = v.type() == rt::Variant::Type::Date ? rt::Format(v, QStringLiteral("dd/mm/yyyy")) : v.toText();
        }
        rs->Close();
        return out;
    }
    // The balloons shown so far: their texts and where they pointed.
    std::vector<forms::Prompt> Balloons() const
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Balloon)
                out.push_back(p);
        return out;
    }
    // Where a balloon beside the control points (pixels).
    static QPointF At(QWidget* form, QWidget* control, QWidget* container)
    {
        return QPointF((forms::TwipsLeft(form) + forms::TwipsLeft(container) + forms::TwipsLeft(control) + 500.0) / 15,
                       (forms::TwipsTop(form) + forms::TwipsTop(container) + forms::TwipsTop(control) + 600.0) / 15);
    }
    // Types into a box and leaves it with Tab, as the user does.
    static void TypeAndLeave(QWidget* box, const QString& keys)
    {
        box->setFocus();
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    int32_t alpha = 0, beta = 0;
    QString jobFiles[2];
    int32_t jobs[2] = {0, 0};
    int32_t papadopoulos = 0, alexiou = 0;
    int minute = 0;
};

} // namespace testsupport
