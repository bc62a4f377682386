#pragma once
// The one open job database, JobDb, and the recordsets opened on it
// (SharedRecordset, MemoRecordset): closing them before a job's file is
// deleted, copied or opened anew.
#include <QString>

namespace JobConnection {

// Releases SharedRecordset and MemoRecordset and closes JobDb (closing
// never fails). Nothing happens when no job is open.
void Close();

// The same, only when JobDb is open on the file of that name (a file name
// in the program folder, compared without regard to case).
void CloseIfOn(const QString& fileName);

} // namespace JobConnection
