/*
 * Fills a list with one field of a data control's rows and keeps each row's bookmark at the same
 * index, so a selected item leads back to its row. The bound control's Refreshed signal triggers a
 * refill.
 */
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"

namespace forms {

DBList::DBList(QWidget* parent) : ListControl(parent) {}

void DBList::SetRowSource(DataControl* data)
{
    // Without this the former source would go on refilling the list. Binding itself reads no rows;
    // they appear at the next refresh.
    if (data_)
        disconnect(data_, nullptr, this, nullptr);
    data_ = data;
    if (data_)
        connect(data_, &DataControl::Refreshed, this, &DBList::ReFill);
}

void DBList::ReFill()
{
    // Filling raises no Click, also when reading the rows fails half-way.
    struct Quiet {
        bool& flag;
        explicit Quiet(bool& f) : flag(f) { flag = true; }
        ~Quiet() { flag = false; }
    } quiet(quiet_);
    clear();
    bookmarks_.clear();
    dao::Recordset* rs = data_ ? data_->Recordset() : nullptr;
    if (rs && rs->RecordCount() > 0) {
        QByteArray here;
        // The loop below moves the control's own recordset; before the first or past the last row
        // there is no place to keep.
        if (!rs->IsEOF() && !rs->IsBOF())
            here = rs->Bookmark();
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            addItem((*rs)[listField_].toText());
            bookmarks_.push_back(rs->Bookmark());
        }
        if (!here.isEmpty())
            rs->SetBookmark(here);
        else
            rs->MoveFirst();
    }
    setCurrentRow(-1);
    clearSelection();
}

QByteArray DBList::Bookmark(int index) const
{
    return index >= 0 && index < int(bookmarks_.size()) ? bookmarks_[index] : QByteArray();
}

} // namespace forms
