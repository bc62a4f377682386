/*
 * Upgrades the database CurrentFile names, collecting the VAT rates in locals so that a failed
 * upgrade leaves the shared rates unchanged.
 */
#include "quotation/db/UpgradeJobDatabase.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobFiles.h"
#include "quotation/db/JobSchema.h"
#include "platform/win32/Win32.h"

namespace Procs {

void UpgradeJobDatabase()
{
    float border = 0, other = 0;
    JobSchema::UpgradeFile(JobFiles::PathOf(win32::AppPath(), CurrentFile), &border, &other);
    VatRateBorder = border;
    VatRateOther = other;
}

} // namespace Procs
