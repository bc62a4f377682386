// The block list of a walk: each block file an insert draws from is made
// available and, while the list is on, named in the work folder's
// "~block.tmp", which the clean-up at the walk's end keeps.
#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/LibMath.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

void cModSxd1::NearBlock1(int16_t& colour, int16_t& BakRnd, int16_t& SelPoi, int16_t& SelClr,
                          const std::string& blkfl, int32_t& FileSize, int16_t& LShow, int16_t& listFile,
                          int16_t& BlockRf)
{
    cModSxd2::BlockColor(colour, BakRnd, SelPoi, SelClr);
    FileSize = 0;
    KeloInstance::Of(klIndex()).Commands().BlockLibExist(blkfl, FileSize);
    if (LShow < 1)
        return;
    if (LShow == 1) {
        listFile = 0;
        cKeloDim* dim = parts_.KeloDim;
        const std::string work = dim ? dim->sWorkDir() : std::string();
        int16_t error = 0;
        if (!work.empty())
            LibFileIO::OpenBinary(1, work + "~block.tmp", listFile, error, 0);
        if (error != 0)
            listFile = 0;
    }
    if (listFile != 0) {
        int64_t end = 0;
        LibFileIO::OpenFileLength(listFile, end);
        LibFileIO::WriteStrAt(listFile, end, blkfl + "\r\n");
    }
    LShow = static_cast<int16_t>(LShow + 1);
    BlockRf = 0;
}
