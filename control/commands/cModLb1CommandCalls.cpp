#include "control/commands/cModLb1CommandCalls.h"

#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/store/cModSxd.h"

void cModLb1CommandCalls::EngineEnd()
{
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->CloseSxdFiles(0);
    if (cXmem* xmem = parts_.Xmem)
        xmem->CloseAllXmem();
    // The work folder is no longer in use: its lock goes before its files.
    if (auto* kelo = dynamic_cast<cModKelo*>(parts_.ModKelo))
        kelo->CloseWorkLockFile();
}

void cModLb1CommandCalls::CheckForOpenPrintFile()
{
    if (auto* kelo = dynamic_cast<cModKelo*>(parts_.ModKelo))
        kelo->CheckForOpenPrintFile();
}
