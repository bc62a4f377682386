// The number dialogs over a scripted input box, on a started control (its
// message file in English), and the hatch parameter file.
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/common/cDirect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Drives the number dialogs of cModKelo with scripted typing and checks the answer flag, the
// values handed back, the start texts and labels, the status line and the beeps. A test queues its
// typing with Ok or Esc, calls a dialog with its values passed by reference, then compares those
// values and what the box recorded. A call with nothing queued comes back as a cancelled one. The
// control must stay the first member, because the command object and the box are both reached
// through it. The beep handler captures the fixture, so TearDown takes it off before the fixture
// goes.
struct NumberDialogs : ::testing::Test {
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    int beeps = 0;
    void SetUp() override { LibGen::SetBeepHandler([this] { ++beeps; }); }
    void TearDown() override { LibGen::SetBeepHandler(nullptr); }
    // Cuts the trailing blanks off the status text. For an empty or all-blank text
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty string.
    std::string StatusLine()
    {
        const std::string& h = c.State().OldComH;
        return h.substr(0, h.find_last_not_of(' ') + 1);
    }
};

TEST_F(NumberDialogs, StartValuesArePaddedCompactNumbers)
{
    // The width is a minimum: 12 in a field of 3 gets one blank, while -1.5 needs four characters
    // and comes out whole rather than cut.
    const struct {
        int16_t maxle;
        float v;
        const char* text;
    } cases[] = {{8, 2.5f, "2.5     "}, {8, 0, "0       "}, {8, 0.25f, "0.25    "}, {3, -1.5f, "-1.5"}, {3, 12, "12 "}};
    for (const auto& k : cases) {
        // The old text shows that the number replaces what the string held and is not appended to
        // it.
        std::string m = "old";
        cModKelo::MakeOneNumber(k.maxle, k.v, m);
        EXPECT_EQ(m, k.text) << k.v;
    }
    std::string mx, my;
    cModKelo::MakeTwoNumbers(4, 7, 0.5f, mx, my);
    EXPECT_EQ(mx, "7   ");
    EXPECT_EQ(my, "0.5 ");

    // Both counters go in as 0, yet the box starts at 2 and 1: the array dialog does not show the
    // caller's values.
    int16_t x = 0, y = 0, ans = 0;
    kelo.ArrayDialogBox(0, ans, x, y);
    EXPECT_EQ(box.Starts(), (std::vector<std::string>{"2  ", "1  "}));
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"Counter X=  ", "Counter Y=  "}));
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(x, 0);   // Esc leaves both
    // Fractions are rounded down, not towards zero: 4.7 gives 4, but -2.2 gives -3.
    box.Ok({"4.7", "-2.2"});
    kelo.ArrayDialogBox(0, ans, x, y);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -3);
}

TEST_F(NumberDialogs, LimitsAreOrderedAndAllZeroIsRefused)
{
    // The z limits go in as 7 and -7 to show that the dialog ignores them: its Zmin field starts
    // at 0 all the same.
    float maxx = 100, minx = -5, maxy = 50, miny = 1, maxz = 7, minz = -7;
    int16_t ans = 0;
    // Six zeros would make an empty range, so the dialog answers 0 and the six limits keep their
    // old values, z included.
    box.Ok({"0", "0", "0", "0", "0", "0"});
    kelo.LimitsDialogBox(0, ans, maxx, minx, maxy, miny, maxz, minz);
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(box.calls.back().items[1], "Xmin= -5      _");
    EXPECT_EQ(box.calls.back().items[3], "Zmin= 0       _");
    EXPECT_EQ(box.calls.back().items[5], "Ymax= 50      _");
    EXPECT_EQ((std::vector<float>{maxx, minx, maxy, miny, maxz, minz}), (std::vector<float>{100, -5, 50, 1, 7, -7}));

    // The fields run Xmin, Ymin, Zmin, Xmax, Ymax, Zmax. X is typed as 10 to 0 and y as 3 to -4,
    // and both pairs come back with the larger value as the maximum. The typed z values 9 and 5
    // are dropped, and both z limits become 0.
    box.Ok({"10", "3", "9", "0", "-4", "5"});
    kelo.LimitsDialogBox(0, ans, maxx, minx, maxy, miny, maxz, minz);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ((std::vector<float>{maxx, minx, maxy, miny, maxz, minz}), (std::vector<float>{10, 0, 3, -4, 0, 0}));
}

TEST_F(NumberDialogs, CountsOfDivideAndPolygon)
{
    // A fraction is cut, so 3.9 divides by 3. The value 40000 does not fit an int16_t and must be
    // refused before it is narrowed, or it would wrap to a negative count.
    const struct {
        const char* typed;
        int16_t ans, count;
    } divide[] = {{"3.9", 1, 3}, {"40000", 0, 0}, {"-1", 0, 0}, {"32000", 1, 32000}};
    for (const auto& k : divide) {
        // Starting at 77 shows that a refused number still writes the count: it becomes 0, unlike
        // the vertex count below, which keeps its old value.
        int16_t ans = 9, count = 77;
        box.Ok({k.typed});
        kelo.DivideDialogBox(0, ans, count);
        EXPECT_EQ(ans, k.ans) << k.typed;
        EXPECT_EQ(count, k.count) << k.typed;
    }
    EXPECT_EQ(box.calls.back().items[1], "Divide Number=     _");

    // The limits are tested from both sides: 3 and 60 are taken, 2 and 61 are refused with a
    // message, and the count stays at 5.
    const struct {
        const char* typed;
        int16_t ans, count;
        bool message;
    } vertices[] = {{"2", 0, 5, true}, {"61", 0, 5, true}, {"3", 1, 3, false}, {"60", 1, 60, false},
                    {"99999", 0, 5, true}};
    for (const auto& k : vertices) {
        // Emptied for each case, since a message left from a refused number would otherwise be
        // read as belonging to the next one.
        c.State().OldComH.clear();
        int16_t ans = 9, count = 5;
        box.Ok({k.typed});
        kelo.VerticesDialogBox(0, ans, count);
        EXPECT_EQ(ans, k.ans) << k.typed;
        EXPECT_EQ(count, k.count) << k.typed;
        EXPECT_EQ(StatusLine() == "Message:Wrong number of vertices...", k.message) << k.typed;
    }
}

TEST_F(NumberDialogs, GridAskesItsTwoSteps)
{
    float dx = 2.5f, dy = 0;
    int16_t ans = 0;
    box.Ok({"4", "1.25"});
    // The first argument picks the labels: 1 asks for A1 and A2, 0 for Dx and Dy.
    kelo.GridDialogBox(1, 0, ans, dx, dy);
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"A1=  ", "A2=  "}));
    EXPECT_EQ(box.Starts(), (std::vector<std::string>{"2.5     ", "0       "}));
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, 1.25f);
    // Nothing is queued for this call, so it ends as cancelled, and dx keeps the 4 from the call
    // before.
    kelo.GridDialogBox(0, 0, ans, dx, dy);
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"Dx=  ", "Dy=  "}));
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(dx, 4);
}

TEST_F(NumberDialogs, ChangeChecksItsSlot)
{
    // The energty code picks the slot returned in changen: 95 to 97 give 1 to 3, 98 and 99 share
    // 4, 100 gives 5 and 101 gives 6. The slot is set even when the number is refused. Codes 96
    // and 97 cut fractions, so 12.7 becomes 12, while 100 and 101 keep them.
    const struct {
        int16_t energty;
        const char* typed;
        int16_t ans, changen, pstyle;
        float w;
        int beeps;
    } cases[] = {
        {97, "0", 0, 3, 9, 0, 1},        // width 0
        {97, "2.9", 1, 3, 0, 2, 0},
        {96, "300", 0, 2, 9, 300, 1},    // colour out of range
        {96, "12.7", 1, 2, 0, 12, 0},
        {95, "-1", 0, 1, 9, -1, 1},
        {100, "-3.5", 1, 5, 0, -3.5f, 0},// z as is
        {99, "4", 1, 4, 1, 4, 0},        // point type shares slot 4
        {98, "4", 1, 4, 0, 4, 0},
        {101, "7.25", 1, 6, 0, 7.25f, 0},
    };
    for (const auto& k : cases) {
        beeps = 0;
        // The 9 in pstyle tells the two outcomes apart: a refused number leaves it, an accepted
        // one writes 0, or 1 for code 99.
        int16_t ans = 9, changen = 0, pstyle = 9;
        float w = 0;
        box.Ok({k.typed});
        kelo.ChangeDialogBox(0, 0, ans, k.energty, changen, w, pstyle);
        EXPECT_EQ(ans, k.ans) << k.energty << " " << k.typed;
        EXPECT_EQ(changen, k.changen) << k.energty << " " << k.typed;
        EXPECT_EQ(pstyle, k.pstyle) << k.energty << " " << k.typed;
        // A refused number is still handed back in w, for example 300 for the colour, so a caller
        // has to look at ans before using it.
        EXPECT_EQ(w, k.w) << k.energty << " " << k.typed;
        EXPECT_EQ(beeps, k.beeps) << k.energty << " " << k.typed;
    }
    int16_t ans = 0, changen = 0, pstyle = 0;
    float w = 0;
    // With Esc there is no value to judge, and what counts here is the text of the field: it
    // starts blank for the colour and for z.
    box.Esc();
    kelo.ChangeDialogBox(0, 0, ans, 96, changen, w, pstyle);
    EXPECT_EQ(box.calls.back().items[1], "Color =         _");
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"Color=  "}));
    kelo.ChangeDialogBox(0, 0, ans, 100, changen, w, pstyle);
    EXPECT_EQ(box.calls.back().items[1], "z = " + std::string(8, ' ') + "_");
}

TEST_F(NumberDialogs, ChangeOfTheFontWantsANewNumber)
{
    // For code 119 the last argument carries the font number in and out, and the box starts with
    // it. Typing the same 2 again counts as no change and answers 0; 3 answers 1 and is stored.
    int16_t ans = 0, changen = 0, font = 2;
    float w = 0;
    box.Ok({"2"});
    kelo.ChangeDialogBox(0, 0, ans, 119, changen, w, font);
    EXPECT_EQ(box.calls.back().items[1], "Font number = 2       _");
    EXPECT_EQ(ans, 0);
    EXPECT_EQ(font, 2);
    box.Ok({"3"});
    kelo.ChangeDialogBox(0, 0, ans, 119, changen, w, font);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(font, 3);
}

TEST_F(NumberDialogs, ADirectChangeValueIsTakenWithoutABox)
{
    // The value set here stands in for the typing: the dialog returns 7 in slot 2 for code 96, and
    // the box records no call.
    c.In().Parts().Direct->Set_DirectChange(rt::Variant(7.0));
    int16_t ans = 0, changen = 0, pstyle = 0;
    float w = 0;
    kelo.ChangeDialogBox(0, 0, ans, 96, changen, w, pstyle);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(ans, 1);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(changen, 2);
    c.In().Parts().Direct->Erase_DirectChange();
}

TEST_F(NumberDialogs, HatchValuesAreKeptInRange)
{
    // Values out of range become 0 instead of keeping the caller's: angles 400 and -91 and borders
    // 9 and -1 all give 0, while 360 and -45 pass. Inside is a flag, so 7 and 300 both give 1.
    // Empty fields count as 0, and the mask loses its trailing blanks.
    const struct {
        const char* dist;
        const char* angle;
        const char* inside;
        const char* border;
        const char* mask;
        float Hdist, Htheta;
        int16_t Hin, Hbrd;
        const char* HMask;
    } cases[] = {
        {"0.5", "45", "7", "9", "ANSI31  ", 0.5f, 45, 1, 0, "ANSI31"},
        {"1", "-45", "0", "-1", "", 1, -45, 0, 0, ""},
        {"2", "400", "1", "3", "x", 2, 0, 1, 3, "x"},
        {"2", "-91", "300", "2.9", "", 2, 0, 1, 2, ""},
        {"2", "360", "", "", "", 2, 360, 0, 0, ""},
    };
    for (const auto& k : cases) {
        // The start values differ from most expected results, so a field the dialog failed to
        // write would show up.
        float dist = 9, angle = 9;
        int16_t in = 0, brd = 1, ans = 0;
        std::string mask = "old";
        box.Ok({k.dist, k.angle, k.inside, k.border, k.mask});
        kelo.HatchDialogBox(0, ans, dist, angle, in, brd, mask);
        EXPECT_EQ(ans, 1);
        EXPECT_EQ(dist, k.Hdist) << k.dist;
        EXPECT_EQ(angle, k.Htheta) << k.angle;
        EXPECT_EQ(in, k.Hin) << k.inside;
        EXPECT_EQ(brd, k.Hbrd) << k.border;
        EXPECT_EQ(mask, k.HMask) << k.mask;
    }
    EXPECT_EQ(box.Labels(), (std::vector<std::string>{"HatchD=  ", "HAngle=  ", "Inside=  ", "Border=  ", "Mask:  "}));
    EXPECT_EQ(box.Starts()[4], std::string(8, ' '));   // blanks only: an empty mask
    EXPECT_EQ(box.calls.back().items[5], "Mask  : " + std::string(8, ' ') + "_");
}

TEST_F(NumberDialogs, RefusedOrCancelledAnswersKeepTheValues)
{
    enum How { Refused, Cancelled, Disabled };
    // Three ways to get no answer, and the values must survive each: text that is no plain number,
    // a cancelled box, and dialogs switched off with 0.
    for (How how : {Refused, Cancelled, Disabled}) {
        float arr = 2.5f, dist = 0.5f, angle = 30;
        int16_t in = 1, brd = 2, ans = 9;
        std::string mask = "M";
        c.Prop().DialogEnabled(how == Disabled ? 0 : -1);
        const size_t calls = box.calls.size();
        // One wrong field refuses the whole dialog: 1,5 has a comma, and 1e3 in the border field
        // has an exponent, though the fields before it are good.
        if (how == Refused) {
            box.Ok({"1,5"});
            box.Ok({"1", "2", "0", "1e3", "X"});
        }
        kelo.DimDialogBox(0, ans, arr);
        EXPECT_EQ(ans, 0) << how;
        EXPECT_EQ(arr, 2.5f) << how;
        kelo.HatchDialogBox(0, ans, dist, angle, in, brd, mask);
        EXPECT_EQ(ans, 0) << how;
        EXPECT_EQ((std::vector<float>{dist, angle}), (std::vector<float>{0.5f, 30})) << how;
        EXPECT_EQ(in, 1) << how;
        EXPECT_EQ(brd, 2) << how;
        EXPECT_EQ(mask, "M") << how;
        // A refused box is not shown again: one call for each of the two dialogs. With dialogs
        // switched off the box is not called at all.
        EXPECT_EQ(box.calls.size(), calls + (how == Disabled ? 0 : 2)) << how;
    }
    // The last pass of the loop left the dialogs off, so they must be on again before the next
    // call can reach the box.
    c.Prop().DialogEnabled(-1);
    float arr = 0;
    int16_t ans = 0;
    box.Ok({"3"});
    kelo.DimDialogBox(0, ans, arr);
    EXPECT_EQ(box.calls.back().items[1], "Distance= " + std::string(8, ' ') + "_");
    EXPECT_EQ(arr, 3);
}

TEST_F(NumberDialogs, TheHatchFileHoldsFiveLines)
{
    const std::string path = c.Dim().sWorkDir() + "hatch.tmp";
    {
        // A longer file is put there first. If the writer did not replace it whole, leftover x
        // characters would follow the five lines.
        std::ofstream old(path, std::ios::binary);
        old << std::string(100, 'x');
    }
    std::string info, mask;
    kelo.MakeHatchAsciiFile(0.5f, 45, 1, 0, info, mask);
    EXPECT_EQ(info, path);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function, not a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Numbers have a blank in the place of the sign and no zero before the point, so 0.5 is
    // written as " .5". An empty mask still gets its line, which keeps the count at five.
    EXPECT_EQ(bytes, std::string(" .5\r\n 45\r\n 1\r\n 0\r\n\r\n"));

    // The mask is both input and output: it is written as the fifth line and then handed back
    // empty.
    mask = "ANSI31";
    kelo.MakeHatchAsciiFile(-1.25f, 0, 0, 3, info, mask);
    EXPECT_EQ(mask, "");
    std::ifstream again(path, std::ios::binary);
    const std::string second((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(second, std::string("-1.25\r\n 0\r\n 0\r\n 3\r\nANSI31\r\n"));
}

TEST_F(NumberDialogs, ByteValuesFallBackOutsideTheirRange)
{
    // Out of range and unreadable are treated differently: 256 and -1 give the fallback 44, but
    // abc reads as 0, which is in range and stays 0. Reading stops at the first character that
    // does not fit, so 7x gives 7.
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {{"255", 255}, {"256", 44}, {"-1", 44}, {"0", 0}, {"12.9", 12}, {"abc", 0}, {"7x", 7}};
    for (const auto& k : cases) {
        int16_t v = -5;
        cModKelo::GetDtByteValue(v, 44, k.text);
        EXPECT_EQ(v, k.value) << k.text;
    }
}

} // namespace

TEST_F(NumberDialogs, ANumberPastASinglesRangeIsRefusedAndChangesNothing)
{
    // 1 and 39 zeros is 1e39, above the largest float of about 3.4e38. It is spelled in digits
    // because a field refuses an exponent, which would hide the range check.
    const std::string past = "1" + std::string(39, '0');
    float maxx = 100, minx = -5, maxy = 50, miny = 1, maxz = 7, minz = -7;
    float dx = 2, dy = 3, arr = 4, dist = 0.5f, angle = 30, w = 9;
    int16_t in = 1, brd = 2, changen = 0, pstyle = 0;
    std::string mask = "M";
    int16_t ans[5] = {9, 9, 9, 9, 9};
    box.Ok({"0", "0", "0", "-" + past, "3", "0"});
    kelo.LimitsDialogBox(0, ans[0], maxx, minx, maxy, miny, maxz, minz);
    // The first step is good and the second too large; dx must still keep its 2, so nothing may be
    // stored before both are checked.
    box.Ok({"1", past});
    kelo.GridDialogBox(0, 0, ans[1], dx, dy);
    box.Ok({past});
    kelo.DimDialogBox(0, ans[2], arr);
    box.Ok({past, "0", "1", "0", ""});
    kelo.HatchDialogBox(0, ans[3], dist, angle, in, brd, mask);
    box.Ok({"-" + past});
    kelo.ChangeDialogBox(0, 0, ans[4], 100, changen, w, pstyle);
    EXPECT_EQ(std::vector<int16_t>(std::begin(ans), std::end(ans)), std::vector<int16_t>(5, 0));
    EXPECT_EQ((std::vector<float>{maxx, minx, maxy, miny, dx, dy, arr, dist, angle}),
              (std::vector<float>{100, -5, 50, 1, 2, 3, 4, 0.5f, 30}));
    EXPECT_EQ(mask, "M");
    EXPECT_EQ(in, 1);

    // A direct change value past the range is refused as the box refuses it.
    c.In().Parts().Direct->Set_DirectChange(rt::Variant(1e39));
    // Set back to 9 because the call before already left 0 here.
    ans[4] = 9;
    kelo.ChangeDialogBox(0, 0, ans[4], 101, changen, w, pstyle);
    c.In().Parts().Direct->Erase_DirectChange();
    EXPECT_EQ(ans[4], 0);
}

// A start value is one the field takes back: a number whose compact form
// has an exponent is written out in digits, so that OK on the values shown
// keeps them.
TEST_F(NumberDialogs, StartValuesWithoutAnExponentAreTakenBackAsShown)
{
    // Seven significant digits are kept, so 12345678 is shown as 12345680. The eight characters
    // are again a minimum: -0.000015 takes nine and 3e38 takes 39.
    const struct {
        float v;
        const char* text;
    } cases[] = {{2e7f, "20000000"}, {12345678.f, "12345680"}, {1e-5f, "0.00001 "}, {-1.5e-5f, "-0.000015"},
                 {3e38f, "300000000000000000000000000000000000000"}, {1234567.f, "1234567 "}, {0.0001f, "0.0001  "}};
    for (const auto& k : cases) {
        std::string m;
        cModKelo::MakeOneNumber(8, k.v, m);
        EXPECT_EQ(m, k.text) << k.v;
    }
    float maxx = 2e7f, minx = -1e-5f, maxy = 50, miny = 1, maxz = 0, minz = 0;
    int16_t ans = 9;
    box.Esc();
    kelo.LimitsDialogBox(0, ans, maxx, minx, maxy, miny, maxz, minz);
    // The first call is cancelled and serves to collect the start texts. Their padding is cut and
    // they are typed back unchanged, so the second call must return the same limits.
    std::vector<std::string> shown = box.Starts();
    for (std::string& t : shown)
        t = InputBoxItems::RTrim(t);
    box.Ok(shown);
    kelo.LimitsDialogBox(0, ans, maxx, minx, maxy, miny, maxz, minz);
    EXPECT_EQ(ans, 1);
    EXPECT_EQ((std::vector<float>{maxx, minx, maxy, miny}), (std::vector<float>{2e7f, -1e-5f, 50, 1}));
}
