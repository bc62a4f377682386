// Erase, Undo and Redo: the entries of the undo ring made the next walk's
// job, and the redo string parked in "~Redo.tmp".
#include "InterpControl.h"
#include "TestUtil.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using StepEnd = KeloActionSteps::StepEnd;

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
