#include "platform/forms/DataControl.h"
#include "platform/forms/Dispatch.h"

namespace forms {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl()
{
    // A destructor must not throw: a failure to close is reported, as every
    // error escaping a handler is.
    Dispatch("DataControl.Close", [this] { Close(); });
}

void DataControl::SetDatabaseName(const QString& path) { databaseName_ = path; }
void DataControl::SetRecordSource(const QString& source) { recordSource_ = source; }

void DataControl::Refresh()
{
    if (recordset_) {
        recordset_->Close();
        recordset_.reset();
    }
    if (!database_ || openedName_ != databaseName_) {
        if (database_)
            database_->Close();
        database_.reset();
        database_ = dao::OpenDatabase(databaseName_);
        openedName_ = databaseName_;
    }
    recordset_ = database_->OpenRecordset(recordSource_, dao::dbOpenDynaset);
    if (recordset_->RecordCount() > 0)
        recordset_->MoveFirst();
    emit Refreshed();
}

bool DataControl::HasRows() const
{
    return recordset_ && recordset_->RecordCount() > 0;
}

void DataControl::CloseRecordset()
{
    if (recordset_) {
        recordset_->Close();
        recordset_.reset();
    }
}

void DataControl::Close()
{
    CloseRecordset();
    if (database_)
        database_->Close();
    database_.reset();
    openedName_.clear();
}

} // namespace forms
