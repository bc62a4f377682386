// The name, text and question dialogs over a scripted input box, the Set
// dialog's properties, and the text sources, on a started control (its
// message file in English).
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/commands/cModLb1CommandCalls.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cDirect.h"
#include "control/interp/LibGen_interp.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"
#include "platform/forms/Forms.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps CR LF as it stands in the file, which the tests compare byte for byte. A
// missing file reads as an empty string.
std::string NameDialogsRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held before.
void NameDialogsWrite(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The outside text tool: edits ~text.tmp and answers as told.
struct TextTool : cModLb1CommandCalls {
    using cModLb1CommandCalls::cModLb1CommandCalls;
    // Handed back through eidos. With 1 TextDialogBox takes the edited file, with 0 it returns an
    // empty text.
    int16_t answer = 1;
    std::string edited = "line 1\r\nline 2\r\n";
    std::vector<std::string> seen;   // ~text.tmp as the tool found it
    std::vector<int16_t> tools;
    void ExecHelp(int16_t Tools, int16_t& eidos, const std::string& text, const std::string&) override
    {
        tools.push_back(Tools);
        // The file has to be read before the next line overwrites it with the edited text.
        seen.push_back(NameDialogsRead(text));
        NameDialogsWrite(text, edited);
        eidos = answer;
    }
};

// A fresh control for each test, with the box and the text tool put in its place for outside
// input. The references and the tool are taken from c, so c must stay the first member: it is
// built before them and destroyed after them.
struct NameDialogs : ::testing::Test {
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    TextTool tool{c.In().Parts()};
    cModLb1Calls* previousTool = nullptr;
    int beeps = 0;
    void SetUp() override
    {
        // This handler is shared by the program and captures the fixture, so TearDown has to
        // remove it before the fixture goes.
        LibGen::SetBeepHandler([this] { ++beeps; });
        // The earlier receiver is kept so that TearDown can put it back; the control outlives tool
        // and must not be left with a pointer to it.
        previousTool = c.In().Parts().ModLb1->Calls();
        c.In().Parts().ModLb1->Calls(&tool);
    }
    void TearDown() override
    {
        c.In().Parts().ModLb1->Calls(previousTool);
        LibGen::SetBeepHandler(nullptr);
    }
    std::string Work(const char* name) { return c.Dim().sWorkDir() + name; }
};

TEST_F(NameDialogs, FileNames)
{
    int16_t ans = 0;
    std::string h = "kept";
    box.Ok({"plan2   "});
    kelo.GetFileDialogBox(0, ans, 1, h);
    // The argument before the name picks the prompt: 1 asks for "File", 0 for another file name.
    // The field is shown as 10 blanks and closed by "_".
    EXPECT_EQ(box.calls.back().items[1], "File : " + std::string(10, ' ') + "_");
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(h, "plan2");
    // No answer is queued for this call, so ans falls back to 0 and the name stays as it was.
    kelo.GetFileDialogBox(0, ans, 0, h);
    EXPECT_EQ(box.calls.back().items[1], "An other file name : " + std::string(10, ' ') + "_");
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(h, "plan2");
}

TEST_F(NameDialogs, SaveAsAsksThroughTheBox)
{
    const std::string target = c.data.path().toStdString() + "/other";
    box.Ok({target});
    int16_t ans = 0;
    std::string nowfile = c.drawing;
    c.In().Store1().SaveAsFile(0, ans, nowfile);
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(ans, 1);
    std::string saved;
    // GiveMeFile turns the typed name into the path of the drawing on disk, so the check does not
    // repeat how that path is made.
    c.In().Store1().GiveMeFile(target, saved);
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
}

TEST_F(NameDialogs, Labels)
{
    int16_t ans = 0;
    std::string h = "abc";
    kelo.StringDialogBox(0, ans, "Label", h);
    // The field is 40 letters wide: "abc" and 37 blanks.
    EXPECT_EQ(box.calls.back().items[1], "Label: abc" + std::string(37, ' ') + "_");
    EXPECT_EQ(ans, 0);
    // Without an answer the text still changes, as it comes back filled up to the 40 letters of
    // the field. A caller that needs the short form has to trim it.
    EXPECT_EQ(h, "abc" + std::string(37, ' '));
    // A text with "[" beeps and is dropped. ans is 1 all the same, so only the unchanged text
    // tells that it was refused.
    box.Ok({"a[b"});
    kelo.StringDialogBox(0, ans, "Label", h);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(h, "abc" + std::string(37, ' '));
    box.Ok({"new label  "});
    kelo.StringDialogBox(0, ans, "Label", h);
    EXPECT_EQ(h, "new label");
    h = std::string(45, 'x');
    // Again no answer: a text longer than the field is cut to 40 letters even so.
    kelo.StringDialogBox(0, ans, "Label", h);
    EXPECT_EQ(h, std::string(40, 'x'));
}

TEST_F(NameDialogs, BlockNames)
{
    // ans and name have to be read together. A name of nine letters gives 0 and no name; "~" or
    // ":" gives 1 and still no name; "A*" gives 0 but hands the name back. All of these beep once.
    const struct {
        const char* typed;
        const char* name;
        int16_t ans;
        int beeps;
    } cases[] = {
        {"ABCDEFGHI", "", 0, 1}, {"A~B", "", 1, 1}, {"A:B", "", 1, 1}, {"DOOR1", "DOOR1", 1, 0}, {"A*", "A*", 0, 1},
        // The limit counts letters: eight Greek ones are a name, nine are not.
        {"ΦΩΤΙΣΜΟΣ", "ΦΩΤΙΣΜΟΣ", 1, 0}, {"ΠΡΙΖΑ12", "ΠΡΙΖΑ12", 1, 0}, {"ΦΩΤΙΣΜΟΙΣ", "", 0, 1},
    };
    for (const auto& k : cases) {
        beeps = 0;
        // 9 and "old" are results that no case expects, so a variable left untouched fails the
        // check.
        int16_t ans = 9;
        std::string name = "old";
        box.Ok({k.typed});
        kelo.BlockDialogBox(0, ans, name);
        EXPECT_EQ(name, k.name) << k.typed;
        EXPECT_EQ(ans, k.ans) << k.typed;
        EXPECT_EQ(beeps, k.beeps) << k.typed;
    }
    EXPECT_EQ(box.calls.back().items[1], "BLOCKNAME: " + std::string(8, ' ') + "_");

    // A name handed over through the API is used once, without a box.
    const int32_t line = c.Nav().Add_Line(0, 0, 0, 10, 10, 0, 1, 1, 0, 0, {});
    ASSERT_GT(line, 0);
    KeloActionParam param;
    // Ten letters, two more than a block name may have. A typed name of that length is refused,
    // but one from the API is cut to "ABCDEFGH".
    param.texts = {"ABCDEFGHIJ"};
    bool fNew = false;
    cKeloNav::Handles_t made;
    rt::Variant vOut;
    int32_t err = 0;
    // Counted before the action, so the checks below see just the boxes opened after this point.
    const size_t calls = box.calls.size();
    c.Nav().DoKeloAction(cKeloNav::Handles_t{line}, param, 40, fNew, made, vOut, err);
    EXPECT_EQ(err, 0);
    // The Block command took it without a box and waits for its point.
    EXPECT_EQ(box.calls.size(), calls);
    EXPECT_EQ(c.State().blockname, "ABCDEFGH");
    EXPECT_EQ(c.Store().BlockOn, 1);
    int16_t ans = 0;
    std::string name;
    // The name from the API is used up, so this call opens a box again.
    kelo.BlockDialogBox(0, ans, name);
    EXPECT_EQ(box.calls.size(), calls + 1);

    // A pending Greek name is cut after its eighth letter, never inside one.
    kelo.SetBlockName("ΠΡΙΖΑ12ΑΒ");
    // Nine letters are pending: five Greek ones, "12" and two more Greek ones. Eight of them
    // remain; eight bytes would have been just the first four letters.
    kelo.BlockDialogBox(0, ans, name);
    EXPECT_EQ(name, "ΠΡΙΖΑ12Α");
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(box.calls.size(), calls + 1);
}

TEST_F(NameDialogs, AnEmptyBlockMessageHasItsOwnPrompt)
{
    // A message file whose message 49 is empty, in an options folder of its own.
    const std::string options = c.Dim().sDirOpt();
    // The folder is searched without regard to letter case, since the file's name on disk may be
    // written in either.
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(options))
        if (QString::fromStdString(e.path().filename().string()).compare(QStringLiteral("msg2.opt"),
                                                                         Qt::CaseInsensitive) == 0)
            found = e.path().string();
    ASSERT_FALSE(found.empty());
    std::string bytes = NameDialogsRead(found);
    const size_t at = bytes.find("\"BLOCKNAME: \"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of BLOCKNAME with its colon, its blank and both quotes. A pair of quotes
    // takes its place, so the entry is empty but still there.
    bytes.replace(at, 13, "\"\"");
    const std::string own = c.data.path().toStdString() + "/opt/";
    std::filesystem::create_directories(own);
    NameDialogsWrite(own + "msg2.opt", bytes);
    c.Dim().sDirOpt(own);
    PrgRest::ReloadMessages(c.In().Parts().klIndex);
    int16_t ans = 0;
    std::string name;
    kelo.BlockDialogBox(0, ans, name);
    // The folder is set back before the messages are read again; the other way round the empty
    // message would stay loaded.
    c.Dim().sDirOpt(options);
    PrgRest::ReloadMessages(c.In().Parts().klIndex);
    EXPECT_EQ(box.calls.back().items[1], "Block name:" + std::string(8, ' ') + "_");
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"Block name:  "}));
}

TEST_F(NameDialogs, ImportAndExportNames)
{
    // energty picks the prompts. 68 and 214 ask for a file and its layers, the others for a file
    // name alone.
    const struct {
        int16_t energty;
        std::vector<std::string> labels;
    } cases[] = {
        {68, {"DXF File:  ", "Layers:  "}},
        {214, {"DWG File:  ", "Layers:  "}},
        {215, {"DWG File:  "}},
        {127, {"PCX File:  "}},
        {102, {"DXF File:  "}},
    };
    for (const auto& k : cases) {
        int16_t ans = 0;
        std::string file = "f", lay = "l";
        // Both answers are queued in each round; a dialog with one field takes the first and
        // leaves lay at "l".
        box.Ok({"plan.dxf  ", "0,WALLS  "});
        kelo.DxfDialogBox(0, ans, file, k.energty, lay);
        EXPECT_EQ(box.Labels(), k.labels) << k.energty;
        // The line is the prompt up to its colon, the colon and a blank, 50 blanks for the field
        // and "_". For "DXF File: " that is 8 + 2 + 50 + 1 = 61 characters.
        EXPECT_EQ(box.calls.back().items[1].size(), box.calls.back().items[1].find(':') + 2 + 50 + 1) << k.energty;
        EXPECT_EQ(ans, 1) << k.energty;
        EXPECT_EQ(file, "plan.dxf") << k.energty;
        EXPECT_EQ(lay, k.labels.size() == 2 ? "0,WALLS" : "l") << k.energty;
    }
    int16_t ans = 0;
    std::string file, lay;
    // A file name with "*" refuses the whole dialog, so the layer typed beside it is not handed
    // over either.
    box.Ok({"A*", "0"});
    kelo.DxfDialogBox(0, ans, file, 68, lay);
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(lay, "");
}

TEST_F(NameDialogs, ExistingFilesWithTheirExtension)
{
    const std::string folder = c.data.path().toStdString() + "/";
    NameDialogsWrite(folder + "PLAN.DXF", "0\n");
    // A name without an extension gets ext. "PLAN.TXT" has one and is looked up as it is; "plan."
    // gets another dot and is not found. A name that was not found comes back in capitals, as
    // "other" does, except with an empty ext, where "plan" is left alone.
    const struct {
        std::string name, ext;
        // Compared from the end of the folder on. A text no longer than the folder, such as the
        // empty one, is compared whole.
        std::string out;
        int16_t ok;
    } cases[] = {
        // A file found in another letter case comes back under its name on
        // the disk, the one a later open finds.
        {folder + "plan", "DXF", folder + "PLAN.DXF", 1},
        {folder + "plan  ", "DXF", folder + "PLAN.DXF", 1},
        {folder + "plan.dxf", "DXF", folder + "PLAN.DXF", 1},      // exists as it is, any case
        {folder + "PLAN.TXT", "DXF", folder + "PLAN.TXT", 0},
        {folder + "plan.", "DXF", folder + "PLAN.", 0},           // plan..DXF is missing
        {folder + "other", "DXF", folder + "OTHER", 0},
        {"", "DXF", "", 0},
        {folder + "plan", "", folder + "plan", 0},
    };
    for (const auto& k : cases) {
        std::string name = k.name;
        int16_t ok = 9;
        cModKelo::CheckExistFileAddExt(name, k.ext, ok);
        EXPECT_EQ(ok, k.ok) << k.name;
        // Only the part after the folder changes case.
        EXPECT_EQ(name.substr(folder.size() < name.size() ? folder.size() : 0),
                  k.out.substr(folder.size() < k.out.size() ? folder.size() : 0))
            << k.name;
    }
    // A "." in a folder of the path is no extension; the folders keep their case.
    const std::string dotted = folder + "dir.x/";
    // Had the last "." of the whole path counted, ".x/plan" would pass for an extension and DXF
    // would not be added.
    std::filesystem::create_directories(dotted);
    NameDialogsWrite(dotted + "Plan.dxf", "0\n");
    for (const char* typed : {"plan", "other"}) {
        std::string name = dotted + typed;
        int16_t ok = 9;
        cModKelo::CheckExistFileAddExt(name, "DXF", ok);
        EXPECT_EQ(ok, std::string(typed) == "plan" ? 1 : 0) << typed;
        EXPECT_EQ(name, dotted + (std::string(typed) == "plan" ? "Plan.dxf" : "OTHER")) << typed;
    }
}

TEST_F(NameDialogs, TextsFromThePromptTheToolAndTheApi)
{
    // A direct text answers the dialog without a box. It is erased again below so that it cannot
    // answer the calls that follow.
    c.In().Parts().Direct->Set_DirectChange(rt::Variant(QStringLiteral("abc")));
    int16_t ans = 0;
    std::string text;
    kelo.TextDialogBox(0, 0, ans, text);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(ans, 1);
    EXPECT_TRUE(box.calls.empty());
    c.In().Parts().Direct->Erase_DirectChange();

    // Edit mode: the text goes to the tool and comes back edited.
    for (int16_t answer : {1, 0}) {
        tool.answer = answer;
        text = "old\rtext";
        // -1 on entry is what selects edit mode. The later call that finds a text but another
        // value in ans asks through the box.
        ans = -1;
        kelo.TextDialogBox(3, 0, ans, text);
        // The inner CR is passed on as it is; just the end of the text gets a CR LF.
        EXPECT_EQ(tool.seen.back(), "old\rtext\r\n");
        EXPECT_EQ(tool.tools.back(), 3);
        // 2 means that the tool was used, not that the edit was accepted: it comes back for both
        // answers, and only the text tells them apart.
        EXPECT_EQ(ans, 2);
        EXPECT_EQ(text, answer == 1 ? "line 1\rline 2\r" : "");
        EXPECT_FALSE(std::filesystem::exists(Work("~text.tmp")));
        EXPECT_TRUE(box.calls.empty());
    }

    tool.answer = 1;
    // Typing "@t:" starts the tool from the prompt, and the result is the same as in edit mode.
    box.Ok({"@t:"});
    ans = 0;
    kelo.TextDialogBox(0, 0, ans, text);
    EXPECT_EQ(box.calls.back().items[1], "Text: " + std::string(58, ' ') + "_");
    EXPECT_EQ(box.calls.back().lTextWidth, 200);
    EXPECT_EQ(ans, 2);
    EXPECT_EQ(text, "line 1\rline 2\r");

    // A file left lying about must neither be taken for the typed text nor survive the call.
    NameDialogsWrite(Work("~text.tmp"), "lying\r\n");
    box.Ok({"abc  "});
    kelo.TextDialogBox(0, 0, ans, text);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(std::filesystem::exists(Work("~text.tmp")));
    // Twice in the loop and once for "@t:"; the typed "abc" did not start the tool.
    EXPECT_EQ(tool.tools.size(), 3u);
}

// The text of a record goes to the tool in the control's code page whether
// the record holds it in that page (an older drawing) or in UTF-8 (a
// host's): a tool that hands it back unchanged gives the same letters.
TEST_F(NameDialogs, TheToolGetsARecordsTextInTheCodePage)
{
    // A tool that hands the file back as it found it.
    struct Unchanged : TextTool {
        using TextTool::TextTool;
        void ExecHelp(int16_t Tools, int16_t& eidos, const std::string& text, const std::string& x) override
        {
            // Read before the base class runs, since that writes edited back into the same file.
            edited = NameDialogsRead(text);
            TextTool::ExecHelp(Tools, eidos, text, x);
        }
    } unchanged{c.In().Parts()};
    c.In().Parts().ModLb1->Calls(&unchanged);
    // The first two records hold the same words, with é as one byte and as two. The tool sees the
    // same bytes for both, and both come back in UTF-8, so a record in the code page changes its
    // encoding on the way.
    const struct {
        std::string record, file, back;
    } cases[] = {
        {"Caf\xE9 \xC0 la", "Caf\xE9 \xC0 la\r\n", "Café À la\r"},
        {"Café À la", "Caf\xE9 \xC0 la\r\n", "Café À la\r"},
        {"plain", "plain\r\n", "plain\r"},
    };
    for (const auto& k : cases) {
        std::string text = k.record;
        int16_t ans = -1;
        kelo.TextDialogBox(0, 0, ans, text);
        EXPECT_EQ(unchanged.seen.back(), k.file) << k.record;
        EXPECT_EQ(ans, 2) << k.record;
        EXPECT_EQ(text, k.back) << k.record;
    }
    // unchanged ends with this test, so the control must not go on pointing at it.
    c.In().Parts().ModLb1->Calls(&tool);
}

// Three letters typed, in any script, end the tool's check and take a
// lying ~text.tmp with them; a text of another length leaves it.
TEST_F(NameDialogs, AThreeLetterTextIsCountedInLetters)
{
    // "ΑΒΓ" has three letters in six bytes, "αb" two letters in three bytes. A count of bytes
    // would get both of them wrong.
    const struct {
        std::string typed;
        bool deleted;
    } cases[] = {{"ΑΒΓ", true}, {"αb", false}, {"Καλό", false}, {"xyz", true}};
    for (const auto& k : cases) {
        // Written anew in each round, because some cases delete it.
        NameDialogsWrite(Work("~text.tmp"), "lying\r\n");
        box.Ok({k.typed});
        int16_t ans = 0;
        std::string text;
        kelo.TextDialogBox(0, 0, ans, text);
        EXPECT_EQ(ans, 1) << k.typed;
        EXPECT_EQ(text, k.typed);
        EXPECT_EQ(!std::filesystem::exists(Work("~text.tmp")), k.deleted) << k.typed;
    }
    EXPECT_TRUE(tool.tools.empty());
}

TEST_F(NameDialogs, SaveQuestions)
{
    std::vector<std::string> asked;
    bool yes = true;
    // The handler refers to locals of this test, so it has to be removed before they go; the last
    // line does that.
    LibGen::SetAskYesNoHandler([&](const std::string& m, const std::string& t) {
        asked.push_back(m + "|" + t);
        return yes;
    });
    // 1 to 3 choose the question, the first and third with the file's name in it. Other values ask
    // nothing and answer 0.
    const struct {
        int16_t dknd;
        const char* question;
    } cases[] = {
        {1, "SAVE PLAN drawing (y/n)?"},
        {2, "OVERWRITE old drawing (y/n)?"},
        {3, "OVERWRITE PLAN (y/n)?"},
        {4, nullptr},
        {0, nullptr},
    };
    for (const auto& k : cases) {
        asked.clear();
        c.State().OldComH.clear();
        int16_t ok = 9;
        kelo.SaveDialog(k.dknd, "PLAN", ok);
        if (!k.question) {
            EXPECT_TRUE(asked.empty()) << k.dknd;
            EXPECT_EQ(ok, 0) << k.dknd;
            continue;
        }
        // The question is shown with ";" added, while the message kept in OldComH goes without it.
        EXPECT_EQ(asked, (std::vector<std::string>{std::string(k.question) + ";|Ερώτηση"})) << k.dknd;
        // Trailing blanks are cut before comparing. On a line of blanks alone find_last_not_of
        // gives npos, and npos + 1 is 0, so nothing remains.
        EXPECT_EQ(c.State().OldComH.substr(0, c.State().OldComH.find_last_not_of(' ') + 1),
                  std::string("Message:") + k.question);
        EXPECT_EQ(ok, 1) << k.dknd;
    }
    yes = false;
    // Starts at 9 so that the 0 for No has to come from SaveDialog.
    int16_t ok = 9;
    kelo.SaveDialog(1, "PLAN", ok);
    EXPECT_EQ(ok, 0);

    // SaveFileDialog saves only on Yes.
    const std::string name = c.data.path().toStdString() + "/saved";
    std::string file;
    // The path is asked for before the save, so that its absence after No and its presence after
    // Yes are checked on the same file.
    c.In().Store1().GiveMeFile(name, file);
    kelo.SaveFileDialog(name);
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
    yes = true;
    kelo.SaveFileDialog(name);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    LibGen::SetAskYesNoHandler(nullptr);
}

TEST_F(NameDialogs, TheInstalledQuestionIsAMessageBox)
{
    // The control's own handler, as the first interpreter installed it.
    SetInterpreterQuestions();
    forms::Script::Begin();
    for (int answer : {forms::vbYes, forms::vbNo}) {
        // One answer is queued for each round. The prompt is then read from the end of the log,
        // which holds the earlier round as well.
        forms::Script::Answer(answer);
        int16_t ok = 9;
        kelo.SaveDialog(2, "PLAN", ok);
        EXPECT_EQ(ok, answer == forms::vbYes ? 1 : 0);
        ASSERT_FALSE(forms::Script::Log().empty());
        const forms::Prompt& p = forms::Script::Log().back();
        EXPECT_EQ(p.text, QStringLiteral("OVERWRITE old drawing (y/n)?;"));
        EXPECT_EQ(p.title, QStringLiteral("Ερώτηση"));
        // The second button is the default, so pressing Enter without reading answers No to
        // overwriting.
        EXPECT_EQ(p.style, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
        EXPECT_FALSE(c.Nav().fFormOn);
    }
    // With the script ended, the next question opens a real message box.
    forms::Script::End();

    // On screen: the engine is busy while the box is open; its default
    // button is pressed as soon as it shows, and answers No.
    struct PressNo : QObject {
        InterpControl& c;
        bool busy = false;
        explicit PressNo(InterpControl& control) : c(control) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                if (auto* m = qobject_cast<QMessageBox*>(o)) {
                    // Read at the moment the box shows, because the flag is down again once
                    // SaveDialog returns.
                    busy = c.Nav().fFormOn;
                    // No is the default button.
                    QMetaObject::invokeMethod(
                        m,
                        [m] {
                            // Queued, so the click comes after the Show event has been handled. If
                            // there were no default button, reject closes the box, as the test
                            // would otherwise wait in it for ever.
                            if (m->defaultButton())
                                m->defaultButton()->click();
                            else
                                m->reject();
                        },
                        Qt::QueuedConnection);
                }
            // The filter just watches: false lets the event go on to its receiver.
            return false;
        }
    } press(c);
    // On the application object the filter sees the events of every widget, so it finds the box
    // without having a pointer to it.
    qApp->installEventFilter(&press);
    int16_t ok = 9;
    kelo.SaveDialog(2, "PLAN", ok);
    qApp->removeEventFilter(&press);
    EXPECT_TRUE(press.busy);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(c.Nav().fFormOn);
    LibGen::SetAskYesNoHandler(nullptr);
}

// ---- The Set dialog ---------------------------------------------------------------------

struct RecordingPen : cModKelo::SetDialogPen {
    std::vector<std::string> calls;
    // QString::number writes whole values without decimals, so the short and the float setters can
    // share one form: 12 gives "LayerPen=12", 0.5 gives "TextScale=0.5".
    void Record(const char* n, double v) { calls.push_back(std::string(n) + "=" + QString::number(v).toStdString()); }
    void WidthPen(int16_t v) override { Record("WidthPen", v); }
    void ColorPenIndex(int16_t v) override { Record("ColorPenIndex", v); }
    void LineStyle(int16_t v) override { Record("LineStyle", v); }
    void PointStyle(int16_t v) override { Record("PointStyle", v); }
    void LayerPen(int16_t v) override { Record("LayerPen", v); }
    void TextScale(float v) override { Record("TextScale", v); }
    void FontNumber(int16_t v) override { Record("FontNumber", v); }
    void Elevation3D(float v) override { Record("Elevation3D", v); }
    void Height3D(float v) override { Record("Height3D", v); }
};

TEST_F(NameDialogs, TheSetDialogChecksEachProperty)
{
    RecordingPen pen;
    kelo.PenOfSetDialog = &pen;
    struct Vars {
        int16_t clr = 7, pax = 2, style = 1, ptype = 3, layer = 3;
        float z = 0.5f, h = 3, scl = 1;
        int16_t font = 4;
    };
    // Answers are typed in the order layer, colour, width, line type, point type, z, h, font,
    // scale. Layers 50 and 300 are refused and leave 3, and colour 300 leaves 7. Width 0 becomes
    // 1, and so do fonts 0 and 999. Decimals are cut off, not rounded: 12.9 gives 12.
    const struct {
        std::vector<std::string> typed;
        int16_t clr, pax, layer, font;
        float z;
    } cases[] = {
        {{"50", "300", "0", "1", "3", "-2.5", "3", "0", "1.5"}, 7, 1, 3, 1, -2.5f},
        {{"300", "12.9", "5", "1", "3", "0", "3", "999", "1"}, 12, 5, 3, 1, 0},
        {{"12.9", "", "2", "1", "3", "0", "3", "2", "1"}, 0, 2, 12, 2, 0},
    };
    for (const auto& k : cases) {
        // Fresh values in each round, since a refused entry falls back to what was passed in.
        Vars v;
        int16_t ans = 0;
        box.Ok(k.typed);
        kelo.LayerColorDialogBox(0, ans, v.clr, v.pax, v.style, v.ptype, v.layer, 30, v.z, v.h, v.font, v.scl);
        EXPECT_EQ(ans, 1);
        EXPECT_EQ(v.clr, k.clr) << k.typed[0];
        EXPECT_EQ(v.pax, k.pax) << k.typed[0];
        EXPECT_EQ(v.layer, k.layer) << k.typed[0];
        EXPECT_EQ(v.font, k.font) << k.typed[0];
        EXPECT_EQ(v.z, k.z) << k.typed[0];
    }
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"Layer=  ", "Color=  ", "Width=  ", "Ltype=  ", "Ptype=  ",
                                                      "z=  ", "h=  ", "Text Font=  ", "Text Scale=  "}));
    // The fields start with the current values, filled up with blanks to six characters.
    EXPECT_EQ(box.Starts(), (std::vector<std::string>{"3     ", "7     ", "2     ", "1     ", "3     ", "0.5   ",
                                                      "3     ", "4     ", "1     "}));
    EXPECT_EQ(box.calls.back().items[1], "Layer      = 3     _");
    // Three accepted dialogs, each with nine setter calls. A property is passed to the pen even
    // when its value has not changed.
    EXPECT_EQ(pen.calls.size(), 27u);
    // The setters run in an order of their own, width first and layer fifth, not in the order of
    // the fields.
    EXPECT_EQ(std::vector<std::string>(pen.calls.end() - 9, pen.calls.end()),
              (std::vector<std::string>{"WidthPen=2", "ColorPenIndex=0", "LineStyle=1", "PointStyle=3", "LayerPen=12",
                                        "TextScale=1", "FontNumber=2", "Elevation3D=0", "Height3D=3"}));

    // Esc or a letter in any field changes nothing.
    box.Esc();
    // The "8x" stands in the eighth field, after seven good ones. The dialog takes all nine or
    // none, so those seven are dropped too.
    box.Ok({"1", "2", "3", "4", "5", "6", "7", "8x", "9"});
    // The first round meets the Esc, the second the typed row.
    for (int i = 0; i < 2; ++i) {
        Vars v;
        int16_t ans = 9;
        kelo.LayerColorDialogBox(0, ans, v.clr, v.pax, v.style, v.ptype, v.layer, 30, v.z, v.h, v.font, v.scl);
        EXPECT_EQ(ans, 0);
        EXPECT_EQ((std::vector<int16_t>{v.clr, v.pax, v.style, v.ptype, v.layer, v.font}),
                  (std::vector<int16_t>{7, 2, 1, 3, 3, 4}));
        EXPECT_EQ((std::vector<float>{v.z, v.h, v.scl}), (std::vector<float>{0.5f, 3, 1}));
    }
    // Still the count from before: a refused dialog does not reach the pen.
    EXPECT_EQ(pen.calls.size(), 27u);

    // Without a recorder the control's own pen takes the values.
    kelo.PenOfSetDialog = nullptr;
    Vars v;
    int16_t ans = 0;
    box.Ok({"5", "6", "2", "1", "3", "1.5", "2.5", "3", "2"});
    kelo.LayerColorDialogBox(0, ans, v.clr, v.pax, v.style, v.ptype, v.layer, 30, v.z, v.h, v.font, v.scl);
    EXPECT_EQ(c.Prop().LayerPen(), 5);
    EXPECT_EQ(c.Prop().ColorPenIndex(), 6);
    EXPECT_EQ(c.Prop().FontNumber(), 3);
    EXPECT_EQ(c.Prop().Elevation3D(), 1.5f);
    EXPECT_EQ(c.Prop().TextScale(), 2.0f);
}

// ---- Text sources ------------------------------------------------------------------------

TEST_F(NameDialogs, TextSources)
{
    // Three lines waiting in t_com.tmp stand in for a typed text. They replace the old text, their
    // CR LF become CR, and the file is deleted, which is why the next call opens the box.
    NameDialogsWrite(Work("t_com.tmp"), "a\r\nb\r\nc\r\n");
    int16_t ans = 0;
    std::string text = "old";
    kelo.GiveTheText(0, ans, text);
    EXPECT_EQ(text, "a\rb\rc\r");
    EXPECT_EQ(ans, 1);
    EXPECT_FALSE(std::filesystem::exists(Work("t_com.tmp")));
    EXPECT_TRUE(box.calls.empty());
    box.Ok({"typed"});
    kelo.GiveTheText(0, ans, text);
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(text, "typed");

    // Appended, never emptied first; a missing file adds nothing.
    text = "x\r";
    NameDialogsWrite(Work("more.txt"), "y\r\n\r\nz");
    kelo.GetTextFromFile(Work("more.txt"), text);
    // The empty line is kept as a CR of its own, and the last line gets one although the file does
    // not end it.
    EXPECT_EQ(text, "x\ry\r\rz\r");
    kelo.GetTextFromFile(Work("missing.txt"), text);
    EXPECT_EQ(text, "x\ry\r\rz\r");
}

TEST_F(NameDialogs, TextItemsAndProgramReferences)
{
    // A font description as it can stand before the text of an item; the cases with it return -1,
    // those without return 0.
    const std::string font = prgSxd4::MakeTextFontString(5, -1, 0, 0, -1, 161);
    const struct {
        std::string text;
        int16_t found;
        std::string file;
        // Place of the first letter after the font, counted from 1, hence size + 1 for "AB". With
        // a font and a file it is 0; without a font it keeps the 77 it came with.
        int32_t start;
    } cases[] = {
        {font + "@F:plan.txt\r", -1, "plan.txt", 0},
        {"@F:plan.txt\r", 0, "plan.txt", 77},
        {"@F:x\r", 0, "x", 77},
        {"@F:\r", 0, "", 77},
        {"\x01@F:x\r", 0, "", 77},
        {font + "AB\r", -1, "", static_cast<int32_t>(font.size()) + 1},
    };
    for (const auto& k : cases) {
        // "old" has to go in each case: a text that names no file empties the variable. So does
        // "\x01@F:x", since the mark counts only at the beginning of the text.
        std::string file = "old", name;
        int16_t style = 1, italic = 0, underline = 0, strikeOut = 0, bold = 0;
        int32_t charSet = 0, start = 77;
        EXPECT_EQ(kelo.GiveMeTextAsciiFile(k.text, file, style, name, italic, underline, strikeOut, bold, charSet,
                                           start),
                  k.found)
            << k.text;
        EXPECT_EQ(file, k.file) << k.text;
        EXPECT_EQ(start, k.start) << k.text;
    }

    // The store's text routine reads the file the item names.
    NameDialogsWrite(c.Dim().sDataDir() + "plan.txt", "from the file\r\n");
    // Just the name stands in the item; the file is looked for in the data folder, and its last
    // line end is not part of the text.
    EXPECT_EQ(c.In().Parts().ModSxd2->GetKeloText("@F:plan.txt\r", 1).Text_t, "from the file");

    // The name ends at the CR, a blank or "<", and ".exe" is added when it has no extension, so
    // "CALC.COM" stays. The mark may be written in small letters, but without a closing CR no
    // program is found.
    const struct {
        std::string text, exe;
    } programs[] = {
        {"@E:CALC\r", "CALC.exe"}, {"@e:CALC.COM\r", "CALC.COM"}, {"@E:CALC", ""}, {"@E:CALC <x\r", "CALC.exe"},
        {"@E:CALC x\r", "CALC.exe"}, {"@E:\r", ""}, {"@F:CALC\r", ""},
    };
    for (const auto& k : programs) {
        std::string exe = "old";
        cModKelo::GiveMeTextEXEFile(k.text, exe);
        EXPECT_EQ(exe, k.exe) << k.text;
    }
}

} // namespace
