// The walk's bookkeeping pieces of the command support: the small
// constants, and the end of a walk that measured and changed in one go
// (the length reported, the change file closed, the selection cleared).
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/store/cModSxd1.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The newest entry of the undo ring.
std::string BookkeepingNewestUndo(InterpControl& c)
{
    // The tests compare a read taken before a call with one taken after it, so op 4 has to leave
    // the entry in the ring. UndoBuffer takes op as a variable, which is why it isn't a literal.
    int16_t op = 4;
    std::string entry;
    c.In().Store1().UndoBuffer(op, entry);
    return entry;
}

} // namespace

TEST(InterpBookkeeping, SmallConstants)
{
    // The nines differ from every expected value, so an output left unwritten shows up, including
    // the one that should be 0.
    int16_t v[5] = {9, 9, 9, 9, 9};
    cModKelo::GetOneTwoEtc(v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ(std::vector<int16_t>(v, v + 5), (std::vector<int16_t>{0, 1, 2, 3, 4}));
}

TEST(InterpBookkeeping, MeasureAndChangeEndInOneCall)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    cModSxd& s = c.Store();
    // A change under way: its file opened on a record's head.
    std::vector<uint8_t> page(64, 7);
    int16_t firstdr = 0, aaChange = 0, drawtrans = 0;
    kelo.NearChange(2, 5, firstdr, 0, aaChange, page, 10, "abc", 0, drawtrans);
    // Without an open file here, the check for ChangeFileNo 0 at the end would pass even if
    // nothing had been closed.
    ASSERT_NE(kelo.ChangeFileNo, 0);
    ASSERT_EQ(aaChange, 1);

    std::vector<std::string> shown;
    // The handler holds a reference to the local vector, so it must be taken out again before the
    // test can return. That is why the ASSERT on the count comes only after the handler is reset.
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    s.SelectStr = "abc";
    // measure and change are both set, so a single call has to finish both jobs. It reports
    // through these same variables, which come back as 0.
    int16_t measure = 1, info = 0, change = 2, dxf = 0;
    float length = 12.345678f;
    kelo.NearMeasureInfoEtc(firstdr, 0, 0, aaChange, measure, length, info, change, dxf);
    LibGen::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Distance = 12.3457"); // a point, whatever the locale
    EXPECT_EQ(measure, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(kelo.ChangeFileNo, 0); // closed
    EXPECT_EQ(change, 0);
    EXPECT_EQ(firstdr, 0);
    EXPECT_EQ(aaChange, 1);
    EXPECT_TRUE(s.SelectStr.empty());
    // Closing the change file doesn't delete it: it stays in the work directory after its number
    // has gone back to 0.
    EXPECT_TRUE(LibFileIO::FileExists(c.Dim().sWorkDir() + "~CH1.tmp"));
}

TEST(InterpBookkeeping, InfoAndDistanceStayOnTheStatusLine)
{
    // The control's own links: the texts go to its status line, after
    // "Message:", as well as into their box.
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    struct Case {
        std::function<void()> show;
        std::string text;
    };
    // The tenth argument is 3 in both KindLineInfo rows, yet the line shows T3 and the block T0.
    // The seventh, eighth and ninth arguments appear unchanged as L, C and W in both.
    const std::vector<Case> cases{
        {[&] { kelo.KindLineInfo(1, 0, 0, 0, 0, 0, 4, 2, 1, 3, 1); }, "Line/L4/C2/W1/T3"},
        {[&] { kelo.KindLineInfo(0, 0, 0, 1, 0, 0, 0, 7, 0, 3, 4); }, "Block/L0/C7/W0/T0"},
        {[&] { kelo.ShowMhkos(12.345678f); }, "Distance = 12.3457"},
    };
    for (const Case& k : cases) {
        // Cleared for each row, so a text left by the row before can't satisfy the check.
        c.State().OldComH.clear();
        std::vector<std::string> shown;
        LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
        k.show();
        LibGen::SetMessageHandler({});
        EXPECT_EQ(shown, std::vector<std::string>{k.text});
        const std::string& line = c.State().OldComH;
        // Trailing blanks are cut off before comparing. For a line that is empty or all blanks,
        // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty string.
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "Message:" + k.text);
    }
}

TEST(InterpBookkeeping, StartValuesOfAWalk)
{
    // rotate, mirror, scale, move, general transform -> matrch
    const struct {
        // A move alone gives 2, but a mirror together with a move gives 1, so the move counts only
        // when no other flag is set with it.
        int16_t rotate, mirror, scale, move, transform, matrch;
    } cases[] = {{0, 0, 0, 1, 0, 2}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 1}, {0, 0, 1, 0, 0, 1},
                 {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};
    for (const auto& t : cases) {
        int16_t kind = -1;
        // The flags reach matrch in two steps: Nearmatrch turns them into kind, and NearDiafora1
        // derives matrch from kind. Both start at -1 so that a result of 0 must really have been
        // written.
        cModSxd1::Nearmatrch(kind, t.rotate, t.mirror, t.scale, t.move, t.transform);
        float bufmin = 0, bufmax = 0, ze = 0;
        int16_t oti = 5, nowzoom = 5, slemaz = 5, matrch = -1;
        int32_t maxselect = 0;
        std::string sel = "kept";
        cModKelo::NearDiafora1(bufmin, bufmax, ze, oti, nowzoom, slemaz, maxselect, matrch, kind, 0, sel, "second");
        EXPECT_EQ(matrch, t.matrch) << t.rotate << t.mirror << t.scale << t.move << t.transform;
        EXPECT_EQ(bufmin, 4000);
        EXPECT_EQ(bufmax, 9600);
        EXPECT_EQ(ze, 10000000);
        EXPECT_EQ(maxselect, 10000);
        EXPECT_EQ(oti + nowzoom + slemaz, 0);
        EXPECT_EQ(sel, "kept");
    }
}

TEST(InterpBookkeeping, RefreshWindowDriveAndUndoEntry)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    // A flat window becomes the drawing's.
    float zx1 = 3, zy1 = 1, zx2 = 3, zy2 = 9, px = 0, py = 0;
    int16_t refreshz = 0, block = 7;
    // The window is 0 wide but 8 high, so one missing dimension is enough for it to be replaced by
    // the 40 by 20 drawing. The result may be larger than the drawing, hence the lower bounds
    // below.
    kelo.NearZoomRefresh(zx1, zy1, zx2, zy2, 0, 0, 40, 20, refreshz, block, 0, px, py);
    EXPECT_EQ(zx1, 0);
    EXPECT_GE(zx2 - zx1, 40);
    EXPECT_GE(zy2 - zy1, 20);
    EXPECT_EQ(block, 0);
    EXPECT_EQ(px, 0); // no refresh: the edges are not kept
    // refreshz 2 with a window growing to the right becomes 1 and keeps the edges.
    zx1 = 0, zy1 = 0, zx2 = 50, zy2 = 20, px = 40, py = 20, refreshz = 2;
    // The right edge moves from the kept 40 to 50. The kept edges are compared with zx2 and zy2 as
    // they stand after the call, since it can change the window.
    kelo.NearZoomRefresh(zx1, zy1, zx2, zy2, 0, 0, 40, 20, refreshz, block, 0, px, py);
    EXPECT_EQ(refreshz, 1);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(px, zx2);
    EXPECT_EQ(py, zy2);

    // A drawing from drive A: no block listing.
    const std::string kept = c.Dim().sKeloFile;
    c.Dim().sKeloFile = "A:\\X.KLO";
    int16_t wasopen = 0, show = 5;
    kelo.NearLshow0(c.Store(), wasopen, show);
    EXPECT_EQ(wasopen, 1);
    EXPECT_EQ(show, 0);
    c.Dim().sKeloFile = kept;

    // The undo entry of a line edit: nothing for an empty undo string; with
    // one, kind 13, the extension's length, the extension, the entries.
    auto newest = [&] { return BookkeepingNewestUndo(c); };
    const std::string before = newest();
    std::string undo, ext = "EXT", redo, oldxyz;
    int16_t refrxyz = 0, push = 0, transdone = 0, redoon = 0;
    // The close of an extend pass (extendoff 1, extendon 1).
    kelo.NearMatchange(1, 0, 0, transdone, 0, 0, undo, redo, ext, 1, 1, redoon, refrxyz, 0, oldxyz, 4000, 9600, push);
    EXPECT_EQ(newest(), before);
    // Both strings are passed as variables the call may empty, so they are set again before the
    // second run.
    undo = "entries";
    ext = "EXT";
    kelo.NearMatchange(1, 0, 0, transdone, 0, 0, undo, redo, ext, 1, 1, redoon, refrxyz, 0, oldxyz, 4000, 9600, push);
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string. Kind and
    // length are two bytes each, low byte first: 0d 00 is 13, 03 00 is the length of EXT. EXT
    // stays in its own literal because its E would be read as another hex digit of \x00.
    EXPECT_EQ(newest(), std::string("\x0d\x00\x03\x00", 4) + "EXTentries");
}

namespace {

struct MatchangeCase {
    const char* what;
    // The inputs of the call. redoon and refrxyz are also changed by it, so their expected results
    // stand separately below.
    int16_t firstdr, stretch, matchange, erase, block, extendoff, extendon, redoon, refrxyz, breakOff;
    const char* undo;
    // redoKept true means the call stored the new entry in redo in place of the old text; false
    // means the old text is still there.
    bool pushed, selectionKept, redoKept;
    int16_t transdone, refrxyzAfter, redoonAfter;
};

} // namespace

TEST(InterpBookkeeping, TheCloseOfAnEditingWalk)
{
    // A break and a redo of a restore differ only in breakOff, which keeps the selection and
    // refrxyz. A restore differs from that redo only in redoon 0, and its entry goes to redo
    // instead of the undo ring.
    const MatchangeCase cases[] = {
        {"stretch running", 1, 1, 1, 1, 0, 1, 1, 0, 2, 0, "u", false, true, false, 0, 2, 0},
        {"nothing handled", 0, 0, 1, 1, 0, 1, 1, 0, 2, 0, "u", false, true, false, 0, 2, 0},
        {"a transformation", 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, "", false, false, false, 1, 0, 0},
        {"an erase", 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, "", false, false, false, 0, 0, 0},
        {"an erase making a block", 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, "", false, true, false, 0, 0, 0},
        {"a break", 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, "u", true, true, false, 0, 1, 0},
        {"a redo of a restore", 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, "u", true, false, false, 0, 0, 0},
        {"a fillet", 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, "u", true, false, false, 0, 0, 0},
        {"a trim keeps its cut", 1, 0, 0, 0, 0, 1, 2, 0, -3, 0, "u", true, true, false, 0, -3, 0},
        {"a restore", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, "u", false, false, true, 0, 0, 0},
        {"no edit flag", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "u", false, true, false, 0, 0, 0},
    };
    for (const auto& k : cases) {
        // A new control for each row keeps one row's undo entry and selection out of the next.
        InterpControl c;
        cModKelo& kelo = c.In().Commands();
        cModSxd& s = c.Store();
        auto newest = [&] { return BookkeepingNewestUndo(c); };
        const std::string before = newest();
        s.SelectStr = std::string("\x01\x0A\x00", 3);
        std::string undo = k.undo, redo = "old redo", ext = "X", oldxyz = "old points";
        int16_t transdone = 0, redoon = k.redoon, refrxyz = k.refrxyz, push = 0;
        kelo.NearMatchange(k.firstdr, k.stretch, k.matchange, transdone, k.erase, k.block, undo, redo, ext,
                           k.extendoff, k.extendon, redoon, refrxyz, k.breakOff, oldxyz, 4000, 9600, push);
        // For undo "u" this is 0d 00 01 00, then X, then u; the length field counts the extension
        // only.
        const std::string entry = std::string("\x0d\x00\x01\x00", 4) + "X" + k.undo;
        EXPECT_EQ(newest(), k.pushed ? entry : before) << k.what;
        EXPECT_EQ(s.SelectStr.empty(), !k.selectionKept) << k.what;
        EXPECT_EQ(transdone, k.transdone) << k.what;
        EXPECT_EQ(refrxyz, k.refrxyzAfter) << k.what;
        if (k.pushed) {
            EXPECT_EQ(ext, "") << k.what;
            EXPECT_EQ(redoon, 0) << k.what;
        }
        if (k.redoKept) {
            EXPECT_EQ(redo, entry) << k.what;
            EXPECT_EQ(push, 1);
            EXPECT_EQ(oldxyz, "");
        } else {
            EXPECT_EQ(redo, "old redo") << k.what;
        }
        // Once a record was handled and no stretch is running, the undo string is emptied whether
        // or not an entry was pushed.
        if (k.firstdr != 0 && k.stretch == 0) {
            EXPECT_EQ(undo, "") << k.what;
        }
    }
}

TEST(InterpBookkeeping, TheResetOfARecordsMarks)
{
    InterpControl c;
    c.Nav().Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, {});
    c.Nav().Add_Line(1, 1, 0, 2, 2, 0, 1, 1, 0, 0, {});
    // A copy, so the marks are spoiled and reset without touching the store's own page.
    std::vector<uint8_t> page = c.Store().sxdarr;
    std::vector<size_t> starts;
    for (size_t at = 0; at + 2 <= page.size() && starts.size() < 2;) {
        const size_t L = page[at] | (page[at + 1] << 8);
        // A record begins with its length, low byte first, and that length leads to the next
        // record. More than 20 bytes means the walk advances and the marks, up to offset 8, lie
        // inside the record.
        ASSERT_GT(L, 20u);
        starts.push_back(at);
        for (size_t n : {1, 4, 5, 6})
            page[at + 2 + n] = 0x55;
        at += L;
    }
    int16_t inonew = 1, drawtrans = 0;
    // Positions: new 4, selection 5, window 6, clip 1; the clip mark 91.
    cModKelo::ResetDrawPositions(page, 4, 5, 6, 1, 91, inonew, drawtrans);
    // One call must have reset both records, not just the first.
    for (size_t at : starts) {
        EXPECT_EQ(page[at + 2 + 4], 0);
        EXPECT_EQ(page[at + 2 + 5], 0);
        EXPECT_EQ(page[at + 2 + 6], 1);
        EXPECT_EQ(page[at + 2 + 1], 91);
    }
    EXPECT_EQ(inonew, 0);
    EXPECT_EQ(drawtrans, 1);
}
