// The save mode of the walk: which records start and end the runs it
// writes, and where the data of a page ends.
#include "control/commands/cModKelo.h"

#include "control/common/qnLib32.h"

void cModKelo::NearBLockOnlyselect(int16_t BlockOn, int16_t AllSel, std::string& findok, std::string& finddel)
{
    if (BlockOn == 0) {
        findok = std::string{'[', '\x01'};
        finddel = std::string{'[', '\0'};
    } else if (AllSel == 0) {
        findok = "[";
        finddel = std::string{'\x01'};
    } else {
        findok = std::string{'\x01', '\0'};
        finddel = "[";
    }
}

void cModKelo::NearSvSxd(int16_t page, float lastPage, int32_t& position, float objpoi, int16_t /*one*/,
                         int32_t MaxBytes, std::span<const uint8_t> pageBytes)
{
    if (static_cast<float>(page) == lastPage) {
        position = objpoi == 0 ? 1 : static_cast<int32_t>(objpoi);
        return;
    }
    int32_t last = 1;
    int16_t found = 0;
    qnLib32::HasValueC(last, MaxBytes, pageBytes, found);
    position = found == 1 ? last + 1 : 1;
}
