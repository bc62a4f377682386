#pragma once
// Brings the database named by CurrentFile (relative to the program folder)
// to schema version 26, one step at a time, and loads VatRateBorder and
// VatRateOther from it. Throws dao::Error / rt::Error when a step fails; the
// database is then left at the last version completed.

namespace Procs {
void UpgradeJobDatabase();
}
