/*
 * Sets the font, letter height and colour for new texts, working straight on the shared state.
 * Form_Load shows the height from the settings file and the font in TextFontChoice. A colour click
 * is stored at once, while font and height wait for the button, which also saves the height and
 * closes through Answer with an empty string, as the results are already in the state.
 * AddFontOptionRows makes the three font options for this dialog and for the smaller one that
 * answers a font number.
 */
#include "editor/SX_Grammatoseira.h"
#include "editor/EditorSettings.h"
#include "editor/RuzaduState.h"
#include "editor/SX_Pen.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Procs.h"

#include <cmath>

namespace ruzadu {

// The order is the font numbering: the button at index i means font i + 1 in both dialogs, so
// moving a row here changes what a stored number means. The frame argument is the container's
// name, with its index when it has one, as in "Frame1(0)".
void AddFontOptionRows(std::vector<forms::ControlDef>& rows, const char* frame)
{
    static const forms::FontDef faces[] = {{.name = "Arial", .size = 9},
                                           {.name = "Times New Roman", .size = 9},
                                           {.name = "Courier New", .size = 9}};
    static const char* const captions[] = {"Arial", "Time new Roman", "Courier new"};
    for (int i = 0; i < 3; ++i)
        rows.push_back({.kind = forms::Kind::OptionButton, .name = "Option1", .index = i, .container = frame,
                        .rect = {120, 300 + i * 360, 2400, 300}, .caption = captions[i], .font = faces[i]});
}

SX_Grammatoseira::SX_Grammatoseira(QWidget* parent) : AttributeDialog(parent)
{
    const forms::FormDef def = {.caption = "Επιλογή γραμματοσειράς", .width = 5900, .height = 3200,
                                .borderStyle = forms::BorderStyle::FixedSingle, .minButton = false, .maxButton = false,
                                .font = {.name = "Arial", .size = 8.25}};
    std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 60, 2700, 2100},
         .caption = "Γραμματοσειρές"},
        {.kind = forms::Kind::Label, .name = "Label1", .container = "Frame1(0)", .rect = {120, 1500, 700, 300},
         .caption = "Υψος "},
        {.kind = forms::Kind::SpinEdit, .name = "Spin1", .index = 0, .container = "Frame1(0)",
         .rect = {900, 1470, 1000, 330}},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {2850, 60, 2700, 1700},
         .caption = "Επιλογή χρώματος"},
        {.kind = forms::Kind::CommandButton, .name = "SSCommand1", .rect = {2200, 2280, 1400, 420},
         .caption = "Επιστροφή"},
    };
    AddFontOptionRows(rows, "Frame1(0)");
    AddPanelRows(rows, "Panel1", "Frame1(1)", 120, 300);
    Build(def, rows);
    Bind(Option1, "Option1");
    Bind(Spin1, "Spin1");
    Bind(Panel1, "Panel1");
    ShowMarks(Marks, Panel1);
    Bind(SSCommand1, "SSCommand1");
    Spin1[0]->setDecimals(0);
    Spin1[0]->SetMin(1);
    Spin1[0]->SetMax(25);
    Panel1.OnClick([this](int Index) { Panel1_Click(Index); });
    SSCommand1->Click = [this] { SSCommand1_Click(); };
}

void SX_Grammatoseira::Form_Load()
{
    Procs::CenterForm(this);
    const QString height = EditorSettings::ReadProgram(QStringLiteral("Sxediastiko"),
                                                       QStringLiteral("YcosGrammatoseiras"), QStringLiteral("8"));
    // A setting that is not a number falls back to 8, the same as the default passed above.
    Spin1[0]->SetValue(rt::IsNumeric(height) ? rt::CDbl(height) : 8);
    // TextFontChoice counts from 1: 3 selects index 2, while 0 gives -1 and leaves the options as
    // they are.
    const int choice = State().TextFontChoice - 1;
    if (choice >= 0 && choice <= 2) Option1[choice]->SetValue(true);
}

void SX_Grammatoseira::Panel1_Click(int Index)
{
    Marks.Mark(Index);
    State().TextColorIndex = int16_t(Index);
}

void SX_Grammatoseira::SSCommand1_Click()
{
    RuzaduState& s = State();
    // With no option on, TextFontChoice keeps its old value.
    for (auto& [i, option] : Option1)
        if (option->Value()) s.TextFontChoice = int16_t(i + 1);
    // An emptied height keeps the one before.
    if (!SpinIsEmpty(Spin1[0])) {
        // The spin's range of 1 to 25 keeps the rounded height well inside an int16_t.
        s.TextHeight = int16_t(std::nearbyint(Spin1[0]->Value()));
        // The height is saved under two keys; Form_Load reads back YcosGrammatoseiras.
        EditorSettings::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("YcosGrammatoseiras"),
                                     rt::Format(Spin1[0]->Value(), QStringLiteral("0")));
        EditorSettings::WriteProgram(QStringLiteral("Sxediastiko"), QStringLiteral("Font_size"),
                                     QString::number(s.TextHeight));
    }
    Answer(QString());
}

} // namespace ruzadu
