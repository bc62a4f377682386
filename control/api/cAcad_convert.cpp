// The conversion of a DXF file into a DWG file with the drawing's extents in
// its header.
#include "control/api/cAcad.h"

#include "control/api/AcadScratch.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"

#include <filesystem>

bool cAcad::ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t mIndex)
{
    if (!LibFileIO::FileExists(sDxfFile))
        return false;
    myIndex_ = mIndex;
    if (myIndex_ == 0)
        return false;
    // Without a library nothing can be written: refused before any file is
    // touched.
    if (!odxReady_)
        return false;
    const std::string work = NeedPart(Parts().KeloDim).sWorkDir();
    AcadScratch source;
    std::string path = sDxfFile;
    if (HasGreekCharacters(sDxfFile)) {
        if (!source.CopyOf(sDxfFile, work))
            return false;
        path = source.Path();
    }
    drawingFile_ = path;
    if (OpenDrawing(path) == 0)
        return false;

    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    NeedPart(Parts().ModSxd).GetBounds(minX, maxX, minY, maxY, minZ, maxZ);
    const struct {
        int16_t group;
        float x, y, z;
    } points[] = {{10, minX, minY, minZ}, {9, maxX, maxY, maxZ}, {11, minX, minY, minZ},
                  {4, minX, minY, minZ},  {3, maxX, maxY, maxZ}};
    for (const auto& p : points) {
        lib_->SetHeaderPoint(database_, p.group, 0, p.x);
        lib_->SetHeaderPoint(database_, p.group, 1, p.y);
        lib_->SetHeaderPoint(database_, p.group, 2, p.z);
    }
    lib_->WriteHeader(database_);

    // The DWG is saved under a scratch name and takes the place of an old
    // file only when the save succeeded, so a failing save loses nothing.
    // A target whose path holds Greek letters is saved in the work folder
    // first and copied beside the target.
    std::string folder = std::filesystem::path(sDWGFile).parent_path().string();
    if (folder.empty())
        folder = ".";
    const bool greek = HasGreekCharacters(sDWGFile);
    AcadScratch saved;
    if (!saved.NameIn(greek ? work : folder))
        return false;
    lib_->SaveAsDwg(database_, saved.Path(), NeedPart(Parts().KeloProp).ACADVersion());
    if (lib_->LastError() != 0 || !LibFileIO::FileExists(saved.Path()))
        return false;
    if (greek) {
        AcadScratch beside;
        return beside.CopyInto(saved.Path(), folder) && beside.MoveTo(sDWGFile) && LibFileIO::FileExists(sDWGFile);
    }
    return saved.MoveTo(sDWGFile) && LibFileIO::FileExists(sDWGFile);
}
