#include "control/cad/cModLb1.h"

#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"

cModLb1::cModLb1(const KeloParts& parts) : parts_(parts) {}

int32_t cModLb1::klIndex() { return parts_.klIndex; }

void cModLb1::KillAllBlk(std::string_view pattern)
{
    cKeloDim* dim = parts_.KeloDim;
    if (!dim || dim->sKeloFile.empty() || pattern.empty())
        return;
    LibFileIO::KillFile(pattern);
}
