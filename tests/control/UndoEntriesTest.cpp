/*
 * Checks how the store turns undo entries into redo entries, how it reports the newest entry of
 * each kind, and how the item routines stretch a selection or search an area. Entries are made by
 * the store or written as hex, and their bytes are compared through HexOf. For the item routines
 * the fixture replaces the store's links and event listener with recording ones, so a test sees
 * which move, transformation or walk was asked for without a drawing. Handle lists leave slot 0
 * unused.
 */
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/common/cModEvents.h"
#include "control/store/prgSxd4_items.h"

#include <gtest/gtest.h>

namespace {

// Records the moves and transformations and reports success without changing an item, so a refusal
// seen in a test comes from the routine under test.
struct ItemLinks : LinksStandIn {
    std::string redo;
    int walks = 0;
    std::vector<std::pair<float, float>> moves;
    std::vector<LibMath::Matrix> transforms;
    std::string GetRedoStr() override { return redo; }
    void ShowObjects() override { ++walks; }
    bool MoveItems(const std::vector<int32_t>&, float dx, float dy) override
    {
        moves.emplace_back(dx, dy);
        return true;
    }
    bool TransformItems(const std::vector<int32_t>&, const LibMath::Matrix& m, bool) override
    {
        transforms.push_back(m);
        return true;
    }
};

// Notes each announcement and answers with the cancel flag, which lets a test stop a move or a
// transformation before it reaches the links.
struct Listener : cModEvents::Events {
    std::vector<std::pair<float, float>> beforeMove;
    int beforeTransform = 0;
    bool cancel = false;
    void BeforeMove(float& dx, float& dy, bool& c) override
    {
        beforeMove.emplace_back(dx, dy);
        c = cancel;
    }
    void BeforeTransform(LibMath::Matrix&, bool& c) override
    {
        ++beforeTransform;
        c = cancel;
    }
};

struct Undo : StoreInstance {
    ItemLinks il;
    cModEvents events{parts};
    Listener listener;
    const std::string sel = BytesOf("01 01 00 01 34 00");
    Undo()
    {
        // The base class has already set its own links; these take their place, and the destructor
        // puts the others back.
        sxd->Links(&il);
        events.SetListener(&listener);
        parts.ModEvents = &events;
    }
    ~Undo()
    {
        sxd->Links(&links); // these links go before the store closes
        parts.ModEvents = nullptr;
    }
    std::string Top()
    {
        // UndoBuffer takes both arguments by reference, hence the locals. Operation 4 hands out
        // the newest entry, and e stays empty when there is none.
        int16_t op = 4;
        std::string e;
        sxd1->UndoBuffer(op, e);
        return e;
    }
    void Transform(int16_t which, float a, float b, float c, float d, const LibMath::Matrix& m = LibMath::Matrix())
    {
        // The value of which switches on one of the five kinds; a to d are passed to several of
        // them, but just the chosen kind counts. For 1 they are the angle and the centre, for 3
        // the two factors.
        sxd1->MakeUndoStrTranformation(sel, which == 1, a, b, c, which == 2, a, b, c, d, which == 3, a, b,
                                       which == 4, 0, which == 5, m);
    }
};

LibMath::Matrix M(float a11, float a12, float a21, float a22, float a31, float a32)
{
    LibMath::Matrix m(3, 3);
    m(1, 1) = a11;
    m(1, 2) = a12;
    m(2, 1) = a21;
    m(2, 2) = a22;
    m(3, 1) = a31;
    m(3, 2) = a32;
    m(3, 3) = 1;
    return m;
}

} // namespace

TEST(UndoEntries, RotationAndItsRedo)
{
    Undo in;
    in.Transform(1, 30, 5, 7, 0);
    const std::string entry = in.Top();
    // The entry holds what undoes the rotation: kind 5 in two bytes, then -30 (00 00 F0 C1), the
    // centre 5 and 7, and the selection. Its redo is kind 6 with the angle turned back to +30.
    EXPECT_EQ(HexOf(entry), "05 00 00 00 F0 C1 00 00 A0 40 00 00 E0 40 " + HexOf(in.sel));
    cModSxd1::TransfUndo t;
    ASSERT_TRUE(in.sxd1->MakeTransfUndo(5, entry, t));
    EXPECT_EQ(HexOf(t.redo), "06 00 00 00 F0 41 00 00 A0 40 00 00 E0 40 " + HexOf(in.sel));
    EXPECT_EQ(t.redoFlag, 1);
    EXPECT_EQ(t.rotateOn, 1);
    EXPECT_EQ(t.selection, in.sel);
}

TEST(UndoEntries, ScaleRecordsReciprocalsAndNothingForZero)
{
    Undo in;
    in.Transform(3, 0, 4, 1, 1);
    // A factor of 0 has no reciprocal, so no entry is made.
    EXPECT_EQ(in.Top(), "");
    in.Transform(3, 2, 4, 1, 1);
    const std::string entry = in.Top();
    // The factors 2 and 4 are stored as 0.5 and 0.25. The redo takes reciprocals again and returns
    // to 2 and 4.
    EXPECT_EQ(HexOf(entry.substr(2, 8)), "00 00 00 3F 00 00 80 3E");
    cModSxd1::TransfUndo t;
    ASSERT_TRUE(in.sxd1->MakeTransfUndo(9, entry, t));
    EXPECT_EQ(HexOf(t.redo.substr(0, 10)), "0A 00 00 00 00 40 00 00 80 40");
}

TEST(UndoEntries, MatrixEntriesStoreTheInverseOrTheIdentity)
{
    Undo in;
    // Both rows are (1, 0), so the determinant is 0 and there is no inverse. The nine reals then
    // hold the identity, and undoing changes nothing.
    in.Transform(5, 0, 0, 0, 0, M(1, 0, 1, 0, 0, 0)); // singular
    EXPECT_EQ(HexOf(in.Top().substr(2, 36)), "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 "
                                             "00 00 00 00 00 00 00 00 00 00 00 00 80 3F");
    in.Transform(5, 0, 0, 0, 0, M(2, 0, 0, 2, 0, 0));
    const std::string entry = in.Top();
    EXPECT_EQ(HexOf(entry.substr(0, 6)), "1A 00 00 00 00 3F"); // 26, then 0.5
    cModSxd1::TransfUndo t;
    ASSERT_TRUE(in.sxd1->MakeTransfUndo(26, entry, t));
    EXPECT_EQ(HexOf(t.redo.substr(0, 6)), "1B 00 00 00 00 40"); // 27, then 2
}

TEST(UndoEntries, StretchEntryAndItsRedoHaveTheSameLength)
{
    Undo in;
    // Two bytes of kind, two counts of two bytes, two reals and the 6 bytes of the selection make
    // 20. The redo is kind 21 with both signs turned, 3 and 4, and the rest as it was.
    const std::string entry = BytesOf("14 00 02 00 01 00") + LibMath::PackSingles2({}, -3, -4) + in.sel;
    ASSERT_EQ(entry.size(), 20u);
    cModSxd1::TransfUndo t;
    ASSERT_TRUE(in.sxd1->MakeTransfUndo(20, entry, t));
    EXPECT_EQ(t.redo.size(), 20u);
    EXPECT_EQ(HexOf(t.redo.substr(0, 14)), "15 00 02 00 01 00 00 00 40 40 00 00 80 40");
    EXPECT_EQ(t.selection, in.sel);
}

TEST(UndoEntries, EntriesShorterThanTheirCountsChangeNothing)
{
    Undo in;
    cModSxd1::TransfUndo t;
    // Seven bytes end before the two reals, and the four bytes of the next entry before its angle
    // is complete.
    EXPECT_FALSE(in.sxd1->MakeTransfUndo(20, BytesOf("14 00 05 00 01 00 00"), t));
    EXPECT_FALSE(in.sxd1->MakeTransfUndo(5, BytesOf("05 00 00 00"), t));
    EXPECT_EQ(t.redo, "");
    std::string selection = "keep", old, redo = "r";
    int16_t refresh = 0, change = 0, redoFlag = 0;
    // The count says 9 bytes but two follow, so the selection keeps its value. With a count of 2
    // below, 01 02 becomes the selection and the remaining AA the old data.
    EXPECT_FALSE(in.sxd1->Kind13Undo(BytesOf("0D 00 09 00 01 02"), selection, old, refresh, redo, change, redoFlag,
                                     25));
    EXPECT_EQ(selection, "keep");
    EXPECT_TRUE(in.sxd1->Kind13Undo(BytesOf("0D 00 02 00 01 02 AA"), selection, old, refresh, redo, change,
                                    redoFlag, 25));
    EXPECT_EQ(HexOf(selection), "01 02");
    EXPECT_EQ(HexOf(old), "AA");
    EXPECT_EQ(redoFlag, 1);
}

TEST(UndoEntries, CurrentUndoAndRedoKinds)
{
    Undo in;
    // Starts at a value that is no result here, to show that an empty buffer sets the type to 0 as
    // well as returning 0.
    int16_t type = -5;
    EXPECT_EQ(prgSxd4::NearCurrentUndo(type, in.index), 0);
    EXPECT_EQ(type, 0); // None_u
    in.sxd1->PutNowUndoString(-18, BytesOf("01 01 00 01 40 00"));
    EXPECT_EQ(prgSxd4::NearCurrentUndo(type, in.index), 1);
    EXPECT_EQ(type, 13); // Change_u
    // Entry kinds map to fewer reported types: a matrix entry, 26, is a change just like -18.
    in.sxd1->PutNowUndoString(26, std::string(36, '\0'));
    prgSxd4::NearCurrentUndo(type, in.index);
    EXPECT_EQ(type, 13);
    in.il.redo = BytesOf("02 00 01 01 00");
    EXPECT_EQ(prgSxd4::NearCurrentRedo(type, in.index), 1);
    EXPECT_EQ(type, 2); // Unerase_u
}

// The newest entry keeps its number past 32,767 pushes (the oldest ones
// long dropped): the host is never told a negative entry number.
TEST(UndoEntries, CurrentUndoNumbersTheNewestEntryPast32767Pushes)
{
    Undo in;
    // 32,770 pushes pass the largest 16-bit signed number by three.
    for (int i = 0; i < 32770; ++i)
        in.sxd1->PutNowUndoString(11, std::string(8, '\0'));
    int16_t type = 0;
    EXPECT_EQ(prgSxd4::NearCurrentUndo(type, in.index), 32770);
    EXPECT_EQ(type, 7); // Move_u
}

TEST(ItemRoutines, StretchMovesOrScalesAboutTheFixedCorner)
{
    Undo in;
    const std::vector<int32_t> handles = {0, 7};
    // The first four numbers are the old box, the last four the new one. Both are 4 by 2, so the
    // items are just moved by (10, 5) and no transformation is announced.
    EXPECT_TRUE(prgSxd4::NearStretchItems(handles, {0, 0, 4, 2, 10, 5, 14, 7}, in.index));
    ASSERT_EQ(in.listener.beforeMove.size(), 1u);
    EXPECT_EQ(in.listener.beforeMove[0], std::make_pair(10.0f, 5.0f));
    EXPECT_EQ(in.listener.beforeTransform, 0);
    EXPECT_EQ(in.il.moves.size(), 1u);

    EXPECT_TRUE(prgSxd4::NearStretchItems(handles, {1, 1, 5, 3, 1, 1, 9, 3}, in.index));
    ASSERT_EQ(in.il.transforms.size(), 1u);
    // The width grows from 4 to 8 and the height stays 2. The corner (5, 3) goes to x = 1 + 4 * 2
    // = 9 and keeps its y.
    float x = 5, y = 3;
    LibMath::TransformPoint(x, y, in.il.transforms[0]);
    EXPECT_NEAR(x, 9, 1e-5); // scale (2, 1) about the kept lower left corner
    EXPECT_NEAR(y, 3, 1e-5);

    // No height: x by the width ratio, y by 0 about the old corner, then moved.
    EXPECT_TRUE(prgSxd4::NearStretchItems(handles, {0, 2, 4, 2, 10, 5, 18, 9}, in.index));
    // The width ratio is 8 / 4 = 2, so x becomes 4 * 2 + 10 = 18. The factor 0 holds y at 2, and
    // the move by 3 takes it to 5.
    x = 4;
    y = 2;
    LibMath::TransformPoint(x, y, in.il.transforms.back());
    EXPECT_NEAR(x, 18, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);
}

TEST(ItemRoutines, StretchRefusals)
{
    Undo in;
    const std::vector<int32_t> handles = {0, 7};
    // An old box without any extent gives no ratio, and a list with just the unused slot 0 names
    // no item.
    EXPECT_FALSE(prgSxd4::NearStretchItems(handles, {1, 1, 1, 1, 2, 2, 3, 3}, in.index));
    EXPECT_FALSE(prgSxd4::NearStretchItems({0}, {0, 0, 4, 2, 0, 0, 8, 2}, in.index));
    in.listener.cancel = true;
    // With cancel set, the first call is stopped as a transformation, since the width doubles, and
    // the second as a move, since the size stays.
    EXPECT_FALSE(prgSxd4::NearStretchItems(handles, {0, 0, 4, 2, 0, 0, 8, 2}, in.index));
    EXPECT_FALSE(prgSxd4::NearStretchItems(handles, {0, 0, 4, 2, 1, 1, 5, 3}, in.index));
    EXPECT_TRUE(in.il.transforms.empty());
    EXPECT_TRUE(in.il.moves.empty());
    // The refusals must not leave events paused, or later actions would go unannounced.
    EXPECT_FALSE(in.dim->PauseRaiseEvents);
}

TEST(ItemRoutines, AreaWithoutWidthRunsNoTraversal)
{
    Undo in;
    std::vector<int32_t> handles = {0, 3};
    // Both x values are 2, so the area is empty: the answer is -1 and the caller's list stays as
    // it was. An area 1 wide runs one walk.
    EXPECT_EQ(prgSxd4::NearGetHandlesUnderArea(handles, 2, 1, 2, 5, 0, in.index), -1);
    EXPECT_EQ(in.il.walks, 0);
    EXPECT_EQ(handles.size(), 2u);
    EXPECT_EQ(prgSxd4::NearGetHandlesUnderArea(handles, 2, 1, 3, 5, 0, in.index), 0);
    EXPECT_EQ(in.il.walks, 1);
    // The flag must be off again after the search, whatever the walk found.
    EXPECT_FALSE(in.dim->fExitAction);
}
