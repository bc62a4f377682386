// The 3D segment file of the outside 3D view: sxd3D.tmp of the work
// folder, one 41-byte record per segment after the extents record.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"

#include <algorithm>

// Segments are gathered in a binary work file whose first record ends up holding the extents of
// them all. state3D_ steers this: 0 before the first segment, 1 while more follow, 2 while the
// extents are written. Write3Dxyz widens ext3D_ with each segment it stores, and Close3DFile
// reopens the file at position 0 to put the result over the placeholder. With no work folder or a
// failed open, file3D_ stays 0 and segments are dropped silently.
void cModKelo::Open3DFile()
{
    if (file3D_ != 0)
        LibFileIO::CloseFile(file3D_);
    file3D_ = 0;
    pos3D_ = 0;
    const std::string work = NeedPart(parts_.KeloDim).sWorkDir();
    if (work.empty())
        return; // no work folder: no file beside anything of the user's
    const std::string path = work + "sxd3D.tmp";
    int16_t number = 0, error = 0;
    LibFileIO::OpenBinary(2, path, number, error, state3D_ == 1 ? 1.0f : 0.0f);
    if (error == 0)
        file3D_ = number;
}

int16_t cModKelo::Write3Dxyz(int16_t& polyFlag, float x1, float y1, float z1, float x2, float y2, float z2,
                             float elevation, float height, int16_t plane, int16_t colour, int16_t width,
                             int16_t style)
{
    if (file3D_ == 0)
        return 0;
    // A segment with neither plane nor height is skipped; a flag of -1 forces it through and is
    // stored, and handed back to the caller, as 0.
    if (plane == 0 && height == 0 && polyFlag != -1)
        return 0;
    if (polyFlag == -1)
        polyFlag = 0;
    const LibMath::Settings& s = parts_.Conversion();
    // 2 + 24 + 4 + 4 + 1 + 2 + 2 + 2 = 41 bytes; of the plane only the low byte is kept.
    const std::string record = LibMath::IntToBin2(polyFlag) + LibMath::PackSingles6(s, x1, y1, z1, x2, y2, z2) +
                               LibMath::SingleToBin4(s, elevation) + LibMath::SingleToBin4(s, height) +
                               std::string(1, static_cast<char>(plane & 0xFF)) + LibMath::IntToBin2(colour) +
                               LibMath::IntToBin2(width) + LibMath::IntToBin2(style);
    if (state3D_ == 0) {
        // The first segment holds the place of the extents record.
        LibFileIO::WriteStrAt(file3D_, pos3D_, record);
        ext3D_ = {x1, y1, z1, x1, y1, z1};
        state3D_ = 1;
    }
    if (state3D_ != 2) {
        // Both the foot and the top count: z1 = 1 with elevation 3 and height 2 gives 4 and 6.
        for (const float top : {elevation, elevation + height}) {
            for (const auto& [x, y, z] : {std::array<float, 3>{x1, y1, z1 + top}, {x2, y2, z2 + top}}) {
                ext3D_[0] = std::min(ext3D_[0], x);
                ext3D_[1] = std::min(ext3D_[1], y);
                ext3D_[2] = std::min(ext3D_[2], z);
                ext3D_[3] = std::max(ext3D_[3], x);
                ext3D_[4] = std::max(ext3D_[4], y);
                ext3D_[5] = std::max(ext3D_[5], z);
            }
        }
    }
    LibFileIO::WriteStrAt(file3D_, pos3D_, record);
    return 0;
}

void cModKelo::Close3DFile()
{
    if (file3D_ != 0)
        LibFileIO::CloseFile(file3D_);
    file3D_ = 0;
    Open3DFile();
    // Set only after the reopening, because Open3DFile chooses its last OpenBinary argument by
    // state3D_ still being 1.
    state3D_ = 2;
    int16_t flag = -1;
    Write3Dxyz(flag, ext3D_[0], ext3D_[1], ext3D_[2], ext3D_[3], ext3D_[4], ext3D_[5], 0, 0, 0, 0, 0, 0);
    if (file3D_ != 0)
        LibFileIO::CloseFile(file3D_);
    file3D_ = 0;
    state3D_ = 0;
}
