/*
 * Edits the tab stops of the caret's paragraph and passes on the changes, not the finished list,
 * so that other selected paragraphs can keep stops of their own. tabs_ is what the list shows,
 * sorted by position; set_, cleared_ and clearAll_ record what the buttons did. Set and Clear
 * update both sides, and a position stands in set_ or in cleared_ but not in both. Typed positions
 * pass through Listed first, as the centimetre texts are coarser than twips. OK sends the record
 * to ChangeTabStops; Cancel hides the window and sends nothing.
 */
#include "platform/texteditor/TextTabDialog.h"
#include "platform/forms/OptionButton.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"

#include <algorithm>

namespace forms {

namespace {

const ControlDef TextTabDialogControls[] = {
    {.kind = Kind::Label, .name = "lblPosition", .rect = {120, 150, 2055, 255}, .caption = "Θέση στηλοθέτη (cm):"},
    {.kind = Kind::TextBox, .name = "txtPosition", .rect = {120, 420, 2055, 315}},
    {.kind = Kind::ListBox, .name = "lstTabs", .rect = {120, 780, 2055, 1815}},
    {.kind = Kind::Frame, .name = "fraKind", .rect = {2295, 120, 1935, 1695}, .caption = "Στοίχιση"},
    {.kind = Kind::OptionButton, .name = "optLeft", .container = "fraKind", .rect = {120, 300, 1695, 285}, .caption = "Αριστερά"},
    {.kind = Kind::OptionButton, .name = "optRight", .container = "fraKind", .rect = {120, 630, 1695, 285}, .caption = "Δεξιά"},
    {.kind = Kind::OptionButton, .name = "optCenter", .container = "fraKind", .rect = {120, 960, 1695, 285}, .caption = "Κέντρο"},
    {.kind = Kind::OptionButton, .name = "optDecimal", .container = "fraKind", .rect = {120, 1290, 1695, 285}, .caption = "Δεκαδικός"},
    {.kind = Kind::CommandButton, .name = "cmdSet", .rect = {2295, 1920, 1935, 375}, .caption = "Ορισμός"},
    {.kind = Kind::CommandButton, .name = "cmdClear", .rect = {2295, 2340, 1935, 375}, .caption = "Διαγραφή"},
    {.kind = Kind::CommandButton, .name = "cmdClearAll", .rect = {2295, 2760, 1935, 375}, .caption = "Διαγραφή όλων"},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {4395, 120, 1215, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {4395, 600, 1215, 375}, .caption = "Άκυρο"},
};

QString KindName(rtf::TabStop::Kind k)
{
    switch (k) {
    case rtf::TabStop::Right: return QStringLiteral("Δεξιά");
    case rtf::TabStop::Center: return QStringLiteral("Κέντρο");
    case rtf::TabStop::Decimal: return QStringLiteral("Δεκαδικός");
    default: return QStringLiteral("Αριστερά");
    }
}

} // namespace

TextTabDialog::TextTabDialog(TextEditor* editor, QWidget* parent) : Form(parent), editor_(editor)
{
    Build(TextDialogWindow("Στηλοθέτες", 5820, 3660), TextTabDialogControls);
    Bind(lstTabs, "lstTabs");
    Bind(txtPosition, "txtPosition");
    Bind(optLeft, "optLeft");
    Bind(optRight, "optRight");
    Bind(optCenter, "optCenter");
    Bind(optDecimal, "optDecimal");
    Bind(cmdSet, "cmdSet");
    Bind(cmdClear, "cmdClear");
    Bind(cmdClearAll, "cmdClearAll");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    lstTabs->Click = [this] { lstTabs_Click(); };
    cmdSet->Click = [this] { cmdSet_Click(); };
    cmdClear->Click = [this] { cmdClear_Click(); };
    cmdClearAll->Click = [this] {
        // Clearing all overrides the earlier single changes, so both records start again. Stops
        // set afterwards are sent along with the flag: clear all, then set 1418, sends 1418 in
        // set_ with clearAll_ true.
        tabs_.clear();
        set_.clear();
        cleared_.clear();
        clearAll_ = true;
        Fill();
    };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

void TextTabDialog::Form_Load()
{
    for (const rtf::TabStop& t : editor_->ParagraphFormat().tabs)
        (t.kind == rtf::TabStop::Bar ? bars_ : tabs_).push_back(t);
    // cmdSet_Click searches with lower_bound, which needs this order.
    std::sort(tabs_.begin(), tabs_.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    optLeft->SetValue(true);
    Fill();
}

void TextTabDialog::Fill()
{
    lstTabs->Clear();
    // Rows follow tabs_ one for one, which lets the click handlers use a list index as an index
    // into tabs_; Fill therefore has to run after each change.
    for (const rtf::TabStop& t : tabs_) lstTabs->AddItem(CentimetreText(t.position) + QStringLiteral(" cm  ") + KindName(t.kind));
}

void TextTabDialog::lstTabs_Click()
{
    const int i = lstTabs->ListIndex();
    if (i < 0 || size_t(i) >= tabs_.size()) return;
    const rtf::TabStop& t = tabs_[size_t(i)];
    txtPosition->SetText(CentimetreText(t.position));
    switch (t.kind) {
    case rtf::TabStop::Right: optRight->SetValue(true); break;
    case rtf::TabStop::Center: optCenter->SetValue(true); break;
    case rtf::TabStop::Decimal: optDecimal->SetValue(true); break;
    default: optLeft->SetValue(true); break;
    }
}

// A stop at the typed position with the chosen kind; one already there
// takes the kind. A position that is no number, or outside 0..55,87 cm, sets nothing.
void TextTabDialog::cmdSet_Click()
{
    int twips = 0;
    if (!CentimetreTwips(txtPosition->Text(), twips) || twips < 0 || twips > 31680) return;
    // Comes before the search and the records, which compare exact twips: with a stop at 1417, a
    // typed 2,50 reads as 1418 and would otherwise become a second stop one twip further on.
    twips = Listed(twips);
    rtf::TabStop stop{twips, rtf::TabStop::Left};
    if (optRight->Value()) stop.kind = rtf::TabStop::Right;
    else if (optCenter->Value()) stop.kind = rtf::TabStop::Center;
    else if (optDecimal->Value()) stop.kind = rtf::TabStop::Decimal;
    // Finds the first stop not before twips, so inserting there keeps the order: with 500 and 3000
    // listed, 2000 goes in before 3000.
    auto at = std::lower_bound(tabs_.begin(), tabs_.end(), twips, [](const auto& t, int p) { return t.position < p; });
    if (at != tabs_.end() && at->position == twips) *at = stop;
    else tabs_.insert(at, stop);
    // The last action on a position counts: clearing 2000 and then setting it leaves 2000 in set_
    // alone, and setting it twice leaves one entry with the later kind.
    std::erase(cleared_, twips);
    std::erase_if(set_, [twips](const rtf::TabStop& t) { return t.position == twips; });
    set_.push_back(stop);
    Fill();
}

void TextTabDialog::cmdClear_Click()
{
    int twips = 0;
    const int i = lstTabs->ListIndex();
    // The typed position goes before the chosen row, which counts only when the text is no number.
    // A position without a listed stop is still recorded as cleared.
    if (CentimetreTwips(txtPosition->Text(), twips)) {
        twips = Listed(twips);
        std::erase_if(tabs_, [twips](const rtf::TabStop& t) { return t.position == twips; });
    } else if (i >= 0 && size_t(i) < tabs_.size()) {
        twips = tabs_[size_t(i)].position;
        tabs_.erase(tabs_.begin() + i);
    } else {
        return;
    }
    Cleared(twips);
    Fill();
}

// Two decimals of a centimetre cannot show every twips value: a typed
// position that reads as a listed stop's ("2,50" for a stop at 1417 twips,
// which reads back as 1418) means that stop.
int TextTabDialog::Listed(int twips) const
{
    const QString shown = CentimetreText(twips);
    for (const rtf::TabStop& t : tabs_)
        if (CentimetreText(t.position) == shown) return t.position;
    return twips;
}

// A position cleared leaves every selected paragraph, also one whose stop
// there the caret paragraph does not have.
void TextTabDialog::Cleared(int twips)
{
    // A stop set here and cleared again must not be sent as set; clearing the same position twice
    // records it once.
    std::erase_if(set_, [twips](const rtf::TabStop& t) { return t.position == twips; });
    if (std::ranges::find(cleared_, twips) == cleared_.end()) cleared_.push_back(twips);
}

void TextTabDialog::cmdOK_Click()
{
    // With nothing set or cleared the editor is not called at all; a position typed without
    // pressing cmdSet is not taken over.
    if (clearAll_ || !set_.empty() || !cleared_.empty()) editor_->ChangeTabStops(set_, cleared_, clearAll_);
    Accepted = true;
    Hide();
}

} // namespace forms
