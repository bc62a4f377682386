// Direct engine actions, item properties, selection and transforms, the
// alignment and the undo recorder of the drawing API, over the real record
// store with a faked interpreter.
#include "ItemsInstance.h"

#include "control/common/LibMath.h"
#include "control/common/cStrStream.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Calls the drawing API and checks what it leaves behind: the handles it returns, the commands the
// faked interpreter took, and the selection, flags and undo entries of the instance. The fake does
// not work out geometry, so a test places an item's data in interp.items under the handle the API
// gave. Where the engine would act during a command, interp.during does that part. Set-up calls
// also send commands, so tests clear interp.taken or interp.calls just before the call they
// examine.
bool Took(const ItemsInstance& t, int16_t command)
{
    return std::find(t.interp.taken.begin(), t.interp.taken.end(), command) != t.interp.taken.end();
}

// Two lines in the store; their handles at 1 and 2.
cKeloNav::Handles_t TwoLines(ItemsInstance& t)
{
    // Adding the line puts its record into the store and yields the handle; the geometry the API
    // asks the interpreter for is entered separately below, with the same numbers.
    const int32_t a = t.nav.Add_Line(0, 0, 0, 10, 5, 0, 1, 1, 0, 0, t.noProps);
    const int32_t b = t.nav.Add_Line(1, 1, 0, 4, 4, 0, 1, 1, 0, 0, t.noProps);
    // The first field is the item's type, 2 for a line. In the data, element 0 is filler and the
    // points follow as x, y, z: here (0,0,0) and (10,5,0).
    t.interp.items[a] = {2, {0, 0, 0, 0, 10, 5, 0}, {""}, {}};
    t.interp.items[b] = {2, {0, 1, 1, 0, 4, 4, 0}, {""}, {}};
    return {a, b};
}

struct ActionCall {
    bool ok = false, fNew = false;
    cKeloNav::Handles_t out;
    // Starts at -1, which is neither the 0 of success nor the 2 of a refusal, so a call that never
    // sets it is noticed.
    int32_t errCode = -1;
};

// The caller's list is not changed; handles the action makes arrive in out. The variant result is
// dropped, as no test here needs it.
ActionCall Act(ItemsInstance& t, const cKeloNav::Handles_t& h, const KeloActionParam& p, int32_t action)
{
    ActionCall c;
    rt::Variant vOut;
    c.ok = t.nav.DoKeloAction(h, p, action, c.fNew, c.out, vOut, c.errCode);
    return c;
}

TEST(KeloNavActions, RefusedHandleCountsChangeNothing)
{
    ItemsInstance t;
    const cKeloNav::Handles_t h = TwoLines(t);
    // Selects the second line, while the refused calls below name the first, so a selection made
    // in spite of the refusal would show.
    ASSERT_TRUE(Act(t, {h[2]}, {}, 0).ok);
    const std::string selection = t.in.Store().SelectStr;
    // Set beforehand: a refused call that switched the timer stop on and off again would leave it
    // false. The check thus proves that the refusal comes before the flag is touched.
    t.in.Dim().StopTimerOn = true;
    t.interp.taken.clear();
    // One list has no handles and the other too many; both are refused with code 2.
    for (const auto& handles :
         {cKeloNav::Handles_t{}, cKeloNav::Handles_t::FromPadded(std::vector<int32_t>(10002, h[1]))}) {
        const ActionCall c = Act(t, handles, KeloActionParam::Of(KeloMove_t{1, 1}), 16);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.errCode, 2);
        EXPECT_TRUE(t.in.Dim().StopTimerOn);
        EXPECT_FALSE(t.in.Dim().StopMouseOn);
        EXPECT_EQ(t.in.Store().SelectStr, selection);
    }
    EXPECT_TRUE(t.interp.taken.empty());
}

TEST(KeloNavActions, ActionNoneSelectsAndRefreshes)
{
    ItemsInstance t;
    const cKeloNav::Handles_t h = TwoLines(t);
    t.interp.taken.clear();
    const ActionCall c = Act(t, h, {}, 0);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.errCode, 0);
    EXPECT_FALSE(c.fNew);
    EXPECT_TRUE(t.in.Store().HasSelectStr());
    // Action 0 changes no item, yet command 202 is still sent.
    EXPECT_TRUE(Took(t, 202));
    EXPECT_FALSE(t.in.Dim().StopTimerOn);
}

TEST(KeloNavActions, BlockTextsAreCheckedAndNeverCancelled)
{
    ItemsInstance t;
    const cKeloNav::Handles_t h = TwoLines(t);
    KeloActionParam p;
    // Two texts are one too few for action 40, which is refused before the command is sent. The
    // flags must be down again afterwards, or the timer would stay stopped.
    p.texts = {"blk", "1"};
    t.interp.taken.clear();
    ActionCall c = Act(t, h, p, 40);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.errCode, 2);
    EXPECT_FALSE(t.in.Dim().StopTimerOn);
    EXPECT_FALSE(t.in.Dim().StopMouseOn);
    EXPECT_FALSE(Took(t, 40));

    // The timer works again: an engine step runs after the refusal.
    const int steps = t.interp.steps;
    t.nav.Command(202);
    EXPECT_GT(t.interp.steps, steps);

    // The second and third texts are read as numbers up to the first character that does not fit:
    // "12.5abc" gives 12.5 and "x" gives 0, so bad digits do not refuse the action.
    p.texts = {"blk", "12.5abc", "x"};
    t.interp.taken.clear();
    c = Act(t, h, p, 40);
    EXPECT_TRUE(c.ok);
    // The whole list is compared, so a cancel or any other command around 40 would fail the test.
    EXPECT_EQ(t.interp.taken, (std::vector<int16_t>{40}));
    EXPECT_EQ(t.interp.calls, (std::vector<std::string>{"block blk", "xy 12.5 0"}));
}

TEST(KeloNavActions, ParameterRecordsReachTheEngine)
{
    ItemsInstance t;
    cKeloNav::Handles_t h = TwoLines(t);
    t.interp.taken.clear();
    EXPECT_TRUE(t.nav.MoveItems(h, KeloMove_t{1.5f, -2}));
    EXPECT_TRUE(Took(t, 1));
    EXPECT_TRUE(Took(t, 16));
    // The flag must be down again when the move returns, or it would still be up for the rotation
    // that follows.
    EXPECT_FALSE(t.in.Dim().AutoAction);
    EXPECT_TRUE(t.nav.RotateItems(h, KeloRotate_t{1, 2, 90}, false));
    EXPECT_EQ(t.interp.calls, (std::vector<std::string>{"move 1.5 -2", "rotate 1 2 90"}));
}

TEST(KeloNavActions, StayTransformsHandBackTheCopies)
{
    ItemsInstance t;
    cKeloNav::Handles_t h = TwoLines(t);
    // The last argument of RotateItems decides about copies for this one call. The user's setting
    // has to survive it, which is tried with -1 against a call without copies and with 0 against a
    // call with them.
    t.in.Prop().RotateStay(-1);
    EXPECT_TRUE(t.nav.RotateItems(h, KeloRotate_t{0, 0, 45}, false));
    EXPECT_EQ(t.in.Prop().RotateStay(), -1);
    // A copy, because RotateItems takes the list by reference and may replace its contents.
    const cKeloNav::Handles_t given = h;
    EXPECT_TRUE(t.nav.RotateItems(h, KeloRotate_t{0, 0, 45}, true));
    EXPECT_EQ(h, given) << "an action that made no copies leaves the list";

    // The engine's copies become the caller's list.
    t.interp.during = [&](int16_t c) {
        // Command 13 is the rotation that leaves the originals; the two handles made while it runs
        // are what the API must pick up as the copies.
        if (c == 13) {
            t.in.Handles().NewHandle();
            t.in.Handles().NewHandle();
        }
    };
    t.in.Prop().RotateStay(0);
    EXPECT_TRUE(t.nav.RotateItems(h, KeloRotate_t{0, 0, 45}, true));
    // Handles are numbered on from the last one given, so the two copies come directly after the
    // second line.
    EXPECT_EQ(h, (cKeloNav::Handles_t{given[2] + 1, given[2] + 2}));
    EXPECT_EQ(t.in.Prop().RotateStay(), 0);
}

TEST(KeloNavActions, GetPropertiesRefusesBadCounts)
{
    ItemsInstance t;
    for (const auto& handles :
         {cKeloNav::Handles_t{}, cKeloNav::Handles_t::FromPadded(std::vector<int32_t>(10002, 1))}) {
        // Filled with values of their own, so a refused call that emptied or resized the lists
        // would be seen.
        rt::OneBased<int32_t> types{42};
        cKeloNav::PropLists props{cKeloNav::Props{"p"}};
        cKeloNav::DataLists data{cKeloNav::Floats{1}};
        EXPECT_FALSE(t.nav.GetProperties(handles, types, props, data));
        EXPECT_EQ(types, (rt::OneBased<int32_t>{42}));
        EXPECT_EQ(props[1], (cKeloNav::Props{"p"}));
        EXPECT_EQ(data[1], (cKeloNav::Floats{1}));
    }
}

TEST(KeloNavActions, SetPropertiesGivesNewHandlesWithTheOldKeys)
{
    ItemsInstance t;
    cKeloNav::Handles_t h = TwoLines(t);
    const rt::OneBased<int32_t> types{2, 2};
    cKeloNav::PropLists props;
    // One empty list for each of the two handles. The call below passes a single type for two
    // handles, and that mismatch alone refuses it.
    props.ReDimPreserve(2);
    cKeloNav::DataLists data;
    data.ReDimPreserve(2);
    EXPECT_FALSE(t.nav.SetProperties(h, {2}, props, data, false));

    cHandle& handles = t.in.Handles();
    handles.oKeys.PushData(h[1], "K1");
    handles.oKeys.PushData(h[2], "K2");
    // Does the engine's part: it makes two handles and hands them over as the replacements of the
    // changed items. Element 0 of the list is filler, as the handles count from 1.
    t.interp.setProperties = [&](const rt::OneBased<int32_t>&) {
        std::vector<int32_t> made{0, handles.NewHandle(), handles.NewHandle()};
        return handles.SetNewHandles(made, false);
    };
    // The call must give the status back as it found it: OrthoOn is still 1 afterwards, and
    // "status" is the last thing the interpreter was asked to do.
    t.interp.status.OrthoOn = 1;
    const cKeloNav::Handles_t old = h;
    EXPECT_TRUE(t.nav.SetProperties(h, types, props, data, true));
    EXPECT_EQ(h, (cKeloNav::Handles_t{old[2] + 1, old[2] + 2}));
    EXPECT_EQ(handles.oKeys.GetHandleKey(h[1]), "K1");
    EXPECT_EQ(handles.oKeys.GetHandleKey(h[2]), "K2");
    EXPECT_EQ(t.interp.status.OrthoOn, 1);
    EXPECT_EQ(t.interp.calls.back(), "status");
}

TEST(KeloNavActions, SelectItems)
{
    ItemsInstance t;
    cKeloNav::Handles_t h = TwoLines(t);
    // With action 0 an empty list means all items, not none; the same call on an empty drawing
    // returns false.
    EXPECT_TRUE(t.nav.SelectItems({}, 0));
    EXPECT_TRUE(t.in.Store().HasSelectStr());
    const std::string all = t.in.Store().SelectStr;
    EXPECT_FALSE(t.nav.SelectItems(h, 6));
    EXPECT_EQ(t.in.Store().SelectStr, all);

    // The walk selects the records of the listed handles: one address each
    // (the faked interpreter's cancel leaves the selection to the test).
    EXPECT_EQ(all.size(), 6u);
    t.in.Store().EraseSelStr();
    ASSERT_TRUE(t.nav.SelectItems({h[2]}, 0));
    // Two records gave 6 bytes, so an address takes 3, and what starts at offset 3 is the address
    // of the second line.
    EXPECT_EQ(t.in.Store().SelectStr, all.substr(3));
    EXPECT_EQ(t.in.Dim().LastSelectHandle, h[2]);
    t.in.Store().EraseSelStr();
    // No record has this handle, so the walk finds nothing; the last selected handle goes back to
    // 0 and does not keep the value of the call before.
    EXPECT_FALSE(t.nav.SelectItems({h[2] + 5}, 0));
    EXPECT_EQ(t.in.Dim().LastSelectHandle, 0);
}

TEST(KeloNavActions, NoAreaQueryDuringACommand)
{
    ItemsInstance t;
    TwoLines(t);
    t.interp.inProgress = true;
    cKeloNav::Handles_t h{5};
    // -1 says that no search was made, and the caller's list keeps its 5.
    EXPECT_EQ(t.nav.GetHandlesUnderArea(h, 0, 0, 10, 10, false), -1);
    EXPECT_EQ(t.nav.GetHandlesUnderSelectCursor(h, false), -1);
    EXPECT_EQ(h, (cKeloNav::Handles_t{5}));
}

TEST(KeloNavActions, SelectItemsOfAnEmptyDrawing)
{
    ItemsInstance t;
    EXPECT_FALSE(t.nav.SelectItems({}, 0));
}

TEST(KeloNavActions, AlignItem)
{
    ItemsInstance t;
    cKeloNav::Handles_t h = TwoLines(t);
    t.interp.items[h[1]] = {2, {0, 0, 0, 0, 2, 2, 0}, {""}, {}};
    struct Case {
        int32_t align;
        bool ok;
        std::string move;
    };
    // The box runs from 10 to 20 and the item from 0 to 2. Centre and middle move by 15 - 1 = 14,
    // right and top by 20 - 2 = 18, left and bottom by 10 - 0 = 10, so y grows upwards. An axis
    // without a flag moves by 0. Two opposite flags, or no flag, refuse the call.
    const Case cases[] = {
        {Left_a | Right_a, false, ""},
        {Top_a | Bottom_a, false, ""},
        {None_a, false, ""},
        {Center_a | Middle_a, true, "move 14 14"},
        {Top_a | Middle_a, true, "move 14 18"},
        {Bottom_a | Left_a, true, "move 10 10"},
        {Right_a, true, "move 18 0"},
        {Middle_a, true, "move 0 14"},
    };
    for (const Case& c : cases) {
        t.interp.calls.clear();
        // Given the wrong way round on purpose. The corners come back in order even when the flags
        // are refused, as x1 is checked in each case.
        float x1 = 20, y1 = 20, x2 = 10, y2 = 10; // ordered by the member
        EXPECT_EQ(t.nav.AlignItem(x1, y1, x2, y2, h[1], c.align), c.ok) << c.align;
        EXPECT_EQ(x1, 10);
        EXPECT_EQ(t.interp.calls, c.move.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.move})
            << c.align;
    }
    float a = 0, b = 0, c = 1, d = 1;
    EXPECT_FALSE(t.nav.AlignItem(a, b, c, d, 0, Top_a));

    // A text counts its first two points only.
    t.interp.items[h[1]] = {6, {0, 0, 0, 0, 2, 2, 0, 100, 100, 0}, {""}, {}};
    t.interp.calls.clear();
    float x1 = 10, y1 = 10, x2 = 20, y2 = 20;
    // Were the third point counted, the item would reach to 100, its centre would be 50 and the
    // move 15 - 50 = -35 in place of 14.
    EXPECT_TRUE(t.nav.AlignItem(x1, y1, x2, y2, h[1], Center_a | Middle_a));
    EXPECT_EQ(t.interp.calls, std::vector<std::string>{"move 14 14"});
}

TEST(KeloNavActions, UndoRecorderPushesOneCreateEntry)
{
    for (const int16_t cont : {int16_t(0), int16_t(-1)}) {
        ItemsInstance t;
        // Drawn before the recorder is on, so there is already an entry and the test sees one
        // being added on top of it.
        t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
        int32_t depth = 0, after = 0;
        t.NewestUndo(&depth);
        t.nav.ContinueUndo(cont);
        t.nav.UndoRecorderOn(-1);
        // Without the recorder each line would push an entry of its own; here the three together
        // may raise the depth by one.
        for (int i = 0; i < 3; ++i)
            t.nav.Add_Line(0, 0, 0, 2, float(i), 0, 1, 1, 0, 0, t.noProps);
        t.nav.UndoRecorderOn(0);
        const std::string entry = t.NewestUndo(&after);
        EXPECT_EQ(after, depth + 1);
        // The kind is a 16-bit number, low byte first: 3 for a create. An entry that continues the
        // one before carries it negated, and -3 is FD FF.
        const std::string kind = cont != 0 ? std::string("\xFD\xFF", 2) : std::string("\x03\x00", 2);
        ASSERT_GE(entry.size(), 5u);
        EXPECT_EQ(entry.substr(0, 5), kind + std::string("\x00\xFF\xFF", 3));
        // 5 leading bytes and two addresses of 3 bytes make 11, however many records lie between
        // the first and the last.
        EXPECT_EQ(entry.size(), 11u); // the range: first and last record address
        EXPECT_TRUE(t.in.Dim().UndoRec_Get().empty());

        // Nothing recorded: nothing pushed.
        t.nav.UndoRecorderOn(-1);
        t.nav.UndoRecorderOn(0);
        int32_t last = 0;
        t.NewestUndo(&last);
        EXPECT_EQ(last, after);
    }
}

TEST(KeloNavActions, ArrayCopiesAreOneUndoStep)
{
    ItemsInstance t;
    const cKeloNav::Handles_t h = TwoLines(t);
    const int32_t depth = [&] {
        int32_t d = 0;
        t.NewestUndo(&d);
        return d;
    }();
    // Each copy the engine makes writes one record of its own.
    t.interp.during = [&](int16_t c) {
        if (c == 33)
            t.in.Store().Direct_SxdLine(0, 0, 0, 3, 3, 0, 1, 1, 0, 0, t.noProps.Padded(), false);
    };
    cDirect& d = t.in.Direct();
    // The array is set up by hand in these fields and no command is sent yet; the copies are made
    // inside the Command call below.
    d.MultiOn = true;
    d.MultiCntX = 3;
    d.MultiCntY = 1;
    d.MultiDx = 5;
    d.MultiSelectStrH = h.Padded();
    // Command 202 is just the occasion: it finds MultiOn set and works off the array. The copies
    // must then lie under one new entry, and the recorder must be off again.
    t.nav.Command(202);
    int32_t after = 0;
    const std::string entry = t.NewestUndo(&after);
    EXPECT_EQ(after, depth + 1);
    EXPECT_EQ(entry.substr(0, 5), std::string("\x03\x00\x00\xFF\xFF", 5));
    EXPECT_EQ(t.nav.UndoRecorderOn(), 0);
}

TEST(KeloNavActions, UndoAndRedoQueries)
{
    ItemsInstance t;
    // Starts at 9 so that the 0 for an empty undo list is seen to be written by the call.
    int16_t type = 9;
    EXPECT_EQ(t.nav.CurrentUndo(type), 0);
    EXPECT_EQ(type, 0);
    t.nav.Add_Line(0, 0, 0, 1, 1, 0, 1, 1, 0, 0, t.noProps);
    EXPECT_EQ(t.nav.CurrentUndo(type), 1);
    EXPECT_EQ(type, 3);
    t.in.Store().ContRedo = 1;
    // An entry put together by hand: the type 3 in two bytes, then some content. The redo query
    // does not pass the stored number on; it gives 2 for it.
    t.in.Store().CurRedoStr = LibMath::IntToBin2(3) + "abc";
    EXPECT_EQ(t.nav.CurrentRedo(type), 1);
    EXPECT_EQ(type, 2);
    // The text alone decides: ContRedo is still 1, yet with no text there is nothing to redo.
    t.in.Store().CurRedoStr.clear();
    EXPECT_EQ(t.nav.CurrentRedo(type), 0);
    EXPECT_EQ(type, 0);
}

TEST(KeloNavActions, DeleteAllItemsOfAnEmptyDrawing)
{
    ItemsInstance t;
    EXPECT_FALSE(t.nav.DeleteAllItems());
    EXPECT_TRUE(t.interp.taken.empty());
}

TEST(KeloNavActions, FitToKeloKeepsTheMargins)
{
    ItemsInstance t;
    t.in.Prop().UpRightFactor(0.3f);
    t.in.Prop().DownLeftFactor(0.1f);
    // Starts at -1, which the two margins cannot add up to here, so the 0 below also proves that
    // command 50 ran. Both margins are 0 during the fit and have their old values afterwards.
    float seen = -1;
    t.interp.during = [&](int16_t c) {
        if (c == 50)
            seen = t.in.Prop().UpRightFactor() + t.in.Prop().DownLeftFactor();
    };
    EXPECT_TRUE(t.nav.FitToKelo());
    EXPECT_EQ(seen, 0);
    EXPECT_FLOAT_EQ(t.in.Prop().UpRightFactor(), 0.3f);
    EXPECT_FLOAT_EQ(t.in.Prop().DownLeftFactor(), 0.1f);
}

} // namespace
