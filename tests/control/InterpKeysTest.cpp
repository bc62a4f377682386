// The key phase of a step and typed text: what each key does to the
// command line, the action and the drag, over a started control.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

namespace {

using KeyNext = KeloActionSteps::KeyNext;

// The recording interpreter that also counts the mouse phases.
struct KeysSteps : RecordingSteps {
    using RecordingSteps::RecordingSteps;
    int mousePhases = 0;
    MouseNext MousePhase() override
    {
        ++mousePhases;
        return RecordingSteps::MousePhase();
    }
};

struct KeysControl : InterpControl {
    KeysSteps steps{In().Parts()};
    KeysControl() { Nav().Interpreter(&steps); }
    ~KeysControl() { PrgRest::TextScreenCalls().clear(); }
    // The key as the polling step would leave it, and what it does.
    KeyNext Key(const std::string& cs)
    {
        State().cs = cs;
        return Store().KeyOfStep();
    }
    // A key the host delivers, and one step that reads it.
    void StepWithKey(const std::string& cs)
    {
        Dim().fExitAction = true; // no step takes the key meanwhile
        Nav().KeyCode(cs);
        Dim().fExitAction = false;
        StepOnce();
    }
    // One step of this interpreter.
    void StepOnce()
    {
        int16_t mode = 1;
        steps.KeloAction(mode);
    }
    int16_t PromptEnd() { return static_cast<int16_t>(State().cmndlx0 + State().cmndline.size()); }
};

const std::string KeysF1("\0\x3b", 2), KeysF2("\0\x3c", 2), KeysF9("\0\x43", 2), KeysInsert("\0\x52", 2);

} // namespace

TEST(InterpKeys, ActionsOfKeys)
{
    KeysControl c;
    KeloActionState& a = c.State();
    struct Case {
        std::string cs;
        int16_t orthoOn, inpcomx;
        KeyNext next;
        int16_t energty;
        const char* entolmsg;
    };
    const std::vector<Case> cases = {
        {KeysInsert, 1, 9, KeyNext::Checks, 59, "Command:Ortho_Off"},
        {KeysInsert, 0, 9, KeyNext::Checks, 58, "Command:Ortho_On"},
        {KeysInsert, 0, 12, KeyNext::Checks, 58, "Command:Ortho_On"},
        {KeysF1, 0, 9, KeyNext::Checks, 92, "Command:Help"},
        {KeysF2, 0, 9, KeyNext::Checks, 131, "Command:C_List"},
        {"\x03", 0, 9, KeyNext::Checks, 1, "Command:Cancel"},
        {"\x03", 0, 12, KeyNext::MousePhase, 0, ""},
        {KeysF9, 0, 12, KeyNext::MousePhase, 0, ""},
        {"\x04", 0, 12, KeyNext::MousePhase, 0, ""},
        {"\r", 0, 12, KeyNext::TypedText, 0, ""},
    };
    for (const Case& k : cases) {
        a.energty = 0;
        a.entolmsg.clear();
        a.Fwhat = "old";
        c.Store().OrthoOn = k.orthoOn;
        a.inpcomx = k.inpcomx;
        EXPECT_EQ(c.Key(k.cs), k.next) << int(k.cs.back());
        EXPECT_EQ(a.energty, k.energty) << int(k.cs.back());
        EXPECT_EQ(a.entolmsg, k.entolmsg) << int(k.cs.back());
        if (k.cs == KeysF1 || k.cs == KeysF2 || k.cs == "\r") {
            EXPECT_EQ(a.Fwhat, "");
        }
        if (k.cs == "\x03" || k.cs == "\x04") {
            EXPECT_EQ(a.inpcomx, c.PromptEnd()); // typed text dropped
        }
    }
}

TEST(InterpKeys, TheTextCursor)
{
    KeysControl c;
    KeloActionState& a = c.State();
    a.inpcomx = c.PromptEnd();
    for (int i = 0; i < 50; ++i)
        c.Key("k");
    EXPECT_EQ(a.inpcomx, 40); // the line's last column
    a.inpcomx = 12;
    c.Key("\b");
    EXPECT_EQ(a.inpcomx, 11);
    a.inpcomx = c.PromptEnd();
    c.Key("\b");
    EXPECT_EQ(a.inpcomx, c.PromptEnd());
    // The first key after the prompt renews the line and forgets the texts.
    a.OldComH = a.selectm = a.entolmsg = "old";
    PrgRest::TextScreenCalls().clear();
    c.Key("k");
    ASSERT_EQ(PrgRest::TextScreenCalls().size(), 7u); // the area cleared, the prompt shown
    EXPECT_EQ(PrgRest::TextScreenCalls().back().text, "Command:" + std::string(32, ' '));
    EXPECT_EQ(a.OldComH, "");
    EXPECT_EQ(a.selectm, "");
    EXPECT_EQ(a.entolmsg, "");
    EXPECT_EQ(a.inpcomx, c.PromptEnd() + 1);
}

TEST(InterpKeys, TheCrosshairGoesFirst)
{
    KeysControl c;
    KeloActionState& a = c.State();
    for (const std::string& cs : {std::string("k"), std::string("\x03"), KeysF9}) {
        c.Store().CrossHairCalls.clear();
        a.oldxm = 17, a.oldym = 23, a.oldstauros = 1, a.oldselecton = 2, a.zoomon = 1;
        c.Key(cs);
        EXPECT_EQ(c.Store().CrossHairCalls, (std::vector<std::array<int32_t, 4>>{{17, 23, 1, 2}}));
        EXPECT_EQ(a.oldxm, -1);
        EXPECT_EQ(a.oldym, -1);
        EXPECT_EQ(a.oldstauros + a.oldselecton + a.zoomon, 0);
    }
    c.Store().CrossHairCalls.clear();
    c.Key("");
    EXPECT_TRUE(c.Store().CrossHairCalls.empty());
}

TEST(InterpKeys, CursorKeysMoveTheEngineMouse)
{
    KeysControl c;
    KeloActionState& a = c.State();
    a.nowin = 1;
    a.staurstep = 1;
    c.Dim().KlMouseX = 100, c.Dim().KlMouseY = 100;
    EXPECT_EQ(c.Key(std::string("\0\x48", 2)), KeyNext::MousePhase); // Up
    EXPECT_EQ(c.Dim().KlMouseY, 99);
    EXPECT_EQ(a.energty, 0);
    EXPECT_EQ(c.Key(std::string("\0\x49", 2)), KeyNext::Checks); // PgUp
    EXPECT_EQ(a.energty, -73);
    EXPECT_EQ(a.entolmsg, "Command:PgUp");
}

TEST(InterpKeys, CancelDuringADrag)
{
    KeysControl c;
    KeloActionState& a = c.State();
    c.In().Store2().DragEndCalls.clear();
    c.Store().CrossHairCalls.clear();
    a.dragon = 1;
    c.Dim().KlMouseX = 120, c.Dim().KlMouseY = 80;
    EXPECT_EQ(c.Key("\x03"), KeyNext::MousePhase);
    EXPECT_EQ(a.CancelOn, 1);
    EXPECT_EQ(a.energbuf, Queue({1}));
    EXPECT_EQ(a.klikx, 120);
    EXPECT_EQ(a.kliky, 80);
    EXPECT_EQ(c.In().Store2().DragEndCalls, (std::vector<cModSxd2::DragEndCall>{{1, 0, 120, 80}}));
    EXPECT_TRUE(c.Store().CrossHairCalls.empty());
    EXPECT_EQ(a.energty, 0);
    // The next step runs the Cancel.
    c.steps.StandInCalls.clear();
    c.StepOnce();
    ASSERT_FALSE(c.steps.StandInCalls.empty());
    EXPECT_EQ(c.steps.StandInCalls.front(), (KeloActionInterpreter::StandInCall{"StringCancel", 1}));
}

TEST(InterpKeys, FunctionKeysPassTheMousePhaseBy)
{
    KeysControl c;
    for (const auto& [key, action] : std::vector<std::pair<std::string, int16_t>>{{KeysF1, 92}, {KeysF2, 131}}) {
        c.steps.StandInCalls.clear();
        c.steps.mousePhases = 0;
        c.State().inpcomx = c.PromptEnd();
        c.StepWithKey(key);
        EXPECT_EQ(c.steps.mousePhases, 0);
        ASSERT_FALSE(c.steps.StandInCalls.empty());
        EXPECT_EQ(c.steps.StandInCalls.front(), (KeloActionInterpreter::StandInCall{"HelpListCommands", action}));
        EXPECT_EQ(c.State().Fwhat, "");
    }
    // An ordinary key goes on with the mouse phase.
    c.steps.mousePhases = 0;
    c.StepWithKey("k");
    EXPECT_EQ(c.steps.mousePhases, 1);
}

TEST(InterpTypedText, NamesPointsAndBadCommands)
{
    KeysControl c;
    KeloActionState& a = c.State();
    // Enter: the line reads back empty, which is no command.
    a.inpcomx = c.PromptEnd();
    a.entermsg = "stale";
    ASSERT_EQ(c.Key("\r"), KeyNext::TypedText);
    EXPECT_EQ(a.entermsg, "");
    c.Store().TypedTextOfStep(c.steps);
    EXPECT_EQ(a.energty, 0);
    EXPECT_EQ(a.OldComH, "Message:Bad Command ..." + std::string(17, ' '));
    EXPECT_EQ(a.delcmnd, 1);

    // A macro's name: the command, and the command line cleared.
    a.entermsg = "LINE";
    a.delcmnd = 1;
    c.Store().TypedTextOfStep(c.steps);
    EXPECT_EQ(a.energty, 5);
    EXPECT_EQ(a.delcmnd, 0);
    EXPECT_EQ(a.OldComH, "Command:" + std::string(32, ' '));

    // A point while point input runs.
    c.steps.StandInCalls.clear();
    c.Store().lineon = 1;
    c.Store().firstsec = 0;
    a.energty = 0;
    a.entermsg = "10,20";
    a.NewX = a.NewY = a.newz = 7;
    a.NoCross = a.lineoff = a.delcmnd = 0;
    c.Store().TypedTextOfStep(c.steps);
    EXPECT_EQ(a.newz, 0.0f);
    // The typed point skipped the crosshair once; the point step took the
    // request back at its end.
    EXPECT_EQ(a.NoCross, 0);
    EXPECT_EQ(a.lineoff, 1);
    EXPECT_EQ(a.delcmnd, 1);
    EXPECT_EQ(a.NewX, 10.0f);
    EXPECT_EQ(a.NewY, 20.0f);
    EXPECT_EQ(c.steps.Members(), std::vector<std::string>{"PointStep"});

    // No point: message 3.
    a.entermsg = "10 20";
    c.steps.StandInCalls.clear();
    a.OldComH.clear();
    c.Store().TypedTextOfStep(c.steps);
    EXPECT_TRUE(c.steps.StandInCalls.empty());
    EXPECT_EQ(a.OldComH.substr(0, 23), "Message:Bad Command ...");
    c.Store().lineon = 0;
}
