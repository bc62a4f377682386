#pragma once
// What the data-entry forms of the telephone application, the solemn
// declaration and the memo share: each keeps the first row of a table of
// its own in the job database, writes it back in one edit, and shows its
// date editor's value as "DD/MM/YYYY".
#include "platform/dao/Dao.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace forms { class DateEdit; }

namespace FormRow {

// An updatable recordset on the table, on its first row. A table without a
// row gets the one the job-database upgrade gives it first.
dao::RecordsetPtr Open(dao::Database& jobDb, const QString& table);

// The column's text; Null is the empty text.
QString TextOf(dao::Recordset& rs, const QString& column);

// Writes the values into the current row in one edit. A value the row
// refuses (a text longer than its column: 3163) leaves the row as it was
// and the error goes on.
void Store(dao::Recordset& rs, const std::vector<std::pair<QString, rt::Variant>>& values);

// The message that refuses a save whose text is longer than its column,
// naming the first such box by the caption beside it (captions[i] is that
// of values[i]); empty when every text fits. The copies from the installer's
// data and from the declaration can bring texts wider than these columns.
QString TooLong(dao::Recordset& rs, const std::vector<std::pair<QString, rt::Variant>>& values,
                const QStringList& captions);

// The editor's date as "DD/MM/YYYY"; the empty text when it holds none.
QString DateText(const forms::DateEdit& box);
// Today as "DD/MM/YYYY".
QString Today();
// Shows the text's date in the editor; a text that is no date empties it.
void ShowDate(forms::DateEdit& box, const QString& text);

} // namespace FormRow
