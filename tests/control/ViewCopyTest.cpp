// The walk's record copy step and the copy mode around it: copies moved by
// the drag displacement, offset copies of lines, copied block inserts,
// copies left in place under a transformation, the property rewrite, and
// records that stay when what was to replace them was not written.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "WalkFixture.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Lines : ViewLinks {
    using ViewLinks::ViewLinks;
    std::vector<std::array<float, 4>> drawn;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t) override { drawn.push_back({x1, y1, x2, y2}); }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};

struct Copy : ::testing::Test {
    QTemporaryDir program, work;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Lines> links;
    cModSxd* s = nullptr;
    cKeloDim* dim = nullptr;
    LibMath::Settings ieee;

    void SetUp() override
    {
        in = OpenWalkInstance(program, work, engine);
        links = std::make_unique<Lines>(*in);
        s = &in->Store();
        dim = &in->Dim();
        ReadyWalkStore(*s);
        s->nonew = 0;
        s->BakRnd = 0;
        dim->sKeloFile = "plan";
    }
    void TearDown() override
    {
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    static std::string Reals(std::initializer_list<float> v) { return IeeeReals(v); }
    // A framed record: status 1 1 0 1, kind, layer 0, colour 3, width 1,
    // style 0, elevation, height, plane, the handle, the geometry, the
    // property part's end mark while properties are kept, "]".
    std::string Record(uint8_t kind, const std::string& geometry, int32_t handle = 0) const
    {
        std::string body = std::string("[\x01\x01\x00\x01", 5) + static_cast<char>(kind) +
                           std::string("\x00\x03\x01\x00", 4) + std::string(9, '\0') + cHandle::sHandle(handle) +
                           geometry + (dim->Properties_On ? std::string(2, '\0') : std::string()) + "]";
        const auto len = static_cast<uint16_t>(body.size() + 2);
        return std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8)} + body;
    }
    std::string Line(float x1, float y1, float x2, float y2, int32_t handle = 0) const
    {
        return Record(2, Reals({x1, y1, 0, x2, y2, 0}), handle);
    }
    // Lays the records into the page from position 1; their positions.
    std::vector<uint16_t> Lay(const std::vector<std::string>& records)
    {
        s->sxdarr.assign(cModSxd::BufferBytes, 0);
        std::vector<uint16_t> at;
        size_t p = 1;
        for (const std::string& r : records) {
            at.push_back(static_cast<uint16_t>(p));
            std::copy(r.begin(), r.end(), s->sxdarr.begin() + static_cast<std::ptrdiff_t>(p - 1));
            p += r.size();
        }
        s->objpoi = static_cast<float>(p);
        return at;
    }
    static std::string Address(uint16_t pos)
    {
        return std::string{'\x01', static_cast<char>(pos & 0xFF), static_cast<char>(pos >> 8)};
    }
    void Select(const std::vector<uint16_t>& at)
    {
        s->SelectStr.clear();
        for (uint16_t p : at) {
            s->SelectStr += Address(p);
            s->sxdarr[p + 4] = 1;
        }
    }
    std::string Bytes(uint16_t pos, size_t n) const
    {
        return std::string(reinterpret_cast<const char*>(s->sxdarr.data()) + pos - 1, n);
    }
    uint16_t LengthAt(uint16_t pos) const { return static_cast<uint16_t>(s->sxdarr[pos - 1] | s->sxdarr[pos] << 8); }
    uint8_t VisibleAt(uint16_t pos) const { return s->sxdarr[pos + 2]; }
    float Real(uint16_t pos, size_t index) const // index 0: x1 of the geometry
    {
        return LibMath::Bin4ToSingle(ieee, Bytes(static_cast<uint16_t>(pos + 24 + 4 * index), 4));
    }
    // The records from position at up to the store's write position.
    std::vector<uint16_t> From(uint16_t at) const
    {
        std::vector<uint16_t> out;
        while (at < static_cast<uint16_t>(s->objpoi) && LengthAt(at) > 0) {
            out.push_back(at);
            at = static_cast<uint16_t>(at + LengthAt(at));
        }
        return out;
    }
    // The copy walk with the copy file of the work folder.
    void CopyWalk()
    {
        s->savefile = dim->sWorkDir() + "gtemp.tmp";
        s->onlyselect = 2;
        SxdWalk w(*in);
        w.Run(0);
        s->savefile.clear();
    }
    // A transform part at the identity (68 bytes, "]" last).
    std::string IdentityPart() const
    {
        return std::string(2, '\0') + Reals({1, 0, 0, 0, 1, 0, 0, 0, 1}) + std::string(29, '\0') + "]";
    }
    // Lays the record alone, selected, copies it moved by (10, 5) into the
    // store; the copy's position (0 when there is not exactly one).
    uint16_t CopyMoved(const std::string& record)
    {
        Select(Lay({record}));
        const auto end = static_cast<uint16_t>(s->objpoi);
        s->x1dist = 10, s->y1dist = 5;
        CopyWalk();
        const auto made = From(end);
        return made.size() == 1 ? made[0] : uint16_t(0);
    }
    std::string PopUndo()
    {
        std::string entry;
        int16_t op = 2;
        in->Store1().UndoBuffer(op, entry);
        return entry;
    }
};

// ---- Offsets ----------------------------------------------------------------------------------

TEST_F(Copy, AnOffsetVectorHasTheDistanceAndPointsToTheSideOfThePoint)
{
    struct Case {
        float x1, y1, x2, y2, px, py;
    };
    for (const Case& c : {Case{0, 0, 10, 0, 5, -3}, Case{0, 0, 10, 0, 5, 7}, Case{2, 0, 2, 9, -1, 4},
                          Case{0, 0, 4, 4, 0, 4}, Case{0, 0, 4, 4, 3, 0}, Case{1, 1, 2, 5, 9, 0}, Case{0, 0, -3, 2, 0, 5}}) {
        float dx = 0, dy = 0;
        cModSxd1::OffsetLinePoint(c.x1, c.y1, c.x2, c.y2, 2, c.px, c.py, dx, dy);
        EXPECT_NEAR(std::hypot(dx, dy), 2, 1e-4);
        // Perpendicular to the segment, towards the point.
        EXPECT_NEAR(dx * (c.x2 - c.x1) + dy * (c.y2 - c.y1), 0, 1e-4);
        EXPECT_GT(dx * (c.px - c.x1) + dy * (c.py - c.y1), 0);
    }
    float dx = 1, dy = 1;
    cModSxd1::OffsetLinePoint(0, 0, 4, 4, 2, 2, 2, dx, dy); // a point on the line
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(0.f, 0.f));
}

TEST_F(Copy, OffsetCopiesAreMadeOfLinesOnlyAndNoneForASidePointOnTheLine)
{
    const std::string poly = Record(3, Reals({0, 0, 0, 5, 5, 0}) + Reals({5, 5, 0, 9, 0, 0}));
    auto at = Lay({Line(0, 0, 10, 0), poly});
    const auto end = static_cast<uint16_t>(s->objpoi);
    Select({at[0], at[1]});
    s->OffsetOn = 1;
    s->OffsetD = 2;
    s->x1dist = 5, s->y1dist = -3;
    CopyWalk();
    const auto made = From(end);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(s->sxdarr[made[0] + 6], 2);
    EXPECT_EQ(std::vector<float>({Real(made[0], 0), Real(made[0], 1), Real(made[0], 3), Real(made[0], 4)}),
              std::vector<float>({0, -2, 10, -2}));
    // Shown as it is made.
    EXPECT_NE(std::find(links->drawn.begin(), links->drawn.end(), std::array<float, 4>{0, -2, 10, -2}),
              links->drawn.end());

    at = Lay({Line(0, 0, 10, 0)});
    Select({at[0]});
    s->x1dist = 5, s->y1dist = 0;
    CopyWalk();
    EXPECT_TRUE(From(static_cast<uint16_t>(at[0] + LengthAt(at[0]))).empty());
}

TEST_F(Copy, APolylineIsOffsetSegmentBySegmentIntoOneCopy)
{
    Lay({Line(0, 0, 1, 0)}); // a page for the source's selection mark
    s->sxdarr[5] = 1;
    cAddString b;
    int16_t changed = 0;
    const std::string set(16, '\x07');
    const float seg1[7] = {0, 0, 0, 0, 10, 0, 0}, seg2[7] = {0, 10, 0, 0, 10, 10, 0};
    const float none[4] = {};
    // The side point (20, 3) lies above the first segment and right of the second.
    for (const float* seg : {seg1, seg2})
        in->Store1().PushDrawForCopy(1, 1.5f, b, set, s->sxdarr, 0, 0, 22, 0, 20, 3, 3, changed, 0, 6, seg, none, none,
                                     none, none, 2, 0, 0, 68, 5);
    EXPECT_EQ(b.CurString(), std::string("\x01\x01\x01\x01\x03", 5) + set + Reals({0, 1.5f, 0, 10, 1.5f, 0}) +
                                 Reals({11.5f, 0, 0, 11.5f, 10, 0}));
    EXPECT_EQ(s->sxdarr[5], 0); // the source is no longer selected
    EXPECT_EQ(changed, 1);
}

// ---- Copies -----------------------------------------------------------------------------------

TEST_F(Copy, CopiesGoInItemsOfWholeRecordsMovedAndSelected)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back(Line(static_cast<float>(i), 0, static_cast<float>(i), 1));
    const auto at = Lay(lines);
    Select(at);
    std::string page = Bytes(1, 60 * 51);
    for (uint16_t p : at)
        page[p + 4] = 0; // the copies are selected, their sources no longer are
    const float end = s->objpoi;
    s->x1dist = 100, s->y1dist = 50;
    dim->CopyKELO = 1;
    CopyWalk();
    dim->CopyKELO = 0;
    EXPECT_EQ(s->objpoi, end);
    EXPECT_EQ(Bytes(1, 60 * 51), page);
    EXPECT_TRUE(s->SelectStr.empty());
    const QByteArray clip = dim->CopyKELOClipboard.toBytes();
    const std::string bytes(clip.constData(), static_cast<size_t>(clip.size()));
    size_t pos = 0, items = 0;
    std::vector<std::string> records;
    while (pos + 2 <= bytes.size()) {
        const size_t len = static_cast<uint8_t>(bytes[pos]) | static_cast<uint8_t>(bytes[pos + 1]) << 8;
        ASSERT_GE(len, 2u);
        const std::string item = bytes.substr(pos + 2, len - 2);
        pos += len;
        ++items;
        EXPECT_LE(item.size(), 2000u + 47u);
        for (size_t r = 0; r < item.size();) {
            const size_t rl = static_cast<uint8_t>(item[r]) | static_cast<uint8_t>(item[r + 1]) << 8;
            ASSERT_LE(r + 2 + rl, item.size()); // whole record items only
            records.push_back(item.substr(r + 2, rl));
            r += 2 + rl;
        }
    }
    EXPECT_GT(items, 1u);
    ASSERT_EQ(records.size(), 60u);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], std::string("\x01\x01\x01\x01\x02", 5) + lines[i].substr(8, 16) +
                                  Reals({100.f + i, 50, 0, 100.f + i, 51, 0}));

    // Into the store: the copies become a range selection and one undo entry.
    Select(at);
    CopyWalk();
    const auto made = From(static_cast<uint16_t>(end));
    ASSERT_EQ(made.size(), 60u);
    EXPECT_EQ(Real(made[59], 0), 159);
    EXPECT_EQ(s->SelectStr.substr(s->SelectStr.size() - 6), Address(made[0]) + Address(made[59]));
    EXPECT_EQ(PopUndo().substr(0, 2), std::string("\x03\x00", 2));
}

TEST_F(Copy, ACopyInTheStoreTakesAHandleOfItsOwnAndTheClipboardKeepsTheSources)
{
    cHandle& handles = NeedPart(in->Parts().Handle);
    handles.Handle(20); // the last handle given
    const auto at = Lay({Line(0, 0, 1, 0, 7), Line(0, 1, 1, 1, 9)});
    // The handle bytes of the record at a position (body bytes 19 to 21).
    const auto handleAt = [this](uint16_t pos) { return Bytes(static_cast<uint16_t>(pos + 21), 3); };
    ASSERT_EQ(handleAt(at[1]), cHandle::sHandle(9));

    // The control's clipboard holds the items as they are: no handle taken.
    Select(at);
    dim->CopyKELO = 1;
    CopyWalk();
    dim->CopyKELO = 0;
    EXPECT_EQ(handles.Handle(), 20);
    const QByteArray clip = dim->CopyKELOClipboard.toBytes();
    ASSERT_GT(clip.size(), 4 + 2 + 21);
    EXPECT_EQ(std::string(clip.constData() + 4 + 18, 3), cHandle::sHandle(7)); // the first record item's body

    // Into the store: each copy the next handle, its source its own.
    Select(at);
    const auto end = static_cast<uint16_t>(s->objpoi);
    s->x1dist = 10, s->y1dist = 0;
    CopyWalk();
    const auto made = From(end);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(handleAt(made[0]), cHandle::sHandle(21));
    EXPECT_EQ(handleAt(made[1]), cHandle::sHandle(22));
    EXPECT_EQ(handleAt(at[0]), cHandle::sHandle(7));
    EXPECT_EQ(handleAt(at[1]), cHandle::sHandle(9));
    EXPECT_EQ(Real(made[1], 0), 10);
    // Their undo entry is the range of the copies, as before.
    EXPECT_EQ(PopUndo(), std::string("\x03\x00", 2) + prgSxd4::AllSelectMarker() + Address(made[0]) + Address(made[1]));
    // The API's rows take the copy of a listed source, or a listed copy
    // itself; a row the walk filled stays, one of no copy stays 0.
    s->InHandles = {0, 9, 22, 5, 7};
    s->Handles = {0, 0, 0, 0, 33};
    s->TakeCopyHandles();
    EXPECT_EQ(s->Handles, (std::vector<int32_t>{0, 22, 22, 0, 33}));
}

TEST_F(Copy, ARecordOf9627BytesOrMoreIsNotCopied)
{
    // A shape whose copy body is 21 + 53 + 12 x 800 bytes.
    std::vector<float> x(801), y(801), z(801, 0);
    for (size_t i = 1; i <= 800; ++i) {
        x[i] = std::cos(static_cast<float>(i) / 100);
        y[i] = std::sin(static_cast<float>(i) / 100);
    }
    KeloFill_t fill;
    fill.iType = 1;
    const std::string shape = prgSxd4::EncodeShapeRecord(fill, x, y, z, 1, in->klIndex());
    ASSERT_FALSE(shape.empty());
    const auto at = Lay({Record(7, shape), Line(0, 0, 1, 1)});
    Select(at);
    const auto end = static_cast<uint16_t>(s->objpoi);
    CopyWalk();
    const auto made = From(end);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(s->sxdarr[made[0] + 6], 2);
}

TEST_F(Copy, ACopiedInsertKeepsItsBytesButTheStartKindPointAndTranslation)
{
    std::string path;
    in->Store1().GiveMeBlock("B1", path);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("block file");
    f.close();
    const std::string insert = Record(4, Reals({0, 0, 0, 2, 1, 0}) + "]" + "B1      " + IdentityPart());
    const uint16_t made = CopyMoved(insert);
    ASSERT_NE(made, 0);
    std::string want = insert;
    want.replace(3, 4, std::string("\x01\x01\x01\x01", 4));
    want.replace(24, 24, Reals({10, 5, 0, 12, 6, 0}));
    want[58] = 1;                       // the transform's kind
    want.replace(59 + 24, 8, Reals({10, 5})); // row 3: the translation
    want.replace(21, 3, cHandle::sHandle(1));  // a handle of its own
    EXPECT_EQ(Bytes(made, want.size()), want);
    std::string kept = insert;
    kept[5] = 0; // only its selection mark is gone
    EXPECT_EQ(Bytes(1, insert.size()), kept);
}

TEST_F(Copy, ACopiedTextMovesItsExtentsCornersAndTranslationOnly)
{
    // Extents, insertion point, scales, cell, then the four corners.
    std::string geometry = Reals({0, 0, 0, 4, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0});
    geometry += Reals({0, 0, 0, 4, 1, 0, 0, 1, 0, 4, 0, 0});
    const std::string text = "AB";
    const std::string record = Record(6, geometry + std::string{2, 0} + text + "]" + std::string(2, '\0') +
                                             std::string(6, ' ') + IdentityPart());
    const uint16_t made = CopyMoved(record);
    ASSERT_NE(made, 0);
    std::string want = record;
    want.replace(3, 4, std::string("\x01\x01\x01\x01", 4));
    want.replace(24, 24, Reals({10, 5, 0, 14, 6, 0}));
    want.replace(24 + 60, 48, Reals({10, 5, 0, 14, 6, 0, 10, 6, 0, 14, 5, 0}));
    const size_t part = 24 + 108 + 2 + text.size() + 1 + 8;
    want[part + 1] = 1;
    want.replace(part + 2 + 24, 8, Reals({10, 5}));
    want.replace(21, 3, cHandle::sHandle(1)); // a handle of its own
    EXPECT_EQ(Bytes(made, want.size()), want);
}

TEST_F(Copy, AMovedTextTakesItsCornersAlongSoThatAFurtherMoveKeepsItsBox)
{
    // A text whose corners were written, and one saved before they ever
    // were (all four at 0): moved twice by (10, 5), box and corners follow.
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written);
        std::string geometry = Reals({0, 0, 0, 4, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0});
        geometry += written ? Reals({0, 0, 0, 4, 1, 0, 0, 1, 0, 4, 0, 0}) : std::string(48, '\0');
        const std::string record = Record(6, geometry + std::string{2, 0} + "AB" + "]" + std::string(2, '\0') +
                                                 std::string(6, ' ') + IdentityPart());
        const auto at = Lay({record});
        for (int move = 0; move < 2; ++move) {
            Select(at);
            s->Matrch = 2;
            s->moveon = 1;
            s->StayOld = 0;
            s->x1dist = 10, s->y1dist = 5;
            CopyWalk();
        }
        EXPECT_EQ(Bytes(static_cast<uint16_t>(at[0] + 24), 24), Reals({20, 10, 0, 24, 11, 0}));
        EXPECT_EQ(Bytes(static_cast<uint16_t>(at[0] + 24 + 60), 48),
                  Reals({20, 10, 0, 24, 11, 0, 20, 11, 0, 24, 10, 0}));
    }
}

TEST_F(Copy, ACopyInPlaceStaysWhereTheMovedRecordWas)
{
    const auto at = Lay({Line(0, 0, 1, 0)});
    Select(at);
    const auto end = static_cast<uint16_t>(s->objpoi);
    s->Matrch = 2;
    s->moveon = 1;
    s->StayOld = 1;
    s->x1dist = 5, s->y1dist = 0;
    CopyWalk();
    EXPECT_EQ(std::make_pair(Real(at[0], 0), Real(at[0], 3)), std::make_pair(5.f, 6.f)); // moved
    const auto made = From(end);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::make_pair(Real(made[0], 0), Real(made[0], 3)), std::make_pair(0.f, 1.f));
    EXPECT_EQ(VisibleAt(made[0]), 1);
    EXPECT_TRUE(s->SelectStr.empty());
    // The copies' entry continues the move's.
    EXPECT_EQ(PopUndo().substr(0, 2), std::string("\xFD\xFF", 2));
}

// ---- Property rewrite ------------------------------------------------------------------------

struct Rewrite : Copy {
    void SetUp() override
    {
        Copy::SetUp();
        dim->Properties_On = true;
    }
    // What GetProperty reports of one handle (kind, texts, geometry).
    struct Read {
        std::vector<int32_t> types;
        std::vector<std::vector<std::string>> props;
        std::vector<std::vector<float>> geom;
    };
    Read Get(int32_t handle)
    {
        Read r;
        EXPECT_TRUE(s->GetSxdProperties({0, handle}, r.types, r.props, r.geom));
        r.types.resize(2), r.props.resize(2), r.geom.resize(2);
        return r;
    }
    // The position of the record the store wrote last.
    uint16_t LastAt() const
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(s->LastRec[1]) | static_cast<uint8_t>(s->LastRec[2]) << 8);
    }
    // The rewrite of one listed handle in the copy mode.
    void SetProperty(uint16_t at, int32_t handle, int32_t kind, const std::vector<float>& geometry,
                     const std::vector<std::string>& props)
    {
        Select({at});
        s->InHandles = {0, handle};
        s->iType = {0, kind};
        s->vData = {{}, geometry};
        s->vProperies = {{}, props};
        dim->SetProperty = true;
        s->x1dist = 0, s->y1dist = 0;
        CopyWalk();
        dim->SetProperty = false;
    }
};

TEST_F(Rewrite, AnExtendedPolylineTakesItsNewVerticesAndPropertiesAndGivesThemBack)
{
    const std::vector<float> x{0, 1, 2, 3}, y{0, 5, 6, 7}, z{0, 0, 0, 0};
    const int32_t h = s->Direct_SxdXPolyLine(x, y, z, 1, 1, 0, 0, {""});
    ASSERT_GT(h, 0);
    const uint16_t at = LastAt();
    std::vector<float> moved = Get(h).geom[1];
    for (size_t i = 1; i < moved.size(); i += 3)
        moved[i] += 10;
    SetProperty(at, h, 3, moved, {"", "wall"});
    EXPECT_EQ(VisibleAt(at), 0); // replaced by its copy
    const Read r = Get(h);
    EXPECT_EQ(r.types[1], 3);
    EXPECT_EQ(r.geom[1], moved);
    EXPECT_EQ(r.props[1], (std::vector<std::string>{"", "wall"}));
}

TEST_F(Rewrite, AnEllipseTakesItsTwentySevenValues)
{
    const int32_t e = s->Direct_SxdEllipse(1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, {""});
    ASSERT_GT(e, 0);
    const uint16_t at = LastAt();
    std::vector<float> changed = Get(e).geom[1];
    ASSERT_EQ(changed.size(), 28u);
    changed[7] += 3; // the centre's x
    SetProperty(at, e, 5, changed, {""});
    EXPECT_EQ(VisibleAt(at), 0);
    const Read r = Get(e);
    EXPECT_EQ(r.types[1], 5);
    ASSERT_EQ(r.geom[1].size(), 28u);
    // The new centre with its radii and transform (the extents and the
    // arc's end points follow from them when the copy is drawn).
    EXPECT_EQ(std::vector<float>(r.geom[1].begin() + 7, r.geom[1].begin() + 13),
              std::vector<float>(changed.begin() + 7, changed.begin() + 13));
    EXPECT_EQ(std::vector<float>(r.geom[1].begin() + 19, r.geom[1].end()),
              std::vector<float>(changed.begin() + 19, changed.end()));
}

TEST_F(Rewrite, AnEllipseReportsItsOwnTransform)
{
    const int32_t e = s->Direct_SxdEllipse(1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, {""});
    ASSERT_GT(e, 0);
    const uint16_t at = LastAt();
    // A quarter turn written into the ellipse's transform part, which
    // follows its separator and its name field.
    ASSERT_EQ(s->sxdarr[at + 95u], ']');
    LibMath::Matrix turn(3, 3);
    turn(1, 2) = 1, turn(2, 1) = -1, turn(3, 3) = 1;
    std::string text;
    int16_t kind = 1;
    in->Store1().SetBlockTrans(s->sxdarr, at + 96u, text, turn, 0, kind, s->BLKlen);
    ASSERT_EQ(kind, 1);
    const std::vector<float> g = Get(e).geom[1];
    ASSERT_EQ(g.size(), 28u);
    EXPECT_EQ(std::vector<float>(g.begin() + 19, g.end()), (std::vector<float>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
}

TEST_F(Rewrite, AnExtendedVectorFillIsReportedAndRewrittenWithoutItsAnchor)
{
    // Four corners, then the fill's anchor.
    const std::vector<float> x{0, 0, 10, 10, 0, 3.5f}, y{0, 0, 0, 10, 10, -20}, z(6, 0);
    KeloFill_t fill;
    fill.iType = ExVector_f;
    const auto at = Lay({Record(7, prgSxd4::EncodeShapeRecord(fill, x, y, z, 1, in->klIndex()), 4)});
    std::vector<float> g = Get(4).geom[1];
    ASSERT_EQ(g, (std::vector<float>{0, 0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}));
    g[7] = 12; // the third corner's x
    const auto end = static_cast<uint16_t>(s->objpoi);
    SetProperty(at[0], 4, 7, g, {""});
    EXPECT_EQ(VisibleAt(at[0]), 0);
    const auto made = From(end);
    ASSERT_EQ(made.size(), 1u);
    KeloFill_t got;
    std::vector<float> nx, ny, nz;
    int32_t type = 0;
    ASSERT_EQ(prgSxd4::DecodeShapeRecord(s->sxdarr, made[0] - 1u + 24u, got, nx, ny, nz, type), 5);
    EXPECT_EQ(std::make_pair(nx[3], ny[3]), std::make_pair(12.0f, 10.0f));
    EXPECT_EQ(std::make_pair(nx[5], ny[5]), std::make_pair(3.5f, -20.0f)); // the anchor kept
    EXPECT_EQ(Get(4).geom[1], g);
}

TEST_F(Rewrite, ARecordWhoseCopyIsLeftOutOrRefusedStays)
{
    // Too long to be copied: the shape stays as it was.
    std::vector<float> x(801), y(801), z(801, 0);
    for (size_t i = 1; i <= 800; ++i)
        x[i] = static_cast<float>(i), y[i] = static_cast<float>(i % 2);
    KeloFill_t fill;
    fill.iType = 1;
    auto at = Lay({Record(7, prgSxd4::EncodeShapeRecord(fill, x, y, z, 1, in->klIndex()), 4)});
    auto end = static_cast<uint16_t>(s->objpoi);
    SetProperty(at[0], 4, 7, {}, {"", "big"});
    EXPECT_EQ(VisibleAt(at[0]), 1);
    EXPECT_TRUE(From(end).empty());

    // The store refuses the copy (a full page that cannot be parked): the
    // line stays.
    at = Lay({Line(0, 0, 1, 1, 7)});
    s->objpoi = 63990;
    const std::string header = s->sxdheader;
    s->sxdheader.clear();
    SetProperty(at[0], 7, 2, {0, 2, 2, 0, 3, 3, 0}, {"", "x"});
    s->sxdheader = header;
    EXPECT_EQ(VisibleAt(at[0]), 1);
    EXPECT_EQ(Real(at[0], 0), 0); // the record itself is not changed

    // Written: the copy replaces it.
    at = Lay({Line(0, 0, 1, 1, 7)});
    end = static_cast<uint16_t>(s->objpoi);
    SetProperty(at[0], 7, 2, {0, 2, 2, 0, 3, 3, 0}, {"", "x"});
    EXPECT_EQ(VisibleAt(at[0]), 0);
    const auto made = From(end);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::make_pair(Real(made[0], 0), Real(made[0], 3)), std::make_pair(2.f, 3.f));
}

// ---- Explode ----------------------------------------------------------------------------------

TEST_F(Copy, AnExplodeWhoseWriteIsRefusedKeepsItsRecord)
{
    const auto at = Lay({Record(3, Reals({0, 0, 0, 5, 5, 0}) + Reals({5, 5, 0, 9, 0, 0}))});
    Select(at);
    s->objpoi = 63990; // the lines do not fit the page, which cannot be parked
    const std::string header = s->sxdheader;
    s->sxdheader.clear();
    s->ExplodeOn[0] = 1;
    s->ExplodeStr.clear();
    SxdWalk w(*in);
    w.Run(0);
    s->sxdheader = header;
    EXPECT_TRUE(s->ExplodeStr.empty());
    EXPECT_EQ(VisibleAt(at[0]), 1);
}

} // namespace
