// The file outputs of the drawing API layer: SVG and SWF through their
// writers, plot and picture files and DXF/DWG through the interpreter's
// commands. Each writes a new file beside its target, renamed in only when
// the writer succeeded, so a failed output keeps the user's old file and
// leaves no partial one.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"

#include "control/cad/cModLb1.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cSVG.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "platform/win32/SaveFile.h"

#include <QFileInfo>
#include <QString>

#include <cmath>
#include <optional>

namespace {


// The new file beside a target, its descriptor closed: the writers open it
// by path.
std::optional<win32::ReplacingFile> NewFileBeside(const std::string& target)
{
    std::optional<win32::ReplacingFile> file(std::in_place, target);
    if (file->Error() != 0)
        return std::nullopt;
    file->CloseDescriptor();
    return file;
}

// A writer that left something in the new file has it renamed in.
bool CommitWritten(win32::ReplacingFile& file)
{
    const QFileInfo info(QString::fromStdString(file.TempPath()));
    if (!info.exists() || info.size() == 0) {
        file.Discard();
        return false;
    }
    return file.Commit() == 0;
}

// The start of an SVG or SWF output: False for a selection-only output
// without a selection; a whole-drawing output cancels any command and
// selection first. The window: all 0 the extents, a flat direction widened
// by 1; else as passed.
bool WriterStart(cKeloNav& nav, int16_t fSelected, float& x0, float& y0, float& x1, float& y1)
{
    if (fSelected != 0 && nav.isSelected() == 0)
        return false;
    if (fSelected == 0)
        nav.SmallCancel();
    nav.BoundsDrawing_Calc();
    // A corner that is no number maps the drawing nowhere (an SVG view box
    // of no width or height, a movie of one flat column): the file it would
    // replace is kept.
    if (x0 != 0 || y0 != 0 || x1 != 0 || y1 != 0)
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
    float z0 = 0, z1 = 0;
    NeedPart(nav.Parts().ModSxd).GetBounds(x0, x1, y0, y1, z0, z1);
    if (x1 == x0)
        x1 = x0 + 1;
    if (y1 == y0)
        y1 = y0 + 1;
    return true;
}

// Runs the drawing of an SVG or SWF output with its writer's flag set and
// colours for paper: the selected items, or the whole drawing selected for
// the run and left unselected.
void DrawForWriter(const KeloParts& parts, bool selected, bool cKeloDim::*writerFlag)
{
    const int32_t k = parts.klIndex;
    cKeloDim& dim = NeedPart(parts.KeloDim);
    dim.*writerFlag = true;
    const bool keptPrinting = dim.IsPrinting;
    dim.IsPrinting = true;
    if (selected) {
        prgSxd4::RedrawAllHandles(k);
    } else {
        cModSxd& sxd = NeedPart(parts.ModSxd);
        sxd.SetAllSelectStr();
        prgSxd4::RedrawAllHandles(k);
        sxd.EraseSelStr();
    }
    dim.*writerFlag = false;
    dim.IsPrinting = keptPrinting;
}

constexpr int32_t Dxf_Out_c = 102, Dwg_Out_c = 215, PLT_Out_c = 123, PIC_Out_c = 124;

} // namespace

int16_t cKeloNav::PrintToSVG(std::string& sSVGFile, float WidthCm, float HeightCm, int16_t& fSelected, float& xMin,
                             float& yMin, float& xMax, float& yMax)
{
    if (sSVGFile.empty() || (WidthCm == 0 && HeightCm == 0))
        return 0;
    float x0 = xMin, y0 = yMin, x1 = xMax, y1 = yMax;
    if (!WriterStart(*this, fSelected, x0, y0, x1, y1))
        return 0;
    // A box given corner against corner is the same box, min before max.
    LibMath::OrderRectS(x0, y0, x1, y1);
    if ((WidthCm == 0) != (HeightCm == 0)) {
        const float r = (x1 - x0) / (y1 - y0);
        if (WidthCm == 0)
            WidthCm = r * HeightCm;
        else if (r != 0)
            HeightCm = WidthCm / r;
    }
    // A window of zero height leaves no usable width; a size below 0 makes a
    // file that SVG readers show nothing of, and the file it would replace
    // is kept.
    if (!(WidthCm > 0 && HeightCm > 0) || !std::isfinite(WidthCm) || !std::isfinite(HeightCm))
        return 0;

    oSVG.reset();
    oSVG = cSVG::New();
    oSVG->OriginTopLeft(NeedPart(parts_.KeloProp).OriginTopLeft() != 0);
    std::optional<win32::ReplacingFile> file = NewFileBeside(sSVGFile);
    if (!file || !oSVG->OpenSVG(file->TempPath(), WidthCm, HeightCm, x0, y0, x1, y1)) {
        oSVG.reset();
        return 0;
    }
    // Written under a new name first: the pictures take the target's.
    oSVG->TargetName(sSVGFile);
    DrawForWriter(parts_, fSelected != 0, &cKeloDim::WriteToSVG);
    const bool closed = oSVG->CloseSVG();
    oSVG.reset();
    if (!closed) {
        file->Discard();
        return 0;
    }
    return file->Commit() == 0 ? -1 : 0;
}

int16_t cKeloNav::PrintToSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, int32_t& lFrameRate,
                             int16_t& fSelected, float& xMin, float& yMin, float& xMax, float& yMax, int16_t& Alpha)
{
    if (sSwfFile.empty() || (lWidth == 0 && lHeight == 0))
        return 0;
    if (lFrameRate == 0)
        lFrameRate = 20;
    float x0 = xMin, y0 = yMin, x1 = xMax, y1 = yMax;
    if (!WriterStart(*this, fSelected, x0, y0, x1, y1))
        return 0;

    oSWF.reset();
    oSWF = cDrawing2Swf::New();
    std::optional<win32::ReplacingFile> file = NewFileBeside(sSwfFile);
    std::string movieFile = file ? file->TempPath() : std::string();
    int32_t background = BackColor();
    if (!file || !oSWF->OpenSWF(movieFile, lWidth, lHeight, x0, y0, x1, y1, background, lFrameRate, Alpha)) {
        oSWF.reset();
        return 0;
    }
    DrawForWriter(parts_, fSelected != 0, &cKeloDim::WriteToSWF);
    const bool written = oSWF->CloseSWF();
    oSWF.reset();
    if (!written) {
        file->Discard();
        return 0;
    }
    return CommitWritten(*file) ? -1 : 0;
}

int16_t cKeloNav::PrintToFile(std::string& sPrintFile, std::string& sFileType, float& xMin, float& yMin,
                              float& xMax, float& yMax)
{
    if (sPrintFile.empty())
        return 0;
    GetDrawingKeloBounds();
    OutputWindow(xMin, yMin, xMax, yMax);
    if (xMin == xMax || yMin == yMax)
        return 0;
    std::optional<win32::ReplacingFile> file = NewFileBeside(sPrintFile);
    if (!file)
        return 0;

    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cDirect& direct = NeedPart(parts_.Direct);
    const int16_t keptRedraw = prop.AutoRedraw();
    prop.AutoRedraw(0);
    Cancel();
    direct.Set_AreaData(xMin, yMin, xMax, yMax);
    dim.sPlotFile = file->TempPath();
    const bool keptVectors = dim.OldVectors;

    std::string type = sFileType;
    for (char& c : type)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    bool commanded = false;
    const float keptX = prop.PrintPaperX_MM(), keptY = prop.PrintPaperY_MM();
    const float keptMargin = prop.PrintPaperMarginXY_MM();
    // The settings the output changes come back also when its write fails
    // (a full disk ends the command by an error): the paper is the user's.
    const auto putBack = [&] {
        prop.PrintPaperX_MM(keptX);
        prop.PrintPaperY_MM(keptY);
        prop.PrintPaperMarginXY_MM(keptMargin);
        direct.Erase_AreaData();
        dim.sPlotFile.clear();
        dim.OldVectors = keptVectors;
    };
    try {
        if (type == "PLT") {
            dim.OldVectors = true;
            prop.PrintPaperMarginXY_MM(0);
            // The paper is as many millimetres as the window is drawing units.
            const float w = std::fabs(xMax - xMin), h = std::fabs(yMax - yMin);
            const bool landscape = prop.PrintLandScapeOn() != 0;
            const float paperX = landscape ? h : w, paperY = landscape ? w : h;
            if (paperX > 0)
                prop.PrintPaperX_MM(paperX);
            if (paperY > 0)
                prop.PrintPaperY_MM(paperY);
            // The plot takes the paper of the window.
            if (cModLb1* lb1 = parts_.ModLb1)
                lb1->SetPrintProperties();
            Command(PLT_Out_c);
            commanded = true;
        } else if (type == "PIC") {
            dim.OldVectors = true;
            Command(PIC_Out_c);
            commanded = true;
        }
    } catch (...) {
        putBack();
        prop.AutoRedraw(keptRedraw);
        throw;
    }
    putBack();
    RedrawItems(Handles_t(), -1, kelonav::Text_i);
    prop.AutoRedraw(keptRedraw);
    if (!commanded) {
        file->Discard();
        return 0;
    }
    return CommitWritten(*file) ? -1 : 0;
}

int16_t cKeloNav::PrintToDXF(std::string& sDxfFile, int16_t& fSelected, float& xBase, float& yBase, float& zBase,
                             int16_t& iType)
{
    if (fSelected != 0 && isSelected() == 0)
        return 0;
    // A base point of no number would be written as such into the file's
    // header ("NAN"), a point a reader can place nothing at.
    if (!std::isfinite(xBase) || !std::isfinite(yBase) || !std::isfinite(zBase))
        return 0;
    std::optional<win32::ReplacingFile> file = NewFileBeside(sDxfFile);
    if (!file)
        return 0;
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cDirect& direct = NeedPart(parts_.Direct);
    // A write that fails (a full disk) ends the command by an error: the
    // output's name, the running output and the redraw are put back on that
    // way out too, or the next output and the screen would stay empty. On
    // the ordinary way they are put back before the file takes its name.
    struct DxfOutputEnd {
        cKeloNav& nav;
        cDirect& direct;
        cKeloProp& prop;
        int16_t keptRedraw;
        ~DxfOutputEnd()
        {
            direct.Erase_DxfOutData();
            try {
                nav.Cancel();
            } catch (...) {
            }
            prop.AutoRedraw(keptRedraw);
        }
    };
    {
        DxfOutputEnd end{*this, direct, prop, prop.AutoRedraw()};
        prop.AutoRedraw(0);
        if (fSelected == 0) {
            Command(kelonav::Select_All_c);
            kelonav::RunPendingCommand(*this, kelonav::Select_All_c);
        }
        float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        NeedPart(parts_.ModSxd).GetSelectBounds(x0, y0, z0, x1, y1, z1);
        direct.Set_DxfOutData(file->TempPath(), x0 + xBase, y0 + yBase, z0 + zBase);
        Command(iType == 0 ? Dxf_Out_c : Dwg_Out_c);
        kelonav::RunPendingCommand(*this, iType == 0 ? Dxf_Out_c : Dwg_Out_c);
    }
    return CommitWritten(*file) ? -1 : 0;
}
