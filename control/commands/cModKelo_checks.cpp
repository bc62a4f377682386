// The command interpreter's checks before and after an action, and the
// pixel box of text cells.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd1.h"

namespace {

constexpr int16_t ChecksHideCursor_m = 204; // neither ends an input nor is remembered

} // namespace

void cModKelo::NearCheckOLdContition(int16_t& zoomon, int16_t& selecton, const std::string& gselect, int16_t energty)
{
    if (energty == ChecksHideCursor_m)
        return;
    zoomon = 0;
    // The runtime's Str: a blank in place of the sign of a number that is
    // not negative, so that 2 is looked up as "> 2>".
    const std::string probe = ">" + std::string(energty < 0 ? "" : " ") + std::to_string(energty) + ">";
    if (selecton == 2 && gselect.find(probe) == std::string::npos)
        selecton = 0;
}

void cModKelo::NearCheckEnergTy(int16_t& energty, int16_t& oldenergty, int16_t& nogood, int16_t& delcmnd,
                                int16_t& eraseon, int16_t& selecton, int16_t& selectoff, int16_t lineon,
                                int16_t extendon, std::string& energbuf)
{
    if (energty != ChecksHideCursor_m)
        oldenergty = energty;
    nogood = 0;
    if (eraseon != 0) {
        selecton = 0;
        selectoff = 0;
        if (lineon == 2 || extendon != 0) {
            nogood = 1;
            eraseon = 0;
        }
    }
    if (nogood != 1)
        return;
    NeedPart(parts_.ModSxd1).UnableComMsg(delcmnd);
    energty = 1;
    energbuf = LibMath::IntToBin2(1); // only Cancel stays queued
}

void cModKelo::BoxTextGraphics(int32_t ntx1, int32_t nty1, int32_t ntx2, int32_t nty2, int32_t& xminv1,
                               int32_t& yminv1, int32_t& xmaxv1, int32_t& ymaxv1)
{
    int32_t right = 0, bottom = 0, left = 0, top = 0;
    PrgRest::TextToPixelBox(ntx1, nty1, xminv1, yminv1, right, bottom);
    PrgRest::TextToPixelBox(ntx2, nty2, left, top, xmaxv1, ymaxv1);
}
