/*
 * Overwrites the measurement's values with the budget's through a series of SQL statements in one
 * transaction. Each statement runs with dbFailOnError, so one that fails throws before Commit is
 * reached.
 */
#include "quotation/jobs/CopyBudgetToMeasurement.h"
#include <QString>
#include <QStringList>

void CopyBudgetToMeasurement(dao::Database& db)
{
    static const char* const WorkColumns[] = {"Posothta", "Timh", "Pososto_Ekptvshs", "Ajia_Ekptvshs", "Synolo",
                                              "Geniko_Synolo", "Einai_Epilegmenh", "Na_emfanizetai"};
    // Each column gives one assignment, such as "Timh = (select p.Timh from ergasies_proyp p where
    // p.aa = ergasies.aa)".
    QStringList set;
    for (const char* c : WorkColumns)
        set << QStringLiteral("%1 = (select p.%1 from ergasies_proyp p where p.aa = ergasies.aa)").arg(QLatin1String(c));

    dao::Transaction tx(db);
    // The where clause leaves out works without a budget twin, whose subselects would otherwise
    // find no row and write Null.
    db.Execute(QStringLiteral("update ergasies set %1 where aa in (select aa from ergasies_proyp)")
                   .arg(set.join(QStringLiteral(", "))), dao::dbFailOnError);
    // Rows by position, keys included, as both tables have the same fields.
    db.Execute(QStringLiteral("delete from katametrhsh"), dao::dbFailOnError);
    // The old lines must be gone first, or their keys could collide with the copied ones.
    db.Execute(QStringLiteral("insert into katametrhsh select * from katametrhsh_proyp"), dao::dbFailOnError);
    db.Execute(QStringLiteral("update taytothta set Pososto_ekptvshs = pososto_ekptvshs_proyp, "
                              "Ajia_Eptvshs = ajia_ekptvshs_proyp, synolotavloras = synoloTavloras_proyp, "
                              "Synolo_me_ergolabiko_kerdos = Synolo_me_ergolabiko_kerdos_proyp"),
               dao::dbFailOnError);
    db.Execute(QStringLiteral("update kathgories set Pososto_ekptvshs = Pososto_Ekptvhshs_proyp, "
                              "AjiaEkptvshs = AjiaEkptvshs_proyp, Synolo = Synolo_proyp"),
               dao::dbFailOnError);
    tx.Commit();
}
