// The unbound grid as the forms use it: header strings, display formats,
// cell colours read on screen, widths, editing with its events pressed
// through the real widgets, keys, the user's resize, frozen parts that stay
// in view, row heights fitted to wrapped text.
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
};

// A grid on screen (offscreen platform), laid out.
void Show(forms::FlexGrid& g, int width = 600, int height = 300)
{
    g.resize(width, height);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
}

// The colour drawn in the middle of a cell, as the user sees it.
QColor Drawn(forms::FlexGrid& g, int row, int col)
{
    QRect r;
    QWidget* w = g.CellWidget(row, col, &r);
    if (!w) return QColor();
    const QImage shot = g.grab().toImage();
    return shot.pixelColor(w->mapTo(&g, r.center()));
}

// The open cell editor (a closed one may wait for its deletion).
QLineEdit* Editor(forms::FlexGrid& g)
{
    for (QLineEdit* e : g.findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// Types characters that have no key of their own on the test keyboard.
void Type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void MouseMove(QWidget* w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST_F(GridTest, HeaderStringKeepsItsBlanksAndEmptyHeaders)
{
    forms::FlexGrid g;
    g.SetRows(1);
    g.SetFormatString(QStringLiteral("|||Περιγραφή |Μονάδα|Τεμ.|Τιμή  |% εκτ|Αξια εκπτ.|Σύνολο||Πρ/μος"));
    EXPECT_EQ(g.Cols(), 12);
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Περιγραφή "));
    EXPECT_EQ(g.TextMatrix(0, 6), QStringLiteral("Τιμή  "));
    EXPECT_EQ(g.TextMatrix(0, 10), QString());
    EXPECT_EQ(g.TextMatrix(0, 11), QStringLiteral("Πρ/μος"));
}

TEST_F(GridTest, FormatsChangeWhatIsShownNotWhatIsStored)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(1);
    struct Case { QString colFormat, cellFormat, text, shown; };
    const Case cases[] = {
        {"###,###,###,##0.00", "", "1234,5", "1.234,50"},
        {"#0.00", "", "7,5", "7,50"},
        {"##0", "", "12,4", "12"},
        {"##0", "###,##0.00", "2,5", "2,50"},       // the cell's format wins
        {"###,##0.00", "", ",,", ",,"},             // no number: as stored
        {"", "", "1234,5", "1234,5"},
        {"DD/MM/YYYY", "", "5/3/2024", "05/03/2024"},
    };
    for (const Case& c : cases) {
        g.Clear();
        g.SetColFormat(0, c.colFormat);
        if (!c.cellFormat.isEmpty()) g.SetCellFormat(1, 0, c.cellFormat);
        g.SetTextMatrix(1, 0, c.text);
        EXPECT_EQ(g.TextDisplay(1, 0), c.shown) << c.text.toStdString() << " in " << c.colFormat.toStdString();
        EXPECT_EQ(g.model()->index(1, 0).data().toString(), c.shown);
        EXPECT_EQ(g.TextMatrix(1, 0), c.text);
    }
    // The header row is never formatted.
    g.SetColFormat(0, QStringLiteral("##0"));
    g.SetTextMatrix(0, 0, QStringLiteral("12,4"));
    EXPECT_EQ(g.TextDisplay(0, 0), QStringLiteral("12,4"));
}

TEST_F(GridTest, CellColoursAreDrawnAsTheFormsGiveThemAndClearDropsThem)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(4);
    g.SetHighLight(forms::flexHighlightNever);
    for (int c = 1; c <= 3; ++c) g.SetColWidth(c, 1500);
    struct Case { int col; long bgr; QColor drawn; };
    const Case cases[] = {{1, 0xFF, QColor(255, 0, 0)}, {2, 0xC0FFFF, QColor(255, 255, 192)},
                          {3, 12648384, QColor(192, 255, 192)}};
    for (const Case& c : cases) g.SetCellBackColor(2, c.col, c.bgr);
    g.SetCellForeColor(2, 1, 2, 3, 0xFF0000);
    g.SetCellFontBold(2, 1, 2, 2, true);
    Show(g);
    for (const Case& c : cases) {
        EXPECT_EQ(g.CellBackColor(2, c.col), c.bgr);
        EXPECT_EQ(Drawn(g, 2, c.col), c.drawn) << c.col;
    }
    EXPECT_EQ(g.CellForeColor(2, 3), 0xFF0000);
    EXPECT_TRUE(g.CellFontBold(2, 2));
    EXPECT_FALSE(g.CellFontBold(2, 3));
    EXPECT_TRUE(g.model()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());

    g.SetColWidth(1, 4500);
    g.SetColWidth(2, 630);
    g.SetColWidth(3, 1000);
    g.Clear();
    QApplication::processEvents();
    EXPECT_EQ(g.CellBackColor(2, 1), -1);
    EXPECT_EQ(g.CellForeColor(2, 1), -1);
    EXPECT_FALSE(g.CellFontBold(2, 1));
    EXPECT_NE(Drawn(g, 2, 2), QColor(255, 255, 192));
    EXPECT_EQ(g.ColWidth(1), 4500);
    EXPECT_EQ(g.ColWidth(2), 630);
    EXPECT_EQ(g.ColWidth(3), 1000);
    EXPECT_EQ(g.Rows(), 3);
}

// A hidden column keeps its width: ColWidth reports it (a program that
// stores the widths of its columns must not store 0 for a hidden one), a
// width set while hidden is kept, and the column shows again at it.
TEST_F(GridTest, AHiddenColumnKeepsItsWidth)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(4);
    g.SetColWidth(1, 1200);
    g.SetColHidden(1, true);
    g.SetColHidden(2, true);                     // never given a width
    const int plain = g.ColWidth(3);
    EXPECT_EQ(g.ColWidth(1), 1200);
    EXPECT_EQ(g.ColWidth(2), plain);
    g.SetColHidden(1, true);                     // hidden again: still its width
    EXPECT_EQ(g.ColWidth(1), 1200);
    g.SetColWidth(2, 750);
    EXPECT_EQ(g.ColWidth(2), 750);
    EXPECT_EQ(g.columnWidth(1), 0);
    g.SetColHidden(1, false);
    g.SetColHidden(2, false);
    EXPECT_EQ(g.ColWidth(1), 1200);
    EXPECT_EQ(g.columnWidth(1), 1200 / forms::TwipsPerPixel);
    EXPECT_EQ(g.ColWidth(2), 750);
    EXPECT_EQ(g.columnWidth(2), 750 / forms::TwipsPerPixel);
}

TEST_F(GridTest, NewColumnsArePlain)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(3);
    g.SetColHidden(2, true);
    g.SetColFormat(2, QStringLiteral("##0"));
    g.SetColDataType(2, forms::flexDTBoolean);
    g.SetColAlignment(2, forms::flexAlignRightTop);
    g.SetCols(2);
    g.SetCols(3);
    EXPECT_FALSE(g.ColHidden(2));
    EXPECT_EQ(g.ColFormat(2), QString());
    EXPECT_EQ(g.ColDataType(2), forms::flexDTString);
    EXPECT_EQ(g.ColAlignment(2), forms::flexAlignGeneral);
    EXPECT_THROW(g.SetColFormat(3, QString()), rt::Error);
    EXPECT_THROW(g.RowHeight(2), rt::Error);
    EXPECT_THROW(g.ShowCell(0, 3), rt::Error);
}

TEST_F(GridTest, AlignmentsFollowTheGridsCodes)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(1);
    struct Case { int code; QString text; Qt::Alignment expected; };
    const Case cases[] = {
        {forms::flexAlignLeftTop, "α", Qt::AlignLeft | Qt::AlignTop},
        {forms::flexAlignLeftCenter, "α", Qt::AlignLeft | Qt::AlignVCenter},
        {forms::flexAlignCenterCenter, "α", Qt::AlignHCenter | Qt::AlignVCenter},
        {forms::flexAlignRightTop, "α", Qt::AlignRight | Qt::AlignTop},
        {forms::flexAlignRightCenter, "α", Qt::AlignRight | Qt::AlignVCenter},
        {forms::flexAlignGeneral, "α", Qt::AlignLeft | Qt::AlignVCenter},
        {forms::flexAlignGeneral, "1.234,5", Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        g.SetColAlignment(0, c.code);
        g.SetTextMatrix(1, 0, c.text);
        EXPECT_EQ(Qt::Alignment(g.model()->index(1, 0).data(Qt::TextAlignmentRole).toInt()), c.expected) << c.code;
    }
}

TEST_F(GridTest, FixedCellsTakeTheirOwnAlignmentAndRowsTheLeastHeight)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetFormatString(QStringLiteral(">Πλήθος|Ισχύς"));
    EXPECT_EQ(g.FixedAlignment(0), forms::flexAlignRightCenter);
    g.SetFixedAlignment(1, forms::flexAlignCenterCenter);
    g.SetColAlignment(1, forms::flexAlignRightCenter);
    EXPECT_EQ(Qt::Alignment(g.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt()),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(Qt::Alignment(g.model()->index(1, 1).data(Qt::TextAlignmentRole).toInt()),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_THROW(g.SetFixedAlignment(2, 4), rt::Error);
    // The least height lifts every row, those set lower too; taller ones stay.
    g.SetRowHeight(2, 600);
    g.SetRowHeight(1, 150);
    g.SetRowHeightMin(450);
    EXPECT_EQ(g.RowHeightMin(), 450);
    EXPECT_EQ(g.RowHeight(0), 450);
    EXPECT_EQ(g.RowHeight(1), 450);
    EXPECT_EQ(g.RowHeight(2), 600);
    g.SetRows(5);
    EXPECT_EQ(g.RowHeight(4), 450);
}

TEST_F(GridTest, TypedEditsPassTheirEventsOnce)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetEditable(forms::flexEDKbdMouse);
    std::vector<std::pair<int, int>> before, after;
    std::vector<int> typed;
    bool refuse = true;
    g.BeforeEdit = [&](int r, int c, bool& Cancel) {
        before.push_back({r, c});
        Cancel = refuse;
    };
    g.AfterEdit = [&](int r, int c) { after.push_back({r, c}); };
    // A key filter as the price cells have: digits, backspace and 128 pass,
    // anything else becomes a decimal comma.
    g.KeyPressEdit = [&](int, int, int& KeyAscii) {
        typed.push_back(KeyAscii);
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8 && KeyAscii != 128) KeyAscii = 44;
    };
    Show(g);
    g.SetRow(1);
    g.SetCol(1);

    // Refused: no editor, no AfterEdit.
    QTest::keyClick(&g, Qt::Key_1);
    EXPECT_EQ(Editor(g), nullptr);
    EXPECT_EQ(before.size(), 1u);
    EXPECT_TRUE(after.empty());

    // Typing opens the editor with the first key; the filter turns "." into ",".
    refuse = false;
    QTest::keyClicks(&g, QStringLiteral("1"));
    QLineEdit* e = Editor(g);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("2.5"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("12,5"));
    EXPECT_EQ(typed, (std::vector<int>{'1', '2', '.', '5'}));
    EXPECT_EQ(before, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{1, 1}}));

    // Escape keeps nothing and raises no AfterEdit.
    QTest::keyClick(&g, Qt::Key_F2);
    e = Editor(g);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("9"));
    QTest::keyClick(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("12,5"));
    EXPECT_EQ(before.size(), 3u);
    EXPECT_EQ(after.size(), 1u);

    // The length limit stays for later edits until set again.
    g.SetEditMaxLength(5);
    for (int round = 0; round < 2; ++round) {
        g.SetRow(2);
        g.SetCol(2);
        QTest::keyClicks(&g, QStringLiteral("1"));
        e = Editor(g);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e, QStringLiteral("23456"));
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("12345"));
    }
    EXPECT_EQ(g.EditMaxLength(), 5);

    // A double click edits only when the mouse may edit.
    QRect r;
    QWidget* w = g.CellWidget(1, 2, &r);
    before.clear();
    g.SetEditable(forms::flexEDKbd);
    QTest::mouseDClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(Editor(g), nullptr);
    EXPECT_TRUE(before.empty());
    g.SetEditable(forms::flexEDKbdMouse);
    QTest::mouseDClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_NE(Editor(g), nullptr);
    EXPECT_EQ(before, (std::vector<std::pair<int, int>>{{1, 2}}));
}

// Pasted text passes the key filter character by character, as typed text
// does, by the paste keys and by the middle button: the filter's
// replacements are kept, its refusals left out, and the length limit holds.
TEST_F(GridTest, PastedTextPassesTheKeyFilter)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(2);
    g.SetEditable(forms::flexEDKbdMouse);
    g.SetEditMaxLength(6);
    // Digits pass, "x" is refused, anything else becomes a decimal comma.
    g.KeyPressEdit = [](int, int, int& KeyAscii) {
        if (KeyAscii == 'x') KeyAscii = 0;
        else if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8) KeyAscii = 44;
    };
    Show(g);
    struct Case {
        const char* pasted;
        int how;   // 0 Ctrl+V, 1 Shift+Insert, 2 middle button, 3 the editor's menu
        const char* cell;
    };
    const Case cases[] = {{"12.5", 0, "12,5"}, {"-3x4", 1, ",34"}, {"1234567890", 0, "123456"},
                          {"7\r\n8", 1, "7,8"}, {"9.9", 2, "9,9"},
                          {"4.x5", 3, "4,5"}};
    for (const Case& c : cases) {
        if (c.how == 2 && !QApplication::clipboard()->supportsSelection()) continue;
        g.SetRow(1);
        g.SetCol(1);
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* e = Editor(g);
        ASSERT_NE(e, nullptr) << c.pasted;
        e->selectAll();
        const QString text = QString::fromUtf8(c.pasted);
        if (c.how == 2) {
            QApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(e, Qt::MiddleButton);
        } else if (c.how == 3) {
            QApplication::clipboard()->setText(text);
            QContextMenuEvent menuAt(QContextMenuEvent::Mouse, e->rect().center(), e->mapToGlobal(e->rect().center()));
            QApplication::sendEvent(e, &menuAt);
            QAction* paste = nullptr;
            QMenu* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) shown = menu;
            ASSERT_NE(shown, nullptr);
            paste = forms::PasteEntryOf(shown);
            ASSERT_NE(paste, nullptr);
            paste->trigger();
            shown->close();
        } else {
            QApplication::clipboard()->setText(text);
            if (c.how == 0) QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            else QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        }
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.TextMatrix(1, 1), QString::fromUtf8(c.cell)) << c.pasted;
    }
}

// Text an input method composes passes the key filter as typed text does.
TEST_F(GridTest, ComposedTextPassesTheKeyFilter)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(2);
    g.SetEditable(forms::flexEDKbdMouse);
    g.KeyPressEdit = [](int, int, int& KeyAscii) {
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8) KeyAscii = 44;
    };
    Show(g);
    g.SetRow(1);
    g.SetCol(1);
    QTest::keyClick(&g, Qt::Key_F2);
    QLineEdit* e = Editor(g);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("1"));
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("ά5"));
    QApplication::sendEvent(e, &composed);
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1,5"));
}

// The length limit holds what is typed: a cell's text already longer (a
// value formatted after its edit, or put in by the program) opens whole, is
// kept whole when the editor closes untouched, and takes no more characters.
TEST_F(GridTest, ACellLongerThanTheLimitOpensWholeAndTakesNoMore)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetEditable(forms::flexEDKbdMouse);
    g.SetEditMaxLength(5);
    g.SetTextMatrix(1, 1, QStringLiteral("12.345,00"));
    g.SetTextMatrix(2, 1, QStringLiteral("123"));
    Show(g);
    struct Case {
        int row;
        QString keys, expected;
    } cases[] = {
        {1, QString(), QStringLiteral("12.345,00")},
        {1, QStringLiteral("9"), QStringLiteral("12.345,00")},
        {1, QStringLiteral("\b\b\b9"), QStringLiteral("12.345")},
        {1, QStringLiteral("\b\b\b\b\b9"), QStringLiteral("12.39")},
        {2, QStringLiteral("4567"), QStringLiteral("12345")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        const QString before = g.TextMatrix(c.row, 1);
        g.SetRow(c.row);
        g.SetCol(1);
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* e = Editor(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), before);
        e->end(false);
        for (QChar k : c.keys) {
            if (k == QLatin1Char('\b')) QTest::keyClick(e, Qt::Key_Backspace);
            else QTest::keyClicks(e, QString(k));
        }
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.TextMatrix(c.row, 1), c.expected);
        g.SetTextMatrix(c.row, 1, before);
    }
}

// A key that opens no editor (a refused edit, a grid the user may not edit)
// does nothing: the current cell does not jump to a cell whose text starts
// with the key, where the next key would overwrite it.
TEST_F(GridTest, AKeyThatOpensNoEditorLeavesTheCurrentCell)
{
    const struct {
        int editable;
        bool refuse;
    } cases[] = {{forms::flexEDKbdMouse, true}, {forms::flexEDNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editable);
        forms::FlexGrid g;
        g.SetRows(4);
        g.SetCols(2);
        g.SetEditable(c.editable);
        g.SetTextMatrix(3, 1, QStringLiteral("12"));
        g.BeforeEdit = [&](int r, int, bool& Cancel) { Cancel = c.refuse && r == 1; };
        Show(g);
        g.SetRow(1);
        g.SetCol(1);
        QTest::keyClicks(&g, QStringLiteral("12"));
        QApplication::processEvents();
        EXPECT_EQ(Editor(g), nullptr);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 1);
        EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("12"));
    }
}

TEST_F(GridTest, KeyAsciiOfTheEditorIsTheGreekCodePage)
{
    forms::FlexGrid g;
    g.SetRows(2);
    g.SetCols(1);
    g.SetEditable(true);
    std::vector<int> typed;
    g.KeyPressEdit = [&](int, int, int& KeyAscii) {
        typed.push_back(KeyAscii);
        if (KeyAscii == 225) KeyAscii = 193;     // α becomes Α
    };
    Show(g);
    g.SetRow(1);
    QTest::keyClick(&g, Qt::Key_F2);
    QLineEdit* e = Editor(g);
    ASSERT_NE(e, nullptr);
    Type(e, QStringLiteral("α€ж"));
    EXPECT_EQ(e->text(), QStringLiteral("Α€ж"));
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();                 // Enter commits once back in the loop
    EXPECT_EQ(typed, (std::vector<int>{225, 128, 63}));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Α€ж"));   // unchanged keys go in as typed
}

TEST_F(GridTest, CheckBoxCellsToggleWithBothEvents)
{
    forms::FlexGrid g;
    g.SetRows(5);
    g.SetCols(2);
    g.SetColDataType(1, forms::flexDTBoolean);
    const QString texts[] = {"TRUE", "0", "5", "False"};
    const bool ticked[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        g.SetTextMatrix(i + 1, 1, texts[i]);
        EXPECT_EQ(g.model()->index(i + 1, 1).data(Qt::CheckStateRole).toInt(),
                  ticked[i] ? Qt::Checked : Qt::Unchecked) << i;
    }
    g.SetEditable(forms::flexEDKbdMouse);
    std::vector<std::string> events;
    g.BeforeEdit = [&](int r, int c, bool&) { events.push_back("before " + std::to_string(r) + "," + std::to_string(c)); };
    g.AfterEdit = [&](int r, int c) { events.push_back("after " + std::to_string(r) + "," + std::to_string(c)); };
    Show(g);
    QRect r;
    QWidget* w = g.CellWidget(2, 1, &r);
    QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("True"));
    EXPECT_EQ(events, (std::vector<std::string>{"before 2,1", "after 2,1"}));
    QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("False"));
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(Editor(g), nullptr);
    // The keyboard's space toggles too; a refused toggle changes nothing.
    g.BeforeEdit = [&](int, int, bool& Cancel) { Cancel = true; };
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("False"));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(GridTest, KeyDownGivesWindowsKeyCodesOutsideEditing)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(3);
    std::vector<std::pair<int, int>> keys;
    g.KeyDown = [&](int& KeyCode, int Shift) { keys.push_back({KeyCode, Shift}); };
    Show(g);
    g.SetRow(1);
    g.SetCol(1);
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Home, Qt::Key_Delete, Qt::Key_End}) QTest::keyClick(&g, k);
    QTest::keyClick(&g, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{45, 0}, {36, 0}, {46, 0}, {35, 0}, {16, 1}, {45, 1}}));
    // A handler may swallow a key: Home then leaves the current cell alone.
    g.KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    g.SetCol(1);
    QTest::keyClick(&g, Qt::Key_Home);
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(GridTest, MovingTheCurrentCellRaisesBothEventsForTheUserOnly)
{
    forms::FlexGrid g;
    g.SetRows(4);
    g.SetCols(3);
    int moved = 0;
    std::vector<std::array<int, 4>> after;
    g.RowColChange = [&] { ++moved; };
    g.AfterRowColChange = [&](int OldRow, int OldCol, int NewRow, int NewCol) {
        after.push_back({OldRow, OldCol, NewRow, NewCol});
    };
    Show(g);
    g.SetRow(1);
    g.SetCol(0);
    EXPECT_EQ(moved, 0);
    QRect r;
    QWidget* w = g.CellWidget(3, 2, &r);
    QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(after, (std::vector<std::array<int, 4>>{{1, 0, 3, 2}}));
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(after.back(), (std::array<int, 4>{3, 2, 2, 2}));
    // Selecting by row marks the whole row; free selection the cell.
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 1);
    g.SetSelectionMode(forms::flexSelectionByRow);
    w = g.CellWidget(1, 1, &r);
    QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 3);
    EXPECT_EQ(g.Row(), 1);
}

TEST_F(GridTest, OneUserResizeRaisesOneAfterUserResize)
{
    forms::FlexGrid g;
    g.SetRows(5);
    g.SetCols(4);
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, 1500);
    std::vector<std::pair<int, int>> resized;
    g.AfterUserResize = [&](int Row, int Col) { resized.push_back({Row, Col}); };
    g.SetAllowUserResizing(forms::flexResizeBoth);
    Show(g);
    g.SetColWidth(2, 1200);                       // the program's: no event
    QRect r;
    QWidget* w = g.CellWidget(0, 1, &r);          // the header row
    const QPoint edge(r.x() + r.width(), r.center().y());
    QTest::mousePress(w, Qt::LeftButton, {}, edge);
    MouseMove(w, edge + QPoint(10, 0));
    MouseMove(w, edge + QPoint(30, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_EQ(resized, (std::vector<std::pair<int, int>>{{-1, 1}}));
    EXPECT_EQ(g.ColWidth(1), 1500 + 30 * forms::TwipsPerPixel);
    // Rows: the bottom edge of a row in the first column shown.
    g.SetColHidden(0, true);
    QApplication::processEvents();
    w = g.CellWidget(2, 1, &r);
    const QPoint bottom(r.center().x(), r.y() + r.height());
    const int height = g.RowHeight(2);
    QTest::mousePress(w, Qt::LeftButton, {}, bottom);
    MouseMove(w, bottom + QPoint(0, 12));
    QTest::mouseRelease(w, Qt::LeftButton, {}, bottom + QPoint(0, 12));
    EXPECT_EQ(resized.back(), (std::pair<int, int>{2, -1}));
    EXPECT_EQ(g.RowHeight(2), height + 12 * forms::TwipsPerPixel);
    EXPECT_EQ(resized.size(), 2u);
    // Not allowed: the press selects, nothing resizes.
    g.SetAllowUserResizing(forms::flexResizeNone);
    w = g.CellWidget(0, 1, &r);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(r.x() + r.width(), r.center().y()));
    MouseMove(w, QPoint(r.x() + r.width() + 20, r.center().y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(r.x() + r.width() + 20, r.center().y()));
    EXPECT_EQ(resized.size(), 2u);
    EXPECT_EQ(g.ColWidth(1), 1500 + 30 * forms::TwipsPerPixel);
}

TEST_F(GridTest, FrozenColumnsAndRowsStayInViewInTheirColour)
{
    forms::FlexGrid g;
    g.SetRows(60);
    g.SetCols(20);
    for (int c = 0; c < 20; ++c) g.SetColWidth(c, 1500);
    g.SetFrozenCols(4);
    g.SetFrozenRows(1);
    g.SetBackColorFrozen(0x00FFC0);
    g.SetHighLight(forms::flexHighlightNever);
    g.SetColHidden(0, true);
    const QColor frozen(0xC0, 0xFF, 0x00);
    Show(g, 600, 300);
    g.ShowCell(59, 19);
    QApplication::processEvents();
    ASSERT_GT(g.horizontalScrollBar()->value(), 0);
    ASSERT_GT(g.verticalScrollBar()->value(), 0);
    // A row scrolled into view: its frozen cells are beside it, in the
    // frozen colour; its other cells are not.
    const int shown = g.rowAt(g.viewport()->height() - 5);
    ASSERT_GT(shown, 10);
    QRect r;
    EXPECT_NE(g.CellWidget(shown, 3, &r), g.viewport());
    EXPECT_EQ(Drawn(g, shown, 3), frozen);
    EXPECT_EQ(Drawn(g, shown, 1), frozen);
    EXPECT_NE(Drawn(g, shown, 19), frozen);
    // The header and the frozen row stay at the top.
    QWidget* w = g.CellWidget(1, 19, &r);
    EXPECT_NE(w, g.viewport());
    EXPECT_EQ(w->mapTo(&g, r.topLeft()).y(), g.viewport()->geometry().y() + g.rowHeight(0));
    EXPECT_EQ(Drawn(g, 1, 19), frozen);
    // Clicking a frozen cell makes it current without scrolling back.
    const int scrolled = g.horizontalScrollBar()->value();
    w = g.CellWidget(shown, 2, &r);
    QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.Row(), shown);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.horizontalScrollBar()->value(), scrolled);
}

TEST_F(GridTest, AutoSizeMakesWrappedTextsRowsTaller)
{
    forms::FlexGrid g;
    g.SetRows(3);
    g.SetCols(2);
    g.SetColWidth(1, 1000);
    const QString text = QStringLiteral("Γραμμή τροφοδοσίας κουζίνας με καλώδιο 3x2,5 σε σωλήνα");
    g.SetTextMatrix(1, 1, text);
    g.SetTextMatrix(2, 1, QStringLiteral("Ναι"));
    const int plain = g.RowHeight(2);
    g.AutoSize(1, 1);
    EXPECT_EQ(g.RowHeight(1), plain);              // no wrap: one line
    g.SetWordWrap(true);
    g.AutoSize(1, 1);
    EXPECT_GT(g.RowHeight(1), 2 * plain);
    EXPECT_EQ(g.RowHeight(2), plain);
    g.SetRowHeight(2, 600);
    EXPECT_EQ(g.RowHeight(2), 600);
}

TEST_F(GridTest, RowsAreAddedRemovedAndAppendedWithTheirLooks)
{
    forms::FlexGrid g;
    g.SetCols(3);
    g.SetRows(1);
    g.AddItem(QStringLiteral("a\tα\t1"));
    g.AddItem(QStringLiteral("c\tγ"));
    g.AddItem(QStringLiteral("b\tβ\t2"), 2);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("β"));
    EXPECT_EQ(g.TextMatrix(3, 2), QString());
    g.SetCellBackColor(3, 0, 0xFF);
    g.RemoveItem(2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("c"));
    EXPECT_EQ(g.CellBackColor(2, 0), 0xFF);     // its looks went with it
    EXPECT_THROW(g.RemoveItem(3), rt::Error);
    EXPECT_THROW(g.AddItem(QString(), 5), rt::Error);
    g.SetRows(0);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.Row(), -1);
}

} // namespace
