#pragma once
// The forms runtime's conversions and formats. The program always uses the
// Greek regional format (decimal comma, dot for thousands, day before month)
// whatever the machine's locale: every user-visible number and date goes
// through here, never through the C locale or QLocale::system().
#include "platform/runtime/CodePage.h"   // ToAnsi, FromAnsi
#include "platform/runtime/Variant.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace rt {

// A run-time error of the forms runtime or of the database engine: the
// number is what handlers branch on ("Err.Number").
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description);   // an empty description takes the standard one
    explicit Error(int number);                       // with the runtime's standard description
    // An error raised by a class of the program names it ("Err.Source").
    Error(int number, const QString& description, const QString& source);
    int Number() const { return number_; }
    QString Description() const;
    QString Source() const { return source_; }
private:
    int number_;
    QString source_;
};

// The runtime's own text for an error number ("Overflow" for 6, "Type
// mismatch" for 13, "Invalid use of Null" for 94, ...).
QString StandardDescription(int number);
// The description as the user is shown it: Greek for the runtime's, the
// file system's and the database engine's errors (the name or path the
// English text carries kept), a text of the program's own as it is. The
// error itself keeps the engine's English description.
QString GreekDescription(int number, const QString& description);
QString GreekDescription(const Error& e);

// --- rounding -------------------------------------------------------------
double RoundHalfEven(double v);                // to a whole number
double RoundHalfEven(double v, int decimals);  // to decimals places
int16_t CInt(double v);                        // error 6 on overflow
int32_t CLng(double v);                        // error 6 on overflow
float CSng(double v);                          // error 6 on overflow

// --- text to number / date (Greek regional format) --------------------------
bool IsNumeric(const QString& s);              // "1.234,5", " 12 ", "-3", "1e3" true; "", "abc" false
bool IsDate(const QString& s);                 // "25/12/2026", "1/1/1980", "25/12/2026 14:30" true
double CDbl(const QString& s);                 // regional; error 13 when not numeric
float CSng(const QString& s);                  // regional, rounded to float; error 13
int16_t CInt(const QString& s);                // regional then half-even; error 13 / 6
int32_t CLng(const QString& s);                // regional then half-even; error 13 / 6
QDateTime CDate(const QString& s);             // day before month; error 13
double Val(const QString& s);                  // leading number, "." decimal, never fails

// --- number / date to text --------------------------------------------------
// Format with the patterns the program uses: "###,###,###,##0.00",
// "###,##0.000", "#0.00", "0", "00", "0.0" ... (',' thousands, '.' decimal in the
// pattern; ',' decimal and '.' thousands in the result), and date patterns
// "DD/MM/YYYY", "dd/mm/yyyy", "DDMMYYHHNN", "ddmmyyhhnnss", "hh:nn", "yyyy" ...
QString Format(double v, const QString& pattern);
// A Single is formatted from the shortest decimal text that names it, as
// the runtime formatted one from its digits: 0,505, held as 0,50499999...,
// shows as 0,51, as it was typed.
QString Format(float v, const QString& pattern);
QString Format(const QDateTime& d, const QString& pattern);
QString Format(const Variant& v, const QString& pattern);   // Null/Empty give ""
QString SingleText(float v);                   // CStr of a Single: 7 significant digits, "4,49775"
QString DoubleText(double v);                  // CStr of a Double: 15 significant digits
QString LongText(long long v);                 // CStr of a whole number: "-12"

// --- strings (1-based positions where the runtime's are) --------------------
QString Trim(const QString& s);                // blanks (spaces) only, as the runtime does
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start1);
QString Mid(const QString& s, int start1, int length);
int InStr(const QString& s, const QString& find);              // 0 when absent
int InStr(int start1, const QString& s, const QString& find);
QString UCase(const QString& s);               // Unicode upper case (Greek included), letter for letter
QString LCase(const QString& s);               // the text keeps its length
QString Space(int n);
// The first item of a text as the runtime's delimited input (Input #) reads
// it: blanks and tabs around it are skipped; an item that starts with a
// double quote runs to the next double quote, any other to the first comma
// or the end of the first line.
QString FirstInputItem(const QString& text);

// --- dates and clock ----------------------------------------------------------
QDateTime Now();                               // the clock; tests may fix it
QDate Date();
// Seconds since local midnight of the clock above, as the runtime's Timer
// gave them (a Single, with the milliseconds).
float Timer();
void SetClockForTests(const QDateTime& fixed); // an invalid QDateTime restores the real clock
QDateTime NoDate();                            // 1/1/1980, the program's "no date"
// A date as the runtime's number (days since 30/12/1899, the time as the
// fraction) and back; CDbl/CDate of dates and numbers go through these.
double DateSerial(const QDateTime& d);
QDateTime DateFromSerial(double v);            // error 6 outside 1/1/100 - 31/12/9999

} // namespace rt
