// The device contexts, the metafile recorder and the player on good and
// damaged metafiles.
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

// Returns the one application object, creating it only if none exists yet. The arguments are
// static because Qt keeps references to argc and argv for the whole life of the application.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "test_gdi";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    return *static_cast<QGuiApplication*>(QCoreApplication::instance());
}

std::vector<uint8_t> Bytes(gdi::HMETAFILE mf)
{
    // The first call, with no buffer, returns the size needed; the second fills a vector of that
    // size.
    std::vector<uint8_t> b(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(b.size()), b.data());
    return b;
}

// Reads a 16-bit value stored low byte first, so the bytes 0x00 0x03 give 0x300. There is no range
// check: the caller makes sure that at + 1 lies inside the vector.
uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// A drawing with state, objects, shapes, text and a DIB.
gdi::HMETAFILE Sample()
{
    const gdi::HDC src = gdi::CreateImageDC(4, 2, gdi::RGB(0, 0, 255));
    const gdi::HDC rec = gdi::CreateMetaFile();
    // The mapping is set before SaveDC, so the RestoreDC further down does not undo it, and the
    // bitmap drawn after that still lands in the same 100 by 50 window.
    gdi::SetMapMode(rec, gdi::MM_ANISOTROPIC);
    gdi::SetWindowExtEx(rec, 100, 50);
    gdi::SaveDC(rec);
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 2, gdi::RGB(255, 0, 0));
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(0, 128, 0));
    gdi::SelectObject(rec, pen);
    gdi::SelectObject(rec, brush);
    gdi::Rectangle(rec, 5, 5, 40, 30);
    gdi::Ellipse(rec, 50, 5, 90, 45);
    const gdi::Point tri[] = {{10, 40}, {30, 48}, {5, 48}};
    gdi::Polygon(rec, tri);
    gdi::MoveToEx(rec, 0, 0);
    gdi::LineTo(rec, 99, 49);
    gdi::LogFont lf;
    lf.height = -12;
    lf.faceName = "Arial";
    lf.charSet = 161;
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    gdi::SelectObject(rec, font);
    gdi::SetBkMode(rec, gdi::TRANSPARENT);
    gdi::TextOutA(rec, 60, 20, "\xe1\xe2 AB");
    // Goes back to the latest save, which takes the pen, brush and font out of the context. They
    // can then be deleted while the recording is still open.
    gdi::RestoreDC(rec, -1);
    gdi::StretchBlt(rec, 70, 35, 20, 10, src, 0, 0, 4, 2, gdi::SRCCOPY);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(font);
    gdi::DeleteDC(src);
    // Closing ends the recording context and yields the metafile, which the caller has to delete.
    return gdi::CloseMetaFile(rec);
}

// Plays a metafile on a 200 by 100 image. The recording sets its own window, 100 by 50 for Sample,
// so its drawing appears at twice the size. The optional ok receives the result of the play.
QImage Played(gdi::HMETAFILE mf, bool* ok = nullptr)
{
    const gdi::HDC dc = gdi::CreateImageDC(200, 100);
    // The mode has to come before the extent: GDI ignores a viewport extent while a fixed mapping
    // mode such as MM_TEXT is set.
    gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
    gdi::SetViewportExtEx(dc, 200, 100);
    const bool played = gdi::PlayMetaFile(dc, mf);
    if (ok)
        *ok = played;
    QImage img = gdi::ImageOf(dc);
    gdi::DeleteDC(dc);
    return img;
}

} // namespace

TEST(Gdi, AWindowDcTakesTheResolutionItsOwnerSets)
{
    const gdi::HDC window = gdi::CreateWindowDC(7, 20, 20);
    EXPECT_EQ(gdi::GetDeviceCaps(window, gdi::LOGPIXELSX), 96);
    EXPECT_TRUE(gdi::SetWindowDCResolution(window, 120, 144));
    EXPECT_EQ(gdi::GetDeviceCaps(window, gdi::LOGPIXELSX), 120);
    EXPECT_EQ(gdi::GetDeviceCaps(window, gdi::LOGPIXELSY), 144);
    // A resolution of zero on either axis is refused, and a memory context is refused below even
    // with good values, since only window contexts have an owner who may set them.
    EXPECT_FALSE(gdi::SetWindowDCResolution(window, 0, 96));
    const gdi::HDC memory = gdi::CreateImageDC(4, 4);
    EXPECT_FALSE(gdi::SetWindowDCResolution(memory, 120, 120));
    gdi::DeleteDC(memory);
    gdi::DeleteDC(window);
}

TEST(Gdi, RecorderWritesAPlainMetafileHeaderAndTheDcKinds)
{
    App();
    const gdi::HMETAFILE mf = Sample();
    const auto b = Bytes(mf);
    // Stops the test if there is nothing beyond the 18-byte header, because the checks below index
    // into the bytes directly.
    ASSERT_GT(b.size(), 18u);
    EXPECT_EQ(Word(b, 0), 1u);                    // in memory
    EXPECT_EQ(Word(b, 2), 9u);                    // header words
    EXPECT_EQ(Word(b, 4), 0x300u);
    // The size field is a 32-bit count of 16-bit words, stored as a low and a high word, so it has
    // to equal half the byte count.
    EXPECT_EQ(Word(b, 6) | (Word(b, 8) << 16), b.size() / 2);
    EXPECT_EQ(Word(b, 10), 3u);                   // pen, brush, font
    // A metafile ends with a record of its own: a size of three words and the function number 0.
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 6, b.end()), (std::vector<uint8_t>{3, 0, 0, 0, 0, 0}));

    const gdi::HDC rec = gdi::CreateMetaFile(), mem = gdi::CreateCompatibleDC(0);
    EXPECT_EQ(gdi::GetDeviceCaps(rec, gdi::TECHNOLOGY), gdi::DT_METAFILE);
    EXPECT_EQ(gdi::GetDeviceCaps(mem, gdi::TECHNOLOGY), gdi::DT_RASDISPLAY);
    gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
    gdi::DeleteDC(mem);
    gdi::DeleteMetaFile(mf);
}

TEST(Gdi, PlayedIntoARecorderTheDrawingIsRecordedAgain)
{
    App();
    const gdi::HMETAFILE mf = Sample();
    const gdi::HDC rec = gdi::CreateMetaFile();
    ASSERT_TRUE(gdi::PlayMetaFile(rec, mf));
    const gdi::HMETAFILE again = gdi::CloseMetaFile(rec);
    bool ok1 = false, ok2 = false;
    const QImage first = Played(mf, &ok1), second = Played(again, &ok2);
    EXPECT_TRUE(ok1 && ok2);
    // The two recordings are compared by the picture they give, so their records need not be the
    // same byte for byte.
    EXPECT_EQ(first, second);
    // Scaled by two: the rectangle's inside is green, the DIB blue.
    EXPECT_EQ(first.pixel(40, 30), qRgb(0, 128, 0));
    // Halved, (170, 85) is about (85, 42), inside the bitmap drawn at 70..90 by 35..45. In the
    // same way (40, 30) becomes (20, 15), inside the rectangle.
    EXPECT_EQ(first.pixel(170, 85), qRgb(0, 0, 255));
    gdi::DeleteMetaFile(mf);
    gdi::DeleteMetaFile(again);
}

TEST(Gdi, SetMetaFileBitsTakesOnlyPlainMetafileHeaders)
{
    App();
    const gdi::HMETAFILE mf = Sample();
    const auto good = Bytes(mf);
    // Each call spoils one byte of a fresh copy of a good metafile, so a refusal can be put down
    // to that byte alone. The result is the new handle, or 0 when the bytes are refused.
    auto bad = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return gdi::SetMetaFileBitsEx(b);
    };
    EXPECT_EQ(bad(2, 8), 0);                      // header of 8 words
    EXPECT_EQ(bad(0, 3), 0);                      // neither memory nor disk
    EXPECT_NE(bad(0, 2), 0);
    // One byte less than the 18 of a header, so the header cannot be read whole.
    EXPECT_EQ(gdi::SetMetaFileBitsEx(std::span(good).first(17)), 0);
    gdi::DeleteMetaFile(mf);
}

TEST(Gdi, DamagedRecordsEndThePlayWithFalse)
{
    App();
    // header + one record + EOF; each case spoils the record.
    auto metafile = [](std::vector<uint8_t> record, uint16_t objects = 1) {
        // Only the type, the header size, the version (b[5] = 3 makes 0x300) and the object count
        // are filled in. The size fields stay zero, which SetMetaFileBitsEx accepts, as the
        // assertion in the loop shows.
        std::vector<uint8_t> b(18, 0);
        b[0] = 1;
        b[2] = 9;
        b[5] = 3;
        b[10] = static_cast<uint8_t>(objects);
        // The end record goes on first and the header is put in front afterwards, so the vector
        // finishes as header, record, end.
        record.insert(record.end(), {3, 0, 0, 0, 0, 0});
        record.insert(record.begin(), b.begin(), b.end());
        return record;
    };
    // A record starts with its size in words, counting the size itself and the function. The first
    // case claims 50 words, or 100 bytes, where 12 remain. The short rectangle has 5 words, which
    // leaves two parameters of the four it needs. Other cases are well formed in size and fail
    // only through their content, such as slot 5 in a table of one.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"size past the end", metafile({50, 0, 0, 0, 0x1B, 0x04})},
        {"size below 3 words", metafile({2, 0, 0, 0, 0x1B, 0x04})},
        {"rectangle short of parameters", metafile({5, 0, 0, 0, 0x1B, 0x04, 1, 0, 2, 0})},
        {"object index outside the table", metafile({4, 0, 0, 0, 0x2D, 0x01, 5, 0})},
        {"selecting an empty slot", metafile({4, 0, 0, 0, 0x2D, 0x01, 0, 0})},
        {"restoring a save the metafile did not make", metafile({4, 0, 0, 0, 0x27, 0x01, 0xFF, 0xFF})},
        {"polygon count beyond the record", metafile({5, 0, 0, 0, 0x24, 0x03, 100, 0, 0, 0})},
        {"creating more objects than the table holds",
         metafile({7, 0, 0, 0, 0xFC, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, 0)},
        {"stretched DIB without a header", metafile({16, 0, 0, 0, 0x43, 0x0F, 0x20, 0, 0xCC, 0, 0, 0, 1, 0, 1, 0,
                                                     0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 40, 0, 0, 0})},
        {"region with more scans than bytes",
         metafile({20, 0, 0, 0, 0xFF, 0x06, 0, 0, 6, 0, 0, 0, 0, 0, 34, 0, 9, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0,
                   2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0})},
        {"region scan with an odd count",
         metafile({20, 0, 0, 0, 0xFF, 0x06, 0, 0, 6, 0, 0, 0, 0, 0, 34, 0, 1, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0,
                   3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0})},
        {"clip region from an empty slot", metafile({4, 0, 0, 0, 0x2C, 0x01, 0, 0})},
        {"truncated after the header", std::vector<uint8_t>{1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        const gdi::HDC dc = gdi::CreateImageDC(10, 10);
        // Gives the target a save of the caller's own, which a bad RestoreDC in the metafile could
        // otherwise remove.
        const int depth = gdi::SaveDC(dc);
        const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(c.bytes);
        // The damage sits behind the header, so the bytes are still accepted here and the fault
        // must be found while playing.
        ASSERT_NE(mf, 0) << c.what;
        EXPECT_FALSE(gdi::PlayMetaFile(dc, mf)) << c.what;
        // SaveDC returns the new depth. With one save before the play the answer must be 2: a 1
        // would mean the play had taken the caller's save, a 3 that it had left one of its own.
        EXPECT_EQ(gdi::SaveDC(dc), depth + 1) << c.what;   // the caller's saves are intact
        gdi::DeleteMetaFile(mf);
        gdi::DeleteDC(dc);
    }
}

TEST(Gdi, SavesAMetafileLeavesAreUndoneAndUnknownRecordsSkipped)
{
    App();
    // The metafile saves, changes the mapping mode and ends without restoring. The play has to
    // undo that save itself, or the caller would be left with mode 8.
    const std::vector<uint8_t> b = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    3, 0, 0, 0, 0x1E, 0x00,                     // SAVEDC
                                    4, 0, 0, 0, 0x03, 0x01, 8, 0,               // SETMAPMODE 8
                                    5, 0, 0, 0, 0x26, 0x06, 1, 0, 2, 0,         // ESCAPE: skipped
                                    3, 0, 0, 0, 0, 0};
    const gdi::HDC dc = gdi::CreateImageDC(10, 10);
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(b);
    EXPECT_TRUE(gdi::PlayMetaFile(dc, mf));
    EXPECT_EQ(gdi::GetMapMode(dc), gdi::MM_TEXT);
    // The first save on this context returns 1, which shows that no level from the metafile
    // remains.
    EXPECT_EQ(gdi::SaveDC(dc), 1);
    gdi::DeleteMetaFile(mf);
    gdi::DeleteDC(dc);
}

TEST(Gdi, DibRowsRunBottomUpUnlessTheHeightIsNegativeAndShortArraysMakeNoBitmap)
{
    App();
    gdi::BitmapInfo info;
    info.width = 2;
    info.height = 2;
    info.bitCount = 1;
    // A palette entry takes four bytes, blue, green and red followed by an unused one, so these
    // eight bytes make two colours.
    info.colors = {0, 0, 0, 0, 255, 255, 255, 0};       // black, white
    // Each row is filled up to four bytes although two pixels need only two bits. The highest bit
    // is the leftmost pixel: 0x80 sets pixel 0 and 0x40 sets pixel 1 of the next row.
    const std::vector<uint8_t> rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};   // first row: pixel 0 white
    QImage up = gdi::BitmapImage(gdi::CreateDIBitmap(0, info, rows));
    ASSERT_FALSE(up.isNull());
    EXPECT_EQ(up.pixel(0, 1), qRgb(255, 255, 255));    // the first row is the bottom one
    EXPECT_EQ(up.pixel(1, 0), qRgb(255, 255, 255));
    // The same bytes with a negative height are read from the top down, so the white pixel of the
    // first row moves from (0, 1) to (0, 0).
    info.height = -2;
    QImage down = gdi::BitmapImage(gdi::CreateDIBitmap(0, info, rows));
    EXPECT_EQ(down.pixel(0, 0), qRgb(255, 255, 255));
    // Two rows of four bytes need eight; with seven no bitmap is made.
    EXPECT_EQ(gdi::CreateDIBitmap(0, info, std::span(rows).first(7)), 0);
}

TEST(Gdi, StretchBltScalesBetweenMemoryDcs)
{
    App();
    const gdi::HDC src = gdi::CreateImageDC(2, 1, gdi::RGB(255, 0, 0));
    gdi::SetPixel(src, 1, 0, gdi::RGB(0, 0, 255));
    const gdi::HDC dst = gdi::CreateImageDC(8, 4);
    ASSERT_TRUE(gdi::StretchBlt(dst, 0, 0, 8, 4, src, 0, 0, 2, 1, gdi::SRCCOPY));
    // Each source pixel becomes four columns wide, red in 0..3 and blue in 4..7. Columns 3 and 4
    // are the two sides of the border, where a scale off by one pixel would show.
    EXPECT_EQ(gdi::GetPixel(dst, 3, 3), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dst, 4, 0), gdi::RGB(0, 0, 255));
    gdi::DeleteDC(src);
    gdi::DeleteDC(dst);
}

TEST(Gdi, StretchBltShrinkingKeepsThinLinesInTheMonochromeModes)
{
    App();
    struct Case {
        int mode;
        QRgb back, line;
    };
    // A one-pixel line at x 3 of 9, shrunk 3 : 1: nearest pixels miss it.
    const Case cases[] = {{gdi::BLACKONWHITE, qRgb(255, 255, 255), qRgb(0, 0, 0)},
                          {gdi::WHITEONBLACK, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                          {gdi::COLORONCOLOR, qRgb(255, 255, 255), qRgb(0, 0, 0)},
                          {gdi::HALFTONE, qRgb(255, 255, 255), qRgb(0, 0, 0)}};
    for (const Case& c : cases) {
        // The source is kept twice, as a QImage for the expected result and, copied pixel by
        // pixel, as a device context for the blit under test.
        QImage source(9, 9, QImage::Format_RGB32);
        source.fill(c.back);
        for (int y = 0; y < 9; ++y)
            source.setPixel(3, y, c.line);
        const gdi::HDC src = gdi::CreateImageDC(9, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                gdi::SetPixel(src, x, y, gdi::RGB(qRed(source.pixel(x, y)), qGreen(source.pixel(x, y)),
                                                   qBlue(source.pixel(x, y))));
        const gdi::HDC dst = gdi::CreateImageDC(3, 3);
        const gdi::HDC big = gdi::CreateImageDC(27, 27);
        // The stretch mode belongs to the context drawn on, not to the source, so both targets
        // need it set.
        gdi::SetStretchBltMode(dst, c.mode);
        gdi::SetStretchBltMode(big, c.mode);
        ASSERT_TRUE(gdi::StretchBlt(dst, 0, 0, 3, 3, src, 0, 0, 9, 9, gdi::SRCCOPY));
        ASSERT_TRUE(gdi::StretchBlt(big, 0, 0, 27, 27, src, 0, 0, 9, 9, gdi::SRCCOPY));
        // Images of different formats do not compare equal in Qt, so both results are brought to
        // the format of the expected image.
        const QImage shrunk = gdi::ImageOf(dst).convertToFormat(QImage::Format_RGB32);
        const QImage grown = gdi::ImageOf(big).convertToFormat(QImage::Format_RGB32);
        // What the other modes give: the painter's own scaling.
        const auto painted = [&source, &c](int size) {
            QImage out(size, size, QImage::Format_RGB32);
            out.fill(Qt::white);
            QPainter p(&out);
            // Only HALFTONE is compared with smooth scaling; the other modes are compared with the
            // painter's nearest pixels.
            p.setRenderHint(QPainter::SmoothPixmapTransform, c.mode == gdi::HALFTONE);
            p.drawImage(QRect(0, 0, size, size), source);
            return out;
        };
        // Shrunk 3 : 1, target column 1 stands for source columns 3 to 5 and so contains the line.
        // BLACKONWHITE keeps black when it merges pixels and WHITEONBLACK keeps white, so in both
        // modes column 1 takes the line's colour and its neighbours stay plain.
        if (c.mode == gdi::BLACKONWHITE || c.mode == gdi::WHITEONBLACK) {
            for (int y = 0; y < 3; ++y) {
                EXPECT_EQ(shrunk.pixel(0, y), c.back) << c.mode;
                EXPECT_EQ(shrunk.pixel(1, y), c.line) << c.mode;
                EXPECT_EQ(shrunk.pixel(2, y), c.back) << c.mode;
            }
        } else {
            EXPECT_EQ(shrunk, painted(3)) << c.mode;
        }
        // Enlarging is the same in every mode.
        EXPECT_EQ(grown, painted(27)) << c.mode;
        gdi::DeleteDC(src);
        gdi::DeleteDC(dst);
        gdi::DeleteDC(big);
    }
}

namespace {

// A recording of a red 100 x 100 rectangle drawn after selecting the clip
// region (0: removing the clip).
gdi::HMETAFILE ClippedSquare(gdi::HRGN clip)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::SelectClipRgn(rec, clip);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    gdi::SelectObject(rec, brush);
    // With no outline a rectangle ends one pixel earlier at the right and the bottom, so the
    // corner 101 fills exactly 100 by 100 pixels.
    gdi::SelectObject(rec, gdi::GetStockObject(gdi::NULL_PEN));
    gdi::Rectangle(rec, 0, 0, 101, 101);
    gdi::DeleteObject(brush);
    return gdi::CloseMetaFile(rec);
}

// The red pixels inside and outside a region, and the region's pixels.
struct RedSplit {
    // The area counts the region's pixels whatever their colour. A clip that fits exactly gives
    // outside == 0 and inside == area; the first alone would also hold for an empty picture.
    int inside = 0, outside = 0, area = 0;
};
RedSplit SplitRed(const QImage& img, gdi::HRGN region)
{
    RedSplit s;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Only pure red counts, so a pixel blended at an edge would be missing from inside and
            // make the comparison fail.
            const bool in = gdi::PtInRegion(region, x, y), red = img.pixel(x, y) == qRgb(255, 0, 0);
            s.area += in ? 1 : 0;
            (in ? s.inside : s.outside) += red ? 1 : 0;
        }
    return s;
}

int RedPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

} // namespace

TEST(Gdi, AClipRegionIsRecordedAndPlaysThroughTheMapping)
{
    App();
    // The right and bottom edges are not part of the region, so it covers 40 by 40, that is 1600
    // pixels.
    const gdi::HRGN square = gdi::CreateRectRgn(20, 20, 60, 60);
    const gdi::HMETAFILE mf = ClippedSquare(square);
    const auto b = Bytes(mf);
    // Created in slot 0, selected, deleted: the region's record as a
    // metafile holds it, a 22-byte head and one scan.
    const std::vector<uint8_t> create = {
        20, 0, 0, 0, 0xFF, 0x06,                           // 20 words, CREATEREGION
        0, 0, 6, 0, 0, 0, 0, 0, 34, 0,                     // chain, type 6, count, 34 bytes
        1, 0, 2, 0, 20, 0, 20, 0, 60, 0, 60, 0,            // one scan, two coordinates, box
        2, 0, 20, 0, 60, 0, 20, 0, 60, 0, 2, 0,            // the scan: rows 20..60, x 20..60
        4, 0, 0, 0, 0x2C, 0x01, 0, 0,                      // SELECTCLIPREGION 0
        4, 0, 0, 0, 0xF0, 0x01, 0, 0};                     // DELETEOBJECT 0
    // Guards the next line, which builds a range of this length starting just after the header.
    ASSERT_GE(b.size(), 18 + create.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.begin() + 18 + static_cast<long>(create.size())), create);

    // The red area follows the square of the scale: at 200 the side is 80 and the area 6400, at 50
    // the side is 20 and the area 400. A clip left in device units while the drawing scales would
    // miss these numbers.
    const struct {
        int size;        // of the image, and the viewport extent over a window of 100
        int red;
    } plays[] = {{100, 1600}, {200, 6400}, {50, 400}};
    for (const auto& p : plays) {
        const gdi::HDC dc = gdi::CreateImageDC(p.size, p.size);
        gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
        gdi::SetWindowExtEx(dc, 100, 100);
        gdi::SetViewportExtEx(dc, p.size, p.size);
        ASSERT_TRUE(gdi::PlayMetaFile(dc, mf));
        EXPECT_EQ(RedPixels(gdi::ImageOf(dc)), p.red) << p.size;
        // The clip went with the metafile.
        EXPECT_TRUE(gdi::SetPixelV(dc, 0, 0, gdi::RGB(255, 0, 0)));
        // The corner lies outside the square, so the pixel could not have been set if the
        // metafile's clip were still in force.
        EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(255, 0, 0));
        gdi::DeleteDC(dc);
    }

    // Played into a recorder the region is recorded again; a triangle's
    // region keeps its rows.
    const gdi::Point tri[] = {{0, 0}, {80, 0}, {0, 80}};
    const gdi::HRGN triangle = gdi::CreatePolygonRgn(tri, gdi::WINDING);
    const gdi::HMETAFILE t = ClippedSquare(triangle);
    const gdi::HDC rec = gdi::CreateMetaFile();
    ASSERT_TRUE(gdi::PlayMetaFile(rec, t));
    const gdi::HMETAFILE again = gdi::CloseMetaFile(rec);
    const gdi::HDC dc = gdi::CreateImageDC(100, 100);
    ASSERT_TRUE(gdi::PlayMetaFile(dc, again));
    // The metafile was played into a recorder and its new recording played here. The triangle
    // shows that the region survives both steps row by row, where its bounding box would give red
    // pixels outside.
    const RedSplit split = SplitRed(gdi::ImageOf(dc), triangle);
    EXPECT_EQ(split.outside, 0);
    EXPECT_EQ(split.inside, split.area);

    // A removed clip is a region over everything.
    const gdi::HMETAFILE open = ClippedSquare(0);
    const gdi::HDC all = gdi::CreateImageDC(100, 100);
    ASSERT_TRUE(gdi::PlayMetaFile(all, open));
    // Nothing limits the drawing, so all 100 by 100 pixels of the image are red.
    EXPECT_EQ(RedPixels(gdi::ImageOf(all)), 10000);
    for (gdi::HMETAFILE m : {mf, t, again, open})
        gdi::DeleteMetaFile(m);
    gdi::DeleteObject(square);
    gdi::DeleteObject(triangle);
    gdi::DeleteDC(dc);
    gdi::DeleteDC(all);
}

TEST(Gdi, AFillUnderARecordedClipIsRecordedAsTheAreaItCovers)
{
    App();
    const gdi::Point tri[] = {{0, 0}, {80, 0}, {0, 80}};
    const gdi::HRGN triangle = gdi::CreatePolygonRgn(tri, gdi::WINDING);
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::SelectClipRgn(rec, triangle);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    // The rectangle asked for is larger than the triangle, so what is recorded has to be cut down
    // to the clip.
    ASSERT_TRUE(gdi::FillRect(rec, {0, 0, 100, 100}, brush));
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    const auto b = Bytes(mf);
    std::vector<uint32_t> functions;
    // Walks the records from the end of the header. The test on at + 6 ensures that size and
    // function can be read.
    for (size_t at = 18; at + 6 <= b.size();) {
        const uint32_t words = Word(b, at) | (Word(b, at + 2) << 16);
        functions.push_back(Word(b, at + 4));
        // A record cannot be shorter than its size and function together. Without this stop, a
        // size of 0 would leave the position unchanged and the loop would not end.
        if (words < 3)
            break;
        at += 2 * words;
    }
    // Readers that ignore the clip or PatBlt still see the triangle only.
    EXPECT_NE(std::find(functions.begin(), functions.end(), 0x0538u), functions.end());   // POLYPOLYGON
    EXPECT_EQ(std::find(functions.begin(), functions.end(), 0x061Du), functions.end());   // no PATBLT
    const gdi::HDC dc = gdi::CreateImageDC(100, 100);
    ASSERT_TRUE(gdi::PlayMetaFile(dc, mf));
    const RedSplit split = SplitRed(gdi::ImageOf(dc), triangle);
    EXPECT_EQ(split.outside, 0);
    EXPECT_EQ(split.inside, split.area);
    gdi::DeleteMetaFile(mf);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(triangle);
    gdi::DeleteDC(dc);
}

// Lines and pixels drawn in runs share one open painter: what they draw is
// in the image at once, pen changes and clips between them take effect, and
// other drawing, blits and deleting the bitmap drawn on end it safely.
TEST(Gdi, LinesAndPixelsInRunsMatchTheirDrawingOneByOne)
{
    App();
    // Draws the same picture with or without interruptions. With interleave on, the empty PatBlt
    // comes between the lines without changing a pixel, so a difference between the two images can
    // only come from how a run is handled.
    auto draw = [](gdi::HDC dc, bool interleave) {
        const gdi::HGDIOBJ red = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(255, 0, 0));
        const gdi::HGDIOBJ blue = gdi::CreatePen(gdi::PS_SOLID, 3, gdi::RGB(0, 0, 255));
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, red);
        for (int i = 0; i < 10; ++i) {
            gdi::SelectObject(dc, i % 2 ? blue : red);
            gdi::MoveToEx(dc, 2, 2 + 4 * i);
            gdi::LineTo(dc, 30, 4 + 4 * i);
            gdi::SetPixel(dc, 35, 2 + 4 * i, gdi::RGB(0, 128, 0));
            if (interleave)
                gdi::PatBlt(dc, 36, 0, 0, 0, gdi::BLACKNESS); // another drawing (of nothing) in between
            // The clip arrives in the middle of the run. From the seventh step on, lines end at x
            // 19 and the green pixels at x 35 no longer appear, so a painter that kept the old
            // clip would draw too much.
            if (i == 5)
                gdi::IntersectClipRect(dc, 0, 0, 20, 60);
        }
        gdi::SetROP2(dc, gdi::R2_XORPEN);
        gdi::MoveToEx(dc, 0, 0);
        gdi::LineTo(dc, 39, 39);
        // The pens have to leave the context before they are deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(red);
        gdi::DeleteObject(blue);
    };
    const gdi::HDC a = gdi::CreateImageDC(40, 45), b = gdi::CreateImageDC(40, 45);
    draw(a, false);
    draw(b, true);
    const QImage ia = gdi::ImageOf(a), ib = gdi::ImageOf(b);
    EXPECT_EQ(ia, ib);
    EXPECT_EQ(gdi::GetPixel(a, 35, 2), gdi::RGB(0, 128, 0));
    EXPECT_EQ(gdi::GetPixel(a, 25, 43), gdi::RGB(255, 255, 255)); // clipped away
    // the lines reach a copy taken while the painter is still open
    gdi::SetROP2(a, gdi::R2_COPYPEN);
    // The clip from the loop still holds, so the line shows only in x 0 to 19. That is enough to
    // make the new copy differ from the earlier one.
    gdi::MoveToEx(a, 0, 44);
    gdi::LineTo(a, 39, 44);
    const QImage later = gdi::ImageOf(a);
    EXPECT_NE(later, ia);
    // a blit from the image drawn on sees its lines
    const gdi::HDC c = gdi::CreateImageDC(40, 45);
    ASSERT_TRUE(gdi::BitBlt(c, 0, 0, 40, 45, a, 0, 0, gdi::SRCCOPY));
    EXPECT_EQ(gdi::ImageOf(c), later);
    // the bitmap drawn on goes while the painter is open
    const gdi::HBITMAP bmp = gdi::CreateCompatibleBitmap(c, 10, 10);
    const gdi::HGDIOBJ was = gdi::SelectObject(c, bmp);
    gdi::MoveToEx(c, 0, 0);
    gdi::LineTo(c, 9, 9);
    // Puts the context's first bitmap back, since GDI does not delete a bitmap that is still
    // selected. The line just drawn belongs to the bitmap that now goes, and the next line has to
    // reach the restored one.
    gdi::SelectObject(c, was);
    EXPECT_TRUE(gdi::DeleteObject(bmp));
    gdi::MoveToEx(c, 0, 0);
    gdi::LineTo(c, 9, 9);
    for (gdi::HDC dc : {a, b, c})
        gdi::DeleteDC(dc);
}

// MoveLine is MoveToEx then LineTo: the same pixels, records and current
// point, also while lines alternate between DCs and after a DC is gone.
namespace {

struct LineSegment {
    int x1, y1, x2, y2;
};

// A horizontal, a vertical and two slanting lines, then one without length. The last must stay at
// the end: the test expects the current point at (7, 7) afterwards.
const std::vector<LineSegment> lineSegments = {{2, 3, 30, 3}, {5, 5, 5, 40}, {0, 0, 39, 44}, {38, 1, 1, 38}, {7, 7, 7, 7}};

// The segments on two DCs in turn (a window and a memory DC, as the
// engine's surface asks its window's mix mode between lines to its back
// buffer), in pairs of calls or one call each.
void DrawSegments(gdi::HDC a, gdi::HDC b, bool oneCall)
{
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(200, 0, 0));
    const gdi::HGDIOBJ oldA = gdi::SelectObject(a, pen), oldB = gdi::SelectObject(b, pen);
    // Every segment goes to both contexts before the next one, and the other context is asked for
    // its mode in between. A context remembered from the last call is therefore the wrong one each
    // time.
    for (const LineSegment& s : lineSegments)
        for (gdi::HDC dc : {a, b}) {
            (void)gdi::GetROP2(dc == a ? b : a);
            if (oneCall) {
                EXPECT_TRUE(gdi::MoveLine(dc, s.x1, s.y1, s.x2, s.y2));
            } else {
                EXPECT_TRUE(gdi::MoveToEx(dc, s.x1, s.y1));
                EXPECT_TRUE(gdi::LineTo(dc, s.x2, s.y2));
            }
        }
    // The one pen is selected in both contexts, so both must let go of it before it is deleted.
    gdi::SelectObject(a, oldA);
    gdi::SelectObject(b, oldB);
    gdi::DeleteObject(pen);
}

} // namespace

TEST(GdiLines, MoveLineDrawsAndRecordsWhatMoveToExAndLineToDo)
{
    App();
    // The first index is the way of drawing, 0 for pairs of calls and 1 for MoveLine; the second
    // is the context, 0 for the window and 1 for the memory image.
    QImage images[2][2];
    gdi::Point current[2];
    for (int oneCall = 0; oneCall < 2; ++oneCall) {
        const gdi::HDC window = gdi::CreateWindowDC(31 + oneCall, 40, 45), memory = gdi::CreateImageDC(40, 45);
        DrawSegments(window, memory, oneCall != 0);
        // A deep copy, so the picture does not depend on the context deleted below.
        images[oneCall][0] = gdi::ImageOf(window).copy();
        images[oneCall][1] = gdi::ImageOf(memory).copy();
        // Moves the point only to read it: the last argument receives the position before the
        // move.
        gdi::MoveToEx(memory, 0, 0, &current[oneCall]);
        gdi::DeleteDC(window);
        gdi::DeleteDC(memory);
    }
    EXPECT_EQ(images[0][0], images[1][0]);
    EXPECT_EQ(images[0][1], images[1][1]);
    EXPECT_EQ(current[1].x, 7);
    EXPECT_EQ(current[1].y, 7);
    EXPECT_EQ(current[0].x, current[1].x);
    EXPECT_EQ(current[0].y, current[1].y);

    // The same comparison with a recorder in the window's place. Here the bytes must be equal, so
    // MoveLine has to write the records the two calls would.
    std::vector<uint8_t> records[2];
    for (int oneCall = 0; oneCall < 2; ++oneCall) {
        const gdi::HDC rec = gdi::CreateMetaFile(), memory = gdi::CreateImageDC(40, 45);
        DrawSegments(rec, memory, oneCall != 0);
        const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
        records[oneCall] = Bytes(mf);
        gdi::DeleteMetaFile(mf);
        gdi::DeleteDC(memory);
    }
    EXPECT_EQ(records[0], records[1]);
}

TEST(GdiLines, ADcGoneIsNotFoundAgainWhileTheOtherStays)
{
    App();
    const gdi::HDC a = gdi::CreateImageDC(10, 10), b = gdi::CreateImageDC(10, 10);
    EXPECT_TRUE(gdi::MoveLine(a, 0, 0, 9, 9));
    EXPECT_TRUE(gdi::MoveLine(b, 0, 0, 9, 9)); // both are the DCs found last
    gdi::DeleteDC(a);
    // The handle was used a moment ago, so a lookup that remembers recent contexts must have
    // forgotten it; otherwise this would draw on a deleted context.
    EXPECT_FALSE(gdi::MoveLine(a, 0, 0, 9, 9));
    EXPECT_FALSE(gdi::LineTo(a, 1, 1));
    // Deleting one context must not disturb the other, which is still alive and still draws.
    EXPECT_TRUE(gdi::MoveLine(b, 9, 0, 0, 9));
    gdi::DeleteDC(b);
    EXPECT_FALSE(gdi::MoveLine(b, 0, 0, 9, 9));
}

// Lines of a run may wait to be painted together; whatever looks at the
// image next (a pixel, the image, a blit, the bitmap) or draws on it sees
// every line before it, in order: a point over a line's pixel and a line
// of another pen after it keep their place.
TEST(GdiLines, EveryReaderSeesTheLinesOfARunInOrder)
{
    App();
    // The expected pixels, each line painted on its own.
    QImage expected(20, 20, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before setPixel changes the image below.
        QPainter p(&expected);
        // A pen of width 0 is one pixel wide in Qt, matching the width 0 pens of the contexts.
        p.setPen(QPen(QColor(255, 0, 0), 0));
        for (int i = 0; i < 15; ++i)
            p.drawLine(0, i, 19, 19 - i);
        p.setPen(QPen(QColor(0, 0, 255), 0));
        p.drawLine(0, 10, 19, 10);
    }
    expected.setPixel(5, 5, qRgb(0, 128, 0));
    auto draw = [](gdi::HDC dc) {
        const gdi::HGDIOBJ red = gdi::CreatePen(gdi::PS_SOLID, 0, gdi::RGB(255, 0, 0));
        const gdi::HGDIOBJ blue = gdi::CreatePen(gdi::PS_SOLID, 0, gdi::RGB(0, 0, 255));
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, red);
        for (int i = 0; i < 15; ++i)
            gdi::MoveLine(dc, 0, i, 19, 19 - i);
        gdi::SelectObject(dc, blue);
        gdi::MoveLine(dc, 0, 10, 19, 10);
        // Leaves the blue pen selected and returns the old pen first, then the two new ones. The
        // clean-up depends on this order: it selects element 0 before it deletes the others.
        return std::array<gdi::HGDIOBJ, 3>{old, red, blue};
    };
    auto clean = [](gdi::HDC dc, const std::array<gdi::HGDIOBJ, 3>& pens) {
        gdi::SelectObject(dc, pens[0]);
        gdi::DeleteObject(pens[1]);
        gdi::DeleteObject(pens[2]);
        gdi::DeleteDC(dc);
    };
    // Four ways to look at the same drawing: the image, the bitmap selected in the context, a blit
    // to another context, and pixel by pixel.
    const std::vector<std::function<QImage(gdi::HDC)>> readers = {
        [](gdi::HDC dc) { return gdi::ImageOf(dc).convertToFormat(QImage::Format_RGB32); },
        [](gdi::HDC dc) {
            return gdi::BitmapImage(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP)).convertToFormat(QImage::Format_RGB32);
        },
        [](gdi::HDC dc) {
            // Starts black while the expected background is white, so a blit that copied nothing
            // would be noticed.
            const gdi::HDC copy = gdi::CreateImageDC(20, 20, gdi::RGB(0, 0, 0));
            gdi::BitBlt(copy, 0, 0, 20, 20, dc, 0, 0, gdi::SRCCOPY);
            QImage out = gdi::ImageOf(copy).convertToFormat(QImage::Format_RGB32);
            gdi::DeleteDC(copy);
            return out;
        },
        [](gdi::HDC dc) {
            QImage out(20, 20, QImage::Format_RGB32);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
                    // A COLORREF has red in the lowest byte and qRgb has it above green and blue,
                    // so the parts are taken out one by one.
                    out.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                }
            return out;
        },
    };
    // Each reader gets a fresh context, because the first look at the image may paint the waiting
    // lines and would hide a fault in the next reader.
    for (size_t r = 0; r < readers.size(); ++r) {
        const gdi::HDC dc = gdi::CreateImageDC(20, 20);
        const auto pens = draw(dc);
        gdi::SetPixel(dc, 5, 5, gdi::RGB(0, 128, 0)); // over the first line's pixel
        EXPECT_EQ(readers[r](dc), expected) << "reader " << r;
        clean(dc, pens);
    }
}

// A pixel drawn in the mix mode: the inverting modes invert it on a window's
// overlay, so that a second drawing leaves the window as it was; the copy
// pen sets it on the surface as SetPixel does, and R2_NOP leaves it alone.
TEST(GdiPixels, APixelDrawnInTheMixModeInvertsAsALineDoes)
{
    App();
    const gdi::COLORREF surface = gdi::RGB(200, 100, 50), pen = gdi::RGB(10, 20, 30);
    struct Case {
        int rop2;
        gdi::COLORREF once; // the pixel shown after one drawing
        bool overlay;       // drawn on the overlay
    };
    // The values are worked out channel by channel on the surface (200, 100, 50). R2_NOT gives 255
    // - 200 = 55 for red; the exclusive or with pen red 10 gives 194, and its inverse 61. The last
    // two modes leave the overlay empty: one writes the pen to the surface, the other nothing.
    const Case cases[] = {
        {gdi::R2_NOT, gdi::RGB(55, 155, 205), true},
        {gdi::R2_XORPEN, gdi::RGB(200 ^ 10, 100 ^ 20, 50 ^ 30), true},
        {gdi::R2_NOTXORPEN, gdi::RGB(255 - (200 ^ 10), 255 - (100 ^ 20), 255 - (50 ^ 30)), true},
        {gdi::R2_COPYPEN, pen, false},
        {gdi::R2_NOP, surface, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop2);
        const gdi::HDC window = gdi::CreateWindowDC(41, 10, 10, surface);
        gdi::SetROP2(window, c.rop2);
        EXPECT_TRUE(gdi::SetPixelMixed(window, 3, 4, pen));
        // GetPixel answers with the surface and the overlay together, so it shows the inverted
        // colour. The neighbour at (4, 4) makes sure that one pixel alone was touched.
        EXPECT_EQ(gdi::GetPixel(window, 3, 4), c.once);
        EXPECT_EQ(gdi::GetPixel(window, 4, 4), surface);
        const QImage marks = gdi::OverlayOf(window);
        // The mask drops the alpha byte, so only the colour bits decide whether the overlay is
        // marked here.
        EXPECT_EQ((marks.pixel(3, 4) & 0xFFFFFFu) != 0, c.overlay);
        if (c.overlay) {
            // The same pen cancels itself: red goes from 200 to 194 and, with 10 applied again,
            // back to 200. The overlay must be empty too, not merely show the right colour.
            EXPECT_TRUE(gdi::SetPixelMixed(window, 3, 4, pen));
            EXPECT_EQ(gdi::GetPixel(window, 3, 4), surface);
            const QImage after = gdi::OverlayOf(window);
            EXPECT_EQ(after.pixel(3, 4) & 0xFFFFFFu, 0u);
        }
        gdi::DeleteDC(window);
    }
    // No context has the handle 0, so the call fails and draws nothing.
    EXPECT_FALSE(gdi::SetPixelMixed(0, 1, 1, pen));
}
