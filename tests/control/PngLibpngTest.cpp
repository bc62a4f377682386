// Every colour type and depth PNG allows, interlaced and not, with each
// filter forced, decoded here and by libpng: the painted pixels must be
// libpng's, as they are or blended over a plain background.
#include "PngFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using pngfiles::Bytes;

struct LibpngKind {
    int type, depth;
};

// Random rows for the kind, with palette, tRNS and bKGD where it allows.
pngfiles::Spec LibpngRandomSpec(const LibpngKind& k, int width, int height, int interlace, int filter,
                                std::mt19937& rng)
{
    pngfiles::Spec s;
    s.width = width, s.height = height, s.depth = k.depth, s.type = k.type, s.interlace = interlace;
    s.filter = filter;
    const int channels = k.type == 0 || k.type == 3 ? 1 : k.type == 2 ? 3 : k.type == 4 ? 2 : 4;
    const int bits = channels * k.depth;
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 7) / 8;
    const int entries = k.type == 3 ? std::min(1 << k.depth, 1 + static_cast<int>(rng() % 200)) : 0;
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes);
        if (k.type == 3) {
            for (int x = 0; x < width; ++x) {
                const int index = static_cast<int>(rng() % static_cast<uint32_t>(entries));
                const int at = x * k.depth;
                row[static_cast<size_t>(at / 8)] |= static_cast<uint8_t>(index << (8 - k.depth - at % 8));
            }
        } else {
            for (uint8_t& b : row)
                b = static_cast<uint8_t>(rng());
        }
        s.rows.push_back(row);
    }
    if (k.type == 3) {
        for (int i = 0; i < 3 * entries; ++i)
            s.palette.push_back(static_cast<uint8_t>(rng()));
        // Fewer alphas than entries: the rest stay opaque.
        const int alphas = 1 + static_cast<int>(rng() % static_cast<uint32_t>(entries));
        for (int i = 0; i < alphas; ++i)
            s.trns.push_back(static_cast<uint8_t>(rng()));
    }
    if (k.type == 0) {
        if (k.depth == 16) {
            // Key (k, k): every pixel whose high byte is k is the key itself,
            // so that a match of the high byte and a match of the whole
            // sample agree.
            const uint8_t key = s.rows[0][0];
            for (Bytes& row : s.rows)
                for (size_t i = 0; i + 1 < row.size(); i += 2)
                    if (row[i] == key)
                        row[i + 1] = key;
            s.trnsKey = {static_cast<uint16_t>(key << 8 | key)};
        } else if (k.depth == 8) {
            s.trnsKey = {s.rows[0][0]};
        } else {
            s.trnsKey = {static_cast<uint16_t>(rng() % (1u << k.depth))};
        }
    }
    if (k.type == 2) {
        const Bytes& r = s.rows[0];
        if (k.depth == 8)
            s.trnsKey = {r[0], r[1], r[2]};
        else
            s.trnsKey = {static_cast<uint16_t>(r[0] << 8 | r[1]), static_cast<uint16_t>(r[2] << 8 | r[3]),
                         static_cast<uint16_t>(r[4] << 8 | r[5])};
    }
    s.bkgd = k.type != 3;
    return s;
}

std::string LibpngWhere(const pngfiles::Spec& s, bool blended)
{
    std::ostringstream o;
    o << "type " << s.type << " depth " << s.depth << " interlace " << s.interlace << " " << s.width << "x"
      << s.height << " filter " << s.filter << (blended ? " blended" : " plain");
    return o.str();
}

} // namespace

TEST(PngAgainstLibpng, EveryKindAndFilterPaintsLibpngsPixels)
{
    const LibpngKind kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    const int bgR = 30, bgG = 144, bgB = 222;
    QTemporaryDir dir;
    std::mt19937 rng(126);
    int failures = 0;
    for (const LibpngKind& k : kinds)
        for (int interlace : {0, 1})
            for (int width : {1, 7, 10, 33})
                for (int height : {1, 9})
                    for (int filter : filters) {
                        const pngfiles::Spec spec = LibpngRandomSpec(k, width, height, interlace, filter, rng);
                        const Bytes file = pngfiles::WriteWithLibpng(spec);
                        ASSERT_FALSE(file.empty());
                        const QImage reference = pngfiles::ReadWithLibpng(file);
                        ASSERT_EQ(reference.size(), QSize(width, height));
                        const std::string path = pngfiles::Save(dir, "m.png", file);
                        for (bool blended : {false, true}) {
                            pngfiles::Paint how;
                            how.alpha = how.trans = blended;
                            how.ownColour = bgR | bgG << 8 | bgB << 16;
                            const QImage painted = pngfiles::Decode(path, how);
                            ASSERT_EQ(painted.size(), QSize(width, height)) << LibpngWhere(spec, blended);
                            for (int y = 0; y < height && failures < 10; ++y)
                                for (int x = 0; x < width && failures < 10; ++x) {
                                    const QRgb ref = reference.pixel(x, y);
                                    const int a = blended ? qAlpha(ref) : 255;
                                    auto over = [&](int c, int bg) { return (c * a + (255 - a) * bg + 255) / 256; };
                                    const QRgb want = qRgb(over(qRed(ref), bgR), over(qGreen(ref), bgG),
                                                           over(qBlue(ref), bgB));
                                    if (painted.pixel(x, y) != want) {
                                        ++failures;
                                        ADD_FAILURE() << LibpngWhere(spec, blended) << " at " << x << "," << y
                                                      << ": " << std::hex << painted.pixel(x, y) << " want "
                                                      << want;
                                    }
                                }
                        }
                    }
}

// Interlaced pictures of few bits a pixel and narrow rows: every pass row
// rounds up to a whole byte and carries its own filter byte, so the passes
// hold far more than the plain rows would. The last rows of the last pass
// must still be decoded, down to the bottom of a tall picture.
TEST(PngAgainstLibpng, TallInterlacedLowDepthPicturesDecodeToTheBottom)
{
    const struct {
        LibpngKind kind;
        int width, height;
    } cases[] = {{{0, 1}, 5, 400}, {{0, 2}, 3, 300}, {{3, 1}, 5, 257}, {{0, 4}, 1, 640}};
    QTemporaryDir dir;
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        const pngfiles::Spec spec = LibpngRandomSpec(c.kind, c.width, c.height, 1, PNG_FILTER_NONE, rng);
        const Bytes file = pngfiles::WriteWithLibpng(spec);
        ASSERT_FALSE(file.empty());
        const QImage reference = pngfiles::ReadWithLibpng(file);
        const QImage painted = pngfiles::Decode(pngfiles::Save(dir, "t.png", file));
        ASSERT_EQ(painted.size(), QSize(c.width, c.height)) << LibpngWhere(spec, false);
        int wrong = 0, firstWrongRow = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (const QRgb ref = reference.pixel(x, y);
                    painted.pixel(x, y) != qRgb(qRed(ref), qGreen(ref), qBlue(ref))) {
                    ++wrong;
                    if (firstWrongRow < 0)
                        firstWrongRow = y;
                }
        EXPECT_EQ(wrong, 0) << LibpngWhere(spec, false) << " from row " << firstWrongRow;
    }
}
