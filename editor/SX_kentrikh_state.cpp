// The job's state applied at start: the layer table and the start view,
// the grid, the palette, the line kinds, the pen, the line ends and the
// side keys, from the two settings files and the job's print-position row.
#include "editor/EditorSettings.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"

#include <QFont>
#include <QPalette>

namespace ruzadu {

namespace ES = EditorSettings;

// Takes the text from the open print-position row. With no row, or when reading it throws, the
// name is worked out from the field's own name instead. A field that is neither isogeio nor ends
// in a layer number gives an empty string, so callers need no handling of their own for a missing
// database.
QString SX_kentrikh::PrintPositionName(const QString& field)
{
    RuzaduState& s = State();
    try {
        if (s.PrintPositionRs) return s.PrintPositionRs->Fields(field).Value().toText();
    } catch (const std::exception&) {
    }
    // The row's own defaults, as a new job database holds them.
    if (field.compare(QLatin1String("isogeio"), Qt::CaseInsensitive) == 0) return QString::fromUtf8("Ισόγειο");
    bool ok = false;
    // The prefix is cut off by its length of 13 characters, not compared. With apartments starting
    // at layer 200, onoma_diamer_203 gives 203, then 203 - 200 + 1 = 4, the fourth apartment.
    const int layer = field.mid(QStringLiteral("onoma_diamer_").size()).toInt(&ok);
    return ok ? QString::fromUtf8("Διαμέρισμα %1").arg(layer - ES::FirstApartmentLayer + 1) : QString();
}

void SX_kentrikh::ShowWindowBalloon(const QString& text)
{
    kentriko::ShowBalloon(this, cKelo1, Data1, *Bal1[0], 100, 100, text);
}

// Guard to call before changing the print-position row: without an open row it tells the user
// through the balloon and returns false, and the caller has nothing to write to.
bool SX_kentrikh::PrintPositionWritable()
{
    if (State().PrintPositionRs) return true;
    ShowWindowBalloon(QString::fromUtf8("Η βάση της εργασίας δεν είναι διαθέσιμη"));
    return false;
}

// Needs the job's settings path, the drawing mode and the print-position row already in State(),
// since the layer choice and the status bar text come from them. The layer table goes to the
// control more than once: first with the saved states, then with the start view. After this call
// LayerStatus holds the start view, not what the job file said.
void SX_kentrikh::LoadEditorState()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const QString app = win32::AppPath();
    const QString& job = s.JobIniFile;

    // An existing folder is no failure.
    win32::CreateFolder(win32::PathJoin(app, QStringLiteral("block")));
    // -1 stands for no option box, as 0 is a valid index.
    LastOptionIndex = -1;
    CutLineTaken = false;
    QFont tabFont = Tab1[1]->font();
    tabFont.setPointSizeF(7);
    Tab1[1]->setFont(tabFont);

    // The saved states, sent once; the start view below decides what shows.
    s.LayerStatus.fill(0);
    // The index in both tables is the layer number. Clearing them first keeps names and states of
    // an earlier job out of layers that are not set below.
    s.LayerNames.fill(QString());
    s.LayerNames[0] = ES::LayerName(0);
    s.LayerStatus[0] = int16_t(ES::ReadJobFirstDigit(job, ES::LayerState(0)));
    s.LayerNames[1] = ES::LayerName(1);
    // Layer 1 has no saved state to read: it starts at 0 whatever the job file holds.
    s.LayerStatus[1] = 0;
    for (int layer = ES::FirstApartmentLayer; layer <= ES::SpareDrawingLayer; ++layer) {
        s.LayerNames[size_t(layer)] = ES::LayerName(layer);
        s.LayerStatus[size_t(layer)] = int16_t(ES::ReadJobFirstDigit(job, ES::LayerState(layer)));
    }
    // These four layers have setting names of their own, so they are read one by one, and only
    // their state is set here.
    s.LayerStatus[ES::BmpLayer] = int16_t(ES::ReadJobFirstDigit(job, ES::EpipedoBMP));
    s.LayerStatus[ES::PcxLayer] = int16_t(ES::ReadJobFirstDigit(job, ES::EpipedoPCX));
    s.LayerStatus[ES::PltLayer] = int16_t(ES::ReadJobFirstDigit(job, ES::EpipedoPLT));
    s.LayerStatus[ES::ShpLayer] = int16_t(ES::ReadJobFirstDigit(job, ES::EpipedoSHP));
    KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);

    StatusBar1->SetPanelText(1, QStringLiteral("0"));
    StatusBar1->SetPanelText(2, QStringLiteral("0"));
    StatusBar1->SetPanelText(3, QString::fromUtf8("0 Επιλεγμένα"));

    // From here the table is built anew. Hidden is the ground state, so a layer that neither
    // branch names, such as 1 to 199, does not show at start.
    s.LayerStatus.fill(ES::LayerHidden);
    // Both ends of the range are included.
    const auto status = [&s](int from, int to, int16_t state) {
        for (int layer = from; layer <= to; ++layer) s.LayerStatus[size_t(layer)] = state;
    };
    // The installation drawing lives on layer 0 alone, so that layer is shown, takes the pen, and
    // the saved pen layer is not consulted.
    if (s.InstallationDrawing) {
        s.LayerStatus[0] = ES::LayerShown;
        KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        s.CurrentPenLayer = 0;
        StatusBar1->SetPanelText(4, QString::fromUtf8("Πίνακας"));
        KeloCalls::PenLayer(k, s.CurrentPenLayer);
        KeloCalls::SetKeloProperty(k, LayerPen_p, s.CurrentPenLayer);
    } else {
        status(ES::FirstApartmentLayer, ES::SpareDrawingLayer, ES::LayerShown);
        status(ES::ShpLayer, ES::BmpLayer, ES::LayerShown);
        // Must come after the two ranges, so that neither of them can leave this layer shown.
        s.LayerStatus[ES::RtfLayer] = ES::LayerHidden;
        s.LayerStatus[0] = ES::LayerShown;
        // The last case below sends no table of its own and depends on this one, with every
        // apartment shown.
        KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        // The saved pen layer picks the view: 0 shows the ground floor without apartments, 203
        // shows apartment layer 203 without the other apartments, and a number such as 150 falls
        // through to the last case.
        const long pen = ES::ReadJobNumber(job, ES::EpipedoPenas);
        if (pen == 0) {
            s.CurrentPenLayer = 0;
            StatusBar1->SetPanelText(4, PrintPositionName(QStringLiteral("isogeio")));
            status(ES::FirstApartmentLayer, ES::LastApartmentLayer, ES::LayerHidden);
            s.LayerStatus[0] = ES::LayerShown;
            KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        } else if (pen >= ES::FirstApartmentLayer && pen <= ES::LastApartmentLayer) {
            s.CurrentPenLayer = int16_t(pen);
            // Only the apartment range is hidden. Layer 0 and the drawing layers keep the state
            // given above, so the ground floor stays visible together with the chosen apartment.
            status(ES::FirstApartmentLayer, ES::LastApartmentLayer, ES::LayerHidden);
            s.LayerStatus[size_t(pen)] = ES::LayerShown;
            KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
            StatusBar1->SetPanelText(4, PrintPositionName(QStringLiteral("onoma_diamer_%1").arg(pen)));
        } else {
            // A layer no apartment has: the ground floor, every apartment left shown.
            StatusBar1->SetPanelText(4, QString::fromUtf8("Ισογειο"));
            s.CurrentPenLayer = 0;
        }
        KeloCalls::PenLayer(k, s.CurrentPenLayer);
    }

    KeloCalls::SetKeloProperty(k, GridStepX_p, 1);
    KeloCalls::SetKeloProperty(k, GridStepY_p, 1);
    forms::Slider* grid = slider1[0];
    grid->SetMin(1);
    grid->SetMax(100);
    grid->SetValue(10);
    grid->SetSmallChange(1);
    grid->SetLargeChange(20);
    KeloCalls::SetKeloProperty(k, GridOn_p, true);

    // The side panel's change handlers take the hourglass as busy: the
    // values set here write no settings back.
    {
        WindowBusy busy;
        KeloCalls::LoadPalette(k, win32::FindNoCase(app, QStringLiteral("myPalette.pal")));
        // The twelve boxes read their colours back from the control, so the palette has to be
        // loaded before this loop.
        for (int i = 0; i <= 11; ++i) Color2[i]->SetColor(KeloCalls::GetPalColor(k, int16_t(i)));
        Spin1[3]->SetValue(10);
        Spin1[4]->SetValue(10);
        KeloCalls::Command(k, Endpoint_c);
        Spin1[5]->SetValue(ES::ReadProgramNumber(ES::YcosSymboloy));
        Text1[0]->SetText(QString());
        for (int i = 0; i <= 39; ++i) SSPanel1[i]->setFont(QFont(QStringLiteral("vemar_electron"), 14));
        for (int n = 0; n <= 8; ++n) {
            // Line kind n belongs to option box n + 3: kinds 0 to 8 use boxes 3 to 11. Box 2 is
            // cleared separately at the end.
            Option1[n + 3]->SetValue(0);
            Panel2[n]->SetBackColor(ES::ReadJobNumber(job, ES::LineKindColour(n)));
            // The panel shows the colour itself; its palette index is kept beside it as text.
            Panel2Tag[size_t(n)] = QString::number(ES::ReadJobNumber(job, ES::LineKindColourIndex(n)));
            Spin2[n]->SetValue(double(ES::ReadJobNumber(job, ES::LineKindWidth(n))));
        }
        Spin2[9]->SetValue(0);
        // Read once and given to the spin box, State() and the control, so that the three agree
        // from the start. The pen width below is handled the same way.
        const int textHeight = ES::ReadProgramNumber(ES::YcosGrammatoseiras);
        Spin2[10]->SetValue(textHeight);
        s.TextHeight = int16_t(textHeight);
        s.CurrentPenWidth = int16_t(ES::ReadProgramNumber(ES::PaxosGrammhs));
        KeloCalls::SetKeloProperty(k, WidthPen_p, s.CurrentPenWidth);
        KeloCalls::SetKeloProperty(k, TextScale_p, s.TextHeight);
        Spin1[2]->SetValue(s.CurrentPenWidth);
        KeloCalls::Command(k, Ortho_On_c);

        // Line ends: a value that names neither box counts as straight ends.
        int ends = ES::ReadProgramNumber(ES::TeleiomaGrammhs);
        if (ends != 0 && ends != 1) ends = 0;
        option4[ends]->SetValue(1);
        // Read back from the box, not from the number: a stored 1 ticks box 1, box 0 is then off,
        // and the ends are round; a stored 0 gives straight ends.
        RoundEnds = option4[0]->Value() == 0;
        KeloCalls::SetKeloProperty(k, RoundEndCapOn_p, RoundEnds);

        // The side keys: a key bound to a symbol file that is gone shows unbound.
        const QString blocks = win32::PathJoin(app, QStringLiteral("block"));
        for (int n = 0; n <= 7; ++n) {
            forms::CommandButton* key = SSPanel2[n];
            ShowKeyChosen(key, SSPanel2BevelOuter[size_t(n)], false);
            const QString prefix = QStringLiteral("Plhktro%1").arg(n);
            const QString file = ES::ReadProgram(QStringLiteral("EidikaPlhktra"), prefix, QString());
            // Only a bare file name counts as a binding. One with a slash or backslash, or "..",
            // could lead out of the block folder, and an empty one means the key was never bound
            // or was cleared.
            const bool plain = !file.isEmpty() && !file.contains(u'/') && !file.contains(u'\\') && file != QLatin1String("..");
            if (plain && kentriko::FileExists(win32::FindNoCase(blocks, file))) {
                key->SetTag(file);
                key->SetCaption(ES::ReadProgram(QStringLiteral("EidikaPlhktra"), prefix + QStringLiteral("_caption"),
                                                QString::fromUtf8("Κενό")));
            } else {
                // Only the key is changed. The settings entry stays, so the binding shows again at
                // a later start once the file is back.
                key->SetTag(QString());
                key->SetCaption(QString::fromUtf8("Κενό"));
            }
        }
    }
    // Unticked, not clicked: no box is the user's last choice yet.
    {
        WindowBusy busy;
        Option1[2]->SetValue(0);
    }
}

} // namespace ruzadu
