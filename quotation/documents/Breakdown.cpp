/*
 * Turns a typed measurement into a number and keeps the measurement lines of a work in their
 * table. Each write runs inside one transaction that is committed after its last statement, so an
 * error thrown on the way skips the commit. No state is held between calls: the database,
 * recordset and book come from the caller.
 */
#include "quotation/documents/Breakdown.h"
#include "platform/runtime/Runtime.h"
#include "platform/sheet/Sheet.h"

namespace Breakdown {

QString TableOf(int mode)
{
    return mode == 1 ? QStringLiteral("katametrhsh") : QStringLiteral("katametrhsh_proyp");
}

QString Evaluate(sheet::Book& book, const QString& measurement)
{
    QString formula = measurement;
    // Each comma becomes a point, so "8,7*2" reaches the book as "8.7*2"; a comma therefore cannot
    // separate arguments.
    formula.replace(QLatin1Char(','), QLatin1Char('.'));
    // Whatever cell (1, 1) held is overwritten.
    book.SetActiveCell(1, 1);
    book.SetFormula(formula);
    return rt::DoubleText(book.Number());
}

std::vector<int32_t> SaveLines(dao::Database& db, dao::Recordset& lines, int32_t workKey,
                               const std::vector<Line>& grid)
{
    std::vector<int32_t> keys;
    keys.reserve(grid.size());
    dao::Transaction tx(db);
    for (const Line& line : grid) {
        // The numeric test comes first so that CDbl never meets a blank or textual key.
        bool adding = !rt::IsNumeric(line.key) || rt::CDbl(line.key) == -1;
        if (!adding) {
            lines.FindFirst(QStringLiteral("AA"), rt::Variant(rt::CLng(line.key)));
            // A line removed meanwhile is stored again: the user sees it.
            adding = lines.NoMatch();
        }
        if (adding) lines.AddNew();
        else lines.Edit();
        const QString value = rt::Trim(line.value);
        lines.Fields(QStringLiteral("aa_ergasias")) = rt::Variant(workKey);
        lines.Fields(QStringLiteral("Perigrafh")) = rt::Variant(rt::Trim(line.description));
        lines.Fields(QStringLiteral("Metrhsh")) = rt::Variant(rt::Trim(line.measurement));
        lines.Fields(QStringLiteral("Synolo")) = rt::Variant(!value.isEmpty() && rt::IsNumeric(value) ? rt::CSng(value) : 0.0f);
        lines.Update();
        // After Update a dynaset is not placed on an added record; without this move AA would be
        // read from another row.
        lines.SetBookmark(lines.LastModified());
        keys.push_back(lines[QStringLiteral("AA")].toLong());
    }
    tx.Commit();
    return keys;
}

void CopyFromBudget(dao::Database& db, int32_t workKey)
{
    dao::Transaction tx(db);
    // Clearing first keeps a repeated copy from doubling the lines.
    db.Execute(QStringLiteral("delete from katametrhsh where aa_ergasias = ?"), dao::dbFailOnError, {rt::Variant(workKey)});
    db.Execute(QStringLiteral("insert into katametrhsh (aa_ergasias, Perigrafh, Metrhsh, Synolo) "
                              "select aa_ergasias, Perigrafh, Metrhsh, Synolo from katametrhsh_proyp "
                              "where aa_ergasias = ? order by AA"),
               dao::dbFailOnError, {rt::Variant(workKey)});
    tx.Commit();
}

} // namespace Breakdown
