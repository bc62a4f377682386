// The runtime's variant: conversions follow the forms runtime (Greek
// regional texts, half-to-even whole numbers, Empty as 0 / "" / False).
#include "platform/runtime/Variant.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace rt {

// The shared default constructor gives an Empty value, so only the type tag changes; no other
// field carries anything for Null.
Variant Variant::Null()
{
    Variant v;
    v.type_ = Type::Null;
    return v;
}

// True is -1, as the runtime stores it.
Variant::Variant(bool b) : type_(Type::Boolean), i_(b ? -1 : 0) {}
// Stored in i_ like the other whole numbers. Only int16_ differs, and VarType alone reads it, to
// answer 2 instead of 3; equality ignores it, so a 16-bit 5 equals a 32-bit 5.
Variant::Variant(int16_t v) : type_(Type::Integer), int16_(true), i_(v) {}
Variant::Variant(int v) : type_(Type::Integer), i_(v) {}
Variant::Variant(long v) : type_(Type::Integer), i_(v) {}
Variant::Variant(long long v) : type_(Type::Integer), i_(v) {}
Variant::Variant(unsigned v) : type_(Type::Integer), i_(v) {}
// Widening a float to double is exact, so toString can narrow d_ back to the very same Single.
Variant::Variant(float v) : type_(Type::Single), d_(double(v)) {}
Variant::Variant(double v) : type_(Type::Double), d_(v) {}
Variant::Variant(const QDateTime& d) : type_(Type::Date), dt_(d) {}
// A null QString is turned into an empty one that is not null, so a String made here never holds a
// null text.
Variant::Variant(const QString& s) : type_(Type::String), s_(s.isNull() ? QString("") : s) {}
Variant::Variant(const char* utf8) : type_(Type::String), s_(QString::fromUtf8(utf8 ? utf8 : "")) {}
Variant::Variant(const QByteArray& bytes) : type_(Type::Bytes), b_(bytes) {}

Variant Variant::FromCurrency(double v)
{
    Variant r;
    r.type_ = Type::Currency;
    // 2.71828 is kept as 2.7183; the rounding happens once, here, and later conversions use d_ as
    // it stands.
    r.d_ = RoundHalfEven(v, 4);
    return r;
}

Variant Variant::Array(int32_t elementType, std::vector<Variant> items)
{
    Variant r;
    r.type_ = Type::Array;
    r.elem_ = elementType;
    r.items_ = std::move(items);
    return r;
}

Variant Variant::Record(const QString& typeName, std::vector<QString> fieldNames, std::vector<Variant> values)
{
    // Names and values are paired by index alone. With unequal lengths recordField could index
    // past the end of items_.
    if (fieldNames.size() != values.size())
        throw Error(5);
    Variant r;
    r.type_ = Type::Record;
    // A record has no text of its own, so s_ carries its type name; operator== compares it along
    // with the fields.
    r.s_ = typeName;
    r.names_ = std::move(fieldNames);
    r.items_ = std::move(values);
    return r;
}

Variant Variant::FromObject(std::shared_ptr<Object> object)
{
    Variant r;
    r.type_ = Type::Object;
    r.object_ = std::move(object);
    return r;
}

// Searches the names in order, so the first match wins when two differ only in letter case. The
// reference points into this Variant and lasts only as long as its items_ stay unchanged.
const Variant& Variant::recordField(const QString& name) const
{
    if (type_ == Type::Record)
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
                return items_[i];
    // Reached both for a value that is no record and for a record without that field; callers
    // cannot tell the two apart.
    throw Error(13);
}

const std::vector<Variant>& Variant::arrayItems() const
{
    return items_;
}

std::vector<Variant>& Variant::arrayItems()
{
    return items_;
}

// Decides which values operator== compares as numbers. Date and String are left out, so the text
// "5" does not equal the number 5.
bool Variant::isNumber() const
{
    switch (type_) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
        return true;
    default:
        return false;
    }
}

int32_t Variant::VarType() const
{
    switch (type_) {
    case Type::Empty: return 0;
    case Type::Null: return 1;
    case Type::Integer: return int16_ ? 2 : 3;
    case Type::Single: return 4;
    case Type::Double: return 5;
    case Type::Currency: return 6;
    case Type::Date: return 7;
    case Type::String: return 8;
    case Type::Boolean: return 11;
    case Type::Bytes: return 8209;
    case Type::Record: return 36;
    case Type::Object: return 9;
    // An array of String (8) answers 8200, one of Single (4) answers 8196.
    case Type::Array: return 8192 + elem_;
    }
    return 0;
}

// Nothing is rounded to a whole number first, so 0.4 is True.
bool Variant::toBool() const
{
    switch (type_) {
    case Type::Empty: return false;
    case Type::Null: throw Error(94);
    case Type::Boolean:
    case Type::Integer: return i_ != 0;
    case Type::Single:
    case Type::Double:
    case Type::Currency: return d_ != 0;
    case Type::Date: return DateSerial(dt_) != 0;
    case Type::String: {
        // The two words are tried before the number, with blanks around them ignored; any other
        // text is left to CDbl, which gets it untrimmed.
        const QString t = s_.trimmed();
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
        return CDbl(s_) != 0;
    }
    case Type::Bytes:
    case Type::Array:
    case Type::Record:
    case Type::Object: break;
    }
    throw Error(13);
}

int16_t Variant::toInt() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        // Checked while still 64 bits wide: 40000 raises error 6, where a bare cast would wrap it
        // to -25536.
        if (i_ < -32768 || i_ > 32767) throw Error(6);
        return int16_t(i_);
    case Type::String: return CInt(s_);
    default: return CInt(toDouble());
    }
}

int32_t Variant::toLong() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        // i_ can hold more than a Long, for instance 4294967295 from an unsigned, so the range is
        // checked before narrowing.
        if (i_ < -2147483648LL || i_ > 2147483647LL) throw Error(6);
        return int32_t(i_);
    case Type::String: return CLng(s_);
    default: return CLng(toDouble());
    }
}

float Variant::toSingle() const
{
    if (type_ == Type::String) return CSng(s_);
    return CSng(toDouble());
}

// The common path of toInt, toLong, toSingle and toDate for types they do not handle themselves,
// so a change here reaches them all. True gives -1, as stored in i_.
double Variant::toDouble() const
{
    switch (type_) {
    case Type::Empty: return 0;
    case Type::Null: throw Error(94);
    case Type::Boolean:
    case Type::Integer: return double(i_);
    case Type::Single:
    case Type::Double:
    case Type::Currency: return d_;
    case Type::Date: return DateSerial(dt_);
    case Type::String: return CDbl(s_);
    case Type::Bytes:
    case Type::Array:
    case Type::Record:
    case Type::Object: break;
    }
    throw Error(13);
}

QDateTime Variant::toDate() const
{
    switch (type_) {
    case Type::Null: throw Error(94);
    case Type::Date: return dt_;
    case Type::String: return CDate(s_);
    case Type::Bytes:
    case Type::Array:
    case Type::Record:
    case Type::Object: throw Error(13);
    // Numbers, Booleans and Empty are taken as date serials; Empty is serial 0.
    default: return DateFromSerial(toDouble());
    }
}

QString Variant::toString() const
{
    switch (type_) {
    case Type::Empty: return QString("");
    case Type::Null: throw Error(94);
    // CStr of a Boolean is "True"/"False" whatever the regional format.
    case Type::Boolean: return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: return LongText(i_);
    // Back to float first: a Single of 0.1 sits in d_ as 0.10000000149..., and those extra digits
    // are not the Single's own.
    case Type::Single: return SingleText(float(d_));
    case Type::Double: return DoubleText(d_);
    case Type::Currency: return DoubleText(d_);
    case Type::Date: return Format(dt_, QString());
    case Type::String: return s_;
    // Bytes are text in the ANSI code page (1253) wherever the program keeps them.
    case Type::Bytes: return FromAnsi(b_);
    case Type::Array:
    case Type::Record:
    case Type::Object: break;
    }
    throw Error(13);
}

QString Variant::toText() const
{
    if (type_ == Type::Null || type_ == Type::Empty)
        return QString("");
    return toString();
}

QByteArray Variant::toBytes() const
{
    switch (type_) {
    case Type::Empty: return QByteArray();
    case Type::Null: throw Error(94);
    case Type::Bytes: return b_;
    case Type::Array:
    case Type::Record:
    case Type::Object: throw Error(13);
    // Other types go through their text, so the number 12 gives the characters "12" and not its
    // binary form.
    default: return ToAnsi(toString());
    }
}

// Numbers are compared across types, everything else only within one type. No conversion is tried,
// so a mismatch gives false and never an error.
bool Variant::operator==(const Variant& o) const
{
    if (isNumber() && o.isNumber()) {
        const bool intA = type_ == Type::Integer || type_ == Type::Boolean;
        const bool intB = o.type_ == Type::Integer || o.type_ == Type::Boolean;
        // The types must match too: True is stored as -1 but does not equal the Integer -1.
        if (intA && intB) return type_ == o.type_ && i_ == o.i_;
        if (type_ == Type::Boolean || o.type_ == Type::Boolean) return false;
        // Integer 2, Double 2.0 and Currency 2 are all equal, by exact comparison without
        // tolerance.
        const double a = intA ? double(i_) : d_;
        const double b = intB ? double(o.i_) : o.d_;
        return a == b;
    }
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Empty:
    // Two Nulls count as equal here, while Null and Empty already differed by type above.
    case Type::Null: return true;
    case Type::Date: return dt_ == o.dt_;
    case Type::String: return s_ == o.s_;
    case Type::Bytes: return b_ == o.b_;
    // The vectors compare size first, then element by element through this same operator, so
    // nested arrays are followed down.
    case Type::Array: return elem_ == o.elem_ && items_ == o.items_;
    case Type::Record: return s_ == o.s_ && names_ == o.names_ && items_ == o.items_;
    // Equal means the same object, or both null; the contents are not looked at.
    case Type::Object: return object_ == o.object_;
    default: return false;
    }
}

} // namespace rt
