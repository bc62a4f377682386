// Erase, Undo and Redo: the entries of the undo ring made the next walk's
// job, and the redo string parked in "~Redo.tmp".
#include "InterpControl.h"
#include "TestUtil.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloFill_t.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cStrStream.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

namespace {

using StepEnd = KeloActionSteps::StepEnd;

// A saved drawing opened by a control of its own.
struct Reopened {
    InterpControl again{false};
    explicit Reopened(const std::string& file)
    {
        QFile::remove(QString::fromStdString(again.drawing + ".KLO"));
        EXPECT_TRUE(QFile::copy(QString::fromStdString(file), QString::fromStdString(again.drawing + ".KLO")));
        EXPECT_TRUE(again.k.StartKelo(again.drawing));
    }
};

struct UndoFixture {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    cModSxd1& sxd1 = NeedPart(c.In().Parts().ModSxd1);
    cModKelo& kelo = c.In().Commands();
    UndoFixture()
    {
        c.Steps().runSelection = true;
        int16_t clear = 3;
        std::string none;
        sxd1.UndoBuffer(clear, none);
    }
    void Push(int16_t kind, const std::string& data)
    {
        int16_t push = 1;
        std::string entry = LibMath::IntToBin2(kind) + data;
        sxd1.UndoBuffer(push, entry);
    }
    StepEnd Run(int16_t action, int16_t fromBuffer = 0)
    {
        a.energty = action;
        a.FromBuffer = fromBuffer;
        int16_t mode = 1;
        return c.Steps().EraseUndoRedo(mode);
    }
    std::string RedoFile() { return c.In().Dim().sWorkDir() + "~Redo.tmp"; }
    std::string RedoFileBytes()
    {
        QFile f(QString::fromStdString(RedoFile()));
        if (!f.open(QIODevice::ReadOnly))
            return "<none>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    // The redo string as the next Redo would find it.
    std::string Redo() { return sxd.GetRedoStr(); }
};

} // namespace

TEST(InterpUndo, UndoOfAnEraseRestoresAndRedoErasesAgain)
{
    UndoFixture f;
    f.Push(1, "ABCDEF");
    EXPECT_EQ(f.Run(24), StepEnd::End);
    EXPECT_EQ(f.sxd.eraseon, 2);
    EXPECT_EQ(f.sxd.SelectStr, "ABCDEF");
    EXPECT_EQ(f.a.SelRecs, 2);
    EXPECT_EQ(f.sxd.drawchange, 2);
    EXPECT_EQ(f.sxd.RedoPush, 1);
    EXPECT_EQ(f.RedoFileBytes(), LibMath::IntToBin2(2) + "ABCDEF");
    EXPECT_EQ(f.Redo(), LibMath::IntToBin2(2) + "ABCDEF");

    f.sxd.SelectStr.clear(); // the walk used it
    f.sxd.eraseon = 0;
    EXPECT_EQ(f.Run(25), StepEnd::End);
    EXPECT_EQ(f.sxd.eraseon, 1);
    EXPECT_EQ(f.sxd.SelectStr, "ABCDEF");
    EXPECT_EQ(f.sxd.RedoPush, 0);
    EXPECT_EQ(f.Redo(), "");
}

TEST(InterpUndo, UndoOfACreationErasesAndLeavesItsRedo)
{
    struct Case {
        int16_t kind;
        std::string data;
        std::string selection, redo;
    };
    const std::vector<Case> cases{
        {3, "abcdef", "abcdef", LibMath::IntToBin2(4) + "abcdef"},
        {18, "abcdef", "abcdef", LibMath::IntToBin2(19) + "abcdef"},
        {14, "abcblock_a1", "abc", LibMath::IntToBin2(15) + "abcBLOCK_A1"},
    };
    for (const Case& k : cases) {
        UndoFixture f;
        f.Push(k.kind, k.data);
        f.Run(24);
        EXPECT_EQ(f.sxd.eraseon, 1) << k.kind;
        EXPECT_EQ(f.sxd.noselected, 1) << k.kind;
        EXPECT_EQ(f.sxd.SelectStr, k.selection) << k.kind;
        EXPECT_EQ(f.RedoFileBytes(), k.redo) << k.kind;
        f.sxd.SelectStr.clear();
        f.Run(25);
        EXPECT_EQ(f.sxd.eraseon, 2) << k.kind;
        EXPECT_EQ(f.Redo(), "") << k.kind;
    }
}

TEST(InterpUndo, AGroupIsUndoneEntryByEntryAndRedoneWhole)
{
    UndoFixture f;
    f.Push(1, "AAA");
    f.Push(-1, "BBB");
    f.Run(24);
    EXPECT_EQ(f.sxd.SelectStr, "BBB");
    EXPECT_EQ(f.a.energbuf, Queue({24}));
    f.a.energbuf.clear();
    f.sxd.SelectStr.clear();
    f.Run(24, 1);
    EXPECT_EQ(f.sxd.SelectStr, "AAA");
    EXPECT_TRUE(f.a.energbuf.empty());
    f.sxd.SelectStr.clear();

    // The first entry's redo, then the queued rest of the group.
    f.Run(25);
    EXPECT_EQ(f.sxd.SelectStr, "AAA");
    EXPECT_EQ(f.sxd.eraseon, 1);
    EXPECT_EQ(f.a.energbuf, Queue({25}));
    f.a.energbuf.clear();
    f.sxd.SelectStr.clear();
    f.Run(25, 1);
    EXPECT_EQ(f.sxd.SelectStr, "BBB");
    EXPECT_EQ(f.sxd.eraseon, 1);
}

TEST(InterpUndo, TheGroupCountGoesUpOnlyAfterAContinuingEntry)
{
    // ContUndo is set to 1 by an entry that continues a group and counted
    // up once after it; the group's first entry, reached from the queue,
    // leaves it as it found it.
    UndoFixture f;
    f.Push(1, "AAA");
    f.Push(-1, "BBB");
    f.Push(-1, "CCC");
    const std::vector<int16_t> expected{2, 2, 2};
    for (size_t i = 0; i < expected.size(); ++i) {
        f.sxd.SelectStr.clear();
        f.Run(24, i == 0 ? 0 : 1);
        EXPECT_EQ(f.sxd.ContUndo, expected[i]) << i;
    }
    EXPECT_EQ(f.sxd.SelectStr, "AAA");
}

TEST(InterpUndo, TheRedoAfterAnUndoneSwapDoesNothingOnce)
{
    UndoFixture f;
    f.Push(1, "ABC");
    f.Run(24);
    f.sxd.SelectStr.clear();
    f.sxd.eraseon = 0;
    f.sxd.ContRedo = -1;
    EXPECT_EQ(f.Run(25), StepEnd::DispatchAgain);
    EXPECT_EQ(f.a.energty, 0);
    EXPECT_EQ(f.sxd.ContRedo, 0);
    EXPECT_EQ(f.sxd.eraseon, 0);
    f.Run(25);
    EXPECT_EQ(f.sxd.eraseon, 1);
    EXPECT_EQ(f.sxd.SelectStr, "ABC");
}

TEST(InterpUndo, UndoingAThawOfTheCurrentLayerAsksForAnotherLayer)
{
    UndoFixture f;
    f.sxd.LayerOff.assign(256, 0);
    f.sxd.LayerNo = 4;
    f.Push(24, std::string(1, '\x04'));
    f.Run(24);
    EXPECT_EQ(f.sxd.LayerOff[4], 1);
    EXPECT_EQ(f.a.energbuf, Queue({63}));
    EXPECT_EQ(f.RedoFileBytes(), LibMath::IntToBin2(25) + "\x04");
}

TEST(InterpUndo, NothingToUndoOrRedoShowsTheMessage)
{
    struct Case {
        const char* name;
        int16_t action;
        std::function<void(UndoFixture&)> set;
    };
    const std::vector<Case> cases{
        {"empty ring", 24, [](UndoFixture&) {}},
        {"empty redo", 25, [](UndoFixture&) {}},
        {"missing file", 25, [](UndoFixture& f) { f.sxd.RedoPush = 1; }},
        {"cut block name", 24, [](UndoFixture& f) { f.Push(15, "abcBL"); }},
        {"cut layer", 24, [](UndoFixture& f) { f.Push(25, ""); }},
        {"cut change", 24, [](UndoFixture& f) { f.Push(22, "ab"); }},
    };
    for (const Case& k : cases) {
        UndoFixture f;
        MessageLinks& messages = f.c.Messages();
        k.set(f);
        f.sxd.SelectStr.clear();
        f.sxd.eraseon = 0;
        f.sxd.drawchange = 0;
        EXPECT_EQ(f.Run(k.action), StepEnd::End) << k.name;
        EXPECT_EQ(messages.shown, std::vector<int16_t>{7}) << k.name;
        EXPECT_EQ(f.sxd.eraseon, 0) << k.name;
        EXPECT_EQ(f.sxd.drawchange, 0) << k.name;
        EXPECT_TRUE(f.sxd.SelectStr.empty()) << k.name;
    }
}

TEST(InterpUndo, UndoAndRedoAreRefusedWhenSwitchedOff)
{
    for (int16_t action : {24, 25}) {
        UndoFixture f;
        MessageLinks& messages = f.c.Messages();
        f.Push(1, "ABC");
        f.c.Prop().UndoRedoOn(0);
        f.a.energbuf = Queue({action});
        f.c.Step();
        EXPECT_EQ(messages.shown, std::vector<int16_t>{20}) << action;
        EXPECT_EQ(f.sxd.eraseon, 0);
        f.c.Prop().UndoRedoOn(-1);
        f.Run(24);
        EXPECT_EQ(f.sxd.SelectStr, "ABC") << action; // the entry is still there
    }
}

TEST(InterpUndo, UndoWithASelectionBecomesCancel)
{
    UndoFixture f;
    f.Push(1, "ABC");
    f.sxd.SelectStr = "XYZ";
    EXPECT_EQ(f.Run(24), StepEnd::DispatchAgain);
    EXPECT_EQ(f.a.energty, 1);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    f.Run(24);
    EXPECT_EQ(f.sxd.SelectStr, "ABC");
}

TEST(InterpUndo, TheQueuedRestOfAGroupGoesOnOverTheAddressesItsEntryBeforeLeft)
{
    // Only the queued step of the group, meeting exactly the addresses the
    // entry before handed to its walk, goes on; any other selection is the
    // user's and makes it a Cancel.
    struct Case {
        const char* what;
        int16_t action;
        int16_t fromBuffer;
        const char* selection; // the selection the step meets; nullptr: the group's
        bool goesOn;
    };
    const std::vector<Case> cases{
        {"queued undo", 24, 1, nullptr, true},
        {"queued redo", 25, 1, nullptr, true},
        {"queued undo, another selection", 24, 1, "XYZ", false},
        {"the user's undo", 24, 0, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        UndoFixture f;
        f.Push(1, "AAA");
        f.Push(-1, "BBB");
        if (k.action == 25) {
            // The group undone; the Redo of its first entry queues the rest.
            f.Run(24);
            f.a.energbuf.clear();
            f.sxd.SelectStr.clear();
            f.Run(24, 1);
            f.sxd.SelectStr.clear();
        }
        f.Run(k.action);
        ASSERT_EQ(f.a.energbuf, Queue({k.action}));
        const std::string left = f.sxd.SelectStr;
        ASSERT_FALSE(left.empty());
        f.a.energbuf.clear();
        if (k.selection)
            f.sxd.SelectStr = k.selection;
        const StepEnd end = f.Run(k.action, k.fromBuffer);
        if (k.goesOn) {
            EXPECT_EQ(end, StepEnd::End);
            EXPECT_EQ(f.sxd.SelectStr, k.action == 24 ? "AAA" : "BBB");
            EXPECT_EQ(f.sxd.eraseon, k.action == 24 ? 2 : 1);
        } else {
            EXPECT_EQ(end, StepEnd::DispatchAgain);
            EXPECT_EQ(f.a.energty, 1);
        }
    }
}

TEST(InterpUndo, AnUndoneZoomIsPushedAndReportedUnlessTheDynamicZoomRuns)
{
    for (const bool dynamic : {false, true}) {
        UndoFixture f;
        f.c.Dim().ZoomDynamicOn = dynamic;
        f.Push(16, LibMath::PackSingles4(f.c.In().Parts().Conversion(), 10, 20, 110, 95));
        const int16_t idx = f.sxd.ZoomStackIdx;
        f.c.Dim().ZoomChange = false;
        EXPECT_EQ(f.Run(24), StepEnd::End) << dynamic;
        EXPECT_EQ((std::array<float, 4>{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2}),
                  (std::array<float, 4>{10, 20, 110, 95}))
            << dynamic;
        EXPECT_EQ(f.sxd.ZoomStackIdx, dynamic ? idx : idx + 1) << dynamic;
        // The container's rulers follow the window through the pump's ZoomChange.
        EXPECT_EQ(f.c.Dim().ZoomChange, !dynamic) << dynamic;
        if (!dynamic) {
            const std::array<float, 5>& top = f.sxd.ZoomStack.at(static_cast<size_t>(f.sxd.ZoomStackIdx));
            EXPECT_EQ((std::array<float, 4>{top[1], top[2], top[3], top[4]}), (std::array<float, 4>{10, 20, 110, 95}));
        }
    }
}

TEST(InterpUndo, EraseWhilePointInputWaitsIsRefused)
{
    UndoFixture f;
    MessageLinks& messages = f.c.Messages();
    f.sxd.SelectStr = "ABC";
    f.sxd.lineon = 2;
    f.a.energbuf = Queue({23, 5});
    f.c.Step();
    EXPECT_EQ(messages.shown, std::vector<int16_t>{20});
    EXPECT_EQ(f.a.energbuf, Queue({1}));
    EXPECT_EQ(f.sxd.eraseon, 0);
}

TEST(InterpUndo, TheRedoFileHoldsTheStringWhole)
{
    UndoFixture f;
    std::string redo = LibMath::IntToBin2(17);
    int16_t push = 0;
    f.kelo.PushRedoStr(redo, push);
    EXPECT_EQ(push, 1);
    EXPECT_TRUE(redo.empty());
    EXPECT_EQ(f.RedoFileBytes(), LibMath::IntToBin2(17));
    // An empty string leaves the file.
    std::string none;
    f.kelo.PushRedoStr(none, push);
    EXPECT_EQ(push, 0);
    EXPECT_EQ(f.RedoFileBytes(), LibMath::IntToBin2(17));
    // Read back, the file stays.
    push = 1;
    f.kelo.PopRedoStr(redo, push);
    EXPECT_EQ(redo, LibMath::IntToBin2(17));
    EXPECT_EQ(push, 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(f.RedoFile())));
}

TEST(InterpUndo, AFailedRedoWriteKeepsTheStringAndTheOldFile)
{
    UndoFixture f;
    std::string redo = "old";
    int16_t push = 0;
    f.kelo.PushRedoStr(redo, push);
    const std::string work = f.c.In().Dim().sWorkDir();
    // A folder under a file cannot be made: the write fails.
    f.c.In().Dim().sWorkDir(f.RedoFile() + "/");
    redo = "new";
    f.kelo.PushRedoStr(redo, push);
    EXPECT_EQ(redo, "new");
    EXPECT_EQ(push, 0);
    f.c.In().Dim().sWorkDir(work);
    EXPECT_EQ(f.RedoFileBytes(), "old");
}

// ---- Undo and redo of a user's changes, over the real engine --------------------------------

namespace {

struct RoundTrip {
    InterpControl c;
    cKeloNav& nav = c.Nav();
    cModSxd& sxd = c.Store();
    RoundTrip()
    {
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        c.k.Shell().SetBoundsZoom(x1, y1, x2, y2);
        sxd.LayerLock.assign(256, 0);
        sxd.LayerOff.assign(256, 0);
        // Blocks made here go to the test's own folder, not the one it runs in.
        std::string opt, data, lib, com;
        c.k.Shell().DirsGet(opt, data, lib, com);
        c.k.Shell().DirsSet(opt, data, c.data.path().toStdString() + "/", com);
    }
    // Undo (24) or Redo (25) with the rest of its group.
    void Run(int16_t command)
    {
        nav.Command(command);
        for (int i = 0; i < 20 && (!c.State().energbuf.empty() || nav.Command() != 0); ++i)
            nav.Action();
    }
    int32_t Line(float x1, float y1, float x2, float y2) { return nav.Add_Line(x1, y1, 0, x2, y2, 0, 3, 1, 0, 0, {}); }
};

} // namespace

TEST(InterpUndo, UndoThenRedoGivesBackTheDrawingByteForByte)
{
    using Change = std::function<void(RoundTrip&, cKeloNav::Handles_t&)>;
    struct Case {
        const char* what;
        Change change;
        int16_t undoType, redoType; // the KeloUndo a host reads for the step and for its redo
    };
    const auto line = [](RoundTrip& t, cKeloNav::Handles_t&) { t.Line(5, 5, 9, 9); };
    const auto remove = [](RoundTrip& t, cKeloNav::Handles_t& h) { t.nav.DeleteItems(h); };
    const auto move = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        KeloMove_t m;
        m.xDist = 2, m.yDist = -4;
        t.nav.MoveItems(h, m);
    };
    const auto rotate = [](bool stay) {
        return [stay](RoundTrip& t, cKeloNav::Handles_t& h) {
            KeloRotate_t r;
            r.RotX = 1, r.RotY = 2, r.theta = stay ? 90.0f : 180.0f;
            t.nav.RotateItems(h, r, stay);
        };
    };
    const auto scale = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        KeloScale_t s;
        s.sclx1 = 1, s.scly1 = 1, s.sclx2 = 2, s.scly2 = 4;
        t.nav.ScaleItems(h, s, false);
    };
    const auto mirror = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        KeloMirror_t m;
        m.mirX2 = 0, m.mirY2 = 10;
        t.nav.MirrorItems(h, m, false);
    };
    const auto attribute = [](int16_t code, int16_t value) {
        return [code, value](RoundTrip& t, cKeloNav::Handles_t& h) { t.nav.SetAttributes(h, code, rt::Variant(value)); };
    };
    const auto elevation = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        cKelo::LongArr a{0, h[1], h[2]};
        t.c.k.ChangeElevation3D(a, 2.5f);
    };
    const auto stretch = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        cKelo::LongArr a{0, h[1], h[2]};
        t.c.k.StretchItems(a, 0, 0, 4, 8, 0, 0, 8, 16);
    };
    const auto transform = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        cKelo::LongArr a{0, h[1], h[2]};
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        m(1, 1) = 2, m(3, 1) = 4, m(3, 2) = -2;
        t.c.k.TransformItems(a, m, false);
    };
    const auto erase = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        t.nav.SelectItems(h, 0);
        t.nav.Command(23);
        t.nav.Action();
    };
    const auto block = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        cKelo::LongArr a{0, h[1], h[2]};
        EXPECT_TRUE(t.c.k.CreateBlock(a, "UNDOB", 1, 1));
    };
    const auto recorded = [](RoundTrip& t, cKeloNav::Handles_t&) {
        t.nav.UndoRecorderOn(-1);
        t.Line(5, 5, 9, 9);
        t.Line(6, 6, 9, 1);
        t.nav.UndoRecorderOn(0);
    };
    // KeloUndo: 1 Erase_u, 2 Unerase_u, 3 Create_u, 4 Rotate_u, 5 Mirror_u,
    // 6 Scale_u, 7 Move_u, 13 Change_u.
    const std::vector<Case> cases{
        {"add", line, 3, 1},
        {"delete", remove, 1, 2},
        {"move", move, 7, 7},
        {"rotate", rotate(false), 4, 4},
        {"scale", scale, 6, 6},
        {"mirror", mirror, 5, 5},
        {"colour", attribute(1, 5), 13, 13},
        {"width", attribute(2, 3), 13, 13},
        {"layer", attribute(4, 7), 13, 13},
        {"elevation", elevation, 13, 13},
        {"stretch", stretch, 13, 13},
        {"transform", transform, 13, 13},
        {"copy by rotation", rotate(true), 3, 4},
        {"erase", erase, 1, 2},
        {"block", block, 13, 2},
        {"recorded adds", recorded, 3, 1},
    };
    for (const Case& k : cases) {
        RoundTrip t;
        cKeloNav::Handles_t both{t.Line(0, 0, 4, 2), t.Line(1, 1, 3, 8)};
        const auto before = LiveRecords(t.sxd);
        ASSERT_EQ(before.size(), 2u) << k.what;
        k.change(t, both);
        const auto after = LiveRecords(t.sxd);
        EXPECT_NE(after, before) << k.what;
        int16_t type = -1;
        EXPECT_GT(t.nav.CurrentUndo(type), 0) << k.what;
        EXPECT_EQ(type, k.undoType) << k.what;
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo";
        EXPECT_EQ(t.nav.CurrentRedo(type), 1) << k.what;
        EXPECT_EQ(type, k.redoType) << k.what;
        t.Run(25);
        EXPECT_EQ(LiveRecords(t.sxd), after) << k.what << ": redo";
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo again";
    }
}

// A text edit, a font change, an explode and a fill change replace items in
// one step; Undo gives back the old records whole, and Redo (but for the
// fill, whose handle exchange ends the redo history) the new ones.
TEST(InterpUndo, UndoOfAReplacedItemGivesBackItsRecord)
{
    struct Case {
        const char* what;
        std::function<int32_t(RoundTrip&)> make;
        std::function<void(RoundTrip&, int32_t)> change;
        bool redone;
    };
    const auto text = [](RoundTrip& t) {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return t.nav.Add_Text("AB", 2, 3, 0, 1, 1, 0, m, 0, 1, 1, 0, 0, {});
    };
    const std::vector<Case> cases{
        {"text", text,
         [](RoundTrip& t, int32_t h) {
             int32_t charSet = 0;
             EXPECT_NE(t.c.k.ChangeText(h, "XYZ", false, false, false, false, charSet), 0);
         },
         true},
        {"font", text, [](RoundTrip& t, int32_t h) { EXPECT_NE(t.c.k.ChangeFontNumber(h, 2), 0); }, true},
        {"explode",
         [](RoundTrip& t) {
             cKelo::LongArr a{0, t.Line(0, 0, 4, 2), t.Line(1, 1, 3, 8)};
             EXPECT_TRUE(t.c.k.CreateBlock(a, "UNDOX", 1, 1));
             return t.c.k.LastHandle();
         },
         [](RoundTrip& t, int32_t h) {
             t.nav.SelectItems({h}, 0);
             t.nav.Command(113);
             t.nav.Action();
         },
         true},
        {"fill",
         [](RoundTrip& t) {
             cKelo::Floats x{0, 4, 4, 0}, y{0, 0, 4, 4}, z{0, 0, 0, 0};
             KeloFill_t fill;
             fill.iType = Solid_f;
             fill.iInForeColor = 3;
             cKelo::Pen pen;
             return t.c.k.Add_Shape(x, y, z, rt::Variant(), fill, pen);
         },
         [](RoundTrip& t, int32_t h) {
             KeloFill_t fill;
             fill.iType = Solid_f;
             fill.iInForeColor = 9;
             EXPECT_TRUE(t.c.k.ChangeShapeFill(h, fill));
             // The rebuilt shape, with its new fill, under the old handle.
             KeloFill_t read;
             EXPECT_TRUE(t.c.k.GetShapeFill(h, read));
             EXPECT_EQ(read.iInForeColor, 9);
         },
         false},
    };
    for (const Case& k : cases) {
        RoundTrip t;
        const int32_t h = k.make(t);
        ASSERT_NE(h, 0) << k.what;
        const auto before = LiveRecords(t.sxd);
        k.change(t, h);
        const auto after = LiveRecords(t.sxd);
        EXPECT_NE(after, before) << k.what;
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo";
        if (!k.redone)
            continue;
        t.Run(25);
        EXPECT_EQ(LiveRecords(t.sxd), after) << k.what << ": redo";
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo again";
    }
}

// A new change after an Undo ends the redo history: Redo then changes nothing.
TEST(InterpUndo, ANewChangeAfterAnUndoLeavesNothingToRedo)
{
    RoundTrip t;
    cKeloNav::Handles_t both{t.Line(0, 0, 4, 2), t.Line(1, 1, 3, 8)};
    KeloMove_t m;
    m.xDist = 2;
    t.nav.MoveItems(both, m);
    t.Run(24);
    int16_t type = -1;
    EXPECT_EQ(t.nav.CurrentRedo(type), 1);
    t.Line(5, 5, 9, 9);
    EXPECT_EQ(t.nav.CurrentRedo(type), 0);
    EXPECT_EQ(type, 0);
    const auto now = LiveRecords(t.sxd);
    t.Run(25);
    EXPECT_EQ(LiveRecords(t.sxd), now);
}

// MoveNode on the real engine: the lines that share the old point follow
// it, keep their handles and their other ends, and one Undo brings the
// drawing back as it was.
TEST(InterpUndo, AMovedNodeTakesEveryLineAtItInOneStep)
{
    RoundTrip t;
    const int32_t a = t.Line(0, 0, 5, 5), b = t.Line(5, 5, 10, 0), c = t.Line(1, 1, 2, 2);
    const auto before = LiveRecords(t.sxd);
    ASSERT_TRUE(t.c.k.MoveNode(5, 5, 0, 6, 7, 0));
    const auto geometry = [&](int32_t h) {
        rt::OneBased<int32_t> types;
        cKeloNav::PropLists props;
        cKeloNav::DataLists data;
        EXPECT_TRUE(t.nav.GetProperties({h}, types, props, data));
        return data.empty() ? std::vector<float>() : data[1].Padded();
    };
    EXPECT_EQ(geometry(a), (std::vector<float>{0, 0, 0, 0, 6, 7, 0}));
    EXPECT_EQ(geometry(b), (std::vector<float>{0, 6, 7, 0, 10, 0, 0}));
    EXPECT_EQ(geometry(c), (std::vector<float>{0, 1, 1, 0, 2, 2, 0}));
    std::vector<int32_t> live;
    t.sxd.GetAllHandles(live, 0, false);
    std::sort(live.begin(), live.end()); // the rewritten lines now stand last
    EXPECT_EQ(live, (std::vector<int32_t>{0, a, b, c}));
    t.Run(24);
    EXPECT_EQ(LiveRecords(t.sxd), before);
}

// The control's public item edits on the real engine, as a host calls them:
// each answers True, leaves its change readable under the handles it was
// given (a delete: the item gone), keeps every other item, and one Undo
// takes the drawing back to what it was.
TEST(InterpUndo, ThePublicItemEditsChangeTheDrawingInOneStep)
{
    struct Read {
        int16_t color = 0, width = 0, style = 0, layer = 0;
        std::vector<float> xyz;
        bool operator==(const Read&) const = default;
    };
    const auto read = [](RoundTrip& t, int32_t h) {
        Read r;
        cKelo::LongArr hs{0, h}, types;
        cKelo::IntegerArr color, width, style, layer;
        cKelo::SingleArr elevation, height;
        if (!t.c.k.GetAttributes(hs, types, color, width, style, layer, elevation, height) || color.size() < 2)
            return r;
        r.color = color[1], r.width = width[1], r.style = style[1], r.layer = layer[1];
        rt::OneBased<int32_t> kinds;
        cKeloNav::PropLists props;
        cKeloNav::DataLists data;
        if (t.nav.GetProperties({h}, kinds, props, data) && !data.empty())
            r.xyz = data[1].Padded();
        return r;
    };
    struct Case {
        const char* what;
        std::function<bool(RoundTrip&, int32_t)> change;
        std::function<void(Read&)> expect; // from the first line's reading before; null: the line is gone
    };
    const auto arr = [](int32_t h) { return cKelo::LongArr{0, h}; };
    const std::vector<Case> cases{
        {"ChangeColor", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.ChangeColor(a, 5); },
         [](Read& r) { r.color = 5; }},
        {"ChangeWidth", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.ChangeWidth(a, 4); },
         [](Read& r) { r.width = 4; }},
        {"ChangeLineStyle", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.ChangeLineStyle(a, 2); },
         [](Read& r) { r.style = 2; }},
        {"ChangeLayer", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.ChangeLayer(a, 7); },
         [](Read& r) { r.layer = 7; }},
        {"MoveItems", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.MoveItems(a, 2, -1); },
         [](Read& r) { r.xyz = {0, 2, -1, 0, 6, 1, 0}; }},
        {"RotateItems", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.RotateItems(a, 0, 0, 180); },
         [](Read& r) { r.xyz = {0, 0, 0, 0, -4, -2, 0}; }},
        {"AlignItem",
         [&](RoundTrip& t, int32_t h) {
             float x1 = 10, y1 = 10, x2 = 20, y2 = 20;
             return t.c.k.AlignItem(x1, y1, x2, y2, h, 1 | 4); // top, left
         },
         [](Read& r) { r.xyz = {0, 10, 18, 0, 14, 20, 0}; }},
        {"ChangeProperties",
         [&](RoundTrip& t, int32_t h) {
             return t.c.k.ChangeProperties(h, rt::OneBased<std::string>(), cKeloNav::Floats{1, 2, 0, 7, 8, 0});
         },
         [](Read& r) { r.xyz = {0, 1, 2, 0, 7, 8, 0}; }},
        {"DeleteItems", [&](RoundTrip& t, int32_t h) { auto a = arr(h); return t.c.k.DeleteItems(a); }, nullptr},
    };
    for (const Case& k : cases) {
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8);
        const auto before = LiveRecords(t.sxd);
        Read want = read(t, a);
        const Read other = read(t, b);
        ASSERT_EQ(want.xyz, (std::vector<float>{0, 0, 0, 0, 4, 2, 0})) << k.what;
        EXPECT_TRUE(k.change(t, a)) << k.what;
        std::vector<int32_t> live;
        t.sxd.GetAllHandles(live, 0, false);
        std::sort(live.begin(), live.end());
        if (k.expect) {
            k.expect(want);
            EXPECT_EQ(live, (std::vector<int32_t>{0, a, b})) << k.what;
            const Read now = read(t, a);
            EXPECT_EQ(now.color, want.color) << k.what;
            EXPECT_EQ(now.width, want.width) << k.what;
            EXPECT_EQ(now.style, want.style) << k.what;
            EXPECT_EQ(now.layer, want.layer) << k.what;
            EXPECT_EQ(now.xyz, want.xyz) << k.what;
        } else {
            EXPECT_EQ(live, (std::vector<int32_t>{0, b})) << k.what;
        }
        EXPECT_TRUE(read(t, b) == other) << k.what;
        EXPECT_NE(LiveRecords(t.sxd), before) << k.what;
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo";
    }
}

// The public text, fill and 3D members on the real engine: each answers
// the handle its item has after the change, under which the change reads
// back, and one Undo takes the drawing back to what it was.
TEST(InterpUndo, ThePublicTextAndShapeEditsReadBackUnderTheirHandles)
{
    const auto text = [](RoundTrip& t) {
        std::string s = "AB";
        float x = 2, y = 3, z = 0, scale = 1, angle = 0;
        int16_t font = 1;
        cKelo::Pen pen;
        const int32_t h = t.c.k.Add_Text(s, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false,
                                         -1, pen);
        EXPECT_TRUE(t.c.k.SetHandleKey(h, "K1"));
        return h;
    };
    const auto shapeText = [](RoundTrip& t) {
        float x = 10, y = 10, height = 4, angle = 0;
        int16_t font = 1;
        cKelo::Pen pen;
        cKelo::ShapeTextStyle style;
        return t.c.k.Add_ShapeText("AB", x, y, height, rt::Variant(), angle, font, pen, style);
    };
    const auto shape = [](RoundTrip& t) {
        cKelo::Floats x{0, 4, 4, 0}, y{0, 0, 4, 4}, z{0, 0, 0, 0};
        KeloFill_t fill;
        fill.iType = Solid_f;
        fill.iInForeColor = 3;
        cKelo::Pen pen;
        return t.c.k.Add_Shape(x, y, z, rt::Variant(), fill, pen);
    };
    const auto line = [](RoundTrip& t) { return t.Line(0, 0, 4, 2); };
    const auto point = [](RoundTrip& t) {
        float x = 5, y = 5, z = 0;
        cKelo::Pen pen;
        return t.c.k.Add_Point(x, y, z, rt::Variant(), pen);
    };
    const auto attributes = [](RoundTrip& t, int32_t h, int16_t& style, float& elevation, float& height) {
        cKelo::LongArr hs{0, h}, types;
        cKelo::IntegerArr c, w, s, l;
        cKelo::SingleArr e, ht;
        const bool ok = t.c.k.GetAttributes(hs, types, c, w, s, l, e, ht) && s.size() > 1;
        if (ok)
            style = s[1], elevation = e[1], height = ht[1];
        return ok;
    };
    const auto size = [](RoundTrip& t, int32_t h, float& w, float& ht) {
        cKelo::LongArr hs{0, h};
        float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        const bool ok = t.c.k.GetBorder(hs, x1, y1, z1, x2, y2, z2);
        w = x2 - x1, ht = y2 - y1;
        return ok;
    };
    struct Case {
        const char* what;
        std::function<int32_t(RoundTrip&)> make;
        std::function<void(RoundTrip&, int32_t)> change; // checks what it reads back
    };
    const std::vector<Case> cases{
        {"ChangeText", text,
         [](RoundTrip& t, int32_t h) {
             int32_t charSet = -1;
             const int32_t now = t.c.k.ChangeText(h, "X\r\nYZ", false, false, false, false, charSet);
             ASSERT_NE(now, 0);
             EXPECT_EQ(t.c.k.GetText(now), "X\rYZ");
             EXPECT_EQ(t.c.k.GetHandleKey(now), "K1");
         }},
        {"ChangeFontNumber", text,
         [](RoundTrip& t, int32_t h) {
             const int32_t now = t.c.k.ChangeFontNumber(h, 2);
             ASSERT_NE(now, 0);
             EXPECT_EQ(t.c.k.GetTextFontNumber(now), 2);
             EXPECT_EQ(t.c.k.GetText(now), "AB");
         }},
        {"ChangeShapezOrder", shape,
         [](RoundTrip& t, int32_t h) {
             const int32_t now = t.c.k.ChangeShapezOrder(h, 5);
             ASSERT_NE(now, 0);
             EXPECT_NE(now, h);
             EXPECT_EQ(t.c.k.GetShapezOrder(now), 5);
             KeloFill_t fill;
             EXPECT_TRUE(t.c.k.GetShapeFill(now, fill));
             EXPECT_EQ(fill.iInForeColor, 3);
         }},
        {"ChangeShapeText", shapeText,
         [&](RoundTrip& t, int32_t h) {
             float w0 = 0, h0 = 0, w1 = 0, h1 = 0;
             ASSERT_TRUE(size(t, h, w0, h0));
             std::string font;
             const int32_t now = t.c.k.ChangeShapeText(h, "AB\r\nAB\r\nAB", font);
             ASSERT_NE(now, 0);
             std::string readFont;
             bool b = true, i = true, u = true, s = true;
             int32_t cs = 0;
             EXPECT_EQ(t.c.k.GetShapeText(now, readFont, b, i, u, s, cs), "AB\rAB\rAB");
             EXPECT_FALSE(b);
             ASSERT_TRUE(size(t, now, w1, h1));
             EXPECT_NEAR(w1, w0, 1e-3);
             EXPECT_NEAR(h1, 3 * h0, 1e-3);
         }},
        {"ChangePointStyle", point,
         [&](RoundTrip& t, int32_t h) {
             cKelo::LongArr a{0, h};
             EXPECT_TRUE(t.c.k.ChangePointStyle(a, 3));
             int16_t style = 0;
             float e = 0, ht = 0;
             EXPECT_TRUE(attributes(t, a[1], style, e, ht));
             EXPECT_EQ(style, 3);
         }},
        {"ChangeElevation3D", line,
         [&](RoundTrip& t, int32_t h) {
             cKelo::LongArr a{0, h};
             EXPECT_TRUE(t.c.k.ChangeElevation3D(a, 2.5f));
             int16_t style = 0;
             float e = 0, ht = 0;
             EXPECT_TRUE(attributes(t, a[1], style, e, ht));
             EXPECT_EQ(e, 2.5f);
         }},
        {"ChangeHeight3D", line,
         [&](RoundTrip& t, int32_t h) {
             cKelo::LongArr a{0, h};
             EXPECT_TRUE(t.c.k.ChangeHeight3D(a, 1.5f));
             int16_t style = 0;
             float e = 0, ht = 0;
             EXPECT_TRUE(attributes(t, a[1], style, e, ht));
             EXPECT_EQ(ht, 1.5f);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        t.Line(20, 20, 30, 30);
        const int32_t h = k.make(t);
        ASSERT_NE(h, 0);
        const auto before = LiveRecords(t.sxd);
        k.change(t, h);
        EXPECT_NE(LiveRecords(t.sxd), before);
        EXPECT_EQ(LiveRecords(t.sxd).size(), before.size());
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
}

// The geometry of one item as the engine gives it (element 0 unused).
std::vector<float> ItemGeometry(RoundTrip& t, int32_t h)
{
    rt::OneBased<int32_t> types;
    cKeloNav::PropLists props;
    cKeloNav::DataLists data;
    EXPECT_TRUE(t.nav.GetProperties({h}, types, props, data));
    return data.empty() ? std::vector<float>() : data[1].Padded();
}

// The public transforms that copy (the stay flag) on the real engine: the
// drawing holds the items as they were and the transformed copies, the
// caller's list receives a new handle for each given one, the stay setting
// reads as before the call, and one Undo takes the copies away.
TEST(InterpUndo, ThePublicCopyingTransformsLeaveTheItemsAndAddTheCopies)
{
    struct Case {
        const char* what;
        std::function<bool(RoundTrip&, cKelo::LongArr&)> copy;
        std::vector<float> copied; // the copy of the line from (0, 0) to (4, 2)
    };
    const std::vector<Case> cases{
        {"RotateItems", [](RoundTrip& t, cKelo::LongArr& a) { return t.c.k.RotateItems(a, 0, 0, 180, true); },
         {0, 0, 0, 0, -4, -2, 0}},
        {"MirrorItems", [](RoundTrip& t, cKelo::LongArr& a) { return t.c.k.MirrorItems(a, 0, 0, 0, 10, true); },
         {0, 0, 0, 0, -4, 2, 0}},
        {"ScaleItems",
         [](RoundTrip& t, cKelo::LongArr& a) {
             float sx = 2, sy = 0;
             const bool ok = t.c.k.ScaleItems(a, 0, 0, sx, sy, true);
             EXPECT_EQ(sy, 2);
             return ok;
         },
         {0, 0, 0, 0, 8, 4, 0}},
        {"TransformItems",
         [](RoundTrip& t, cKelo::LongArr& a) {
             LibMath::Matrix m(3, 3);
             LibMath::MatIdentity(m);
             m(3, 1) = 10, m(3, 2) = 1;
             return t.c.k.TransformItems(a, m, true);
         },
         {0, 10, 1, 0, 14, 3, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(20, 20, 30, 30);
        const auto before = LiveRecords(t.sxd);
        const auto rotate = t.c.Prop().RotateStay(), mirror = t.c.Prop().MirrorStay(), scale = t.c.Prop().ScaleStay();
        const bool transform = t.c.Dim().TransformStay;
        cKelo::LongArr handles{0, a};
        ASSERT_TRUE(k.copy(t, handles));
        EXPECT_EQ(t.c.Prop().RotateStay(), rotate);
        EXPECT_EQ(t.c.Prop().MirrorStay(), mirror);
        EXPECT_EQ(t.c.Prop().ScaleStay(), scale);
        EXPECT_EQ(t.c.Dim().TransformStay, transform);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_NE(handles[1], a);
        EXPECT_NE(handles[1], b);
        std::vector<int32_t> live;
        t.sxd.GetAllHandles(live, 0, false);
        std::sort(live.begin(), live.end());
        EXPECT_EQ(live, (std::vector<int32_t>{0, a, b, handles[1]}));
        std::set<std::vector<float>> shapes{ItemGeometry(t, a), ItemGeometry(t, handles[1])};
        EXPECT_EQ(shapes, (std::set<std::vector<float>>{{0, 0, 0, 0, 4, 2, 0}, k.copied}));
        EXPECT_EQ(ItemGeometry(t, b), (std::vector<float>{0, 20, 20, 0, 30, 30, 0}));
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
}

// A block made of two lines on the real engine and inserted again through
// Add_Block: the insert stands scaled at its point, and one Undo takes it
// away; layer states set through SetLayers reach the engine and read back.
TEST(InterpUndo, APublicBlockInsertAndLayerTableWorkOnTheEngine)
{
    RoundTrip t;
    cKelo::LongArr lines{0, t.Line(0, 0, 4, 2), t.Line(1, 1, 3, 8)};
    ASSERT_TRUE(t.c.k.CreateBlock(lines, "BLKA", 0, 0));
    const auto before = LiveRecords(t.sxd);
    std::string name = "BLKA";
    float x = 10, y = 20, z = 0, scale = 2, angle = 0;
    const int32_t h = t.c.k.Add_Block(name, x, y, z, rt::Variant(), scale, angle);
    ASSERT_NE(h, 0);
    cKelo::LongArr one{0, h};
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ASSERT_TRUE(t.c.k.GetBorder(one, x1, y1, z1, x2, y2, z2));
    EXPECT_NEAR(x1, 10, 1e-3);
    EXPECT_NEAR(y1, 20, 1e-3);
    EXPECT_NEAR(x2, 18, 1e-3);
    EXPECT_NEAR(y2, 36, 1e-3);
    EXPECT_EQ(LiveRecords(t.sxd).size(), before.size() + 1);
    t.Run(24);
    EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";

    std::vector<std::string> names;
    std::vector<int16_t> states;
    ASSERT_EQ(t.c.k.GetLayers(names, states), 256);
    names[3] = "Ηλεκτρικά\rA";
    states[3] = 1;
    states[4] = 9;
    ASSERT_TRUE(t.c.k.SetLayers(names, states));
    EXPECT_EQ(states[4], 0);
    std::vector<std::string> readNames;
    std::vector<int16_t> readStates;
    ASSERT_EQ(t.c.k.GetLayers(readNames, readStates), 256);
    EXPECT_EQ(readNames[3], "Ηλεκτρικά A");
    EXPECT_EQ(readStates[3], 1);
    EXPECT_EQ(readStates[4], 0);
    EXPECT_EQ(t.sxd.LayerOffVal(3), 1);
}

// The public property, selection and fill members on the real engine: what
// they write reads back under the handles they leave, keys follow a rewrite,
// and each change is one Undo step.
TEST(InterpUndo, ThePublicPropertyAndSelectionMembersReadBackOnTheEngine)
{
    {
        SCOPED_TRACE("SetProperties");
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8);
        ASSERT_TRUE(t.c.k.SetHandleKey(a, "KA"));
        const auto before = LiveRecords(t.sxd);
        cKelo::LongArr h{0, a}, types;
        cKelo::VariantArr props, data;
        ASSERT_TRUE(t.c.k.GetProperties(h, types, props, data));
        ASSERT_EQ(data.size(), 2u);
        std::vector<rt::Variant> xyz;
        for (float v : {5.0f, 6.0f, 0.0f, 7.0f, 9.0f, 0.0f})
            xyz.emplace_back(v);
        data[1] = rt::Variant::Array(4, xyz);
        ASSERT_TRUE(t.c.k.SetProperties(h, types, props, data));
        ASSERT_EQ(h.size(), 2u);
        EXPECT_NE(h[1], a);
        EXPECT_EQ(t.c.k.GetHandleKey(h[1]), "KA");
        cKelo::LongArr again{0, h[1]}, t2;
        cKelo::VariantArr p2, d2;
        ASSERT_TRUE(t.c.k.GetProperties(again, t2, p2, d2));
        std::vector<float> read;
        for (const rt::Variant& v : d2[1].arrayItems())
            read.push_back(v.toSingle());
        EXPECT_EQ(read, (std::vector<float>{5, 6, 0, 7, 9, 0}));
        std::vector<int32_t> live;
        t.sxd.GetAllHandles(live, 0, false);
        std::sort(live.begin(), live.end());
        EXPECT_EQ(live, (std::vector<int32_t>{0, b, h[1]}));
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
    {
        SCOPED_TRACE("SelectItems");
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8), c = t.Line(20, 20, 30, 30);
        cKelo::LongArr h{0, a, c};
        // The host's timer has run the event pump since the adds: its
        // Change report cancels, as it would have before a user's selection.
        t.c.k.Shell().PumpEvents();
        ASSERT_TRUE(t.c.k.SelectItems(h));
        cKelo::LongArr selected;
        EXPECT_EQ(t.c.k.GetSelectedHandlesArr(selected), 2);
        std::sort(selected.begin() + 1, selected.end());
        EXPECT_EQ(selected, (cKelo::LongArr{0, a, c}));
        EXPECT_TRUE(t.c.k.IsSelectedItem(a));
        EXPECT_FALSE(t.c.k.IsSelectedItem(b));
        float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        ASSERT_TRUE(t.c.k.Shell().GetBoundsSelectedItems(x1, y1, z1, x2, y2, z2));
        EXPECT_EQ((std::vector<float>{x1, y1, x2, y2}), (std::vector<float>{0, 0, 30, 30}));
        cKelo::LongArr under;
        EXPECT_EQ(t.c.k.GetHandlesUnderArea(under, -1, -1, 5, 9), 2);
        std::sort(under.begin() + 1, under.end());
        EXPECT_EQ(under, (cKelo::LongArr{0, a, b}));
    }
    for (const bool ellipse : {false, true}) {
        SCOPED_TRACE(ellipse ? "ChangeShapeFill of an ellipse" : "ChangeShapeFill of a polyline");
        RoundTrip t;
        t.Line(20, 20, 30, 30);
        cKelo::Pen pen;
        int32_t h = 0;
        if (ellipse) {
            float x = 5, y = 5, z = 0, aR = 4, bR = 2;
            h = t.c.k.Add_Ellipse(x, y, z, aR, bR, rt::Variant(), pen);
        } else {
            cKelo::Floats x{0, 4, 4, 0, 0}, y{0, 0, 4, 4, 0}, z{0, 0, 0, 0, 0};
            h = t.c.k.Add_PolyLine(x, y, z, rt::Variant(), pen);
        }
        ASSERT_NE(h, 0);
        const auto before = LiveRecords(t.sxd);
        KeloFill_t fill;
        fill.iType = Solid_f;
        fill.iInForeColor = 6;
        ASSERT_TRUE(t.c.k.ChangeShapeFill(h, fill));
        KeloFill_t read;
        ASSERT_TRUE(t.c.k.GetShapeFill(h, read));
        EXPECT_EQ(read.iType, Solid_f);
        EXPECT_EQ(read.iInForeColor, 6);
        cKelo::LongArr one{0, h}, types;
        cKelo::IntegerArr c, w, s, l;
        cKelo::SingleArr e, ht;
        ASSERT_TRUE(t.c.k.GetAttributes(one, types, c, w, s, l, e, ht));
        EXPECT_EQ(types[1], 7); // a shape
        EXPECT_EQ(LiveRecords(t.sxd).size(), before.size());
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
}

// DoKeloAction, DeleteAllItems, StretchItems and GetAllNodes on the real
// engine, as a host calls them.
TEST(InterpUndo, ThePublicEngineActionsWorkOnTheEngine)
{
    const auto reals = [](std::initializer_list<float> v) {
        std::vector<rt::Variant> items;
        for (float f : v)
            items.emplace_back(f);
        return rt::Variant::Array(4, items);
    };
    struct Case {
        const char* what;
        int32_t action;
        rt::Variant vIn;
        std::vector<float> moved; // the line from (0, 0) to (4, 2) afterwards
    };
    const std::vector<Case> cases{
        {"move", 16, reals({3, -1}), {0, 3, -1, 0, 7, 1, 0}},
        {"rotate", 13, reals({0, 0, 180}), {0, 0, 0, 0, -4, -2, 0}},
        {"scale", 15, reals({0, 0, 2, 3}), {0, 0, 0, 0, 8, 6, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(20, 20, 30, 30);
        const auto before = LiveRecords(t.sxd);
        cKelo::LongArr in{0, a}, out;
        bool fresh = true;
        rt::Variant vOut;
        int32_t err = -1;
        EXPECT_TRUE(t.c.k.DoKeloAction(in, k.vIn, k.action, fresh, out, vOut, err));
        EXPECT_EQ(err, 0);
        EXPECT_FALSE(fresh);
        EXPECT_EQ(ItemGeometry(t, a), k.moved);
        EXPECT_EQ(ItemGeometry(t, b), (std::vector<float>{0, 20, 20, 0, 30, 30, 0}));
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
    {
        SCOPED_TRACE("StretchItems that only moves");
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2);
        const auto before = LiveRecords(t.sxd);
        cKelo::LongArr h{0, a};
        EXPECT_TRUE(t.c.k.StretchItems(h, 0, 0, 4, 2, 5, 5, 9, 7));
        EXPECT_EQ(ItemGeometry(t, a), (std::vector<float>{0, 5, 5, 0, 9, 7, 0}));
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
    {
        SCOPED_TRACE("GetAllNodes and DeleteAllItems");
        RoundTrip t;
        t.Line(0, 0, 4, 2);
        t.Line(4, 2, 1, 8);
        cKelo::SingleArr x, y;
        ASSERT_TRUE(t.c.k.GetAllNodes(x, y));
        EXPECT_EQ(x, (cKelo::SingleArr{0, 0, 1, 4}));
        EXPECT_EQ(y, (cKelo::SingleArr{0, 0, 2, 8}));
        const auto before = LiveRecords(t.sxd);
        EXPECT_TRUE(t.c.k.DeleteAllItems());
        EXPECT_TRUE(LiveRecords(t.sxd).empty());
        EXPECT_FALSE(t.c.k.DeleteAllItems());
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << "undo";
    }
}

// Edits made through the public members, saved and opened by a control of
// its own: the saved file holds them under the same handles, keys included,
// also after an item was erased and another rewritten (it then stands last
// in the drawing under its old handle).
TEST(InterpUndo, ThePublicEditsAreInTheSavedDrawing)
{
    RoundTrip t;
    const int32_t line = t.Line(0, 0, 4, 2), gone = t.Line(1, 1, 3, 8), last = t.Line(20, 20, 30, 30);
    cKelo::LongArr a{0, line};
    ASSERT_TRUE(t.c.k.ChangeColor(a, 5));
    ASSERT_TRUE(t.c.k.ChangeLayer(a, 7));
    ASSERT_EQ(a[1], line);
    ASSERT_TRUE(t.c.k.SetHandleKey(line, "LINE"));
    ASSERT_TRUE(t.c.k.SetHandleKey(gone, "GONE"));
    ASSERT_TRUE(t.c.k.SetHandleKey(last, "LAST"));
    cKelo::Floats x{0, 4, 4, 0}, y{0, 0, 4, 4}, z{0, 0, 0, 0};
    KeloFill_t fill;
    fill.iType = Solid_f;
    fill.iInForeColor = 3;
    cKelo::Pen pen;
    const int32_t shape = t.c.k.Add_Shape(x, y, z, rt::Variant(), fill, pen);
    ASSERT_NE(shape, 0);
    ASSERT_TRUE(t.c.k.SetHandleKey(shape, "SHAPE"));
    fill.iInForeColor = 9;
    ASSERT_TRUE(t.c.k.ChangeShapeFill(shape, fill));
    cKelo::LongArr erase{0, gone};
    ASSERT_TRUE(t.c.k.DeleteItems(erase));
    ASSERT_TRUE(t.c.k.MoveNode(4, 2, 0, 6, 7, 0));
    ASSERT_TRUE(t.c.k.SaveAs("saved"));

    Reopened reopened(t.c.Dim().sDataDir() + "saved.KLO");
    InterpControl& again = reopened.again;
    std::vector<int32_t> live;
    again.Store().GetAllHandles(live, 0, false);
    std::sort(live.begin(), live.end());
    ASSERT_EQ(live, (std::vector<int32_t>{0, line, last, shape}));
    const std::vector<std::pair<int32_t, std::string>> keys{
        {line, "LINE"}, {gone, ""}, {last, "LAST"}, {shape, "SHAPE"}};
    for (const auto& [h, key] : keys) {
        EXPECT_EQ(again.k.GetHandleKey(h), key) << h;
        if (key.empty())
            continue;
        cKelo::LongArr found;
        EXPECT_EQ(again.k.GetHandlesByKey(key, found), 1) << key;
        EXPECT_EQ(found, (cKelo::LongArr{0, h})) << key;
    }
    cKelo::LongArr both{0, line, shape}, types;
    cKelo::IntegerArr c, w, s, l;
    cKelo::SingleArr e, h;
    ASSERT_TRUE(again.k.GetAttributes(both, types, c, w, s, l, e, h));
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1], 5);
    EXPECT_EQ(l[1], 7);
    KeloFill_t read;
    ASSERT_TRUE(again.k.GetShapeFill(shape, read));
    EXPECT_EQ(read.iInForeColor, 9);
    cKelo::LongArr one{0, line}, t2;
    cKelo::VariantArr props, data;
    ASSERT_TRUE(again.k.GetProperties(one, t2, props, data));
    std::vector<float> xyz;
    for (const rt::Variant& v : data[1].arrayItems())
        xyz.push_back(v.toSingle());
    EXPECT_EQ(xyz, (std::vector<float>{0, 0, 0, 6, 7, 0}));
}

// A block inserted and saved before any walk read its file (the control
// not shown yet, or the insert's layer frozen at once) is in the saved
// drawing: opened where its block folder is not, the insert is there whole.
TEST(InterpUndo, ABlockSavedBeforeItWasDrawnIsInTheSavedDrawing)
{
    for (const bool frozen : {false, true}) {
        RoundTrip t;
        cKelo::LongArr a{0, t.Line(0, 0, 4, 2), t.Line(1, 1, 3, 8)};
        ASSERT_TRUE(t.c.k.CreateBlock(a, "UNDOB", 1, 1));
        std::vector<int32_t> live;
        t.sxd.GetAllHandles(live, 0, false);
        ASSERT_EQ(live.size(), 2u);
        if (frozen) {
            std::vector<std::string> names;
            std::vector<int16_t> states;
            t.c.k.GetLayers(names, states);
            states.assign(256, 0);
            states[0] = 1;
            ASSERT_TRUE(t.c.k.SetLayers(names, states));
        }
        ASSERT_TRUE(t.c.k.SaveAs("saved"));

        Reopened reopened(t.c.Dim().sDataDir() + "saved.KLO");
        InterpControl& again = reopened.again;
        int32_t len = 0;
        EXPECT_TRUE(again.In().BlocksMem().ExistData("[BLK][UNDOB]", len)) << frozen;
        EXPECT_GT(len, 0) << frozen;
    }
}

// The key, picture and extra-data rows of a saved drawing go by handle
// number. A drawing whose handles run 1..n in record order gets the same
// section bytes as from the handles in record order; one with an erased
// number and an item on a hidden layer keeps every key on its handle.
TEST(InterpUndo, SavedKeyRowsGoByHandleNumber)
{
    const auto sectionBlock = [](const std::string& bytes) {
        const int32_t from = prgSxd4::FindStartHeader(bytes), to = prgSxd4::FindEndHeader(bytes);
        return from >= 2 && to > from ? bytes.substr(static_cast<size_t>(from) - 2, static_cast<size_t>(to - from + 2))
                                       : std::string();
    };
    {
        SCOPED_TRACE("no gaps");
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8);
        t.Line(2, 2, 5, 5);
        ASSERT_TRUE(t.c.k.SetHandleKey(a, "A"));
        ASSERT_TRUE(t.c.k.SetHandleKey(b, "B"));
        ASSERT_TRUE(t.c.k.SaveAs("nogaps"));
        std::vector<int32_t> order;
        t.sxd.GetAllHandles(order, 0, false);
        ASSERT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
        std::string expected;
        ASSERT_TRUE(prgSxd4::DrawingSectionsBytes(order, {std::string()}, 0, t.c.In().Parts().klIndex, expected));
        QFile in(QString::fromStdString(t.c.Dim().sDataDir() + "nogaps.KLO"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const std::string file(bytes.constData(), static_cast<size_t>(bytes.size()));
        EXPECT_EQ(sectionBlock(file), expected);
    }
    {
        SCOPED_TRACE("a gap and a hidden layer");
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), gone = t.Line(1, 1, 3, 8), hidden = t.Line(2, 2, 5, 5),
                      last = t.Line(3, 3, 6, 6);
        for (const auto& [h, key] : std::vector<std::pair<int32_t, std::string>>{
                 {a, "A"}, {gone, "GONE"}, {hidden, "HIDDEN"}, {last, "LAST"}})
            ASSERT_TRUE(t.c.k.SetHandleKey(h, key));
        cKelo::LongArr one{0, hidden};
        ASSERT_TRUE(t.c.k.ChangeLayer(one, 7));
        cKelo::LongArr erase{0, gone};
        ASSERT_TRUE(t.c.k.DeleteItems(erase));
        std::vector<std::string> names;
        std::vector<int16_t> states;
        ASSERT_EQ(t.c.k.GetLayers(names, states), 256);
        states[7] = 1;
        ASSERT_TRUE(t.c.k.SetLayers(names, states));
        ASSERT_TRUE(t.c.k.SaveAs("gaps"));

        Reopened reopened(t.c.Dim().sDataDir() + "gaps.KLO");
        InterpControl& again = reopened.again;
        for (const auto& [h, key] : std::vector<std::pair<int32_t, std::string>>{
                 {a, "A"}, {gone, ""}, {hidden, "HIDDEN"}, {last, "LAST"}})
            EXPECT_EQ(again.k.GetHandleKey(h), key) << h;
    }
}

// A saved drawing inserted as a block hands its keys to the insert as one
// key block numbered by the records' places in the file (an explode gives
// the i-th record's item the i-th handle after it), whether its key rows go
// by handle number or, in a file written before, by record order.
TEST(InterpUndo, AnInsertedDrawingNumbersItsKeysByRecord)
{
    RoundTrip t;
    const int32_t a = t.Line(0, 0, 4, 2), gone = t.Line(1, 1, 3, 8), mid = t.Line(2, 2, 5, 5),
                  last = t.Line(3, 3, 6, 6);
    for (const auto& [h, key] : std::vector<std::pair<int32_t, std::string>>{
             {a, "A"}, {gone, "GONE"}, {last, "LAST"}})
        ASSERT_TRUE(t.c.k.SetHandleKey(h, key));
    ASSERT_NE(mid, 0);
    cKelo::LongArr erase{0, gone};
    ASSERT_TRUE(t.c.k.DeleteItems(erase));
    ASSERT_TRUE(t.c.k.SaveAs("gaps"));
    const std::string path = t.c.Dim().sDataDir() + "gaps.KLO";
    QFile in(QString::fromStdString(path));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray read = in.readAll();
    in.close();
    const std::string byNumber(read.constData(), static_cast<size_t>(read.size()));
    // The same drawing as the save wrote it before: the rows in record order.
    std::vector<int32_t> order;
    t.sxd.GetAllHandles(order, 0, false);
    ASSERT_EQ(order, (std::vector<int32_t>{0, a, mid, last}));
    std::string sections;
    ASSERT_TRUE(prgSxd4::DrawingSectionsBytes(order, {std::string()}, 0, t.c.In().Parts().klIndex, sections));
    const int32_t from = prgSxd4::FindStartHeader(byNumber) - 2, to = prgSxd4::FindEndHeader(byNumber);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    const std::string byRecord = byNumber.substr(0, static_cast<size_t>(from)) + sections +
                                 byNumber.substr(static_cast<size_t>(to));
    ASSERT_NE(byRecord, byNumber);

    for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"rows by handle number", byNumber}, {"rows by record", byRecord}}) {
        SCOPED_TRACE(what);
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        out.close();
        InterpControl other(true);
        cStrStream& keys = other.In().Handles().oKeys;
        keys.Enabled(true);
        EXPECT_EQ(other.In().Commands().GetExternalData(path, 100, -1), -1);
        std::string block;
        EXPECT_TRUE(keys.PopBlockData(101, block));
        EXPECT_EQ(block, "\x01" "1=A\x01" "3=LAST");
    }
}

namespace {


std::string ReadWhole(const std::string& path)
{
    QFile in(QString::fromStdString(path));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = in.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The bytes of a drawing file of t's drawing with its key, picture and
// extra-data rows in record order, as drawings were written before the rows
// went by handle number.
std::string RowsInRecordOrder(RoundTrip& t, const std::string& byNumber)
{
    std::vector<int32_t> order;
    t.sxd.GetAllHandles(order, 0, false);
    std::string sections;
    EXPECT_TRUE(prgSxd4::DrawingSectionsBytes(order, {std::string()}, 0, t.c.In().Parts().klIndex, sections));
    const int32_t from = prgSxd4::FindStartHeader(byNumber) - 2, to = prgSxd4::FindEndHeader(byNumber);
    if (from <= 0) {
        ADD_FAILURE() << "no header in the file";
        return byNumber;
    }
    return byNumber.substr(0, static_cast<size_t>(from)) + sections + byNumber.substr(static_cast<size_t>(to));
}

} // namespace

// An item rebuilt to keep its handle (MoveNode, ChangeProperties,
// ChangeShapeFill) keeps its key and extra data under that handle, in the
// saved drawing and after Undo; the first Redo after it does nothing.
TEST(InterpUndo, ARebuiltItemKeepsItsKeyAndExtraDataSavedAndUndone)
{
    struct Case {
        const char* what;
        bool shape;
        std::function<bool(RoundTrip&, int32_t)> change;
    };
    const std::vector<Case> cases{
        {"MoveNode", false, [](RoundTrip& t, int32_t) { return t.c.k.MoveNode(4, 2, 0, 6, 7, 0); }},
        {"ChangeProperties", false,
         [](RoundTrip& t, int32_t h) {
             return t.c.k.ChangeProperties(h, rt::OneBased<std::string>(), cKeloNav::Floats{1, 2, 0, 7, 8, 0});
         }},
        {"ChangeShapeFill", true,
         [](RoundTrip& t, int32_t h) {
             KeloFill_t fill;
             fill.iType = Solid_f;
             fill.iInForeColor = 9;
             return t.c.k.ChangeShapeFill(h, fill);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        const int32_t first = t.Line(10, 10, 20, 20);
        int32_t h = 0;
        if (k.shape) {
            cKelo::Floats x{0, 0, 4, 4, 0}, y{0, 0, 0, 2, 2}, z{0, 0, 0, 0, 0};
            KeloFill_t fill;
            fill.iType = Solid_f;
            fill.iInForeColor = 3;
            cKelo::Pen pen;
            h = t.c.k.Add_Shape(x, y, z, rt::Variant(), fill, pen);
        } else {
            h = t.Line(0, 0, 4, 2);
        }
        const int32_t last = t.Line(30, 30, 40, 40);
        ASSERT_NE(h, 0);
        for (const auto& [item, key] : std::vector<std::pair<int32_t, std::string>>{
                 {first, "FIRST"}, {h, "ITEM"}, {last, "LAST"}}) {
            ASSERT_TRUE(t.c.k.SetHandleKey(item, key));
            ASSERT_TRUE(t.nav.SetHandleExtraData(item, key + "-x"));
        }
        const auto before = LiveRecords(t.sxd);
        ASSERT_TRUE(k.change(t, h));
        const auto after = LiveRecords(t.sxd);
        ASSERT_NE(after, before);
        EXPECT_EQ(t.nav.isSelected(), 0); // the exchange ends with the light cancel
        const auto keysAreKept = [&](const char* when) {
            for (const auto& [item, key] : std::vector<std::pair<int32_t, std::string>>{
                     {first, "FIRST"}, {h, "ITEM"}, {last, "LAST"}}) {
                EXPECT_EQ(t.c.k.GetHandleKey(item), key) << when << " " << item;
                EXPECT_EQ(t.nav.GetHandleExtraData(item), key + "-x") << when << " " << item;
            }
        };
        keysAreKept("after the change");
        ASSERT_TRUE(t.c.k.SaveAs("rebuilt"));
        Reopened r(t.c.Dim().sDataDir() + "rebuilt.KLO");
        for (const auto& [item, key] : std::vector<std::pair<int32_t, std::string>>{
                 {first, "FIRST"}, {h, "ITEM"}, {last, "LAST"}}) {
            EXPECT_EQ(r.again.k.GetHandleKey(item), key) << "saved " << item;
            EXPECT_EQ(r.again.Nav().GetHandleExtraData(item), key + "-x") << "saved " << item;
        }
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before);
        keysAreKept("after undo");
        // The first Redo after an undone handle exchange does nothing.
        t.Run(25);
        EXPECT_EQ(LiveRecords(t.sxd), before);
    }
}
// Keys and extra data of a drawing saved after an erase that was undone,
// and after one that was undone and redone, come back on their handles.
TEST(InterpUndo, KeysOfAnUndoneAndRedoneEraseAreInTheSavedDrawing)
{
    for (int redo = 0; redo < 2; ++redo) {
        SCOPED_TRACE(redo);
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), gone = t.Line(1, 1, 3, 8), last = t.Line(3, 3, 6, 6);
        for (const auto& [h, key] : std::vector<std::pair<int32_t, std::string>>{
                 {a, "A"}, {gone, "GONE"}, {last, "LAST"}}) {
            ASSERT_TRUE(t.c.k.SetHandleKey(h, key));
            ASSERT_TRUE(t.nav.SetHandleExtraData(h, key + "-x"));
        }
        cKelo::LongArr erase{0, gone};
        ASSERT_TRUE(t.c.k.DeleteItems(erase));
        t.Run(24);
        if (redo)
            t.Run(25);
        ASSERT_TRUE(t.c.k.SaveAs("undone"));
        Reopened r(t.c.Dim().sDataDir() + "undone.KLO");
        for (const auto& [h, key] : std::vector<std::pair<int32_t, std::string>>{
                 {a, "A"}, {gone, redo ? "" : "GONE"}, {last, "LAST"}}) {
            EXPECT_EQ(r.again.k.GetHandleKey(h), key) << h;
            EXPECT_EQ(r.again.Nav().GetHandleExtraData(h), key.empty() ? "" : key + "-x") << h;
        }
    }
}

// A drawing saved before the key rows went by handle number has them in
// record order; with no erased item its records carry the handles 1..n and
// it opens with every key in place. A drawing with no keys saves none.
TEST(InterpUndo, ADrawingWithRowsInRecordOrderOpensWithItsKeys)
{
    RoundTrip t;
    const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8), c = t.Line(3, 3, 6, 6);
    ASSERT_TRUE(t.c.k.SaveAs("nokeys"));
    {
        Reopened r(t.c.Dim().sDataDir() + "nokeys.KLO");
        for (int32_t h : {a, b, c})
            EXPECT_EQ(r.again.k.GetHandleKey(h), "") << h;
        const int32_t more = r.again.Nav().Add_Line(0, 0, 0, 1, 1, 0, 3, 1, 0, 0, {});
        EXPECT_EQ(more, c + 1);
        EXPECT_TRUE(r.again.k.SetHandleKey(more, "MORE"));
        EXPECT_EQ(r.again.k.GetHandleKey(more), "MORE");
    }
    ASSERT_TRUE(t.c.k.SetHandleKey(b, "B"));
    ASSERT_TRUE(t.c.k.SetHandleKey(c, "C"));
    ASSERT_TRUE(t.c.k.SaveAs("keys"));
    const std::string path = t.c.Dim().sDataDir() + "keys.KLO";
    const std::string byNumber = ReadWhole(path);
    const std::string byRecord = RowsInRecordOrder(t, byNumber);
    EXPECT_EQ(byRecord, byNumber);
}

// A drawing saved with its key, picture and extra-data rows in record order
// (as drawings were written before the rows went by handle number) and an
// erased item before the last ones: its items open with their keys and
// extra data, those after the erased number too. Rows that run to the
// highest handle already go by handle number and are taken as they are.
TEST(InterpUndo, ADrawingWithRowsInRecordOrderAndAGapOpensWithItsKeys)
{
    struct Case {
        const char* what;
        bool byRecord; // the sections rewritten in record order
        std::vector<int32_t> erase;
    };
    const std::vector<Case> cases{
        {"rows in record order, one gap", true, {2}},
        {"rows in record order, two gaps", true, {1, 3}},
        {"rows in record order, the last erased", true, {4}},
        {"rows by handle number, one gap", false, {2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        std::vector<int32_t> items;
        for (int i = 0; i < 4; ++i)
            items.push_back(t.Line(float(i), 0, float(i) + 2, 5));
        ASSERT_EQ(items, (std::vector<int32_t>{1, 2, 3, 4}));
        for (int32_t h : items) {
            ASSERT_TRUE(t.c.k.SetHandleKey(h, "K" + std::to_string(h)));
            ASSERT_TRUE(t.nav.SetHandleExtraData(h, "X" + std::to_string(h)));
        }
        cKelo::LongArr erase{0};
        for (int32_t h : k.erase)
            erase.push_back(h);
        ASSERT_TRUE(t.c.k.DeleteItems(erase));
        ASSERT_TRUE(t.c.k.SaveAs("gaps"));
        const std::string path = t.c.Dim().sDataDir() + "gaps.KLO";
        if (k.byRecord) {
            const std::string byNumber = ReadWhole(path);
            const std::string byRecord = RowsInRecordOrder(t, byNumber);
            // With the last item erased the two layouts are one.
            EXPECT_EQ(byRecord == byNumber, k.erase == std::vector<int32_t>{4});
            QFile out(QString::fromStdString(path));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(byRecord.data(), static_cast<qint64>(byRecord.size()));
        }
        Reopened r(path);
        for (int32_t h : items) {
            const bool erased = std::find(k.erase.begin(), k.erase.end(), h) != k.erase.end();
            EXPECT_EQ(r.again.k.GetHandleKey(h), erased ? "" : "K" + std::to_string(h)) << h;
            EXPECT_EQ(r.again.Nav().GetHandleExtraData(h), erased ? "" : "X" + std::to_string(h)) << h;
        }
        // A new item's key goes on its own new handle.
        const int32_t more = r.again.Nav().Add_Line(0, 0, 0, 1, 1, 0, 3, 1, 0, 0, {});
        ASSERT_NE(more, 0);
        EXPECT_EQ(r.again.k.GetHandleKey(more), "");
        EXPECT_TRUE(r.again.k.SetHandleKey(more, "MORE"));
        EXPECT_EQ(r.again.k.GetHandleKey(more), "MORE");
        cKelo::LongArr found;
        EXPECT_EQ(r.again.k.GetHandlesByKey("MORE", found), 1);
    }
}

// Sets layer 7 of the round trip's control frozen (1) or shown (0).
void FreezeLayer7(RoundTrip& t, int16_t state)
{
    std::vector<std::string> names;
    std::vector<int16_t> states;
    ASSERT_EQ(t.c.k.GetLayers(names, states), 256);
    states[7] = state;
    ASSERT_TRUE(t.c.k.SetLayers(names, states));
}

// An attribute change and its Undo and Redo with an item of the change on
// a frozen layer, frozen before the change or only before its Undo or Redo,
// its records listed by handle or all of the drawing selected: the hidden
// item keeps what it had while it is hidden, and Undo gives every item back
// what it had, the others' rows not shifted by the hidden one.
TEST(InterpUndo, AChangeWithAnItemOnAFrozenLayerIsUndoneWhole)
{
    enum Step { Freeze, Thaw, Change, Undo, Redo };
    struct Case {
        const char* what;
        bool all; // the whole drawing selected instead of a list of handles
        std::vector<Step> steps;
        bool hiddenChanged; // b's colour after the steps (the others' is that of the last change or undo)
        bool othersChanged;
    };
    const std::vector<Case> cases{
        {"frozen after the change", false, {Change, Freeze, Undo, Thaw}, false, false},
        {"frozen before the change", false, {Freeze, Change, Thaw}, false, true},
        {"frozen before the change, undone", false, {Freeze, Change, Undo, Thaw}, false, false},
        {"frozen before the redo", false, {Change, Undo, Freeze, Redo, Thaw}, false, true},
        {"frozen before the redo, undone", false, {Change, Undo, Freeze, Redo, Undo, Thaw}, false, false},
        {"all, frozen before the change", true, {Freeze, Change, Thaw}, false, true},
        {"all, frozen before the change, undone", true, {Freeze, Change, Undo, Thaw}, false, false},
        {"all, frozen after the change, undone", true, {Change, Freeze, Undo, Thaw}, false, false},
        {"all, thawed before the undo", true, {Freeze, Change, Thaw, Undo}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8), c = t.Line(5, 5, 9, 9), d = t.Line(6, 6, 9, 1);
        cKelo::LongArr one{0, b};
        ASSERT_TRUE(t.c.k.ChangeLayer(one, 7));
        t.nav.SmallCancel();
        const auto before = LiveRecords(t.sxd);
        for (Step step : k.steps) {
            switch (step) {
            case Freeze: FreezeLayer7(t, 1); break;
            case Thaw: FreezeLayer7(t, 0); break;
            case Undo: t.Run(24); break;
            case Redo: t.Run(25); break;
            case Change: {
                cKeloNav::Handles_t h{a, b, c, d};
                if (k.all) {
                    t.Run(85); // select all
                    std::vector<int32_t> selected;
                    t.sxd.GetAllHandles(selected, 1, false);
                    h = cKeloNav::Handles_t::FromPadded(selected);
                }
                ASSERT_TRUE(t.nav.SetAttributes(h, 1, rt::Variant(int16_t(5))));
                t.nav.SmallCancel();
                break;
            }
            }
        }
        cKelo::LongArr all{0, a, b, c, d}, types;
        cKelo::IntegerArr colour, width, style, layer;
        cKelo::SingleArr elevation, height;
        ASSERT_TRUE(t.c.k.GetAttributes(all, types, colour, width, style, layer, elevation, height));
        ASSERT_EQ(colour.size(), 5u);
        EXPECT_EQ(layer, (cKelo::IntegerArr{0, 0, 7, 0, 0}));
        EXPECT_EQ(colour[2], k.hiddenChanged ? 5 : 3);
        for (size_t i : {1u, 3u, 4u})
            EXPECT_EQ(colour[i], k.othersChanged ? 5 : 3) << i;
        if (!k.hiddenChanged && !k.othersChanged) {
            EXPECT_EQ(LiveRecords(t.sxd), before);
        }
    }
}

// Three lines, the second on layer 7, erased as a list of their handles or
// with the whole drawing selected; gives the records they had, and their
// handles in `h`.
std::map<int32_t, std::string> EraseThreeLinesOneOnLayer7(RoundTrip& t, bool all, cKeloNav::Handles_t& h)
{
    const int32_t a = t.Line(0, 0, 4, 2), b = t.Line(1, 1, 3, 8), c = t.Line(5, 5, 9, 9);
    h = {a, b, c};
    cKelo::LongArr one{0, b};
    EXPECT_TRUE(t.c.k.ChangeLayer(one, 7));
    t.nav.SmallCancel();
    const auto before = LiveRecords(t.sxd);
    if (all) {
        t.Run(85); // select all
    } else {
        EXPECT_TRUE(t.nav.SelectItems(h, 0));
    }
    t.nav.Command(23); // erase
    t.nav.Action();
    return before;
}

// An erase undone while a layer of an erased item is frozen gives that
// item back too, hidden with its layer: the undo of the erase is spent, and
// an item it passed by would stay erased for good once the layer is thawed.
TEST(InterpUndo, AnEraseUndoneWhileALayerIsFrozenGivesBackItsItemsToo)
{
    struct Case {
        const char* what;
        bool all; // the whole drawing selected and erased instead of a list of handles
    };
    for (const Case& k : {Case{"a list erased", false}, Case{"all erased", true}}) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        cKeloNav::Handles_t h;
        const auto before = EraseThreeLinesOneOnLayer7(t, k.all, h);
        ASSERT_TRUE(LiveRecords(t.sxd).empty());
        FreezeLayer7(t, 1);
        t.Run(24);
        FreezeLayer7(t, 0);
        EXPECT_EQ(LiveRecords(t.sxd), before);
    }
}

// The Redo of an erase made while a layer of an erased item is frozen
// erases that item too: the redo is spent by it, and an item it passed by
// would stand in the drawing once the layer is thawed. Its undo gives all
// of them back.
TEST(InterpUndo, AnEraseRedoneWhileALayerIsFrozenTakesItsItemsToo)
{
    struct Case {
        const char* what;
        bool all; // the whole drawing selected and erased instead of a list of handles
    };
    for (const Case& k : {Case{"a list erased", false}, Case{"all erased", true}}) {
        SCOPED_TRACE(k.what);
        RoundTrip t;
        cKeloNav::Handles_t h;
        const auto before = EraseThreeLinesOneOnLayer7(t, k.all, h);
        ASSERT_TRUE(LiveRecords(t.sxd).empty());
        t.Run(24);
        ASSERT_EQ(LiveRecords(t.sxd), before);
        FreezeLayer7(t, 1);
        t.Run(25);
        FreezeLayer7(t, 0);
        EXPECT_TRUE(LiveRecords(t.sxd).empty());
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before);
        // A user's own erase still keeps to what is shown: the item on the
        // frozen layer, selected by the host, stays.
        FreezeLayer7(t, 1);
        ASSERT_TRUE(t.nav.SelectItems(h, 0));
        t.nav.Command(23);
        t.nav.Action();
        FreezeLayer7(t, 0);
        EXPECT_EQ(LiveRecords(t.sxd).size(), 1u);
    }
}

// The Undo of an addition made while the item's layer is frozen erases the
// item all the same: the step is spent by it, and an item it passed by
// would stand against it once the layer is thawed.
TEST(InterpUndo, UndoingAnAdditionErasesItsItemOnAFrozenLayerToo)
{
    RoundTrip t;
    t.Line(0, 0, 4, 2);
    const auto without = LiveRecords(t.sxd);
    t.nav.Add_Line(1, 1, 0, 3, 8, 0, 3, 1, 0, 7, {});
    std::vector<std::string> names;
    std::vector<int16_t> states;
    ASSERT_EQ(t.c.k.GetLayers(names, states), 256);
    states[7] = 1; // frozen
    ASSERT_TRUE(t.c.k.SetLayers(names, states));
    t.Run(24);
    states[7] = 0;
    ASSERT_TRUE(t.c.k.SetLayers(names, states));
    EXPECT_EQ(LiveRecords(t.sxd), without);
}

// Edits a host joins into one step (ContinueUndo) go back and come again
// whole, however many entries the step holds, and cycle after cycle.
TEST(InterpUndo, AContinuedStepOfManyEntriesIsRedoneWhole)
{
    using Edit = std::function<void(RoundTrip&, cKeloNav::Handles_t&)>;
    // Each item added in place of the old ones, the old ones deleted, all
    // in the step of the first addition.
    const auto replace = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        for (int32_t i = 1; i <= h.UBound(); ++i) {
            t.Line(float(i), 20, float(i) + 5, 30);
            if (i == 1)
                t.nav.ContinueUndo(-1);
        }
        t.nav.DeleteItems(h);
    };
    const auto moves = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        for (int32_t i = 1; i <= h.UBound(); ++i) {
            cKeloNav::Handles_t one{h[i]};
            KeloMove_t m;
            m.xDist = float(i), m.yDist = -2;
            t.nav.MoveItems(one, m);
            if (i == 1)
                t.nav.ContinueUndo(-1);
        }
    };
    const auto colours = [](RoundTrip& t, cKeloNav::Handles_t& h) {
        for (int32_t i = 1; i <= h.UBound(); ++i) {
            cKeloNav::Handles_t one{h[i]};
            t.nav.SetAttributes(one, 1, rt::Variant(int16_t(4 + i)));
            if (i == 1)
                t.nav.ContinueUndo(-1);
        }
    };
    struct Case {
        const char* what;
        Edit edit;
        size_t items;
    };
    const std::vector<Case> cases{
        {"replace two", replace, 2},
        {"replace three", replace, 3},
        {"replace four", replace, 4},
        // Entries the walk records without the selection routine: the
        // redone step must again be one step.
        {"move two", moves, 2},
        {"move three", moves, 3},
        {"colour two", colours, 2},
        {"colour three", colours, 3},
    };
    for (const Case& k : cases) {
        RoundTrip t;
        cKeloNav::Handles_t items;
        for (size_t i = 0; i < k.items; ++i)
            items.Add(t.Line(float(i), 0, float(i) + 4, 8));
        const auto before = LiveRecords(t.sxd);
        k.edit(t, items);
        t.nav.ContinueUndo(0);
        const auto after = LiveRecords(t.sxd);
        ASSERT_NE(after, before) << k.what;
        for (int cycle = 1; cycle <= 2; ++cycle) {
            t.Run(24);
            EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo " << cycle;
            t.Run(25);
            EXPECT_EQ(LiveRecords(t.sxd), after) << k.what << ": redo " << cycle;
            t.Run(25);
            EXPECT_EQ(LiveRecords(t.sxd), after) << k.what << ": nothing more to redo " << cycle;
        }
        t.Run(24);
        EXPECT_EQ(LiveRecords(t.sxd), before) << k.what << ": undo at the end";
    }
}
