// SQLite's errors as the engine's, statements, values bound and read,
// declared types and the SQL tokenizer.
#include "platform/dao/DaoInternal.h"
#include <algorithm>
#include <QRegularExpression>
#include <cctype>
#include <cstring>

namespace dao::detail {

// Carries values, statements and errors between the database layer and SQLite. SQL text is
// compiled into a Stmt, bindAll fills its parameters, step runs it and columnValue turns each
// column back into a Variant by the field's type. A failing call ends in failSqlite, which reads
// the message held by the connection and throws, so no other call on that connection may come
// between. The type written by declType is what parseDeclType reads back. The tokenizer records
// offsets into the source, and rewriteBooleans relies on them to replace words in place.
const char* const kPlaceholder = "dao$empty";
const char* const kRowidAlias = "dao$rowid";

// --- errors ------------------------------------------------------------------

static QString afterColon(const QString& msg)
{
    // "NOT NULL constraint failed: Jobs.Name" gives "Jobs.Name"; a message without the separator
    // gives an empty string.
    int i = msg.indexOf(QLatin1String(": "));
    return i < 0 ? QString() : msg.mid(i + 2).trimmed();
}

// Decides from the most exact source to the vaguest: the extended code, then the primary code,
// then the message text. fail never returns, so the cases need no break after it.
void failSqlite(Conn& c, int rc, bool inSql)
{
    // Message and extended code are copied first, as a later call on the connection may replace
    // both.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(c.db));
    const int ext = sqlite3_extended_errcode(c.db);
    // The low byte of an extended code is its primary code: 2067 (unique) & 0xff is 19,
    // SQLITE_CONSTRAINT.
    const int prim = rc & 0xff;
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        fail(3022);
    case SQLITE_CONSTRAINT_NOTNULL: {
        QString f = afterColon(msg);
        // Drops the table: "Jobs.Name" becomes "Name". With no dot indexOf gives -1, so mid(0)
        // keeps the whole text.
        f = f.mid(f.indexOf('.') + 1);
        fail(3314, errorText(3314, f));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = afterColon(msg);
        // A check named "nz:Name" guards against empty text and reports the field after the
        // prefix. The colon has no space after it, so afterColon leaves the name whole.
        if (name.startsWith(QLatin1String("nz:")))
            fail(3315, errorText(3315, name.mid(3)));
        fail(3317, errorText(3317, name, QString()));
    }
    case SQLITE_CONSTRAINT_TRIGGER: {
        // Our triggers raise "number:field".
        const int colon = msg.indexOf(':');
        bool ok = false;
        // "3163:Notes" gives number 3163 and field "Notes". Text that doesn't start with a number
        // and a colon leaves ok false and is reported whole as 3317.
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
    // This switch goes by the code the caller passed, cut to its primary part, so variants such as
    // SQLITE_BUSY_SNAPSHOT land on the same case as SQLITE_BUSY.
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
    // Inside SQL an unknown name counts as a parameter that was given no value, hence 3061 with a
    // count of 1, since SQLite stops at the first such name. Elsewhere the name itself is reported
    // with 3070.
    if (msg.startsWith(QLatin1String("no such column")))
        fail(inSql ? 3061 : 3070, inSql ? errorText(3061, QStringLiteral("1")) : errorText(3070, afterColon(msg)));
    if (msg.startsWith(QLatin1String("no such function")))
        fail(3085, errorText(3085, afterColon(msg)));
    // The name may come quoted or bare: section 1 between quotes is tried first, and if that is
    // empty the second word is taken, so both table "Jobs" and table Jobs give Jobs.
    if (msg.contains(QLatin1String("already exists")) && msg.startsWith(QLatin1String("table")))
        fail(3010, errorText(3010, msg.section('"', 1, 1).isEmpty() ? msg.section(' ', 1, 1) : msg.section('"', 1, 1)));
    if (msg.contains(QLatin1String("values were supplied")) || msg.contains(QLatin1String("columns but")))
        fail(3346);
    // Our SQL functions report the engine's errors as "number:field".
    static const QRegularExpression numbered(QStringLiteral("^(3\\d{3}):(.*)$"));
    // "3349:overflow" gives number 3349 and text "overflow". The pattern is anchored and wants
    // four digits starting with 3, so an ordinary message that holds a colon falls through to
    // 3075.
    const auto m = numbered.match(msg);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        fail(n, errorText(n, m.captured(2)));
    }
    fail(3075, errorText(3075, msg));
}

// Runs all the statements in the text and ignores rows they return; the first failure stops the
// run and throws.
void exec(Conn& c, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(c.db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The separate copy of the message must be freed here, because failSqlite throws; it reads the
    // connection's own message instead.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failSqlite(c, rc);
}

// Removes the entry as well as returning it, so the caller owns the statement and a nested run of
// the same text cannot pick up one that is in use. Gives null when there is none.
sqlite3_stmt* Conn::takeStatement(const QString& key)
{
    return statements.take(key);
}

// Takes ownership of s, which must not be in the cache under another key. The reset ends its run,
// so a kept statement doesn't hold a read transaction open.
void Conn::keepStatement(const QString& key, sqlite3_stmt* s)
{
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // A program runs a few dozen action texts over and over; a flood of
    // different ones (values written into the text) must not pile up.
    constexpr qsizetype kMaxStatements = 64;
    // Empties the whole cache rather than choosing a victim. The statement being put back was
    // taken out earlier, so it survives this.
    if (statements.size() >= kMaxStatements)
        clearStatements();
    // A new key yields a null slot, which finalize accepts. The comparison keeps a statement put
    // back twice from being finalised while it is still stored.
    if (sqlite3_stmt*& slot = statements[key]; slot != s) {
        sqlite3_finalize(slot);   // a nested Execute of the same text put one back first
        slot = s;
    }
}

// The map is emptied after the loop, since its pointers are dead once finalised. as_const avoids a
// detaching copy of the hash.
void Conn::clearStatements()
{
    for (sqlite3_stmt* s : std::as_const(statements))
        sqlite3_finalize(s);
    statements.clear();
}

Conn::~Conn()
{
    clearStatements();
    // With sqlite3_close_v2 a statement still held by a Stmt doesn't make the close fail: the
    // connection lingers until the last one is finalised.
    if (db)
        sqlite3_close_v2(db);
}

// Compiles the first statement of the text. A constructor that throws never gets its destructor
// run, so the paths that may hold a statement finalise it themselves.
Stmt::Stmt(Conn& c, const QString& sql, bool allowTail) : c_(&c), expression_(sql)
{
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    // tail points into u, so u has to live until the scan below is done.
    const int rc = sqlite3_prepare_v2(c.db, u.constData(), int(u.size()), &s_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        failSqlite(c, rc);
    }
    if (!allowTail && tail) {
        // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused with 3142. A comment after
        // the semicolon counts as more text too.
        for (const char* p = tail; *p; ++p) {
            if (*p == ';' || std::isspace(static_cast<unsigned char>(*p)))
                continue;
            sqlite3_finalize(s_);
            s_ = nullptr;
            fail(3142);
        }
    }
    // Empty text, or text holding just a comment, compiles without error to a null statement.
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
    // Compared before the reset, while the message is surely the one this step left. The refusal
    // comes from the like function, which doesn't know the caller's expression, so the text is
    // filled in here.
    const bool likeRefused = std::strcmp(sqlite3_errmsg(c_->db), kLikeTooComplex) == 0;
    sqlite3_reset(s_);
    if (likeRefused)
        fail(3075, errorText(3075, expression_));
    failSqlite(*c_, rc);
}

void Stmt::reset()
{
    // Resetting alone keeps the old bindings; clearing them makes a parameter that isn't bound
    // again read as NULL rather than as the last run's value.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

bool sameName(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Two plain ASCII names (nearly every name) fold only A-Z, which the
    // comparison above already matched: no folded copies are made for them
    // (they were most of the time of making a table's fields).
    const auto asciiName = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; });
    };
    // Both names must be plain for the short cut; one with a Greek letter still needs the full
    // folding below.
    if (asciiName(a) && asciiName(b))
        return false;
    return a.toCaseFolded() == b.toCaseFolded();
}

// Doubles inner quotes so the name stays one identifier: a"b becomes "a""b".
QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

// O'Neil becomes 'O''Neil'.
QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace('\'', QLatin1String("''"));
    return '\'' + q + '\'';
}

// --- values ------------------------------------------------------------------

static void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray u = t.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as u is gone when this returns.
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The index counts from 1. Empty and Null are both stored as NULL, so the difference is lost when
// the value is read back.
void bindVariant(sqlite3_stmt* s, int i, const rt::Variant& v)
{
    using T = rt::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null: sqlite3_bind_null(s, i); break;
    case T::Boolean: sqlite3_bind_int(s, i, v.toBool() ? -1 : 0); break;
    case T::Integer: sqlite3_bind_int64(s, i, v.rawInteger()); break;
    // Narrowed to float and widened again, so 0.1 is bound as 0.100000001490116, the value a
    // Single really holds.
    case T::Single: sqlite3_bind_double(s, i, double(float(v.toDouble()))); break;
    case T::Double:
    case T::Currency: sqlite3_bind_double(s, i, v.toDouble()); break;
    case T::Date: bindText(s, i, dateText(v.rawDate())); break;
    case T::String: bindText(s, i, v.rawString()); break;
    case T::Bytes: {
        const QByteArray& b = v.rawBytes();
        // An empty array still has a non-null data pointer, so it is bound as a blob of length
        // zero and not as NULL.
        sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::Array:
    case T::Record:
    case T::Object: throw rt::Error(13); // no field holds an array, a record or an object
    }
}

void bindAll(sqlite3_stmt* s, const std::vector<rt::Variant>& params)
{
    // Values go by position. With three parameters and one value, 3061 reports 2 missing.
    const int n = sqlite3_bind_parameter_count(s);
    if (int(params.size()) < n)
        fail(3061, errorText(3061, QString::number(n - int(params.size()))));
    if (int(params.size()) > n)
        fail(3001);
    for (int i = 0; i < n; ++i)
        bindVariant(s, i + 1, params[size_t(i)]);
}

// Works in two stages: the field type converts a value whose storage class suits it, and whatever
// breaks out of that switch is returned as SQLite stored it.
rt::Variant columnValue(sqlite3_stmt* s, int col, int type)
{
    // Asked before the value is read, because reading a number as text can convert it in place and
    // leave the type undefined.
    const int st = sqlite3_column_type(s, col);
    if (st == SQLITE_NULL)
        return rt::Variant::Null();
    auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                 sqlite3_column_bytes(s, col));
    };
    switch (type) {
    case dbBoolean:
        // Text in a number column is handed back as text; column_double would turn words into 0.
        // The same test guards the other number types below.
        if (st == SQLITE_TEXT)
            break;
        // Anything but zero is True, so a file that stores 1 reads like one that stores -1.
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
            // Text that isn't a date falls to the second switch and is returned unchanged instead
            // of being lost.
            if (d.date().isValid())
                return rt::Variant(d);
        }
        break;
    case dbText:
    case dbMemo:
        // A number stored in a text field comes back as its text, 12 as "12"; a blob stays bytes.
        if (st != SQLITE_BLOB)
            return rt::Variant(text());
        break;
    case dbLongBinary: {
        const void* p = sqlite3_column_blob(s, col);
        return rt::Variant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, col)));
    }
    // The whole-number types and -1 (no field design) go by storage class alone.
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

// The inverse of parseDeclType. A text field of size 20 that refuses empty text gives "VARCHAR
// NOTEMPTY(20)"; a size of 0 or less becomes 50.
QString declType(const FieldDef& f)
{
    const QString nz = f.AllowZeroLength ? QString() : QStringLiteral(" NOTEMPTY");
    switch (f.Type) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbByte: return QStringLiteral("TINYINT");
    case dbInteger: return QStringLiteral("SMALLINT");
    // SQLite makes a primary key the row id only if its type is exactly INTEGER. Both spellings
    // read back as dbLong, so the type alone doesn't restore the counter attribute.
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
    // Takes the first number after a parenthesis: 10 from DECIMAL(10,2).
    static const QRegularExpression sizeRx(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = sizeRx.match(d);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    ti.notEmpty = d.contains(QLatin1String("NOTEMPTY"));
    // The type's first word: up to the first white space or parenthesis.
    // (Read by hand: a pattern compiled for each column took most of the
    // time of opening or creating a database.)
    qsizetype wordEnd = 0;
    while (wordEnd < d.size()) {
        const char16_t ch = d.at(wordEnd).unicode();
        if (ch == u' ' || (ch >= u'\t' && ch <= u'\r') || ch == u'(')
            break;
        ++wordEnd;
    }
    // For "VARCHAR NOTEMPTY(20)" this is "VARCHAR". It isn't in the table below, so the CHAR test
    // further down makes it dbText with n = 20.
    const QString w = d.left(wordEnd);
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
    // Exact words come before the substring tests, which would otherwise read SMALLINT as dbLong
    // because it contains INT. The substring tests keep SQLite's affinity order, INT before CHAR.
    auto it = exact.find(w);
    if (it != exact.end()) {
        ti.type = *it;
        // TEXT(30) is a text field of width 30, while plain TEXT is a memo.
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
    // Cuts the delimiters, then undoes the doubling: "a""b" gives a"b. Bracketed names have no
    // such escape and are left as they are.
    QString s = text.mid(1, text.size() - 2);
    if (text.startsWith('"'))
        s.replace(QLatin1String("\"\""), QLatin1String("\""));
    else if (text.startsWith('`'))
        s.replace(QLatin1String("``"), QLatin1String("`"));
    return s;
}

// Quoted tokens never match, so a field written as [True] isn't mistaken for the keyword.
bool Token::is(const char* kw) const
{
    return kind == Word && text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

// Splits the text into tokens, skipping white space and comments. Each branch moves i forward, so
// the loop ends on malformed text too.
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
            // A comment that is never closed runs to the end of the text.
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
                    // A doubled delimiter belongs to the token, so 'O''Neil' is one string; in
                    // brackets the first ] closes.
                    if (close != ']' && i + 1 < n && sql[i + 1] == close) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == '\'' ? Token::String : Token::Quoted;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            // Letters are accepted so that 1.5e-3 stays one token. A sign is taken only right
            // after an e, so 2-1 gives three tokens. The first character is a digit or a dot, so
            // sql[i - 1] is inside the token.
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
            // A lone ? is a parameter, but a lone : or @ is punctuation; either needs a name after
            // it.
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

// toks must come from this same sql, as the offsets are used to cut it. "Done = True" becomes
// "Done = -1".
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
        // Copies what lies between replacements from the source, so spacing and comments are kept.
        out += sql.mid(last, t.pos - last);
        out += t.is("true") ? QLatin1String("-1") : QLatin1String("0");
        last = t.pos + t.len;
    }
    // A replaced word ends past offset 0, so 0 here means nothing was replaced.
    if (last == 0)
        return sql;
    out += sql.mid(last);
    return out;
}

} // namespace dao::detail
