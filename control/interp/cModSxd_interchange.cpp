// The exchange of drawing data with CAD files and pictures: the commands
// Dxf_In (68), Dwg_In (214), Dxf_Out (102), Dwg_Out (215) and PCX_In (127)
// collect the file name and start point input; the point then places the
// import (DwgImportPoint) or is the base point of the output (DxfOutPoint).
// With the host's data the whole exchange runs in the command's own step.
#include "control/interp/KeloActionInterpreter.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using PointEnd = KeloActionInterpreter::PointEnd;

constexpr int16_t InterchangeDxfIn_c = 68, InterchangeDwgIn_c = 214, InterchangeDxfOut_c = 102,
                  InterchangeDwgOut_c = 215, InterchangePcxIn_c = 127;

// The hourglass of an import or output: the application's busy cursor,
// the pointer as it was put back however the job ends.
struct InterchangeHourglass {
    bool on = false;
    InterchangeHourglass()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            on = true;
        }
    }
    ~InterchangeHourglass()
    {
        if (on)
            QGuiApplication::restoreOverrideCursor();
    }
    InterchangeHourglass(const InterchangeHourglass&) = delete;
    InterchangeHourglass& operator=(const InterchangeHourglass&) = delete;
};

cModLb1Calls* InterchangeOutsideTools(const KeloParts& parts)
{
    return parts.ModLb1 ? parts.ModLb1->Calls() : nullptr;
}

} // namespace

StepEnd KeloActionInterpreter::InterchangeCommands(int16_t& /*mode*/)
{
    const KeloParts& parts = Parts();
    cModSxd& sxd = NeedPart(parts.ModSxd);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    cDirect& direct = NeedPart(parts.Direct);
    KeloActionState& a = sxd.ActionState;
    int16_t boxans = 0;

    if (a.energty == InterchangeDxfIn_c || a.energty == InterchangeDwgIn_c) {
        CancelRoutine();
        a.Lay.clear();
        a.DxfInProps.assign(1, std::string());
        a.DxfInNoText = a.DxfInNoBlock = a.DxfInNoDimension = 0;
        if (direct.Has_DxfInData()) {
            bool noText = false, noBlock = false, noDimension = false;
            direct.Get_DxfInData(a.dxffl, a.Lay, a.NewX, a.NewY, a.newz, a.DxfInProps, noText, noBlock, noDimension);
            if (a.DxfInProps.empty())
                a.DxfInProps.assign(1, std::string());
            a.DxfInNoText = noText ? 1 : 0;
            a.DxfInNoBlock = noBlock ? 1 : 0;
            a.DxfInNoDimension = noDimension ? 1 : 0;
            direct.Erase_DxfInData();
            a.pointOn = 1;
            a.DwgInOn = 1;
            PointStep();
            CancelRoutine();
            return StepEnd::End;
        }
        kelo.DxfDialogBox(a.viewcl, boxans, a.dxffl, a.energty, a.Lay);
        if (a.dxffl.empty() || boxans != 1)
            return StepEnd::End;
        int16_t okchk = 0;
        cModKelo::CheckExistFileAddExt(a.dxffl, a.energty == InterchangeDwgIn_c ? "DWG" : "DXF", okchk);
        if (okchk != 0) {
            sxd.StartPointInput();
            a.DwgInOn = 1;
        } else {
            LibGen::Beep();
        }
        return StepEnd::End;
    }

    if (a.energty == InterchangePcxIn_c) {
        CommandEnd();
        a.Lay.clear();
        kelo.DxfDialogBox(a.viewcl, boxans, sxd.SelText, a.energty, a.Lay);
        if (!sxd.SelText.empty() && boxans == 1) {
            int16_t okchk = 0;
            cModKelo::CheckExistFileAddExt(sxd.SelText, "PCX", okchk);
            if (okchk != 0) {
                a.Icon = 1;
                // The conversion start ends the command itself, with the
                // picture's name still in SelText.
                ConversionStart(a, a.Icon);
                return StepEnd::End;
            }
            LibGen::Beep();
        }
        sxd.SelText.clear();
        a.Lay.clear();
        return StepEnd::End;
    }

    // Dxf_Out and Dwg_Out write the selection.
    if (a.SelRecs == 0)
        return StepEnd::Unable;
    a.DwgOutOn = a.energty == InterchangeDwgOut_c ? -1 : 0;
    RunningCommandCancel();
    if (direct.Has_DxfOutData()) {
        std::string file;
        direct.Get_DxfOutData(file, a.FirstX, a.FirstY, a.FirstZ);
        a.blockname = file;
        sxd.DxfOutOn = 1;
        DxfOutPoint(a);
        return StepEnd::End;
    }
    kelo.DxfDialogBox(a.viewcl, boxans, a.blockname, a.energty, a.Lay);
    if (a.blockname.empty() || boxans != 1)
        return StepEnd::End;
    boxans = -1;
    if (cModLb1* lb1 = parts.ModLb1)
        lb1->CheckOverPltFiles(a.blockname, boxans, a.energty, 0);
    else
        boxans = 0;
    if (boxans == 0)
        return StepEnd::End;
    sxd.StartPointInput();
    sxd.DxfOutOn = 1;
    return StepEnd::End;
}

PointEnd KeloActionInterpreter::DwgImportPoint(KeloActionState& a)
{
    const KeloParts& parts = Parts();
    cModSxd& sxd = NeedPart(parts.ModSxd);
    cKeloDim& dim = NeedPart(parts.KeloDim);
    CommandEnd();
    InterchangeHourglass hourglass;
    sxd.ExplodeStr.clear();
    bool ok = false;
    {
        // The records the import writes push no undo entries of their own:
        // they become one range below. Off again whatever the import does.
        struct UndoPaused {
            cKeloDim& dim;
            explicit UndoPaused(cKeloDim& d) : dim(d) { dim.UndoPause = true; }
            ~UndoPaused() { dim.UndoPause = false; }
        } paused(dim);
        if (cModLb1Calls* calls = InterchangeOutsideTools(parts)) {
            rt::OneBased<std::string> props;
            for (const std::string& p : a.DxfInProps)
                props.Add(p);
            ok = calls->ImportACADFile(a.dxffl, a.FirstX, a.FirstY, a.FirstZ, a.Lay, props, a.DxfInNoText != 0,
                                       a.DxfInNoBlock != 0, a.DxfInNoDimension != 0, parts.klIndex);
        }
    }
    a.Lay.clear();
    a.DxfInProps.assign(1, std::string());
    a.DxfInNoText = a.DxfInNoBlock = a.DxfInNoDimension = 0;

    if (!ok) {
        // What a failed import did write stays in the drawing; one Undo
        // takes it back.
        ExplodeRangeUndoPush(a.energty);
        sxd.ExplodeStr.clear();
        CommandEnd();
        return PointEnd::Normal;
    }
    NewRecordsUndoRedraw(a);
    sxd.EndPointStep();
    sxd.FindSxdMaxMinXYZ();
    sxd.SxdWindowSize();
    ZoomUndoPush();
    ZoomToLimits();
    sxd.SetNewText();
    sxd.RedrawNewText();
    RedrawRequest(true);
    a.delcmnd = 1;
    return PointEnd::AtOnce;
}

PointEnd KeloActionInterpreter::DxfOutPoint(KeloActionState& a)
{
    const KeloParts& parts = Parts();
    cModSxd& sxd = NeedPart(parts.ModSxd);
    cKeloDim& dim = NeedPart(parts.KeloDim);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    InterchangeHourglass hourglass;
    // A file that cannot be made or written ends the output as its end
    // would, the failure still told: the control must not go on waiting
    // for a base point with the selection routed to a closed file.
    struct DxfOutEnded {
        KeloActionInterpreter& steps;
        cModSxd& sxd;
        KeloActionState& a;
        bool done = false;
        ~DxfOutEnded()
        {
            if (done)
                return;
            sxd.DxfOutOn = 0;
            a.blockname.clear();
            a.DwgOutOn = 0;
            try {
                steps.CommandEnd();
            } catch (...) {
            }
        }
    } ended{*this, sxd, a};
    const bool dwg = a.DwgOutOn == -1;
    std::string dwgName;
    // The DXF of a DWG output is a file of the work folder, made with its
    // unique name and written where it was made; it goes on every path.
    struct TempDxf {
        std::string path;
        ~TempDxf()
        {
            if (!path.empty())
                LibFileIO::KillFile(path);
        }
    } temp;
    if (dwg) {
        dwgName = a.blockname;
        std::string folder = dim.sWorkDir();
        temp.path = LibGen::GetTempFileName("~qn", folder);
        if (temp.path.empty())
            throw LibFileIO::FileError("DxfOut: no temporary file in " + folder);
        a.blockname = temp.path;
    }
    {
        // A file left open by a failed write is closed.
        struct DxfClosed {
            cModKelo& kelo;
            ~DxfClosed()
            {
                if (kelo.DxfIsOpen()) {
                    try {
                        kelo.CloseDxf();
                    } catch (...) {
                    }
                }
            }
        } closed{kelo};
        kelo.OpenDxf(a.blockname, a.FirstX, a.FirstY, a.FirstZ, sxd.dminx, sxd.dminy, a.FirstZ, sxd.dmaxx, sxd.dmaxy,
                     a.FirstZ);
        sxd.ShowObjects(0);
        kelo.CloseDxf();
    }
    ended.done = true;
    if (dwg) {
        if (cModLb1Calls* calls = InterchangeOutsideTools(parts))
            calls->ConvertDXFtoDWG(temp.path, dwgName, parts.klIndex);
    }
    a.blockname.clear();
    a.DwgOutOn = 0;
    CommandEnd();
    return PointEnd::Normal;
}
