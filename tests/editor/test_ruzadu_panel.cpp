// The side panel's settings as the user changes them: grid and snap, the
// zoom spin, slider and presets, the line kinds, the pixel widths, the
// line ends, the text and pen spins, the symbol keys; on the recording object.
#include "editor/EditorSettings.h"
#include "editor/PanelRules.h"
#include "editor/SX_AllaghKeimenoy.h"
#include "editor/SX_Grammatoseira.h"
#include "editor/SX_Pen.h"
#include "editor/sx_palette.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/editor/RuzaduFixture.h"

#include <QApplication>
#include <QTest>

namespace ruzadutest {
namespace {

namespace ES = ruzadu::EditorSettings;

// Each test changes a control of the panel, or calls its handler, then looks in up to three
// places: the calls the recording object logged as text in rec, the settings written to the job
// and program files, and the shared state. Comparing whole logs rather than single entries is what
// shows that a change sent nothing more than it should, so rec.Clear() stands just before the step
// being measured.
class RuzaduPanelTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Start() { return StartCleared("2"); }
    QString Job(const ES::JobKey& key) const { return ES::ReadJob(ruzadu::State().JobIniFile, key); }
    QString Program(const char* key) const
    {
        return ES::ReadProgram(QStringLiteral("Sxediastiko"), QString::fromLatin1(key), QStringLiteral("-"));
    }
    // The match is by prefix, so "Command 31" would also count a "Command 310". Give enough of the
    // call to tell it from its neighbours.
    size_t Count(const std::string& prefix) const { return rec.Starting(prefix).size(); }
};

TEST_F(RuzaduPanelTest, GridStepSnapStepsMirroredAndTheGridBoxes)
{
    auto& w = Start();
    w.slider1[0]->SetValue(37);
    // The slider counts tenths: 37 becomes a step of 3,7. Both properties, 18 and 19, must take
    // the same value, while the label writes it with two decimals as 3,70.
    EXPECT_TRUE(rec.Called("SetKeloProperty 18 3,7"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 19 3,7"));
    EXPECT_EQ(w.Label1[0]->Caption(), QStringLiteral("3,70"));
    // The grid step's value label is red.
    EXPECT_EQ(w.Label1[0]->palette().color(QPalette::WindowText), QColor(Qt::red));

    rec.Clear();
    w.Spin1[3]->SetValue(50);
    // One spin sets both directions: 50 sends 2 to property 15 and to property 16, and Spin1[6]
    // follows to 50. Comparing the whole list, and one Command 31, shows that the mirrored spin
    // does not send the values a second time.
    EXPECT_EQ(rec.Starting("SetKeloProperty 15"), std::vector<std::string>{"SetKeloProperty 15 2"});
    EXPECT_EQ(rec.Starting("SetKeloProperty 16"), std::vector<std::string>{"SetKeloProperty 16 2"});
    EXPECT_EQ(w.Spin1[6]->Value(), 50);
    EXPECT_EQ(Count("Command 31"), 1u);

    rec.Clear();
    // Unticked first, so that the tick after it is a real change whatever state the box started
    // in. Reading calls.back() also pins the order: property 14 is sent last, after the snap step.
    w.Option1[1]->SetValue(0);
    w.Option1[1]->SetValue(1);
    EXPECT_EQ(rec.calls.back(), "SetKeloProperty 14 True");
    EXPECT_TRUE(rec.Called("SnapToStepSet 5 5"));
    w.Option1[0]->SetValue(0);
    EXPECT_EQ(rec.calls.back(), "SetKeloProperty 17 False");
    EXPECT_EQ(w.LastOptionIndex, 0);
}

TEST_F(RuzaduPanelTest, ZoomPresetsSetTheirWindowTheSpinAndTheJobFileOnly)
{
    struct Case {
        int index;
        const char* call;
        int spin;
    };
    // The spin takes the third number of the call, not the fourth: "0 0 25 26" shows 25, and "0 0
    // 280 100" shows 280.
    const Case cases[] = {{5, "SetBoundsZoom 0 0 25 26", 25},
                          {10, "SetBoundsZoom 0 0 50 51", 50},
                          {20, "SetBoundsZoom 0 0 100 100", 100},
                          {30, "SetBoundsZoom 0 0 280 100", 280}};
    auto& w = Start();
    // A marker value. A preset may change the zoom of the job file only, so 33 must still be in
    // the program's settings after each click.
    ProgramIni("Sxediastiko", "xMaxRuzaduy", "33");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        rec.Clear();
        w.zoom1_Click(c.index);
        EXPECT_EQ(rec.Starting("SetBoundsZoom"), std::vector<std::string>{c.call});
        EXPECT_FALSE(rec.Called("GetBoundsZoom 0 0 0 0"));
        // A preset sends its window alone. The same zoom reached through the spin does send
        // Command 31 once, as the next test counts, so the two paths must not be merged without
        // care.
        EXPECT_EQ(Count("Command 31"), 0u);
        EXPECT_EQ(w.Spin1[0]->Value(), c.spin);
        EXPECT_EQ(w.Slider2->Value(), c.spin);
        EXPECT_EQ(Job(ES::TrexonZoom), QString::number(c.spin));
        EXPECT_EQ(Program("xMaxRuzaduy"), QStringLiteral("33"));
        // The busy state must have ended when the click returns; if it stayed on, later changes by
        // the user would be passed over as the program's own.
        EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
    }
    EXPECT_EQ(w.Entry("zoom1", 5)->Caption(), QStringLiteral("25X25"));
    // The letter between the numbers differs: a Latin X in the 25 entry and a Greek Chi here. They
    // look alike, but the comparison fails if one is typed for the other.
    EXPECT_EQ(w.Entry("zoom1", 10)->Caption(), QString::fromUtf8("50Χ50"));
}

TEST_F(RuzaduPanelTest, TheZoomSpinKeepsTheLowerLeftCornerAndTheSliderSetsItOnce)
{
    auto& w = Start();
    rec.zoom[0] = 120;
    rec.zoom[1] = 0;
    rec.zoom[2] = 150;
    rec.zoom[3] = 30;
    {
        // While a WindowBusy lives, a change of the spin counts as the program's own and sends
        // nothing. The single SetBoundsZoom expected further down, for 50, proves that this 40
        // left no call behind.
        ruzadu::WindowBusy busy;
        w.Spin1[0]->SetValue(40);
    }
    w.Spin1[0]->SetValue(50);
    // The first two numbers, 120 and 0, are those the control reported for its window; only the
    // size comes from the spin, 50 both ways. Unlike a preset, the spin also writes the program's
    // setting.
    EXPECT_EQ(rec.Starting("SetBoundsZoom"), std::vector<std::string>{"SetBoundsZoom 120 0 50 50"});
    EXPECT_EQ(Program("xMaxRuzaduy"), QStringLiteral("50"));
    EXPECT_EQ(Job(ES::TrexonZoom), QStringLiteral("50"));
    EXPECT_EQ(w.Slider2->Value(), 50);
    rec.Clear();
    w.Slider2->SetValue(70);
    EXPECT_EQ(w.Spin1[0]->Value(), 70);
    // Slider and spin set each other. Moving the slider to 70 moves the spin, whose change must
    // not come back through the slider as a second zoom.
    EXPECT_EQ(Count("SetBoundsZoom"), 1u);
    EXPECT_EQ(Count("Command 31"), 1u);
}

TEST_F(RuzaduPanelTest, ALineKindTakesItsPenWhenChosenAndRenamesItself)
{
    auto& w = Start();
    w.Spin2[3]->SetValue(2);
    // Line kind 3 belongs to the box Option1[6]: the boxes of the line kinds start at index 3, so
    // the box index is the kind plus 3. Its width is in Spin2[3] and its colour index in
    // Panel2Tag[3].
    w.Panel2Tag[3] = QStringLiteral("4");
    rec.Clear();
    w.Option1[6]->SetValue(1);
    // The whole log in order: the width, 2, in property 7 and the colour index, 4, in property 5
    // go first, and Command 5 comes last, when the pen is already set.
    const std::vector<std::string> chosen = {"SetKeloProperty 7 2", "SetKeloProperty 5 4", "Command 31", "Command 5"};
    EXPECT_EQ(rec.calls, chosen);
    EXPECT_EQ(ruzadu::State().ClickAction, 6);
    // Boxes 3 to 11 act as one group: choosing 6 must leave the other eight unticked.
    for (int i = 3; i <= 11; ++i) EXPECT_EQ(w.Option1[i]->Value(), i == 6 ? 1 : 0) << i;

    // Later changes are stored at once, and reach the pen only when chosen again.
    rec.Clear();
    w.Spin2[3]->SetValue(3);
    EXPECT_EQ(Job(ES::LineKindWidth(3)), QStringLiteral("3"));
    EXPECT_TRUE(rec.calls.empty());

    // "Ορατό" clicked: the focus first re-applies the line kind.
    w.Option1_GotFocus(0);
    w.Option1[0]->SetValue(0);
    // IndexOf gives a negative number for a call that is not in the log, so this is asserted
    // before the order is compared. The width sent is now 3, the one stored above without reaching
    // the pen.
    const long again = rec.IndexOf("Command 5");
    ASSERT_GE(again, 0);
    EXPECT_TRUE(rec.Called("SetKeloProperty 7 3"));
    EXPECT_LT(again, rec.IndexOf("SetKeloProperty 17 False"));

    // The order of the rows matters: the first gives the name, the next two, empty and blank, must
    // leave it as it is. The handler is set before Option1_Rename because the dialog is modal and
    // the call returns only when it has closed.
    for (const char* typed : {"Φως", "", "  "}) {
        forms::Script::OnModal([typed](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(QString::fromUtf8(typed));
            box->Command1[1]->click();
        });
        w.Option1_Rename(6);
        EXPECT_EQ(w.Option1[6]->Caption(), QString::fromUtf8("Φως"));
        // The name is kept under the index of the box, 6, whereas the width of the same line kind
        // is kept under 3.
        EXPECT_EQ(Job(ES::LineKindName(6)), QString::fromUtf8("Φως"));
    }
}

TEST_F(RuzaduPanelTest, AltOneChoosesTheLastLineKindAgain)
{
    auto& w = Start();
    w.show();
    // Key presses and focusWidget() depend on an active window, so the window is shown and made
    // active before any test of the focus.
    QApplication::setActiveWindow(&w);
    w.Spin2[3]->SetValue(2);
    w.Panel2Tag[3] = QStringLiteral("4");
    w.Option1[6]->SetValue(1);
    // Unticking the box does not forget it: LastOptionIndex stays 6, and that is the index the key
    // goes back to.
    w.Option1[6]->SetValue(0);
    ASSERT_EQ(w.LastOptionIndex, 6);
    // From another tab too: the key brings the line kinds forward.
    w.Tab1[1]->SetTab(3);
    w.List1->setFocus();

    // Alt+1 takes the focus to the first line kind, which chooses the last one again.
    rec.Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    // The focus lands on box 3, yet it is box 6 that gets ticked and sends its pen. Entering the
    // first line kind this way must use the remembered index, not its own.
    EXPECT_EQ(QApplication::focusWidget(), w.Option1[3]);
    const std::vector<std::string> chosen = {"SetKeloProperty 7 2", "SetKeloProperty 5 4", "Command 31", "Command 5"};
    EXPECT_EQ(rec.calls, chosen);
    EXPECT_EQ(ruzadu::State().ClickAction, 6);
    EXPECT_EQ(w.Option1[6]->Value(), 1);
    // The ampersand makes 1 the label's access key; a caption without it would leave Alt+1 with
    // nothing to act on.
    EXPECT_EQ(w.Label3->Caption(), QStringLiteral("&1"));
}

TEST_F(RuzaduPanelTest, TheTextEntrySelectsItsWholeTextOnEntering)
{
    auto& w = Start();
    w.show();
    QApplication::setActiveWindow(&w);
    w.Tab1[1]->SetTab(0);
    w.Text1[0]->SetText(QString::fromUtf8("Πρίζα"));
    // The mouse as the reason is the case that counts: Qt's line edit selects its text by itself
    // when entered with Tab or a shortcut, but not when clicked into. A hidden entry cannot take
    // the focus, hence the tab chosen first.
    w.Text1[0]->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.Text1[0]);
    EXPECT_EQ(w.Text1[0]->selectedText(), QString::fromUtf8("Πρίζα"));
}

TEST_F(RuzaduPanelTest, TheSpinsShowWholeNumbers)
{
    auto& w = Start();
    std::vector<forms::SpinEdit*> spins;
    // Spin 0 is left out because it is the zoom, the one spin of this array that shows two
    // decimals.
    for (auto& [i, spin] : w.Spin1)
        if (i != 0) spins.push_back(spin);
    for (auto& [i, spin] : w.Spin2) spins.push_back(spin);
    ruzadu::SX_Pen pen;
    ruzadu::SX_Grammatoseira font;
    ruzadu::SX_AllaghKeimenoy text;
    spins.push_back(pen.Spin1[2]);
    spins.push_back(font.Spin1[0]);
    spins.push_back(text.Spin2[0]);
    spins.push_back(text.Spin2[1]);
    for (forms::SpinEdit* spin : spins) {
        // Two above the minimum gives a value that fits the spins' different ranges without
        // listing them here.
        const double v = spin->Min() + 2;
        spin->SetValue(v);
        EXPECT_EQ(spin->text(), QString::number(int(v))) << spin->objectName().toStdString();
    }
}

// The zoom keeps the fraction of a window the control fitted, written with
// the decimal comma whatever the machine's locale; typed the same way.
TEST_F(RuzaduPanelTest, TheZoomSpinWritesItsFractionWithTheDecimalComma)
{
    auto& w = Start();
    forms::SpinEdit* zoom = w.Spin1[0];
    zoom->SetValue(63.15);
    EXPECT_EQ(zoom->text(), QStringLiteral("63,15"));
    zoom->SetValue(50);
    EXPECT_EQ(zoom->text(), QStringLiteral("50,00"));
    zoom->selectAll();
    QTest::keyClicks(zoom, QStringLiteral("47,5"));
    // interpretText() takes the typed text into the value at once, without waiting for Enter or
    // for the focus to leave.
    zoom->interpretText();
    EXPECT_DOUBLE_EQ(zoom->Value(), 47.5);
}

TEST_F(RuzaduPanelTest, EnterInAPixelWidthBoxMovesOnAndTypesNothing)
{
    auto& w = Start();
    w.show();
    QApplication::setActiveWindow(&w);
    // The pixel width boxes are on tab 4, which has to be in front before one of them can take the
    // focus.
    w.Tab1[0]->SetTab(4);
    w.Text2[0]->SetText(QStringLiteral("0,05"));
    w.Text2[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.Text2[0]);
    w.Text2[0]->setCursorPosition(4);
    QTest::keyClick(w.Text2[0], Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w.Text2[0]);
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("0,05"));
}

TEST_F(RuzaduPanelTest, PixelWidthsAreCheckedAndStoredInTheGreekFormat)
{
    struct Case {
        int box;
        const char* typed;
        const char* shown;
        const char* stored;
        bool balloon;
        const char* call;                  // the control's pixel width; null: none
    };
    // Typed, shown while typing, then stored on leaving. "0.5" shows as 0,5 and is stored as 0,50.
    // Letters turn into commas, so "abc" is no number: a balloon appears and the box falls back to
    // its own default, 0,90 for box 1 and 0,05 for box 0. Only box 0, the screen's width, reaches
    // the control.
    const Case cases[] = {{0, "0.5", "0,5", "0,50", false, "SetKeloProperty 111 0,5"},
                          {1, "abc", ",,,", "0,90", true, nullptr},
                          {0, "", "", "0,05", true, "SetKeloProperty 111 0,05"},
                          {1, "1,2", "1,2", "1,20", false, nullptr}};
    auto& w = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rec.Clear();
        forms::Script::ClearLog();
        // SetText puts the text in directly, while TypeText passes it through the box's key
        // handling, which is what turns the point into a comma. The box is emptied first, as a
        // full one takes no more characters.
        w.Text2[c.box]->SetText(QString());
        w.Text2[c.box]->TypeText(QString::fromUtf8(c.typed));
        EXPECT_EQ(w.Text2[c.box]->Text(), QString::fromUtf8(c.shown));
        w.Text2_LostFocus(c.box);
        EXPECT_EQ(w.Text2[c.box]->Text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(Program(c.box == 0 ? "PaxosPixelOuonhs" : "PaxosPixelEktypoth"), QString::fromUtf8(c.stored));
        // Both keys are compared after each row, whichever box was left: file and boxes have to
        // agree for the pair.
        EXPECT_EQ(Program("PaxosPixelOuonhs"), w.Text2[0]->Text());
        EXPECT_EQ(Program("PaxosPixelEktypoth"), w.Text2[1]->Text());
        const auto balloons = Prompts(forms::Prompt::Balloon);
        EXPECT_EQ(balloons.size(), c.balloon ? 1u : 0u);
        if (c.balloon && !balloons.empty()) {
            EXPECT_EQ(balloons[0].text, QString::fromUtf8("Η τιμή που εισάγετε δεν είναι σωστή"));
        }
        EXPECT_EQ(rec.Starting("SetKeloProperty 111"),
                  c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
    // The last row of each box decides: 0,05 from the empty text in box 0, and 1,2 from box 1.
    EXPECT_FLOAT_EQ(ruzadu::State().ScreenPixelWidth, 0.05f);
    EXPECT_FLOAT_EQ(ruzadu::State().PrinterPixelWidth, 1.2f);
}

// The pixel-width boxes are full with their four characters: a click into
// one must leave its text selected, or the user could type nothing there.
TEST_F(RuzaduPanelTest, APixelWidthBoxClickedIntoTakesWhatIsTyped)
{
    auto& w = Start();
    w.show();
    QApplication::setActiveWindow(&w);
    w.Tab1[0]->SetTab(4);
    w.Text2[0]->SetText(QStringLiteral("0,05"));
    w.Text2[1]->SetText(QStringLiteral("1,00"));
    w.Text2[0]->setFocus();
    // A real click near the left edge rather than setFocus(), since the click itself would place
    // the caret and undo a selection made on entering.
    QTest::mouseClick(w.Text2[1], Qt::LeftButton, Qt::NoModifier, QPoint(4, w.Text2[1]->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), w.Text2[1]);
    EXPECT_EQ(w.Text2[1]->SelStart(), 0);
    EXPECT_EQ(w.Text2[1]->SelLength(), 4);
    QTest::keyClicks(w.Text2[1], QStringLiteral("abc"));
    EXPECT_EQ(w.Text2[1]->Text(), QStringLiteral(",,,"));
    // A second click in the box places the caret as usual.
    QTest::mouseClick(w.Text2[1], Qt::LeftButton, Qt::NoModifier, QPoint(4, w.Text2[1]->height() / 2));
    EXPECT_EQ(w.Text2[1]->SelLength(), 0);
    // Clicking the other box is what leaves this one: the unusable ",,," is replaced by 0,90 and
    // stored. Box 0 gets its text selected in turn, so the keys typed next replace 0,05.
    QTest::mouseClick(w.Text2[0], Qt::LeftButton, Qt::NoModifier, QPoint(4, w.Text2[0]->height() / 2));
    EXPECT_EQ(w.Text2[1]->Text(), QStringLiteral("0,90"));
    EXPECT_EQ(Program("PaxosPixelEktypoth"), QStringLiteral("0,90"));
    QTest::keyClicks(w.Text2[0], QStringLiteral("0.5"));
    EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("0,5"));
}

TEST_F(RuzaduPanelTest, SpinsAndBoxesWriteTheirKeysAndNothingWhileBusy)
{
    struct Case {
        const char* name;
        std::function<void(ruzadu::SX_kentrikh&, int)> change;
        int value;
        const char* key;                   // of ruzadu.ini's Sxediastiko
        const char* call;
    };
    const Case cases[] = {
        {"round ends", [](auto& w, int) { w.option4[0]->SetValue(1); w.option4[1]->SetValue(1); }, 1, "TeleiomaGrammhs",
         "SetKeloProperty 112 True"},
        {"pen width", [](auto& w, int v) { w.Spin1[2]->SetValue(v); }, 4, "PaxosGrammhs", "SetKeloProperty 7 4"},
        {"text height", [](auto& w, int v) { w.Spin2[10]->SetValue(v); }, 12, "YcosGrammatoseiras", nullptr},
        {"door width", [](auto& w, int v) { w.Spin2[11]->SetValue(v); }, 3, "PaxosGrammhsPortas", nullptr},
        {"symbol height", [](auto& w, int v) { w.Spin1[5]->SetValue(v); }, 9, "YcosSymboloy", nullptr},
    };
    auto& w = Start();
    // The busy pass comes first and uses the value plus one, so that the free pass is again a real
    // change: the pen width goes to 5 while busy and then to 4. The 77 put in the file before the
    // busy change must survive it.
    for (bool busy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (busy ? " busy" : ""));
            if (busy) ProgramIni("Sxediastiko", c.key, "77");
            rec.Clear();
            {
                // Held by a pointer so that the busy state exists in one pass only; the braces end
                // it before the results are read.
                std::unique_ptr<ruzadu::WindowBusy> hold;
                if (busy) hold = std::make_unique<ruzadu::WindowBusy>();
                c.change(w, busy ? c.value + 1 : c.value);
            }
            EXPECT_EQ(Program(c.key), busy ? QStringLiteral("77") : QString::number(c.value));
            if (c.call) {
                EXPECT_EQ(rec.Called(c.call), !busy);
            }
            if (busy) {
                EXPECT_TRUE(rec.Starting("SetKeloProperty").empty());
            }
        }
    }
}

TEST_F(RuzaduPanelTest, TheFirstSettingWrittenCreatesTheSettingsFileUnderItsOwnName)
{
    struct Case {
        const char* name;
        std::function<void(ruzadu::SX_kentrikh&)> change;
    };
    const Case cases[] = {
        {"line ends", [](auto& w) { w.option4[0]->SetValue(1); w.option4[1]->SetValue(1); }},
        {"pen width", [](auto& w) { w.Spin1[2]->SetValue(4); }},
        {"text height", [](auto& w) { w.Spin2[10]->SetValue(12); }},
        {"door width", [](auto& w) { w.Spin2[11]->SetValue(3); }},
        {"symbol height", [](auto& w) { w.Spin1[5]->SetValue(9); }},
        {"zoom", [](auto& w) { w.Spin1[0]->SetValue(120); }},
    };
    auto& w = Start();
    const QDir folder(Editor());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Name filters of QDir ignore case by default, so each spelling of the name is found and
        // removed. After the change just one file may be there, in lower case; on a file system
        // that tells case apart, a second spelling would appear in the joined list.
        for (const QString& f : folder.entryList({QStringLiteral("*.ini")}, QDir::Files))
            if (f.compare(QLatin1String("ruzadu.ini"), Qt::CaseInsensitive) == 0) QFile::remove(folder.filePath(f));
        c.change(w);
        QStringList settings;
        for (const QString& f : folder.entryList({QStringLiteral("*.ini")}, QDir::Files))
            if (f.compare(QLatin1String("ruzadu.ini"), Qt::CaseInsensitive) == 0) settings << f;
        EXPECT_EQ(settings.join(u',').toStdString(), "ruzadu.ini");
    }
}

TEST_F(RuzaduPanelTest, TheRoundEndsAndPenWidthReachTheModuleState)
{
    auto& w = Start();
    w.option4[0]->SetValue(1);
    w.option4[1]->SetValue(1);
    EXPECT_TRUE(w.RoundEnds);
    EXPECT_EQ(rec.calls.back(), "Command 31");
    w.Spin1[2]->SetValue(6);
    EXPECT_EQ(ruzadu::State().CurrentPenWidth, 6);
    w.Spin2[10]->SetValue(14);
    EXPECT_EQ(ruzadu::State().TextHeight, 14);
}

TEST_F(RuzaduPanelTest, TheTextSwatchTakesAPaletteColour)
{
    auto& w = Start();
    forms::Script::OnModal([](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::sx_palette*>(f);
        ASSERT_NE(d, nullptr);
        d->Panel1_Click(7);
    });
    w.Panel2_ChooseColour(9);
    EXPECT_EQ(ruzadu::State().TextColorIndex, 7);
    EXPECT_EQ(Program("Font_color"), QStringLiteral("7"));
    // The recording object's colour for an index is the index plus 1000: 7 gives 1007 here, and 2
    // gives 1002 for the line kind below.
    EXPECT_EQ(w.Panel2[9]->BackColor(), 1007);

    forms::Script::OnModal([](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::sx_palette*>(f);
        ASSERT_NE(d, nullptr);
        d->Panel1_Click(2);
    });
    // Swatch 9 is the text colour and goes to the program's settings; swatch 1 belongs to line
    // kind 1 and goes to the job file, both as palette index and as colour.
    w.Panel2_ChooseColour(1);
    EXPECT_EQ(w.Panel2Tag[1], QStringLiteral("2"));
    EXPECT_EQ(Job(ES::LineKindColourIndex(1)), QStringLiteral("2"));
    EXPECT_EQ(Job(ES::LineKindColour(1)), QStringLiteral("1002"));

    // Closed without a choice: nothing changes.
    forms::Script::OnModal([](QWidget* f) { f->close(); });
    w.Panel2_ChooseColour(1);
    EXPECT_EQ(w.Panel2Tag[1], QStringLiteral("2"));
}

TEST_F(RuzaduPanelTest, SymbolKeysChooseTheirTrimmedCharacterOneAtATime)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    w.SSPanel1[31]->click();
    EXPECT_EQ(s.SymbolGlyph, QStringLiteral("^"));
    w.SSPanel1[45]->click();
    EXPECT_EQ(s.SymbolGlyph, QStringLiteral("|"));
    EXPECT_EQ(s.ClickAction, 1);
    EXPECT_EQ(s.SymbolKeyIndex, 45);
    // One key at a time: the key chosen has bevel 2, and the one chosen before it, 31, must be
    // back at 0 with the rest.
    for (int i = 0; i <= 64; ++i) EXPECT_EQ(w.SSPanel1BevelOuter[size_t(i)], i == 45 ? 2 : 0) << i;
    EXPECT_TRUE(rec.Called("SetKeloProperty 101 " + EditorFile(QStringLiteral("stoxos.cur")).toStdString()));
    const std::pair<int, const char*> keys[] = {{2, "C"}, {3, "D"}, {26, "\\"}, {28, "ϊ"}, {50, "Δ"}, {64, "υ"}};
    for (const auto& [key, glyph] : keys) {
        w.SSPanel1[key]->click();
        EXPECT_EQ(s.SymbolGlyph, QString::fromUtf8(glyph)) << key;
    }
    // The tag keeps its leading blank; the glyph placed and the caption are trimmed, so " C" gives
    // "C".
    EXPECT_EQ(w.SSPanel1[2]->Tag(), QStringLiteral(" C"));
    // Each key shows the glyph it places, in the symbol font.
    for (int i = 0; i <= 64; ++i) {
        EXPECT_EQ(w.SSPanel1[i]->Caption(), w.SSPanel1[i]->Tag().trimmed()) << i;
        EXPECT_EQ(w.SSPanel1[i]->font().family(), QStringLiteral("vemar_electron")) << i;
    }
}

// How many pixels of a key's picture have the chosen keys' colour.
int ChosenColourPixels(QWidget* key)
{
    const QImage image = key->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == QColor(255, 224, 192)) ++n;
    return n;
}

// The key chosen shows the chosen keys' colour over most of its face, the
// others none of it: a symbol key, then a side key.
TEST_F(RuzaduPanelTest, TheChosenKeyShowsTheChosenColour)
{
    auto& w = Start();
    w.show();
    // The lambdas run later, in the loop. The second row shows the same key chosen again without a
    // click, which must leave its picture coloured and its neighbour plain.
    const struct {
        forms::CommandButton* chosen;
        forms::CommandButton* other;
        std::function<void()> choose;
    } rows[] = {
        {w.SSPanel1[7], w.SSPanel1[8], [&w] { w.SSPanel1[7]->click(); }},
        {w.SSPanel1[7], w.SSPanel1[8],
         [&w] { ruzadu::SX_kentrikh::ShowKeyChosen(w.SSPanel1[7], w.SSPanel1BevelOuter[7], true); }},
        {w.SSPanel2[1], w.SSPanel2[2],
         [&w] { ruzadu::SX_kentrikh::ShowKeyChosen(w.SSPanel2[1], w.SSPanel2BevelOuter[1], true); }},
    };
    for (const auto& row : rows) {
        row.choose();
        const QSize face = row.chosen->size();
        // Half the face is enough, because the caption and the edges are drawn in other colours
        // and only exact matches are counted.
        EXPECT_GT(ChosenColourPixels(row.chosen), face.width() * face.height() / 2);
        EXPECT_EQ(ChosenColourPixels(row.other), 0);
    }
    // Shown not chosen again: the colour goes.
    ruzadu::SX_kentrikh::ShowKeyChosen(w.SSPanel1[7], w.SSPanel1BevelOuter[7], false);
    EXPECT_EQ(ChosenColourPixels(w.SSPanel1[7]), 0);
}

// Arming the line cut ticks again the box of the line kind pending, which
// it has just unticked; an action of another kind leaves every other box
// of the panel as the user set it (the door's direction, black text, the
// grid and snap boxes).
TEST_F(RuzaduPanelTest, TheLineCutTicksAgainOnlyTheLineKindPending)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    struct Case {
        int16_t pending;
        std::vector<int> ticked, unticked;
    };
    // Boxes 3 to 11 are the line kinds, so of these rows only 5 gets its box ticked again. Box 14
    // is ticked in its row for another reason: arming the line cut switches it on, as the next
    // test shows.
    const Case cases[] = {
        {5, {5, 15, 16}, {3, 4, 6, 17}},
        {0, {15, 16}, {0}},
        {1, {15, 16}, {1}},
        {12, {15, 16}, {12}},
        {14, {14, 15, 16}, {}},
        {17, {15, 16}, {17, 18, 19}},
        {-1, {15, 16}, {0, 1, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        {
            // The starting state is set while busy, so that no box acts on it. Box 15 must be off
            // here, or ticking it below would be no change.
            ruzadu::WindowBusy busy;
            for (int i : {0, 1, 12, 15}) w.Option1[i]->SetValue(0);
            w.Option1[16]->SetValue(1);
        }
        s.ClickAction = c.pending;
        w.Option1[15]->SetValue(1);
        EXPECT_EQ(s.ClickAction, 15);
        for (int i : c.ticked) EXPECT_EQ(w.Option1[i]->Value(), 1) << i;
        for (int i : c.unticked) EXPECT_EQ(w.Option1[i]->Value(), 0) << i;
    }
}

TEST_F(RuzaduPanelTest, TheDisplayBoxesAndTheMetafileEntry)
{
    auto& w = Start();
    struct Case {
        const char* name;
        std::function<void(ruzadu::SX_kentrikh&)> change;
        std::vector<std::string> calls;
    };
    // The rows share one window and build on each other: thin lines are switched on before the
    // widths are shown again, and box 14 goes off before the line cut, which sends Command 58 and
    // ticks it again.
    const Case cases[] = {
        {"thin lines", [](auto& w) { w.Option3[1]->SetValue(0); }, {"Command 140", "Refresh"}},
        {"widths shown", [](auto& w) { w.Option3[1]->SetValue(1); }, {"Command 141", "Refresh"}},
        {"pictures", [](auto& w) { w.Option5[0]->SetValue(0); }, {"SetKeloProperty 86 False"}},
        {"ortho off", [](auto& w) { w.Option1[14]->SetValue(0); }, {"Command 59"}},
        {"line cut", [](auto& w) { w.Option1[15]->SetValue(1); },
         {"Command 1", "Command 58", "SetKeloProperty 100 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.Clear();
        c.change(w);
        EXPECT_EQ(rec.calls, c.calls);
    }
    EXPECT_EQ(ruzadu::State().ClickAction, 15);
    EXPECT_EQ(w.Option1[14]->Value(), 1);

    rec.Clear();
    rec.handleCount = 3;
    rec.region[0] = 10;
    rec.region[1] = 20;
    rec.region[2] = 110.4f;
    rec.region[3] = 80;
    w.Metafora();
    const std::string file = EditorFile(QStringLiteral("test.wmf")).toStdString();
    // The items are moved so that the region's corner (10, 20) lies at the origin, and moved back
    // by the same amounts. The picture is 110,4 - 10 = 100,4 wide and 80 - 20 = 60 high; its size
    // is passed in whole numbers, 100 and 60, the extent with the fraction.
    EXPECT_EQ(rec.Starting("MoveItems"), (std::vector<std::string>{"MoveItems [4] -10 -20", "MoveItems [4] 10 20"}));
    EXPECT_EQ(rec.Starting("PrintToWMF"),
              std::vector<std::string>{"PrintToWMF " + file + " 100 60 False 0 0 100,4 60 1"});
    EXPECT_LT(rec.IndexOf("MoveItems [4] -10 -20"), rec.IndexOf("PrintToWMF " + file + " 100 60 False 0 0 100,4 60 1"));

    w.Spin2[9]->clear();
    // Leaving one spin also settles another: the handler is called for spin 3, and the emptied
    // spin 9 must then have the value 0.
    w.Spin2_LostFocus(3);
    EXPECT_EQ(w.Spin2[9]->Value(), 0);
}

TEST(RuzaduPanelRules, KeysStampsAndAlignment)
{
    namespace PR = ruzadu::PanelRules;
    for (int c : {int('0'), int('9'), 8, 44, 128}) EXPECT_EQ(PR::PixelWidthKey(c), c);
    // 44 is the comma. Anything that is not a digit or one of the codes let through becomes a
    // comma, so a point or a letter never stays in the box.
    for (int c : {int('.'), int('a'), int(' '), int('-')}) EXPECT_EQ(PR::PixelWidthKey(c), 44);
    // Each choice is one bit, 1 shifted left by the choice: 3 gives 8. A choice of -1 gives 0.
    const std::pair<int, int32_t> align[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}};
    for (const auto& [choice, value] : align) EXPECT_EQ(PR::AlignValue(choice), value);
    struct Stamp {
        const char* tag;
        const char* stamp;                 // null: refused
    };
    // A stamp is the digits before the underscore, eight of them. Seven are filled up with a
    // leading zero, nine are refused, and so is a name with no digits or no underscore.
    const Stamp stamps[] = {{"01091530_lamp.blk", "01091530"}, {"1091530_lamp.blk", "01091530"},
                            {"lamp.blk", nullptr},            {"_lamp.blk", nullptr},
                            {"123456789_lamp.blk", nullptr}};
    for (const Stamp& st : stamps) {
        QString out;
        EXPECT_EQ(PR::StampOfKeyFile(QString::fromLatin1(st.tag), out), st.stamp != nullptr) << st.tag;
        if (st.stamp) {
            EXPECT_EQ(out, QString::fromLatin1(st.stamp));
        }
    }
    QString out;
    // As a number the stamp loses its leading zero, so 1091530 has to be filled up to eight digits
    // again.
    EXPECT_TRUE(PR::StampOfItemData(1091530, out));
    EXPECT_EQ(out, QStringLiteral("01091530"));
    EXPECT_FALSE(PR::StampOfItemData(123456789, out));
    EXPECT_FALSE(PR::StampOfItemData(-1, out));
    EXPECT_TRUE(PR::SymbolNameRefused(QStringLiteral("a/b")));
    EXPECT_TRUE(PR::SymbolNameRefused(QStringLiteral("a\\b")));
    // The list shows a symbol's name up to its first dot.
    EXPECT_TRUE(PR::SymbolNameRefused(QStringLiteral("v1.2")));
    EXPECT_FALSE(PR::SymbolNameRefused(QString::fromUtf8("Φωτιστικό")));
}

} // namespace
} // namespace ruzadutest
