// The forms kit's up-down arrows: value kept to Min..Max, the arrows, the
// buddy box, built from a form's table.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/UpDown.h"

#include <QToolButton>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

const forms::ControlDef FormsUpdownControls[] = {
    {.kind = forms::Kind::TextBox, .name = "txtValue", .rect = {120, 120, 900, 315}, .caption = "7"},
    {.kind = forms::Kind::UpDown, .name = "updnValue", .rect = {1020, 120, 255, 315}},
};

class UpDownForm : public forms::Form {
public:
    UpDownForm()
    {
        Build({.caption = "Βέλη"}, FormsUpdownControls);
        Bind(txtValue, "txtValue");
        Bind(updnValue, "updnValue");
    }
    forms::TextBox* txtValue = nullptr;
    forms::UpDown* updnValue = nullptr;
};

TEST(UpDown, ValueStaysInRangeAndFollowsTheArrowsIntoTheBuddy)
{
    testsupport::App();
    UpDownForm f;
    forms::UpDown& u = *f.updnValue;
    EXPECT_EQ(u.Min(), 0);
    EXPECT_EQ(u.Max(), 10);
    int changes = 0;
    u.Change = [&] { ++changes; };
    u.SetMin(1);
    u.SetMax(5);
    u.SetBuddy(f.txtValue);
    EXPECT_EQ(f.txtValue->Text(), "7");       // setting the buddy leaves its text

    struct Case {
        const char* action;    // "set", "up", "down", "type"
        int value;
        int want;
        const char* text;
    };
    const Case cases[] = {
        {"set", 3, 3, "3"}, {"up", 0, 4, "4"},   {"up", 0, 5, "5"},   {"up", 0, 5, "5"},
        {"set", 99, 5, "5"}, {"set", -4, 1, "1"}, {"down", 0, 1, "1"}, {"type", 3, 2, "2"},
    };
    for (const Case& c : cases) {
        const QString a = c.action;
        if (a == "set") u.SetValue(c.value);
        if (a == "up") u.Up();
        if (a == "down") u.Down();
        if (a == "type") {                     // a typed whole number is where the arrows start
            f.txtValue->SetText(QString::number(c.value));
            u.Down();
        }
        EXPECT_EQ(u.Value(), c.want) << c.action;
        EXPECT_EQ(f.txtValue->Text(), c.text) << c.action;
    }
    EXPECT_EQ(changes, 5);                     // only moves of the value count

    // A typed number with a fraction steps to the next whole number its way,
    // never back to where the arrows last were.
    const struct {
        const char* typed;
        bool up;
        int want;
    } fractions[] = {{"2,5", true, 3}, {"2,5", false, 2}, {"3.5", true, 4}, {" 4,0 ", true, 5}, {"abc", true, 5}};
    u.SetValue(1);
    for (const auto& c : fractions) {
        f.txtValue->SetText(c.typed);
        c.up ? u.Up() : u.Down();
        EXPECT_EQ(u.Value(), c.want) << c.typed;
    }
    u.SetValue(2);

    // The arrows on screen are the same steps.
    const auto buttons = u.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click();
    EXPECT_EQ(u.Value(), 3);
    buttons[1]->click();
    EXPECT_EQ(u.Value(), 2);
}

} // namespace
