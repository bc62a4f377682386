// The side panel's settings at the moment the user changes them: grid,
// snap and zoom, the pen width, the pixel widths, the line ends, the line
// kinds with their swatches and widths, the text height and colour, the
// symbol keys; the Zoom menu's presets, the apartments dialog and the
// hidden metafile entry.
#include "editor/AttributeDialog.h"
#include "editor/EditorSettings.h"
#include "editor/PanelRules.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "editor/sx_Diamerismata.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/kentriko.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace ruzadu {

namespace {

namespace ES = EditorSettings;

// A spin editor left without a number.
bool PanelSpinEmpty(const forms::SpinEdit* spin) { return spin->cleanText().trimmed().isEmpty(); }

// The focus events of the check boxes and spins, which the forms kit's
// controls do not raise themselves.
class PanelFocus : public QObject {
public:
    PanelFocus(QWidget* w, std::function<void()> in, std::function<void()> out)
        : QObject(w), in_(std::move(in)), out_(std::move(out))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn && in_) forms::Dispatch("SX_kentrikh.GotFocus", in_);
        if (e->type() == QEvent::FocusOut && out_) forms::Dispatch("SX_kentrikh.LostFocus", out_);
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> in_, out_;
};

} // namespace

void SX_kentrikh::ConnectPanel()
{
    // Each symbol key shows, in the symbol font, the glyph it places.
    for (int i = 0; i <= 64; ++i) {
        SSPanel1[i]->SetTag(PanelRules::SymbolKeyTag(i));
        SSPanel1[i]->SetCaption(SSPanel1[i]->Tag().trimmed());
    }
    slider1.OnChange([this](int Index) { slider1_Change(Index); });
    Option5.OnChange([this](int Index) { Option5_Click(Index); });
    Spin1.OnChange([this](int Index) { Spin1_Change(Index); });
    Slider2->Change = [this] { Slider2_Change(); };
    Option3.OnChange([this](int Index) { Option3_Click(Index); });
    for (auto& [i, t] : Text2) {
        const int index = i;
        t->GotFocus = [this, index] { Text2_GotFocus(index); };
        t->KeyPress = [this, index](int& KeyAscii) { Text2_KeyPress(index, KeyAscii); };
        t->LostFocus = [this, index] { Text2_LostFocus(index); };
    }
    // The line ends' boxes take a click only when they become ticked.
    option4.OnChange([this](int Index) {
        if (option4[Index]->Value()) option4_Click(Index);
    });
    Option1.OnChange([this](int Index) { Option1_Click(Index); });
    for (auto& [i, box] : Option1) {
        const int index = i;
        if (index < 16 || index > 19) new PanelFocus(box, [this, index] { Option1_GotFocus(index); }, nullptr);
        if (index >= 3 && index <= 11) MouseGestures::DoubleClick(box, [this, index] { Option1_Rename(index); });
    }
    // Label3 "&1" stands just before the line kinds: its access key takes the
    // focus to the first of them, and that focus chooses the last kind again.
    QPalette unseen = Label3->palette();
    unseen.setColor(QPalette::WindowText, unseen.color(QPalette::Button));
    Label3->setPalette(unseen);
    auto* altOne = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), this);
    QObject::connect(altOne, &QShortcut::activated, this,
                     [this] { forms::Dispatch("SX_kentrikh.Label3", [this] { Label3_AccessKey(); }); });
    for (auto& [i, p] : Panel2) {
        const int index = i;
        MouseGestures::DoubleClick(p, [this, index] { Panel2_ChooseColour(index); });
    }
    Spin2.OnChange([this](int Index) { Spin2_Change(Index); });
    for (auto& [i, spin] : Spin2) {
        const int index = i;
        new PanelFocus(spin, nullptr, [this, index] { Spin2_LostFocus(index); });
    }
    SSPanel1.OnClick([this](int Index) { SSPanel1_Click(Index); });
    // Colours, alignment, the symbol list, the side keys.
    // Palette entry 0 is always black: a colour the user gives its editor
    // goes back at once, so that the editor keeps showing the entry.
    Color2[0]->Change = [this] { Color2[0]->SetColor(0); };
    for (auto& [i, c] : Color2) {
        const int index = i;
        c->ColorChanged = [this, index] { Color2_Change(index); };
        MouseGestures::Press(c, [this, index](int Button) {
            if (Button == 1) Color2_Click(index);
        });
    }
    Command2.OnClick([this](int Index) { Command2_Click(Index); });
    // The list's rows lie on its viewport, which takes the mouse.
    MouseGestures::Press(List1->viewport(), [this](int Button) { List1_MouseDown(Button); });
    SSPanel2.OnClick([this](int Index) { SSPanel2_Click(Index); });
    for (auto& [i, key] : SSPanel2) {
        const int index = i;
        key->setToolTip(QString::fromUtf8("Δεξίο κλικ για αλλαγή"));
        MouseGestures::Press(key, [this, index](int Button) { SSPanel2_MouseDown(index, Button); });
    }
}

// ---- grid, snap, zoom ---------------------------------------------------------------

void SX_kentrikh::slider1_Change(int Index)
{
    RuzaduState& s = State();
    s.ParamValue = PanelRules::GridStep(slider1[Index]->Value());
    KeloCalls::SetKeloProperty(*Kelo, GridStepX_p, s.ParamValue);
    KeloCalls::SetKeloProperty(*Kelo, GridStepY_p, s.ParamValue);
    Label1[0]->SetCaption(rt::Format(s.ParamValue, QStringLiteral("###,###,###,##0.00")));
}

void SX_kentrikh::Option5_Click(int Index)
{
    KeloCalls::SetKeloProperty(*Kelo, SelectInsideShapeOn_p, Option5[Index]->Value() != 0);
}

void SX_kentrikh::Spin1_Change(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    forms::SpinEdit* spin = Spin1[Index];
    if (PanelSpinEmpty(spin)) return;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const double v = spin->Value();
    switch (Index) {
    case 0: {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        KeloCalls::GetBoundsZoom(k, x1, y1, x2, y2);
        float vx = float(v), vy = float(v);
        KeloCalls::SetBoundsZoom(k, x1, y1, vx, vy);
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("xMaxRuzaduy"), rt::Format(v, QStringLiteral("0")));
        ES::WriteJob(s.JobIniFile, ES::TrexonZoom, rt::Format(v, QStringLiteral("0")));
        Slider2->SetValue(int(std::lround(v)));
        break;
    }
    case 2:
        KeloCalls::SetKeloProperty(k, WidthPen_p, int16_t(std::lround(v)));
        s.CurrentPenWidth = int16_t(std::lround(v));
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("PaxosGrammhs"), QString::number(s.CurrentPenWidth));
        break;
    case 3:
    case 6:
        KeloCalls::SetKeloProperty(k, SnapStepX_p, PanelRules::SnapStepFromPref(v));
        KeloCalls::SetKeloProperty(k, SnapStepY_p, PanelRules::SnapStepFromPref(v));
        Spin1[Index == 3 ? 6 : 3]->SetValue(v);
        break;
    case 5:
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("YcosSymboloy"), rt::Format(v, QStringLiteral("0")));
        break;
    default:
        break;
    }
    KeloCalls::Command(k, Redraw_c);
}

void SX_kentrikh::Slider2_Change()
{
    if (WindowBusy::IsBusy()) return;
    Spin1[0]->SetValue(Slider2->Value());
}

void SX_kentrikh::Option3_Click(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    const bool ticked = Option3[Index]->Value() != 0;
    Option3[Index]->SetValue(ticked ? 1 : 0);
    KeloCalls::Command(*Kelo, ticked ? NoWidth_Off_c : NoWidth_On_c);
    KeloCalls::Refresh(*Kelo);
}

// ---- the pixel widths and the line ends -----------------------------------------------------

void SX_kentrikh::Text2_GotFocus(int Index)
{
    Text2[Index]->SetSelStart(0);
    Text2[Index]->SetSelLength(Text2[Index]->MaxLength());
}

void SX_kentrikh::Text2_KeyPress(int, int& KeyAscii) { KeyAscii = PanelRules::PixelWidthKey(KeyAscii); }

void SX_kentrikh::Text2_LostFocus(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    bool valid = true;
    const QString text = PanelRules::PixelWidthText(Text2[Index]->Text(), Index, valid);
    if (!valid)
        kentriko::ShowBalloon(this, Text2[Index], Tab1[0], *Bal1[0], 500, 500,
                              QString::fromUtf8("Η τιμή που εισάγετε δεν είναι σωστή"));
    Text2[Index]->SetText(text);
    if (Index == 0) {
        s.ScreenPixelWidth = rt::CSng(text);
        KeloCalls::SetKeloProperty(*Kelo, PixelWidth_MM_p, s.ScreenPixelWidth);
    } else {
        s.PrinterPixelWidth = rt::CSng(text);
    }
    ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("PaxosPixelOuonhs"), Text2[0]->Text());
    ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("PaxosPixelEktypoth"), Text2[1]->Text());
}

void SX_kentrikh::option4_Click(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RoundEnds = Index == 1;
    KeloCalls::SetKeloProperty(*Kelo, RoundEndCapOn_p, RoundEnds);
    ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("TeleiomaGrammhs"), QString::number(Index));
    KeloCalls::Command(*Kelo, Redraw_c);
}

// ---- the check boxes: grid, snap, line kinds, ortho, the line cut ----------------------------

void SX_kentrikh::Option1_Click(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    LastOptionIndex = int16_t(Index);
    const auto onlyTicked = [this](int chosen) {
        for (int i = 3; i <= 11; ++i) Option1[i]->SetValue(0);
        Option1[15]->SetValue(0);
        Option1[chosen]->SetValue(1);
    };
    if (Index == 0) {
        // The box's value is its tick; "false" is the unticked box.
        KeloCalls::SetKeloProperty(k, GridOn_p, Option1[0]->Value() != 0);
    } else if (Index == 1) {
        const float step = PanelRules::SnapStepFromGrid(Spin1[6]->Value());
        KeloCalls::SnapToStepSet(k, step, step);
        KeloCalls::SetKeloProperty(k, SnapOn_p, Option1[1]->Value() != 0);
    } else if (Index >= 3 && Index <= 11) {
        const int n = Index - 3;
        onlyTicked(Index);
        KeloCalls::SetKeloProperty(k, WidthPen_p, int16_t(std::lround(Spin2[n]->Value())));
        KeloCalls::SetKeloProperty(k, ColorPenIndex_p, Panel2Tag[size_t(n)]);
        KeloCalls::Command(k, Redraw_c);
        KeloCalls::Command(k, Line_c);
        s.ClickAction = int16_t(Index);
    } else if (Index == 14) {
        KeloCalls::Command(k, Option1[14]->Value() ? Ortho_On_c : Ortho_Off_c);
    } else if (Index == 15) {
        CutLineTaken = false;
        CutClickCount = 0;
        onlyTicked(15);
        KeloCalls::Command(k, Cancel_c);
        Option1[14]->SetValue(1);
        KeloCalls::Command(k, Ortho_On_c);
        // The line kind pending keeps its tick, taken just above. Another
        // action's number names another box (a door's direction, black
        // text, the grid's boxes), which the cut must leave as it was.
        if (s.ClickAction >= 3 && s.ClickAction <= 11) Option1[s.ClickAction]->SetValue(1);
        KeloCalls::SetKeloProperty(k, SelectCursorMousePointer_p, 2);
        s.ClickAction = 15;
    }
}

void SX_kentrikh::Option1_GotFocus(int Index)
{
    if (Index >= 16 && Index <= 19) return;
    if (LastOptionIndex != -1) Option1_Click(LastOptionIndex);
}

void SX_kentrikh::Label3_AccessKey()
{
    // The boxes live on the drawing tools' first tab, which must show for
    // the first of them to take the focus.
    if (!Option1[3]->isVisible()) Tab1[1]->SetTab(0);
    Option1[3]->setFocus(Qt::ShortcutFocusReason);
}

void SX_kentrikh::Option1_Rename(int Index)
{
    if (Index < 3 || Index > 11) return;
    WindowBusy busy;
    Metenomasia box(this);
    box.Load();
    box.Text1->SetText(Option1[Index]->Caption());
    box.Text1->SetSelStart(int(box.Text1->Text().size()));
    box.ShowModal();
    const QString typed = box.Text1->Text().trimmed();
    box.Unload();
    const QString name = typed.isEmpty() ? Option1[Index]->Caption() : typed;
    Option1[Index]->SetCaption(name);
    ES::WriteJob(State().JobIniFile, ES::LineKindName(Index), name);
}

void SX_kentrikh::Panel2_ChooseColour(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const QString t = AskPaletteEntry();
    bool ok = false;
    const int index = t.toInt(&ok);
    if (t.isEmpty() || t == QLatin1String("-1") || !ok) return;
    const int32_t colour = KeloCalls::GetPalColor(k, int16_t(index));
    Panel2[Index]->SetBackColor(colour);
    if (Index <= 8) {
        ES::WriteJob(s.JobIniFile, ES::LineKindColour(Index), QString::number(colour));
        ES::WriteJob(s.JobIniFile, ES::LineKindColourIndex(Index), t);
        Panel2Tag[size_t(Index)] = t;
    } else {
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("Font_color"), t);
        s.TextColorIndex = int16_t(index);
    }
}

void SX_kentrikh::Spin2_Change(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    forms::SpinEdit* spin = Spin2[Index];
    const QString value = rt::Format(spin->Value(), QStringLiteral("0"));
    if (Index >= 0 && Index <= 8) {
        ES::WriteJob(State().JobIniFile, ES::LineKindWidth(Index), value);
    } else if (Index == 10) {
        if (PanelSpinEmpty(spin)) return;
        State().TextHeight = int16_t(std::lround(spin->Value()));
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("YcosGrammatoseiras"),
                         QString::number(State().TextHeight));
    } else if (Index == 11) {
        ES::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("PaxosGrammhsPortas"), value);
    }
}

void SX_kentrikh::Spin2_LostFocus(int)
{
    if (PanelSpinEmpty(Spin2[9])) Spin2[9]->SetValue(0);
}

void SX_kentrikh::SSPanel1_Click(int Index)
{
    RuzaduState& s = State();
    for (int i = 0; i <= 64; ++i) ShowKeyChosen(SSPanel1[i], SSPanel1BevelOuter[size_t(i)], false);
    ShowKeyChosen(SSPanel1[Index], SSPanel1BevelOuter[size_t(Index)], true);
    SetSelectCursor(QStringLiteral("stoxos.cur"));
    s.ClickAction = 1;
    s.SymbolKeyIndex = int16_t(Index);
    s.SymbolGlyph = SSPanel1[Index]->Tag().trimmed();
}

// ---- the Zoom menu, the apartments, the metafile ----------------------------------------

void SX_kentrikh::zoom1_Click(int Index)
{
    const PanelRules::ZoomPreset* p = PanelRules::FindZoomPreset(Index);
    if (!p) return;
    WindowBusy busy;
    float x1 = 0, y1 = 0, x2 = p->xMax, y2 = p->yMax;
    KeloCalls::SetBoundsZoom(*Kelo, x1, y1, x2, y2);
    Spin1[0]->SetValue(p->spin);
    ES::WriteJob(State().JobIniFile, ES::TrexonZoom, rt::Format(Spin1[0]->Value(), QStringLiteral("0")));
    Slider2->SetValue(int(std::lround(Spin1[0]->Value())));
}

void SX_kentrikh::mezoneta_Click(int)
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    int16_t pen = KeloCalls::GetPenLayer(k);
    // The dialog offers the ground floor and the apartments alone. A pen on
    // any other layer starts from the ground floor, as the start-up does:
    // with no layer of its own chosen, "return" could neither close the
    // dialog nor say why, and the dialog has no other way out.
    if (std::find(std::begin(sx_Diamerismata::Layers), std::end(sx_Diamerismata::Layers), pen) ==
        std::end(sx_Diamerismata::Layers))
        pen = 0;
    s.CurrentPenLayer = pen;
    sx_Diamerismata dialog(this);
    dialog.Load();
    dialog.Option1[pen]->SetValue(true);
    dialog.ShowModal();
    int16_t drawnInto = s.CurrentPenLayer;
    QString shown = s.ParamText;
    if (s.ParamText == QLatin1String("-1")) {
        bool ok = false;
        const int target = dialog.Tag.toInt(&ok);
        if (ok) CopySelectionToLayer(int16_t(target));
        // The status bar names the layer drawn into.
        shown = dialog.Option2.Exists(drawnInto) ? dialog.Option2[drawnInto]->Caption() : QString();
    }
    KeloCalls::PenLayer(k, drawnInto);
    if (s.LayerStatus[size_t(drawnInto)] == ES::LayerHidden) s.LayerStatus[size_t(drawnInto)] = ES::LayerShown;
    KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
    StatusBar1->SetPanelText(4, shown);
    KeloCalls::SetKeloProperty(k, LayerPen_p, drawnInto);
    dialog.Unload();
}

void SX_kentrikh::Metafora()
{
    KeloCalls::Target& k = *Kelo;
    std::vector<int32_t> all{0};
    KeloCalls::GetAllHandlesArr(k, all);
    KeloCalls::SelectItems(k, all);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    KeloCalls::GetSelectRegionBorders(k, x1, y1, x2, y2);
    KeloCalls::MoveItems(k, all, -x1, -y1);
    // The metafile covers the drawing where it lies while moved.
    KeloCalls::PrintToWMF(k, win32::PathJoin(win32::AppPath(), QStringLiteral("test.wmf")),
                          int32_t(std::lround(x2 - x1)), int32_t(std::lround(y2 - y1)), false, 0, 0, x2 - x1,
                          y2 - y1, 1);
    KeloCalls::MoveItems(k, all, x1, y1);
}

} // namespace ruzadu
