#pragma once
// Shared set-up of the database tests: a temporary program folder, a
// registry file of its own, a fixed clock, and dumps that compare whole
// databases.
#include "platform/dao/Dao.h"
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString& name) const;

    QTemporaryDir dir;
};

// "name CODE" per field, CODE: T<n> text, M memo, B bit, Y byte, I 16-bit,
// L long, C counter, S single, D double, DT date.
QString FieldCodes(dao::Database& db, const QString& table);
// Tables (sorted), their fields, indexes and every row.
QString Dump(dao::Database& db);
QString DumpFile(const QString& path);
// Rows of one table, one line a row.
QString Rows(dao::Database& db, const QString& sql);
QByteArray FileBytes(const QString& path);
long Count(dao::Database& db, const QString& table);

// Runs `f`, which must throw; its error (a test failure and number 0 when
// nothing was thrown).
rt::Error ErrorOf(const std::function<void()>& f);
// Writes the bytes as a file (a damaged or foreign file for the refusals).
void WriteFile(const QString& path, const QByteArray& bytes);

// A job database as the oldest release made it, and a version-1 client book.
// Without content the job database holds only what a fresh one holds: the
// identity row with zero totals and an empty installer row.
void MakeJobVersion1(const QString& path, bool withContent = true);
void MakeClientVersion1(const QString& path);
// Runs the job steps one by one up to `version` (for test set-ups).
void StepJobTo(const QString& path, int version);

// A value of each kind for a field, made from a seed: Greek text cut to
// the field's width, the empty text, long texts, whole numbers, reals,
// flags and dates; every third value is Null unless the field needs one.
rt::Variant SampleValue(const dao::FieldDef& f, int seed, bool needsValue = false);
// Gives the table two rows of sample values in every field but counters
// and the schema version (the one-row `taytothta` has its row changed
// instead); returns the fields filled.
std::vector<dao::FieldDef> FillEveryField(dao::Database& db, const QString& table, int& seed);
// Every row of the table, those fields only, one line a row, sorted.
QString RowsOf(dao::Database& db, const QString& table, const std::vector<dao::FieldDef>& fields);
