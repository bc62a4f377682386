// The list with tick boxes, the progress bar and the drive and folder
// lists, built from a control table and pressed through their widgets.
#include "platform/forms/ExtraControls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

namespace {

using forms::Kind;

const forms::ControlDef FormsExtraControls[] = {
    {.kind = Kind::CheckListBox, .name = "List1", .rect = {120, 120, 3000, 2000}},
    {.kind = Kind::ProgressBar, .name = "Bar1", .rect = {120, 2200, 3000, 300}},
    {.kind = Kind::DriveListBox, .name = "Drive1", .index = 0, .rect = {3300, 120, 3000, 400}},
    {.kind = Kind::DirListBox, .name = "Dir1", .rect = {3300, 600, 3000, 3000}},
};

class ExtraForm : public forms::Form {
public:
    ExtraForm()
    {
        Build({.caption = "extra", .width = 7000, .height = 4500}, FormsExtraControls);
        Bind(List1, "List1");
        Bind(Bar1, "Bar1");
        Bind(Drive1, "Drive1");
        Bind(Dir1, "Dir1");
    }
    forms::CheckListBox* List1 = nullptr;
    forms::ProgressBar* Bar1 = nullptr;
    forms::ControlArray<forms::DriveListBox> Drive1;
    forms::DirListBox* Dir1 = nullptr;
};

class ExtraControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::App();
        forms::SetErrorHandler([](const std::exception& e) {
            ADD_FAILURE() << "error in " << forms::CurrentEvent() << ": " << e.what();
        });
        ASSERT_TRUE(a.isValid() && b.isValid());
        forms::SetDrivePlacesForTests({a.path(), b.path()});
    }
    void TearDown() override { forms::SetDrivePlacesForTests({}); }
    QTemporaryDir a, b;
};

using testsupport::ErrorOf;

TEST_F(ExtraControlsTest, TicksTurnOverOnAClickAndOnSpace)
{
    ExtraForm f;
    f.Show();
    for (const char* s : {"one", "two", "three"})
        f.List1->AddItem(QString::fromUtf8(s));
    int clicks = 0;
    f.List1->Click = [&] { ++clicks; };
    auto at = [&](int i) { return f.List1->visualItemRect(f.List1->item(i)).center(); };
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at(1));
    EXPECT_TRUE(f.List1->Selected(1));
    EXPECT_EQ(f.List1->ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(f.List1, Qt::Key_Space);
    EXPECT_FALSE(f.List1->Selected(1));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at(2));
    EXPECT_EQ(f.List1->SelCount(), 1);
    f.List1->SetSelected(0, true);
    EXPECT_EQ(f.List1->SelCount(), 2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ErrorOf([&] { (void)f.List1->Selected(3); }), 381);
}

// Code that fills any list through the plain list's AddItem (one filler
// serves the plain and the ticked lists of a form) still gives each item of a
// ticked list its box, unticked, before the user touches it.
TEST_F(ExtraControlsTest, ItemsAddedAsToAnyListShowTheirTickBoxUnticked)
{
    ExtraForm f;
    f.Show();
    forms::ListBox& plain = *f.List1;
    for (const char* s : {"one", "two"})
        plain.AddItem(QString::fromUtf8(s));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f.List1->item(i)->data(Qt::CheckStateRole), QVariant(int(Qt::Unchecked))) << i;
    EXPECT_EQ(f.List1->SelCount(), 0);
}

// The tick box is where a user clicks to tick an item: a click there turns
// the tick over once, as a click on the item's text does.
TEST_F(ExtraControlsTest, AClickOnTheTickBoxTurnsItOverOnce)
{
    ExtraForm f;
    f.Show();
    for (const char* s : {"one", "two"})
        f.List1->AddItem(QString::fromUtf8(s));
    auto tickBox = [&](int i) {
        QStyleOptionViewItem option;
        option.initFrom(f.List1->viewport());
        option.rect = f.List1->visualItemRect(f.List1->item(i));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return f.List1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, f.List1).center();
    };
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, tickBox(1));
    EXPECT_TRUE(f.List1->Selected(1));
    EXPECT_EQ(f.List1->SelCount(), 1);
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, tickBox(1));
    EXPECT_FALSE(f.List1->Selected(1));
    // Ticked by the program, unticked by the user's click on the box.
    f.List1->SetSelected(0, true);
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, tickBox(0));
    EXPECT_EQ(f.List1->SelCount(), 0);
}

TEST_F(ExtraControlsTest, ProgressStaysInsideItsRange)
{
    ExtraForm f;
    f.Bar1->SetMin(0);
    f.Bar1->SetMax(4);
    f.Bar1->SetValue(3);
    EXPECT_EQ(f.Bar1->Value(), 3);
    EXPECT_EQ(ErrorOf([&] { f.Bar1->SetValue(5); }), 380);
    EXPECT_EQ(f.Bar1->Value(), 3);
}

TEST_F(ExtraControlsTest, DriveAndFolderListsFollowTheUser)
{
    ASSERT_TRUE(QDir(b.path()).mkpath(QStringLiteral("client/inner")));
    ExtraForm f;
    f.Show();
    EXPECT_EQ(f.Drive1[0]->ListCount(), 2);
    int driveChanges = 0, dirChanges = 0;
    f.Drive1.OnChange([&](int Index) {
        ++driveChanges;
        f.Dir1->SetPath(f.Drive1[Index]->Drive());
    });
    f.Dir1->Change = [&] { ++dirChanges; };
    f.Drive1[0]->SetDrive(a.path());
    QTest::keyClick(f.Drive1[0], Qt::Key_Down);
    EXPECT_EQ(f.Drive1[0]->Drive(), QDir::cleanPath(b.path()));
    EXPECT_EQ(f.Dir1->Path(), QDir::cleanPath(b.path()));
    EXPECT_EQ(driveChanges, 1);
    EXPECT_EQ(dirChanges, 1);

    // The folders inside come after the chain down to the path.
    const int last = f.Dir1->ListCount() - 1;
    EXPECT_EQ(f.Dir1->EntryPath(last), QDir::cleanPath(b.path()) + QStringLiteral("/client"));
    EXPECT_EQ(f.Dir1->EntryPath(0), QStringLiteral("/"));
    // A click changes nothing; a double click opens the entry.
    QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton, {}, f.Dir1->visualItemRect(f.Dir1->item(last)).center());
    EXPECT_EQ(f.Dir1->Path(), QDir::cleanPath(b.path()));
    QTest::mouseDClick(f.Dir1->viewport(), Qt::LeftButton, {}, f.Dir1->visualItemRect(f.Dir1->item(last)).center());
    EXPECT_EQ(f.Dir1->Path(), QDir::cleanPath(b.path()) + QStringLiteral("/client"));
    EXPECT_EQ(dirChanges, 2);

    EXPECT_EQ(ErrorOf([&] { f.Dir1->SetPath(b.filePath("none")); }), 76);
    EXPECT_EQ(ErrorOf([&] { f.Drive1[0]->SetDrive(QStringLiteral("/proc/none")); }), 68);
    f.Drive1[0]->SetDrive(b.filePath("client/inner"));
    EXPECT_EQ(driveChanges, 1);   // the same place: no change
}

} // namespace
