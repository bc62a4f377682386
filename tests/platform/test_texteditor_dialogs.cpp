// The text control's own dialogs: paragraph, tab stops, bullets and
// numbering, table. Each case sets values, finds them shown again on reopening,
// and one undo restores the paragraph.
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/texteditor/TextDialogKit.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/texteditor/TextListDialog.h"
#include "platform/texteditor/TextParagraphDialog.h"
#include "platform/texteditor/TextStyleDialog.h"
#include "platform/texteditor/TextTabDialog.h"
#include "platform/texteditor/TextTableDialog.h"

#include <QTextBlock>
#include <algorithm>
#include <QTextList>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

using forms::TextEditor;

namespace {

// The application exists before the control.
struct WithApp {
    // The only work is the call made on construction; the struct keeps nothing, so it serves as a
    // base class whose constructor runs at the right moment.
    WithApp() { testsupport::App(); }
};

// C++ builds base classes before members, so WithApp's constructor has run by the time ed is
// built. Making WithApp a member declared after ed, or calling App() in SetUp, would create the
// widget first, and a Qt widget needs its application to exist already.
class TextDialogTest : public ::testing::Test, private WithApp {
protected:
    // Each test starts with a script session open and two short paragraphs, both selected. The
    // session has to be open before a test calls Next.
    void SetUp() override
    {
        forms::Script::Begin();
        ed.SetSelText("one\r\ntwo");
        SelectAll();
    }
    // Undo and redo leave the caret where they worked.
    void SelectAll()
    {
        // The start goes first and the length second. A length of -1 reaches to the end of the
        // text, which leaves the caret in the last paragraph, so a format read back after this
        // call is the second paragraph's.
        ed.SetSelStart(0);
        ed.SetSelLength(-1);
    }
    // Closes the session opened in SetUp, so the two calls have to stay paired.
    void TearDown() override { forms::Script::End(); }
    // The next modal dialog of kind D runs act.
    template <class D> void Next(const std::function<void(D&)>& act)
    {
        // Must be called before the editor method that opens the dialog, because that method
        // returns only when the dialog is done. The action is captured by value, since the
        // std::function made from a caller's lambda is a temporary that is gone by then; whatever
        // that lambda captures by reference still has to live until the dialog has run. D has to
        // be named at the call, as it cannot be deduced from a lambda.
        forms::Script::OnModal([act](QWidget* w) {
            auto* d = dynamic_cast<D*>(w);
            // A fatal assertion returns from this lambda only, not from the test. With a dialog of
            // another kind act is skipped, so none of its buttons are clicked.
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }
    // The one control under test. Its text, caret and undo stack carry over from one round of a
    // test's loop to the next, which several case tables rely on.
    TextEditor ed;
};

// The scale is 567 twips to the centimetre, and an exact half goes to the even number: 2,5 gives
// 1417.5 and becomes 1418, while 1,5 gives 850.5 and becomes 850.
TEST(TextDialogKit, CentimetresAreShownAndRead)
{
    EXPECT_EQ(forms::CentimetreText(1418), "2,50");
    EXPECT_EQ(forms::CentimetreText(-567), "-1,00");
    // Starts at a value that no case yields, so a reading that reports success without storing
    // anything shows up.
    int twips = 7;
    EXPECT_TRUE(forms::CentimetreTwips("2,5", twips));
    EXPECT_EQ(twips, 1418);
    // Blanks around the number and a point in place of the comma are accepted; the text written is
    // always expected with a comma.
    EXPECT_TRUE(forms::CentimetreTwips(" 1.5 ", twips));
    EXPECT_EQ(twips, 850);
    EXPECT_FALSE(forms::CentimetreTwips("abc", twips));
    EXPECT_FALSE(forms::CentimetreTwips("", twips));
    // Both failed readings left the last good value alone. The dialogs' fields count on this kind
    // of result: text that is no number keeps the old setting.
    EXPECT_EQ(twips, 850);
}

// Each round opens the dialog twice, once to set and once to look, then goes back and forth
// through undo and redo. The round ends redone, so the next case starts from this one's values.
TEST_F(TextDialogTest, ParagraphValuesAreSetShownAgainAndUndoneInOneStep)
{
    struct Case {
        int align;
        const char *left, *right, *first, *before, *after;
        int spacing;
        const char* height;
        rtf::Align wantAlign;
        int wantLeft, wantRight, wantFirst, wantBefore, wantAfter, wantLine;
        bool wantMultiple;
    };
    // Spacing entries 1 and 2 are multiples of a 240 line, giving 360 and 480. Entries 3 and 4
    // take the typed height as a fixed measure: "1" gives 567 and "0,5" gives -284, the negative
    // sign marking an exact height as in RTF. In the third case "abc" leaves the left indent at
    // the 1418 set by the second case, so the order of the cases matters; "-1" is not taken as a
    // right indent, which stays 0.
    const Case cases[] = {
        {1, "1", "0,5", "-0,5", "0,2", "0,3", 1, "", rtf::Align::Center, 567, 284, -284, 113, 170, 360, true},
        {3, "2,5", "0", "1", "0", "0", 2, "", rtf::Align::Justify, 1418, 0, 567, 0, 0, 480, true},
        {2, "abc", "-1", "0", "1", "0", 4, "0,5", rtf::Align::Right, 1418, 0, 0, 567, 0, -284, false},
        {0, "0", "0", "0", "0", "0,1", 3, "1", rtf::Align::Left, 0, 0, 0, 0, 57, 567, false},
    };
    for (const Case& c : cases) {
        SelectAll();
        // Read after SelectAll, so it is the same paragraph that is compared again after the undo.
        const rtf::ParagraphFormat before = ed.ParagraphFormat();
        // The lambda captures c by reference, which is fine because the dialog opens and closes
        // within this round.
        Next<forms::TextParagraphDialog>([&](forms::TextParagraphDialog& d) {
            EXPECT_EQ(d.Caption(), "Παράγραφος");
            d.cboAlignment->ChooseItem(c.align);
            d.txtLeftIndent->SetText(c.left);
            d.txtRightIndent->SetText(c.right);
            d.txtFirstIndent->SetText(c.first);
            d.txtSpaceBefore->SetText(c.before);
            d.txtSpaceAfter->SetText(c.after);
            d.cboLineSpacing->ChooseItem(c.spacing);
            d.txtLineSpacing->SetText(c.height);
            d.cmdOK->click();
        });
        // True means the dialog was left with OK; the cancelled one further down gives false.
        EXPECT_TRUE(ed.ParagraphDialog());
        const rtf::ParagraphFormat f = ed.ParagraphFormat();
        EXPECT_EQ(f.align, c.wantAlign);
        EXPECT_EQ(f.leftIndent, c.wantLeft) << c.left;
        EXPECT_EQ(f.rightIndent, c.wantRight);
        EXPECT_EQ(f.firstIndent, c.wantFirst);
        EXPECT_EQ(f.spaceBefore, c.wantBefore);
        EXPECT_EQ(f.spaceAfter, c.wantAfter);
        EXPECT_EQ(f.lineSpacing, c.wantLine);
        EXPECT_EQ(f.lineMultiple, c.wantMultiple);
        // Both paragraphs of the selection took it.
        EXPECT_EQ(ed.document()->lastBlock().blockFormat().leftMargin(), ed.document()->firstBlock().blockFormat().leftMargin());
        // Paragraph and tab stop changes both report undo action 29, lists 30 and table properties
        // 22.
        EXPECT_EQ(ed.UndoActionNumber(), 29);

        // The text expected on reopening is built from the stored twips, not from what was typed:
        // "2,5" comes back as "2,50", and "abc" as the indent that was kept.
        Next<forms::TextParagraphDialog>([&](forms::TextParagraphDialog& d) {
            EXPECT_EQ(d.cboAlignment->ListIndex(), c.align);
            EXPECT_EQ(d.txtLeftIndent->Text(), forms::CentimetreText(c.wantLeft));
            EXPECT_EQ(d.txtFirstIndent->Text(), forms::CentimetreText(c.wantFirst));
            EXPECT_EQ(d.cboLineSpacing->ListIndex(), c.spacing);
            d.cmdCancel->click();
        });
        EXPECT_FALSE(ed.ParagraphDialog());

        // A single Undo has to bring back all the fields together. If the dialog applied them as
        // separate steps, only the last one would be reverted here and the comparison would fail.
        ed.Undo();
        EXPECT_EQ(ed.ParagraphFormat(), before);
        ed.Redo();
        EXPECT_EQ(ed.ParagraphFormat(), f);
    }
}

// Centimetres shown with two decimals cannot hold every twips value: a field
// left as shown keeps the exact value it stood for.
TEST_F(TextDialogTest, ParagraphFieldsLeftAsShownKeepTheirExactTwips)
{
    // Most of these values would move if the shown text were read back: 100 shows as "0,18", which
    // reads as 102; -70 shows as "-0,12" and reads as -68; 240 shows as "0,42" and reads as 238;
    // 120 shows as "0,21" and reads as 119.
    rtf::ParagraphFormat set = ed.ParagraphFormat();
    set.leftIndent = 100;
    set.rightIndent = 130;
    set.firstIndent = -70;
    set.spaceBefore = 240;
    set.spaceAfter = 120;
    set.lineSpacing = -250;
    set.lineMultiple = false;
    ed.SetParagraphLayout(set);
    struct Case {
        const char* field;
        const char* typed;
    };
    // Two rounds change one field and check that the others do not move; the last presses OK
    // without typing anything.
    const Case cases[] = {{"left", "1"}, {"before", "0,5"}, {"none", nullptr}};
    for (const Case& c : cases) {
        SelectAll();
        // Puts the odd values back, since the round before may have replaced one of them with a
        // typed value.
        ed.SetParagraphLayout(set);
        Next<forms::TextParagraphDialog>([&](forms::TextParagraphDialog& d) {
            if (c.typed && std::string(c.field) == "left") d.txtLeftIndent->SetText(c.typed);
            if (c.typed && std::string(c.field) == "before") d.txtSpaceBefore->SetText(c.typed);
            d.cmdOK->click();
        });
        EXPECT_TRUE(ed.ParagraphDialog());
        const rtf::ParagraphFormat f = ed.ParagraphFormat();
        // Only the field that was typed in takes the rounded centimetre value, 567 for "1";
        // otherwise the stored 100 has to come back exactly.
        EXPECT_EQ(f.leftIndent, std::string(c.field) == "left" ? 567 : 100) << c.field;
        EXPECT_EQ(f.rightIndent, 130) << c.field;
        EXPECT_EQ(f.firstIndent, -70) << c.field;
        EXPECT_EQ(f.spaceBefore, std::string(c.field) == "before" ? 284 : 240) << c.field;
        EXPECT_EQ(f.spaceAfter, 120) << c.field;
        EXPECT_EQ(f.lineSpacing, -250) << c.field;
        EXPECT_FALSE(f.lineMultiple) << c.field;
    }
}

// Paragraphs of a selection that differ keep what the user did not change:
// a new alignment does not give the second paragraph the first one's
// indents and spacing, nor a new indent the first one's alignment.
TEST_F(TextDialogTest, ParagraphsOfASelectionKeepWhatWasNotChanged)
{
    struct Case {
        const char* change;    // "align", "left", "spacing"
    };
    for (const Case& c : {Case{"align"}, Case{"left"}, Case{"spacing"}}) {
        // Both start from the format at the caret, so a field not set below, such as the first
        // paragraph's first-line indent, can carry over from the round before. That does no harm,
        // because the wanted formats are copied from these same two structs.
        rtf::ParagraphFormat first = ed.ParagraphFormat(), second = first;
        first.leftIndent = 0;
        first.spaceAfter = 0;
        first.align = rtf::Align::Left;
        first.lineSpacing = 0;
        first.lineMultiple = false;
        second.leftIndent = 1134;
        second.firstIndent = -567;
        second.spaceAfter = 240;
        second.align = rtf::Align::Right;
        second.lineSpacing = 480;
        second.lineMultiple = true;
        // Without a selection the layout goes to the caret's paragraph alone. Position 0 lies in
        // "one" and position 5 in "two", so the two paragraphs get different formats before both
        // are selected.
        ed.SetSelStart(0);
        ed.SetParagraphLayout(first);
        ed.SetSelStart(5);
        ed.SetParagraphLayout(second);
        SelectAll();
        const std::string change = c.change;
        // Exactly one field is touched in each round. The dialog can show only one paragraph's
        // values, so applying everything it shows would copy that paragraph's format onto the
        // other.
        Next<forms::TextParagraphDialog>([&](forms::TextParagraphDialog& d) {
            if (change == "align") d.cboAlignment->ChooseItem(1);
            if (change == "left") d.txtLeftIndent->SetText("0,5");
            if (change == "spacing") d.cboLineSpacing->ChooseItem(1);
            d.cmdOK->click();
        });
        EXPECT_TRUE(ed.ParagraphDialog());
        // The wanted formats are the original ones with the single change put in. Whole formats
        // are compared below, so a leak in any field they compare is caught, not just in those
        // named here.
        rtf::ParagraphFormat wantFirst = first, wantSecond = second;
        if (change == "align") wantFirst.align = wantSecond.align = rtf::Align::Center;
        if (change == "left") wantFirst.leftIndent = wantSecond.leftIndent = 284;
        if (change == "spacing") {
            wantFirst.lineSpacing = wantSecond.lineSpacing = 360;
            wantFirst.lineMultiple = wantSecond.lineMultiple = true;
        }
        ed.SetSelStart(0);
        EXPECT_EQ(ed.ParagraphFormat(), wantFirst) << change;
        ed.SetSelStart(5);
        EXPECT_EQ(ed.ParagraphFormat(), wantSecond) << change;
        EXPECT_EQ(ed.UndoActionNumber(), 29);
    }
}

TEST_F(TextDialogTest, TabStopsAreSetClearedShownAgainAndUndoneInOneStep)
{
    // SetUp left everything selected, so both paragraphs get this first stop.
    ed.SetTabStops({{567, rtf::TabStop::Left}});
    using K = rtf::TabStop::Kind;
    struct Step {
        const char* action;    // "set", "clear", "all"
        const char* position;
        K kind;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<rtf::TabStop> want;
    };
    // Each case builds on the stops left by the one before. In the second, setting position 3
    // twice leaves one stop at 1701 with the later kind, and clearing "2,5" removes the 1418 set
    // in the first case. In the third, "abc" and "-1" add nothing and clearing "1" removes the
    // 567.
    const Case cases[] = {
        {{{"set", "2,5", K::Left}, {"set", "5", K::Right}},
         {{567, K::Left}, {1418, K::Left}, {2835, K::Right}}},
        {{{"set", "3", K::Center}, {"set", "3", K::Decimal}, {"clear", "2,5", K::Left}},
         {{567, K::Left}, {1701, K::Decimal}, {2835, K::Right}}},
        {{{"set", "abc", K::Left}, {"set", "-1", K::Left}, {"clear", "1", K::Left}},
         {{1701, K::Decimal}, {2835, K::Right}}},
        {{{"all", "", K::Left}, {"set", "4", K::Center}}, {{2268, K::Center}}},
    };
    for (const Case& c : cases) {
        SelectAll();
        const auto before = ed.ParagraphFormat().tabs;
        Next<forms::TextTabDialog>([&](forms::TextTabDialog& d) {
            EXPECT_EQ(d.Caption(), "Στηλοθέτες");
            for (const Step& s : c.steps) {
                // Position and kind are filled in before the button is pressed, because Set takes
                // both from the dialog as it stands. Clear goes by the position, so the kind given
                // in a clear step does not matter.
                d.txtPosition->SetText(s.position);
                if (s.kind == K::Left) d.optLeft->click();
                if (s.kind == K::Right) d.optRight->click();
                if (s.kind == K::Center) d.optCenter->click();
                if (s.kind == K::Decimal) d.optDecimal->click();
                if (QString(s.action) == "set") d.cmdSet->click();
                if (QString(s.action) == "clear") d.cmdClear->click();
                if (QString(s.action) == "all") d.cmdClearAll->click();
            }
            d.cmdOK->click();
        });
        ed.TabDialog();
        EXPECT_EQ(ed.ParagraphFormat().tabs, c.want);
        EXPECT_EQ(ed.UndoActionNumber(), 29);

        Next<forms::TextTabDialog>([&](forms::TextTabDialog& d) {
            // Fatal, since clicking the last item below makes sense only if the list has as many
            // entries as expected.
            ASSERT_EQ(d.lstTabs->ListCount(), int(c.want.size()));
            d.lstTabs->ClickItem(int(c.want.size()) - 1);
            EXPECT_EQ(d.txtPosition->Text(), forms::CentimetreText(c.want.back().position));
            // One option button is enough to tell the kinds of the last stops apart: of the four
            // cases only the final one ends with a centred stop.
            EXPECT_EQ(d.optCenter->Value(), c.want.back().kind == K::Center);
            d.cmdCancel->click();
        });
        ed.TabDialog();

        ed.Undo();
        EXPECT_EQ(ed.ParagraphFormat().tabs, before);
        // Leaves the stops as the case wanted them, which is where the next case begins.
        ed.Redo();
    }
}

// Paragraphs of a selection with different tab stops each keep their own:
// the stops set and the stops cleared go to each one's list, not the caret
// paragraph's list to all; clearing all takes each one's stops; bar tabs stay.
TEST_F(TextDialogTest, TabStopsOfASelectionChangeEachParagraphsOwnList)
{
    using K = rtf::TabStop::Kind;
    struct Step {
        const char* action;    // "set", "clear", "item" (clear the caret's first listed), "all"
        const char* position;
        K kind;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<rtf::TabStop> wantFirst, wantSecond;   // without the bar tab
    };
    // The paragraphs start with 567, and with 1134 and 2835. Setting "1" therefore changes the
    // kind of the first one's stop but adds a new stop to the second. Clearing "1" after the
    // "item" step reaches a stop that only the first paragraph has. In the fourth case setting and
    // clearing "3" cancel out, and clearing "5" before setting it again turns the second
    // paragraph's centred 2835 into a right one.
    const Case cases[] = {
        {{{"set", "4", K::Center}}, {{567, K::Left}, {2268, K::Center}}, {{1134, K::Right}, {2268, K::Center}, {2835, K::Center}}},
        {{{"set", "1", K::Decimal}}, {{567, K::Decimal}}, {{567, K::Decimal}, {1134, K::Right}, {2835, K::Center}}},
        {{{"item", "", K::Left}, {"clear", "1", K::Left}}, {}, {{2835, K::Center}}},
        {{{"set", "3", K::Left}, {"clear", "3", K::Left}, {"clear", "5", K::Left}, {"set", "5", K::Right}},
         {{567, K::Left}, {2835, K::Right}}, {{1134, K::Right}, {2835, K::Right}}},
        {{{"all", "", K::Left}, {"set", "4", K::Center}}, {{2268, K::Center}}, {{2268, K::Center}}},
    };
    // Bar tabs are checked apart from the others. This one lies in the second paragraph only and
    // has to come through every case, including the one that clears all.
    const rtf::TabStop bar{3402, K::Bar};
    // Picks one block's stops, either the bars or the rest, sorted by position so that the order
    // in which the document keeps them does not decide the comparison. A block that is no
    // paragraph makes std::get throw.
    auto stops = [](const rtf::Document& doc, size_t i, bool bars) {
        std::vector<rtf::TabStop> out;
        for (const rtf::TabStop& t : std::get<rtf::Paragraph>(doc.blocks.at(i)).format.tabs)
            if ((t.kind == K::Bar) == bars) out.push_back(t);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
        return out;
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so unlike the test before, no case depends on another.
        rtf::Document d;
        rtf::Paragraph first, second;
        first.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("ένα")});
        first.format.tabs = {{567, K::Left}};
        second.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("δύο")});
        second.format.tabs = {{1134, K::Right}, {2835, K::Center}, bar};
        d.blocks = {first, second};
        ed.SetDocument(d);
        SelectAll();
        const rtf::Document before = ed.Document();
        ASSERT_EQ(before.blocks.size(), 2u);
        // Confirms which list the dialog will show. The "item" step clicks entry 0 and the table
        // above assumes that this is the stop at 1134.
        ASSERT_EQ(ed.ParagraphFormat().tabs.front(), (rtf::TabStop{1134, K::Right}));   // the caret's is the second
        Next<forms::TextTabDialog>([&](forms::TextTabDialog& dlg) {
            for (const Step& s : c.steps) {
                const QString action = s.action;
                dlg.txtPosition->SetText(s.position);
                if (s.kind == K::Left) dlg.optLeft->click();
                if (s.kind == K::Right) dlg.optRight->click();
                if (s.kind == K::Center) dlg.optCenter->click();
                if (s.kind == K::Decimal) dlg.optDecimal->click();
                // Picking an entry fills in the position field, so the text is emptied again
                // afterwards. Clear then has nothing typed to go by and has to use the picked
                // stop.
                if (action == "item") dlg.lstTabs->ClickItem(0);
                if (action == "item") dlg.txtPosition->SetText("");
                if (action == "set") dlg.cmdSet->click();
                if (action == "clear" || action == "item") dlg.cmdClear->click();
                if (action == "all") dlg.cmdClearAll->click();
            }
            dlg.cmdOK->click();
        });
        ed.TabDialog();
        const rtf::Document after = ed.Document();
        ASSERT_EQ(after.blocks.size(), 2u);
        EXPECT_EQ(stops(after, 0, false), c.wantFirst) << c.steps.front().action << c.steps.front().position;
        EXPECT_EQ(stops(after, 1, false), c.wantSecond) << c.steps.front().action << c.steps.front().position;
        EXPECT_EQ(stops(after, 1, true), std::vector<rtf::TabStop>{bar});
        EXPECT_EQ(ed.UndoActionNumber(), 29);
        // Comparing each paragraph with its own earlier list shows that one undo reverts both
        // paragraphs, not just the caret's.
        ed.Undo();
        const rtf::Document undone = ed.Document();
        for (size_t i = 0; i < 2; ++i)
            for (bool bars : {false, true}) EXPECT_EQ(stops(undone, i, bars), stops(before, i, bars)) << i;
    }
}

// Centimetres shown with two decimals cannot hold every twips value (a
// document's stop at 1417 twips shows as "2,50", which reads back as 1418):
// the stop picked from the list is the one cleared or given a new kind.
TEST_F(TextDialogTest, TabStopPickedFromTheListIsTheOneClearedOrChanged)
{
    using K = rtf::TabStop::Kind;
    struct Case {
        const char* action;    // "clear", "set"
        const char* typed;     // over the picked stop's text; nullptr: as shown
        std::vector<rtf::TabStop> want;
    };
    // Going by the text alone, Clear would look for 1418 and leave the stop at 1417, and Set would
    // add a second stop next to it. Typing "2,5" over "2,50" gives the same number, so it still
    // means the picked stop and the result keeps 1417.
    const Case cases[] = {
        {"clear", nullptr, {{2835, K::Left}}},
        {"set", nullptr, {{1417, K::Right}, {2835, K::Left}}},
        {"set", "2,5", {{1417, K::Right}, {2835, K::Left}}},
        {"clear", "2,5", {{2835, K::Left}}},
    };
    for (const Case& c : cases) {
        SelectAll();
        // Sets the starting stops again in each round, as the round before has cleared or changed
        // the first one.
        ed.SetTabStops({{1417, K::Left}, {2835, K::Left}});
        Next<forms::TextTabDialog>([&](forms::TextTabDialog& d) {
            d.lstTabs->ClickItem(0);
            ASSERT_EQ(d.txtPosition->Text(), "2,50");
            if (c.typed) d.txtPosition->SetText(c.typed);
            // Clicked in the clear rounds too, where the new kind must make no difference.
            d.optRight->click();
            (std::string(c.action) == "set" ? d.cmdSet : d.cmdClear)->click();
            d.cmdOK->click();
        });
        ed.TabDialog();
        EXPECT_EQ(ed.ParagraphFormat().tabs, c.want) << c.action << " " << (c.typed ? c.typed : "");
    }
}

TEST_F(TextDialogTest, ListsAreSetShownAgainAndUndoneInOneStep)
{
    struct Case {
        int type;              // 0, 2, 4
        int form;              // 3..7
        const char* bullet;
        int level;
        const char *indent, *position, *start;
        const char* firstItem; // what stands before the first paragraph
    };
    // The marker follows from form and start: form 5 at 1 gives "a.", form 6 at 3 gives "III.",
    // form 3 at 7 gives "7.". The level runs up to 9 here. Bullets have no start, so that field is
    // left empty for them.
    const Case cases[] = {
        {4, 5, "", 1, "0", "0,5", "1", "a."},
        {4, 6, "", 2, "0,5", "1,5", "3", "III."},
        {2, 3, "-", 1, "0", "0,8", "", "-"},
        {4, 3, "", 9, "1", "2", "7", "7."},
    };
    for (const Case& c : cases) {
        SelectAll();
        // This is 0 in the first round and the previous case's type after that, since each round
        // ends redone.
        const int typeBefore = ed.ListType();
        Next<forms::TextListDialog>([&](forms::TextListDialog& d) {
            EXPECT_EQ(d.Caption(), "Κουκκίδες και αρίθμηση");
            (c.type == 2 ? d.optBullets : c.type == 4 ? d.optNumbers : d.optNone)->click();
            // The combo box counts from 0 while the forms begin at 3, and the level box below is
            // likewise one lower than the level.
            d.cboNumberForm->ChooseItem(c.form - 3);
            if (*c.bullet) d.txtBullet->SetText(c.bullet);
            d.cboLevel->ChooseItem(c.level - 1);
            d.txtIndent->SetText(c.indent);
            d.txtTextPosition->SetText(c.position);
            d.txtStart->SetText(c.start);
            d.cmdOK->click();
        });
        ed.ListDialog();
        EXPECT_EQ(ed.ListType(), c.type);
        EXPECT_EQ(ed.UndoActionNumber(), 30);
        // The list as the document keeps it (and RTF writes it).
        const rtf::Document doc = ed.Document();
        // Fatal, because the next line takes the first block without looking.
        ASSERT_FALSE(doc.blocks.empty());
        const rtf::ListFormat l = std::get<rtf::Paragraph>(doc.blocks.front()).format.list;
        EXPECT_EQ(int(l.kind), c.type);
        EXPECT_EQ(l.level, c.level);
        if (c.type == 4) {
            EXPECT_EQ(l.style, c.form);
            EXPECT_EQ(l.start, QString(c.start).toInt());
        } else {
            // The bullet is kept as a single character, so only the first one of the typed text is
            // compared.
            EXPECT_EQ(l.bullet, QString(c.bullet).at(0));
        }
        EXPECT_EQ(forms::ListMarker(ed.document()->firstBlock()), c.firstItem);
        // The second paragraph shows that both belong to one running list: with start 3 its marker
        // is made from 4. Bullets repeat the same sign.
        EXPECT_EQ(forms::ListMarker(ed.document()->lastBlock()), c.type == 2 ? "-" : forms::ListNumberText(QString(c.start).toInt() + 1, c.form) + ".");
        Next<forms::TextListDialog>([&](forms::TextListDialog& d) {
            EXPECT_EQ((c.type == 2 ? d.optBullets : d.optNumbers)->Value(), true);
            EXPECT_EQ(d.cboLevel->ListIndex(), c.level - 1);
            // The text position is kept under a different attribute for each kind, 5 for bullets
            // and 9 for numbers, so the check has to choose by type.
            EXPECT_EQ(d.txtTextPosition->Text(), forms::CentimetreText(c.type == 2 ? ed.BulletAttribute(5) : ed.NumberAttribute(9)));
            if (c.type == 4) {
                EXPECT_EQ(d.cboNumberForm->ListIndex(), c.form - 3);
                EXPECT_EQ(d.txtStart->Text(), c.start);
            } else {
                EXPECT_EQ(d.txtBullet->Text(), c.bullet);
            }
            d.cmdCancel->click();
        });
        ed.ListDialog();

        ed.Undo();
        EXPECT_EQ(ed.ListType(), typeBefore);
        ed.Redo();
        EXPECT_EQ(ed.ListType(), c.type);
    }
    // "Χωρίς" takes the list off.
    Next<forms::TextListDialog>([](forms::TextListDialog& d) {
        d.optNone->click();
        d.cmdOK->click();
    });
    ed.ListDialog();
    EXPECT_EQ(ed.ListType(), 0);
}

} // namespace

namespace {

// Column width, line width and padding are set on one table over three rounds, each starting from
// the values left by the last.
TEST_F(TextDialogTest, TableValuesAreSetShownAgainAndUndoneInOneStep)
{
    ed.SetSelStart(0);
    ASSERT_TRUE(ed.TableInsert(2, 3, -1));
    // TableCellStart counts characters from 1 and SetSelStart from 0, hence the -1. The column is
    // the last argument and also counts from 1.
    ed.SetSelStart(ed.TableCellStart(1, 1, 2) - 1);   // the second column
    struct Case {
        const char *width, *line, *padding;
        int wantWidth, wantLine, wantPadding;
    };
    // Width and padding are typed in centimetres, the line in points of 20 twips: "1,5" gives 30.
    // "abc" keeps the 1701 of the first case. The last case passes the limits: 20 points would be
    // 400 but stops at 240, and 5 cm would be 2835 but stops at 1440. Its width, 1,25, is 708.75
    // and rounds to 709.
    const Case cases[] = {
        {"3", "1,5", "0,2", 1701, 30, 113},
        {"abc", "0", "0", 1701, 0, 0},
        {"1,25", "20", "5", 709, 240, 1440},
    };
    for (const Case& c : cases) {
        int w0 = 0, l0 = 0, p0 = 0;
        ASSERT_TRUE(ed.TableLayout(w0, l0, p0));
        Next<forms::TextTableDialog>([&](forms::TextTableDialog& d) {
            EXPECT_EQ(d.Caption(), "Ιδιότητες πίνακα");
            d.txtColumnWidth->SetText(c.width);
            d.txtLineWidth->SetText(c.line);
            d.txtPadding->SetText(c.padding);
            d.cmdOK->click();
        });
        ed.TableDialog();
        int w = 0, l = 0, p = 0;
        ASSERT_TRUE(ed.TableLayout(w, l, p));
        EXPECT_EQ(w, c.wantWidth) << c.width;
        EXPECT_EQ(l, c.wantLine) << c.line;
        EXPECT_EQ(p, c.wantPadding) << c.padding;
        // The caret must still be in the second column, or the TableLayout call above would have
        // measured another one.
        EXPECT_EQ(ed.TableColAtInputPos(), 2);
        EXPECT_EQ(ed.UndoActionNumber(), 22);
        // Every row's second column took the width.
        const rtf::Document doc = ed.Document();
        // The table is looked up by type because the document also holds the paragraphs from
        // SetUp.
        const auto it = std::find_if(doc.blocks.begin(), doc.blocks.end(),
                                     [](const rtf::Block& b) { return std::holds_alternative<rtf::Table>(b); });
        ASSERT_NE(it, doc.blocks.end());
        // Cells store their right edge, not a width, so the second column is the difference
        // between two neighbouring edges.
        for (const rtf::Row& r : std::get<rtf::Table>(*it).rows)
            EXPECT_EQ(r.cells[1].rightEdge - r.cells[0].rightEdge, c.wantWidth);

        Next<forms::TextTableDialog>([&](forms::TextTableDialog& d) {
            EXPECT_EQ(d.txtColumnWidth->Text(), forms::CentimetreText(c.wantWidth));
            EXPECT_EQ(d.txtPadding->Text(), forms::CentimetreText(c.wantPadding));
            d.cmdCancel->click();
        });
        ed.TableDialog();

        ed.Undo();
        // The layout is read for the column at the caret, and undo may have moved the caret, so it
        // is put back first. After the redo the same is done for the sake of the next round.
        ed.SetSelStart(ed.TableCellStart(1, 1, 2) - 1);
        ASSERT_TRUE(ed.TableLayout(w, l, p));
        EXPECT_EQ(w, w0);
        EXPECT_EQ(p, p0);
        ed.Redo();
        ed.SetSelStart(ed.TableCellStart(1, 1, 2) - 1);
    }
}

} // namespace

namespace {

// The selected cells take the colour; the caret's cell alone without a
// selection of cells; an unchecked box takes it off.
// A table whose rows differ keeps what the user did not change: a colour
// given to a cell leaves the other rows' columns, lines and padding as
// they were, and a new line width leaves the columns.
TEST_F(TextDialogTest, TableValuesNotChangedStayEachRowsOwn)
{
    // "colour" touches only the shading, and "line" only the line width.
    struct Case {
        const char* change;    // "colour", "line"
    };
    for (const Case& c : {Case{"colour"}, Case{"line"}}) {
        const std::string change = c.change;
        rtf::Document d;
        rtf::Table t;
        // Right edges per row: the first row has columns of 2000 and 2000, the second of 3000 and
        // 1000. Line widths and gaps differ between the rows as well, so one row's values applied
        // to the other cannot go unnoticed.
        const int edges[2][2] = {{2000, 4000}, {3000, 4000}};
        const int lines[2] = {40, 10};
        for (int r = 0; r < 2; ++r) {
            rtf::Row row;
            row.gap = 60 * (r + 1);
            for (int k = 0; k < 2; ++k) {
                rtf::Cell cell;
                cell.rightEdge = edges[r][k];
                for (rtf::Border* b : {&cell.borders.left, &cell.borders.top, &cell.borders.right, &cell.borders.bottom}) {
                    b->style = rtf::Border::Single;
                    b->width = lines[r];
                }
                rtf::Paragraph para;
                para.runs.push_back(rtf::Run{rtf::Run::Text, QStringLiteral("κελί")});
                cell.paragraphs.push_back(para);
                row.cells.push_back(cell);
            }
            t.rows.push_back(row);
        }
        d.blocks = {t, rtf::Paragraph{}};
        ed.SetDocument(d);
        // The caret stands in the first cell with nothing selected, so the colour is meant for
        // that cell alone.
        ed.SetSelStart(ed.TableCellStart(1, 1, 1) - 1);
        const rtf::Document before = ed.Document();
        // Refers into the copy held by before, which therefore has to stay alive for the rest of
        // the round.
        const rtf::Table& was = std::get<rtf::Table>(before.blocks.at(0));
        Next<forms::TextTableDialog>([&](forms::TextTableDialog& dlg) {
            if (change == "colour") {
                dlg.chkShading->SetValue(1);
                // The colour value has red in its lowest byte, so 0x00FFFF is red and green
                // together, which is yellow.
                dlg.clrShading->SetColor(0x00FFFF);
            }
            if (change == "line") dlg.txtLineWidth->SetText("3");
            dlg.cmdOK->click();
        });
        ed.TableDialog();
        EXPECT_EQ(ed.UndoActionNumber(), 22) << change;
        const rtf::Document doc = ed.Document();
        const rtf::Table& back = std::get<rtf::Table>(doc.blocks.at(0));
        ASSERT_EQ(back.rows.size(), 2u);
        for (size_t r = 0; r < 2; ++r) {
            const rtf::Row& row = back.rows[r];
            EXPECT_EQ(row.gap, was.rows[r].gap) << change << " " << r;
            for (size_t k = 0; k < 2; ++k) {
                EXPECT_EQ(row.cells[k].rightEdge, was.rows[r].cells[k].rightEdge) << change << " " << r << " " << k;
                // "3" points make 60 twips, now the same in both rows, while without that change
                // each row keeps its own 40 or 10.
                EXPECT_EQ(row.cells[k].borders.left.width, change == "line" ? 60 : was.rows[r].cells[k].borders.left.width)
                    << change << " " << r << " " << k;
            }
        }
        // Checks the starting table itself: had the control evened out the rows while loading, the
        // comparisons above would pass without proving anything.
        EXPECT_NE(was.rows[0].cells[0].rightEdge, was.rows[1].cells[0].rightEdge);
        EXPECT_NE(was.rows[0].cells[0].borders.left.width, was.rows[1].cells[0].borders.left.width);
        EXPECT_EQ(back.rows[0].cells[0].shading.has_value(), change == "colour");
    }
}

TEST_F(TextDialogTest, CellColourOfTheSelectedCellsIsSetShownAgainAndUndoneInOneStep)
{
    ed.SetSelStart(0);
    ASSERT_TRUE(ed.TableInsert(2, 3, -1));
    // Reads the colour from the document's first table, with row and column counted from 0 here,
    // unlike TableCellStart. The result is a copy, and empty both for a cell without colour and
    // for a document without a table.
    auto shading = [this](size_t row, size_t col) {
        const rtf::Document doc = ed.Document();
        for (const rtf::Block& b : doc.blocks)
            if (const auto* t = std::get_if<rtf::Table>(&b)) return t->rows.at(row).cells.at(col).shading;
        return std::optional<rtf::Color>{};
    };
    const rtf::Color yellow{255, 255, 0};
    // The first two cells of the first row.
    QTextCursor cells = ed.textCursor();
    // Anchor in one cell and position in the next makes Qt select whole cells, not characters.
    cells.setPosition(ed.TableCellStart(1, 1, 1) - 1);
    cells.setPosition(ed.TableCellStart(1, 1, 2) - 1, QTextCursor::KeepAnchor);
    ed.setTextCursor(cells);
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    ed.textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    // One row and two columns give 12, so a single comparison checks both counts.
    ASSERT_EQ(rows * 10 + columns, 12) << firstRow << " " << firstColumn;
    Next<forms::TextTableDialog>([](forms::TextTableDialog& d) {
        EXPECT_EQ(d.chkShading->Caption(), "Χρώμα κελιών:");
        EXPECT_EQ(d.chkShading->Value(), 0);
        d.chkShading->SetValue(1);
        d.clrShading->SetColor(0x00FFFF);
        d.cmdOK->click();
    });
    ed.TableDialog();
    EXPECT_EQ(ed.UndoActionNumber(), 22);
    EXPECT_EQ(shading(0, 0), yellow);
    EXPECT_EQ(shading(0, 1), yellow);
    EXPECT_EQ(shading(0, 2), std::nullopt);
    EXPECT_EQ(shading(1, 0), std::nullopt);
    // The colour also has to reach the RTF: \clcbpat1 names entry 1 of the colour table and stands
    // directly before the \cellx that ends the cell's definition.
    EXPECT_TRUE(rtf::WriteRtf(ed.Document()).contains("\\clcbpat1\\cellx"));

    // Placing the caret drops the cell selection, so unchecking the box below clears the second
    // cell only and the first stays yellow.
    ed.SetSelStart(ed.TableCellStart(1, 1, 2) - 1);
    EXPECT_EQ(ed.TableCellColor(), 0x00FFFF);
    Next<forms::TextTableDialog>([](forms::TextTableDialog& d) {
        EXPECT_EQ(d.chkShading->Value(), 1);
        EXPECT_EQ(d.clrShading->Color(), 0x00FFFF);
        d.chkShading->SetValue(0);
        d.cmdOK->click();
    });
    ed.TableDialog();
    EXPECT_EQ(shading(0, 0), yellow);
    EXPECT_EQ(shading(0, 1), std::nullopt);

    // The two dialogs made one step each: the first undo gives the second cell its colour back,
    // the second takes the colour off both cells.
    ed.Undo();
    EXPECT_EQ(shading(0, 1), yellow);
    ed.Undo();
    EXPECT_EQ(shading(0, 0), std::nullopt);
    EXPECT_EQ(shading(0, 1), std::nullopt);
    ed.Redo();
    EXPECT_EQ(shading(0, 0), yellow);
}

} // namespace

namespace {

// The style dialog: a style applied, a new one, one changed, one deleted;
// each one undo step with its number, shown again on reopening.
TEST_F(TextDialogTest, StylesAreAppliedMadeChangedDeletedShownAgainAndUndoneInOneStep)
{
    // Returns a copy of the format, as the document it is read from lasts only for the call.
    auto firstRun = [this] {
        const rtf::Document doc = ed.Document();
        return std::get<rtf::Paragraph>(doc.blocks.front()).runs.front().format;
    };
    auto names = [this] {
        QStringList l;
        for (const rtf::Style& s : ed.Styles()) l << s.name;
        return l.join(u'|');
    };
    EXPECT_EQ(names(), "Normal|Heading 1|Heading 2|Heading 3");
    EXPECT_TRUE(ed.Document().styles.empty());   // nothing kept until the dialog changes something

    struct Case {
        std::function<void(forms::TextStyleDialog&)> act;
        int wantUndo;
        int wantStyle;            // of the first paragraph
        int wantHalfPoints;
        const char* wantNames;
    };
    // The cases form a chain, each working on the styles and the selection left by the one before.
    // Sizes are wanted in half points: 16 gives 32 and "10,5" gives 21. Applying a style reports
    // action 18, changing one 17, only making one 15 and deleting one 16. A case that makes,
    // changes and applies a style reports 18. After the last case the remaining new style moves up
    // from index 5 to 4.
    const Case cases[] = {
        // Heading 1 given to both paragraphs.
        {[](forms::TextStyleDialog& d) {
             EXPECT_EQ(d.Caption(), "Στυλ");
             EXPECT_EQ(d.lstStyles->ListIndex(), 0);
             d.lstStyles->ClickItem(1);
             EXPECT_EQ(d.cboSize->Text(), "16");
             EXPECT_FALSE(d.cmdDelete->isEnabled());
             d.cmdApply->click();
         }, 18, 1, 32, "Normal|Heading 1|Heading 2|Heading 3"},
        // Heading 1 at 20 pt in Times New Roman: its paragraphs follow.
        {[](forms::TextStyleDialog& d) {
             EXPECT_EQ(d.lstStyles->ListIndex(), 1);   // the caret paragraph's style
             d.cboFont->SetText("Times New Roman");
             d.cboSize->SetText("20");
             d.cmdOK->click();
         }, 17, 1, 40, "Normal|Heading 1|Heading 2|Heading 3"},
        // A new style from Normal, 10,5 pt, given to the paragraphs.
        {[](forms::TextStyleDialog& d) {
             d.lstStyles->ClickItem(0);
             d.txtName->SetText("Σημείωση");
             d.cmdNew->click();
             EXPECT_EQ(d.lstStyles->ListIndex(), 4);
             EXPECT_TRUE(d.cmdDelete->isEnabled());
             d.cboSize->SetText("10,5");
             d.cmdApply->click();
         }, 18, 4, 21, "Normal|Heading 1|Heading 2|Heading 3|Σημείωση"},
        // A size that is no number keeps the size; a second style only made.
        {[](forms::TextStyleDialog& d) {
             EXPECT_EQ(d.lstStyles->ListIndex(), 4);
             EXPECT_EQ(d.cboSize->Text(), "10,5");
             d.cboSize->SetText("abc");
             d.txtName->SetText("Άλλο");
             d.cmdNew->click();
             d.cmdOK->click();
         }, 15, 4, 21, "Normal|Heading 1|Heading 2|Heading 3|Σημείωση|Άλλο"},
        // The style deleted: its paragraphs return to Normal.
        {[](forms::TextStyleDialog& d) {
             d.lstStyles->ClickItem(4);
             d.cmdDelete->click();
             EXPECT_EQ(d.lstStyles->ListCount(), 5);
             d.cmdOK->click();
         }, 16, 0, 24, "Normal|Heading 1|Heading 2|Heading 3|Άλλο"},
    };
    for (const Case& c : cases) {
        SelectAll();
        const QString namesBefore = names();
        const rtf::CharFormat before = firstRun();
        const int styleBefore = ed.ParagraphStyle();
        // Handed over before StyleDialog is called, and any checks inside the case run while the
        // dialog is open.
        Next<forms::TextStyleDialog>(c.act);
        ed.StyleDialog();
        EXPECT_EQ(ed.UndoActionNumber(), c.wantUndo);
        EXPECT_EQ(ed.ParagraphStyle(), c.wantStyle);
        EXPECT_EQ(firstRun().halfPoints, c.wantHalfPoints);
        EXPECT_EQ(names(), c.wantNames);
        // Kept in the document's RTF and read back.
        const rtf::Document back = rtf::ReadRtf(rtf::WriteRtf(ed.Document()));
        // Styles are compared as a whole after a trip through RTF, so names, order and formats all
        // have to survive it, and the paragraph has to keep its style index.
        EXPECT_EQ(back.styles, ed.Styles());
        EXPECT_EQ(std::get<rtf::Paragraph>(back.blocks.front()).format.style, c.wantStyle);

        // One step has to cover the list of styles, the paragraph's style index and the look of
        // its text together; undoing only some of them would leave paragraphs pointing at a style
        // that is not there.
        ed.Undo();
        EXPECT_EQ(names(), namesBefore);
        EXPECT_EQ(firstRun(), before);
        EXPECT_EQ(ed.ParagraphStyle(), styleBefore);
        ed.Redo();
        EXPECT_EQ(names(), c.wantNames);
        EXPECT_EQ(ed.ParagraphStyle(), c.wantStyle);
    }
    // Cancel changes nothing; OK without a change makes no undo step.
    const int steps = ed.document()->availableUndoSteps();
    // The size is changed first so that Cancel has something to throw away; the count of undo
    // steps at the end shows whether it got through.
    Next<forms::TextStyleDialog>([](forms::TextStyleDialog& d) {
        d.cboSize->SetText("30");
        d.cmdCancel->click();
    });
    ed.StyleDialog();
    Next<forms::TextStyleDialog>([](forms::TextStyleDialog& d) { d.cmdOK->click(); });
    ed.StyleDialog();
    EXPECT_EQ(ed.document()->availableUndoSteps(), steps);
}

} // namespace
