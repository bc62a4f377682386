/*
 * Opens a form's table on its first row, reads and writes that row's columns, and turns dates into
 * text and back. Open hands back the recordset that TextOf, TooLong and Store then work on.
 * TooLong only reads, so it can run before Store, which begins and ends its own edit.
 */
#include "quotation/officialforms/FormRow.h"
#include "platform/forms/DateEdit.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/JobSchema.h"

namespace FormRow {

dao::RecordsetPtr Open(dao::Database& jobDb, const QString& table)
{
    const QString sql = QStringLiteral("select * from ") + table;
    dao::RecordsetPtr rs = jobDb.OpenRecordset(sql, dao::dbOpenDynaset);
    // The default row is inserted through the database, not through this recordset, so the query
    // runs again to stand on the new row.
    if (rs->IsEOF()) {
        rs->Close();
        JobSchema::InsertDefaultRows(jobDb, table);
        rs = jobDb.OpenRecordset(sql, dao::dbOpenDynaset);
    }
    return rs;
}

QString TextOf(dao::Recordset& rs, const QString& column)
{
    return rs.Fields(column).Value().toText();
}

void Store(dao::Recordset& rs, const std::vector<std::pair<QString, rt::Variant>>& values)
{
    rs.Edit();
    // If the third of five values throws, the two already set are dropped with the edit, and no
    // edit stays pending on the shared recordset.
    try {
        for (const auto& [column, value] : values) rs.Fields(column) = value;
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

QString TooLong(dao::Recordset& rs, const std::vector<std::pair<QString, rt::Variant>>& values,
                const QStringList& captions)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [column, value] = values[i];
        const int size = rs.Fields(column).Size();
        const QString text = value.toText();
        // A text of exactly the column's size passes; 26 characters in a column of 25 are refused.
        // Columns that are not text, or report size 0, are not measured. A value without a caption
        // is named by its column.
        if (size > 0 && rs.Fields(column).Type() == dao::dbText && text.size() > size)
            return QStringLiteral("Η τιμή «%1» του πεδίου «%2» δεν χωράει: το πεδίο δέχεται έως %3 χαρακτήρες. "
                                  "Τα στοιχεία δεν φυλάχτηκαν.")
                .arg(text, i < size_t(captions.size()) ? captions[qsizetype(i)].simplified() : column)
                .arg(size);
    }
    return QString();
}

QString DateText(const forms::DateEdit& box)
{
    const rt::Variant v = box.Value();
    return v.type() == rt::Variant::Type::Date ? rt::Format(v.toDate(), QStringLiteral("DD/MM/YYYY")) : QString();
}

QString Today()
{
    return rt::Format(QDateTime(rt::Date(), QTime(0, 0)), QStringLiteral("DD/MM/YYYY"));
}

void ShowDate(forms::DateEdit& box, const QString& text)
{
    box.SetValue(rt::IsDate(text) ? rt::Variant(rt::CDate(text)) : rt::Variant(QString()));
}

} // namespace FormRow
