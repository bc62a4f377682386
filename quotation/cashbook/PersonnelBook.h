#pragma once
// The personnel book's database work, beside the windows that call it
// (fr_Prosopiko, StoixeiaProsopikoy, AytmathEjoflhsh): the pick lists, the
// charges of a day, the writes of a charge and of an employee, and the
// settlement. No widgets here. Writes that meet a lock are tried again
// (LockRetry); any failure is thrown as the engine's error, the row left as
// it was, for the window to tell the user.
#include "platform/dao/Dao.h"
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace PersonnelBook {

// One entry of a pick list: what it shows and the key of its record.
struct Entry {
    QString text;
    int32_t key = 0;
};
// Every client, by name.
std::vector<Entry> Clients(dao::Database& db);
// Every employee as "surname name", by surname then name.
std::vector<Entry> Employees(dao::Database& db);
// The client's jobs that can be read, titled from their own databases
// (the job listing of the client book).
std::vector<Entry> Jobs(dao::Database& db, int32_t client);

// The charge kinds: 0 overtime, 1 day wage, 2 weekly wage, 3 monthly wage.
constexpr int KindCount = 4;
// "ΥΠ", "ΜΕ", "ΒΔ", "ΜΗ"; any other code gives "".
QString KindCode(int kind);
// The employee's rate for the kind (0 when the employee is gone).
float Rate(dao::Database& db, int32_t employee, int kind);

// A charge as the daily-charges entry gives it. The names are cut to the
// widths of their fields here.
struct Charge {
    QDate day;
    int32_t client = 0;
    QString clientName;
    int32_t job = 0;
    QString jobTitle;
    int32_t employee = 0;
    QString employeeName;
    int kind = 0;
    float quantity = 0;
    float rate = 0;
    float total = 0;
    bool settled = false;
    QDate settledOn;                       // used only when settled
    QString memo;
};
// The charges of a day (a dynaset), ordered so that one employee's charges
// stand together: by employee name, then client name.
dao::RecordsetPtr ChargesOfDay(dao::Database& db, const QDate& day);
// Stores a new charge.
void InsertCharge(dao::Database& db, const Charge& c);
// Rewrites the charge with that key (error 3021 when it is gone).
void ChangeCharge(dao::Database& db, int32_t key, const Charge& c);
// Deletes the charge with that key; a charge already gone is no error.
void DeleteCharge(dao::Database& db, int32_t key);

// An employee as the employees window gives it: surname and name (stored
// trimmed) and the four rates in the order of the kinds.
struct Employee {
    QString surname;
    QString name;
    float rates[KindCount] = {0, 0, 0, 0};
};
// The mark that links an employee's charges to him across renumbering: the
// moment given as "ddmmyyhhnnss", plus 1 for as long as another employee
// holds that text.
QString FreeMark(dao::Database& db, const QDateTime& now);
// Adds the employee with the mark of `now`. A second employee with the
// same surname and name is refused with error 3022.
void AddEmployee(dao::Database& db, const Employee& e, const QDateTime& now);
// The stored employee; false when there is none with that key.
bool ReadEmployee(dao::Database& db, int32_t key, Employee& e);
// Rewrites names and rates; the key and the mark stay.
void ChangeEmployee(dao::Database& db, int32_t key, const Employee& e);
// True when any charge, settled or not, names the employee.
bool EmployeeHasCharges(dao::Database& db, int32_t key);
void DeleteEmployee(dao::Database& db, int32_t key);

// The employee's unsettled charges dated from `from` to `to`, both
// included, by date then client name (a dynaset).
dao::RecordsetPtr UnsettledCharges(dao::Database& db, int32_t employee, const QDate& from, const QDate& to);
// Marks settled on `on` exactly those of the charges with these keys that
// are still unsettled, all in one transaction; returns how many.
long SettleCharges(dao::Database& db, const std::vector<int32_t>& keys, const QDate& on);

} // namespace PersonnelBook
