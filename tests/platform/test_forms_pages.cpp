// The tab control whose tabs hold controls, the check editor with its
// groups, and the Change of labels, built from a control table and pressed
// as the user presses them.
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TabControl.h"
#include "platform/runtime/Runtime.h"

#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using forms::Kind;

const forms::FormDef FormsPagesWindow = {.caption = "Σελίδες", .width = 8000, .height = 6000};

const forms::ControlDef FormsPagesControls[] = {
    {.kind = Kind::TabControl, .name = "SSTab1", .rect = {60, 60, 7000, 5000}, .caption = "Πρώτη|Δεύτερη|Τρίτη"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSTab1", .rect = {120, 120, 6000, 3000},
     .caption = "Επιλογές", .tab = 1},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 2000, 375},
     .caption = "Α"},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 1, .container = "Frame1(0)", .rect = {120, 800, 2000, 375},
     .caption = "Β"},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 2, .container = "Frame1(0)", .rect = {120, 1240, 2000, 375},
     .caption = "Γ"},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 3, .container = "Frame1(0)", .rect = {2400, 360, 2000, 375},
     .caption = "Μόνο"},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "SSTab1", .rect = {120, 120, 2000, 300},
     .caption = "0"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "SSTab1", .rect = {120, 600, 2000, 375},
     .tab = 2},
};

class PagesForm : public forms::Form {
public:
    PagesForm()
    {
        Build(FormsPagesWindow, FormsPagesControls);
        Bind(SSTab1, "SSTab1");
        Bind(dEdit1, "dEdit1");
        Bind(Label1, "Label1");
        Bind(Text1, "Text1");
        for (int i = 0; i <= 2; ++i) dEdit1[i]->SetGroupIndex(1);
        for (auto& [i, e] : dEdit1) e->Change = [this, i = i] { changes.push_back(i); };
        SSTab1->Click = [this](int previous) { clicks.push_back({previous, SSTab1->Tab()}); };
        Label1.OnChange([this](int) {
            captions << Label1[0]->Caption();
            // A handler may set the caption again: that is a change too.
            if (Label1[0]->Caption() == QLatin1String("12")) Label1[0]->SetCaption(QStringLiteral("12,00"));
        });
    }
    forms::TabControl* SSTab1 = nullptr;
    forms::ControlArray<forms::CheckEdit> dEdit1;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::TextBox> Text1;
    std::vector<int> changes;
    std::vector<std::pair<int, int>> clicks;
    QStringList captions;
};

TEST(FormsPages, TabsHoldTheirControlsAndAreChosenFromCode)
{
    testsupport::App();
    PagesForm f;
    f.Show();
    ASSERT_EQ(f.SSTab1->Tabs(), 3);
    EXPECT_EQ(f.SSTab1->TabCaption(1), QStringLiteral("Δεύτερη"));
    EXPECT_EQ(f.SSTab1->Tab(), 0);
    // Each control lies on the page of its tab, at its twips on that page.
    EXPECT_EQ(f.Label1[0]->parentWidget(), f.SSTab1->Page(0));
    EXPECT_EQ(f.Text1[0]->parentWidget(), f.SSTab1->Page(2));
    EXPECT_EQ(f.dEdit1[0]->parentWidget()->parentWidget(), f.SSTab1->Page(1));
    EXPECT_EQ(f.Text1[0]->Left(), 120);
    EXPECT_EQ(f.Text1[0]->Top(), 600);
    EXPECT_TRUE(f.Label1[0]->isVisible());
    EXPECT_FALSE(f.Text1[0]->isVisible());

    f.SSTab1->SetTab(2);
    EXPECT_TRUE(f.Text1[0]->isVisible());
    EXPECT_FALSE(f.Label1[0]->isVisible());
    // The user's click on a tab.
    QTabBar* bar = f.SSTab1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(f.SSTab1->Tab(), 1);
    EXPECT_EQ(f.clicks, (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}));
    try {
        f.SSTab1->SetTab(3);
        ADD_FAILURE() << "no error for a tab that does not exist";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 380);
    }
    EXPECT_EQ(f.SSTab1->Tab(), 1);
}

TEST(FormsPages, CheckEditorsOfAGroupKeepOneTicked)
{
    testsupport::App();
    PagesForm f;
    f.Show();
    f.SSTab1->SetTab(1);
    f.dEdit1[1]->SetValue(1);
    f.changes.clear();
    QTest::mouseClick(f.dEdit1[2], Qt::LeftButton);
    EXPECT_EQ(f.dEdit1[2]->Value(), 1);
    EXPECT_EQ(f.dEdit1[1]->Value(), 0);
    EXPECT_EQ(f.dEdit1[0]->Value(), 0);
    // The ticked one stays ticked under the user's click; the program may clear it.
    QTest::mouseClick(f.dEdit1[2], Qt::LeftButton);
    EXPECT_EQ(f.dEdit1[2]->Value(), 1);
    f.dEdit1[2]->SetValue(0);
    EXPECT_EQ(f.dEdit1[2]->Value(), 0);
    // One outside the group is an ordinary tick.
    QTest::mouseClick(f.dEdit1[3], Qt::LeftButton);
    QTest::mouseClick(f.dEdit1[3], Qt::LeftButton);
    EXPECT_EQ(f.dEdit1[3]->Value(), 0);
    EXPECT_EQ(f.dEdit1[3]->Caption(), QStringLiteral("Μόνο"));
    // The group is cleared before the ticked one's Change: it sees one ticked.
    EXPECT_EQ(f.changes, (std::vector<int>{1, 2, 2, 3, 3}));
}

TEST(FormsPages, LabelsRaiseChangeForEveryNewCaption)
{
    testsupport::App();
    PagesForm f;
    f.Label1[0]->SetCaption(QStringLiteral("5"));
    f.Label1[0]->SetCaption(QStringLiteral("5"));   // the same caption: no change
    f.Label1[0]->SetCaption(QStringLiteral("12"));
    EXPECT_EQ(f.captions, (QStringList{QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("12,00")}));
    EXPECT_EQ(f.Label1[0]->Caption(), QStringLiteral("12,00"));
}

} // namespace
