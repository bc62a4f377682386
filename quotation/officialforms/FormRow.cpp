#include "quotation/officialforms/FormRow.h"
#include "platform/forms/DateEdit.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/JobSchema.h"

namespace FormRow {

dao::RecordsetPtr Open(dao::Database& jobDb, const QString& table)
{
    const QString sql = QStringLiteral("select * from ") + table;
    dao::RecordsetPtr rs = jobDb.OpenRecordset(sql, dao::dbOpenDynaset);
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
    try {
        for (const auto& [column, value] : values) rs.Fields(column) = value;
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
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
