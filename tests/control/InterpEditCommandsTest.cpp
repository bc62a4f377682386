// Extend, Trim, Fillet, Break, Pedit and Explode through the interpreter's
// step over a real store and walk: what they queue, what they refuse, and
// the switches the walk runs with.
#include "InterpCommandsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

TEST(InterpEditCommands, EachNeedsASelection)
{
    // The numbers are the interpreter's commands: 36 Extend, 37 Fillet, 38 Trim, 39 Break, 54 and
    // 113 Explode, 55 Pedit. No line is drawn before Run, so nothing is selected, and a new
    // fixture per number keeps one refusal from hiding in the state of the next.
    for (int16_t action : {36, 37, 38, 39, 54, 55, 113}) {
        CommandsFixture f;
        f.Run(action);
        EXPECT_EQ(f.links.shown, std::vector<int16_t>{20}) << action;
        EXPECT_EQ(f.Status(), "Message:unable command ...") << action;
        EXPECT_TRUE(f.Queued().empty()) << action;
        EXPECT_EQ(f.sxd.extendon, 0) << action;
    }
}

TEST(InterpEditCommands, ExtendAndTrimSelectTheItemsToChange)
{
    struct Case {
        int16_t action, SelectAdd;
        std::vector<int16_t> queued;
        int16_t extendon;
    };
    // SelectAdd decides what is queued: with 1 only the selection 4 follows, with 0 a 28 goes
    // ahead of it. extendon tells the two commands apart afterwards, 1 for Extend and 2 for Trim.
    for (const Case& k : std::vector<Case>{{36, 1, {4}, 1}, {36, 0, {28, 4}, 1}, {38, 0, {28, 4}, 2}}) {
        CommandsFixture f;
        f.Line(0, 0, 10, 0);
        f.sxd.SelectAdd = k.SelectAdd;
        f.Run(k.action);
        EXPECT_EQ(f.Queued(), k.queued) << k.action << k.SelectAdd;
        EXPECT_EQ(f.sxd.extendon, k.extendon) << k.action;
        EXPECT_EQ(f.a.CmdArmed, 1);
        EXPECT_FALSE(f.sxd.SelectStr.empty()) << "the edges stay selected";
    }
}

TEST(InterpEditCommands, ThePickAfterExtendOrTrimChangesTheLineAtOnce)
{
    struct Case {
        int16_t action;
        bool edgeSelected;  // Trim: the vertical is the cutting edge
        float lineEnd;      // of the horizontal (0, 5)-(lineEnd, 5)
        float pickX, pickY; // Extend: the boundary; Trim: the part to cut off
        std::array<float, 4> changed;
    };
    // The roles of selection and pick swap between the commands. Extend has the horizontal
    // selected and picks the boundary at (10, 2), so the end moves from x = 5 to x = 10. Trim has
    // the vertical selected and picks the horizontal at x = 13, beyond the edge, so the piece from
    // 10 to 15 goes and 0 to 10 stays.
    for (const Case& k : {Case{36, false, 5, 10, 2, {0, 5, 10, 5}}, Case{38, true, 15, 13, 5, {0, 5, 10, 5}}}) {
        CommandsFixture f;
        f.Line(10, 0, 10, 10, k.edgeSelected);
        f.Line(0, 5, k.lineEnd, 5, !k.edgeSelected);
        f.Run(k.action);
        // The pick only counts once the queued selection is running, so the queue is emptied
        // first. The limit of 4 passes makes a queue that keeps refilling fail the checks below
        // instead of hanging the test.
        for (int i = 0; i < 4 && !f.a.energbuf.empty(); ++i) { // the selection it queued starts
            int16_t mode = 1;
            f.steps.KeloAction(mode);
        }
        f.steps.MacroClickPickBox(k.pickX, k.pickY);
        f.steps.PickProcessing();
        // lines follows the order of the Line calls, so index 1 is the horizontal that changes and
        // index 0 the vertical that has to stay as drawn.
        EXPECT_EQ(f.Ends(f.lines[1]), k.changed) << k.action;
        EXPECT_EQ(f.Ends(f.lines[0]), (std::array<float, 4>{10, 0, 10, 10})) << k.action;
        EXPECT_TRUE(f.sxd.extstr.empty()) << k.action;
        EXPECT_EQ(f.sxd.extendon, k.action == 36 ? 1 : 2) << "the command stays for the next pick";
        EXPECT_TRUE(f.links.shown.empty()) << k.action;
    }
}

// A line drawn up to an edge is cut only where an edge crosses it: an edge
// at one of its ends leaves no piece of no length behind.
TEST(InterpEditCommands, AnEdgeAtAnEndOfTheLineToTrimDoesNotCutIt)
{
    struct Case {
        float x1, x2, pickX;        // the line (x1, 5)-(x2, 5)
        std::array<float, 4> after; // the line after the pick
        std::string status;
    };
    // The cutting edges stand at x = 10 and x = 20.
    for (const Case& k : {Case{10, 30, 15, {20, 5, 30, 5}, "Command:Select"},
                          Case{0, 20, 15, {0, 5, 10, 5}, "Command:Select"},
                          Case{10, 20, 15, {10, 5, 20, 5}, "Message:No Trim ..."},
                          Case{0, 10, 5, {0, 5, 10, 5}, "Message:No Trim ..."}}) {
        SCOPED_TRACE(k.x1);
        CommandsFixture f;
        f.Line(10, 0, 10, 10);
        f.Line(20, 0, 20, 10);
        // Passing false leaves this line out of the selection, so only the two verticals act as
        // cutting edges.
        f.Line(k.x1, 5, k.x2, 5, false);
        f.Run(38);
        for (int i = 0; i < 4 && !f.a.energbuf.empty(); ++i) {
            int16_t mode = 1;
            f.steps.KeloAction(mode);
        }
        f.steps.MacroClickPickBox(k.pickX, 5);
        f.steps.PickProcessing();
        EXPECT_EQ(f.Ends(f.lines[2]), k.after);
        // The line to trim was drawn last. A leftover piece stored as a new record would take its
        // place as the last one, even when the ends checked above are right.
        EXPECT_EQ(f.sxd.GetLastRecStr(), f.lines[2]) << "no line was added";
        EXPECT_EQ(f.Status(), k.status);
    }
}

TEST(InterpEditCommands, FilletAndBreakNeedTheirPickCount)
{
    struct Case {
        int16_t action, flcnt;
        bool taken;
        std::vector<int16_t> queued;
    };
    // Break is taken only with flcnt at 1. Fillet is refused here with 1 and 3, as it works from
    // two picks. A refused Break queues nothing, while a refused Fillet still queues the selection
    // 4.
    for (const Case& k : std::vector<Case>{{39, 1, true, {10}},
                                           {39, 2, false, {}},
                                           {39, 0, false, {}},
                                           {37, 1, false, {4}},
                                           {37, 3, false, {4}}}) {
        CommandsFixture f;
        f.Line(0, 0, 10, 0);
        f.sxd.flcnt = k.flcnt;
        f.Run(k.action);
        EXPECT_EQ(f.Queued(), k.queued) << k.action << " " << k.flcnt;
        if (k.taken) {
            // An accepted Break goes on to point input: lineon becomes 2, and the selection is
            // kept, unlike after a refusal.
            EXPECT_EQ(f.sxd.BreakOn, 1);
            EXPECT_EQ(f.sxd.BreakOff, 0);
            EXPECT_EQ(f.sxd.lineon, 2);
            EXPECT_TRUE(f.links.shown.empty());
            EXPECT_FALSE(f.sxd.SelectStr.empty());
            continue;
        }
        EXPECT_EQ(f.links.shown, std::vector<int16_t>{20}) << k.action << " " << k.flcnt;
        EXPECT_EQ(f.Status(), "Message:unable command ...");
        EXPECT_TRUE(f.sxd.SelectStr.empty()) << "the selection is dropped";
        EXPECT_EQ(f.sxd.BreakOn, 0);
    }
}

TEST(InterpEditCommands, FilletJoinsTwoLinesOrSaysItCannot)
{
    struct Case {
        float x2a, y2a, x2b, y2b; // the second line
        bool changes;
    };
    // The first line runs along y = 0 to x = 10. The upright at x = 12 starts at y = 2, so both
    // are prolonged to the corner (12, 0). The line at y = 5 is parallel to the first, has no
    // corner with it and gives the No Fillet message.
    for (const Case& k : std::vector<Case>{{12, 2, 12, 10, true}, {0, 5, 10, 5, false}}) {
        CommandsFixture f;
        f.Line(0, 0, 10, 0);
        f.Line(k.x2a, k.y2a, k.x2b, k.y2b);
        // The two picks, as the pick walk leaves them.
        f.sxd.flcnt = 2;
        // flx11 to fly12 hold the ends of the first line and fletx1, flety1 the point where it was
        // picked. The same fields with a 2 describe the second line. They have to agree with the
        // lines drawn above, since no pick is made here to fill them.
        f.sxd.flx11 = 0, f.sxd.fly11 = 0, f.sxd.flx12 = 10, f.sxd.fly12 = 0;
        f.sxd.fletx1 = 8, f.sxd.flety1 = 0;
        f.sxd.flx21 = k.x2a, f.sxd.fly21 = k.y2a, f.sxd.flx22 = k.x2b, f.sxd.fly22 = k.y2b;
        f.sxd.fletx2 = k.x2b, f.sxd.flety2 = k.y2b - 1;
        f.sxd.extcnt = 0;
        f.Run(37);
        // The selection is queued again whether or not the lines could be joined.
        EXPECT_EQ(f.Queued(), std::vector<int16_t>{4});
        if (k.changes) {
            EXPECT_TRUE(f.links.shown.empty());
            EXPECT_EQ(f.Ends(f.lines[0]), (std::array<float, 4>{0, 0, 12, 0}));
            EXPECT_EQ(f.Ends(f.lines[1]), (std::array<float, 4>{12, 0, 12, 10}));
        } else {
            EXPECT_EQ(f.links.shown, std::vector<int16_t>{30});
            EXPECT_EQ(f.Status(), "Message:No Fillet ...");
            EXPECT_EQ(f.Ends(f.lines[0]), (std::array<float, 4>{0, 0, 10, 0}));
        }
        EXPECT_EQ(f.sxd.refrxyz, 0);
    }
}

TEST(InterpEditCommands, UndoPutsTheFilletedLinesBackAndRedoFilletsThemAgain)
{
    CommandsFixture f;
    f.Line(0, 0, 10, 0);
    f.Line(12, 2, 12, 10);
    f.sxd.flcnt = 2;
    f.sxd.flx11 = 0, f.sxd.fly11 = 0, f.sxd.flx12 = 10, f.sxd.fly12 = 0;
    f.sxd.fletx1 = 8, f.sxd.flety1 = 0;
    f.sxd.flx21 = 12, f.sxd.fly21 = 2, f.sxd.flx22 = 12, f.sxd.fly22 = 10;
    f.sxd.fletx2 = 12, f.sxd.flety2 = 9;
    f.sxd.extcnt = 0;
    // Clearing after the lines are drawn leaves the Fillet as the only thing to undo, so the first
    // 24 below cannot take back a drawn line instead.
    f.sxd1.ClearUndo();
    f.Run(37);
    f.Run(1); // the selection that Fillet started again is left
    using Ends = std::array<float, 4>;
    const Ends filleted1{0, 0, 12, 0}, filleted2{12, 0, 12, 10};
    ASSERT_EQ(f.Ends(f.lines[0]), filleted1);
    ASSERT_EQ(f.Ends(f.lines[1]), filleted2);
    struct Case {
        int16_t action;
        Ends first, second;
    };
    // The cases run in order on one fixture: undo, redo, undo again. A single 24 restores both
    // lines, so the Fillet counts as one step although it changes two records.
    for (const Case& k : {Case{24, {0, 0, 10, 0}, {12, 2, 12, 10}}, Case{25, filleted1, filleted2},
                          Case{24, {0, 0, 10, 0}, {12, 2, 12, 10}}}) {
        f.Run(k.action);
        EXPECT_EQ(f.Ends(f.lines[0]), k.first) << k.action;
        EXPECT_EQ(f.Ends(f.lines[1]), k.second) << k.action;
        EXPECT_TRUE(f.sxd.SelectStr.empty()) << k.action;
        EXPECT_TRUE(f.links.shown.empty()) << k.action;
    }
}

TEST(InterpEditCommands, PeditTakesTheVertexSelectionFirst)
{
    CommandsFixture f;
    const LibMath::Settings& s = f.c.In().Parts().Conversion();
    f.Line(0, 0, 10, 0);
    // The three corners are (0, 0), (5, 0) and (5, 5). The line drawn above is selected as well,
    // which shows that a filled VertexSel wins over selected records.
    f.sxd.VertexSel = LibMath::PackSingles4(s, 0, 0, 5, 0) + LibMath::PackSingles2(s, 5, 5);
    f.sxd.VertRec = 8;
    f.Run(55);
    // One polyline of the three sides, the last closing the path.
    const std::string body = f.Body();
    // Stops the test before body[4] is read from a record that is too short.
    ASSERT_GT(body.size(), 5u);
    EXPECT_EQ(body[4], 3) << "a polyline record";
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    // Each side is stored as two points with their z, here 0. Searching for the three joined
    // together also proves that they lie next to each other and in this order.
    const std::string sides = LibMath::PackSingles6(s, 0, 0, 0, 5, 0, 0) + LibMath::PackSingles6(s, 5, 0, 0, 5, 5, 0) +
                              LibMath::PackSingles6(s, 5, 5, 0, 0, 0, 0);
    EXPECT_NE(body.find(sides), std::string::npos);
    for (const auto& w : f.steps.walks)
        EXPECT_EQ(w.PeditOn, 0) << "no join walk over the selected records";
}

TEST(InterpEditCommands, PeditOfSelectedRecordsIsTheStepsWalk)
{
    CommandsFixture f;
    f.Line(0, 0, 10, 0);
    f.Line(10, 0, 10, 10);
    f.Run(55);
    // back() on an empty vector is undefined, so the test has to stop here if no walk ran.
    ASSERT_FALSE(f.steps.walks.empty());
    // The switch is on only while the walk runs, so it is read from the state recorded with the
    // walk. By the time Run returns, the store shows 0 again.
    EXPECT_EQ(f.steps.walks.back().PeditOn, 1);
    EXPECT_EQ(f.sxd.PeditOn, 0) << "the redraw clears it";
}

TEST(InterpEditCommands, ExplodeRunsItsWalkAndQueuesARedraw)
{
    for (int16_t action : {int16_t(113), int16_t(54)}) {
        CommandsFixture f;
        f.Line(0, 0, 10, 0);
        f.Run(action);
        const int16_t block = action == 113 ? 1 : 0;
        // Run may cause other walks too, so the one that explodes is looked up by its switch and
        // not by its position.
        const auto walk = std::find_if(f.steps.walks.begin(), f.steps.walks.end(),
                                       [](const CommandsSteps::Walk& w) { return w.ExplodeOn == 1; });
        ASSERT_NE(walk, f.steps.walks.end()) << action;
        EXPECT_EQ(walk->fTextCmd113, block) << action;
        EXPECT_EQ(walk->ExplodeBlockOn, block) << action;
        // The action state keeps the block switch after the command, while the store's fTextCmd113
        // is already back to 0.
        EXPECT_EQ(f.a.ExplodeBlockOn, block) << action;
        EXPECT_EQ(f.sxd.fTextCmd113, 0) << "later walks are no block explode";
        EXPECT_EQ(f.Queued(), std::vector<int16_t>{31}) << action;
        EXPECT_FALSE(f.c.Dim().PutHandles);
    }
}

// A block inside a block comes apart one level an Explode; both are taken
// back by Undo.
TEST(InterpEditCommands, ABlockInABlockExplodesOneLevelAtATime)
{
    for (int16_t action : {int16_t(54), int16_t(113)}) {
        SCOPED_TRACE(action);
        CommandsFixture f;
        cKeloNav& nav = f.c.Nav();
        const auto records = [&f] {
            std::vector<int32_t> h;
            f.sxd.GetAllHandles(h, 0, false);
            // GetAllHandles leaves slot 0 unused, so the handles start at index 1. The lists
            // passed to CreateBlock and SelectItems start with a 0 for the same reason.
            return std::vector<int32_t>(h.begin() + 1, h.end());
        };
        // Runs a command to its end: Action is repeated until the queue is empty and no command is
        // active. The limit of 40 keeps a command that never finishes from hanging the test.
        const auto command = [&](int16_t n) {
            nav.Command(n);
            for (int i = 0; i < 40 && (!f.a.energbuf.empty() || nav.Command() != 0); ++i)
                nav.Action();
        };
        cKelo::LongArr inner{0, nav.Add_Line(0, 0, 0, 4, 0, 0, 3, 1, 0, 0, {})};
        ASSERT_TRUE(f.c.k.CreateBlock(inner, "INNER", 0, 0));
        std::vector<int32_t> now = records();
        ASSERT_EQ(now.size(), 1u);
        // CreateBlock replaced the line by an insert, so now[0] is the insert of INNER. OUTER
        // therefore holds that insert and one plain line.
        cKelo::LongArr outer{0, now[0], nav.Add_Line(0, 5, 0, 4, 5, 0, 3, 1, 0, 0, {})};
        ASSERT_TRUE(f.c.k.CreateBlock(outer, "OUTER", 0, 0));
        now = records();
        ASSERT_EQ(now.size(), 1u);
        nav.SelectItems({0, now[0]}, 0);
        command(action);
        // The handles are read anew, because the explode replaced the outer insert and the next
        // selection needs the records that exist now.
        now = records();
        EXPECT_EQ(now.size(), 2u) << "the inner insert and the line";
        EXPECT_EQ(std::count(now.begin(), now.end(), 0), 0) << "every record has a handle";
        nav.SelectItems({0, now[0], now[1]}, 0);
        command(action);
        // The count stays at 2: the inner insert turns into its single line, and the line beside
        // it has nothing to come apart into.
        EXPECT_EQ(records().size(), 2u) << "the inner insert became its line";
        command(1);
        // One undo for each explode: the first brings back the inner insert, the second the outer
        // one, which leaves a single record.
        command(24);
        command(24);
        EXPECT_EQ(records().size(), 1u) << "both explodes undone";
    }
}

// Picks after Extend or Trim that hit no line, or a line that meets no
// edge, leave the drawing and the command as they were.
TEST(InterpEditCommands, ExtendAndTrimThatHitNothingChangeNothing)
{
    for (int16_t action : {int16_t(36), int16_t(38)}) {
        SCOPED_TRACE(action);
        CommandsFixture f;
        f.Line(10, 0, 10, 10);
        f.Line(0, 20, 5, 20, false);
        // Drawing the lines must not count, so that the empty list at the end speaks for the picks
        // alone.
        f.sxd1.ClearUndo();
        f.Run(action);
        for (int i = 0; i < 4 && !f.a.energbuf.empty(); ++i) {
            int16_t mode = 1;
            f.steps.KeloAction(mode);
        }
        // (50, 50) lies on neither line. (2, 20) lies on the horizontal, which ends at x = 5 and
        // so never reaches the vertical at x = 10; nor would the vertical meet it if prolonged up
        // to y = 20.
        for (auto [x, y] : {std::pair{50.f, 50.f}, std::pair{2.f, 20.f}}) {
            f.steps.MacroClickPickBox(x, y);
            f.steps.PickProcessing();
        }
        EXPECT_EQ(f.Ends(f.lines[0]), (std::array<float, 4>{10, 0, 10, 10}));
        EXPECT_EQ(f.Ends(f.lines[1]), (std::array<float, 4>{0, 20, 5, 20}));
        EXPECT_EQ(f.sxd.extendon, action == 36 ? 1 : 2) << "the command waits for the next pick";
        EXPECT_TRUE(f.UndoKinds().empty()) << "nothing to undo";
    }
}

// Block takes the chosen items off the screen and puts its insert in their
// place: the insert is drawn at once, not only at the next full redraw.
TEST(InterpEditCommands, ANewBlockIsDrawnWhereItsItemsWere)
{
    CommandsFixture f;
    cKeloNav& nav = f.c.Nav();
    std::vector<std::string> shown; // the records each redraw of the last objects showed
    f.links.walk = [&] {
        if (f.sxd.RedrawListOn == 1)
            shown.push_back(f.sxd.SelectStr);
        // The qualified name calls the ViewLinks version itself and not an override, so the hook
        // adds its record without replacing the real walk.
        f.links.ViewLinks::ShowObjects(); // the erase and the block file are walks too
    };
    cKelo::LongArr items{0, nav.Add_Line(0, 0, 0, 4, 0, 0, 3, 1, 0, 0, {})};
    // Adding the line may already have redrawn something, so the list starts afresh just before
    // the block is made.
    shown.clear();
    ASSERT_TRUE(f.c.k.CreateBlock(items, "SHOWN", 0, 0));
    // Without this check, an empty last record could match an empty selection string and the
    // comparison below would prove nothing.
    ASSERT_FALSE(f.sxd.GetLastRecStr().empty());
    // Exactly one such redraw is expected, and it shows the insert, which is the last record in
    // the store.
    EXPECT_EQ(shown, std::vector<std::string>{f.sxd.GetLastRecStr()});
}
