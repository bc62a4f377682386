// Defects of the forms kit found on trial, each pressed through the real
// widgets: lists that raised Click before selecting, composed text that
// skipped the box styles, fonts that stopped at frames, grid headers that
// lost their alignment, window captions and the password character.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;

// Sends mouse, key, input-method and window events to the forms kit's widgets and checks what
// handlers, fonts, alignments and window flags then report. Small helpers carry the repeated work:
// this one shows a widget and waits until its window is active, another presses a list and returns
// the events it saw, a third delivers composed text. Both list tests go through the same presses
// and compare with one expected sequence, so the plain and the data-bound list must behave alike.
// The fixture opens a forms script before each test and ends it afterwards.
void ShowActiveDefect(QWidget* w)
{
    w->show();
    w->activateWindow();
    // A window may become active only some time after it is asked to, so events are handled until
    // it does, for at most two seconds.
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w->window() && t.elapsed() < 2000) QApplication::processEvents();
    // A failed ASSERT leaves only this function: the calling test goes on, with the failure
    // recorded.
    ASSERT_EQ(QApplication::activeWindow(), w->window());
}

class FormsDefectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        forms::Script::Begin();
    }
    // The title test has already ended the script by itself, so End must accept being called a
    // second time.
    void TearDown() override { forms::Script::End(); }
};

// What a list's handlers saw: the event and the row selected at that moment.
struct Seen {
    const char* event;
    int index;
    bool operator==(const Seen&) const = default;
};

// Presses a list with the mouse and the keys, recording what Click and
// DblClick find selected; `bound` gives the row the form would act on.
std::vector<Seen> PressList(forms::ListControl& list, const std::function<int()>& bound)
{
    std::vector<Seen> seen;
    // The row is read while the handler runs, not after the press. A list that raised Click before
    // selecting would record the row chosen earlier.
    list.Click = [&] { seen.push_back({"Click", bound()}); };
    list.DblClick = [&] { seen.push_back({"DblClick", bound()}); };
    // The list needs a size that shows all the rows pressed below, or the computed centres would
    // fall outside the viewport.
    list.resize(200, 200);
    ShowActiveDefect(&list);
    list.setFocus();
    // visualItemRect gives viewport coordinates, which is why the mouse events go to the viewport
    // and the keys to the list itself. The item must exist, so the list needs at least three rows
    // here.
    auto centre = [&](int row) { return list.visualItemRect(list.item(row)).center(); };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(2));
    // A marker between the groups of presses, so that an event too many or too few in one group
    // cannot be made up for by the next.
    seen.push_back({"-", -1});
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre(1));
    seen.push_back({"-", -1});
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Up);
    // The handlers refer to locals of this function and the list outlives it, so they must be
    // removed before returning.
    list.Click = nullptr;
    list.DblClick = nullptr;
    return seen;
}

// Three groups: a click on row 2; a click and a double click on row 1, which together give one
// Click and one DblClick; then from row 1 the keys Down, Down, Up, which pass rows 2, 3 and 2. The
// keys go one row past row 2, so a list needs four rows.
const std::vector<Seen> ExpectedPresses = {
    {"Click", 2}, {"-", -1},
    {"Click", 1}, {"DblClick", 1}, {"-", -1},
    {"Click", 2}, {"Click", 3}, {"Click", 2}};

TEST_F(FormsDefectTest, ListBoxSelectsTheRowBeforeClickOnMouseAndKeys)
{
    forms::ListBox list;
    for (const char* name : {"Αλφα", "Βήτα", "Γάμμα", "Δέλτα"}) list.AddItem(QString::fromUtf8(name));
    EXPECT_EQ(PressList(list, [&] { return list.ListIndex(); }), ExpectedPresses);
    // The program's own selection raises Click after selecting too.
    int atClick = -2;
    // The variable starts at -2, which is neither a row nor the -1 of no choice, so a Click that
    // never came would show.
    list.Click = [&] { atClick = list.ListIndex(); };
    list.SetListIndex(3);
    EXPECT_EQ(atClick, 3);
}

TEST_F(FormsDefectTest, DBListSelectsTheRowAndItsBookmarkBeforeClick)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.mdb"));
    {
        // The inner block closes the database and drops its handle before the data control opens
        // the same file.
        auto db = dao::CreateDatabase(path);
        // The counter key numbers the names as they are inserted, so ordering by aa keeps them in
        // the order written here and row 0 is the first name.
        db->Execute(QStringLiteral("create table pelates (aa counter primary key, onoma text)"));
        for (const char* name : {"Αλφα", "Βήτα", "Γάμμα", "Δέλτα"})
            db->Execute(QStringLiteral("insert into pelates (onoma) values (?)"), 0, {QString::fromUtf8(name)});
        db->Close();
    }
    forms::DataControl data;
    forms::DBList list;
    // The list is tied to the data control and told its field while there are still no records;
    // the Refresh below is what brings the rows in.
    list.SetRowSource(&data);
    list.SetListField(QStringLiteral("onoma"));
    data.SetDatabaseName(path);
    data.SetRecordSource(QStringLiteral("select * from pelates order by aa"));
    data.Refresh();
    // An ASSERT, because the presses ask for items by row and would have no item to point at in a
    // shorter list.
    ASSERT_EQ(list.ListCount(), 4);
    // The row the form moves the data control to is the one selected.
    auto bound = [&]() -> int {
        // A row counts only when the selected bookmark, that row's own bookmark and ListIndex all
        // agree. If one lags behind the others during Click, the result is -1 and the sequence no
        // longer matches.
        const QByteArray mark = list.SelectedItem();
        for (int i = 0; i < list.ListCount(); ++i)
            if (!mark.isEmpty() && list.Bookmark(i) == mark && list.ListIndex() == i) return i;
        return -1;
    };
    EXPECT_EQ(PressList(list, bound), ExpectedPresses);
    // Closes the data control while the temporary folder still exists; the folder is removed when
    // dir goes out of scope.
    data.Close();
}

// Sends text as an input method commits it (a dead key and a vowel, or a
// whole composed word).
void Compose(QWidget* w, const QString& preedit, const QString& commit)
{
    // Preedit text is only shown while composing and the commit replaces it. With an empty preedit
    // the text arrives in a single commit, as a whole word does.
    if (!preedit.isEmpty()) {
        QInputMethodEvent pre(preedit, {});
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack.
        QCoreApplication::sendEvent(w, &pre);
    }
    QInputMethodEvent done;
    done.setCommitString(commit);
    QCoreApplication::sendEvent(w, &done);
}

TEST_F(FormsDefectTest, ComposedTextPassesTheSameChecksAsTypedText)
{
    struct Case { bool digits; bool upper; int maxLength; QString preedit; QString commit; QString expected; };
    const Case cases[] = {
        {false, true, 3, QString(), QStringLiteral("άάάάά"), QStringLiteral("ΆΆΆ")},
        {true, false, 0, QString(), QStringLiteral("1ά2"), QStringLiteral("12")},
        {false, true, 0, QStringLiteral("΄"), QStringLiteral("έ"), QStringLiteral("Έ")},
        {false, false, 2, QStringLiteral("΄"), QStringLiteral("όό"), QStringLiteral("όό")},
    };
    // Each case uses a fresh box. In the first, five letters meet a limit of 3 and come out as
    // three capitals; in the second, the letter between two digits is dropped. The last commits
    // two letters into a box limited to 2 after a preedit, so the pending accent must not use up a
    // place.
    for (const Case& c : cases) {
        forms::TextBox box;
        if (c.digits) box.SetNumericOnly();
        if (c.upper) box.SetUpperCase();
        // A limit of 0 means no limit: the cases that pass 0 keep their text.
        box.SetMaxLength(c.maxLength);
        Compose(&box, c.preedit, c.commit);
        EXPECT_EQ(box.Text(), c.expected) << c.commit.toStdString();
    }
    // KeyPress sees every composed character, as its code-page 1253 code
    // (ά 220, ό 252, έ 221, α 225), and may refuse or replace it.
    forms::TextBox box;
    std::vector<int> keys;
    box.KeyPress = [&](int& k) {
        // Recorded before any change, so keys holds the codes as they arrived. The two lines below
        // then act on the text: 220 comes out as α, and 252, set to 0, is left out.
        keys.push_back(k);
        if (k == 220) k = 225;
        if (k == 252) k = 0;
    };
    Compose(&box, QString(), QStringLiteral("άόέ"));
    EXPECT_EQ(box.Text(), QStringLiteral("αέ"));
    EXPECT_EQ(keys, (std::vector<int>{220, 252, 221}));
}

TEST_F(FormsDefectTest, ComposedTextGoesThroughTheFormsKeyPreview)
{
    struct PreviewForm : forms::Form {
        PreviewForm()
        {
            static const forms::ControlDef table[] = {
                {.kind = forms::Kind::TextBox, .name = "Text1", .index = 0, .rect = {0, 0, 1500, 300}}};
            // With keyPreview on, the form's own Form_KeyPress sees the characters meant for the
            // text box.
            Build({.caption = "P", .keyPreview = true}, table);
            Bind(Text1, "Text1");
        }
        forms::ControlArray<forms::TextBox> Text1;
        void Form_KeyPress(int& KeyAscii) override
        {
            // Setting the code to 0 drops the character before the box gets it, so of the three
            // composed letters the middle one is lost.
            if (KeyAscii == 222) KeyAscii = 0;   // ή in code page 1253
        }
    } f;
    Compose(f.Text1[0], QString(), QStringLiteral("άήί"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("άί"));
}

class FontForm : public forms::Form {
public:
    // Only the form and Frame1(1) set a font here, and that frame sets just a size. The other
    // controls have to take theirs from what contains them: 12 points from the form, and 8 for the
    // list inside the small frame. A container that belongs to an array is named with its index,
    // as in Frame1(0).
    FontForm()
    {
        static const forms::ControlDef table[] = {
            // Children listed before their containers: the base builds containers first.
            {.kind = forms::Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(0)", .rect = {120, 300, 1500, 420}},
            {.kind = forms::Kind::Label, .name = "Label1", .index = 0, .container = "SSPanel1", .rect = {120, 120, 1500, 360}, .caption = "Ονομα"},
            {.kind = forms::Kind::TextBox, .name = "Text1", .index = 1, .container = "SSPanel1", .rect = {120, 600, 1500, 420}, .passwordChar = u'*'},
            {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1", .rect = {120, 1100, 1500, 420}, .caption = "Είσοδος "},
            {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {120, 120, 3000, 1500}, .caption = "Χρήστες"},
            {.kind = forms::Kind::Panel, .name = "SSPanel1", .rect = {3240, 120, 3000, 2000}},
            {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {120, 2200, 3000, 1200}, .caption = "Μικρά", .font = {.size = 8}},
            {.kind = forms::Kind::ListBox, .name = "List1", .container = "Frame1(1)", .rect = {120, 300, 2000, 600}},
        };
        Build({.caption = "Χρήστες προγράμματος", .font = {.name = "Arial", .size = 12}, .backColor = 0xAFE6FA}, table);
    }
};

TEST_F(FormsDefectTest, FormAndFrameFontsReachTheControlsInside)
{
    FontForm f;
    ShowActiveDefect(&f);
    struct Case { const char* name; int index; double points; };
    // Index -1 stands for a control whose table row has no index.
    const Case cases[] = {{"Text1", 0, 12}, {"Label1", 0, 12}, {"Text1", 1, 12}, {"Command1", 0, 12},
                          {"Frame1", 0, 12}, {"SSPanel1", -1, 12}, {"List1", -1, 8}};
    for (const Case& c : cases) {
        auto* w = qobject_cast<QWidget*>(f.Control(QString::fromLatin1(c.name), c.index));
        ASSERT_NE(w, nullptr) << c.name;
        // QFontInfo tells which font is really used, while QFont only repeats what was asked for.
        // That is why a form set in Arial is expected to report Liberation Sans.
        const QFontInfo info(w->font());
        EXPECT_NEAR(info.pointSizeF(), c.points, 0.3) << c.name << c.index;   // whole pixels
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans")) << c.name << c.index;
    }
}

TEST_F(FormsDefectTest, DesignFacesAreDrawnInFacesOfTheirMetrics)
{
    struct Faces : forms::Form {
        Faces()
        {
            static const forms::ControlDef table[] = {
                {.kind = forms::Kind::Label, .name = "Label1", .index = 0, .rect = {0, 0, 1500, 300}, .caption = "Α"},
                {.kind = forms::Kind::Label, .name = "Label1", .index = 1, .rect = {0, 400, 1500, 300}, .caption = "Β",
                 .font = {.name = "Arial", .size = 10}},
                {.kind = forms::Kind::Label, .name = "Label1", .index = 2, .rect = {0, 800, 1500, 300}, .caption = "Γ",
                 .font = {.name = "Courier New", .size = 9.75}},
                {.kind = forms::Kind::Label, .name = "Label1", .index = 3, .rect = {0, 1200, 1500, 300}, .caption = "Δ",
                 .font = {.name = "Times New Roman", .size = 12}},
                {.kind = forms::Kind::Label, .name = "Label1", .index = 4, .rect = {0, 1600, 1500, 300}, .caption = "Ε",
                 .font = {.name = "MS Sans Serif", .size = 8.25}}};
            Build({.caption = "F"}, table);   // no font: the design font
        }
    } f;
    struct Case { int index; const char* family; double points; };
    // Label 0 has no font of its own and neither has its form, so it must come out like label 4,
    // which asks for MS Sans Serif at 8.25.
    const Case cases[] = {{0, "Liberation Sans", 8.25}, {1, "Liberation Sans", 10}, {2, "Liberation Mono", 9.75},
                          {3, "Liberation Serif", 12}, {4, "Liberation Sans", 8.25}};
    for (const Case& c : cases) {
        auto* w = qobject_cast<QWidget*>(f.Control(QStringLiteral("Label1"), c.index));
        ASSERT_NE(w, nullptr);
        const QFontInfo info(w->font());
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.index;
        EXPECT_NEAR(info.pointSizeF(), c.points, 0.4) << c.index;   // whole pixels
    }
    // A font made by name at run time finds the stand-in too.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"), 8)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(forms::MetricFace(QStringLiteral("courier new")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(forms::MetricFace(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
    // The Greek names of the faces, which Greek documents' font tables carry,
    // are the same faces.
    const std::pair<const char*, const char*> greek[] = {{"Arial Greek", "Liberation Sans"},
                                                         {"Times New Roman Greek", "Liberation Serif"},
                                                         {"Courier New Greek", "Liberation Mono"}};
    // Each name is tried both ways: through Qt's own font matching, as a document would use it,
    // and through MetricFace.
    for (const auto& [face, standIn] : greek) {
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(face), 10)).family(), QString::fromLatin1(standIn)) << face;
        EXPECT_EQ(forms::MetricFace(QString::fromLatin1(face)), QString::fromLatin1(standIn)) << face;
    }
}

TEST_F(FormsDefectTest, GridHeaderAlignmentSurvivesRowsColsAndClear)
{
    forms::FlexGrid g;
    g.SetRows(1);
    g.SetCols(4);
    // Bars separate the columns, so the two leading ones leave columns 0 and 1 empty. The sign
    // before a title aligns it: ^ centres column 2 and > sets column 3 to the right.
    g.SetFormatString(QStringLiteral("||^Τίτλος έργου|>Επιμ/ση"));
    // Column 2 now has two alignments, centred in the header and left in the rows below, and
    // neither may overwrite the other.
    g.SetColAlignment(2, forms::flexAlignLeftCenter);
    auto header = [&](int col) {
        // The role holds horizontal and vertical flags together; the mask keeps only the
        // horizontal part for comparing.
        return g.model()->index(0, col).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    };
    // The steps act on one grid in turn, so each check also covers what the earlier steps left
    // behind. The first does nothing, to check the starting state, and SetCols(4) sets the count
    // it already has.
    const std::vector<std::function<void()>> steps = {
        [] {}, [&] { g.SetRows(6); }, [&] { g.SetCols(4); }, [&] { g.SetCols(5); }, [&] { g.SetRows(1); },
        [&] { g.Clear(); }, [&] { g.SetFixedRows(1); }};
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        EXPECT_EQ(header(2), int(Qt::AlignHCenter)) << "step " << i;
        EXPECT_EQ(header(3), int(Qt::AlignRight)) << "step " << i;
    }
    // The steps leave the grid with a single row, so rows are added to have one below the header.
    // It shows that the column's left alignment lasted through them too.
    g.SetRows(3);
    EXPECT_EQ(g.model()->index(1, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignLeft));
}

TEST_F(FormsDefectTest, PasswordBoxShowsTheFormsCharacter)
{
    forms::TextBox box;
    box.SetPasswordChar(u'*');
    box.SetText(QStringLiteral("κωδ1"));
    // Only the display is masked, one sign for each character; Text still returns what was set.
    EXPECT_EQ(box.displayText(), QStringLiteral("****"));
    EXPECT_EQ(box.Text(), QStringLiteral("κωδ1"));
    // A null character turns masking off, and the text already in the box shows again.
    box.SetPasswordChar(QChar());
    EXPECT_EQ(box.displayText(), QStringLiteral("κωδ1"));
}

TEST_F(FormsDefectTest, PromptsWithoutATitleShowTheProgramsTitle)
{
    // The script opened by the fixture is ended first, so that MsgBox puts up a real dialog for
    // the timer to find.
    forms::Script::End();
    forms::SetProgramTitle(QStringLiteral("Tavlora"));
    QString title;
    // MsgBox does not return until its dialog is closed, so the check is queued beforehand and
    // runs inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        title = w->windowTitle();
        // Closing the dialog is what lets MsgBox return; without it the test would hang.
        static_cast<QDialog*>(w)->done(0);
    });
    forms::MsgBox(QStringLiteral("Τέλος"));
    EXPECT_EQ(title, QStringLiteral("Tavlora"));
    // The title is set for the whole program, so it is emptied again for the tests that follow.
    forms::SetProgramTitle(QString());
}

TEST_F(FormsDefectTest, BorderAndControlBoxDecideResizingAndButtons)
{
    // The first four fields are what the form asks for and the last four what its window must
    // show.
    struct Case { forms::BorderStyle border; bool controlBox, minButton, maxButton; bool fixed, close, min, max; };
    const Case cases[] = {
        {forms::BorderStyle::FixedDialog, false, false, false, true, false, false, false},
        {forms::BorderStyle::FixedSingle, true, true, false, true, true, true, false},
        {forms::BorderStyle::Sizable, false, true, true, false, false, false, false},   // no box: no buttons
        {forms::BorderStyle::Sizable, true, true, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        // The form is built from the definition alone, with an empty control table, since only the
        // window itself is under test.
        struct F : forms::Form {
            explicit F(const forms::FormDef& def) { Build(def, {}); }
        } f({.caption = "Login", .width = 6000, .height = 3000, .borderStyle = c.border,
             .controlBox = c.controlBox, .minButton = c.minButton, .maxButton = c.maxButton});
        f.show();
        const Qt::WindowFlags flags = f.windowFlags();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Login"));
        // A window that cannot be resized is recognised by equal minimum and maximum sizes.
        EXPECT_EQ(f.minimumSize() == f.maximumSize(), c.fixed) << int(c.border);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close) << int(c.border);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.min) << int(c.border);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.max) << int(c.border);
        // The size reads back as it was given, whatever the border and buttons.
        EXPECT_EQ(f.Width(), 6000);
        EXPECT_EQ(f.Height(), 3000);
    }
}

} // namespace
