// Item creation of the drawing API over the real record store: ellipses,
// circles, arcs, texts, shapes with picture fills, and the importers.
#include "ItemsInstance.h"

#include "control/common/cMemStream.h"
#include "control/store/prgSxd4_shapes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

TEST(KeloNavCreate, EllipseAndCircleRadii)
{
    struct Case {
        float aR, bR;
        bool circle; // through Add_Circle with radius aR
        float a, b;  // the semi-axes written; 0, 0: nothing
    };
    const Case cases[] = {
        {5, 5, false, 5, 5},
        {5, 0, true, 5, 5},
        {0, 5, false, 5, 5},
        {10, 4, false, 10, 4},
        {0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        ItemsInstance t;
        const int32_t before = t.LastHandle();
        const int32_t h = c.circle ? t.nav.Add_Circle(1, 2, 0, c.aR, 3, 1, 0, 0, t.noProps)
                                   : t.nav.Add_Ellipse(1, 2, 0, c.aR, c.bR, 3, 1, 0, 0, t.noProps);
        if (c.a == 0) {
            EXPECT_EQ(h, 0);
            EXPECT_EQ(t.LastHandle(), before);
            EXPECT_TRUE(t.links.ellipses.empty());
            continue;
        }
        EXPECT_EQ(h, before + 1) << c.aR << " " << c.bR;
        ASSERT_EQ(t.links.ellipses.size(), 1u);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].xc, 1);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].yc, 2);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].xr, c.a);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].yr, c.b);
    }
}

TEST(KeloNavCreate, ArcRunsCounterClockwiseThroughItsMiddle)
{
    auto at = [](float deg) { return std::make_pair(10 * std::cos(deg * 3.14159265f / 180), 10 * std::sin(deg * 3.14159265f / 180)); };
    {
        // From 350 to 10 degrees: the middle at 360, the arc crosses 0.
        ItemsInstance t;
        const auto s = at(350), e = at(10);
        EXPECT_NE(t.nav.Add_Arc(s.first, s.second, 0, e.first, e.second, 0, 0, 0, 0, 1, 1, 0, 0, t.noProps), 0);
        ASSERT_EQ(t.links.arcMiddles.size(), 1u);
        EXPECT_NEAR(t.links.arcMiddles[0].first, 10, 1e-3);
        EXPECT_NEAR(t.links.arcMiddles[0].second, 0, 1e-3);
    }
    {
        ItemsInstance t;
        const auto s = at(10), e = at(350);
        EXPECT_NE(t.nav.Add_Arc(s.first, s.second, 0, e.first, e.second, 0, 0, 0, 0, 1, 1, 0, 0, t.noProps), 0);
        ASSERT_EQ(t.links.arcMiddles.size(), 1u);
        EXPECT_NEAR(t.links.arcMiddles[0].first, -10, 1e-3);
        EXPECT_NEAR(t.links.arcMiddles[0].second, 0, 1e-3);
    }
    {
        // Equal angles: a full circle of the start's radius.
        ItemsInstance t;
        EXPECT_NE(t.nav.Add_Arc(10, 0, 0, 20, 0, 0, 0, 0, 0, 1, 1, 0, 0, t.noProps), 0);
        EXPECT_TRUE(t.links.arcMiddles.empty());
        ASSERT_EQ(t.links.ellipses.size(), 1u);
        EXPECT_FLOAT_EQ(t.links.ellipses[0].xr, 10);
    }
    {
        // The start on the centre: nothing.
        ItemsInstance t;
        const int32_t before = t.LastHandle();
        EXPECT_EQ(t.nav.Add_Arc(3, 3, 0, 20, 0, 0, 3, 3, 0, 1, 1, 0, 0, t.noProps), 0);
        EXPECT_EQ(t.LastHandle(), before);
    }
}

TEST(KeloNavCreate, ArcSegmentsStartAndEndAtTheGivenPoints)
{
    ItemsInstance t;
    float points = 0;
    std::string poly;
    int16_t mode = -2;
    // A quarter turn from (10, 0) to (0, 10): 5-degree steps, 18 segments.
    t.in.Store1().MakeArc3Points(0, 0, 0, 10, 10, 0, 0, 10, 7.07f, 7.07f, points, poly, mode, 1, {});
    EXPECT_EQ(points, 72);
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(poly.size(), 18u * 24);
    const LibMath::Settings& s = prgGlobals::SettingsOf(t.k);
    auto real = [&](size_t seg, size_t i) { return LibMath::Bin4ToSingle(s, std::string_view(poly).substr(seg * 24 + i * 4, 4)); };
    // Each segment holds the later point first.
    EXPECT_FLOAT_EQ(real(0, 3), 10);
    EXPECT_FLOAT_EQ(real(0, 4), 0);
    EXPECT_NEAR(real(17, 0), 0, 1e-4);
    EXPECT_FLOAT_EQ(real(17, 1), 10);
}

TEST(KeloNavCreate, TextReachesItsWriterWithOneCarriageReturn)
{
    ItemsInstance t;
    const LibMath::Matrix m(3, 3);
    const int32_t before = t.LastHandle();
    // Each text is one kind-6 record whose handle is the answer; blanks
    // alone or a carriage return alone write nothing.
    const int32_t first = t.nav.Add_Text("AB  ", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps);
    EXPECT_EQ(first, before + 1);
    const std::string& rec = t.in.Store().LastRec;
    ASSERT_EQ(rec.size(), 3u);
    const size_t pos = static_cast<uint8_t>(rec[1]) | static_cast<uint8_t>(rec[2]) << 8;
    EXPECT_EQ(t.in.Store().sxdarr[pos + 1], '[');
    EXPECT_EQ(t.in.Store().sxdarr[pos + 6], 6); // the kind
    EXPECT_EQ(t.nav.Add_Text("AB\r", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps), before + 2);
    EXPECT_EQ(t.nav.Add_Text("   ", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps), 0);
    EXPECT_EQ(t.nav.Add_Text("\r", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps), 0);
    EXPECT_EQ(t.LastHandle(), before + 2);
    EXPECT_EQ(t.links.texts, (std::vector<std::string>{"AB\r", "AB\r"}));
}

TEST(KeloNavCreate, GreekTextGoesToTheStrokeFontsCodePage)
{
    ItemsInstance t;
    t.in.Prop().Language(30);
    t.in.Prop().WinFontsEnabled(0);
    const LibMath::Matrix m(3, 3);
    t.nav.Add_Text("\xC1", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps);
    t.in.Prop().WinFontsEnabled(-1);
    t.nav.Add_Text("\xC1", 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps);
    EXPECT_EQ(t.links.texts, (std::vector<std::string>{"\x80\r", "\xC1\r"}));
}

// A host hands its text over as UTF-8: on a Greek control without Windows
// fonts its letters are stored as the stroke fonts' DOS letters, the same
// bytes as for the Windows Greek bytes of an older host.
TEST(KeloNavCreate, AHostsGreekLettersReachTheStrokeFontsAsLetters)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"\xC1\xE2", "\x80\x99\r"},                 // Windows Greek
        {"\xCE\x91\xCE\xB2", "\x80\x99\r"},       // the same letters in UTF-8
        {"\xCF\x89 \xCE\xAC", "\xE0 \xE1\r"},     // small omega, small alpha with tonos
        {"AB", "AB\r"},
    };
    for (const auto& c : cases) {
        ItemsInstance t;
        t.in.Prop().Language(30);
        t.in.Prop().WinFontsEnabled(0);
        const LibMath::Matrix m(3, 3);
        t.nav.Add_Text(c.given, 0, 0, 0, 1, 1, 1, m, 0, 1, 1, 0, 0, t.noProps);
        EXPECT_EQ(t.links.texts, std::vector<std::string>{c.stored}) << c.given;
    }
}

TEST(KeloNavCreate, ShapeVertexCounts)
{
    ItemsInstance t;
    KeloFill_t fill;
    fill.iType = No_f;
    const cKeloNav::Floats one{1}, many = cKeloNav::Floats::FromPadded(std::vector<float>(3852, 1.0f));
    EXPECT_EQ(t.nav.Add_Shape(one, one, one, fill, t.noProps, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(t.nav.Add_Shape(many, many, many, fill, t.noProps, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(t.nav.Add_Shape(many, many, many, fill, t.noProps, 1, 1, 0, 0, Point_s), 0);
    EXPECT_EQ(t.LastHandle(), 0);
}

TEST(KeloNavCreate, PictureFillsCarryThePictureInTheirStore)
{
    ItemsInstance t;
    const cKeloNav::Floats x{0, 10, 10}, y{0, 0, 10}, z{0, 0, 0};
    KeloFill_t fill;
    fill.iType = WMF_f;
    fill.sPattern = t.dir.filePath("missing.wmf").toStdString();
    EXPECT_EQ(t.nav.Add_Shape(x, y, z, fill, t.noProps, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(t.in.WMFMem().MaxItems(), 0);

    const std::string file = t.dir.filePath("logo.wmf").toStdString();
    std::ofstream(file, std::ios::binary) << std::string("\xD7\xCD\xC6\x9A picture", 12);
    fill.sPattern = file;
    t.nav.Add_Shape(x, y, z, fill, t.noProps, 1, 1, 0, 0, 0);
    int32_t length = 0;
    EXPECT_TRUE(t.in.WMFMem().ExistData("[WMF][LOGO]", length));
    EXPECT_EQ(fill.sPattern, "logo");

    // The image kind keeps its 24 bytes of extents before the name.
    const float extents[6] = {1, 2, 3, 4, 5, 6};
    fill.iType = ImageWMF_f;
    fill.sPattern = prgSxd4::AddShapeExtents(file, extents, t.k);
    const std::string head = fill.sPattern.substr(0, 24);
    t.nav.Add_Shape(x, y, z, fill, t.noProps, 1, 1, 0, 0, 0);
    EXPECT_EQ(fill.sPattern, head + "logo");
}

TEST(KeloNavCreate, DxfOfAnUnknownKindSendsNoCommand)
{
    ItemsInstance t;
    const std::string file = t.dir.filePath("in.dxf").toStdString();
    std::ofstream(file) << "0\nEOF\n";
    cKeloNav::Handles_t ret{99};
    EXPECT_FALSE(t.nav.Add_DXF(file, "", 0, 0, 0, t.noProps, false, false, false, 2, ret));
    for (int16_t c : t.interp.taken)
        EXPECT_TRUE(c != 68 && c != 214) << c;
    EXPECT_EQ(ret, (cKeloNav::Handles_t{99}));
    EXPECT_FALSE(t.in.Dim().AutoAction);
}

TEST(KeloNavCreate, BlockOfAMissingFileSendsNoCommand)
{
    ItemsInstance t;
    t.interp.taken.clear();
    EXPECT_EQ(t.nav.Add_KeloBlock(t.dir.filePath("none.klo").toStdString(), "", 0, 0, 0, t.noProps, 1, 0), 0);
    EXPECT_TRUE(t.interp.taken.empty());

    // A named block is inserted by command 117; the last item made answers.
    t.interp.during = [&](int16_t c) {
        if (c == 117)
            t.in.Handles().NewHandle();
    };
    EXPECT_EQ(t.nav.Add_KeloBlock("", "door", 0, 0, 0, t.noProps, 1, 0), 1);
    EXPECT_FALSE(t.in.Direct().Has_KloInData());
    EXPECT_FALSE(t.in.Dim().AutoAction);
}

// A block asked for while an interpreter step runs (the container's Click
// comes while the step waits for the button to come up) takes no command
// then: it is inserted when the step has ended, and dropped when the step
// left the drawing.
TEST(KeloNavCreate, ABlockAskedForDuringAStepIsInsertedWhenTheStepEnds)
{
    ItemsInstance t;
    std::vector<float> at;
    t.interp.during = [&](int16_t c) {
        if (c != 117 || !t.in.Direct().Has_KloInData())
            return;
        std::string file, name;
        float x = 0, y = 0, z = 0, scale = 0, angle = 0;
        std::vector<std::string> props;
        t.in.Direct().Get_KloInData(file, name, x, y, z, scale, angle, props);
        at = {x, y, scale};
        t.in.Handles().NewHandle();
    };
    const auto inserts = [&] { return std::count(t.interp.taken.begin(), t.interp.taken.end(), int16_t(117)); };
    const int16_t stepModes[] = {1, -1};
    for (int16_t mode : stepModes) {
        SCOPED_TRACE(mode);
        t.interp.taken.clear();
        at.clear();
        t.in.Dim().fExitAction = true;
        EXPECT_EQ(t.nav.Add_KeloBlock("", "door", 12, 7, 0, t.noProps, 2, 0), 0);
        t.nav.StepEnded(1); // a step nested in the running one ends
        EXPECT_EQ(inserts(), 0);
        t.in.Dim().fExitAction = false;
        t.nav.StepEnded(mode);
        if (mode == -1) {
            EXPECT_EQ(inserts(), 0);
            EXPECT_TRUE(at.empty());
        } else {
            EXPECT_EQ(inserts(), 1);
            EXPECT_EQ(at, (std::vector<float>{12, 7, 2}));
        }
        EXPECT_FALSE(t.in.Direct().Has_KloInData());
        t.nav.StepEnded(1);
        EXPECT_EQ(inserts(), mode == -1 ? 0 : 1);
    }
}

// Two blocks asked for during one step are inserted in the order asked,
// each at its own point, once the step has ended; a block asked for while
// such an insert runs its own step is inserted when that step has ended.
TEST(KeloNavCreate, BlocksAskedForDuringAStepAreInsertedInTurn)
{
    struct Case {
        const char* what;
        bool fromTheInsert; // the second block asked for by the first insert's step
    };
    for (const Case& c : {Case{"both during the click's step", false}, Case{"one during the first insert", true}}) {
        SCOPED_TRACE(c.what);
        ItemsInstance t;
        std::vector<std::vector<float>> at;
        bool asked = false;
        t.interp.during = [&](int16_t code) {
            if (code != 117 || !t.in.Direct().Has_KloInData())
                return;
            std::string file, name;
            float x = 0, y = 0, z = 0, scale = 0, angle = 0;
            std::vector<std::string> props;
            t.in.Direct().Get_KloInData(file, name, x, y, z, scale, angle, props);
            at.push_back({x, y});
            t.in.Handles().NewHandle();
            if (c.fromTheInsert && !asked) {
                asked = true;
                EXPECT_EQ(t.nav.Add_KeloBlock("", "door", 3, 4, 0, t.noProps, 1, 0), 0);
            }
        };
        t.in.Dim().fExitAction = true;
        EXPECT_EQ(t.nav.Add_KeloBlock("", "door", 1, 2, 0, t.noProps, 1, 0), 0);
        if (!c.fromTheInsert) {
            EXPECT_EQ(t.nav.Add_KeloBlock("", "door", 3, 4, 0, t.noProps, 1, 0), 0);
        }
        t.in.Dim().fExitAction = false;
        t.nav.StepEnded(1);
        EXPECT_EQ(at, (std::vector<std::vector<float>>{{1, 2}, {3, 4}}));
        EXPECT_FALSE(t.in.Direct().Has_KloInData());
        t.nav.StepEnded(1);
        EXPECT_EQ(at.size(), 2u);
    }
}

// The container's work asked to run after the step: at once when no step
// runs; during a step, when it has ended (not when a step nested in it
// ends), and dropped when the step left the drawing.
TEST(KeloNavCreate, WorkAfterTheStepRunsWhenTheStepEnds)
{
    ItemsInstance t;
    int runs = 0;
    t.nav.AfterStep([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    const int16_t stepModes[] = {2, -1};
    for (int16_t mode : stepModes) {
        SCOPED_TRACE(mode);
        runs = 0;
        t.in.Dim().fExitAction = true;
        t.nav.AfterStep([&] { ++runs; });
        t.nav.StepEnded(1);
        EXPECT_EQ(runs, 0);
        t.in.Dim().fExitAction = false;
        t.nav.StepEnded(mode);
        EXPECT_EQ(runs, mode == -1 ? 0 : 1);
        t.nav.StepEnded(1);
        EXPECT_EQ(runs, mode == -1 ? 0 : 1);
    }
}

// A block is placed by its base point: its translation is the insertion
// point less the base point of the block file's header.
TEST(KeloNavCreate, ABlockIsInsertedByItsBasePoint)
{
    ItemsInstance t;
    t.in.Dim().sWorkDir(t.dir.path().toStdString());
    std::string path;
    t.in.Store1().GiveMeBlock("door", path);
    ASSERT_EQ(path.rfind(t.dir.path().toStdString(), 0), 0u) << path; // inside the test's folder
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::string header = std::string("KELO 2.0 block]") + '\0';
    for (float f : {4.f, -1.f, 3.f, -2.f, 0.f, 0.f, 0.f, 5.f, 0.f, 5.f, 0.f, 0.f})
        header += LibMath::SingleToBin4(t.in.Settings(), f);
    std::ofstream(path, std::ios::binary) << LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;

    // What the insert command does with the mailbox of the block member.
    t.interp.during = [&](int16_t c) {
        if (c != 117 || !t.in.Direct().Has_KloInData())
            return;
        std::string file, name;
        float x = 0, y = 0, z = 0, scale = 0, angle = 0;
        std::vector<std::string> props;
        t.in.Direct().Get_KloInData(file, name, x, y, z, scale, angle, props);
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        t.in.Store().InsertBlock(0, name, x, y, z, 0, m, props);
    };
    EXPECT_NE(t.nav.Add_KeloBlock("", "door", 10, 10, 0, t.noProps, 1, 0), 0);
    const std::vector<uint8_t>& page = t.in.Store().sxdarr;
    const std::string name = "door    ";
    const auto at = std::search(page.begin(), page.end(), name.begin(), name.end());
    ASSERT_NE(at, page.end());
    const std::string part(at + 8, at + 8 + 38);
    EXPECT_EQ(part[1], '\x01');
    EXPECT_EQ(LibMath::Bin4ToSingle(t.in.Settings(), part.substr(2 + 24, 4)), 5);
    EXPECT_EQ(LibMath::Bin4ToSingle(t.in.Settings(), part.substr(2 + 28, 4)), 5);
}

// A direct arc is one polyline record with one undo entry of kind 3.
TEST(KeloNavCreate, ADirectArcWritesOnePolylineRecord)
{
    ItemsInstance t;
    const int32_t handle = t.nav.Add_Arc(10, 0, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, t.noProps);
    ASSERT_NE(handle, 0);
    const std::vector<uint8_t>& page = t.in.Store().sxdarr;
    const std::string& last = t.in.Store().LastRec; // page, then the 1-based position
    ASSERT_EQ(last.size(), 3u);
    const size_t at = static_cast<uint8_t>(last[1]) | static_cast<uint8_t>(last[2]) << 8;
    const size_t len = page[at - 1] | page[at] << 8;
    EXPECT_EQ(page[at - 1 + 7], 3); // the kind: a polyline
    EXPECT_EQ(static_cast<float>(at + len), t.in.Store().objpoi);
    const std::string entry = t.NewestUndo();
    ASSERT_GE(entry.size(), 2u);
    EXPECT_EQ(entry.substr(0, 2), std::string("\x03\x00", 2));
}

TEST(KeloNavCreate, SvgWithoutItemsLeavesEverything)
{
    ItemsInstance t;
    const std::string file = t.dir.filePath("in.svg").toStdString();
    std::ofstream(file) << "<svg/>";
    cKeloNav::Handles_t ret{7};
    int32_t depth = 0, depthAfter = 0;
    t.NewestUndo(&depth);
    t.in.Dim().UndoPause = false;
    EXPECT_FALSE(t.nav.Add_SVG(file, 0, 0, 0, t.noProps, ret));
    t.NewestUndo(&depthAfter);
    EXPECT_EQ(ret, (cKeloNav::Handles_t{7}));
    EXPECT_EQ(depthAfter, depth);
    EXPECT_FALSE(t.in.Dim().UndoPause);
    EXPECT_FALSE(t.in.Dim().AutoAction);
}

TEST(KeloNavCreate, CurveHandsPackedPointsToTheVertexCommand)
{
    ItemsInstance t;
    t.interp.onVertex = [&] {
        EXPECT_EQ(t.in.Dim().sMySets, std::string("\x02\x05\x01\x00", 4));
    };
    const cKeloNav::Floats x{1, 2}, y{3, 4};
    EXPECT_EQ(t.nav.Add_Curve(x, y, y, 5, 1, 0, 2, t.noProps, 506), 0);
    ASSERT_EQ(t.interp.vertex.size(), 1u);
    EXPECT_EQ(t.interp.vertex[0].energty, 506);
    EXPECT_EQ(t.interp.vertex[0].sel.size(), 16u);
    EXPECT_EQ(t.interp.vertex[0].rec, 8);
    EXPECT_TRUE(t.in.Dim().sMySets.empty());
}

} // namespace
