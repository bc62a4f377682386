// The editor's start (the window's Load), the arrangement of the drawing
// area when the window changes size, and the way out.
#include "editor/EditorResources.h"
#include "editor/EditorSettings.h"
#include "editor/HandOver.h"
#include "editor/KeloRuler.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "control/shell/cKelo.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/kentriko.h"

#include <QDir>
#include <QCoreApplication>
#include <QFont>
#include <QResizeEvent>

namespace ruzadu {

namespace {

constexpr int StartupMajor = 1, StartupMinor = 0, StartupRevision = 0;
constexpr int RulerThickness = 250;

int StartupPixels(int twips) { return qRound(twips / double(forms::TwipsPerPixel)); }

// Runs one step of a sequence that goes on after a failed step.
template <class F> void StartupStep(F step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The message when the hand-over file cannot be used; empty when it can.
QString HandOverRefusal(HandOver::Result result)
{
    switch (result) {
    case HandOver::Result::Read: return QString();
    case HandOver::Result::Missing:
        return QString::fromUtf8("Δεν βρέθηκε το αρχείο Pelaths.txt στο φάκελο ") + win32::AppPath();
    case HandOver::Result::Incomplete: return QString::fromUtf8("Το αρχείο Pelaths.txt είναι ελλιπές");
    }
    return QString();
}

} // namespace

QString EditorVersion()
{
    return QStringLiteral("%1.%2.%3").arg(StartupMajor).arg(StartupMinor).arg(StartupRevision);
}

std::unique_ptr<SX_kentrikh> StartEditor()
{
    // A second copy working in the same folder leaves the first alone, and
    // touches nothing.
    if (win32::PrevInstance(QStringLiteral("ruzadu"))) return nullptr;
    // Without its hand-over file the editor has no drawing to open: it says
    // so and ends before it writes anything.
    HandOver::Items items;
    const QString refusal = HandOverRefusal(HandOver::Read(win32::AppPath(), items));
    if (!refusal.isEmpty()) {
        forms::MsgBox(refusal, forms::vbExclamation);
        return nullptr;
    }
    // The editor's settings live in the data folder's file, above its own folder.
    win32::SetRegistryFile(QDir(win32::AppPath() + QStringLiteral("/..")).absoluteFilePath(QStringLiteral(".registry.ini")));
    auto window = std::make_unique<SX_kentrikh>();
    window->Load();
    if (window->Ended()) return nullptr;
    return window;
}

void SX_kentrikh::Form_Load()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const QString app = win32::AppPath();

    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("Version_sxediastiko "),
                       EditorVersion());
    Procs::CenterForm(this);
    KeloFolders.fill(win32::PathJoin(app, QStringLiteral("block")));
    kentriko::SetupBalloon(*Bal1[0]);
    // The drawing's two cursors and its tile, read by the control from the editor's folder.
    EditorResources::PlaceDrawingFiles(app);
    // The block folder is also the control's options folder: without the
    // control's option files there its prompts and messages are empty and
    // its line styles draw solid. A file of that name already there stays.
    EditorResources::PlaceControlOptions(KeloFolders[0]);
    forms::SetScreenMousePointer(0);
    for (auto& [i, key] : SSPanel1) key->setFont(QFont(QStringLiteral("vemar_electron"), 17));
    KeloCalls::Language(k, 30);

    {
        WindowBusy busy;
        KeloCalls::SetKeloProperty(k, yMin_p, 0.0);
        KeloCalls::SetKeloProperty(k, xMin_p, 0.0);
    }
    KeloCalls::SetKeloProperty(k, DownLeftFactor_p, 1);
    KeloCalls::SetKeloProperty(k, UpRightFactor_p, 1);
    KeloCalls::SetKeloProperty(k, ShapeZorderOn_p, false);
    KeloCalls::DirsSet(k, KeloFolders[0], KeloFolders[1], KeloFolders[2], KeloFolders[3]);
    KeloCalls::SetKeloProperty(k, SelectInsideShapeOn_p, true);
    s.TextColorIndex = int16_t(EditorSettings::ReadProgramNumber(EditorSettings::FontColor));
    KeloCalls::SetKeloProperty(k, SelectCursorHideOn_p, true);
    KeloCalls::SetKeloProperty(k, SelectCursorMousePointer_p, 99);
    KeloCalls::SetKeloProperty(k, SelectCursorFile_p, win32::FindNoCase(app, QStringLiteral("Box11.cur")));
    KeloCalls::SetKeloProperty(k, PrintUnit_MM_p, 10);
    KeloCalls::SetKeloProperty(k, PointRadius_p, 0.3f);
    const char* const fonts[] = {"arial greek", "Arial greek", "Times new roman", "courier new", "vemar_electron"};
    for (int16_t i = 0; i <= 4; ++i) KeloCalls::SetFontName(k, i, QString::fromLatin1(fonts[i]), 8);
    KeloCalls::SetKeloProperty(k, ColorPenIndex_p, 0);
    s.CurrentPenColor = 0;
    KeloCalls::FontName(k, QStringLiteral("arial"));
    KeloCalls::FontSize(k, 5);
    s.TextFontChoice = 1;
    Panel2[9]->SetBackColor(KeloCalls::GetPalColor(k, s.TextColorIndex));
    ArrangeDrawingArea();

    if (!OpenHandOverDrawing(QString())) {
        ended_ = true;
        if (EndProgram) EndProgram();
        return;
    }
    s.JobIniFile = win32::FindNoCase(app, s.JobName + QStringLiteral(".ini"));

    // Values the start sets into the side panel are no changes of the
    // user's: under the hourglass, the panel's handlers write nothing back.
    {
        WindowBusy busy;
        const long zoom = EditorSettings::ReadJobNumber(s.JobIniFile, EditorSettings::TrexonZoom);
        Spin1[0]->SetValue(double(zoom));
        ZoomValue = float(Spin1[0]->Value());
        for (int n = 3; n <= 11; ++n)
            Option1[n]->SetCaption(EditorSettings::ReadJob(s.JobIniFile, EditorSettings::LineKindName(n)).trimmed());
    }
    LoadEditorState();
    {
        WindowBusy busy;
        Spin2[11]->SetValue(EditorSettings::ReadProgramNumber(EditorSettings::PaxosGrammhsPortas));
        s.ScreenPixelWidth = EditorSettings::ReadProgramDecimal(EditorSettings::PaxosPixelOuonhs);
        s.PrinterPixelWidth = EditorSettings::ReadProgramDecimal(EditorSettings::PaxosPixelEktypoth);
        Text2[0]->SetText(rt::Format(s.ScreenPixelWidth, QStringLiteral("#0.00")));
        Text2[1]->SetText(rt::Format(s.PrinterPixelWidth, QStringLiteral("#0.00")));
    }
    KeloCalls::SetKeloProperty(k, PixelWidth_MM_p, s.ScreenPixelWidth);
    KeloCalls::SetKeloProperty(k, ShowRealPixelWidth_p, true);
    FillSymbolList();

    float b[6] = {0, 0, 0, 300, 300, 0};
    KeloCalls::SetBoundsKelo(k, b[0], b[1], b[2], b[3], b[4], b[5]);
    std::vector<int32_t> handles{0};
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    // A layer that is off keeps its items out of every walk, a move's too:
    // with the start view's states an apartment left hidden would stay where
    // it was while the rest of the drawing moved. The whole drawing is
    // measured and moved with every layer on; the start view's states go
    // back after.
    std::array<int16_t, 256> allOn{};
    allOn.fill(EditorSettings::LayerShown);
    KeloCalls::SetLayers(k, s.LayerNames, allOn);
    {
        WindowBusy busy;
        KeloCalls::Command(k, NoWidth_Off_c);
        KeloCalls::Command(k, CalcExtends_c);
        forms::DoEvents();

        // The drawing's lower-left corner to the origin; the extents from before
        // the move become the control's upper limits.
        KeloCalls::GetAllHandlesArr(k, handles);
        KeloCalls::SelectItems(k, handles);
        KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
    }
    KeloCalls::MoveItems(k, handles, -xMin, -yMin);
    KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
    KeloCalls::SetKeloProperty(k, xMax_p, xMax);
    KeloCalls::SetKeloProperty(k, yMax_p, yMax);

    float view[4] = {0, 0, ZoomValue, ZoomValue};
    KeloCalls::SetBoundsZoom(k, view[0], view[1], view[2], view[3]);
    ZoomValue = view[2];
    {
        WindowBusy busy;
        Spin1[0]->SetValue(ZoomValue);
    }
    KeloCalls::SetKeloProperty(k, PixelWidth_MM_p, s.ScreenPixelWidth);
    KeloCalls::SetKeloProperty(k, ShowRealPixelWidth_p, false);
    KeloCalls::Refresh(k);
    forms::SetScreenMousePointer(0);
    SetCaption(QString::fromUtf8("Έκδοση ") + EditorVersion());
}

void SX_kentrikh::Form_Resize()
{
    // The side panels stay at the right edge, whatever the window's width:
    // 150 twips inside the window's outer edge. A window without borders
    // that wide (a maximised one here) would put them over the drawing
    // control, which ends 100 twips before them: they keep clear of it.
    const int right = std::max(Width() - 150, ScaleWidth() - 100);
    for (int i : {0, 1}) {
        forms::TabControl* tab = Tab1[i];
        StartupStep([&] { tab->Move(right - tab->Width(), tab->Top()); });
    }
    // The status bar is docked at the bottom.
    StartupStep([&] {
        const int h = StatusBar1->Height();
        forms::MoveTwips(StatusBar1, 0, MenuTwips() + std::max(0, ScaleHeight() - h), ScaleWidth(), h);
    });
    ArrangeDrawingArea();
}

void SX_kentrikh::ArrangeDrawingArea()
{
    const int top = MenuTwips();
    // A window too small for the drawing area gives it no room, never a
    // negative size. Each control is placed by its edges, so that the
    // control's right and bottom edges fall on the same pixels as the side
    // panel's left edge and the status bar's top.
    const auto place = [](QWidget* w, int left, int top, int width, int height) {
        const int l = StartupPixels(left), t = StartupPixels(top);
        w->setGeometry(l, t, std::max(0, StartupPixels(left + width) - l), std::max(0, StartupPixels(top + height) - t));
    };
    int rulerWidth = 0, rulerHeight = 0;
    StartupStep([&] {
        rulerWidth = std::max(0, ScaleWidth() - (Tab1[0]->Width() + RulerThickness + 100 + RulerThickness));
        place(cKeloRuler1, RulerThickness, top, rulerWidth, RulerThickness);
    });
    StartupStep([&] {
        rulerHeight = std::max(0, ScaleHeight() - (StatusBar1->Height() + RulerThickness + RulerThickness));
        place(cKeloRuler2, 0, top + RulerThickness, RulerThickness, rulerHeight);
    });
    StartupStep([&] {
        place(cKelo1, RulerThickness, top + RulerThickness, rulerWidth + RulerThickness, rulerHeight + RulerThickness);
        // Before the window first shows, a placed widget hears of its size
        // only when it shows; the control sets the first view at start-up,
        // so it is told its size now, as a shown control would be.
        if (cKelo1->testAttribute(Qt::WA_PendingResizeEvent)) {
            cKelo1->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resized(cKelo1->size(), QSize());
            QCoreApplication::sendEvent(cKelo1, &resized);
        }
    });
    StartupStep([&] { KeloCalls::Refresh(*Kelo); });
}

void SX_kentrikh::menu_exit_Click(int)
{
    int cancel = 0;
    Form_QueryUnload(cancel);
}

void SX_kentrikh::Form_Unload(int& Cancel)
{
    Form_QueryUnload(Cancel);
}

int SX_kentrikh::AskToSaveChanges()
{
    return kentriko::AskBalloon(this, cKelo1, Data1, *Bal1[0], 100, 100,
                                QString::fromUtf8("Να φυλάξω τις αλλαγές στο σχέδιο;"));
}

void SX_kentrikh::Form_QueryUnload(int& Cancel)
{
    Cancel = 0;
    if (shuttingDown_ || ended_) return;
    shuttingDown_ = true;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    // Asked on every close, whether the drawing changed or not.
    int answer = forms::vbYes;
    StartupStep([&] {
        answer = AskToSaveChanges();
    });
    if (answer != forms::vbNo) {
        DrawingSaved = true;
        StartupStep([&] { SaveDrawingAndSnapshots(); });
        // A drawing file the control did not write: the work would be lost,
        // so the window stays (the save's balloon said so).
        if (!DrawingSaved) {
            shuttingDown_ = false;
            Cancel = 1;
            return;
        }
    }
    StartupStep([&] {
        KeloCalls::SetKeloProperty(k, PixelWidth_MM_p, s.ScreenPixelWidth);
        KeloCalls::SetKeloProperty(k, ShowRealPixelWidth_p, false);
    });
    // The question above was the only one: the drawing is saved or its
    // changes are let go, and the control's close must not ask again.
    StartupStep([&] { KeloCalls::IsChanged(k, false); });
    StartupStep([&] { KeloCalls::EndKelo(k); });
    StartupStep([&] {
        if (s.PrintPositionRs) s.PrintPositionRs->Close();
        s.PrintPositionRs.reset();
        if (s.JobDatabase) s.JobDatabase->Close();
        s.JobDatabase.reset();
    });
    forms::DoEvents();
    forms::DoEvents();
    ended_ = true;
    if (EndProgram) EndProgram();
}

} // namespace ruzadu
