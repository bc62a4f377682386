/*
 * Lets the user pick which of the job's layers are shown, which one new items go into and which
 * one receives a copy of the selection. The constructor makes one row of controls per layer, keyed
 * by the layer number, and Form_Load fills them from the shared RuzaduState and the job's
 * print-position row. Clicks write straight through to that state and the job's file, so leaving
 * the dialog has nothing more to save. The hourglass keeps its handlers from running inside one
 * another, and Hide hands the answer back in ParamText and Tag.
 */
#include "editor/sx_Diamerismata.h"
#include "editor/AttributeDialog.h"
#include "editor/EditorSettings.h"
#include "editor/RuzaduState.h"
#include "editor/WindowBusy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/kentriko.h"

namespace ruzadu {

namespace {

namespace ES = EditorSettings;

// The field name carries the layer number, not the apartment number: layer 203 is kept in
// onoma_diamer_203, although its default name is apartment 4.
QString DiamerismataField(int layer)
{
    return layer == 0 ? QStringLiteral("isogeio") : QStringLiteral("onoma_diamer_%1").arg(layer);
}

QString DiamerismataDefault(int layer)
{
    return layer == 0 ? QString::fromUtf8("Ισόγειο")
                      : QString::fromUtf8("Διαμέρισμα %1").arg(layer - ES::FirstApartmentLayer + 1);
}

} // namespace

// The ground floor stands last, so Form_Load, which passes each name through ParamText, leaves the
// ground floor's name there. Each entry is also an index into the control arrays and LayerStatus,
// so a new layer needs its own row in the constructor as well.
const int sx_Diamerismata::Layers[8] = {200, 201, 202, 203, 204, 205, 206, 0};

sx_Diamerismata::sx_Diamerismata(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef def = {.caption = "Διαμερίσματα", .width = 8200, .height = 4800, .controlBox = false,
                                .minButton = false, .maxButton = false, .font = {.name = "Arial", .size = 9.75}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 60, 2700, 3900},
         .caption = "Να είναι ορατά : "},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {2800, 60, 2600, 3900},
         .caption = "Σχεδιάζω στο"},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 2, .rect = {5450, 60, 2600, 3900},
         .caption = "Αντέγραψε τα επιλεγμένα "},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 3, .container = "Frame1(2)",
         .rect = {60, 300, 2480, 3500}, .caption = "στο"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .index = 0, .rect = {5450, 4050, 1200, 500},
         .toolTip = "Αντέγραψε τα επιλεγμένα αντικείμενα", .pictures = ":/forms/copyjob.png"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .index = 1, .rect = {6850, 4050, 1200, 500},
         .toolTip = "Επιστροφή στο σχέδιο ", .pictures = ":/forms/door.png"},
        {.kind = forms::Kind::Balloon, .name = "bal1", .index = 0},
    };
    // Row 0 is layer 0 and row n is layer 199 + n, so row 7 is layer 206. Its check box starts at
    // 300 + 7 * 420 = 3240 and ends at 3570, inside the frame's 3900. The copy targets sit in an
    // inner frame 3500 high, hence their closer step of 395: row 7 ends there at 3425.
    for (int row = 0; row < 8; ++row) {
        const int layer = row == 0 ? 0 : 199 + row;
        const int top = 300 + row * 420;
        // These captions stand until Form_Load puts the job's names in their place.
        static const char* const captions[] = {"Ισόγειο",      "Διαμέρισμα 1", "Διαμέρισμα 2", "Διαμέρισμα 3",
                                               "Διαμέρισμα 4", "Διαμέρισμα 5", "Διαμέρισμα 6", "Διαμέρισμα 7"};
        rows.push_back({.kind = forms::Kind::CheckBox, .name = "Check1", .index = layer, .container = "Frame1(0)",
                        .rect = {120, top, 2450, 330}, .caption = captions[row],
                        .toolTip = "Πατήστε το δεξιό πληκτρο του ποντικιού για αλλαγή της περιγραφής"});
        rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option1", .index = layer, .container = "Frame1(1)",
                        .rect = {120, top, 2400, 330}, .caption = captions[row]});
        rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option2", .index = layer, .container = "Frame1(3)",
                        .rect = {120, 330 + row * 395, 2300, 330}, .caption = captions[row]});
    }
    Build(def, rows);
    Bind(Check1, "Check1");
    Bind(Option1, "Option1");
    Bind(Option2, "Option2");
    Bind(SSCommand1, "SSCommand1");
    Bind(bal1, "bal1");
    Check1.OnClick([this](int Index) { Check1_Click(Index); });
    Option1.OnClick([this](int Index) { Option1_Click(Index); });
    SSCommand1.OnClick([this](int Index) { SSCommand1_Click(Index); });
    // The press callback passes the button but no index, so each lambda keeps its own copy of the
    // layer.
    for (auto& [i, c] : Check1) {
        const int index = i;
        MouseGestures::Press(c, [this, index](int Button) { Check1_MouseDown(index, Button); });
    }
}

// A missing row and a failed read both leave the name empty and so end in the default name; the
// caller needs no error handling of its own for them.
QString sx_Diamerismata::StoredName(int layer)
{
    RuzaduState& s = State();
    QString name;
    try {
        if (s.PrintPositionRs) name = s.PrintPositionRs->Fields(DiamerismataField(layer)).Value().toText();
    } catch (const std::exception&) {
    }
    // An empty value in the row is the layer's default name.
    return name.isEmpty() ? DiamerismataDefault(layer) : name;
}

void sx_Diamerismata::Form_Load()
{
    Procs::CenterForm(this);
    // Held while the boxes are filled: a Check1_Click raised by SetValue finds the pointer busy
    // and returns before it writes the state back to the job's file.
    WindowBusy busy;
    RuzaduState& s = State();
    for (int layer : Layers) {
        s.ParamText = StoredName(layer);
        const QString caption = layer == 0 ? s.ParamText.trimmed() : s.ParamText;
        Check1[layer]->SetCaption(caption);
        Option1[layer]->SetCaption(caption);
        Option2[layer]->SetCaption(caption);
        Check1[layer]->SetValue(s.LayerStatus[size_t(layer)] == ES::LayerShown ? 1 : 0);
    }
}

void sx_Diamerismata::Check1_Click(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    const int16_t state = Check1[Index]->Value() == 0 ? ES::LayerHidden : ES::LayerShown;
    s.LayerStatus[size_t(Index)] = state;
    ES::WriteJob(s.JobIniFile, ES::LayerState(Index), QString::number(state));
}

// The hourglass stays on while the rename box is open, so clicks reaching this dialog's handlers
// meanwhile do nothing. A name that is empty after trimming changes nothing.
void sx_Diamerismata::Check1_MouseDown(int Index, int Button)
{
    WindowBusy busy;
    if (!busy || Button != 2) return;
    RuzaduState& s = State();
    Metenomasia box(this);
    box.Load();
    box.ShowModal();
    const QString name = box.Text1->Text().trimmed();
    box.Unload();
    if (name.isEmpty()) return;
    s.ParamText = name;
    // One copy is enough to undo the change, because the layer's three controls always carry the
    // same caption.
    const QString kept = Check1[Index]->Caption();
    Check1[Index]->SetCaption(name);
    Option1[Index]->SetCaption(name);
    Option2[Index]->SetCaption(name);
    if (!s.PrintPositionRs) {
        // Without the job database only the captions change.
        kentriko::ShowBalloon(this, Check1[Index], Check1[Index]->parentWidget(), *bal1[0], 500, 600,
                              QString::fromUtf8("Η βάση της εργασίας δεν είναι διαθέσιμη"));
        return;
    }
    try {
        s.PrintPositionRs->Edit();
        s.PrintPositionRs->Fields(DiamerismataField(Index)).SetValue(name);
        s.PrintPositionRs->Update();
    } catch (const rt::Error& e) {
        // A row the job database refuses (Tavlora holds it, a full disk)
        // keeps its name: so do the captions, and the user is told.
        s.PrintPositionRs->DropPending();
        Check1[Index]->SetCaption(kept);
        Option1[Index]->SetCaption(kept);
        Option2[Index]->SetCaption(kept);
        kentriko::ShowBalloon(this, Check1[Index], Check1[Index]->parentWidget(), *bal1[0], 500, 600,
                              rt::GreekDescription(e));
    }
}

// Asks for the busy flag without raising it, since the handler is short; the check still drops
// clicks that arrive while another handler runs.
void sx_Diamerismata::Option1_Click(int Index)
{
    if (WindowBusy::IsBusy()) return;
    RuzaduState& s = State();
    s.CurrentPenLayer = int16_t(Index);
    ES::WriteJob(s.JobIniFile, ES::EpipedoPenas, QString::number(Index));
}

// Button 0 looks for the chosen copy target and answers with it; any other index returns to the
// drawing. Where a choice is missing or unusable a balloon says so and the dialog stays open.
void sx_Diamerismata::SSCommand1_Click(int Index)
{
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    if (Index == 0) {
        for (int layer : Layers)
            if (Option2[layer]->Value()) {
                s.ParamText = QStringLiteral("-1");
                Tag = QString::number(layer);
                Hide();
                return;
            }
        // The button sits on the form itself: no container adds its place again.
        kentriko::ShowBalloon(this, SSCommand1[0], nullptr, *bal1[0], 500, 600,
                              QString::fromUtf8("Δεν έχετε επιλέξει το επίπεδο προορισμού"));
        return;
    }
    const int pen = s.CurrentPenLayer;
    // Returning requires the layer drawn into to be visible, otherwise new items would vanish from
    // sight. Exists comes first because the pen layer is read from shared state and need not be
    // one of the dialog's indexes.
    if (Check1.Exists(pen) && Check1[pen]->Value()) {
        s.ParamText = Option2[pen]->Caption();
        Hide();
        return;
    }
    if (Option1.Exists(pen))
        kentriko::ShowBalloon(this, Option1[pen], Option1[pen]->parentWidget(), *bal1[0], 500, 600,
                              QString::fromUtf8("Εχετε επιλέξει να σχεδιάζετε σε επίπεδο που δεν είναι ορατό"));
}

} // namespace ruzadu
