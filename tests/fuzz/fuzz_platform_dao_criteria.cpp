// Find criteria and LIKE patterns on arbitrary text against a small table:
// a clear error of the database layer is fine, a crash or a hang is not.
// The first byte chooses how the rest is used: as criteria text, as a LIKE
// pattern (bound, and in the criteria text), or as a value to find.
#include "platform/dao/Dao.h"
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <stdexcept>

namespace {

dao::Recordset& Table()
{
    static QTemporaryDir dir;
    static dao::DatabasePtr db;
    static dao::RecordsetPtr rs;
    if (!rs) {
        db = dao::CreateDatabase(QDir(dir.path()).filePath(QStringLiteral("fuzz.mdb")));
        db->Execute(QStringLiteral("CREATE TABLE pelates (aa COUNTER, onoma TEXT(20), poso SINGLE, energos YESNO, "
                                   "hmeromhnia DATETIME, memo MEMO)"));
        const char* names[] = {"Παπάς", "ΑΛΦΑ ΑΕ", "o'brien", "100%_x", "", "aaaaaaaaaaaaaaaaaaaa"};
        int k = 0;
        for (const char* n : names)
            db->Execute(QStringLiteral("INSERT INTO pelates (onoma, poso, energos, hmeromhnia, memo) VALUES (?, ?, ?, ?, ?)"),
                        dao::dbFailOnError,
                        {rt::Variant(n), rt::Variant(1.5 * k), rt::Variant(k % 2 == 0),
                         rt::Variant(QDateTime(QDate(2024, 2, 1 + k), QTime(10, k))), rt::Variant(QString(40 * k, u'a'))});
        db->Execute(QStringLiteral("INSERT INTO pelates (onoma) VALUES (NULL)"));
        rs = db->OpenRecordset(QStringLiteral("pelates"));
    }
    return *rs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    dao::Recordset& rs = Table();
    try {
        switch (data[0] % 6) {
        case 0: rs.FindFirst(text); break;
        case 1: rs.FindLast(text, {rt::Variant(1), rt::Variant(QStringLiteral("x"))}); break;
        case 2: rs.FindFirst(QStringLiteral("onoma LIKE ?"), {rt::Variant(text)}); break;
        case 3: rs.FindNext(QStringLiteral("memo LIKE ? ESCAPE '!'"), {rt::Variant(text)}); break;
        case 4: rs.FindFirst(QStringLiteral("onoma LIKE '") + QString(text).replace(u'\'', QLatin1String("''")) + u'\''); break;
        default: rs.FindPrevious(QStringLiteral("onoma"), rt::Variant(text)); break;
        }
        if (!rs.NoMatch())
            rs.Fields(0).Value();
    } catch (const rt::Error&) {
        // The layer's clear error for criteria it cannot run.
    }
    return 0;
}
