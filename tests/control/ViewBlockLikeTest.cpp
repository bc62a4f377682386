// The block-like drawing of the walk (ellipses, arcs, texts and block
// inserts) and the capture walk of a drag: run through the real walk of a
// control instance, its painters drawing on a recording surface.
#include "DrawingInstance.h"
#include "GuiApp.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "TestUtil.h"
#include "WalkFixture.h"
#include "WalkRecords.h"

#include "control/commands/cModKelo.h"
#include "control/cad/cXmem.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/cStrStream.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"
#include "platform/win32/Cursor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Links : ViewLinks {
    using ViewLinks::ViewLinks;
    std::vector<std::array<float, 5>> lines; // x1, y1, x2, y2, colour of each segment asked for
    std::function<void()> onLine;            // called after each segment
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, float(colour)});
        ViewLinks::SxdLine(x1, y1, x2, y2, colour);
        if (onLine)
            onLine();
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};

// The outline painters' segments go to the same list.
struct Painter : ViewPainter {
    Painter(KeloInstance& in, Links& links)
        : ViewPainter(in, NeedPart(in.Parts().ModSxd3)), links_(links)
    {
    }
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        links_.lines.push_back({x1, y1, x2, y2, float(colour)});
        ViewPainter::SxdLine(x1, y1, x2, y2, colour);
    }
    Links& links_;
};

struct Engine : FakeEngine {
    RecordingSurface surface;
    int fills = 0;
    KeloSurface& Surface() override { return surface; }
    bool mFillPolygon(const rt::OneBased<float>&, const rt::OneBased<float>&, int32_t, const KeloFill_t&, int32_t,
                      int16_t, int32_t, int16_t, bool, bool) override
    {
        ++fills;
        return true;
    }
};

// The elevations the 3D output is handed.
struct Elevations : NullPainterCalls {
    std::vector<float> z;
    void Write3Dxyz(int16_t, float, float, float, float, float, float, float elevation, float, int16_t, int16_t,
                    int16_t, int16_t) override
    {
        z.push_back(elevation);
    }
};

std::string Word(size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF)}; }

// A framed record with its elevation; a block file's records (version 2)
// carry an empty property part.
std::string Rec(uint8_t kind, const std::string& rest, float elevation = 0, bool props = false, uint8_t colour = 3)
{
    std::string body = std::string("[\x01\x01\x00\x01", 5);
    body += static_cast<char>(kind);
    body += '\0';
    body += static_cast<char>(colour);
    body += '\x01';
    body += '\0';
    body += IeeeReals({elevation, 0});
    body += std::string(4, '\0');
    body += rest;
    if (props)
        body += std::string(2, '\0');
    body += "]";
    return Word(body.size() + 2) + body;
}

std::string LineRec(float x1, float y1, float x2, float y2, float elevation = 0, bool props = false)
{
    return Rec(2, IeeeReals({x1, y1, 0, x2, y2, 0}), elevation, props);
}

// An insert of the block with no transform, its box (0, 0)-(1, 1).
std::string InsertRec(const std::string& name, float elevation = 0, bool props = false)
{
    std::string n = name;
    n.resize(8, ' ');
    std::string t{'\0', '\0'};
    t += IeeeReals({1, 0, 0, 0, 1, 0, 0, 0, 1}) + std::string(29, '\0');
    return Rec(4, IeeeReals({0, 0, 0, 1, 1, 0}) + "]" + n + t + (props ? "]" : ""), elevation, props);
}

std::string Item(const std::string& data) { return Word(data.size() + 2) + data; }

// A block file of version 2: its header, optional sections, the records as one run.
std::string BlockFile(const std::vector<std::string>& records, const std::string& sections = std::string())
{
    std::string run;
    for (const std::string& r : records)
        run += r;
    return Item("KLO v.2.00 " + std::string(prgSxd4::MakerSignature)) + sections + Item(Word(run.size())) + run;
}

struct BlockLike : ::testing::Test {
    QTemporaryDir program, work, data;
    Engine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Links> links;
    std::unique_ptr<Painter> painter;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;
    cKeloDim* dim = nullptr;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        dim = &in->Dim();
        dim->sDataDir(data.path().toStdString());
        links = std::make_unique<Links>(*in);
        painter = std::make_unique<Painter>(*in, *links);
        s = &in->Store();
        s2 = &in->Store2();
        s2->Painter(painter.get());
        ReadyForWalks(*s, *dim);
        s->BakRnd = 0;
        s->ColorPenIndex = 9;
        dim->FastLinesOn = false;
    }
    void TearDown() override
    {
        s2->Painter(nullptr);
        s->CloseSxdFiles(1);
        painter.reset();
        links.reset();
        in.reset();
    }
    void Walk()
    {
        SxdWalk w(*in);
        w.Run(0);
    }
    static uint16_t Offset(const std::string& address)
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(address[1]) | static_cast<uint8_t>(address[2]) << 8);
    }
    // A circle of the store's writer; its position in the page.
    uint16_t Circle(float cx, float cy, float r)
    {
        s->Direct_SxdEllipse(cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0, r, r, 0, 3, 1, 0, 0, {});
        return Offset(s->LastRec);
    }
    void Select(const std::vector<uint16_t>& at)
    {
        s->SelectStr.clear();
        for (uint16_t p : at) {
            s->SelectStr += WalkAddress(p);
            s->sxdarr[p + 4] = 1;
        }
    }
    std::string BlockPath(const std::string& name)
    {
        const std::string path = links->GiveMeBlock(name);
        in->Store1().MakeBlockDirectory();
        return path;
    }
    // One walk with the display cache on: each insert is drawn from its
    // block into a new cache entry.
    void WalkIntoCache()
    {
        in->Xmem().InstallXmem(); // where the cache keeps its segments
        dim->FastLinesOn = true;
        Walk();
    }
    bool Cached(uint16_t p)
    {
        int16_t noexist = 1;
        s2->ExistFastLines(0, 1, static_cast<int16_t>(p), noexist);
        return noexist == 0;
    }
    // The bytes of the page's first record.
    std::string FirstRecord() const
    {
        const auto len = static_cast<size_t>(s->sxdarr[0] | s->sxdarr[1] << 8);
        return std::string(reinterpret_cast<const char*>(s->sxdarr.data()), len);
    }
    size_t LinesIn(float x1, float y1, float x2, float y2, int16_t colour) const
    {
        size_t n = 0;
        for (const auto& l : links->lines)
            if (l[4] == colour && l[0] >= x1 && l[0] <= x2 && l[1] >= y1 && l[1] <= y2)
                ++n;
        return n;
    }
};

// ---- The capture walk ------------------------------------------------------------------------------

TEST_F(BlockLike, TheCaptureWalkOfADragDrawsNothingAndFillsThePreviewList)
{
    const auto at = LayRecords(*s, {LineRec(1, 1, 30, 2), Rec(1, IeeeReals({5, 5, 0, 5, 5, 0}))});
    const std::vector<float> x{0, 10, 20, 20, 10}, y{0, 10, 10, 20, 20}, z{0, 0, 0, 0, 0};
    KeloFill_t fill;
    fill.iType = 1; // a solid area fill
    s->Direct_SxdShape(x, y, z, 3, 1, 0, 0, {}, fill, 0, true);
    const uint16_t shape = Offset(s->LastRec);
    const uint16_t circle = Circle(50, 40, 5);
    Select({at[0], at[1], shape, circle});
    engine.surface.calls.clear();
    engine.fills = 0;
    s->onlyselect = 1;
    s->moveon = 1;
    s->transtart = 1;
    Walk();
    EXPECT_TRUE(engine.surface.calls.empty());
    EXPECT_EQ(engine.fills, 0);
    EXPECT_GT(s2->MemLinesCount, 6); // the line, the point, the shape's four sides, the circle's sides
    EXPECT_EQ(s->where, 2);

    // The next step draws the list moved, and nothing else.
    s->onlyselect = 1;
    s->x1dist = 1;
    Walk();
    EXPECT_FALSE(engine.surface.Of("mLine").empty());
    EXPECT_EQ(engine.fills, 0);
    EXPECT_EQ(s->where, 0);
}

// A stretch's previews draw the stretched segments themselves, not the
// list: the walk after the capture shows them on the window, and the lines
// drawn after it are shown again, not kept in the list.
TEST_F(BlockLike, AStretchPreviewAfterTheCaptureDrawsOnTheWindow)
{
    const auto at = LayRecords(*s, {LineRec(1, 1, 30, 2)});
    Select({at[0]});
    s->StretchOn = 1;
    s->selx1 = 20, s->sely1 = 0, s->selx2 = 40, s->sely2 = 5; // the window takes the second end
    s->onlyselect = 1;
    s->moveon = 1;
    s->transtart = 1;
    engine.surface.calls.clear();
    Walk();
    EXPECT_TRUE(engine.surface.calls.empty());
    EXPECT_EQ(s->where, 2);

    s->onlyselect = 1;
    s->x1dist = 3;
    Walk();
    EXPECT_FALSE(engine.surface.Of("mLine").empty());
    EXPECT_EQ(s->where, 0);
    engine.surface.calls.clear();
    s->SxdLine(0, 0, 10, 10, 1);
    EXPECT_FALSE(engine.surface.Of("mLine").empty());
}

// ---- Ellipses and texts ----------------------------------------------------------------------------

TEST_F(BlockLike, AnEllipseIsDrawnThroughItsOwnTransformAndNotAtAllIn3D)
{
    struct Case {
        uint8_t dim3, kind;
        float dx;
        size_t near, far; // sides drawn near the stored centre and near the moved one
    };
    for (const Case& c : {Case{0, 0, 0, 1, 0}, Case{0, 1, 30, 0, 1}, Case{1, 1, 30, 0, 0}}) {
        LayRecords(*s, {});
        s->objpoi = 1;
        const uint16_t pos = Circle(20, 20, 5);
        ASSERT_EQ(s->sxdarr[pos + 95], ']'); // the block part's separator
        s->sxdarr[pos + 104] = c.dim3;
        s->sxdarr[pos + 105] = c.kind;
        const std::string move = IeeeReals({1, 0, 0, 0, 1, 0, c.dx, 0, 1});
        std::copy(move.begin(), move.end(), s->sxdarr.begin() + pos + 106);
        engine.surface.m_NoApiCircle = 1;
        s2->fNewZoom = true;
        links->lines.clear();
        Walk();
        EXPECT_EQ(LinesIn(14, 14, 26, 26, 3) != 0, c.near != 0) << int(c.dim3) << " " << int(c.kind);
        EXPECT_EQ(LinesIn(44, 14, 56, 26, 3) != 0, c.far != 0) << int(c.dim3) << " " << int(c.kind);
    }
}

TEST_F(BlockLike, DivideMarksAnEllipseInThePenThenDrawsItInItsOwnColour)
{
    for (int16_t parts : {1, 4}) {
        LayRecords(*s, {});
        s->objpoi = 1;
        const uint16_t pos = Circle(20, 20, 5);
        const float end = s->objpoi;
        Select({pos});
        s->ExplodeStr.clear();
        s->DivideOn = 1;
        s->DivideCount = parts;
        s->DivideStyle = 2;
        engine.surface.m_NoApiCircle = 1;
        links->lines.clear();
        Walk();
        size_t marks = 0, own = 0;
        for (const auto& l : links->lines) {
            if (l[0] == l[2] && l[1] == l[3] && l[4] == 9)
                ++marks;
            if (l[4] != 9)
                ++own;
        }
        if (parts == 1) {
            EXPECT_EQ(s->objpoi, end); // nothing written
            EXPECT_EQ(marks, 0u);
        } else {
            EXPECT_GT(s->objpoi, end);
            EXPECT_EQ(marks, 4u); // the quarter points of the closed outline
            // Their range is the divide's undo entry.
            std::string entry;
            int16_t op = 4;
            in->Store1().UndoBuffer(op, entry);
            EXPECT_EQ(entry.size(), 2u + 6u);
            EXPECT_EQ(entry.substr(0, 2), std::string("\x12\x00", 2));
        }
        EXPECT_GT(own, 0u) << parts; // the ellipse itself after the division
    }
}

TEST_F(BlockLike, MeasureEndsWithTheEllipseAndAVertexSelectionKeepsItsOutline)
{
    LayRecords(*s, {});
    s->objpoi = 1;
    const uint16_t first = Circle(20, 20, 5);
    const uint16_t second = Circle(60, 20, 5);
    Select({first});
    s->MeasureOn = 1;
    s->MeasureD = 0;
    EXPECT_NEAR(WalkShownDistance(WalkMessages([&] { Walk(); })), 10 * 3.14159265, 1e-3);
    EXPECT_EQ(s->MakeVertOn, 0); // a later walk is no vertex selection
    EXPECT_EQ(s->MeasureOn, 0);

    // The vertex selection of the first circle stays when the second is drawn.
    Select({first});
    s->sxdarr[second + 4] = 0;
    s->MakeVertOn = 1;
    s->VertexSel.clear();
    Walk();
    EXPECT_FALSE(s->VertexSel.empty());
}

TEST_F(BlockLike, AHitOnAnEllipseTakesThePickAndTheClipHandlesJobKeepsTheAnswer)
{
    LayRecords(*s, {});
    s->objpoi = 1;
    Circle(20, 20, 5);
    for (bool clip : {false, true}) {
        SxdWalk w(*in);
        w.Run(0); // decoded once: the walk's values of the record stay
        s->selx1m = 24, s->sely1m = 19, s->selx2m = 26, s->sely2m = 21;
        s->mselect = 1;
        s->selecton = 1;
        dim->GetClipHandles = clip;
        w.TestColour = -1;
        BlockLikeDrawing(w);
        EXPECT_EQ(w.TestColour, clip ? -2 : -1);
        EXPECT_EQ(s->mselect, 0);
    }
    dim->GetClipHandles = false;
}

// ---- Block inserts ---------------------------------------------------------------------------------

TEST_F(BlockLike, ACopysPendingBoxIsErasedWhenItsInsertIsDrawnNext)
{
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    LayRecords(*s, {InsertRec("DOOR")});
    s->PendingBlockBox = {1, 30, 30, 40, 35};
    Walk();
    EXPECT_EQ(s->PendingBlockBox.on, 0);
    EXPECT_EQ(LinesIn(30, 30, 40, 35, s->BakRnd), 4u);
    links->lines.clear();
    Walk();
    EXPECT_EQ(LinesIn(30, 30, 40, 35, s->BakRnd), 0u); // once only
}

TEST_F(BlockLike, ACachedInsertIsNotReadAgainOneOfABlockBeingDefinedIsAndLosesItsCache)
{
    const std::string path = BlockPath("DOOR");
    const std::string bytes = BlockFile({LineRec(0, 0, 1, 0, 0, true)});
    WriteFile(path, bytes);
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    ASSERT_TRUE(Cached(at[0]));

    // Gone from disk and store: the cache still shows it.
    LibFileIO::KillFile(path);
    in->BlocksMem().DeleteAllData();
    links->lines.clear();
    engine.surface.calls.clear();
    Walk();
    EXPECT_TRUE(links->lines.empty());
    EXPECT_FALSE(engine.surface.Of("mLine").empty());

    // A block being defined is read from its file, and its cache goes.
    WriteFile(path, bytes);
    s->BlockOn = 1;
    Walk();
    s->BlockOn = 0;
    EXPECT_EQ(LinesIn(0, 0, 1, 1, 3), 1u);
    EXPECT_FALSE(Cached(at[0]));
}

TEST_F(BlockLike, ACachedInsertRedrawnInAGivenColourIsDrawnFromItsBlockAndRecordedAgain)
{
    const std::string path = BlockPath("DOOR");
    WriteFile(path, BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    ASSERT_TRUE(Cached(at[0]));

    // Redrawn in a given colour: its cache goes and it is drawn from its block.
    links->lines.clear();
    dim->RedrawHandles = true;
    dim->RedrawAllItems = true;
    dim->ShowClr = 5;
    Walk();
    dim->RedrawHandles = dim->RedrawAllItems = false;
    dim->ShowClr = -1;
    EXPECT_EQ(LinesIn(-0.1f, -0.1f, 1.1f, 0.1f, 3), 1u);
    EXPECT_TRUE(Cached(at[0])); // recorded again on that pass
}

TEST_F(BlockLike, CachedInsertsMovedTogetherEachKeepTheirOwnTransform)
{
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    // A second insert of the block 20 to the right of the first.
    std::string placed = InsertRec("DOOR");
    const std::string identity = IeeeReals({1, 0, 0, 0, 1, 0, 0, 0, 1});
    placed.replace(placed.find(identity), identity.size(), IeeeReals({1, 0, 0, 0, 1, 0, 20, 0, 1}));
    placed[placed.find(IeeeReals({1, 0, 0, 0, 1, 0, 20, 0, 1})) - 1] = 1;
    const auto at = LayRecords(*s, {InsertRec("DOOR"), placed});
    WalkIntoCache(); // both drawn from the block into cache entries
    for (const uint16_t p : at) {
        ASSERT_TRUE(Cached(p));
    }
    // Both moved 10 to the right: each from its own place.
    Select({at[0], at[1]});
    s->Matrch = 2;
    s->moveon = 1;
    s->ScaleX = 10, s->ScaleY = 0;
    s->StayOld = 0;
    Walk();
    s->Matrch = 0;
    s->moveon = 0;
    // Drawn from the block again, without the cache.
    dim->FastLinesOn = false;
    links->lines.clear();
    Walk();
    EXPECT_EQ(LinesIn(9.9f, -0.1f, 10.1f, 0.1f, 3), 1u);
    EXPECT_EQ(LinesIn(29.9f, -0.1f, 30.1f, 0.1f, 3), 1u);
    EXPECT_EQ(LinesIn(19.9f, -0.1f, 20.1f, 0.1f, 3), 0u);
}

TEST_F(BlockLike, TheCaptureWalkOfADragTakesACachedInsertIntoThePreviewListWithoutDrawing)
{
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    const auto at = LayRecords(*s, {InsertRec("DOOR"), LineRec(1, 1, 30, 2)});
    WalkIntoCache(); // the insert drawn from its block into a new cache entry
    ASSERT_TRUE(Cached(at[0]));
    Select({at[0], at[1]});
    engine.surface.calls.clear();
    links->lines.clear();
    s->onlyselect = 1;
    s->moveon = 1;
    s->transtart = 1;
    Walk();
    s->moveon = 0;
    EXPECT_TRUE(engine.surface.calls.empty()); // nothing erased or drawn
    ASSERT_EQ(s2->MemLinesCount, 2); // the insert's line and the line
    EXPECT_EQ(std::vector<float>(s2->MemLines.begin(), s2->MemLines.begin() + 4), (std::vector<float>{0, 0, 1, 0}));
}

TEST_F(BlockLike, APickThroughAnInsertsBlockTakesItAndNamesTheBlock)
{
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    LayRecords(*s, {InsertRec("DOOR")});
    SxdWalk w(*in);
    w.Run(0); // decoded once: the walk's values of the record stay
    s->selx1m = 0.4f, s->sely1m = -0.1f, s->selx2m = 0.6f, s->sely2m = 0.1f;
    s->mselect = 1;
    s->selecton = 1;
    s->blkfile.clear();
    w.TestColour = -1;
    BlockLikeDrawing(w);
    EXPECT_EQ(s->mselect, 0);
    EXPECT_EQ(w.TestColour, -1);
    EXPECT_EQ(s->blkfile, "DOOR    ");
}

TEST_F(BlockLike, TheClipHandlesJobListsAnInsertHitThroughItsBlock)
{
    // No cache entry answers (the fixture keeps the fast lines off): the
    // block walk itself tests the insert's records.
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    struct Case {
        float x1, y1, x2, y2;
        size_t listed;
    };
    for (const Case& c : {Case{0.4f, -0.1f, 0.6f, 0.1f, 1}, Case{0.4f, 0.4f, 0.6f, 0.6f, 0}}) {
        const auto at = LayRecords(*s, {InsertRec("DOOR")});
        s->sxdarr[at[0] + 1 + 21] = 7; // the insert's handle, its low byte last
        s->selx1m = c.x1, s->sely1m = c.y1, s->selx2m = c.x2, s->sely2m = c.y2;
        s->mselect = 0;
        s->EraseClipHandlesArr();
        dim->GetClipHandles = true;
        Walk();
        dim->GetClipHandles = false;
        std::vector<int32_t> handles, z;
        s->GetClipHandlesArr(handles, z);
        ASSERT_EQ(handles.size(), c.listed == 0 ? 0u : c.listed + 1) << c.y1;
        if (c.listed != 0) {
            EXPECT_EQ(handles[1], 7);
        }
    }
}

TEST_F(BlockLike, EscInANestedBlockStopsAfterTheChunkAndLeavesNoQueueFile)
{
    WriteFile(BlockPath("INNER"), BlockFile({LineRec(0.5f, 0.5f, 0.6f, 0.6f, 0, true)}));
    WriteFile(BlockPath("OUTER"), BlockFile({InsertRec("INNER", 0, true), LineRec(0, 0, 1, 0, 0, true)}));
    LayRecords(*s, {InsertRec("OUTER"), InsertRec("OUTER")});
    win32::FakeCursor keys;
    links->onLine = [&] { keys.Press(27); }; // Esc while the outer block's chunk is drawn
    Walk();
    links->onLine = nullptr;
    keys.Release(27);
    EXPECT_EQ(LinesIn(0, 0, 0.1f, 0.1f, 3), 1u); // the outer chunk ends whole, once
    EXPECT_EQ(LinesIn(0.5f, 0.5f, 0.6f, 0.6f, 3), 0u); // the queued block is not walked
    EXPECT_FALSE(LibFileIO::FileExists(dim->sWorkDir() + "~rest.tmp"));
    EXPECT_TRUE(s->RestBlock.empty());
}

TEST_F(BlockLike, ABlockThatInsertsItselfIsDrawnOnceAtEachLevelItDoesNotRepeat)
{
    // SELF inserts itself, LOOPA inserts LOOPB, which inserts LOOPA again.
    WriteFile(BlockPath("SELF"), BlockFile({InsertRec("self", 0, true), LineRec(0, 0, 1, 0, 0, true)}));
    WriteFile(BlockPath("LOOPA"), BlockFile({InsertRec("LOOPB", 0, true), LineRec(2, 2, 3, 2, 0, true)}));
    WriteFile(BlockPath("LOOPB"), BlockFile({InsertRec("LOOPA", 0, true), LineRec(4, 4, 5, 4, 0, true)}));
    LayRecords(*s, {InsertRec("SELF"), InsertRec("LOOPA")});
    // A walk that would go on for ever is stopped as the user would stop it.
    win32::FakeCursor keys;
    links->onLine = [&] {
        if (links->lines.size() == 1000)
            keys.Press(27);
    };
    Walk();
    links->onLine = nullptr;
    keys.Release(27);
    EXPECT_EQ(LinesIn(0, 0, 0.1f, 0.1f, 3), 1u);
    EXPECT_EQ(LinesIn(2, 2, 2.1f, 2.1f, 3), 1u);
    EXPECT_EQ(LinesIn(4, 4, 4.1f, 4.1f, 3), 1u);
    EXPECT_FALSE(LibFileIO::FileExists(dim->sWorkDir() + "~rest.tmp"));
    EXPECT_TRUE(s->RestBlock.empty());
}

TEST_F(BlockLike, APickOnACachedInsertIsAnsweredFromItsCache)
{
    const std::string path = BlockPath("DOOR");
    WriteFile(path, BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    // Gone from disk and store: only the cache can answer.
    LibFileIO::KillFile(path);
    in->BlocksMem().DeleteAllData();
    for (bool clip : {false, true}) {
        SxdWalk w(*in);
        w.Run(0); // decoded once: the walk's values of the record stay
        w.PageNo = 1;
        s->selx1m = 0.4f, s->sely1m = -0.1f, s->selx2m = 0.6f, s->sely2m = 0.1f;
        s->mselect = 1;
        s->selecton = 1;
        dim->GetClipHandles = clip;
        w.TestColour = -1;
        BlockLikeDrawing(w);
        EXPECT_EQ(w.TestColour, clip ? -2 : -1) << clip; // the clip-handles job takes the -2 itself
        EXPECT_EQ(s->mselect, 0) << clip;
        EXPECT_TRUE(Cached(at[0])) << clip; // a pick keeps the entry
    }
    dim->GetClipHandles = false;
}

TEST_F(BlockLike, ASnapToPointsOrCirclesTestsACachedInsertsOwnRecords)
{
    // The block holds a line only: a snap that takes points only, or
    // circles only, passes it over, cached or not; any other snap takes it.
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    struct Case {
        int16_t snap, onlyPoints, onlyCircles, taken;
    };
    for (const Case& c : {Case{8, 1, 0, 1}, Case{7, 0, 1, 1}, Case{6, 0, 1, 1}, Case{1, 0, 0, 0}}) {
        ASSERT_TRUE(Cached(at[0])) << c.snap;
        s->selx1m = 0.4f, s->sely1m = -0.1f, s->selx2m = 0.6f, s->sely2m = 0.1f;
        s->mselect = 1;
        s->selecton = 1;
        s->endpointon = c.snap;
        s->OnlyPointOn = c.onlyPoints;
        s->OnlyCircleOn = c.onlyCircles;
        Walk();
        EXPECT_EQ(s->mselect, c.taken) << c.snap;
    }
    s->endpointon = 0;
    s->OnlyPointOn = s->OnlyCircleOn = 0;
    s->mselect = 0;
}

TEST_F(BlockLike, AWindowTakingWhatLiesInsideTakesACachedInsertOnlyByALineWhollyInside)
{
    WriteFile(BlockPath("DOOR"), BlockFile({LineRec(0, 0, 1, 0, 0, true)}));
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    struct Case {
        float x1, x2;
        bool taken;
    };
    // The window crosses the line, or holds it whole.
    for (const Case& c : {Case{0.4f, 0.6f, false}, Case{-0.5f, 1.5f, true}}) {
        ASSERT_TRUE(Cached(at[0])) << c.x1;
        s->SelectStr.clear();
        s->selx1m = c.x1, s->sely1m = -0.1f, s->selx2m = c.x2, s->sely2m = 0.1f;
        s->mselect = 1;
        s->selecton = 3;
        s->selectoff = 1;
        s->SelectAdd = 1;
        s->inwinsel = 1;
        Walk();
        EXPECT_EQ(s->SelectStr, c.taken ? WalkAddress(at[0]) : std::string()) << c.x1;
    }
    s->inwinsel = 0;
    s->selecton = 0;
    s->mselect = 0;
}

TEST_F(BlockLike, AMidpointSnapOnACachedInsertsCircleGivesItsBox)
{
    // A block of one circle, centre (5, 5), radius 2, its box (3, 3)-(7, 7).
    LayRecords(*s, {});
    s->objpoi = 1;
    s->Direct_SxdEllipse(3, 3, 0, 7, 7, 0, 5, 5, 0, 2, 2, 0, 3, 1, 0, 0, {});
    const std::string circle = FirstRecord();
    WriteFile(BlockPath("LAMP"), BlockFile({circle}));
    const auto at = LayRecords(*s, {InsertRec("LAMP")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    ASSERT_TRUE(Cached(at[0]));
    s->selx1m = 6.9f, s->sely1m = 4.9f, s->selx2m = 7.1f, s->sely2m = 5.1f;
    s->mselect = 1;
    s->selecton = 1;
    s->endpointon = 2;
    Walk();
    s->endpointon = 0;
    EXPECT_EQ(s->mselect, 0);
    // The engine's box is the circle's box, whose middle is its centre.
    EXPECT_NEAR((s->selx1m + s->selx2m) / 2, 5, 1e-4);
    EXPECT_NEAR((s->sely1m + s->sely2m) / 2, 5, 1e-4);
    EXPECT_NEAR(std::fabs(s->selx2m - s->selx1m), 4, 1e-4);
    s->mselect = 0;
}

TEST_F(BlockLike, AQuadrantSnapOnACachedInsertsCircleGivesTheCircle)
{
    // A block of one circle, centre (5, 5), radius 2.
    LayRecords(*s, {});
    s->objpoi = 1;
    Circle(5, 5, 2);
    const std::string circle = FirstRecord();
    WriteFile(BlockPath("LAMP"), BlockFile({circle}));
    const auto at = LayRecords(*s, {InsertRec("LAMP")});
    WalkIntoCache(); // drawn from its block into a new cache entry
    ASSERT_TRUE(Cached(at[0]));
    s->selx1m = 6.9f, s->sely1m = 4.9f, s->selx2m = 7.1f, s->sely2m = 5.1f;
    s->mselect = 1;
    s->selecton = 1;
    s->endpointon = 7;
    s->OnlyCircleOn = 1;
    Walk();
    s->endpointon = 0;
    s->OnlyCircleOn = 0;
    EXPECT_EQ(s->mselect, 0);
    // The engine's box holds the circle's centre and radii.
    EXPECT_NEAR(s->selx1m, 5, 1e-4);
    EXPECT_NEAR(s->sely1m, 5, 1e-4);
    EXPECT_NEAR(s->selx2m, 2, 1e-4);
    EXPECT_NEAR(s->sely2m, 2, 1e-4);
    s->mselect = 0;
}

TEST_F(BlockLike, TheLastQueuedInsertClosesTheQueueFileBeforeItsBlockIsWalked)
{
    WriteFile(BlockPath("INNER"), BlockFile({LineRec(0.5f, 0.5f, 0.6f, 0.6f, 0, true)}));
    WriteFile(BlockPath("OUTER"), BlockFile({InsertRec("INNER", 0, true), LineRec(0, 0, 1, 0, 0, true)}));
    LayRecords(*s, {InsertRec("OUTER")});
    const std::string rest = dim->sWorkDir() + "~rest.tmp";
    std::vector<bool> queueFile;
    links->onLine = [&] { queueFile.push_back(LibFileIO::FileExists(rest)); };
    Walk();
    links->onLine = nullptr;
    ASSERT_EQ(links->lines.size(), 2u);
    EXPECT_EQ(links->lines[0][0], 0.0f); // the outer block's line, its insert queued
    EXPECT_TRUE(queueFile[0]);
    EXPECT_EQ(links->lines[1][0], 0.5f); // the queued block's line
    EXPECT_FALSE(queueFile[1]);
}

TEST_F(BlockLike, TheLastCommandsInsertGathersTheExtentsOfEveryRunOfItsBlock)
{
    const std::string first = LineRec(0, 0, 1, 0, 0, true), second = LineRec(5, 5, 6, 7, 0, true);
    WriteFile(BlockPath("DOOR"), Item("KLO v.2.00 " + std::string(prgSxd4::MakerSignature)) +
                                     Item(Word(first.size())) + first + Item(Word(second.size())) + second);
    const auto at = LayRecords(*s, {InsertRec("DOOR")});
    s->RedrawLastObjects(WalkAddress(at[0]));
    EXPECT_EQ(links->lines.size(), 2u);
    std::array<float, 6> seg{};
    std::memcpy(seg.data(), s->sxdarr.data() + at[0] - 1 + 2 + 22, sizeof seg); // the insert's segment
    EXPECT_EQ(seg, (std::array<float, 6>{0, 0, 0, 6, 7, 0}));
}

TEST_F(BlockLike, AQueuedInsertHandsItsOwnElevationToThe3DOutput)
{
    WriteFile(BlockPath("INNER"), BlockFile({LineRec(0, 0, 1, 0, 2, true)}));
    WriteFile(BlockPath("OUTER"), BlockFile({InsertRec("INNER", 5, true)}));
    LayRecords(*s, {InsertRec("OUTER", 10)});
    Elevations painted;
    s2->Painter(&painted);
    s->D3[0] = 1;
    Walk();
    s->D3[0] = 0;
    s2->Painter(painter.get());
    ASSERT_FALSE(painted.z.empty());
    for (float z : painted.z)
        EXPECT_EQ(z, 17); // the top insert's 10, the queued insert's 5, the line's 2
    EXPECT_FALSE(LibFileIO::FileExists(dim->sWorkDir() + "~rest.tmp"));
}

// ---- The section part of another file ------------------------------------------------------------

std::string Sections(cMemStream& bmp, cStrStream& keys)
{
    std::string b, k;
    EXPECT_TRUE(bmp.SavePayload(b));
    EXPECT_TRUE(keys.SavePayload({0, 1, 2}, k));
    return Item("\\BMP\x01") + b + Item("\\KEYS\x01") + k + Item(std::string("\\ENDHEADER\0", 11));
}

TEST_F(BlockLike, GetExternalDataAddsOnlyMissingEntriesAndKeysAfterTheLastHandle)
{
    cMemStream bmp;
    bmp.AddData("[A]", rt::Variant(QByteArray("new")));
    bmp.AddData("[B]", rt::Variant(QByteArray("bee")));
    cStrStream keys;
    keys.Enabled(true);
    keys.PushData(1, "k1");
    keys.PushData(2, "k2");
    const std::string file = dim->sWorkDir() + "other.klo";
    WriteFile(file, BlockFile({LineRec(0, 0, 1, 0, 0, true)}, Sections(bmp, keys)));
    cMemStream& mine = in->BMPMem();
    mine.AddData("[A]", rt::Variant(QByteArray("old")));
    cStrStream& myKeys = in->Handles().oKeys;
    myKeys.Enabled(true);

    EXPECT_EQ(in->Commands().GetExternalData(file, 20, 0), -1);
    rt::Variant v;
    ASSERT_TRUE(mine.PopData("[A]", v));
    EXPECT_EQ(v.toBytes(), QByteArray("old"));
    ASSERT_TRUE(mine.PopData("[B]", v));
    EXPECT_EQ(v.toBytes(), QByteArray("bee"));
    std::string key;
    EXPECT_TRUE(myKeys.PopData(21, key));
    EXPECT_EQ(key, "k1");
    EXPECT_TRUE(myKeys.PopData(22, key));
    EXPECT_EQ(key, "k2");

    // A block: one key block for the insert after the last handle.
    EXPECT_EQ(in->Commands().GetExternalData(file, 30, -1), -1);
    EXPECT_TRUE(myKeys.PopBlockData(31, key));
    EXPECT_EQ(key, "\x01" "1=k1\x01" "2=k2");

    // Without the closing marker, or without a file: 0.
    WriteFile(file, Item("KLO v.2.00 x") + std::string(40, ' '));
    EXPECT_EQ(in->Commands().GetExternalData(file, 0, 0), 0);
    EXPECT_EQ(in->Commands().GetExternalData(dim->sWorkDir() + "none.klo", 0, 0), 0);
}

// The keys of a file inserted as a block fill the insert's key block only as
// far as the drawing file can carry one, whole entries in row order, so that
// the drawing still saves.
TEST_F(BlockLike, GetExternalDataKeepsTheKeyBlockOfABlockSaveable)
{
    cStrStream keys;
    keys.Enabled(true);
    std::vector<int32_t> rows{0};
    std::string expected;
    bool full = false;
    for (int32_t h = 1; h <= 3000; ++h) {
        const std::string key = "SOCKET-" + std::to_string(100000 + h);
        keys.PushData(h, key);
        rows.push_back(h);
        const std::string entry = "\x01" + std::to_string(h) + "=" + key;
        full = full || expected.size() + entry.size() > cStrStream::MaxSavedText;
        if (!full)
            expected += entry;
    }
    std::string k;
    ASSERT_TRUE(keys.SavePayload(rows, k));
    const std::string file = dim->sWorkDir() + "many.klo";
    WriteFile(file, BlockFile({LineRec(0, 0, 1, 0, 0, true)},
                              Item("\\KEYS\x01") + k + Item(std::string("\\ENDHEADER\0", 11))));
    cStrStream& myKeys = in->Handles().oKeys;
    myKeys.Enabled(true);

    EXPECT_EQ(in->Commands().GetExternalData(file, 30, -1), -1);
    std::string block;
    ASSERT_TRUE(myKeys.PopBlockData(31, block));
    EXPECT_GT(expected.size(), 32700u);
    EXPECT_TRUE(block == expected) << block.size() << " bytes for " << expected.size();
    EXPECT_TRUE(myKeys.CheckSaveData({0, 31}));
}

TEST_F(BlockLike, ABlockHeldOnlyByTheDrawingIsWrittenBackWithItsSections)
{
    cMemStream bmp;
    bmp.AddData("[P]", rt::Variant(QByteArray("pic")));
    cStrStream keys;
    keys.Enabled(true);
    const std::string path = BlockPath("DOOR");
    const std::string bytes = BlockFile({LineRec(0, 0, 1, 0, 0, true)}, Sections(bmp, keys));
    ASSERT_TRUE(in->BlocksMem().PushData(prgSxd4::BlockStreamKey(path),
                                         rt::Variant(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))));
    ASSERT_FALSE(LibFileIO::FileExists(path));
    LayRecords(*s, {InsertRec("DOOR")});
    links->lines.clear();
    Walk();
    EXPECT_EQ(ReadFile(path), bytes);
    int32_t size = 0;
    EXPECT_TRUE(in->BMPMem().ExistData("[P]", size));
    EXPECT_EQ(LinesIn(0, 0, 1, 1, 3), 1u); // the block's line, read from the store
}

} // namespace

// ---- The object-snap candidates of a screen refresh --------------------------------------------------

TEST_F(BlockLike, AScreenRefreshCollectsTheSnapCandidatesAfresh)
{
    LayRecords(*s, {LineRec(10, 10, 30, 10), LineRec(10, 20, 30, 40)});
    Circle(50, 40, 5);
    cKeloProp& prop = in->Prop();
    ASSERT_NE(prop.oAutoOSnap, nullptr);
    cAutoOSnap& snap = *prop.oAutoOSnap;
    auto types = [&] {
        std::vector<int32_t> out;
        for (const OsnapObject& o : snap.Objects())
            out.push_back(o.ObjectType);
        return out;
    };
    prop.AutoOSnap(16);
    dim->CrossHairOn = false;
    OsnapObject stale;
    stale.ObjectType = Point_i;
    snap.SetOSnapObject(stale);
    snap.AutoOSnapVisible = true;
    s->refreshz = 1;
    Walk();
    EXPECT_EQ(types(), (std::vector<int32_t>{Line_i, Line_i, Ellipse_i}));
    EXPECT_EQ(snap.m_MaxOsnapObjects, 3);
    EXPECT_FALSE(snap.AutoOSnapVisible);
    Walk();
    EXPECT_EQ(snap.m_MaxOsnapObjects, 3);
    // a walk that refreshes nothing adds what it draws to what is there
    s->refreshz = 0;
    Walk();
    EXPECT_EQ(snap.m_MaxOsnapObjects, 6);
    // with the snap off nothing is registered
    prop.AutoOSnap(0);
    s->refreshz = 1;
    Walk();
    EXPECT_EQ(snap.m_MaxOsnapObjects, 0);
    s->refreshz = 0;
}
