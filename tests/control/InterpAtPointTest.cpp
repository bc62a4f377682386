// The one-point jobs of the point step over a real store and walk: a point
// element, the side point of Offset, the dimension line between two
// vertices, and a text at its insertion point.
#include "InterpCommandsFixture.h"

#include "control/common/cKeloDim.h"

#include <gtest/gtest.h>

TEST(InterpAtPoint, APointElementIsWrittenAtZeroAndPointGoesOn)
{
    CommandsFixture f;
    f.sxd.PointStyle = 4;
    f.a.GrPtype = 4;
    f.Run(7);
    ASSERT_EQ(f.a.pointOn, 1);
    f.sxd.DrawStyle = 2;
    f.Click(3, 4, 5);
    const std::string body = f.Body();
    ASSERT_GT(body.size(), CommandsFixture::kHead + 24);
    EXPECT_EQ(body[4], 1) << "a point record";
    EXPECT_EQ(body[8], 4) << "the point type is its style";
    EXPECT_EQ(f.Single(body, CommandsFixture::kHead), 3.f);
    EXPECT_EQ(f.Single(body, CommandsFixture::kHead + 4), 4.f);
    EXPECT_EQ(f.Single(body, CommandsFixture::kHead + 8), 0.f) << "z of the given point is not taken";
    EXPECT_EQ(f.Single(body, CommandsFixture::kHead + 20), 0.f);
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    EXPECT_EQ(f.sxd.DrawStyle, 2) << "the drawing style comes back";
    EXPECT_EQ(f.sxd.firstsec, 0);
    EXPECT_EQ(f.a.pointOn, 1) << "Point stays running";
    // The next point is again a point element.
    f.Click(6, 6);
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{3});
    EXPECT_EQ(f.Single(f.Body(), CommandsFixture::kHead), 6.f);
}

TEST(InterpAtPoint, OffsetQueuesSelectOnlyAfterACopy)
{
    struct Case {
        float sideY;  // the side point; 0 lies on the line
        bool copies;
    };
    for (const Case& k : std::vector<Case>{{2, true}, {0, false}}) {
        CommandsFixture f;
        f.Line(0, 0, 10, 0);
        f.sxd.OffsetD = 2;
        f.sxd.OffsetOn = 1;
        f.sxd.StartPointInput();
        const std::string before = f.sxd.GetLastRecStr();
        f.a.energbuf.clear();
        f.Click(5, k.sideY);
        EXPECT_EQ(f.sxd.x1dist, 5.f);
        EXPECT_EQ(f.sxd.y1dist, k.sideY);
        EXPECT_EQ(f.sxd.OffsetOn, 0) << "the command ended";
        EXPECT_EQ(f.sxd.GetLastRecStr() != before, k.copies) << k.sideY;
        EXPECT_EQ(f.Queued(), k.copies ? std::vector<int16_t>{4} : std::vector<int16_t>{}) << k.sideY;
        // A queued Select returns at once: the point step's end did not run.
        EXPECT_EQ(f.c.Dim().WriteTohDC, k.copies) << k.sideY;
        if (k.copies) {
            const auto copy = f.Ends(f.sxd.GetLastRecStr());
            EXPECT_EQ(copy[1], 2.f);
            EXPECT_EQ(copy[3], 2.f);
        }
    }
}

// An offset so far that its copies would lie past the coordinates the
// store keeps makes no copy: the command ends as one that made none.
TEST(InterpAtPoint, AnOffsetPastTheStoresCoordinatesMakesNoCopy)
{
    for (const auto& [distance, lineY] : {std::pair{3e38f, 0.0f}, std::pair{6e29f, 6e29f}}) {
        CommandsFixture f;
        f.Line(0, lineY, 10, lineY);
        const auto before = LiveRecords(f.sxd);
        f.sxd.OffsetD = distance;
        f.sxd.OffsetOn = 1;
        f.sxd.StartPointInput();
        f.a.energbuf.clear();
        f.Click(5, lineY + 1);
        EXPECT_EQ(LiveRecords(f.sxd), before) << distance;
        EXPECT_EQ(f.sxd.OffsetOn, 0) << "the command ended";
        EXPECT_TRUE(f.Queued().empty()) << distance;
    }
}

TEST(InterpAtPoint, TheDimensionLineGoesToTheDimensionWriter)
{
    CommandsFixture f;
    const LibMath::Settings& s = f.c.In().Parts().Conversion();
    f.sxd.VertexSel = LibMath::PackSingles4(s, 0, 0, 10, 0);
    f.sxd.OffsetD = 1.5f;
    f.sxd.OffsetOn = 1;
    f.a.DimOn = 2;
    f.a.sBuffer = "left";
    f.a.energty = 79;
    f.sxd.StartPointInput();
    f.Click(4, 3);
    ASSERT_EQ(f.links.dims.size(), 1u);
    EXPECT_EQ(f.links.dims[0].points, LibMath::PackSingles4(s, 0, 0, 10, 0));
    EXPECT_EQ(f.links.dims[0].offset, 1.5f);
    EXPECT_EQ(f.links.dims[0].x, 4.f);
    EXPECT_EQ(f.links.dims[0].y, 3.f);
    EXPECT_EQ(f.a.DimOn, 0);
    EXPECT_TRUE(f.a.sBuffer.empty());
    EXPECT_EQ(f.sxd.OffsetOn, 0);
    // The records the writer made are one undo entry, and the last objects.
    EXPECT_EQ(f.UndoKinds(), std::vector<int16_t>{18});
    ASSERT_FALSE(f.links.written.empty());
    EXPECT_EQ(f.a.sLastObjs, f.a.AllSp + f.links.written);
}

TEST(InterpAtPoint, TheDimensionOfOneSelectedLineIsWrittenAlongItInsteadOfACopy)
{
    CommandsFixture f;
    const LibMath::Settings& s = f.c.In().Parts().Conversion();
    f.Line(0, 0, 10, 0);
    f.c.Dim().KindSelected = 2; // a line, as the walk of the selection tells
    f.Run(79);
    EXPECT_EQ(f.a.DimOn, 1);
    f.box->Ok({"2"}); // the distance Offset asks
    int16_t mode = 1;
    f.steps.KeloAction(mode);
    ASSERT_EQ(f.sxd.OffsetOn, 1);
    f.Click(5, 3);
    ASSERT_EQ(f.links.dims.size(), 1u);
    EXPECT_EQ(f.links.dims[0].points, LibMath::PackSingles4(s, 0, 0, 10, 0));
    EXPECT_EQ(f.links.dims[0].offset, 2.f);
    EXPECT_EQ(f.links.dims[0].x, 5.f);
    EXPECT_EQ(f.links.dims[0].y, 3.f);
    // No parallel copy of the line: the only record after it is the
    // dimension writer's.
    EXPECT_EQ(f.Ends(f.sxd.GetLastRecStr()), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(f.sxd.fCopyDone, 0);
}
