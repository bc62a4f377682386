// The command support's part of the engine queries: clearing the redo
// stack and the check mark of a toggle command's caption.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"

void cModKelo::KillRedoStr(std::string& redostr, int16_t& RedoPush)
{
    if (cKeloDim* dim = parts_.KeloDim) {
        dim->PushRedoStr.clear();
        const std::string work = dim->sWorkDir();
        if (!work.empty() && LibFileIO::FileExists(work + "~Redo.tmp"))
            LibFileIO::KillFile(work + "~Redo.tmp");
    }
    RedoPush = 0;
    redostr.clear();
}

void cModKelo::NearEnableOnoma(int16_t plhct, std::string& onoma, int16_t FastTextOn, int16_t OrthoOn,
                               int16_t GridOn, int16_t SnapOn, int16_t PlaneOn)
{
    int16_t flag = 0;
    switch (plhct) {
    case 104: flag = FastTextOn; break;
    case 105: flag = OrthoOn; break;
    case 106: flag = GridOn; break;
    case 107: flag = SnapOn; break;
    case 134: flag = PlaneOn; break;
    default: return;
    }
    // A caption of fewer than two characters has no place for the mark.
    if (flag == 1 && onoma.size() >= 2)
        onoma[onoma.size() - 2] = static_cast<char>(251);
}
