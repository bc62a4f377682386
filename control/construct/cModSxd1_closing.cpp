// The close of the explode, Pedit, stretch and divide passes: the undo
// entries of what the walk did, or the message that it found nothing.
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"

namespace {

enum : int16_t {
    NothingToExplodeMsg = 16,
    NothingToPeditMsg = 17,
    NothingToStretchMsg = 18,
    NothingToDivideMsg = 19,
};

} // namespace

void cModSxd1::ExplPedStreDiv(int16_t& ExplodeOn, std::string& SelectStr, std::string& ExplodeStr, int16_t& ContRedo,
                              int16_t& PeditOn, std::string& BpolyStr, std::string& UndofsStr, int16_t& StretchOn,
                              int16_t moveon, int16_t redoon, float ScaleX, float ScaleY, int16_t& DivideOn,
                              int16_t firstdr, int16_t& transdone, const std::vector<std::string>& props)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    if (ExplodeOn == 1) {
        if (!ExplodeStr.empty() && !SelectStr.empty()) {
            PutUndoString(1, SelectStr, ContRedo);
            // The erase entry goes on with the range of the records written.
            PutNowUndoString(-18, ExplodeStr);
            ExplodeStr.clear();
        } else {
            sxd.Links().ShowMessage(NothingToExplodeMsg);
        }
        ExplodeOn = 0;
    } else if (PeditOn == 1) {
        if (!SelectStr.empty() && !BpolyStr.empty()) {
            PutUndoString(1, SelectStr, ContRedo);
            NewDrawPolyLine(-3, BpolyStr, props);
        } else {
            sxd.Links().ShowMessage(NothingToPeditMsg);
        }
        PeditOn = 0;
    } else if (!UndofsStr.empty() && moveon == 1 && StretchOn != 0 && firstdr != 0) {
        if (UndofsStr.find_first_not_of('\0') == std::string::npos || SelectStr.empty()) {
            sxd.Links().ShowMessage(NothingToStretchMsg);
        } else if (redoon == 0) {
            // The move back undoes it: the flags say which ends moved.
            const LibMath::Settings& set = parts_.Conversion();
            std::string data = LibMath::IntToBin2(static_cast<int16_t>(UndofsStr.size())) + UndofsStr +
                               LibMath::SingleToBin4(set, -ScaleX) + LibMath::SingleToBin4(set, -ScaleY) + SelectStr;
            PutNowUndoString(20, data);
        }
        transdone = 1;
        UndofsStr.clear();
        StretchOn = 0;
    } else if (DivideOn == 1) {
        if (!ExplodeStr.empty() && !SelectStr.empty()) {
            PutNowUndoString(18, ExplodeStr);
            ExplodeStr.clear();
        } else {
            sxd.Links().ShowMessage(NothingToDivideMsg);
        }
        DivideOn = 0;
    } else {
        return;
    }
    sxd.EraseSelStr();
    SelectStr.clear();
}
