// The PCX decoder on small files made here and by netpbm's writer (checked
// against its reader), the painting into a picture box, and the JPEG and
// BMP conversions (read back by djpeg).
#include "control/exchange/raster/FrmImageX.h"
#include "control/exchange/raster/ImageX.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A PCX file: the header's fields, the coded data, and for one plane the
// palette marker and a palette whose entry i is (i, 255 - i, i / 2).
std::vector<uint8_t> RasterPcx(int w, int h, int planes, int bytesPerLine, const std::vector<uint8_t>& data,
                               uint8_t marker = 12, uint8_t version = 5, uint8_t bits = 8)
{
    // The header takes 128 bytes and starts as zeros, so Xmin and Ymin in bytes 4 to 7 stay 0
    // unless a test changes them afterwards.
    std::vector<uint8_t> f(128, 0);
    f[0] = 10;
    f[1] = version;
    f[2] = 1;
    f[3] = bits;
    const auto word = [&f](size_t at, int v) {
        // Low byte first: 299 is stored as 0x2B, 0x01.
        f[at] = static_cast<uint8_t>(v & 0xFF);
        f[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    // The header holds the last column and row, not the size. A width of 3 is stored as 2, and the
    // decoder has to add the 1 again.
    word(8, w - 1);
    word(10, h - 1);
    f[65] = static_cast<uint8_t>(planes);
    // Counts the bytes of one plane in one scan line, padding included, so it may be larger than
    // the width.
    word(66, bytesPerLine);
    f.insert(f.end(), data.begin(), data.end());
    // Adds 769 bytes, the marker and 256 entries of three. With any other plane count nothing
    // follows the data and the marker argument has no effect.
    if (planes == 1) {
        f.push_back(marker);
        for (int i = 0; i < 256; ++i) {
            f.push_back(static_cast<uint8_t>(i));
            f.push_back(static_cast<uint8_t>(255 - i));
            f.push_back(static_cast<uint8_t>(i / 2));
        }
    }
    return f;
}

// One stored row with its padding bytes, so the tests check these as well. The row number is not
// checked and must be below the image's height.
std::vector<uint8_t> RasterRow(const PCXImage& image, int y)
{
    const auto b = image.Pixels.begin() + static_cast<ptrdiff_t>(image.RowBytes() * y);
    return std::vector<uint8_t>(b, b + static_cast<ptrdiff_t>(image.RowBytes()));
}

// Files in a temporary directory that is deleted together with this object, so a path from it is
// of no use afterwards.
struct RasterFiles {
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) const
    {
        QFile f(QString::fromStdString(Path(name)));
        // An ASSERT cannot be used in a function that returns a value; after a failure here the
        // test goes on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return Path(name);
    }
    // Runs a netpbm tool from one file into another; True when it succeeded.
    static bool Run(const QString& program, const QStringList& args, const std::string& in, const std::string& out)
    {
        QProcess p;
        p.setStandardInputFile(QString::fromStdString(in));
        p.setStandardOutputFile(QString::fromStdString(out));
        p.start(program, args);
        // Waits without a time limit. A tool that is not installed makes waitForFinished return
        // false, so the test fails instead of being skipped. The exit code counts only after a
        // normal exit.
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

} // namespace

TEST(RasterPcx, EightBitRowsRunsAndPadding)
{
    // The coded data of one picture and the rows expected from it, each filled up with zeros to a
    // multiple of four bytes.
    struct Case {
        const char* what;
        int w, h, bpl;
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> rows;
    };
    // A byte from 0xC0 up carries a run length in its low six bits, and the next byte is the
    // value. In the second case 0xC3, 7 gives three sevens, 9 is padding, and 0xC0, 0x55 is a run
    // of length 0 that writes nothing. In the third, 0xC6, 5 asks for six fives in a line of four;
    // the other two are dropped and the next line starts with 8. In the last, 0xC4, 6 fills three
    // pixels and the padding byte.
    const Case cases[] = {
        {"padding dropped", 3, 2, 4, {1, 2, 3, 9, 4, 5, 6, 9}, {{1, 2, 3, 0}, {4, 5, 6, 0}}},
        {"runs", 3, 2, 4, {0xC3, 7, 9, 0xC0, 0x55, 1, 2, 3, 9}, {{7, 7, 7, 0}, {1, 2, 3, 0}}},
        {"run cut at the line end", 4, 2, 4, {0xC6, 5, 8, 9, 10, 11}, {{5, 5, 5, 5}, {8, 9, 10, 11}}},
        {"run across the padding", 3, 2, 4, {0xC4, 6, 0xC4, 1}, {{6, 6, 6, 0}, {1, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PCXImage image;
        ASSERT_TRUE(ImageX::DecodePCX(RasterPcx(c.w, c.h, 1, c.bpl, c.data), image));
        EXPECT_EQ(image.Width, c.w);
        EXPECT_EQ(image.Height, c.h);
        EXPECT_EQ(image.BitCount, 8);
        // 256 entries of four bytes with blue first, while the file stores three bytes with red
        // first.
        ASSERT_EQ(image.Palette.size(), 1024u);
        EXPECT_EQ(image.Palette[4 * 7], 3);       // blue of entry 7: 7 / 2
        EXPECT_EQ(image.Palette[4 * 7 + 1], 248); // green
        EXPECT_EQ(image.Palette[4 * 7 + 2], 7);   // red
        for (int y = 0; y < c.h; ++y)
            EXPECT_EQ(RasterRow(image, y), c.rows[static_cast<size_t>(y)]) << y;
    }
}

TEST(RasterPcx, ThreePlanesOfOddWidthDecodeEveryRow)
{
    // Width 3, BytesPerLine 4: each scan line red, green, blue parts.
    std::vector<uint8_t> data;
    // The values reach 29 at most, well below 0xC0, so each byte stands for itself and no run is
    // read. The fourth byte of each part is padding.
    for (int y = 0; y < 3; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < 4; ++x)
                data.push_back(static_cast<uint8_t>(10 * y + 3 * plane + x));
    PCXImage image;
    ASSERT_TRUE(ImageX::DecodePCX(RasterPcx(3, 3, 3, 4, data), image));
    EXPECT_EQ(image.BitCount, 24);
    // Three pixels of three bytes make 9, rounded up to the next multiple of four.
    EXPECT_EQ(image.RowBytes(), 12);
    for (int y = 0; y < 3; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 3; ++x) {
            // For y = 1 and x = 2 this gives red 12, green 15 and blue 18, stored as 18, 15, 12.
            const int r = 10 * y + x, g = 10 * y + 3 + x, b = 10 * y + 6 + x;
            row.insert(row.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
        }
        row.insert(row.end(), 3, 0);
        EXPECT_EQ(RasterRow(image, y), row) << y;
    }
    // Coded data that runs out leaves the rest 0.
    ASSERT_TRUE(ImageX::DecodePCX(RasterPcx(3, 3, 3, 4, {0xC5, 200}), image));
    // Five bytes of 200: the red part of the first line and the first green.
    EXPECT_EQ(RasterRow(image, 0), std::vector<uint8_t>({0, 200, 200, 0, 0, 200, 0, 0, 200, 0, 0, 0}));
    // The image object still held the first picture, whose last row was not zero, so this also
    // shows that decoding again leaves nothing of the old pixels.
    EXPECT_EQ(RasterRow(image, 2), std::vector<uint8_t>(12, 0));
}

TEST(RasterPcx, RefusedFiles)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> notPcx = RasterPcx(2, 2, 1, 2, {1, 2, 3, 4});
    notPcx[0] = 11;
    std::vector<uint8_t> xInverted = RasterPcx(2, 2, 1, 2, {1, 2, 3, 4});
    xInverted[4] = 5; // Xmin 5 above Xmax 1
    std::vector<uint8_t> yInverted = RasterPcx(2, 2, 3, 2, {});
    yInverted[6] = 5;
    std::vector<uint8_t> tooShort = RasterPcx(2, 2, 1, 2, {});
    // Header, marker and palette need 128 + 769 = 897 bytes; this leaves 896, one too few.
    tooShort.resize(128 + 768);
    // The sizes are chosen to meet separate limits. 30000 x 30000 is 900,000,000 bytes, above 2^28
    // = 268,435,456. 8200 x 8200 is 67,240,000 bytes and 5000 x 14000 x 3 is 210,000,000, both
    // below it, so these two must be refused for their number of pixels.
    const Case cases[] = {
        {"marker not 12", RasterPcx(2, 2, 1, 2, {1, 2, 3, 4}, 11)},
        {"first byte not 10", notPcx},
        {"version 3", RasterPcx(2, 2, 1, 2, {1, 2, 3, 4}, 12, 3)},
        {"4 bits a plane", RasterPcx(2, 2, 1, 2, {1, 2, 3, 4}, 12, 5, 4)},
        {"1 bit a plane", RasterPcx(2, 2, 3, 2, {1, 2}, 12, 5, 1)},
        {"two planes", RasterPcx(2, 2, 2, 2, {1, 2, 3, 4})},
        {"four planes", RasterPcx(2, 2, 4, 2, {1, 2, 3, 4})},
        {"Xmax below Xmin", xInverted},
        {"Ymax below Ymin", yInverted},
        {"more than 2^28 pixel bytes", RasterPcx(30000, 30000, 1, 30000, {})},
        {"more pixels than a bitmap paints, one plane", RasterPcx(8200, 8200, 1, 8200, {})},
        {"more pixels than a bitmap paints, three planes", RasterPcx(5000, 14000, 3, 5000, {})},
        {"palette cut off", tooShort},
        {"header cut off", std::vector<uint8_t>(100, 10)},
    };
    for (const Case& c : cases) {
        PCXImage image;
        EXPECT_FALSE(ImageX::DecodePCX(c.file, image)) << c.what;
    }
}

TEST(RasterPcx, IsPcxReadsTheFirstByteOnly)
{
    RasterFiles files;
    ImageX x;
    // A single byte of 10 is enough, so a true answer does not mean that DecodePCX will take the
    // file. An empty file, a missing one and an empty path answer false.
    EXPECT_TRUE(x.IsPCX(files.Write("a.pcx", {10})));
    EXPECT_FALSE(x.IsPCX(files.Write("b.pcx", {11, 5})));
    EXPECT_FALSE(x.IsPCX(files.Write("c.pcx", {})));
    EXPECT_FALSE(x.IsPCX(files.Path("missing.pcx")));
    EXPECT_FALSE(x.IsPCX(""));
}

TEST(RasterPcx, PaintsExactlyWhatNetpbmReads)
{
    // The form and its boxes are widgets, and Qt needs the application object before the first
    // widget is made.
    testsupport::App();
    RasterFiles files;
    // A 5 x 3 picture of many colours.
    QImage source(5, 3, QImage::Format_RGB888);
    // Red depends on x alone and green on y alone, so all 15 pixels differ and a shifted or
    // mirrored picture cannot pass.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixelColor(x, y, QColor(40 * x + 7, 90 * y + 3, 11 * x * y + 50));
    ASSERT_TRUE(source.save(QString::fromStdString(files.Path("src.ppm")), "PPM"));
    ImageX image;
    for (const char* option : {"-8bit", "-24bit"}) {
        SCOPED_TRACE(option);
        const std::string pcx = files.Path("p.pcx"), back = files.Path("back.ppm");
        ASSERT_TRUE(RasterFiles::Run("ppmtopcx", {option}, files.Path("src.ppm"), pcx));
        // The expected pixels come from netpbm's reading of the same PCX file, not from the source
        // picture.
        ASSERT_TRUE(RasterFiles::Run("pcxtoppm", {}, pcx, back));
        const QImage expected(QString::fromStdString(back), "PPM");
        ASSERT_FALSE(expected.isNull());
        FrmImageX form;
        // Given a picture box, the method paints into it and leaves the bitmap path unwritten,
        // which the next check confirms.
        ASSERT_TRUE(image.PCX2BMP(pcx, files.Path("unused.bmp"), *form.Picture1));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(files.Path("unused.bmp"))));
        const QImage painted = form.Picture1->Image();
        ASSERT_EQ(painted.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_EQ(painted.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        // As a bitmap file.
        const std::string bmp = files.Path("out.bmp");
        // Without a box the same method writes the file. The pixel compared below is the bottom
        // right one, whose green is 183 against 3 in the top row, so a picture saved upside down
        // would show.
        ASSERT_TRUE(image.PCX2BMP(pcx, bmp));
        const QImage saved(QString::fromStdString(bmp), "BMP");
        ASSERT_EQ(saved.size(), expected.size());
        EXPECT_EQ(saved.pixel(4, 2) & 0xFFFFFF, expected.pixel(4, 2) & 0xFFFFFF);
    }
    // A picture of few colours is written as 1 bit in 3 planes: refused,
    // nothing painted.
    QImage few(4, 2, QImage::Format_RGB888);
    few.fill(Qt::red);
    ASSERT_TRUE(few.save(QString::fromStdString(files.Path("few.ppm")), "PPM"));
    ASSERT_TRUE(RasterFiles::Run("ppmtopcx", {}, files.Path("few.ppm"), files.Path("few.pcx")));
    FrmImageX form;
    // A size unlike the picture's 4 x 2, so that a resize by the refused call would be noticed.
    form.Picture1->resize(7, 7);
    EXPECT_FALSE(image.PCX2BMP(files.Path("few.pcx"), files.Path("few.bmp"), *form.Picture1));
    EXPECT_EQ(form.Picture1->size(), QSize(7, 7));
    EXPECT_FALSE(image.PCX2BMP(files.Path("missing.pcx"), files.Path("few.bmp"), *form.Picture1));
    EXPECT_FALSE(image.PCX2BMP(files.Path("few.pcx"), "", *form.Picture1));
}

TEST(RasterConvert, RefusalsNeverCallTheConverter)
{
    RasterFiles files;
    const std::string bmp = files.Path("a.bmp");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(bmp), "BMP"));
    ImageX image;
    int calls = 0;
    // Counts the call and reports success without writing anything. The copy made for the other
    // direction refers to the same counter.
    image.ConvertBMPtoJPG = [&calls](const std::string&, const std::string&) { return ++calls, true; };
    image.ConvertJPGtoBMP = image.ConvertBMPtoJPG;
    // An empty target or a missing source has to be found before the converter runs, so the count
    // stays 0 after all three calls.
    EXPECT_FALSE(image.BMP2JPG(bmp, ""));
    EXPECT_FALSE(image.BMP2JPG(files.Path("missing.bmp"), files.Path("a.jpg")));
    EXPECT_FALSE(image.JPG2BMP(files.Path("missing.jpg"), files.Path("b.bmp")));
    EXPECT_EQ(calls, 0);
    // A converter that writes nothing fails though the target was there.
    files.Write("old.jpg", {1, 2, 3});
    // The converter's true is not enough: the result depends on whether it wrote a file. The old
    // target must survive the failure with its three bytes.
    EXPECT_FALSE(image.BMP2JPG(bmp, files.Path("old.jpg")));
    EXPECT_EQ(calls, 1);
    QFile old(QString::fromStdString(files.Path("old.jpg")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("\x01\x02\x03", 3));
    // Only a.bmp and old.jpg remain, so the failed conversion leaves no working file behind.
    EXPECT_EQ(QDir(files.dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(RasterConvert, GradientThroughJpegReadByDjpeg)
{
    RasterFiles files;
    QImage gradient(64, 48, QImage::Format_RGB32);
    // The largest values are 252, 235 and 255, so no channel overflows. The colours change slowly,
    // which JPEG keeps with little loss.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixelColor(x, y, QColor(4 * x, 5 * y, 255 - 2 * x));
    const std::string bmp = files.Path("g.bmp"), jpg = files.Path("g.jpg");
    ASSERT_TRUE(gradient.save(QString::fromStdString(bmp), "BMP"));
    ImageX image;
    ASSERT_TRUE(image.BMP2JPG(bmp, jpg));
    const std::string ppm = files.Path("g.ppm");
    ASSERT_TRUE(RasterFiles::Run("djpeg", {"-pnm"}, jpg, ppm));
    const QImage read(QString::fromStdString(ppm), "PPM");
    ASSERT_EQ(read.size(), gradient.size());
    double error = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor a = gradient.pixelColor(x, y), b = read.pixelColor(x, y);
            error += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    // The mean difference per channel over 9216 values, in steps of 0 to 255. JPEG is lossy, so
    // equality cannot be asked for.
    EXPECT_LT(error / (64 * 48 * 3), 3.0);
    // And back to a 24-bit bitmap.
    const std::string back = files.Path("back.bmp");
    ASSERT_TRUE(image.JPG2BMP(jpg, back));
    QFile f(QString::fromStdString(back));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bit count of a BMP file is a 16-bit number at offset 28, low byte first, so 30 bytes are
    // just enough to hold it.
    const QByteArray head = f.read(30);
    ASSERT_EQ(head.size(), 30);
    EXPECT_TRUE(head.startsWith("BM"));
    EXPECT_EQ(uint8_t(head[28]), 24);
    // A bitmap file that is not one converts to nothing.
    files.Write("bad.bmp", {'B', 'M', 1, 2});
    EXPECT_FALSE(image.BMP2JPG(files.Path("bad.bmp"), files.Path("bad.jpg")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.Path("bad.jpg"))));
}

TEST(RasterCanvas, TheCanvasFormsBoxes)
{
    testsupport::App();
    FrmImageX form;
    EXPECT_EQ(form.Caption(), QStringLiteral("Form1"));
    EXPECT_FALSE(form.isVisible());
    // Stops the test here if a box is missing, because the lines below use both pointers.
    ASSERT_TRUE(form.Picture1 && form.Picture2);
    EXPECT_EQ(form.Picture1->pos(), QPoint(0, 0));
    // Twips turned into pixels at 15 to the pixel: (224, 248).
    EXPECT_EQ(form.Picture2->pos(), QPoint(3360 / 15, 3720 / 15));
    EXPECT_EQ(form.Picture1->ScaleMode(), 3);
    EXPECT_EQ(form.Picture2->ScaleMode(), 3);
    EXPECT_EQ(form.Picture1->frameWidth(), 0);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Picture2AutoSize has not been set yet, so this relies on it being on from the start. Once it
    // is off, a 30 x 30 picture leaves the box at 20 x 10.
    form.LoadPicture(*form.Picture2, picture);
    EXPECT_EQ(form.Picture2->size(), QSize(20, 10));
    form.Picture2AutoSize = false;
    form.LoadPicture(*form.Picture2, QImage(30, 30, QImage::Format_RGB32));
    EXPECT_EQ(form.Picture2->size(), QSize(20, 10));
}
