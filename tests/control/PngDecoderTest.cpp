// The decoder's chunks, its transparency and painting cases, and the files
// it refuses.
#include "PngFiles.h"

#include "control/common/LibGen.h"

#include <gtest/gtest.h>

namespace {

using pngfiles::Bytes;
using pngfiles::Chunk;
using pngfiles::Concat;
using pngfiles::Ihdr;
using pngfiles::Signature;

// QTemporaryDir deletes the directory in its destructor, so a saved path is good only while this
// object lives. Save uses the one name d.png throughout: decode a file before saving the next one
// in the same test.
struct DecoderDir {
    QTemporaryDir dir;
    std::string Save(const Bytes& b) { return pngfiles::Save(dir, "d.png", b); }
};

// A 2 x 1 8-bit grey image, its IDAT and IEND.
Bytes DecoderGreyTail()
{
    // The inflated bytes are one filter byte 0 (no filter) and the samples 0 and 255, so the left
    // pixel is black and the right one white. This fits only an IHDR of 2 x 1, 8-bit grey.
    return Concat({Chunk("IDAT", pngfiles::Deflated({0, 0, 255})), Chunk("IEND", {})});
}

std::string DecoderZeros(const std::string& s)
{
    // A zero byte cannot be written straight into the literals, because the conversion from const
    // char* to std::string stops at it. The bar stands in and is replaced once the length is
    // fixed, so a text under test cannot contain a bar of its own.
    std::string out = s;
    for (char& c : out)
        if (c == '|')
            c = '\0';
    return out;
}

} // namespace

TEST(PngChunks, SignatureAndChunkLayout)
{
    DecoderDir d;
    const Bytes good = Concat({Signature(), Ihdr(2, 1, 8, 0), DecoderGreyTail()});
    struct Case {
        const char* name;
        Bytes file;
        int32_t error;
        bool painted;
    };
    Bytes firstByte = good, eighthByte = good;
    firstByte[0] = 136;
    eighthByte[7] = 0;
    const Bytes idat = Chunk("IDAT", pngfiles::Deflated({0, 0, 255}));
    // The last 4 bytes of a chunk are its CRC. Without them the image data is complete but its
    // chunk is not, and error 3 is expected rather than a picture.
    const Bytes endsAfterIdatData = Concat({Signature(), Ihdr(2, 1, 8, 0), Bytes(idat.begin(), idat.end() - 4)});
    Bytes hugeLength = Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("tEXt", Bytes(20, 'x')), DecoderGreyTail()});
    // The signature takes 8 bytes and IHDR 4 + 4 + 13 + 4 = 25, so offset 33 is the big-endian
    // length of the tEXt chunk. 0x80000000 is one more than PNG allows and would be negative in a
    // signed 32-bit integer.
    hugeLength[33] = 0x80, hugeLength[34] = hugeLength[35] = hugeLength[36] = 0;
    // Error 1 stands for a bad signature, 3 for a file that ends inside a chunk and 4 for an IEND
    // reached without image data. Chunk types are case-sensitive, so iend must not end the file,
    // and an unknown type is skipped even when its upper-case first letter marks it as critical.
    const std::vector<Case> cases = {
        {"good", good, 0, true},
        {"first byte not 137", firstByte, 1, false},
        {"eighth byte wrong", eighthByte, 1, false},
        {"ends after the IDAT data", endsAfterIdatData, 3, false},
        {"IHDR and IEND only", Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("IEND", {})}), 4, false},
        {"length 0x80000000", hugeLength, 3, false},
        {"lower-case iend and an unknown critical chunk",
         Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("iend", {}), Chunk("QXYZ", {1, 2, 3}), DecoderGreyTail()}), 0,
         true},
    };
    for (const Case& c : cases) {
        cLoadPNG png;
        const QImage image = pngfiles::Decode(d.Save(c.file), {}, png);
        EXPECT_EQ(png.ErrorNumber(), c.error) << c.name;
        EXPECT_EQ(!image.isNull(), c.painted) << c.name;
        if (c.painted) {
            EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << c.name;
            EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255)) << c.name;
        }
    }
}

TEST(PngChunks, TextsTimeAndGamma)
{
    DecoderDir d;
    // The year is big-endian, 0x07D1 = 2001, followed by month 3, day 5 and 14:07:09. The
    // decoder's string puts the day first.
    const Bytes time = {0x07, 0xD1, 3, 5, 14, 7, 9};
    Bytes ztxt = pngfiles::Text("Comment");
    // The first zero ends the keyword, the second is compression method 0; the zlib stream must
    // follow directly.
    ztxt.push_back(0);
    ztxt.push_back(0);
    const Bytes z = pngfiles::Deflated(pngfiles::Text("packed words"));
    ztxt.insert(ztxt.end(), z.begin(), z.end());
    const std::string path =
        d.Save(Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("tEXt", {}),
                       Chunk("tEXt", pngfiles::Text(DecoderZeros("Title|A"))),
                       Chunk("tEXt", pngfiles::Text(DecoderZeros("Author|B"))), Chunk("tIME", time),
                       Chunk("gAMA", {0, 0, 0xB1, 0x8F}), Chunk("zTXt", ztxt), DecoderGreyTail()}));
    cLoadPNG png;
    EXPECT_EQ(png.gama(), 0.0);
    pngfiles::Decode(path, {}, png);
    EXPECT_EQ(png.ErrorNumber(), 0);
    // The empty tEXt adds one character 0, and the chunks after it are read.
    EXPECT_EQ(png.Text(), DecoderZeros("|Title|A|Author|B|"));
    EXPECT_EQ(png.zText(), DecoderZeros("Comment|packed words|"));
    EXPECT_EQ(png.ModiTime(), "05.03.2001 14:07:09");
    // gAMA stores the value times 100000: 0xB18F = 45455, which gives 0.45455.
    EXPECT_DOUBLE_EQ(png.gama(), 0.45455);
    // A second OpenPNG appends (painting nothing, without a box).
    png.SetPicBox(nullptr);
    png.OpenPNG(path);
    // The texts of both passes stand one after the other, so Text() is not cleared by OpenPNG. Use
    // a new cLoadPNG where only one file's texts are wanted.
    EXPECT_EQ(png.Text(), DecoderZeros("|Title|A|Author|B||Title|A|Author|B|"));
}

TEST(PngChunks, GreekTextsThroughTheLocalesCodePage)
{
    DecoderDir d;
    const std::string path = d.Save(Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("tEXt", {'K', 0, 0xE1, 0xE2}),
                                            DecoderGreyTail()}));
    LibMath::Settings greek;
    // 1032 is the Greek locale, whose Windows code page 1253 has alpha at 0xE1 and beta at 0xE2.
    // The settings go in through the constructor, before any text is read.
    greek.currentLcid = 1032;
    cLoadPNG png(greek);
    png.OpenPNG(path);
    // The result is UTF-8: K, a zero, two bytes for each Greek letter and the closing zero make 7
    // bytes. The explicit length keeps the literal from ending at its first zero.
    EXPECT_EQ(png.Text(), std::string("K\0αβ\0", 7));
}

TEST(PngChunks, BackgroundColours)
{
    DecoderDir d;
    struct Case {
        const char* name;
        Bytes ihdr, before;
        int32_t colour;
    };
    const Bytes plte = Chunk("PLTE", {1, 2, 3, 40, 50, 60});
    // Colours are expected as 0xBBGGRR, red in the low byte: 10, 20, 30 gives 0x1E140A. Low grey
    // depths are stretched to 0..255, so level 3 of 2 bits is 3 * 85 = 255 and level 1 of 4 bits
    // is 17 = 0x11. Of a 16-bit sample the high byte counts, so 0x8000 gives 0x80 and 255 gives 0.
    // A level, length or palette index that does not fit gives 0.
    const std::vector<Case> cases = {
        {"2-bit grey level 3", Ihdr(2, 1, 2, 0), Chunk("bKGD", {0, 3}), 0xFFFFFF},
        {"2-bit grey level 4", Ihdr(2, 1, 2, 0), Chunk("bKGD", {0, 4}), 0},
        {"4-bit grey level 1", Ihdr(2, 1, 4, 0), Chunk("bKGD", {0, 1}), 0x111111},
        {"16-bit grey 0x8000", Ihdr(2, 1, 16, 0), Chunk("bKGD", {0x80, 0}), 0x808080},
        {"16-bit grey 255", Ihdr(2, 1, 16, 0), Chunk("bKGD", {0, 255}), 0},
        {"grey of 3 bytes", Ihdr(2, 1, 8, 0), Chunk("bKGD", {0, 3, 3}), 0},
        {"8-bit RGB", Ihdr(2, 1, 8, 2), Chunk("bKGD", {0, 10, 0, 20, 0, 30}), 0x1E140A},
        {"16-bit RGB scaled", Ihdr(2, 1, 16, 2), Chunk("bKGD", {0x80, 0x80, 0xFF, 0xFF, 0, 0}), 0x00FF80},
        {"palette entry 1", Ihdr(2, 1, 8, 3), Concat({plte, Chunk("bKGD", {1})}), 0x3C3228},
        {"palette entry 2 missing", Ihdr(2, 1, 8, 3), Concat({plte, Chunk("bKGD", {2})}), 0},
    };
    for (const Case& c : cases) {
        cLoadPNG png;
        // There is no IDAT in these files, so the colour has to come from the chunk reading alone,
        // without any painting.
        png.OpenPNG(d.Save(Concat({Signature(), c.ihdr, c.before, Chunk("IEND", {})})));
        // The flag is set even where the chunk's content is unusable, so a colour of 0 can mean
        // black or a chunk that did not fit.
        EXPECT_TRUE(png.HasBKGDChunk()) << c.name;
        EXPECT_EQ(png.BkgdColor(), c.colour) << c.name;
    }
}

TEST(PngPainting, AlphaOverAPlainBackground)
{
    DecoderDir d;
    // RGBA 8-bit: black of alpha 128, white of alpha 77, red of alpha 0,
    // white of alpha 1 and 254.
    const Bytes rows = {0, 0, 0, 0, 128, 255, 255, 255, 77, 255, 0, 0, 0, 255, 255, 255, 1, 255, 255, 255, 254};
    // The bKGD samples are two bytes each: red 0, green 0, blue 255. This blue differs from the
    // white given as own background, so the pixels show which of the two was used.
    const std::string path = d.Save(pngfiles::File(Ihdr(5, 1, 8, 6), rows, Chunk("bKGD", {0, 0, 0, 0, 0, 255})));
    pngfiles::Paint white{true, true, 0xFFFFFF, false};
    cLoadPNG png;
    QImage image = pngfiles::Decode(path, white, png);
    EXPECT_TRUE(png.HaveAlpha());
    // Black of alpha 128 leaves 255 - 128 = 127 parts of the white background.
    EXPECT_EQ(image.pixel(0, 0), qRgb(127, 127, 127));
    // White over white has to stay exactly 255 at alpha 77, 1 and 254. Rounding the two weighted
    // parts separately could lose a unit and give 254.
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 0), qRgb(255, 255, 255));
    // An own background of 0 is none: bKGD's blue.
    image = pngfiles::Decode(path, {true, true, 0, false});
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    // SetAlpha False: painted 32-bit with the stored colours.
    image = pngfiles::Decode(path, {false, true, 0xFFFFFF, false});
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
    // Only True (-1) switches blending on.
    cLoadPNG one;
    one.SetAlpha(1);
    forms::PictureBox box;
    box.setFrameShape(QFrame::NoFrame);
    box.resize(5, 1);
    // The decoder gets the target by address, so box and target have to exist until OpenPNG has
    // painted.
    PictureBoxTarget target(box);
    one.SetPicBox(&target);
    one.OpenPNG(path);
    // The pixel has alpha 0, so with blending on it would show the background; the stored red
    // proves that 1 did not count as True.
    EXPECT_EQ(box.Picture().pixel(2, 0), qRgb(255, 0, 0));
}

TEST(PngPainting, PaletteAndGreyTransparency)
{
    DecoderDir d;
    const pngfiles::Paint white{true, true, 0xFFFFFF, false};
    const Bytes plte = Chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90});
    // tRNS shorter than the palette: entries beyond stay opaque; index 3 lies
    // beyond the palette: black, opaque.
    QImage image = pngfiles::Decode(
        d.Save(pngfiles::File(Ihdr(4, 1, 8, 3), {0, 0, 1, 2, 3}, Concat({plte, Chunk("tRNS", {0})}))), white);
    // Index 0 is the one entry that the single tRNS byte covers. Its alpha 0 lets the white
    // background through instead of 10, 20, 30.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(40, 50, 60));
    EXPECT_EQ(image.pixel(2, 0), qRgb(70, 80, 90));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
    // Without transparency the index beyond the palette is black too.
    image = pngfiles::Decode(d.Save(pngfiles::File(Ihdr(4, 1, 8, 3), {0, 0, 1, 2, 3}, plte)));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
    // Grey 8-bit, tRNS level 0: black pixels show the background.
    image = pngfiles::Decode(d.Save(pngfiles::File(Ihdr(2, 1, 8, 0), {0, 0, 9}, Chunk("tRNS", {0, 0}))),
                             {true, true, 0x00FF00, false});
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(9, 9, 9));
    // 16-bit grey, tRNS bytes 1, 0: the low byte is taken, so the reduced
    // level 0 is transparent, and the level 256 itself shows as grey 1.
    image = pngfiles::Decode(
        d.Save(pngfiles::File(Ihdr(2, 1, 16, 0), {0, 0, 5, 1, 0}, Chunk("tRNS", {1, 0}))), {true, true, 0xFF, false});
    // The samples are 5 and 256, reduced to their high bytes 0 and 1. So 5 matches the key
    // although the file names 256. The background 0xFF comes out red because red is the low byte.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(1, 1, 1));
    // Truecolour 16-bit: the key is matched on the whole samples.
    image = pngfiles::Decode(
        d.Save(pngfiles::File(Ihdr(2, 1, 16, 2), {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7},
                              Chunk("tRNS", {1, 2, 3, 4, 5, 6}))),
        {true, true, 0xFF, false});
    // The two pixels differ only in the last low byte, 6 against 7. Reduced to 8 bits both are 1,
    // 3, 5, so matching after the reduction would make the second pixel transparent too.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(1, 3, 5));
}

TEST(PngPainting, LowDepthsAndInterlacedPalettes)
{
    DecoderDir d;
    // 1-bit grey 10 wide: black for 0, white for 1.
    QImage image = pngfiles::Decode(d.Save(pngfiles::File(Ihdr(10, 1, 1, 0), {0, 0b10110000, 0b01000000})));
    // Pixels are taken from the highest bit down: eight from the first byte, two from the second,
    // whose other six bits are padding.
    const int bits[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(image.pixel(x, 0), bits[x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
    // Interlaced 1-bit palette, 2 x 1: pass 1 column 0, pass 6 column 1.
    image = pngfiles::Decode(d.Save(
        pngfiles::File(Ihdr(2, 1, 1, 3, 1), {0, 0b10000000, 0, 0}, Chunk("PLTE", {11, 22, 33, 44, 55, 66}))));
    // Each pass that has pixels brings its own filter byte: 0 and 0b10000000 are pass 1 with index
    // 1, the last two zeros are pass 6 with index 0. The other passes are empty at 2 x 1 and have
    // no bytes at all, not even a filter byte.
    EXPECT_EQ(image.pixel(0, 0), qRgb(44, 55, 66));
    EXPECT_EQ(image.pixel(1, 0), qRgb(11, 22, 33));
}

TEST(PngPainting, ANarrowBackgroundPictureIsWidened)
{
    DecoderDir d;
    // After the filter byte come four fully transparent pixels and one opaque black pixel.
    const Bytes rows = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
    const std::string path = d.Save(pngfiles::File(Ihdr(5, 1, 8, 6), rows));
    cLoadPNG png;
    const QImage image = pngfiles::Decode(path, {true, true, 0, true}, png, 2, 1);
    ASSERT_FALSE(image.isNull());
    // 5 pixels of 15 twips + 100 twips: 175 twips, 12 pixels.
    EXPECT_EQ(image.width(), 12);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)); // the box's white under alpha 0
    EXPECT_EQ(image.pixel(4, 0), qRgb(0, 0, 0));
}

TEST(PngRefused, HeadersThatCannotBeDecoded)
{
    DecoderDir d;
    const Bytes tail = DecoderGreyTail();
    // Only the four bytes of the width are there; height, depth and the remaining fields are cut
    // off.
    Bytes shortIhdr = Chunk("IHDR", {0, 0, 0, 2});
    struct Case {
        const char* name;
        Bytes ihdr;
    };
    // The size cases guard the arithmetic as well as the limit. The 2^31 - 1 square needs about
    // 2^65 bytes, more than 64 bits can hold, and a width of 2^31 is negative as a signed 32-bit
    // value. 8192 x 8192 x 4 is exactly 2^28, and the filter byte of each row takes it over.
    const std::vector<Case> cases = {
        {"IHDR of 4 bytes", shortIhdr},
        {"width 0", Ihdr(0, 1, 8, 0)},
        {"height 0", Ihdr(2, 0, 8, 0)},
        {"colour type 5", Ihdr(2, 1, 8, 5)},
        {"depth 16 of a palette", Ihdr(2, 1, 16, 3)},
        {"depth 4 of RGB", Ihdr(2, 1, 4, 2)},
        {"interlace 2", Ihdr(2, 1, 8, 0, 2)},
        {"100000 x 100000 RGBA", Ihdr(100000, 100000, 8, 6)},
        {"width 2^31", Ihdr(0x80000000u, 1, 8, 0)},
        {"2^31 - 1 square of 16-bit RGBA", Ihdr(0x7FFFFFFFu, 0x7FFFFFFFu, 16, 6)},
        {"more than 2^28 bytes filtered", Ihdr(8192, 8192, 8, 6)},
    };
    for (const Case& c : cases) {
        cLoadPNG png;
        const QImage image = pngfiles::Decode(d.Save(Concat({Signature(), c.ihdr, tail})), {}, png, 4, 4);
        EXPECT_EQ(png.ErrorNumber(), 2) << c.name;
        EXPECT_TRUE(image.isNull()) << c.name;
    }
    cLoadPNG png;
    png.OpenPNG(d.Save(Concat({Signature(), shortIhdr, tail})));
    // Fields read before the refusal remain visible: the width is the 2 that was present, while
    // height and depth read 0 because their bytes are absent.
    EXPECT_EQ(png.Width(), 2);
    EXPECT_EQ(png.Height(), 0);
    EXPECT_EQ(png.Bitdepht(), 0);
    cLoadPNG compressed;
    Bytes other = Ihdr(2, 1, 8, 0);
    // The chunk's data starts after 4 bytes of length and 4 of type, and byte 10 of IHDR is the
    // compression method, where PNG defines only 0. The CRC no longer fits either, but a wrong CRC
    // alone is accepted, as LayoutsOfTheSamePicture shows.
    other[8 + 10] = 1;
    compressed.OpenPNG(d.Save(Concat({Signature(), other, tail})));
    EXPECT_EQ(compressed.ErrorNumber(), 2);
}

TEST(PngRefused, MissingFilesAndShortStreams)
{
    DecoderDir d;
    cLoadPNG png;
    const std::string missing = d.dir.filePath("none.png").toStdString();
    png.ReadImageInfo(missing);
    EXPECT_EQ(png.ImageWidth(), 0);
    EXPECT_EQ(png.ImageHeight(), 0);
    EXPECT_EQ(png.ImageType(), 0);
    EXPECT_EQ(png.FileSize(), 0);
    EXPECT_EQ(png.OpenPNG(missing), 0);
    // A file that cannot be found gives the same number as a wrong signature, so ErrorNumber does
    // not tell the two apart.
    EXPECT_EQ(png.ErrorNumber(), 1);
    // Image data that runs short: the missing rows are zeros.
    const Bytes z = pngfiles::Deflated({0, 50, 60});
    const QImage image = pngfiles::Decode(
        d.Save(Concat({Signature(), Ihdr(2, 3, 8, 0), Chunk("IDAT", z), Chunk("IEND", {})})));
    ASSERT_EQ(image.size(), QSize(2, 3));
    EXPECT_EQ(image.pixel(1, 0), qRgb(60, 60, 60));
    EXPECT_EQ(image.pixel(1, 2), qRgb(0, 0, 0));
    // A refused stream paints zero rows, with the message shown once.
    std::vector<std::string> messages;
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { messages.push_back(m); });
    Bytes refused = {0x78, 0x9C, 0x05, 0xC0, 0x81, 0, 0, 0};
    const QImage black = pngfiles::Decode(
        d.Save(Concat({Signature(), Ihdr(2, 1, 8, 0), Chunk("IDAT", refused), Chunk("IEND", {})})));
    // The handler is set through LibGen, not on one decoder, and holds a reference to the local
    // messages. It has to be removed before that vector goes out of scope, or a later message
    // would write to a dead object.
    LibGen::SetMessageHandler({});
    EXPECT_EQ(messages, std::vector<std::string>{"Error in tree creation (Static)"});
    ASSERT_FALSE(black.isNull());
    EXPECT_EQ(black.pixel(1, 0), qRgb(0, 0, 0));
}

namespace {

// One zlib stream made of several deflate blocks: stored, fixed and
// dynamic, as encoders that flush mid-image write them.
Bytes DecoderMixedBlocks(const Bytes& raw)
{
    z_stream z{};
    deflateInit2(&z, 0, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    // The output buffer is never refilled in the loop, so it must hold the whole stream. The extra
    // 1024 bytes cover headers and flush markers when the input is small.
    Bytes out(raw.size() * 2 + 1024);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const size_t third = raw.size() / 3;
    // Level 0 stores the bytes, Z_FIXED rules out dynamic trees, and the default strategy leaves
    // the choice to zlib. Z_FULL_FLUSH closes the block at a byte boundary without ending the
    // stream; Z_FINISH, in the last step only, writes the final block and the checksum.
    const struct {
        int level, strategy, flush;
        size_t from, to;
    } steps[] = {{0, Z_DEFAULT_STRATEGY, Z_FULL_FLUSH, 0, third},
                 {6, Z_FIXED, Z_FULL_FLUSH, third, 2 * third},
                 {9, Z_DEFAULT_STRATEGY, Z_FINISH, 2 * third, raw.size()}};
    for (const auto& s : steps) {
        // The parameters change before the next input is set. zlib compresses input that is
        // already waiting with the old level and strategy, so the other order would put a third
        // into the wrong kind of block.
        deflateParams(&z, s.level, s.strategy);
        z.next_in = const_cast<Bytef*>(raw.data() + s.from);
        z.avail_in = static_cast<uInt>(s.to - s.from);
        deflate(&z, s.flush);
    }
    // total_out counts the bytes of all three deflate calls, so this cuts the buffer to the
    // finished stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The stream cut into IDAT chunks of the given size (the last one shorter).
Bytes DecoderIdats(const Bytes& stream, size_t size)
{
    Bytes out;
    // A stream of 120 bytes with size 50 gives chunks of 50, 50 and 20. The size must not be 0,
    // since the loop would not advance; an empty stream gives no chunk at all.
    for (size_t at = 0; at < stream.size(); at += size) {
        const Bytes part(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + size)));
        const Bytes c = Chunk("IDAT", part);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

} // namespace

// The same picture as encoders and tools lay it out: image data split over
// many IDAT chunks (empty ones and others between them too), wrong CRCs,
// stored, fixed and dynamic blocks in one stream, chunks after IEND. Each
// file paints what libpng reads from the plain file.
TEST(PngChunks, LayoutsOfTheSamePicture)
{
    DecoderDir d;
    const int w = 13, h = 9;
    Bytes filtered;
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        // The nine rows go through the filter types 0 to 4, so each type occurs at least once, and
        // the rows after the first build on the row above where their filter uses it.
        filtered.push_back(static_cast<uint8_t>(y % 5));
        for (int x = 0; x < 3 * w; ++x) {
            // The fixed seed makes the same bytes on each run, and unsigned overflow simply wraps.
            // Bits 16 to 23 are used because the low bits of such a generator repeat quickly. The
            // bytes are filtered data, so the colours are known only after unfiltering, here by
            // libpng.
            seed = seed * 1103515245u + 12345u;
            filtered.push_back(static_cast<uint8_t>(seed >> 16));
        }
    }
    const Bytes ihdr = Ihdr(w, h, 8, 2);
    const Bytes iend = Chunk("IEND", {});
    const Bytes plain = Concat({Signature(), ihdr, Chunk("IDAT", pngfiles::Deflated(filtered)), iend});
    const QImage reference = pngfiles::ReadWithLibpng(plain).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), QSize(w, h));

    const Bytes stream = pngfiles::Deflated(filtered, 9);
    Bytes badCrc = Concat({Signature(), ihdr, DecoderIdats(stream, 50), iend});
    // Starting behind the signature, each step passes length + 12 bytes: length field, type, data
    // and CRC. For IHDR at 8 the CRC starts at 8 + 8 + 13 = 29 and the next chunk at 33. The XOR
    // with 0xFF is sure to change the byte.
    for (size_t at = 8; at + 12 <= badCrc.size();) {
        const size_t length = size_t{badCrc[at]} << 24 | size_t{badCrc[at + 1]} << 16 |
                              size_t{badCrc[at + 2]} << 8 | badCrc[at + 3];
        badCrc[at + 8 + length] ^= 0xFF;
        at += 12 + length;
    }
    // The cut after 10 bytes falls inside the zlib stream, so the decoder has to carry on with the
    // same stream across the empty IDAT and the text.
    Bytes between = Concat({Chunk("IDAT", Bytes(stream.begin(), stream.begin() + 10)), Chunk("IDAT", {}),
                            Chunk("tEXt", pngfiles::Text(DecoderZeros("Software|x"))),
                            Chunk("IDAT", Bytes(stream.begin() + 10, stream.end()))});
    struct Case {
        const char* name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"one IDAT", plain},
        {"IDATs of one byte", Concat({Signature(), ihdr, DecoderIdats(stream, 1), iend})},
        {"IDATs of 7 bytes", Concat({Signature(), ihdr, DecoderIdats(stream, 7), iend})},
        {"every CRC wrong", badCrc},
        {"an empty IDAT and a text between IDATs", Concat({Signature(), ihdr, between, iend})},
        {"stored blocks", Concat({Signature(), ihdr, Chunk("IDAT", pngfiles::Deflated(filtered, 0)), iend})},
        {"fixed blocks",
         Concat({Signature(), ihdr, Chunk("IDAT", pngfiles::Deflated(filtered, 6, Z_FIXED)), iend})},
        {"run-length blocks",
         Concat({Signature(), ihdr, Chunk("IDAT", pngfiles::Deflated(filtered, 6, Z_RLE)), iend})},
        {"stored, fixed and dynamic in one stream",
         Concat({Signature(), ihdr, DecoderIdats(DecoderMixedBlocks(filtered), 64), iend})},
        {"chunks after IEND", Concat({plain, Chunk("IDAT", {1, 2, 3}), Chunk("QQQQ", {})})},
    };
    for (const Case& c : cases) {
        cLoadPNG png;
        const QImage image = pngfiles::Decode(d.Save(c.file), {}, png);
        EXPECT_EQ(png.ErrorNumber(), 0) << c.name;
        // A failed size check ends the test here, so the loops below do not ask for pixels outside
        // the image.
        ASSERT_EQ(image.size(), QSize(w, h)) << c.name;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(image.pixel(x, y), reference.pixel(x, y)) << c.name << " at " << x << ", " << y;
    }
}

// Damaged files: a file cut inside its image data or a chunk length
// beyond the file stops with ErrorNumber 3 and paints nothing; a length
// shorter than the chunk's data reads the rest as chunks of garbage types,
// which are passed over until a length runs past the file.
TEST(PngRefused, DamagedFiles)
{
    DecoderDir d;
    const Bytes stream = pngfiles::Deflated({0, 10, 20, 0, 30, 40});
    const Bytes good = Concat({Signature(), Ihdr(2, 2, 8, 0), Chunk("IDAT", stream), Chunk("IEND", {})});
    // 33 bytes of signature and IHDR, 8 of the IDAT's length and type, then only 4 bytes of its
    // data.
    Bytes cutInIdat(good.begin(), good.begin() + 33 + 8 + 4);
    Bytes longer = good;
    // Offset 33 + 3 is the low byte of the IDAT length. Behind the data lie only its CRC and IEND,
    // 4 + 12 = 16 bytes, so 40 more runs past the end of the file.
    longer[33 + 3] = static_cast<uint8_t>(longer[33 + 3] + 40);
    // An IEND without data is 12 bytes long. All the image data is still there, yet nothing may be
    // painted: the decoder paints only once IEND has been reached.
    Bytes withoutIend(good.begin(), good.end() - 12);
    struct Case {
        const char* name;
        Bytes file;
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"cut inside the IDAT data", cutInIdat, 3},
        {"IDAT length beyond the file", longer, 3},
        {"no IEND", withoutIend, 3},
        {"only the signature", Signature(), 3},
    };
    for (const Case& c : cases) {
        cLoadPNG png;
        const QImage image = pngfiles::Decode(d.Save(c.file), {}, png, 2, 2);
        EXPECT_EQ(png.ErrorNumber(), c.error) << c.name;
        EXPECT_TRUE(image.isNull()) << c.name;
    }
}
