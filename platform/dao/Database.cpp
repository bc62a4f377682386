// Databases: opening and creating files, action statements, table
// definitions and transactions.
#include "platform/dao/DaoInternal.h"
#include "platform/win32/Win32.h"
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace dao {
using namespace detail;

namespace {

// Runs a block as one unit: a savepoint that is released on success and
// rolled back on any error, so that a schema change that fails half-way
// leaves nothing behind (and nests inside the caller's transaction).
template <typename F>
void atomically(Conn& c, F&& body)
{
    // Every change of the design passes here: statements prepared against
    // the old design go (SQLite would prepare them again, but a table
    // renamed or rebuilt must not leave one pointing at the wrong thing).
    c.clearStatements();
    // The name is the same at each level. SQLite takes a savepoint name to mean the innermost one,
    // so when the CREATE TABLE statement runs CreateTable and CreateIndex inside its own unit,
    // their RELEASE or ROLLBACK TO ends only their part. With no transaction open, the outermost
    // SAVEPOINT starts one and its RELEASE commits it.
    exec(c, QStringLiteral("SAVEPOINT dao_unit"));
    try {
        body();
    } catch (...) {
        char* err = nullptr;
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so the RELEASE has
        // to follow. sqlite3_exec is called directly because an error here must not take the place
        // of the one being rethrown.
        sqlite3_exec(c.db, "ROLLBACK TO dao_unit; RELEASE dao_unit", nullptr, nullptr, &err);
        sqlite3_free(err);
        throw;
    }
    exec(c, QStringLiteral("RELEASE dao_unit"));
}

// Called before a change of the design, so a read-only connection fails with 3027 before any work
// is done. Execute calls it for all DDL, which matters for the index drops and column changes that
// runDdl carries out without a Database method.
void requireWritable(Conn& c)
{
    if (c.readOnly)
        fail(3027);
}

// The CREATE text carries marks that the catalogue has no column for: the ordinal read by
// tableOrdinal and the word AUTOINCREMENT that tableFields looks for. The name must have its
// stored spelling, as the comparison is exact. No match gives an empty string.
QString tableSql(Conn& c, const QString& realName)
{
    Stmt s(c, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"));
    bindVariant(s.get(), 1, rt::Variant(realName));
    return s.step() ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))) : QString();
}

// Reads the number from the mark createSql puts behind the table name: dao:7 gives 7. The mark
// lasts because SQLite keeps the CREATE text with its comments. A text without it gives -1, which
// cannot clash with a real ordinal, since nextOrdinal starts at 1.
int tableOrdinal(const QString& sql)
{
    static const QRegularExpression rx(QStringLiteral("/\\*dao:(\\d+)\\*/"));
    const auto m = rx.match(sql);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct TableEntry { QString name; int ordinal; };

std::vector<TableEntry> tableEntries(Conn& c)
{
    // An underscore is a wildcard in LIKE, so it is escaped; otherwise a table named sqliteXdata
    // would be left out along with SQLite's own tables.
    Stmt s(c, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    std::vector<TableEntry> out;
    int k = 0;
    while (s.step()) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        // A table without the mark sorts by its position among all tables read: the third row gets
        // 1000002. This works as long as real ordinals stay below a million.
        int ord = tableOrdinal(sql);
        // Tables made elsewhere (without an ordinal) follow ours, in file order.
        out.push_back({name, ord >= 0 ? ord : 1000000 + k});
        ++k;
    }
    // The sort is stable, so tables that carry the same ordinal keep their order in the file.
    std::stable_sort(out.begin(), out.end(), [](const TableEntry& a, const TableEntry& b) { return a.ordinal < b.ordinal; });
    return out;
}

int nextOrdinal(Conn& c)
{
    int m = 0;
    // Tables without a mark are left out, or the first of them would push the next ordinal past a
    // million. With ordinals 1, 2 and 5 the result is 6, the gap staying open; a database without
    // tables gives 1.
    for (const auto& e : tableEntries(c))
        if (e.ordinal < 1000000)
            m = std::max(m, e.ordinal);
    return m + 1;
}

// Writes a default as SQL for columnDef. An empty result means that the column gets no DEFAULT
// clause, which is not the same as NULL, written out as a clause of its own. parseDefault reads
// these forms back when the design is loaded.
QString defaultLiteral(const rt::Variant& v)
{
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty: return {};
    case T::Null: return QStringLiteral("NULL");
    case T::Boolean: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case T::Integer: return QString::number(v.rawInteger());
    case T::Single:
    case T::Double:
    // Seventeen significant digits bring a double back to exactly the same value. With fewer, a
    // default could shift a little each time the table is rebuilt.
    case T::Currency: return QString::number(v.toDouble(), 'g', 17);
    case T::Date: return quoteLiteral(dateText(v.rawDate()));
    case T::String: return quoteLiteral(v.rawString());
    case T::Bytes: return quoteLiteral(QString::fromUtf8(v.rawBytes()));
    case T::Array:
    case T::Record:
    case T::Object: break;
    }
    return {};
}

// Reads the default that the catalogue gives for a column. Quoted text is tested before numbers,
// so '12' stays a string while 12 becomes an Integer. The field type matters only for numbers: -1
// is True for a Boolean field. A date comes back as its text, which defaultLiteral quotes again at
// the next rebuild. Anything else, such as an SQL expression, is returned as text.
rt::Variant parseDefault(const QString& text, int type)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return rt::Variant::Null();
    if (t.startsWith('\'') && t.endsWith('\'') && t.size() >= 2) {
        QString s = t.mid(1, t.size() - 2);
        s.replace(QLatin1String("''"), QLatin1String("'"));
        return rt::Variant(s);
    }
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (ok)
        return type == dbBoolean ? rt::Variant(n != 0) : rt::Variant(n);
    const double d = t.toDouble(&ok);
    if (ok)
        return type == dbSingle ? rt::Variant(float(d)) : rt::Variant(d);
    return rt::Variant(t);
}

// Builds one column for CREATE TABLE or ADD COLUMN. tableFields must be able to read each property
// back from the catalogue, because a rebuild starts from what it returns: a property written here
// but not read there would be lost at the next change of the design.
QString columnDef(const FieldDef& f)
{
    // A counter is the table's row id, which SQLite fills and keeps unique, so it gets neither NOT
    // NULL nor a default further down.
    const bool counter = (f.Attributes & dbAutoIncrField) && f.Type == dbLong;
    const QString q = quoteIdent(f.Name);
    QString d = q + ' ' + declType(f);
    if (counter)
        d += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    // With the collation on the column, comparisons and indexes of the field use it without each
    // statement having to name it.
    if (f.Type == dbText || f.Type == dbMemo)
        d += QStringLiteral(" COLLATE JETNOCASE");
    if (f.Required && !counter)
        d += QStringLiteral(" NOT NULL");
    // Null passes this check, because a comparison with Null is unknown and SQLite refuses a row
    // only when a check is false. Whether Null is allowed is decided by NOT NULL alone.
    if (!f.AllowZeroLength && (f.Type == dbText || f.Type == dbMemo))
        d += QStringLiteral(" CONSTRAINT %1 CHECK(%2<>'')").arg(quoteIdent(QStringLiteral("nz:") + f.Name), q);
    const QString def = defaultLiteral(f.DefaultValue);
    // A negative number goes into brackets, so a default of True is written as DEFAULT (-1). Only
    // numbers and Booleans can start with a minus here, as texts and dates start with a quote.
    if (!def.isEmpty() && !counter)
        d += QStringLiteral(" DEFAULT ") + (def.startsWith('-') ? '(' + def + ')' : def);
    return d;
}

// Checks what can be judged from one field alone. The placeholder's name is refused because
// tableFields skips a column of that name: a real field called so would vanish from the design.
void checkFieldDef(const FieldDef& f)
{
    if (f.Name.trimmed().isEmpty() || f.Name.compare(QLatin1String(kPlaceholder), Qt::CaseInsensitive) == 0)
        fail(3125, errorText(3125, f.Name));
    if (f.Type == dbText && (f.Size < 0 || f.Size > 255))
        fail(3001);
    if ((f.Attributes & dbAutoIncrField) && f.Type != dbLong)
        fail(3292);
    declType(f);   // throws on an unknown type
}

// Checks a whole design before SQLite sees it. rebuildTable runs it too, which is how a second
// counter added through AddField is caught: the check there looks only at the new field, and this
// one fails with 3292.
void checkFieldList(const std::vector<FieldDef>& fields)
{
    int counters = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        checkFieldDef(fields[i]);
        if (fields[i].Attributes & dbAutoIncrField)
            ++counters;
        for (size_t j = 0; j < i; ++j)
            if (sameName(fields[i].Name, fields[j].Name))
                fail(3191);
    }
    if (counters > 1)
        fail(3292);   // one counter per table, as the engine allowed
}

QString createSql(const QString& name, int ordinal, const std::vector<FieldDef>& fields)
{
    QStringList defs;
    for (const auto& f : fields)
        defs << columnDef(f);
    // SQLite wants at least one column, so a table without fields gets a placeholder that
    // tableFields hides. AddField rebuilds such a table when its first field comes, and the
    // placeholder goes.
    if (defs.isEmpty())
        defs << quoteIdent(QLatin1String(kPlaceholder)) + QStringLiteral(" INTEGER");
    return QStringLiteral("CREATE TABLE %1 /*dao:%2*/ (%3)").arg(quoteIdent(name)).arg(ordinal).arg(defs.join(QStringLiteral(", ")));
}

// SQLite keeps index names in one namespace for the whole file, while here they belong to a table.
// PrimaryKey of Orders is stored as Orders$PrimaryKey, so other tables can have a PrimaryKey as
// well; tableIndexes takes the prefix off again.
QString indexSqlName(const QString& table, const QString& index)
{
    return table + '$' + index;
}

std::vector<IndexDef> tableIndexes(Conn& c, const QString& realName)
{
    std::vector<IndexDef> out;
    // Origin c keeps only indexes made by CREATE INDEX. Those SQLite makes itself for a constraint
    // cannot be dropped by name and are no part of the list. Sorting by the catalogue's rowid
    // gives a rebuild a fixed order in which to make them again.
    Stmt s(c, QStringLiteral("SELECT l.name, l.\"unique\", m.sql FROM pragma_index_list(?) l "
                             "JOIN sqlite_master m ON m.type='index' AND m.name=l.name "
                             "WHERE l.origin='c' ORDER BY m.rowid"));
    bindVariant(s.get(), 1, rt::Variant(realName));
    while (s.step()) {
        IndexDef ix;
        const QString sqlName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        const QString prefix = realName + '$';
        // An index made elsewhere, without the table's prefix, is listed under its full SQL name.
        ix.Name = sqlName.startsWith(prefix, Qt::CaseInsensitive) ? sqlName.mid(prefix.size()) : sqlName;
        ix.Unique = sqlite3_column_int(s.get(), 1) != 0;
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
        // To SQLite a primary key made this way is just another unique index; the mark
        // createIndexRaw leaves in the CREATE text is what tells it apart.
        ix.Primary = sql.contains(QLatin1String("/*primary*/"));
        Stmt f(c, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        bindVariant(f.get(), 1, rt::Variant(sqlName));
        while (f.step())
            ix.Fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(f.get(), 0)));
        out.push_back(ix);
    }
    return out;
}

// Writes the index without any checks: CreateIndex has made them, and rebuildTable only puts back
// indexes that the table had. A primary index is made unique whatever ix.Unique says.
void createIndexRaw(Conn& c, const QString& realName, const IndexDef& ix)
{
    QStringList cols;
    for (const auto& f : ix.Fields)
        cols << quoteIdent(f);
    exec(c, QStringLiteral("CREATE %1INDEX %2 %3ON %4 (%5)")
                .arg(ix.Unique || ix.Primary ? QStringLiteral("UNIQUE ") : QString())
                .arg(quoteIdent(indexSqlName(realName, ix.Name)))
                .arg(ix.Primary ? QStringLiteral("/*primary*/ ") : QString())
                .arg(quoteIdent(realName), cols.join(QStringLiteral(", "))));
}

// The triggers that keep the engine's rules for SQL statements as a
// recordset keeps them (name and CREATE text, in creation order):
//  - before a write, widths (3163) and the fields of the primary key, which
//    are never Null (3058);
//  - after it, every typed field goes through jet_value: whole numbers in
//    range (3349), numbers and dates read from text (3421 when they are
//    none), Singles rounded to float, Booleans -1 / 0. An update converts
//    only the values it changed, so an old value elsewhere in the row does
//    not stop it.
// A counter is the row id, which SQLite itself keeps a whole number.
std::vector<std::pair<QString, QString>> triggerStatements(Conn& c, const QString& t)
{
    const QString qt = quoteIdent(t);
    const auto fields = tableFields(c, t);
    QStringList keyFields;
    for (const auto& ix : tableIndexes(c, t))
        if (ix.Primary)
            keyFields << ix.Fields;
    QStringList checks, checkCols, insertSets, updateSets, typedCols;
    for (const auto& f : fields) {
        const QString q = quoteIdent(f.Name);
        const bool counter = f.Attributes & dbAutoIncrField;
        bool checked = false;
        if (f.Type == dbText) {
            // The message starts with the engine's error number and the field name, so both travel
            // through SQLite's error text. The length of Null is Null, so a Null never fails on
            // width.
            checks << QStringLiteral("SELECT RAISE(ABORT,%1) WHERE length(NEW.%2)>%3;")
                          .arg(quoteLiteral(QStringLiteral("3163:") + f.Name), q).arg(f.Size > 0 ? f.Size : 50);
            checked = true;
        }
        // A counter in the key is left out, because before an insert SQLite may not have given the
        // row its id yet, and a test for Null would tell nothing.
        if (!counter && std::any_of(keyFields.begin(), keyFields.end(), [&](const QString& k) { return sameName(k, f.Name); })) {
            checks << QStringLiteral("SELECT RAISE(ABORT,%1) WHERE NEW.%2 IS NULL;").arg(quoteLiteral(QStringLiteral("3058:") + f.Name), q);
            checked = true;
        }
        if (checked)
            checkCols << q;
        const bool typed = f.Type == dbBoolean || f.Type == dbByte || f.Type == dbInteger || f.Type == dbLong ||
                           f.Type == dbCurrency || f.Type == dbSingle || f.Type == dbDouble || f.Type == dbDate;
        if (typed && !counter) {
            const QString conv = QStringLiteral("jet_value(%1,%2,%3,%4)").arg(q).arg(int(f.Type)).arg(f.Size).arg(quoteLiteral(f.Name));
            insertSets << QStringLiteral("%1=%2").arg(q, conv);
            // A bare field name means the value now in the row. IS counts two Nulls as equal, so a
            // Null that stays Null is not converted either.
            updateSets << QStringLiteral("%1=CASE WHEN NEW.%1 IS OLD.%1 THEN %1 ELSE %2 END").arg(q, conv);
            typedCols << q;
        }
    }
    std::vector<std::pair<QString, QString>> out;
    if (!checks.isEmpty()) {
        // Insert and update share one body. The update trigger fires only when a checked field is
        // in the SET list, so writing other fields costs nothing.
        const QString body = QStringLiteral("BEGIN %1 END").arg(checks.join(' '));
        out.push_back({t + "$wi", QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3").arg(quoteIdent(t + "$wi"), qt, body)});
        out.push_back({t + "$wu", QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 %4")
                                       .arg(quoteIdent(t + "$wu"), checkCols.join(','), qt, body)});
    }
    if (!typedCols.isEmpty()) {
        // The conversion works on the stored row, so it runs after the write and finds the row by
        // its id. The UPDATE inside $tu would fire $tu again if openFile did not turn recursive
        // triggers off. A new trigger name must also go into kTriggerSuffixes, or refreshTriggers
        // would not drop it.
        out.push_back({t + "$ti", QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN UPDATE %2 SET %3 WHERE rowid=NEW.rowid; END")
                                       .arg(quoteIdent(t + "$ti"), qt, insertSets.join(','))});
        out.push_back({t + "$tu", QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN UPDATE %3 SET %4 WHERE rowid=NEW.rowid; END")
                                       .arg(quoteIdent(t + "$tu"), typedCols.join(','), qt, updateSets.join(','))});
    }
    return out;
}

// Every trigger name the layer has used; older releases named the
// normalising triggers $ni / $nu.
const char* const kTriggerSuffixes[] = {"$ni", "$nu", "$wi", "$wu", "$ti", "$tu"};

// Has to follow each change of the fields or of the primary key, because the trigger text holds
// field names, types and widths. The callers run it inside atomically, so a failure between the
// drops and the creates does not leave a table without its rules.
void refreshTriggers(Conn& c, const QString& t)
{
    for (const char* suffix : kTriggerSuffixes)
        exec(c, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdent(t + QLatin1String(suffix))));
    for (const auto& [name, sql] : triggerStatements(c, t))
        exec(c, sql);
}

// The triggers a table has now, by the layer's names.
std::vector<std::pair<QString, QString>> currentTriggers(Conn& c, const QString& t)
{
    std::vector<std::pair<QString, QString>> out;
    Stmt s(c, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='trigger' AND tbl_name=? ORDER BY rowid"));
    bindVariant(s.get(), 1, rt::Variant(t));
    while (s.step()) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        // Triggers under other names are passed over, so one added by somebody else does not make
        // a table look out of date.
        for (const char* suffix : kTriggerSuffixes)
            if (name == t + QLatin1String(suffix))
                out.push_back({name, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)))});
    }
    return out;
}

// Turns the caller's spelling into the stored one or throws. Schema work goes on with the result,
// as tableSql and currentTriggers compare names exactly. err lets DropTable report 3376 where the
// other callers report 3265.
QString requireTable(Conn& c, const QString& table, int err = 3265)
{
    auto real = realTableName(c, table);
    if (!real)
        fail(err, errorText(err, table));
    return *real;
}

// For callers to whom a missing field is an answer and not an error: AddField and RenameField use
// it to look for a clash.
int fieldIndex(const std::vector<FieldDef>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].Name, name))
            return int(i);
    return -1;
}

// The field's index; an unknown field is the engine's "item not found".
int existingField(const std::vector<FieldDef>& fields, const QString& name)
{
    const int k = fieldIndex(fields, name);
    if (k < 0)
        fail(3265);
    return k;
}

// Sources for a rebuild in which every field keeps its own values.
std::vector<QString> sameFields(const std::vector<FieldDef>& fields)
{
    // May be taken from a list that has already lost or moved a field, since the names that remain
    // are still those of the old table.
    std::vector<QString> sources;
    for (const auto& f : fields)
        sources.push_back(f.Name);
    return sources;
}

// Rebuilds a table with a new design, keeping its rows (row ids included,
// so counters keep their values), its indexes, its counter's next value and
// its place among the tables. sources[i] names the old field that fills new
// field i (empty: the new field starts empty / at its default).
void rebuildTable(Conn& c, const QString& real, const std::vector<FieldDef>& fields,
                  const std::vector<QString>& sources, const std::vector<IndexDef>& indexes)
{
    // Must run inside atomically: between the DROP and the RENAME no table has this name, and only
    // the savepoint brings it back if a later step fails. Ordinal and sequence are read first
    // because the DROP removes both. sources needs one entry for each field, and indexes must have
    // been read beforehand, as they go with the old table.
    checkFieldList(fields);
    const int ordinal = tableOrdinal(tableSql(c, real));
    long long seq = -1;
    bool hasSequence = false;
    {
        // The sequence table exists only once a table with AUTOINCREMENT has been made, and a
        // query that names a missing table cannot be prepared. The block ends this statement
        // before the DROP TABLE, which SQLite refuses while a read is still open.
        Stmt has(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='sqlite_sequence'"));
        hasSequence = has.step();
    }
    if (hasSequence) {
        Stmt s(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"));
        bindVariant(s.get(), 1, rt::Variant(real));
        if (s.step())
            seq = sqlite3_column_int64(s.get(), 0);
    }
    // The rows go into a scratch table whose ending CreateTable refuses for ordinary tables. A
    // table that had no ordinal is given the next one here and from then on sorts among the marked
    // tables.
    const QString tmp = real + QStringLiteral("$rebuild");
    exec(c, createSql(tmp, ordinal >= 0 ? ordinal : nextOrdinal(c), fields));
    QStringList to, from;
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool counter = fields[i].Attributes & dbAutoIncrField;
        if (counter || sources[i].isEmpty())
            continue;   // a counter is the row id, copied below
        to << quoteIdent(fields[i].Name);
        from << quoteIdent(sources[i]);
    }
    // With an old field A and a new field B this becomes INSERT INTO scratch (rowid,A) SELECT
    // rowid,A. B is in neither list and takes its default, or Null; if B is required and has no
    // default, the copy fails as soon as there is a row.
    exec(c, QStringLiteral("INSERT INTO %1 (rowid%2) SELECT rowid%3 FROM %4")
                .arg(quoteIdent(tmp), to.isEmpty() ? QString() : ',' + to.join(','),
                     from.isEmpty() ? QString() : ',' + from.join(','), quoteIdent(real)));
    exec(c, QStringLiteral("DROP TABLE %1").arg(quoteIdent(real)));
    exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(real)));
    const bool hasCounter = std::any_of(fields.begin(), fields.end(), [](const FieldDef& f) { return f.Attributes & dbAutoIncrField; });
    // The copy sets the sequence only to the highest id still present. If the counter had reached
    // 9 and rows 8 and 9 were deleted, it would stand at 7 and give out 8 again; raising it to 9
    // makes the next id 10. The RENAME has already moved the sequence entry to the final name, and
    // if there is none, one is inserted.
    if (hasCounter && seq >= 0) {
        Stmt u(c, QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,?) WHERE name=?"));
        sqlite3_bind_int64(u.get(), 1, seq);
        bindVariant(u.get(), 2, rt::Variant(real));
        u.step();
        if (sqlite3_changes(c.db) == 0) {
            Stmt in(c, QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES (?, ?)"));
            bindVariant(in.get(), 1, rt::Variant(real));
            sqlite3_bind_int64(in.get(), 2, seq);
            in.step();
        }
    }
    // Indexes and triggers come last: their names are free only when the old table is gone, and
    // their text must name the final table. refreshTriggers finds the primary key through the
    // indexes, so it has to follow them.
    for (const auto& ix : indexes)
        createIndexRaw(c, real, ix);
    refreshTriggers(c, real);
}

// --- the engine's DDL -------------------------------------------------------------

struct Parser {
    // The parser walks this list by index: accept and acceptPunct step forward only on a match,
    // while expect and expectPunct throw err when there is none. The list is held by reference and
    // must outlive the parser. runDdl changes err once it knows the kind of statement.
    const std::vector<Token>& t;
    size_t i = 0;
    int err;   // error number for a syntax error
    // One semicolon as the very last token counts as the end. With anything behind it the
    // statement is not at its end, so end() refuses a second statement in the same text.
    bool atEnd() const { return i >= t.size() || (t[i].kind == Token::Punct && t[i].text == QLatin1String(";") && i + 1 == t.size()); }
    const Token* peek() const { return i < t.size() ? &t[i] : nullptr; }
    bool accept(const char* kw)
    {
        if (i < t.size() && t[i].is(kw)) { ++i; return true; }
        return false;
    }
    bool acceptPunct(const char* p)
    {
        if (i < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1String(p)) { ++i; return true; }
        return false;
    }
    void expect(const char* kw) { if (!accept(kw)) fail(err); }
    void expectPunct(const char* p) { if (!acceptPunct(p)) fail(err); }
    QString name()
    {
        // Keywords are plain words to the parser, so an unquoted name is not checked against them;
        // callers must try the keywords they expect before they ask for a name.
        if (i >= t.size() || (t[i].kind != Token::Word && t[i].kind != Token::Quoted))
            fail(err);
        return t[i++].ident();
    }
    QStringList nameList()
    {
        QStringList out;
        expectPunct("(");
        do {
            out << name();
            accept("ASC") || accept("DESC");
        } while (acceptPunct(","));
        expectPunct(")");
        return out;
    }
    void end() { if (!atEnd()) fail(err); }
};

// What one column clause says: the field, and the key or unique marks, which are no property of a
// field and which runDdl turns into an IndexDef.
struct ColumnSpec {
    FieldDef def;
    bool primary = false;
    bool unique = false;
    QString constraintName;
};

// Reads the type name and an optional size in brackets, and fills in Type, Size and Attributes. An
// unknown type or a bad size fails with 3292, whatever error number the parser carries.
void parseType(Parser& p, FieldDef& f)
{
    const QString w = p.name().toUpper();
    int size = -1;
    auto sizeArg = [&] {
        if (p.acceptPunct("(")) {
            if (!p.peek() || p.peek()->kind != Token::Number)
                fail(3292);
            size = p.peek()->text.toInt();
            ++p.i;
            while (p.acceptPunct(",")) ++p.i;   // COUNTER(seed, increment), NUMERIC(p, s)
            p.expectPunct(")");
        }
    };
    // The table is built once, on the first call. Both counter names map to dbLong, so the
    // attribute set below is all that tells a counter from a plain Long.
    static const QHash<QString, int> types = {
        {"TEXT", dbText}, {"VARCHAR", dbText}, {"CHAR", dbText}, {"CHARACTER", dbText}, {"STRING", dbText},
        {"ALPHANUMERIC", dbText}, {"NVARCHAR", dbText}, {"NCHAR", dbText},
        {"MEMO", dbMemo}, {"LONGTEXT", dbMemo}, {"LONGCHAR", dbMemo}, {"NOTE", dbMemo}, {"NTEXT", dbMemo},
        {"BYTE", dbByte}, {"TINYINT", dbByte}, {"INTEGER1", dbByte},
        {"SHORT", dbInteger}, {"SMALLINT", dbInteger}, {"INTEGER2", dbInteger},
        {"LONG", dbLong}, {"INT", dbLong}, {"INTEGER", dbLong}, {"INTEGER4", dbLong},
        {"SINGLE", dbSingle}, {"REAL", dbSingle}, {"FLOAT4", dbSingle}, {"IEEESINGLE", dbSingle},
        {"DOUBLE", dbDouble}, {"FLOAT", dbDouble}, {"FLOAT8", dbDouble}, {"NUMBER", dbDouble},
        {"NUMERIC", dbDouble}, {"DECIMAL", dbDouble}, {"IEEEDOUBLE", dbDouble},
        {"CURRENCY", dbCurrency}, {"MONEY", dbCurrency},
        {"DATE", dbDate}, {"DATETIME", dbDate}, {"TIME", dbDate}, {"TIMESTAMP", dbDate},
        {"BIT", dbBoolean}, {"YESNO", dbBoolean}, {"LOGICAL", dbBoolean}, {"LOGICAL1", dbBoolean}, {"BOOLEAN", dbBoolean},
        {"COUNTER", dbLong}, {"AUTOINCREMENT", dbLong},
        {"LONGBINARY", dbLongBinary}, {"GENERAL", dbLongBinary}, {"OLEOBJECT", dbLongBinary}, {"IMAGE", dbLongBinary},
    };
    auto it = types.find(w);
    if (it == types.end())
        fail(3292);
    f.Type = DataType(*it);
    if (w == QLatin1String("COUNTER") || w == QLatin1String("AUTOINCREMENT"))
        f.Attributes |= dbAutoIncrField;
    // DOUBLE PRECISION is one type in two words; if the second were left, parseColumn would stop
    // at it and the statement would fail.
    if (w == QLatin1String("DOUBLE"))
        p.accept("PRECISION");
    sizeArg();
    if (f.Type == dbText) {
        // TEXT without a width is the engine's widest text field.
        f.Size = size > 0 ? size : 255;
        // Only text fields keep the size that was read: TEXT(50) gives 50, TEXT(300) fails.
        if (f.Size > 255)
            fail(3292);
    }
}

// After name and type, the clauses may come in any order and number. The loop stops at the first
// token that fits none of them and leaves it for the caller, which expects a comma, a closing
// bracket or the end. CONSTRAINT only notes a name, used when PRIMARY KEY or UNIQUE is also given.
ColumnSpec parseColumn(Parser& p)
{
    ColumnSpec cs;
    cs.def.Name = p.name();
    parseType(p, cs.def);
    for (;;) {
        if (p.accept("NOT")) { p.expect("NULL"); cs.def.Required = true; continue; }
        if (p.accept("NULL")) continue;
        if (p.accept("PRIMARY")) { p.expect("KEY"); cs.primary = true; continue; }
        if (p.accept("UNIQUE")) { cs.unique = true; continue; }
        if (p.accept("CONSTRAINT")) { cs.constraintName = p.name(); continue; }
        if (p.accept("WITH")) { if (!p.accept("COMPRESSION")) p.expect("COMP"); continue; }
        if (p.accept("DEFAULT")) {
            bool neg = p.acceptPunct("-");
            const Token* tk = p.peek();
            if (!tk)
                fail(3292);
            if (tk->kind == Token::String)
                cs.def.DefaultValue = rt::Variant(tk->ident().mid(1, tk->text.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
            else if (tk->kind == Token::Number) {
                // A number that toLongLong refuses, such as 2.5 or one too large for 64 bits, is
                // read as a double. The minus was a token of its own, so the sign is put on here.
                bool isInt = false;
                const long long n = tk->text.toLongLong(&isInt);
                cs.def.DefaultValue = isInt ? rt::Variant(neg ? -n : n) : rt::Variant(neg ? -tk->text.toDouble() : tk->text.toDouble());
            } else if (tk->is("NULL"))
                cs.def.DefaultValue = rt::Variant::Null();
            else if (tk->is("TRUE") || tk->is("FALSE"))
                cs.def.DefaultValue = rt::Variant(tk->is("TRUE"));
            else
                fail(3292);
            ++p.i;
            continue;
        }
        break;
    }
    return cs;
}

} // namespace

// --- shared schema helpers ------------------------------------------------------------

namespace detail {

// Finds a table whatever the spelling JETNOCASE treats as equal, and returns the stored name.
// SQLite's own tables are never found, so the schema methods cannot change or drop them.
std::optional<QString> realTableName(Conn& c, const QString& table)
{
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE JETNOCASE "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    bindVariant(s.get(), 1, rt::Variant(table));
    if (!s.step())
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
}

// Reads the design from SQLite's catalogue each time and keeps no copy, so a change made a moment
// ago is already in the result. Callers that go on to change the table ask for realName and use
// that spelling from then on.
std::vector<FieldDef> tableFields(Conn& c, const QString& table, QString* realName)
{
    const QString real = requireTable(c, table);
    if (realName)
        *realName = real;
    const bool autoinc = tableSql(c, real).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // Generated columns have a hidden value other than 0 and are left out. The order by cid is the
    // order of the fields that SetFieldOrdinal changes.
    Stmt s(c, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?) "
                             "WHERE hidden=0 ORDER BY cid"));
    bindVariant(s.get(), 1, rt::Variant(real));
    std::vector<FieldDef> out;
    while (s.step()) {
        FieldDef f;
        f.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        if (f.Name == QLatin1String(kPlaceholder))
            continue;
        const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        const TypeInfo ti = parseDeclType(decl);
        f.Type = DataType(ti.type);
        f.Size = ti.size;
        f.AllowZeroLength = !ti.notEmpty;
        f.Required = sqlite3_column_int(s.get(), 2) != 0;
        // SQL NULL means that the column has no DEFAULT clause, and DefaultValue stays Empty. A
        // clause DEFAULT NULL arrives as the text NULL, which parseDefault turns into a Null
        // default.
        if (sqlite3_column_type(s.get(), 3) != SQLITE_NULL)
            f.DefaultValue = parseDefault(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 3))), f.Type);
        const bool pk = sqlite3_column_int(s.get(), 4) != 0;
        // A counter needs all three signs: part of the key, the word AUTOINCREMENT in the CREATE
        // text and the type INTEGER. A plain INTEGER PRIMARY KEY from another program is an
        // ordinary field here.
        if (pk && autoinc && decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            f.Type = dbLong;
            f.Size = 4;
            f.Attributes |= dbAutoIncrField;
        }
        f.Attributes |= (f.Type == dbText || f.Type == dbMemo || f.Type == dbLongBinary) ? dbVariableField : dbFixedField;
        out.push_back(f);
    }
    return out;
}

} // namespace detail

// --- Database ---------------------------------------------------------------------

Conn& Database::Impl::c() const
{
    // Methods that need the open file get it here, so using a closed database gives error 3420 and
    // not a null handle. Name, IsOpen, Close, RecordsAffected and InTransaction test the
    // connection themselves, as they have to work after Close too.
    if (!conn || !conn->db)
        fail(3420);
    return *conn;
}

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Database::~Database() { Close(); }

// The mark in the header of every file this layer makes.
constexpr sqlite3_int64 kApplicationId = 1245863236;

// Files written before the layer kept a rule on every write path (or by a
// release with other triggers) get the current triggers when they are
// opened for writing, so the rules hold for every file the program opens,
// not only for tables it creates or rebuilds. A file whose triggers are
// current is only read. A file another process holds locked now keeps its
// triggers until the next open: the open itself must not fail for that.
static void upgradeTriggers(Conn& c)
{
    // The second test is needed because SQLite opens a write-protected file for reading only,
    // without an error, even when writing was asked for.
    if (c.readOnly || sqlite3_db_readonly(c.db, "main") == 1)
        return;
    // Another program's SQLite file in the place of one of ours is only
    // read: the caller tells the user it is not the program's, and the
    // file must stay as it was. Every file this layer made carries its mark.
    {
        Stmt id(c, QStringLiteral("PRAGMA application_id"));
        if (!id.step() || sqlite3_column_int64(id.get(), 0) != kApplicationId)
            return;
    }
    // Sorting takes the order of creation out of the comparison; names and texts must match to the
    // letter. Any change to the wording in triggerStatements therefore makes tables in existing
    // files stale, and they are rewritten the next time the file is opened for writing.
    auto sorted = [](std::vector<std::pair<QString, QString>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    QStringList stale;
    for (const auto& e : tableEntries(c))
        if (sorted(triggerStatements(c, e.name)) != sorted(currentTriggers(c, e.name)))
            stale << e.name;
    if (stale.isEmpty())
        return;
    try {
        // One unit for all stale tables: either they all get the current triggers or the file
        // stays as it was. Of the errors, only the two for a locked file are put off; others make
        // the open fail.
        atomically(c, [&] {
            for (const auto& t : stale)
                refreshTriggers(c, t);
        });
    } catch (const Error& e) {
        if (e.Number() != 3260 && e.Number() != 3218)
            throw;
        qWarning("%s: the rules of %lld tables are brought up to date at a later open: %s", qPrintable(c.path),
                 static_cast<long long>(stale.size()), qPrintable(e.Description()));
    }
}

// Opens or makes the file and sets the connection up, in an order that counts. The timeout is set
// before the first read, so a file locked for a moment is waited for. registerFunctions runs
// before any SQL, and upgradeTriggers comes last, when the settings and the lock are in place.
static std::unique_ptr<Database::Impl> openFile(const QString& path, bool create, bool exclusive, bool readOnly,
                                                bool flushedByCaller = false)
{
    auto conn = std::make_shared<Conn>();
    conn->path = path;
    conn->readOnly = readOnly;
    // NOMUTEX means that SQLite does not guard the connection against use by several threads, so
    // only one thread at a time may work with it.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK)
        fail(3051, errorText(3051, path));
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, conn->busyTimeout);
    registerFunctions(conn->db);
    // Reading the schema tells a foreign or damaged file at once.
    exec(*conn, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // Both settings belong to the connection and not to the file, so they are made at each open.
    // With foreign keys enforced, the DROP TABLE in rebuildTable would first delete the rows,
    // which can reach into tables that refer to them.
    exec(*conn, QStringLiteral("PRAGMA foreign_keys=OFF"));
    exec(*conn, QStringLiteral("PRAGMA recursive_triggers=OFF"));
    if (!readOnly) {
        // One file, never WAL: the program copies database files whole.
        exec(*conn, QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    // With synchronous off, SQLite does not wait for its writes to reach the disk. A caller that
    // passes flushedByCaller has to flush the file itself before it counts on it.
    if (create && flushedByCaller)
        exec(*conn, QStringLiteral("PRAGMA synchronous=OFF"));
    if (create)
        exec(*conn, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));   // writes the file header at once
    if (exclusive && !readOnly) {
        exec(*conn, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // The locking mode takes no lock by itself; it only keeps locks once they are taken. The
        // empty exclusive transaction takes the lock now, so a file in use is noticed here and not
        // at the first write.
        exec(*conn, QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
    }
    // A file just created has no tables, so there are no triggers to compare.
    if (!create)
        upgradeTriggers(*conn);
    auto impl = std::make_unique<Database::Impl>();
    impl->conn = std::move(conn);
    return impl;
}

DatabasePtr OpenDatabase(const QString& path, bool exclusive, bool readOnly)
{
    const QFileInfo fi(path);
    // Tested before SQLite is asked, because openFile reports any failure to open as 3051. A
    // missing file, and a folder in its place, are told apart from that as 3024.
    if (!fi.exists() || !fi.isFile())
        detail::fail(3024, detail::errorText(3024, path));
    // An empty file would silently become a new database; it is not one.
    if (fi.size() == 0)
        detail::fail(3343, detail::errorText(3343, path));
    return DatabasePtr(new Database(openFile(path, false, exclusive, readOnly)));
}

DatabasePtr CreateDatabase(const QString& path, bool flushedByCaller)
{
    const QFileInfo fi(path);
    // An existing file is never overwritten, not even an empty one.
    if (fi.exists())
        detail::fail(3204);
    if (!fi.absoluteDir().exists())
        detail::fail(3044, detail::errorText(3044, path));
    try {
        return DatabasePtr(new Database(openFile(path, true, false, false, flushedByCaller)));
    } catch (...) {
        // SQLite may have made the file before a later step failed. An empty leftover would block
        // the next try, as CreateDatabase refuses an existing file and OpenDatabase an empty one.
        // A file with content is left alone.
        if (QFileInfo(path).exists() && QFileInfo(path).size() == 0)
            QFile::remove(path);
        throw;
    }
}

void CopyDatabaseFile(const QString& from, const QString& to)
{
    // Opened for writing, so that a journal a crashed writer left behind is
    // rolled back before anything is read.
    DatabasePtr db = OpenDatabase(from);
    Conn& c = db->d->c();
    // A read in a deferred transaction keeps the shared lock until the end:
    // a writer can prepare, not commit.
    exec(c, QStringLiteral("BEGIN"));
    exec(c, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // The bytes are read through the connection's own file handle: opening
    // and closing another descriptor of the file would drop the process's
    // POSIX locks on it, the shared lock among them.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        fail(3051, errorText(3051, from));
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        fail(3051, errorText(3051, from));
    // A file already at the target is emptied and written over.
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        throw win32::FileError(errno, to);
    QByteArray buffer(65536, Qt::Uninitialized);
    // Copies at most 65536 bytes at a time: a file of 150000 bytes goes in pieces of 65536, 65536
    // and 18928. No piece reaches past the size read above, since SQLite reports a short read as
    // an error.
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(std::min<sqlite3_int64>(buffer.size(), size - offset));
        if (file->pMethods->xRead(file, buffer.data(), n, offset) != SQLITE_OK) {
            ::close(out);
            fail(3051, errorText(3051, from));
        }
        // write may take fewer bytes than it was given, so the loop goes on from where it stopped.
        // A call interrupted by a signal is made again.
        for (int done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                // errno is saved first, because the close that follows may change it.
                const int err = errno;
                ::close(out);
                throw win32::FileError(err, to);
            }
            done += int(w);
        }
        offset += n;
    }
    // Some file systems report a failed write only at close, so the result is tested before the
    // copy counts as done.
    if (::close(out) != 0)
        throw win32::FileError(errno, to);
    exec(c, QStringLiteral("COMMIT"));
    db->Close();
}

QString Database::Name() const { return d->conn ? d->conn->path : QString(); }

bool Database::IsOpen() const { return d->conn && d->conn->db; }

// May be called again: the second call finds no handle and returns, which the destructor relies on
// after an explicit Close.
void Database::Close() noexcept
{
    if (!d->conn || !d->conn->db)
        return;
    if (d->conn->txDepth > 0) {
        // Closing with a transaction pending throws its changes away, as the
        // engine did. If even the rollback fails, closing the file leaves its
        // journal behind, which the next open rolls back: nothing saved is lost.
        qWarning("%s: closed with a transaction pending; its changes are rolled back", qPrintable(d->conn->path));
        char* err = nullptr;
        if (sqlite3_exec(d->conn->db, "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK)
            qWarning("%s: rollback at close: %s", qPrintable(d->conn->path), err ? err : "?");
        sqlite3_free(err);
        d->conn->txDepth = 0;
    }
    // Kept statements are ended first; while one is open, SQLite would hold on to the connection
    // and the file.
    d->conn->clearStatements();
    // close_v2 never fails: statements still open only delay the release.
    sqlite3_close_v2(d->conn->db);
    d->conn->db = nullptr;
}

void Database::SetBusyTimeout(int milliseconds)
{
    Conn& c = d->c();
    // A negative time counts as 0, and with 0 SQLite gives up on a locked file at once instead of
    // waiting.
    c.busyTimeout = std::max(0, milliseconds);
    sqlite3_busy_timeout(c.db, c.busyTimeout);
}

int Database::BusyTimeout() const { return d->c().busyTimeout; }

long Database::RecordsAffected() const { return d->conn ? d->conn->recordsAffected : 0; }

// --- transactions -------------------------------------------------------------------

void Database::BeginTrans()
{
    Conn& c = d->c();
    // IMMEDIATE takes the write lock at the start, so a file another writer holds is noticed here
    // and not half-way through the changes. Inside a transaction the call adds a savepoint named
    // after the depth: the second BeginTrans makes dao_tx1. The depth goes up only when the
    // statement has succeeded.
    if (c.txDepth == 0)
        exec(c, QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(c, QStringLiteral("SAVEPOINT dao_tx%1").arg(c.txDepth));
    ++c.txDepth;
}

// Ends the innermost transaction: the outermost is a real transaction, the
// nested ones are savepoints.
static void endTrans(Conn& c, bool commit)
{
    if (c.txDepth == 0)
        fail(3034);
    try {
        // The savepoint made at depth 1 is ended at depth 2, hence the minus one: with three
        // levels open, dao_tx2 is the innermost. After ROLLBACK TO the savepoint still stands, and
        // the RELEASE takes it away.
        if (c.txDepth == 1)
            exec(c, commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        else
            exec(c, (commit ? QStringLiteral("RELEASE dao_tx%1") : QStringLiteral("ROLLBACK TO dao_tx%1; RELEASE dao_tx%1"))
                        .arg(c.txDepth - 1));
    } catch (const Error&) {
        // On a full disk or an I/O error the engine undoes the whole
        // transaction itself: nothing of it is left to end, and the next
        // BeginTrans must start a transaction of its own again. A rollback
        // has then been done; a commit has not, and says so.
        if (!sqlite3_get_autocommit(c.db))
            throw;
        // All levels are gone at once, the outer ones included, so the depth drops to 0 and not by
        // one. Whoever then tries to end an outer level gets 3034.
        c.txDepth = 0;
        if (commit)
            throw;
        return;
    }
    // Not reached when the statement failed and the transaction still stands; the depth then stays
    // right, and the caller can try again or roll back.
    --c.txDepth;
}

void Database::CommitTrans() { endTrans(d->c(), true); }
void Database::Rollback() { endTrans(d->c(), false); }

bool Database::InTransaction() const { return d->conn && d->conn->db && d->conn->txDepth > 0; }

// If BeginTrans throws, no object comes into being and its destructor does not run, so there is
// nothing to roll back.
Transaction::Transaction(Database& db) : db_(db) { db_.BeginTrans(); }

Transaction::~Transaction()
{
    // Rollback ends the innermost transaction of the connection, whichever that is, so nested
    // Transaction objects have to end in the reverse order of their creation.
    if (!open_ || !db_.IsOpen() || !db_.InTransaction())
        return;   // committed, or closed (which rolled it back)
    try {
        db_.Rollback();
    } catch (const rt::Error& e) {
        // A rollback that fails leaves nothing half-saved: SQLite undoes the
        // transaction from its journal when the connection closes or the file
        // is next opened. It cannot be thrown from here.
        qWarning("%s: rollback failed: %s", qPrintable(db_.Name()), qPrintable(e.Description()));
    }
}

void Transaction::Commit()
{
    if (!open_)
        fail(3034);
    // open_ is cleared only after the commit has succeeded. When it throws, the object still
    // counts as open and its destructor rolls back what is left.
    db_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback()
{
    if (!open_)
        fail(3034);
    // Cleared before the rollback, so that one that throws is not tried again by the destructor.
    open_ = false;
    db_.Rollback();
}

// --- table definitions ----------------------------------------------------------------

QStringList Database::TableNames() const
{
    QStringList out;
    for (const auto& e : tableEntries(d->c()))
        out << e.name;
    return out;
}

bool Database::TableExists(const QString& table) const
{
    return realTableName(d->c(), table).has_value();
}

std::vector<FieldDef> Database::Fields(const QString& table) const
{
    return tableFields(d->c(), table);
}

std::vector<IndexDef> Database::Indexes(const QString& table) const
{
    Conn& c = d->c();
    return tableIndexes(c, requireTable(c, table));
}

void Database::CreateTable(const QString& table, const std::vector<FieldDef>& fields)
{
    Conn& c = d->c();
    requireWritable(c);
    // Names that start with sqlite_ are reserved by SQLite, and $rebuild is the ending of the
    // scratch table in rebuildTable, which a real table of that name would block.
    if (table.trimmed().isEmpty() || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
        table.endsWith(QLatin1String("$rebuild"), Qt::CaseInsensitive))
        fail(3125, errorText(3125, table));
    checkFieldList(fields);
    atomically(c, [&] {
        // The test and the ordinal are both taken inside the unit, so they are undone or kept
        // together with the table.
        if (realTableName(c, table))
            fail(3010, errorText(3010, table));
        exec(c, createSql(table, nextOrdinal(c), fields));
        refreshTriggers(c, table);
    });
}

void Database::AddField(const QString& table, const FieldDef& field)
{
    Conn& c = d->c();
    requireWritable(c);
    checkFieldDef(field);
    atomically(c, [&] {
        QString real;
        auto fields = tableFields(c, table, &real);
        if (fieldIndex(fields, field.Name) >= 0)
            fail(3191);
        // ADD COLUMN cannot add a primary key, which a counter is, nor a NOT NULL column without a
        // default, and it would leave the placeholder in place. These three cases rebuild the
        // table. A counter added this way takes the existing row ids as its values.
        const bool placeholderOnly = fields.empty();
        const bool counter = field.Attributes & dbAutoIncrField;
        const bool requiredNoDefault = field.Required && field.DefaultValue.isEmpty();
        if (placeholderOnly || counter || requiredNoDefault) {
            std::vector<QString> sources;
            for (const auto& f : fields)
                sources.push_back(f.Name);
            fields.push_back(field);
            sources.push_back(QString());
            rebuildTable(c, real, fields, sources, tableIndexes(c, real));
        } else {
            // SQLite adds the column without rewriting the rows; old rows show the default. The
            // triggers do not know the new field yet, so they are made again.
            exec(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(real), columnDef(field)));
            refreshTriggers(c, real);
        }
    });
}

void Database::DropField(const QString& table, const QString& field)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        QString real;
        auto fields = tableFields(c, table, &real);
        const int k = existingField(fields, field);
        const auto indexes = tableIndexes(c, real);
        // The index has to be dropped first; a field is not taken out of an index silently.
        for (const auto& ix : indexes)
            for (const auto& f : ix.Fields)
                if (sameName(f, fields[k].Name))
                    fail(3280);
        // Taking away the last field leaves an empty list, for which createSql makes the
        // placeholder column.
        fields.erase(fields.begin() + k);
        rebuildTable(c, real, fields, sameFields(fields), indexes);
    });
}

void Database::RenameField(const QString& table, const QString& from, const QString& to)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        QString real;
        auto fields = tableFields(c, table, &real);
        const int k = existingField(fields, from);
        // Finding the field itself is no clash, so a new spelling that sameName treats as equal is
        // allowed.
        const int other = fieldIndex(fields, to);
        if (other >= 0 && other != k)
            fail(3191);
        FieldDef nf = fields[k];
        nf.Name = to;
        checkFieldDef(nf);
        // The old names are collected before the field is replaced: rebuildTable copies from these
        // into the new names. The index definitions get the new name below, or they would ask for
        // a column the rebuilt table does not have.
        std::vector<QString> sources;
        for (const auto& f : fields)
            sources.push_back(f.Name);
        const QString old = fields[k].Name;
        fields[k] = nf;
        auto indexes = tableIndexes(c, real);
        for (auto& ix : indexes)
            for (auto& f : ix.Fields)
                if (sameName(f, old))
                    f = to;
        rebuildTable(c, real, fields, sources, indexes);
    });
}

void Database::SetFieldOrdinal(const QString& table, const QString& field, int ordinal)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        QString real;
        auto fields = tableFields(c, table, &real);
        const int k = existingField(fields, field);
        // Positions count from 0, and one out of range moves to the nearest end. existingField has
        // shown that there is at least one field, so the upper limit is never below the lower one.
        const int target = std::clamp(ordinal, 0, int(fields.size()) - 1);
        if (target == k)
            return;
        const FieldDef f = fields[k];
        // target is the place in the finished list. Moving A of A, B, C to 2 first leaves B, C,
        // and inserting at 2 gives B, C, A.
        fields.erase(fields.begin() + k);
        fields.insert(fields.begin() + target, f);
        rebuildTable(c, real, fields, sameFields(fields), tableIndexes(c, real));
    });
}

void Database::AlterFieldSize(const QString& table, const QString& field, int size)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        QString real;
        auto fields = tableFields(c, table, &real);
        const int k = existingField(fields, field);
        if (fields[k].Type != dbText || size < 1 || size > 255)
            fail(3001);
        // Never cut stored texts: a narrower width must hold every value.
        Stmt s(c, QStringLiteral("SELECT 1 FROM %1 WHERE length(%2)>? LIMIT 1").arg(quoteIdent(real), quoteIdent(fields[k].Name)));
        sqlite3_bind_int(s.get(), 1, size);
        if (s.step())
            fail(3163);
        // The width is in the declared type and in the trigger text, and the rebuild writes both
        // anew.
        fields[k].Size = size;
        rebuildTable(c, real, fields, sameFields(fields), tableIndexes(c, real));
    });
}

void Database::CreateIndex(const QString& table, const IndexDef& index)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        QString real;
        const auto fields = tableFields(c, table, &real);
        if (index.Name.trimmed().isEmpty() || index.Fields.isEmpty())
            fail(3125, errorText(3125, index.Name));
        // Works on a copy whose field names are replaced by their stored spelling; an unknown
        // field fails with 3265 before SQLite is asked.
        IndexDef ix = index;
        for (auto& f : ix.Fields) {
            const int k = existingField(fields, f);
            f = fields[k].Name;
        }
        for (const auto& old : tableIndexes(c, real)) {
            if (sameName(old.Name, ix.Name))
                fail(3375, errorText(3375, real, ix.Name));
            if (old.Primary && ix.Primary)
                fail(3283);
        }
        if (ix.Primary) {
            // A primary key never holds Null, the rows already there included.
            for (const auto& f : ix.Fields) {
                Stmt s(c, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(quoteIdent(real), quoteIdent(f)));
                if (s.step())
                    fail(3058);
            }
        }
        // If rows already there hold duplicates, SQLite refuses a unique index here and the unit
        // is undone. Of all indexes only the primary key shapes the triggers, so only then are
        // they made again.
        createIndexRaw(c, real, ix);
        if (ix.Primary)
            refreshTriggers(c, real);
    });
}

void Database::DropTable(const QString& table)
{
    Conn& c = d->c();
    requireWritable(c);
    atomically(c, [&] {
        const QString real = requireTable(c, table, 3376);
        // SQLite drops the table's indexes and triggers along with it, so they need no statements
        // of their own.
        exec(c, QStringLiteral("DROP TABLE %1").arg(quoteIdent(real)));
    });
}

// --- Execute ---------------------------------------------------------------------------

namespace {

// Parses one CREATE, ALTER or DROP statement to its end and only then changes anything, so a
// syntax error leaves the design as it was. Most of the work goes to the Database methods; the
// checks made here beforehand are there to report the error numbers of SQL statements.
void runDdl(Database& db, Conn& c, const std::vector<Token>& toks)
{
    Parser p{toks, 0, 3290};
    if (p.accept("CREATE")) {
        const bool unique = p.accept("UNIQUE");
        if (p.accept("INDEX")) {
            p.err = 3290;
            IndexDef ix;
            ix.Unique = unique;
            ix.Name = p.name();
            p.expect("ON");
            const QString table = p.name();
            ix.Fields = p.nameList();
            if (p.accept("WITH")) {
                do {
                    if (p.accept("PRIMARY")) ix.Primary = true;
                    else if (p.accept("DISALLOW")) p.expect("NULL");
                    else if (p.accept("IGNORE")) p.expect("NULL");
                    else fail(3290);
                } while (p.accept("AND") || p.acceptPunct(","));
            }
            p.end();
            // Tested here because CreateIndex would report a missing table as 3265, while SQL
            // reports 3371.
            if (!realTableName(c, table))
                fail(3371);
            db.CreateIndex(table, ix);
            return;
        }
        // UNIQUE is taken before it is known what is being created; in front of TABLE it is a
        // syntax error.
        if (unique)
            fail(3290);
        p.expect("TABLE");
        const QString table = p.name();
        std::vector<FieldDef> fields;
        std::vector<IndexDef> indexes;
        // Notes an index for later, as the table does not exist yet. Without a name, a primary key
        // is called PrimaryKey, and UNIQUE (A, B) becomes Index_A_B.
        auto addIndex = [&](const QString& name, const QStringList& cols, bool primary) {
            IndexDef ix;
            ix.Name = name.isEmpty() ? (primary ? QStringLiteral("PrimaryKey") : QStringLiteral("Index_") + cols.join('_')) : name;
            ix.Fields = cols;
            ix.Primary = primary;
            ix.Unique = true;
            indexes.push_back(ix);
        };
        if (p.acceptPunct("(")) {
            do {
                if (p.accept("CONSTRAINT")) {
                    const QString cname = p.name();
                    if (p.accept("PRIMARY")) { p.expect("KEY"); addIndex(cname, p.nameList(), true); }
                    else { p.expect("UNIQUE"); addIndex(cname, p.nameList(), false); }
                } else if (p.accept("PRIMARY")) {
                    p.expect("KEY");
                    addIndex(QString(), p.nameList(), true);
                } else if (p.peek() && p.peek()->is("UNIQUE") && p.i + 1 < toks.size() && toks[p.i + 1].text == QLatin1String("(")) {
                    // Only UNIQUE followed by an opening bracket is a constraint of the table.
                    // Otherwise the word is a column's name, as in Unique LONG, and goes to
                    // parseColumn.
                    ++p.i;
                    addIndex(QString(), p.nameList(), false);
                } else {
                    ColumnSpec cs = parseColumn(p);
                    if (cs.primary || cs.unique)
                        addIndex(cs.constraintName, QStringList{cs.def.Name}, cs.primary);
                    fields.push_back(cs.def);
                }
            } while (p.acceptPunct(","));
            p.expectPunct(")");
        }
        p.end();
        // CreateTable and each CreateIndex run a unit of their own inside this one, so an index
        // that fails takes the new table with it.
        atomically(c, [&] {
            db.CreateTable(table, fields);
            for (const auto& ix : indexes)
                db.CreateIndex(table, ix);
        });
        return;
    }
    if (p.accept("ALTER")) {
        p.err = 3293;
        p.expect("TABLE");
        const QString table = p.name();
        if (!realTableName(c, table))
            fail(3376, errorText(3376, table));
        if (p.accept("ADD")) {
            if (p.accept("CONSTRAINT")) {
                IndexDef ix;
                ix.Name = p.name();
                if (p.accept("PRIMARY")) { p.expect("KEY"); ix.Primary = true; }
                else p.expect("UNIQUE");
                ix.Unique = true;
                ix.Fields = p.nameList();
                p.end();
                db.CreateIndex(table, ix);
                return;
            }
            p.accept("COLUMN");
            ColumnSpec cs = parseColumn(p);
            p.end();
            // AddField would report the clash as 3191; SQL has 3380 for it, with the names of both
            // field and table.
            for (const auto& f : db.Fields(table))
                if (sameName(f.Name, cs.def.Name))
                    fail(3380, errorText(3380, cs.def.Name, table));
            // Field and index stand or fall together: if the index is refused, the new field goes
            // again.
            atomically(c, [&] {
                db.AddField(table, cs.def);
                if (cs.primary || cs.unique) {
                    IndexDef ix;
                    ix.Name = cs.constraintName.isEmpty() ? (cs.primary ? QStringLiteral("PrimaryKey") : cs.def.Name) : cs.constraintName;
                    ix.Fields = QStringList{cs.def.Name};
                    ix.Primary = cs.primary;
                    ix.Unique = true;
                    db.CreateIndex(table, ix);
                }
            });
            return;
        }
        if (p.accept("DROP")) {
            if (p.accept("CONSTRAINT")) {
                const QString name = p.name();
                p.end();
                // The table was found above, so the result can be used without a test.
                const QString real = *realTableName(c, table);
                for (const auto& ix : tableIndexes(c, real))
                    if (sameName(ix.Name, name)) {
                        atomically(c, [&] {
                            exec(c, QStringLiteral("DROP INDEX %1").arg(quoteIdent(indexSqlName(real, ix.Name))));
                            // The index may have been the primary key; its fields then lose their
                            // test for Null.
                            refreshTriggers(c, real);
                        });
                        return;
                    }
                fail(3371);
            }
            p.accept("COLUMN");
            const QString field = p.name();
            p.end();
            db.DropField(table, field);
            return;
        }
        if (p.accept("ALTER")) {
            p.accept("COLUMN");
            ColumnSpec cs = parseColumn(p);
            p.end();
            atomically(c, [&] {
                QString real;
                auto fields = tableFields(c, table, &real);
                const int k = existingField(fields, cs.def.Name);
                // Text to text is a change of width only, and AlterFieldSize refuses it when a
                // stored value is longer. TEXT without a width counts as 255 here. The return
                // leaves only the lambda, so the unit still ends as it should.
                if (fields[k].Type == dbText && cs.def.Type == dbText) {
                    db.AlterFieldSize(table, fields[k].Name, cs.def.Size);
                    return;
                }
                // The stored spelling is kept, since sameFields names the old column by it when
                // the rows are copied.
                cs.def.Name = fields[k].Name;
                fields[k] = cs.def;
                rebuildTable(c, real, fields, sameFields(fields), tableIndexes(c, real));
            });
            return;
        }
        fail(3293);
    }
    if (p.accept("DROP")) {
        p.err = 3295;
        if (p.accept("TABLE")) {
            const QString table = p.name();
            p.end();
            db.DropTable(table);
            return;
        }
        if (p.accept("INDEX")) {
            const QString name = p.name();
            p.expect("ON");
            const QString table = p.name();
            p.end();
            auto real = realTableName(c, table);
            if (!real)
                fail(3371);
            for (const auto& ix : tableIndexes(c, *real))
                if (sameName(ix.Name, name)) {
                    atomically(c, [&] {
                        exec(c, QStringLiteral("DROP INDEX %1").arg(quoteIdent(indexSqlName(*real, ix.Name))));
                        // Without this, the triggers would go on refusing Null in the fields of a
                        // primary key that has been dropped.
                        refreshTriggers(c, *real);
                    });
                    return;
                }
            fail(3371);
        }
        fail(3295);
    }
    fail(3290);
}

} // namespace

void Database::Execute(const QString& sql, int options, const std::vector<rt::Variant>& params)
{
    Conn& c = d->c();
    // Set to zero first, so a statement that throws does not leave the count of the one before.
    c.recordsAffected = 0;
    // The cache key: the caller's text and whether failing rows are skipped,
    // the only thing besides the text that shapes the statement.
    const QString key = ((options & dbFailOnError) ? QLatin1Char('F') : QLatin1Char('I')) + sql;
    // Yields a kept statement, a new one, or an empty one when the text was DDL and runDdl has
    // done the work. Only a text not found under its key is split into tokens and rewritten.
    Stmt s = [&] {
        if (sqlite3_stmt* kept = c.takeStatement(key))
            return Stmt(c, kept);
        const auto toks = tokenize(sql);
        if (toks.empty())
            fail(3075, errorText(3075, sql));
        const Token& first = toks.front();
        if (first.is("CREATE") || first.is("ALTER") || first.is("DROP")) {
            requireWritable(c);
            if (!params.empty())
                fail(3001);
            runDdl(*this, c, toks);
            return Stmt();
        }
        // Statements that return rows are refused, and so is a text that starts with WITH,
        // whatever follows.
        if (first.is("SELECT") || first.is("WITH"))
            fail(3065);
        QString text = rewriteBooleans(sql, toks);
        // Without dbFailOnError the engine wrote the rows it could and skipped
        // those with key or validation errors (duplicates, nulls in required
        // fields, empty texts that are refused); SQLite's OR IGNORE does just
        // that, per row. Width errors are raised by triggers with ABORT, which
        // OR IGNORE never skips, so an over-long text fails the statement.
        if (!(options & dbFailOnError) && toks.size() > 1 && (first.is("INSERT") || first.is("UPDATE")) && !toks[1].is("OR")) {
            // The first word is unchanged by the Boolean rewrite, so its place holds.
            const int at = first.pos + first.len;
            // INSERT INTO t becomes INSERT OR IGNORE INTO t. A statement whose second word is OR
            // names its own way of handling conflicts and is left as it is.
            text = text.left(at) + QStringLiteral(" OR IGNORE") + text.mid(at);
        }
        return Stmt(c, text);
    }();
    if (!s.get())
        return;   // a change of the design, done
    s.expression(sql);
    bindAll(s.get(), params);
    // On a read-only connection, SQLite is asked whether the prepared statement would write, so
    // one that changes nothing may still run.
    if (!c.readOnly || sqlite3_stmt_readonly(s.get())) {
        // Stepping goes on until the statement is done; rows it may return are thrown away.
        while (s.step()) {
        }
    } else {
        fail(3027);
    }
    // SQLite counts only rows changed by the statement itself, so the second write that the $ti
    // and $tu triggers make to each row is not added.
    c.recordsAffected = sqlite3_changes(c.db);
    // Only a run that came to its end hands its statement on for the next call with the same key.
    // After an error, s still owns it and it is not kept.
    c.keepStatement(key, s.release());
}

} // namespace dao
