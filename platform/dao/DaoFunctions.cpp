// The collation and the SQL functions every connection registers (JETNOCASE,
// like, lower, upper, jet_single, jet_value). The program registers them on
// each connection it opens; the loadable extension (SqliteExtension.cpp)
// builds this same file, its calls into SQLite then going through the table
// of routines the host hands over, so that any SQLite tool reads the files
// as the program does.
#include "platform/dao/DaoInternal.h"
#ifdef TAV_SQLITE_LOADABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#endif
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace dao::detail {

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
    resultText(ctx, rt::LCase(argText(argv[0])));
}

static void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, rt::UCase(argText(argv[0])));
}

// Rounds a number to float, as a Single field holds it.
static void singleFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(argv[0]);
        if (!std::isnan(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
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
    case T::Array:
    case T::Record:
    case T::Object: sqlite3_result_error(ctx, "Type mismatch", -1); break;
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
        v = d.date().isValid() ? rt::Variant(d) : rt::Variant(t);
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

int registerFunctions(sqlite3* db)
{
    struct Function {
        const char* name;
        int args;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Function functions[] = {{"like", 2, likeFunc},         {"like", 3, likeFunc},
                                         {"lower", 1, lowerFunc},       {"upper", 1, upperFunc},
                                         {"jet_single", 1, singleFunc}, {"jet_value", 4, valueFunc}};
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation_v2(db, "JETNOCASE", SQLITE_UTF8, nullptr, jetCollate, nullptr);
    for (const Function& f : functions)
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.call, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace dao::detail
