/*
 * Turns the versioned column lists of a table into field designs, and creates, extends or rebuilds
 * the real table to match one version. ExistsAt decides which form of a column counts at that
 * version, and ToFieldDef makes the design that creating, adding and widening hand to the
 * database, so a fresh table and an upgraded one get the same field properties. The changes run
 * directly on the database passed in, with no transaction here. ReadVersionField stands apart: it
 * judges the version number stored in a file.
 */
#include "quotation/db/SchemaDef.h"

#include <cmath>

namespace schema {

Column Text(const QString& name, int size, int since, int until)
{
    // The values follow the member order of Column: name, type, size, since, until, counter,
    // required. A member inserted among them would shift the values here and in the builders
    // below.
    return Column{name, dao::dbText, size, since, until, false, false};
}

Column Memo(const QString& name, int since, int until)
{
    return Column{name, dao::dbMemo, 0, since, until, false, false};
}

Column Num(const QString& name, dao::DataType type, int since, int until)
{
    return Column{name, type, 0, since, until, false, false};
}

Column Counter(const QString& name, int since)
{
    return Column{name, dao::dbLong, 0, since, 0, true, false};
}

Column Required(Column c)
{
    c.required = true;
    return c;
}

bool ExistsAt(const Column& c, int version)
{
    // The range is half open: a form with since 3 and until 7 exists at versions 3 to 6, and its
    // successor with since 7 takes over without overlap.
    return c.since <= version && (c.until == 0 || version < c.until);
}

dao::FieldDef ToFieldDef(const Column& c)
{
    dao::FieldDef f;
    f.Name = c.name;
    f.Type = c.type;
    // Only dbText carries a width; a size set on another type is dropped.
    f.Size = c.type == dao::dbText ? c.size : 0;
    f.Attributes = c.counter ? dao::dbAutoIncrField : 0;
    // Every text the program writes may be empty.
    f.AllowZeroLength = true;
    f.Required = c.required;
    return f;
}

std::vector<dao::FieldDef> FieldsAt(const Table& t, int version)
{
    std::vector<dao::FieldDef> out;
    for (const Column& c : t.columns)
        if (ExistsAt(c, version))
            out.push_back(ToFieldDef(c));
    return out;
}

const Column& ColumnAt(const Table& t, const QString& name, int version)
{
    // The first match wins, so two forms of one name must not share a version.
    for (const Column& c : t.columns)
        if (ExistsAt(c, version) && c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw dao::Error(dao::errItemNotFound,
                     QStringLiteral("Field %1 of %2 not defined at version %3").arg(name, t.name).arg(version));
}

int OrdinalAt(const Table& t, const QString& name, int version)
{
    // Counts only columns present at the version. With a (since 1), b (since 5) and c (since 1), c
    // is at 1 in version 4 and at 2 in version 5.
    int i = 0;
    for (const Column& c : t.columns) {
        if (!ExistsAt(c, version))
            continue;
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    throw dao::Error(dao::errItemNotFound,
                     QStringLiteral("Field %1 of %2 not defined at version %3").arg(name, t.name).arg(version));
}

// Ignores the table's own since. The result refers into the list passed in, which must outlive it.
const Table& Find(const std::vector<Table>& tables, const QString& name)
{
    for (const Table& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw dao::Error(dao::errTableNotFound, QStringLiteral("Table %1 not defined").arg(name));
}

void CreateAt(dao::Database& db, const Table& t, int version)
{
    // The table comes first because an index needs its fields. Indexes have no end version: once
    // arrived, they belong to every later version too.
    db.CreateTable(t.name, FieldsAt(t, version));
    for (const Index& i : t.indexes)
        if (i.since <= version)
            db.CreateIndex(t.name, i.def);
}

void AddFieldsArriving(dao::Database& db, const Table& t, int version)
{
    for (const Column& c : t.columns)
        if (c.since == version && !ExistsAt(c, version - 1)) {
            // A field that only changes form (widening) is not "arriving";
            // a column whose name existed before under another form is
            // handled by the step that replaces it.
            bool replaces = false;
            // Example: a text with until 12 and its wider form with since 12. At version 12 the
            // old form existed at 11 and ends now, so the new one is skipped; adding it would
            // clash with the name still in the table.
            for (const Column& o : t.columns)
                if (&o != &c && ExistsAt(o, version - 1) && o.until == version
                    && o.name.compare(c.name, Qt::CaseInsensitive) == 0)
                    replaces = true;
            if (!replaces)
                db.AddField(t.name, ToFieldDef(c));
        }
}

// Fields and temporaries are matched by position, so both lists need the same length. Each pass
// finishes for all fields before the next begins, which keeps a full copy of the values in one of
// the two sets throughout.
void WidenFields(dao::Database& db, const Table& t, int version, const QStringList& fields,
                 const QStringList& temporaries, const std::vector<int>& temporaryWidths)
{
    for (int i = 0; i < fields.size(); ++i) {
        const Column& c = ColumnAt(t, fields[i], version);
        dao::FieldDef tmp = ToFieldDef(c);
        tmp.Name = temporaries[i];
        // A missing or zero width leaves the temporary at the final width: {0, 50} for three
        // fields narrows or widens only the second.
        if (i < int(temporaryWidths.size()) && temporaryWidths[size_t(i)] > 0)
            tmp.Size = temporaryWidths[size_t(i)];
        db.AddField(t.name, tmp);
    }
    for (int i = 0; i < fields.size(); ++i)
        db.Execute(QStringLiteral("update %1 set %2 = %3").arg(t.name, temporaries[i], fields[i]));
    // The old fields can go only after every copy is made, and must go before the new forms can
    // take their names.
    for (const QString& f : fields)
        db.DropField(t.name, f);
    for (const QString& f : fields)
        db.AddField(t.name, ToFieldDef(ColumnAt(t, f, version)));
    for (int i = 0; i < fields.size(); ++i)
        db.Execute(QStringLiteral("update %1 set %2 = %3").arg(t.name, fields[i], temporaries[i]));
    for (const QString& tmp : temporaries)
        db.DropField(t.name, tmp);
}

int ReadVersionField(dao::Database& db, const QString& field, const QString& what, int newest, bool newerAccepted)
{
    rt::Variant v;
    try {
        dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select * from taytothta"), dao::dbOpenSnapshot);
        // The missing row raises a number that the handler below passes on unchanged, so this
        // wording reaches the caller.
        if (rs->IsEOF())
            throw dao::Error(dao::errNoCurrentRecord,
                             QStringLiteral("%1 δεν έχει γραμμή στον πίνακα taytothta· δεν έγινε καμία αλλαγή.")
                                 .arg(what));
        v = rs->Fields(field).Value();
    } catch (const dao::Error& e) {
        // Another program's file, or a database of the other kind (a job
        // database given as the client book, or the reverse), has no such
        // version field; the engine's own words would not say which file.
        if (e.Number() != dao::errTableNotFound && e.Number() != dao::errItemNotFound)
            throw;
        // Only the text is replaced; the error number stays, so a caller can still tell a missing
        // table from a missing field.
        throw dao::Error(e.Number(), QStringLiteral("%1 δεν είναι του σωστού είδους: δεν έχει το πεδίο έκδοσης "
                                                    "taytothta.%2. Δεν έγινε καμία αλλαγή.")
                                         .arg(what, field));
    }
    // Stays false for a text or an empty value, which therefore ends in the error below.
    bool whole = false;
    double d = 0;
    if (v.isNumber()) {
        d = v.toDouble();
        // Checked before any conversion: a file from elsewhere may hold a
        // value no integer type can take.
        whole = std::isfinite(d) && std::abs(d) < 1e15 && d == std::trunc(d);
    }
    // With newest 26, 26 passes, 2.5 and 0 fail, and 27 passes only with newerAccepted, where
    // 32767 is the limit.
    if (!whole || d < 1 || d > (newerAccepted ? 32767.0 : double(newest)))
        throw rt::Error(5, QStringLiteral("%1 έχει άγνωστη έκδοση (%2)· το πρόγραμμα γνωρίζει τις "
                                          "εκδόσεις 1 έως %3. Δεν έγινε καμία αλλαγή.")
                               .arg(what, v.isNumber() || v.type() == rt::Variant::Type::String ? v.toText()
                                                                                                : QStringLiteral("κενή"))
                               .arg(newest));
    return int(d);
}

} // namespace schema
