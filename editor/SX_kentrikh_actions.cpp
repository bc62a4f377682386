// The side panel's click actions: what a click on the drawing does while
// an action is armed (a symbol, a text, a user symbol, the line cut), what
// the right button does, how each action ends; the side panel's buttons
// that arm them or act on the selection, and the door from two picked points.
#include "editor/CutGeometry.h"
#include "editor/DoorGeometry.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/Snapshots.h"
#include "editor/WindowBusy.h"
#include "control/common/cAutoOSnap.h"
#include "control/shell/cKelo.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"

#include <QFile>
#include <QFont>

namespace ruzadu {

namespace {

constexpr int16_t ActionsNothing = -1;
constexpr int32_t ActionsCustomPointer = 99, ActionsCrossPointer = 2;

// A line's two end points (x, y, z each), or its extents when the control
// gives no line: across at its top, or down a vertical one.
bool ActionsLineEnds(KeloCalls::Target& k, int32_t handle, const float ext[6], CutGeometry::Point& a,
                     CutGeometry::Point& b)
{
    int32_t type = 0;
    std::vector<float> data;
    if (KeloCalls::GetProperties(k, handle, type, data) && type == Line_i && data.size() >= 6) {
        a = {data[0], data[1], data[2]};
        b = {data[3], data[4], data[5]};
        return true;
    }
    if (ext[3] - ext[0] != 0) {
        a = {ext[0], ext[4], ext[5]};
        b = {ext[3], ext[4], ext[5]};
    } else {
        a = {ext[3], ext[4], ext[5]};
        b = {ext[3], ext[1], ext[5]};
    }
    return false;
}

} // namespace

void SX_kentrikh::ShowKeyChosen(forms::CommandButton* key, int& bevelOuter, bool chosen)
{
    bevelOuter = chosen ? 2 : 0;
    // The platform's style washes a button's own colour out to near white,
    // so the chosen key gets its colour and raised edge from a style sheet;
    // a key not chosen keeps the style's look. A style sheet set or taken
    // away gives the key the application's font instead of the one it had
    // (a side key's small letters, a symbol key's glyphs): that one is put
    // back.
    const QFont font = key->font();
    key->setStyleSheet(chosen ? QStringLiteral("QPushButton { background-color: rgb(255, 224, 192);"
                                               " border: 2px outset rgb(255, 224, 192); }")
                              : QString());
    key->setFont(font);
}

void SX_kentrikh::SetSelectCursor(const QString& file)
{
    KeloCalls::Target& k = *Kelo;
    KeloCalls::SetKeloProperty(k, SelectCursorFile_p, win32::FindNoCase(win32::AppPath(), file));
    KeloCalls::SetKeloProperty(k, SelectCursorMousePointer_p, ActionsCustomPointer);
}

void SX_kentrikh::EndClickAction()
{
    RuzaduState& s = State();
    if (s.ClickAction == 1) {
        SetSelectCursor(QStringLiteral("box11.cur"));
        if (s.SymbolKeyIndex >= 0 && s.SymbolKeyIndex <= 64)
            ShowKeyChosen(SSPanel1[s.SymbolKeyIndex], SSPanel1BevelOuter[size_t(s.SymbolKeyIndex)], false);
        Option1[2]->SetValue(0);
    }
    s.ClickAction = ActionsNothing;
}

void SX_kentrikh::ResetSideKeys()
{
    SetSelectCursor(QStringLiteral("box11.cur"));
    for (int n = 0; n <= 7; ++n) ShowKeyChosen(SSPanel2[n], SSPanel2BevelOuter[size_t(n)], false);
    State().ClickAction = ActionsNothing;
}

void SX_kentrikh::RestoreSelectCursor()
{
    // The normal window pointer comes back with the handler's busy guard.
    SetSelectCursor(QStringLiteral("box11.cur"));
}

bool SX_kentrikh::RunClickAction()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    switch (s.ClickAction) {
    case 1: {
        KeloCalls::CurrentXY(k, ClickX, ClickY);
        KeloCalls::ItemPen pen;
        pen.colour = Option1[13]->Value() ? int16_t(0) : s.CurrentPenColor;
        KeloCalls::Add_Text(k, s.SymbolGlyph, ClickX, ClickY, float(Spin1[5]->Value()), 4, 0, pen);
        if (!Option1[2]->Value()) EndClickAction();
        break;
    }
    case 12: {
        KeloCalls::CurrentXY(k, ClickX, ClickY);
        const bool black = Option1[12]->Value() != 0;
        if (black) KeloCalls::SetKeloProperty(k, ColorPenIndex_p, 0);
        KeloCalls::ItemPen pen;
        pen.colour = black ? int16_t(0) : s.TextColorIndex;
        KeloCalls::Add_Text(k, Text1[0]->Text(), ClickX, ClickY, s.TextHeight, s.TextFontChoice,
                            float(Spin2[9]->Value()), pen);
        KeloCalls::SetKeloProperty(k, SelectCursorMousePointer_p, ActionsCustomPointer);
        // After a text the control's pen colour is the text colour.
        KeloCalls::SetKeloProperty(k, ColorPenIndex_p, s.TextColorIndex);
        s.ClickAction = ActionsNothing;
        break;
    }
    case 14:
        if (List1->ListIndex() < 0) break;
        KeloCalls::CurrentXY(k, ClickX, ClickY);
        KeloCalls::Add_Block(k, BlockStamp, ClickX, ClickY, 1, 0);
        SetSelectCursor(QStringLiteral("box11.cur"));
        s.ClickAction = ActionsNothing;
        break;
    case 15: return CutLineClick();
    case 17:
        KeloCalls::CurrentXY(k, ClickX, ClickY);
        KeloCalls::Add_Block(k, BlockStamp, ClickX, ClickY, 1, 0);
        if (!Option1[2]->Value()) ResetSideKeys();
        break;
    default: break;
    }
    return true;
}

void SX_kentrikh::RightButtonAction()
{
    RuzaduState& s = State();
    const int16_t action = s.ClickAction;
    if (action == 1) EndClickAction();
    else if (action >= 3 && action <= 11) {
        Option1[action]->SetValue(1);
        s.ClickAction = ActionsNothing;
        RestoreSelectCursor();
    } else if (action == 14) {
        s.ClickAction = ActionsNothing;
        RestoreSelectCursor();
    } else if (action == 15) {
        CutLineCancel();
    } else if (action == 16) {
        s.ClickAction = ActionsNothing;
        LinesToWalls();
    } else if (action == 17) {
        ResetSideKeys();
    }
}

void SX_kentrikh::CutLineCancel()
{
    RestoreSelectCursor();
    CutLineTaken = false;
    State().ClickAction = ActionsNothing;
    Option1[15]->SetValue(0);
    CutClickCount = 0;
}

bool SX_kentrikh::CutLineClick()
{
    // Each click comes while the control's step waits for the button to
    // come up; only after it does that step select the clicked line, or its
    // line command take the cutting line's last point and add the line. What
    // needs the one or the other is done once that step has ended.
    // A right click that came before the step ended has cancelled the cut:
    // nothing of it is left to do then. The cutting line is complete only
    // once a line was taken: clicks that found several lines selected count
    // too, and must not end a cut of no line (it would delete the item drawn
    // last).
    if (CutClickCount >= 2 && CutLineTaken) {
        cKelo1->AfterStep([this] {
            if (State().ClickAction != 15) return;
            WindowBusy busy;
            CutLineEnd();
        });
        return false;
    }
    ++CutClickCount;
    forms::DoEvents();
    // A point of the cutting line was picked.
    if (CutLineTaken) return false;
    cKelo1->AfterStep([this] {
        if (State().ClickAction != 15) return;
        WindowBusy busy;
        if (CutLineTake()) KeloCalls::AutoRedraw(*Kelo, true);
    });
    return false;
}

void SX_kentrikh::CutLineEnd()
{
    KeloCalls::Target& k = *Kelo;
    // The cutting line is complete: the item added last.
    KeloCalls::Command(k, Cancel_c);
    Option1[15]->SetValue(0);
    const int32_t hCut = KeloCalls::LastHandle(k);
    RestoreSelectCursor();
    CutLine(CutLineHandle, hCut);
    CutLineTaken = false;
    CutClickCount = 0;
    State().ClickAction = ActionsNothing;
}

bool SX_kentrikh::CutLineTake()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
    const size_t n = SelectedHandles.size() - 1;
    if (n == 0) {
        kentriko::ShowBalloon(this, Option1[15], Tab1[1], *Bal1[0], 800, 1400,
                              QString::fromUtf8("Δεν έχετε επιλέξει τη γραμμή"));
        RestoreSelectCursor();
        s.ClickAction = ActionsNothing;
        Option1[15]->SetValue(0);
        CutLineTaken = false;
        return false;
    }
    if (n > 1) {
        kentriko::ShowBalloon(this, Option1[15], Tab1[1], *Bal1[0], 500, 600,
                              QString::fromUtf8("Πολλές επιλεγμένες γραμμές. ") + QChar(13) +
                                  QString::fromUtf8("Επιλέξετε μόνο μία για κόψιμο"));
        return false;
    }
    CutLineHandle = SelectedHandles[1];
    // The cutting line is drawn wide, in palette colour 11.
    KeloCalls::SetKeloProperty(k, WidthPen_p, 9);
    KeloCalls::SetKeloProperty(k, ColorPenIndex_p, 11);
    CutLineTaken = true;
    CutClickCount = 1;
    forms::DoEvents();
    KeloCalls::Command(k, Line_c);
    forms::DoEvents();
    return true;
}

void SX_kentrikh::CutLine(int32_t hLine, int32_t hCut)
{
    KeloCalls::Target& k = *Kelo;
    std::vector<int32_t> line{0, hLine}, cut{0, hCut};
    KeloCalls::SelectItems(k, line);
    int16_t colour = -1, width = -1, style = -1, layer = -1;
    KeloCalls::GetAttributes(k, hLine, colour, width, style, layer);
    float a[6] = {0, 0, 0, 0, 0, 0}, b[6] = {0, 0, 0, 0, 0, 0};
    KeloCalls::GetBoundsSelectedItems(k, a[0], a[1], a[2], a[3], a[4], a[5]);
    CutGeometry::Point p1, p2, c1, c2;
    ActionsLineEnds(k, hLine, a, p1, p2);
    KeloCalls::DeleteItems(k, line);
    KeloCalls::SelectItems(k, cut);
    KeloCalls::GetBoundsSelectedItems(k, b[0], b[1], b[2], b[3], b[4], b[5]);
    // The cutting line's own ends; its extents' corners when it is none.
    if (!ActionsLineEnds(k, hCut, b, c1, c2)) {
        c1 = {b[0], b[1], b[2]};
        c2 = {b[3], b[4], b[5]};
    }
    KeloCalls::DeleteItems(k, cut);
    const KeloCalls::ItemPen pen{colour, width, style, layer};
    for (const CutGeometry::Piece& piece : CutGeometry::Pieces(p1, p2, c1, c2))
        KeloCalls::Add_Line(k, piece.from.x, piece.from.y, piece.from.z, piece.to.x, piece.to.y, piece.to.z, pen);
}

void SX_kentrikh::DrawDoor(float x1, float y1, float x2, float y2)
{
    // The last ticked direction wins.
    int16_t d = 0;
    for (int16_t i = 16; i <= 19; ++i)
        if (Option1[i]->Value()) d = i;
    const DoorGeometry::Door door = DoorGeometry::Make(x1, y1, x2, y2, d);
    if (!door.leaf) return;
    KeloCalls::ItemPen pen;
    pen.colour = int16_t(Panel2Tag[0].trimmed().toInt());
    pen.width = int16_t(Spin2[11]->Value());
    pen.layer = State().CurrentPenLayer;
    KeloCalls::Add_Line(*Kelo, door.leafFrom.x, door.leafFrom.y, 0, door.leafTo.x, door.leafTo.y, 0, pen);
    DrawDoorArc(x1, y1, x2, y2, d);
}

void SX_kentrikh::DrawDoorArc(float& x1, float& y1, float& x2, float& y2, int16_t d)
{
    const DoorGeometry::Door door = DoorGeometry::Make(x1, y1, x2, y2, d);
    if (!door.leaf || !door.arc) return;
    KeloCalls::ItemPen pen;
    pen.colour = int16_t(Panel2Tag[0].trimmed().toInt());
    pen.width = 1;
    KeloCalls::Add_Arc(*Kelo, door.arcStart.x, door.arcStart.y, door.arcEnd.x, door.arcEnd.y, door.centre.x,
                       door.centre.y, pen);
}

void SX_kentrikh::Command1_Click(int Index)
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    if (Index == 3) {
        if (Text1[0]->Text().trimmed().isEmpty()) return;
        KeloCalls::SetKeloProperty(k, SelectCursorMousePointer_p, ActionsCrossPointer);
        s.ClickAction = 12;
    }
    if (KeloCalls::isSelected(k)) {
        float angle = 0;
        switch (Index) {
        case 0: case 4: case 6: angle = 90; break;
        case 1: case 7: angle = 180; break;
        case 2: case 8: angle = 270; break;
        default: angle = 0; break;
        }
        float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
        KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
        const float cx = xMin + (xMax - xMin) / 2, cy = yMin + (yMax - yMin) / 2;
        WindowBusy busy;
        KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
        KeloCalls::RotateItems(k, SelectedHandles, cx, cy, angle, false);
        KeloCalls::SelectItems(k, SelectedHandles);
    }
    // The door's pick of two points starts after the turn: selecting again
    // cancels the control's running command.
    if (Index == 5) KeloCalls::SelectPoints(k, QStringLiteral("Porta"), 2);
}

void SX_kentrikh::Command3_Click(int Index)
{
    if (Index == 1) DeleteUserSymbol();
    if (Index != 0) return;
    if (List1->ListIndex() < 0 || List1->ListCount() == 0) return;
    WindowBusy busy;
    if (!busy) return;
    const int entry = List1->ListIndex();
    const int32_t stamp = int32_t(List1->ItemData(entry));
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    const QString source = win32::FindNoCase(folder, Snapshots::SymbolFileName(stamp, List1->List(entry)));
    const QString stampText = QStringLiteral("%1").arg(stamp, 8, 10, QLatin1Char('0'));
    const QString target = win32::PathJoin(folder, stampText + QStringLiteral(".blk"));
    // The control inserts a block by its file's name in the block folder:
    // the symbol is copied under its stamp alone. A symbol file that is
    // gone arms nothing.
    bool copied = QFile::exists(source);
    if (copied) {
        if (QFile::exists(target)) QFile::remove(target);
        copied = QFile::copy(source, target);
    }
    if (!copied) {
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα"));
        return;
    }
    BlockStamp = stampText;
    State().ClickAction = 14;
    SetSelectCursor(QStringLiteral("stoxos.cur"));
}

void SX_kentrikh::List1_DblClick()
{
    if (List1->ListIndex() < 0 || List1->ListCount() == 0) return;
    Command3_Click(0);
}

void SX_kentrikh::Command4_Click()
{
    std::vector<int32_t> all{0};
    WallBaseCount = KeloCalls::GetAllHandlesArr(*Kelo, all);
    State().ClickAction = 16;
    KeloCalls::Command(*Kelo, Line_c);
}

} // namespace ruzadu
