/*
 * Drives the undo ring of cModSxd1 through UndoBuffer: operation 1 pushes an entry, 2 pops the
 * newest and 4 reads it without removing it. An entry is a two-byte kind followed by its data, and
 * the ring's bytes live in KLO.tmp in the work directory while the ring is active. Pushes also
 * pass through the instance's switches (pause, recorder, continued undo, undo off), which decide
 * whether an entry is stored, altered or dropped. Each test builds its own StoreInstance, so no
 * ring state carries over between them.
 */
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// UndoBuffer writes to both arguments, so they are taken by value: the caller's operation stays as
// it was, and the entry as UndoBuffer left it is returned. After a pop that is the popped entry,
// or empty when there is none.
std::string Op(cModSxd1& ring, int16_t operation, std::string entry = {})
{
    ring.UndoBuffer(operation, entry);
    return entry;
}

std::string Entry(int16_t kind, const std::string& data) { return LibMath::IntToBin2(kind) + data; }

} // namespace

TEST(UndoRing, EntriesRoundTripEveryByteUnderTheirKeys)
{
    StoreInstance in;
    std::string all;
    // The counter is an int because an unsigned char never reaches 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    Op(*in.sxd1, 1, Entry(7, all));
    Op(*in.sxd1, 1, Entry(8, "x"));
    EXPECT_TRUE(in.dim->IsChanged);
    EXPECT_EQ(in.links.redoErased, 2);
    // The index of KLO.tmp: key 01 43 + entry number, position, length. The
    // open stream keeps its changes in memory; flushed, the file has them.
    ASSERT_TRUE(in.xmem->Flush());
    std::ifstream f(in.Work("KLO.tmp"), std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(f), {});
    // An index record takes 10 bytes (key 4, position 4, length 2), so 3000 of them fill 30,000
    // bytes.
    ASSERT_GE(file.size(), 30000u);
    EXPECT_EQ(HexOf(file.substr(0, 4)), "01 43 01 00");
    // The first entry is 2 + 256 = 258 bytes long, 0x0102, stored low byte first.
    EXPECT_EQ(HexOf(file.substr(8, 2)), "02 01");
    EXPECT_EQ(HexOf(file.substr(10, 4)), "01 43 02 00");
    // The operation comes back overwritten with 2 for two entries held. The pops below still
    // return both, so the read removed nothing.
    int16_t peek = 4;
    std::string e;
    in.sxd1->UndoBuffer(peek, e);
    EXPECT_EQ(peek, 2);
    EXPECT_EQ(e, Entry(8, "x"));
    EXPECT_EQ(Op(*in.sxd1, 2), Entry(8, "x"));
    EXPECT_EQ(Op(*in.sxd1, 2), Entry(7, all));
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("KLO.tmp"))); // the last pop deactivates
    EXPECT_EQ(Op(*in.sxd1, 2), "");
}

TEST(UndoRing, The3001stPushDropsTheOldest)
{
    StoreInstance in;
    for (int i = 1; i <= 3001; ++i)
        Op(*in.sxd1, 1, Entry(1, std::to_string(i)));
    EXPECT_EQ(in.sxd1->UndoOldest, 2);
    for (int i = 3001; i >= 2; --i)
        ASSERT_EQ(Op(*in.sxd1, 2), Entry(1, std::to_string(i)));
    EXPECT_EQ(Op(*in.sxd1, 2), "");
}

// Past two rounds of the ring, with pops and pushes between the drops:
// every entry still in reach pops back in order, and no more than 3000.
TEST(UndoRing, PopsAndPushesAcrossTwoRoundsKeepTheNewest3000InOrder)
{
    StoreInstance in;
    // The ring holds 3000 entries, so 3501 to 6500 remain after these pushes.
    for (int i = 1; i <= 6500; ++i)
        Op(*in.sxd1, 1, Entry(1, std::to_string(i)));
    for (int i = 6500; i >= 6400; --i)
        ASSERT_EQ(Op(*in.sxd1, 2), Entry(1, std::to_string(i))) << i;
    // The 101 pops left 2899 entries; 200 more make 3099, so the 99 oldest go. Every fiftieth
    // entry has no data, only its kind.
    for (int i = 1; i <= 200; ++i) // 6400 .. 6599: entries 3501 .. 3599 drop
        Op(*in.sxd1, 1, Entry(2, std::string(i % 50, 'x')));
    for (int i = 200; i >= 1; --i)
        ASSERT_EQ(Op(*in.sxd1, 2), Entry(2, std::string(i % 50, 'x'))) << i;
    for (int i = 6399; i >= 3600; --i)
        ASSERT_EQ(Op(*in.sxd1, 2), Entry(1, std::to_string(i))) << i;
    EXPECT_EQ(Op(*in.sxd1, 2), "");
}

TEST(UndoRing, ContinueUndoNegatesThePushedKind)
{
    StoreInstance in;
    // The stored kind ends up negative whatever its sign was: 5 becomes -5 (FB FF), while -6 stays
    // -6 (FA FF).
    in.links.continueUndo = true;
    Op(*in.sxd1, 1, Entry(5, "a"));
    Op(*in.sxd1, 1, Entry(-6, "b"));
    EXPECT_EQ(HexOf(Op(*in.sxd1, 2)), "FA FF 62");
    EXPECT_EQ(HexOf(Op(*in.sxd1, 2)), "FB FF 61");
}

TEST(UndoRing, TheRecorderWidensOnRecordsAndPushesItsRangeBeforeTheNextEntry)
{
    // The instance's engine answers the last record address from its store.
    struct StoreEngine : FakeEngine {
        cModSxd* store = nullptr;
        std::string GetLastRecStr() override { return store->GetLastRecStr(); }
    };
    StoreInstance in;
    StoreEngine engine;
    engine.store = in.sxd.get();
    in.parts.Engine = &engine;
    in.sxd->OpenSxdFiles();
    in.links.recorderOn = true;
    in.WriteBody(45);
    Op(*in.sxd1, 1, Entry(3, "r1"));
    in.WriteBody(45);
    Op(*in.sxd1, 1, Entry(-3, "r2"));
    EXPECT_EQ(in.sxd1->UndoTop, 0);
    EXPECT_EQ(Op(*in.sxd1, 2), ""); // pops do nothing while it records
    // This push ends the recording: the recorded range goes into the ring first, then the entry
    // itself, so the pops return them in reverse.
    Op(*in.sxd1, 1, Entry(9, "z"));
    EXPECT_FALSE(in.links.recorderOn);
    EXPECT_TRUE(in.dim->UndoRec_Get().empty());
    EXPECT_EQ(Op(*in.sxd1, 2), Entry(9, "z"));
    EXPECT_EQ(HexOf(Op(*in.sxd1, 2)), "03 00 00 FF FF 01 01 00 01 32 00");
}

// Closing the drawing's files empties the ring even while undo is paused
// or the undo recorder runs: no entry, and no recorded range, of a drawing
// that went reaches the next one.
TEST(UndoRing, ClosingTheDrawingEmptiesTheRingWhilePausedOrRecording)
{
    struct StoreEngine : FakeEngine {
        cModSxd* store = nullptr;
        std::string GetLastRecStr() override { return store->GetLastRecStr(); }
    };
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "paused");
        StoreInstance in;
        StoreEngine engine;
        engine.store = in.sxd.get();
        in.parts.Engine = &engine;
        in.sxd->OpenSxdFiles();
        Op(*in.sxd1, 1, Entry(1, "old"));
        if (recording) {
            in.links.recorderOn = true;
            in.WriteBody(45);
            Op(*in.sxd1, 1, Entry(3, "r"));
            ASSERT_FALSE(in.dim->UndoRec_Get().empty());
        } else {
            in.dim->UndoPause = true;
        }
        in.sxd->CloseSxdFiles(0);
        EXPECT_EQ(in.sxd1->UndoActive, 0);
        EXPECT_FALSE(LibFileIO::FileExists(in.Work("KLO.tmp")));
        EXPECT_TRUE(in.dim->UndoRec_Get().empty());

        in.sxd->OpenSxdFiles();
        in.dim->UndoPause = false;
        // A pop does nothing while recording, so the recorder must be off before an empty answer
        // can prove the ring empty.
        in.links.recorderOn = false;
        EXPECT_EQ(Op(*in.sxd1, 2), "");
    }
}

TEST(UndoRing, SwitchedOffItEmptiesTheRingAndStillMarksTheDrawingChanged)
{
    StoreInstance in;
    Op(*in.sxd1, 1, Entry(1, "a"));
    ASSERT_TRUE(LibFileIO::FileExists(in.Work("KLO.tmp")));
    // The first push already set the flag; cleared here, it can only come from the second.
    in.dim->IsChanged = false;
    in.prop->UndoRedoOn(0);
    Op(*in.sxd1, 1, Entry(1, "b"));
    EXPECT_TRUE(in.dim->IsChanged);
    EXPECT_EQ(in.sxd1->UndoActive, 0);
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("KLO.tmp")));
    in.prop->UndoRedoOn(-1);
    EXPECT_EQ(Op(*in.sxd1, 2), "");
}

TEST(UndoRing, PauseAndAnUnusedRingChangeNothing)
{
    StoreInstance in;
    EXPECT_EQ(Op(*in.sxd1, 2, "left"), "");
    EXPECT_FALSE(in.dim->IsChanged);
    in.dim->UndoPause = true;
    Op(*in.sxd1, 1, Entry(1, "a"));
    EXPECT_EQ(in.sxd1->UndoTop, 0);
    EXPECT_FALSE(in.dim->IsChanged);
}

TEST(UndoRing, AnEntryOver65000BytesIsRefusedAndTheEntriesBelowStillPop)
{
    StoreInstance in;
    Op(*in.sxd1, 1, Entry(1, "below"));
    // With its kind this entry has 65,002 bytes. The refused push leaves UndoTop at 1.
    Op(*in.sxd1, 1, Entry(2, std::string(65000, 'x')));
    EXPECT_EQ(in.sxd1->UndoTop, 1);
    Op(*in.sxd1, 1, Entry(3, std::string(64998, 'y'))); // exactly 65,000 bytes
    EXPECT_EQ(Op(*in.sxd1, 2).size(), 65000u);
    EXPECT_EQ(Op(*in.sxd1, 2), Entry(1, "below"));
}
