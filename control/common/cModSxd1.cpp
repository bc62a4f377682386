#include "control/common/cModSxd1.h"

void cModSxd1::MakeExplodeStr(std::string& range, std::string_view address)
{
    if (range.empty())
        range = std::string(address) + std::string(address);
    else
        range = range.substr(0, 3) + std::string(address);
}
