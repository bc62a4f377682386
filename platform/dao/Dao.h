#pragma once
// The database engine the program was written against (DAO over Jet), kept
// as the members the forms call, on SQLite files. A database keeps the file
// name it always had ("tavlora.mdb") but is an SQLite file, one file per
// database (rollback journal, never WAL, because the program copies
// database files whole). Several connections to one file in one process,
// and the drawing editor's process, see each other's committed writes.
//
// Jet behaviour kept on purpose:
//  - text compares without regard to case, Greek as well as Latin (every
//    TEXT/MEMO column carries the JETNOCASE collation, LIKE is overridden);
//  - Booleans are stored -1 / 0;
//  - Single fields hold float values: anything written to them is rounded
//    to float, whether through a recordset or an SQL statement;
//  - a text longer than its field's width is refused with error 3163,
//    never stored cut;
//  - typed fields hold only what their type can: an SQL statement converts
//    or refuses a value as a recordset does (3349 out of range, 3421 a text
//    that is no number or date), and a primary key's fields refuse Null
//    (3058);
//  - field order is part of the format (rows are copied by position).
// Errors are thrown as dao::Error with the engine's error numbers.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace dao {

// Recordset types and options, with the engine's values.
enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };
enum ExecuteOption { dbFailOnError = 128 };

// Field types with the engine's values.
enum DataType {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6,
    dbDouble = 7, dbDate = 8, dbText = 10, dbLongBinary = 11, dbMemo = 12
};
enum FieldAttribute { dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16 };

// Error numbers the forms branch on.
enum ErrorNumber {
    errNoCurrentRecord = 3021,     // "No current record."
    errDuplicateKey = 3022,        // duplicate value in a unique index / primary key
    errFileNotFound = 3024,        // "Could not find file '...'."
    errReadOnly = 3027,            // "Cannot update. Database or object is read-only."
    errUpdateWithoutEdit = 3020,   // Update or CancelUpdate without AddNew or Edit
    errSyntax = 3075,              // syntax error in an expression / statement
    errTableNotFound = 3078,       // "The Microsoft Jet database engine cannot find the input table or query"
    errTableExists = 3010,         // "Table '...' already exists."
    errFieldTooSmall = 3163,       // "The field is too small to accept the amount of data..."
    errFieldExists = 3191,         // "Cannot define field more than once."
    errLocked = 3218,              // "Could not update; currently locked."
    errLockedByUser = 3260,        // "Could not update; currently locked by user..."
    errCouldNotLock = 3186,        // "Could not save; currently locked by user..."
    errItemNotFound = 3265,        // "Item not found in this collection." (unknown field name)
    errNumericOverflow = 3349,     // value out of range for Byte/Integer/Long
    errDatabaseExists = 3204,      // "Database already exists."
    errCannotOpen = 3051,          // no access to the file, or locked exclusively
    errCorrupt = 3049,             // the file is damaged: "Cannot open database '...'. ... may be corrupt."
    errNullInKey = 3058,           // "Index or primary key cannot contain a Null value."
    errInvalidBookmark = 3159,     // "Not a valid bookmark."
    errRecordDeleted = 3167,       // "Record is deleted."
    errUnrecognizedFormat = 3343,  // the file is not a database: "Unrecognized database format '...'."
    errConversion = 3421           // "Data type conversion error." (a text that is no number or date)
};

class Error : public rt::Error {
public:
    using rt::Error::Error;
};

// A field's design, for the schema calls (the engine's table-definition interface).
struct FieldDef {
    QString Name;
    DataType Type = dbText;
    int Size = 0;                  // width of dbText fields (1..255); 0 = the engine's default 50
    int Attributes = 0;            // dbAutoIncrField for a counter (whole number assigned by the database)
    bool AllowZeroLength = true;
    bool Required = false;
    rt::Variant DefaultValue;      // Empty = none
};

struct IndexDef {
    QString Name;
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;
};

class Database;
class Recordset;
using DatabasePtr = std::shared_ptr<Database>;
using RecordsetPtr = std::unique_ptr<Recordset>;

// Opens an existing database file (error 3024 when it does not exist,
// 3343 when it is not a database, 3051 when it cannot be opened). Shared,
// read and write unless told.
DatabasePtr OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false);
// Creates a new, empty database file (error 3204 when the file exists).
// flushedByCaller: the file is built under a passing name by a save that
// flushes it itself before it takes its own name (win32::SaveFile), so the
// engine leaves out its own flushes, which cost more than building a small
// file; a crash meanwhile leaves only the passing name. The bytes are the
// same.
DatabasePtr CreateDatabase(const QString& path, bool flushedByCaller = false);

// Copies a database file byte for byte to `to`, replacing it, while a read
// transaction holds the file: no writer of another connection or process
// is half-way through a change in the copy. The source's errors are the
// engine's (3024, 3343, 3260 when a writer keeps it locked); the target's
// those of the file-system object (win32::FileError: disk full, ...).
void CopyDatabaseFile(const QString& from, const QString& to);

// A field of a recordset's current row.
class Field {
public:
    QString Name() const;
    DataType Type() const;
    int Size() const;
    int OrdinalPosition() const;   // 0-based
    rt::Variant Value() const;     // error 3021 when there is no current row
    void SetValue(const rt::Variant& v);   // only between AddNew/Edit and Update
    Field& operator=(const rt::Variant& v) { SetValue(v); return *this; }
private:
    friend class Recordset;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    ~Recordset();
    // Position. EOF and BOF are spelled out because the C library owns EOF.
    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);
    long RecordCount() const;      // the number of rows (the whole set, known at once)
    long AbsolutePosition() const; // 0-based, -1 when not on a row

    // Fields by name (without regard to case; error 3265 when unknown) or
    // by ordinal position (0-based).
    int FieldCount() const;
    Field Fields(const QString& name);
    Field Fields(int ordinal);
    rt::Variant operator[](const QString& name) const;   // the value, shorthand
    rt::Variant operator[](int ordinal) const;
    QStringList FieldNames() const;

    // Editing (dynasets and tables; a snapshot or a read-only join throws 3027).
    void AddNew();
    void Edit();
    void Update();                 // writes the row; after AddNew the current row stays where it was
    void CancelUpdate();
    void DropPending();            // CancelUpdate where a row is pending; none pending is no error
    void Delete();                 // the current row; the position stays on the deleted row until a move
    QByteArray LastModified() const;   // bookmark of the row last added or changed
    bool Updatable() const;

    // Bookmarks: opaque, valid within this recordset. After Requery a
    // bookmark finds its row again by the row's key, or is refused with 3159
    // (the row is gone, or the set has no keys: a join, a snapshot of an
    // expression).
    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& b);

    // Finding. The criteria are an SQL boolean expression over the
    // recordset's field names ("aa=12", "onoma = 'Παπας'"), compared as the
    // database compares (without regard to case). Optional parameters bind
    // '?' placeholders in the criteria.
    void FindFirst(const QString& criteria, const std::vector<rt::Variant>& params = {});
    void FindNext(const QString& criteria, const std::vector<rt::Variant>& params = {});
    void FindLast(const QString& criteria, const std::vector<rt::Variant>& params = {});
    void FindPrevious(const QString& criteria, const std::vector<rt::Variant>& params = {});
    // Criteria with their parameters in braces: FindFirst("aa = ?", {key}).
    // (Without these, one value in braces would pick the overloads below.)
    void FindFirst(const QString& criteria, std::initializer_list<rt::Variant> params) { FindFirst(criteria, std::vector<rt::Variant>(params)); }
    void FindNext(const QString& criteria, std::initializer_list<rt::Variant> params) { FindNext(criteria, std::vector<rt::Variant>(params)); }
    void FindLast(const QString& criteria, std::initializer_list<rt::Variant> params) { FindLast(criteria, std::vector<rt::Variant>(params)); }
    void FindPrevious(const QString& criteria, std::initializer_list<rt::Variant> params) { FindPrevious(criteria, std::vector<rt::Variant>(params)); }
    // The rows whose field equals a value (Null finds the rows where it is
    // Null), compared as the database compares, the value bound, never
    // pasted into criteria text: FindFirst("onoma", name).
    void FindFirst(const QString& field, const rt::Variant& value);
    void FindNext(const QString& field, const rt::Variant& value);
    void FindLast(const QString& field, const rt::Variant& value);
    void FindPrevious(const QString& field, const rt::Variant& value);
    bool NoMatch() const;

    void Requery();                // reads the rows again and moves to the first
    // Never throws. An AddNew or Edit still pending is thrown away, as the
    // engine did (and reported in the log, since a change is lost).
    void Close() noexcept;

    struct Impl;
private:
    friend class Database;
    friend class Field;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class Database {
public:
    ~Database();
    QString Name() const;          // the file's path

    // Runs an action statement (INSERT, UPDATE, DELETE, and the engine's
    // DDL: CREATE TABLE name (fields) with Jet types TEXT(n), MEMO, LONG,
    // INTEGER, SHORT, BYTE, SINGLE, DOUBLE, CURRENCY, DATETIME, YESNO/BIT,
    // COUNTER, LONGBINARY; ALTER TABLE t ADD [COLUMN] f type; ALTER TABLE t
    // DROP [COLUMN] f; DROP TABLE t; CREATE [UNIQUE] INDEX i ON t (f, ...)).
    // '?' placeholders take the parameters, always bound, never pasted.
    // Without dbFailOnError a multi-row INSERT or UPDATE keeps the rows it
    // could write and skips the ones with key or validation errors; an
    // error of the statement itself is always thrown.
    void Execute(const QString& sql, int options = 0, const std::vector<rt::Variant>& params = {});
    long RecordsAffected() const;

    // A table name or an SELECT statement.
    RecordsetPtr OpenRecordset(const QString& source, int type = dbOpenDynaset,
                               const std::vector<rt::Variant>& params = {});

    // Table definitions.
    QStringList TableNames() const;                 // user tables, in creation order
    bool TableExists(const QString& table) const;   // without regard to case
    std::vector<FieldDef> Fields(const QString& table) const;   // in ordinal order
    std::vector<IndexDef> Indexes(const QString& table) const;
    void CreateTable(const QString& table, const std::vector<FieldDef>& fields);
    void AddField(const QString& table, const FieldDef& field);  // appended as the last field
    void DropField(const QString& table, const QString& field);
    void RenameField(const QString& table, const QString& from, const QString& to);
    void SetFieldOrdinal(const QString& table, const QString& field, int ordinal);  // 0-based
    void AlterFieldSize(const QString& table, const QString& field, int size);      // in place
    void CreateIndex(const QString& table, const IndexDef& index);
    void DropTable(const QString& table);

    // Transactions (the workspace's BeginTrans/CommitTrans/Rollback).
    // Work that must be all or nothing uses the Transaction guard below.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // How long a statement waits for a lock another connection holds before
    // it fails with 3260 (5000 ms unless set). A window's connection waits
    // only briefly and retries while it keeps painting.
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const;

    // Never throws: a pending transaction is rolled back (its changes were
    // never saved, as the engine did; reported in the log).
    void Close() noexcept;
    bool IsOpen() const;

    struct Impl;
private:
    friend DatabasePtr OpenDatabase(const QString&, bool, bool);
    friend DatabasePtr CreateDatabase(const QString&, bool);
    friend void CopyDatabaseFile(const QString&, const QString&);
    friend class Recordset;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// All or nothing: begins a transaction; Commit() commits it; leaving the
// scope without Commit (an error, an early return) rolls it back.
//
//     dao::Transaction tx(db);
//     db.Execute(...);
//     rs->Update();
//     tx.Commit();
//
// Nests like BeginTrans (an inner guard is a savepoint of the outer one).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();                // rolls back unless committed; never throws
    void Commit();                 // throws as CommitTrans does; the transaction then stays open for the destructor
    void Rollback();               // at once, ahead of the destructor
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    Database& db_;
    bool open_ = true;
};

} // namespace dao
