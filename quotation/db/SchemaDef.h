#pragma once
// A database schema written down once as data: every table with its fields
// in their order, each field with the version at which it arrives and, for
// a field that a later version replaces (widened, or turned into a long
// text), the version at which that form of it goes. A fresh database and
// the upgrade steps both read these lists, so they cannot drift apart.
#include "platform/dao/Dao.h"
#include <QString>
#include <vector>

namespace schema {

struct Column {
    QString name;
    dao::DataType type = dao::dbText;
    int size = 0;        // width of a text field
    int since = 1;       // first version that has the field in this form
    int until = 0;       // first version that no longer has it (0: still there)
    bool counter = false;
    bool required = false;   // refuses a row without a value (Null)
};

struct Index {
    dao::IndexDef def;
    int since = 1;
};

struct Table {
    QString name;
    int since = 1;
    std::vector<Column> columns;
    std::vector<Index> indexes;
};

// Builders that keep the table lists readable.
Column Text(const QString& name, int size, int since = 1, int until = 0);
Column Memo(const QString& name, int since = 1, int until = 0);
Column Num(const QString& name, dao::DataType type, int since = 1, int until = 0);
Column Counter(const QString& name, int since = 1);
// The same field, which a row must give a value (the empty text will do).
Column Required(Column c);

bool ExistsAt(const Column& c, int version);
// The table's fields at a version, in their order, as field designs.
std::vector<dao::FieldDef> FieldsAt(const Table& t, int version);
dao::FieldDef ToFieldDef(const Column& c);
// The field of the table as it stands at a version (throws when absent).
const Column& ColumnAt(const Table& t, const QString& name, int version);
// 0-based position of a field among the table's fields at a version.
int OrdinalAt(const Table& t, const QString& name, int version);
const Table& Find(const std::vector<Table>& tables, const QString& name);

// Creates the table with its fields and indexes of that version.
void CreateAt(dao::Database& db, const Table& t, int version);
// Adds the fields that arrive exactly at a version, in their order.
void AddFieldsArriving(dao::Database& db, const Table& t, int version);
// Widens text fields in place of their old form: each goes through a
// temporary field, is dropped and added again with its new width, so it
// keeps its values and moves to the end of its table.
void WidenFields(dao::Database& db, const Table& t, int version,
                 const QStringList& fields, const QStringList& temporaries,
                 const std::vector<int>& temporaryWidths = {});

// Reads the schema version from the one row of taytothta. A file without
// that table or field (another program's, or a database of the other
// kind), a missing row, or a version that is not a whole number from 1 to
// `newest` stops with a clear message naming the database (`what`, e.g.
// "Η βάση «x.mdb»"). With `newerAccepted`, a whole number above `newest`
// (up to the 16-bit field's largest) is a later release's and is returned.
int ReadVersionField(dao::Database& db, const QString& field, const QString& what, int newest,
                     bool newerAccepted = false);

} // namespace schema
