#pragma once
// The cash book's database work, beside the windows that call it (fr_Tameio
// and the cash reports): the movements of a day, the writes of a movement,
// and the statements of the reports. No widgets here. Writes that meet a
// lock are tried again (LockRetry); any failure is thrown as the engine's
// error, the row left as it was.
#include "platform/dao/Dao.h"
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace CashBook {

// A movement as the cash book's entry gives it.
struct Movement {
    QDate day;
    int32_t client = 0;
    QString clientName;                    // stored whole (to the field's width)
    int32_t job = -1;                      // -1: no job
    QString jobTitle;                      // stored cut to 25 characters
    float income = 0;
    float expense = 0;
    bool cheque = false;
    QDate due;                             // used only for a cheque
    QString memo;                          // stored trimmed
};

// The movements of a day (a dynaset), by key.
dao::RecordsetPtr MovementsOfDay(dao::Database& db, const QDate& day);
// The file name of the job's database; empty when there is no such job.
QString JobFileName(dao::Database& db, int32_t job);
void InsertMovement(dao::Database& db, const Movement& m);
// Rewrites the movement with that key (error 3021 when it is gone).
void ChangeMovement(dao::Database& db, int32_t key, const Movement& m);
void DeleteMovement(dao::Database& db, int32_t key);

// --- the reports' statements (snapshots); both ends of a date range count ---

// A client's movements from `from` to `to` of the jobs given (all when none
// is), by job name and date.
dao::RecordsetPtr JobCardRows(dao::Database& db, int32_t client, const std::vector<int32_t>& jobs,
                              const QDate& from, const QDate& to);
// The cheques of every client due from `from` to `to`, by due date and
// client name.
dao::RecordsetPtr ChequeRows(dao::Database& db, const QDate& from, const QDate& to);
// A client's income and expense per job (Ergo, esoda, ejoda,
// onoma_arxeioy) of the jobs given (all when none is), one row per job under
// the title of its latest movement, by that title and the file.
dao::RecordsetPtr StatementRows(dao::Database& db, int32_t client, const std::vector<int32_t>& jobs);
// The client's income and expense of movements of no job of the client
// book; false when there are none.
bool UnlinkedSums(dao::Database& db, int32_t client, double& income, double& expense);

// What report 4 reads of a job's identity; empty values are 0.
struct JobValues {
    double offer = 0;                      // synolotavloras
    double budget = 0;                     // synolotavloras_proyp
    double profit = 0;                     // Ergolabiko_Kerdos
    double withProfit = 0;                 // synolo_me_ergolabiko_kerdos
    double budgetWithProfit = 0;           // synolo_me_ergolabiko_kerdos_proyp
};
// Reads them from the job database of that file name in the program
// folder. Error 3044 for a name that is not a plain file name; the engine's
// error when the database cannot be opened or read.
JobValues ReadJobValues(const QString& fileName);

} // namespace CashBook
