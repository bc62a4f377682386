/*
 * Opens, fills and closes one row of a book's table inside LockRetry, so a retry repeats the whole
 * sequence and may call fill more than once.
 */
#include "quotation/cashbook/BookRecords.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/LockRetry.h"

namespace BookRecords {

void Add(dao::Database& db, const QString& table, const Fill& fill)
{
    LockRetry::Run([&] {
        // The condition is never true, so the set opens empty and no stored rows are read just to
        // add one.
        auto rs = db.OpenRecordset(QStringLiteral("select * from %1 where aa=0 and aa<>0").arg(table),
                                   dao::dbOpenDynaset);
        rs->AddNew();
        // fill must call Update itself, as CashBook's Write does; Close does not save the row.
        fill(*rs);
        rs->Close();
    });
}

void Change(dao::Database& db, const QString& table, int32_t key, const Fill& fill)
{
    LockRetry::Run([&] {
        auto rs = db.OpenRecordset(QStringLiteral("select * from %1 where aa=?").arg(table), dao::dbOpenDynaset,
                                   {key});
        rs->Edit();
        fill(*rs);
        rs->Close();
    });
}

void Remove(dao::Database& db, const QString& table, int32_t key)
{
    LockRetry::Run([&] {
        // A key that matches no row deletes nothing and raises no error, unlike Change.
        db.Execute(QStringLiteral("delete from %1 where aa=?").arg(table), dao::dbFailOnError, {key});
    });
}

rt::Variant DateOf(const QDate& day) { return rt::Variant(QDateTime(day, QTime(0, 0))); }

} // namespace BookRecords
