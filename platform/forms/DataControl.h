#pragma once
// The data control: a connection of its own to a database file and a
// dynaset on its record source, whose current row the bound controls show
// and move. Refresh opens (or reopens) the set and tells the bound controls.
#include "platform/dao/Dao.h"
#include <QObject>
#include <QString>

namespace forms {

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

signals:
    void Refreshed();

private:
    QString databaseName_;
    QString recordSource_;
    QString openedName_;
    dao::DatabasePtr database_;
    dao::RecordsetPtr recordset_;
};

} // namespace forms
