#pragma once
// The data control: a connection of its own to a database file and a
// dynaset on its record source, whose current row the bound controls show
// and move. Refresh opens (or reopens) the set and tells the bound controls.
#include "platform/dao/Dao.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace forms {

class TextBox;

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& path);     // takes effect at the next Refresh
    QString RecordSource() const { return recordSource_; }
    void SetRecordSource(const QString& source);   // a table name or a SELECT statement

    // Opens the connection when needed and reads the record source again as
    // a dynaset, standing on its first row; the bound controls refill.
    void Refresh();
    // The dynaset, or null before the first Refresh and after Close.
    dao::Recordset* Recordset() const { return recordset_.get(); }
    dao::DatabasePtr Database() const { return database_; }
    // True when the set holds at least one row.
    bool HasRows() const;
    // Closes the recordset (the connection stays for the next Refresh).
    void CloseRecordset();
    // Closes the recordset and the connection.
    void Close();

    // Bound text boxes: the box shows the field (named without regard to
    // case) of the current row, a Null as an empty text; Refresh fills every
    // bound box again.
    void BindText(TextBox* box, const QString& field);
    // Writes the bound boxes whose text differs from what the row gave them
    // into the current row (a set without rows gets a new one, holding only
    // those fields). An error leaves the row as it was and is thrown; the
    // boxes keep their texts for another try.
    void UpdateRecord();

signals:
    void Refreshed();

private:
    QString databaseName_;
    QString recordSource_;
    QString openedName_;
    dao::DatabasePtr database_;
    dao::RecordsetPtr recordset_;
    struct Bound {
        QPointer<TextBox> box;
        QString field;
        QString shown;         // the text the row gave the box
    };
    std::vector<Bound> bound_;
    void FillBound();
};

} // namespace forms
