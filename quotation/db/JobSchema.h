#pragma once
// The job database (the base price list and every job): its tables as
// data, the default rows the forms expect, a fresh database at the current
// version, and the upgrade steps one by one.
#include "quotation/db/SchemaDef.h"

namespace JobSchema {

constexpr int CurrentVersion = 26;

// Every table of the job database, in the order the versions create them.
const std::vector<schema::Table>& Tables();

// Makes every table of the current version in an empty database, with the
// identity row (aa = 1, current version, VAT 13 / 19), an empty installer
// row and the default rows of the print layout and the official forms.
void CreateCurrent(dao::Database& db);

// The schema version in taytothta.ariumos_ekdoshs. A database without the
// row, or with a version that is not a whole number from 1 up, gives a
// clear error; one above 26 (a later release's) is returned as it is.
int ReadVersion(dao::Database& db, const QString& label);

// Performs the step from version `from` to from + 1 (without a transaction
// of its own; the caller wraps it).
void RunStep(dao::Database& db, int from);

// Brings the database file to the current version, each step in a
// transaction of its own, and returns the two VAT rates (fpa13, fpa19).
// Registry side effects of a step happen only once the step is committed.
void UpgradeFile(const QString& path, float* vatBorder, float* vatOther);

// Inserts the rows a table holds when it is created (none for most).
void InsertDefaultRows(dao::Database& db, const QString& table);

} // namespace JobSchema
