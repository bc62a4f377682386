/*
 * Drops the recordsets before the database they were opened on, and empties the pointers so that a
 * second Close does nothing.
 */
#include "quotation/clientbook/JobConnection.h"
#include "quotation/db/TavloraState.h"
#include <QFileInfo>

namespace JobConnection {

void Close()
{
    SharedRecordset.reset();
    MemoRecordset.reset();
    if (!JobDb)
        return;
    JobDb->Close();
    JobDb.reset();
}

void CloseIfOn(const QString& fileName)
{
    if (JobDb && QFileInfo(JobDb->Name()).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
        Close();
}

} // namespace JobConnection
