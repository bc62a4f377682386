/*
 * Opens a database and a recordset on it, and carries fields between the current row and the bound
 * text boxes. Refresh must come before UpdateRecord, which throws without a recordset; it fills
 * the boxes first and then emits Refreshed. The text put in each box is remembered, and
 * UpdateRecord compares against it to write only the fields that differ.
 */
#include "platform/forms/DataControl.h"
#include "platform/forms/Controls.h"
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
    // The open database is reused while its path is unchanged. The name is recorded after the open
    // succeeds, so a failed open is tried again at the next Refresh.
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
    FillBound();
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

namespace forms {

void DataControl::BindText(TextBox* box, const QString& field)
{
    bound_.push_back({box, field, QString()});
}

void DataControl::FillBound()
{
    const bool onRow = recordset_ && !recordset_->IsEOF() && !recordset_->IsBOF();
    for (Bound& b : bound_) {
        b.shown = onRow ? (*recordset_)[b.field].toText() : QString();
        if (b.box)
            b.box->SetText(b.shown);
    }
}

void DataControl::UpdateRecord()
{
    if (!recordset_)
        throw dao::Error(dao::errNoCurrentRecord, QString());
    const bool onRow = !recordset_->IsEOF() && !recordset_->IsBOF();
    // Off any row, as with an empty recordset, the boxes become a new row.
    if (onRow)
        recordset_->Edit();
    else
        recordset_->AddNew();
    try {
        // A box filled with "12" that now holds "15" is assigned; one still at "12" leaves its
        // field alone.
        for (const Bound& b : bound_)
            if (b.box && b.box->Text() != b.shown)
                recordset_->Fields(b.field) = rt::Variant(b.box->Text());
        recordset_->Update();
    } catch (const rt::Error&) {
        // The pending row is dropped; an Update that failed may have ended it.
        recordset_->DropPending();
        throw;
    }
    if (!onRow)
        recordset_->MoveFirst();
    // Reached only after a successful save: the saved texts become the new basis for comparison.
    for (Bound& b : bound_)
        if (b.box)
            b.shown = b.box->Text();
}

} // namespace forms
