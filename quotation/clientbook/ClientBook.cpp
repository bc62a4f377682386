#include "quotation/clientbook/ClientBook.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ClientBackup.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/JobFiles.h"

namespace ClientBook {

namespace {

long Count(dao::Database& db, const QString& sql, const rt::Variant& key)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, {key});
    const long n = rs->IsEOF() ? 0 : (*rs)[0].toLong();
    rs->Close();
    return n;
}

// The title and flag of a job from its own database. The caller keeps the
// cells empty when the database cannot be read.
void ReadJobDatabase(JobLine& line)
{
    auto job = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), line.file));
    auto t = job->OpenRecordset(QStringLiteral("select ergo,exei_ginei_epimetrhsh from taytothta"),
                                dao::dbOpenSnapshot);
    if (!t->IsEOF()) {
        line.title = t->Fields(0).Value().toText();
        const rt::Variant flag = t->Fields(1).Value();
        if (!flag.isNull() && !flag.isEmpty())
            line.measured = flag.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    t->Close();
    job->Close();
}

} // namespace

long CashRowsOfClient(dao::Database& db, int32_t client)
{
    return Count(db, QStringLiteral("select count(*) from Oikonomika where aa_pelath=?"), client);
}

long ChargesOfClient(dao::Database& db, int32_t client)
{
    return Count(db, QStringLiteral("select count(*) from XrevshYpallhloy where AA_Peleath=?"), client);
}

long JobsOfClient(dao::Database& db, int32_t client)
{
    return Count(db, QStringLiteral("select count(*) from Tavlores where aa_pelath=?"), client);
}

long CashRowsOfJob(dao::Database& db, int32_t job)
{
    return Count(db, QStringLiteral("select count(*) from Oikonomika where AA_ergo=?"), job);
}

long ChargesOfJob(dao::Database& db, int32_t job)
{
    return Count(db, QStringLiteral("select count(*) from XrevshYpallhloy where AA_ergo=?"), job);
}

ClientKeptBy WhatKeepsClient(dao::Database& db, int32_t client)
{
    const long cash = CashRowsOfClient(db, client);
    if (cash >= 2)
        return ClientKeptBy::CashBook;
    if (ChargesOfClient(db, client) > 0)
        return ClientKeptBy::Charges;
    // A client goes only without jobs, so that no job row, job file or cash
    // row is left pointing at a client who is gone.
    if (JobsOfClient(db, client) > 0)
        return ClientKeptBy::Jobs;
    return cash > 0 ? ClientKeptBy::CashBook : ClientKeptBy::Nothing;
}

JobKeptBy WhatKeepsJob(dao::Database& db, int32_t job)
{
    if (ChargesOfJob(db, job) > 0)
        return JobKeptBy::Charges;
    // Every job has its own first cash row; any further row is a movement.
    if (CashRowsOfJob(db, job) >= 2)
        return JobKeptBy::CashBook;
    return JobKeptBy::Nothing;
}

std::vector<JobLine> ListJobs(dao::Database& db, int32_t client)
{
    std::vector<JobLine> lines;
    {
        auto jobs = db.OpenRecordset(QStringLiteral("select * from tavlores where aa_pelath=? order by aa"),
                                     dao::dbOpenSnapshot, {rt::Variant(client)});
        for (; !jobs->IsEOF(); jobs->MoveNext()) {
            JobLine line;
            line.key = (*jobs)[0].toLong();
            line.file = (*jobs)[2].toText();
            lines.push_back(std::move(line));
        }
        jobs->Close();
    }
    for (JobLine& line : lines) {
        if (!JobFiles::IsPlainFileName(line.file))
            continue;
        try {
            ReadJobDatabase(line);
        } catch (const rt::Error&) {
            // A job whose database is missing, locked or damaged is still
            // listed, so that it can be deleted; its title and flag stay empty.
            line.title.clear();
            line.measured.clear();
        }
    }
    return lines;
}

std::vector<JobTitle> JobTitles(dao::Database& db, int32_t client)
{
    std::vector<JobTitle> jobs;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select aa,onoma_arxeioy from tavlores where aa_pelath=?"),
                                   dao::dbOpenSnapshot, {rt::Variant(client)});
        for (; !rs->IsEOF(); rs->MoveNext())
            jobs.push_back({(*rs)[0].toLong(), (*rs)[1].toText(), QString()});
        rs->Close();
    }
    std::vector<JobTitle> listed;
    for (JobTitle& job : jobs) {
        if (!JobFiles::IsPlainFileName(job.file))
            continue;
        try {
            auto jobDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), job.file), false, true);
            auto t = jobDb->OpenRecordset(QStringLiteral("select ergo  from taytothta"), dao::dbOpenSnapshot);
            if (t->IsEOF())
                continue;
            const rt::Variant title = (*t)[0];
            job.title = title.isNull() ? job.file : title.toText();
            t->Close();
            jobDb->Close();
        } catch (const rt::Error&) {
            // Missing, locked by another program for good, or not a job
            // database: nothing of it can be shown or changed here.
            continue;
        }
        listed.push_back(std::move(job));
    }
    return listed;
}

void StoreClient(dao::Recordset& rs, const QStringList& fields)
{
    try {
        for (int i = 0; i < 9; ++i)
            rs.Fields(i + 1) = rt::Trim(i < fields.size() ? fields[i] : QString());
        LockRetry::Run([&rs] { rs.Update(); });
    } catch (const rt::Error&) {
        // The row that could not be stored is dropped, not kept half-made.
        rs.DropPending();
        throw;
    }
}

void EditClient(dao::Recordset& rs)
{
    LockRetry::Run([&rs] { rs.Edit(); });
}

void DeleteClient(dao::Recordset& rs)
{
    LockRetry::Run([&rs] { rs.Delete(); });
}

void DeleteJob(dao::Database& db, int32_t job, const QString& file)
{
    // Rows already missing are no failure: the statements then delete nothing.
    bool namedElsewhere = false;
    LockRetry::Run([&db, job, &file, &namedElsewhere] {
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("delete from tavlores where aa=?"), dao::dbFailOnError, {rt::Variant(job)});
        db.Execute(QStringLiteral("delete from oikonomika where aa_ergo=?"), dao::dbFailOnError, {rt::Variant(job)});
        // A database that another job still names is that job's too.
        namedElsewhere =
            Count(db, QStringLiteral("select count(*) from tavlores where onoma_arxeioy=?"), rt::Variant(file)) > 0;
        tx.Commit();
    });
    // The file goes also when it is read-only; one that is already gone
    // leaves nothing to do. Only a job database goes with its job: a row
    // that names another file of the program folder (the client book, the
    // price list, the users) leaves that file in place.
    if (ClientBackup::IsJobFileName(file) && !namedElsewhere)
        win32::DeleteFile(JobFiles::PathOf(win32::AppPath(), file));
}

} // namespace ClientBook
