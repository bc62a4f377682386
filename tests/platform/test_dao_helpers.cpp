// The helpers every caller of the database layer shares: the transaction
// guard, a Close that cannot throw, and finding a row by a field's value.
#include "platform/dao/Dao.h"
#include "tests/platform/DaoErrorOf.h"
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <stdexcept>
#include <type_traits>

using dao::DatabasePtr;
using rt::Variant;

namespace {

class DaoHelpers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DatabasePtr db;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dao::CreateDatabase(dir.filePath("job.mdb"));
        db->Execute("CREATE TABLE t (aa COUNTER, onoma TEXT(20), poso DOUBLE)");
    }
    long count() { return db->OpenRecordset("SELECT count(*) FROM t", dao::dbOpenSnapshot)->Fields(0).Value().toLong(); }
};

TEST_F(DaoHelpers, TransactionGuardCommitsOnlyWhenTold)
{
    {
        dao::Transaction tx(*db);
        db->Execute("INSERT INTO t (onoma) VALUES ('kept')");
        tx.Commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->InTransaction());
    // An error on the way out of the scope undoes everything in it.
    EXPECT_THROW(
        {
            dao::Transaction tx(*db);
            db->Execute("INSERT INTO t (onoma) VALUES ('lost')");
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db->InTransaction());
    // Nested guards: the inner one rolled back, the outer one committed.
    {
        dao::Transaction outer(*db);
        db->Execute("INSERT INTO t (onoma) VALUES ('outer')");
        {
            dao::Transaction inner(*db);
            db->Execute("INSERT INTO t (onoma) VALUES ('inner')");
        }
        outer.Commit();
    }
    EXPECT_EQ(count(), 2);
    // Committing twice is the engine's error; a closed database leaves the guard nothing to do.
    dao::Transaction tx(*db);
    tx.Commit();
    EXPECT_EQ(errorOf([&] { tx.Commit(); }), 3034);
    auto tx2 = std::make_unique<dao::Transaction>(*db);
    db->Execute("INSERT INTO t (onoma) VALUES ('pending')");
    db->Close();
    tx2.reset();
    db = dao::OpenDatabase(dir.filePath("job.mdb"));
    EXPECT_EQ(count(), 2);
}

TEST_F(DaoHelpers, TransactionTheEngineUndidOnAFullDiskIsOver)
{
    db->Execute("INSERT INTO t (onoma) VALUES ('kept')");
    // The file may grow by a few pages only: a long write then meets a full
    // disk, on which the engine undoes the whole transaction itself.
    struct sigaction ignore{}, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, was{};
    getrlimit(RLIMIT_FSIZE, &was);
    limit = was;
    limit.rlim_cur = rlim_t(QFileInfo(dir.filePath("job.mdb")).size() + 8192);
    setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    try {
        dao::Transaction tx(*db);
        db->Execute("INSERT INTO t (onoma) VALUES ('lost')");
        for (int i = 0; i < 200; ++i)
            db->Execute("INSERT INTO t (onoma, poso) VALUES (?, ?)", 0, {Variant(QString(20, QChar(u'Ω'))), Variant(i)});
        tx.Commit();
    } catch (const rt::Error& e) {
        error = e.Number();
    }
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(error, 3043);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(), 1);
    // The next transaction is one of its own again, undone whole.
    {
        dao::Transaction tx(*db);
        EXPECT_TRUE(db->InTransaction());
        db->Execute("INSERT INTO t (onoma) VALUES ('undone')");
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(), 1);
}

TEST_F(DaoHelpers, CloseNeverThrows)
{
    static_assert(noexcept(std::declval<dao::Database&>().Close()));
    static_assert(noexcept(std::declval<dao::Recordset&>().Close()));
    auto rs = db->OpenRecordset("t");
    rs->AddNew();
    rs->Fields("onoma") = Variant("never saved");
    rs->Close();
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), 3420);
    db->BeginTrans();
    db->Execute("INSERT INTO t (onoma) VALUES ('rolled back')");
    db->Close();
    db->Close();
    EXPECT_EQ(errorOf([&] { db->Execute("DELETE FROM t"); }), 3420);
    db = dao::OpenDatabase(dir.filePath("job.mdb"));
    EXPECT_EQ(count(), 0);
}

TEST_F(DaoHelpers, FindByFieldAndValue)
{
    const char* names[] = {"Παπάς", "O'Brien", "x = 1 OR 1", "ΠΑΠΆΣ"};
    for (const char* n : names)
        db->Execute("INSERT INTO t (onoma, poso) VALUES (?, 2)", 0, {Variant(n)});
    db->Execute("INSERT INTO t (onoma) VALUES (NULL)");
    auto rs = db->OpenRecordset("SELECT * FROM t ORDER BY aa");
    rs->FindFirst("ONOMA", Variant("παπάς"));   // as the database compares: without regard to case
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ((*rs)["aa"].toLong(), 1);
    rs->FindNext("onoma", Variant("παπάς"));
    EXPECT_EQ((*rs)["aa"].toLong(), 4);
    rs->FindNext("onoma", Variant("παπάς"));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ((*rs)["aa"].toLong(), 4);
    rs->FindPrevious("onoma", "O'Brien");
    EXPECT_EQ((*rs)["aa"].toLong(), 2);
    rs->FindLast("poso", 2);
    EXPECT_EQ((*rs)["aa"].toLong(), 4);
    rs->FindFirst("onoma", Variant::Null());
    EXPECT_EQ((*rs)["aa"].toLong(), 5);
    rs->FindFirst("onoma", "x = 1 OR 1");   // a value, never criteria text
    EXPECT_EQ((*rs)["aa"].toLong(), 3);
    EXPECT_EQ(errorOf([&] { rs->FindFirst("nofield", 1); }), 3265);
    // One value in braces is still the criteria's parameter.
    rs->FindFirst("aa = ?", {Variant(2)});
    EXPECT_EQ((*rs)["onoma"].toText(), "O'Brien");
}

} // namespace
