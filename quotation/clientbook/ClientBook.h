#pragma once
// The client book's rules, beside the main window that applies them: what
// keeps a client or a job from being deleted, what a job's file name may be,
// the reading of a client's job list, and the writes of a client's row and
// of a job's deletion. No widgets here: the window's handlers call these and
// tell the user. The book declares no relationships; the program keeps them.
#include "platform/dao/Dao.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ClientBook {

// Rows that point at a client or a job. (A job's file name is checked by
// JobFiles::IsPlainFileName before any file of it is touched.)
long CashRowsOfClient(dao::Database& db, int32_t client);
long ChargesOfClient(dao::Database& db, int32_t client);
long JobsOfClient(dao::Database& db, int32_t client);
long CashRowsOfJob(dao::Database& db, int32_t job);
long ChargesOfJob(dao::Database& db, int32_t job);

// What keeps a client in the book, in the order the window asks: two or more
// cash rows, an employee charge, a job, then any cash row at all.
enum class ClientKeptBy { Nothing, CashBook, Charges, Jobs };
ClientKeptBy WhatKeepsClient(dao::Database& db, int32_t client);

// What keeps a job: an employee charge, or a cash row beside its own first one.
enum class JobKeptBy { Nothing, Charges, CashBook };
JobKeptBy WhatKeepsJob(dao::Database& db, int32_t job);

// One line of a client's job list: the job's key and file name from the
// book, its title and measurement flag ("True", "False" or empty) from the
// job database.
struct JobLine {
    int32_t key = 0;
    QString file;
    QString title;
    QString measured;
};
// The client's jobs in ascending key. A job whose database cannot be opened
// or read keeps its title and flag empty; an error reading the book itself
// is thrown, and no partial list comes back.
std::vector<JobLine> ListJobs(dao::Database& db, int32_t client);

// A job as the lists of a client's jobs show it: its key in the book, its
// file and its title.
struct JobTitle {
    int32_t key = 0;
    QString file;
    QString title;
};
// The client's jobs in the order the book returns them, each titled from its
// own database (taytothta.ergo; the file name when the title is Null). A job
// whose file name is not plain, or whose file is missing or cannot be read,
// is left out. The job databases are only read, never upgraded; an error
// reading the book itself is thrown.
std::vector<JobTitle> JobTitles(dao::Database& db, int32_t client);

// Puts the texts, trimmed, into columns 1 to 9 of the row the recordset
// holds in add or edit mode, and stores it; a lock is tried again
// (LockRetry). On an error the pending row is dropped and the error thrown.
void StoreClient(dao::Recordset& rs, const QStringList& fields);
// Puts the current row into edit mode, trying again on a lock.
void EditClient(dao::Recordset& rs);
// Deletes the current row, trying again on a lock.
void DeleteClient(dao::Recordset& rs);

// Deletes the job's Tavlores row and its cash rows together, all or
// nothing, trying again on a lock; the error is thrown when they stay. Only
// when they are gone does the job's database file go (a file already
// missing is no failure), so that a failed write leaves the job whole.
void DeleteJob(dao::Database& db, int32_t job, const QString& file);

} // namespace ClientBook
