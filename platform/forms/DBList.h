#pragma once
// The data-bound list: shows one column of every row of a data control, in
// the order of the control's rows. Each item remembers its row's bookmark
// (SelectedItem), which the form hands back to the data control to move it.
#include "platform/forms/Controls.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace forms {

class DataControl;

class DBList : public ListControl {
    Q_OBJECT
public:
    explicit DBList(QWidget* parent = nullptr);

    // Binds the list to a data control; the list refills whenever the data
    // control is refreshed.
    void SetRowSource(DataControl* data);
    DataControl* RowSource() const { return data_; }
    void SetListField(const QString& field) { listField_ = field; }
    QString ListField() const { return listField_; }

    // Reads the data control's rows again; the data control stays on the row
    // it stood on. Nothing is selected afterwards.
    void ReFill();

    void SetListIndex(int index) { Select(index); }   // selects without raising Click
    // The bookmark of the selected row; empty when nothing is selected.
    QByteArray SelectedItem() const { return Bookmark(ListIndex()); }
    QByteArray Bookmark(int index) const;

private:
    DataControl* data_ = nullptr;
    QString listField_;
    std::vector<QByteArray> bookmarks_;
};

} // namespace forms
