#include "control/cad/cModLb1.h"

#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"

cModLb1::cModLb1() : klIndex_(prgGlobals::CurrentIndex) {}

int32_t cModLb1::klIndex() { return prgGlobals::IndexOrCurrent(klIndex_); }

void cModLb1::KillAllBlk(std::string_view pattern)
{
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex());
    if (!dim || dim->sKeloFile.empty() || pattern.empty())
        return;
    LibFileIO::KillFile(pattern);
}
