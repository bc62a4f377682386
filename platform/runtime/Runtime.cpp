// The forms runtime's conversions and formats, with the Greek regional
// format fixed (decimal comma, dot thousands, day before month). Nothing
// here reads the C locale or QLocale::system(): numbers are parsed and
// printed with std::from_chars / std::to_chars, which ignore the locale.
#include "platform/runtime/Runtime.h"

#include "platform/runtime/InputItems.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

namespace rt {

// --- errors -------------------------------------------------------------------

QString StandardDescription(int number)
{
    // The exact wording matters: ErrorTexts.cpp finds the Greek text by the start of these
    // descriptions. Numbers 3, 92, 429, 438 and 440 have no row there and stay English, as does
    // the default text.
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 381: return QStringLiteral("Invalid property array index");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    case 3021: return QStringLiteral("No current record.");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// An empty description is replaced by the standard one. The text is kept in the base class as
// UTF-8, which is why Description() decodes what() as UTF-8.
Error::Error(int number, const QString& description)
    : std::runtime_error((description.isEmpty() ? StandardDescription(number) : description).toStdString()),
      number_(number)
{
}

Error::Error(int number) : Error(number, QString()) {}

Error::Error(int number, const QString& description, const QString& source) : Error(number, description)
{
    source_ = source;
}

QString Error::Description() const
{
    return QString::fromUtf8(what());
}

// --- decimal digits of a double ---------------------------------------------------
// Format and Round work on the decimal text of the value at 15 significant
// digits, as the runtime did: 2.675 is "2.675" there (not 2.67499999...), so
// the rounding rule (half to even for Round, half away from zero for Format)
// applies to what the user typed and sees.
namespace {

struct Dec {
    bool neg = false;
    std::string digits;   // no leading zeros; empty for zero
    int pointPos = 0;     // value = 0.digits × 10^pointPos
};

// Restores the rule that digits have no zeros at either end. Trailing zeros can simply go, but
// each leading zero removed lowers pointPos by one: "0120" with pointPos 3 becomes "12" with
// pointPos 2, both 12. The sign is left alone, so a zero may still have neg set.
void trimDec(Dec& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.pointPos -= int(lead);
    }
    if (d.digits.empty()) {
        d.pointPos = 0;
    }
}

// Zero, NaN and the infinities come back as an empty Dec, so callers that must tell these apart
// test for them first.
Dec toDec(double v, int significant)
{
    Dec d;
    if (v == 0 || !std::isfinite(v))
        return d;
    d.neg = v < 0;
    char buf[64];
    // Scientific format prints one digit before the point, so a precision of significant - 1
    // yields exactly `significant` digits. 2.675 at 15 digits is 2.67500000000000e+00.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    std::string s(buf, r.ptr);
    const auto e = s.find('e');
    const int exp = std::stoi(s.substr(e + 1));
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    // Scientific notation has its point after the first digit, while Dec has it before the first
    // digit, hence the one added. 2.675 has exponent 0 and gets pointPos 1.
    d.pointPos = exp + 1;
    trimDec(d);
    return d;
}

enum class Half { Even, AwayFromZero };

// Rounds to `decimals` places on the decimal digits: Round (like CInt and
// CLng) takes a half to even, Format takes it away from zero.
void roundDec(Dec& d, int decimals, Half half)
{
    if (d.digits.empty())
        return;
    // The count of leading digits that survive. 2.665 to two places has digits "2665" and pointPos
    // 1, so keep is 3 and the last 5 decides: half to even leaves 2.66, away from zero gives 2.67.
    const long keep = long(d.pointPos) + decimals;
    if (keep >= long(d.digits.size()))
        return;
    // The value is smaller than a tenth of the last place kept, so it is zero under both rules.
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    const char first = d.digits[size_t(keep)];
    bool restNonZero = false;
    for (size_t i = size_t(keep) + 1; i < d.digits.size(); ++i)
        if (d.digits[i] != '0') { restNonZero = true; break; }
    // With keep at 0 nothing stands before the deciding digit, and that nothing counts as an even
    // zero: 0.5 to no places is 0 with half to even and 1 away from zero.
    const bool prevOdd = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
    const bool up = first > '5' || (first == '5' && (restNonZero || prevOdd || half == Half::AwayFromZero));
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        // Adds one to the last kept digit and carries through nines towards the front.
        for (; i >= 0; --i) {
            if (d.digits[size_t(i)] == '9') {
                d.digits[size_t(i)] = '0';
            } else {
                ++d.digits[size_t(i)];
                break;
            }
        }
        // The carry ran past the first digit, or there were no kept digits at all. 9.99 to one
        // place goes from "99" to "00", then to "100" with pointPos 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    trimDec(d);
}

// The digits before the point, filled up with the zeros that trimDec removed: "12" with pointPos 4
// gives "1200". Below 1 the result is empty, and the callers decide whether a 0 is written.
std::string intDigits(const Dec& d)
{
    if (d.pointPos <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), size_t(d.pointPos)));
    s.append(size_t(d.pointPos) - s.size(), '0');
    return s;
}

// Exactly `count` digits after the point, with zeros where Dec has no digit: 0.05 with count 2
// gives "05", since the first index is -1. It cuts off further digits without rounding, so
// roundDec must come first.
std::string fracDigits(const Dec& d, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        const long idx = long(d.pointPos) + i;
        s.push_back(idx >= 0 && idx < long(d.digits.size()) ? d.digits[size_t(idx)] : '0');
    }
    return s;
}

// Goes back through text, so the result is the double nearest to the decimal value: "268" with
// pointPos 1 is parsed from "0.268e1". A negative value that rounded to nothing returns plain 0.0,
// not negative zero.
double decToDouble(const Dec& d)
{
    if (d.digits.empty())
        return 0.0;
    std::string s = "0." + d.digits + "e" + std::to_string(d.pointPos);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return d.neg ? -v : v;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

// --- rounding -------------------------------------------------------------------

double RoundHalfEven(double v)
{
    // nearbyint in the default rounding mode rounds ties to even, on the
    // binary value as the runtime's CInt/CLng did.
    return std::nearbyint(v);
}

double RoundHalfEven(double v, int decimals)
{
    // toDec would turn NaN and the infinities into zero, so they are returned before it is called.
    if (!std::isfinite(v))
        return v;
    Dec d = toDec(v, 15);
    roundDec(d, decimals, Half::Even);
    return decToDouble(d);
}

int16_t CInt(double v)
{
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 goes to
    // the even 32768 and raises error 6. Halves go to even here too, so 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(v);
    // Written as a negated condition so that NaN, which fails both comparisons, raises the error
    // instead of reaching the cast.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Error(6);
    return int16_t(r);
}

int32_t CLng(double v)
{
    const double r = std::nearbyint(v);
    // Both limits are exact as doubles, so the comparison has no rounding of its own, and NaN
    // fails it as in CInt.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Error(6);
    return int32_t(r);
}

float CSng(double v)
{
    if (std::isnan(v))
        throw Error(6);
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
        // Values just above FLT_MAX still round to it; beyond, overflow.
        const float f = float(v);
        // An infinite argument also ends here and raises error 6.
        if (std::isinf(f))
            throw Error(6);
        return f;
    }
    return float(v);
}

// --- text to number ---------------------------------------------------------------

namespace {

// Parses a number in the Greek regional format: optional blanks, a sign,
// digits with '.' thousands separators, one ',' decimal comma, an optional
// exponent (E or D), an optional euro sign, blanks. "&H1F" and "&O17" too.
bool parseRegional(const QString& text, double& out)
{
    // The range from i to n shrinks from both ends as blanks and the euro sign are taken off.
    // `out` is set on success and left untouched on failure.
    int i = 0, n = int(text.size());
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    if (i >= n)
        return false;
    if (text[n - 1] == u'€') {
        --n;
        while (n > i && isBlank(text[n - 1])) --n;
    }
    // The euro sign in front is taken before the sign of the number, so "€ -5" is a number and
    // "-€5" is not.
    if (i < n && text[i] == u'€') {
        ++i;
        while (i < n && isBlank(text[i])) ++i;
    }
    if (i >= n)
        return false;
    // &H / &O literals.
    if (text[i] == u'&' && i + 1 < n) {
        const QChar k = text[i + 1].toUpper();
        const int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (!base)
            return false;
        const QString body = text.mid(i + 2, n - i - 2);
        // Eight hex digits fill 32 bits. Eleven octal digits can hold 33, which is why the value
        // itself is checked again below.
        if (body.isEmpty() || body.size() > (base == 16 ? 8 : 11))
            return false;
        bool ok = false;
        // The width decides the sign: "&HFFFF" has four digits and is -1, while "&H0FFFF" has five
        // and is 65535.
        const qulonglong u = body.toULongLong(&ok, base);
        if (!ok || u > 0xFFFFFFFFull)
            return false;
        // The runtime reads up to 4 hex digits as an Integer, more as a Long.
        if ((base == 16 && body.size() <= 4) || (base == 8 && u <= 0xFFFF))
            out = double(int16_t(uint16_t(u)));
        else
            out = double(int32_t(uint32_t(u)));
        return true;
    }
    bool neg = false;
    if (text[i] == u'+' || text[i] == u'-') {
        neg = text[i] == u'-';
        ++i;
        while (i < n && isBlank(text[i])) ++i;
    }
    // The number is rebuilt in the form std::from_chars reads: "1.234,5" becomes "1234.5". The
    // sign is kept apart in `neg`.
    std::string num;
    bool anyDigit = false, comma = false;
    // A dot counts as a separator once a digit has been seen and until the comma, so "1.5" is 15.
    // A leading ".5" stops the loop without a digit and is refused, whereas ",5" is one half.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            num.push_back(char(c.unicode()));
            anyDigit = true;
        } else if (c == u'.' && !comma && anyDigit) {
            // thousands separator: ignored wherever it stands, as the runtime does
        } else if (c == u',' && !comma) {
            comma = true;
            num.push_back('.');
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    // What is left must be a complete exponent. D is accepted as well as E and rewritten as "e",
    // the letter std::from_chars knows.
    if (i < n) {
        const QChar c = text[i];
        if (!(c == u'e' || c == u'E' || c == u'd' || c == u'D'))
            return false;
        ++i;
        std::string ex = "e";
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ex.push_back(char(text[i].unicode()));
            ++i;
        }
        bool expDigit = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            ex.push_back(char(text[i].unicode()));
            expDigit = true;
        }
        // An exponent without digits ("1E") or with something after it ("1E5x") makes the whole
        // text not a number; Val is more lenient with both.
        if (!expDigit || i < n)
            return false;
        num += ex;
    }
    double v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    // A value too large for a Double, such as "1E999", is refused here, so IsNumeric says no and
    // CDbl raises error 13, not 6.
    if (r.ec != std::errc() || r.ptr != num.data() + num.size() || !std::isfinite(v))
        return false;
    out = neg ? -v : v;
    return true;
}

// Day 0 of the serial numbers that DateSerial and DateFromSerial use; 1/1/1900 is day 2. A time
// without a date is stored on this day.
const QDate kBaseDate(1899, 12, 30);

bool parseDate(const QString& text, QDateTime& out)
{
    // The \2 demands the same separator both times, so "1/2-2020" does not match. The year is
    // optional here, and the code below decides when it may be missing.
    static const QRegularExpression reDate(QStringLiteral(
        "^(\\d{1,4})([/.-])(\\d{1,2})(?:\\2(\\d{1,4}))?"
        "(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression reTime(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    auto validTime = [](int h, int m, int sec) { return h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60; };
    // A time alone gets the base day, so its serial is the fraction alone: "06:00" is 0.25.
    if (auto t = reTime.match(s); t.hasMatch()) {
        const int h = t.captured(1).toInt(), m = t.captured(2).toInt();
        const int sec = t.captured(3).isEmpty() ? 0 : t.captured(3).toInt();
        if (!validTime(h, m, sec))
            return false;
        out = QDateTime(kBaseDate, QTime(h, m, sec));
        return true;
    }
    auto m = reDate.match(s);
    if (!m.hasMatch())
        return false;
    const QString a = m.captured(1), sep = m.captured(2), b = m.captured(3), c = m.captured(4);
    int y = 0, mo = 0, d = 0;
    // More than two digits in front can be a year but not a day, so the order becomes year, month,
    // day, and the last part may have two digits at most.
    if (a.size() > 2) {
        // Year first ("2026-12-25"), as the runtime also accepted.
        if (c.isEmpty())
            return false;
        y = a.toInt(); mo = b.toInt(); d = c.toInt();
        if (c.size() > 2)
            return false;
    } else {
        d = a.toInt(); mo = b.toInt();
        if (c.isEmpty()) {
            // "25/12" is this year's; only with the regional separator, so that
            // a number such as "1.5" is never taken for a date.
            if (sep != QStringLiteral("/"))
                return false;
            // Read through Now(), so a clock fixed by SetClockForTests also fixes the year added
            // here.
            y = Now().date().year();
        } else {
            y = c.toInt();
            // Two-digit years: 00-29 are 20xx, 30-99 are 19xx, as the runtime's window.
            if (c.size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
    }
    // A year written with three digits skips the two-digit window above, so "1/1/029" stays at
    // year 29 and is refused here.
    if (y < 100 || y > 9999)
        return false;
    // Day and month are not exchanged to make a date fit: "12/25/2020" asks for month 25 and is
    // refused.
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (!m.captured(5).isEmpty()) {
        const int h = m.captured(5).toInt(), mi = m.captured(6).toInt();
        const int sec = m.captured(7).isEmpty() ? 0 : m.captured(7).toInt();
        if (!validTime(h, mi, sec))
            return false;
        time = QTime(h, mi, sec);
    }
    out = QDateTime(date, time);
    return true;
}

} // namespace

// Runs the same parser as CDbl, so the answer is yes exactly when CDbl would accept the text.
bool IsNumeric(const QString& s)
{
    double v;
    return parseRegional(s, v);
}

// Shares parseDate with CDate, so the two agree on each text.
bool IsDate(const QString& s)
{
    QDateTime d;
    return parseDate(s, d);
}

double CDbl(const QString& s)
{
    double v;
    if (!parseRegional(s, v))
        throw Error(13);
    return v;
}

// The text conversions go through CDbl, so they raise error 13 for a text that is not a number and
// error 6 for a number out of range. CInt("2,5") gives 2.
float CSng(const QString& s) { return CSng(CDbl(s)); }
int16_t CInt(const QString& s) { return CInt(CDbl(s)); }
int32_t CLng(const QString& s) { return CLng(CDbl(s)); }

QDateTime CDate(const QString& s)
{
    QDateTime d;
    // A number in a text is not a date (IsDate says so too).
    if (parseDate(s, d))
        return d;
    throw Error(13);
}

namespace {
// Whether the unsigned digits "ddd.ddd[e[+-]ddd]", which a Double cannot hold,
// name a number above 1 (too large: endless) rather than below it (too small:
// nothing). The power of ten of the first non-zero digit decides.
bool valDigitsPastOne(std::string_view digits)
{
    // Without an "e" the position is npos, and the substr below then takes the whole text as the
    // mantissa.
    const size_t e = digits.find('e');
    const std::string_view mantissa = digits.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool minus = j < digits.size() && digits[j] == '-';
        if (j < digits.size() && (digits[j] == '-' || digits[j] == '+'))
            ++j;
        for (; j < digits.size(); ++j)
            exponent = std::min(exponent * 10 + (digits[j] - '0'), 1000000000LL);
        if (minus)
            exponent = -exponent;
    }
    // Without a point the mantissa ends where the point would stand.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    // No digit other than zero, so no exponent can make it large.
    if (first == std::string_view::npos)
        return false;
    // The power of ten of the first non-zero digit: 2 for "123.4" and -3 for "0.001". With
    // "0.001e400" the sum is 397, so the number is too large; "1e-400" gives -400 and is too
    // small.
    const long long lead = first < point ? static_cast<long long>(point - first) - 1
                                         : -static_cast<long long>(first - point);
    return lead + exponent >= 0;
}
} // namespace

// Reads as much of the start as makes a number and ignores the rest, without raising an error. The
// decimal point is '.', not the regional comma, so "1,5" gives 1 and "12abc" gives 12. With blanks
// dropped first, "1 2 3" gives 123.
double Val(const QString& s)
{
    // Blanks, tabs and line feeds are skipped anywhere, as the runtime's Val did.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t.append(c);
    const int n = int(t.size());
    int i = 0;
    if (n >= 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        const int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            int j = 2;
            QString body;
            while (j < n && (base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(t[j])
                                        : (t[j] >= u'0' && t[j] <= u'7')))
                body.append(t[j++]);
            // "&H" with no valid digit after it counts as 0.
            if (body.isEmpty())
                return 0;
            bool ok = false;
            const qulonglong u = body.right(8).toULongLong(&ok, base);
            // Up to four hex digits are read as a signed 16-bit number: "&HFFFF" is -1, and
            // "&H10000" is 65536.
            if (base == 16 && body.size() <= 4)
                return double(int16_t(uint16_t(u)));
            return double(int32_t(uint32_t(u)));
        }
        return 0;
    }
    std::string num;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-')
            num.push_back('-');
        ++i;
    }
    bool point = false, anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            num.push_back(char(c.unicode()));
            anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
            num.push_back('.');
        } else {
            break;
        }
    }
    // A lone sign, a lone point or a text that starts with a letter has no value and gives 0.
    if (!anyDigit)
        return 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        std::string ex = "e";
        // A separate index and a separate string, so an unfinished exponent is dropped as a whole:
        // "5E+" is read as 5.
        int j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            ex.push_back(char(t[j++].unicode()));
        bool expDigit = false;
        for (; j < n && t[j] >= u'0' && t[j] <= u'9'; ++j) {
            ex.push_back(char(t[j].unicode()));
            expDigit = true;
        }
        if (expDigit)
            num += ex;
    }
    const char* b = num.data();
    if (*b == '-' && num.size() == 1)
        return 0;
    double v = 0;
    // The sign comes off before parsing, because valDigitsPastOne expects unsigned digits; it is
    // put back on return.
    const bool neg = *b == '-';
    if (neg)
        ++b;
    auto r = std::from_chars(b, num.data() + num.size(), v);
    // std::from_chars reports too large and too small with the same code and leaves v unchanged,
    // so the digits are examined to choose between infinity and 0.
    if (r.ec == std::errc::result_out_of_range)
        v = valDigitsPastOne(std::string_view(b, num.data() + num.size() - b))
                ? std::numeric_limits<double>::infinity()
                : 0.0;
    return neg ? -v : v;
}

// --- dates as numbers ---------------------------------------------------------------

double DateSerial(const QDateTime& d)
{
    // The date and time as the calendar and the clock name them: a time in
    // an hour the machine's zone skips (summer time) makes the QDateTime
    // "invalid", yet it keeps the day and time the user gave.
    if (!d.date().isValid())
        return 0;
    // Whole days from the base day, negative before it. 1/1/1900 12:00 gives 2 days and a fraction
    // of 0.5, thus 2.5.
    const double days = double(kBaseDate.daysTo(d.date()));
    const double frac = d.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base day the fraction still counts forward from midnight
    // (-1.25 is 29/12/1899 06:00), as the runtime's dates do.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime DateFromSerial(double v)
{
    // The limits are the days 1/1/100 and 31/12/9999, the upper one exclusive so that times on the
    // last day still pass. The test for finite values comes first and gives NaN the same error 6.
    if (!std::isfinite(v) || v < -657434.0 || v >= 2958466.0)
        throw Error(6);
    // trunc goes towards zero, so -1.25 splits into day -1 and a fraction of 0.25, the counterpart
    // of what DateSerial builds.
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    // Rounded to whole seconds, since many clock times are no exact binary fraction of a day.
    // Cutting off instead could show 07:59:59 for a third of a day.
    qint64 secs = qint64(std::llround(frac * 86400.0));
    if (secs >= 86400) {
        secs -= 86400;
        whole += v < 0 ? -1 : 1;
    }
    return QDateTime(kBaseDate.addDays(qint64(whole)), QTime(0, 0).addSecs(int(secs)));
}

// --- number to text ---------------------------------------------------------------

namespace {

// Shared by SingleText and DoubleText, which differ in the number of significant digits. NaN, the
// infinities and zero are answered first because toDec gives an empty Dec for them, and the code
// below reads digits[0].
QString generalText(double v, int significant)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (v == 0)
        return QStringLiteral("0");
    Dec d = toDec(v, significant);
    const int exp = d.pointPos - 1;   // exponent of the leading digit
    QString out;
    if (d.neg)
        out += u'-';
    // Plain notation covers leading exponents from -4 up to significant - 1. With 7 digits, 0.0001
    // is "0,0001" and 1234567 stays plain, while 0.00001 becomes "1E-05".
    if (exp < -5 + 1 || exp >= significant) {
        // Scientific, as the runtime wrote it: "1E-05", "1,234568E+07".
        out += QChar(d.digits[0]);
        if (d.digits.size() > 1) {
            out += u',';
            out += QString::fromLatin1(d.digits.substr(1));
        }
        out += u'E';
        out += exp < 0 ? u'-' : u'+';
        out += QStringLiteral("%1").arg(std::abs(exp), 2, 10, QChar(u'0'));
        return out;
    }
    std::string ip = intDigits(d);
    // Just as many decimals as there are digits left after the point: 0.05 has one digit and
    // pointPos -1, so two decimals, "05", follow the "0,".
    const int nFrac = std::max<int>(0, int(d.digits.size()) - d.pointPos);
    std::string fp = fracDigits(d, nFrac);
    out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip);
    if (!fp.empty()) {
        out += u',';
        out += QString::fromLatin1(fp);
    }
    return out;
}

// A dot goes in where the digits still to come are a multiple of three: "1234567" gets one with 6
// left and one with 3 left, giving 1.234.567.
QString group3(const std::string& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += QChar(digits[size_t(i)]);
    }
    return out;
}

// Splits a pattern into ';' sections, outside quotes and escapes.
QStringList splitSections(const QString& p)
{
    // Quotes and backslashes stay in the sections, because tokenizeNumber interprets them later.
    QStringList out;
    QString cur;
    bool quote = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') quote = !quote;
        if (!quote && c == u'\\' && i + 1 < p.size()) {
            // Copies the backslash and the next character as a pair, so an escaped semicolon does
            // not end the section.
            cur += c; cur += p[++i];
            continue;
        }
        if (!quote && c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section is added even when empty, so the list has at least one entry and callers
    // may use sections[0].
    out << cur;
    return out;
}

// One element of a number pattern with quotes and escapes already resolved. A quoted or escaped
// '0', ',' or '%' is a Literal and has no effect on the number.
struct PatItem {
    enum Kind { Literal, Digit0, DigitHash, Comma, Point, Percent } kind;
    QChar ch;
};

// An unclosed quote runs to the end of the pattern, and a backslash at the very end is dropped.
QVector<PatItem> tokenizeNumber(const QString& p)
{
    QVector<PatItem> items;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            for (++i; i < p.size() && p[i] != u'"'; ++i)
                items.push_back({PatItem::Literal, p[i]});
        } else if (c == u'\\') {
            if (i + 1 < p.size())
                items.push_back({PatItem::Literal, p[++i]});
        } else if (c == u'0') {
            items.push_back({PatItem::Digit0, c});
        } else if (c == u'#') {
            items.push_back({PatItem::DigitHash, c});
        } else if (c == u',') {
            items.push_back({PatItem::Comma, c});
        } else if (c == u'.') {
            items.push_back({PatItem::Point, c});
        } else if (c == u'%') {
            items.push_back({PatItem::Percent, c});
        } else {
            items.push_back({PatItem::Literal, c});
        }
    }
    return items;
}

// One section of a number pattern; `v` is already made positive when the
// section carries its own sign.
QString formatSection(double v, const QString& pattern, bool withSign)
{
    const QVector<PatItem> items = tokenizeNumber(pattern);
    int pointIdx = -1;
    // The first point splits the pattern into an integer and a decimal region; without one, the
    // integer region is the whole pattern.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].kind == PatItem::Point) { pointIdx = i; break; }
    const int intEnd = pointIdx < 0 ? int(items.size()) : pointIdx;
    auto isDigit = [&](int i) { return items[i].kind == PatItem::Digit0 || items[i].kind == PatItem::DigitHash; };

    // Integer region: placeholders, grouping commas, scaling commas.
    int firstPh = -1, lastPh = -1, firstZero = -1;
    // The first and last placeholders must be known before the commas are looked at, because a
    // comma's meaning depends on which side of them it stands.
    for (int i = 0; i < intEnd; ++i) {
        if (isDigit(i)) {
            if (firstPh < 0) firstPh = i;
            lastPh = i;
            if (firstZero < 0 && items[i].kind == PatItem::Digit0) firstZero = i;
        }
    }
    bool grouping = false;
    int scale = 0;
    for (int i = 0; i < intEnd; ++i) {
        if (items[i].kind != PatItem::Comma) continue;
        if (firstPh >= 0 && i > firstPh && i < lastPh) grouping = true;
        else if (lastPh >= 0 && i > lastPh) ++scale;   // "0," divides by a thousand
    }
    // From the first '0' on, each placeholder demands a digit, even a '#': "#,##0" needs one digit
    // and "0#" needs two.
    int minInt = 0;
    if (firstZero >= 0)
        for (int i = firstZero; i <= lastPh; ++i)
            if (isDigit(i)) ++minInt;
    // maxDec is where rounding happens, and minDec is the place of the last '0', up to which zeros
    // are kept: "0.0#" rounds to two places and shows at least one.
    int maxDec = 0, minDec = 0;
    if (pointIdx >= 0) {
        for (int i = pointIdx + 1; i < items.size(); ++i) {
            if (isDigit(i)) {
                ++maxDec;
                if (items[i].kind == PatItem::Digit0) minDec = maxDec;
            }
        }
    }
    bool percent = false;
    for (const auto& it : items)
        if (it.kind == PatItem::Percent) percent = true;

    // Scaling comes before rounding, so 0.125 with "0%" becomes 12.5 and then 13%. Several percent
    // signs still multiply by 100 once.
    if (percent) v *= 100.0;
    for (int k = 0; k < scale; ++k) v /= 1000.0;

    Dec d = toDec(v, 15);
    roundDec(d, maxDec, Half::AwayFromZero);
    std::string ip = intDigits(d);
    // This is where the zero before the comma comes from: 0.5 has no integer digits, so "0.00"
    // gives "0,50" and "#.00" gives ",50".
    if (int(ip.size()) < minInt)
        ip.insert(0, size_t(minInt) - ip.size(), '0');
    std::string fp = fracDigits(d, maxDec);
    // Drops the zeros that '#' placeholders would show, but not those a '0' asks for.
    while (int(fp.size()) > minDec && fp.back() == '0')
        fp.pop_back();
    // Tested after rounding, so -0.001 with "0.00" is "0,00" without a minus sign.
    const bool negative = withSign && d.neg && !d.digits.empty();

    QString out;
    if (negative)
        out += u'-';
    bool intWritten = false;
    bool fracWritten = false;
    for (int i = 0; i < items.size(); ++i) {
        const PatItem& it = items[i];
        if (i < intEnd) {
            if (isDigit(i) || it.kind == PatItem::Comma) {
                // The first placeholder writes the complete integer part, so digits beyond the
                // number of placeholders are not lost: 1234.5 with "#,##0.00" gives "1.234,50".
                if (!intWritten && isDigit(i)) {
                    out += grouping ? group3(ip) : QString::fromLatin1(ip);
                    intWritten = true;
                }
                continue;
            }
            out += it.kind == PatItem::Percent ? QChar(u'%') : it.ch;
        } else if (i == pointIdx) {
            // A pattern such as ".00" has no integer placeholder; the integer digits are written
            // here so that 1234.5 does not lose them.
            if (!intWritten) {
                out += QString::fromLatin1(ip);
                intWritten = true;
            }
            // Written even when no decimals follow: 5 with "0.##" gives "5,".
            out += u',';   // the Greek decimal comma
        } else {
            if (isDigit(i)) {
                if (!fracWritten) {
                    out += QString::fromLatin1(fp);
                    fracWritten = true;
                }
                continue;
            }
            if (it.kind == PatItem::Comma)
                continue;
            out += it.kind == PatItem::Percent ? QChar(u'%') : it.ch;
        }
    }
    return out;
}

// A '0' or '#' outside quotes settles it as a number pattern, whatever letters stand beside it.
// Otherwise one unquoted, unescaped date letter is enough.
bool isDatePattern(const QString& p)
{
    bool quote = false, date = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') { quote = !quote; continue; }
        if (quote) continue;
        if (c == u'\\') { ++i; continue; }
        if (c == u'0' || c == u'#')
            return false;
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' || l == u'w' || l == u'q')
            date = true;
    }
    return date;
}

// Gives an empty string for a pattern that is not one of these names, which tells Format to go on
// with the pattern as it is.
QString namedNumberPattern(const QString& p)
{
    const QString l = p.toLower();
    if (l == QStringLiteral("fixed")) return QStringLiteral("0.00");
    if (l == QStringLiteral("standard")) return QStringLiteral("#,##0.00");
    if (l == QStringLiteral("percent")) return QStringLiteral("0.00%");
    if (l == QStringLiteral("currency")) return QStringLiteral("#,##0.00 €");
    return QString();
}

// Monday comes first, to fit QDate::dayOfWeek(), which counts from 1 for Monday; the code below
// subtracts one to get the index.
const char16_t* const kDayShort[] = {u"Δευ", u"Τρι", u"Τετ", u"Πεμ", u"Παρ", u"Σαβ", u"Κυρ"};
const char16_t* const kDayLong[] = {u"Δευτέρα", u"Τρίτη", u"Τετάρτη", u"Πέμπτη", u"Παρασκευή", u"Σάββατο", u"Κυριακή"};
const char16_t* const kMonthShort[] = {u"Ιαν", u"Φεβ", u"Μαρ", u"Απρ", u"Μαϊ", u"Ιουν", u"Ιουλ", u"Αυγ", u"Σεπ", u"Οκτ", u"Νοε", u"Δεκ"};
const char16_t* const kMonthLong[] = {u"Ιανουάριος", u"Φεβρουάριος", u"Μάρτιος", u"Απρίλιος", u"Μάιος", u"Ιούνιος",
                                      u"Ιούλιος", u"Αύγουστος", u"Σεπτέμβριος", u"Οκτώβριος", u"Νοέμβριος", u"Δεκέμβριος"};

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); }

} // namespace

// Seven digits hide the binary remainder of a Single: 0.1f gives "0,1" and not
// "0,100000001490116".
QString SingleText(float v) { return generalText(double(v), 7); }
QString DoubleText(double v) { return generalText(v, 15); }
QString LongText(long long v) { return QString::number(v); }

QString Format(double v, const QString& pattern)
{
    if (pattern.isEmpty() || pattern.compare(QStringLiteral("General Number"), Qt::CaseInsensitive) == 0)
        return DoubleText(v);
    // Must come before the date test: "Fixed" and "Standard" contain a 'd' and would be taken for
    // date patterns.
    const QString named = namedNumberPattern(pattern);
    if (!named.isEmpty())
        return Format(v, named);
    // Under a date pattern the number is a date serial: 2.5 with "d/m/yyyy" gives 1/1/1900.
    if (isDatePattern(pattern) || pattern.contains(QStringLiteral(" date"), Qt::CaseInsensitive)
        || pattern.contains(QStringLiteral(" time"), Qt::CaseInsensitive))
        return Format(DateFromSerial(v), pattern);
    // Stands after the date branch, so NaN or an infinity under a date pattern raises error 6 in
    // DateFromSerial instead of being written as text.
    if (!std::isfinite(v))
        return DoubleText(v);
    const QStringList sections = splitSections(pattern);
    if (sections.size() == 1)
        return formatSection(v, sections[0], true);
    // The second section supplies its own sign, so it gets the positive value and no minus: -5
    // with "0;(0)" gives "(5)". An empty second section falls back to the first, with the minus
    // sign.
    if (v < 0) {
        if (sections[1].isEmpty())
            return formatSection(v, sections[0], true);
        return formatSection(-v, sections[1], false);
    }
    // This tests the value itself, not the rounded one, so 0.001 uses the first section even when
    // it prints as zero.
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(v, sections[2], false);
    return formatSection(v, sections[0], true);
}

QString Format(float v, const QString& pattern)
{
    if (pattern.isEmpty() || pattern.compare(QStringLiteral("General Number"), Qt::CaseInsensitive) == 0)
        return SingleText(v);
    // NaN and the infinities have no decimal digits to carry over, so the double overload handles
    // them.
    if (!std::isfinite(v))
        return Format(double(v), pattern);
    // The value the Single's shortest decimal text names, as a double:
    // "0.505" for 0,50499999..., which the double's own 15 digits then keep.
    // Up to 7 digits this is the text the runtime formatted a Single from;
    // a longer Single keeps its digits rather than losing its cents.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double named = double(v);
    std::from_chars(text, end, named);
    return Format(named, pattern);
}

QString Format(const QDateTime& dt, const QString& pattern)
{
    const QString lp = pattern.toLower();
    if (pattern.isEmpty() || lp == QStringLiteral("general date")) {
        // The base day means "no date" and midnight "no time", and the part that is missing is
        // left out. When both are missing, the full form is written, 30/12/1899 00:00:00.
        const bool hasTime = dt.time() != QTime(0, 0);
        const bool hasDate = dt.date() != kBaseDate;
        if (!hasDate && hasTime) return Format(dt, QStringLiteral("hh:nn:ss"));
        if (hasDate && !hasTime) return Format(dt, QStringLiteral("d/m/yyyy"));
        return Format(dt, QStringLiteral("d/m/yyyy hh:nn:ss"));
    }
    if (lp == QStringLiteral("short date")) return Format(dt, QStringLiteral("d/m/yyyy"));
    if (lp == QStringLiteral("long date")) return Format(dt, QStringLiteral("dddd, d mmmm yyyy"));
    if (lp == QStringLiteral("short time")) return Format(dt, QStringLiteral("hh:nn"));
    if (lp == QStringLiteral("long time")) return Format(dt, QStringLiteral("hh:nn:ss"));
    // A number pattern formats the serial: 1/1/1900 12:00 with "0.00" gives "2,50".
    if (!isDatePattern(pattern))
        return Format(DateSerial(dt), pattern);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // In "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes. Blanks and
    // colons keep the flag; other separators and the other fields clear it.
    bool afterHour = false;   // "m" right after "h" is minutes, as in the runtime
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"') {
            for (++i; i < pattern.size() && pattern[i] != u'"'; ++i)
                out += pattern[i];
            ++i;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        const QChar l = c.toLower();
        int run = 1;
        // The length of a run of the same letter, in either case, selects the form: d, dd, ddd and
        // dddd give 5, 05, the short and the long day name.
        while (i + run < pattern.size() && pattern[i + run].toLower() == l)
            ++run;
        if (l == u'd') {
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += QString::fromUtf16(kDayShort[d.dayOfWeek() - 1]);
            else out += QString::fromUtf16(kDayLong[d.dayOfWeek() - 1]);
        } else if (l == u'm' && afterHour && run <= 2) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (l == u'm') {
            if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += QString::fromUtf16(kMonthShort[d.month() - 1]);
            else out += QString::fromUtf16(kMonthLong[d.month() - 1]);
        } else if (l == u'y') {
            if (run == 1 || run == 3) {
                // "y" is the day of the year; "yyy" is read as "yy" then "y".
                if (run == 3) out += two(d.year() % 100);
                out += QString::number(d.dayOfYear());
            } else if (run == 2) {
                out += two(d.year() % 100);
            } else {
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
            }
        } else if (l == u'h') {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
            i += run;
            continue;
        } else if (l == u'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (l == u's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else if (l == u'w' && run == 1) {
            // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, so Sunday is 1
            // and Monday 2.
            out += QString::number(d.dayOfWeek() % 7 + 1);   // Sunday is 1
        } else if (l == u'w') {
            // Qt gives the ISO week: it starts on Monday, and week 1 is the one with the year's
            // first Thursday.
            out += QString::number(d.weekNumber());
        } else if (l == u'q') {
            // Integer division groups the months in threes: May gives 4 / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
        } else {
            // Separators and other characters stand for themselves; the
            // regional date separator is '/' and the time separator ':'.
            out += QString(run, c);
            if (c != u' ' && c != u':')
                afterHour = false;
        }
        if (l == u'd' || l == u'y' || l == u'n' || l == u's' || l == u'w' || l == u'q' || l == u'm')
            afterHour = false;
        i += run;
    }
    return out;
}

// Chooses the overload that fits the stored type. Empty and Null give an empty text under each
// pattern, and Bytes ignores the pattern.
QString Format(const Variant& v, const QString& pattern)
{
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return QString();
    case Variant::Type::Date:
        return Format(v.rawDate(), pattern);
    case Variant::Type::String: {
        // A text is tried as a number first and as a date second, in the regional format:
        // "1.234,5" with "0.00" gives "1234,50". A text that is neither comes back unchanged
        // instead of raising an error.
        const QString& s = v.rawString();
        if (pattern.isEmpty())
            return s;
        double d;
        if (parseRegional(s, d))
            return Format(d, pattern);
        QDateTime dt;
        if (parseDate(s, dt))
            return Format(dt, pattern);
        return s;
    }
    case Variant::Type::Single:
        // Goes through the float overload, which starts from the Single's shortest decimal text;
        // as a plain double, its binary remainder could change the rounding.
        return Format(float(v.rawDouble()), pattern);
    case Variant::Type::Bytes:
        return v.toString();
    case Variant::Type::Boolean:
        if (pattern.isEmpty())
            return v.toString();
        return Format(double(v.rawInteger()), pattern);
    default:
        if (pattern.isEmpty())
            return v.toString();
        return Format(v.toDouble(), pattern);
    }
}

// --- strings ----------------------------------------------------------------------

QString LTrim(const QString& s)
{
    // Blanks alone are trimmed here and in RTrim; tabs and line ends stay, unlike with
    // QString::trimmed().
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Left(const QString& s, int n)
{
    // A negative length is error 5, because QString::left would return the whole string for it. A
    // length beyond the end gives the whole string.
    if (n < 0) throw Error(5);
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0) throw Error(5);
    return s.right(n);
}

QString Mid(const QString& s, int start1)
{
    if (start1 < 1) throw Error(5);
    // A start past the end is no error and gives an empty text that is not a null QString, as
    // mid() could return.
    if (start1 > s.size()) return QString("");
    return s.mid(start1 - 1);
}

QString Mid(const QString& s, int start1, int length)
{
    if (start1 < 1 || length < 0) throw Error(5);
    if (start1 > s.size()) return QString("");
    return s.mid(start1 - 1, length);
}

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

// Positions count from 1, and 0 means not found. InStr(3, "abcabc", "b") searches from index 2,
// finds index 4 and returns 5.
int InStr(int start1, const QString& s, const QString& find)
{
    if (start1 < 1) throw Error(5);
    // The order of these tests sets the results in the edge cases: an empty text gives 0 even for
    // an empty search, and an empty search gives the start position while that lies within the
    // text.
    if (s.isEmpty()) return 0;
    if (find.isEmpty()) return start1 <= s.size() ? start1 : 0;
    if (start1 > s.size()) return 0;
    // indexOf gives -1 when nothing is found, so adding 1 turns it into 0 and an index into a
    // position.
    return int(s.indexOf(find, start1 - 1, Qt::CaseSensitive)) + 1;
}

namespace {
// Each letter becomes one letter (the simple case mappings), as the runtime
// changed case: QString's own mappings write some letters as several (ΐ as
// Ϊ and two accents, ß as SS), which would move every position after them.
QString mapLetters(const QString& s, char32_t (*map)(char32_t))
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A character above U+FFFF takes two units and must be mapped as one code point. It is
        // written back as two units, so the length and the positions after it do not change.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            const char32_t m = map(QChar::surrogateToUcs4(c, s[i + 1]));
            out += QChar(QChar::highSurrogate(m));
            out += QChar(QChar::lowSurrogate(m));
            ++i;
        } else {
            out += QChar(char16_t(map(c.unicode())));
        }
    }
    return out;
}
} // namespace

// The lambda picks the static char32_t overload of QChar::toUpper, whose name alone would be
// ambiguous as a function pointer.
QString UCase(const QString& s) { return mapLetters(s, [](char32_t c) { return QChar::toUpper(c); }); }
QString LCase(const QString& s) { return mapLetters(s, [](char32_t c) { return QChar::toLower(c); }); }

QString Space(int n)
{
    if (n < 0) throw Error(5);
    return QString(n, u' ');
}

// Reads by the rules of Input #: quotes are dropped and the item ends at the first separator, so
// "12, 5" gives "12". An empty text gives an empty item.
QString FirstInputItem(const QString& text)
{
    QString item;
    InputItems(text).Next(item);
    return item;
}

// --- clock ------------------------------------------------------------------------

namespace {
// Guards g_fixedClock, which Now() reads and SetClockForTests writes, possibly from different
// threads.
std::mutex g_clockMutex;
// An invalid value, the initial state, means that the real clock is used.
QDateTime g_fixedClock;
} // namespace

// Timer, Date and the year that parseDate adds come from here, so a fixed clock holds for them as
// well. The fixed value is returned as it was set, milliseconds included.
QDateTime Now()
{
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_fixedClock.isValid())
            return g_fixedClock;
    }
    // The clock is read once and both parts come from that reading; two readings around midnight
    // could join one day's date to the other day's time.
    const QDateTime now = QDateTime::currentDateTime();
    // The runtime's clock has whole seconds.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

// Seconds since midnight, so the value falls back to 0 when the day changes, and a difference
// taken across midnight is negative.
float Timer()
{
    const QTime t = Now().time();
    return static_cast<float>(t.msecsSinceStartOfDay() / 1000.0);
}

QDate Date() { return Now().date(); }

// Passing an invalid QDateTime returns to the real clock. The setting is shared by the whole
// process, so it stays in force until it is changed.
void SetClockForTests(const QDateTime& fixed)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_fixedClock = fixed;
}

// An ordinary valid date, 1/1/1980 at midnight, so isValid() does not tell it from a date that
// somebody entered.
QDateTime NoDate() { return QDateTime(QDate(1980, 1, 1), QTime(0, 0)); }

} // namespace rt
