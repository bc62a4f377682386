// The printer and file export members: the print job, its abort, the SVG,
// DXF, DWG, plotter and picture files, and the paper table.
#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgPrint.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloProp.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "platform/runtime/Runtime.h"

// Without a session or a navigator there is no job to stop and the answer is false. Otherwise zoom
// events are let through again even if the navigator reports that nothing was stopped.
bool cKelo::AbortPrinting()
{
    SetIndex();
    if (!shell_->fSessionOn || !nav_)
        return false;
    const bool stopped = nav_->AbortPrinting() != 0;
    instance_->Dim().PauseZoomEvents = false;
    return stopped;
}

bool cKelo::PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xKeloMin,
                           float yKeloMin, float xKeloMax, float yKeloMax, bool fSelected, bool fLandScape,
                           bool fExtends, bool fPrinterDialogOn)
{
    // The other overload takes the name by reference and may change it; the copy keeps the
    // caller's constant string as it was.
    std::string name = sPrinterName;
    return PrintToPrinter(name, klPaperSize, UnitMM, xKeloMin, yKeloMin, xKeloMax, yKeloMax, fSelected, fLandScape,
                          fExtends, fPrinterDialogOn);
}

bool cKelo::PrintToPrinter(std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xKeloMin,
                           float yKeloMin, float xKeloMax, float yKeloMax, bool fSelected, bool fLandScape,
                           bool fExtends, bool fPrinterDialogOn)
{
    // The name that asks for no print at all.
    if (sPrinterName == "~@Mbex@Tpuug") {
        // Left before OutputFrame, so neither the cursor setting nor the zoom pause is touched.
        SetIndex();
        return false;
    }
    return OutputFrame("PrintToPrinter", [&] {
        cKeloDim& dim = instance_->Dim();
        cKeloProp& prop = instance_->Prop();
        dim.PauseZoomEvents = true;
        // Read before it is overwritten with -1, because Back needs the former value to restore
        // it.
        const int16_t keptHide = prop.SelectCursorHideOn();
        prop.SelectCursorHideOn(-1);
        // Puts the state back in its destructor, so it is restored when the job returns and also
        // when an error passes through. The page counters go back to 0 with it, ready for the next
        // job.
        struct Back {
            cKeloDim& dim;
            cKeloProp& prop;
            int16_t keptHide;
            ~Back()
            {
                prop.SelectCursorHideOn(keptHide);
                dim.PauseZoomEvents = false;
                dim.PrintingMaxPage = 0;
                dim.PrintingNowPage(0);
            }
        } back{dim, prop, keptHide};
        int32_t paper = klPaperSize;
        // The navigator's switches are 16-bit, -1 for true and 0 for false, hence the conversions
        // here and in the call, and the tests of results against 0.
        int16_t selected = fSelected ? -1 : 0;
        const bool printed = nav_->PrintToPrinter(sPrinterName, paper, UnitMM, xKeloMin, yKeloMin, xKeloMax, yKeloMax,
                                                  selected, fLandScape ? -1 : 0, fExtends ? -1 : 0,
                                                  fPrinterDialogOn ? -1 : 0) != 0;
        // Waiting events are handled while back is still in scope, so zoom events are still paused
        // during this call. The job's result is already held in printed.
        shell_->PumpEvents();
        return printed;
    });
}

bool cKelo::PrintToSVG(const std::string& sSVGFile, float WidthCm, float HeightCm, bool fSelected, float xMin,
                       float yMin, float xMax, float yMax)
{
    return OutputFrame("PrintToSVG", [&] {
        // The background check is switched off for the export only. The former value has to be
        // read first, since the next line overwrites it.
        const rt::Variant kept = GetKeloProperty(CheckBackColorOn_p);
        SetKeloProperty(CheckBackColorOn_p, rt::Variant(false));
        struct Back {
            cKelo& k;
            rt::Variant kept;
            // Runs after PrintToSVG has returned or thrown. SetKeloProperty answers false when the
            // store raises an rt::Error, so such an error does not escape from this destructor.
            ~Back() { k.SetKeloProperty(CheckBackColorOn_p, kept); }
        } back{*this, kept};
        std::string file = sSVGFile;
        int16_t selected = fSelected ? -1 : 0;
        return nav_->PrintToSVG(file, WidthCm, HeightCm, selected, xMin, yMin, xMax, yMax) != 0;
    });
}

namespace {

// The settings store's ACADVersion set for a call and put back.
struct PrintAcadVersion {
    cKeloProp& prop;
    const int16_t kept;
    // kept is initialised from the store before the body writes the new version; the other way
    // round the former version would be lost.
    PrintAcadVersion(cKeloProp& p, int16_t version) : prop(p), kept(p.ACADVersion()) { prop.ACADVersion(version); }
    ~PrintAcadVersion() { prop.ACADVersion(kept); }
    // Not copyable: a second object would put the version back a second time, possibly over a
    // later setting.
    PrintAcadVersion(const PrintAcadVersion&) = delete;
    PrintAcadVersion& operator=(const PrintAcadVersion&) = delete;
};

} // namespace

bool cKelo::PrintToDXF(const std::string& sDxfFile, bool fSelected, float xBase, float yBase, float zBase,
                       int16_t Version)
{
    return OutputFrame("PrintToDXF", [&] {
        // Lives to the end of the frame's body, so the navigator sees the asked version during the
        // export and the store has its own one again afterwards.
        PrintAcadVersion version(instance_->Prop(), Version);
        std::string file = sDxfFile;
        // type 0 asks PrintToDXF for a DXF file; PrintToDWG makes the same call with 1.
        int16_t selected = fSelected ? -1 : 0, type = 0;
        return nav_->PrintToDXF(file, selected, xBase, yBase, zBase, type) != 0;
    });
}

// The DXF of the drawing converted into DWG by the engine; without a DWG
// converter no file is made and the call answers False.
bool cKelo::PrintToDWG(const std::string& sDWGFile, bool fSelected, float xBase, float yBase, float zBase,
                       int16_t Version)
{
    return OutputFrame("PrintToDWG", [&] {
        PrintAcadVersion version(instance_->Prop(), Version);
        std::string file = sDWGFile;
        // The only difference from the DXF export: type 1 makes the navigator's PrintToDXF go on
        // to a DWG file.
        int16_t selected = fSelected ? -1 : 0, type = 1;
        return nav_->PrintToDXF(file, selected, xBase, yBase, zBase, type) != 0;
    });
}

bool cKelo::PrintToPLT(const std::string& sPLTFile, float& xMin, float& yMin, float& xMax, float& yMax)
{
    return OutputFrame("PrintToPLT", [&] {
        // The file name is copied so that the navigator works on its own string. The four limits
        // are the caller's variables, passed on by reference, so a change made to them there is
        // seen by the caller.
        std::string file = sPLTFile, type = "PLT";
        return nav_->PrintToFile(file, type, xMin, yMin, xMax, yMax) != 0;
    });
}

bool cKelo::PrintToPIC(const std::string& sPICFile, float& xMin, float& yMin, float& xMax, float& yMax)
{
    return OutputFrame("PrintToPIC", [&] {
        // The same navigator call as for the plotter file; the type text alone selects the picture
        // format.
        std::string file = sPICFile, type = "PIC";
        return nav_->PrintToFile(file, type, xMin, yMin, xMax, yMax) != 0;
    });
}

bool cKelo::GetPaperSize(int32_t PaperSize, float& pWidthMM, float& pHeightMM, std::string& pDescription)
{
    // Goes straight to the paper table, without SetIndex, a frame or a navigator, so it can be
    // asked outside a session too.
    return prgPrint::GetPaperSizeMM(PaperSize, pWidthMM, pHeightMM, pDescription);
}
