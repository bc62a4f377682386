// One interpreter step over a shown control: the lock and the modes, the
// choice of the action, the selection a new action keeps, the checks and
// ends of an action, and what follows a step.
#include "InterpControl.h"

#include "control/common/cDirect.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace {

using Call = KeloActionInterpreter::StandInCall;

// The explicit length 2 keeps the leading zero byte; built from the literal alone the string would
// end at that byte and be empty.
const std::string kF10("\0\x44", 2);

// A command left pending in the API layer without the step that setting it
// runs: the lock holds that step off.
void PendingCommand(InterpControl& c, int32_t command)
{
    // The flag must be up before Command is called, since that call runs a step of its own when
    // the lock is free. It ends up false whatever it was before, so this helper is for use between
    // steps, not from inside one.
    c.Dim().fExitAction = true;
    c.Nav().Command(command);
    c.Dim().fExitAction = false;
}

} // namespace

TEST(InterpLock, AStepWithoutADrawingChangesNothingAndLeavesTheLockFree)
{
    InterpControl c(false);
    c.State().energbuf = Queue({5});
    c.Store().drawchange = 1;
    const KeloActionState before = c.State();
    for (int16_t mode : {1, 2}) {
        EXPECT_EQ(c.Step(mode), mode);
        EXPECT_EQ(c.State(), before);
        EXPECT_EQ(c.Store().drawchange, 1);
        EXPECT_FALSE(c.Dim().fExitAction);
    }
    EXPECT_TRUE(c.Steps().StandInCalls.empty());
}

// The hook runs while the handler of action 5 is at work, so the lock is held when Step(1) is
// called again. The inner call has to hand back its mode, add no call and leave the 16 in the
// queue.
TEST(InterpLock, AStepCalledFromInsideAStepReturnsAtOnce)
{
    InterpControl c;
    c.State().energbuf = Queue({5, 16});
    bool nested = false;
    c.Steps().during = [&] {
        if (nested)
            return;
        nested = true;
        const KeloActionState inside = c.State();
        const size_t calls = c.Steps().StandInCalls.size();
        EXPECT_EQ(c.Step(1), 1);
        EXPECT_EQ(c.State(), inside);
        EXPECT_EQ(c.Steps().StandInCalls.size(), calls);
        // The early return must not free a lock that belongs to the outer step.
        EXPECT_TRUE(c.Dim().fExitAction);
    };
    c.Step();
    EXPECT_TRUE(nested);
    EXPECT_EQ(c.State().energbuf, Queue({16}));
    EXPECT_FALSE(c.Dim().fExitAction);
}

TEST(InterpLock, AnErrorOfAHandlerReachesTheCallerAndFreesTheLock)
{
    InterpControl c;
    c.State().energbuf = Queue({5, 16});
    c.Steps().during = [] { throw rt::Error(5); };
    int16_t mode = 1;
    // The handler's error has to pass through KeloAction with its type kept. The lock must be
    // freed on that way out too, or later steps would return at once.
    EXPECT_THROW(c.Steps().KeloAction(mode), rt::Error);
    EXPECT_FALSE(c.Dim().fExitAction);
    EXPECT_EQ(c.State().energty, 0);
    // The next step runs.
    c.Steps().during = nullptr;
    // Action 5 had left the queue before its handler threw, so this step goes on with 16 and does
    // not repeat 5.
    c.Step();
    EXPECT_EQ(c.Steps().StandInCalls.back(), (Call{"TransformCommands", 16}));
}

// Mode 2 leaves out the redraw and the property check, so drawchange and the property change keep
// their values, but it still clears the key text in cs.
TEST(InterpModes, TheShortStepSkipsTheTopAndTakesThePendingCommand)
{
    InterpControl c;
    c.Store().drawchange = 1;
    c.Prop().PropertyChange(-1);
    c.State().cs = "x";
    c.Step(2);
    EXPECT_TRUE(c.Steps().redrawDrawchange.empty());
    EXPECT_EQ(c.Store().drawchange, 1);
    EXPECT_EQ(c.Prop().GetPropertyChange(), -1); // never asked
    EXPECT_EQ(c.State().cs, "");

    c.State().energbuf = Queue({5});
    PendingCommand(c, 23);
    // In this mode the pending 23 goes ahead of the queued 5, the reverse of a full step, where
    // the queue is served first.
    c.Step(2);
    EXPECT_EQ(c.Steps().StandInCalls.at(0), (Call{"EraseUndoRedo", 23}));
    EXPECT_EQ(c.Nav().Command(), 0);
    EXPECT_EQ(c.State().energbuf, Queue({5})); // the queue waits
}

TEST(InterpChoice, TheQueueRunsOneActionAStepInOrder)
{
    InterpControl c;
    c.State().energbuf = Queue({5, 16});
    c.Step();
    EXPECT_EQ(c.Steps().StandInCalls, (std::vector<Call>{{"LineSnapCommands", 5}}));
    EXPECT_EQ(c.State().energbuf, Queue({16}));
    c.Step();
    EXPECT_EQ(c.Steps().StandInCalls.back(), (Call{"TransformCommands", 16}));
    EXPECT_TRUE(c.State().energbuf.empty());
}

TEST(InterpChoice, APendingCommandWaitsForTheQueue)
{
    InterpControl c;
    c.State().energbuf = Queue({5});
    PendingCommand(c, 23);
    c.Step();
    EXPECT_EQ(c.Steps().Members(), std::vector<std::string>{"LineSnapCommands"});
    EXPECT_EQ(c.Nav().Command(), 23);
    c.Step();
    EXPECT_EQ(c.Steps().StandInCalls.back(), (Call{"EraseUndoRedo", 23}));
    EXPECT_EQ(c.Nav().Command(), 0);
}

TEST(InterpChoice, APointGivenThroughTheApiGoesToThePointStep)
{
    InterpControl c;
    c.Store().lineon = 1;
    cDirect& d = c.In().Direct();
    d.Direct_X = 1.5f, d.Direct_Y = -2, d.Direct_Z = 3;
    // SetCoordinate announces the three values; the step copies them to NewX, NewY and newz and
    // takes the flag back, so the same point is not entered twice.
    d.SetCoordinate = true;
    c.Step();
    EXPECT_EQ(c.State().NewX, 1.5f);
    EXPECT_EQ(c.State().NewY, -2.0f);
    EXPECT_EQ(c.State().newz, 3.0f);
    EXPECT_FALSE(d.SetCoordinate);
    EXPECT_EQ(c.State().lineoff, 1);
    EXPECT_EQ(c.Steps().Members(), std::vector<std::string>{"PointStep"});
    // Without point input the point stays for later.
    c.Store().lineon = 0;
    // With lineon at 0 the flag has to survive the step. The member list still holds the single
    // PointStep of the first half, as the recorded calls are not cleared between the two.
    d.SetCoordinate = true;
    c.Step();
    EXPECT_TRUE(d.SetCoordinate);
    EXPECT_EQ(c.Steps().Members(), std::vector<std::string>{"PointStep"});
}

TEST(InterpChoice, AChangedMouseTypeInstallsTheMouseOnce)
{
    InterpControl c;
    c.State().iMouseType = 3;
    c.Dim().MouseType = 2;
    // The first step sees 3 against 2, installs the mouse and copies 2 into iMouseType. The second
    // finds them equal, so the count stays at 1.
    c.Step();
    c.Step();
    EXPECT_EQ(c.Steps().mouseTypes, 1);
    EXPECT_EQ(c.State().iMouseType, 2.0f);
    EXPECT_EQ(c.Dim().MouseType, 2.0f);
}

TEST(InterpChoice, AnIdleStepStartsPickSelectionWhenItStays)
{
    InterpControl c;
    c.Prop().SelectStay(0);
    // Announces a changed property so that the next step takes SelectStay into SelStay; the ASSERT
    // below confirms it before the cases that depend on it.
    c.Prop().PropertyChange(-1);
    c.Step();
    ASSERT_EQ(c.State().SelStay, 0);
    c.Store().selecton = 0;
    c.State().selectm = "Select";
    c.Step();
    EXPECT_EQ(c.Store().selecton, 0);
    c.State().SelStay = 1;
    c.Step();
    EXPECT_EQ(c.Store().selecton, 2);
    EXPECT_EQ(c.State().selectm, "");
    // Not while point input runs.
    c.Store().selecton = 0;
    c.Store().lineon = 1;
    c.Step();
    EXPECT_EQ(c.Store().selecton, 0);
}

TEST(InterpSelection, ANewActionKeepsPickSelectionOnlyForTheListedOnes)
{
    InterpControl c;
    c.Prop().SelectStay(0);
    c.Prop().PropertyChange(-1);
    c.Step();
    const std::vector<int16_t> keep{2, 3, 26, 28, 29, 30, 8, 9, 10, 11, 12, 64, 66, 56, 209, 210};
    for (int16_t action : keep) {
        c.Store().selecton = 2;
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(c.Store().selecton, 2) << action;
    }
    // Neither number is in the list, so both the pick selection and the zoom input end. The flags
    // are raised again in each round because the round before cleared them.
    for (int16_t action : {5, 23}) {
        c.Store().selecton = 2;
        c.State().zoomon = 1;
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(c.Store().selecton, 0) << action;
        EXPECT_EQ(c.State().zoomon, 0) << action;
    }
    // Every number stands between "> " and ">", so a search for "> 2>" does not match inside ">
    // 26>" or "> 209>".
    EXPECT_EQ(c.State().gselect, "> 2> 3> 26> 28> 29> 30> 8> 9> 10> 11> 12> 64> 66> 56> 209> 210>");
}

TEST(InterpSelection, HidingTheCursorEndsNoInputAndIsNotRemembered)
{
    InterpControl c;
    c.State().oldenergty = 7;
    c.State().zoomon = 1;
    c.Store().selecton = 2;
    c.State().energbuf = Queue({204});
    c.State().oldxm = 12, c.State().oldym = 13;
    // Earlier calls are dropped so that front() is the one this step makes. It has to carry the
    // old position 12, 13, after which oldxm goes to -1.
    c.Store().CrossHairCalls.clear();
    c.Step();
    // The crosshair reset, and nothing else.
    ASSERT_FALSE(c.Store().CrossHairCalls.empty());
    EXPECT_EQ(c.Store().CrossHairCalls.front()[0], 12);
    EXPECT_EQ(c.Store().CrossHairCalls.front()[1], 13);
    EXPECT_EQ(c.State().oldxm, -1);
    EXPECT_EQ(c.State().zoomon, 1);
    EXPECT_EQ(c.Store().selecton, 2);
    EXPECT_EQ(c.State().oldenergty, 7);
}

TEST(InterpChecks, EraseWhileAFurtherPointIsAwaitedIsRefused)
{
    InterpControl c;
    MessageLinks& messages = c.Messages();
    c.Store().lineon = 2;
    // eraseon goes up while the handler runs, so the state to refuse, erase on with lineon at 2,
    // arises only after the action was chosen and dispatched.
    c.Steps().during = [&] { c.Store().eraseon = 1; };
    c.State().energbuf = Queue({23, 5});
    c.Step();
    EXPECT_EQ(messages.shown, std::vector<int16_t>{20});
    EXPECT_EQ(c.State().delcmnd, 1);
    // The 23 was taken by the step and the waiting 5 is thrown away with the refusal, which leaves
    // a single cancel, action 1, for the next step.
    EXPECT_EQ(c.State().energbuf, Queue({1}));
    EXPECT_EQ(c.Store().eraseon, 0);
    EXPECT_EQ(c.State().oldenergty, 23);
    c.Steps().during = nullptr;
    c.Step();
    EXPECT_EQ(c.Steps().StandInCalls.back(), (Call{"RunningCommandCancel", 1}));
    EXPECT_EQ(c.State().delcmnd, 1); // the cancel clears the command line at the next step
}

TEST(InterpChecks, ADispatchedActionResetsTheMouseState)
{
    InterpControl c;
    c.State().Mmove = 0;
    c.State().Click = 5;
    c.State().energbuf = Queue({3}); // a queued action polls nothing
    c.Step();
    EXPECT_EQ(c.State().Mmove, 1);
    EXPECT_EQ(c.State().Click, -1);
}

TEST(InterpChecks, ObjectSnapModesAreMarked)
{
    InterpControl c;
    const std::vector<std::pair<int16_t, int16_t>> cases{{8, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 1},
                                                         {64, 1}, {66, 1}, {219, 1}, {7, 0}, {13, 0}};
    for (const auto& [action, marked] : cases) {
        // The cases share one control, so 7 comes right after the marked 219 and OsnapCmnd has to
        // be put back to 0 for it. 7 and 13 also lie just outside the run 8 to 12.
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(c.State().OsnapCmnd, marked) << action;
    }
}

TEST(InterpChecks, TheWholeDrawingSelectionIsCounted)
{
    InterpControl c;
    // One address is three bytes; the length is given because the last byte is zero and would
    // otherwise be cut off.
    const std::string address("\x01\x05\x00", 3);
    struct Case {
        std::string select;
        int16_t recs, all;
    };
    // The AllSp mark counts as one record, so the mark and two addresses give 3, the same as three
    // plain addresses. SelAll is what tells the two apart.
    const std::vector<Case> cases{{c.State().AllSp + address + address, 3, 1},
                                  {address + address + address, 3, 0},
                                  {address + address, 2, 0},
                                  {"", 0, 0}};
    for (const Case& k : cases) {
        c.Store().SelectStr = k.select;
        c.State().energbuf = Queue({3});
        c.Step();
        EXPECT_EQ(c.State().SelRecs, k.recs);
        EXPECT_EQ(c.State().SelAll, k.all);
        EXPECT_EQ(c.State().LastSelectStr, k.select);
    }
}

TEST(InterpChecks, AnActionEndsPanAndDynamicZoomButHidingTheCursorDoesNot)
{
    InterpControl c;
    for (const auto& [action, on] : std::vector<std::pair<int16_t, bool>>{{5, false}, {204, true}}) {
        c.Dim().PanOn = true;
        c.Dim().ZoomDynamicOn = true;
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(c.Dim().PanOn, on) << action;
        EXPECT_EQ(c.Dim().ZoomDynamicOn, on) << action;
    }
}

TEST(InterpDispatch, ActionsNoHandlerTakesAreRefused)
{
    InterpControl c;
    MessageLinks& messages = c.Messages();
    for (int16_t action : {19, 20, 147, 149, 211, 213, 216, 217, 152, 601, -74}) {
        // Cleared for each action, or the message of the one before would pass for its own.
        messages.shown.clear();
        c.State().delcmnd = 0;
        c.State().energbuf = Queue({action});
        c.Step();
        EXPECT_EQ(messages.shown, std::vector<int16_t>{20}) << action;
        EXPECT_EQ(c.State().delcmnd, 1) << action;
    }
    EXPECT_TRUE(c.Steps().StandInCalls.empty());
}

TEST(InterpDispatch, EachGroupIsReachedByItsActions)
{
    InterpControl c;
    const std::vector<Call> cases{
        {"RunningCommandCancel", 1}, {"ViewCommands", 3},
        {"SelectionCommands", 4},   {"EraseUndoRedo", 23},     {"LineSnapCommands", 5},
        {"TransformCommands", 13},  {"TrimEditCommands", 36},  {"FileBlockCommands", 33},
        {"ShapeTextCommands", 42},  {"DimensionCommands", 65}, {"VertexCommands", 501},
        {"SelectionArming", 77},    {"InterchangeCommands", 68}, {"OutputCommands", 81},
        {"ProgramCommands", 69},    {"TextCommands", 76},      {"DrawingAids", 87},
        {"HelpListCommands", 92},   {"LabelLayerCommands", 93}, {"ViewCommands", -72},
    };
    // The view commands that run refresh the scroll steps and have the
    // step redraw; those calls are not the dispatch's.
    auto dispatched = [&] {
        std::vector<Call> out;
        for (const Call& call : c.Steps().StandInCalls)
            if (call.member != "ScrollStepRefresh" && call.member != "Redraw")
                out.push_back(call);
        return out;
    };
    for (const Call& k : cases) {
        c.State().energbuf = Queue({k.energty});
        c.Step();
        ASSERT_FALSE(dispatched().empty());
        // Comparing the last call alone lets the extra StringCancel of action 1 go by; the total
        // at the end accounts for it and shows any other surplus: 20 cases give 21 calls.
        EXPECT_EQ(dispatched().back(), k);
    }
    // Cancel: the string cancel, then the running-command cancel.
    EXPECT_EQ(dispatched().size(), cases.size() + 1);
}

TEST(InterpAfter, F10QueuesOnlyTheEndAndRunsItAtOnce)
{
    InterpControl c;
    c.State().energbuf = Queue({5, 16});
    // The key text appears while action 5 is at work, so the step finds F10 after the handler. It
    // drops the queued 16, runs action 35 within the same step and returns -1 in place of the
    // mode.
    c.Steps().during = [&] { c.State().cs = kF10; };
    EXPECT_EQ(c.Step(), -1);
    // The end's cancel routine runs inside it.
    EXPECT_EQ(c.Steps().StandInCalls, (std::vector<Call>{{"LineSnapCommands", 5},
                                                         {"FileBlockCommands", 35},
                                                         {"StringCancel", 35},
                                                         {"RunningCommandCancel", 35}}));
    EXPECT_TRUE(c.State().energbuf.empty());
    EXPECT_FALSE(c.Dim().fExitAction);
}

TEST(InterpAfter, OnlyAStepWithAnActionHandsTheSettingsBack)
{
    InterpControl c;
    c.Step();
    const float wall = c.Prop().WallWidth();
    // The idle step must leave both sides as they are: the property keeps the old width, and the
    // state keeps wall + 1, which the step with action 3 then writes to the property.
    c.State().kWallWidth = wall + 1;
    c.Step();
    EXPECT_EQ(c.Prop().WallWidth(), wall);
    c.State().energbuf = Queue({3});
    c.Step();
    EXPECT_EQ(c.Prop().WallWidth(), wall + 1);
}

TEST(InterpArrays, TheWorkArraysAreReleased)
{
    InterpControl c;
    c.Store().ClipHandles = {0, 5, 6};
    c.Store().zOrder = {0, 1, 2};
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    c.Store().TransArr = m;
    KeloInterpreter& interpreter = c.Nav().Interpreter();
    // The calls go through the base class; the cast makes sure that the action interpreter is the
    // one that answers them.
    ASSERT_NE(dynamic_cast<KeloActionInterpreter*>(&interpreter), nullptr);
    interpreter.EraseArrays();
    std::vector<int32_t> handles, orders;
    c.Store().GetClipHandlesArr(handles, orders);
    EXPECT_TRUE(handles.empty());
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(c.Store().TransArr.Empty());
    EXPECT_FALSE(interpreter.fActionInProgress());
    interpreter.CancelMultiOn(); // nothing to cancel yet
}
