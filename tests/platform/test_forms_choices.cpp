// The combo box, the option buttons and the date editor, built from a control
// table and used through their widgets as a user would.
#include "platform/forms/ComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/runtime/Runtime.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

namespace {

using forms::Kind;
using testsupport::ErrorOf;

// Drives combo boxes, option buttons and date editors on a real form and checks what their
// handlers and properties report. The control table names the controls, ChoicesForm builds them
// and binds its members by name, and each test makes its own form from it. Handlers mostly just
// count, so a test reads the running total after each step to see which actions raise an event and
// which stay quiet. The error handler and the clock are set through free functions and outlive a
// form, so they have to be put back.
const forms::ControlDef Controls[] = {
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 0, .rect = {120, 120, 3000, 375}},
    {.kind = Kind::ComboBox, .name = "Combo1", .index = 1, .rect = {120, 600, 3000, 375}, .comboStyle = 0},
    {.kind = Kind::Frame, .name = "Frame1", .rect = {3300, 120, 2500, 1500}},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 0, .container = "Frame1", .rect = {120, 300, 2000, 300}, .caption = "a"},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 1, .container = "Frame1", .rect = {120, 700, 2000, 300}, .caption = "b"},
    {.kind = Kind::OptionButton, .name = "Option2", .rect = {120, 1200, 2000, 300}, .caption = "other group"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .rect = {120, 1700, 1800, 375}},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .rect = {2000, 1700, 1800, 375}},
};

class ChoicesForm : public forms::Form {
public:
    ChoicesForm()
    {
        // Build comes first, as the Bind calls look for the controls it makes. The names must
        // match the table: rows with an index go to a ControlArray, and Option2, which has none,
        // to a plain pointer.
        Build({.caption = "choices", .width = 6200, .height = 2800}, Controls);
        Bind(Combo1, "Combo1");
        Bind(Option1, "Option1");
        Bind(Option2, "Option2");
        Bind(DEdit1, "DEdit1");
    }
    forms::ControlArray<forms::ComboBox> Combo1;
    forms::ControlArray<forms::OptionButton> Option1;
    forms::OptionButton* Option2 = nullptr;
    forms::ControlArray<forms::DateEdit> DEdit1;
};

class ChoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::App();
        // An error that reaches this handler fails the test and names the event it came from.
        // Errors a test expects are caught by ErrorOf instead.
        forms::SetErrorHandler([](const std::exception& e) {
            ADD_FAILURE() << "error in " << forms::CurrentEvent() << ": " << e.what();
        });
    }
    void TearDown() override { forms::SetErrorHandler({}); }
};

TEST_F(ChoicesTest, ListOnlyComboChoosesByIndexTextAndUser)
{
    ChoicesForm f;
    forms::ComboBox& c = *f.Combo1[0];
    int clicks = 0;
    c.Click = [&] { ++clicks; };
    c.AddItem("Παπαδόπουλος");
    c.AddItem("Αλεξίου");
    // Number 77 belongs to row 1 only, so reading it back through ListIndex later shows that the
    // right row was chosen.
    c.SetItemData(1, 77);
    // Filling chooses nothing and raises nothing.
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(clicks, 0);
    c.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(c.Text(), "Αλεξίου");
    EXPECT_EQ(c.ItemData(c.ListIndex()), 77);
    c.SetListIndex(1);                     // the same entry again: Click again
    EXPECT_EQ(clicks, 2);
    c.SetListIndex(-1);                    // no choice: no Click
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c.Text(), "");
    c.SetText("παπαδόπουλος");             // text chooses, without regard to case
    EXPECT_EQ(c.ListIndex(), 0);
    EXPECT_EQ(clicks, 3);
    // Keys choose as the user would.
    c.setFocus();
    // Down moves from row 0, chosen by the text above, to row 1 and counts as one more Click.
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.ListIndex(), 1);
    EXPECT_EQ(clicks, 4);
    c.ChooseItem(0);
    EXPECT_EQ(clicks, 5);
    // With two entries the valid rows are 0 and 1, so 2 is the first one past the end. Each way of
    // asking for a missing entry has its own error number, and none of them adds a Click: the
    // count is still 5 at the end.
    EXPECT_EQ(ErrorOf([&] { c.ItemData(2); }), 381);
    EXPECT_EQ(ErrorOf([&] { c.SetListIndex(2); }), 380);
    EXPECT_EQ(ErrorOf([&] { c.SetText("nobody"); }), 383);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(clicks, 5);
}

TEST_F(ChoicesTest, DropDownComboKeepsTypedTextAndSeesKeys)
{
    ChoicesForm f;
    forms::ComboBox& c = *f.Combo1[1];
    int changes = 0;
    c.Change = [&] { ++changes; };
    // The handler gets the key code by reference, so what it writes back is what enters the box:
    // the typed point becomes a comma.
    c.KeyPress = [](int& k) { if (k == '.') k = ','; };
    c.AddItem("Small");
    c.AddItem("Large");
    EXPECT_EQ(c.ListIndex(), -1);
    c.setFocus();
    QTest::keyClicks(&c, "1.5");
    EXPECT_EQ(c.Text(), "1,5");
    EXPECT_EQ(c.ListIndex(), -1);
    // Three keys give three changes, the replaced one included.
    EXPECT_EQ(changes, 3);
    c.SetListIndex(1);
    EXPECT_EQ(c.Text(), "Large");
    // Inserting at 0 pushes "Large" from row 1 to row 2, so the index must move for the choice to
    // stay the same.
    c.AddItem("Medium", 0);                // inserting keeps the choice
    EXPECT_EQ(c.Text(), "Large");
    EXPECT_EQ(c.ListIndex(), 2);
}

TEST_F(ChoicesTest, OptionsOfOneContainerAreOneGroup)
{
    ChoicesForm f;
    f.show();
    std::vector<int> clicked;
    // Each handler copies its own i, as the loop variable is gone by the time a Click comes.
    for (int i = 0; i < 2; ++i) f.Option1[i]->Click = [&clicked, i] { clicked.push_back(i); };
    f.Option1[0]->SetValue(true);
    f.Option1[0]->SetValue(true);           // from code: Click also when it was on
    EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
    f.Option2->SetValue(true);             // another container: the frame's stays on
    EXPECT_TRUE(f.Option1[0]->Value());
    // The point is 6 pixels from the left edge at mid-height. Choosing button 1 turns button 0
    // off, and only button 1 raises Click.
    QTest::mouseClick(f.Option1[1], Qt::LeftButton, {}, QPoint(6, f.Option1[1]->height() / 2));
    EXPECT_TRUE(f.Option1[1]->Value());
    EXPECT_FALSE(f.Option1[0]->Value());
    EXPECT_EQ(clicked, (std::vector<int>{0, 0, 1}));
    f.Option1[1]->SetValue(false);          // off from code: quiet, none left on
    EXPECT_FALSE(f.Option1[0]->Value() || f.Option1[1]->Value());
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(ChoicesTest, DateEditTakesDatesOnceAndReportsThem)
{
    // A fixed clock keeps the test independent of the day it runs on.
    rt::SetClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    ChoicesForm f;
    forms::DateEdit& d = *f.DEdit1[0];
    int taken = 0;
    d.DateChanged = [&] { ++taken; };
    EXPECT_TRUE(d.Value().isEmpty());
    // Text is read day first: 02/03/2024 is 2 March, shown with dashes and a two-digit year.
    d.SetValue(rt::Variant(QStringLiteral("02/03/2024")));
    EXPECT_EQ(d.Text(), "02-03-24");
    EXPECT_EQ(d.Value().rawDate(), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    EXPECT_EQ(taken, 1);
    d.SetValue(rt::Variant(QDateTime(QDate(2024, 3, 2), QTime(0, 0))));   // the same date
    EXPECT_EQ(taken, 1);
    // Typed: taken only when the box is left.
    d.TypeText("15-01-24xyz");
    // The letters after the eight characters of the date are not kept, and the count stays at 1
    // because typing alone takes nothing.
    EXPECT_EQ(d.Text(), "15-01-24");
    EXPECT_EQ(taken, 1);
    d.Leave();
    EXPECT_EQ(d.Value().rawDate().date(), QDate(2024, 1, 15));
    EXPECT_EQ(taken, 2);
    d.TypeText("31-02-24");                // no date: Empty, shown as typed, no event
    d.Leave();
    EXPECT_TRUE(d.Value().isEmpty());
    EXPECT_EQ(d.Text(), "31-02-24");
    EXPECT_EQ(taken, 2);
    // A picked date is taken at once, without Leave.
    d.PickDate(QDate(1999, 12, 31));
    EXPECT_EQ(d.Text(), "31-12-99");
    EXPECT_EQ(taken, 3);
    // An empty Variant clears the box. The count goes only from 3 to 4 by the end, for the date
    // typed last, so neither this nor the refused text below raises DateChanged.
    d.SetValue(rt::Variant());
    EXPECT_TRUE(d.Value().isEmpty());
    EXPECT_EQ(d.Text(), "");
    EXPECT_EQ(ErrorOf([&] { d.SetValue(rt::Variant(QStringLiteral("abc"))); }), 13);
    // Typed into the widget and left by moving the focus, as a user does.
    f.show();
    d.setFocus();
    QApplication::processEvents();
    d.findChild<QLineEdit*>()->clear();
    QTest::keyClicks(d.findChild<QLineEdit*>(), "01-04-24");
    // Moving the focus to the second editor does the work of Leave, and processEvents lets pending
    // events be handled before the value is read.
    f.DEdit1[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.Value().rawDate().date(), QDate(2024, 4, 1));
    EXPECT_EQ(taken, 4);
    // The null time undoes the fixed clock for later tests. A failed EXPECT does not stop a test,
    // so this line is still reached.
    rt::SetClockForTests(QDateTime());
}

} // namespace
