#pragma once
// Brings the client book open as ClientBookDb to schema version 6, one step
// at a time. Throws dao::Error / rt::Error when a step fails; the file is
// then left at the last version completed.
void UpgradeClientDatabase();
