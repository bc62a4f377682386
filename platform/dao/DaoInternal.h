#pragma once
// Internals of the database layer, shared by its source files only.
// sqlite3.h stays here, out of Dao.h.
#include "platform/dao/Dao.h"
#include <sqlite3.h>
#include <QHash>
#include <optional>

namespace dao::detail {

// How the engine's field types are kept in an SQLite file. The declared
// column type carries the field's type and width, so that the table's
// design can be read back from the file alone; each declared type is chosen
// so that SQLite's type affinity keeps values in the right storage class:
//
//   dbBoolean    BIT                 NUMERIC  (-1 / 0)
//   dbByte       TINYINT             INTEGER
//   dbInteger    SMALLINT            INTEGER
//   dbLong       INT                 INTEGER
//   counter      INTEGER PRIMARY KEY AUTOINCREMENT (the row id; one per table)
//   dbCurrency   CURRENCY            NUMERIC  (rounded to 4 decimals when written)
//   dbSingle     FLOAT               REAL     (rounded to float when written)
//   dbDouble     DOUBLE              REAL
//   dbDate       DATETEXT            TEXT     ("YYYY-MM-DD HH:MM:SS", sorts as text)
//   dbText       VARCHAR(n)          TEXT     COLLATE JETNOCASE
//   dbMemo       LONGTEXT            TEXT     COLLATE JETNOCASE
//   dbLongBinary LONGBLOB            BLOB
//
// A text or memo field that refuses the empty text carries the extra word
// NOTEMPTY in its declared type (e.g. "VARCHAR NOTEMPTY(20)") and a CHECK.
// Required is NOT NULL. Widths are enforced by BEFORE triggers that raise
// "3163:field" (a RAISE(ABORT) is never skipped by OR IGNORE, so an
// over-long text fails an action statement as a whole, as the engine did);
// Single and Boolean values are normalised by AFTER triggers. Each table's
// CREATE text carries its creation ordinal in a comment /*dao:N*/, so that
// the table keeps its place in TableNames() after a rebuild.
//
// An index of the engine is an SQLite index named "table$index"; a primary
// key is a unique index whose CREATE text carries /*primary*/.

extern const char* const kPlaceholder;   // hidden column of a table created without fields
extern const char* const kRowidAlias;    // row id column injected into recordset queries

struct Conn {
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    int txDepth = 0;
    long recordsAffected = 0;
    int busyTimeout = 5000;    // ms; the drawing editor writes the same job files from its own process
    // Action statements kept prepared, by their text (and whether rows that
    // break a rule are skipped): a loop that runs the same UPDATE for every
    // row would otherwise compile it, triggers and all, every time. A
    // statement is taken out while it runs and put back reset with its
    // bindings cleared; a schema change or a close finalises them all.
    QHash<QString, sqlite3_stmt*> statements;
    sqlite3_stmt* takeStatement(const QString& key);
    void keepStatement(const QString& key, sqlite3_stmt* s);
    void clearStatements();
    ~Conn();
};
using ConnPtr = std::shared_ptr<Conn>;

// Owns a prepared statement.
class Stmt {
public:
    Stmt() = default;
    Stmt(Conn& c, const QString& sql, bool allowTail = false);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& o) noexcept : c_(o.c_), s_(o.s_), expression_(std::move(o.expression_)) { o.s_ = nullptr; }
    // Takes over a statement prepared before (from the connection's cache).
    Stmt(Conn& c, sqlite3_stmt* prepared) : c_(&c), s_(prepared) {}
    sqlite3_stmt* get() const { return s_; }
    // Gives the statement up to the caller, who finalises or keeps it.
    sqlite3_stmt* release() { sqlite3_stmt* s = s_; s_ = nullptr; return s; }
    bool step();                                 // true = a row; throws on error
    void reset();
    // The caller's text that an error while stepping names (a refused LIKE
    // pattern); the statement's own SQL until set.
    void expression(const QString& text) { expression_ = text; }
private:
    Conn* c_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    QString expression_;
};

[[noreturn]] void fail(int number, const QString& text = {});
QString errorText(int number, const QString& a1 = {}, const QString& a2 = {});
// Throws the engine's error for an SQLite result code of connection c.
[[noreturn]] void failSqlite(Conn& c, int rc, bool inSql = true);
void exec(Conn& c, const QString& sql);
// Registers the collation and the SQL functions on a connection
// (DaoFunctions.cpp); SQLITE_OK, or the code of the first that failed.
int registerFunctions(sqlite3* db);
// Our LIKE refuses a pattern longer than the engine allows with this text;
// a statement that meets it names the caller's expression instead.
inline constexpr const char* kLikeTooComplex = "LIKE or GLOB pattern too complex";

// Table, field and index names match without regard to case, Greek included.
bool sameName(const QString& a, const QString& b);

QString quoteIdent(const QString& name);
QString quoteLiteral(const QString& text);

// Values.
void bindVariant(sqlite3_stmt* s, int index, const rt::Variant& v);
// Binds every '?' of a statement; too few values is 3061, too many 3001.
void bindAll(sqlite3_stmt* s, const std::vector<rt::Variant>& params);
// Converts a value to what a field of the type holds (width, range, rounding);
// the field name is for messages. Throws 3163, 3349, 3421.
rt::Variant coerce(const rt::Variant& v, int jetType, int size, bool counter, const QString& field);
// Reads a column; jetType -1 = no field design (an expression).
rt::Variant columnValue(sqlite3_stmt* s, int col, int jetType);
QString dateText(const QDateTime& d);
// A date as the file keeps it ("YYYY-MM-DD HH:MM:SS", or ISO); invalid if not one.
QDateTime parseDate(const QString& t);

// Declared types.
struct TypeInfo { int type = -1; int size = 0; bool notEmpty = false; };
TypeInfo parseDeclType(const QString& decl);
QString declType(const FieldDef& f);
int defaultSize(int jetType);

// --- SQL text -----------------------------------------------------------------
struct Token {
    enum Kind { Word, Quoted, String, Number, Param, Punct } kind;
    QString text;
    int pos;   // offset in the source
    int len;
    QString ident() const;   // a word or quoted identifier's name
    bool is(const char* kw) const;   // word, without regard to case
};
std::vector<Token> tokenize(const QString& sql);
// Rewrites the engine's True / False to -1 / 0 outside strings and names.
QString rewriteBooleans(const QString& sql, const std::vector<Token>& toks);

// Schema helpers (Database.cpp).
std::vector<FieldDef> tableFields(Conn& c, const QString& table, QString* realName = nullptr);
std::optional<QString> realTableName(Conn& c, const QString& table);

} // namespace dao::detail

namespace dao {
struct Database::Impl {
    detail::ConnPtr conn;
    detail::Conn& c() const;     // throws 3420 when closed
};
} // namespace dao
