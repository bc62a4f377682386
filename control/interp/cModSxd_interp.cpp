// The command interpreter's step: the lock, the start-up, the top of the
// step with the property refresh, the choice of the action, the checks and
// the bookkeeping before the dispatch, the dispatch table, the end of a
// step with an action and what follows the step.
#include "control/store/cModSxd.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/KeloActionSteps.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/cModSxd3.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

using Steps = KeloActionSteps;
using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t InterpHideCursor_m = 204; // neither ends an input nor is remembered
constexpr int16_t InterpAutoLimits_c = 50;
constexpr int16_t InterpExit_c = 35;

// One row of the dispatch: the actions first..last go to the handler.
struct InterpActionRow {
    int16_t first, last;
    Steps::Handler handler;
};

// Which handler takes an action; an action no row holds is refused.
constexpr InterpActionRow kInterpDispatch[] = {
    {1, 2, &Steps::CommonEnds},
    {204, 204, &Steps::CommonEnds},
    {208, 208, &Steps::CommonEnds},
    {522, 522, &Steps::CommonEnds},
    {112, 112, &Steps::ZoomBoxWindow},
    {3, 3, &Steps::ViewCommands},
    {17, 18, &Steps::ViewCommands},
    {26, 26, &Steps::ViewCommands},
    {31, 32, &Steps::ViewCommands},
    {50, 52, &Steps::ViewCommands},
    {84, 84, &Steps::ViewCommands},
    {201, 202, &Steps::ViewCommands},
    {205, 205, &Steps::ViewCommands},
    // The cursor keys: Up, Down, Left, Right, PgUp, PgDn, PgLeft, PgRight,
    // PgPan, PgDynamic.
    {-72, -72, &Steps::ViewCommands},
    {-80, -80, &Steps::ViewCommands},
    {-75, -75, &Steps::ViewCommands},
    {-77, -77, &Steps::ViewCommands},
    {-73, -73, &Steps::ViewCommands},
    {-81, -81, &Steps::ViewCommands},
    {-118, -115, &Steps::ViewCommands},
    {4, 4, &Steps::SelectionCommands},
    {21, 22, &Steps::SelectionCommands},
    {27, 30, &Steps::SelectionCommands},
    {74, 74, &Steps::SelectionCommands},
    {207, 207, &Steps::SelectionCommands},
    {23, 25, &Steps::EraseUndoRedo},
    {5, 12, &Steps::LineSnapCommands},
    {53, 53, &Steps::LineSnapCommands},
    {56, 56, &Steps::LineSnapCommands},
    {58, 59, &Steps::LineSnapCommands},
    {64, 64, &Steps::LineSnapCommands},
    {66, 66, &Steps::LineSnapCommands},
    {219, 219, &Steps::LineSnapCommands},
    {13, 16, &Steps::TransformCommands},
    {57, 57, &Steps::TransformCommands},
    {60, 62, &Steps::TransformCommands},
    {203, 203, &Steps::TransformCommands},
    {36, 39, &Steps::TrimEditCommands},
    {54, 55, &Steps::TrimEditCommands},
    {113, 113, &Steps::TrimEditCommands},
    {33, 35, &Steps::FileBlockCommands},
    {40, 41, &Steps::FileBlockCommands},
    {70, 70, &Steps::FileBlockCommands},
    {117, 117, &Steps::FileBlockCommands},
    {42, 49, &Steps::ShapeTextCommands},
    {63, 63, &Steps::ShapeTextCommands},
    {72, 72, &Steps::ShapeTextCommands},
    {82, 83, &Steps::ShapeTextCommands},
    {142, 142, &Steps::ShapeTextCommands},
    {218, 218, &Steps::ShapeTextCommands},
    {65, 65, &Steps::DimensionCommands},
    {67, 67, &Steps::DimensionCommands},
    {75, 75, &Steps::DimensionCommands},
    {79, 80, &Steps::DimensionCommands},
    {86, 86, &Steps::DimensionCommands},
    {501, 600, &Steps::VertexCommands}, // 522 is taken above
    {77, 78, &Steps::SelectionArming},
    {85, 85, &Steps::SelectionArming},
    {68, 68, &Steps::InterchangeCommands},
    {102, 102, &Steps::InterchangeCommands},
    {127, 127, &Steps::InterchangeCommands},
    {214, 215, &Steps::InterchangeCommands},
    {81, 81, &Steps::OutputCommands},
    {123, 126, &Steps::OutputCommands},
    {143, 143, &Steps::OutputCommands},
    {150, 151, &Steps::OutputCommands},
    {69, 69, &Steps::ProgramCommands},
    {71, 71, &Steps::ProgramCommands},
    {73, 73, &Steps::ProgramCommands},
    {110, 110, &Steps::ProgramCommands},
    {116, 116, &Steps::ProgramCommands},
    {118, 118, &Steps::ProgramCommands},
    {120, 121, &Steps::ProgramCommands},
    {145, 146, &Steps::ProgramCommands},
    {76, 76, &Steps::TextCommands},
    {91, 91, &Steps::TextCommands},
    {119, 119, &Steps::TextCommands},
    {122, 122, &Steps::TextCommands},
    {87, 90, &Steps::DrawingAids},
    {104, 107, &Steps::DrawingAids},
    {109, 109, &Steps::DrawingAids},
    {134, 138, &Steps::DrawingAids},
    {140, 141, &Steps::DrawingAids},
    {200, 200, &Steps::DrawingAids},
    {209, 210, &Steps::DrawingAids},
    {92, 92, &Steps::HelpListCommands},
    {128, 133, &Steps::HelpListCommands},
    {139, 139, &Steps::HelpListCommands},
    {144, 144, &Steps::HelpListCommands},
    {93, 101, &Steps::LabelLayerCommands},
    {103, 103, &Steps::LabelLayerCommands},
    {108, 108, &Steps::LabelLayerCommands},
    {111, 111, &Steps::LabelLayerCommands},
    {114, 115, &Steps::LabelLayerCommands},
    {206, 206, &Steps::LabelLayerCommands},
};

Steps::Handler InterpHandlerOf(int16_t action)
{
    for (const InterpActionRow& row : kInterpDispatch)
        if (action >= row.first && action <= row.last)
            return row.handler;
    return nullptr;
}

// The object-snap modes: Endpoint .. Nearest (8 to 12), 64, 66 and the
// user's snap (219).
bool InterpIsOsnapAction(int16_t action)
{
    return (action >= 8 && action <= 12) || action == 64 || action == 66 || action == 219;
}

// The phases of a step that the step goes on at.
enum class InterpPhase { Top, Choose, Keys, Typed, BeforeMouse, Checks, Bookkeeping, Dispatch, End, After };

} // namespace

void cModSxd::KeloAction(int16_t& mode, KeloActionSteps& steps)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (dim.fExitAction)
        return;
    dim.fExitAction = true;
    KeloActionState& a = ActionState;
    // Every way out frees the lock, an error of a phase too: no later step
    // could run otherwise.
    struct Release {
        cKeloDim& dim;
        KeloActionState& a;
        ~Release()
        {
            a.energty = 0;
            dim.fExitAction = false;
        }
    } release{dim, a};

    if ((mode == 1 || mode == 2) && dim.sKeloFile.empty())
        return;
    a.KeepSelect = 0;
    KeloInstance& in = NeedPart(parts_.Instance);
    cModKelo& kelo = in.Commands();
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cDirect& direct = NeedPart(parts_.Direct);

    InterpPhase at = InterpPhase::Top;
    if (mode == 2) {
        // The short step of a click: the pending command first, then the
        // keys. The key of the step before goes, also when the mouse stands
        // on a grip, so that a key is taken once.
        a.energty = 0;
        a.cs.clear();
        kelo.GetActionID(a.energty);
        at = InterpPhase::Keys;
    } else if (mode == 0) {
        KeloStartUp(steps);
    }

    for (;;) {
        switch (at) {
        case InterpPhase::Top:
            if (prop.GetPropertyChange() != 0)
                RefreshKeloProperties();
            a.energty = 0;
            if (a.CancelOn == 2) {
                steps.RunningCommandCancel();
                flcnt = 0;
                drawchange = 1;
                refreshz = 1;
            }
            if (drawchange != 0)
                steps.Redraw();
            if (a.GridRefresh == 1) {
                a.GridRefresh = 0;
                RefreshActionGrid();
            }
            if (a.menuchange != 0) {
                if (cModLb1* lb1 = parts_.ModLb1) {
                    lb1->mousehide();
                    lb1->mouseshow();
                }
                a.menuchange = 0;
            }
            if (a.delcmnd == 1) {
                steps.ClearCommandLine();
                a.delcmnd = 0;
            }
            at = InterpPhase::Choose;
            break;

        case InterpPhase::Choose: {
            a.FromBuffer = 0;
            a.cs.clear();
            if (!a.energbuf.empty()) {
                if (sxd1.BufferEnergeia(a.energbuf, a.energty, a.entolmsg, a.FromBuffer)) {
                    at = InterpPhase::BeforeMouse;
                    break;
                }
                a.energbuf.clear(); // a lone byte is no action
            }
            if (!a.MacroFile.empty()) {
                at = steps.MacroLines() == Steps::KeyNext::TypedText ? InterpPhase::Typed : InterpPhase::BeforeMouse;
                break;
            }
            if (lineon != 0 && direct.SetCoordinate) {
                a.NewX = direct.Direct_X;
                a.NewY = direct.Direct_Y;
                a.newz = direct.Direct_Z;
                direct.SetCoordinate = false;
                a.lineoff = 1;
                steps.PointStep();
                // The command's last click is spent: the next mouse phase
                // must not make one more point of it.
                a.klikx = a.kliky = -1;
                at = InterpPhase::Checks;
                break;
            }
            if (dim.MouseType != a.iMouseType) {
                a.iMouseType = dim.MouseType;
                steps.SetMouseType(a.iMouseType);
            }
            kelo.GetActionID(a.energty);
            if (a.energty > 1 && a.BoxEnergty != 0 && a.dragon == 1 && a.dragoff == 0)
                steps.InterruptBoxDrag();
            if (a.SelStay == 1 && a.energbuf.empty() && lineon == 0 && selecton == 0 && a.ZoomBoxOn == 0 &&
                a.ZoomBoxDrawn == 0) {
                selecton = 2;
                a.selectm.clear();
            }
            at = InterpPhase::Keys;
            break;
        }

        case InterpPhase::Keys:
            switch (steps.KeyInput()) {
            case Steps::KeyNext::Exit:
                return;
            case Steps::KeyNext::TypedText:
                at = InterpPhase::Typed;
                break;
            case Steps::KeyNext::MousePhase:
                at = InterpPhase::BeforeMouse;
                break;
            case Steps::KeyNext::Checks:
                at = InterpPhase::Checks;
                break;
            }
            break;

        case InterpPhase::Typed:
            steps.TypedText();
            at = InterpPhase::BeforeMouse;
            break;

        case InterpPhase::BeforeMouse:
            if (a.energty > 0 && a.energty != InterpHideCursor_m && (a.oldxm != -1 || a.oldym != -1)) {
                // A command taken while the pointer stays on the drawing (a
                // menu entry, a key, the API): the crosshair and the rubber
                // band go while the flags that drew them still hold; the
                // next polling step draws them again as the command wants.
                CrosshairReset();
            }
            if (a.energty > 0)
                cModKelo::NearCheckOLdContition(a.zoomon, selecton, a.gselect, a.energty);
            if (a.energty == 0) {
                switch (steps.MousePhase()) {
                case Steps::MouseNext::Pick:
                    steps.PickProcessing();
                    if (BreakOn == 1)
                        a.energbuf += LibMath::IntToBin2(a.oldenergty);
                    break;
                case Steps::MouseNext::Point:
                    steps.PointStep();
                    a.OsnapOn = 0;
                    a.lineoff = 0;
                    break;
                case Steps::MouseNext::Nothing:
                    break;
                }
            }
            at = InterpPhase::Checks;
            break;

        case InterpPhase::Checks:
            at = InterpPhase::Bookkeeping;
            if (a.energty == 0)
                break;
            a.Mmove = 1;
            if (a.PlotPending == 1 && a.zoomon == 2) {
                a.zoomon = 0;
                steps.RunningCommandCancel();
            }
            ReSetClick();
            if (steps.ZoomBoxChecks() == StepEnd::AfterStep)
                at = InterpPhase::After;
            break;

        case InterpPhase::Bookkeeping:
            a.OsnapCmnd = InterpIsOsnapAction(a.energty) ? 1 : 0;
            a.SelRecs = a.llnff > 0 ? static_cast<int16_t>(std::nearbyint(static_cast<double>(SelectStr.size()) /
                                                                            a.llnff))
                                    : 0;
            a.SelAll = a.SelRecs == 3 && SelectStr.compare(0, a.AllSp.size(), a.AllSp) == 0 ? 1 : 0;
            if (!dim.AutoAction && a.SelRecs != 0 && a.energty > 1 && SelectStr != a.LastSelectStr)
                steps.CollectUserHandles();
            a.LastSelectStr = SelectStr;
            if (a.energty > 0 && a.energty != InterpHideCursor_m) {
                dim.PanOn = false;
                dim.ZoomDynamicOn = false;
            }
            at = InterpPhase::Dispatch;
            break;

        case InterpPhase::Dispatch: {
            at = InterpPhase::End;
            if (a.energty == 0)
                break;
            const Steps::Handler handler = InterpHandlerOf(a.energty);
            const StepEnd end = handler ? (steps.*handler)(mode) : StepEnd::Unable;
            switch (end) {
            case StepEnd::End:
                break;
            case StepEnd::AfterStep:
                at = InterpPhase::After;
                break;
            case StepEnd::DispatchAgain:
                at = InterpPhase::Checks;
                break;
            case StepEnd::Unable:
                sxd1.UnableComMsg(a.delcmnd);
                break;
            }
            break;
        }

        case InterpPhase::End:
            if (a.energty != 0)
                kelo.NearCheckEnergTy(a.energty, a.oldenergty, a.nogood, a.delcmnd, eraseon, selecton, selectoff,
                                      lineon, extendon, a.energbuf);
            if (a.energty != 0 && drawchange != 0) {
                if (a.nowin == 1)
                    steps.ResetCrosshair();
                steps.Redraw();
            }
            at = InterpPhase::After;
            break;

        case InterpPhase::After:
            if (a.AfterStart == -1) {
                // The first step after the start-up: the limits of the
                // drawing are computed within the same call.
                HandBackKeloProperties();
                a.AfterStart = 0;
                a.energbuf += LibMath::IntToBin2(InterpAutoLimits_c);
                at = InterpPhase::Top;
                break;
            }
            if (a.energty != 0)
                HandBackKeloProperties();
            if (!a.endsxd.empty() && a.cs == a.endsxd) {
                // F10: only the engine's end stays queued, and it runs now.
                a.energbuf = LibMath::IntToBin2(InterpExit_c);
                at = InterpPhase::Choose;
                break;
            }
            return;
        }
    }
}

void cModSxd::KeloStartUp(KeloActionSteps& steps)
{
    KeloActionState& a = ActionState;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    a.iMouseType = dim.MouseType;
    if (cXmem* xmem = parts_.Xmem)
        xmem->HasXmem(yesxms);
    a.MustReadPen = 1;
    RefreshKeloProperties();
    a.MustSave = 0;
    dim.IsChanged = false;
    steps.GetStartSxd();
    a.nowfile.clear();
    a.oldnowfile = a.nowfile;
    // The drawing the control names: its full name, as the control holds it.
    const std::string requested = parts_.KeloNav ? parts_.KeloNav->filename() : std::string();
    sxd1.SwapSxdDrawFiles(a.nowfile, requested);
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->mousehide();
    sxd1.CheckNowFile(a.oldnowfile, a.nowfile, a.MustSave, a.MustReadPen);
    steps.LoadCommandTable();
    ZoomStack.assign(ZoomStackMax + 1, {});
    ZoomStackIdx = 1;
    LVSel = 0;
    a.OldComH.clear();
    a.WalkMark = 32001;
    a.PlotOn = 0;
    VertRec = 8;
    a.cmndlinew = 40;
    a.cmndlx0 = 1;
    a.mclk = 0;
    PlaneOn = 0;
    steps.CancelRoutine();
    a.CmdArmed = 0;
    a.GridRefresh = 0;
    redoon = 0;
    inwinsel = 0;
    OrthoOn = 0;
    a.klikevent = 0;
    a.eventmouse = 0;
    a.OwnVertSel = 0;
    a.cs.clear();
    a.dragon = 0;
    a.dragoff = 0;
    a.energty = 0;
    refreshz = 1;
    a.oldx1m = a.oldy1m = a.oldx2m = a.oldy2m = -1;
    a.drgx1m = a.drgy1m = a.drgx2m = a.drgy2m = -1;
    a.oldxm = a.oldym = -1;
    a.Exec3DOn = 0;
    a.delcmnd = 0;
    a.MacroFile.clear();
    // The playback ends here: a macro the reader still held open would
    // otherwise go on from where it stopped when it is played again.
    if (cModSxd3* reader = parts_.ModSxd3)
        reader->CloseMacroFile();
    a.NoCross = 0;
    a.menuchange = 1;
    a.Scrollchange = 1;
    drawchange = 1;
    a.stauroson = 1;
    a.oldstauros = 0;
    a.selectm.clear();
    a.klikx = a.kliky = -1;
    ReSetClick();
    clipon = 0;
    a.ena1 = 1;
    a.staurstep = 1;
    SelectAdd = 1;
    a.energbuf.clear();
    a.endsxd = std::string("\0\x44", 2); // F10
    NoTextOn = 0;
    OffsetD = a.kWallWidth;
    a.LastTimer = rt::Timer();
    a.AfterStart = -1;
}

void cModSxd::RefreshKeloProperties()
{
    KeloActionState& a = ActionState;
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    cModSxd2& sxd2 = NeedPart(parts_.ModSxd2);
    if (prop.fStyleChanged != 0) {
        RefreshStyle();
        prop.fStyleChanged = 0;
    }
    prop.ReadKeloProperties(Stclr, SelClr, BakRnd, a.GrClr, a.viewcl, a.GridClr, a.GrPax, a.GrStyle, a.GrSthZ1,
                            a.GrSthZ2, SnapOn, a.GridMdx, a.GridMdy, GridOn, a.GridDX, a.GridDY, a.Hdist, a.Htheta,
                            a.Hin, a.Hbrd, a.HMask, a.DSclEqu, a.DivGrStyle, horind, selectw, a.ZoomUndoOn,
                            FastTextOn, a.ArcPoints, a.Arrdst, a.CpWall, a.kWallWidth, a.GrTxtSt, a.GrtxtScl,
                            LtypeScl, a.GrPtype, a.SlPointW, a.SelStay, a.IconExpain);
    NeedPart(parts_.ModSxd1).SetDimensionProperties();
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->SetPrintProperties();
    sxd2.SetLtypeScale(LtypeScl, a.SlPointW);
    if (a.MustReadPen == 1) {
        // The pen of new items is reset only after a start-up or a drawing
        // load, never by a plain property change.
        DrawPax = a.GrPax;
        DrawStyle = a.GrStyle;
        sxd2.SetCurLCW(LayerNo, a.GrClr, a.GrPax);
        PlaneOn = 0;
        a.MustReadPen = 0;
    }
    sxd2.MathChipInit(a.Mchip);
}

void cModSxd::HandBackKeloProperties()
{
    KeloActionState& a = ActionState;
    NeedPart(parts_.KeloProp)
        .WriteKeloProperties(SnapOn, a.GridMdx, a.GridMdy, GridOn, a.GridDX, a.GridDY, a.Hdist, a.Htheta, a.Hin,
                             a.Hbrd, a.HMask, a.DSclEqu, a.Arrdst, a.CpWall, a.kWallWidth);
}

void cModSxd::RefreshActionGrid()
{
    KeloActionState& a = ActionState;
    if (GridOn == 0)
        return;
    // The shown window, not the zoom window: a zoom to a flat window (the
    // limits of a drawing with nothing visible) leaves the view as it was
    // but the zoom window flat, and a grid over that would vanish.
    float x1 = Minx, y1 = Miny, x2 = Maxx, y2 = Maxy;
    float stepX = a.GridDX, stepY = a.GridDY;
    int16_t colour = a.GridClr;
    NeedPart(parts_.ModSxd2).ShowSxdGriD(stepX, stepY, colour, x1, y1, x2, y2);
}
