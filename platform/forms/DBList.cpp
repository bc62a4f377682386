#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"

namespace forms {

DBList::DBList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (Click)
            Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (DblClick)
            DblClick();
    });
}

void DBList::SetRowSource(DataControl* data)
{
    if (data_)
        disconnect(data_, nullptr, this, nullptr);
    data_ = data;
    if (data_)
        connect(data_, &DataControl::Refreshed, this, &DBList::ReFill);
}

void DBList::ReFill()
{
    filling_ = true;
    clear();
    bookmarks_.clear();
    dao::Recordset* rs = data_ ? data_->Recordset() : nullptr;
    if (rs && rs->RecordCount() > 0) {
        QByteArray here;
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
    filling_ = false;
}

QString DBList::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int DBList::ListIndex() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? -1 : row(sel.first());
}

void DBList::SetListIndex(int index)
{
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
    item(index)->setSelected(true);
}

QByteArray DBList::Bookmark(int index) const
{
    return index >= 0 && index < int(bookmarks_.size()) ? bookmarks_[index] : QByteArray();
}

QByteArray DBList::SelectedItem() const { return Bookmark(ListIndex()); }

void DBList::ClickItem(int index)
{
    SetListIndex(index);
    if (Click)
        Click();
}

void DBList::DblClickItem(int index)
{
    ClickItem(index);
    if (DblClick)
        DblClick();
}

} // namespace forms
