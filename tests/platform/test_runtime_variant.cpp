// The runtime's variant and its conversions.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

// Runs f and gives the number of the Error it raises, or 0 when it raises none. Other exceptions
// pass through and fail the test.
int errorOf(auto&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(Variant, EmptyAndNullAreDistinct)
{
    Variant e;
    Variant n = Variant::Null();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(e.isNull());
    EXPECT_TRUE(n.isNull());
    // Empty and Null differ even though toText gives "" for both.
    EXPECT_NE(e, n);
    EXPECT_EQ(e.toString(), "");
    EXPECT_EQ(e.toInt(), 0);
    EXPECT_EQ(e.toDouble(), 0.0);
    EXPECT_FALSE(e.toBool());
    EXPECT_EQ(n.toText(), "");
    EXPECT_EQ(e.toText(), "");
    // Null refuses each of these conversions with error 94, where Empty gives "", 0 or False;
    // toText is the way to read a Null as text without an error.
    EXPECT_EQ(errorOf([&] { n.toString(); }), 94);
    EXPECT_EQ(errorOf([&] { n.toInt(); }), 94);
    EXPECT_EQ(errorOf([&] { n.toDouble(); }), 94);
    EXPECT_EQ(errorOf([&] { n.toBool(); }), 94);
    EXPECT_EQ(errorOf([&] { n.toDate(); }), 94);
}

TEST(Variant, TypesAndNumbers)
{
    EXPECT_EQ(Variant(true).type(), Variant::Type::Boolean);
    // True is held as -1, so it also turns into the number -1, not 1.
    EXPECT_EQ(Variant(true).rawInteger(), -1);
    EXPECT_EQ(Variant(5).type(), Variant::Type::Integer);
    // The C++ width or sign of a whole number does not show in type(): int, long, long long and
    // unsigned all become Integer.
    EXPECT_EQ(Variant(5L).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(5LL).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(5u).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(1.5f).type(), Variant::Type::Single);
    EXPECT_EQ(Variant(1.5).type(), Variant::Type::Double);
    EXPECT_EQ(Variant("x").type(), Variant::Type::String);
    EXPECT_EQ(Variant(QByteArray("x")).type(), Variant::Type::Bytes);
    EXPECT_EQ(Variant::FromCurrency(1.23456).type(), Variant::Type::Currency);
    // Currency keeps four decimals: 1.23456 becomes 1.2346. The next line's 1.00005 goes down to
    // 1.0, not up to 1.0001, in line with halves going to the even neighbour.
    EXPECT_DOUBLE_EQ(Variant::FromCurrency(1.23456).rawDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(Variant::FromCurrency(1.00005).rawDouble(), 1.0);
    EXPECT_TRUE(Variant(true).isNumber());
    EXPECT_TRUE(Variant(2.0).isNumber());
    // isNumber asks for the stored type, not for whether the text could be read as a number, so
    // "2" is none; neither is Empty.
    EXPECT_FALSE(Variant("2").isNumber());
    EXPECT_FALSE(Variant().isNumber());
}

TEST(Variant, Conversions)
{
    // Halves round to the even whole number: 2.5 gives 2, and 3.5 on the next line gives 4.
    EXPECT_EQ(Variant(2.5).toInt(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    // Text is read with a decimal comma and a point between thousands: "2,5" is 2.5 and rounds to
    // 2, while "1.234" is 1234.
    EXPECT_EQ(Variant(QString("2,5")).toInt(), 2);
    EXPECT_EQ(Variant(QString("1.234")).toLong(), 1234);
    EXPECT_EQ(Variant(true).toInt(), -1);
    // toInt holds to the 16-bit range, so 40000, above 32767, overflows with error 6 from a whole
    // number and from a Double alike. toLong has the 32-bit range and refuses 5000000000 in the
    // same way.
    EXPECT_EQ(errorOf([] { Variant(40000).toInt(); }), 6);
    EXPECT_EQ(errorOf([] { Variant(40000.0).toInt(); }), 6);
    EXPECT_EQ(errorOf([] { Variant(5000000000LL).toLong(); }), 6);
    // Text that cannot be read as the wanted type raises 13, which keeps it apart from the
    // overflow's 6.
    EXPECT_EQ(errorOf([] { Variant("abc").toInt(); }), 13);
    EXPECT_EQ(errorOf([] { Variant("abc").toDouble(); }), 13);
    EXPECT_EQ(errorOf([] { Variant("abc").toDate(); }), 13);
    // A Single is written with its own short digits. Widened to a Double first, it would show the
    // digits of the nearest binary value instead of 4,49775.
    EXPECT_EQ(Variant(4.49775f).toString(), "4,49775");
    EXPECT_EQ(Variant(4.49775f).toSingle(), 4.49775f);
    EXPECT_EQ(Variant(0.1).toSingle(), 0.1f);
    EXPECT_EQ(Variant(1234.5).toString(), "1234,5");
    EXPECT_EQ(Variant(-12).toString(), "-12");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(false).toString(), "False");
    EXPECT_TRUE(Variant("True").toBool());
    // Text becomes a Boolean either by the word or by its number, where 0 is False and another
    // value such as -1 is True.
    EXPECT_TRUE(Variant("-1").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    // The test is against zero, before any rounding: toInt would make 0.5 a 0, yet it counts as
    // True.
    EXPECT_TRUE(Variant(0.5).toBool());
    EXPECT_DOUBLE_EQ(Variant("12,5").toDouble(), 12.5);
    const QDateTime d(QDate(2026, 12, 25), QTime(0, 0));
    EXPECT_EQ(Variant("25/12/2026").toDate(), d);
    // A time of midnight is left out of the text; the 14:30 on the next line is written with its
    // seconds.
    EXPECT_EQ(Variant(d).toString(), "25/12/2026");
    EXPECT_EQ(Variant(QDateTime(QDate(2026, 12, 25), QTime(14, 30))).toString(), "25/12/2026 14:30:00");
    EXPECT_EQ(Variant(d).toDate(), d);
    // A plain number converts to a date as its serial, so a date passed through DateSerial comes
    // back unchanged.
    EXPECT_EQ(Variant(DateSerial(d)).toDate(), d);
    EXPECT_DOUBLE_EQ(Variant(d).toDouble(), DateSerial(d));
    // Bytes and text convert through the Greek code page, where the single byte C1 is the capital
    // Alpha.
    EXPECT_EQ(Variant(QByteArray("\xC1")).toString(), QString::fromUtf8("Α"));
    EXPECT_EQ(Variant(QString::fromUtf8("Α")).toBytes(), QByteArray("\xC1"));
}

TEST(Variant, Equality)
{
    // Numbers compare by value whatever their type, so 2 equals 2.0; text never equals a number
    // here, and letters must match in case.
    EXPECT_EQ(Variant(2), Variant(2.0));
    EXPECT_EQ(Variant(2.5f), Variant(2.5));
    EXPECT_NE(Variant(2), Variant(3));
    EXPECT_NE(Variant(2), Variant("2"));
    EXPECT_EQ(Variant("a"), Variant(QString("a")));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_EQ(Variant(), Variant());
    EXPECT_EQ(Variant(true), Variant(true));
    EXPECT_NE(Variant(true), Variant(false));
}

} // namespace

TEST(Variant, VarTypeCodes)
{
    // VarType tells more than type(): an int16_t reports 2 where int and long long both report 3,
    // and a byte array reports 8209, apart from the 8 of a string.
    const struct {
        Variant v;
        int32_t code;
    } cases[] = {
        {Variant(), 0},
        {Variant::Null(), 1},
        {Variant(int16_t(5)), 2},
        {Variant(5), 3},
        {Variant(5LL), 3},
        {Variant(1.5f), 4},
        {Variant(1.5), 5},
        {Variant::FromCurrency(1.5), 6},
        {Variant(QDateTime(QDate(2001, 2, 3), QTime())), 7},
        {Variant("x"), 8},
        {Variant(true), 11},
        {Variant(QByteArray("\x01\x02", 2)), 8209},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.VarType(), c.code) << c.code;
    // A 16-bit Integer is still the same whole number as a Long.
    EXPECT_EQ(Variant(int16_t(7)), Variant(7));
}

// A record keeps its type name and fields in order; an object reference
// keeps its object alive; neither converts to a plain value.
TEST(VariantRecord, FieldsByNameAndNoPlainConversion)
{
    // The names and values are two lists matched by position: iType gets 3 and sPattern gets "1
    // 0".
    const Variant r = Variant::Record(QStringLiteral("KeloFill_t"), {"iType", "sPattern"},
                                      {Variant(int16_t(3)), Variant(QStringLiteral("1 0"))});
    EXPECT_EQ(r.VarType(), 36);
    EXPECT_EQ(r.recordTypeName(), QStringLiteral("KeloFill_t"));
    EXPECT_EQ(r.recordFieldNames(), (std::vector<QString>{"iType", "sPattern"}));
    // Field names are looked up without regard to case.
    EXPECT_EQ(r.recordField(QStringLiteral("SPATTERN")).toString(), QStringLiteral("1 0"));
    // An unknown field name and a value that is no record give the same error 13. recordTypeName
    // below is milder: for a plain string it is just empty.
    EXPECT_EQ(errorOf([&] { (void)r.recordField(QStringLiteral("lFlags")); }), 13);
    EXPECT_EQ(errorOf([&] { (void)Variant(1).recordField(QStringLiteral("iType")); }), 13);
    EXPECT_TRUE(Variant(QStringLiteral("x")).recordTypeName().isEmpty());
    EXPECT_EQ(r, Variant::Record(QStringLiteral("KeloFill_t"), {"iType", "sPattern"},
                                 {Variant(int16_t(3)), Variant(QStringLiteral("1 0"))}));
    // The type name takes part in equality, so equal fields under another name make a different
    // record.
    EXPECT_NE(r, Variant::Record(QStringLiteral("Other_t"), {"iType", "sPattern"},
                                 {Variant(int16_t(3)), Variant(QStringLiteral("1 0"))}));
    // Two names with one value are refused with error 5 when the record is built, so names and
    // values cannot get out of step later.
    EXPECT_EQ(errorOf([] { (void)Variant::Record(QStringLiteral("T"), {"a", "b"}, {Variant(1)}); }), 5);

    struct Thing : Object {};
    auto thing = std::make_shared<Thing>();
    const Variant o = Variant::FromObject(thing);
    EXPECT_EQ(o.VarType(), 9);
    EXPECT_EQ(o.object(), thing);
    // Objects are equal by identity: the same Thing twice is equal, while another Thing, though
    // just as empty, is not.
    EXPECT_EQ(o, Variant::FromObject(thing));
    EXPECT_NE(o, Variant::FromObject(std::make_shared<Thing>()));
    // Record and object are both refused with 13, so neither slips into a number, text or Boolean
    // by accident.
    for (const Variant& v : {r, o}) {
        EXPECT_EQ(errorOf([&] { (void)v.toLong(); }), 13);
        EXPECT_EQ(errorOf([&] { (void)v.toString(); }), 13);
        EXPECT_EQ(errorOf([&] { (void)v.toBool(); }), 13);
    }
}
