// The tree view on its keyed model with the image list's pictures, the
// window-update lock, the line control, these controls made from a form's
// table, and KeyAscii in code page 1253 for the text boxes.
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;
using testsupport::ErrorOf;

// The paths are joined by semicolons, and their order numbers the pictures 1 to 3. The form's
// table hands this string to its image list, while the fixture adds the same three files one at a
// time.
const char* const NodePictures = ":/forms/node1.png;:/forms/node2.png;:/forms/node3.png";

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        // The order of adding sets the numbers that the tests pass to nodes: node1.png becomes
        // picture 1, node3.png picture 3.
        for (const char* file : {":/forms/node1.png", ":/forms/node2.png", ":/forms/node3.png"})
            images.AddFile(QString::fromLatin1(file));
        tree.SetImageList(&images);
    }
    // Which of the list's pictures the tree shows beside a node (0 none).
    int Shown(forms::Node* n)
    {
        // The node is looked up by its place in the view, and the picture is the one the model
        // answers for that index, so a test sees the choice between own, selected and expanded
        // picture without reading pixels off the screen.
        const QModelIndex i = tree.indexAt(tree.NodeRect(n).center());
        const QPixmap p = i.data(Qt::DecorationRole).value<QPixmap>();
        // Pictures count from 1, since Picture(0) raises an error. Comparison is by pixel content,
        // so two equal pictures in the list would both report the lower number.
        for (int k = 1; k <= images.Count(); ++k)
            if (!p.isNull() && p.toImage() == images.Picture(k).toImage()) return k;
        return 0;
    }
    QApplication& app = App();                     // before the widgets
    // The tree keeps to a list it was given by address. Members are destroyed in reverse order, so
    // declaring the list first makes it outlive the tree.
    forms::ImageList images;
    forms::TreeView tree;
};

TEST_F(TreeViewTest, NodesAreFoundByKeyAndKnowTheirPath)
{
    // With no relative named, the node lands at the top level, hence the null Parent below. The
    // last two numbers are its own picture and the one for when it is selected.
    forms::Node* k = tree.Nodes().Add(QString(), 0, QStringLiteral("k1"), QStringLiteral("Φωτισμός"), 1, 2);
    forms::Node* y = tree.Nodes().Add(QStringLiteral("k1"), forms::tvwChild, QStringLiteral("Y3"),
                                      QStringLiteral("Κουζίνα"), 1, 1);
    EXPECT_EQ(y->FullPath(), QStringLiteral("Φωτισμός\\Κουζίνα"));
    EXPECT_EQ(k->FullPath(), QStringLiteral("Φωτισμός"));
    EXPECT_EQ(y->Parent(), k);
    EXPECT_EQ(k->Parent(), nullptr);
    EXPECT_FALSE(k->Expanded());
    EXPECT_EQ(tree.Nodes()(QStringLiteral("Y3")), y);
    EXPECT_EQ(y->Key(), QStringLiteral("Y3"));
    EXPECT_EQ(tree.SelectedItem(), nullptr);

    // A key already taken raises 35602; a relative or a lookup key that does not exist raises
    // 35601. The failed adds must leave nothing behind, so the count stays 2.
    EXPECT_EQ(ErrorOf([&] { tree.Nodes().Add(QString(), 0, QStringLiteral("k1"), QStringLiteral("x")); }), 35602);
    EXPECT_EQ(ErrorOf([&] { tree.Nodes().Add(QStringLiteral("k9"), forms::tvwChild, QStringLiteral("Y9"), QStringLiteral("x")); }), 35601);
    EXPECT_EQ(ErrorOf([&] { tree.Nodes()(QStringLiteral("Y9")); }), 35601);
    EXPECT_EQ(tree.Nodes().Count(), 2);

    // Siblings by relationship: before, after, first and last of relative's level.
    tree.Nodes().Add(QStringLiteral("k1"), forms::tvwNext, QStringLiteral("k3"), QStringLiteral("Γ"));
    // The top level grows step by step: k1 k3, then k0 k1 k3, then ka k0 k1 k3, and finally kz at
    // the end. First and last work on the whole level of the relative, wherever the relative
    // itself stands in it.
    tree.Nodes().Add(QStringLiteral("k1"), forms::tvwPrevious, QStringLiteral("k0"), QStringLiteral("Β"));
    tree.Nodes().Add(QStringLiteral("k3"), forms::tvwFirst, QStringLiteral("ka"), QStringLiteral("Α"));
    tree.Nodes().Add(QStringLiteral("k0"), forms::tvwLast, QStringLiteral("kz"), QStringLiteral("Ω"));
    QStringList top;
    // rowCount() without a parent counts the top level only, so the child Y3 is not among these
    // rows.
    for (int r = 0; r < tree.model()->rowCount(); ++r) top << tree.model()->index(r, 0).data().toString();
    EXPECT_EQ(top, (QStringList{"Α", "Β", "Φωτισμός", "Γ", "Ω"}));

    // Clearing must empty the keys as well as the rows, or the lookup of k1 below would still find
    // something.
    tree.Nodes().Clear();
    EXPECT_EQ(tree.Nodes().Count(), 0);
    EXPECT_EQ(ErrorOf([&] { tree.Nodes()(QStringLiteral("k1")); }), 35601);
}

// A node's text wider than the tree is shown whole, reached by scrolling
// sideways, never cut short with an ellipsis.
TEST_F(TreeViewTest, ANodeWiderThanTheTreeScrollsInsteadOfBeingCut)
{
    const QString text = QStringLiteral("ΔΙΑΚΟΠΤΕΣ ΚΑΙ ΡΕΥΜΑΤΟΔΟΤΕΣ");
    forms::Node* n = tree.Nodes().Add(QString(), 0, QStringLiteral("k1"), text, 1, 1);
    // Half the text's width guarantees that the row cannot fit, whatever font the machine has.
    tree.resize(QFontMetrics(tree.font()).horizontalAdvance(text) / 2, 200);
    tree.show();
    // The layout and the scroll bar's range are settled by events, so these have to run before the
    // measurements.
    QCoreApplication::processEvents();
    EXPECT_GE(tree.visualRect(tree.indexAt(tree.NodeRect(n).center())).width(),
              QFontMetrics(tree.font()).horizontalAdvance(text));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

// The picture is chosen in the order selected, expanded, own, and a 0 at any step falls through to
// the next. Node k has 1 as its own, 2 when selected and 3 when expanded, so each state gives a
// different number.
TEST_F(TreeViewTest, SelectedAndExpandedPicturesAreShown)
{
    forms::Node* k = tree.Nodes().Add(QString(), 0, QStringLiteral("k1"), QStringLiteral("Φωτισμός"), 1, 2);
    tree.Nodes().Add(QStringLiteral("k1"), forms::tvwChild, QStringLiteral("Y3"), QStringLiteral("Κουζίνα"), 1, 1);
    forms::Node* other = tree.Nodes().Add(QString(), 0, QStringLiteral("k2"), QStringLiteral("Κίνηση"), 1, 0);
    tree.resize(300, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_EQ(Shown(k), 1);
    k->SetExpandedImage(3);
    k->SetExpanded(true);
    EXPECT_TRUE(k->Expanded());
    EXPECT_EQ(Shown(k), 3);
    tree.SetSelectedItem(k);
    EXPECT_EQ(Shown(k), 2);                        // selected wins over expanded
    tree.SetSelectedItem(other);
    EXPECT_EQ(Shown(k), 3);
    EXPECT_EQ(Shown(other), 1);                    // selected picture 0: the node's own
    k->SetExpandedImage(0);
    // Still expanded, but with expanded picture 0 the node goes back to its own.
    EXPECT_EQ(Shown(k), 1);
    // The user's collapse is the node's Expanded.
    tree.collapse(tree.indexAt(tree.NodeRect(k).center()));
    EXPECT_FALSE(k->Expanded());
}

TEST_F(TreeViewTest, EveryClickRaisesClickOnceTheSelectionMoved)
{
    forms::Node* k = tree.Nodes().Add(QString(), 0, QStringLiteral("k1"), QStringLiteral("Φωτισμός"), 1, 2);
    forms::Node* m = tree.Nodes().Add(QString(), 0, QStringLiteral("k2"), QStringLiteral("Κίνηση"), 1, 2);
    std::vector<QString> clicked;
    // Recording the selected key inside the handler proves the order: if Click came before the
    // selection moved, the first entry would be empty rather than k2.
    tree.Click = [&] { clicked.push_back(tree.SelectedItem() ? tree.SelectedItem()->Key() : QString()); };
    tree.resize(300, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.NodeRect(m).center());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.NodeRect(k).center());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.NodeRect(k).center());   // already selected
    EXPECT_EQ(clicked, (std::vector<QString>{"k2", "k1", "k1"}));
    tree.SetSelectedItem(m);                       // the program's: no Click
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(TreeViewTest, ImageListNumbersItsPicturesFromOne)
{
    EXPECT_EQ(images.Count(), 3);
    EXPECT_EQ(images.Picture(1).size(), QSize(16, 16));
    // Both ends of the range are tried: 0 and one past the count raise 35600, and a file that is
    // not there raises 53.
    EXPECT_EQ(ErrorOf([&] { images.Picture(0); }), 35600);
    EXPECT_EQ(ErrorOf([&] { images.Picture(4); }), 35600);
    EXPECT_EQ(ErrorOf([&] { images.AddFile(QStringLiteral(":/forms/none.png")); }), 53);
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to the widget, so counting does not change what is
        // painted.
        return false;
    }
};

TEST_F(TreeViewTest, AFillUnderTheUpdateLockPaintsOnlyAtTheRelease)
{
    QWidget window;
    window.resize(500, 400);
    auto* grid = new forms::FlexGrid(&window);
    grid->resize(480, 380);
    grid->SetCols(4);
    grid->SetRows(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    PaintCounter counter;
    // The filter goes on after the window's first paint has been processed, so that one is not
    // counted. It watches the viewport because that is where a scroll area's contents are painted.
    grid->viewport()->installEventFilter(&counter);

    // Fills 500 rows from the given one, growing the grid before writing each row. The first call
    // writes rows 1 to 500; the second starts at 501 and throws after row 751.
    auto fill = [&](int from, bool fail) {
        forms::WindowUpdateLock lock(&window);
        for (int r = from; r < from + 500; ++r) {
            grid->SetRows(r + 1);
            grid->SetTextMatrix(r, 1, QStringLiteral("Γραμμή %1").arg(r));
            // Running events in mid-fill gives a paint the chance to slip through, which is what
            // the lock has to prevent.
            if (r % 100 == 0) forms::DoEvents();
            if (fail && r == from + 250) throw rt::Error(13);
        }
        // One more round while the lock is held, so that a paint still waiting would show in the
        // count. A throwing fill never gets here, so its count is checked after the call.
        forms::DoEvents();
        EXPECT_EQ(counter.paints, 0);
    };
    fill(1, false);
    QApplication::processEvents();
    // The 500 changed rows come out as a single paint, and only when events run after the release.
    EXPECT_EQ(counter.paints, 1);
    // An error leaving the fill releases the lock all the same.
    counter.paints = 0;
    EXPECT_THROW(fill(501, true), rt::Error);
    EXPECT_EQ(counter.paints, 0);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(window.updatesEnabled());
    // A lock inside another leaves the window held until the outer one ends.
    {
        forms::WindowUpdateLock outer(&window);
        { forms::WindowUpdateLock inner(&window); }
        EXPECT_FALSE(window.updatesEnabled());
    }
    EXPECT_TRUE(window.updatesEnabled());
}

// --- controls of a form's table ------------------------------------------------

const forms::ControlDef TreeviewControls[] = {
    {.kind = forms::Kind::Frame, .name = "SSFrame1", .index = 0, .rect = {180, 240, 3975, 8355}, .caption = "Εργασίες"},
    {.kind = forms::Kind::TreeView, .name = "T1", .container = "SSFrame1(0)", .rect = {120, 360, 3735, 6855},
     .imageList = "Image1(0)"},
    {.kind = forms::Kind::ImageList, .name = "Image1", .index = 0, .pictures = NodePictures},
    {.kind = forms::Kind::Frame, .name = "Frame2", .rect = {4260, 180, 6000, 2445}, .caption = "Κόστος"},
    {.kind = forms::Kind::Line, .name = "Line1", .index = 0, .container = "Frame2", .rect = {120, 900, 5700}},
    {.kind = forms::Kind::FlexGrid, .name = "G1", .index = 0, .rect = {4260, 3000, 6000, 3000}},
};

struct TreeForm : forms::Form {
    TreeForm()
    {
        // Build makes the controls that Bind then looks up by name, so it has to come first. T1
        // has no index in the table and binds to a plain pointer; the names with an index bind to
        // control arrays.
        Build({.caption = "Επεξεργασία ταβολοράς", .width = 11000, .height = 9000}, TreeviewControls);
        Bind(T1, "T1");
        Bind(Image1, "Image1");
        Bind(Line1, "Line1");
        Bind(G1, "G1");
    }
    forms::TreeView* T1 = nullptr;
    forms::ControlArray<forms::ImageList> Image1;
    forms::ControlArray<forms::Line> Line1;
    forms::ControlArray<forms::FlexGrid> G1;
};

TEST_F(TreeViewTest, TheControlsAreMadeFromTheFormsTable)
{
    TreeForm f;
    // The list stands after the tree in the table, so the tree's reference to it must not depend
    // on the order of the rows.
    EXPECT_EQ(f.T1->ImageList(), f.Image1[0]);
    EXPECT_EQ(f.Image1[0]->Count(), 3);
    EXPECT_EQ(f.T1->Left(), 120);
    EXPECT_EQ(f.T1->Width(), 3735);
    forms::Line& line = *f.Line1[0];
    EXPECT_EQ(line.X1(), 120);
    EXPECT_EQ(line.Y1(), 900);
    // The table gives a line as left, top and width: 120 + 5700 = 5820. The height is left out and
    // so zero, which makes Y2 equal to Y1.
    EXPECT_EQ(line.X2(), 5820);
    EXPECT_EQ(line.Y2(), 900);
    EXPECT_EQ(line.parentWidget(), f.Control(QStringLiteral("Frame2")));
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));
    line.SetVisible(false);
    EXPECT_FALSE(line.Visible());
    // The grid array's events carry the element's index.
    forms::FlexGrid& g = *f.G1[0];
    g.SetCols(2);
    g.SetRows(2);
    g.SetColDataType(1, forms::flexDTBoolean);
    g.SetEditable(forms::flexEDKbd);
    std::vector<std::array<int, 3>> seen;
    // The -1 marks an entry as a key press, to tell it from the row and column of an edit.
    f.G1.OnKeyDown([&](int Index, int& KeyCode, int) { seen.push_back({Index, KeyCode, -1}); });
    f.G1.OnAfterEdit([&](int Index, int Row, int Col) { seen.push_back({Index, Row, Col}); });
    g.SetRow(1);
    g.SetCol(1);
    QTest::keyClick(&g, Qt::Key_Insert);
    QTest::keyClick(&g, Qt::Key_Space);
    // Insert arrives as 45 and only as a key press. Space arrives as 32 and then changes the
    // Boolean cell, so KeyDown comes before AfterEdit for row 1, column 1.
    EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{0, 45, -1}, {0, 32, -1}, {0, 1, 1}}));
}

TEST_F(TreeViewTest, TextBoxKeyAsciiIsTheGreekCodePage)
{
    forms::TextBox box;
    std::vector<int> keys;
    // The code is passed by reference, and what the handler leaves in it decides the character put
    // in. It is recorded before any change, so the list holds what the box sent.
    box.KeyPress = [&](int& KeyAscii) {
        keys.push_back(KeyAscii);
        if (KeyAscii == '.') KeyAscii = 44;
        if (KeyAscii == 225) KeyAscii = 193;       // α becomes Α
    };
    box.TypeText(QStringLiteral("α€.жb"));
    // In code page 1253 α is 225 and € is 128. The Cyrillic ж has no place there and is reported
    // as 63, the question mark, yet the box still takes ж itself because the handler did not
    // change the code.
    EXPECT_EQ(keys, (std::vector<int>{225, 128, 46, 63, 'b'}));
    EXPECT_EQ(box.Text(), QStringLiteral("Α€,жb"));   // a character left alone goes in as typed
}

} // namespace
