// The forms kit's spin editor, slider and status bar, built from a form's
// table: values kept to their range, Change on every new value, the panels
// numbered from 1.
#include "platform/forms/Forms.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/runtime/Runtime.h"

#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

// Builds a spin editor, a slider and a status bar from one control table and checks the values
// they keep and the events they raise. Each test makes its own EditorsForm, whose members are
// bound by name to the controls built. The first test counts Change while values are set inside
// and outside the range; the second reads and writes panels at and beyond both ends of their
// numbering.
const forms::ControlDef FormsEditorsControls[] = {
    {.kind = forms::Kind::SpinEdit, .name = "Spin1", .index = 0, .rect = {120, 120, 1200, 330}},
    {.kind = forms::Kind::Slider, .name = "slider1", .index = 0, .rect = {120, 600, 2400, 360}},
    {.kind = forms::Kind::StatusBar, .name = "StatusBar1", .rect = {0, 1200, 4000, 375}, .caption = "a||c"},
};

class EditorsForm : public forms::Form {
public:
    EditorsForm()
    {
        Build({.caption = "Ρυθμίσεις"}, FormsEditorsControls);
        Bind(Spin1, "Spin1");
        Bind(slider1, "slider1");
        Bind(StatusBar1, "StatusBar1");
    }
    forms::ControlArray<forms::SpinEdit> Spin1;
    forms::ControlArray<forms::Slider> slider1;
    forms::StatusBar* StatusBar1 = nullptr;
};

TEST(FormsEditors, SpinAndSliderKeepToTheirRangeAndRaiseChange)
{
    testsupport::App();
    EditorsForm form;
    int spinChanges = 0, sliderChanges = 0;
    forms::SpinEdit& spin = *form.Spin1[0];
    spin.SetMin(1);
    spin.SetMax(300);
    // Set before the Change handler is attached, so it is not counted.
    spin.SetValue(2);
    form.Spin1[0]->Change = [&] { ++spinChanges; };
    // With a range of 1 to 300, 50 stays, 1000 becomes 300 and -4 becomes 1. Each result differs
    // from the value before it, hence three changes.
    for (const auto& [set, kept] : {std::pair{50.0, 50.0}, std::pair{1000.0, 300.0}, std::pair{-4.0, 1.0}}) {
        spin.SetValue(set);
        EXPECT_EQ(spin.Value(), kept) << set;
    }
    EXPECT_EQ(spinChanges, 3);
    spin.SetIncrement(2);
    // One step adds the increment: from 1, where -4 was held, to 3.
    spin.stepUp();
    EXPECT_EQ(spin.Value(), 3);
    forms::Slider& slider = *form.slider1[0];
    slider.SetMin(1);
    slider.SetMax(100);
    form.slider1[0]->Change = [&] { ++sliderChanges; };
    slider.SetValue(10);
    slider.SetSmallChange(1);
    slider.SetLargeChange(20);
    EXPECT_EQ(slider.Value(), 10);
    slider.SetValue(500);
    EXPECT_EQ(slider.Value(), 100);
    slider.setFocus();
    // Left moves by the small change, from 100 to 99. With the earlier moves to 10 and 100 that
    // makes three changes.
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.Value(), 99);
    EXPECT_EQ(sliderChanges, 3);
}

TEST(FormsEditors, StatusBarPanelsFromOne)
{
    testsupport::App();
    EditorsForm form;
    forms::StatusBar& bar = *form.StatusBar1;
    // The caption is split at the bars, and the empty part between them still counts as a panel.
    ASSERT_EQ(bar.PanelCount(), 3);
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("a"));
    EXPECT_EQ(bar.PanelText(2), QString());
    bar.SetPanelText(2, QString::fromUtf8("0 Επιλεγμένα"));
    EXPECT_EQ(bar.PanelText(2), QString::fromUtf8("0 Επιλεγμένα"));
    // The panels are 1 to 3, so 0 and 4 are the nearest numbers outside on either side.
    for (int bad : {0, 4}) {
        try {
            bar.SetPanelText(bad, QStringLiteral("x"));
            // Reached only if the call raised no error.
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 35600);
        }
    }
}

} // namespace
