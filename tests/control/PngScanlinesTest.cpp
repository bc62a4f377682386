// The row filters and the Adam7 passes, through small files of filtered
// rows written here byte by byte.
#include "PngFiles.h"

#include <gtest/gtest.h>

namespace {

using pngfiles::Bytes;

struct ScanlinesDir {
    QTemporaryDir dir;
};

// The painted grey levels (red channel) of a decoded 8-bit grey image.
std::vector<int> ScanlinesGreys(const QImage& image)
{
    std::vector<int> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(qRed(image.pixel(x, y)));
    return out;
}

} // namespace

TEST(PngScanlines, FiltersOfEightBitGreyRows)
{
    ScanlinesDir d;
    struct Case {
        const char* name;
        int width, height;
        Bytes filtered;
        std::vector<int> greys;
    };
    const std::vector<Case> cases = {
        // Filter 5 leaves the row as stored, and it is the next row's prior.
        {"filter 5", 3, 2, {5, 10, 20, 30, 2, 1, 2, 3}, {10, 20, 30, 11, 22, 33}},
        // First rows are unfiltered against zeros; Paeth is then Sub.
        {"first row Up", 3, 1, {2, 10, 20, 30}, {10, 20, 30}},
        {"first row Paeth", 3, 1, {4, 10, 5, 7}, {10, 15, 22}},
        // Average of 255 and 255 adds 255: the sum is not cut to a byte.
        {"average 255 255", 2, 2, {0, 0, 255, 3, 255, 1}, {0, 255, 255, 0}},
        {"sub up average paeth", 3, 4, {1, 1, 2, 3, 2, 1, 1, 1, 3, 4, 4, 4, 4, 1, 1, 1},
         {1, 3, 6, 2, 4, 7, 5, 8, 11, 6, 9, 12}},
    };
    for (const Case& c : cases) {
        const std::string path =
            pngfiles::Save(d.dir, "f.png", pngfiles::File(pngfiles::Ihdr(static_cast<uint32_t>(c.width),
                                                                         static_cast<uint32_t>(c.height), 8, 0),
                                                          c.filtered));
        EXPECT_EQ(ScanlinesGreys(pngfiles::Decode(path)), c.greys) << c.name;
    }
}

TEST(PngScanlines, PaethPredictor)
{
    struct Case {
        int a, b, c, picked;
    };
    const Case cases[] = {{7, 7, 7, 7},     // a = b = c: a
                          {10, 10, 0, 10},  // pa = pb < pc: a
                          {25, 10, 20, 10}, // pb = pc < pa: b
                          {5, 100, 90, 5},  // pa smallest
                          {50, 60, 100, 50}, {0, 255, 255, 0}, {200, 3, 190, 3}, {9, 200, 10, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(cLoadPNG::PaethPredictor(c.a, c.b, c.c), c.picked) << c.a << " " << c.b << " " << c.c;
}

TEST(PngScanlines, PassRowBytes)
{
    EXPECT_EQ(cLoadPNG::PassRowBytes(4, 8, "5"), 0);
    EXPECT_EQ(cLoadPNG::PassRowBytes(9, 8, "5"), 1);
    EXPECT_EQ(cLoadPNG::PassRowBytes(10, 1, "12345678"), 2);
    EXPECT_EQ(cLoadPNG::PassRowBytes(33, 48, "1"), 30);
    EXPECT_EQ(cLoadPNG::PassRowBytes(7, 2, "2468"), 1);
}

TEST(PngScanlines, AdamPasses)
{
    ScanlinesDir d;
    // 1 x 1: pass 1 only, two bytes of stream.
    std::string path = pngfiles::Save(d.dir, "a.png", pngfiles::File(pngfiles::Ihdr(1, 1, 8, 0, 1), {0, 77}));
    EXPECT_EQ(ScanlinesGreys(pngfiles::Decode(path)), std::vector<int>{77});
    // 4 wide: pass 2 has no pixels and takes no filter byte.
    path = pngfiles::Save(d.dir, "b.png", pngfiles::File(pngfiles::Ihdr(4, 1, 8, 0, 1), {0, 10, 0, 30, 0, 20, 40}));
    EXPECT_EQ(ScanlinesGreys(pngfiles::Decode(path)), (std::vector<int>{10, 20, 30, 40}));
    // 1-bit grey 10 wide: each value one sample, black or white.
    // Passes: 1 (columns 0, 8), 2 (4), 4 (2, 6), 6 (1, 3, 5, 7, 9).
    path = pngfiles::Save(d.dir, "c.png",
                          pngfiles::File(pngfiles::Ihdr(10, 1, 1, 0, 1),
                                         {0, 0b10000000, 0, 0b00000000, 0, 0b11000000, 0, 0b10101000}));
    EXPECT_EQ(ScanlinesGreys(pngfiles::Decode(path)), (std::vector<int>{255, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
    // 16-bit RGB: six bytes a pixel as pixel size and as Sub's distance.
    // 9 x 1: pass 1 columns 0 and 8 (Sub), 2 column 4, 4 columns 2 and 6,
    // 6 columns 1, 3, 5, 7.
    Bytes stream = {1, 10, 1, 20, 2, 30, 3, 5, 9, 6, 9, 7, 9};
    stream.insert(stream.end(), {0, 40, 0, 50, 0, 60, 0});
    stream.push_back(0);
    stream.insert(stream.end(), 12, 0);
    stream.push_back(0);
    stream.insert(stream.end(), 24, 0);
    path = pngfiles::Save(d.dir, "d.png", pngfiles::File(pngfiles::Ihdr(9, 1, 16, 2, 1), stream));
    const QImage image = pngfiles::Decode(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(8, 0), qRgb(15, 26, 37));
    EXPECT_EQ(image.pixel(4, 0), qRgb(40, 50, 60));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}
