#pragma once
// The data-bound list: shows one column of every row of a data control, in
// the order of the control's rows. Each item remembers its row's bookmark
// (SelectedItem), which the form hands back to the data control to move it.
#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <functional>
#include <vector>

namespace forms {

class DataControl;

class DBList : public QListWidget {
    Q_OBJECT
public:
    explicit DBList(QWidget* parent = nullptr);

    // Binds the list to a data control; the list refills whenever the data
    // control is refreshed.
    void SetRowSource(DataControl* data);
    void SetListField(const QString& field) { listField_ = field; }
    QString ListField() const { return listField_; }

    // Reads the data control's rows again; the data control stays on the row
    // it stood on. Nothing is selected afterwards.
    void ReFill();

    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const;                 // -1 when nothing is selected
    void SetListIndex(int index);          // selects without raising Click
    // The bookmark of the selected row; empty when nothing is selected.
    QByteArray SelectedItem() const;
    QByteArray Bookmark(int index) const;

    std::function<void()> Click;
    std::function<void()> DblClick;

    // Test support: a click or a double click on an item, as the user makes it.
    void ClickItem(int index);
    void DblClickItem(int index);

private:
    DataControl* data_ = nullptr;
    QString listField_;
    std::vector<QByteArray> bookmarks_;
    bool filling_ = false;
};

} // namespace forms
