/*
 * Offers the ground floor and seven apartments as options and turns the chosen one into the name
 * of a snapshot file. Form_Load empties ParamText and reads the captions from stored values; the
 * first button goes through ChooseSnapshotFile, which checks that the file exists, and the second
 * clears the answer. Either way the window hides and the result is in the shared ParamText, where
 * an empty text means there is nothing to print.
 */
#include "editor/SX_Epilogh_Katochs.h"
#include "editor/RuzaduState.h"
#include "editor/sx_dioruosh_ektypvshs.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/kentriko.h"

namespace ruzadu {

namespace {

using forms::Kind;

const forms::FormDef SX_Epilogh_KatochsWindow = {.caption = "Επιλογή κάτοψης για εκττύπωση", .width = 5400,
    .height = 5400, .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true, .font = {.name = "Arial", .size = 12}};

// The options step by 430 from 420, so the eighth, at 3430, ends at 3805 inside the frame's 3960.
const forms::ControlDef SX_Epilogh_KatochsControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 120, 5040, 3960}, .caption = "Εκτύπωση επιπέδου"},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 0, .container = "Frame1(0)", .rect = {240, 420, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 1, .container = "Frame1(0)", .rect = {240, 850, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 2, .container = "Frame1(0)", .rect = {240, 1280, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 3, .container = "Frame1(0)", .rect = {240, 1710, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 4, .container = "Frame1(0)", .rect = {240, 2140, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 5, .container = "Frame1(0)", .rect = {240, 2570, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 6, .container = "Frame1(0)", .rect = {240, 3000, 4600, 375}},
    {.kind = Kind::OptionButton, .name = "Option2", .index = 7, .container = "Frame1(0)", .rect = {240, 3430, 4600, 375}},
    {.kind = Kind::CommandButton, .name = "SSCommand1", .index = 0, .rect = {360, 4300, 2100, 500},
     .caption = "Επιλογή   ", .toolTip = "Αντέγραψε τα επιλεγμένα αντικείμενα"},
    {.kind = Kind::CommandButton, .name = "SSCommand1", .index = 1, .rect = {2820, 4300, 2100, 500},
     .caption = "Επιστροφή", .toolTip = "Επιστροφή στο σχέδιο "},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

} // namespace

SX_Epilogh_Katochs::SX_Epilogh_Katochs(QWidget* parent) : forms::Form(parent)
{
    Build(SX_Epilogh_KatochsWindow, SX_Epilogh_KatochsControls);
    Bind(Frame1, "Frame1");
    Bind(Option2, "Option2");
    Bind(SSCommand1, "SSCommand1");
    Bind(bal1, "bal1");
    // One option is on from the start, so the search in ChooseSnapshotFile has a choice to find.
    Option2[0]->SetValue(true);
    SSCommand1.OnClick([this](int Index) { SSCommand1_Click(Index); });
}

void SX_Epilogh_Katochs::Form_Load()
{
    Procs::CenterForm(this);
    State().ParamText.clear();
    Option2[0]->SetCaption(
        sx_dioruosh_ektypvshs::StoredValue(QStringLiteral("isogeio"), QString::fromUtf8("Ισόγειο")).toText());
    // The stored names are numbered from 200: k = 1 reads onoma_diamer_200 and k = 7 reads
    // onoma_diamer_206.
    for (int k = 1; k <= 7; ++k)
        Option2[k]->SetCaption(sx_dioruosh_ektypvshs::StoredValue(QStringLiteral("onoma_diamer_%1").arg(199 + k),
                                                                  QString::fromUtf8("Διαμέρισμα %1").arg(k))
                                   .toText());
}

void SX_Epilogh_Katochs::ChooseSnapshotFile()
{
    RuzaduState& s = State();
    // Stays 0, the ground floor, if no option is on.
    int chosen = 0;
    for (int k = 0; k <= 7; ++k)
        if (Option2[k]->Value()) {
            chosen = k;
            break;
        }
    // File numbers start at 2: for a job named ABC the ground floor gives ABC_2.wmf and the
    // seventh apartment ABC_9.wmf.
    s.ParamText = s.JobName + QStringLiteral("_%1.wmf").arg(chosen + 2);
    // The check looks in the program's folder while ParamText keeps the bare name, so whoever
    // opens the file must join the folder again.
    if (!win32::FileExists(win32::PathJoin(win32::AppPath(), s.ParamText))) {
        kentriko::ShowBalloon(this, Option2[chosen], Frame1[0], *bal1[0], 500, 600,
                              QString::fromUtf8("Πρώτα 'φυλάξετε - σώστε' το σχέδιο και μετά τυπώστε το"));
        // Cleared so that the caller does not try to open a file that is not there.
        s.ParamText.clear();
    }
    Hide();
}

void SX_Epilogh_Katochs::SSCommand1_Click(int Index)
{
    if (Index == 0) {
        ChooseSnapshotFile();
        return;
    }
    State().ParamText.clear();
    Hide();
}

} // namespace ruzadu
