#pragma once
// The value type of the forms runtime: what a database field, a control's
// value or a late-bound call hands around. Empty and Null are distinct, as
// the program's tests of "IsNull" rely on it.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// What an object reference of a Variant points at (a document, a font):
// the runtime only keeps it alive and hands it on; its users cast it back.
class Object {
public:
    virtual ~Object() = default;
};

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Single, Double, Currency, Date, String, Bytes, Array, Record, Object };

    Variant() = default;                       // Empty
    static Variant Null();
    Variant(bool b);
    Variant(int16_t v);                        // a 16-bit Integer (VarType 2)
    Variant(int v);
    Variant(long v);
    Variant(long long v);
    Variant(unsigned v);
    Variant(float v);
    Variant(double v);
    Variant(const QDateTime& d);
    Variant(const QString& s);
    Variant(const char* utf8);
    Variant(const QByteArray& bytes);
    static Variant FromCurrency(double v);     // rounded to 4 decimals, kept as double
    // A one-dimensional array of elements of the runtime's type code
    // elementType (2 Integer, 3 Long, 4 Single, 8 String, 12 Variant...),
    // as automation members and events pass them; VarType is 8192 + that
    // code. The elements are used as given, not converted.
    static Variant Array(int32_t elementType, std::vector<Variant> items);
    // A record of a user-defined type (VarType 36): the type's name and its
    // fields in declaration order, each with its name and value.
    static Variant Record(const QString& typeName, std::vector<QString> fieldNames, std::vector<Variant> values);
    // A reference to an object (VarType 9); a null pointer is Nothing.
    static Variant FromObject(std::shared_ptr<Object> object);

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const;                     // Boolean, Integer, Single, Double, Currency
    // The runtime's type code (VarType): 0 Empty, 1 Null, 2 Integer (made
    // from a 16-bit value), 3 Long (every other whole number), 4 Single,
    // 5 Double, 6 Currency, 7 Date, 8 String, 9 object, 11 Boolean, 36
    // record, 8209 byte array
    // (array 8192 + byte 17), 8192 + element type for an Array. Stores save
    // it beside a value.
    int32_t VarType() const;

    // Conversions with the runtime's rules (Greek regional format for texts,
    // round half to even for whole numbers). A value that cannot convert
    // throws rt::Error 13 "Type mismatch"; Null throws 94 "Invalid use of Null"
    // except where noted.
    bool toBool() const;                       // CBool
    int16_t toInt() const;                     // CInt (overflow: error 6)
    int32_t toLong() const;                    // CLng (overflow: error 6)
    float toSingle() const;                    // CSng
    double toDouble() const;                   // CDbl
    QDateTime toDate() const;                  // CDate
    QString toString() const;                  // CStr; Empty gives "", Null throws 94
    QString toText() const;                    // like toString but Null and Empty give ""
    QByteArray toBytes() const;
    // The elements of an Array (empty for any other type) and their type code.
    const std::vector<Variant>& arrayItems() const;
    std::vector<Variant>& arrayItems();
    int32_t arrayElementType() const { return elem_; }
    // A record's type name, its field names and values (empty names for any
    // other type); recordField gives the value of a field by name (letter case
    // ignored) and raises error 13 when the record has none.
    QString recordTypeName() const { return type_ == Type::Record ? s_ : QString(); }
    const std::vector<QString>& recordFieldNames() const { return names_; }
    const std::vector<Variant>& recordValues() const { return items_; }
    const Variant& recordField(const QString& name) const;
    // The object of an object reference; null for any other type.
    const std::shared_ptr<Object>& object() const { return object_; }

    // Raw access without conversion (valid for the matching type only).
    long long rawInteger() const { return i_; }
    double rawDouble() const { return d_; }
    const QString& rawString() const { return s_; }
    const QDateTime& rawDate() const { return dt_; }
    const QByteArray& rawBytes() const { return b_; }

    bool operator==(const Variant& o) const;   // same type and value (Integer/Double compare by value)
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    Type type_ = Type::Empty;
    bool int16_ = false; // a whole number made from a 16-bit Integer
    long long i_ = 0;
    double d_ = 0;
    QString s_;
    QDateTime dt_;
    QByteArray b_;
    int32_t elem_ = 0;
    std::vector<Variant> items_;
    std::vector<QString> names_;
    std::shared_ptr<Object> object_;
};

} // namespace rt
