/*
 * Lets the user pick one layer out of eight option buttons and leaves the answer as text in the
 * shared ParamText. Form_Load clears that text and captions the options with the stored names. The
 * move button writes the chosen layer number and hides the window, the return button writes "-1"
 * and hides it, and a move without a choice shows a balloon and keeps the window open.
 */
#include "editor/SX_AntigrafhEikonvn.h"
#include "editor/RuzaduState.h"
#include "editor/WindowBusy.h"
#include "editor/sx_Diamerismata.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/kentriko.h"

namespace ruzadu {

SX_AntigrafhEikonvn::SX_AntigrafhEikonvn(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef def = {.caption = "Αντιγραφή εικόνων σε διαμέρισμα", .width = 4200, .height = 5200,
                                .controlBox = false, .minButton = false, .maxButton = false,
                                .font = {.name = "Arial", .size = 9.75}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 60, 3900, 4000},
         .caption = "Μετέφερε την εικόνα "},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .container = "Frame1(0)",
         .rect = {60, 300, 3700, 3600}, .caption = "στο"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .index = 0, .rect = {60, 4200, 1900, 500},
         .caption = "Μεταφορά  ", .toolTip = "Αντέγραψε τα επιλεγμένα αντικείμενα"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .index = 1, .rect = {2060, 4200, 1900, 500},
         .caption = "Επιστροφή", .toolTip = "Επιστροφή στο σχέδιο "},
        {.kind = forms::Kind::Balloon, .name = "bal1", .index = 0},
    };
    // The array index is the layer number itself: row 0 gives 0, row 1 gives 200 and row 7 gives
    // 206, so the other methods can index Option2 by layer. The tops run from 300 to 3100 and fit
    // the frame's 3600.
    for (int row = 0; row < 8; ++row)
        rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option2", .index = row == 0 ? 0 : 199 + row,
                        .container = "Frame1(1)", .rect = {120, 300 + row * 400, 3400, 330}});
    Build(def, rows);
    Bind(Option2, "Option2");
    Bind(SSCommand1, "SSCommand1");
    Bind(bal1, "bal1");
    SSCommand1.OnClick([this](int Index) { SSCommand1_Click(Index); });
}

void SX_AntigrafhEikonvn::Form_Load()
{
    Procs::CenterForm(this);
    RuzaduState& s = State();
    s.ParamText.clear();
    for (int layer : sx_Diamerismata::Layers) Option2[layer]->SetCaption(sx_Diamerismata::StoredName(layer));
}

void SX_AntigrafhEikonvn::SSCommand1_Click(int Index)
{
    // The guard lives until the method returns; when it tests false the click is dropped before
    // ParamText changes.
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    if (Index == 1) {
        s.ParamText = QStringLiteral("-1");
        Hide();
        return;
    }
    for (int layer : sx_Diamerismata::Layers)
        if (Option2[layer]->Value()) {
            s.ParamText = QString::number(layer);
            Hide();
            return;
        }
    // The button sits on the form itself: no container adds its place again.
    kentriko::ShowBalloon(this, SSCommand1[0], nullptr, *bal1[0], 500, 600,
                          QString::fromUtf8("Δεν έχετε επιλέξει σε πιο διαμέρισμα θα αντιγραφεί η εικόνα"));
    // The window stays open here, so this stands as the answer unless a later click replaces it.
    s.ParamText = QStringLiteral("-1");
}

} // namespace ruzadu
