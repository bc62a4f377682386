#pragma once
// The measurement lines of a work without the form: their table by mode,
// the evaluation of a typed measurement, the save of the grid's lines and
// the copy of the budget's lines into the measurement.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace sheet { class Book; }

namespace Breakdown {

// katametrhsh in measurement mode (1), katametrhsh_proyp otherwise.
QString TableOf(int mode);

// The value of a measurement as typed (decimal comma; "." and ";" stay as
// typed), evaluated in the active cell (1, 1) of the book and written back
// as the regional text of a Double ("8,7", "0,333333333333333").
// rt::Error when the book refuses it (20004 for a formula it cannot read).
QString Evaluate(sheet::Book& book, const QString& measurement);

// A line of the grid: its key ("-1" for one not stored yet) and its texts.
struct Line {
    QString key;
    QString description;
    QString measurement;
    QString value;
};

// Stores the lines of the work through the recordset of its lines (a
// dynaset of the table on db), all or nothing: a stored key is changed, a
// new line added. Texts are trimmed; a value that is blank or no number is
// stored as 0. Returns every line's stored key, in order.
std::vector<int32_t> SaveLines(dao::Database& db, dao::Recordset& lines, int32_t workKey,
                               const std::vector<Line>& grid);

// Replaces the measurement lines of the work with copies of its budget
// lines (description, measurement, value; new keys, in key order), all or
// nothing.
void CopyFromBudget(dao::Database& db, int32_t workKey);

} // namespace Breakdown
