// The walk's bookkeeping pieces of the command support: the small
// constants, and the end of a walk that measured and changed in one go
// (the length reported, the change file closed, the selection cleared).
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/store/cModSxd1.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(InterpBookkeeping, SmallConstants)
{
    int16_t v[5] = {9, 9, 9, 9, 9};
    cModKelo::GetOneTwoEtc(v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ(std::vector<int16_t>(v, v + 5), (std::vector<int16_t>{0, 1, 2, 3, 4}));
}

TEST(InterpBookkeeping, MeasureAndChangeEndInOneCall)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    cModSxd& s = c.Store();
    // A change under way: its file opened on a record's head.
    std::vector<uint8_t> page(64, 7);
    int16_t firstdr = 0, aaChange = 0, drawtrans = 0;
    kelo.NearChange(2, 5, firstdr, 0, aaChange, page, 10, "abc", 0, drawtrans);
    ASSERT_NE(kelo.ChangeFileNo, 0);
    ASSERT_EQ(aaChange, 1);

    std::vector<std::string> shown;
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    s.SelectStr = "abc";
    int16_t measure = 1, info = 0, change = 2, dxf = 0;
    float length = 12.345678f;
    kelo.NearMeasureInfoEtc(firstdr, 0, 0, aaChange, measure, length, info, change, dxf);
    LibGen::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Distance = 12.3457"); // a point, whatever the locale
    EXPECT_EQ(measure, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(kelo.ChangeFileNo, 0); // closed
    EXPECT_EQ(change, 0);
    EXPECT_EQ(firstdr, 0);
    EXPECT_EQ(aaChange, 1);
    EXPECT_TRUE(s.SelectStr.empty());
    EXPECT_TRUE(LibFileIO::FileExists(c.Dim().sWorkDir() + "~CH1.tmp"));
}

TEST(InterpBookkeeping, StartValuesOfAWalk)
{
    // rotate, mirror, scale, move, general transform -> matrch
    const struct {
        int16_t rotate, mirror, scale, move, transform, matrch;
    } cases[] = {{0, 0, 0, 1, 0, 2}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 1}, {0, 0, 1, 0, 0, 1},
                 {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};
    for (const auto& t : cases) {
        int16_t kind = -1;
        cModSxd1::Nearmatrch(kind, t.rotate, t.mirror, t.scale, t.move, t.transform);
        float bufmin = 0, bufmax = 0, ze = 0;
        int16_t oti = 5, nowzoom = 5, slemaz = 5, matrch = -1;
        int32_t maxselect = 0;
        std::string sel = "kept";
        cModKelo::NearDiafora1(bufmin, bufmax, ze, oti, nowzoom, slemaz, maxselect, matrch, kind, 0, sel, "second");
        EXPECT_EQ(matrch, t.matrch) << t.rotate << t.mirror << t.scale << t.move << t.transform;
        EXPECT_EQ(bufmin, 4000);
        EXPECT_EQ(bufmax, 9600);
        EXPECT_EQ(ze, 10000000);
        EXPECT_EQ(maxselect, 10000);
        EXPECT_EQ(oti + nowzoom + slemaz, 0);
        EXPECT_EQ(sel, "kept");
    }
}

TEST(InterpBookkeeping, RefreshWindowDriveAndUndoEntry)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    // A flat window becomes the drawing's.
    float zx1 = 3, zy1 = 1, zx2 = 3, zy2 = 9, px = 0, py = 0;
    int16_t refreshz = 0, block = 7;
    kelo.NearZoomRefresh(zx1, zy1, zx2, zy2, 0, 0, 40, 20, refreshz, block, 0, px, py);
    EXPECT_EQ(zx1, 0);
    EXPECT_GE(zx2 - zx1, 40);
    EXPECT_GE(zy2 - zy1, 20);
    EXPECT_EQ(block, 0);
    EXPECT_EQ(px, 0); // no refresh: the edges are not kept
    // refreshz 2 with a window growing to the right becomes 1 and keeps the edges.
    zx1 = 0, zy1 = 0, zx2 = 50, zy2 = 20, px = 40, py = 20, refreshz = 2;
    kelo.NearZoomRefresh(zx1, zy1, zx2, zy2, 0, 0, 40, 20, refreshz, block, 0, px, py);
    EXPECT_EQ(refreshz, 1);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(px, zx2);
    EXPECT_EQ(py, zy2);

    // A drawing from drive A: no block listing.
    const std::string kept = c.Dim().sKeloFile;
    c.Dim().sKeloFile = "A:\\X.KLO";
    int16_t wasopen = 0, show = 5;
    kelo.NearLshow0(c.Store(), wasopen, show);
    EXPECT_EQ(wasopen, 1);
    EXPECT_EQ(show, 0);
    c.Dim().sKeloFile = kept;

    // The undo entry of a line edit: nothing for an empty undo string; with
    // one, kind 13, the extension's length, the extension, the entries.
    auto newest = [&] {
        int16_t op = 4;
        std::string entry;
        c.In().Store1().UndoBuffer(op, entry);
        return entry;
    };
    const std::string before = newest();
    std::string undo, ext = "EXT", redo;
    int16_t refrxyz = 0, push = 0;
    kelo.NearMatchange(undo, ext, refrxyz, 0, redo, push);
    EXPECT_EQ(newest(), before);
    undo = "entries";
    ext = "EXT";
    kelo.NearMatchange(undo, ext, refrxyz, 0, redo, push);
    EXPECT_EQ(newest(), std::string("\x0d\x00\x03\x00", 4) + "EXTentries");
}
