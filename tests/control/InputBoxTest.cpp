// The input box: its item rules and layout without a window, and the box on
// the dialog form, scripted through forms::Script and driven by its real
// controls.
#include "InterpControl.h"

#include "control/commands/InputBoxItems.h"
#include "control/commands/cModKelo.h"
#include "control/common/PrgRest.h"
#include "control/common/frmDialog.h"
#include "control/interp/cModSxd1_inputbox.h"
#include "platform/forms/Forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using InputBoxItems::Row;

// An item splits at its sign, "=" for a number field or ":" for a text field, and sign holds the
// sign's place counted from 1: "Name : a=b_" gives 6, and the later "=" stays in the value.
// Without a sign it is the length of the label, 5 for "Plain". Blanks before the sign are dropped
// from the label, while those after the value are kept, as in "5       ".
TEST(InputBoxItems, ItemsBecomeRows)
{
    const struct {
        std::string item;
        InputBoxItems::RowKind kind;
        std::string label, start;
        int32_t sign;
    } cases[] = {
        {"Dx= 5       _", InputBoxItems::NumberField, "Dx=  ", "5       ", 3},
        {"Name : a=b_", InputBoxItems::TextField, "Name:  ", "a=b", 6},
        {"_x_y", InputBoxItems::TextField, "_x  ", "", 2},        // keeps its first "_", cut at the next
        {"Wide   = 7_rest", InputBoxItems::NumberField, "Wide=  ", "7", 8},
        {"Plain_", InputBoxItems::TextField, "Plain  ", "", 5},   // neither sign: a label and an empty field
    };
    // Column 51 leaves even the sign at 8 a value of 51 - 8 - 4 = 39 characters, so these values
    // end at their "_" and not at the column.
    for (const auto& k : cases) {
        const Row r = InputBoxItems::ParseItem(k.item, 51);
        EXPECT_FALSE(r.empty) << k.item;
        EXPECT_EQ(r.kind, k.kind) << k.item;
        EXPECT_EQ(r.label, k.label) << k.item;
        EXPECT_EQ(r.start, k.start) << k.item;
        EXPECT_EQ(r.sign, k.sign) << k.item;
    }
    EXPECT_TRUE(InputBoxItems::ParseItem("", 51).empty);
    // The start value ends at R - p - 4: longest item 70 gives R 78.
    EXPECT_EQ(InputBoxItems::RightColumn(13), 51);
    EXPECT_EQ(InputBoxItems::RightColumn(70), 78);
    // No "_" ends this item, so the column limit alone cuts the value after four digits.
    EXPECT_EQ(InputBoxItems::ParseItem("A= 1234567890", 10).start, "1234");   // R - p - 4 = 4
}

// The empty text, a bare final point and leading zeros pass; a comma, an exponent and a leading
// blank do not.
TEST(InputBoxItems, NumberFields)
{
    for (const char* good : {"-2.5", "+3", "", "12.", "007"})
        EXPECT_TRUE(InputBoxItems::NumberFieldOk(good)) << good;
    for (const char* bad : {"1,5", "1e3", " 1", "x"})
        EXPECT_FALSE(InputBoxItems::NumberFieldOk(bad)) << bad;
    // Digits past the largest Single make no number the dialogs can keep.
    const std::string past = "1" + std::string(39, '0');
    // 3 followed by 38 zeros is still below the largest Single, about 3.4 x 10^38, with either
    // sign and with decimals.
    for (const std::string& big : {"3" + std::string(38, '0'), "-3" + std::string(38, '0') + ".5"})
        EXPECT_TRUE(InputBoxItems::NumberFieldOk(big)) << big;
    // 10^39 is past a Single but fits a Double, while 400 nines overflow a Double too, so the
    // check has to hold for both.
    for (const std::string& big : {past, "-" + past, "+" + past + ".", std::string(400, '9')})
        EXPECT_FALSE(InputBoxItems::NumberFieldOk(big)) << big;
    // The 7 makes sure that the 1 is written by the call. With "," as the third argument the text
    // refused above passes.
    int16_t ok = 7;
    PrgRest::CheckNumberChars("1,5", ok, ",");
    EXPECT_EQ(ok, 1);
}

TEST(InputBoxItems, OutcomesForTheCaller)
{
    // The empty second item has no field, so the typed texts are one per field and not one per
    // item: the second typed text belongs to item 3, and item 2 comes back empty.
    const rt::OneBased<std::string> items{"A= 1       _", "", "B : xy_", "C= 2_"};
    const std::vector<Row> rows = InputBoxItems::ParseItems(items);
    const struct {
        bool accepted;
        std::vector<std::string> typed;
        int16_t ans;
        rt::OneBased<std::string> bded;
    } cases[] = {
        {true, {"5", "text  ", "-2.5"}, 1, {"5", "", "text", "-2.5"}},
        {true, {"5", "t", "1,5"}, 0, items},            // a refused number field: the items as passed in
        {true, {"", "", "+3"}, 1, {"", "", "", "+3"}},
        {false, {}, 0, {"1       ", "", "xy", "2"}},    // cancelled: the start values
    };
    // An accepted text loses its trailing blanks ("text  " gives "text"), but a cancelled box
    // returns the start value with them ("1       "). One bad number refuses the whole box, the
    // good "5" included.
    for (const auto& k : cases) {
        rt::OneBased<std::string> bded = items;
        // Starts as accepted, so that each 0 expected below must be set by Finish.
        int16_t ans = 1;
        InputBoxItems::Finish(bded, ans, rows, items, k.accepted, k.typed);
        EXPECT_EQ(ans, k.ans);
        EXPECT_EQ(bded, k.bded);
    }
}

TEST(InputBoxItems, LayoutFromTheTwoMetrics)
{
    EXPECT_EQ(InputBoxItems::RowPitch(19), 23);
    EXPECT_EQ(InputBoxItems::RowPitch(20), 24);
    const rt::OneBased<std::string> one{"An other file name : " + std::string(10, ' ') + "_"};
    // The sign stands at 20, so the field is (20 + 2) x 10 = 220 wide, more than the least width
    // 100. It begins where the label ends, at 130, and its right edge X is 350.
    InputBoxItems::Layout a = InputBoxItems::Arrange(InputBoxItems::ParseItems(one), {130}, 10, 23, 100, 19, 25, true);
    ASSERT_EQ(a.fields.size(), 1u);
    EXPECT_EQ(a.fields[0], (InputBoxItems::Box{130, 0, 220, 19}));
    EXPECT_DOUBLE_EQ(a.labels[0].top, 0.1 * 23);
    // The buttons stand one free row below the last item: (1 row + 1) x 23 = 46.
    EXPECT_EQ(a.ok, (InputBoxItems::Box{10, 46, 40, 25}));
    EXPECT_EQ(a.esc, (InputBoxItems::Box{350 - 60, 46, 50, 25}));   // X = 350 lies beyond 110
    EXPECT_DOUBLE_EQ(a.lineY, 1.5 * 23);
    EXPECT_DOUBLE_EQ(a.lineX2, 350);
    EXPECT_DOUBLE_EQ(a.formWidth, 360);
    // 46 + 25 + 34.5 = 105.5; the layout keeps fractions, and rounding comes only with the form.
    EXPECT_DOUBLE_EQ(a.formHeight, 46 + 25 + 1.5 * 23);

    const rt::OneBased<std::string> two{"Dx= 5       _", "", "Dy= 1_"};
    // The wider label, 6, sets the left edge of both fields, so that they line up.
    InputBoxItems::Layout b = InputBoxItems::Arrange(InputBoxItems::ParseItems(two), {5, 6}, 10, 23, 0, 19, 25, true);
    ASSERT_EQ(b.fields.size(), 2u);
    EXPECT_EQ(b.fields[0], (InputBoxItems::Box{6, 0, 50, 19}));      // (3 + 2) x D above lTextWidth 0
    EXPECT_EQ(b.fields[1], (InputBoxItems::Box{6, 46, 50, 19}));     // row 3 keeps its place
    // Labels and fields are stored without the empty row, so index 1 is the third row, and its top
    // counts the two rows above it.
    EXPECT_DOUBLE_EQ(b.labels[1].top, 2.1 * 23);
    // The fields end at 6 + 50 = 56. Esc then keeps its place at 60, and its right edge 110 takes
    // the part of X in the form's width. The empty row counts for the height: (3 + 1) x 23 = 92.
    EXPECT_EQ(b.esc, (InputBoxItems::Box{60, 92, 50, 25}));          // fields end before 110
    EXPECT_DOUBLE_EQ(b.lineY, 3.5 * 23);
    EXPECT_DOUBLE_EQ(b.formWidth, 10 + 110);
    EXPECT_DOUBLE_EQ(b.formHeight, 92 + 25 + 1.5 * 23);
}

// ---- The box on the form ------------------------------------------------------------

void InputBoxActive(QWidget* w)
{
    // Activation arrives through the event loop, and QApplication::focusWidget() needs an active
    // window. The wait gives up after two seconds without failing; the caller's own checks then
    // show it.
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 2000)
        QApplication::processEvents();
}

struct FormBox : ::testing::Test {
    InterpControl c;
    // Refers into c, so c must stay declared before it: members are initialised in the order of
    // their declaration.
    cModSxd1& sxd1 = c.In().Store1();
    void SetUp() override { forms::Script::Begin(); }
    void TearDown() override { forms::Script::End(); }
    // The box's call; the form as the script saw it goes to seen.
    int16_t Ask(rt::OneBased<std::string>& bded, std::function<void(frmDialog&)> action, int32_t width = 0)
    {
        // Runs inside the modal call, while the form and its controls exist. The state is recorded
        // before the action, which may change texts or close the form. The action is captured by
        // copy, because an unused script outlives this call.
        forms::Script::OnModal([&, action](QWidget* w) {
            // The cast is unchecked: the modal widget must be a frmDialog.
            auto& f = *static_cast<frmDialog*>(w);
            busyWhileOpen = c.Nav().fFormOn;
            labels.clear();
            fields.clear();
            // Indexes up to UBound may have gaps, so each is tested before use.
            for (int i = 1; i <= f.LAB_dialog.UBound(); ++i)
                if (f.LAB_dialog.Exists(i))
                    labels.push_back(f.LAB_dialog[i]->Caption().toStdString());
            for (int i = 1; i <= f.TXT_dialog.UBound(); ++i)
                if (f.TXT_dialog.Exists(i)) {
                    fields.push_back(f.TXT_dialog[i]->Text().toStdString());
                    fieldRects.push_back(f.TXT_dialog[i]->geometry());
                }
            if (f.CMD_dialog.Exists(2)) {
                okRect = f.CMD_dialog[1]->geometry();
                escRect = f.CMD_dialog[2]->geometry();
            }
            formSize = QSize(f.Width(), f.Height()) / forms::TwipsPerPixel;   // outer size, as the form was given it
            if (action)
                action(f);
        });
        // Starts as accepted, so an expected 0 shows that the box reset it.
        int16_t ans = 1;
        // The box takes the width by reference and may write it back; the copy lets tests see the
        // change.
        widthAfter = width;
        sxd1.InputSxdBox(bded, ans, 0, widthAfter);
        return ans;
    }
    bool busyWhileOpen = false;
    std::vector<std::string> labels, fields;
    std::vector<QRect> fieldRects;
    QRect okRect, escRect;
    QSize formSize;
    int32_t widthAfter = 0;
};

TEST_F(FormBox, EnterInTheOnlyFieldAccepts)
{
    rt::OneBased<std::string> bded{"Dx= 5       _"};
    const int16_t ans = Ask(bded, [](frmDialog& f) {
        InputBoxActive(&f);
        f.TXT_dialog[1]->setFocus();
        QTest::keyClick(f.TXT_dialog[1], Qt::Key_Return);
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"Dx=  "}));
    EXPECT_EQ(fields, (std::vector<std::string>{"5       "}));
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(bded, (rt::OneBased<std::string>{"5"}));
    // A width of 0 asks for the default, which the box writes back.
    EXPECT_EQ(widthAfter, 100);
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(c.Nav().fFormOn);   // as it was before
}

// The trailing blank of "-2.5 " does not make the number a refused one; it is trimmed from the
// answer.
TEST_F(FormBox, TheButtonsDecide)
{
    rt::OneBased<std::string> bded{"A= 1_", "B : x_", "C= 2_"};
    int16_t ans = Ask(bded, [&](frmDialog& f) {
        f.TXT_dialog[1]->SetText(QStringLiteral("-2.5 "));
        f.TXT_dialog[2]->SetText(QStringLiteral("ab"));
        f.TXT_dialog[3]->SetText(QStringLiteral("+3"));
        f.CMD_dialog[1]->click();
    });
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(bded, (rt::OneBased<std::string>{"-2.5", "ab", "+3"}));

    // The Esc button gives the start values.
    bded = {"A= 1_", "B : x_", "C= 2_"};
    ans = Ask(bded, [](frmDialog& f) {
        f.TXT_dialog[1]->SetText(QStringLiteral("9"));
        f.CMD_dialog[2]->click();
    });
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(bded, (rt::OneBased<std::string>{"1", "x", "2"}));
}

TEST_F(FormBox, FocusFollowsEnterAndTheArrows)
{
    rt::OneBased<std::string> bded{"A= 1_", "B= 2_", "C= 3_"};
    std::vector<int> order;
    Ask(bded, [&](frmDialog& f) {
        InputBoxActive(&f);
        // Gives the index of the field with the focus, or 0 when none of the three has it.
        auto at = [&] {
            for (int i = 1; i <= 3; ++i)
                if (QApplication::focusWidget() == f.TXT_dialog[i])
                    return i;
            return 0;
        };
        f.TXT_dialog[1]->setFocus();
        QTest::keyClick(f.TXT_dialog[1], Qt::Key_Return);
        // The -1 tells a form that Enter closed from one where the focus is merely elsewhere.
        order.push_back(f.isVisible() ? at() : -1);   // Enter among several fields moves on
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        order.push_back(at());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        order.push_back(at());
        f.close();
    });
    EXPECT_EQ(order, (std::vector<int>{2, 3, 2}));
}

// A refused number returns the items whole, labels and "_" included; the ways of cancelling return
// only the start values. With no action the script leaves the form unanswered, which counts as
// cancelled.
TEST_F(FormBox, NotAcceptedOutcomes)
{
    const rt::OneBased<std::string> items{"A= 1   _", "B : x_"};
    const struct {
        const char* how;
        std::function<void(frmDialog&)> action;
        int16_t ans;
        rt::OneBased<std::string> bded;
    } cases[] = {
        {"refused", [](frmDialog& f) { f.TXT_dialog[1]->SetText(QStringLiteral("1,5")); f.CMD_dialog[1]->click(); }, 0,
         items},
        {"exponent", [](frmDialog& f) { f.TXT_dialog[1]->SetText(QStringLiteral("1e3")); f.CMD_dialog[1]->click(); }, 0,
         items},
        {"esc key", [](frmDialog& f) { QTest::keyClick(f.TXT_dialog[2], Qt::Key_Escape); }, 0, {"1   ", "x"}},
        {"closed", [](frmDialog& f) { f.close(); }, 0, {"1   ", "x"}},
        {"no action", nullptr, 0, {"1   ", "x"}},
    };
    for (const auto& k : cases) {
        rt::OneBased<std::string> bded = items;
        EXPECT_EQ(Ask(bded, k.action), k.ans) << k.how;
        EXPECT_EQ(bded, k.bded) << k.how;
    }
}

TEST_F(FormBox, TheFormIsLaidOutFromItsTemplates)
{
    rt::OneBased<std::string> bded{"An other file name : " + std::string(10, ' ') + "_", "Dx= _"};
    Ask(bded, nullptr);
    ASSERT_EQ(fieldRects.size(), 2u);
    EXPECT_EQ(fieldRects[0].width(), 220);
    // (3 + 2) x 10 = 50 is below the default width 100, so the default holds.
    EXPECT_EQ(fieldRects[1].width(), 100);
    EXPECT_EQ(fieldRects[0].top(), 0);
    EXPECT_EQ(fieldRects[1].top(), 23);
    EXPECT_EQ(fieldRects[0].left(), fieldRects[1].left());
    // QRect::right() is left + width - 1, hence the 1 for the true edge.
    const int X = fieldRects[0].right() + 1;
    // Two rows and a free one: 3 x 23 = 69.
    EXPECT_EQ(okRect, QRect(10, 69, 40, okRect.height()));
    EXPECT_EQ(escRect, QRect(X - 60, 69, 50, escRect.height()));
    EXPECT_EQ(formSize.width(), 10 + X);
    EXPECT_EQ(formSize.height(), 69 + escRect.height() + 35);   // Y + 1.5 x B, rounded
}

// A label in Greek comes to the box as the text the user sees, 40 letters
// wide, and goes back unchanged when it is accepted as it stands.
TEST_F(FormBox, AGreekLabelIsShownAndKeptWhole)
{
    const struct {
        std::string label;
    } cases[] = {{"Πίνακας φωτισμού"}, {"Ηλεκτρολογική εγκατάσταση οικίας Α"}, {"abc ώ"}};
    for (const auto& k : cases) {
        std::string shown;
        forms::Script::OnModal([&](QWidget* w) {
            auto& f = *static_cast<frmDialog*>(w);
            shown = f.TXT_dialog[1]->Text().toStdString();
            f.CMD_dialog[1]->click();
        });
        std::string h = k.label;
        int16_t ans = 0;
        c.In().Commands().StringDialogBox(0, ans, "Label", h);
        const QString label = QString::fromStdString(k.label);
        // Padding counts letters, not UTF-8 bytes: "Πίνακας φωτισμού" has 16 letters and gets 24
        // blanks. Those blanks must be gone again from the label handed back.
        EXPECT_EQ(shown, (label + QString(40 - label.size(), u' ')).toStdString()) << k.label;
        EXPECT_EQ(ans, 1) << k.label;
        EXPECT_EQ(h, k.label);
    }
}

// A label with letters the box cannot show (outside the DOS Greek page)
// is shown with "?" in their place; accepted as it stands it keeps its
// letters, and only a label the user changed comes back as typed.
TEST_F(FormBox, ALabelTheBoxCannotShowWhollyIsKeptWhenAcceptedAsShown)
{
    // An empty typed text means that the field is left alone. The last label has 41 letters and is
    // cut to 40, so "ü" is lost, while "éà" comes back although the box showed "?" for them.
    const struct {
        std::string label, typed, back;
    } cases[] = {
        {"Café Ärger", "", "Café Ärger"},
        {"Café Ärger", "Cafe", "Cafe"},
        {std::string(38, 'x') + "éàü", "", std::string(38, 'x') + "éà"},
    };
    for (const auto& k : cases) {
        std::string shown;
        forms::Script::OnModal([&](QWidget* w) {
            auto& f = *static_cast<frmDialog*>(w);
            shown = f.TXT_dialog[1]->Text().toStdString();
            if (!k.typed.empty())
                f.TXT_dialog[1]->SetText(QString::fromStdString(k.typed));
            f.CMD_dialog[1]->click();
        });
        std::string h = k.label;
        int16_t ans = 0;
        c.In().Commands().StringDialogBox(0, ans, "Label", h);
        EXPECT_NE(shown.find('?'), std::string::npos) << k.label;
        EXPECT_EQ(ans, 1) << k.label;
        EXPECT_EQ(h, k.back) << k.label << " / " << k.typed;
    }
}

// The prompts come from the message file of the control's language: in the
// DOS Greek page for Greek, in the Windows Latin page for the others.
TEST_F(FormBox, APromptIsShownInTheLettersOfItsLanguage)
{
    // The prompts are raw bytes: E9 reads as "é" under language 33, and 80 81 as "ΑΒ" under 30. A
    // hex escape takes in every hex digit after it, so a new prompt with a letter from a to f
    // right behind one needs its literal split.
    const struct {
        int32_t language;
        std::string item, label;
    } cases[] = {
        {33, "Int\xE9rieur= 1_", "Intérieur=  "},
        {33, "Num\xE9ro de police = 2_", "Numéro de police=  "},
        {30, "\x80\x81= 1_", "ΑΒ=  "},
        {44, "Inside= 1_", "Inside=  "},
    };
    for (const auto& k : cases) {
        c.Prop().Language(k.language);
        rt::OneBased<std::string> bded{k.item};
        // The labels are recorded before the form closes, so no answer is needed.
        Ask(bded, nullptr);
        EXPECT_EQ(labels, (std::vector<std::string>{k.label})) << k.item;
    }
}

TEST_F(FormBox, WithoutDialogsOrABoxNothingIsAsked)
{
    for (bool attached : {true, false}) {
        // Each pass takes away one condition only: first dialogs are off with the box attached,
        // then they are on with the box detached.
        c.Prop().DialogEnabled(attached ? 0 : -1);
        if (!attached)
            sxd1.AttachInputBox(nullptr);
        rt::OneBased<std::string> bded{"A= 1_"};
        forms::Script::ClearLog();
        EXPECT_EQ(Ask(bded, nullptr), 0) << attached;
        // The item keeps its label and "_", unlike after a cancel, which would leave "1".
        EXPECT_EQ(bded, (rt::OneBased<std::string>{"A= 1_"})) << attached;
        EXPECT_EQ(widthAfter, 0) << attached;
        EXPECT_TRUE(forms::Script::Log().empty()) << attached;
        EXPECT_EQ(forms::Script::Pending(), 1) << attached;   // the action was never used
        // Attaches the box again and restarts the script, which drops the unused action; otherwise
        // the next pass would count two pending.
        AttachFormInputBox(c.In().Parts());
        forms::Script::End();
        forms::Script::Begin();
    }
}

} // namespace
