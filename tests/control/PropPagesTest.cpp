// The pen page and the about page of the drawing control, with a control
// reached through its properties by name.
#include "control/common/PropPages.h"
#include "TestInstance.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/win32/Services.h"

#include <QApplication>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

#include <map>

namespace {

// Properties are kept in a map by name, and a name not yet set reads as an empty Variant. The
// map's keys are case-sensitive, so a test has to spell a name just as the page does: "pencolor"
// in small letters, but "PenWidth".
class FakeControl : public forms::PropertyObject {
public:
    std::map<QString, rt::Variant> values;
    rt::Variant Property(const QString& name) const override
    {
        const auto it = values.find(name);
        return it == values.end() ? rt::Variant() : it->second;
    }
    void SetProperty(const QString& name, const rt::Variant& value) override { values[name] = value; }
};

class PropPages : public ::testing::Test {
protected:
    void SetUp() override { testsupport::App(); }
    // Reads the palette entry with the back-colour check switched off, then switches the check to
    // -1, whatever it was before the call.
    int32_t PaletteColour(int16_t index)
    {
        kelo.prop->CheckBackColorOn(0);
        const int32_t colour = kelo.prop->GetPalColorHdc(index);
        kelo.prop->CheckBackColorOn(-1);
        return colour;
    }
    TestInstance kelo;
};

TEST_F(PropPages, ListsAndThePreviewOfThePenColour)
{
    kelo.prop->CheckBackColorOn(-1);
    PropPagSet page;
    // Combos 3 and 6 have one entry fewer because their lists run from "1" to "255".
    const int counts[] = {256, 256, 255, 256, 256, 255};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(page.Combo(n)->ListCount(), counts[n - 1]) << n;
    EXPECT_EQ(page.Combo(3)->List(0), "1");
    EXPECT_EQ(page.Combo(6)->List(254), "255");
    EXPECT_EQ(page.Preview()->BackColor(), PaletteColour(kelo.prop->ColorPenIndex()));
    EXPECT_EQ(kelo.prop->CheckBackColorOn(), -1);
    EXPECT_FALSE(page.Changed());
}

TEST_F(PropPages, SelectionShowsAndApplyWritesTheEleven)
{
    PropPagSet page;
    FakeControl control;
    control.values[QStringLiteral("PenFontScale")] = rt::Variant(1.5);
    control.values[QStringLiteral("pencolor")] = rt::Variant(int16_t(7));
    page.SetSelectedControls({&control});
    EXPECT_EQ(page.Text(3)->Text(), rt::Variant(1.5).toText());
    EXPECT_EQ(page.Combo(2)->Text(), "7");

    // Clears the mark so that the checks below see only what the typing does.
    page.SetChanged(false);
    // Neither "2,5" nor "12a" marks the page as changed, yet Apply later writes both: the comma is
    // read as the decimal sign (2.5), and "12a" gives its leading number, 12.
    page.Text(1)->SetText(QStringLiteral("2,5"));
    page.Text(4)->SetText(QStringLiteral("12a"));
    EXPECT_FALSE(page.Changed());        // "12a" is no number as typed
    page.Text(2)->SetText(QStringLiteral(" -3 "));
    EXPECT_TRUE(page.Changed());
    // An emptied combo is written as 0, which the PenWidth check below confirms.
    page.Combo(3)->SetText(QString());
    page.Apply();
    EXPECT_FALSE(page.Changed());
    EXPECT_DOUBLE_EQ(control.values[QStringLiteral("Pen3DElevetion")].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(control.values[QStringLiteral("Pen3DHeight")].toDouble(), -3);
    EXPECT_DOUBLE_EQ(control.values[QStringLiteral("PenLineStyleScale")].toDouble(), 12);
    EXPECT_DOUBLE_EQ(control.values[QStringLiteral("PenWidth")].toDouble(), 0);
    EXPECT_DOUBLE_EQ(control.values[QStringLiteral("pencolor")].toDouble(), 7);
    // The two names seeded above are among the eleven; a different spelling of either would have
    // added a twelfth key.
    EXPECT_EQ(control.values.size(), 11u);
    EXPECT_EQ(page.Preview()->BackColor(), PaletteColour(7));
}

TEST_F(PropPages, AColourPickRecoloursBeforeApply)
{
    PropPagSet page;
    // Item 12 is colour 12, and the preview follows the pick at once, with no control selected and
    // no Apply.
    page.Combo(2)->ChooseItem(12);
    EXPECT_TRUE(page.Changed());
    EXPECT_EQ(page.Preview()->BackColor(), PaletteColour(12));
    page.SetChanged(false);
    page.Combo(5)->ChooseItem(3);
    EXPECT_TRUE(page.Changed());
    page.SetChanged(false);
    // Validating a text marks the page even though the text was not altered here.
    page.ValidateText(3);
    EXPECT_TRUE(page.Changed());
}

// Only blanks are trimmed before the characters are checked: a tab is no
// number character.
TEST_F(PropPages, ATextChangeChecksAllButTheBlanks)
{
    PropPagSet page;
    const struct {
        const char* text;
        bool marks;
    } cases[] = {{" 12 ", true}, {"\t12", false}, {"12\t", false}, {"  ", false}, {"1.5e3", false}};
    for (const auto& c : cases) {
        // Emptying the text and then clearing the mark makes each case a real change from the same
        // start. Blanks alone and the exponent form do not mark the page either.
        page.Text(4)->SetText(QString());
        page.SetChanged(false);
        page.Text(4)->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(page.Changed(), c.marks) << c.text;
    }
}

TEST_F(PropPages, AboutLinksOpenTheirAddresses)
{
    PropPagAbout about;
    EXPECT_EQ(about.Caption(), "About");
    std::vector<QString> opened;
    // The handler records the target instead of opening it, and answers true for success. It holds
    // a reference to the local vector, so it has to be taken out again before the test ends.
    win32::SetOpenDocumentHandlerForTests([&](const QString& target) {
        opened.push_back(target);
        return true;
    });
    about.ClickWeb();
    about.ClickMail();
    win32::SetOpenDocumentHandlerForTests(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], PropPagAbout::WebAddress());
    EXPECT_EQ(opened[1], "mailto:" + PropPagAbout::MailAddress());
    // No override cursor may be left standing once the links have been opened.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
