#pragma once
// The databases the program is delivered with, made in the program folder
// on first start: the base price list "tavlora.mdb" (a job database at the
// current version with a starter price list), the client book
// "pr_pelath.mdb" (empty, current version), the backup template
// "bk_pelaths.mdb" (the client-book tables, empty) and the users database
// "mydata.mdb" (table kvdikos with the administrator account).
#include <QString>
#include <future>

namespace DeliveredDatabases {

// The making in two steps, so that a start can build its login window
// while the administrator's password hash is worked out: Begin makes the
// three databases that need no hash, with the hash worked out beside them
// on a thread of its own; Finish makes the users database. One not finished
// waits for its hash when it goes and makes nothing more: the next start
// makes the users database.
class Making {
public:
    // Makes the users database where it was missing. Throws dao::Error
    // when it cannot be made.
    void Finish();

private:
    friend Making Begin(const QString& folder);
    QString folder_;
    bool users_ = false;            // the users database is to be made
    std::future<QString> adminHash_; // its hash, where a thread works it out
};

// Creates each of the three files but the users database that is missing in
// the folder; leaves existing files alone. Throws dao::Error when a file
// cannot be made.
Making Begin(const QString& folder);

// Creates each of the four files that is missing in the folder (Begin, then
// Finish).
void EnsureInFolder(const QString& folder);

} // namespace DeliveredDatabases
