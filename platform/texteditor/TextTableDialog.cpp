/*
 * Shows the width, line and padding figures of the editor's current table and the background of
 * its cells, and hands back just the values the user altered. Loading converts the editor's twips
 * into text and remembers the colour it found. OK asks the editor for the layout again, turns the
 * typed text back into twips and compares the two, so an untouched field passes a "no change"
 * value to the editor. Cancel hides the form and leaves both the table and Accepted as they were.
 */
#include "platform/texteditor/TextTableDialog.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace forms {

namespace {

// The constructor binds its pointers by these same names, so a control renamed here must be
// renamed there too.
const ControlDef TextTableDialogControls[] = {
    {.kind = Kind::Label, .name = "lblColumnWidth", .rect = {120, 150, 2295, 255}, .caption = "Πλάτος στήλης (cm):"},
    {.kind = Kind::TextBox, .name = "txtColumnWidth", .rect = {2475, 120, 975, 315}},
    {.kind = Kind::Label, .name = "lblLineWidth", .rect = {120, 570, 2295, 255}, .caption = "Πάχος γραμμών (pt):"},
    {.kind = Kind::TextBox, .name = "txtLineWidth", .rect = {2475, 540, 975, 315}},
    {.kind = Kind::Label, .name = "lblPadding", .rect = {120, 990, 2295, 255}, .caption = "Περιθώριο κελιού (cm):"},
    {.kind = Kind::TextBox, .name = "txtPadding", .rect = {2475, 960, 975, 315}},
    {.kind = Kind::CheckBox, .name = "chkShading", .rect = {120, 1395, 2295, 285}, .caption = "Χρώμα κελιών:"},
    {.kind = Kind::ColourBox, .name = "clrShading", .rect = {2475, 1380, 975, 315}},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {3660, 120, 1215, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {3660, 600, 1215, 375}, .caption = "Άκυρο"},
};

} // namespace

TextTableDialog::TextTableDialog(TextEditor* editor, QWidget* parent) : Form(parent), editor_(editor)
{
    Build(TextDialogWindow("Ιδιότητες πίνακα", 5100, 2280), TextTableDialogControls);
    Bind(txtColumnWidth, "txtColumnWidth");
    Bind(txtLineWidth, "txtLineWidth");
    Bind(txtPadding, "txtPadding");
    Bind(chkShading, "chkShading");
    Bind(clrShading, "clrShading");
    // Choosing a colour gives the cells one.
    clrShading->Change = [this] { chkShading->SetValue(1); };
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

void TextTableDialog::Form_Load()
{
    int width = 0, line = 0, padding = 0;
    editor_->TableLayout(width, line, padding);
    txtColumnWidth->SetText(CentimetreText(width));
    // Lines are held in twentieths of a point: 15 is shown as "0,75", with the decimal comma
    // whatever the locale.
    txtLineWidth->SetText(QString::number(line / 20.0).replace(u'.', u','));
    txtPadding->SetText(CentimetreText(padding));
    // Kept for cmdOK_Click to compare with; a negative value means the cells have no background,
    // and the colour box then starts on white.
    colour_ = editor_->TableCellColor();
    chkShading->SetValue(colour_ >= 0);
    clrShading->SetColor(colour_ >= 0 ? colour_ : 0xFFFFFF);
}

void TextTableDialog::cmdOK_Click()
{
    int width = 0, line = 0, padding = 0;
    // Without a layout there is nothing to change, so the form closes with Accepted still false.
    if (!editor_->TableLayout(width, line, padding)) {
        Hide();
        return;
    }
    // A field that is no number keeps its value, and so does one still
    // showing it: two decimals of a centimetre do not hold every twips value.
    int w = width, p = padding, l = line;
    // For example, 1000 twips show as 1,76 cm, which reads back as about 998; without the text
    // comparison, OK alone would narrow the column.
    if (txtColumnWidth->Text() != CentimetreText(width)) CentimetreTwips(txtColumnWidth->Text(), w);
    if (txtPadding->Text() != CentimetreText(padding)) CentimetreTwips(txtPadding->Text(), p);
    double points = 0;
    // The result is held between 0 and 240 twips, that is 12 points: a typed 0,75 gives 15, a
    // typed 20 gives 400 and is cut to 240.
    if (TypedNumber(txtLineWidth->Text(), points)) l = int(std::clamp(rt::RoundHalfEven(points * 20.0), 0.0, 240.0));
    // An unticked box means -1, no background, whatever the colour box holds. As -1 is a real
    // choice here, "unchanged" is passed as -2 for the colour, but as -1 for the three measures.
    const long colour = chkShading->Value() ? clrShading->Color() : -1;
    // Only what the user changed goes to the table: rows that differ from
    // the caret's keep the rest their own.
    if (w != width || l != line || p != padding || colour != colour_)
        editor_->SetTableProperties(w != width ? w : -1, l != line ? l : -1, p != padding ? p : -1,
                                    colour != colour_ ? colour : -2);
    Accepted = true;
    Hide();
}

} // namespace forms
