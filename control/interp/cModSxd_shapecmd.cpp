// The commands that start drawing shapes and texts: Ellipse (42), Circle3p
// (72), Arc (43), ArcStartEndCenter (218), Polygon (48), Box (49),
// Triangle (142), Text (44), Font_Block (45); the pen command Set (63); the
// text-display switches FastText_On/Off (46, 47) and NoText_On/Off (82,
// 83), each its own handler of one table. They only set the switches; the
// point steps build the geometry.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/cModSxd3.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;
using ShapeCmdHandler = StepEnd (KeloActionInterpreter::*)(KeloActionState& a);

// One table row, as in the selection commands: both ends of the number range belong to it, so 46
// and 47 need a single row.
struct ShapeCmdRow {
    int16_t first, last;
    ShapeCmdHandler handler;
};

constexpr int16_t ShapeCmdCircle3p_c = 72;
constexpr int16_t ShapeCmdArcSEC_c = 218;
constexpr int16_t ShapeCmdFastTextOn_c = 46;
constexpr int16_t ShapeCmdFastTextOff_c = 47;
constexpr int16_t ShapeCmdNoTextOn_c = 82;
constexpr int16_t ShapeCmdThaw_c = 93;
constexpr int16_t ShapeCmdNotFoundMsg = 8;
// KindSelected of a line.
constexpr int16_t ShapeCmdLineKind = 2;

} // namespace

StepEnd KeloActionInterpreter::ShapeTextCommands(int16_t& /*mode*/)
{
    static const ShapeCmdRow kRows[] = {
        {42, 42, &KeloActionInterpreter::EllipseCommand},
        {72, 72, &KeloActionInterpreter::EllipseCommand},
        {43, 43, &KeloActionInterpreter::ArcCommand},
        {218, 218, &KeloActionInterpreter::ArcCommand},
        {48, 48, &KeloActionInterpreter::PolygonCommand},
        {49, 49, &KeloActionInterpreter::BoxCommand},
        {142, 142, &KeloActionInterpreter::TriangleCommand},
        {44, 44, &KeloActionInterpreter::TextCommand},
        {45, 45, &KeloActionInterpreter::FontBlockCommand},
        {63, 63, &KeloActionInterpreter::SetCommand},
        {46, 47, &KeloActionInterpreter::TextDisplayCommand},
        {82, 83, &KeloActionInterpreter::TextDisplayCommand},
    };
    KeloActionState& a = NeedPart(Parts().ModSxd).ActionState;
    for (const ShapeCmdRow& row : kRows)
        if (a.energty >= row.first && a.energty <= row.last)
            return (this->*row.handler)(a);
    return StepEnd::Unable;
}

// Used by the commands that open a dialog or tool next. A redraw left pending by the cancel is
// done at once, so the box does not open over an outdated view.
void KeloActionInterpreter::TextCommandStart(KeloActionState& /*a*/)
{
    CancelRoutine();
    // A grid the redraw asks for (GridRefresh) is drawn at the top of the
    // next step.
    if (NeedPart(Parts().ModSxd).drawchange != 0)
        Redraw();
}

StepEnd KeloActionInterpreter::EllipseCommand(KeloActionState& a)
{
    CancelRoutine();
    StartLineInput(a);
    a.ArcOn = 1;
    a.CentRadOn = 0;
    // With points3On at 1, PointStep only stores the second point in Secndx and Secndy, and the
    // third goes to ThirdPoint. Without it, the second point of the line input goes straight to
    // EllipsePoint.
    if (a.energty == ShapeCmdCircle3p_c)
        a.points3On = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::ArcCommand(KeloActionState& a)
{
    // CancelRoutine is left out on this path, because it would end the polyline that the arc is to
    // join.
    if (a.polyLnOn == 1) {
        // The arc becomes the next segment of the polyline being built.
        a.delcmnd = 1;
    } else {
        CancelRoutine();
        StartPolyline(a);
        a.newPolyL = 1;
    }
    a.ArcCenter = a.energty == ShapeCmdArcSEC_c ? 1 : 0;
    a.ArcOn = 1;
    // PointStep sets points3On back to 0 before it calls ThirdPoint, so the switch has to be set
    // for each arc command.
    a.points3On = 1;
    a.TojoOn = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::PolygonCommand(KeloActionState& a)
{
    TextCommandStart(a);
    int16_t boxans = 0, count = 0;
    NeedPart(Parts().Instance).Commands().VerticesDialogBox(a.viewcl, boxans, count);
    // Line input starts only after answer 1, so a refused dialog leaves no input switches to take
    // back.
    if (boxans == 1) {
        a.nber = count;
        StartLineInput(a);
        a.ArcOn = 2;
    } else {
        a.delcmnd = 1;
    }
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::BoxCommand(KeloActionState& a)
{
    CancelRoutine();
    StartLineInput(a);
    // Values 2 and 3 both lead the second point to PolygonPoint, which has to tell box from
    // polygon by ArcOn.
    a.ArcOn = 3;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::TriangleCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // Exactly one record must be selected and it must be a line, since its two end points supply
    // the first side.
    if (NeedPart(Parts().KeloDim).KindSelected != ShapeCmdLineKind || a.SelRecs != 1)
        return StepEnd::Unable;
    // Both other sides start as long as the chosen line.
    cGeomLib().Distance(sxd.TmpX1, sxd.TmpY1, sxd.TmpX2, sxd.TmpY2, a.TriA1);
    // A line from 0,0 to 3,4 offers 5 and 5 in the dialog, which may change both.
    a.TriA2 = a.TriA1;
    int16_t boxans = 0;
    NeedPart(Parts().Instance).Commands().GridDialogBox(1, a.viewcl, boxans, a.TriA1, a.TriA2);
    // The product is zero as soon as one side is: 5 and 0 end the command just as a refused dialog
    // does.
    if (boxans != 1 || a.TriA1 * a.TriA2 == 0) {
        CommandEnd();
        return StepEnd::End;
    }
    // This flag makes FirstPointDispatch hand the next point to TrianglePoint, unless a job
    // earlier in its table is set.
    a.TriangleOn = 1;
    sxd.StartPointInput();
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::TextCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    cModKelo& kelo = NeedPart(Parts().Instance).Commands();
    TextCommandStart(a);
    int16_t boxans = 0;
    // The text is asked for first, then its file is checked, and only then does the command wait
    // for a point. Every way out before that goes through CommandEnd.
    kelo.GiveTheText(a.viewcl, boxans, a.Text);
    a.TextStyle = a.GrTxtSt;
    a.TextScaleX = a.TextScaleY = a.GrtxtScl;
    // Answer 2 also means that a text was given; it is turned into 1 so the test below accepts it.
    if (boxans == 2) {
        // The outside text tool covered the view: drawn again now.
        boxans = 1;
        sxd.drawchange = 1;
        Redraw();
    }
    if (a.Text.empty() || boxans != 1) {
        CommandEnd();
        return StepEnd::End;
    }
    // The text ends in a carriage return without getting a second one: AB becomes AB plus the
    // return, and a text that already has it stays as it is. back() needs the non-empty text
    // ensured by the test above.
    if (a.Text.back() != '\r')
        a.Text += '\r';
    std::string asciifl, fontName;
    int16_t style = a.TextStyle, italic = 0, underline = 0, strikeOut = 0, bold = 0;
    int32_t charSet = 0, start = 0;
    // Only the file name is used from this call. The style is passed as a local copy, so
    // a.TextStyle keeps its value.
    kelo.GiveMeTextAsciiFile(a.Text, asciifl, style, fontName, italic, underline, strikeOut, bold, charSet, start);
    // The text is read from the drawing's folder when it is drawn: a name
    // found there exists too.
    if (!asciifl.empty() && !LibFileIO::FileExists(asciifl) &&
        cModSxd2::DataFolderFile(NeedPart(Parts().KeloDim).sDataDir(), asciifl).empty()) {
        std::string message;
        PrgRest::GetMessageText(ShapeCmdNotFoundMsg, message, Parts());
        sxd.sxdmsg(asciifl + message, 1);
        CommandEnd();
        a.Text.clear();
        return StepEnd::End;
    }
    // The text waits in a.Text until a point arrives; textOn then leads it to TextPoint, the last
    // row of the first-point table.
    sxd.StartPointInput();
    a.textOn = 1;
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::FontBlockCommand(KeloActionState& a)
{
    TextCommandStart(a);
    // This handler does not set delcmnd itself, but hands it to MakeSxdFontFile.
    NeedPart(Parts().ModSxd3).MakeSxdFontFile(a.viewcl, a.delcmnd, a.sProperties);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::SetCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    TextCommandStart(a);
    a.delcmnd = 1;
    int16_t boxans = 0;
    NeedPart(Parts().Instance)
        .Commands()
        .LayerColorDialogBox(a.viewcl, boxans, a.GrClr, a.GrPax, a.GrStyle, a.GrPtype, sxd.LayerNo, sxd.MaxLayer,
                             a.GrSthZ1, a.GrSthZ2, a.GrTxtSt, a.GrtxtScl);
    // Comes before SetCurLCW, so that the pen never gets the background colour, in which its lines
    // would not show.
    cModKelo::CheckGrClr(sxd.BakRnd, a.GrClr);
    sxd.DrawPax = a.GrPax;
    const auto layer = static_cast<size_t>(sxd.LayerNo);
    // The layer number is checked at both ends before it is used as an index: a negative one would
    // turn into a huge size_t.
    if (sxd.LayerNo >= 0 && layer < sxd.LayerOff.size() && sxd.LayerOff[layer] == 1)
        QueueFollowUp(a, ShapeCmdThaw_c); // a frozen layer is thawed to draw on it
    sxd.DrawStyle = a.GrStyle;
    NeedPart(Parts().ModSxd2).SetCurLCW(sxd.LayerNo, a.GrClr, a.GrPax);
    return StepEnd::End;
}

StepEnd KeloActionInterpreter::TextDisplayCommand(KeloActionState& a)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    // Each pair has its own switch and leaves the other alone. The table lets only 46, 47, 82 and
    // 83 in, so the else branch means 82 or 83.
    if (a.energty == ShapeCmdFastTextOn_c || a.energty == ShapeCmdFastTextOff_c)
        sxd.FastTextOn = a.energty == ShapeCmdFastTextOn_c ? 1 : 0;
    else
        sxd.NoTextOn = a.energty == ShapeCmdNoTextOn_c ? 1 : 0;
    a.delcmnd = 1;
    // Value 1 makes Redraw clear the surface first, so texts drawn in the former way do not stay
    // visible.
    sxd.drawchange = 1;
    return StepEnd::End;
}

// Moves a pen colour equal to the background on to the next number and leaves any other colour as
// it is. On background 0, colour 0 becomes 1.
void cModKelo::CheckGrClr(int16_t BakRnd, int16_t& GrClr)
{
    if (GrClr != BakRnd)
        return;
    GrClr = static_cast<int16_t>(GrClr + 1);
    // Colours run from 0 to 15: on background 15, colour 15 becomes 16 and wraps to 0.
    if (GrClr == 16)
        GrClr = 0;
}
