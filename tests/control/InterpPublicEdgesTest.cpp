// The public output, copy, zoom, layer and small members on a control with
// its own engine and interpreter: the values and edge cases a container
// meets, checked on real drawings.
#include "AttachedLb1Calls.h"
#include "InterpControl.h"

#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/shell/KeloShell.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "platform/win32/Services.h"
#include "tests/support/RunTool.h"

#include <QDir>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

struct EdgesControl : InterpControl {
    using InterpControl::InterpControl;
    int32_t Line(float x1, float y1, float x2, float y2)
    {
        float z1 = 0, z2 = 0;
        cKelo::Pen pen;
        return k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
    }
    int32_t Circle(float xc, float yc, float r)
    {
        float z = 0;
        cKelo::Pen pen;
        return k.Add_Circle(xc, yc, z, r, rt::Variant(), pen);
    }
    int32_t Ellipse(float xc, float yc, float a, float b)
    {
        float z = 0;
        cKelo::Pen pen;
        return k.Add_Ellipse(xc, yc, z, a, b, rt::Variant(), pen);
    }
    std::string File(const char* name) const { return data.filePath(QString::fromLatin1(name)).toStdString(); }
    // A block library folder of the test's own, named to the control; its
    // path as the control names it, with the closing slash.
    std::string BlockFolder()
    {
        std::string o, d, lib, com;
        k.Shell().DirsGet(o, d, lib, com);
        const QString blocks = data.filePath("blocks");
        EXPECT_TRUE(QDir().mkpath(blocks));
        lib = (blocks + "/").toStdString();
        k.Shell().DirsSet(o, d, lib, com);
        k.Shell().DirsGet(o, d, lib, com);
        return lib;
    }
    QByteArray Read(const std::string& path) const
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The item's geometry (Singles from index 1) and type.
    std::vector<float> Geometry(int32_t h, int32_t* type = nullptr)
    {
        cKelo::LongArr handles{0, h};
        cKelo::LongArr types;
        cKelo::VariantArr props, geo;
        if (!k.GetProperties(handles, types, props, geo))
            return {};
        if (type)
            *type = types[1];
        std::vector<float> out;
        const std::vector<rt::Variant> items = geo[1].arrayItems();
        for (size_t i = 0; i < items.size(); ++i)
            out.push_back(items[i].toSingle());
        return out;
    }
    bool Exists(int32_t h) { return !Geometry(h).empty(); }
    int32_t LastHandle() { return NeedPart(In().Parts().Handle).Handle(); }
};

uint16_t EdgesWord(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

} // namespace

// A metafile with the height missing takes it from the drawing's aspect;
// the placeable header's box is one more than the size.
TEST(InterpPublicEdges, MetafileSizeFromTheAspectAndItsHeaderBox)
{
    EdgesControl c;
    c.Line(0, 0, 20, 0);
    c.Line(20, 0, 20, 10);
    const std::string wmf = c.File("half.wmf");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToWMF(wmf, 400, 0, false, x0, y0, x1, y1));
    const QByteArray b = c.Read(wmf);
    ASSERT_GE(b.size(), 22);
    EXPECT_EQ(EdgesWord(b, 0), 0xCDD7);
    EXPECT_EQ(EdgesWord(b, 2), 0x9AC6);
    EXPECT_EQ(EdgesWord(b, 6), 0);
    EXPECT_EQ(EdgesWord(b, 8), 0);
    EXPECT_EQ(EdgesWord(b, 10), 401);
    EXPECT_EQ(EdgesWord(b, 12), 201);
    EXPECT_EQ(EdgesWord(b, 14), 1440);
    uint16_t sum = 0;
    for (int at = 0; at < 20; at += 2)
        sum ^= EdgesWord(b, at);
    EXPECT_EQ(EdgesWord(b, 20), sum);
    // After the standard header: map mode 8 and a window of the size, then
    // the drawing's own recording (its window 10 larger each way).
    ASSERT_GE(b.size(), 22 + 18 + 8 + 10 + 8 + 10);
    EXPECT_EQ(b.mid(40, 8).toHex().toStdString(), "0400000003010800");
    EXPECT_EQ(b.mid(48, 10).toHex().toStdString(), "050000000c02c8009001");
    EXPECT_EQ(b.mid(58, 8).toHex().toStdString(), "0400000003010800");
    EXPECT_EQ(b.mid(66, 10).toHex().toStdString(), "050000000c02d2009a01");
    // The box all 0 comes back as the drawing's extents.
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 20);
    EXPECT_EQ(y1, 10);
    // Selection only without a selection: False and no file.
    const std::string none = c.File("none.wmf");
    float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    EXPECT_FALSE(c.k.PrintToWMF(none, 400, 200, true, a0, b0, a1, b1));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
    // Both sizes 0: False.
    EXPECT_FALSE(c.k.PrintToWMF(none, 0, 0, false, a0, b0, a1, b1));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
}

// The output window of the device-context output: all 0 the extents, all
// -1 the zoom window, both written back; a flat window draws nothing; the
// size limit is 32,767.
TEST(InterpPublicEdges, DeviceOutputWindowAndSizeLimits)
{
    EdgesControl c;
    c.Line(1, 2, 11, 7);
    gdi::HDC dc = gdi::CreateImageDC(300, 200);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(c.k.PrintTohDC(dc, 300, 200, false, 0, 0, x0, y0, x1, y1));
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{1, 2, 11, 7}));
    float z[4] = {};
    c.k.Shell().GetBoundsZoom(z[0], z[1], z[2], z[3]);
    float w0 = -1, w1 = -1, w2 = -1, w3 = -1;
    EXPECT_TRUE(c.k.PrintTohDC(dc, 300, 200, false, 0, 0, w0, w1, w2, w3));
    EXPECT_EQ((std::vector<float>{w0, w1, w2, w3}), (std::vector<float>{z[0], z[1], z[2], z[3]}));
    float f0 = 0, f1 = 0, f2 = 10, f3 = 0;
    EXPECT_FALSE(c.k.PrintTohDC(dc, 300, 200, false, 0, 0, f0, f1, f2, f3));
    float e0 = 0, e1 = 0, e2 = 10, e3 = 10;
    EXPECT_FALSE(c.k.PrintTohDC(dc, 32768, 200, false, 0, 0, e0, e1, e2, e3));
    // The zoom window is as before.
    float a[4] = {};
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    EXPECT_EQ((std::vector<float>{a[0], a[1], a[2], a[3]}), (std::vector<float>{z[0], z[1], z[2], z[3]}));
    gdi::DeleteDC(dc);
}

// The copies inside and outside a circle and an ellipse: radius 8 and 12
// for a circle of 10 at distance 2; semi-axes 11 and 6 for an ellipse of
// 10 and 5 at distance 1 outside.
TEST(InterpPublicEdges, CopiesInsideAndOutsideCirclesAndEllipses)
{
    EdgesControl c;
    const int32_t circle = c.Circle(50, 40, 10);
    const int32_t ellipse = c.Ellipse(0, 0, 10, 5);
    ASSERT_GT(circle, 0);
    ASSERT_GT(ellipse, 0);
    const int32_t before = c.LastHandle();
    cKelo::LongArr one{0, circle};
    rt::Variant ret;
    ASSERT_TRUE(c.k.CopyInside(one, 2, ret));
    int32_t type = 0;
    std::vector<float> g = c.Geometry(before + 1, &type);
    ASSERT_GE(g.size(), 6u) << type;
    EXPECT_FLOAT_EQ((g[3] - g[0]) / 2, 8);
    EXPECT_FLOAT_EQ(g[0] + (g[3] - g[0]) / 2, 50);
    EXPECT_FLOAT_EQ(g[1] + (g[4] - g[1]) / 2, 40);
    ASSERT_TRUE(c.k.CopyOutside(one, 2, ret));
    g = c.Geometry(before + 2);
    ASSERT_GE(g.size(), 6u);
    EXPECT_FLOAT_EQ((g[3] - g[0]) / 2, 12);
    cKelo::LongArr el{0, ellipse};
    ASSERT_TRUE(c.k.CopyOutside(el, 1, ret));
    g = c.Geometry(before + 3);
    ASSERT_GE(g.size(), 6u);
    EXPECT_FLOAT_EQ(std::fabs(g[3] - g[0]) / 2, 11);
    EXPECT_FLOAT_EQ(std::fabs(g[4] - g[1]) / 2, 6);
    // A line alone: nothing made, False.
    const int32_t line = c.Line(0, 0, 5, 5);
    const int32_t last = c.LastHandle();
    cKelo::LongArr ln{0, line};
    rt::Variant untouched(7);
    EXPECT_FALSE(c.k.CopyInside(ln, 1, untouched));
    EXPECT_EQ(c.LastHandle(), last);
    EXPECT_EQ(untouched.toInt(), 7);
}

// An offset copy the store cannot keep (a distance that is no number, or
// one that puts the radius beyond what a record holds) makes nothing, and
// the member says so: False, the caller's handles left as passed.
TEST(InterpPublicEdges, OffsetCopiesThatMakeNothingAnswerFalse)
{
    EdgesControl c;
    const int32_t h = c.Circle(0, 0, 5);
    cKelo::LongArr one{0, h};
    struct Case {
        bool inside;
        float offset;
        bool made;
    };
    for (const Case& t : {Case{true, std::numeric_limits<float>::quiet_NaN(), false}, Case{false, 1e38f, false},
                          Case{true, 5, false}, Case{false, 2, true}}) {
        SCOPED_TRACE(testing::Message() << t.inside << " " << t.offset);
        const int32_t before = c.LastHandle();
        rt::Variant ret(7);
        const bool ok = t.inside ? c.k.CopyInside(one, t.offset, ret) : c.k.CopyOutside(one, t.offset, ret);
        EXPECT_EQ(ok, t.made);
        EXPECT_EQ(c.LastHandle() > before, t.made);
        if (!t.made) {
            EXPECT_EQ(ret.toInt(), 7);
        }
    }
}

// A move or copy by a distance that is no number would store coordinates
// no reader can take back: it is refused (False), the item stays where it
// was and no copy is made. A finite distance still moves and copies.
TEST(InterpPublicEdges, MovesAndCopiesByNoNumberAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        bool copy;
        float dx, dy;
        bool done;
    };
    for (const Case& t : {Case{false, inf, 0, false}, Case{false, 0, -inf, false}, Case{false, nan, 1, false},
                          Case{true, nan, 0, false}, Case{true, 1, inf, false}, Case{false, 1, 1, true},
                          Case{true, 1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << t.copy << " " << t.dx << " " << t.dy);
        EdgesControl c;
        const int32_t h = c.Line(1, 2, 3, 4);
        cKelo::LongArr one{0, h};
        rt::Variant ret(7);
        const bool ok = t.copy ? c.k.CopyItems(one, t.dx, t.dy, ret) : c.k.MoveItems(one, t.dx, t.dy);
        EXPECT_EQ(ok, t.done);
        EXPECT_EQ(c.LastHandle() > h, t.done && t.copy);
        const std::vector<float> moved{2, 3, 0, 4, 5, 0}, kept{1, 2, 0, 3, 4, 0};
        EXPECT_EQ(c.Geometry(h), t.done && !t.copy ? moved : kept);
        if (!t.done) {
            EXPECT_EQ(ret.toInt(), 7);
        }
    }
}

// The store keeps coordinates within 1e30: a move, copy or transformation
// that would put any point of the items beyond it (or at no number) is
// refused whole, answers False and changes nothing; one that stays within
// it is made.
TEST(InterpPublicEdges, TransformationsBeyondTheStoreLimitAreRefusedWhole)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Call = std::function<bool(EdgesControl&, cKelo::LongArr&)>;
    auto matrix = [](float sx, float tx) {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        m(1, 1) = m(2, 2) = sx;
        m(3, 1) = tx;
        return m;
    };
    struct Case {
        const char* name;
        Call call;
        bool done;
    };
    const Case cases[] = {
        {"move far", [](EdgesControl& c, cKelo::LongArr& h) { return c.k.MoveItems(h, 8e29f, 0); }, false},
        {"move within", [](EdgesControl& c, cKelo::LongArr& h) { return c.k.MoveItems(h, 1e29f, -1e29f); }, true},
        {"copy far",
         [](EdgesControl& c, cKelo::LongArr& h) {
             rt::Variant ret;
             return c.k.CopyItems(h, 8e29f, 0, ret);
         },
         false},
        {"matrix scale", [&](EdgesControl& c, cKelo::LongArr& h) { return c.k.TransformItems(h, matrix(1e30f, 0)); },
         false},
        {"matrix shift", [&](EdgesControl& c, cKelo::LongArr& h) { return c.k.TransformItems(h, matrix(1, 9e29f)); },
         false},
        {"matrix no number", [&](EdgesControl& c, cKelo::LongArr& h) { return c.k.TransformItems(h, matrix(nan, 0)); },
         false},
        {"matrix copy",
         [&](EdgesControl& c, cKelo::LongArr& h) { return c.k.TransformItems(h, matrix(1e30f, 0), true); }, false},
        {"matrix within", [&](EdgesControl& c, cKelo::LongArr& h) { return c.k.TransformItems(h, matrix(2, 0)); },
         true},
        {"scale",
         [](EdgesControl& c, cKelo::LongArr& h) {
             float sx = 1e30f, sy = 1e30f;
             return c.k.ScaleItems(h, 0, 0, sx, sy);
         },
         false},
        {"rotate about a far point", [](EdgesControl& c, cKelo::LongArr& h) { return c.k.RotateItems(h, 1e30f, 0, 180); },
         false},
        {"mirror on a far line",
         [](EdgesControl& c, cKelo::LongArr& h) { return c.k.MirrorItems(h, 0, 1e30f, 1, 1e30f); }, false},
        {"stretch", [](EdgesControl& c, cKelo::LongArr& h) { return c.k.StretchItems(h, 0, 0, 3e29f, 4, 0, 0, 3e30f, 40); },
         false},
        {"paste far",
         [](EdgesControl& c, cKelo::LongArr& h) {
             float bx = 0, by = 0, x = 8e29f, y = 0;
             const std::vector<uint8_t> block = c.k.Copy_Kelo(h, bx, by);
             rt::Variant ret;
             return !block.empty() && c.k.Paste_Kelo(x, y, block, ret);
         },
         false},
        {"paste within",
         [](EdgesControl& c, cKelo::LongArr& h) {
             float bx = 0, by = 0, x = 1e29f, y = 0;
             const std::vector<uint8_t> block = c.k.Copy_Kelo(h, bx, by);
             rt::Variant ret;
             return !block.empty() && c.k.Paste_Kelo(x, y, block, ret);
         },
         true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EdgesControl c;
        const int32_t a = c.Line(1e29f, 2, 3e29f, 4), b = c.Circle(5, 5, 1);
        const std::vector<float> lineBefore = c.Geometry(a), circleBefore = c.Geometry(b);
        const int32_t last = c.LastHandle();
        cKelo::LongArr both{0, a, b};
        EXPECT_EQ(t.call(c, both), t.done);
        if (t.done) {
            EXPECT_TRUE(c.Geometry(a) != lineBefore || c.LastHandle() > last);
            continue;
        }
        EXPECT_EQ(c.Geometry(a), lineBefore);
        EXPECT_EQ(c.Geometry(b), circleBefore);
        EXPECT_EQ(c.LastHandle(), last);
        cKelo::LongArr all;
        EXPECT_EQ(c.k.GetAllHandlesArr(all), 2);
        // The refused call left no step: undo takes back the circle drawn last.
        int16_t kind = 0;
        EXPECT_EQ(c.k.CurrentUndo(kind), 2);
    }
}

// Geometry written back through the property members is the store's: a
// value beyond its coordinates (or no number) refuses the whole rewrite,
// which answers False and leaves the item, its handle and the undo history
// as they were; a node moved there is refused the same way.
TEST(InterpPublicEdges, GeometryWrittenBackBeyondTheStoreLimitIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Call = std::function<bool(EdgesControl&, int32_t)>;
    auto setGeometry = [](float x) {
        return [x](EdgesControl& c, int32_t h) {
            cKelo::LongArr handles{0, h}, types;
            cKelo::VariantArr props, geo;
            if (!c.k.GetProperties(handles, types, props, geo))
                return false;
            std::vector<rt::Variant> g = geo[1].arrayItems();
            g[4] = rt::Variant(x);
            geo[1] = rt::Variant::Array(4, std::move(g));
            return c.k.SetProperties(handles, types, props, geo);
        };
    };
    auto changeProperties = [](float x) {
        return [x](EdgesControl& c, int32_t h) {
            cKelo::Floats xyz{1, 2, 0, x, 4, 0};
            return c.k.ChangeProperties(h, rt::OneBased<std::string>(), xyz);
        };
    };
    auto moveNode = [](float x) { return [x](EdgesControl& c, int32_t) { return c.k.MoveNode(3, 4, 0, x, 4, 0); }; };
    struct Case {
        const char* name;
        Call call;
        bool done;
    };
    const Case cases[] = {
        {"set far", setGeometry(5e30f), false},       {"change no number", changeProperties(nan), false},
        {"set within", setGeometry(1e30f), true},     {"change far", changeProperties(-2e30f), false},
        {"change within", changeProperties(7), true}, {"node far", moveNode(5e30f), false},
        {"node within", moveNode(9e29f), true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EdgesControl c;
        const int32_t h = c.Line(1, 2, 3, 4);
        const std::vector<float> before = c.Geometry(h);
        int16_t kind = 0;
        const int32_t steps = c.k.CurrentUndo(kind);
        EXPECT_EQ(t.call(c, h), t.done);
        cKelo::LongArr all;
        ASSERT_EQ(c.k.GetAllHandlesArr(all), 1);
        if (t.done) {
            EXPECT_NE(c.Geometry(all[1]), before);
            continue;
        }
        EXPECT_EQ(all[1], h);
        EXPECT_EQ(c.Geometry(h), before);
        EXPECT_EQ(c.k.CurrentUndo(kind), steps);
    }
}

// A zoom step of the default factor 10 about the window's centre: a window
// 100 wide becomes 80 (in) or 120 (out).
TEST(InterpPublicEdges, ZoomStepsAboutTheCentre)
{
    EdgesControl c;
    c.Line(0, 0, 1000, 750);
    float kx0 = 0, ky0 = 0, kz0 = 0, kx1 = 1000, ky1 = 750, kz1 = 0;
    c.k.Shell().SetBoundsKelo(kx0, ky0, kz0, kx1, ky1, kz1);
    for (bool in : {true, false}) {
        float zx0 = 400, zy0 = 300, zx1 = 500, zy1 = 375;
        c.k.Shell().SetBoundsZoom(zx0, zy0, zx1, zy1);
        float a[4] = {};
        c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
        const float w = a[2] - a[0], mid = (a[2] + a[0]) / 2;
        ASSERT_NEAR(w, 100, 0.1);
        c.PointerAt(-50, -50);
        if (in)
            c.k.ZoomIn();
        else
            c.k.ZoomOut();
        c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
        EXPECT_NEAR(a[2] - a[0], w * (in ? 0.8f : 1.2f), 1e-3) << in;
        EXPECT_NEAR((a[2] + a[0]) / 2, mid, 1e-3) << in;
    }
}

// The deepest window zoomed into near one place and carried by the scroll
// bars to where the coordinates are larger (and a window that narrow could
// not be asked for) is still zoomed out of, step by step; a narrower one is
// still refused there.
TEST(InterpPublicEdges, ADeepWindowScrolledFartherStillZoomsOut)
{
    EdgesControl c;
    c.Line(0, 0, 16, 12);
    float kx0 = 0, ky0 = 0, kz0 = 0, kx1 = 16, ky1 = 12, kz1 = 0;
    ASSERT_TRUE(c.k.Shell().SetBoundsKelo(kx0, ky0, kz0, kx1, ky1, kz1));
    c.PointerAt(-50, -50);
    float a[4] = {};
    for (int i = 0; i < 200; ++i)
        c.k.ZoomIn();
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    ASSERT_LT(a[2] - a[0], 1e-4f);
    for (const bool horizontal : {true, false}) {
        KeloScrollBars& bars = *c.k.Scroll1();
        horizontal ? bars.HValue(60000) : bars.VValue(5000);
        horizontal ? bars.HChange() : bars.VChange();
    }
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    ASSERT_GT(a[0], 12);
    const float w = a[2] - a[0], h = a[3] - a[1];
    ASSERT_LT(w, a[0] * 1e-6f);
    float n[4] = {a[0], a[1], a[0] + w / 2, a[1] + h / 2};
    EXPECT_FALSE(c.k.Shell().SetBoundsZoom(n[0], n[1], n[2], n[3]));
    for (int i = 0; i < 5; ++i)
        c.k.ZoomOut();
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    EXPECT_NEAR(a[2] - a[0], w * std::pow(1.2f, 5.0f), w) << a[0] << " " << a[2];
}

// Layers: 256 names and states; a state of 9 becomes 0 in the caller's
// array; a carriage return becomes a blank; a names array of another size
// is refused.
TEST(InterpPublicEdges, LayerTable)
{
    EdgesControl c;
    std::vector<std::string> names;
    std::vector<int16_t> states;
    ASSERT_EQ(c.k.GetLayers(names, states), 256);
    ASSERT_EQ(names.size(), 256u);
    ASSERT_EQ(states.size(), 256u);
    names[2] = "a\rb";
    states[3] = 9;
    states[4] = 5;
    ASSERT_TRUE(c.k.SetLayers(names, states));
    EXPECT_EQ(states[3], 0);
    std::vector<std::string> n2;
    std::vector<int16_t> s2;
    c.k.GetLayers(n2, s2);
    EXPECT_EQ(n2[2], "a b");
    EXPECT_EQ(s2[3], 0);
    EXPECT_EQ(s2[4], 5);
    std::vector<std::string> few(10);
    EXPECT_FALSE(c.k.SetLayers(few, s2));
    // No states at all: every layer normal.
    std::vector<int16_t> noStates;
    ASSERT_TRUE(c.k.SetLayers(n2, noStates));
    std::vector<std::string> n3;
    std::vector<int16_t> s3;
    c.k.GetLayers(n3, s3);
    EXPECT_EQ(s3, std::vector<int16_t>(256, 0));
    EXPECT_TRUE(c.k.Shell().IsChanged());
}

// Small members: the pattern flags, the 16-bit limit of the pixel
// conversion, a snap step below 0, the undo kind after a move and after
// the history is cleared.
TEST(InterpPublicEdges, SmallMembers)
{
    EdgesControl c;
    EXPECT_EQ(c.k.CreatePatternFlags(-1, 0, 0, -1, 0), 36864);
    EXPECT_EQ(c.k.CreatePatternFlags(1, 1, 1, 1, 1), 0);
    float xs = 7, ys = 7;
    EXPECT_FALSE(c.k.LongToSingle(40000, 10, xs, ys));
    EXPECT_FALSE(c.k.LongToSingle(32768, 10, xs, ys));
    EXPECT_EQ(xs, 7);
    EXPECT_FALSE(c.k.SnapToStepSet(-1, 5));
    EXPECT_TRUE(c.k.SnapToStepSet(2, 3));
    EXPECT_EQ(c.k.SnapToStepX(), 2);
    EXPECT_EQ(c.k.SnapToStepY(), 3);
    EXPECT_FALSE(c.k.SnapToStepSet(4, -1));
    EXPECT_EQ(c.k.SnapToStepX(), 2);
    EXPECT_TRUE(c.k.ClearUndoRedoMemory());
    const int32_t h = c.Line(0, 0, 5, 5);
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.MoveItems(one, 1, 1));
    int16_t kind = -5;
    // Two entries in the ring: the creation and the move.
    EXPECT_EQ(c.k.CurrentUndo(kind), 2);
    EXPECT_EQ(kind, 7);
    EXPECT_TRUE(c.k.ClearUndoRedoMemory());
    EXPECT_EQ(c.k.CurrentUndo(kind), 0);
    EXPECT_EQ(kind, 0);
}

// The selection region's members without a selection answer False; the
// bounding box of no size is taken and switches the box off.
TEST(InterpPublicEdges, SelectRegionMembers)
{
    EdgesControl c;
    const int32_t h = c.Line(10, 10, 30, 30);
    float a = 1, b = 2, d = 3, e = 4;
    EXPECT_FALSE(c.k.GetSelectRegionBorders(a, b, d, e));
    EXPECT_EQ((std::vector<float>{a, b, d, e}), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(c.k.SetSelectRegionBoundingBox(0, 0, 100, 100));
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.SelectItems(one));
    EXPECT_TRUE(c.k.SetSelectRegionBoundingBox(100, 100, 0, 0));
    EXPECT_TRUE(c.Dim().RegionHasBorders);
    EXPECT_EQ(c.Dim().xMinSelB, 0);
    EXPECT_EQ(c.Dim().yMaxSelB, 100);
    EXPECT_TRUE(c.k.SetSelectRegionBoundingBox(5, 5, 5, 5));
    EXPECT_FALSE(c.Dim().RegionHasBorders);
    EXPECT_TRUE(c.k.GetSelectRegionBorders(a, b, d, e));
    // Dragging disabled: no grip under the mouse.
    c.Prop().RegionDragDisable(-1);
    EXPECT_EQ(c.Nav().MouseInRgn(), -1);
    c.Prop().RegionDragDisable(0);
    // The region switched off: both members answer False.
    c.Prop().SelectRegionOn(0);
    float f = 9, g = 9, i = 9, j = 9;
    EXPECT_FALSE(c.k.GetSelectRegionBorders(f, g, i, j));
    EXPECT_EQ(f, 9);
    EXPECT_FALSE(c.k.SetSelectRegionBoundingBox(0, 0, 100, 100));
}

// Blocks: a name of 9 letters is refused; of 8 the file is written in the
// block folder.
TEST(InterpPublicEdges, BlockNames)
{
    EdgesControl c;
    const std::string lib = c.BlockFolder();
    const int32_t h = c.Line(0, 0, 10, 10);
    cKelo::LongArr one{0, h};
    EXPECT_FALSE(c.k.CreateBlock(one, "ABCDEFGHI", 0, 0));
    EXPECT_TRUE(c.k.CreateBlock(one, "ABCDEFGH", 0, 0));
    EXPECT_TRUE(QDir(QString::fromStdString(lib)).entryList(QDir::Files).join(",").toUpper().contains("ABCDEFGH.BLK"))
        << lib;
    cKelo::LongArr none{0};
    EXPECT_FALSE(c.k.CreateBlock(none, "X", 0, 0));
}

// A block whose insertion point is no number or lies past what the store
// keeps of a coordinate is refused: its items stay in the drawing and no
// block file is made. (Past the store the items went into the block and the
// insert that was to replace them was never written.)
TEST(InterpPublicEdges, BlocksRefuseAnInsertionPointTheStoreCannotKeep)
{
    EdgesControl c;
    const QString blocks = QString::fromStdString(c.BlockFolder());
    const int32_t a = c.Line(0, 0, 10, 10), b = c.Line(10, 10, 20, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y;
    } points[] = {{nan, 0}, {0, inf}, {3e38f, 0}, {0, -2e30f}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y);
        cKelo::LongArr two{0, a, b};
        EXPECT_FALSE(c.k.CreateBlock(two, "FAR", p.x, p.y));
        cKelo::LongArr all;
        EXPECT_EQ(c.k.GetAllHandlesArr(all), 2);
        EXPECT_TRUE(QDir(blocks).entryList(QDir::Files).isEmpty());
    }
    cKelo::LongArr two{0, a, b};
    EXPECT_TRUE(c.k.CreateBlock(two, "NEAR", 5, 5));
}

// A text or block insert whose scale or angle is not a number, or whose
// scale is beyond what a record keeps, is refused: no item is made and the
// drawing's extents stay numbers. Sound values still make their items.
TEST(InterpPublicEdges, TextsAndBlocksRefuseScalesAndAnglesThatAreNoNumbers)
{
    EdgesControl c;
    const int32_t h = c.Line(0, 0, 10, 10);
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.CreateBlock(one, "TRANS", 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float scale, angle;
        bool made;
    };
    for (const Case& t : {Case{nan, 0, false}, Case{1, nan, false}, Case{1e38f, 0, false},
                          Case{std::numeric_limits<float>::infinity(), 0, false}, Case{2, 30, true}}) {
        SCOPED_TRACE(testing::Message() << t.scale << " " << t.angle);
        float x = 1, y = 2, z = 0, scale = t.scale, angle = t.angle;
        int16_t font = 1;
        std::string text = "AB";
        cKelo::Pen pen;
        const int32_t ht = c.k.Add_Text(text, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false,
                                        -1, pen);
        EXPECT_EQ(ht != 0, t.made);
        std::string block = "TRANS";
        scale = t.scale;
        angle = t.angle;
        const int32_t hb = c.k.Add_Block(block, x, y, z, rt::Variant(), scale, angle);
        EXPECT_EQ(hb != 0, t.made);
    }
    cKelo::LongArr all;
    ASSERT_EQ(c.k.GetAllHandlesArr(all), 3);
    float box[6] = {};
    ASSERT_TRUE(c.k.GetBorder(all, box[0], box[1], box[2], box[3], box[4], box[5]));
    for (float v : box)
        EXPECT_TRUE(std::isfinite(v));
}

// The clipboard block: items from (2, 3) copied at base (5, 5) and pasted
// at (10, 10) come out moved by (7, 8); the block's length is 49 plus its
// two upper bounds; a changed signature or a short block pastes nothing.
TEST(InterpPublicEdges, ClipboardBlockPastes)
{
    EdgesControl c;
    const int32_t h = c.Line(2, 3, 12, 9);
    cKelo::LongArr one{0, h};
    float bx = 5, by = 5;
    const std::vector<uint8_t> block = c.k.Copy_Kelo(one, bx, by);
    ASSERT_GE(block.size(), 47u);
    int32_t ud = 0, ue = 0;
    std::memcpy(&ud, block.data() + 39, 4);
    std::memcpy(&ue, block.data() + 43, 4);
    EXPECT_EQ(block.size(), size_t(49 + ud + ue));
    float px = 10, py = 10;
    rt::Variant ret;
    ASSERT_TRUE(c.k.Paste_Kelo(px, py, block, ret));
    const std::vector<float> g = c.Geometry(c.LastHandle());
    ASSERT_GE(g.size(), 6u);
    EXPECT_FLOAT_EQ(g[0], 9);
    EXPECT_FLOAT_EQ(g[1], 11);
    std::vector<uint8_t> bad = block;
    bad[3] ^= 1;
    const int32_t last = c.LastHandle();
    EXPECT_FALSE(c.k.Paste_Kelo(px, py, bad, ret));
    std::vector<uint8_t> shortBlock(block.begin(), block.begin() + 46);
    EXPECT_FALSE(c.k.Paste_Kelo(px, py, shortBlock, ret));
    EXPECT_EQ(c.LastHandle(), last);
    cKelo::LongArr none{0};
    rt::Variant keep(3);
    EXPECT_FALSE(c.k.CopyItems(none, 1, 1, keep));
    EXPECT_EQ(keep.toInt(), 3);
}

namespace {

} // namespace

// SVG: a width of 10 cm and a height of 0 on a window twice as wide as high
// gives 10 by 5 cm; read back by an outside renderer. A movie with a frame
// rate of 0 runs at 20, written back.
TEST(InterpPublicEdges, SvgSizeAndMovieRate)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    const std::string svg = c.File("half.svg");
    ASSERT_TRUE(c.k.PrintToSVG(svg, 10, 0));
    const QString text = QString::fromUtf8(c.Read(svg));
    EXPECT_TRUE(text.contains("width=\"10cm\"")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("height=\"5cm\"")) << text.left(400).toStdString();
    EXPECT_TRUE(testsupport::RunTool("rsvg-convert", {"-o", c.data.filePath("half.png"), QString::fromStdString(svg)}));
    EXPECT_FALSE(c.k.PrintToSVG(c.File("none.svg"), 0, 0));
    EXPECT_FALSE(c.k.PrintToSVG(c.File("none.svg"), 10, 0, true));
    EXPECT_FALSE(QFile::exists(c.data.filePath("none.svg")));
    // A size below 0, given or completed from the window, is no picture
    // (an SVG reader shows nothing of it): refused, the file left alone.
    const std::string kept = c.File("kept.svg");
    for (const auto& [w, h] : {std::pair{-5.0f, -5.0f}, {-10.0f, 0.0f}, {0.0f, -5.0f}, {10.0f, -5.0f}}) {
        QFile old(QString::fromStdString(kept));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        EXPECT_FALSE(c.k.PrintToSVG(kept, w, h)) << w << " " << h;
        EXPECT_EQ(c.Read(kept), QByteArray("old")) << w << " " << h;
    }
    // So is a window with a corner that is no number: its view box came out
    // with no width or height.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const std::array<float, 4>& box : {std::array<float, 4>{nan, 0, 20, 10}, std::array<float, 4>{0, 0, inf, 10},
                                            std::array<float, 4>{0, -inf, 20, 10}, std::array<float, 4>{0, 0, 20, nan}}) {
        EXPECT_FALSE(c.k.PrintToSVG(kept, 10, 5, false, box[0], box[1], box[2], box[3])) << box[0] << " " << box[3];
        EXPECT_EQ(c.Read(kept), QByteArray("old")) << box[0] << " " << box[3];
    }

    std::string swf = c.File("rate.swf");
    int32_t rate = 0;
    bool selected = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int16_t alpha = 255;
    ASSERT_TRUE(c.k.PrintToSWF(swf, 400, 200, rate, selected, x0, y0, x1, y1, alpha));
    EXPECT_EQ(rate, 20);
    const QByteArray movie = c.Read(swf);
    ASSERT_GE(movie.size(), 20);
}

// DXF: the whole drawing selected for the export (nothing left selected),
// the base point the lower corner of the extents plus the offsets; read
// back by an outside reader.
TEST(InterpPublicEdges, DxfExportReadBack)
{
    EdgesControl c;
    c.Line(2, 3, 12, 9);
    c.Circle(20, 20, 5);
    const std::string dxf = c.File("out.dxf");
    EXPECT_FALSE(c.k.PrintToDXF(c.File("none.dxf"), true));
    EXPECT_FALSE(QFile::exists(c.data.filePath("none.dxf")));
    ASSERT_TRUE(c.k.PrintToDXF(dxf, false, 1, 1, 0));
    EXPECT_FALSE(c.k.isSelected());
    QByteArray out, errors;
    const QString script = "import ezdxf,sys\n"
                           "d=ezdxf.readfile(sys.argv[1])\n"
                           "print(d.header.get('$INSBASE'))\n"
                           "for e in d.modelspace():\n"
                           "  if e.dxftype()=='LINE': print('LINE',e.dxf.start,e.dxf.end)\n"
                           "  elif e.dxftype()=='CIRCLE': print('CIRCLE',e.dxf.center,e.dxf.radius)\n"
                           "  else: print(e.dxftype())\n";
    ASSERT_TRUE(testsupport::RunTool("/usr/bin/python3", {"-c", script, QString::fromStdString(dxf)}, &out, &errors))
        << errors.toStdString();
    // The base point: the lower corner (2, 3) of the extents plus (1, 1).
    EXPECT_TRUE(out.contains("(3.0, 4.0)")) << out.toStdString();
    EXPECT_TRUE(out.contains("LINE (2.0, 3.0, 0.0) (12.0, 9.0, 0.0)")) << out.toStdString();
    EXPECT_TRUE(out.contains("CIRCLE (20.0, 20.0, 0.0) 5.0")) << out.toStdString();
}

// Plot files: another type than PLT and PIC gives no command and False; a
// flat window is refused; the paper settings are the user's afterwards
// (the plot itself is the plot tool's, not run here).
TEST(InterpPublicEdges, PlotFileTypes)
{
    EdgesControl c;
    c.Line(0, 0, 100, 50);
    const float px = c.Prop().PrintPaperX_MM(), py = c.Prop().PrintPaperY_MM();
    std::string plt = c.File("out.plt"), type = "plt";
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    c.Nav().PrintToFile(plt, type, x0, y0, x1, y1);
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{0, 0, 100, 50}));
    EXPECT_EQ(c.Prop().PrintPaperX_MM(), px);
    EXPECT_EQ(c.Prop().PrintPaperY_MM(), py);
    std::string other = c.File("out.xyz"), xyz = "XYZ";
    float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    EXPECT_FALSE(c.Nav().PrintToFile(other, xyz, a0, b0, a1, b1));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other)));
    float f0 = 0, f1 = 0, f2 = 10, f3 = 0;
    EXPECT_FALSE(c.k.PrintToPLT(c.File("flat.plt"), f0, f1, f2, f3));
}

// Saving under another name: a bare name and the data folder's path of it
// save a copy; another folder, an empty name or the extension alone save
// nothing; the open drawing keeps its name and reads unchanged.
TEST(InterpPublicEdges, SaveAsNames)
{
    EdgesControl c;
    c.Line(0, 0, 10, 10);
    const std::string kept = c.Dim().sKeloFile;
    std::string dataDir = c.Dim().sDataDir();
    ASSERT_TRUE(c.k.SaveAs("copy1"));
    EXPECT_TRUE(QDir(QString::fromStdString(dataDir)).entryList(QDir::Files).join(",").toUpper().contains("COPY1.KLO"));
    EXPECT_EQ(c.Dim().sKeloFile, kept);
    EXPECT_FALSE(c.k.Shell().IsChanged());
    EXPECT_TRUE(c.k.SaveAs(dataDir + "copy2.klo"));
    QTemporaryDir other;
    EXPECT_FALSE(c.k.SaveAs(other.filePath("copy3").toStdString()));
    EXPECT_FALSE(c.Nav().FileSaveAs(dataDir, ""));
    EXPECT_FALSE(c.Nav().FileSaveAs(dataDir, ".KLO"));
    EXPECT_FALSE(c.Nav().FileSaveAs(dataDir + "nowhere/", "x"));
}

// Pictures: a flat box or a missing file makes nothing; a metafile takes a
// flat box; a missing picture file has no size.
TEST(InterpPublicEdges, PictureItemsAndMissingFiles)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    const std::string wmf = c.File("pic.wmf");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToWMF(wmf, 200, 100, false, x0, y0, x1, y1));
    QImage png(50, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    const std::string pngFile = c.File("pic.png");
    ASSERT_TRUE(png.save(QString::fromStdString(pngFile)));
    int16_t layer = -1;
    EXPECT_EQ(c.k.Add_Picture(rt::OneBased<std::string>{pngFile}, 5, 5, 5, 10, 0, rt::Variant(), layer), 0);
    EXPECT_EQ(c.k.Add_Picture(rt::OneBased<std::string>{pngFile, c.File("missing.png")}, 0, 0, 10, 10, 0,
                              rt::Variant(), layer),
              0);
    const int32_t h = c.k.Add_Picture(rt::OneBased<std::string>{pngFile}, 10, 10, 0, 0, 0, rt::Variant(), layer);
    ASSERT_GT(h, 0);
    // The box put in order: (xMin, yMax), (xMax, yMax), (xMax, yMin), (xMin, yMin).
    const std::vector<float> g = c.Geometry(h);
    EXPECT_EQ(g, (std::vector<float>{0, 10, 0, 10, 10, 0, 10, 0, 0, 0, 0, 0}));
    EXPECT_GT(c.k.Add_WMF(rt::OneBased<std::string>{wmf}, 5, 5, 5, 10, 0, rt::Variant(), layer), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(wmf)));
    float w = -1, hgt = -1;
    EXPECT_FALSE(c.k.GetPictureSize(c.File("missing.png"), w, hgt));
    EXPECT_EQ(w, -1);
    c.Prop().PrintUnit_MM(0);
    EXPECT_TRUE(c.k.GetPictureSize(pngFile, w, hgt));
    // 50 by 20 pixels at 96 per inch, at 10 mm a drawing unit.
    EXPECT_NEAR(w, 50 * 25.4 / 96 / 10, 1e-4);
    EXPECT_NEAR(hgt, 20 * 25.4 / 96 / 10, 1e-4);
    // JPEG, bitmap, XML and RTF outputs refuse what they must.
    EXPECT_FALSE(c.k.PrintToJPG(c.File("none.jpg"), 0, 0));
    EXPECT_FALSE(QFile::exists(c.data.filePath("none.jpg")));
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    EXPECT_FALSE(c.k.PrintToBMP(c.File("none.bmp"), 0, 0, false, b0, b1, b2, b3));
    std::string empty;
    EXPECT_FALSE(c.k.PrintToXML(empty));
    EXPECT_FALSE(c.k.PrintToRTF("", 100, 100));
    EXPECT_TRUE(c.k.PrintToJPG(c.File("w.jpg"), 800, 0));
    const QImage jpg(c.data.filePath("w.jpg"));
    // The picture box of 800 by 400 and one more pixel each way.
    EXPECT_EQ(jpg.width(), 801);
    EXPECT_EQ(jpg.height(), 401);
    EXPECT_TRUE(c.k.PrintScreenToBMP(c.File("screen.bmp")));
    const QImage bmp(c.data.filePath("screen.bmp"));
    EXPECT_EQ(bmp.width(), 400);
    EXPECT_EQ(bmp.height(), 300);
}

// Two different pictures of one name each keep their own: the drawing shows
// the first red and the second blue, and the same picture placed again
// shares its stored entry.
TEST(InterpPublicEdges, PicturesOfOneNameKeepEachTheirOwn)
{
    EdgesControl c;
    ASSERT_TRUE(QDir(c.data.path()).mkpath(QStringLiteral("other")));
    const std::string red = c.File("pic.png"), blue = c.File("other/PIC.png");
    for (const auto& [file, colour] : {std::pair{red, Qt::red}, std::pair{blue, Qt::blue}}) {
        QImage png(40, 40, QImage::Format_RGB32);
        png.fill(colour);
        ASSERT_TRUE(png.save(QString::fromStdString(file)));
    }
    int16_t layer = -1;
    ASSERT_GT(c.k.Add_Picture(rt::OneBased<std::string>{red}, 0, 0, 10, 10, 0, rt::Variant(), layer), 0);
    ASSERT_GT(c.k.Add_Picture(rt::OneBased<std::string>{blue}, 20, 0, 30, 10, 0, rt::Variant(), layer), 0);
    const auto stored = [&c] { return c.k.Instance()->WMFMem().MaxItems() + c.k.Instance()->BMPMem().MaxItems(); };
    EXPECT_EQ(stored(), 2);
    ASSERT_GT(c.k.Add_Picture(rt::OneBased<std::string>{red}, 40, 0, 50, 10, 0, rt::Variant(), layer), 0);
    EXPECT_EQ(stored(), 2);
    ASSERT_TRUE(c.k.PrintToJPG(c.File("two.jpg"), 1000, 0));
    const QImage shot(c.data.filePath("two.jpg"));
    ASSERT_FALSE(shot.isNull());
    // The three boxes' centres across the picture's width.
    const int y = shot.height() / 2;
    for (const auto& [x, colour] : {std::pair{shot.width() / 10, QColor(Qt::red)},
                                    std::pair{shot.width() / 2, QColor(Qt::blue)},
                                    std::pair{shot.width() * 9 / 10, QColor(Qt::red)}}) {
        const QColor got = shot.pixelColor(x, y);
        EXPECT_LT(std::abs(got.red() - colour.red()) + std::abs(got.blue() - colour.blue()), 80)
            << x << ": " << got.name().toStdString();
    }
}

// The selection's bounds with nothing selected: False, the arguments as
// passed. The region dragged by its centre inside a bounding box stops at
// the box and keeps its size.
TEST(InterpPublicEdges, SelectionBoundsAndRegionDrag)
{
    EdgesControl c;
    const int32_t h = c.Line(10, 10, 30, 30);
    float b[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(c.Nav().BoundsSelectedItems_Get(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ((std::vector<float>(b, b + 6)), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.SelectItems(one));
    EXPECT_TRUE(c.Nav().BoundsSelectedItems_Get(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ((std::vector<float>(b, b + 6)), (std::vector<float>{10, 10, 0, 30, 30, 0}));
    c.Dim().xMinSel = 10, c.Dim().yMinSel = 10, c.Dim().xMaxSel = 30, c.Dim().yMaxSel = 30;
    ASSERT_TRUE(c.k.SetSelectRegionBoundingBox(0, 0, 100, 100));
    c.Dim().xMinSel = 10, c.Dim().yMinSel = 10, c.Dim().xMaxSel = 30, c.Dim().yMaxSel = 30;
    int32_t dx = -1000, dy = 0;
    int16_t moved = 0;
    EXPECT_TRUE(c.Nav().DragRgn(8, dx, dy, moved));
    EXPECT_EQ((std::vector<float>{c.Dim().xMinSel, c.Dim().yMinSel, c.Dim().xMaxSel, c.Dim().yMaxSel}),
              (std::vector<float>{0, 10, 20, 30}));
    EXPECT_NE(moved, 0);
    int32_t ex = 100000, ey = 0;
    EXPECT_TRUE(c.Nav().DragRgn(2, ex, ey, moved));
    EXPECT_EQ(c.Dim().xMaxSel, 100);
    int16_t nine = 9;
    EXPECT_EQ(c.Nav().MouseRgnPointer(nine), 0);
    EXPECT_FALSE(c.Nav().DragRgn(9, ex, ey, moved));
}

// A closed square of four segments, one stored the other way round, gets
// one polyline outside it and one inside; one undo takes a call's items
// away together. Segments that do not touch make nothing.
TEST(InterpPublicEdges, OutlinesOfAClosedPolylineAndTheirUndo)
{
    EdgesControl c;
    cKelo::Floats x{0, 10, 10, 0, 0}, y{0, 0, 10, 10, 0}, z{0, 0, 0, 0, 0};
    cKelo::Pen pen;
    int32_t square = c.k.Add_PolyLine(x, y, z, rt::Variant(), pen);
    ASSERT_GT(square, 0);
    int32_t type = 0;
    std::vector<float> g = c.Geometry(square, &type);
    ASSERT_EQ(g.size(), 24u) << type;
    // The third segment stored reversed.
    std::swap_ranges(g.begin() + 12, g.begin() + 15, g.begin() + 15);
    {
        cKelo::LongArr h{0, square};
        cKelo::LongArr types;
        cKelo::VariantArr props, geo;
        ASSERT_TRUE(c.k.GetProperties(h, types, props, geo));
        std::vector<rt::Variant> items;
        for (float v : g)
            items.emplace_back(v);
        geo[1] = rt::Variant::Array(4, std::move(items));
        ASSERT_TRUE(c.k.SetProperties(h, types, props, geo));
        square = h[1];
    }
    ASSERT_EQ(c.Geometry(square)[12], 0);
    cKelo::LongArr one{0, square};
    rt::Variant ret;
    const int32_t before = c.LastHandle();
    ASSERT_TRUE(c.k.CopyOutside(one, 1, ret));
    ASSERT_GT(c.LastHandle(), before);
    float b[6] = {};
    cKelo::LongArr made{0, c.LastHandle()};
    ASSERT_TRUE(c.k.GetBorder(made, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[0], -1, 1e-4);
    EXPECT_NEAR(b[1], -1, 1e-4);
    EXPECT_NEAR(b[3], 11, 1e-4);
    EXPECT_NEAR(b[4], 11, 1e-4);
    const int32_t outside = c.LastHandle();
    ASSERT_TRUE(c.k.CopyInside(one, 1, ret));
    cKelo::LongArr in{0, c.LastHandle()};
    ASSERT_TRUE(c.k.GetBorder(in, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[0], 1, 1e-4);
    EXPECT_NEAR(b[3], 9, 1e-4);
    int16_t kind = 0;
    // A range of new records (kind 18) reports as a change.
    EXPECT_GT(c.k.CurrentUndo(kind), 0);
    EXPECT_EQ(kind, 13);
    // One undo: the inner copy goes, the outer stays.
    c.Nav().Command(24);
    EXPECT_FALSE(c.Exists(c.LastHandle()));
    EXPECT_TRUE(c.Exists(outside));
}

// The undo recorder: two items added while it is on make one Create step.
TEST(InterpPublicEdges, UndoRecorderMakesOneStep)
{
    EdgesControl c;
    EXPECT_TRUE(c.k.ClearUndoRedoMemory());
    c.k.Shell().UndoRecorderOn(true);
    c.Line(0, 0, 1, 1);
    c.Line(1, 1, 2, 0);
    c.k.Shell().UndoRecorderOn(false);
    int16_t kind = 0;
    EXPECT_EQ(c.k.CurrentUndo(kind), 1);
    EXPECT_EQ(kind, 3);
}

// Clearing the drawing, and the clipboard's metafile pasted at its own size.
TEST(InterpPublicEdges, DestroyDrawingAndClipboardPaste)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    QGuiApplication::clipboard()->clear();
    float bx = 0, by = 0;
    int16_t layer = -1;
    EXPECT_EQ(c.k.PasteFromClipboard(bx, by, 0, 0, 0, rt::Variant(), layer), 0);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.CopyToClipboard(200, 100, false, x0, y0, x1, y1));
    const int32_t h = c.k.PasteFromClipboard(bx, by, 0, 0, 0, rt::Variant(), layer);
    ASSERT_GT(h, 0);
    cKelo::LongArr one{0, h};
    float b[6] = {};
    ASSERT_TRUE(c.k.GetBorder(one, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_GT(b[3] - b[0], 0);
    EXPECT_GT(b[4] - b[1], 0);
    EXPECT_TRUE(c.k.DestroyDrawing());
    EXPECT_FALSE(c.Exists(h));
    EXPECT_FALSE(c.Exists(1));
}

// The bound properties: a zoom window made flat by a write is not taken
// (the old value reads back); a minimum written above the maximum is taken
// as it is.
TEST(InterpPublicEdges, BoundPropertiesOnTheEngine)
{
    EdgesControl c;
    c.Line(0, 0, 100, 75);
    cKeloNav& n = c.Nav();
    const float zx0 = n.xMinZoom(), zx1 = n.xMaxZoom();
    ASSERT_NE(zx0, zx1);
    n.xMaxZoom(zx0);
    EXPECT_EQ(n.xMaxZoom(), zx1);
    EXPECT_EQ(n.xMinZoom(), zx0);
    n.BoundsDrawing_Calc();
    EXPECT_EQ((std::vector<float>{n.xMin(), n.yMin(), n.xMax(), n.yMax()}), (std::vector<float>{0, 0, 100, 75}));
    n.xMin(200);
    EXPECT_EQ(n.xMin(), 200);
    EXPECT_EQ(n.xMax(), 100);
}

// The device output puts the surface back: its size, the drawing area, the
// zoom window and the print target.
TEST(InterpPublicEdges, DeviceOutputPutsTheSurfaceBack)
{
    EdgesControl c;
    c.Line(0, 0, 100, 75);
    cKeloNav& n = c.Nav();
    // The extents' recount widens the drawing area to the items first.
    n.BoundsDrawing_Calc();
    const int32_t w = n.ScaleWidth(), h = n.ScaleHeight();
    const std::vector<float> zoom{n.xMinZoom(), n.yMinZoom(), n.xMaxZoom(), n.yMaxZoom()};
    const std::vector<float> area{n.xMinKlo(), n.yMinKlo(), n.xMaxKlo(), n.yMaxKlo()};
    gdi::HDC dc = gdi::CreateImageDC(32767, 2);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(c.k.PrintTohDC(dc, 32767, 2, false, 0, 0, x0, y0, x1, y1));
    gdi::DeleteDC(dc);
    EXPECT_EQ(n.ScaleWidth(), w);
    EXPECT_EQ(n.ScaleHeight(), h);
    EXPECT_EQ(n.PrintDevice(), 0);
    EXPECT_EQ((std::vector<float>{n.xMinZoom(), n.yMinZoom(), n.xMaxZoom(), n.yMaxZoom()}), zoom);
    EXPECT_EQ((std::vector<float>{n.xMinKlo(), n.yMinKlo(), n.xMaxKlo(), n.yMaxKlo()}), area);
}

// The vector hatch pattern refuses more than 1,024 segments and arrays of
// different sizes; the status, the pixel size and the line start point.
TEST(InterpPublicEdges, HatchPatternStatusAndUnits)
{
    EdgesControl c;
    cKelo::Floats many, one{1}, two{1, 2};
    for (int i = 0; i < 1025; ++i)
        many.Add(float(i));
    float dX = -1, dY = 2, rot = 0, scale = 0;
    EXPECT_EQ(c.k.CreateVectorHatchPattern(many, many, many, many, dX, dY, rot, scale), "");
    EXPECT_EQ(c.k.CreateVectorHatchPattern(one, one, two, one, dX, dY, rot, scale), "");
    const std::string p = c.k.CreateVectorHatchPattern(one, one, one, one, dX, dY, rot, scale);
    ASSERT_EQ(p.size(), size_t((9 + 2 + 4) * 4));
    // The identity, then dX and dY times the scale, then the segment.
    std::vector<float> reals(15);
    std::memcpy(reals.data(), p.data(), p.size());
    EXPECT_EQ(reals, (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 1, 1, 1, 1}));
    // At scale 2 the steps double, the segments do not; a turn of 360
    // degrees is the identity again.
    float sx = 3, sy = 1, turn = 360, doubled = 2;
    const std::string q = c.k.CreateVectorHatchPattern(one, one, one, one, sx, sy, turn, doubled);
    ASSERT_EQ(q.size(), size_t((9 + 2 + 4) * 4));
    std::memcpy(reals.data(), q.data(), q.size());
    EXPECT_EQ(std::vector<float>(reals.begin() + 9, reals.end()), (std::vector<float>{6, 2, 1, 1, 1, 1}));
    EXPECT_NEAR(reals[0], 2, 1e-4);
    EXPECT_NEAR(reals[4], 2, 1e-4);
    EXPECT_NEAR(reals[1], 0, 1e-4);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(dX, 0);
    EXPECT_EQ(dY, 2);
    KeloStatus_t status;
    EXPECT_TRUE(c.k.GetKeloStatus(status));
    EXPECT_EQ(status.scaleon, 0);
    EXPECT_GT(c.k.UnitX(), 0);
    EXPECT_GT(c.k.UnitY(), 0);
    float lx = 5, ly = 5, lz = 5;
    EXPECT_FALSE(c.k.GetLineStartPoint(lx, ly, lz));
}

// With the origin at the top left, the top-left grip moves the region's
// minimum x and y; without it, dragging the top edge below the bottom
// leaves the maximum under the minimum.
TEST(InterpPublicEdges, RegionGripsByTheOrigin)
{
    EdgesControl c;
    const int32_t h = c.Line(10, 10, 30, 30);
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.SelectItems(one));
    const float unit = c.k.UnitX();
    for (bool topLeft : {true, false}) {
        c.Prop().OriginTopLeft(topLeft ? -1 : 0);
        c.Dim().RegionHasBorders = false;
        c.Dim().xMinSel = 10, c.Dim().yMinSel = 10, c.Dim().xMaxSel = 30, c.Dim().yMaxSel = 30;
        int32_t dx = 2, dy = 2;
        int16_t moved = 0;
        ASSERT_TRUE(c.Nav().DragRgn(0, dx, dy, moved));
        EXPECT_EQ(moved, 0);
        if (topLeft) {
            EXPECT_NEAR(c.Dim().xMinSel, 10 + 2 * unit, 1e-3);
            EXPECT_NEAR(c.Dim().yMinSel, 10 + 2 * c.k.UnitY(), 1e-3);
            EXPECT_EQ(c.Dim().yMaxSel, 30);
        } else {
            EXPECT_NEAR(c.Dim().xMinSel, 10 + 2 * unit, 1e-3);
            EXPECT_NEAR(c.Dim().yMaxSel, 30 + 2 * c.k.UnitY(), 1e-3);
            EXPECT_EQ(c.Dim().yMinSel, 10);
        }
    }
    c.Dim().xMinSel = 10, c.Dim().yMinSel = 10, c.Dim().xMaxSel = 30, c.Dim().yMaxSel = 30;
    int32_t dx = 0, dy = -int32_t(std::ceil(30 / c.k.UnitY()));
    int16_t moved = 0;
    ASSERT_TRUE(c.Nav().DragRgn(4, dx, dy, moved));
    EXPECT_LT(c.Dim().yMaxSel, c.Dim().yMinSel);
    for (int16_t g : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        int16_t grip = g;
        static const int32_t pointers[] = {8, 6, 8, 6, 7, 9, 7, 9, 15, 0};
        EXPECT_EQ(c.Nav().MouseRgnPointer(grip), pointers[g]) << g;
    }
}

// A zoom step about the mouse keeps the drawing point under it; a step out
// of a window that fills the drawing area goes back to the previous window
// instead of widening.
TEST(InterpPublicEdges, ZoomStepsAboutTheMouseAndAtTheArea)
{
    EdgesControl c;
    c.k.show();
    QCoreApplication::processEvents();
    c.Line(0, 0, 1000, 750);
    float kx0 = 0, ky0 = 0, kz0 = 0, kx1 = 1000, ky1 = 750, kz1 = 0;
    c.k.Shell().SetBoundsKelo(kx0, ky0, kz0, kx1, ky1, kz1);
    float zx0 = 400, zy0 = 300, zx1 = 500, zy1 = 375;
    c.k.Shell().SetBoundsZoom(zx0, zy0, zx1, zy1);
    c.PointerAt(100, 80);
    float mx = 0, my = 0;
    ASSERT_TRUE(c.k.CurrentXY(mx, my));
    float a[4] = {};
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    const float w = a[2] - a[0];
    c.k.ZoomIn();
    float b[4] = {};
    c.k.Shell().GetBoundsZoom(b[0], b[1], b[2], b[3]);
    EXPECT_NEAR(b[2] - b[0], w * 0.8f, 1e-2);
    float nx = 0, ny = 0;
    ASSERT_TRUE(c.k.CurrentXY(nx, ny));
    EXPECT_NEAR(nx, mx, 0.5);
    EXPECT_NEAR(ny, my, 0.5);

    // The window of the whole area, then one step out: back to the last
    // window of the history.
    c.PointerAt(-50, -50);
    float fx0 = 0, fy0 = 0, fx1 = 1000, fy1 = 750;
    c.k.Shell().SetBoundsZoom(fx0, fy0, fx1, fy1);
    float f[4] = {};
    c.k.Shell().GetBoundsZoom(f[0], f[1], f[2], f[3]);
    c.k.ZoomOut();
    float g[4] = {};
    c.k.Shell().GetBoundsZoom(g[0], g[1], g[2], g[3]);
    EXPECT_LE(g[2] - g[0], f[2] - f[0] + 1e-3);
    EXPECT_GE(g[0], 0 - 1e-3);
}

// SVG and movie of the selected items keep the selection; of the whole
// drawing they leave nothing selected.
TEST(InterpPublicEdges, WriterOutputsAndTheSelection)
{
    EdgesControl c;
    const int32_t h = c.Line(0, 0, 20, 10);
    c.Line(5, 5, 6, 6);
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.SelectItems(one));
    ASSERT_TRUE(c.k.PrintToSVG(c.File("sel.svg"), 10, 5, true));
    EXPECT_TRUE(c.k.isSelected());
    std::string swf = c.File("sel.swf");
    int32_t rate = 12;
    bool selected = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int16_t alpha = 255;
    ASSERT_TRUE(c.k.PrintToSWF(swf, 400, 200, rate, selected, x0, y0, x1, y1, alpha));
    EXPECT_TRUE(c.k.isSelected());
    EXPECT_EQ(rate, 12);
    const QString text = QString::fromUtf8(c.Read(c.File("sel.svg")));
    EXPECT_EQ(text.count("<line "), 1) << text.toStdString();
    ASSERT_TRUE(c.k.PrintToSVG(c.File("all.svg"), 10, 5, false));
    EXPECT_FALSE(c.k.isSelected());
    EXPECT_EQ(QString::fromUtf8(c.Read(c.File("all.svg"))).count("<line "), 2);
}

// A block pasted into a second control takes that control's next handles,
// twice over with distinct ones; the copy at base (xMin, yMin) pasted at
// 0, 0 lies over the copied item.
TEST(InterpPublicEdges, ClipboardBlockIntoASecondControl)
{
    EdgesControl a;
    const int32_t h = a.Line(2, 3, 12, 9);
    cKelo::LongArr one{0, h};
    float bx = 2, by = 3;
    const std::vector<uint8_t> block = a.k.Copy_Kelo(one, bx, by);
    ASSERT_GE(block.size(), 47u);
    EdgesControl b;
    b.Line(0, 0, 1, 1);
    b.Line(0, 0, 1, 2);
    b.Line(0, 0, 1, 3);
    const int32_t last = b.LastHandle();
    float px = 0, py = 0;
    rt::Variant ret;
    ASSERT_TRUE(b.k.Paste_Kelo(px, py, block, ret));
    const std::vector<rt::Variant> first = ret.arrayItems();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].toLong(), 0);
    EXPECT_EQ(first[1].toLong(), last + 1);
    EXPECT_EQ(b.Geometry(last + 1), (std::vector<float>{2, 3, 0, 12, 9, 0}));
    ASSERT_TRUE(b.k.Paste_Kelo(px, py, block, ret));
    EXPECT_EQ(ret.arrayItems().at(1).toLong(), last + 2);
    EXPECT_EQ(b.Geometry(last + 2), (std::vector<float>{2, 3, 0, 12, 9, 0}));
}

// A bitmap of 100 by 50 mm (at 96 pixels an inch) on the clipboard, pasted
// at its own size: 10 by 5 drawing units at 10 mm a unit.
TEST(InterpPublicEdges, ClipboardBitmapAtItsOwnSize)
{
    EdgesControl c;
    QImage image(378, 189, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    float bx = 1, by = 2;
    int16_t layer = -1;
    const int32_t h = c.k.PasteFromClipboard(bx, by, 0, 0, 0, rt::Variant(), layer);
    ASSERT_GT(h, 0);
    cKelo::LongArr one{0, h};
    float b[6] = {};
    ASSERT_TRUE(c.k.GetBorder(one, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[0], 1, 1e-4);
    EXPECT_NEAR(b[1], 2, 1e-4);
    EXPECT_NEAR(b[3] - b[0], 10, 0.01);
    EXPECT_NEAR(b[4] - b[1], 5, 0.01);
    QGuiApplication::clipboard()->clear();
}

// The placeable metafile read back by an outside converter: its picture is
// as large as the header's box and holds the drawing's lines.
TEST(InterpPublicEdges, MetafileReadBackByAnOutsideConverter)
{
    EdgesControl c;
    c.Line(0, 0, 20, 0);
    c.Line(20, 0, 20, 10);
    const std::string wmf = c.File("two.wmf");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A scale below 0 draws at 1.
    ASSERT_TRUE(c.k.PrintToWMF(wmf, 400, 200, false, x0, y0, x1, y1, -2));
    const QString svg = c.data.filePath("two.svg");
    QByteArray out;
    ASSERT_TRUE(testsupport::RunTool("wmf2svg", {"-o", svg, QString::fromStdString(wmf)}, nullptr, &out)) << out.toStdString();
    const QString text = QString::fromUtf8(c.Read(svg.toStdString()));
    EXPECT_TRUE(text.contains("width=\"401\" height=\"201\"")) << text.toStdString();
    EXPECT_EQ(text.count("<line "), 2) << text.toStdString();
}

// A snap step of 0 reads 0 with snap off; the redo step of an undone
// creation (kind 4) reports as Erase_u, of an undone erase (kind 2) as
// Unerase_u, of an undone move as Move_u.
TEST(InterpPublicEdges, SnapOfZeroAndRedoKinds)
{
    EdgesControl c;
    EXPECT_TRUE(c.k.SnapToStepSet(0, 5));
    EXPECT_EQ(c.k.SnapToStepX(), 0);
    EXPECT_FALSE(c.k.SnapToStepStatus());
    int16_t kind = -1;
    EXPECT_EQ(c.k.CurrentRedo(kind), 0);
    EXPECT_EQ(kind, 0);
    const int32_t h = c.Line(0, 0, 5, 5);
    c.Nav().Command(24);
    EXPECT_FALSE(c.Exists(h));
    EXPECT_EQ(c.k.CurrentRedo(kind), 1);
    EXPECT_EQ(kind, 1);
    const int32_t e = c.Line(0, 0, 5, 6);
    cKelo::LongArr erased{0, e};
    ASSERT_TRUE(c.k.SelectItems(erased));
    c.Nav().Command(23);
    c.Nav().Action();
    ASSERT_FALSE(c.Exists(e));
    c.Nav().Command(24);
    ASSERT_TRUE(c.Exists(e));
    EXPECT_EQ(c.k.CurrentRedo(kind), 1);
    EXPECT_EQ(kind, 2);
    const int32_t m = c.Line(0, 0, 5, 5);
    cKelo::LongArr one{0, m};
    ASSERT_TRUE(c.k.MoveItems(one, 1, 1));
    c.Nav().Command(24);
    EXPECT_EQ(c.k.CurrentRedo(kind), 1);
    EXPECT_EQ(kind, 7);
}

// Two metafiles make one shape and leave no bundle or scratch folder
// behind; a metafile's size is its header's box at 1,440 units an inch.
TEST(InterpPublicEdges, MetafileBundlesLeaveNothingBehind)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    const std::string a = c.File("a.wmf"), b = c.File("b.wmf");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToWMF(a, 1439, 719, false, x0, y0, x1, y1));
    ASSERT_TRUE(c.k.PrintToWMF(b, 400, 200, false, x0, y0, x1, y1));
    int16_t layer = -1;
    EXPECT_GT(c.k.Add_WMF(rt::OneBased<std::string>{a, b}, 0, 0, 10, 10, 0, rt::Variant(), layer), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(a)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(b)));
    const QString tmp = QString::fromStdString(c.Dim().sWorkDir() + "TMP");
    EXPECT_TRUE(!QDir(tmp).exists() || QDir(tmp).entryList(QDir::Files).isEmpty())
        << QDir(tmp).entryList(QDir::Files).join(",").toStdString();
    float w = 0, h = 0;
    ASSERT_TRUE(c.k.GetPictureSize(a, w, h));
    // 1,440 by 720 units: one inch by half an inch, 25.4 by 12.7 mm.
    EXPECT_NEAR(w, 2.54, 1e-3);
    EXPECT_NEAR(h, 1.27, 1e-3);
}

// DXF of the selected items only: the base point is the lower corner of the
// selection plus the offsets; the other items stay out.
TEST(InterpPublicEdges, DxfOfTheSelection)
{
    EdgesControl c;
    const int32_t h = c.Line(4, 6, 12, 9);
    c.Circle(20, 20, 5);
    cKelo::LongArr one{0, h};
    ASSERT_TRUE(c.k.SelectItems(one));
    const std::string dxf = c.File("sel.dxf");
    ASSERT_TRUE(c.k.PrintToDXF(dxf, true, 0.5f, -1, 2));
    QByteArray out, errors;
    const QString script = "import ezdxf,sys\n"
                           "d=ezdxf.readfile(sys.argv[1])\n"
                           "print(d.header.get('$INSBASE'))\n"
                           "print(sorted(e.dxftype() for e in d.modelspace()))\n";
    ASSERT_TRUE(testsupport::RunTool("/usr/bin/python3", {"-c", script, QString::fromStdString(dxf)}, &out, &errors))
        << errors.toStdString();
    // The header holds the base point in x and y only.
    EXPECT_TRUE(out.contains("(4.5, 5.0)")) << out.toStdString();
    EXPECT_TRUE(out.contains("['LINE']")) << out.toStdString();
}

// A temporary line in a system colour leaves the palette and the caller's
// colour as they were and stores nothing; copies at a distance.
TEST(InterpPublicEdges, TemporaryLineAndCopies)
{
    EdgesControl c;
    const int32_t h = c.Line(1, 1, 5, 5);
    std::vector<int32_t> before;
    c.k.GetPalette(before);
    const int32_t last = c.LastHandle();
    float x1 = 0, y1 = 0, x2 = 10, y2 = 10;
    int16_t clr = 256 + 5, width = -1, style = -1;
    c.k.Draw_Line(x1, y1, x2, y2, clr, width, style);
    EXPECT_EQ(clr, 256 + 5);
    EXPECT_NE(width, -1);
    std::vector<int32_t> after;
    c.k.GetPalette(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(c.LastHandle(), last);

    cKelo::LongArr one{0, h};
    rt::Variant ret;
    ASSERT_TRUE(c.k.CopyItems(one, 3, -1, ret));
    const std::vector<rt::Variant> made = ret.arrayItems();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].toLong(), last + 1);
    EXPECT_EQ(c.Geometry(last + 1), (std::vector<float>{4, 0, 0, 8, 4, 0}));
}

// The drawing as a picture in an RTF file, with and without the document
// header; an empty name writes nothing.
TEST(InterpPublicEdges, RtfPictureWithAndWithoutHeader)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    EXPECT_FALSE(c.k.PrintToRTF("", 200, 100));
    const std::string with = c.File("with.rtf"), without = c.File("without.rtf");
    ASSERT_TRUE(c.k.PrintToRTF(with, 200, 0));
    ASSERT_TRUE(c.k.PrintToRTF(without, 200, 0, false, 0, 0, 0, 0, 1.0f, false));
    const QByteArray a = c.Read(with), b = c.Read(without);
    EXPECT_TRUE(a.startsWith("{\\rtf1")) << a.left(200).toStdString();
    EXPECT_FALSE(b.startsWith("{\\rtf1")) << b.left(200).toStdString();
    EXPECT_TRUE(a.contains("\\pict")) << a.left(300).toStdString();
    EXPECT_TRUE(b.contains("\\pict")) << b.left(300).toStdString();
    // The metafile's scratch file is gone.
    const QStringList left = QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList({"~qn*"}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(",").toStdString();
}

// A bitmap of the drawing with its height from the aspect: one pixel more
// each way than the size; the selection only without a selection writes
// nothing.
TEST(InterpPublicEdges, BitmapOfTheDrawing)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    const std::string bmp = c.File("d.bmp");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToBMP(bmp, 400, 0, false, x0, y0, x1, y1));
    const QImage image(QString::fromStdString(bmp));
    EXPECT_EQ(image.width(), 401);
    EXPECT_EQ(image.height(), 201);
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{0, 0, 20, 10}));
    float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    EXPECT_FALSE(c.k.PrintToBMP(c.File("s.bmp"), 400, 200, true, a0, b0, a1, b1));
    EXPECT_FALSE(QFile::exists(c.data.filePath("s.bmp")));
    EXPECT_FALSE(c.Dim().NoCursorOn);
}

// The clipboard's metafile picture of a drawing twice as wide as high, its
// height missing: 1000 by 500 scaled by 2.54, the recording's window 25.4
// larger each way.
TEST(InterpPublicEdges, ClipboardPictureSizes)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.CopyToClipboard(1000, 0, false, x0, y0, x1, y1));
    win32::MetafilePicture picture;
    ASSERT_TRUE(win32::GetClipboardMetafilePicture(picture));
    EXPECT_EQ(picture.mapMode, 8);
    EXPECT_EQ(picture.xExt, 2540);
    EXPECT_EQ(picture.yExt, 1270);
    // SetWindowExt(1295, 2565): (1270 + 25.4) and (2540 + 25.4), rounded.
    EXPECT_TRUE(picture.bits.contains(QByteArray::fromHex("050000000c020f05050a"))) << picture.bits.left(60).toHex().toStdString();
    EXPECT_FALSE(c.k.CopyToClipboard(0, 0, false, x0, y0, x1, y1));
    QGuiApplication::clipboard()->clear();
}

// A zoom step of 0 leaves the window as it is, and the next step of the
// default factor works again.
TEST(InterpPublicEdges, ZoomStepOfZero)
{
    EdgesControl c;
    c.Line(0, 0, 1000, 750);
    float kx0 = 0, ky0 = 0, kz0 = 0, kx1 = 1000, ky1 = 750, kz1 = 0;
    c.k.Shell().SetBoundsKelo(kx0, ky0, kz0, kx1, ky1, kz1);
    float zx0 = 400, zy0 = 300, zx1 = 500, zy1 = 375;
    c.k.Shell().SetBoundsZoom(zx0, zy0, zx1, zy1);
    c.PointerAt(-50, -50);
    float a[4] = {};
    c.k.Shell().GetBoundsZoom(a[0], a[1], a[2], a[3]);
    c.Prop().ZoomFactor(0);
    c.k.ZoomIn();
    c.k.ZoomOut();
    float b[4] = {};
    c.k.Shell().GetBoundsZoom(b[0], b[1], b[2], b[3]);
    EXPECT_EQ((std::vector<float>(b, b + 4)), (std::vector<float>(a, a + 4)));
    EXPECT_FALSE(c.Dim().fNotAddInStack);
    c.Prop().ZoomFactor(10);
    c.k.ZoomIn();
    c.k.Shell().GetBoundsZoom(b[0], b[1], b[2], b[3]);
    EXPECT_NEAR(b[2] - b[0], (a[2] - a[0]) * 0.8f, 1e-3);
}
// An empty drawing: the outputs through a device context have a flat
// window and answer False, writing nothing; the SVG widens the flat window
// and is written; a movie with nothing in it is not written; the XML
// document is.
TEST(InterpPublicEdges, OutputsOfAnEmptyDrawing)
{
    EdgesControl c;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_FALSE(c.k.PrintToWMF(c.File("e.wmf"), 400, 0, false, x0, y0, x1, y1));
    EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_FALSE(c.k.PrintToJPG(c.File("e.jpg"), 400, 0));
    EXPECT_FALSE(c.k.PrintToBMP(c.File("e.bmp"), 400, 0, false, x0, y0, x1, y1));
    EXPECT_FALSE(c.k.PrintToRTF(c.File("e.rtf"), 400, 0));
    EXPECT_FALSE(c.k.CopyToClipboard(400, 0, false, x0, y0, x1, y1));
    for (const char* name : {"e.wmf", "e.jpg", "e.bmp", "e.rtf"})
        EXPECT_FALSE(QFile::exists(c.data.filePath(name))) << name;
    EXPECT_TRUE(c.k.PrintToSVG(c.File("e.svg"), 10, 0));
    std::string swf = c.File("e.swf");
    int32_t rate = 0;
    bool sel = false;
    int16_t alpha = 255;
    EXPECT_FALSE(c.k.PrintToSWF(swf, 400, 200, rate, sel, x0, y0, x1, y1, alpha));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(swf)));
    std::string xml = c.File("e.xml");
    EXPECT_TRUE(c.k.PrintToXML(xml));
    cKelo::LongArr none{0};
    float bx = 0, by = 0;
    EXPECT_TRUE(c.k.Copy_Kelo(none, bx, by).empty());
    rt::Variant r;
    EXPECT_FALSE(c.k.CopyInside(none, 1, r));
    EXPECT_TRUE(c.k.DestroyDrawing());
}
// A picture item whose file is gone from the disk is still output: the
// drawing keeps the picture's own data.
TEST(InterpPublicEdges, PictureWhoseFileIsGone)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    QImage png(50, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    const std::string pngFile = c.File("pic.png");
    ASSERT_TRUE(png.save(QString::fromStdString(pngFile)));
    int16_t layer = -1;
    const int32_t h = c.k.Add_Picture(rt::OneBased<std::string>{pngFile}, 2, 2, 12, 6, 0, rt::Variant(), layer);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(pngFile)));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(c.k.PrintToWMF(c.File("p.wmf"), 400, 0, false, x0, y0, x1, y1));
    ASSERT_TRUE(c.k.PrintToSVG(c.File("p.svg"), 10, 0));
    EXPECT_EQ(QString::fromUtf8(c.Read(c.File("p.svg"))).count("<image"), 1);
    ASSERT_TRUE(c.k.PrintToJPG(c.File("p.jpg"), 400, 0));
    const QImage jpg(c.data.filePath("p.jpg"));
    int red = 0;
    for (int y = 0; y < jpg.height(); ++y)
        for (int x = 0; x < jpg.width(); ++x)
            red += qRed(jpg.pixel(x, y)) > 200 && qGreen(jpg.pixel(x, y)) < 60;
    // The picture covers half the width and 0.4 of the height of the
    // extents: about a fifth of the image, in red.
    EXPECT_GT(red, 401 * 201 / 8);
    EXPECT_TRUE(c.k.SaveAs("withpic"));
    EXPECT_TRUE(c.k.PrintToDXF(c.File("p.dxf")));
}

// A disabled control refuses the guarded members: no block, no paste, no
// outputs, no zoom step; the members without a frame still answer.
TEST(InterpPublicEdges, DisabledControlRefuses)
{
    EdgesControl c;
    const int32_t h = c.Line(0, 0, 20, 10);
    cKelo::LongArr one{0, h};
    float bx = 0, by = 0;
    const std::vector<uint8_t> block = c.k.Copy_Kelo(one, bx, by);
    ASSERT_FALSE(block.empty());
    float zx0 = 0, zy0 = 0, zx1 = 0, zy1 = 0;
    c.k.Shell().GetBoundsZoom(zx0, zy0, zx1, zy1);
    c.k.Shell().Enabled(false);
    EXPECT_TRUE(c.k.Copy_Kelo(one, bx, by).empty());
    float px = 0, py = 0;
    rt::Variant ret;
    EXPECT_FALSE(c.k.Paste_Kelo(px, py, block, ret));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_FALSE(c.k.PrintToWMF(c.File("d.wmf"), 400, 200, false, x0, y0, x1, y1));
    EXPECT_FALSE(c.k.PrintToSVG(c.File("d.svg"), 10, 5));
    EXPECT_FALSE(c.k.PrintToDXF(c.File("d.dxf")));
    EXPECT_FALSE(c.k.CreateBlock(one, "DIS", 0, 0));
    std::vector<std::string> names;
    std::vector<int16_t> states;
    EXPECT_EQ(c.k.GetLayers(names, states), 0);
    EXPECT_FALSE(c.k.CopyOutside(one, 1, ret));
    EXPECT_FALSE(c.k.SaveAs("dis"));
    c.k.ZoomIn();
    cKeloNav& n = c.Nav();
    EXPECT_EQ((std::vector<float>{n.xMinZoom(), n.yMinZoom(), n.xMaxZoom(), n.yMaxZoom()}),
              (std::vector<float>{zx0, zy0, zx1, zy1}));
    EXPECT_EQ(c.k.CreatePatternFlags(-1, 0, 0, 0, 0), 32768);
    for (const char* name : {"d.wmf", "d.svg", "d.dxf"})
        EXPECT_FALSE(QFile::exists(c.data.filePath(name))) << name;
}

namespace {

// The plot tool replaced: what paper the plot was given, and a few bytes
// written into the plot file.
struct EdgesPlotTool : AttachedLb1Calls {
    using AttachedLb1Calls::AttachedLb1Calls;
    std::vector<float> paper;
    void PlotExec(int16_t& ern) override
    {
        const cModLb1::PlotState& p = lb1.Plot;
        paper = {p.PaperWidth, p.PaperHeight, p.PaperMargin, float(p.Landscape)};
        ern = 0;
        const std::string file = NeedPart(parts.KeloDim).sPlotFile;
        if (!file.empty()) {
            QFile f(QString::fromStdString(file));
            if (f.open(QIODevice::WriteOnly))
                f.write("IN;PU0,0;");
        }
    }
};

} // namespace

// A plot of a window 100 wide and 50 high gets paper of 100 by 50 mm
// without margin (turned in landscape); the user's paper is back
// afterwards. The type in lower case plots too.
TEST(InterpPublicEdges, PlotPaperOfTheWindow)
{
    for (bool landscape : {false, true}) {
        EdgesControl c;
        EdgesPlotTool tool(c.In().Parts());
        c.Line(0, 0, 100, 50);
        c.Prop().PrintLandScapeOn(landscape ? -1 : 0);
        const float px = c.Prop().PrintPaperX_MM(), py = c.Prop().PrintPaperY_MM();
        const float margin = c.Prop().PrintPaperMarginXY_MM();
        std::string plt = c.File("w.plt"), type = "plt";
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(c.Nav().PrintToFile(plt, type, x0, y0, x1, y1)) << landscape;
        EXPECT_EQ(tool.paper, (std::vector<float>{landscape ? 50.0f : 100.0f, landscape ? 100.0f : 50.0f, 0,
                                                  landscape ? 1.0f : 0.0f}));
        EXPECT_EQ(c.Read(plt), "IN;PU0,0;");
        EXPECT_EQ(c.Prop().PrintPaperX_MM(), px);
        EXPECT_EQ(c.Prop().PrintPaperY_MM(), py);
        EXPECT_EQ(c.Prop().PrintPaperMarginXY_MM(), margin);
        EXPECT_FALSE(c.Dim().OldVectors);
        EXPECT_TRUE(c.Dim().sPlotFile.empty());
        // A picture file, its type in mixed case.
        std::string pic = c.File("w.pic"), picType = "Pic";
        float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
        EXPECT_TRUE(c.Nav().PrintToFile(pic, picType, p0, p1, p2, p3));
        EXPECT_EQ(c.Read(pic), "IN;PU0,0;");
    }
}

// The mouse state of a shown control: the buttons held (left and middle
// give 5), a still mouse with no button is stopped, with a button held it
// is not; outside the control the position does not convert and the
// caller's values stay.
TEST(InterpPublicEdges, MouseStateOfAShownControl)
{
    EdgesControl c;
    c.k.show();
    QCoreApplication::processEvents();
    c.PointerAt(100, 100);
    EXPECT_NE(c.Nav().MouseIsOver(), 0);
    EXPECT_NE(c.Nav().MouseIsStop(), 0);
    c.cursor.Press(win32::VK_LBUTTON);
    c.cursor.Press(win32::VK_MBUTTON);
    EXPECT_EQ(c.Nav().MouseButton(), 5);
    c.cursor.Release(win32::VK_MBUTTON);
    EXPECT_EQ(c.Nav().MouseIsStop(), 0);
    c.cursor.Release(win32::VK_LBUTTON);
    EXPECT_EQ(c.Nav().MouseButton(), 0);
    EXPECT_EQ(c.Nav().OtherHasFocus(), 0);
    c.PointerAt(-20, 100);
    EXPECT_EQ(c.Nav().MouseIsOver(), 0);
    EXPECT_EQ(c.Nav().OtherHasFocus(), 0);
    float x = 7, y = 8;
    EXPECT_FALSE(c.k.CurrentXY(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // Inside, the pixel converts and back.
    c.PointerAt(100, 100);
    ASSERT_TRUE(c.k.CurrentXY(x, y));
    int32_t px = 0, py = 0;
    EXPECT_TRUE(c.k.SingleToLong(x, y, px, py));
    EXPECT_NEAR(px, 100, 1);
    EXPECT_NEAR(py, 100, 1);
}

// An output window with a corner that is no number, or past any coordinate
// the drawing can hold, cannot be mapped: the metafile, bitmap, clipboard,
// device and movie outputs refuse it and keep a file they would replace.
TEST(InterpPublicEdges, OutputsOfAWindowThatCannotBeMappedAreRefused)
{
    EdgesControl c;
    c.Line(0, 0, 20, 10);
    c.Line(0, 10, 20, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::string wmf = c.File("kept.wmf"), bmp = c.File("kept.bmp"), swf = c.File("kept.swf");
    for (const std::string& f : {wmf, bmp, swf}) {
        QFile out(QString::fromStdString(f));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("old");
    }
    for (const std::array<float, 4>& box :
         {std::array<float, 4>{nan, 0, 20, 10}, std::array<float, 4>{0, 0, inf, 10},
          std::array<float, 4>{0, -inf, 20, 10}, std::array<float, 4>{0, 0, 20, nan},
          std::array<float, 4>{-1e38f, -1e38f, 1e38f, 1e38f}}) {
        const std::string at = std::to_string(box[0]) + " " + std::to_string(box[1]) + " " +
                               std::to_string(box[2]) + " " + std::to_string(box[3]);
        float x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        EXPECT_FALSE(c.k.PrintToWMF(wmf, 400, 200, false, x0, y0, x1, y1)) << at;
        EXPECT_EQ(c.Read(wmf), QByteArray("old")) << at;
        x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        EXPECT_FALSE(c.k.PrintTohDC(c.k.hDC(), 200, 100, false, 0, 0, x0, y0, x1, y1)) << at;
        x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        EXPECT_FALSE(c.k.PrintToBMP(bmp, 400, 200, false, x0, y0, x1, y1)) << at;
        EXPECT_EQ(c.Read(bmp), QByteArray("old")) << at;
        x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        EXPECT_FALSE(c.k.CopyToClipboard(400, 200, false, x0, y0, x1, y1)) << at;
        x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        std::string movie = swf;
        int32_t rate = 0;
        bool selected = false;
        int16_t alpha = 0;
        EXPECT_FALSE(c.k.PrintToSWF(movie, 400, 200, rate, selected, x0, y0, x1, y1, alpha)) << at;
        EXPECT_EQ(c.Read(swf), QByteArray("old")) << at;
    }
    // A window of numbers it can hold still goes out.
    float x0 = 0, y0 = 0, x1 = 20, y1 = 10;
    EXPECT_TRUE(c.k.PrintToWMF(wmf, 400, 200, false, x0, y0, x1, y1));
    EXPECT_NE(c.Read(wmf), QByteArray("old"));
}

// A box with a corner that is no number has no width or height to look
// in: it finds nothing and leaves the handles as they were, as a flat box
// does; a box of infinite corners still takes every item.
TEST(InterpPublicEdges, AreaWithACornerThatIsNoNumberCannotBeLookedAt)
{
    EdgesControl c;
    const int32_t a = c.Line(0, 0, 10, 10), b = c.Line(0, 10, 10, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const std::array<float, 4>& box : {std::array<float, 4>{nan, 0, 10, 10}, std::array<float, 4>{0, nan, 10, 10},
                                            std::array<float, 4>{0, 0, nan, 10}, std::array<float, 4>{0, 0, 10, nan},
                                            std::array<float, 4>{nan, nan, nan, nan}}) {
        cKelo::LongArr h{0, 42};
        EXPECT_EQ(c.k.GetHandlesUnderArea(h, box[0], box[1], box[2], box[3]), -1) << box[0] << " " << box[3];
        EXPECT_EQ(h, (cKelo::LongArr{0, 42}));
    }
    cKelo::LongArr all;
    EXPECT_EQ(c.k.GetHandlesUnderArea(all, -inf, -inf, inf, inf), 2);
    EXPECT_EQ(all, (cKelo::LongArr{0, a, b}));
}

// Items just changed in the same handler, before the host's timer ran:
// the change reported by SelectItems' own closing pump cancels, and the
// selection made a moment before is gone. SelectItems answers what is
// there: True only with the items selected.
TEST(InterpPublicEdges, SelectItemsRightAfterAChangeAnswersWhatIsSelected)
{
    struct Case {
        const char* name;
        std::function<int32_t(EdgesControl&, int32_t)> change;
        bool selects; // the change was reported before SelectItems ran
    };
    const std::vector<Case> cases = {
        {"colour, reported by its own pump", [](EdgesControl& c, int32_t h) {
             cKelo::LongArr a{0, h};
             return c.k.ChangeColor(a, 5) ? a[1] : 0;
         }, true},
        {"block, not yet reported", [](EdgesControl& c, int32_t h) {
             c.BlockFolder();
             cKelo::LongArr a{0, h};
             return c.k.CreateBlock(a, "B", 0, 0) ? c.k.LastHandle() : 0;
         }, false},
    };
    for (const auto& [name, change, selects] : cases) {
        EdgesControl c;
        const int32_t h = change(c, c.Line(0, 0, 10, 10));
        ASSERT_NE(h, 0) << name;
        cKelo::LongArr one{0, h};
        EXPECT_EQ(c.k.SelectItems(one), selects) << name;
        cKelo::LongArr selected;
        EXPECT_EQ(c.k.isSelected(), selects) << name;
        EXPECT_EQ(c.k.GetSelectedHandlesArr(selected), selects ? 1 : 0) << name;
        // Once the change is reported, the same call selects.
        ASSERT_TRUE(c.k.SelectItems(one)) << name;
        EXPECT_EQ(c.k.GetSelectedHandlesArr(selected), 1) << name;
        EXPECT_EQ(selected, (cKelo::LongArr{0, h})) << name;
    }
}

// A drawing opened again keeps every block its records use, whatever its
// layer, place or nesting, and forgets only the block no record uses: its
// \BLOCKS entry and its file in the block folder go when the drawing is
// loaded, and the next save leaves it out.
TEST(InterpPublicEdges, AnOpenedDrawingKeepsTheBlocksItsRecordsUseAndForgetsTheUnused)
{
    struct Case {
        const char* name;
        int16_t layerState; // 0 shown, 1 off, 2 frozen
        float x, y;
        bool used;
    };
    const std::vector<Case> cases{
        {"PLAIN", 0, 0, 0, true},      {"OFFL", 1, 20, 0, true}, {"FROZ", 2, 40, 0, true},
        {"FAR", 0, 90000, 90000, true}, {"UNUSED", 0, 60, 0, false},
    };
    const std::vector<std::string> nested{"IN2", "IN1", "TOP"}; // IN2 two deep inside TOP, on an off layer
    auto boxes = [](EdgesControl& c) {
        cKelo::LongArr all;
        c.k.GetAllHandlesArr(all);
        std::vector<std::array<float, 4>> out;
        for (size_t i = 1; i < all.size(); ++i) {
            cKelo::LongArr one{0, all[i]};
            float b[6] = {};
            EXPECT_TRUE(c.k.GetBorder(one, b[0], b[1], b[2], b[3], b[4], b[5]));
            out.push_back({b[0], b[1], b[3], b[4]});
        }
        return out;
    };
    auto keyOf = [](EdgesControl& c, const std::string& name) {
        std::string path;
        c.In().Store1().GiveMeBlock(name, path);
        return prgSxd4::BlockStreamKey(path);
    };
    auto held = [&](EdgesControl& c, const std::string& name) {
        int32_t size = 0;
        return c.In().BlocksMem().ExistData(keyOf(c, name), size);
    };
    auto inFolder = [](EdgesControl& c, const std::string& name) {
        return QFileInfo::exists(QString::fromStdString(c.Dim().sKLFDir() + name + ".BLK"));
    };
    std::vector<std::string> names(256);
    std::vector<int16_t> shown(256, 0), states = shown;
    std::vector<std::array<float, 4>> drawn; // the box of each item, in handle order
    QTemporaryDir keep;
    const std::string again = keep.filePath("again.KLO").toStdString();
    {
        EdgesControl c;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& t = cases[i];
            cKelo::LongArr one{0, c.Line(t.x, t.y, t.x + 5, t.y + 5)};
            ASSERT_TRUE(c.k.CreateBlock(one, t.name, t.x, t.y)) << t.name;
            cKelo::LongArr all;
            c.k.GetAllHandlesArr(all);
            cKelo::LongArr insert{0, all[all.size() - 1]};
            if (!t.used) {
                ASSERT_TRUE(c.k.DeleteItems(insert));
            } else if (t.layerState != 0) {
                ASSERT_TRUE(c.k.ChangeLayer(insert, static_cast<int16_t>(10 + i)));
                states[10 + i] = t.layerState;
            }
        }
        int32_t h = c.Line(100, 0, 105, 5);
        for (const std::string& n : nested) {
            cKelo::LongArr one{0, h};
            ASSERT_TRUE(c.k.CreateBlock(one, n, 100, 0)) << n;
            cKelo::LongArr all;
            c.k.GetAllHandlesArr(all);
            h = all[all.size() - 1];
        }
        cKelo::LongArr top{0, h};
        ASSERT_TRUE(c.k.ChangeLayer(top, 20)); // the nesting on a hidden layer too
        states[20] = 1;
        drawn = boxes(c);
        ASSERT_TRUE(c.k.SetLayers(names, states));
        for (int i = 0; i < 6; ++i)
            c.k.ZoomIn(); // the far insert outside the view
        ASSERT_TRUE(c.k.SaveAs("blocks"));
        ASSERT_TRUE(held(c, "UNUSED") && inFolder(c, "UNUSED")); // the drawing still carries it
        ASSERT_TRUE(inFolder(c, "PLAIN"));

        c.Prop().SaveOnExit(-1);
        c.Nav().filename(c.data.path().toStdString() + "/blocks");
        c.k.Refresh();
        for (const Case& t : cases)
            EXPECT_EQ(held(c, t.name), t.used) << t.name;
        for (const std::string& n : nested)
            EXPECT_TRUE(held(c, n)) << n;
        EXPECT_FALSE(inFolder(c, "UNUSED"));
        EXPECT_TRUE(inFolder(c, "PLAIN")) << "a used block file stays";
        ASSERT_TRUE(c.k.SaveAs("again"));
        ASSERT_TRUE(QFile::copy(c.data.filePath("again.KLO"), QString::fromStdString(again)));
    }
    QFile f(QString::fromStdString(again));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EdgesControl c(false);
    c.k.StartKelo(again.substr(0, again.size() - 4));
    for (const Case& t : cases) {
        EXPECT_EQ(bytes.contains(QByteArray::fromStdString(keyOf(c, t.name))), t.used) << t.name;
        EXPECT_EQ(held(c, t.name), t.used) << t.name;
    }
    for (const std::string& n : nested) {
        EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(keyOf(c, n)))) << n;
        EXPECT_TRUE(held(c, n)) << n;
    }
    ASSERT_TRUE(c.k.SetLayers(names, shown));
    EXPECT_EQ(boxes(c), drawn) << "every insert draws as before";
}

// A block file left under ".BBL" by an interrupted clean-up is back under
// ".BLK", with its own bytes, after the next drawing is opened.
TEST(InterpPublicEdges, ABlockKeptAsideByAnInterruptedCleanUpIsBackAfterTheNextOpen)
{
    EdgesControl c;
    cKelo::LongArr one{0, c.Line(0, 0, 5, 5)};
    ASSERT_TRUE(c.k.CreateBlock(one, "KEPT", 0, 0));
    ASSERT_TRUE(c.k.SaveAs("kept"));
    c.k.Refresh();
    const QString folder = QString::fromStdString(c.Dim().sKLFDir());
    ASSERT_TRUE(QFile::exists(folder + "KEPT.BLK"));
    QFile blk(folder + "KEPT.BLK");
    ASSERT_TRUE(blk.open(QIODevice::ReadOnly));
    const QByteArray own = blk.readAll() + "left";
    blk.close();
    ASSERT_TRUE(QFile::remove(folder + "KEPT.BLK"));
    QFile aside(folder + "KEPT.BBL");
    ASSERT_TRUE(aside.open(QIODevice::WriteOnly));
    aside.write(own);
    aside.close();
    c.Prop().SaveOnExit(-1);
    c.Nav().filename(c.data.path().toStdString() + "/kept");
    c.k.Refresh();
    EXPECT_FALSE(QFile::exists(folder + "KEPT.BBL"));
    QFile back(folder + "KEPT.BLK");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), own);
}
