// The common data file, the program starts and the outside tools with their
// exchange files, over a started control: tools present as registered fakes
// and scripts, and absent as the product ships.
#include "CadToolsFixture.h"
#include "ScriptedInputBox.h"

#include "control/cad/ExchangeFile.h"
#include "control/cad/PrgRest_tools.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

#include <QDir>

namespace {

// Gives the control fixed values that the expected texts below are written from. The options
// folder is passed without a closing slash, so tests compare with what sDirOpt() returns and not
// with the text set here. Any value changed here changes the expected bytes of the twelve lines
// too.
void ExchangeSetCommon(ToolsControl& c, const std::string& drawing)
{
    cModLb1& lb1 = c.Lb1();
    c.Dim().sKeloFile = drawing;
    c.Dim().sDirOpt(c.data.path().toStdString() + "/opt");
    lb1.Com.CurrentFolder = "/home/cur";
    lb1.Com.TextRows = 25;
    lb1.Com.ScreenMode = 0;
    lb1.Com.ScreenKind = rt::Variant(int16_t(2));
    lb1.Com.CursorValue = 0;
    lb1.Com.CommandColumn = 7;
    c.Dim().KlMouseX = 120;
    // The one negative number of the set: it shows that a minus takes the place of the leading
    // blank a positive number gets, "-45 " beside " 120 ".
    c.Dim().KlMouseY = -45;
    c.Dim().MouseType = 3;
}

// Runs the call and gives the number of the rt::Error it throws, or 0 when it ends normally. Other
// exception types are not caught here and fail the test by themselves.
int ExchangeErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(CadCommonData, TwelveLinesWrittenAndReadBack)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    ExchangeSetCommon(c, "/w/plan");
    const std::string opt = c.Dim().sDirOpt();
    const std::string path = c.work + "common.tmp";
    int16_t fn = 0;
    lb1.KoinoComFile(path, fn);
    ASSERT_NE(fn, 0);
    // KoinoComFile hands back the number of a file that is still open, so the caller closes it
    // before the bytes are read from disk.
    LibFileIO::CloseFile(fn);
    const std::string bytes = ToolsFileBytes(path);
    // In order: drawing, options folder, current folder, TextRows 25, ScreenMode 0, a 0 that
    // reading drops, ScreenKind 2, CursorValue 0, CommandColumn 7, the mouse at 120 and -45, and
    // MouseType 3, which alone has no blank after it.
    EXPECT_EQ(bytes, "/w/plan\r\n" + opt +
                         "\r\n/home/cur\r\n 25 \r\n 0 \r\n 0 \r\n 2 \r\n 0 \r\n 7 \r\n 120 \r\n-45 \r\n 3\r\n");

    // Read back over changed values: every value comes back, line 6 is
    // dropped (a 9 there changes nothing).
    std::string answer = bytes;
    answer.replace(answer.find(" 0 \r\n 2 "), 3, " 9 ");
    ExchangeFile::Reader all(answer);
    // The state is wiped before the read, so the values compared afterwards must have come from
    // the answer and not from what ExchangeSetCommon left behind.
    lb1.Com = {};
    c.Dim().sKeloFile.clear();
    c.Dim().KlMouseX = c.Dim().KlMouseY = 0;
    c.Dim().MouseType = 0;
    lb1.getcomdata(all);
    EXPECT_EQ(c.CommonLines(), ToolsLines(bytes));
    EXPECT_EQ(lb1.Com.ScreenKind.toInt(), 2);

    // A tool's answer naming another drawing.
    std::string other = bytes;
    // The 7 is the length of "/w/plan", so only the first line is replaced and its line end stays.
    other.replace(0, 7, "\"/w/other\"");
    ExchangeFile::Reader named(other);
    lb1.getcomdata(named);
    EXPECT_EQ(c.Dim().sKeloFile, "/w/other");

    // Five values: the sixth is missing, the five stay applied.
    const std::string five = "/w/five\r\n" + c.data.path().toStdString() + "/opt5\r\n/c5\r\n 30 \r\n 4 \r\n";
    ExchangeFile::Reader cut(five);
    // Error 62 is input past the end of the file. The values are applied one at a time as they are
    // read, so a short answer changes the first fields and leaves the later ones alone: there is
    // no rollback.
    EXPECT_EQ(ExchangeErrorOf([&] { lb1.getcomdata(cut); }), 62);
    EXPECT_EQ(c.Dim().sKeloFile, "/w/five");
    // The answer says "/opt5" and the property gives "/opt5/": the folder gets its closing slash
    // when it is set.
    EXPECT_EQ(c.Dim().sDirOpt(), c.data.path().toStdString() + "/opt5/");
    EXPECT_EQ(lb1.Com.CurrentFolder, "/c5");
    EXPECT_EQ((std::array<int16_t, 2>{lb1.Com.TextRows, lb1.Com.ScreenMode}), (std::array<int16_t, 2>{30, 4}));
    EXPECT_EQ(c.Dim().KlMouseX, 120) << "nothing after the missing value";
}

// The box tool is absent as the product ships: the box reads its own file
// back. Paths with commas and blanks in them come back whole; a tool's
// quoted text is still read without its quotes.
TEST(CadCommonData, PathsWithCommasComeBackWhole)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    ExchangeSetCommon(c, "/w/Works, 2024/plan");
    // The closing slash is already there, so the folder can be compared with this same text after
    // the round trip.
    const std::string opt = c.data.path().toStdString() + "/opt, a b/";
    c.Dim().sDirOpt(opt);
    lb1.Com.CurrentFolder = "/home/c,d";
    const std::vector<std::string> before = c.CommonLines();
    c.Tools().ExecBox(1);
    EXPECT_EQ(c.Dim().sKeloFile, "/w/Works, 2024/plan");
    EXPECT_EQ(c.Dim().sDirOpt(), opt);
    EXPECT_EQ(lb1.Com.CurrentFolder, "/home/c,d");
    EXPECT_EQ(c.CommonLines(), before);

    // A text the instance's code page cannot carry (written with "?" for
    // the letters it lacks) is kept as it was when it comes back unchanged.
    c.Dim().sKeloFile = "/w/\xCE\xA9mega \xE2\x82\xAC/plan";
    c.Tools().ExecBox(1);
    EXPECT_EQ(c.Dim().sKeloFile, "/w/\xCE\xA9mega \xE2\x82\xAC/plan");

    std::string answer;
    for (const std::string& line : before)
        answer += line + "\r\n";
    // Only the first line is exchanged. The blanks outside the quotes and the quotes themselves
    // go, while the comma inside them does not split the text, so "/w/x, y" remains.
    answer.replace(0, answer.find("\r\n"), "  \"/w/x, y\"  ");
    ExchangeFile::Reader quoted(answer);
    lb1.getcomdata(quoted);
    EXPECT_EQ(c.Dim().sKeloFile, "/w/x, y");
    EXPECT_EQ(c.Dim().sDirOpt(), opt);
}

// A text of the common data holds one line whatever its name holds: a
// drawing named with a line break does not move the lines after it, so the
// box's read-back changes neither the options folder nor the values after.
TEST(CadCommonData, ANameWithALineBreakStaysOnItsLine)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    for (const std::string name : {"/w/plan\nb.klo", "/w/plan\r\n99", "/w/plan\r7"}) {
        SCOPED_TRACE(name);
        ExchangeSetCommon(c, name);
        const std::string opt = c.Dim().sDirOpt();
        lb1.Com.CurrentFolder = "/home/c";
        c.Dim().KlMouseX = 77;
        c.Tools().ExecBox(1);
        EXPECT_EQ(c.Dim().sKeloFile, name);
        EXPECT_EQ(c.Dim().sDirOpt(), opt);
        EXPECT_EQ(lb1.Com.CurrentFolder, "/home/c");
        EXPECT_EQ(c.Dim().KlMouseX, 77);
        EXPECT_EQ(c.CommonLines().size(), 12u);
    }
}

TEST(CadCommonData, AnswerValuesAndTheirErrors)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> values; // read as texts until the error
        int error;
    };
    // Commas and line ends both separate values, and blanks around a value are dropped. In the
    // first case the empty line counts as an empty value and the last "f" needs no line end. In
    // the second a lone CR and a lone LF each end a value. An empty file gives no value at all,
    // and an unclosed quote runs to the end.
    const std::vector<Case> cases = {
        {"a,b\r\n\"c, d\" , e\r\n\r\nf", {"a", "b", "c, d", "e", "", "f"}, 62},
        {"  x  \ry\nz", {"x", "y", "z"}, 62},
        {"", {}, 62},
        {"\"open", {"open"}, 62},
    };
    for (const Case& k : cases) {
        ExchangeFile::Reader in(k.bytes);
        std::vector<std::string> got;
        const int error = ExchangeErrorOf([&] {
            // The loop has no end of its own. It stops only when Raw throws, which is why each
            // case expects an error.
            for (;;)
                got.push_back(in.Raw());
        });
        EXPECT_EQ(got, k.values) << k.bytes;
        EXPECT_EQ(error, k.error) << k.bytes;
    }
    // A value that fails is still used up: the second call reports a type mismatch (13) for "x",
    // and the third goes on to 1e9, which overflows a 16-bit integer (6).
    ExchangeFile::Reader numbers("12, x,1e9\r\n");
    EXPECT_EQ(numbers.Integer(), 12);
    EXPECT_EQ(ExchangeErrorOf([&] { numbers.Integer(); }), 13);
    EXPECT_EQ(ExchangeErrorOf([&] { numbers.Integer(); }), 6);
    // NumberLine keeps a place for the sign in front and puts a blank behind, so 25 becomes " 25 "
    // and -2.5 becomes "-2.5 ". RealLine leaves out the blank behind.
    EXPECT_EQ(ExchangeFile::NumberLine(int16_t(25)), " 25 ");
    EXPECT_EQ(ExchangeFile::NumberLine(-2.5f), "-2.5 ");
    EXPECT_EQ(ExchangeFile::RealLine(3.0f), " 3");
}

TEST(CadPrograms, FoundInTheToolsFolderAndRunWithoutAShell)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    const std::string out = c.data.path().toStdString() + "/out.txt";
    // The script appends each argument followed by "|" and then its working folder. The bars show
    // where one argument ends and the next begins, and a start without arguments records the
    // folder alone.
    const std::string record = "for a in \"$@\"; do printf '%s|' \"$a\" >> " + out + "; done; pwd >> " + out;
    c.Script("mytool", record);
    struct Case {
        std::string program, arguments;
        int16_t notRun;
        std::string recorded; // "" when nothing ran
    };
    const std::string cwd = QDir::currentPath().toStdString();
    // Names match whatever their case, both bare and with a folder: the script itself is called
    // "mytool". Quotes join words into one argument. The semicolon is plain text, so "a;touch x"
    // arrives as the two arguments "a;touch" and "x".
    const std::vector<Case> cases = {
        {"missing", "x", 5, ""},
        {"MyTool", "one \"two words\"", 0, "one|two words|" + cwd + "\n"},
        {c.tools + "MYTOOL", "a;touch x", 0, "a;touch|x|" + cwd + "\n"},
    };
    for (const Case& k : cases) {
        // The script appends, so the record of the round before has to go first. For the missing
        // program no file is made, and its bytes are expected to read as an empty text.
        std::filesystem::remove(out);
        std::string drive, folder, program = k.program, arguments = k.arguments;
        // The 9 is none of the expected results, so a 0 afterwards shows that the call set it.
        int16_t notRun = 9;
        t.ExecSxdProg(0, 0, drive, folder, program, arguments, notRun);
        EXPECT_EQ(notRun, k.notRun) << k.program;
        EXPECT_EQ(ToolsFileBytes(out), k.recorded) << k.program;
    }
    EXPECT_FALSE(std::filesystem::exists(cwd + "/x")) << "no shell saw the arguments";
    EXPECT_FALSE(std::filesystem::exists(c.tools + "x"));

    // Kind 1 runs in the folder given; the control's own stays.
    const std::string there = c.data.path().toStdString() + "/there";
    std::filesystem::create_directory(there);
    std::filesystem::remove(out);
    std::string drive, folder = there, program = "mytool", arguments;
    int16_t notRun = 9;
    t.ExecSxdProg(0, 1, drive, folder, program, arguments, notRun);
    EXPECT_EQ(notRun, 0);
    EXPECT_EQ(ToolsFileBytes(out), there + "\n");
    EXPECT_EQ(QDir::currentPath().toStdString(), cwd);
    // Kind 2 joins folder and program.
    c.Script(there + "/Other", "echo other > " + out);
    folder = there;
    program = "other";
    t.ExecSxdProg(0, 2, drive, folder, program, arguments, notRun);
    EXPECT_EQ(notRun, 0);
    EXPECT_EQ(ToolsFileBytes(out), "other\n");
}

TEST(CadPrograms, TheEditorOfInsOpt)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    const std::string out = c.data.path().toStdString() + "/ed.txt";
    // The script records how many arguments it got and the first of them, so "1:" in front of the
    // name shows that the file came as a single argument.
    const std::string editor = c.Script(c.data.path().toStdString() + "/editor", "echo \"$#:$1\" > " + out);
    const std::string opt = c.Dim().OptionsFolder();
    std::filesystem::remove(opt + "ins.opt");
    std::string program = "[ed]", file = "/w/notes.txt";
    int16_t notRun = 0;
    t.ExecEditor(program, file, notRun);
    EXPECT_EQ(notRun, 5) << "no ins.opt: [ED] is no program";
    // Line 1 ends at CR LF, CR alone or LF alone, as text input reads it.
    for (const char* end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(std::string(end) == "\r" ? "CR" : std::string(end) == "\n" ? "LF" : "CR LF");
        std::filesystem::remove(out);
        // The file is written in capitals here, so the lookup must find it whatever its case. If a
        // line end were not recognised, "second" would become part of the editor's path and the
        // start would fail.
        ToolsWriteBytes(opt + "INS.OPT", editor + end + "second" + end);
        program = "[ed]";
        t.ExecEditor(program, file, notRun);
        EXPECT_EQ(notRun, 0);
        EXPECT_EQ(ToolsFileBytes(out), "1:/w/notes.txt\n");
    }
}

TEST(CadPrograms, ExecFromTheTaskFileAndTheComFolder)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    const std::string out = c.data.path().toStdString() + "/task.txt";
    c.Script("task", "cat \"$1\" > " + out);
    std::string drive, folder, program, arguments;
    int16_t notRun = 0;
    // With a first argument of 1 the start is described by ~ExecDt.tmp in the work folder and not
    // by the four texts, which are empty here. Without that file the result is 1, unlike the 5 for
    // a program that is not found.
    t.ExecSxdProg(1, 0, drive, folder, program, arguments, notRun);
    EXPECT_EQ(notRun, 1) << "no task file";

    // The task's folder "COM" names an exchange file: the common data goes
    // into it before the start, and the program reads it.
    const std::string exchange = c.work + "exch.tmp";
    // The third line holds the folder, the fourth the program and the fifth the exchange file. The
    // blanks after "task" must be dropped or the program would not be found.
    ToolsWriteBytes(c.work + "~ExecDt.tmp", " 0 \r\n\r\nCOM\r\ntask   \r\n" + exchange + "\r\n");
    ExchangeSetCommon(c, "/w/plan");
    const std::vector<std::string> common = c.CommonLines();
    t.ExecSxdProg(1, 0, drive, folder, program, arguments, notRun);
    EXPECT_EQ(notRun, 0);
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "~ExecDt.tmp"));
    EXPECT_EQ(ToolsLines(ToolsFileBytes(out)), common);
    EXPECT_EQ(common.size(), 12u);
    EXPECT_EQ(drive + folder + program + arguments, "") << "a task's texts are emptied";
}

// ---- Tools present: registered fakes ----------------------------------------------------------

TEST(CadToolObjects, EachToolsExchangeFileAndAnswer)
{
    for (const bool mbf : {false, true}) {
        ToolsControl c;
        InterpLb1Calls& t = c.Tools();
        c.In().Parts().Settings->mbfMode = mbf;
        ExchangeSetCommon(c, "plan");
        c.Dim().sDataDir(c.data.path().toStdString() + "/drawings");
        const std::vector<std::string> common = c.CommonLines();
        // Cuts off the twelve lines of common data so that a block can compare only what its tool
        // adds. The min keeps the start within the list when the tool saw fewer lines.
        const auto after = [&](const std::string& seen) {
            std::vector<std::string> lines = ToolsLines(seen);
            return std::vector<std::string>(lines.begin() + std::min<size_t>(12, lines.size()), lines.end());
        };
        const int32_t lcid = c.In().Parts().Settings->currentLcid;
        // Checks the order of the calls a tool received, and that the first carried the real
        // format and the second the language id. An ASSERT that fails in here leaves only this
        // lambda, and the block that called it goes on.
        const auto framed = [&](const FakeTool& f, std::vector<int32_t> order) {
            EXPECT_EQ(f.ops, order);
            ASSERT_GE(f.args.size(), 2u);
            EXPECT_EQ(f.args[0].at(0).toBool(), mbf);
            EXPECT_EQ(f.args[1].at(0).toInt(), lcid);
        };

        {   // 3D: the answer, then every 3D work file goes.
            FakeTool f(InterpLb1Calls::k3DTool);
            f.result = rt::Variant(1);
            f.answer = "ok\r\n/w/result.dxf   \r\n";
            // Five names that the clean-up after the 3D tool must remove and one, keep.tmp, that
            // it must leave. They have to exist before the run for their absence afterwards to
            // mean anything.
            for (const char* name : {"sxd3D.tmp", "3d_Vert.tmp", "t_com.tmp", "3-a.tmp", "w-b.tmp", "keep.tmp"})
                ToolsWriteBytes(c.work + name, "x");
            std::string result;
            t.Exec3D(result);
            framed(f, {1, 3, 2});
            EXPECT_EQ(ToolsLines(f.seen), common);
            EXPECT_EQ(result, "/w/result.dxf");
            for (const char* name : {"vq_3d.tmp", "sxd3D.tmp", "3d_Vert.tmp", "t_com.tmp", "3-a.tmp", "w-b.tmp"})
                EXPECT_FALSE(LibFileIO::FileExists(c.work + name)) << name;
            EXPECT_TRUE(LibFileIO::FileExists(c.work + "keep.tmp"));
            // The comparison with "ok" minds the case. result still holds the name from the first
            // run, so the empty text shows that a refused answer clears it.
            f.answer = "OK\r\n/w/result.dxf\r\n";
            t.Exec3D(result);
            EXPECT_EQ(result, "") << "only \"ok\" names a result";
        }
        {   // Help, mode 0: the number answered.
            FakeTool f(InterpLb1Calls::kHelpTool);
            f.answer = " 7 \r\n";
            int16_t mode = 0;
            t.ExecHelp(0, mode, "/w/help.txt", "more");
            framed(f, {1, 3, 2});
            EXPECT_EQ(after(f.seen), (std::vector<std::string>{" 0 ", "/w/help.txt", "more"}));
            EXPECT_EQ(mode, 7);
            EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_help.tmp"));
        }
        {   // DXF import: lines 13 to 19, the block name answered.
            FakeTool f(InterpLb1Calls::kDxfInTool, 4);
            f.answer = "\"BLOCK1\"\r\n";
            std::string block = "given";
            rt::OneBased<std::string> props{"a", "b"};
            t.ExecDxfIn("/w/in.dxf", block, 15, props, 1, 0, 1);
            std::string folder;
            c.In().Store1().BlockDir(folder);
            EXPECT_EQ(f.ops, (std::vector<int32_t>{1, 5, 3, 2, 4}));
            EXPECT_EQ(f.args[1].at(0).toInt(), lcid);
            // Packs the three flags into one number: 1, 0, 1 gives 1 + 0 + 4 = 5. Had two
            // differing flags been exchanged, the sum would be 3 or 6.
            EXPECT_EQ(f.args[2].at(0).toInt() + f.args[2].at(1).toInt() * 2 + f.args[2].at(2).toInt() * 4, 5);
            EXPECT_EQ(f.args[4].at(2).arrayItems().size(), 2u);
            EXPECT_EQ(after(f.seen), (std::vector<std::string>{"/w/in.dxf", folder, " 15 ", "given", " 0", " 0 ",
                                                               "KLO"}));
            EXPECT_EQ(block, "BLOCK1");
            EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_dxfin.tmp"));
        }
        {   // The setup box: its lines, the common data read back.
            FakeTool f(InterpLb1Calls::kBoxTool);
            f.result = rt::Variant(0);
            c.Prop().Language(2);
            std::string answer;
            for (const std::string& line : common)
                answer += line + "\r\n";
            // Matching the 120 of the next line as well picks out CommandColumn, the ninth line.
            // Only its three characters change, so the 8 read back can have come only from the
            // tool's answer.
            answer.replace(answer.find(" 7 \r\n 120 "), 3, " 8 ");
            f.answer = answer;
            t.ExecBox(2);
            framed(f, {1, 3, 2});
            EXPECT_EQ(after(f.seen), (std::vector<std::string>{"dim.opt", "ins.opt", "insm2.opt", " 2 "}));
            EXPECT_EQ(c.Lb1().Com.CommandColumn, 8) << "the common data read back";
            EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_box.tmp"));
            // Puts the column back so that the control agrees with the lines kept in common again.
            c.Lb1().Com.CommandColumn = 7;
        }
        {   // Text conversion: conv.tmp, the 18 dimension values, "ok" or not.
            FakeTool f(InterpLb1Calls::kTextTool, 3);
            struct Case {
                std::string answer, result;
                bool message;
            };
            for (const Case& k : std::vector<Case>{{"ok\r\n/w/t.dxf\r\n", "/w/t.dxf", false},
                                                   {"OK\r\n/w/t.dxf\r\n", "", true}}) {
                // One fake serves both cases, so its recorded calls are emptied, or the second
                // round would see the calls of the first in front of its own.
                f.ops.clear();
                f.args.clear();
                f.answer = k.answer;
                c.State().OldComH.clear();
                std::string conv;
                f.result = rt::Variant(true);
                std::string result = "old";
                // The conv.tmp the tool saw, caught at the run.
                t.ConvertText("AB\xce\xb1", result, 3, 0);
                EXPECT_EQ(f.ops, (std::vector<int32_t>{1, 4, 2, 3}));
                EXPECT_EQ(f.args[2].size(), 18u);
                const std::vector<std::string> lines = ToolsLines(f.seen);
                // This exchange file has three lines only. It does not begin with the common data
                // as those of the other tools above do.
                ASSERT_EQ(lines.size(), 3u);
                EXPECT_EQ(lines[0], c.work + "conv.tmp");
                EXPECT_EQ(lines[2], " 3 ");
                EXPECT_EQ(result, k.result);
                EXPECT_EQ(c.Shown(), k.message ? c.Message(66) : std::string());
                EXPECT_FALSE(LibFileIO::FileExists(c.work + "conv.tmp"));
                EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_conv.dat"));
            }
        }
    }
}

TEST(CadToolObjects, TheConvTextHoldsTheTextsBytes)
{
    ToolsControl c;
    FakeTool f(InterpLb1Calls::kTextTool, 3);
    f.answer = "ok\r\nname\r\n";
    std::string conv;
    // conv.tmp is gone by the time ConvertText returns, so its bytes are read while the tool is
    // running.
    f.onRun = [&](const std::string&) { conv = ToolsFileBytes(c.work + "conv.tmp"); };
    c.In().Parts().Settings->currentLcid = 1032; // Greek: code page 1253
    std::string result;
    c.Tools().ConvertText("AB\xce\xb1", result, 1, 0);
    // The four UTF-8 bytes going in become three: the alpha, CE B1, is the single byte E1 in code
    // page 1253.
    EXPECT_EQ(conv, "AB\xe1") << "one byte a character, nothing else";
    EXPECT_EQ(result, "name");
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "conv.tmp"));
}

TEST(CadPrograms, IconConversionLines)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    c.Prop().PrintFactorX(2.0f);
    c.Prop().PrintFactorY(0.5f);
    c.Prop().PrintUnit_MM(10.0f);
    // Called after the factors and the unit are set, so that the print properties are worked out
    // from them.
    lb1.SetPrintProperties();
    const std::string seen = c.data.path().toStdString() + "/seen.txt";
    // The script copies the exchange file aside before writing its answer over it, because request
    // and answer share one file.
    c.Script("vq_icon", "cp \"$1\" " + seen + "; printf 'ok\\r\\n/w/pic.klo\\r\\n' > \"$1\"");
    std::string result;
    c.Tools().ConvertText("/w/pic.bmp", result, 4, 1);
    EXPECT_EQ(result, "/w/pic.klo");
    // The two sizes stand in the ratio of the factors, 2.0 to 0.5: 283.464566929134 / 4 =
    // 70.8661417322835. They are written with 15 significant digits and, unlike the whole numbers
    // before them, without a blank behind.
    EXPECT_EQ(ToolsLines(ToolsFileBytes(seen)),
              (std::vector<std::string>{"/w/pic.bmp", c.Dim().OptionsFolder(), " 4 ", " 0 ", " 283.464566929134",
                                        " 70.8661417322835"}));
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_icon.dat"));
}

TEST(CadPrograms, TheFileToolAnswersOrLeavesNone)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    cModLb1& lb1 = c.Lb1();
    c.Dim().sDataDir(c.data.path().toStdString() + "/drawings");
    const std::string seen = c.data.path().toStdString() + "/seen.txt";
    c.Dim().sKeloFile = "plan";
    c.Script("vq_file", "cp \"$1\" " + seen + "; printf '\"/w/chosen\"\\r\\n' > \"$1\"");
    t.ExecFile("klo");
    std::vector<std::string> lines = ToolsLines(ToolsFileBytes(seen));
    // The twelve common lines, then the extension in capitals and the data folder.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[12], "KLO");
    EXPECT_EQ(lines[13], c.Dim().sDataDir());
    EXPECT_EQ(c.Dim().sKeloFile, "/w/chosen");
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "vq_file.tmp"));
    EXPECT_EQ(lb1.FileToolFlag, 0);

    // A tool that ends without an answer: the flag is set and the prompt
    // asks; the next call goes straight to the prompt.
    const std::string runs = c.data.path().toStdString() + "/runs.txt";
    // Deleting the exchange file is how this tool gives no answer. Each run adds a line to
    // runs.txt, which is how the test counts the starts.
    c.Script("vq_file", "echo run >> " + runs + "; rm \"$1\"");
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    box.Ok({"typed"});
    t.ExecFile("klo");
    EXPECT_EQ(lb1.FileToolFlag, 1);
    EXPECT_EQ(c.Dim().sKeloFile, "typed");
    box.Ok({"again"});
    t.ExecFile("klo");
    EXPECT_EQ(c.Dim().sKeloFile, "again");
    EXPECT_EQ(ToolsFileBytes(runs), "run\n") << "the tool ran once";
    EXPECT_EQ(box.calls.size(), 2u);
}

// ---- Tools absent: the product ------------------------------------------------------------------

TEST(CadToolsAbsent, EachToolsFailedRun)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    ExchangeSetCommon(c, "/w/plan");

    std::string result = "x";
    t.Exec3D(result);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(LibFileIO::FileExists(c.work + "vq_3d.tmp")) << "left for the clean-up";

    int16_t mode = 3;
    t.ExecHelp(0, mode, "t", "s");
    // A failed help run leaves the caller's mode as it was, for the tool object of kind 0 and for
    // the programs of kinds 1 and 2 alike.
    EXPECT_EQ(mode, 3);
    for (int16_t kind : {1, 2}) {
        t.ExecHelp(kind, mode, "t", "s");
        EXPECT_EQ(mode, 3);
    }

    std::string block = "given";
    t.ExecDxfIn("/w/in.dxf", block, 0, rt::OneBased<std::string>{}, 0, 0, 0);
    // The DXF import differs from the help: its failed run empties the block name instead of
    // keeping the caller's "given".
    EXPECT_EQ(block, "");

    // The box reads its own file back and leaves it.
    c.Dim().KlMouseX = 77;
    t.ExecBox(1);
    EXPECT_TRUE(LibFileIO::FileExists(c.work + "vq_box.tmp"));
    EXPECT_EQ(c.Dim().KlMouseX, 77);

    // Text conversion: a beep, the frame ended, no result.
    c.beeps = 0;
    result = "x";
    t.ConvertText("text", result, 1, 0);
    EXPECT_EQ(result, "");
    EXPECT_EQ(c.beeps, 1);
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "conv.tmp"));

    // An empty text does nothing, not even the frame.
    c.Lb1().SavedMouseX = 5;
    c.beeps = 0;
    t.ConvertText("", result, 1, 0);
    EXPECT_EQ(c.Lb1().SavedMouseX, 5);
    EXPECT_EQ(c.beeps, 0);
}

TEST(CadToolsAbsent, TheFileChoiceGoesToTheOwnPrompt)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    struct Case {
        std::string typed, drawing;
    };
    // A plain name is taken. One with an extension or a wildcard is refused, and the drawing name
    // is then emptied and does not fall back to "before". Each call asks once, without repeating
    // the prompt after a refusal.
    for (const Case& k : std::vector<Case>{{"house", "house"}, {"house.klo", ""}, {"a*b", ""}}) {
        c.Dim().sKeloFile = "before";
        box.Ok({k.typed});
        t.ExecFile("klo");
        EXPECT_EQ(c.Dim().sKeloFile, k.drawing) << k.typed;
        EXPECT_EQ(c.Lb1().FileToolFlag, 0) << "a missing tool sets no flag";
    }
    EXPECT_EQ(box.calls.size(), 3u);
}

// ---- Text files ----------------------------------------------------------------------------------

TEST(CadTextFiles, TheEditorOfATextItemAndTheFastLines)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    cModSxd2& sxd2 = c.In().Store2();
    const std::string notes = c.data.path().toStdString() + "/notes.txt";
    const std::string text = "@F:" + notes + "\r";
    std::string file;
    // Calc_Text: message 73.
    t.NearGiveMeTextAsciiFile(76, text, file, "");
    EXPECT_EQ(file, notes);
    EXPECT_EQ(c.Shown(), c.Message(73));
    // No editor configured: message 41.
    std::filesystem::remove(c.Dim().OptionsFolder() + "ins.opt");
    c.State().OldComH.clear();
    t.NearGiveMeTextAsciiFile(77, text, file, "");
    EXPECT_EQ(c.Shown(), c.Message(41));
    // An editor that starts: the text's fast lines go.
    const std::string out = c.data.path().toStdString() + "/ed.txt";
    ToolsWriteBytes(c.Dim().OptionsFolder() + "ins.opt",
                    c.Script(c.data.path().toStdString() + "/ed", "echo \"$1\" > " + out) + "\r\n");
    std::string key;
    // The key is built from the same address that is passed below as three bytes: 2, then 0x0100
    // with its low byte first, 00 01.
    cModSxd2::FileFastLines(2, 0x0100, key);
    sxd2.FastIndex().AddData(key, rt::Variant(1));
    c.State().OldComH.clear();
    // The length has to be given because the address holds a zero byte. Built from the literal
    // alone, the string would end after its first byte and hold no whole address.
    t.NearGiveMeTextAsciiFile(77, text, file, std::string("\x02\x00\x01", 3));
    EXPECT_EQ(c.Shown(), "");
    EXPECT_EQ(ToolsFileBytes(out), notes + "\n");
    int32_t length = 0;
    EXPECT_FALSE(sxd2.FastIndex().ExistData(key, length));

    // A name from a drawing reaches the editor as one whole path: blanks
    // kept, a leading "-" no option, a relative name from the drawing's folder.
    const std::string data = c.Dim().sDataDir();
    // Both names are relative. The full path in front keeps the first from being split at its
    // blank and the second from being taken for an option.
    for (const char* name : {"my notes.txt", "-n.txt"}) {
        ToolsWriteBytes(LibFileIO::AddBackslash(data) + name, "x");
        c.State().OldComH.clear();
        t.NearGiveMeTextAsciiFile(77, std::string("@F:") + name + "\r", file, "");
        EXPECT_EQ(ToolsFileBytes(out), LibFileIO::AddBackslash(data) + name + "\n") << name;
    }
}

TEST(CadTextFiles, WholeAddressesDropTheirFastLines)
{
    ToolsControl c;
    cModSxd2& sxd2 = c.In().Store2();
    std::string first, second;
    // An address is one byte and a 16-bit number with its low byte first: 1 and 0x0302 are the
    // bytes 01 02 03, while 4 and 0x0506 are 04 06 05. The 04 at the end of the selection is only
    // the start of the second one, whose entry must stay.
    cModSxd2::FileFastLines(1, 0x0302, first);
    cModSxd2::FileFastLines(4, 0x0506, second);
    sxd2.FastIndex().AddData(first, rt::Variant(1));
    sxd2.FastIndex().AddData(second, rt::Variant(2));
    // Four bytes: one whole address and one byte of the next.
    c.Tools().KillTmpFromSelStr(std::string("\x01\x02\x03\x04", 4));
    int32_t length = 0;
    EXPECT_FALSE(sxd2.FastIndex().ExistData(first, length));
    EXPECT_TRUE(sxd2.FastIndex().ExistData(second, length));
}

TEST(CadTextFiles, InsertDxfAndTheTextProgram)
{
    ToolsControl c;
    // Stands in for the control's tool calls: it counts the imports and answers a fixed block
    // name, so InsertDXF is tested without a DXF tool.
    struct DxfRecorder : InterpLb1Calls {
        using InterpLb1Calls::InterpLb1Calls;
        int runs = 0;
        void ExecDxfIn(const std::string&, std::string& block, int16_t, const rt::OneBased<std::string>&, int16_t,
                       int16_t, int16_t) override
        {
            ++runs;
            block = "B";
        }
    } recorder(c.In().Parts());
    cModLb1Calls* previous = c.Lb1().Calls();
    c.Lb1().Calls(&recorder);
    cModKelo& kelo = c.In().Commands();
    std::string block;
    // An empty file name must end before the tool is called, which the count of 0 shows.
    kelo.InsertDXF("", block, 0, {}, 0, 0, 0);
    EXPECT_EQ(recorder.runs, 0);
    kelo.InsertDXF("/w/a.dxf", block, 0, {}, 0, 0, 0);
    EXPECT_EQ(recorder.runs, 1);
    EXPECT_EQ(block, "B");
    EXPECT_EQ(c.Shown(), c.Message(27));
    // The recorder is declared after the control and so destroyed before it. Putting the earlier
    // calls back keeps the control from holding a pointer to an object that is gone.
    c.Lb1().Calls(previous);

    // The text program: "OK", kind 1 gives the text; "ok" does nothing.
    InterpLb1Calls& t = c.Tools();
    // The program takes its answer from the environment. printf gets it as its format, so the
    // escaped \r\n in the cases below become real line ends only when the script runs.
    const std::string program = c.Script("textprog", "cd \"$(dirname \"$0\")\"; printf \"$ANSWER\" > " + c.work +
                                                         "klo~exe.tmp");
    struct Case {
        std::string answer, text;
        int16_t done;
    };
    // The first answer yields two lines, each ending in a lone CR in the item's text. The second
    // has "ok" in small letters, so the text stays "start" and done is 0, yet the answer file is
    // removed both times.
    for (const Case& k :
         std::vector<Case>{{"\"OK\"\\r\\n 1 \\r\\nline one\\r\\nline two\\r\\n", "line one\rline two\r", 1},
                                           {"ok\\r\\n 1 \\r\\nx\\r\\n", "start", 0}}) {
        setenv("ANSWER", k.answer.c_str(), 1);
        std::string text = "start";
        float r[4] = {};
        int16_t done = 9;
        t.TextExeProgram(program, text, InterpLb1Calls::TextProgramArgs{}, r[0], r[1], r[2], r[3], done);
        EXPECT_EQ(done, k.done) << k.answer;
        EXPECT_EQ(text, k.text) << k.answer;
        EXPECT_FALSE(LibFileIO::FileExists(c.work + "klo~exe.tmp"));
    }
    // The environment belongs to the whole test process, so the variable is taken out again for
    // the tests that follow.
    unsetenv("ANSWER");
}

// A work folder whose path holds blanks and a quote: every tool program,
// and a program of a task of the folder "COM", gets its exchange file as its
// one argument, unchanged.
TEST(CadPrograms, AnExchangePathWithBlanksIsOneArgument)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    const std::string work = c.data.path().toStdString() + "/my work \"x\" ;y/";
    c.Dim().sWorkDir(work);
    const std::string seen = c.data.path().toStdString() + "/args.txt";
    for (const char* name : {"vq_file", "vq_calc", "vq_icon", "task"})
        c.Script(name, "printf '%s|%s\\n' \"$#\" \"$1\" >> " + seen + "; rm -f \"$1\"");
    int16_t mode = 5;
    t.ExecHelp(2, mode, "/w/text.txt", "two");
    std::string result;
    c.Tools().ConvertText("/w/pic.bmp", result, 4, 1);
    // The file tool gives no answer here, so ExecFile goes on to the prompt, which needs a reply
    // ready.
    AttachScriptedBox(c.In().Store1()).Ok({"typed"});
    t.ExecFile("klo");
    ToolsWriteBytes(work + "~ExecDt.tmp", " 0 \r\n\r\nCOM\r\ntask\r\n" + work + "exch.tmp\r\n");
    std::string drive, folder, program, arguments;
    int16_t notRun = 1;
    t.ExecSxdProg(1, 0, drive, folder, program, arguments, notRun);
    EXPECT_EQ(notRun, 0);
    // The lines stand in the order of the calls above: calculator, icon conversion, file choice
    // and task. Reordering those calls means reordering this text.
    EXPECT_EQ(ToolsFileBytes(seen), "1|" + work + "vq_calc.tmp\n" + "1|" + work + "vq_icon.dat\n" + "1|" + work +
                                        "vq_file.tmp\n" + "1|" + work + "exch.tmp\n");
}

TEST(CadPrograms, TheToolsMenuAndTheCalculator)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    const std::string seen = c.data.path().toStdString() + "/seen.txt";
    for (const char* name : {"vq_tools", "vq_calc"})
        c.Script(name, "cp \"$1\" " + seen + "; printf ' 42 \\r\\n' > \"$1\"");
    struct Case {
        int16_t kind, modeIn, modeOut;
        const char* file;
    };
    // Both programs answer 42, but only the calculator's answer is taken, and only when the mode
    // going in is 0. The tools menu leaves the mode at 0, and a mode of 5 stays 5.
    const std::vector<Case> cases = {{2, 0, 42, "vq_calc.tmp"}, {1, 0, 0, "vq_tools.tmp"}, {2, 5, 5, "vq_calc.tmp"}};
    for (const Case& k : cases) {
        int16_t mode = k.modeIn;
        t.ExecHelp(k.kind, mode, "/w/text.txt", "two");
        EXPECT_EQ(mode, k.modeOut) << k.kind << "," << k.modeIn;
        const std::vector<std::string> lines = ToolsLines(ToolsFileBytes(seen));
        // Twelve common lines and three more: the mode, the file and the text. Index 12 is
        // therefore the mode as it was before the call.
        ASSERT_EQ(lines.size(), 15u);
        EXPECT_EQ(lines[12], " " + std::to_string(k.modeIn) + " ");
        EXPECT_FALSE(LibFileIO::FileExists(c.work + k.file));
    }
}
