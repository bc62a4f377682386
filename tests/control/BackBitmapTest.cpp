// The tiled background picture.
#include "RenderInstance.h"

#include "control/render/cBackBitmap.h"
#include "control/render/cGraphics.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture whose pixel (x, y) is red x * 20, green y * 20.
std::string Picture(const QTemporaryDir& dir)
{
    QImage img(10, 10, QImage::Format_RGB32);
    // Red tells the source column and green the source row, so one pixel read back shows which
    // spot of the tile it came from.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, qRgb(x * 20, y * 20, 0));
    const std::string path = (dir.path() + "/tile.bmp").toStdString();
    img.save(QString::fromStdString(path), "BMP");
    return path;
}

// width, height of each recorded blit.
std::vector<std::pair<int, int>> Blits(cBackBitmap& b, int x, int y, int w, int h)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    EXPECT_TRUE(b.TileArea(rec, x, y, w, h));
    std::vector<std::pair<int, int>> out;
    // The record holds the call's parameters last to first, so the target's height (word 7) comes
    // before its width (word 8).
    for (const MetaRecord& r : Only(RecordsOf(rec), kStretchDib))
        out.emplace_back(r.words[8], r.words[7]);
    return out;
}

} // namespace

TEST(BackBitmap, TilesCoverTheRectangleCutAtItsRightAndBottomEdges)
{
    GuiApp();
    QTemporaryDir dir;
    cBackBitmap b;
    b.filename(Picture(dir));
    ASSERT_EQ(b.BitmapWidth(), 10);
    using P = std::pair<int, int>;
    // Columns of 10, 10 and 5 make up the width of 25, rows of 10 and 5 the height of 15; a row is
    // finished before the next one starts.
    EXPECT_EQ(Blits(b, 0, 0, 25, 15),
              (std::vector<P>{{10, 10}, {10, 10}, {5, 10}, {10, 5}, {10, 5}, {5, 5}}));
    // The first column now starts at source x 3 and is 7 wide; after 7 + 10 the last one has 8
    // left.
    b.XOriginOffset(3);
    EXPECT_EQ(Blits(b, 0, 0, 25, 15), (std::vector<P>{{7, 10}, {10, 10}, {8, 10}, {7, 5}, {10, 5}, {8, 5}}));

    const gdi::HDC dc = gdi::CreateImageDC(25, 15);
    ASSERT_TRUE(b.TileArea(dc, 0, 0, 25, 15));
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(60, 0, 0));      // from source x 3
    EXPECT_EQ(gdi::GetPixel(dc, 7, 2), gdi::RGB(0, 40, 0));
    // Source x is (24 + 3) mod 10 = 7 and source y is 14 mod 10 = 4, hence 7 * 20 and 4 * 20.
    EXPECT_EQ(gdi::GetPixel(dc, 24, 14), gdi::RGB(140, 80, 0));
    // A negative origin keeps the picture on the same grid.
    b.XOriginOffset(-7);
    // -7 and 3 are equal modulo 10, so the left edge reads source column 3 again.
    ASSERT_TRUE(b.TileArea(dc, 0, 0, 25, 15));
    EXPECT_EQ(gdi::GetPixel(dc, 0, 0), gdi::RGB(60, 0, 0));
    // An empty rectangle is not a failure.
    EXPECT_TRUE(b.TileArea(dc, 0, 0, 0, 15));
    gdi::DeleteDC(dc);
}

TEST(BackBitmap, AMissingFileLeavesNoNameAndNothingToTile)
{
    GuiApp();
    QTemporaryDir dir;
    cBackBitmap b;
    b.filename((dir.path() + "/none.bmp").toStdString());
    EXPECT_EQ(b.filename(), "");
    EXPECT_EQ(b.PicturehDC(), 0);
    const gdi::HDC dc = gdi::CreateImageDC(5, 5);
    EXPECT_FALSE(b.TileArea(dc, 0, 0, 5, 5));
    // A failed load shows in the empty name, the zero DC and the false from TileArea, not in the
    // error code.
    EXPECT_EQ(b.LastErrorCode(), 0);

    cBackBitmap set;
    const gdi::HBITMAP pic = gdi::CreateBitmapFromImage(QImage(4, 4, QImage::Format_RGB32));
    set.Picture(pic);
    EXPECT_EQ(set.filename(), "PICTURE");
    EXPECT_TRUE(set.TileArea(dc, 0, 0, 5, 5));
    gdi::DeleteObject(pic);
    gdi::DeleteDC(dc);
}

TEST(BackBitmap, ThePaintersClearTilesAnExistingPictureOrFallsBackToTheBackColour)
{
    RenderInstance inst;
    QTemporaryDir dir;
    const gdi::HDC dc = gdi::CreateImageDC(20, 20);
    cGraphics g{inst.parts};
    g.hDC(dc);
    g.ScaleWidth(19);
    g.ScaleHeight(19);
    g.BackColor(0x0000FF);
    std::string file = Picture(dir);
    EXPECT_EQ(g.Cls(file), -1);
    // 11 mod 10 = 1, so red 20 proves a second tile was laid beside the first.
    EXPECT_EQ(gdi::GetPixel(dc, 11, 0), gdi::RGB(20, 0, 0));
    std::string junk = (dir.path() + "/junk.bmp").toStdString();
    QFile f(QString::fromStdString(junk));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("junk");
    f.close();
    // Cls takes the name by reference and empties it when the file holds no picture, so it needs a
    // variable; the clear itself still succeeds.
    EXPECT_EQ(g.Cls(junk), -1);
    EXPECT_EQ(junk, "");
    EXPECT_EQ(gdi::GetPixel(dc, 11, 0), gdi::RGB(255, 0, 0));
    g.hDC(0);
    gdi::DeleteDC(dc);
}
