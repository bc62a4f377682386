#pragma once
// The databases the program is delivered with, made in the program folder
// on first start: the base price list "tavlora.mdb" (a job database at the
// current version with a starter price list), the client book
// "pr_pelath.mdb" (empty, current version), the backup template
// "bk_pelaths.mdb" (the client-book tables, empty) and the users database
// "mydata.mdb" (table kvdikos with the administrator account).
#include <QString>

namespace DeliveredDatabases {
// Creates each of the four files that is missing in the folder; leaves
// existing files alone. Throws dao::Error when a file cannot be made.
void EnsureInFolder(const QString& folder);
}
