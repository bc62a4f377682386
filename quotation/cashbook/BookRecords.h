#pragma once
// The row writes the cash book and the personnel book make alike: a new row,
// a change of the row with a key, the removal of that row, each tried again
// while it meets a lock (LockRetry); any other failure is thrown as the
// engine's error. The table names are the books' own, never outside input.
#include "platform/dao/Dao.h"
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace BookRecords {

using Fill = std::function<void(dao::Recordset&)>;

// Adds a row to the table; `fill` writes its fields before it is saved.
void Add(dao::Database& db, const QString& table, const Fill& fill);
// Rewrites the row with the key (error 3021 when it is gone).
void Change(dao::Database& db, const QString& table, int32_t key, const Fill& fill);
// Deletes the row with the key.
void Remove(dao::Database& db, const QString& table, int32_t key);

// A day as the books store it: the date at midnight.
rt::Variant DateOf(const QDate& day);

} // namespace BookRecords
