// The engine's error texts and the rules by which a field holds a value.
// Nothing here calls into SQLite: the loadable extension builds this file
// too, for the conversions its SQL functions apply.
#include "platform/dao/DaoInternal.h"
#include "platform/runtime/Runtime.h"
#include <cmath>
#include <limits>

namespace dao::detail {

// --- errors ------------------------------------------------------------------

QString errorText(int n, const QString& a1, const QString& a2)
{
    // The placeholders %1 and %2 take a1 and a2, and a text without placeholders ignores both. A
    // name left empty shows as empty quotes: 3010 without a name reads Table '' already exists.
    // Callers that know the name therefore build the text here and hand it to fail.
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
    // Both values go in through one arg call, which fills %1 and %2 in a single pass. With two
    // chained calls, a rule text that itself held %2 would have the field name put into it.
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
    // A number without a case still gets a text with the number in it, such as Reserved error
    // (3999), so fail has something to say for it.
    return QStringLiteral("Reserved error (%1); there is no message for this error.").arg(n);
}

// Both outcomes throw, so nothing after a call to fail is reached. The conversions below and the
// schema code rely on this and have no return or break after it. An empty text means the standard
// one for the number, with its placeholders left blank.
void fail(int number, const QString& text)
{
    throw Error(number, text.isEmpty() ? errorText(number) : text);
}

// --- values ------------------------------------------------------------------

QString dateText(const QDateTime& d)
{
    // Gives 19 characters, such as 2024-03-05 14:30:00, the form parseDate tests for first.
    // Milliseconds are dropped. With the year first and all parts padded, texts with four-digit
    // years compare in date order.
    return d.date().toString(QStringLiteral("yyyy-MM-dd")) + ' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
}

// Turns a failed runtime conversion into error 3421, so the numeric branches of coerce need no try
// block of their own.
static double numberOf(const rt::Variant& v)
{
    try {
        return v.toDouble();
    } catch (const rt::Error&) {
        fail(3421);
    }
}

// Converts a value to what a field of the given type holds, or throws: 3421 when it cannot be
// converted, 3349 when it is out of range, 3163 when a text is too wide. size matters only for
// dbText, counter only for dbLong, and field only for the wording of the width error.
rt::Variant coerce(const rt::Variant& v, int type, int size, bool counter, const QString& field)
{
    // Null and Empty both become Null before the type is looked at, so the branches below can
    // count on a real value.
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
        // An Integer is taken as it stands, without a detour through double or any rounding. A
        // Boolean counts as -1 or 0, the same numbers the Single, Double and Currency branches
        // use.
        if (v.type() == rt::Variant::Type::Integer)
            n = v.rawInteger();
        else if (v.type() == rt::Variant::Type::Boolean)
            n = v.toBool() ? -1 : 0;
        else {
            const double d = numberOf(v);
            // Casting a double that long long cannot hold is undefined, so NaN, infinities and
            // anything beyond 4e18 stop here. The field's own limits are tested after rounding.
            if (!std::isfinite(d) || std::fabs(d) > 4e18)
                fail(3349);
            // Halves go to the even neighbour, and the range is tested on the result: for a Byte
            // field 254.5 becomes 254 and is kept, while 255.5 becomes 256 and fails with 3349.
            n = static_cast<long long>(rt::RoundHalfEven(d));
        }
        // A counter starts at 1, so zero and negative numbers are refused for it although a plain
        // Long takes them.
        const long long lo = type == dbByte ? 0 : type == dbInteger ? -32768 : (counter ? 1 : -2147483648LL);
        const long long hi = type == dbByte ? 255 : type == dbInteger ? 32767 : 2147483647LL;
        if (n < lo || n > hi)
            fail(3349);
        return rt::Variant(n);
    }
    case dbSingle: {
        const double d = v.type() == rt::Variant::Type::Boolean ? (v.toBool() ? -1 : 0) : numberOf(v);
        // An infinity (a Single of a foreign file read back) is no value a
        // Single field holds, as one beyond its range is not.
        if (!std::isnan(d) && std::fabs(d) > std::numeric_limits<float>::max())
            fail(3349);
        return rt::Variant(static_cast<float>(d));
    }
    case dbDouble:
        // There is no range test here: a NaN or an infinity passes, whereas the Currency branch
        // refuses both.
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
        // The width is counted in UTF-16 units, and a size of 0 or less means 255. With a size of
        // 50, a text of 51 units fails and is not cut. Memo fields have no limit here.
        if (type == dbText && t.size() > (size > 0 ? size : 255))
            fail(3163, errorText(3163) + QStringLiteral(" (") + field + ')');
        return rt::Variant(t);
    }
    case dbLongBinary:
        // Bytes are stored as they are; any other value is stored as the UTF-8 bytes of its text.
        if (v.type() == rt::Variant::Type::Bytes)
            return v;
        try {
            return rt::Variant(v.toString().toUtf8());
        } catch (const rt::Error&) {
            fail(3421);
        }
    }
    // Reached only for a type that no case names; the value is handed back unchanged.
    return v;
}

// Reads a stored date text back. A text that fits neither fixed form, or whose day or time does
// not exist, goes on to Qt's ISO reader, and what that cannot read comes back as an invalid
// QDateTime, not as an error.
QDateTime parseDate(const QString& t)
{
    // The day and the time are read apart and then put together: a time in
    // an hour the machine's zone skips (1980-04-01 00:00 in Athens) is no
    // valid QDateTime, yet it is the date the field holds (its date() and
    // time() say so); QDateTime::fromString would give nothing for it.
    QDate day;
    // Midnight is the start value, so a text with only a day, such as 2024-03-05, needs no time of
    // its own.
    QTime time(0, 0);
    // Only a space between day and time is taken here; a text with a T in that place has the same
    // length but is left to the ISO reader.
    if (t.size() == 19 && t[10] == u' ') {
        day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
    } else if (t.size() == 10) {
        day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    }
    if (day.isValid() && time.isValid())
        return QDateTime(day, time);
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace dao::detail
