// The walk's save and copy modes and its handle, attribute and property
// jobs, run through the real walk of a control instance: the drawing file
// comes out byte for byte, a block file with its own header, a failed save
// keeps the old file; copies go to the store or the control's clipboard in
// items of whole records; handles are given, renumbered, selected and read.
#include "DrawingInstance.h"
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestUtil.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/qnLib32.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"
#include "platform/win32/Cursor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Links : ViewLinks {
    using ViewLinks::ViewLinks;
    std::vector<std::pair<float, int16_t>> lines; // first x and colour of each line drawn
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lines.emplace_back(x1, colour);
        ViewLinks::SxdLine(x1, y1, x2, y2, colour);
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};

// Counts the records the copy walk reaches; take may replace the copy the
// record copy step built, at the record's end before its commit.
struct CopyEachRecord : WalkReceiver {
    std::function<bool(SxdWalk&)> take = [](SxdWalk&) { return true; };
    int seen = 0;
    WalkExit Segment(SxdWalk&) override
    {
        ++seen;
        return WalkExit::GoOn;
    }
    void RecordEnd(SxdWalk& w) override { take(w); }
};

struct WalkJobs : ::testing::Test {
    QTemporaryDir program, work, data;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Links> links;
    cModSxd* s = nullptr;
    cKeloDim* dim = nullptr;

    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Engine(&engine);
        dim = &in->Dim();
        dim->sWorkDir(work.path().toStdString());
        dim->sDataDir(data.path().toStdString());
        links = std::make_unique<Links>(*in);
        s = &in->Store();
        s->horind = 1;
        s->ResetScreen();
        s->OpenSxdFiles();
        s->LOADsxdFile("plan");
        s->nonew = 0;
        dim->sKeloFile = "plan";
    }
    void TearDown() override
    {
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    std::string Data(const std::string& name) const { return dim->sDataDir() + name; }
    // A line record of 51 bytes (the store's writer frames it).
    bool Line(int32_t handle, uint8_t layer = 0, uint8_t width = 1, uint8_t kind = 2)
    {
        const LibMath::Settings ieee{};
        std::string body = std::string("\x01\x01\x00\x01", 4) + static_cast<char>(kind) + static_cast<char>(layer) +
                           std::string("\x01", 1) + static_cast<char>(width) + std::string(1, '\0') +
                           std::string(8, '\0') + std::string(1, '\0') + cHandle::sHandle(handle) +
                           LibMath::PackSingles6(ieee, 1, 2, 0, 3, 4, 0) + std::string(2, '\0');
        s->Builder.BeginAdd();
        s->Builder.AddString(body);
        return s->WriteSxdObject();
    }
    // A damaged drawing of two lines (1, 2)–(3, 4): the first point of the
    // first and the second point of the second are `bad`.
    bool TwoLinesWithABadPoint(float bad)
    {
        s->ResetSxdData();
        if (!Line(1) || !Line(2))
            return false;
        const std::string b = LibMath::PackSingles4(LibMath::Settings{}, bad, 0, 0, 0).substr(0, 4);
        std::copy(b.begin(), b.end(), s->sxdarr.begin() + 1 + 24 - 1);  // x1 of the first line
        std::copy(b.begin(), b.end(), s->sxdarr.begin() + 51 + 24 + 16); // y2 of the second
        return true;
    }
    std::string Saved(const std::string& name = "plan")
    {
        int16_t ok = 0;
        EXPECT_TRUE(s->SAVEsxdFile(name, ok));
        EXPECT_EQ(ok, 1);
        return ReadFile(Data(name + ".KLO"));
    }
    uint8_t& At(size_t pos) { return s->sxdarr[pos - 1]; }
    // A plain drawing walk: it takes the records' new marks back.
    std::string PageAfterAWalk(size_t bytes)
    {
        s->ShowObjects(0);
        return std::string(reinterpret_cast<char*>(s->sxdarr.data()), bytes);
    }
    // Fifty lines, each with its selection byte set and its address in the selection.
    void FiftySelected()
    {
        s->SelectStr.clear();
        for (int32_t h = 1; h <= 50; ++h)
            ASSERT_TRUE(Line(h));
        s->ShowObjects(0); // the first walk after the load resets the marks
        for (size_t r = 0; r < 50; ++r) {
            At(1 + 51 * r + 5) = 1;
            s->SelectStr += Address(static_cast<uint16_t>(1 + 51 * r));
        }
    }
    std::string Address(uint16_t pos) const
    {
        return std::string{'\x01', static_cast<char>(pos & 0xFF), static_cast<char>(pos >> 8)};
    }
};

// ---- Save -----------------------------------------------------------------------------------

TEST_F(WalkJobs, TheSaveWritesTheDrawingFileByteForByteThroughTheWalk)
{
    const std::string empty = Saved();
    ASSERT_EQ(empty.size(), 1509u);
    ASSERT_TRUE(Line(1));
    std::string file = Saved();
    ASSERT_EQ(file.size(), empty.size() + 55);
    EXPECT_EQ(HexOf(file.substr(empty.size(), 4)), "04 00 33 00");
    EXPECT_EQ(file.substr(empty.size() + 4), std::string(reinterpret_cast<char*>(s->sxdarr.data()), 51));
    EXPECT_FALSE(dim->IsChanged);

    ASSERT_TRUE(Line(2));
    ASSERT_TRUE(Line(3));
    At(51 + 4) = 0; // the middle line is erased
    const FileWalk walk(Saved());
    ASSERT_TRUE(walk.ok);
    ASSERT_EQ(walk.runs.size(), 2u);
    EXPECT_EQ(walk.runs[0], std::string(reinterpret_cast<char*>(s->sxdarr.data()), 51));
    EXPECT_EQ(HexOf(walk.runs[1].substr(21, 3)), "00 00 03");

    // A page that opens with an erased record starts its run after it.
    At(4) = 0;
    const FileWalk first(Saved());
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_EQ(HexOf(first.runs[0].substr(21, 3)), "00 00 03");
}

TEST_F(WalkJobs, AFailedSaveGivesOkZeroAndKeepsTheOldFileAndTheChange)
{
    const std::string old = Saved();
    ASSERT_TRUE(Line(in->Handles().NewHandle()));
    dim->IsChanged = true;
    in->Handles().oKeys.PushData(1, std::string(40000, 'k')); // more than a key payload takes
    int16_t ok = 1;
    EXPECT_FALSE(s->SAVEsxdFile("plan", ok));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(ReadFile(Data("plan.KLO")), old);
    EXPECT_TRUE(dim->IsChanged);
    EXPECT_EQ(s->onlyselect, 0);
    EXPECT_TRUE(s->savefile.empty());
}

TEST_F(WalkJobs, ABlockSaveWritesItsOwnHeaderAndOnlyTheSelectedRecords)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    ASSERT_TRUE(Line(3));
    const std::string before = PageAfterAWalk(153);
    s->BlockOn = 1;
    s->dmaxx1 = 9, s->dminx1 = 1, s->dmaxy1 = 8, s->dminy1 = 2, s->dmaxz1 = 0, s->dminz1 = 0;
    s->RotX = 5, s->RotY = 6;
    auto save = [&](const std::string& name) {
        s->savefile = Data(name);
        s->onlyselect = 3;
        s->ShowObjects(0);
        s->savefile.clear();
        EXPECT_EQ(s->SaveOk, 1);
        return FileWalk(ReadFile(Data(name)));
    };
    const FileWalk none = save("none.blk");
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.runs.empty());
    EXPECT_EQ(none.markers.size(), 12u);
    const std::string& h = none.header;
    const LibMath::Settings ieee{};
    EXPECT_EQ(h.substr(h.size() - 48),
              LibMath::PackSingles6(ieee, 9, 1, 8, 2, 0, 0) + LibMath::PackSingles6(ieee, 0, 5, 0, 6, 0, 0));
    EXPECT_NE(h.find("\\TITLE " + std::string("\x2A\x00", 2) + "[" + std::string(40, ' ') + "]"), std::string::npos);

    s->SelectStr = Address(52);
    const FileWalk one = save("one.blk");
    ASSERT_EQ(one.runs.size(), 1u);
    EXPECT_EQ(one.runs[0], before.substr(51, 51));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s->sxdarr.data()), 153), before); // start markers back
    s->BlockOn = 0;
}

// ---- Copy -----------------------------------------------------------------------------------

TEST_F(WalkJobs, CopiesBecomeNewSelectedRecordsAndALongRecordIsLeftOut)
{
    FiftySelected();
    const float before = s->objpoi;
    CopyEachRecord copy;
    // The first record's copy reaches the record limit (9,627 bytes).
    copy.take = [](SxdWalk& w) {
        if (w.RecPos != 1)
            return true;
        w.sObjStr.BeginAdd();
        w.sObjStr.AddString(std::string(9627, 'x'));
        return false;
    };
    s->savefile = dim->sWorkDir() + "gtemp.tmp";
    s->onlyselect = 2;
    SxdWalk w(*in);
    w.AddReceiver(&copy);
    w.Run(0);
    s->savefile.clear();
    EXPECT_EQ(copy.seen, 50);
    EXPECT_EQ(s->objpoi, before + 49 * 51);
    ASSERT_EQ(s->SelectStr.size(), prgSxd4::AllSelectMarker().size() + 6);
    EXPECT_EQ(s->SelectStr.substr(s->SelectStr.size() - 6), Address(static_cast<uint16_t>(1 + 50 * 51)) +
                                                                 Address(static_cast<uint16_t>(1 + 98 * 51)));
    EXPECT_FALSE(LibFileIO::FileExists(dim->sWorkDir() + "gtemp.tmp"));
}

TEST_F(WalkJobs, ACopyToTheControlsClipboardLeavesTheDrawingAndEmptiesTheSelection)
{
    FiftySelected();
    // The copies are selected, their sources no longer are: only the
    // selection marks of the page change.
    std::string page(reinterpret_cast<char*>(s->sxdarr.data()), 50 * 51);
    for (size_t r = 0; r < 50; ++r)
        page[51 * r + 5] = 0;
    const float before = s->objpoi;
    dim->CopyKELO = 1;
    CopyEachRecord copy;
    s->savefile = dim->sWorkDir() + "gtemp.tmp";
    s->onlyselect = 2;
    SxdWalk w(*in);
    w.AddReceiver(&copy);
    w.Run(0);
    dim->CopyKELO = 0;
    EXPECT_EQ(s->objpoi, before);
    EXPECT_TRUE(s->SelectStr.empty());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s->sxdarr.data()), 50 * 51), page);
    // Items of whole record items: 50 records of 47 bytes (+2) in items of
    // at most about 2,000 characters.
    const QByteArray clip = dim->CopyKELOClipboard.toBytes();
    const std::string bytes(clip.constData(), static_cast<size_t>(clip.size()));
    size_t at = 0, items = 0, records = 0;
    while (at + 2 <= bytes.size()) {
        const size_t len = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        ASSERT_GE(len, 2u);
        const std::string item = bytes.substr(at + 2, len - 2);
        at += len;
        ++items;
        EXPECT_LE(item.size(), 2100u);
        for (size_t r = 0; r < item.size();) {
            const size_t rl = static_cast<uint8_t>(item[r]) | static_cast<uint8_t>(item[r + 1]) << 8;
            ASSERT_EQ(rl, 47u);
            r += 2 + rl;
            ++records;
        }
    }
    EXPECT_EQ(records, 50u);
    EXPECT_GT(items, 1u);
    EXPECT_FALSE(dim->CopyKELOClipboardExtra.toBytes().isEmpty());
}

// ---- Handles --------------------------------------------------------------------------------

TEST_F(WalkJobs, NewHandlesRenumbersTheSecondRecordOfAHandleAndReportsItAtItsRow)
{
    ASSERT_TRUE(Line(7));
    ASSERT_TRUE(Line(7));
    in->Handles().Handle(99);
    s->InHandles = {0, 7};
    s->Handles.clear();
    dim->NewHandles = true;
    s->ShowObjects(0);
    dim->NewHandles = false;
    ASSERT_GE(s->Handles.size(), 2u);
    EXPECT_EQ(s->Handles[1], 100);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 21, 3)), "00 00 07");
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 51 + 21, 3)), "00 00 64");
}

TEST_F(WalkJobs, CntHandlesNamingNothingLeavesNoSelectionAndClearsEverySelectionByte)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    At(6) = 1;
    At(51 + 6) = 1;
    s->InHandles = {0, 9};
    dim->CntHandles = true;
    s->ShowObjects(0);
    dim->CntHandles = false;
    EXPECT_TRUE(s->SelectStr.empty());
    EXPECT_EQ(At(6), 0);
    EXPECT_EQ(At(51 + 6), 0);

    s->InHandles = {0, 2};
    dim->CntHandles = true;
    s->ShowObjects(0);
    dim->CntHandles = false;
    EXPECT_EQ(s->SelectStr, Address(52));
    EXPECT_EQ(At(51 + 6), 1);
}

TEST_F(WalkJobs, TheHandleQueriesCountTheRecordsAndNoneWithoutADrawing)
{
    ASSERT_TRUE(Line(4));
    ASSERT_TRUE(Line(9));
    std::vector<int32_t> handles;
    EXPECT_EQ(s->GetMaxHandles(), 2);
    EXPECT_EQ(s->GetAllHandles(handles, 0, false), 2);
    EXPECT_EQ(handles, (std::vector<int32_t>{0, 4, 9}));
    EXPECT_TRUE(s->MakeHandleSelectStr({0, 9}));
    EXPECT_EQ(s->SelectStr, Address(52));
    EXPECT_EQ(dim->LastSelectHandle, 9);

    dim->sKeloFile.clear();
    EXPECT_EQ(s->GetMaxHandles(), 0);
    EXPECT_EQ(s->GetAllHandles(handles, 0, false), 0);
    EXPECT_EQ(handles, (std::vector<int32_t>{0}));
    EXPECT_EQ(dim->GetKloHandles, 0);
}

TEST_F(WalkJobs, PutHandlesGivesHandle65536AsThreeBytesMostSignificantFirst)
{
    ASSERT_TRUE(Line(0));
    ASSERT_TRUE(Line(5));
    in->Handles().Handle(65535);
    dim->PutHandles = true;
    s->ShowObjects(0);
    dim->PutHandles = false;
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 21, 3)), "01 00 00");
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 51 + 21, 3)), "00 00 05");
}

TEST_F(WalkJobs, GetAttrReportsOffLayersAndDataRecordsWithWidthOneForZero)
{
    dim->Properties_On = true;
    ASSERT_TRUE(Line(1, 3, 0));
    ASSERT_TRUE(Line(2, 0, 4, 9));
    std::vector<int16_t> off(256, 0);
    off[3] = 1;
    s->SetLayerOff(off);
    std::vector<KeloAttributes_t> a;
    ASSERT_TRUE(s->GetSxdAttributes({0, 1, 2, 8}, a));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[1].Type_a, 2);
    EXPECT_EQ(a[1].Layer_a, 3);
    EXPECT_EQ(a[1].Width_a, 1);
    EXPECT_EQ(a[2].Type_a, 9);
    EXPECT_EQ(a[2].Width_a, 4);
    EXPECT_EQ(a[3].Type_a, 0); // a handle that names no item
}

TEST_F(WalkJobs, PropertiesOfAnExtendedPolylineComeAsKindThreeAndGoBack)
{
    dim->Properties_On = true;
    const std::vector<float> x{0, 1, 2, 3}, y{0, 5, 6, 7}, z{0, 0, 0, 0};
    const int32_t h = s->Direct_SxdXPolyLine(x, y, z, 1, 1, 0, 0, {""});
    ASSERT_GT(h, 0);
    const int32_t e = s->Direct_SxdEllipse(1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, {""});
    ASSERT_GT(e, 0);
    std::vector<int32_t> types;
    std::vector<std::vector<std::string>> props;
    std::vector<std::vector<float>> geom;
    ASSERT_TRUE(s->GetSxdProperties({0, h, e}, types, props, geom));
    EXPECT_EQ(types[1], 3);
    EXPECT_EQ(geom[1], (std::vector<float>{0, 1, 5, 0, 2, 6, 0, 2, 6, 0, 3, 7, 0}));
    EXPECT_EQ(types[2], 5);
    EXPECT_EQ(geom[2].size(), 28u);

    std::vector<float> moved = geom[1];
    for (size_t i = 1; i < moved.size(); i += 3)
        moved[i] += 10;
    s->InHandles = {0, h};
    s->iType = {0, 3};
    s->vProperies = {{}, {}};
    s->vData = {{}, moved};
    dim->SetProperty = true;
    s->ShowObjects(0);
    dim->SetProperty = false;
    ASSERT_TRUE(s->GetSxdProperties({0, h}, types, props, geom));
    EXPECT_EQ(geom[1], moved);
}

TEST_F(WalkJobs, GetSelectBorderIgnoresSegmentsWithoutCoordinates)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    // The second line's first x is the marker of a segment without coordinates.
    const LibMath::Settings ieee{};
    const std::string marker = LibMath::PackSingles4(ieee, -10000000.0f, 0, 0, 0).substr(0, 4);
    std::copy(marker.begin(), marker.end(), s->sxdarr.begin() + 51 + 24);
    s->ShowObjects(0); // the first walk after the load resets the marks
    At(6) = 1;
    At(51 + 6) = 1;
    s->SelectStr = Address(1) + Address(52);
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ASSERT_TRUE(s->GetSelectBounds(x0, y0, z0, x1, y1, z1));
    EXPECT_EQ(std::vector<float>({x0, y0, x1, y1}), std::vector<float>({1, 2, 3, 4}));
}

// ---- Extents and repaint --------------------------------------------------------------------

TEST_F(WalkJobs, TheExtentsWalkIgnoresSegmentsWithoutCoordinatesAndDrawsNothing)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    const LibMath::Settings ieee{};
    const std::string marker = LibMath::PackSingles4(ieee, -10000000.0f, 0, 0, 0).substr(0, 4);
    std::copy(marker.begin(), marker.end(), s->sxdarr.begin() + 51 + 24);
    s->dminx = s->dmaxx = 55;
    s->ExtentsOn = 1;
    s->ShowObjects(0);
    s->ExtentsOn = 0;
    EXPECT_EQ(std::vector<float>({s->dminx, s->dminy, s->dmaxx, s->dmaxy}), std::vector<float>({1, 2, 3, 4}));
    EXPECT_TRUE(links->lines.empty());

    // Without a segment the extents are 0.
    s->ResetSxdData();
    s->ExtentsOn = 1;
    s->ShowObjects(0);
    s->ExtentsOn = 0;
    EXPECT_EQ(std::vector<float>({s->dminx, s->dminy, s->dmaxx, s->dmaxy}), std::vector<float>({0, 0, 0, 0}));
}

TEST_F(WalkJobs, TheExtentsWalkLeavesOutPointsThatAreNoNumber)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(TwoLinesWithABadPoint(bad));
        s->ExtentsOn = 1;
        s->ShowObjects(0);
        s->ExtentsOn = 0;
        EXPECT_EQ(std::vector<float>({s->dminx, s->dminy, s->dmaxx, s->dmaxy}), std::vector<float>({1, 2, 3, 4}));
    }
}

TEST_F(WalkJobs, TheSelectionsBoundsLeaveOutPointsThatAreNoNumber)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(TwoLinesWithABadPoint(bad));
        s->ShowObjects(0); // the first walk after the load resets the marks
        At(6) = 1;
        At(51 + 6) = 1;
        s->SelectStr = Address(1) + Address(52);
        float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ASSERT_TRUE(s->GetSelectBounds(x0, y0, z0, x1, y1, z1));
        EXPECT_EQ(std::vector<float>({x0, y0, x1, y1}), std::vector<float>({1, 2, 3, 4}));
        s->SelectStr.clear();
    }
}

TEST_F(WalkJobs, ARepaintWithSelectionDisabledErasesASelectedRecordThenDrawsItSelected)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    s->ShowObjects(0);
    s->BakRnd = 7;
    in->Prop().SelectEnabled(0);
    s->SelectStr = Address(1);
    links->lines.clear();
    dim->RePaintOn = true;
    s->ShowObjects(0);
    EXPECT_FALSE(dim->RePaintOn);
    EXPECT_EQ(links->lines, (std::vector<std::pair<float, int16_t>>{{1, 7}, {1, s->SelPoi}, {1, 1}}));

    in->Prop().SelectEnabled(-1);
    links->lines.clear();
    dim->RePaintOn = true;
    s->ShowObjects(0);
    EXPECT_EQ(links->lines, (std::vector<std::pair<float, int16_t>>{{1, s->SelPoi}, {1, 1}}));
}

// A dropped selection asks for the walk of the selected records: the
// records still marked are drawn back in their own colour, and only those.
TEST_F(WalkJobs, TheWalkAfterADroppedSelectionDrawsTheMarkedRecordsUnselected)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    s->ShowObjects(0);
    At(1 + 51 + 5) = 1; // the second line was picked
    s->SelectStr.clear();
    s->drawchange = 3;
    links->lines.clear();
    s->ShowObjects(0);
    EXPECT_EQ(links->lines, (std::vector<std::pair<float, int16_t>>{{1, 1}}));
    s->drawchange = 0;
}

TEST_F(WalkJobs, TheFastPathDrawsEachRecordInItsColourAndLeavesErasedOnes)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    s->ShowObjects(0);
    At(4) = 0; // the first line is erased
    links->lines.clear();
    s->ShowObjects(0);
    EXPECT_EQ(links->lines, (std::vector<std::pair<float, int16_t>>{{1, 1}}));
}

TEST_F(WalkJobs, RedrawingHandlesDrawsTheListedRecordsInTheHandleColour)
{
    ASSERT_TRUE(Line(1));
    ASSERT_TRUE(Line(2));
    s->ShowObjects(0);
    struct Case {
        bool all;
        int16_t colour;
        std::vector<std::pair<float, int16_t>> drawn;
    };
    for (const Case& c : {Case{false, 5, {{1, 5}}}, Case{false, -1, {{1, 1}}}, Case{true, 6, {{1, 6}, {1, 6}}}}) {
        SCOPED_TRACE(c.colour);
        s->SelectStr.clear();
        s->InHandles = {0, 2};
        dim->RedrawHandles = true;
        dim->RedrawAllItems = c.all;
        dim->ShowClr = c.colour;
        links->lines.clear();
        s->ShowObjects(0);
        dim->RedrawHandles = dim->RedrawAllItems = false;
        dim->ShowClr = -1;
        EXPECT_EQ(links->lines, c.drawn);
    }
}

// ---- Block-like records -------------------------------------------------------------------

TEST_F(WalkJobs, AnEllipseWithoutExtentsGetsThemOnItsFirstDrawingAndThePageIsSaved)
{
    ASSERT_GT(s->Direct_SxdEllipse(1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, {""}), 0);
    s->ShowObjects(0);
    const std::string stored(reinterpret_cast<char*>(s->sxdarr.data()) + 24, 24);
    const LibMath::Settings ieee{};
    const std::string marker = LibMath::PackSingles4(ieee, -10000000.0f, 0, 0, 0).substr(0, 4);
    std::copy(marker.begin(), marker.end(), s->sxdarr.begin() + 24);
    dim->IsChanged = false;
    s->ShowObjects(0);
    EXPECT_NE(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 24, 4), marker);
    EXPECT_TRUE(dim->IsChanged);
    std::vector<uint8_t> saved(cModSxd::BufferBytes, 0);
    ASSERT_TRUE(s->LoadSxddata(1, saved));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(saved.data()) + 24, 4),
              std::string(reinterpret_cast<char*>(s->sxdarr.data()) + 24, 4));
}

// A block file of one line (x from 1 to 3): its header item, an item of
// three characters that only looks like a run count, then the run.
std::string BlockFileOfALine(const std::string& record)
{
    const std::string header = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature);
    std::string b = LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;
    b += std::string("\x05\x00\x33\x00\x00", 5);
    b += LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(record.size())) + record;
    return b;
}

TEST_F(WalkJobs, AnInsertIsDrawnFromItsBlockFileWhereOnlyTwoCharacterItemsStartRuns)
{
    ASSERT_TRUE(Line(1));
    const std::string record(reinterpret_cast<char*>(s->sxdarr.data()), 51);
    s->ResetSxdData();
    const std::string path = links->GiveMeBlock("DOOR");
    ASSERT_FALSE(path.empty());
    in->Store1().MakeBlockDirectory();
    WriteFile(path, BlockFileOfALine(record));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    ASSERT_GT(s->InsertBlock(0, "DOOR", 10, 20, 0, 0, m, {""}), 0);
    dim->FastLinesOn = false;
    s->ShowObjects(0);
    links->lines.clear();
    s->ShowObjects(0);
    ASSERT_EQ(links->lines.size(), 1u);
    EXPECT_EQ(links->lines[0].first, 11.0f); // the line's start, moved by the insertion point
    int32_t size = 0;
    EXPECT_TRUE(in->BlocksMem().ExistData(prgSxd4::BlockStreamKey(path), size)); // kept for the next insert

    // Esc between chunks: nothing more of the block, and no queue file left.
    {
        win32::FakeCursor keys;
        keys.Press(27);
        links->lines.clear();
        s->ShowObjects(0);
        keys.Release(27);
    }
    EXPECT_TRUE(links->lines.empty());
    EXPECT_FALSE(LibFileIO::FileExists(dim->sWorkDir() + "~rest.tmp"));
}

// The list of the block files a walk met ("~block.tmp", written while the
// list is on after a drawing was opened) is closed when the walk ends: no
// file number stays taken by it, walk after walk.
TEST_F(WalkJobs, TheBlockListAWalkOpensIsClosedAtItsEnd)
{
    ASSERT_TRUE(Line(1));
    const std::string record(reinterpret_cast<char*>(s->sxdarr.data()), 51);
    s->ResetSxdData();
    const std::string path = links->GiveMeBlock("DOOR");
    ASSERT_FALSE(path.empty());
    in->Store1().MakeBlockDirectory();
    WriteFile(path, BlockFileOfALine(record));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    ASSERT_GT(s->InsertBlock(0, "DOOR", 10, 20, 0, 0, m, {""}), 0);
    dim->FastLinesOn = false;
    for (int walk = 0; walk < 2; ++walk) {
        int16_t before = 0, after = 0;
        LibFileIO::GetFreeFile(before);
        s->LShow = 1; // as a drawing just opened
        links->lines.clear();
        s->ShowObjects(0);
        ASSERT_EQ(links->lines.size(), 1u) << walk; // the block was met and listed
        EXPECT_TRUE(LibFileIO::FileExists(dim->sWorkDir() + "~block.tmp")) << walk;
        LibFileIO::GetFreeFile(after);
        EXPECT_EQ(after, before) << walk;
    }
}

// A block name counts letters, not bytes: the insert record's 8-byte name
// field holds it in the drawing's code page, as the record's other texts,
// and the walk finds the block's file under the name again, also after the
// drawing was saved and loaded. A Latin name is written byte for byte.
TEST_F(WalkJobs, ABlockNameOfEightGreekLettersFillsTheNameFieldAndFindsItsFile)
{
    in->Parts().Settings->currentLcid = 1032; // Greek: code page 1253
    ASSERT_TRUE(Line(1));
    const std::string line(reinterpret_cast<char*>(s->sxdarr.data()), 51);
    struct Case {
        const char* name;
        std::string field;
    };
    const Case cases[] = {
        {"DOOR", "DOOR    "},
        {"ΦΩΤΙΣΜΟΣ", "\xD6\xD9\xD4\xC9\xD3\xCC\xCF\xD3"},
        {"ΠΡΙΖΑ12", "\xD0\xD1\xC9\xC6\xC1" "12 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        s->ResetSxdData();
        const std::string path = links->GiveMeBlock(k.name);
        ASSERT_FALSE(path.empty());
        in->Store1().MakeBlockDirectory();
        WriteFile(path, BlockFileOfALine(line));
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        ASSERT_GT(s->InsertBlock(0, k.name, 10, 20, 0, 0, m, {""}), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + qnLib32::kInsertNameOffset, 8), k.field);
        dim->FastLinesOn = false;
        links->lines.clear();
        s->ShowObjects(0);
        ASSERT_EQ(links->lines.size(), 1u);
        EXPECT_EQ(links->lines[0].first, 11.0f);

        Saved();
        s->ResetSxdData();
        ASSERT_TRUE(s->LOADsxdFile("plan"));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(s->sxdarr.data()) + qnLib32::kInsertNameOffset, 8), k.field);
        links->lines.clear();
        s->ShowObjects(0);
        ASSERT_EQ(links->lines.size(), 1u);
        EXPECT_EQ(links->lines[0].first, 11.0f);
    }
    // Nine letters do not fit the field: no record.
    s->ResetSxdData();
    const std::string nine = links->GiveMeBlock("ΦΩΤΙΣΜΟΙΣ");
    ASSERT_FALSE(nine.empty());
    WriteFile(nine, BlockFileOfALine(line));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    const std::string before = s->LastRec;
    EXPECT_EQ(s->InsertBlock(0, "ΦΩΤΙΣΜΟΙΣ", 10, 20, 0, 0, m, {""}), 0);
    EXPECT_EQ(s->LastRec, before);
}

// Drawings saved before the name field was kept in the code page hold a
// short Greek name in UTF-8 there: their blocks are found as before.
TEST_F(WalkJobs, AnOlderDrawingsNameFieldInUtf8StillFindsItsBlock)
{
    in->Parts().Settings->currentLcid = 1032;
    ASSERT_TRUE(Line(1));
    const std::string line(reinterpret_cast<char*>(s->sxdarr.data()), 51);
    s->ResetSxdData();
    const std::string path = links->GiveMeBlock("ΠΡΙΖ");
    ASSERT_FALSE(path.empty());
    in->Store1().MakeBlockDirectory();
    WriteFile(path, BlockFileOfALine(line));
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    ASSERT_GT(s->InsertBlock(0, "ΠΡΙΖ", 10, 20, 0, 0, m, {""}), 0);
    const std::string utf8 = "ΠΡΙΖ";
    ASSERT_EQ(utf8.size(), 8u);
    std::copy(utf8.begin(), utf8.end(), s->sxdarr.begin() + qnLib32::kInsertNameOffset);
    dim->FastLinesOn = false;
    links->lines.clear();
    s->ShowObjects(0);
    ASSERT_EQ(links->lines.size(), 1u);
    EXPECT_EQ(links->lines[0].first, 11.0f);
}

} // namespace
