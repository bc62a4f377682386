// Recordsets. The whole set is read when the recordset opens (and again on
// Requery), so RecordCount is known at once and no statement stays open
// between calls: schema changes on the same connection never meet a busy
// table. Updatable sets (a table, or a SELECT over one table) carry each
// row's row id and write through it; as dynasets they read a row again from
// the file whenever they move onto it, so that changes and deletions made by
// other statements or connections show.
#include "platform/dao/DaoInternal.h"
#include <cstring>

namespace dao {
using namespace detail;

namespace {

// Describes a column of the result. type stays -1 until load settles it from the declaration, the
// base table's design or the first value, so later code can take it as known.
struct Col {
    QString name;
    int type = -1;
    int size = 0;
    QString origin;       // field of the base table, when writable
    bool writable = false;
    bool counter = false;
    rt::Variant defaultValue;
};

// Values line up with Impl::cols by index. A deleted row stays in the vector with its flag set, so
// that positions, lastMod and bookmark indexes keep pointing at the same rows.
struct Row {
    long long rowid = 0;
    std::vector<rt::Variant> v;
    bool deleted = false;
};

// While this is Add or Edit, values are read from and written to Impl::buf; with None the contents
// of buf and dirty mean nothing.
enum class Mode { None, Add, Edit };

// Which single table an updatable SELECT reads, and the name that
// qualifies its row id.
struct SelectShape {
    bool single = false;
    QString table;
    QString qualifier;
    int insertAt = -1;    // where the row id column goes in the text
};

// Tells a table alias from the start of the next clause: in "FROM t WHERE" the word after the
// table is no alias, in "FROM t x" it is.
bool isClauseWord(const Token& t)
{
    for (const char* kw : {"WHERE", "ORDER", "LIMIT", "GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "JOIN",
                           "INNER", "LEFT", "RIGHT", "CROSS", "NATURAL", "FULL", "OUTER", "WINDOW", "ON", "USING"})
        if (t.is(kw))
            return true;
    return false;
}

// Decides from the tokens alone whether each result row can stand for one row of one table. An
// early return leaves single false, which makes the set read-only, so a shape not recognised here
// costs updatability and nothing else.
SelectShape analyse(const std::vector<Token>& toks)
{
    SelectShape sh;
    if (toks.empty() || !toks[0].is("SELECT"))
        return sh;
    size_t i = 1;
    // With DISTINCT one result row may stand for several table rows, so no single row id would fit
    // it.
    if (i < toks.size() && toks[i].is("DISTINCT"))
        return sh;
    if (i < toks.size() && toks[i].is("ALL"))
        ++i;
    // The position just after SELECT, or after ALL when it is given: 6 for "SELECT a FROM t", 10
    // for "SELECT ALL a FROM t". OpenRecordset splices the row id column in here.
    sh.insertAt = toks[i - 1].pos + toks[i - 1].len;
    int depth = 0;
    size_t from = 0;
    for (size_t k = 1; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (t.kind == Token::Punct && t.text == QLatin1String("(")) {
            // An aggregate in the select list makes one row of many.
            if (depth == 0 && from == 0 && k > 0 && toks[k - 1].kind == Token::Word) {
                for (const char* f : {"count", "sum", "avg", "min", "max", "total", "group_concat"})
                    if (toks[k - 1].is(f))
                        return sh;
            }
            ++depth;
            continue;
        }
        if (t.kind == Token::Punct && t.text == QLatin1String(")")) {
            --depth;
            continue;
        }
        // What stands inside brackets is passed over, so a GROUP BY within "WHERE id IN (SELECT
        // ...)" does not make the outer SELECT read-only.
        if (depth != 0)
            continue;
        if (t.is("FROM") && from == 0)
            from = k;
        for (const char* kw : {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "JOIN", "WINDOW"})
            if (t.is(kw))
                return sh;
        if (from != 0 && k > from && t.kind == Token::Punct && t.text == QLatin1String(","))
            return sh;
    }
    if (from == 0 || from + 1 >= toks.size())
        return sh;
    // A bracket here means a subquery as the source, which has no table to write to.
    const Token& tt = toks[from + 1];
    if (tt.kind != Token::Word && tt.kind != Token::Quoted)
        return sh;
    sh.table = tt.ident();
    // The qualifier keeps the token's text as written, because it goes back into the SQL. An alias
    // replaces it below, since SQLite no longer accepts the table's own name as a qualifier once
    // it has been given an alias.
    sh.qualifier = tt.text;
    size_t k = from + 2;
    if (k < toks.size() && toks[k].is("AS"))
        ++k;
    if (k < toks.size() && (toks[k].kind == Token::Word || toks[k].kind == Token::Quoted) && !isClauseWord(toks[k])) {
        sh.qualifier = toks[k].text;
        ++k;
    }
    if (k < toks.size() && toks[k].kind == Token::Punct && toks[k].text == QLatin1String("."))
        return sh;   // schema-qualified name
    // After the table and its alias, only these may follow. Anything else is a form this parser
    // does not know and leaves read-only.
    if (k < toks.size() && !(toks[k].is("WHERE") || toks[k].is("ORDER") || toks[k].is("LIMIT") ||
                             (toks[k].kind == Token::Punct && toks[k].text == QLatin1String(";"))))
        return sh;
    sh.single = true;
    return sh;
}

} // namespace

// The state behind a Recordset. cols and each row's v run in parallel, as do buf and dirty during
// AddNew or Edit. live must go down by one whenever a row is newly marked deleted, and whoever
// marks it has to see to that.
struct Recordset::Impl {
    ConnPtr conn;
    QString source;           // the table name or the SELECT as given
    // When set, load builds the query anew from the table's present fields, so Requery picks up
    // changes to its design.
    bool fromTable = false;
    std::vector<rt::Variant> params;
    int type = dbOpenDynaset;
    QString base;             // the table written to, when updatable
    bool updatable = false;
    QString query;            // what is run (with the row id when updatable)
    QString callerSql;        // the caller's SQL, which an error while reading names
    std::vector<Col> cols;
    std::vector<Row> rows;
    long live = 0;            // rows not deleted
    long pos = -1;            // -1 before the first row, rows.size() after the last
    Mode mode = Mode::None;
    std::vector<rt::Variant> buf;
    std::vector<bool> dirty;
    // Index in rows of the row last written by Update, or -1 when there is none since the last
    // read.
    long lastMod = -1;
    bool noMatch = true;
    bool closed = false;
    qint64 generation = 0;    // counts the reads of the set, for bookmarks
    std::unique_ptr<Stmt> reread;   // the current row by its row id, kept prepared

    // The gate for work on an open set: it fails with 3420 once the recordset or its connection is
    // closed. Public methods go through it, directly or by way of value, setValue, indexOf or
    // find.
    Conn& c() const
    {
        if (closed || !conn || !conn->db)
            fail(3420);
        return *conn;
    }
    // True on a deleted row as well, so callers that need a readable row must also test its
    // deleted flag.
    bool onRow() const { return pos >= 0 && pos < long(rows.size()); }
    // A dynaset shows the row as the file holds it when it moves onto it,
    // changes and deletions of other statements and connections included.
    bool rereads() const { return updatable && type != dbOpenSnapshot && type != dbOpenForwardOnly; }
    void load();
    void refreshRow(Row& r);
    rt::Variant value(int i) const;
    void setValue(int i, const rt::Variant& v);
    int indexOf(const QString& name) const;
    void checkIndex(int i) const
    {
        if (i < 0 || i >= int(cols.size()))
            fail(3265);
    }
    // Puts the position at p, which may be -1 or rows.size() as well as a row. A pending AddNew or
    // Edit is dropped without a word, as buf belongs to the row being left.
    void moveTo(long p)
    {
        mode = Mode::None;
        pos = p;
        if (rereads() && onRow()) {
            Row& r = rows[size_t(p)];
            if (!r.deleted) {
                refreshRow(r);
                if (r.deleted)
                    --live;   // deleted elsewhere: reading it now gives 3167
            }
        }
    }
    // Looks for a row not deleted, starting with from itself. With five rows and row 2 deleted,
    // firstLive(2, 1) gives 3 and firstLive(2, -1) gives 1. When none is left it gives the
    // position beyond that end, which callers can hand straight to moveTo.
    long firstLive(long from, int dir) const
    {
        for (long p = from; p >= 0 && p < long(rows.size()); p += dir)
            if (!rows[size_t(p)].deleted)
                return p;
        return dir > 0 ? long(rows.size()) : -1;
    }
    void find(const QString& criteria, const std::vector<rt::Variant>& params, long start, int dir);
    void findValue(const QString& field, const rt::Variant& value, long start, int dir);
    QByteArray bookmarkOf(long index) const;
};

// Reads the whole set afresh: finds the base table, runs the query, describes the columns, copies
// the rows, then settles the types still open. Both opening and Requery come through here, so
// whatever depends on the old rows must be reset here.
void Recordset::Impl::load()
{
    Conn& cn = c();
    // The prepared statement lists the old writable columns; refreshRow prepares a new one once
    // cols has been rebuilt.
    reread.reset();
    ++generation;
    std::vector<FieldDef> baseFields;
    // The table is looked up at each read, since it may have been dropped since the last one. base
    // takes the name as the database has it, which the comparison with the column's table below
    // relies on.
    if (!base.isEmpty()) {
        auto real = realTableName(cn, base);
        if (!real)
            fail(3078, errorText(3078, base));
        base = *real;
        baseFields = tableFields(cn, base);
    }
    if (fromTable) {
        QStringList names;
        for (const auto& f : baseFields)
            names << quoteIdent(f.Name);
        query = QStringLiteral("SELECT rowid AS %1%2 FROM %3 ORDER BY rowid")
                    .arg(quoteIdent(QLatin1String(kRowidAlias)), names.isEmpty() ? QString() : ", " + names.join(", "),
                         quoteIdent(base));
    }
    Stmt s(cn, query);
    if (!callerSql.isEmpty())
        s.expression(callerSql);
    bindAll(s.get(), params);

    const int n = sqlite3_column_count(s.get());
    const bool withRowid = updatable;
    // Maps an index in cols to its column in the statement. The two differ because the row id
    // comes first in updatable sets and the placeholder column is skipped.
    std::vector<int> resultCol;
    cols.clear();
    for (int j = withRowid ? 1 : 0; j < n; ++j) {
        Col col;
        col.name = QString::fromUtf8(sqlite3_column_name(s.get(), j));
        const char* origin = sqlite3_column_origin_name(s.get(), j);
        const char* table = sqlite3_column_table_name(s.get(), j);
        const QString originName = origin ? QString::fromUtf8(origin) : QString();
        if (originName == QLatin1String(kPlaceholder))
            continue;
        // SQLite gives no declared type for an expression, so its type stays -1 for now.
        if (const char* decl = sqlite3_column_decltype(s.get(), j)) {
            const TypeInfo ti = parseDeclType(QString::fromUtf8(decl));
            col.type = ti.type;
            col.size = ti.size;
        }
        // The origin is the real field even under an alias: "SELECT Name AS N" shows N but writes
        // to Name. Columns that do not come straight from the base table stay read-only.
        if (updatable && origin && table && sameName(QString::fromUtf8(table), base)) {
            for (const auto& f : baseFields)
                if (f.Name == originName) {
                    col.type = f.Type;
                    col.size = f.Size;
                    col.counter = f.Attributes & dbAutoIncrField;
                    col.defaultValue = f.DefaultValue;
                    col.origin = f.Name;
                    col.writable = true;
                }
        }
        cols.push_back(col);
        resultCol.push_back(j);
    }
    rows.clear();
    while (s.step()) {
        Row r;
        if (withRowid)
            r.rowid = sqlite3_column_int64(s.get(), 0);
        r.v.reserve(cols.size());
        for (size_t k = 0; k < cols.size(); ++k)
            r.v.push_back(columnValue(s.get(), resultCol[k], cols[k].type));
        rows.push_back(std::move(r));
    }
    // Expressions have no design: take their type from the first value.
    for (size_t k = 0; k < cols.size(); ++k) {
        if (cols[k].type >= 0)
            continue;
        // Text holds when there are no rows or the column is null throughout. With the values
        // null, null, 5 the first two are passed over and the column becomes dbLong.
        cols[k].type = dbText;
        for (const auto& r : rows) {
            using T = rt::Variant::Type;
            const T t = r.v[k].type();
            if (t == T::Null)
                continue;
            cols[k].type = t == T::Integer ? dbLong : t == T::Double ? dbDouble : t == T::Bytes ? dbLongBinary : dbText;
            break;
        }
        cols[k].size = cols[k].type == dbText ? 255 : defaultSize(cols[k].type);
    }
    // The set starts on its first row, or at -1 when empty, where both IsBOF and IsEOF are true.
    // moveTo is not needed, as the rows have just been read.
    live = long(rows.size());
    pos = rows.empty() ? -1 : 0;
    mode = Mode::None;
    lastMod = -1;
    noMatch = true;
}

// Reads the writable columns of one row again by its row id; expressions keep the value they had.
// If the row is gone it sets r.deleted but leaves live alone, because r may be a row not yet in
// the set. moveTo and Edit adjust the count themselves.
void Recordset::Impl::refreshRow(Row& r)
{
    Conn& cn = c();
    std::vector<size_t> idx;
    QStringList names;
    for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k].writable) {
            names << quoteIdent(cols[k].origin);
            idx.push_back(k);
        }
    if (r.v.size() != cols.size())
        r.v.assign(cols.size(), rt::Variant::Null());
    if (names.isEmpty())
        return;
    // Prepared on first use and kept until load or Close, so that moving through the set binds a
    // new row id instead of parsing SQL each time.
    if (!reread)
        reread = std::make_unique<Stmt>(cn, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(names.join(','), quoteIdent(base)));
    sqlite3_stmt* s = reread->get();
    // Reset before anything can throw, so that no read stays open between calls.
    struct ResetAfter {
        Stmt& st;
        ~ResetAfter() { st.reset(); }
    } resetAfter{*reread};
    sqlite3_bind_int64(s, 1, r.rowid);
    if (!reread->step()) {
        r.deleted = true;
        return;
    }
    // m counts the columns of the reread statement, which has the writable ones only; idx[m] is
    // the matching place in the row.
    for (size_t m = 0; m < idx.size(); ++m)
        r.v[idx[m]] = columnValue(s, int(m), cols[idx[m]].type);
}

// The pending buffer comes before the position check, so a new row's values can be read after
// AddNew even when the set is empty and there is no current row.
rt::Variant Recordset::Impl::value(int i) const
{
    c();
    checkIndex(i);
    if (mode != Mode::None)
        return buf[size_t(i)];
    if (!onRow())
        fail(3021);
    const Row& r = rows[size_t(pos)];
    if (r.deleted)
        fail(3167);
    return r.v[size_t(i)];
}

// Changes only the buffer; nothing reaches the file until Update. AddNew or Edit must have been
// called first, otherwise it fails with 3020.
void Recordset::Impl::setValue(int i, const rt::Variant& v)
{
    c();
    checkIndex(i);
    if (!updatable)
        fail(3027);
    if (mode == Mode::None)
        fail(3020);
    const Col& col = cols[size_t(i)];
    // A counter is given by the database; it may be set on a new row (rows
    // copied from another database keep their numbers) but never changed.
    if (!col.writable || (col.counter && mode == Mode::Edit))
        fail(3164);
    // dirty is set last: if coerce throws, the field keeps its former value and is not newly
    // marked for writing.
    buf[size_t(i)] = coerce(v, col.type, col.size, col.counter, col.name);
    dirty[size_t(i)] = true;
}

// When two columns bear the same name the first one wins; the others can be reached by ordinal.
int Recordset::Impl::indexOf(const QString& name) const
{
    c();
    for (size_t k = 0; k < cols.size(); ++k)
        if (sameName(cols[k].name, name))
            return int(k);
    fail(3265);
}

// Tests the rows from start in steps of dir and moves to the first match. A start outside the set
// simply finds nothing. A pending edit is dropped even when the search fails, but the position
// changes only on a match.
void Recordset::Impl::find(const QString& criteria, const std::vector<rt::Variant>& cparams, long start, int dir)
{
    Conn& cn = c();
    mode = Mode::None;
    // The criteria run in SQLite against one row at a time, each value bound
    // to a numbered parameter under its field's name and compared without
    // regard to case. The criteria's own parameters are '?' only: a named or
    // numbered one could name a row value's slot (or one beyond them).
    const auto toks = tokenize(criteria);
    size_t marks = 0;
    for (const auto& t : toks) {
        if (t.kind != Token::Param)
            continue;
        if (t.text != QLatin1String("?"))
            fail(3070, errorText(3070, t.text));
        ++marks;
    }
    const int n = int(cols.size());
    // For columns A and B and the criteria "A > ?" the inner SELECT supplies ?1 as A and ?2 as B.
    // SQLite numbers a bare ? one above the highest so far, so the criteria's own becomes
    // parameter 3.
    QStringList select;
    for (int k = 0; k < n; ++k)
        select << QStringLiteral("?%1 COLLATE JETNOCASE AS %2").arg(k + 1).arg(quoteIdent(cols[size_t(k)].name));
    // A SELECT needs at least one column, so a set without any gets a NULL to keep the statement
    // valid.
    if (select.isEmpty())
        select << QStringLiteral("NULL");
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)")
                            .arg(select.join(", "), rewriteBooleans(criteria, toks));
    std::unique_ptr<Stmt> s;
    // The caller wrote only the criteria, so errors 3061 and 3075 are reported again with that
    // text; other errors pass unchanged.
    try {
        s = std::make_unique<Stmt>(cn, sql);
        s->expression(criteria);
    } catch (const Error& e) {
        if (e.Number() == 3061 || e.Number() == 3075)
            fail(e.Number() == 3061 ? 3070 : 3075, errorText(e.Number() == 3061 ? 3070 : 3075, criteria));
        throw;
    }
    // Whatever the tokenizer missed: the statement must have exactly the row
    // slots 1..n, named as we named them, and the criteria's '?' after them.
    const int np = sqlite3_bind_parameter_count(s->get());
    // With two columns and one '?' there must be three parameters: the first named "?1", the
    // second "?2", the third without a name.
    bool shapeOk = np == n + int(marks);
    for (int p = 1; shapeOk && p <= np; ++p) {
        const char* nm = sqlite3_bind_parameter_name(s->get(), p);
        shapeOk = p <= n ? (nm && QByteArray(nm) == "?" + QByteArray::number(p)) : nm == nullptr;
    }
    if (!shapeOk)
        fail(3075, errorText(3075, criteria));
    // The message carries how many values are missing: three '?' with one value given reports 2.
    // Surplus values are refused too, with 3001.
    if (marks > cparams.size())
        fail(3061, errorText(3061, QString::number(marks - cparams.size())));
    if (marks < cparams.size())
        fail(3001);
    for (long p = start; p >= 0 && p < long(rows.size()); p += dir) {
        // The match is made on the values held in memory. moveTo then reads the row again where
        // the set does so, so the values seen afterwards may be newer than those that matched.
        const Row& r = rows[size_t(p)];
        if (r.deleted)
            continue;
        // SQLite refuses to bind to a statement that has been stepped and not reset, so this must
        // come before the bindings for each row.
        s->reset();
        for (int k = 0; k < n; ++k)
            bindVariant(s->get(), k + 1, r.v[size_t(k)]);
        for (size_t q = 0; q < marks; ++q)
            bindVariant(s->get(), n + 1 + int(q), cparams[q]);
        const bool hit = s->step();
        if (hit) {
            s->reset();
            moveTo(p);
            noMatch = false;
            return;
        }
    }
    noMatch = true;   // the position stays where it was
}

// Builds criteria for a single field from its quoted name, so names with spaces work. A null or
// empty value needs IS NULL, because in SQL "= NULL" is not true for any row.
void Recordset::Impl::findValue(const QString& field, const rt::Variant& value, long start, int dir)
{
    const QString q = quoteIdent(cols[size_t(indexOf(field))].name);
    if (value.isNull() || value.isEmpty())
        find(q + QStringLiteral(" IS NULL"), {}, start, dir);
    else
        find(q + QStringLiteral(" = ?"), {value}, start, dir);
}

// --- Database::OpenRecordset -------------------------------------------------------

RecordsetPtr Database::OpenRecordset(const QString& source, int type, const std::vector<rt::Variant>& params)
{
    Conn& cn = d->c();
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
        fail(3001);
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = d->conn;
    impl->source = source;
    impl->params = params;
    impl->type = type;
    const auto toks = tokenize(source);
    const bool isSql = !toks.empty() && (toks[0].is("SELECT") || toks[0].is("WITH") ||
                                         (toks[0].kind == Token::Punct && toks[0].text == QLatin1String("(")));
    const bool writableType = (type == dbOpenTable || type == dbOpenDynaset) && !cn.readOnly;
    if (!isSql) {
        // A name of several words gives several tokens, so the whole text is then taken as the
        // name: Order Details works without quotes.
        const QString name = toks.size() == 1 ? toks[0].ident() : source.trimmed();
        auto real = realTableName(cn, name);
        if (!real)
            fail(3078, errorText(3078, name));
        impl->fromTable = true;
        impl->base = *real;
        impl->updatable = writableType;
        if (!impl->updatable) {
            // Read-only: the same columns, without the row id.
            QStringList names;
            for (const auto& f : tableFields(cn, *real))
                names << quoteIdent(f.Name);
            // With fromTable off and base empty, load runs this stored query as it is. The column
            // list is thus fixed at opening, and Requery does not add new fields to a read-only
            // set.
            impl->fromTable = false;
            impl->base.clear();
            impl->query = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                              .arg(names.isEmpty() ? QStringLiteral("NULL AS %1").arg(quoteIdent(QLatin1String(kPlaceholder)))
                                                   : names.join(", "),
                                   quoteIdent(*real));
        }
    } else {
        if (type == dbOpenTable)
            fail(3219);
        // The rewritten text is what gets analysed, because insertAt must be a position in the
        // text that is cut and joined below. Positions from the caller's own SQL could be off.
        impl->query = rewriteBooleans(source, toks);
        impl->callerSql = source;
        const SelectShape sh = analyse(tokenize(impl->query));
        if (writableType && sh.single && realTableName(cn, sh.table)) {
            impl->updatable = true;
            impl->base = sh.table;
            // "SELECT a FROM t" is cut at 6 and gains " t.rowid AS ...," before " a FROM t". The
            // row id must be column 0, where load expects it in updatable sets.
            impl->query = impl->query.left(sh.insertAt) +
                          QStringLiteral(" %1.rowid AS %2,").arg(sh.qualifier, quoteIdent(QLatin1String(kRowidAlias))) +
                          impl->query.mid(sh.insertAt);
        }
    }
    impl->load();
    if (impl->updatable && std::none_of(impl->cols.begin(), impl->cols.end(), [](const Col& c) { return c.writable; }) &&
        !impl->cols.empty()) {
        // Only expressions: nothing could be written back.
        impl->updatable = false;
    }
    return RecordsetPtr(new Recordset(std::move(impl)));
}

// --- Recordset ----------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

// Deleting the last remaining row leaves the position on it, and until the next move this is
// neither the beginning nor the end. Otherwise a set with no live rows is at both ends at once.
bool Recordset::IsEOF() const
{
    d->c();
    if (d->live == 0 && !(d->onRow() && d->rows[size_t(d->pos)].deleted))
        return true;
    return d->pos >= long(d->rows.size());
}

bool Recordset::IsBOF() const
{
    d->c();
    if (d->live == 0 && !(d->onRow() && d->rows[size_t(d->pos)].deleted))
        return true;
    return d->pos < 0;
}

void Recordset::MoveFirst()
{
    d->c();
    if (d->live == 0)
        fail(3021);
    d->moveTo(d->firstLive(0, 1));
}

void Recordset::MoveLast()
{
    d->c();
    if (d->live == 0)
        fail(3021);
    d->moveTo(d->firstLive(long(d->rows.size()) - 1, -1));
}

// Moving on from the last live row is allowed and leads to the end position; only a further call
// from there fails with 3021.
void Recordset::MoveNext()
{
    if (IsEOF())
        fail(3021);
    d->moveTo(d->firstLive(d->pos + 1, 1));
}

void Recordset::MovePrevious()
{
    if (IsBOF())
        fail(3021);
    // From the end of three rows pos is 3, so the search starts at row 2, the last one.
    d->moveTo(d->firstLive(std::min(d->pos, long(d->rows.size())) - 1, -1));
}

// Counts only rows not marked deleted: with row 2 of five deleted, Move(2) from row 1 passes row 3
// and stops on row 4. Going too far stops at the end or before the beginning without an error.
void Recordset::Move(long n)
{
    if (n == 0) {
        d->c();
        if (!d->onRow() || d->rows[size_t(d->pos)].deleted)
            fail(3021);
        d->moveTo(d->pos);   // reads the row again, as the engine's Move 0 did
        return;
    }
    if ((n > 0 && IsEOF()) || (n < 0 && IsBOF()))
        fail(3021);
    long p = d->pos;
    for (long k = 0; k < (n > 0 ? n : -n); ++k) {
        p = n > 0 ? d->firstLive(p + 1, 1) : d->firstLive(std::min(p, long(d->rows.size())) - 1, -1);
        if (p < 0 || p >= long(d->rows.size()))
            break;
    }
    // The move is made once, at the end, so the rows passed over are not read again from the file.
    d->moveTo(p);
}

// Rows deleted by others still count until this set reads them again and finds them gone.
long Recordset::RecordCount() const
{
    d->c();
    return d->live;
}

// The zero-based place among the live rows, or -1 when not on one. At pos 2 with row 0 deleted it
// gives 1. It counts from the start at each call, so its cost grows with the position.
long Recordset::AbsolutePosition() const
{
    d->c();
    if (!d->onRow() || d->rows[size_t(d->pos)].deleted)
        return -1;
    long n = 0;
    for (long p = 0; p < d->pos; ++p)
        if (!d->rows[size_t(p)].deleted)
            ++n;
    return n;
}

int Recordset::FieldCount() const
{
    d->c();
    return int(d->cols.size());
}

// The Field refers back to this recordset and holds only a column index, so it must not be used
// after the recordset is destroyed.
Field Recordset::Fields(const QString& name) { return Field(this, d->indexOf(name)); }

Field Recordset::Fields(int ordinal)
{
    d->c();
    d->checkIndex(ordinal);
    return Field(this, ordinal);
}

rt::Variant Recordset::operator[](const QString& name) const { return d->value(d->indexOf(name)); }
rt::Variant Recordset::operator[](int ordinal) const { return d->value(ordinal); }

QStringList Recordset::FieldNames() const
{
    d->c();
    QStringList out;
    for (const auto& c : d->cols)
        out << c.name;
    return out;
}

bool Recordset::Updatable() const
{
    d->c();
    return d->updatable;
}

// Needs no current row and leaves the position alone. Defaults are put in the buffer to be seen
// but are not marked dirty, so the INSERT leaves those fields out and the database fills them in
// itself.
void Recordset::AddNew()
{
    d->c();
    if (!d->updatable)
        fail(3027);
    d->mode = Mode::Add;
    d->buf.assign(d->cols.size(), rt::Variant::Null());
    d->dirty.assign(d->cols.size(), false);
    for (size_t k = 0; k < d->cols.size(); ++k)
        if (!d->cols[k].defaultValue.isEmpty())
            d->buf[k] = d->cols[k].defaultValue;
}

// Copies the current row into the buffer. Update later writes to the row at pos, which holds
// because moves that change pos also end the edit.
void Recordset::Edit()
{
    d->c();
    if (!d->updatable)
        fail(3027);
    if (!d->onRow())
        fail(3021);
    Row& r = d->rows[size_t(d->pos)];
    if (r.deleted)
        fail(3167);
    if (d->rereads()) {
        // The edit starts from the row as the file holds it now.
        d->refreshRow(r);
        if (r.deleted) {
            --d->live;
            fail(3167);
        }
    }
    d->mode = Mode::Edit;
    d->buf = r.v;
    d->dirty.assign(d->cols.size(), false);
}

// Writes only the fields that were set, so an Edit does not overwrite what others changed in the
// remaining fields. If the statement throws, the mode and buffer stay, and the caller can correct
// the value and call Update again or give up with CancelUpdate.
void Recordset::Update()
{
    Conn& cn = d->c();
    if (d->mode == Mode::None)
        fail(3020);
    QStringList names;
    std::vector<size_t> idx;
    for (size_t k = 0; k < d->cols.size(); ++k)
        if (d->dirty[k]) {
            names << quoteIdent(d->cols[k].origin);
            idx.push_back(k);
        }
    if (d->mode == Mode::Add) {
        QString sql;
        // SQLite does not accept an empty column list, so a new row with nothing set needs this
        // form.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(d->base));
        } else {
            QStringList marks;
            for (qsizetype k = 0; k < names.size(); ++k)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteIdent(d->base), names.join(','), marks.join(','));
        }
        Stmt s(cn, sql);
        for (size_t m = 0; m < idx.size(); ++m)
            bindVariant(s.get(), int(m) + 1, d->buf[idx[m]]);
        s.step();
        Row r;
        // Must be read before another INSERT runs on this connection, since SQLite keeps just the
        // latest row id.
        r.rowid = sqlite3_last_insert_rowid(cn.db);
        r.v = d->buf;
        // Brings in what the database supplied itself, such as the counter and the defaults.
        d->refreshRow(r);
        // Taken before the row is added, because the size changes then. At the end of three rows
        // pos is 3, which would become the new row; moving pos to 4 keeps the set at its end.
        const bool atEnd = d->pos >= long(d->rows.size());
        // A new row joins the end of the set; the position stays where it was.
        d->rows.push_back(std::move(r));
        ++d->live;
        if (atEnd)
            d->pos = long(d->rows.size());
        d->lastMod = long(d->rows.size()) - 1;
    } else {
        Row& r = d->rows[size_t(d->pos)];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names)
                sets << n + QStringLiteral("=?");
            Stmt s(cn, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdent(d->base), sets.join(',')));
            for (size_t m = 0; m < idx.size(); ++m)
                bindVariant(s.get(), int(m) + 1, d->buf[idx[m]]);
            // The row id follows the field values: with two changed fields they take parameters 1
            // and 2 and the row id takes 3.
            sqlite3_bind_int64(s.get(), int(idx.size()) + 1, r.rowid);
            s.step();
            // No row changed means that the row is gone from the file, so it is marked deleted and
            // the edit ends before the error goes out.
            if (sqlite3_changes(cn.db) == 0) {
                r.deleted = true;
                --d->live;
                d->mode = Mode::None;
                fail(3167);
            }
            for (size_t m = 0; m < idx.size(); ++m)
                r.v[idx[m]] = d->buf[idx[m]];
            d->refreshRow(r);
        }
        // An Edit in which nothing was set still counts as the last modification, though no
        // statement is run.
        d->lastMod = d->pos;
    }
    d->mode = Mode::None;
}

// Unlike DropPending, this fails with 3020 when no AddNew or Edit is pending.
void Recordset::CancelUpdate()
{
    d->c();
    if (d->mode == Mode::None)
        fail(3020);
    d->mode = Mode::None;
}

void Recordset::DropPending()
{
    d->c();
    d->mode = Mode::None;
}

// The position stays on the deleted row, where reading gives 3167 until the caller moves. MoveNext
// from here goes to the next live row, so a loop that deletes as it goes skips none.
void Recordset::Delete()
{
    Conn& cn = d->c();
    if (!d->updatable)
        fail(3027);
    if (!d->onRow())
        fail(3021);
    Row& r = d->rows[size_t(d->pos)];
    if (r.deleted)
        fail(3167);
    d->mode = Mode::None;
    Stmt s(cn, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(d->base)));
    sqlite3_bind_int64(s.get(), 1, r.rowid);
    s.step();
    r.deleted = true;
    --d->live;
}

// A bookmark names the read of the set it was taken in, the row's place in
// it and the row's key, so that after Requery it finds the same row by its
// key (or is refused), never another row that took the place.
namespace {
// Three fields of eight bytes leave no padding, so bookmarks of the same row in the same read are
// equal byte for byte. The row id is 0 in sets that are not updatable.
struct BookmarkData {
    qint64 generation;
    qint64 index;
    qint64 rowid;
};
} // namespace

QByteArray Recordset::Impl::bookmarkOf(long index) const
{
    const BookmarkData b{generation, index, rows[size_t(index)].rowid};
    return QByteArray(reinterpret_cast<const char*>(&b), sizeof b);
}

QByteArray Recordset::LastModified() const
{
    d->c();
    return d->lastMod < 0 || d->lastMod >= long(d->rows.size()) ? QByteArray() : d->bookmarkOf(d->lastMod);
}

QByteArray Recordset::Bookmark() const
{
    d->c();
    if (!d->onRow())
        fail(3021);
    if (d->rows[size_t(d->pos)].deleted)
        fail(3167);
    return d->bookmarkOf(d->pos);
}

// Within the same read the index is used directly and the row id checked against it. A bookmark
// from an earlier read is searched for by row id, which only updatable sets carry; others refuse
// it with 3159. So a row at index 4 before Requery may be found at index 3 after it.
void Recordset::SetBookmark(const QByteArray& bytes)
{
    d->c();
    BookmarkData b;
    if (bytes.size() != sizeof b)
        fail(3159);
    // Copied out rather than cast, as the bytes need not be aligned for 64-bit values.
    std::memcpy(&b, bytes.constData(), sizeof b);
    long index = -1;
    if (b.generation == d->generation) {
        if (b.index >= 0 && b.index < qint64(d->rows.size()) && d->rows[size_t(b.index)].rowid == b.rowid)
            index = long(b.index);
    } else if (d->updatable && b.generation > 0 && b.generation < d->generation) {
        for (size_t k = 0; k < d->rows.size(); ++k)
            if (d->rows[k].rowid == b.rowid) {
                index = long(k);
                break;
            }
    }
    if (index < 0)
        fail(3159);
    if (d->rows[size_t(index)].deleted)
        fail(3167);
    d->moveTo(index);
}

void Recordset::FindFirst(const QString& criteria, const std::vector<rt::Variant>& params)
{
    d->find(criteria, params, 0, 1);
}

// The start is worked out before find checks that the set is open. Close empties rows, so this
// gives -1 and find then fails with 3420.
void Recordset::FindLast(const QString& criteria, const std::vector<rt::Variant>& params)
{
    d->find(criteria, params, long(d->rows.size()) - 1, -1);
}

// The search begins after the current row, so repeating it goes from match to match. At the end
// there is nothing left to test and NoMatch becomes true.
void Recordset::FindNext(const QString& criteria, const std::vector<rt::Variant>& params)
{
    d->find(criteria, params, d->pos < 0 ? 0 : d->pos + 1, 1);
}

void Recordset::FindPrevious(const QString& criteria, const std::vector<rt::Variant>& params)
{
    d->find(criteria, params, std::min(d->pos, long(d->rows.size())) - 1, -1);
}

void Recordset::FindFirst(const QString& field, const rt::Variant& value)
{
    d->findValue(field, value, 0, 1);
}

void Recordset::FindLast(const QString& field, const rt::Variant& value)
{
    d->findValue(field, value, long(d->rows.size()) - 1, -1);
}

void Recordset::FindNext(const QString& field, const rt::Variant& value)
{
    d->findValue(field, value, d->pos < 0 ? 0 : d->pos + 1, 1);
}

void Recordset::FindPrevious(const QString& field, const rt::Variant& value)
{
    d->findValue(field, value, std::min(d->pos, long(d->rows.size())) - 1, -1);
}

bool Recordset::NoMatch() const
{
    d->c();
    return d->noMatch;
}

// Runs the stored query again with the same parameters. The position returns to the first row, a
// pending change is dropped, and LastModified becomes empty.
void Recordset::Requery()
{
    d->c();
    d->load();
}

// May be called more than once. The kept statement is released here so that it does not stay
// prepared on the connection, and from now on c() fails with 3420.
void Recordset::Close() noexcept
{
    if (!d->closed && d->mode != Mode::None)
        qWarning("recordset on %s closed during %s; the change is not saved", qPrintable(d->source),
                 d->mode == Mode::Add ? "AddNew" : "Edit");
    d->reread.reset();
    d->closed = true;
    d->rows.clear();
    d->buf.clear();
    d->mode = Mode::None;
}

// --- Field ------------------------------------------------------------------------

// A field taken before a Requery may name a column the set no longer has.
QString Field::Name() const { rs_->d->c(); rs_->d->checkIndex(index_); return rs_->d->cols[size_t(index_)].name; }
DataType Field::Type() const { rs_->d->c(); rs_->d->checkIndex(index_); return DataType(rs_->d->cols[size_t(index_)].type); }
int Field::Size() const { rs_->d->c(); rs_->d->checkIndex(index_); return rs_->d->cols[size_t(index_)].size; }
// Needs nothing from the recordset, so it still answers after Close.
int Field::OrdinalPosition() const { return index_; }
rt::Variant Field::Value() const { return rs_->d->value(index_); }
void Field::SetValue(const rt::Variant& v) { rs_->d->setValue(index_, v); }

} // namespace dao
