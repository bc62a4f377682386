// The shape, text, pen and text-display commands through the interpreter's
// step: the switches they leave for the point steps, their dialogs answered
// by a scripted input box, and the records the text command leads to.
#include "InterpCommandsFixture.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"

#include <gtest/gtest.h>

#include <fstream>

// Command 43 runs once with a polyline under way and once without. polyLnOn ends at 1 both times,
// so newPolyL tells the cases apart: 0 when the arc joins the open polyline, 1 when it needs a
// polyline of its own.
TEST(InterpShapeCommands, AnArcJoinsThePolylineBeingBuilt)
{
    for (bool building : {true, false}) {
        CommandsFixture f;
        if (building) {
            f.Run(6); // Polyline: its queued steps start the segments
            // Command 6 leaves its work in energbuf, so the test steps the interpreter until the
            // queue is empty. KeloAction takes mode by reference and may change it, hence a fresh
            // 1 on each pass.
            while (!f.a.energbuf.empty()) {
                int16_t mode = 1;
                f.steps.KeloAction(mode);
            }
            ASSERT_EQ(f.a.polyLnOn, 1);
            // This click gives the polyline its first point before the arc command starts.
            // Together with (5, 5) and (10, 0) below it makes the three points of the arc.
            f.Click(0, 0);
        }
        f.Run(43);
        EXPECT_EQ(f.a.polyLnOn, 1) << building;
        EXPECT_EQ(f.a.newPolyL, building ? 0 : 1) << building;
        EXPECT_EQ(f.a.ArcOn, 1);
        EXPECT_EQ(f.a.points3On, 1);
        EXPECT_EQ(f.a.TojoOn, 1);
        EXPECT_EQ(f.a.ArcCenter, 0);
        if (!building)
            continue;
        // Two more points make the arc, a segment of the same polyline.
        f.Click(5, 5);
        f.Click(10, 0);
        EXPECT_FALSE(f.a.polyStr.empty());
        EXPECT_EQ(f.a.polyLnOn, 1);
    }
}

TEST(InterpShapeCommands, ShapeSwitchesOfTheDrawingCommands)
{
    struct Case {
        int16_t action;
        int16_t ArcOn, points3On, ArcCenter, TojoOn;
    };
    // Each row gives the action and then ArcOn, points3On, ArcCenter and TojoOn. Action 218, for
    // example, must leave 1 in all four, while 49 is told apart by ArcOn 3 alone.
    for (const Case& k : std::vector<Case>{{42, 1, 0, 0, 0}, {72, 1, 1, 0, 0}, {49, 3, 0, 0, 0}, {218, 1, 1, 1, 1}}) {
        CommandsFixture f;
        // A leftover value of 2 makes the later check meaningful: actions 42 and 72 must reset it
        // to 0. For 49 and 218 the test makes no claim about CentRadOn.
        f.a.CentRadOn = 2;
        f.Run(k.action);
        EXPECT_EQ(f.sxd.lineon, 1) << k.action;
        EXPECT_EQ(f.a.ArcOn, k.ArcOn) << k.action;
        EXPECT_EQ(f.a.points3On, k.points3On) << k.action;
        EXPECT_EQ(f.a.ArcCenter, k.ArcCenter) << k.action;
        EXPECT_EQ(f.a.TojoOn, k.TojoOn) << k.action;
        if (k.action == 42 || k.action == 72) {
            EXPECT_EQ(f.a.CentRadOn, 0) << k.action;
        }
    }
}

TEST(InterpShapeCommands, PolygonTakesItsVertexCountFromTheDialog)
{
    for (bool accept : {true, false}) {
        CommandsFixture f;
        // The answer has to be scripted before Run, because the dialog opens and is answered
        // inside that call. "6" must arrive in nber as the number 6; after Esc all three fields
        // stay 0 and no input begins.
        if (accept)
            f.box->Ok({"6"});
        else
            f.box->Esc();
        f.Run(48);
        EXPECT_EQ(f.a.ArcOn, accept ? 2 : 0) << accept;
        EXPECT_EQ(f.a.nber, accept ? 6 : 0) << accept;
        EXPECT_EQ(f.sxd.lineon, accept ? 1 : 0) << accept;
    }
}

TEST(InterpShapeCommands, TheTextCommandEndsItsTextWithOneCarriageReturn)
{
    struct Case {
        bool fromTool;    // the outside tools' file, whose lines end in CR
        const char* typed;
    };
    // Both rows carry the same text, so the expected result is the same "ABC\r" whether it was
    // typed without a line end or read from a file line that ends in CR LF.
    for (const Case& k : std::vector<Case>{{false, "ABC"}, {true, "ABC"}}) {
        CommandsFixture f;
        const std::string tool = f.c.Dim().sWorkDir() + "t_com.tmp";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before Run looks for it. Binary mode keeps the CR LF bytes exactly as written.
        if (k.fromTool)
            std::ofstream(tool, std::ios::binary) << k.typed << "\r\n";
        else
            f.box->Ok({k.typed});
        f.Run(44);
        EXPECT_EQ(f.a.Text, "ABC\r") << k.fromTool;
        EXPECT_EQ(f.a.textOn, 1);
        EXPECT_EQ(f.sxd.lineon, 2);
        EXPECT_EQ(f.a.pointOn, 1);
        // The command removes the tool's file once it has taken the text, so the next text command
        // would not find it again. In the typed case no such file was written.
        EXPECT_FALSE(LibFileIO::FileExists(tool));
        // The insertion point writes the text record: one undo entry of
        // kind 3, and the command ends.
        f.Click(3, 4);
        const std::string body = f.Body();
        ASSERT_GT(body.size(), 5u);
        // The fifth byte of a record body holds its kind, and 6 is text. The size check above must
        // come first, since it guards this index.
        EXPECT_EQ(body[4], 6);
        // The length 4 is given explicitly and covers A, B, C and one carriage return. The next
        // check rules out a second return, which would appear if the command added its own to one
        // already there.
        EXPECT_NE(body.find(std::string("\x41\x42\x43\x0D", 4)), std::string::npos);
        EXPECT_EQ(body.find(std::string("ABC\r\r")), std::string::npos);
        EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
        EXPECT_EQ(f.a.textOn, 0);
        EXPECT_EQ(f.sxd.lineon, 0);
    }
}

TEST(InterpShapeCommands, ATextNamingAMissingFileEnds)
{
    CommandsFixture f;
    // The prefix "@F:" makes the answer a file name instead of the text itself. The name is
    // checked while the command runs, before a point is asked for, so textOn and lineon stay 0.
    f.box->Ok({"@F:nofile.q9"});
    // This is the position of the last record before the command. Finding the same value
    // afterwards shows that the refused text appended nothing to the drawing.
    const std::string before = f.sxd.GetLastRecStr();
    f.Run(44);
    EXPECT_EQ(f.Status(), "Message:nofile.q9 not found ...");
    EXPECT_TRUE(f.a.Text.empty());
    EXPECT_EQ(f.a.textOn, 0);
    EXPECT_EQ(f.sxd.lineon, 0);
    EXPECT_EQ(f.sxd.GetLastRecStr(), before);
}

TEST(InterpShapeCommands, ATextNamingAFileOfTheDrawingsFolderWaitsForItsPoint)
{
    struct Case {
        const char* what;
        bool inDataFolder; // else a full path to a file elsewhere
    };
    for (const Case& k : std::vector<Case>{{"by its name in the drawing's folder", true}, {"by a full path", false}}) {
        CommandsFixture f;
        QTemporaryDir elsewhere;
        // sDataDir already ends in a separator, so the name can be added directly; the path of the
        // temporary folder does not, so one is appended here. The full-path case also reuses this
        // folder as the first part of the name it types.
        const std::string folder = k.inDataFolder ? f.c.Dim().sDataDir() : elsewhere.path().toStdString() + "/";
        std::ofstream(folder + "notes.q9.txt", std::ios::binary) << "one\r\ntwo\r\n";
        const std::string name = k.inDataFolder ? "notes.q9.txt" : folder + "notes.q9.txt";
        f.box->Ok({"@F:" + name});
        f.Run(44);
        EXPECT_EQ(f.Status().find("not found"), std::string::npos) << k.what;
        // Text keeps the reference with its carriage return, not the contents "one" and "two" of
        // the file. The command is then ready for the insertion point, with textOn 1 and lineon 2.
        EXPECT_EQ(f.a.Text, "@F:" + name + "\r") << k.what;
        EXPECT_EQ(f.a.textOn, 1) << k.what;
        EXPECT_EQ(f.sxd.lineon, 2) << k.what;
    }
}

TEST(InterpShapeCommands, ARefusedOrEmptyTextEndsTheCommand)
{
    // An accepted but empty answer must act like Esc. If only Esc were handled, an empty text
    // would go on waiting for an insertion point.
    for (bool typedNothing : {true, false}) {
        CommandsFixture f;
        if (typedNothing)
            f.box->Ok({""});
        else
            f.box->Esc();
        f.Run(44);
        EXPECT_EQ(f.a.textOn, 0) << typedNothing;
        EXPECT_EQ(f.sxd.lineon, 0) << typedNothing;
    }
}

TEST(InterpShapeCommands, SetTakesThePenAndThawsAFrozenLayer)
{
    struct Case {
        const char* layer;
        const char* colour;
        int16_t background;
        bool queuesThaw;
        int16_t colourAfter;
    };
    // In the first row, layer 5 is switched off below and pen 3 equals background 3, so action 93
    // is queued and the pen becomes 4. In the second row, layer 2 is not off and 7 differs from 3,
    // so nothing is queued and the pen stays 7.
    for (const Case& k : std::vector<Case>{{"5", "3", 3, true, 4}, {"2", "7", 3, false, 7}}) {
        CommandsFixture f;
        f.sxd.MaxLayer = 10;
        f.sxd.LayerOff[5] = 1;
        f.sxd.BakRnd = k.background;
        // Layer, colour, width, line style, point type, z, height, font, scale.
        f.box->Ok({k.layer, k.colour, "2", "1", "4", "0", "0", "1", "1"});
        f.Run(63);
        EXPECT_EQ(f.sxd.LayerNo, std::stoi(k.layer)) << k.layer;
        EXPECT_EQ(f.a.GrClr, k.colourAfter) << k.layer;
        EXPECT_EQ(f.sxd.DrawPax, 2);
        EXPECT_EQ(f.sxd.DrawStyle, 1);
        EXPECT_EQ(f.a.GrPtype, 4);
        EXPECT_EQ(f.Queued(), k.queuesThaw ? std::vector<int16_t>{93} : std::vector<int16_t>{}) << k.layer;
    }
}

TEST(InterpShapeCommands, ThePenColourIsMovedOffTheBackground)
{
    struct Case {
        int16_t colour, background, after;
    };
    // A pen equal to the background moves to the next colour, and 15 wraps round to 0 instead of
    // leaving the range. Colour 3 on 5 already differs and is kept.
    for (const Case& k : std::vector<Case>{{15, 15, 0}, {3, 3, 4}, {3, 5, 3}, {0, 0, 1}}) {
        // CheckGrClr changes its second argument in place, so it gets a copy and the row keeps the
        // original colour for the failure message.
        int16_t colour = k.colour;
        cModKelo::CheckGrClr(k.background, colour);
        EXPECT_EQ(colour, k.after) << k.colour << " on " << k.background;
    }
}

TEST(InterpShapeCommands, TriangleNeedsOneLineAndTwoSides)
{
    struct Case {
        int lines;
        std::vector<std::string> answer; // empty: Esc
        bool starts;
    };
    // Only one line with two non-zero sides starts the command. A side of 0 and Esc are both
    // refused after the dialog, while two lines are refused before any dialog opens.
    for (const Case& k : std::vector<Case>{{1, {"3", "4"}, true},
                                           {1, {"0", "4"}, false},
                                           {1, {}, false},
                                           {2, {"3", "4"}, false}}) {
        CommandsFixture f;
        for (int i = 0; i < k.lines; ++i)
            f.Line(0, float(i), 5, float(i));
        f.c.Dim().KindSelected = 2;
        // These are the end points of the line, from (0, 0) to (5, 0). Their distance is 5, which
        // the dialog must offer as its starting value.
        f.sxd.TmpX1 = 0, f.sxd.TmpY1 = 0, f.sxd.TmpX2 = 5, f.sxd.TmpY2 = 0;
        if (k.answer.empty())
            f.box->Esc();
        else
            f.box->Ok(k.answer);
        f.Run(142);
        EXPECT_EQ(f.a.TriangleOn, k.starts ? 1 : 0) << k.lines << k.answer.size();
        if (k.lines == 2) {
            EXPECT_EQ(f.links.shown, std::vector<int16_t>{20});
            EXPECT_EQ(f.Status(), "Message:unable command ...");
            EXPECT_TRUE(f.box->calls.empty()) << "no dialog for a refused command";
            continue;
        }
        // The dialog offered the line's length for both sides.
        ASSERT_EQ(f.box->calls.size(), 1u);
        EXPECT_EQ(InputBoxItems::RTrim(f.box->Starts()[0]), "5");
        // The selection survives only when the triangle goes on to wait for its point. Both
        // refusals after the dialog, the zero side and Esc, must clear it.
        EXPECT_EQ(f.sxd.SelectStr.empty(), !k.starts) << "an ended Triangle drops the selection";
        if (k.starts) {
            EXPECT_EQ(f.a.TriA1, 3.f);
            EXPECT_EQ(f.a.TriA2, 4.f);
            EXPECT_EQ(f.a.pointOn, 1);
        }
    }
}

TEST(InterpShapeCommands, TextDisplaySwitches)
{
    struct Case {
        int16_t action, FastTextOn, NoTextOn;
    };
    // Actions 46 and 82 start with both switches at 0, and 47 and 83 with both at 1. So 47 turns
    // FastTextOn from 1 to 0 and leaves NoTextOn at 1, while 82 turns NoTextOn from 0 to 1 and
    // leaves FastTextOn at 0.
    for (const Case& k : std::vector<Case>{{46, 1, 0}, {47, 0, 1}, {82, 0, 1}, {83, 1, 0}}) {
        CommandsFixture f;
        // Both start the other way from what the off commands leave; the
        // switch not named keeps its value.
        f.sxd.FastTextOn = f.sxd.NoTextOn = k.action == 47 || k.action == 83 ? 1 : 0;
        // The count is taken just before the command, because redraws from the fixture's start may
        // already be in the list. Only growth beyond it shows that this step redrew.
        const size_t walks = f.steps.walks.size();
        f.Run(k.action);
        EXPECT_EQ(f.sxd.FastTextOn, k.FastTextOn) << k.action;
        EXPECT_EQ(f.sxd.NoTextOn, k.NoTextOn) << k.action;
        EXPECT_GT(f.steps.walks.size(), walks) << "the step redraws " << k.action;
    }
}

TEST(InterpShapeCommands, FontBlockAsksForItsFontFile)
{
    CommandsFixture f;
    f.Line(0, 0, 1, 0);
    // Esc refuses the font file name, so the command must stop after that one dialog. It still has
    // effects: the selection is emptied and delcmnd is 1, though no record is written.
    f.box->Esc();
    const std::string before = f.sxd.GetLastRecStr();
    f.Run(45);
    EXPECT_EQ(f.box->calls.size(), 1u);
    EXPECT_EQ(f.sxd.GetLastRecStr(), before) << "a refused name builds nothing";
    EXPECT_TRUE(f.sxd.SelectStr.empty()) << "the text-command start drops the selection";
    EXPECT_EQ(f.a.delcmnd, 1);
}
