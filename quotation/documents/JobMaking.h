#pragma once
// The making of a new job: its database file in the program folder, copied
// from the base price list or from another job, the copied job's drawings,
// and its rows in the client book (Tavlores and its first cash row). All or
// nothing: a step that fails removes what the others made.
#include "platform/dao/Dao.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace JobMaking {

// The file name of a job made now for the client: "DDMMYYHHNN" at the
// clock's time, the client's key and ".mdb". Unique to the minute only.
QString NewJobFileName(int32_t clientKey);

// The ends of a job's drawing files in the drawing editor's folder
// (sxediastiko), after the job's name less ".mdb", in the order they are
// copied: "_1.klo", "_2.klo", ".ini", "_1.wmf" ... "_9.wmf".
const QStringList& DrawingSuffixes();

// Makes a job for the client as a copy of the database `sourceFile` of the
// program folder ("tavlora.mdb", or a job file), with `copyDrawings` also
// the source job's drawing files, and registers it in the client book in one
// transaction. Returns the new file name. Nothing is ever overwritten: a
// name that exists as a file or in Tavlores is refused with error 3022
// "Υπάρχει ήδη το έργο " + name. Any failure is thrown after the copied
// files are removed again and no row was written.
QString MakeJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName,
                const QString& sourceFile, bool copyDrawings);

} // namespace JobMaking
