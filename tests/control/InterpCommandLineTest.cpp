// The command table, the start values of the command and status lines, the
// command line, the status line and the message texts, over a started
// control.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd2.h"
#include "control/view/SxdWalk.h"
#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so line ends and control bytes arrive as they are in the file. A file that
// cannot be opened gives an empty string, not an error.
std::string CmdLineTestRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode keeps each \r\n as written. The temporary stream closes at the end of the statement,
// so the file is complete before the next call reads it.
void CmdLineTestWrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Message n of a shipped message file, as its line holds it between the
// quotes.
std::string ShippedMessage(int language, int n)
{
    // The file starts with a line holding the count, so skipping n line ends lands on message n:
    // for n = 1 just the count line is passed. The message must exist, since past the last line
    // find gives npos and the position would wrap to 0.
    const std::string bytes =
        CmdLineTestRead(fs::path(TAV_SOURCE_DIR) / ("resources/optklo/msg" + std::to_string(language) + ".opt"));
    size_t pos = 0;
    for (int line = 0; line < n; ++line)
        pos = bytes.find('\n', pos) + 1;
    const size_t open = bytes.find('"', pos), close = bytes.find('"', open + 1);
    return bytes.substr(open + 1, close - open - 1);
}

// The status line is 40 characters wide: "Command:Line" has 12 and gets 28 blanks. The text may
// not be longer than 40, because the unsigned difference would wrap to a huge count.
std::string Padded(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// A started control whose message cache is emptied after the test, so that
// a language set here reaches no other test.
struct CmdLineControl : InterpControl {
    using InterpControl::InterpControl;
    ~CmdLineControl()
    {
        std::string unused;
        // The cache lives outside the control, so it does not go away with it. Number -1 empties
        // it, and the recorded text screen calls are dropped for the same reason.
        PrgRest::GetMessageText(-1, unused, 0);
        PrgRest::TextScreenCalls().clear();
    }
    // Looks a command up by name, or by the number in start when the name is empty. The result
    // comes back through the first argument, so an unknown name returns start unchanged. The name
    // is copied because the call takes a variable it may write to.
    int16_t Lookup(const std::string& name, int16_t start = 0)
    {
        int16_t energty = start;
        std::string text = name;
        Store().getdspentolimsg(energty, text);
        return energty;
    }
};

} // namespace

TEST(InterpCommandTable, ReadAtStartUpAndLookedUp)
{
    CmdLineControl c;
    EXPECT_EQ(c.State().maxkvd, 174);
    // An entry is the command number in two bytes, low byte first, followed by the name. The
    // length is given because the second byte is zero and would otherwise end the literal: 2 + 4
    // letters = 6.
    EXPECT_EQ(c.State().sxdk[5], std::string("\x05\x00Line", 6));
    // Negative numbers are stored in two's complement: 65536 - 116 = 65420, which is FF8C and so
    // the bytes 8C FF.
    EXPECT_EQ(c.State().sxdk[174], std::string("\x8c\xffPgRight", 9)); // -116
    struct Case {
        const char* name;
        int16_t energty;
    };
    // The name has to be given in capitals and in full: "LINE" finds the entry stored as "Line",
    // while "Line" and "LIN" find nothing and return the 0 they started with.
    for (const Case& k : std::vector<Case>{{"LINE", 5}, {"Line", 0}, {"LIN", 0}, {"SELECT+", 28},
                                           {"INSERT_KLO", 117}, {"PGUP", -73}, {"3D_PROJECTIONS", 139}})
        EXPECT_EQ(c.Lookup(k.name), k.energty) << k.name;
    EXPECT_EQ(c.Lookup("NOSUCH", 7), 7); // an unknown name changes nothing

    // By number: the prompt and the name, shown on the status line.
    EXPECT_EQ(c.Lookup("", 5), 5);
    EXPECT_EQ(c.State().entolmsg, "Command:Line");
    EXPECT_EQ(c.State().OldComH, Padded("Command:Line"));
    // Marker texts show that a number without an entry writes neither the prompt nor the status
    // line.
    c.State().entolmsg = "kept";
    c.State().OldComH = "kept";
    c.Lookup("", 205); // not in the table
    EXPECT_EQ(c.State().entolmsg, "kept");
    EXPECT_EQ(c.State().OldComH, "kept");
}

TEST(InterpCommandTable, AFaultyFileKeepsWhatWasRead)
{
    CmdLineControl c;
    const fs::path dir = c.data.path().toStdString();
    const std::string full = CmdLineTestRead(fs::path(c.State().sxdmnf).parent_path() / "SXDM2.OPT");
    // The first ten entries of the shipped file, then the cut.
    size_t tenth = 0;
    // Eleven lines are the count line and ten entries, so tenth ends up just behind the line end
    // of entry 10.
    for (int line = 0; line < 11; ++line)
        tenth = full.find('\n', tenth) + 1;
    struct Case {
        const char* what;
        std::string bytes;
        int16_t maxkvd;
    };
    // The cut files still begin with the full count, so maxkvd has to follow what was really read.
    // A bad entry ends the reading: the well-formed 12 after the faulty 11 is not taken. A count
    // that is negative, too large for 16 bits or absent gives an empty table. The end byte is
    // written as a separate literal because the hex escape would otherwise swallow the digits
    // after it.
    const std::vector<Case> cases = {
        {"cut after 10", full.substr(0, tenth), 10},
        {"entry without a comma", full.substr(0, tenth) + "11 Vertical\r\n12,Intersec\r\n", 10},
        {"number that is none", full.substr(0, tenth) + "x1,Vertical\r\n", 10},
        {"end byte", full.substr(0, tenth) + "\x1a" "11,Vertical\r\n", 10},
        {"negative count", " -1 \r\n 1,Cancel\r\n", 0},
        {"count beyond 16 bits", " 40000 \r\n 1,Cancel\r\n", 0},
        {"no count", "", 0},
        {"quoted names, trailing blanks", " 2 \r\n 1,\"Cancel  \"\r\n  2 , Zoom   \r\n", 2},
    };
    for (const Case& k : cases) {
        CmdLineTestWrite(dir / "sxdm.opt", k.bytes);
        c.State().sxdmnf = (dir / "sxdm.opt").string();
        c.Store().ReadCommandTable();
        EXPECT_EQ(c.State().maxkvd, k.maxkvd) << k.what;
        // The upper bound of the array has to shrink together with the count, as the control holds
        // the longer table of the case before when the next file is read.
        EXPECT_EQ(c.State().sxdk.UBound(), k.maxkvd) << k.what;
        // Zoom is entry 2, so it is found as soon as the table holds two entries and gives 0 in
        // the empty ones.
        EXPECT_EQ(c.Lookup("ZOOM"), k.maxkvd >= 2 ? 2 : 0) << k.what;
    }
    // These are the entries of the last case, so it has to stay last in the list. Quotes are gone
    // and blanks are cut off, also those inside the quotes. The literals are split because the C
    // of Cancel would be read as part of the hex escape.
    EXPECT_EQ(c.State().sxdk[1], std::string("\x01\x00" "Cancel", 8));
    EXPECT_EQ(c.State().sxdk[2], std::string("\x02\x00" "Zoom", 6));

    // A missing file leaves the table as it was; an empty one finds nothing.
    c.State().sxdmnf = (dir / "missing.opt").string();
    // A file that cannot be opened must not count as an empty one, or a lost file would wipe a
    // working table.
    c.Store().ReadCommandTable();
    EXPECT_EQ(c.State().maxkvd, 2);
    c.State().maxkvd = 0;
    c.State().sxdk = {};
    c.Store().ReadCommandTable();
    // With no entries at all the look-up has to return its start value instead of reaching into
    // the empty array.
    EXPECT_EQ(c.Lookup("LINE"), 0);
}

TEST(InterpCommandTable, AQueuedCommandShowsItsName)
{
    CmdLineControl c;
    c.Steps();
    // The length is spelled out because the string ends with a zero byte, which a plain literal
    // conversion would drop.
    c.Store().SelectStr = std::string("\x01\x01\x00", 3);
    c.State().SelRecs = 1;
    c.State().energbuf = Queue({16});
    c.Step();
    EXPECT_EQ(c.State().entolmsg, "Command:Move");
    EXPECT_EQ(c.State().OldComH, Padded("Command:Move"));
    // The name is shown by the step that carries out the command, and the command still reaches
    // its own group with its number unchanged.
    EXPECT_EQ(c.Steps().StandInCalls.back(), (KeloActionInterpreter::StandInCall{"TransformCommands", 16}));
}

TEST(InterpCommandLine, StartValues)
{
    CmdLineControl c;
    // A drawing surface of 801 x 600 pixels.
    c.Nav().ScaleWidth(801);
    c.Nav().ScaleHeight(600);
    c.In().Commands().GetStartSxd();
    const KeloActionState& a = c.State();
    const std::string options = c.Dim().sDirOpt();
    // The path is held with a lower-case file name while the files below are looked for in
    // capitals, two different names on a file system that tells case apart.
    EXPECT_EQ(a.sxdmnf, options + "sxdm2.opt");
    for (const char* name : {"SXDM1.OPT", "SXDM2.OPT", "SXDM3.OPT", "SXDM4.OPT", "MSG1.OPT", "MSG2.OPT", "MSG3.OPT",
                             "MSG4.OPT"})
        EXPECT_TRUE(fs::exists(fs::path(options) / name)) << name;
    EXPECT_EQ(a.ScrW, 80);
    EXPECT_EQ(a.bufmin, 5000.0f);
    EXPECT_EQ(a.bufmax, 10000.0f);
    EXPECT_EQ(a.llnff, 3);
    EXPECT_EQ(a.charh, 8);
    EXPECT_EQ(a.charw, 8);
    const cModSxd1& sxd1 = c.In().Store1();
    EXPECT_EQ((std::vector<int16_t>{sxd1.TextWinX1, sxd1.TextWinY1, sxd1.TextWinX2, sxd1.TextWinY2}),
              (std::vector<int16_t>{9, 3, 78, 20}));
    EXPECT_EQ(a.upycmnd, 22);
    EXPECT_EQ(c.Store().xmaxv - c.Store().xminv, 801);
    EXPECT_EQ(c.Dim().KlMouseX, 400); // 400.5 to the even neighbour
    // 600 halves to 300 exactly, so this coordinate needs no rounding, unlike the x above.
    EXPECT_EQ(c.Dim().KlMouseY, 300);
    EXPECT_EQ(a.nowin, 1);
    EXPECT_EQ(a.cmndline, "Command:");
    EXPECT_EQ(a.msgline, "Message:");
    // The length 3 is needed because the first byte is zero; without it the string would be empty.
    EXPECT_EQ(a.AllSp, std::string("\0\xff\xff", 3));
    // Each number stands between a blank and a ">", so a search for " 2>" finds command 2 but not
    // the end of " 12>".
    EXPECT_EQ(a.gselect, "> 2> 3> 26> 28> 29> 30> 8> 9> 10> 11> 12> 64> 66> 56> 209> 210>");
}

TEST(InterpCommandLine, ResetAndNextPrompt)
{
    CmdLineControl c;
    KeloActionState& a = c.State();
    cModSxd1& sxd1 = c.In().Store1();
    // One text is longer than the line and one shorter: 45 characters are cut to 40, and "abc" is
    // filled up with 37 blanks.
    for (const std::string& h : {std::string(45, 'x'), std::string("abc")}) {
        a.h1 = h;
        a.inpcomx = a.inpcomy = 0;
        sxd1.ResetCommandLine(a.h1, a.cmndlinew, a.cmndlx0, a.inpcomx, a.inpcomy, a.cmndline, a.OldComH);
        EXPECT_EQ(a.OldComH, Padded(h.substr(0, 40)));
        EXPECT_EQ(a.inpcomx, 9); // after "Command:"
        EXPECT_EQ(a.inpcomy, 24);
        // The text is used up by the reset, so the next round has to set it again and the same
        // text cannot be shown twice.
        EXPECT_EQ(a.h1, "");
    }
    // The same 40 characters go to the text screen, on row 24, where the input position was set as
    // well.
    EXPECT_EQ(PrgRest::TextScreenCalls().back(),
              (PrgRest::TextScreenCall{"PrintTextAt", Padded("abc"), 0, 1, 24, 0, 0}));

    // The next prompt, and whether the command area is cleared.
    struct Case {
        const char* selectm;
        int16_t selecton;
        const char* oldComH;
        const char* h1;
        float onoff;
        bool scrolled;
    };
    // The selection prompt is taken when selecton is 2 and selectm is not empty, with onoff 2;
    // otherwise it is the command prompt, with onoff 1. The area is left alone when the old line
    // already shows the chosen prompt, where capitals and trailing blanks do not matter:
    // "command:" followed by blanks equals "Command:".
    const std::vector<Case> cases = {
        {"", 0, "", "Command:", 1.0f, true},
        {"", 2, "", "Command:", 1.0f, true},
        {"Select objects:", 2, "", "Select objects:", 2.0f, true},
        {"Select objects:", 0, "", "Command:", 1.0f, true},
        {"", 0, "command:                   ", "Command:", 1.0f, false},
        {"Select objects:", 2, "Select objects:", "Select objects:", 2.0f, false},
    };
    cModKelo& kelo = c.In().Commands();
    for (const Case& k : cases) {
        PrgRest::TextScreenCalls().clear();
        // 0 is neither of the expected values, so a call that does not set onoff is noticed.
        a.onoff = 0;
        kelo.NearDelCommand(a.onoff, a.h1, a.cmndline, k.selecton, k.selectm, k.oldComH, a.upycmnd, a.cmndlx0,
                            a.cmndlinew, a.inpcomx, a.inpcomy);
        EXPECT_EQ(a.h1, k.h1) << k.selectm << k.selecton;
        EXPECT_EQ(a.onoff, k.onoff) << k.selectm << k.selecton;
        // The area cleared: the cursor, then rows 23 and 22 to 23 blank.
        EXPECT_EQ(PrgRest::TextScreenCalls().size(), k.scrolled ? 6u : 0u) << k.oldComH;
    }
}

TEST(InterpStatusLine, MessagesOnTheLine)
{
    CmdLineControl c;
    KeloActionState& a = c.State();
    c.In().Store1().ShowMessage(32);
    EXPECT_EQ(a.OldComH, Padded("Message:no select ..."));
    // The prefix takes 8 of the 40 places, so 32 of the 40 letters remain.
    c.Store().sxdmsg(std::string(40, 'y'), 0);
    EXPECT_EQ(a.OldComH, "Message:" + std::string(32, 'y'));
    c.In().Store1().ShowMessage(200); // past the count: the prefix alone
    EXPECT_EQ(a.OldComH, Padded("Message:"));

    // The command support's messages reach the line through the store's links.
    int16_t MakeVertOn = 0;
    std::string vertices;
    cModKelo& kelo = c.In().Commands();
    kelo.AddInVertexSel(MakeVertOn, vertices, 8, 0, 0, 5, 0);
    // The first piece ends at (5,0) and the second runs from (20,20) to (30,30). They share no
    // point, so no polyline can be formed from them, and MakeVertOn becomes 2 along with the
    // message.
    kelo.AddInVertexSel(MakeVertOn, vertices, 8, 20, 20, 30, 30);
    EXPECT_EQ(MakeVertOn, 2);
    EXPECT_EQ(a.OldComH, Padded("Message:No Continius Polyline ..."));

    struct Case {
        float count;
        const char* line;
    };
    // The count comes as a float and is shown without decimals. One object still reads "objects";
    // zero has a text of its own.
    for (const Case& k : std::vector<Case>{{5, "Message:Selected 5 objects"},
                                           {1, "Message:Selected 1 objects"},
                                           {0, "Message:Nothing to Select"}}) {
        kelo.SelectMsg(k.count);
        EXPECT_EQ(a.OldComH, Padded(k.line));
    }

    c.Store().SelectStr = "abc";
    a.CmdArmed = 1;
    // Erasing the selection string also disarms the command, so it cannot go on with a selection
    // that is gone.
    c.Store().EraseSelStr();
    EXPECT_EQ(c.Store().SelectStr, "");
    EXPECT_EQ(a.CmdArmed, 0);
}

TEST(InterpStatusLine, SelectAllReportsTheCount)
{
    CmdLineControl c;
    cModSxd& s = c.Store();
    // One entry for each of 256 layers, all 0: no layer is locked or off, so neither line is held
    // back from the selection.
    s.LayerLock.assign(256, 0);
    s.LayerOff.assign(256, 0);
    for (float x : {0.0f, 5.0f})
        ASSERT_GT(s.Direct_SxdLine(x, 0, 0, x + 1, 1, 0, 3, 1, 0, 0, {}, false), 0);
    s.SetAllSelectStr();
    // SelectAll asks the walk for a selection of everything. The walk lowers it again when it is
    // done, so a later walk does not select, and reports the two lines added above.
    s.SelectAll = 1;
    SxdWalk(c.In()).Run(0);
    EXPECT_EQ(s.SelectAll, 0);
    EXPECT_EQ(c.State().OldComH, Padded("Message:Selected 2 objects"));
}

TEST(InterpStatusLine, LayerLabelAndScrollThumb)
{
    CmdLineControl c;
    cModSxd2& sxd2 = c.In().Store2();
    // The layer number is filled up to three places on the right. It is not cut when longer, so
    // layer 1234 gives a label of nine characters.
    for (const auto& [layer, label] : std::vector<std::pair<int16_t, std::string>>{
             {5, "Layer5  "}, {123, "Layer123"}, {1234, "Layer1234"}, {0, "Layer0  "}}) {
        sxd2.SetCurLCW(layer, 3, 2);
        EXPECT_EQ(sxd2.CurLCW, label);
    }
    struct Case {
        float barle, nowmin, nowmax, min, max;
        int16_t t;
    };
    // A window in the middle, 40 to 60 of 0 to 100, puts the thumb at 50. One that touches an end
    // puts it at that end of the bar, 100 or 1, and not at its own centre 95 or 5. A bar without
    // length gives 0, and a range without extent gives 1.
    for (const Case& k : std::vector<Case>{{100, 40, 60, 0, 100, 50},
                                           {100, 90, 100, 0, 100, 100},
                                           {100, 0, 10, 0, 100, 1},
                                           {100, 60, 40, 100, 0, 50}, // each pair swapped first
                                           {0, 40, 60, 0, 100, 0},
                                           {100, 40, 60, 5, 5, 1},
                                           {100, 200, 300, 0, 100, 0}}) { // centre outside
        // -9 lies outside the results expected here, so a path that returns without setting t
        // would show.
        int16_t t = -9;
        cModSxd1::sxdshbara(k.barle, k.nowmin, k.nowmax, k.min, k.max, t);
        EXPECT_EQ(t, k.t) << k.barle << " " << k.nowmin << ".." << k.nowmax;
    }
}

TEST(InterpMessages, TheCacheAndTheLanguage)
{
    CmdLineControl c;
    std::string text = "unchanged";
    const int32_t kl = c.In().Parts().klIndex;
    PrgRest::GetMessageText(43, text, kl);
    EXPECT_EQ(text, "Distance= ");
    PrgRest::GetMessageText(42, text, kl);
    // The blanks belong to the message: this one holds column headings whose places depend on
    // them, so they must not be trimmed.
    EXPECT_EQ(text, "LayerColorWidthLtypePtypez    h    ");
    PrgRest::GetMessageText(1, text, kl);
    EXPECT_EQ(text, "   There is not enough memory to execute KELO.EXE.    ");
    PrgRest::GetMessageText(75, text, kl);
    // An empty message overwrites the text of the one before. This differs from a missing file,
    // which leaves the text alone, as the end of the test shows.
    EXPECT_EQ(text, "");

    // The language: the next message comes from the Greek file.
    c.Prop().Language(30);
    // No reload is asked for after the change of language; the next look-up has to notice it by
    // itself.
    c.In().Store1().ShowMessage(32);
    EXPECT_EQ(c.State().OldComH.substr(0, 8), "Message:");
    // The line is padded to 40, so just the length of the message is compared.
    EXPECT_EQ(c.State().OldComH.substr(8, ShippedMessage(1, 32).size()), ShippedMessage(1, 32));
    // Info names the kind in it.
    std::vector<std::string> shown;
    // The handler takes the place of a message box and holds a reference to the local list, so it
    // is removed again right after the call.
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    c.In().Commands().KindLineInfo(1, 0, 0, 0, 0, 0, 4, 2, 1, 3, 1);
    LibGen::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1u);
    // The message file's DOS Greek, turned into the Windows page and shown
    // as its letters.
    std::string kind = ShippedMessage(1, 26);
    LibGen::DosToWinGreek(kind);
    // The numbers 4, 2, 1 and 3 of the call appear as L, C, W and T behind the kind name.
    EXPECT_EQ(shown[0], rt::CodePage::Get(1253).BytesToUtf8(kind) + "/L4/C2/W1/T3");
    // Makes sure that the message really holds Greek letters; with plain ASCII the conversion
    // would change nothing and the check above would prove little.
    EXPECT_NE(kind, ShippedMessage(1, 26)) << "a Greek kind name";

    // A file of one's own: -2 reads it again, a plain look-up does not.
    const fs::path own = fs::path(c.data.path().toStdString()) / "own";
    fs::create_directories(own);
    c.Dim().sDirOpt(own.string());
    // The file is named MSG1 because the language set above reads from number 1. The blanks after
    // the closing quote are not part of the message, and the second entry is there but empty.
    CmdLineTestWrite(own / "MSG1.OPT", " 2 \r\n\"one\"   \r\n\"\"\r\n");
    PrgRest::GetMessageText(1, text, kl);
    // The new directory alone does not touch the cache, so the shipped text is still returned.
    EXPECT_EQ(text, ShippedMessage(1, 1)); // still the loaded cache
    PrgRest::GetMessageText(-2, text, kl);
    PrgRest::GetMessageText(1, text, kl);
    EXPECT_EQ(text, "one");
    PrgRest::GetMessageText(2, text, kl);
    EXPECT_EQ(text, "");
    CmdLineTestWrite(own / "MSG1.OPT", " 1 \r\n\"two\"\r\n");
    PrgRest::GetMessageText(1, text, kl);
    // The file now says "two", but a plain look-up does not go back to it while the cache is
    // filled.
    EXPECT_EQ(text, "one");
    PrgRest::GetMessageText(-2, text, kl);
    PrgRest::GetMessageText(1, text, kl);
    EXPECT_EQ(text, "two");

    // A missing file: the text stays as it was, and the cache too; emptied,
    // nothing is there until the file comes back.
    fs::remove(own / "MSG1.OPT");
    // A failed reload must not empty the cache, so the messages stay usable when the file
    // disappears while the control runs.
    PrgRest::GetMessageText(-2, text, kl);
    PrgRest::GetMessageText(1, text, kl);
    EXPECT_EQ(text, "two");
    // After -1 there is no cache to fall back on. The look-up then has to try the file, finds none
    // and leaves the caller's text as it was.
    PrgRest::GetMessageText(-1, text, kl);
    text = "as it was";
    PrgRest::GetMessageText(1, text, kl);
    EXPECT_EQ(text, "as it was");
}
