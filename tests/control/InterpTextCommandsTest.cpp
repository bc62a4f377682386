// The text commands: Change_Text, Calc_Text, From_Text and Change_Font, the
// change itself done by the redraw they queue.
#include "InterpAidsControl.h"

#include "control/api/cKeloNav.h"
#include "control/common/cDirect.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Runs the text commands by number and checks the state they leave. Most tests put text, font and
// record addresses straight into an AidsControl, run one command, and compare the recorded tool
// calls, the message numbers shown, the beeps and the flags. There an accepted change is only set
// up: its flags are raised and 31 is queued. The last two tests work on a drawn item instead and
// read the text back by handle, so they also cover the rewriting of the record.
constexpr auto TextCmdGroup = &KeloActionInterpreter::TextCommands;

// One text selected: its text as the walk gives it, one record address.
void SelectOneText(AidsControl& f, const std::string& text, int16_t font = 3)
{
    // The fields must agree: one address is three characters, so a three-character SelectStr goes
    // with SelRecs 1, and LastSelectStr repeats it.
    f.sxd.SelText = text;
    f.sxd.LastFont = font;
    f.sxd.SelectStr = std::string(3, '\x01');
    f.a.LastSelectStr = f.sxd.SelectStr;
    f.a.SelRecs = 1;
}

// A text item of the control's own interpreter.
int32_t TextCmdItem(InterpControl& c, const std::string& text)
{
    std::string t = text;
    float x = 1, y = 1, z = 0, scale = 1, angle = 0;
    int16_t font = 1;
    cKelo::Pen pen;
    // Gives the handle of the new item; the callers check it against 0 before they go on.
    return c.k.Add_Text(t, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false, 161, pen);
}

} // namespace

// Three commands times three selections, nine runs in all: a text with two records, one record
// with an empty text, and a text with no record. Each run must end in message 20 with no tool
// called.
TEST(InterpTextCommands, ChangeTextWithoutExactlyOneTextIsUnableAndDropsTheText)
{
    const struct {
        const char* text;
        size_t records;
    } cases[] = {{"Hello", 2}, {"", 1}, {"Hello", 0}};
    for (int16_t action : {91, 76, 122}) {
        for (const auto& k : cases) {
            AidsControl f;
            f.sxd.SelText = k.text;
            // Three characters a record: 2 records give a string of 6, 0 records an empty one.
            f.sxd.SelectStr = std::string(3 * k.records, '\x01');
            f.a.LastSelectStr = f.sxd.SelectStr;
            f.StepWith({action});
            EXPECT_EQ(f.Shown(), (std::vector<int16_t>{20})) << action << " " << k.records;
            EXPECT_TRUE(f.sxd.SelText.empty()) << action;
            EXPECT_EQ(f.sxd.ChangeText[0], 0);
            EXPECT_TRUE(f.tools.calls.empty()) << action;
        }
    }
}

TEST(InterpTextCommands, CalcTextUsesTheCalculatingModeAndQueuesTheRewrite)
{
    AidsControl f;
    SelectOneText(f, "2+3");
    // Plays the part of the text tool: it writes its answer into the file it is given and returns
    // 1 for accepted.
    f.tools.helpAnswer = [](const std::string& file) {
        std::ofstream(file, std::ios::binary) << "5\r\n";
        return int16_t(1);
    };
    f.c.Nav(); // the window is cleared before the rewrite
    // Emptied so that the comparison below sees only what this command queues.
    f.a.energbuf.clear();
    f.Run(TextCmdGroup, 76);
    // The order matters: the text is first written out for the tool, then the tool runs. The 2 is
    // the calculating mode; Change_Text below passes 0.
    EXPECT_EQ(f.tools.calls, (std::vector<std::string>{"NearGiveMeTextAsciiFile 76 2+3", "ExecHelp 2"}));
    EXPECT_EQ(f.sxd.SelText, "5\r"); // a text is lines each ended by CR
    EXPECT_EQ(f.a.TextChangeOn, 1);
    EXPECT_EQ(f.sxd.ChangeText[0], 1);
    EXPECT_EQ(f.sxd.drawchange, 2);
    EXPECT_EQ(f.a.energbuf, Queue({31}));

    // Change_Text hands the text to the edit mode.
    AidsControl g;
    SelectOneText(g, "Old");
    g.tools.helpAnswer = [](const std::string& file) {
        std::ofstream(file, std::ios::binary) << "New\r\n";
        return int16_t(1);
    };
    g.Run(TextCmdGroup, 91);
    EXPECT_EQ(g.tools.calls.back(), "ExecHelp 0");
    EXPECT_EQ(g.sxd.SelText, "New\r");
}

TEST(InterpTextCommands, ACancelledOrEmptyTextOrATextFileChangesNothing)
{
    // The text tool gives nothing back: no change, a redraw at once.
    AidsControl f;
    // No helpAnswer is set here, so the tool hands back no new text.
    SelectOneText(f, "Old");
    f.a.energbuf.clear();
    f.steps.redrawDrawchange.clear();
    f.Run(TextCmdGroup, 91);
    EXPECT_EQ(f.sxd.ChangeText[0], 0);
    EXPECT_EQ(f.a.TextChangeOn, 0);
    EXPECT_TRUE(f.a.energbuf.empty());
    // One redraw runs within the command with drawchange 1, whereas an accepted change sets 2 and
    // leaves the redraw to the queue.
    EXPECT_EQ(f.steps.redrawDrawchange, std::vector<int16_t>{1});
    EXPECT_EQ(f.a.delcmnd, 1);

    // A text that names a text file was dealt with by the outside tools.
    AidsControl g;
    SelectOneText(g, "@F:notes.txt");
    g.tools.textFile = "notes.txt";
    g.Run(TextCmdGroup, 76);
    // The list ends after the first call: once a text file is named, ExecHelp is not reached.
    EXPECT_EQ(g.tools.calls, std::vector<std::string>{"NearGiveMeTextAsciiFile 76 @F:notes.txt"});
    EXPECT_TRUE(g.sxd.SelText.empty());
    EXPECT_EQ(g.sxd.ChangeText[0], 0);
}

// The selected text has font 3. Typing 3 again changes nothing and stays silent, 256 and -1 beep
// and keep 3, and 7 is taken and queues the redraw.
TEST(InterpTextCommands, ChangeFontTakesOnlyANewNumberInRange)
{
    const struct {
        const char* typed;
        bool changed;
        int beeps;
    } cases[] = {{"3", false, 0}, {"256", false, 1}, {"-1", false, 1}, {"7", true, 0}};
    for (const auto& k : cases) {
        AidsControl f;
        SelectOneText(f, "Hello", 3);
        f.a.energbuf.clear();
        f.box.Ok({k.typed});
        f.Run(TextCmdGroup, 119);
        EXPECT_EQ(f.sxd.fChangeFont, k.changed ? 1 : 0) << k.typed;
        EXPECT_EQ(f.a.FontChangeOn, k.changed ? 1 : 0) << k.typed;
        EXPECT_EQ(f.sxd.LastFont, k.changed ? 7 : 3) << k.typed;
        EXPECT_EQ(f.a.energbuf, k.changed ? Queue({31}) : std::string()) << k.typed;
        EXPECT_EQ(f.beeps, k.beeps) << k.typed;
        // The command ends the same way whether the number was taken or refused.
        EXPECT_EQ(f.a.delcmnd, 1) << k.typed;
    }
    // No text selected and no text from the host: not taken.
    AidsControl f;
    SelectOneText(f, "");
    f.StepWith({119});
    EXPECT_EQ(f.Shown(), (std::vector<int16_t>{20}));
}

TEST(InterpTextCommands, FromTextConvertsAndWaitsForThePoint)
{
    AidsControl f;
    const std::string made = f.c.data.path().toStdString() + "/conv.dxf";
    std::ofstream(made) << "0\nEOF\n";
    // Both passes share one control, so the flags and the beep count are reset each time;
    // otherwise lineon 2 and DwgInOn 1 from the first pass would still be there in the second.
    for (bool exists : {true, false}) {
        SelectOneText(f, "Hello");
        f.tools.calls.clear();
        f.tools.convertedFile = exists ? made : made + ".missing";
        f.sxd.lineon = 0;
        f.a.DwgInOn = 0;
        f.beeps = 0;
        f.Run(TextCmdGroup, 122);
        EXPECT_EQ(f.tools.calls, std::vector<std::string>{"ConvertText Hello 0"});
        EXPECT_EQ(f.sxd.lineon, exists ? 2 : 0);
        EXPECT_EQ(f.a.DwgInOn, exists ? 1 : 0);
        EXPECT_EQ(f.beeps, exists ? 0 : 1);
        EXPECT_TRUE(f.sxd.SelText.empty());
        // The converted file's name is stored even if the file does not exist; only lineon and
        // DwgInOn tell whether an insert is waiting.
        EXPECT_EQ(f.a.dxffl, f.tools.convertedFile);
    }
}

TEST(InterpTextCommands, TheHostsDirectTextReplacesTheTextOfTheItem)
{
    InterpControl c;
    const int32_t text = TextCmdItem(c, "Old");
    ASSERT_NE(text, 0);
    int32_t charSet = -1;
    // Go on with the handle returned, not the one passed in: the font change below takes this
    // result, and the final reads take the result of the font change.
    const int32_t made = c.k.ChangeText(text, "New", false, false, false, false, charSet);
    ASSERT_NE(made, 0);
    EXPECT_EQ(c.k.GetText(made).substr(0, 3), "New");
    // The direct call must leave no change pending that a later redraw would carry out again.
    EXPECT_EQ(c.In().Store().ChangeText[0], 0);

    const int32_t font = c.k.ChangeFontNumber(made, 5);
    ASSERT_NE(font, 0);
    EXPECT_EQ(c.k.GetTextFontNumber(font), 5);
    EXPECT_EQ(c.k.GetText(font).substr(0, 3), "New");
}

TEST(InterpTextCommands, TheCalculatedTextReplacesTheItemAtTheNextRedraw)
{
    InterpControl c;
    AidsTools tools{*c.In().Parts().ModLb1};
    tools.helpAnswer = [](const std::string& file) {
        std::ofstream(file, std::ios::binary) << "5\r\n";
        return int16_t(1);
    };
    const int32_t text = TextCmdItem(c, "2+3");
    ASSERT_NE(text, 0);
    // 0 is no item's handle, so this list selects just the one text.
    cKelo::LongArr handles{0, text};
    ASSERT_TRUE(c.k.SelectItems(handles));
    cModSxd& sxd = c.Store();
    sxd.SelText = "2+3"; // as a pick of the text gives it
    // Command returns after the queued redraw has run, so the checks below see the finished
    // change.
    c.Nav().Command(76);
    EXPECT_EQ(tools.calls.back(), "ExecHelp 2");
    // The redraw that ends the step has rewritten the record.
    EXPECT_EQ(sxd.ChangeText[0], 0);
    EXPECT_TRUE(sxd.SelText.empty());
    // The rewritten text is found under the last handle, while the old handle reads as empty, so a
    // handle kept from before the change is of no more use.
    EXPECT_EQ(c.k.GetText(c.k.LastHandle()).substr(0, 1), "5");
    EXPECT_TRUE(c.k.GetText(text).empty());
}
