// The cancel of a running command after its first part: pan and dynamic
// zoom off, a pending one-point break, every per-command flag and string
// reset, the end of a transformation and the finish of a polyline being
// drawn; the reset routines of the groups of state, the string and vertex
// cancels, and the multiple-copy cancel the API layer asks for.
#include "control/interp/KeloActionInterpreter.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

// The commands that keep their text or file name across a cancel:
// Change_Text, Calc_Text, From_Text and PCX_In.
bool CancelKeepsSelText(int16_t energty) { return energty == 91 || energty == 76 || energty == 122 || energty == 127; }

// A pan or dynamic zoom (Zoom_Pan_c 209, Zoom_Dynamic_c 210, the view keys
// PgPan_c -117 and PgDynamic_c -118) is not the reason of the cancel: the
// running command's input stays.
bool CancelByViewChange(int16_t oldenergty, int16_t energty)
{
    return oldenergty == 209 || oldenergty == 210 || oldenergty == -117 || oldenergty == -118 || energty == 209 ||
           energty == 210;
}

// The undo kind of a range of created records.
constexpr int16_t CancelCreatedRange_c = 18;

} // namespace

void KeloActionInterpreter::RunningCommandCancel()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    KeloActionState& a = sxd.ActionState;
    // Its first part ends with pan and dynamic zoom off.
    sxd.RunningCommandCancelStart();
    if (cModLb1* lb1 = Parts().ModLb1)
        lb1->mouserange();

    a.BreakAtPoint = 0;
    if (sxd.BreakOn == 1 && sxd.firstsec == 1) {
        // Break had its first point only: the item breaks at that point.
        a.BreakAtPoint = 1;
        sxd.ExtBoxX1 = sxd.ExtBoxX2 = a.FirstX;
        sxd.ExtBoxY1 = sxd.ExtBoxY2 = a.FirstY;
        BreakPass();
    }
    a.PrintZoomOn = 0;
    dim.CancelSelectPoints();

    a.StayOn = a.SelectV = sxd.MakeVertOn = a.PlotOn = a.RedrawJobOn = sxd.SelectAll = sxd.InfoOn = a.GridBoxAns = 0;
    sxd.RefrTxtArc[0] = a.DwgInOn = sxd.ChangeOn = sxd.DxfOutOn = a.CentRadOn = a.TextChangeOn = a.WallKind =
        a.DimOn = 0;
    dim.KindSelected = 0;
    sxd.ChPstyle = a.FontChangeOn = sxd.InfoOn = a.OffsetCnt = a.AngleOn = a.PlotPending = a.ExplodeBlockOn =
        a.BlLib = 0;
    a.TriangleOn = 0;
    sxd1.SetBlockLib(a.BlLib);
    sxd.ChangeW = 0;

    if (!CancelKeepsSelText(a.energty))
        sxd.SelText.clear();
    const bool keepInput = CancelByViewChange(a.oldenergty, a.energty);
    if (!keepInput) {
        cModSxd1::CancelDiafora1(sxd.DivideOn, sxd.DivideCount, sxd.MeasureOn, sxd.MeasureD, a.TojoOn, sxd.BlockOn,
                                 a.blockname, a.Text, a.TextScaleX, a.TextScaleY, a.zoomon, sxd.selecton,
                                 sxd.selectoff, sxd.OffsetOn, a.EllpseArea, sxd.intersecon, sxd.intersecoff,
                                 a.OsnapOn, sxd.OnlyPointOn);
        a.ArcCenter = 0;
    }
    a.BoxEnergty = 0;
    cModSxd1::CancelDiafora2(sxd.BreakOn, sxd.BreakOff, a.CancelOn, a.pointOn, a.textOn, a.newPolyL, sxd.extendon,
                             sxd.extendoff, sxd.extstr, sxd.oldxyz, a.delcmnd, sxd.OnlyCircleOn, a.ArcOn,
                             sxd.transtart, sxd.refrxyz, a.klikx, a.kliky, a.energbuf);
    if (!keepInput)
        cModSxd1::CancelLine(sxd.lineon, a.lineoff, sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt);
    if (!a.CopySelStr.empty() && sxd.SelectStr.empty()) {
        // A multiple copy lost its selection: a redraw without the grid.
        sxd.drawchange = 2;
        sxd.flcnt = 0;
        sxd.refreshz = 1;
    }
    if (!a.ArrayStr.empty()) {
        // An Array ended before its last copy: the copies it placed are
        // one undo step, as those of a finished one, or the next Undo
        // would take back what was drawn before them and leave them.
        a.ukind = CancelCreatedRange_c;
        sxd1.PutUndoString(a.ukind, a.ArrayStr, sxd.ContRedo);
    }
    cModSxd1::CancelMulti(sxd.MultiOn, a.CopySelStr, a.ArrayStr, a.MultiCx, a.MultiCy, a.MultiMx, a.MultiMy,
                          a.MultiBx, a.MultiBy, a.MultiDx, a.MultiDy);
    EndOfTransformation();
}

void KeloActionInterpreter::EndOfTransformation()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    cModSxd1::CancelTransformation(sxd.moveon, sxd.scaleon, sxd.rotateon, sxd.TranformOn, sxd.mirroron, a.scaleequ,
                                   a.transdone, sxd.ExplodeOn[0], sxd.PeditOn, sxd.RangeSel, sxd.UndofsStr,
                                   sxd.StretchOn, sxd.TransArr);
    NeedPart(Parts().ModSxd2).EraseMemLines();
    PolylineFinish();
}

// The redraw runs the end of a transformation when a walk finished one.
void KeloActionInterpreter::TransformPreviewCancel() { EndOfTransformation(); }

void KeloActionInterpreter::PolylineFinish()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModSxd1& sxd1 = NeedPart(Parts().ModSxd1);
    KeloActionState& a = sxd.ActionState;
    if (a.polyLnOn == 1) {
        // The temporary line records go and the write position goes back to
        // where the polyline started; its segments become one record.
        sxd1.SetNewPolyline(sxd.aasxdar, a.BAKaasxdar, sxd.objpoi, a.BAKobjpoi, sxd.kMaxBytes, sxd.sxdarr);
        if (!a.polyStr.empty()) {
            a.ukind = 3;
            sxd1.NewDrawPolyLine(a.ukind, a.polyStr, a.sProperties);
            a.polyStr.clear();
        }
        a.polyLnOn = 0;
    }
    a.PolylineGoesOn = 0; // a polyline that goes on is opened again by its Polyline
    a.newPolyL = 0;
    if (a.BreakAtPoint == 1) {
        a.BreakAtPoint = 0;
        StringCancel();
    }
}

void KeloActionInterpreter::BreakPass()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    sxd.BreakOff = 1;
    sxd.ShowObjects(0);
    sxd.BreakOn = 0;
}

void KeloActionInterpreter::StringCancel()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    NeedPart(Parts().Instance)
        .Commands()
        .CancelStringS(sxd.SelectStr, a.SelRecs, sxd.drawchange, sxd.flcnt, sxd.refreshz, sxd.VertexSel, a.LVSel,
                       sxd.VertRec, sxd.BakRnd, a.SelectV, a.sProperties);
}

void KeloActionInterpreter::VertexCancel()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    NeedPart(Parts().ModSxd1).CancelVertexSel(sxd.VertexSel, sxd.VertRec, sxd.BakRnd, a.SelectV, a.sProperties);
}

void KeloActionInterpreter::CancelMultiOn()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // Only MultiOn is the copy's own: the rest goes to scratch values.
    std::string copySel, array;
    float cx = 0, cy = 0, mx = 0, my = 0, bx = 0, by = 0, dx = 0, dy = 0;
    cModSxd1::CancelMulti(sxd.MultiOn, copySel, array, cx, cy, mx, my, bx, by, dx, dy);
}

// ---- Reset routines ------------------------------------------------------------------------

void cModSxd1::CancelDiafora1(int16_t& DivideOn, int16_t& DivideCount, int16_t& MeasureOn, float& MeasureD,
                              int16_t& TojoOn, int16_t& BlockOn, std::string& blockname, std::string& Text,
                              float& TextScaleX, float& TextScaleY, int16_t& zoomon, int16_t& selecton,
                              int16_t& selectoff, int16_t& OffsetOn, float& EllpseArea, int16_t& intersecon,
                              int16_t& intersecoff, int16_t& OsnapOn, int16_t& OnlyPointOn)
{
    DivideOn = DivideCount = MeasureOn = TojoOn = zoomon = selecton = selectoff = OffsetOn = 0;
    MeasureD = EllpseArea = TextScaleX = TextScaleY = 0;
    blockname.clear();
    Text.clear();
    BlockOn = intersecon = intersecoff = OsnapOn = OnlyPointOn = 0;
}

void cModSxd1::CancelDiafora2(int16_t& BreakOn, int16_t& BreakOff, int16_t& CancelOn, int16_t& pointOn,
                              int16_t& textOn, int16_t& newPolyL, int16_t& extendon, int16_t& extendoff,
                              std::string& extstr, std::string& oldxyz, int16_t& delcmnd, int16_t& OnlyCircleOn,
                              int16_t& ArcOn, int16_t& transtart, int16_t& refrxyz, int32_t& klikx, int32_t& kliky,
                              std::string& energbuf)
{
    BreakOn = BreakOff = CancelOn = pointOn = textOn = newPolyL = extendon = extendoff = 0;
    extstr.clear();
    oldxyz.clear();
    delcmnd = 1;
    OnlyCircleOn = ArcOn = transtart = refrxyz = 0;
    klikx = kliky = -1;
    energbuf.clear();
}

void cModSxd1::CancelLine(int16_t& lineon, int16_t& lineoff, int16_t& firstsec, int16_t& points3On, int16_t& pointOn,
                          int16_t& ArcOn, int16_t& LineCnt)
{
    lineon = lineoff = firstsec = points3On = pointOn = ArcOn = LineCnt = 0;
}

void cModSxd1::CancelMulti(int16_t& MultiOn, std::string& CopySelStr, std::string& ArrayStr, float& MultiCx,
                           float& MultiCy, float& MultiMx, float& MultiMy, float& MultiBx, float& MultiBy,
                           float& MultiDx, float& MultiDy)
{
    MultiOn = 0;
    CopySelStr.clear();
    ArrayStr.clear();
    MultiCx = MultiCy = MultiMx = MultiMy = MultiBx = MultiBy = MultiDx = MultiDy = 0;
}

void cModSxd1::ResetTransArr(LibMath::Matrix& TransArr)
{
    TransArr = LibMath::Matrix(3, 4);
    LibMath::MatIdentity(TransArr);
}

void cModSxd1::CancelTransformation(int16_t& moveon, int16_t& scaleon, int16_t& rotateon, int16_t& TranformOn,
                                    int16_t& mirroron, int16_t& scaleequ, int16_t& transdone, int16_t& ExplodeOn,
                                    int16_t& PeditOn, int16_t& RangeSel, std::string& UndofsStr, int16_t& StretchOn,
                                    LibMath::Matrix& TransArr)
{
    ResetTransArr(TransArr);
    moveon = scaleon = rotateon = scaleequ = transdone = mirroron = ExplodeOn = PeditOn = 0;
    UndofsStr.clear();
    StretchOn = RangeSel = TranformOn = 0;
}

void cModSxd1::CancelSomeTranforms(int16_t& transdone, int16_t& rotateon, int16_t& TranformOn, int16_t& mirroron,
                                   float& ScaleX, float& ScaleY, int16_t& moveon, int16_t& transtart,
                                   int16_t& scaleequ, int16_t& scaleon, float& RotX, float& RotY, float& theta,
                                   float& mirX1, float& mirY1, float& mirX2, float& mirY2, LibMath::Matrix& TransArr)
{
    ResetTransArr(TransArr);
    transdone = rotateon = TranformOn = mirroron = moveon = transtart = scaleequ = scaleon = 0;
    ScaleX = ScaleY = RotX = RotY = theta = mirX1 = mirY1 = mirX2 = mirY2 = 0;
}

void cModSxd1::CancelVertexSel(std::string& VertexSel, int16_t& VertRec, int16_t& atr, int16_t& SelectV,
                               const std::vector<std::string>& /*sProperties*/)
{
    SelectV = 0;
    if (VertexSel.empty())
        return;
    if (VertRec > 0) {
        // The marks drawn once more, in the colour given (the background).
        NeedPart(parts_.Instance).Commands().ShowVertices(VertexSel, VertRec, atr, 0);
    }
    VertexSel.clear();
}

void cModSxd1::CancelSelectStr(std::string& SelectStr, int16_t& drawchange, int16_t& flcnt, int16_t& refreshz)
{
    if (SelectStr.empty())
        return;
    SelectStr.clear();
    NeedPart(parts_.ModSxd).ActionState.CmdArmed = 0;
    drawchange = 3;
    flcnt = 0;
    refreshz = 0;
    NeedPart(parts_.KeloDim).LastSelectHandle = 0;
}

void cModKelo::CancelStringS(std::string& SelectStr, int16_t& SelRecs, int16_t& drawchange, int16_t& flcnt,
                             int16_t& refreshz, std::string& VertexSel, std::string& LVSel, int16_t& VertRec,
                             int16_t& BakRnd, int16_t& SelectV, const std::vector<std::string>& sProperties)
{
    if (!VertexSel.empty())
        LVSel = VertexSel;
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    sxd1.CancelVertexSel(VertexSel, VertRec, BakRnd, SelectV, sProperties);
    sxd1.CancelSelectStr(SelectStr, drawchange, flcnt, refreshz);
    SelRecs = 0;
}

void cModKelo::NearCheckVertSel(std::string& VertexSel, std::string& LVSel, int16_t& VertRec, int16_t& BakRnd,
                                int16_t& SelectV, int16_t& lineon, int16_t& lineoff, int16_t& firstsec,
                                int16_t& points3On, int16_t& pointOn, int16_t& ArcOn, int16_t& LineCnt,
                                const std::vector<std::string>& sProperties)
{
    if (!VertexSel.empty())
        LVSel = VertexSel;
    NeedPart(parts_.ModSxd1).CancelVertexSel(VertexSel, VertRec, BakRnd, SelectV, sProperties);
    cModSxd1::CancelLine(lineon, lineoff, firstsec, points3On, pointOn, ArcOn, LineCnt);
}
