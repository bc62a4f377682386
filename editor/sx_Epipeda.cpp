/*
 * Builds twelve options from one table of groups, so that an option's index alone tells its layer
 * and its state. The load copies the stored states into LayerStatus and then presses the matching
 * options under a WindowBusy; the click handler leaves at once while the window is busy, so
 * presetting an option writes nothing back to the job file.
 */
#include "editor/sx_Epipeda.h"
#include "editor/EditorSettings.h"
#include "editor/RuzaduState.h"
#include "editor/WindowBusy.h"
#include "platform/forms/OptionButton.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

namespace {

namespace ES = EditorSettings;

// Ties a frame of three options to its layer's place in LayerStatus and to its key in the per-job
// file; the key is only pointed to, not owned.
struct EpipedaGroup {
    const char* caption;
    int layer;
    const ES::JobKey* key;
};
// In the order of the options: BMP, PCX, SHP, PLT.
const EpipedaGroup EpipedaGroups[] = {{"BMP", ES::BmpLayer, &ES::EpipedoBMP},
                                      {"PCX", ES::PcxLayer, &ES::EpipedoPCX},
                                      {"SHP", ES::ShpLayer, &ES::EpipedoSHP},
                                      {"PLT", ES::PltLayer, &ES::EpipedoPLT}};

} // namespace

sx_Epipeda::sx_Epipeda(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef def = {.caption = "Επιλογές αρχείων εισαγωγής", .width = 5400, .height = 4300,
                                .minButton = false, .maxButton = false, .font = {.name = "Arial", .size = 8.25}};
    static const char* const frames[] = {"Frame2(0)", "Frame2(1)", "Frame2(2)", "Frame2(3)"};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .rect = {60, 60, 5100, 3700}, .caption = "Επιλογές αρχείων "}};
    for (int g = 0; g < 4; ++g) {
        // The frames stand two by two: group 3 lands at left 120 + 2500 = 2620 and top 300 + 1700
        // = 2000.
        rows.push_back({.kind = forms::Kind::Frame, .name = "Frame2", .index = g, .container = "Frame1",
                        .rect = {120 + (g % 2) * 2500, 300 + (g / 2) * 1700, 2400, 1600},
                        .caption = EpipedaGroups[g].caption});
        const char* const captions[] = {"Ορατό", "Αόρατο", "Ορατό && κλειδωμένο"};
        for (int state = 0; state < 3; ++state)
            rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option1", .index = 3 * g + state,
                            .container = frames[g], .rect = {120, 300 + state * 400, 2200, 300},
                            .caption = captions[state]});
    }
    Build(def, rows);
    Bind(Option1, "Option1");
    // Done before the click handler is attached, so each group starts on state 0 without storing
    // it.
    for (int g = 0; g < 4; ++g) Option1[3 * g]->setChecked(true);
    Option1.OnClick([this](int Index) { Option1_Click(Index); });
}

void sx_Epipeda::Form_Load()
{
    Procs::CenterForm(this);
    WindowBusy busy;
    RuzaduState& s = State();
    // The keys in the order BMP, PCX, PLT, SHP, by their first character, as
    // the start reads them; a hand-written value that begins with no digit is
    // the state 0, and a digit that no option shows leaves the options as
    // they are.
    for (int g : {0, 1, 3, 2}) {
        const EpipedaGroup& group = EpipedaGroups[g];
        const int state = ES::ReadJobFirstDigit(s.JobIniFile, *group.key);
        s.LayerStatus[size_t(group.layer)] = int16_t(state);
        if (state >= 0 && state <= 2) Option1[3 * g + state]->SetValue(true);
    }
}

void sx_Epipeda::Option1_Click(int Index)
{
    if (WindowBusy::IsBusy()) return;
    // Option 7 gives 7 / 3 = 2, the SHP group, and 7 % 3 = 1, hidden.
    const EpipedaGroup& group = EpipedaGroups[Index / 3];
    const int state = Index % 3;
    State().LayerStatus[size_t(group.layer)] = int16_t(state);
    ES::WriteJob(State().JobIniFile, *group.key, QString::number(state));
}

} // namespace ruzadu
