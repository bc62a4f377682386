// The drawing walker: its guards, the item counts, the handle exchange, the
// extents, the decoding of records, the redraw and the block inserts, on
// records written by the store's own writers.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "TestInstance.h"
#include "TestUtil.h"
#include "WalkerStore.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/view/ViewLinks.h"
#include "control/xml/cAnalyze.h"
#include "platform/xml/Xml.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers every item handed over, and the blocks begun.
struct RecordingItems : AnalyzeItemReceiver {
    // The walker takes ownership of this receiver, so what it gathers goes through these pointers
    // into vectors of the calling test, which must outlive the walker.
    std::vector<AnalyzeItem>* items;
    std::vector<std::string>* log;
    std::vector<std::string> drawings;
    std::shared_ptr<xml::Document> doc = std::make_shared<xml::Document>();
    RecordingItems(std::vector<AnalyzeItem>& i, std::vector<std::string>& l) : items(&i), log(&l) {}
    void Item(const AnalyzeItem& item) override
    {
        items->push_back(item);
        log->push_back("item " + std::to_string(item.kind));
    }
    // True lets the walker hand over the block's contents, false makes it skip them. A name is
    // accepted once: a second DOOR finds itself in drawings, returns false and leaves no "begin"
    // in the log.
    bool BeginBlock(const std::string& name) override
    {
        for (const std::string& d : drawings)
            if (d == name)
                return false;
        drawings.push_back(name);
        log->push_back("begin " + name);
        return true;
    }
    void EndBlock() override { log->push_back("end"); }
    std::shared_ptr<xml::Document> Document() override { return doc; }
};

// The suite names below are aliases of this one fixture, so each test opens its own store in SetUp
// and closes it in TearDown. The members are public because ItemsOf and BlockSetUp use them from
// outside.
struct AnalyzeWalkerFixture : ::testing::Test, WalkerStore {
    void SetUp() override { Open(false); }
    void TearDown() override { Close(); }
    // Binds a walker to the running instance; it needs both a nonzero index and a nonzero action.
    // In these tests action 1 hands items to a receiver, 2 redraws, 3 counts live records, 4 swaps
    // two handles, 5 takes extents and 6 counts selectable records.
    std::unique_ptr<cAnalyze> Walker(int32_t action)
    {
        auto w = std::make_unique<cAnalyze>();
        w->m_Index = in->Parts().klIndex;
        w->m_Action = action;
        return w;
    }
    static LibMath::Matrix Identity()
    {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return m;
    }
    // 0-based positions of the records of the page buffer.
    std::vector<size_t> Records() const
    {
        // A record begins with its own total length, low byte first, and that length includes the
        // two length bytes. A 51-byte record at 0 therefore puts the next one at 51. A length of 0
        // marks the unused rest of the page; without the break the loop would never advance.
        std::vector<size_t> at;
        size_t r = 0;
        while (r + 2 <= s->sxdarr.size()) {
            const size_t L = s->sxdarr[r] | (s->sxdarr[r + 1] << 8);
            if (L == 0)
                break;
            at.push_back(r);
            r += L;
        }
        return at;
    }
    void Line(float x1, float y1, float x2, float y2, int16_t layer = 0, float z1 = 0, float z2 = 0)
    {
        // The writer returns the new handle, which must be above 0. A fatal assertion here leaves
        // only this helper, and the calling test goes on.
        ASSERT_GT(s->Direct_SxdLine(x1, y1, z1, x2, y2, z2, 1, 1, 0, layer, noProps, false), 0);
    }
    // Walks the page buffer once with the job.
    std::unique_ptr<cAnalyze> Walk(int32_t action, LibMath::Matrix m = Identity())
    {
        // Begin, memory and end must run in this order on one walker. The depth has to be back at
        // 0 whatever blocks were entered, and the walker is returned because its counters and
        // extents are read after the end.
        auto w = Walker(action);
        EXPECT_TRUE(w->BeginAnalyze());
        EXPECT_TRUE(w->AnalyzeMemory(s->sxdarr, m));
        EXPECT_TRUE(w->EndAnalyze());
        EXPECT_EQ(w->m_Depth, 0);
        return w;
    }
    // The line calls of the surface: their pixel arguments and colour.
    std::vector<std::vector<int32_t>> Lines() const
    {
        std::vector<std::vector<int32_t>> out;
        // rfind with position 0 is a starts-with test, so each call whose name begins with mLine
        // is taken. The colour goes in as the last element, so comparing two results compares
        // geometry and colour together.
        for (const auto& c : engine.surface.calls)
            if (c.name.rfind("mLine", 0) == 0 || c.name == "mPSet") {
                out.push_back(c.args);
                out.back().push_back(c.atr);
            }
        return out;
    }
};

using AnalyzeGuards = AnalyzeWalkerFixture;

TEST_F(AnalyzeGuards, NoInstanceOrNoJobRefusesEveryMember)
{
    // One live record that action 3 would count as 1, so a count of 0 below shows that the walk
    // was refused and not merely empty.
    Line(0, 0, 1, 1);
    // The first number only says whether the real instance index is used, the second is the
    // action: no instance, no job, then neither.
    for (const auto& [index, action] : std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 0}, {0, 0}}) {
        cAnalyze w;
        w.m_Index = index == 0 ? 0 : in->Parts().klIndex;
        w.m_Action = action;
        LibMath::Matrix m = Identity();
        EXPECT_FALSE(w.BeginAnalyze());
        EXPECT_FALSE(w.AnalyzeMemory(s->sxdarr, m));
        EXPECT_FALSE(w.EndAnalyze());
        EXPECT_EQ(w.XMLExport(), nullptr);
        EXPECT_EQ(w.m_MaxItem, 0);
        EXPECT_EQ(w.m_Depth, 0);
    }
}

TEST_F(AnalyzeGuards, AnEmptyPageChangesNoCounter)
{
    for (int32_t action : {2, 3, 4, 5, 6}) {
        auto w = Walk(action);
        EXPECT_EQ(w->m_MaxItem, 0) << action;
        // With nothing to measure the extents stay at 0; no large starting value of a minimum
        // search may show through.
        EXPECT_EQ(w->x_Min, 0.0f);
        EXPECT_EQ(w->x_Max, 0.0f);
    }
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyzeGuards, ARecordLengthPastTheBufferEndsTheWalk)
{
    Line(0, 0, 1, 1);
    Line(0, 0, 1, 1);
    // 70 bytes must hold the first record whole and only a part of the second, which is true for
    // line records of 36 to 70 bytes. The second length then points past the end, so the walk
    // stops with one item counted and still returns true.
    std::vector<uint8_t> cut(s->sxdarr.begin(), s->sxdarr.begin() + 70); // the second record cut
    auto w = Walker(3);
    LibMath::Matrix m = Identity();
    EXPECT_TRUE(w->AnalyzeMemory(cut, m));
    EXPECT_EQ(w->m_MaxItem, 1);
    // The length bytes 3, 0 claim a record of 3 bytes. The walk ends there without an error, and
    // the count keeps its 1 from the call before, as AnalyzeMemory does not reset it.
    std::vector<uint8_t> tiny = {3, 0, '[', 1, 0, 0};
    EXPECT_TRUE(w->AnalyzeMemory(tiny, m)); // below the smallest frame
    EXPECT_EQ(w->m_MaxItem, 1);
}

using AnalyzeCounts = AnalyzeWalkerFixture;

// Ten live records: 2 on layer 5, 1 a data record; 2 more erased.
TEST_F(AnalyzeCounts, EveryLiveRecordAndTheSelectableOnes)
{
    // Seven plain lines on layer 0, two on layer 5, one data record and two lines to be erased
    // make the 12 records checked below.
    for (int k = 0; k < 7; ++k)
        Line(0, 0, 1, 1);
    Line(0, 0, 1, 1, 5);
    Line(0, 0, 1, 1, 5);
    ASSERT_GT(s->Direct_SxdData({"", "*data"}), 0);
    Line(0, 0, 1, 1);
    Line(0, 0, 1, 1);
    const std::vector<size_t> at = Records();
    ASSERT_EQ(at.size(), 12u);
    // Byte 3 of a record, counted from its length bytes, is the live flag; 0 means erased. The
    // record stays in the page and the walk still has to step over it by its length.
    s->sxdarr[at[10] + 3] = 0;
    s->sxdarr[at[11] + 3] = 0;
    struct Row {
        const char* flag;
        std::vector<int16_t>* flags;
    };
    // Off and frozen are tried one at a time, with all layer flags cleared before each, so either
    // one alone must make a layer unselectable.
    for (const Row& row : {Row{"off", &s->LayerOff}, Row{"frozen", &s->LayerLock}}) {
        s->LayerOff.assign(256, 0);
        s->LayerLock.assign(256, 0);
        s->LayerNonPrintable.assign(256, 0);
        (*row.flags)[5] = 1;
        // Action 3 ignores the layer flags: 12 records less 2 erased give 10. Action 6 also drops
        // the two lines on layer 5 and the data record, 10 - 2 - 1 = 7.
        EXPECT_EQ(Walk(3)->m_MaxItem, 10) << row.flag;
        EXPECT_EQ(Walk(6)->m_MaxItem, 7) << row.flag;
    }
}

TEST_F(AnalyzeCounts, ThroughTheAnalysisWalkThePagesAddUp)
{
    const size_t perPage[] = {2, 3, 4};
    Line(0, 0, 1, 1);
    // The length is read from the record itself, so the copies below stand end to end at 0, L, 2L
    // and so on, as the writer would have put them.
    const size_t L = s->sxdarr[0] | (s->sxdarr[1] << 8);
    const std::vector<uint8_t> record(s->sxdarr.begin(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(L));
    // The header is brought to 15 bytes before three pages are saved; the swap tests, with one
    // page, use 5.
    if (s->sxdheader.size() < 15)
        s->sxdheader.resize(15, '\0');
    for (int p = 1; p <= 3; ++p) {
        // The page is zeroed first, so a length of 0 follows the last copy and ends its walk.
        // Otherwise records of the page before would be counted again.
        s->sxdarr.assign(cModSxd::BufferBytes, 0);
        for (size_t k = 0; k < perPage[p - 1]; ++k)
            std::copy(record.begin(), record.end(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(k * L));
        ASSERT_TRUE(s->SaveSxddata(static_cast<float>(p), s->sxdarr));
    }
    // Sets the number of pages, so Analyze has to fetch all three and carry its counter across
    // them: 2 + 3 + 4 = 9. The copies are live lines on layer 0, which is why action 6 gives the
    // same sum.
    s->aasxdar = 3;
    EXPECT_EQ(s->Analyze(3).value.toLong(), 9);
    EXPECT_EQ(s->Analyze(6).value.toLong(), 9);
}

using AnalyzeSwap = AnalyzeWalkerFixture;

TEST_F(AnalyzeSwap, TwoHandlesChangePlacesAndTheSecondSwapRestores)
{
    Line(0, 0, 1, 1);
    Line(2, 2, 3, 3);
    Line(4, 4, 5, 5);
    const std::vector<size_t> at = Records();
    // Writes the low three bytes of a handle, highest first, at offsets 19 to 21 behind the length
    // bytes: 0x010203 would be stored as 1, 2, 3. The tests' handles 5, 7 and 9 fit in the last
    // byte alone.
    const auto setHandle = [&](size_t r, int32_t h) {
        s->sxdarr[r + 2 + 21] = static_cast<uint8_t>(h);
        s->sxdarr[r + 2 + 20] = static_cast<uint8_t>(h >> 8);
        s->sxdarr[r + 2 + 19] = static_cast<uint8_t>(h >> 16);
    };
    setHandle(at[0], 5);
    setHandle(at[1], 7);
    setHandle(at[2], 9);
    s->sxdarr[at[2] + 3] = 0; // the copy is erased
    const std::vector<uint8_t> before = s->sxdarr;
    s->aasxdar = 1;
    if (s->sxdheader.size() < 5)
        s->sxdheader.resize(5, '\0');
    cDirect& d = in->Direct();
    // The counter is cleared by the caller before each swap, so that 2 afterwards means both
    // handles were found in this run.
    d.SwapHandle1 = 5, d.SwapHandle2 = 9, d.SwapHandleCnt = 0;
    EXPECT_TRUE(s->Analyze(4).value.toBool());
    EXPECT_EQ(d.SwapHandleCnt, 2);
    // The live flag travels with the handle. The first line takes handle 9 and becomes erased, the
    // third takes handle 5 and becomes live, so handle 5 still names a live record but now draws
    // the third line. Handle 7 is not touched.
    EXPECT_EQ(s->sxdarr[at[0] + 2 + 21], 9);
    EXPECT_EQ(s->sxdarr[at[0] + 3], 0);
    EXPECT_EQ(s->sxdarr[at[2] + 2 + 21], 5);
    EXPECT_EQ(s->sxdarr[at[2] + 3], 1);
    EXPECT_EQ(s->sxdarr[at[1] + 2 + 21], 7);
    int16_t op = 2;
    std::string undo;
    // The undo entry names both handles in the order they were given, 5 and then 9, each with its
    // low byte last.
    in->Store1().UndoBuffer(op, undo);
    EXPECT_EQ(HexOf(undo), "1E 00 00 00 05 00 00 00 09 00");

    // The same two handles swapped once more must bring back every byte of the page, the live
    // flags included, which is what lets a swap undo itself.
    d.SwapHandleCnt = 0;
    s->Analyze(4);
    EXPECT_EQ(s->sxdarr, before);
}

TEST_F(AnalyzeSwap, HandlesNoRecordHasChangeNothing)
{
    Line(0, 0, 1, 1);
    s->aasxdar = 1;
    if (s->sxdheader.size() < 5)
        s->sxdheader.resize(5, '\0');
    const std::vector<uint8_t> before = s->sxdarr;
    // Reads the undo entry before and after the swap, so that the comparison shows whether one was
    // pushed.
    const auto topUndo = [&] {
        int16_t op = 4;
        std::string e;
        in->Store1().UndoBuffer(op, e);
        return e;
    };
    const std::string undoBefore = topUndo();
    cDirect& d = in->Direct();
    d.SwapHandle1 = 77, d.SwapHandle2 = 78, d.SwapHandleCnt = 0;
    // When neither handle is found the result is an empty value, not false; a swap that happened
    // returns true.
    EXPECT_TRUE(s->Analyze(4).value.isEmpty());
    EXPECT_EQ(d.SwapHandleCnt, 0);
    EXPECT_EQ(s->sxdarr, before);
    EXPECT_EQ(topUndo(), undoBefore); // no entry pushed
}

using AnalyzeExtents = AnalyzeWalkerFixture;

TEST_F(AnalyzeExtents, ItemsAloneAndTogether)
{
    struct Row {
        const char* what;
        std::function<void()> write;
        std::array<float, 6> box; // x, y, z min then max
    };
    // Element 0 is a filler, as the writers read coordinates from 1. The expected y minimum is 2
    // and not 0, which shows that the filler stays out of the box.
    const std::vector<float> px = {0, 1, 4, -2}, py = {0, 2, 6, 3}, pz = {0, 0, 1, 2};
    // Each expected box follows from the arguments. The line has y from 2 to -4, so its minimum is
    // the second end. The ellipse has centre (5, 6) and radii 2 and 1, which gives x 3 to 7 and y
    // 5 to 7.
    const std::vector<Row> rows = {
        {"line", [&] { Line(1, 2, 3, -4, 0, 5, 6); }, {1, -4, 5, 3, 2, 6}},
        {"point", [&] { s->Direct_SxdPoint(7, 8, 9, 1, 1, 0, 0, noProps); }, {7, 8, 9, 7, 8, 9}},
        {"polyline", [&] { s->Direct_SxdPolyLine(px, py, pz, 1, 1, 0, 0, noProps); }, {-2, 2, 0, 4, 6, 2}},
        {"extended polyline", [&] { s->Direct_SxdXPolyLine(px, py, pz, 1, 1, 0, 0, noProps); }, {-2, 2, 0, 4, 6, 2}},
        {"ellipse", [&] { s->Direct_SxdEllipse(0, 0, 0, 0, 0, 0, 5, 6, 0, 2, 1, 0, 1, 1, 0, 0, noProps); },
         {3, 5, 0, 7, 7, 0}},
        {"shape", [&] { s->Direct_SxdShape(px, py, pz, 1, 1, 0, 0, noProps, KeloFill_t{}, 0, true); },
         {-2, 2, 0, 4, 6, 2}},
    };
    // Starts inverted, so the first box replaces all six values.
    std::array<float, 6> all = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const Row& row : rows) {
        s->ResetSxdData();
        row.write();
        auto w = Walk(5);
        EXPECT_EQ((std::array<float, 6>{w->x_Min, w->y_Min, w->z_Min, w->x_Max, w->y_Max, w->z_Max}), row.box)
            << row.what;
        // Minimums stand at k and maximums at k + 3, so one pass merges both ends of an axis.
        for (int k = 0; k < 3; ++k) {
            all[k] = std::min(all[k], row.box[k]);
            all[k + 3] = std::max(all[k + 3], row.box[k + 3]);
        }
    }
    s->ResetSxdData();
    ASSERT_GT(s->Direct_SxdData({"", "*d"}), 0); // no geometry: it starts nothing
    // All items on one page must give the union of the single boxes, (-2, -4, 0) to (7, 8, 9): the
    // low corner comes from the polylines, the line and the flat items, the high one from the
    // point and, in x, also the ellipse.
    for (const Row& row : rows)
        row.write();
    auto w = Walk(5);
    EXPECT_EQ((std::array<float, 6>{w->x_Min, w->y_Min, w->z_Min, w->x_Max, w->y_Max, w->z_Max}), all);
}

using AnalyzeDecoding = AnalyzeWalkerFixture;

// The items an action-1 walk of the page buffer hands over.
std::vector<AnalyzeItem> ItemsOf(AnalyzeWalkerFixture& f, std::vector<std::string>* logOut = nullptr)
{
    // Declared before the walker so that they are destroyed after it, since the receiver inside
    // the walker points at both.
    std::vector<AnalyzeItem> items;
    std::vector<std::string> log;
    auto w = f.Walker(1);
    w->ItemReceiver(std::make_unique<RecordingItems>(items, log));
    LibMath::Matrix m = AnalyzeWalkerFixture::Identity();
    EXPECT_TRUE(w->BeginAnalyze());
    EXPECT_TRUE(w->AnalyzeMemory(f.s->sxdarr, m));
    EXPECT_TRUE(w->EndAnalyze());
    // A walk that was accepted gives a document to export, where a refused one gives null.
    EXPECT_NE(w->XMLExport(), nullptr);
    EXPECT_EQ(w->m_Depth, 0);
    if (logOut)
        *logOut = log;
    return items;
}

TEST_F(AnalyzeDecoding, OneSegmentPolylineWithAndWithoutPropertyTexts)
{
    const std::vector<float> x = {0, 1, 3}, y = {0, 2, 4}, z = {0, 0, 0};
    in->Dim().Properties_On = true;
    ASSERT_GT(s->Direct_SxdPolyLine(x, y, z, 1, 1, 0, 0, noProps), 0);
    ASSERT_EQ(s->sxdarr[0] | (s->sxdarr[1] << 8), 51); // with its empty property part
    // The record was written with property texts switched on. Reading it must find the same
    // vertices with the switch off or on, so the empty property part may never be taken for
    // coordinates.
    for (bool kept : {false, true}) {
        in->Dim().Properties_On = kept;
        const auto items = ItemsOf(*this);
        ASSERT_EQ(items.size(), 1u);
        // Segment arrays have an unused element 0, so two vertices, which make one segment, give a
        // size of 2. Segment 1 runs from (1, 2) to (3, 4).
        ASSERT_EQ(items[0].x1.size(), 2u) << kept; // one segment, at 1
        EXPECT_EQ((std::array<float, 4>{items[0].x1[1], items[0].y1[1], items[0].x2[1], items[0].y2[1]}),
                  (std::array<float, 4>{1, 2, 3, 4}));
    }
    s->ResetSxdData();
    // The loop above ended with Properties_On set to true, which this part relies on. The property
    // list has a filler at 0 as well, so two texts come back as three elements.
    ASSERT_GT(s->Direct_SxdPolyLine(x, y, z, 1, 1, 0, 0, {"", "A", "BC"}), 0);
    const auto items = ItemsOf(*this);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].x1.size(), 2u);
    ASSERT_EQ(items[0].props.size(), 3u);
    EXPECT_EQ(items[0].props[1] + "|" + items[0].props[2], "A|BC"); // read from the end
}

// The host answers three external lines for the key "EXT", none else.
struct ExternalLines : cModEvents::Events {
    int calls = 0;
    void SetExternalLines(std::string& key, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1,
                          std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2) override
    {
        ++calls;
        // For a key it does not know the host leaves the arrays alone; the item is then still
        // handed over, but without segments.
        if (key != "EXT")
            return;
        // Element 0 is again a filler, with 9 in the end points to make it stand out. The lines
        // are (1, 1)-(2, 2), (2, 2)-(3, 3) and (3, 3)-(4, 4).
        x1 = {0, 1, 2, 3}, y1 = {0, 1, 2, 3}, z1 = {0, 0, 0, 0};
        x2 = {9, 2, 3, 4}, y2 = {9, 2, 3, 4}, z2 = {0, 0, 0, 0};
    }
};

TEST_F(AnalyzeDecoding, ExtendedPolylinesAndExternalLines)
{
    const std::vector<float> x = {0, 1, 2, 3, 4}, y = {0, 5, 6, 7, 8}, z = {0, 0, 0, 0, 0};
    ASSERT_GT(s->Direct_SxdXPolyLine(x, y, z, 1, 1, 0, 0, noProps), 0);
    auto items = ItemsOf(*this);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].x1.size(), 4u); // 4 vertices: 3 segments
    // Segment 3 ends in vertex 4, whose x is 4, and segment 1 starts in vertex 1, whose y is 5.
    EXPECT_EQ(items[0].x2[3], 4.0f);
    EXPECT_EQ(items[0].y1[1], 5.0f);
    // The vertices of an extended polyline are kept in this store and not in the page record, so
    // emptying it leaves the record without geometry.
    in->CoordinatesMem().DeleteAllData(); // the key is missing: no item
    EXPECT_TRUE(ItemsOf(*this).empty());

    ExternalLines host;
    in->Events().SetListener(&host);
    for (const auto& [key, segments] : std::vector<std::pair<std::string, size_t>>{{"EXT", 3}, {"NONE", 0}}) {
        s->ResetSxdData();
        ASSERT_GT(s->Direct_SxdExternalItem(key, 1, 1, 0, 0, noProps), 0);
        items = ItemsOf(*this);
        ASSERT_EQ(items.size(), 1u) << key;
        // The filler adds one: 4 elements for EXT and 1 for NONE.
        EXPECT_EQ(items[0].x1.size(), segments + 1) << key;
    }
    EXPECT_EQ(items[0].kind, 8);
    // The listener is a pointer to a local of this test, so it is taken off before the local ends.
    in->Events().SetListener(nullptr);
}

TEST_F(AnalyzeDecoding, ASelectedRecordKeepsItsStoredColourAsAnItem)
{
    ASSERT_GT(s->Direct_SxdLine(1, 2, 0, 3, 4, 0, 7, 1, 0, 0, noProps, false), 0);
    s->sxdarr[5] = 1; // status byte 3: selected
    const auto items = ItemsOf(*this);
    ASSERT_EQ(items.size(), 1u);
    // Items carry the stored colour 7. The selection colour belongs to the redraw only, and a
    // receiver that saves the drawing must not get it.
    EXPECT_EQ(items[0].colour, 7);
    EXPECT_EQ(items[0].kind, 2);
}

TEST_F(AnalyzeDecoding, OnlyTheIndefiniteValueSkipsALine)
{
    // Both values are NaNs that differ only in the sign bit. NaN never compares equal, not even to
    // itself, so the walker can tell them apart only by their bits.
    for (const uint32_t bits : {0xFFC00000u, 0x7FC00000u}) {
        s->ResetSxdData();
        Line(1, 1, 2, 2);
        // Offset 22 behind the length bytes is the first float after the handle, whose last byte
        // is at 21.
        std::memcpy(s->sxdarr.data() + 2 + 22, &bits, 4);
        // Writing the line has already drawn it; without this the emptiness check would see those
        // calls.
        engine.surface.calls.clear();
        auto e = Walk(5);
        Walk(2);
        if (bits == 0xFFC00000u) {
            EXPECT_EQ(e->x_Max, 0.0f);
            EXPECT_EQ(e->y_Max, 0.0f);
            EXPECT_TRUE(Lines().empty());
        } else {
            EXPECT_EQ(e->y_Max, 2.0f); // walked
        }
    }
}

using AnalyzeRedraw = AnalyzeWalkerFixture;

TEST_F(AnalyzeRedraw, StatusByteOffLayerSelectionAndMatrix)
{
    Line(1, 1, 20, 10);
    Line(2, 2, 30, 30, 5);
    const std::vector<size_t> at = Records();
    // Byte 4 is set to 0 by hand so that the redraw's writing of 1 becomes visible.
    s->sxdarr[at[0] + 4] = 0;
    s->sxdarr[at[1] + 4] = 0;
    s->LayerOff.assign(256, 0);
    s->LayerLock.assign(256, 0);
    s->LayerNonPrintable.assign(256, 0);
    s->LayerOff[5] = 1;
    engine.surface.calls.clear(); // the writers drew the new lines
    Walk(2);
    EXPECT_EQ(s->sxdarr[at[0] + 4], 1);
    // The record on the switched-off layer gets its byte set too, although nothing of it is drawn.
    EXPECT_EQ(s->sxdarr[at[1] + 4], 1);
    const auto drawn = Lines();
    engine.surface.calls.clear();
    // The expected calls come from the store's own line drawing with the same world coordinates,
    // so the test needs no pixel conversion of its own.
    s->SxdLineEx(1, 1, 20, 10, 1, 1, 0);
    const auto expected = Lines();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, expected); // the off layer's line draws nothing

    // Selected: the selection colour; a matrix moves x and y.
    s->sxdarr[at[0] + 5] = 1;
    LibMath::Matrix m = Identity();
    // Indices start at 1 and row 3 holds the shift, x in column 1 and y in column 2. The line (1,
    // 1)-(20, 10) moved by (4, 2) becomes (5, 3)-(24, 12).
    m(3, 1) = 4;
    m(3, 2) = 2;
    engine.surface.calls.clear();
    Walk(2, m);
    const auto moved = Lines();
    engine.surface.calls.clear();
    // Colour 32001 replaces the stored 1 because the record is marked as selected.
    s->SxdLineEx(5, 3, 24, 12, 32001, 1, 0);
    const auto expectedMoved = Lines();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved, expectedMoved);
}

TEST_F(AnalyzeRedraw, TheShapeRecorderRunsAroundTheWalkOnlyWithShapesInZOrder)
{
    for (bool zOrder : {false, true}) {
        in->Prop().ShapeZorderOn(zOrder);
        auto w = Walker(2);
        // Walk is not used here, as the recorder's state has to be looked at between begin and
        // end.
        ASSERT_TRUE(w->BeginAnalyze());
        EXPECT_EQ(in->Dim().ShapeRecorderOn, zOrder);
        LibMath::Matrix m = Identity();
        EXPECT_TRUE(w->AnalyzeMemory(s->sxdarr, m));
        EXPECT_TRUE(w->EndAnalyze());
        EXPECT_FALSE(in->Dim().ShapeRecorderOn);
    }
}

TEST_F(AnalyzeExtents, ATextWidensByItsWidthByteAndHeight)
{
    LibMath::Matrix m = Identity();
    ASSERT_GT(s->Direct_SxdText("ab", 4, 5, 0, 2, 3, 0, m, 1, 1, 2, 0, 0, noProps), 0);
    auto w = Walk(5);
    EXPECT_EQ(w->x_Min, 4.0f);
    EXPECT_EQ(w->y_Min, 5.0f);
    // The text stands at x 4, and 4 + 2 = 6.
    EXPECT_EQ(w->x_Max, 6.0f); // the width byte 2
    EXPECT_GT(w->y_Max, 5.0f);
    const auto items = ItemsOf(*this);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text.Text_t, "ab");
    // The height comes from a separate action 1 walk, so the extents and the item handed over have
    // to agree on it.
    EXPECT_EQ(w->y_Max, 5.0f + items[0].textHeight);
}

using AnalyzeBlocks = AnalyzeWalkerFixture;

// A block file: its header item, then each record after a two-character
// item holding its size.
std::string AnalyzeBlockFile(const std::vector<std::string>& records, const std::string& version = "2.00")
{
    // The leading length counts its own two bytes, hence size + 2. The same holds for the 4 before
    // each record: two bytes of length and two of record size. A 51-byte record thus adds 55 bytes
    // to the file.
    const std::string header = "KLO v." + version + " " + std::string(prgSxd4::MakerSignature);
    std::string b = LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;
    for (const std::string& r : records)
        b += LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(r.size())) + r;
    return b;
}

void AnalyzeWriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps a byte of value 10 inside a record from being expanded on Windows. The
    // temporary stream closes at the end of the statement, so the file is complete before the next
    // walk reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Prepares a block file that holds one real line record, (1, 2)-(3, 4), and leaves the page empty,
// so the inserts of a test are the first records on it.
struct BlockSetUp {
    AnalyzeWalkerFixture& f;
    std::string path, line;
    explicit BlockSetUp(AnalyzeWalkerFixture& fixture, const std::string& name = "DOOR") : f(fixture)
    {
        f.Line(1, 2, 3, 4);
        const size_t L = f.s->sxdarr[0] | (f.s->sxdarr[1] << 8);
        // The length is passed explicitly because a record contains zero bytes, which would end a
        // plain C string.
        line.assign(reinterpret_cast<const char*>(f.s->sxdarr.data()), L);
        f.s->ResetSxdData();
        f.in->Store1().GiveMeBlock(name, path);
        f.in->Store1().MakeBlockDirectory();
        AnalyzeWriteFile(path, AnalyzeBlockFile({line}));
    }
    void Insert(const std::string& name, float x, float y)
    {
        LibMath::Matrix m = AnalyzeWalkerFixture::Identity();
        ASSERT_GT(f.s->InsertBlock(0, name, x, y, 0, 0, m, {""}), 0);
    }
};

TEST_F(AnalyzeBlocks, ABlockInsertedTwiceIsWalkedAtBothInsertsAndWrittenOnce)
{
    BlockSetUp b(*this);
    b.Insert("DOOR", 10, 20);
    b.Insert("DOOR", 30, 40);
    auto e = Walk(5);
    EXPECT_EQ(e->m_MaxItem, 4); // two inserts, the block's line at each
    // The minimum is the line's first point as stored, the maximum the second insert point. Insert
    // points therefore widen the box, and the line is not shifted by them.
    EXPECT_EQ((std::array<float, 4>{e->x_Min, e->y_Min, e->x_Max, e->y_Max}), (std::array<float, 4>{1, 2, 30, 40}));
    EXPECT_EQ(e->m_Depth, 0);

    std::vector<std::string> log;
    const auto items = ItemsOf(*this, &log);
    // The second insert is handed over, but its BeginBlock is refused, so the line and the "end"
    // do not come again.
    EXPECT_EQ(log, (std::vector<std::string>{"item 4", "begin DOOR", "item 2", "end", "item 4"}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].blockName, "DOOR");
    EXPECT_EQ(items[0].x, 10.0f);
    EXPECT_EQ(items[2].y, 40.0f);

    engine.surface.calls.clear();
    Walk(2);
    const auto twice = Lines();
    EXPECT_EQ(twice.size(), 2u); // the block's line at each insert
    int32_t size = 0;
    // After a walk the block's bytes are kept in the block store under a key made from the file
    // path.
    EXPECT_TRUE(in->BlocksMem().ExistData(prgSxd4::BlockStreamKey(b.path), size));
}

TEST_F(AnalyzeBlocks, ANestedBlockIsDrawnWithTheComposedMatrix)
{
    BlockSetUp inner(*this, "INNER");
    LibMath::Matrix right = Identity(), up = Identity();
    right(3, 1) = 10;
    up(3, 2) = 5;
    ASSERT_GT(s->InsertBlock(0, "INNER", 0, 0, 0, 1, right, {""}), 0);
    // The insert record itself is copied out before the page is cleared; it becomes the only
    // content of OUTER, which makes INNER nested.
    const size_t L = s->sxdarr[0] | (s->sxdarr[1] << 8);
    const std::string insert(reinterpret_cast<const char*>(s->sxdarr.data()), L);
    s->ResetSxdData();
    std::string outer;
    in->Store1().GiveMeBlock("OUTER", outer);
    AnalyzeWriteFile(outer, AnalyzeBlockFile({insert}));
    ASSERT_GT(s->InsertBlock(0, "OUTER", 0, 0, 0, 1, up, {""}), 0);
    engine.surface.calls.clear();
    Walk(2);
    const auto drawn = Lines();
    engine.surface.calls.clear();
    // x is shifted by the inner matrix and y by the outer one: 1 + 10 = 11 and 2 + 5 = 7, then 3 +
    // 10 = 13 and 4 + 5 = 9.
    s->SxdLineEx(11, 7, 13, 9, 1, 1, 0); // (1, 2)-(3, 4) moved right, then up
    EXPECT_EQ(drawn, Lines());
    // No matrix for the extents: the block's line as stored (1, 2)-(3, 4),
    // never the drawn (11, 7)-(13, 9).
    auto e = Walk(5);
    // The outer insert, the inner insert and the line. Both inserts stand at (0, 0) and may pull
    // the minimum below the line's, so the box is only bounded here.
    EXPECT_EQ(e->m_MaxItem, 3);
    EXPECT_LE(e->x_Min, 1.0f);
    EXPECT_LE(e->y_Min, 2.0f);
    EXPECT_LT(e->x_Max, 11.0f);
    EXPECT_LT(e->y_Max, 7.0f);
}

TEST_F(AnalyzeBlocks, FromTheStoreWhenTheFileIsGoneAndWrittenBack)
{
    BlockSetUp b(*this);
    b.Insert("DOOR", 10, 20);
    Walk(5); // loads the bytes into the store
    std::filesystem::remove(b.path);
    auto e = Walk(5);
    EXPECT_EQ(e->m_MaxItem, 2);
    // The walk was served from the stored bytes and put the file back on disk in passing.
    EXPECT_TRUE(std::filesystem::exists(b.path));
}

TEST_F(AnalyzeBlocks, BlockFilesThatYieldNothingOrStopEarly)
{
    BlockSetUp b(*this);
    b.Insert("DOOR", 10, 20);
    struct Row {
        const char* what;
        std::string bytes; // empty: no file
        int32_t items;     // action 5's count
    };
    // Two records, of which the shortened copy below loses the last 10 bytes. The first line is
    // still complete, so the insert and one line make 2.
    const std::string twoLines = AnalyzeBlockFile({b.line, b.line});
    const std::vector<Row> rows = {
        {"version 1.0: handed over, not walked", AnalyzeBlockFile({b.line}, "1.00"), 1},
        {"a cut record stops the block", twoLines.substr(0, twoLines.size() - 10), 2},
        {"a missing file yields nothing", "", 1},
    };
    for (const Row& row : rows) {
        // Store and file are both cleared for each row. Bytes left in the store by the row before
        // would be used instead of the new file.
        in->BlocksMem().DeleteAllData();
        std::filesystem::remove(b.path);
        if (!row.bytes.empty())
            AnalyzeWriteFile(b.path, row.bytes);
        auto e = Walk(5);
        EXPECT_EQ(e->m_MaxItem, row.items) << row.what;
        // The depth must return to 0 on the early exits as well.
        EXPECT_EQ(e->m_Depth, 0);
    }
    // The missing file: not even the insert is handed over.
    std::vector<std::string> log;
    // The last row has left neither file nor stored bytes. Action 5 still counted that insert,
    // while action 1 hands nothing over.
    ItemsOf(*this, &log);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnalyzeBlocks, ABlockThatInsertsItselfIsExpandedOnce)
{
    BlockSetUp b(*this, "LOOP");
    b.Insert("LOOP", 10, 20);
    const size_t L = s->sxdarr[0] | (s->sxdarr[1] << 8);
    const std::string insert(reinterpret_cast<const char*>(s->sxdarr.data()), L);
    // Dropping stored bytes makes the walk read the file rewritten on the next line, which holds
    // the block's line and an insert of the block itself.
    in->BlocksMem().DeleteAllData();
    AnalyzeWriteFile(b.path, AnalyzeBlockFile({b.line, insert}));
    auto e = Walk(5);
    // These walks have no receiver whose BeginBlock could refuse the name, so it is the walker
    // itself that does not enter a block it is already inside.
    EXPECT_EQ(e->m_MaxItem, 3); // the insert, the block's line, the inner insert
    engine.surface.calls.clear();
    Walk(2);
    EXPECT_EQ(Lines().size(), 1u);
    std::vector<std::string> log;
    ItemsOf(*this, &log);
    // The inner insert is handed over as an item before the "end", but no second "begin" follows
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"item 4", "begin LOOP", "item 2", "item 4", "end"}));
}

} // namespace

TEST_F(AnalyzeSwap, HandlesOnTwoPagesAreBothWrittenBack)
{
    // Lines until a second page is begun: the first line's handle is on the
    // parked first page, the last one's on the page in the buffer.
    int32_t first = 0, last = 0;
    // The loop stops at the line that opens page 2; the limit of 5000 only keeps it from running
    // on if no page is ever begun. Each line stands at x = i, so its position later tells which
    // line it was.
    for (int i = 0; i < 5000 && s->aasxdar < 2; ++i) {
        last = s->Direct_SxdLine(static_cast<float>(i), 0, 0, static_cast<float>(i), 1, 0, 1, 1, 0, 0, noProps, false);
        ASSERT_GT(last, 0);
        if (first == 0)
            first = last;
    }
    ASSERT_GE(s->aasxdar, 2);
    cDirect& d = in->Direct();
    d.SwapHandle1 = first, d.SwapHandle2 = last, d.SwapHandleCnt = 0;
    EXPECT_TRUE(s->Analyze(4).value.toBool());
    EXPECT_EQ(d.SwapHandleCnt, 2);

    // Every page read back from where it is kept shows the exchange: the
    // first line, now under the last handle, is erased; the last line,
    // under the first handle, is live.
    std::vector<AnalyzeItem> items;
    std::vector<std::string> log;
    // Analyze makes its walker through this factory, so the recording receiver has to be put in
    // here. The lambda refers to the two local vectors.
    AnalyzeWalker::Make() = [&items, &log] {
        auto w = std::make_unique<cAnalyze>();
        w->ItemReceiver(std::make_unique<RecordingItems>(items, log));
        return w;
    };
    s->Analyze(1);
    ASSERT_EQ(items.size(), static_cast<size_t>(last - first));
    ASSERT_GE(items.front().x1.size(), 2u);
    EXPECT_EQ(items.front().x1[1], 1.0f);
    EXPECT_EQ(items.back().handle, first);
    ASSERT_GE(items.back().x1.size(), 2u);
    EXPECT_EQ(items.back().x1[1], static_cast<float>(last - first));
    // Handle first must appear once and handle last not at all, which would fail if only one of
    // the two pages had been saved.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const AnalyzeItem& i) { return i.handle == first; }), 1);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const AnalyzeItem& i) { return i.handle == last; }), 0);
}

// The outline painter's segments and circles, in world units.
struct EllipseOutline : NullPainterCalls {
    std::vector<std::array<float, 4>> lines;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t) override { lines.push_back({x1, y1, x2, y2}); }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t, int16_t, int16_t) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
    // Kept as a segment of no length at the centre, so the extent loop can treat it like the
    // others; the radius is dropped.
    void SxdCircle(float x, float y, float, int16_t) override { lines.push_back({x, y, x, y}); }
};

TEST_F(AnalyzeRedraw, AnEllipseTakesItsMatrixTimesTheWalksAndFlagOneUnlessIdentity)
{
    EllipseOutline painted;
    cModSxd2& s2 = in->Store2();
    s2.Painter(&painted);
    // The writer draws the new ellipse untransformed.
    ASSERT_GT(s->Direct_SxdEllipse(12, 26, 0, 28, 34, 0, 20, 30, 0, 8, 4, 0, 1, 1, 0, 0, noProps), 0);
    const auto written = painted.lines;
    painted.lines.clear();
    Walk(2);
    const auto identity = painted.lines;
    painted.lines.clear();
    LibMath::Matrix m = Identity();
    m(3, 1) = 40;
    m(3, 2) = -5;
    Walk(2, m);
    const auto moved = painted.lines;
    // The painter is a local of this test and is taken off before the assertions below can leave
    // it.
    s2.Painter(nullptr);

    ASSERT_FALSE(written.empty());
    EXPECT_EQ(identity, written); // identity: flag 0, the untransformed drawing
    ASSERT_FALSE(moved.empty());
    // Only the outline's extent is compared, as the number of segments does not matter: 20 + 40 =
    // 60 with radius 8 gives 52 to 68, and 30 - 5 = 25 with radius 4 gives 21 to 29.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& l : moved) {
        minX = std::min({minX, l[0], l[2]}), maxX = std::max({maxX, l[0], l[2]});
        minY = std::min({minY, l[1], l[3]}), maxY = std::max({maxY, l[1], l[3]});
    }
    // Centre (20, 30), radii 8 and 4, moved by (40, -5).
    EXPECT_NEAR(minX, 52, 0.01);
    EXPECT_NEAR(maxX, 68, 0.01);
    EXPECT_NEAR(minY, 21, 0.01);
    EXPECT_NEAR(maxY, 29, 0.01);
}

TEST_F(AnalyzeBlocks, OnceLoadedTheBlockComesFromTheStoreNotTheFile)
{
    BlockSetUp b(*this);
    // A second line far from the block's own, so that the extents reveal which of the two was
    // walked.
    Line(100, 200, 300, 400);
    const size_t L = s->sxdarr[0] | (s->sxdarr[1] << 8);
    const std::string far(reinterpret_cast<const char*>(s->sxdarr.data()), L);
    s->ResetSxdData();
    b.Insert("DOOR", 10, 20);
    Walk(5); // loads the bytes into the store
    // The file changes on disk; the walk keeps to the loaded block.
    AnalyzeWriteFile(b.path, AnalyzeBlockFile({far}));
    auto e = Walk(5);
    // The count would be 2 with either file. The maximum decides: it is the insert point (10, 20),
    // where the changed file would give (300, 400).
    EXPECT_EQ(e->m_MaxItem, 2);
    EXPECT_EQ(e->x_Max, 10.0f);
    EXPECT_EQ(e->y_Max, 20.0f);
}
