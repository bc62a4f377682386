// The cancel of a running command: the one-point break, the polyline
// finish, the texts a cancel keeps, a cancel caused by a view change, the
// vertex and string cancels, a second cancel, and the multiple-copy cancel
// the API layer asks for.
#include "InterpControl.h"

#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/store/cModSxd1.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The interpreter with the break pass and the vertex marks recorded.
struct CancelSteps : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    // The box corners and BreakOn as they stand when the pass is called; the defaulted comparison
    // lets a test check the whole list of passes in one expectation.
    struct Break {
        float x1, y1, x2, y2;
        int16_t breakOn;
        bool operator==(const Break&) const = default;
    };
    std::vector<Break> breaks;
    int marks = 0;
    int multiCancels = 0;
    // Stands in for the base pass, which is not called: it copies the box, then sets BreakOn to 0
    // itself. The copy has to come first, or each recorded breakOn would be 0.
    void BreakPass() override
    {
        cModSxd& s = NeedPart(Parts().ModSxd);
        breaks.push_back({s.ExtBoxX1, s.ExtBoxY1, s.ExtBoxX2, s.ExtBoxY2, s.BreakOn});
        s.BreakOn = 0;
    }
    void ShowVertices(int16_t) override { ++marks; }
    // Counts the call and then runs the base method, so a test sees both that the cancel was
    // reached and what it really changes.
    void CancelMultiOn() override
    {
        ++multiCancels;
        KeloActionInterpreter::CancelMultiOn();
    }
};

// The members depend on their order: steps is built from the parts of c, and a and sxd are
// references into c, so c must be declared first. The references show live state, not a copy.
struct CancelFixture {
    InterpControl c;
    CancelSteps steps{c.In().Parts()};
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    // With steps installed in the navigator, a command run through Nav().Action() reaches the
    // recording overrides too, not only a direct call on steps.
    CancelFixture() { c.Nav().Interpreter(&steps); }
    // The vertex marks drawn in the background colour (which erases them).
    size_t ErasedMarks()
    {
        // Counts recorded line colours equal to BakRnd, so a test first gives BakRnd a value it
        // can tell from the other colours drawn.
        const std::vector<int16_t>& drawn = c.Messages().lineColours;
        return static_cast<size_t>(std::count(drawn.begin(), drawn.end(), sxd.BakRnd));
    }
    // Detaches steps while both objects still exist. Members are destroyed in reverse order, steps
    // before c, so the navigator would otherwise be left with a pointer to a dead interpreter.
    ~CancelFixture() { c.Nav().Interpreter(nullptr); }
    int16_t PopUndoKind()
    {
        int16_t op = 2;
        std::string entry;
        NeedPart(c.In().Parts().ModSxd1).UndoBuffer(op, entry);
        // The kind is the first two bytes of the entry read as an integer. An entry too short to
        // hold them, such as an empty one, gives 0.
        return entry.size() >= 2 ? LibMath::Bin2ToInt(entry.substr(0, 2)) : 0;
    }
};

} // namespace

TEST(InterpCancel, BreakAfterItsFirstPointBreaksThereAndDropsTheSelection)
{
    CancelFixture f;
    f.sxd.BreakOn = 1;
    f.sxd.lineon = 2;
    f.sxd.firstsec = 1;
    f.a.FirstX = 3;
    f.a.FirstY = 4;
    // The length is given because the third byte is zero; built from the literal alone, the string
    // would end after two bytes.
    f.sxd.SelectStr = std::string("\x01\x01\x00", 3);
    f.steps.RunningCommandCancel();
    // The first point (3, 4) serves as both corners of the box, giving 3, 4, 3, 4, and BreakOn is
    // still 1 when the pass runs.
    EXPECT_EQ(f.steps.breaks, (std::vector<CancelSteps::Break>{{3, 4, 3, 4, 1}}));
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    EXPECT_EQ(f.a.BreakAtPoint, 0);
    EXPECT_EQ(f.sxd.BreakOn, 0);

    // Without a first point there is nothing to break, and the selection
    // stays for the string cancel of whoever cancelled.
    f.sxd.BreakOn = 1;
    f.sxd.firstsec = 0;
    f.sxd.SelectStr = std::string("\x01\x01\x00", 3);
    f.steps.RunningCommandCancel();
    // The count is still 1 from the first cancel, as the same fixture is used: the second cancel
    // made no pass.
    EXPECT_EQ(f.steps.breaks.size(), 1u);
    EXPECT_FALSE(f.sxd.SelectStr.empty());
}

TEST(InterpCancel, APolylineBeingDrawnIsCompletedAsOneRecord)
{
    for (size_t segments : {2, 0}) {
        CancelFixture f;
        const LibMath::Settings& s = f.c.In().Parts().Conversion();
        // Empties the undo buffer so that an entry popped below can only come from the cancel.
        NeedPart(f.c.In().Parts().ModSxd1).ClearUndo();
        f.a.BAKaasxdar = f.sxd.aasxdar;
        f.a.BAKobjpoi = f.sxd.objpoi;
        f.a.polyLnOn = 1;
        f.a.polyStr.clear();
        // Packs the six values 0, 0, 0, 1, 1, 0 for the first segment and 1, 0, 0, 2, 1, 0 for the
        // second; with no segments polyStr stays empty.
        for (size_t i = 0; i < segments; ++i)
            f.a.polyStr += LibMath::PackSingles6(s, float(i), 0, 0, float(i + 1), 1, 0);
        const std::string lastBefore = f.sxd.GetLastRecStr();
        const float objpoiBefore = f.sxd.objpoi;
        f.steps.RunningCommandCancel();
        EXPECT_TRUE(f.a.polyStr.empty());
        EXPECT_EQ(f.a.polyLnOn, 0);
        // An empty polyline still ends the mode but must write no record and leave no undo entry,
        // so the popped kind is 0.
        if (segments == 0) {
            EXPECT_EQ(f.sxd.GetLastRecStr(), lastBefore);
            EXPECT_EQ(f.sxd.objpoi, objpoiBefore);
            EXPECT_EQ(f.PopUndoKind(), 0);
            continue;
        }
        EXPECT_NE(f.sxd.GetLastRecStr(), lastBefore);
        EXPECT_GT(f.sxd.objpoi, objpoiBefore);
        // The completed polyline can be undone: kind 3 stands in the buffer entry and in ukind
        // alike.
        EXPECT_EQ(f.PopUndoKind(), 3);
        EXPECT_EQ(f.a.ukind, 3);
    }
}

TEST(InterpCancel, TextCommandsKeepTheirText)
{
    // The first four actions keep the text; 5 and 0 are the counterexamples for which it is
    // cleared.
    for (int16_t action : {91, 76, 122, 127, 5, 0}) {
        CancelFixture f;
        f.sxd.SelText = "kept";
        f.a.energty = action;
        f.steps.RunningCommandCancel();
        const bool kept = action == 91 || action == 76 || action == 122 || action == 127;
        EXPECT_EQ(f.sxd.SelText, kept ? "kept" : "") << action;
    }
}

TEST(InterpCancel, APanOrDynamicZoomKeepsTheInputOfTheCommand)
{
    struct Case {
        int16_t oldenergty, energty;
        bool keeps;
    };
    // The view change may stand in either field: 209 and 210 are tried in both, -117 and -118 as
    // the old action. The last two rows lose the input, -119 lying just beside the values that
    // keep it.
    for (const Case& k : std::vector<Case>{{209, 0, true},
                                           {210, 0, true},
                                           {-117, 0, true},
                                           {-118, 0, true},
                                           {0, 209, true},
                                           {0, 210, true},
                                           {5, 1, false},
                                           {-119, 0, false}}) {
        CancelFixture f;
        f.sxd.lineon = 1;
        f.sxd.firstsec = 1;
        f.sxd.selecton = 2;
        f.a.zoomon = 1;
        f.a.TojoOn = 1;
        f.a.ArcCenter = 1;
        f.sxd.MultiOn = 1;
        f.a.CopySelStr = "c";
        f.sxd.moveon = 1;
        // Starts as a matrix with upper bounds 3 and 3, so the bounds 3 and 4 checked below show
        // that the cancel replaced it.
        f.sxd.TransArr = LibMath::Matrix(3, 3);
        f.sxd.extendon = 1;
        f.a.energbuf = Queue({5});
        f.a.oldenergty = k.oldenergty;
        f.a.energty = k.energty;
        f.steps.RunningCommandCancel();
        const int16_t kept = k.keeps ? 1 : 0;
        EXPECT_EQ(f.sxd.lineon, kept) << k.oldenergty << " " << k.energty;
        EXPECT_EQ(f.sxd.firstsec, kept);
        EXPECT_EQ(f.sxd.selecton, k.keeps ? 2 : 0);
        EXPECT_EQ(f.a.zoomon, kept);
        EXPECT_EQ(f.a.TojoOn, kept);
        EXPECT_EQ(f.a.ArcCenter, kept);
        // The multiple copy, the transformation and the second group end
        // either way.
        EXPECT_EQ(f.sxd.MultiOn, 0);
        EXPECT_TRUE(f.a.CopySelStr.empty());
        EXPECT_EQ(f.sxd.moveon, 0);
        EXPECT_EQ(f.sxd.TransArr.RowsUpper(), 3);
        EXPECT_EQ(f.sxd.TransArr.ColsUpper(), 4);
        EXPECT_EQ(f.sxd.TransArr(1, 1), 1.0f);
        EXPECT_EQ(f.sxd.TransArr(1, 2), 0.0f);
        EXPECT_EQ(f.sxd.TransArr(3, 3), 1.0f);
        EXPECT_EQ(f.sxd.extendon, 0);
        // The queued 5 is dropped even in the rows that keep the command's input.
        EXPECT_TRUE(f.a.energbuf.empty());
        EXPECT_EQ(f.a.delcmnd, 1);
        EXPECT_EQ(f.a.klikx, -1);
    }
}

TEST(InterpCancel, TheVertexCancelErasesMarksOnlyOfASelectionItHolds)
{
    struct Case {
        std::string VertexSel;
        int16_t VertRec;
        int marks;
    };
    // Both a vertex string and a nonzero VertRec are needed for erasing: each of the first two
    // rows lacks one of them, and only the third draws in the background colour.
    for (const Case& k : std::vector<Case>{{"", 8, 0}, {"12345678", 0, 0}, {"12345678", 8, 1}}) {
        CancelFixture f;
        f.sxd.VertexSel = k.VertexSel;
        f.sxd.VertRec = k.VertRec;
        f.a.SelectV = 1;
        f.sxd.SelectStr = "abc";
        f.sxd.BakRnd = 9;
        f.c.Messages();
        f.steps.VertexCancel();
        EXPECT_EQ(f.ErasedMarks() > 0, k.marks > 0) << k.VertexSel.size() << " " << k.VertRec;
        EXPECT_EQ(f.a.SelectV, 0);
        EXPECT_TRUE(f.sxd.VertexSel.empty());
        EXPECT_EQ(f.sxd.SelectStr, "abc"); // the selection stays
    }
}

TEST(InterpCancel, TheStringCancelKeepsAVertexSelectionAsTheLastOne)
{
    for (const std::string& vertices : {std::string("12345678"), std::string()}) {
        CancelFixture f;
        f.sxd.VertexSel = vertices;
        f.sxd.VertRec = 8;
        f.a.LVSel = "previous";
        f.a.SelectV = 1;
        f.a.SelRecs = 1;
        f.sxd.SelectStr = "abc";
        // Set to 0 so that the 3 expected after the cancel must come from it.
        f.sxd.drawchange = 0;
        f.steps.StringCancel();
        // An empty vertex selection must not overwrite the last one, so "previous" survives in the
        // second round.
        EXPECT_EQ(f.a.LVSel, vertices.empty() ? "previous" : vertices);
        EXPECT_TRUE(f.sxd.VertexSel.empty());
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.sxd.drawchange, 3);
        EXPECT_EQ(f.a.SelRecs, 0);
    }
}

TEST(InterpCancel, ASecondCancelChangesNothing)
{
    CancelFixture f;
    f.sxd.lineon = 2;
    f.a.pointOn = 1;
    f.a.DimOn = 2;
    f.steps.CancelRoutine();
    // A copy by value, since f.a refers to the live state and would otherwise be compared with
    // itself.
    const KeloActionState once = f.a;
    // These three belong to the store, so the comparison of the action state does not cover them.
    const int16_t lineon = f.sxd.lineon, firstsec = f.sxd.firstsec, multi = f.sxd.MultiOn;
    f.steps.CancelRoutine();
    EXPECT_EQ(f.a, once);
    EXPECT_EQ(f.sxd.lineon, lineon);
    EXPECT_EQ(f.sxd.firstsec, firstsec);
    EXPECT_EQ(f.sxd.MultiOn, multi);
}

TEST(InterpCancel, TheApiCancelOfAMultipleCopyClearsOnlyMultiOn)
{
    CancelFixture f;
    f.sxd.MultiOn = 1;
    f.a.CopySelStr = "sel";
    f.a.ArrayStr = "arr";
    f.a.MultiDx = 2;
    f.a.MultiMy = 3;
    // An Array through the API that the host cancels at its first copy.
    cDirect& direct = NeedPart(f.c.In().Parts().Direct);
    direct.MultiOn = true;
    direct.MultiCntX = 2;
    direct.MultiCntY = 1;
    // The request is set on the properties and the following Action carries it out, through the
    // interpreter the fixture installed.
    f.c.Prop().CancelMulti(-1);
    f.c.Nav().Action();
    EXPECT_EQ(f.steps.multiCancels, 1);
    EXPECT_EQ(f.sxd.MultiOn, 0);
    // Here the copy's selection stays, whereas RunningCommandCancel empties CopySelStr as well as
    // clearing MultiOn.
    EXPECT_EQ(f.a.CopySelStr, "sel");
    EXPECT_EQ(f.a.ArrayStr, "arr");
    EXPECT_EQ(f.a.MultiDx, 2.0f);
    EXPECT_EQ(f.a.MultiMy, 3.0f);
}

TEST(InterpCancel, TheVertexSelectionEndsBeforeObjectsAreSelected)
{
    for (const std::string& vertices : {std::string("12345678"), std::string()}) {
        CancelFixture f;
        KeloActionState& a = f.a;
        f.sxd.VertexSel = vertices;
        f.sxd.VertRec = 8;
        a.LVSel = "previous";
        a.SelectV = 1;
        // Each of these starts nonzero, so the zeros expected at the end prove that the call
        // cleared them.
        f.sxd.lineon = 2, a.lineoff = 1, f.sxd.firstsec = 1, a.points3On = 1, a.pointOn = 1, a.ArcOn = 1;
        a.LineCnt = 3;
        f.sxd.BakRnd = 9;
        f.c.Messages();
        f.c.In().Commands().NearCheckVertSel(f.sxd.VertexSel, a.LVSel, f.sxd.VertRec, f.sxd.BakRnd, a.SelectV,
                                             f.sxd.lineon, a.lineoff, f.sxd.firstsec, a.points3On, a.pointOn,
                                             a.ArcOn, a.LineCnt, a.sProperties);
        EXPECT_EQ(a.LVSel, vertices.empty() ? "previous" : vertices);
        EXPECT_TRUE(f.sxd.VertexSel.empty());
        EXPECT_EQ(a.SelectV, 0);
        EXPECT_EQ(f.ErasedMarks() > 0, !vertices.empty());
        // The point input is reset in both rounds, even when no vertices were selected and nothing
        // was erased.
        for (int16_t v : {f.sxd.lineon, a.lineoff, f.sxd.firstsec, a.points3On, a.pointOn, a.ArcOn, a.LineCnt})
            EXPECT_EQ(v, 0);
    }
}
