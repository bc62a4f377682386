#pragma once
// The client book (pr_pelath.mdb, and the backup template bk_pelaths.mdb
// with the same tables): its tables as data, a fresh file at the current
// version, and the upgrade steps.
#include "quotation/db/SchemaDef.h"

namespace ClientSchema {

constexpr int CurrentVersion = 6;

const std::vector<schema::Table>& Tables();

// Makes every table of the current version in an empty database; the only
// row is taytothta's version row.
void CreateCurrent(dao::Database& db);

// taytothta.Taytothta; a file without the row, or with a version outside
// 1..6, gives a clear error naming the file.
int ReadVersion(dao::Database& db, const QString& file = QStringLiteral("pr_pelath.mdb"));

// The step that starts at `from`; returns the version it reaches
// (3 -> 5: there is no step of version 4's own for files at 3).
int RunStep(dao::Database& db, int from);

// A job's title as the cash book (Oikonomika.Ergo) holds it: the first 25
// characters, as the cash form has always stored it. Every writer stores
// this text, so that the rows of one job carry one title and a report that
// groups by it sees one job.
constexpr int CashJobTitleLength = 25;
QString CashJobTitle(const QString& title);

// Brings the open client book (or a copy of the backup template, `file`
// names it in the messages) to the current version, each step in a
// transaction of its own.
void Upgrade(dao::Database& db, const QString& file = QStringLiteral("pr_pelath.mdb"));

} // namespace ClientSchema
