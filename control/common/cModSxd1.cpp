/*
 * Ties a helper object to the control instance current at its construction, and builds
 * six-character record ranges from three-character record addresses.
 */
#include "control/common/cModSxd1.h"

#include "control/common/prgGlobals.h"

cModSxd1::cModSxd1() : klIndex_(prgGlobals::CurrentIndex) {}

int32_t cModSxd1::klIndex() { return prgGlobals::IndexOrCurrent(klIndex_); }

void cModSxd1::MakeExplodeStr(std::string& range, std::string_view address)
{
    if (range.empty())
        range = std::string(address) + std::string(address);
    else
        range = range.substr(0, 3) + std::string(address);
}
