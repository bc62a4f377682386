// Mix modes, window DCs with their overlay, regions, paths, pattern brushes,
// text layout and picture files.
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <QImage>
#include <QFile>
#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives the process its one Qt application, which each test below asks for before it touches a DC
// or a font. The static initialiser runs on the first call and later calls do nothing. It creates
// no second application when one already exists, since Qt allows one per process. The object is
// left undeleted until the process ends.
void ObjectsApp()
{
    // QGuiApplication keeps a reference to argc and reads argv for as long as it lives, so these
    // have to be static and not locals of the call.
    static int argc = 1;
    static char name[] = "test_gdi_objects";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// The pixels of a DC's image in a box that are not the colour given.
int CountNot(gdi::HDC dc, QRect box, gdi::COLORREF colour)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the box, hence <=. A box of
    // (0, 0, 100, 40) reads x 0 to 99 and y 0 to 39.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += gdi::GetPixel(dc, x, y) != colour;
    return n;
}

// Walks column by column, so the first pixel that is not white is also the leftmost. Returns -1
// when the whole area is white. It needs a DC with a white background.
int LeftmostInk(gdi::HDC dc, int width, int height)
{
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255))
                return x;
    return -1;
}

} // namespace

// Draws one line per mix mode on a fresh surface and compares it with a table of plain bit
// operations. The table is indexed by the mode number itself, so slot 0 stays empty and the order
// of the entries must follow the numbers 1 to 16.
TEST(GdiObjects, EverySixteenMixModesCombinesPenAndSurfaceBitByBit)
{
    ObjectsApp();
    // The bytes of the two values overlap only in part, so different operations give different
    // results. Mode 7 (xor) gives 0x00F030F0, mode 9 (and) gives 0x0000C000, and mode 10, the
    // complement of mode 7, gives 0x000FCF0F.
    const uint32_t P = 0x00A0C030, D = 0x0050F0C0;   // pen and surface, 0x00BBGGRR
    const std::function<uint32_t(uint32_t, uint32_t)> op[17] = {
        nullptr,
        [](uint32_t, uint32_t) { return 0u; },
        [](uint32_t p, uint32_t d) { return ~(p | d); },
        [](uint32_t p, uint32_t d) { return ~p & d; },
        [](uint32_t p, uint32_t) { return ~p; },
        [](uint32_t p, uint32_t d) { return p & ~d; },
        [](uint32_t, uint32_t d) { return ~d; },
        [](uint32_t p, uint32_t d) { return p ^ d; },
        [](uint32_t p, uint32_t d) { return ~(p & d); },
        [](uint32_t p, uint32_t d) { return p & d; },
        [](uint32_t p, uint32_t d) { return ~(p ^ d); },
        [](uint32_t, uint32_t d) { return d; },
        [](uint32_t p, uint32_t d) { return ~p | d; },
        [](uint32_t p, uint32_t) { return p; },
        [](uint32_t p, uint32_t d) { return p | ~d; },
        [](uint32_t p, uint32_t d) { return p | d; },
        [](uint32_t, uint32_t) { return 0xFFFFFFFFu; },
    };
    for (int mode = 1; mode <= 16; ++mode) {
        const gdi::HDC dc = gdi::CreateImageDC(10, 10, D);
        const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, P);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
        gdi::SetROP2(dc, mode);
        EXPECT_EQ(gdi::GetROP2(dc), mode);
        gdi::MoveToEx(dc, 0, 5);
        gdi::LineTo(dc, 9, 5);
        // The operations that complement also set the top byte, which is no part of a colour, so
        // it is masked off. For mode 4, ~P is 0xFF5F3FCF and the pixel must read 0x5F3FCF.
        EXPECT_EQ(gdi::GetPixel(dc, 3, 5), op[mode](P, D) & 0xFFFFFF) << "mode " << mode;
        // Row 2 lies off the line and must keep the surface colour whatever the mode.
        EXPECT_EQ(gdi::GetPixel(dc, 3, 2), D) << "mode " << mode;
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(pen);
        gdi::DeleteDC(dc);
    }
}

TEST(GdiObjects, AWindowDcKeepsInvertingMarksOnItsOverlayAndAnswersItsClientRect)
{
    ObjectsApp();
    // 77 is the window's number, by which GetClientRect finds the size of this DC. No DC is made
    // for 78, so that query has to fail.
    const gdi::HDC win = gdi::CreateWindowDC(77, 40, 30, gdi::RGB(200, 10, 10));
    gdi::Rect client;
    ASSERT_TRUE(gdi::GetClientRect(77, client));
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 30);
    EXPECT_FALSE(gdi::GetClientRect(78, client));

    const QImage before = gdi::ImageOf(win);
    const gdi::HRGN rgn = gdi::CreateRectRgn(5, 5, 15, 15);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 255));
    gdi::SelectObject(win, brush);
    gdi::SetROP2(win, gdi::R2_NOTXORPEN);
    // Blue is 0xFF0000 and the surface 0x0A0AC8; their xor is 0xF50AC8, so the marked pixels must
    // read 0x0AF537.
    ASSERT_TRUE(gdi::PaintRgn(win, rgn));
    // ~(blue ^ red) as the window shows it; the surface itself is untouched.
    EXPECT_EQ(gdi::GetPixel(win, 7, 7), ~(gdi::RGB(0, 0, 255) ^ gdi::RGB(200, 10, 10)) & 0xFFFFFF);
    EXPECT_EQ(gdi::GetPixel(win, 20, 20), gdi::RGB(200, 10, 10));
    // The same paint a second time cancels the first, because ~(P ^ ~(P ^ D)) is D again. The
    // image must then match the snapshot taken before any mark was made.
    gdi::PaintRgn(win, rgn);
    EXPECT_EQ(gdi::ImageOf(win), before);

    // Copy-mode drawing goes on the surface.
    gdi::SetROP2(win, gdi::R2_COPYPEN);
    gdi::PaintRgn(win, rgn);
    EXPECT_EQ(gdi::GetPixel(win, 7, 7), gdi::RGB(0, 0, 255));
    // The client rectangle has to follow the resize: the right edge moves from 40 to 50 for the
    // same window number.
    EXPECT_TRUE(gdi::ResizeWindowDC(win, 50, 20));
    ASSERT_TRUE(gdi::GetClientRect(77, client));
    EXPECT_EQ(client.right, 50);
    gdi::DeleteObject(rgn);
    // The brush is still selected into the window DC, so the DC goes first.
    gdi::DeleteDC(win);
    gdi::DeleteObject(brush);
}

TEST(GdiObjects, RegionsCombineClipAndAnswerPointTests)
{
    ObjectsApp();
    const gdi::HRGN a = gdi::CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(gdi::PtInRegion(a, 9, 9));
    EXPECT_FALSE(gdi::PtInRegion(a, 10, 5));       // right edge excluded
    // A right triangle whose sloping side runs along x = 20 + y. At y = 8 it reaches to x = 28, so
    // (21, 8) is inside; at y = 1 it reaches to 21, so (29, 1) is outside.
    const gdi::Point tri[] = {{20, 0}, {30, 10}, {20, 10}};
    const gdi::HRGN b = gdi::CreatePolygonRgn(tri, gdi::WINDING);
    EXPECT_TRUE(gdi::PtInRegion(b, 21, 8));
    EXPECT_FALSE(gdi::PtInRegion(b, 29, 1));
    // CombineRgn writes its result into an existing region, so an empty one is made to receive it.
    // The three calls below reuse it, each replacing the former result.
    const gdi::HRGN dst = gdi::CreateRectRgn(0, 0, 0, 0);
    // a ends at x = 10 and b begins at x = 20, so they share nothing. a and c share the single
    // square from 5 to 10, a simple region, while their union is a stepped outline that no one
    // rectangle can describe.
    EXPECT_EQ(gdi::CombineRgn(dst, a, b, gdi::RGN_AND), gdi::NULLREGION);
    const gdi::HRGN c = gdi::CreateRectRgn(5, 5, 15, 15);
    EXPECT_EQ(gdi::CombineRgn(dst, a, c, gdi::RGN_AND), gdi::SIMPLEREGION);
    EXPECT_EQ(gdi::CombineRgn(dst, a, c, gdi::RGN_OR), gdi::COMPLEXREGION);
    // One point encloses no area, so no region is made and the handle is 0.
    EXPECT_EQ(gdi::CreatePolygonRgn(std::span(tri).first(1), gdi::WINDING), 0);

    const gdi::HDC dc = gdi::CreateImageDC(20, 20);
    // With the clip set, a fill of the whole surface reaches only the pixels from 5 to 14. Pixel
    // (4, 4) stays white until the clip is removed by selecting region 0, and the same fill then
    // blackens it.
    EXPECT_EQ(gdi::SelectClipRgn(dc, c), gdi::SIMPLEREGION);
    const gdi::HGDIOBJ black = gdi::CreateSolidBrush(0);
    gdi::FillRect(dc, {0, 0, 20, 20}, black);
    EXPECT_EQ(gdi::GetPixel(dc, 4, 4), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(dc, 5, 5), 0u);
    gdi::SelectClipRgn(dc, 0);
    gdi::FillRect(dc, {0, 0, 20, 20}, black);
    EXPECT_EQ(gdi::GetPixel(dc, 4, 4), 0u);
    for (gdi::HGDIOBJ h : {a, b, c, dst, black})
        gdi::DeleteObject(h);
    gdi::DeleteDC(dc);
}

TEST(GdiObjects, AMonochromePatternBrushTakesTheTextAndBackgroundColours)
{
    ObjectsApp();
    // 2 x 2: set bits on the diagonal; rows of one 2-byte word.
    const uint8_t bits[] = {0x80, 0, 0x40, 0};
    const gdi::HBITMAP bmp = gdi::CreateBitmap(2, 2, 1, 1, bits);
    ASSERT_NE(bmp, 0);
    gdi::Bitmap info;
    EXPECT_EQ(gdi::GetObject(bmp, info), 24);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.bitsPixel, 1);
    EXPECT_EQ(info.widthBytes, 2);
    // Two refusals that must yield handle 0: a depth of 8 bits, and a third row, which would need
    // 6 bytes where the array holds 4.
    EXPECT_EQ(gdi::CreateBitmap(2, 2, 1, 8, bits), 0);
    EXPECT_EQ(gdi::CreateBitmap(2, 3, 1, 1, bits), 0);

    const gdi::HGDIOBJ brush = gdi::CreatePatternBrush(bmp);
    const gdi::HDC dc = gdi::CreateImageDC(4, 4);
    gdi::SetTextColor(dc, gdi::RGB(255, 0, 0));
    gdi::SetBkColor(dc, gdi::RGB(0, 255, 0));
    gdi::FillRect(dc, {0, 0, 4, 4}, brush);
    // A set bit takes the background colour and a clear bit the text colour. (0, 0) is set and
    // comes out green, (1, 0) is clear and comes out red. The pattern repeats every 2 pixels, so
    // (3, 3) falls on bit (1, 1), which is set.
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(0, 255, 0));
    EXPECT_EQ(gdi::GetPixel(dc, 1, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dc, 3, 3), gdi::RGB(0, 255, 0));

    // FillRect was handed the brush directly, without selecting it. Here it is selected, and the
    // handle SelectObject returns must be the one that GetCurrentObject reports once it is put
    // back.
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BRUSH), brush);
    gdi::SelectObject(dc, old);
    EXPECT_EQ(gdi::GetCurrentObject(dc, gdi::OBJ_BRUSH), old);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(bmp);
    gdi::DeleteDC(dc);
}

TEST(GdiObjects, TextInAPathBecomesARegionOfItsGlyphs)
{
    ObjectsApp();
    const gdi::HDC dc = gdi::CreateImageDC(100, 40);
    gdi::LogFont lf;
    lf.height = 30;
    lf.weight = 700;
    lf.faceName = "Sans";
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    gdi::SelectObject(dc, font);
    ASSERT_TRUE(gdi::BeginPath(dc));
    EXPECT_TRUE(gdi::TextOutA(dc, 5, 5, "HH"));
    EXPECT_FALSE(gdi::LineTo(dc, 50, 50));           // only outlines while a path is made
    ASSERT_TRUE(gdi::EndPath(dc));
    // Between BeginPath and EndPath the text adds outlines to the path and leaves the surface
    // alone, so the image is still white throughout.
    EXPECT_EQ(CountNot(dc, QRect(0, 0, 100, 40), gdi::RGB(255, 255, 255)), 0);
    const gdi::HRGN rgn = gdi::PathToRegion(dc);
    ASSERT_NE(rgn, 0);
    EXPECT_FALSE(gdi::RegionRects(rgn).empty());
    // The text starts at (5, 5), so a point above and left of it cannot be in the glyph region.
    EXPECT_FALSE(gdi::PtInRegion(rgn, 1, 1));
    EXPECT_EQ(gdi::PathToRegion(dc), 0);             // the path is gone
    gdi::DeleteObject(rgn);
    gdi::DeleteObject(font);
    gdi::DeleteDC(dc);
}

TEST(GdiObjects, DrawTextAlignsInItsRectangleAndMeasures)
{
    ObjectsApp();
    gdi::LogFont lf;
    lf.height = 16;
    lf.faceName = "Sans";
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    // Draws the word on a new white surface for each format and returns its first inked column.
    // The transparent background mode keeps the text's background box from being painted, so what
    // LeftmostInk finds is a glyph.
    auto leftInk = [&](uint32_t format) {
        const gdi::HDC dc = gdi::CreateImageDC(200, 30);
        gdi::SelectObject(dc, font);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::Rect r{0, 0, 200, 30};
        EXPECT_GT(gdi::DrawTextA(dc, "Wide", r, format), 0);
        const int x = LeftmostInk(dc, 200, 30);
        gdi::DeleteDC(dc);
        return x;
    };
    const int left = leftInk(gdi::DT_LEFT), centre = leftInk(gdi::DT_CENTER), right = leftInk(gdi::DT_RIGHT);
    EXPECT_LT(left, 5);
    // Centring moves the text by half of the free width, and right alignment by all of it. In a
    // box of 200 each step is (200 - w) / 2, which exceeds 50 as long as the word is narrower than
    // 100 pixels.
    EXPECT_GT(centre, left + 50);
    EXPECT_GT(right, centre + 50);

    const gdi::HDC dc = gdi::CreateImageDC(10, 10);
    gdi::SelectObject(dc, font);
    gdi::Size ext;
    ASSERT_TRUE(gdi::GetTextExtentPoint32A(dc, "Wide", ext));
    // With DT_CALCRECT the rectangle is an output: its right edge shrinks from 500 to fit the
    // widest line and its bottom, equal to the top at first, grows by the returned height. The
    // surface is smaller than the text, which does not matter for measuring.
    gdi::Rect r{10, 10, 500, 10};
    const int h = gdi::DrawTextA(dc, "Wide\r\nWide", r, gdi::DT_CALCRECT);
    EXPECT_EQ(h, 2 * ext.cy);
    EXPECT_NEAR(r.right - 10, ext.cx, 1);
    EXPECT_EQ(r.bottom, 10 + h);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(font);
}

TEST(GdiObjects, GrayStringScreensTheGlyphsInTheBrushColour)
{
    ObjectsApp();
    gdi::LogFont lf;
    lf.height = 30;
    lf.weight = 700;
    lf.faceName = "Sans";
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    const gdi::HDC solid = gdi::CreateImageDC(80, 40), grey = gdi::CreateImageDC(80, 40);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 255));
    for (gdi::HDC dc : {solid, grey})
        gdi::SelectObject(dc, font);
    gdi::SetTextColor(solid, gdi::RGB(0, 0, 255));
    gdi::SetBkMode(solid, gdi::TRANSPARENT);
    gdi::TextOutA(solid, 5, 5, "HH");
    ASSERT_TRUE(gdi::GrayStringA(grey, brush, "HH", 5, 5));
    // The same text in the same font and place, drawn solid, gives the full ink count. Screening
    // must leave out a good part of those pixels but not nearly all: with 400 solid pixels,
    // between 101 and 299 may be inked.
    const int full = CountNot(solid, QRect(0, 0, 80, 40), gdi::RGB(255, 255, 255));
    const int screened = CountNot(grey, QRect(0, 0, 80, 40), gdi::RGB(255, 255, 255));
    EXPECT_GT(screened, full / 4);
    EXPECT_LT(screened, full * 3 / 4);
    gdi::DeleteDC(solid);
    gdi::DeleteDC(grey);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(font);
}

TEST(GdiObjects, LoadPictureReadsImagesAndPlaceableMetafiles)
{
    ObjectsApp();
    QTemporaryDir dir;
    const std::string bmpPath = (dir.path() + "/p.bmp").toStdString();
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(img.save(QString::fromStdString(bmpPath), "BMP"));
    const gdi::HBITMAP bmp = gdi::LoadPicture(bmpPath);
    gdi::Bitmap info;
    ASSERT_EQ(gdi::GetObject(bmp, info), 24);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 4);
    EXPECT_EQ(gdi::BitmapImage(bmp).pixel(2, 2), qRgb(10, 20, 30));

    // A placeable metafile of one inch by half an inch: 96 x 48 pixels.
    const gdi::HDC rec = gdi::CreateMetaFile();
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 0));
    gdi::SelectObject(rec, brush);
    // The rectangle covers the picture's whole extent, 1000 units to the inch, so the loaded image
    // is 1000 * 96 / 1000 = 96 wide and 500 * 96 / 1000 = 48 high, and a pixel well inside it must
    // be black.
    gdi::Rectangle(rec, 0, 0, 1000, 500);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    // Called with no buffer, GetMetaFileBitsEx returns the size needed; the second call fills the
    // buffer.
    std::vector<uint8_t> body(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(body.size()), body.data());
    std::vector<uint8_t> file = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0xF4, 0x01, 0xE8, 0x03,
                                 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), body.begin(), body.end());
    const std::string wmfPath = (dir.path() + "/p.wmf").toStdString();
    {
        // The inner scope closes the file, which flushes its bytes to disk, before LoadPicture
        // opens the same path.
        QFile f(QString::fromStdString(wmfPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    }
    const gdi::HBITMAP pic = gdi::LoadPicture(wmfPath);
    ASSERT_EQ(gdi::GetObject(pic, info), 24);
    EXPECT_EQ(info.width, 96);
    EXPECT_EQ(info.height, 48);
    EXPECT_EQ(gdi::BitmapImage(pic).pixel(40, 20), qRgb(0, 0, 0));

    std::string error;
    // A missing file and, further down, a file whose contents are no picture both give handle 0.
    // The missing one must also fill in the error text.
    EXPECT_EQ(gdi::LoadPicture((dir.path() + "/none.gif").toStdString(), &error), 0);
    EXPECT_FALSE(error.empty());
    const std::string junk = (dir.path() + "/junk.jpg").toStdString();
    {
        QFile f(QString::fromStdString(junk));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    EXPECT_EQ(gdi::LoadPicture(junk, &error), 0);

    // A bitmap file cut short: the rows it still holds (a bitmap is stored
    // from its bottom row up) come in, the rows it lost are white, never
    // whatever the memory held before.
    QImage tall(40, 60, QImage::Format_RGB888);
    tall.fill(qRgb(10, 20, 30));
    QByteArray bmpBytes;
    {
        QBuffer b(&bmpBytes);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        ASSERT_TRUE(tall.save(&b, "BMP"));
    }
    const std::string cutPath = (dir.path() + "/cut.bmp").toStdString();
    {
        QFile f(QString::fromStdString(cutPath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A row is 40 pixels of 3 bytes, 120 in all and already a multiple of 4, so it carries no
        // padding. The cut keeps 2400 bytes of pixels and drops the 4800 of the other 40 rows.
        f.write(bmpBytes.left(54 + 120 * 20));               // the header and the bottom 20 rows
    }
    const gdi::HBITMAP cut = gdi::LoadPicture(cutPath, &error);
    // Refusing the cut file is accepted as well. If it does load, it must keep its full size, with
    // rows 40 to 59 from the file and rows 0 to 39 white.
    if (cut) {
        const QImage got = gdi::BitmapImage(cut);
        ASSERT_EQ(got.size(), QSize(40, 60));
        EXPECT_EQ(got.pixel(5, 59), qRgb(10, 20, 30));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(got.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        gdi::DeleteObject(cut);
    }
    for (gdi::HGDIOBJ h : {bmp, pic, brush})
        gdi::DeleteObject(h);
    gdi::DeleteMetaFile(mf);
}

// An ellipse covers its box's pixels, right and bottom edges left out, in
// either background mode: the background mode only fills the gaps of styled
// pens and hatches, and never changes what a solid pen draws.
TEST(GdiObjects, AnEllipseCoversItsBoxWhateverTheBackgroundMode)
{
    ObjectsApp();
    const gdi::HDC dc = gdi::CreateImageDC(60, 60);
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush);
    for (int mode : {gdi::OPAQUE, gdi::TRANSPARENT})
        for (int w : {2, 3, 4, 10, 11}) {
            gdi::SetBkMode(dc, mode);
            gdi::PatBlt(dc, 0, 0, 60, 60, gdi::WHITENESS);
            gdi::Ellipse(dc, 20, 20, 20 + w, 20 + w);
            // The starting values lie beyond the surface on the opposite side, so the first inked
            // pixel replaces all four. For w = 10 the box found must run from 20 to 29.
            int left = 99, right = -1, top = 99, bottom = -1;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x)
                    if (gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_EQ(left, 20) << mode << " " << w;
            EXPECT_EQ(top, 20) << mode << " " << w;
            EXPECT_EQ(right, 20 + w - 1) << mode << " " << w;
            EXPECT_EQ(bottom, 20 + w - 1) << mode << " " << w;
        }
    // The gaps of a dotted pen take the background colour when opaque.
    const gdi::HGDIOBJ dotted = gdi::CreatePen(gdi::PS_DOT, 1, gdi::RGB(0, 0, 0));
    gdi::SelectObject(dc, dotted);
    // Without a fill the inside stays white, so a green pixel can only come from the gaps of the
    // pen.
    gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::SetBkColor(dc, gdi::RGB(0, 255, 0));
    for (int mode : {gdi::OPAQUE, gdi::TRANSPARENT}) {
        gdi::SetBkMode(dc, mode);
        gdi::PatBlt(dc, 0, 0, 60, 60, gdi::WHITENESS);
        gdi::Ellipse(dc, 10, 10, 50, 50);
        int green = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                green += gdi::GetPixel(dc, x, y) == gdi::RGB(0, 255, 0);
        EXPECT_EQ(green > 0, mode == gdi::OPAQUE) << mode;
    }
    // oldPen and oldBrush still hold what the DC had at the start, as the later selections did not
    // overwrite them. Putting them back releases the dotted pen before it is deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(dotted);
    gdi::DeleteObject(brush);
    gdi::DeleteDC(dc);
}
