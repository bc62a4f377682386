// Fill flags and pattern strings, hatch lines and symbol cells by their
// pixels, GIF files and their frames, the frame size of a video, and a
// metafile played into a box.
#include "FillInstance.h"

#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/LibMetafile.h"
#include "control/render/PrgRest_pictures.h"
#include "control/render/cGraphics.h"
#include "control/render/prgSxd4_fill.h"
#include "control/render/prgSxd4_patterns.h"
#include "platform/media/Media.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

const LibMath::Settings Ieee;

std::string Long(int32_t v)
{
    return LibMath::LongToBin4HiFirst(v);
}
std::string Single(float v)
{
    return LibMath::SingleToBin4(Ieee, v);
}
std::string Text(const std::string& t)
{
    return Long(static_cast<int32_t>(t.size())) + t;
}

// One hatch line at the angle through the origin, spacing dy, with dashes.
std::string HatchString(const std::string& name, float rotation, float scale, float angle, float dy,
                        std::initializer_list<float> dashes)
{
    std::string s = Text(name) + Text("test") + Single(rotation) + Single(scale) + Long(1);
    s += Single(angle) + Single(0) + Single(0) + Single(0) + Single(dy) + Long(static_cast<int32_t>(dashes.size()));
    for (float d : dashes)
        s += Single(d);
    return s;
}

// One element of a symbol pattern.
std::string SymbolString(int16_t kind, std::initializer_list<float> coordinates)
{
    std::string s = Single(0) + Single(0) + Text("S") + Text("") + std::string(2, '\0') + Single(0) + Single(1) +
                    Single(0) + Single(0) + Single(1) + Single(1) + Long(1);
    s += LibMath::IntToBin2(kind) + Long(-1) + Long(1) + Long(0) + Long(-1) +
         Long(static_cast<int32_t>(coordinates.size()));
    for (float c : coordinates)
        s += Single(c);
    return s;
}

int CountColour(gdi::HDC dc, gdi::COLORREF colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += gdi::GetPixel(dc, x, y) == colour;
    return n;
}

constexpr gdi::COLORREF Red = gdi::RGB(255, 0, 0), White = gdi::RGB(255, 255, 255);

} // namespace

TEST(FillDescriptor, FlagsAreaFillAndBitRows)
{
    int16_t b[5];
    prgSxd4::GetShapeFlagBits(0x1800, b[0], b[1], b[2], b[3], b[4]);
    EXPECT_EQ((std::vector<int16_t>(b, b + 5)), (std::vector<int16_t>{0, 0, 0, -1, -1}));
    KeloFill_t f;
    f.iType = PatACAD_f;
    EXPECT_EQ(prgSxd4::ShapeHasAreaFill(f), -1);
    f.lFlags = 8192;
    EXPECT_EQ(prgSxd4::ShapeHasAreaFill(f), 0);
    f.iType = No_f;
    EXPECT_EQ(prgSxd4::ShapeHasAreaFill(f), 0);
    EXPECT_EQ(prgSxd4::PatternBitRows("ABCDEFGHIJKL").size(), 8u);
}

TEST(FillDescriptor, DecodersReadEveryFieldAndRefuseCutStrings)
{
    const std::string hatch = HatchString("ANSI31", 15, 2, 45, 0.125f, {0.5f, -0.25f});
    prgSxd4::HatchPattern h;
    ASSERT_EQ(prgSxd4::DecodeVectorHatchPattern(Ieee, hatch, h), -1);
    EXPECT_EQ(h.name, "ANSI31");
    EXPECT_EQ(h.description, "test");
    EXPECT_EQ(h.rotation, 15);
    EXPECT_EQ(h.scale, 2);
    ASSERT_EQ(h.lineCount, 1);
    EXPECT_EQ(h.angle[1], 45);
    EXPECT_EQ(h.offsetY[1], 0.125f);
    EXPECT_EQ(h.dashes[1], (std::vector<float>{0.5f, -0.25f}));

    const std::string symbol = SymbolString(3, {1, 2, 0.5f});
    prgSxd4::ExVectorPattern s;
    ASSERT_EQ(prgSxd4::DecodeExVectorPattern(Ieee, symbol, s), -1);
    ASSERT_EQ(s.elementCount, 1);
    EXPECT_EQ(s.kind[1], 3);
    EXPECT_EQ(s.penColour[1], -1);
    EXPECT_EQ(s.coordinates[1], (std::vector<float>{1, 2, 0.5f}));

    for (size_t n = 0; n < hatch.size(); ++n)
        EXPECT_EQ(prgSxd4::DecodeVectorHatchPattern(Ieee, hatch.substr(0, n), h), 0) << n;
    for (size_t n = 0; n < symbol.size(); ++n)
        EXPECT_EQ(prgSxd4::DecodeExVectorPattern(Ieee, symbol.substr(0, n), s), 0) << n;
}

namespace {

// An image DC of 200 x 40 pixels; one drawing unit is 20 pixels.
struct PatternCanvas : FillInstance {
    gdi::HDC dc = gdi::CreateImageDC(200, 40);
    gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, Red);
    gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    PatternCanvas() { links.unit = 20; }
    ~PatternCanvas()
    {
        gdi::SelectObject(dc, oldPen);
        gdi::DeleteObject(pen);
        gdi::DeleteDC(dc);
    }
    prgSxd4::DeviceMapping Map() { return {dc, false, nullptr, 0, 0, index}; }
    bool Hatch(const std::string& pattern, float rotation = 0)
    {
        prgSxd4::HatchPattern h;
        if (prgSxd4::DecodeVectorHatchPattern(Ieee, pattern, h) != -1)
            return false;
        float scale = h.scale;
        return prgSxd4::DrawHatchPatternLines(Map(), h, 0, 0, 10, 1, rotation, scale, static_cast<int32_t>(Red));
    }
    bool Red_(int x, int y) { return gdi::GetPixel(dc, x, y) == Red; }
};

} // namespace

TEST(HatchLines, DashesAndGapsRepeatAlongTheLine)
{
    PatternCanvas c;
    // Dashes of 0.5 and gaps of 0.25 from the box's centre (100, 10): 10 px
    // drawn, 5 px free, every 15 px.
    ASSERT_TRUE(c.Hatch(HatchString("D", 0, 1, 0, 100, {0.5f, -0.25f})));
    for (int x : {101, 108, 116, 123, 86, 93})
        EXPECT_TRUE(c.Red_(x, 10)) << x;
    for (int x : {112, 113, 97, 98})
        EXPECT_FALSE(c.Red_(x, 10)) << x;
}

TEST(HatchLines, AZeroDashIsAPixelAndRotationTurnsTheLines)
{
    PatternCanvas dots;
    ASSERT_TRUE(dots.Hatch(HatchString("P", 0, 1, 0, 100, {0, -0.5f})));
    EXPECT_TRUE(dots.Red_(100, 10));
    EXPECT_TRUE(dots.Red_(110, 10));
    EXPECT_EQ(CountColour(dots.dc, Red, 101, 10, 109, 10), 0);

    PatternCanvas flat, turned;
    ASSERT_TRUE(flat.Hatch(HatchString("L", 0, 1, 0, 100, {})));
    ASSERT_TRUE(turned.Hatch(HatchString("L", 0, 1, 0, 100, {}), 90));
    EXPECT_EQ(CountColour(flat.dc, Red, 10, 10, 189, 10), 180);
    EXPECT_EQ(CountColour(flat.dc, Red, 100, 2, 100, 18), 1);
    EXPECT_EQ(CountColour(turned.dc, Red, 100, 2, 100, 18), 17);
    EXPECT_EQ(CountColour(turned.dc, Red, 10, 10, 189, 10), 1);
    // A line spacing of 0 cannot be drawn.
    PatternCanvas none;
    EXPECT_FALSE(none.Hatch(HatchString("Z", 0, 1, 0, 0, {})));
}

TEST(HatchLines, PiecesBelowAPixelAreDotsStrokesOrThinnedLines)
{
    // Box 200 x 20 pixels; one drawing unit is 20 pixels.
    // A period of 0.6 pixel: every pixel along the line, one stroke.
    PatternCanvas fine;
    ASSERT_TRUE(fine.Hatch(HatchString("F", 0, 1, 0, 100, {0.01f, -0.02f})));
    EXPECT_EQ(CountColour(fine.dc, Red, 10, 10, 189, 10), 180);
    EXPECT_EQ(CountColour(fine.dc, Red, 10, 0, 189, 9), 0);
    // A dash of 0.2 pixel every 10.2 pixels: one dot each.
    PatternCanvas dots;
    ASSERT_TRUE(dots.Hatch(HatchString("D", 0, 1, 0, 100, {0.01f, -0.5f})));
    EXPECT_TRUE(dots.Red_(100, 10));
    EXPECT_EQ(CountColour(dots.dc, Red, 101, 10, 109, 10), 0);
    EXPECT_EQ(CountColour(dots.dc, Red, 0, 0, 199, 39), 19);
    // A million solid lines over 20 pixels (or 200 across) are thinned to
    // a few, which still leave no pixel of the box free.
    for (float angle : {0.0f, 90.0f}) {
        PatternCanvas dense;
        ASSERT_TRUE(dense.Hatch(HatchString("L", 0, 1, angle, 1e-6f, {}))) << angle;
        EXPECT_EQ(CountColour(dense.dc, Red, 0, 0, 199, 19), 4000) << angle;
    }
}

// A hatched box seen close up: its lines keep their places, measured from
// the whole box, and are drawn across the part the picture shows, so that
// they do not run past the limit of pieces and vanish.
TEST(HatchLines, ABoxSeenCloseUpKeepsItsHatch)
{
    const std::string dashed = HatchString("A", 0, 1, 45, 0.4f, {0.3f, -0.2f});
    prgSxd4::HatchPattern h;
    ASSERT_EQ(prgSxd4::DecodeVectorHatchPattern(Ieee, dashed, h), -1);
    PatternCanvas near, far;
    float scale = 1;
    // Both boxes about the same centre (100, 20) in pixels; the far one
    // 200,000 pixels across.
    ASSERT_TRUE(prgSxd4::DrawHatchPatternLines(near.Map(), h, -5, -9, 15, 11, 0, scale, static_cast<int32_t>(Red)));
    ASSERT_TRUE(prgSxd4::DrawHatchPatternLines(far.Map(), h, -4995, -4999, 5005, 5001, 0, scale,
                                               static_cast<int32_t>(Red)));
    int differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            differ += near.Red_(x, y) != far.Red_(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(CountColour(far.dc, Red, 0, 0, 199, 39), 400);
    EXPECT_LT(CountColour(far.dc, Red, 0, 0, 199, 39), 4000);
}

TEST(HatchLines, TheLimitOfPiecesCountsForTheWholeRepaint)
{
    // Lines of gaps only: about 290,000 pieces a fill and nothing drawn.
    const std::string gaps = HatchString("G", 0, 1, 0, 0.0007f, {-0.05f});
    prgSxd4::HatchPattern h;
    ASSERT_EQ(prgSxd4::DecodeVectorHatchPattern(Ieee, gaps, h), -1);
    PatternCanvas c;
    double used = 0;
    prgSxd4::DeviceMapping shared = c.Map();
    shared.pieces = &used;
    float scale = 1;
    ASSERT_TRUE(prgSxd4::DrawHatchPatternLines(shared, h, 0, 0, 10, 1, 0, scale, static_cast<int32_t>(Red)));
    EXPECT_GT(used, 250'000);
    EXPECT_LT(used, 500'000);
    EXPECT_FALSE(prgSxd4::DrawHatchPatternLines(shared, h, 0, 0, 10, 1, 0, scale, static_cast<int32_t>(Red)));
    // Each drawing on its own counts only its own pieces.
    EXPECT_TRUE(prgSxd4::DrawHatchPatternLines(c.Map(), h, 0, 0, 10, 1, 0, scale, static_cast<int32_t>(Red)));

    // The painter: two such shapes in one repaint, the second refused; a
    // clear starts the next repaint. Outside a repaint each shape counts
    // alone.
    c.dim->RePaintOn = true;
    cGraphics painter{c.parts};
    painter.hDC(c.dc);
    KeloFill_t fill;
    fill.iType = PatACAD_f;
    fill.iInForeColor = 1;
    fill.sPattern = gaps;
    const std::vector<float> x{0, 0, 10, 10, 0}, y{0, 0, 0, 1, 1};
    auto draw = [&] { return painter.mFillPolygon(x, y, 4, fill, 0, 1, 1, 0, 0, 0); };
    EXPECT_NE(draw(), 0);
    EXPECT_EQ(draw(), 0);
    std::string noPicture;
    painter.Cls(noPicture);
    EXPECT_NE(draw(), 0);
    c.dim->RePaintOn = false;
    EXPECT_NE(draw(), 0);
    EXPECT_NE(draw(), 0);
    painter.hDC(0);
}

TEST(SymbolCells, BothStretchFlagsDrawOneCellAndARadiusOfZeroIsOnePixel)
{
    PatternCanvas c;
    prgSxd4::ExVectorPattern s;
    ASSERT_EQ(prgSxd4::DecodeExVectorPattern(Ieee, SymbolString(1, {0, 0, 0.5f, 0}), s), -1);
    ASSERT_TRUE(prgSxd4::DrawExVectorPattern(c.Map(), s, 0, 0, 10, 1, true, true, 5, 1, 0, 1,
                                             static_cast<int32_t>(White), static_cast<int32_t>(Red)));
    // One line from (100, 20) to (110, 20), nothing elsewhere.
    EXPECT_GE(CountColour(c.dc, Red, 100, 20, 110, 20), 10);
    EXPECT_EQ(CountColour(c.dc, Red, 0, 0, 199, 39), CountColour(c.dc, Red, 100, 20, 110, 20));

    PatternCanvas dot;
    ASSERT_EQ(prgSxd4::DecodeExVectorPattern(Ieee, SymbolString(3, {0, 0, 0}), s), -1);
    ASSERT_TRUE(prgSxd4::DrawExVectorPattern(dot.Map(), s, 0, 0, 10, 1, true, true, 5, 1, 0, 1,
                                             static_cast<int32_t>(Red), static_cast<int32_t>(Red)));
    EXPECT_GT(CountColour(dot.dc, Red, 99, 19, 101, 21), 0);
    EXPECT_EQ(CountColour(dot.dc, Red, 0, 0, 199, 39), CountColour(dot.dc, Red, 99, 19, 101, 21));
}

// Symbol cells of a box seen close up: the cells the picture shows, at the
// places the whole box gives them, turned and scaled or not.
TEST(SymbolCells, ABoxSeenCloseUpKeepsItsCells)
{
    prgSxd4::ExVectorPattern s;
    ASSERT_EQ(prgSxd4::DecodeExVectorPattern(Ieee, SymbolString(1, {0, 0, 0.3f, 0.2f}), s), -1);
    for (float rotation : {0.0f, 30.0f}) {
        const float scale = rotation == 0 ? 1.0f : 1.5f;
        PatternCanvas near, far;
        ASSERT_TRUE(prgSxd4::DrawExVectorPattern(near.Map(), s, -5, -9, 15, 11, false, false, 5, 1, rotation, scale,
                                                 static_cast<int32_t>(White), static_cast<int32_t>(Red)));
        ASSERT_TRUE(prgSxd4::DrawExVectorPattern(far.Map(), s, -4995, -4999, 5005, 5001, false, false, 5, 1, rotation,
                                                 scale, static_cast<int32_t>(White), static_cast<int32_t>(Red)))
            << rotation;
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                differ += near.Red_(x, y) != far.Red_(x, y);
        EXPECT_EQ(differ, 0) << rotation;
        EXPECT_GT(CountColour(far.dc, Red, 0, 0, 199, 39), 50) << rotation;
    }
}

namespace {

std::string WriteTemp(const QTemporaryDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.path().toStdString() + "/" + name;
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::string ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// A GIF: header, then per frame a graphic control extension (after the 0x00
// that ends the block before it), an image descriptor at (left, 0) and data.
std::string Gif(std::initializer_list<int> lefts)
{
    std::string g = std::string("GIF89a") + std::string("\x01\x00\x01\x00\x00\x00\x00", 7);
    for (int left : lefts) {
        g += std::string("\x21\xF9\x04\x00\x05\x00\x00\x00", 8);
        g += std::string("\x2C", 1) + static_cast<char>(left) + std::string("\x00\x00\x00\x01\x00\x01\x00\x00", 8);
        g += std::string("\x02\x02\x44\x01\x00", 5);
    }
    return g + ";";
}

} // namespace

TEST(PictureFiles, GifRecognisedAndSplitIntoEveryFrame)
{
    QTemporaryDir dir;
    EXPECT_TRUE(PrgRest::IsGifFile(WriteTemp(dir, "a.gif", "GIF89a")));
    EXPECT_FALSE(PrgRest::IsGifFile(WriteTemp(dir, "b.gif", "gif89a")));
    EXPECT_FALSE(PrgRest::IsGifFile(WriteTemp(dir, "c.gif", "GI")));
    EXPECT_FALSE(PrgRest::IsGifFile(dir.path().toStdString() + "/missing.gif"));

    const std::string gif = Gif({0, 0, 0});
    const std::string path = WriteTemp(dir, "three.gif", gif);
    const std::string marker("\x00\x21\xF9", 3);
    const size_t p1 = gif.find(marker) + 1, p2 = gif.find(marker, p1) + 1, p3 = gif.find(marker, p2) + 1;
    ASSERT_TRUE(p1 < p2 && p2 < p3);
    std::vector<std::string> files;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(PrgRest::SplitAnimatedGif(path, files, folder));
    ASSERT_EQ(files.size(), 4u);
    const std::string header = gif.substr(0, p1 + 1);
    EXPECT_EQ(ReadAll(files[1]), gif.substr(0, p2 + 1));
    EXPECT_EQ(ReadAll(files[2]), header + gif.substr(p2 + 1, p3 - p2));
    EXPECT_EQ(ReadAll(files[3]), header + gif.substr(p3 + 1));

    for (const std::string& bad : {Gif({0}), Gif({0, 10, 0})}) {
        const std::string p = WriteTemp(dir, "bad.gif", bad);
        EXPECT_FALSE(PrgRest::SplitAnimatedGif(p, files, folder));
        EXPECT_EQ(files, (std::vector<std::string>{"", p}));
    }
}

namespace {

// A RIFF AVI with a main header of the frame size.
std::string Avi(uint32_t width, uint32_t height)
{
    auto le = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string avih(56, '\0');
    avih.replace(32, 4, le(width));
    avih.replace(36, 4, le(height));
    const std::string hdrl = "hdrl" + std::string("avih") + le(56) + avih;
    const std::string list = "LIST" + le(static_cast<uint32_t>(hdrl.size())) + hdrl;
    return "RIFF" + le(static_cast<uint32_t>(4 + list.size())) + "AVI " + list;
}

} // namespace

TEST(PictureFiles, VideoSizeFromTheDeviceWhichIsClosedAgain)
{
    FillInstance k;
    QTemporaryDir dir;
    std::vector<std::string> sent;
    media::SetPlayback(false);
    media::SetCommandObserver([&](const std::string& c) { sent.push_back(c); });
    int32_t w = 0, h = 0;
    const std::string path = WriteTemp(dir, "v.avi", Avi(320, 240));
    ASSERT_TRUE(PrgRest::GetAviVideoSize(path, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("open \"" + path + "\" Type avivideo Alias video1 parent ", 0), 0u);
    EXPECT_EQ(sent[1], "Where video1 destination");
    EXPECT_EQ(sent[2], "close video1");
    EXPECT_EQ(media::OpenDeviceCount(), 0);
    // A cut header gives no size.
    w = h = 7;
    const std::string cut = Avi(320, 240).substr(0, 60);
    EXPECT_FALSE(PrgRest::GetAviVideoSize(WriteTemp(dir, "cut.avi", cut), w, h));
    EXPECT_EQ(w, 7);
    media::SetCommandObserver(nullptr);
}

namespace {

// A metafile that fills everything red, plain or with a placeable header.
std::vector<uint8_t> RedMetafile(bool placeable)
{
    std::vector<uint8_t> bytes = FilledMetafile(Red);
    if (placeable) {
        std::vector<uint8_t> head(22, 0);
        head[0] = 0xD7;
        head[1] = 0xCD;
        head[2] = 0xC6;
        head[3] = 0x9A;
        bytes.insert(bytes.begin(), head.begin(), head.end());
    }
    return bytes;
}

} // namespace

TEST(MetafilePlayer, PlacesTheMetafileAndRefusesBadHeadersAndEmptyBoxes)
{
    FillInstance k;
    for (bool placeable : {false, true}) {
        const gdi::HDC dc = gdi::CreateImageDC(40, 40);
        EXPECT_TRUE(PrgRest::PlayMetafileInRegion(dc, 10, 10, 30, 30, 40, 40, RedMetafile(placeable), gdi::MM_TEXT,
                                                  0, {}, 0, 0, k.index));
        EXPECT_EQ(CountColour(dc, Red, 0, 0, 39, 39), 400);
        EXPECT_EQ(gdi::GetPixel(dc, 9, 9), White);
        gdi::DeleteDC(dc);
    }
    const gdi::HDC dc = gdi::CreateImageDC(40, 40);
    std::vector<uint8_t> bad = RedMetafile(false);
    bad[2] = 8; // header size 8 words
    EXPECT_FALSE(PrgRest::PlayMetafileInRegion(dc, 10, 10, 30, 30, 40, 40, bad, gdi::MM_TEXT, 0, {}, 0, 0, k.index));
    gdi::SetMapMode(dc, gdi::MM_TEXT);
    EXPECT_FALSE(PrgRest::PlayMetafileInRegion(dc, 10, 10, 10, 30, 40, 40, RedMetafile(false), gdi::MM_ANISOTROPIC, 0,
                                               {}, 0, 0, k.index));
    EXPECT_EQ(gdi::GetMapMode(dc), gdi::MM_TEXT);
    EXPECT_EQ(CountColour(dc, Red, 0, 0, 39, 39), 0);

    k.dim->BitmapHandle = 5;
    ASSERT_TRUE(PrgRest::PlayMetafileInRegion(dc, 0, 0, 2, 1, 40, 40, RedMetafile(false), gdi::MM_TEXT, 0, {}, 0, 0,
                                              k.index));
    EXPECT_EQ(k.dim->BitmapWidth, 2);
    EXPECT_EQ(k.dim->BitmapHeight, 1);
    // Indices 0..2 and 0..1, row after row: (1, 1) and (2, 1) hold the pixels.
    EXPECT_EQ(k.dim->BitmapPix, (std::vector<int32_t>{0, 0, 0, 0, static_cast<int32_t>(Red), static_cast<int32_t>(Red)}));
    EXPECT_EQ(k.dim->BitmapHandle, 0);
    gdi::DeleteDC(dc);
}

// Metafile bytes at the edges: a header and nothing else, no closing
// record, a record longer than the bytes left, a placeable header with
// too little behind it, a disk metafile, and a type that is neither.
TEST(MetafilePlayer, RecordsAtTheEdges)
{
    FillInstance k;
    const std::vector<uint8_t> red = RedMetafile(false);
    auto play = [&k](const std::vector<uint8_t>& bytes, int& reds) {
        const gdi::HDC dc = gdi::CreateImageDC(40, 40);
        const bool ok = PrgRest::PlayMetafileInRegion(dc, 10, 10, 30, 30, 40, 40, bytes, gdi::MM_TEXT, 0, {}, 0, 0,
                                                      k.index);
        reds = CountColour(dc, Red, 0, 0, 39, 39);
        gdi::DeleteDC(dc);
        return ok;
    };
    int reds = 0;
    const std::vector<uint8_t> headerOnly(red.begin(), red.begin() + 18);
    EXPECT_TRUE(play(headerOnly, reds));
    EXPECT_EQ(reds, 0);

    const std::vector<uint8_t> noEnd(red.begin(), red.end() - 6);
    EXPECT_TRUE(play(noEnd, reds));
    EXPECT_EQ(reds, 400);

    std::vector<uint8_t> cut(red.begin(), red.end() - 8);
    EXPECT_FALSE(play(cut, reds));
    EXPECT_EQ(reds, 0);

    std::vector<uint8_t> shortPlaceable = RedMetafile(true);
    shortPlaceable.resize(22 + 10);
    EXPECT_FALSE(play(shortPlaceable, reds));
    EXPECT_EQ(reds, 0);

    std::vector<uint8_t> disk = red;
    disk[0] = 2;
    EXPECT_TRUE(play(disk, reds));
    EXPECT_EQ(reds, 400);

    std::vector<uint8_t> other = red;
    other[0] = 3;
    EXPECT_FALSE(play(other, reds));
    EXPECT_EQ(reds, 0);

    EXPECT_FALSE(play({}, reds));
    EXPECT_FALSE(play(std::vector<uint8_t>(5, 0xFF), reds));
}

// A picture seen close up: only the part of its box on the picture is
// played, pixel for pixel as the whole box shows it there, however large
// the box; a box beside the picture plays and copies nothing.
TEST(MetafilePlayer, ACloseUpBoxPlaysOnlyWhatThePictureShows)
{
    FillInstance k;
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::SetMapMode(rec, gdi::MM_ANISOTROPIC);
    gdi::SetWindowExtEx(rec, 100, 100);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(Red);
    gdi::SelectObject(rec, brush);
    // Fills alone: a thin line cut at another place may step a pixel aside.
    gdi::SelectObject(rec, gdi::GetStockObject(gdi::NULL_PEN));
    gdi::Ellipse(rec, 10, 20, 90, 70);
    const std::vector<gdi::Point> wedge{{0, 0}, {100, 40}, {30, 100}};
    gdi::Polygon(rec, wedge);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    gdi::DeleteObject(brush);
    std::vector<uint8_t> bytes(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(bytes.size()), bytes.data());
    gdi::DeleteMetaFile(mf);

    const gdi::HDC whole = gdi::CreateImageDC(1000, 1000), seen = gdi::CreateImageDC(200, 200);
    ASSERT_TRUE(PrgRest::PlayMetafileInRegion(whole, 0, 0, 1000, 1000, 1000, 1000, bytes, gdi::MM_ANISOTROPIC, 0, {},
                                              0, 0, k.index));
    ASSERT_TRUE(PrgRest::PlayMetafileInRegion(seen, -700, -100, 300, 900, 200, 200, bytes, gdi::MM_ANISOTROPIC, 0, {},
                                              0, 0, k.index));
    int differ = 0, red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            differ += gdi::GetPixel(seen, x, y) != gdi::GetPixel(whole, x + 700, y + 100);
            red += gdi::GetPixel(seen, x, y) == Red;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 200 * 200);

    // A box of two million pixels each way, and one wholly to the left.
    const gdi::HDC close = gdi::CreateImageDC(40, 40);
    EXPECT_TRUE(PrgRest::PlayMetafileInRegion(close, -1000000, -1000000, 1000000, 1000000, 40, 40, bytes,
                                              gdi::MM_ANISOTROPIC, 0, {}, 0, 0, k.index));
    EXPECT_EQ(CountColour(close, Red, 0, 0, 39, 39), 1600);
    // The same clipped to a turned square around it, its corners millions
    // of pixels away: the picture lies wholly inside.
    const gdi::HDC turned = gdi::CreateImageDC(40, 40);
    const std::vector<gdi::Point> square{{20, -2000000}, {2000000, 20}, {20, 2000000}, {-2000000, 20}};
    EXPECT_TRUE(PrgRest::PlayMetafileInRegion(turned, -1000000, -1000000, 1000000, 1000000, 40, 40, bytes,
                                              gdi::MM_ANISOTROPIC, 4, square, -1, 0, k.index));
    EXPECT_EQ(CountColour(turned, Red, 0, 0, 39, 39), 1600);
    gdi::DeleteDC(turned);
    const gdi::HDC beside = gdi::CreateImageDC(40, 40);
    EXPECT_TRUE(PrgRest::PlayMetafileInRegion(beside, -500, 0, -100, 40, 40, 40, bytes, gdi::MM_ANISOTROPIC, 0, {}, 0,
                                              0, k.index));
    EXPECT_EQ(CountColour(beside, White, 0, 0, 39, 39), 1600);
    EXPECT_EQ(gdi::GetMapMode(beside), gdi::MM_TEXT);
    for (gdi::HDC dc : {whole, seen, close, beside})
        gdi::DeleteDC(dc);
}

namespace {

// The bitmap records of a metafile's bytes (its 18-byte header first): the
// source size and the destination box of each.
struct RecordedDib {
    int srcW = 0, srcH = 0, x = 0, y = 0, w = 0, h = 0;
};
std::vector<RecordedDib> StretchedDibs(const std::vector<uint8_t>& b)
{
    auto word = [&b](size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); };
    std::vector<RecordedDib> out;
    for (size_t at = 18; at + 6 <= b.size();) {
        const size_t size = 2 * (static_cast<size_t>(static_cast<uint16_t>(word(at))) |
                                 static_cast<size_t>(static_cast<uint16_t>(word(at + 2))) << 16);
        const uint16_t fn = static_cast<uint16_t>(word(at + 4));
        if (size < 6 || fn == 0)
            break;
        if (fn == 0x0F43 && at + 28 <= b.size())
            out.push_back({word(at + 14), word(at + 12), word(at + 26), word(at + 24), word(at + 22), word(at + 20)});
        at += size;
    }
    return out;
}

} // namespace

// A raster picture stretched over its box into a metafile being recorded
// (the drawing's metafile export): the bitmap recorded holds the picture's
// own pixels (the box's when the box is smaller), placed over the whole box,
// and played back it shows what a picture of pixels shows there.
TEST(MetafilePlayer, ARecordedRasterPictureKeepsItsOwnSize)
{
    FillInstance k;
    QTemporaryDir dir;
    struct Case {
        int pictureW, pictureH, boxW, boxH;
        int16_t transparent;
    };
    const Case cases[] = {{8, 6, 400, 300, 0}, {7, 5, 301, 203, 0}, {8, 6, 400, 300, -1}, {40, 30, 20, 15, 0},
                          {5, 7, 5, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictureW) + "x" + std::to_string(c.pictureH) + " over " +
                     std::to_string(c.boxW) + "x" + std::to_string(c.boxH));
        // Four quarters of their own colours, so that a picture turned or
        // shifted shows.
        QImage picture(c.pictureW, c.pictureH, QImage::Format_RGB32);
        for (int y = 0; y < c.pictureH; ++y)
            for (int x = 0; x < c.pictureW; ++x)
                picture.setPixel(x, y, x < c.pictureW / 2 ? (y < c.pictureH / 2 ? 0xFFFF0000 : 0xFF00FF00)
                                                          : (y < c.pictureH / 2 ? 0xFF0000FF : 0xFF202020));
        const std::string path = (dir.path() + "/picture.wmf").toStdString();
        ASSERT_TRUE(LibMetafile::ImageToWMFFile(path, picture, gdi::MM_ANISOTROPIC));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(LibMemory::LoadFileBytes(path, bytes));

        const int x0 = 20, y0 = 30;
        const gdi::HDC rec = gdi::CreateMetaFile();
        ASSERT_TRUE(PrgRest::PlayMetafileInRegion(rec, x0, y0, x0 + c.boxW, y0 + c.boxH, 40, 40, bytes,
                                                  gdi::MM_ANISOTROPIC, 0, {}, 0, c.transparent, k.index));
        const gdi::HMETAFILE recorded = gdi::CloseMetaFile(rec);
        std::vector<uint8_t> out(gdi::GetMetaFileBitsEx(recorded, 0, nullptr));
        gdi::GetMetaFileBitsEx(recorded, static_cast<uint32_t>(out.size()), out.data());
        const std::vector<RecordedDib> dibs = StretchedDibs(out);
        ASSERT_EQ(dibs.size(), 1u);
        EXPECT_EQ(dibs[0].srcW, std::min(c.pictureW, c.boxW));
        EXPECT_EQ(dibs[0].srcH, std::min(c.pictureH, c.boxH));
        EXPECT_EQ(dibs[0].x, x0);
        EXPECT_EQ(dibs[0].y, y0);
        EXPECT_EQ(dibs[0].w, c.boxW);
        EXPECT_EQ(dibs[0].h, c.boxH);

        const gdi::HDC shown = gdi::CreateImageDC(c.boxW + 40, c.boxH + 60);
        const gdi::HDC back = gdi::CreateImageDC(c.boxW + 40, c.boxH + 60);
        ASSERT_TRUE(PrgRest::PlayMetafileInRegion(shown, x0, y0, x0 + c.boxW, y0 + c.boxH, 40, 40, bytes,
                                                  gdi::MM_ANISOTROPIC, 0, {}, 0, c.transparent, k.index));
        ASSERT_TRUE(gdi::PlayMetaFile(back, recorded));
        int differ = 0;
        for (int y = 0; y < c.boxH + 60; ++y)
            for (int x = 0; x < c.boxW + 40; ++x)
                differ += gdi::GetPixel(shown, x, y) != gdi::GetPixel(back, x, y);
        EXPECT_EQ(differ, 0);
        // Copied transparently onto the black back colour of the instance,
        // the picture inverts the white under it.
        const gdi::COLORREF flip = c.transparent ? 0xFFFFFF : 0;
        EXPECT_EQ(gdi::GetPixel(back, x0, y0), gdi::RGB(255, 0, 0) ^ flip);
        EXPECT_EQ(gdi::GetPixel(back, x0 + c.boxW - 1, y0 + c.boxH - 1), gdi::RGB(0x20, 0x20, 0x20) ^ flip);
        EXPECT_EQ(gdi::GetPixel(back, x0 - 1, y0), White);
        gdi::DeleteMetaFile(recorded);
        gdi::DeleteDC(shown);
        gdi::DeleteDC(back);
    }

    // Damaged pictures answer into a metafile as onto a picture of pixels:
    // cut inside the bitmap, a bitmap over no width, a record longer than
    // the bytes, a window of no extent.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(0xFFFF0000);
    const std::string path = (dir.path() + "/damaged.wmf").toStdString();
    ASSERT_TRUE(LibMetafile::ImageToWMFFile(path, picture, gdi::MM_ANISOTROPIC));
    std::vector<uint8_t> whole;
    ASSERT_TRUE(LibMemory::LoadFileBytes(path, whole));
    auto find = [&whole](uint16_t fn) {
        for (size_t at = 22 + 18; at + 6 <= whole.size();) {
            if ((whole[at + 4] | whole[at + 5] << 8) == fn)
                return at;
            at += 2 * (size_t(whole[at]) | size_t(whole[at + 1]) << 8 | size_t(whole[at + 2]) << 16);
        }
        return size_t(0);
    };
    const size_t dib = find(0x0F43), ext = find(0x020C);
    ASSERT_NE(dib, 0u);
    ASSERT_NE(ext, 0u);
    std::vector<std::vector<uint8_t>> damaged(4, whole);
    damaged[0].resize(dib + 40);
    damaged[1][dib + 22] = damaged[1][dib + 23] = 0;
    damaged[2][dib + 2] = 0x7F;
    damaged[3][ext + 6] = damaged[3][ext + 7] = damaged[3][ext + 8] = damaged[3][ext + 9] = 0;
    for (const std::vector<uint8_t>& bytes : damaged) {
        const gdi::HDC rec = gdi::CreateMetaFile(), shown = gdi::CreateImageDC(500, 400);
        const bool recorded = PrgRest::PlayMetafileInRegion(rec, 20, 30, 420, 330, 40, 40, bytes,
                                                            gdi::MM_ANISOTROPIC, 0, {}, 0, 0, k.index);
        EXPECT_EQ(recorded, PrgRest::PlayMetafileInRegion(shown, 20, 30, 420, 330, 40, 40, bytes,
                                                          gdi::MM_ANISOTROPIC, 0, {}, 0, 0, k.index));
        gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
        gdi::DeleteDC(shown);
    }
}
