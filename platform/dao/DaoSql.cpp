// Errors, values, declared types, the SQL tokenizer and the functions every
// connection registers (JETNOCASE, like, lower, upper, jet_single).
#include "platform/dao/DaoInternal.h"
#include "platform/runtime/Runtime.h"
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dao::detail {

// Our LIKE refuses a pattern longer than the engine allows with this text;
// a statement that meets it names the caller's expression instead.
static constexpr const char* kLikeTooComplex = "LIKE or GLOB pattern too complex";

const char* const kPlaceholder = "dao$empty";
const char* const kRowidAlias = "dao$rowid";

// --- errors ------------------------------------------------------------------

QString errorText(int n, const QString& a1, const QString& a2)
{
    switch (n) {
    case 3001: return QStringLiteral("Invalid argument.");
    case 3010: return QStringLiteral("Table '%1' already exists.").arg(a1);
    case 3020: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case 3021: return QStringLiteral("No current record.");
    case 3022: return QStringLiteral("The changes you requested to the table were not successful because they "
                                     "would create duplicate values in the index, primary key, or relationship. "
                                     "Change the data in the field or fields that contain duplicate data, remove "
                                     "the index, or redefine the index to permit duplicate entries and try again.");
    case 3024: return QStringLiteral("Could not find file '%1'.").arg(a1);
    case 3027: return QStringLiteral("Cannot update. Database or object is read-only.");
    case 3034: return QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.");
    case 3043: return QStringLiteral("Disk or network error.");
    case 3044: return QStringLiteral("'%1' is not a valid path. Make sure that the path name is spelled correctly "
                                     "and that you are connected to the server on which the file resides.").arg(a1);
    case 3045: return QStringLiteral("Could not use '%1'; file already in use.").arg(a1);
    case 3049: return QStringLiteral("Cannot open database '%1'. It may not be a database that your application "
                                     "recognizes, or the file may be corrupt.").arg(a1);
    case 3058: return QStringLiteral("Index or primary key cannot contain a Null value.");
    case 3051: return QStringLiteral("The database engine cannot open the file '%1'. It is already opened "
                                     "exclusively by another user, or you need permission to view its data.").arg(a1);
    case 3061: return QStringLiteral("Too few parameters. Expected %1.").arg(a1);
    case 3065: return QStringLiteral("Cannot execute a select query.");
    case 3070: return QStringLiteral("The database engine does not recognize '%1' as a valid field name or expression.").arg(a1);
    case 3075: return QStringLiteral("Syntax error in query expression '%1'.").arg(a1);
    case 3078: return QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it "
                                     "exists and that its name is spelled correctly.").arg(a1);
    case 3085: return QStringLiteral("Undefined function '%1' in expression.").arg(a1);
    case 3112: return QStringLiteral("Records cannot be read; no read permission on '%1'.").arg(a1);
    case 3125: return QStringLiteral("'%1' is not a valid name. Make sure that it does not include invalid "
                                     "characters or punctuation and that it is not too long.").arg(a1);
    case 3142: return QStringLiteral("Characters found after end of SQL statement.");
    case 3159: return QStringLiteral("Not a valid bookmark.");
    case 3163: return QStringLiteral("The field is too small to accept the amount of data you attempted to add. "
                                     "Try inserting or pasting less data.");
    case 3164: return QStringLiteral("Field cannot be updated.");
    case 3167: return QStringLiteral("Record is deleted.");
    case 3191: return QStringLiteral("Cannot define field more than once.");
    case 3204: return QStringLiteral("Database already exists.");
    case 3218: return QStringLiteral("Could not update; currently locked.");
    case 3219: return QStringLiteral("Invalid operation.");
    case 3260: return QStringLiteral("Could not update; currently locked by another session of this program.");
    case 3265: return QStringLiteral("Item not found in this collection.");
    case 3280: return QStringLiteral("Cannot delete a field that is part of an index or is needed by the system.");
    case 3283: return QStringLiteral("Primary key already exists.");
    case 3290: return QStringLiteral("Syntax error in CREATE TABLE statement.");
    case 3292: return QStringLiteral("Syntax error in field definition.");
    case 3293: return QStringLiteral("Syntax error in ALTER TABLE statement.");
    case 3295: return QStringLiteral("Syntax error in DROP TABLE or DROP INDEX.");
    case 3314: return QStringLiteral("You must enter a value in the '%1' field.").arg(a1);
    case 3315: return QStringLiteral("Field '%1' cannot be a zero-length string.").arg(a1);
    case 3317: return QStringLiteral("One or more values are prohibited by the validation rule '%1' set for '%2'. "
                                     "Enter a value that the expression for this field can accept.").arg(a1, a2);
    case 3343: return QStringLiteral("Unrecognized database format '%1'.").arg(a1);
    case 3346: return QStringLiteral("Number of query values and destination fields are not the same.");
    case 3349: return QStringLiteral("Numeric field overflow.");
    case 3371: return QStringLiteral("Cannot find table or constraint.");
    case 3375: return QStringLiteral("Table '%1' already has an index named '%2'.").arg(a1, a2);
    case 3376: return QStringLiteral("Table '%1' does not exist.").arg(a1);
    case 3380: return QStringLiteral("Field '%1' already exists in table '%2'.").arg(a1, a2);
    case 3420: return QStringLiteral("Object invalid or no longer set.");
    case 3421: return QStringLiteral("Data type conversion error.");
    case 3464: return QStringLiteral("Data type mismatch in criteria expression.");
    }
    return QStringLiteral("Reserved error (%1); there is no message for this error.").arg(n);
}

void fail(int number, const QString& text)
{
    throw Error(number, text.isEmpty() ? errorText(number) : text);
}

static QString afterColon(const QString& msg)
{
    int i = msg.indexOf(QLatin1String(": "));
    return i < 0 ? QString() : msg.mid(i + 2).trimmed();
}

void failSqlite(Conn& c, int rc, bool inSql)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(c.db));
    const int ext = sqlite3_extended_errcode(c.db);
    const int prim = rc & 0xff;
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        fail(3022);
    case SQLITE_CONSTRAINT_NOTNULL: {
        QString f = afterColon(msg);
        f = f.mid(f.indexOf('.') + 1);
        fail(3314, errorText(3314, f));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = afterColon(msg);
        if (name.startsWith(QLatin1String("nz:")))
            fail(3315, errorText(3315, name.mid(3)));
        fail(3317, errorText(3317, name, QString()));
    }
    case SQLITE_CONSTRAINT_TRIGGER: {
        // Our triggers raise "number:field".
        const int colon = msg.indexOf(':');
        bool ok = false;
        const int n = colon > 0 ? msg.left(colon).toInt(&ok) : 0;
        if (ok)
            fail(n, errorText(n, msg.mid(colon + 1)));
        fail(3317, errorText(3317, msg, QString()));
    }
    case SQLITE_CONSTRAINT_FUNCTION:
        fail(3349);
    default:
        break;
    }
    switch (prim) {
    case SQLITE_BUSY: fail(3260);
    case SQLITE_LOCKED: fail(3218);
    case SQLITE_READONLY: fail(3027);
    case SQLITE_NOTADB: fail(3343, errorText(3343, c.path));
    case SQLITE_CORRUPT: fail(3049, errorText(3049, c.path));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: fail(3051, errorText(3051, c.path));
    case SQLITE_IOERR:
    case SQLITE_FULL: fail(3043);
    case SQLITE_MISMATCH: fail(3464);
    case SQLITE_TOOBIG: fail(3163);
    case SQLITE_CONSTRAINT: fail(3022);
    default: break;
    }
    // SQLITE_ERROR: tell the usual cases apart by the message.
    if (msg.startsWith(QLatin1String("no such table")))
        fail(3078, errorText(3078, afterColon(msg)));
    if (msg.startsWith(QLatin1String("no such column")))
        fail(inSql ? 3061 : 3070, inSql ? errorText(3061, QStringLiteral("1")) : errorText(3070, afterColon(msg)));
    if (msg.startsWith(QLatin1String("no such function")))
        fail(3085, errorText(3085, afterColon(msg)));
    if (msg.contains(QLatin1String("already exists")) && msg.startsWith(QLatin1String("table")))
        fail(3010, errorText(3010, msg.section('"', 1, 1).isEmpty() ? msg.section(' ', 1, 1) : msg.section('"', 1, 1)));
    if (msg.contains(QLatin1String("values were supplied")) || msg.contains(QLatin1String("columns but")))
        fail(3346);
    // Our SQL functions report the engine's errors as "number:field".
    static const QRegularExpression numbered(QStringLiteral("^(3\\d{3}):(.*)$"));
    const auto m = numbered.match(msg);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        fail(n, errorText(n, m.captured(2)));
    }
    fail(3075, errorText(3075, msg));
}

void exec(Conn& c, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(c.db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failSqlite(c, rc);
}

sqlite3_stmt* Conn::takeStatement(const QString& key)
{
    return statements.take(key);
}

void Conn::keepStatement(const QString& key, sqlite3_stmt* s)
{
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // A program runs a few dozen action texts over and over; a flood of
    // different ones (values written into the text) must not pile up.
    constexpr qsizetype kMaxStatements = 64;
    if (statements.size() >= kMaxStatements)
        clearStatements();
    if (sqlite3_stmt*& slot = statements[key]; slot != s) {
        sqlite3_finalize(slot);   // a nested Execute of the same text put one back first
        slot = s;
    }
}

void Conn::clearStatements()
{
    for (sqlite3_stmt* s : std::as_const(statements))
        sqlite3_finalize(s);
    statements.clear();
}

Conn::~Conn()
{
    clearStatements();
    if (db)
        sqlite3_close_v2(db);
}

Stmt::Stmt(Conn& c, const QString& sql, bool allowTail) : c_(&c), expression_(sql)
{
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(c.db, u.constData(), int(u.size()), &s_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        failSqlite(c, rc);
    }
    if (!allowTail && tail) {
        for (const char* p = tail; *p; ++p) {
            if (*p == ';' || std::isspace(static_cast<unsigned char>(*p)))
                continue;
            sqlite3_finalize(s_);
            s_ = nullptr;
            fail(3142);
        }
    }
    if (!s_)
        fail(3075, errorText(3075, sql));
}

Stmt::~Stmt()
{
    if (s_)
        sqlite3_finalize(s_);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const bool likeRefused = std::strcmp(sqlite3_errmsg(c_->db), kLikeTooComplex) == 0;
    sqlite3_reset(s_);
    if (likeRefused)
        fail(3075, errorText(3075, expression_));
    failSqlite(*c_, rc);
}

void Stmt::reset()
{
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || a.toCaseFolded() == b.toCaseFolded();
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace('\'', QLatin1String("''"));
    return '\'' + q + '\'';
}

// --- values ------------------------------------------------------------------

QString dateText(const QDateTime& d)
{
    return d.date().toString(QStringLiteral("yyyy-MM-dd")) + ' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
}

static void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void bindVariant(sqlite3_stmt* s, int i, const rt::Variant& v)
{
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null: sqlite3_bind_null(s, i); break;
    case T::Boolean: sqlite3_bind_int(s, i, v.toBool() ? -1 : 0); break;
    case T::Integer: sqlite3_bind_int64(s, i, v.rawInteger()); break;
    case T::Single: sqlite3_bind_double(s, i, double(float(v.toDouble()))); break;
    case T::Double:
    case T::Currency: sqlite3_bind_double(s, i, v.toDouble()); break;
    case T::Date: bindText(s, i, dateText(v.rawDate())); break;
    case T::String: bindText(s, i, v.rawString()); break;
    case T::Bytes: {
        const QByteArray& b = v.rawBytes();
        sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::Array: throw rt::Error(13); // no field holds an array
    }
}

void bindAll(sqlite3_stmt* s, const std::vector<rt::Variant>& params)
{
    const int n = sqlite3_bind_parameter_count(s);
    if (int(params.size()) < n)
        fail(3061, errorText(3061, QString::number(n - int(params.size()))));
    if (int(params.size()) > n)
        fail(3001);
    for (int i = 0; i < n; ++i)
        bindVariant(s, i + 1, params[size_t(i)]);
}

static double numberOf(const rt::Variant& v)
{
    try {
        return v.toDouble();
    } catch (const rt::Error&) {
        fail(3421);
    }
}

rt::Variant coerce(const rt::Variant& v, int type, int size, bool counter, const QString& field)
{
    if (v.isNull() || v.isEmpty())
        return rt::Variant::Null();
    switch (type) {
    case dbBoolean:
        try {
            return rt::Variant(v.toBool());
        } catch (const rt::Error&) {
            fail(3421);
        }
    case dbByte:
    case dbInteger:
    case dbLong: {
        long long n;
        if (v.type() == rt::Variant::Type::Integer)
            n = v.rawInteger();
        else if (v.type() == rt::Variant::Type::Boolean)
            n = v.toBool() ? -1 : 0;
        else {
            const double d = numberOf(v);
            if (!std::isfinite(d) || std::fabs(d) > 4e18)
                fail(3349);
            n = static_cast<long long>(rt::RoundHalfEven(d));
        }
        const long long lo = type == dbByte ? 0 : type == dbInteger ? -32768 : (counter ? 1 : -2147483648LL);
        const long long hi = type == dbByte ? 255 : type == dbInteger ? 32767 : 2147483647LL;
        if (n < lo || n > hi)
            fail(3349);
        return rt::Variant(n);
    }
    case dbSingle: {
        const double d = v.type() == rt::Variant::Type::Boolean ? (v.toBool() ? -1 : 0) : numberOf(v);
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            fail(3349);
        return rt::Variant(static_cast<float>(d));
    }
    case dbDouble:
        return rt::Variant(v.type() == rt::Variant::Type::Boolean ? (v.toBool() ? -1.0 : 0.0) : numberOf(v));
    case dbCurrency: {
        const double d = v.type() == rt::Variant::Type::Boolean ? (v.toBool() ? -1.0 : 0.0) : numberOf(v);
        if (!std::isfinite(d) || std::fabs(d) > 922337203685477.0)
            fail(3349);
        return rt::Variant::FromCurrency(d);
    }
    case dbDate:
        try {
            return rt::Variant(v.toDate());
        } catch (const rt::Error&) {
            fail(3421);
        }
    case dbText:
    case dbMemo: {
        QString t;
        try {
            t = v.toString();
        } catch (const rt::Error&) {
            fail(3421);
        }
        if (type == dbText && t.size() > (size > 0 ? size : 255))
            fail(3163, errorText(3163) + QStringLiteral(" (") + field + ')');
        return rt::Variant(t);
    }
    case dbLongBinary:
        if (v.type() == rt::Variant::Type::Bytes)
            return v;
        try {
            return rt::Variant(v.toString().toUtf8());
        } catch (const rt::Error&) {
            fail(3421);
        }
    }
    return v;
}

static QDateTime parseDate(const QString& t)
{
    QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    return d;
}

rt::Variant columnValue(sqlite3_stmt* s, int col, int type)
{
    const int st = sqlite3_column_type(s, col);
    if (st == SQLITE_NULL)
        return rt::Variant::Null();
    auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                 sqlite3_column_bytes(s, col));
    };
    switch (type) {
    case dbBoolean:
        if (st == SQLITE_TEXT)
            break;
        return rt::Variant(sqlite3_column_double(s, col) != 0);
    case dbSingle:
        if (st == SQLITE_TEXT)
            break;
        return rt::Variant(static_cast<float>(sqlite3_column_double(s, col)));
    case dbCurrency:
        if (st == SQLITE_TEXT)
            break;
        return rt::Variant::FromCurrency(sqlite3_column_double(s, col));
    case dbDouble:
        if (st == SQLITE_TEXT)
            break;
        return rt::Variant(sqlite3_column_double(s, col));
    case dbDate:
        if (st == SQLITE_TEXT) {
            const QDateTime d = parseDate(text());
            if (d.isValid())
                return rt::Variant(d);
        }
        break;
    case dbText:
    case dbMemo:
        if (st != SQLITE_BLOB)
            return rt::Variant(text());
        break;
    case dbLongBinary: {
        const void* p = sqlite3_column_blob(s, col);
        return rt::Variant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, col)));
    }
    default:
        break;
    }
    switch (st) {
    case SQLITE_INTEGER: return rt::Variant(static_cast<long long>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT: return rt::Variant(sqlite3_column_double(s, col));
    case SQLITE_TEXT: return rt::Variant(text());
    default: {
        const void* p = sqlite3_column_blob(s, col);
        return rt::Variant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, col)));
    }
    }
}

// --- declared types -------------------------------------------------------------

int defaultSize(int t)
{
    switch (t) {
    case dbBoolean: case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: case dbSingle: return 4;
    case dbCurrency: case dbDouble: case dbDate: return 8;
    case dbText: return 50;
    default: return 0;
    }
}

QString declType(const FieldDef& f)
{
    const QString nz = f.AllowZeroLength ? QString() : QStringLiteral(" NOTEMPTY");
    switch (f.Type) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbByte: return QStringLiteral("TINYINT");
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return (f.Attributes & dbAutoIncrField) ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("FLOAT");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETEXT");
    case dbText: return QStringLiteral("VARCHAR%1(%2)").arg(nz).arg(f.Size > 0 ? f.Size : 50);
    case dbMemo: return QStringLiteral("LONGTEXT") + nz;
    case dbLongBinary: return QStringLiteral("LONGBLOB");
    }
    fail(3292);
}

TypeInfo parseDeclType(const QString& decl)
{
    TypeInfo ti;
    QString d = decl.toUpper().trimmed();
    static const QRegularExpression sizeRx(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = sizeRx.match(d);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    ti.notEmpty = d.contains(QLatin1String("NOTEMPTY"));
    const QString w = d.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0);
    static const QHash<QString, int> exact = {
        {"BIT", dbBoolean}, {"BOOLEAN", dbBoolean}, {"YESNO", dbBoolean}, {"LOGICAL", dbBoolean},
        {"TINYINT", dbByte}, {"BYTE", dbByte},
        {"SMALLINT", dbInteger}, {"SHORT", dbInteger},
        {"INT", dbLong}, {"INTEGER", dbLong}, {"LONG", dbLong}, {"BIGINT", dbLong},
        {"CURRENCY", dbCurrency}, {"MONEY", dbCurrency},
        {"FLOAT", dbSingle}, {"SINGLE", dbSingle},
        {"DOUBLE", dbDouble}, {"REAL", dbDouble}, {"NUMERIC", dbDouble}, {"DECIMAL", dbDouble},
        {"DATETEXT", dbDate}, {"DATETIME", dbDate}, {"DATE", dbDate}, {"TIMESTAMP", dbDate},
        {"LONGTEXT", dbMemo}, {"MEMO", dbMemo}, {"TEXT", dbMemo}, {"CLOB", dbMemo},
        {"LONGBLOB", dbLongBinary}, {"BLOB", dbLongBinary}, {"LONGBINARY", dbLongBinary},
    };
    auto it = exact.find(w);
    if (it != exact.end()) {
        ti.type = *it;
        if ((ti.type == dbMemo) && n > 0)
            ti.type = dbText;
    } else if (d.isEmpty()) {
        ti.type = dbLongBinary;   // no declared type: SQLite keeps anything; treat as binary
    } else if (d.contains(QLatin1String("INT"))) {
        ti.type = dbLong;
    } else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT"))) {
        ti.type = n > 0 ? dbText : dbMemo;
    } else if (d.contains(QLatin1String("BLOB"))) {
        ti.type = dbLongBinary;
    } else {
        ti.type = dbDouble;
    }
    ti.size = ti.type == dbText ? (n > 0 ? n : 255) : defaultSize(ti.type);
    return ti;
}

// --- SQL text ------------------------------------------------------------------

QString Token::ident() const
{
    if (kind != Quoted)
        return text;
    QString s = text.mid(1, text.size() - 2);
    if (text.startsWith('"'))
        s.replace(QLatin1String("\"\""), QLatin1String("\""));
    else if (text.startsWith('`'))
        s.replace(QLatin1String("``"), QLatin1String("`"));
    return s;
}

bool Token::is(const char* kw) const
{
    return kind == Word && text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        const int start = i;
        Token::Kind kind;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != ']' && i + 1 < n && sql[i + 1] == close) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == '\'' ? Token::String : Token::Quoted;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '.' ||
                             ((sql[i] == '+' || sql[i] == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
            kind = Token::Number;
        } else if (c.isLetter() || c == '_' || c == '$') {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_' || sql[i] == '$')) ++i;
            kind = Token::Word;
        } else if (c == '?' || c == ':' || c == '@') {
            ++i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == '_')) ++i;
            kind = (i - start > 1 || c == '?') ? Token::Param : Token::Punct;
        } else {
            ++i;
            // two-character operators
            if (i < n) {
                const QString two = sql.mid(start, 2);
                if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>") ||
                    two == QLatin1String("!=") || two == QLatin1String("==") || two == QLatin1String("||"))
                    ++i;
            }
            kind = Token::Punct;
        }
        out.push_back(Token{kind, sql.mid(start, i - start), start, i - start});
    }
    return out;
}

QString rewriteBooleans(const QString& sql, const std::vector<Token>& toks)
{
    QString out;
    int last = 0;
    for (size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (!(t.is("true") || t.is("false")))
            continue;
        if (k > 0 && toks[k - 1].kind == Token::Punct && toks[k - 1].text == QLatin1String("."))
            continue;   // a qualified name
        out += sql.mid(last, t.pos - last);
        out += t.is("true") ? QLatin1String("-1") : QLatin1String("0");
        last = t.pos + t.len;
    }
    if (last == 0)
        return sql;
    out += sql.mid(last);
    return out;
}

// --- functions -----------------------------------------------------------------

// The engine compares text without regard to case, Greek as well as Latin:
// 'ΠΑΠΑΣ' = 'παπας' (final sigma folds with sigma), 'Ά' = 'ά', but an
// accented vowel is another letter than the plain one ('ά' <> 'α'). For
// ordering, a letter sorts next to its plain form (accents only break ties),
// so that Greek words sort alphabetically rather than by code point.
static QString stripAccents(const QString& folded)
{
    bool plain = true;
    for (QChar ch : folded)
        if (ch.unicode() >= 0x80) { plain = false; break; }
    if (plain)
        return folded;
    const QString nfd = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (QChar ch : nfd)
        if (ch.category() != QChar::Mark_NonSpacing)
            out += ch;
    return out;
}

static int cmp(const QString& a, const QString& b)
{
    const int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

static int jetCollate(void*, int la, const void* pa, int lb, const void* pb)
{
    const auto* a = static_cast<const unsigned char*>(pa);
    const auto* b = static_cast<const unsigned char*>(pb);
    // ASCII fast path.
    bool ascii = true;
    const int m = la < lb ? la : lb;
    for (int i = 0; i < m; ++i) {
        if ((a[i] | b[i]) & 0x80) { ascii = false; break; }
        const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ascii) {
        const unsigned char* rest = la > lb ? a + m : b + m;
        const int restLen = (la > lb ? la : lb) - m;
        bool restAscii = true;
        for (int i = 0; i < restLen; ++i)
            if (rest[i] & 0x80) { restAscii = false; break; }
        if (restAscii)
            return la == lb ? 0 : la < lb ? -1 : 1;
    }
    const QString fa = QString::fromUtf8(reinterpret_cast<const char*>(a), la).toCaseFolded();
    const QString fb = QString::fromUtf8(reinterpret_cast<const char*>(b), lb).toCaseFolded();
    if (fa == fb)
        return 0;
    const int r = cmp(stripAccents(fa), stripAccents(fb));
    if (r != 0)
        return r;
    // Same letters, other accents: the plain letter first.
    for (qsizetype i = 0; i < fa.size() && i < fb.size(); ++i) {
        if (fa[i] == fb[i])
            continue;
        const bool accA = stripAccents(QString(fa[i])) != QString(fa[i]);
        const bool accB = stripAccents(QString(fb[i])) != QString(fb[i]);
        if (accA != accB)
            return accA ? 1 : -1;
        return fa[i] < fb[i] ? -1 : 1;
    }
    return cmp(fa, fb);
}

static QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

static void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// LIKE with % and _ (and an optional escape), folding case as JETNOCASE does.
// The pattern is first read into items (an escaped character is a plain
// one), then matched with the greedy rule that returns only to the last '%':
// time at most pattern length × text length, no recursion, so that no
// pattern a user types can hang the program or exhaust its stack.
namespace {
struct LikeItem {
    enum Kind { Char, One, Many } kind;
    QChar ch;
};
} // namespace

static bool compileLike(const QString& p, QChar esc, bool hasEsc, std::vector<LikeItem>& out)
{
    out.reserve(size_t(p.size()));
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (hasEsc && c == esc) {
            if (i + 1 >= p.size())
                return false;   // an escape with nothing after it matches nothing
            out.push_back({LikeItem::Char, p[++i]});
        } else if (c == u'%') {
            if (out.empty() || out.back().kind != LikeItem::Many)
                out.push_back({LikeItem::Many, c});
        } else {
            out.push_back({c == u'_' ? LikeItem::One : LikeItem::Char, c});
        }
    }
    return true;
}

static bool likeMatch(const std::vector<LikeItem>& p, const QString& s)
{
    constexpr size_t none = SIZE_MAX;
    const size_t m = p.size();
    const qsizetype n = s.size();
    size_t pi = 0;
    qsizetype si = 0;
    size_t star = none;        // the last '%' met
    qsizetype starS = 0;       // where the text it swallows ends so far
    while (si < n) {
        if (pi < m && p[pi].kind == LikeItem::Many) {
            star = pi++;
            starS = si;
        } else if (pi < m && (p[pi].kind == LikeItem::One || p[pi].ch == s[si])) {
            ++pi;
            ++si;
        } else if (star != none) {
            // The '%' swallows one character more; the items after it start again.
            pi = star + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < m && p[pi].kind == LikeItem::Many)
        ++pi;
    return pi == m;
}

static void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The engine's own limit on a pattern's length holds for ours too.
    const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (sqlite3_value_bytes(argv[0]) > limit) {
        sqlite3_result_error(ctx, kLikeTooComplex, -1);
        return;
    }
    QChar esc;
    bool hasEsc = false;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
        hasEsc = true;
    }
    // Both sides are folded the same way; an escape character is folded too.
    const QString pattern = argText(argv[0]).toCaseFolded();
    const QString text = argText(argv[1]).toCaseFolded();
    if (hasEsc)
        esc = QString(esc).toCaseFolded().at(0);
    std::vector<LikeItem> items;
    const bool ok = compileLike(pattern, esc, hasEsc, items);
    sqlite3_result_int(ctx, ok && likeMatch(items, text) ? 1 : 0);
}

static void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toLower());
}

static void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toUpper());
}

// Rounds a number to float, as a Single field holds it.
static void singleFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(argv[0]);
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
            sqlite3_result_error(ctx, "3349:overflow", -1);
            return;
        }
        sqlite3_result_double(ctx, double(float(d)));
        return;
    }
    default:
        sqlite3_result_value(ctx, argv[0]);
    }
}

static void resultVariant(sqlite3_context* ctx, const rt::Variant& v)
{
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null: sqlite3_result_null(ctx); break;
    case T::Boolean: sqlite3_result_int(ctx, v.toBool() ? -1 : 0); break;
    case T::Integer: sqlite3_result_int64(ctx, v.rawInteger()); break;
    case T::Single: sqlite3_result_double(ctx, double(float(v.toDouble()))); break;
    case T::Double:
    case T::Currency: sqlite3_result_double(ctx, v.toDouble()); break;
    case T::Date: resultText(ctx, dateText(v.rawDate())); break;
    case T::String: resultText(ctx, v.rawString()); break;
    case T::Bytes: {
        const QByteArray& b = v.rawBytes();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::Array: sqlite3_result_error(ctx, "Type mismatch", -1); break;
    }
}

// jet_value(value, type, size, field): the value as a field of the type
// holds it, converted by the same rules a recordset applies (coerce), so
// that an SQL statement can store nothing a recordset would refuse. The
// triggers of each table call it; a refusal is the error "number:field".
static void valueFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_int(argv[1]);
    const int size = sqlite3_value_int(argv[2]);
    const QString field = argText(argv[3]);
    sqlite3_value* a = argv[0];
    rt::Variant v;
    switch (sqlite3_value_type(a)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        v = rt::Variant(static_cast<long long>(sqlite3_value_int64(a)));
        break;
    case SQLITE_FLOAT:
        v = rt::Variant(sqlite3_value_double(a));
        break;
    case SQLITE_TEXT: {
        const QString t = argText(a);
        // A date as the file keeps it stays a date; any other text is read
        // in the regional format, as a recordset reads what it is given.
        const QDateTime d = type == dbDate ? parseDate(t) : QDateTime();
        v = d.isValid() ? rt::Variant(d) : rt::Variant(t);
        break;
    }
    default: {
        const void* p = sqlite3_value_blob(a);
        v = rt::Variant(QByteArray(static_cast<const char*>(p), sqlite3_value_bytes(a)));
        break;
    }
    }
    try {
        resultVariant(ctx, coerce(v, type, size, false, field));
    } catch (const Error& e) {
        const QByteArray msg = QStringLiteral("%1:%2").arg(e.Number()).arg(field).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
}

void registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db, "JETNOCASE", SQLITE_UTF8, nullptr, jetCollate, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, lowerFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_single", 1, flags, nullptr, singleFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_value", 4, flags, nullptr, valueFunc, nullptr, nullptr, nullptr);
}

} // namespace dao::detail
