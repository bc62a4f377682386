/*
 * Refuses with error 91 when the client book is closed, otherwise upgrades it over the connection
 * already open.
 */
#include "quotation/db/UpgradeClientDatabase.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/TavloraState.h"

void UpgradeClientDatabase()
{
    if (!ClientBookDb || !ClientBookDb->IsOpen())
        throw rt::Error(91, QStringLiteral("Το πελατολόγιο «pr_pelath.mdb» δεν είναι ανοιχτό."));
    ClientSchema::Upgrade(*ClientBookDb);
}
