// The geometry class's picture box over a forms picture box: the user scale
// on the pixels of the box's image, lines, points, the raster modes and
// circle arcs, checked pixel by pixel.
#include "tests/support/TestApp.h"

#include "control/geometry/GeoPictureBoxForms.h"
#include "control/geometry/cGeometry.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A box of 100 x 100 inner pixels, white, with the scale from (0, -10) at
// the top-left corner over 10 x 10 units: y grows downwards from -10 to 0.
struct FormsBox : ::testing::Test {
    std::unique_ptr<forms::PictureBox> box;
    std::unique_ptr<GeoPictureBoxForms> geo;
    void SetUp() override
    {
        testsupport::App();
        box = std::make_unique<forms::PictureBox>();
        box->setFrameShape(QFrame::NoFrame);
        box->resize(100, 100);
        box->SetBackColor(0xFFFFFF);
        geo = std::make_unique<GeoPictureBoxForms>(*box);
        geo->ScaleLeft(0);
        geo->ScaleTop(-10);
        geo->ScaleWidth(10);
        geo->ScaleHeight(10);
    }
    QRgb Pixel(int x, int y) const { return box->Image().pixel(x, y) & 0xFFFFFF; }
    bool Ink(int x, int y) const { return Pixel(x, y) != 0xFFFFFF; }
    int InkCount() const
    {
        const QImage image = box->Image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

} // namespace

TEST_F(FormsBox, TheScaleStartsInTwipsAndMapsLengthsOfPixels)
{
    GeoPictureBoxForms fresh(*box);
    EXPECT_EQ(fresh.ScaleLeft(), 0);
    EXPECT_EQ(fresh.ScaleWidth(), 1500);
    EXPECT_EQ(fresh.ScaleHeight(), 1500);
    EXPECT_EQ(fresh.Width(), 1500);
    EXPECT_EQ(fresh.TwipsPerPixelY(), 15);
    EXPECT_FLOAT_EQ(geo->ScaleX(50), 5);
    EXPECT_FLOAT_EQ(geo->ScaleY(20), 2);
    geo->ScaleWidth(0); // no extent: refused
    EXPECT_EQ(geo->ScaleWidth(), 10);
}

TEST_F(FormsBox, ALineSetsTheDiagonalPixelsAndMovesTheCurrentPoint)
{
    geo->Line(0, 0, 10, -10);
    for (int i = 1; i < 100; ++i)
        EXPECT_TRUE(Ink(i, 100 - i)) << i;
    EXPECT_FALSE(Ink(10, 10));
    EXPECT_FALSE(Ink(90, 90));
    EXPECT_EQ(geo->CurrentX(), 10);
    EXPECT_EQ(geo->CurrentY(), -10);
    geo->ForeColor(0x0000FF); // red
    geo->CurrentX(0);
    geo->CurrentY(-5);
    geo->LineTo(10, -5);
    EXPECT_EQ(Pixel(20, 50), 0xFF0000u); // QRgb holds red in the high byte
}

TEST_F(FormsBox, PSetSetsThePixelOfThePoint)
{
    geo->PSet(5, -5, 0x00FF00);
    EXPECT_EQ(Pixel(50, 50), 0x00FF00u);
    EXPECT_EQ(InkCount(), 1);
}

TEST_F(FormsBox, DrawMode6InvertsWhatIsUnderIt)
{
    geo->DrawWidth(1);
    geo->Line(0, -5, 10, -5); // black across the middle
    EXPECT_EQ(Pixel(30, 50), 0x000000u);
    geo->DrawMode(6);
    geo->Line(3, -7, 3, -3); // crosses it at x = 30
    EXPECT_EQ(Pixel(30, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(30, 40), 0x000000u);
    geo->Line(3, -7, 3, -3); // twice: as it was
    EXPECT_EQ(Pixel(30, 50), 0x000000u);
    EXPECT_EQ(Pixel(30, 40), 0xFFFFFFu);
}

TEST_F(FormsBox, AQuarterCircleInksOnlyRightOfAndAboveItsCentre)
{
    geo->Circle(5, -5, 4, -1, 0, 3.14159265358979 / 2);
    const QImage image = box->Image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++n;
                EXPECT_GE(x, 50) << x << "," << y;
                EXPECT_LE(y, 50) << x << "," << y;
            }
    EXPECT_GT(n, 40); // a quarter of a circle of 40 pixels
    EXPECT_TRUE(Ink(90, 50) || Ink(89, 50));
    EXPECT_TRUE(Ink(50, 10) || Ink(50, 11));
}

TEST_F(FormsBox, PrintWritesAtTheCurrentPointAndTextWidthMeasuresInTheScale)
{
    geo->Font({-12, 0, 0, "Arial"});
    const float w = geo->TextWidth("ΚΕΛΟ");
    EXPECT_GT(w, 1.0f);
    EXPECT_LT(w, 8.0f);
    geo->CurrentX(1);
    geo->CurrentY(-9);
    geo->Print("ΚΕΛΟ");
    EXPECT_GT(InkCount(), 10);
    EXPECT_EQ(geo->CurrentX(), 0);
    EXPECT_GT(geo->CurrentY(), -9);
}

namespace {

// A box of 200 x 100 pixels, white, its scale from (0, -100) at the top
// left over 200 x 100 units: one unit a pixel, world y drawn negated.
struct FormsWorldBox : FormsBox {
    void SetUp() override
    {
        FormsBox::SetUp();
        box->resize(200, 100);
        geo->ScaleTop(-100);
        geo->ScaleWidth(200);
        geo->ScaleHeight(100);
    }
    // The inked pixels' bounds; false for a white image.
    bool InkBounds(QRect& bounds) const
    {
        const QImage image = box->Image();
        bounds = QRect();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    bounds |= QRect(x, y, 1, 1);
        return !bounds.isNull();
    }
};

} // namespace

TEST_F(FormsWorldBox, APointEntityColoursItsOnePixelWithYNegated)
{
    cGeometry g;
    GeoPoint P = g.MakePoint(10, 20);
    P.Attr.Color = 0x0000FF;
    P.Attr.DrawWidth = 1;
    g.DrawPointEntity(*geo, P, 13, -1, 0);
    QRect ink;
    ASSERT_TRUE(InkBounds(ink));
    EXPECT_EQ(ink, QRect(10, 80, 1, 1));
    EXPECT_EQ(box->Image().pixel(10, 80) & 0xFFFFFF, 0xFF0000u); // red, as the image stores it
}

TEST_F(FormsWorldBox, ALineDrawnTwiceInXorModeLeavesTheImageAsItWas)
{
    cGeometry g;
    GeoLine L = g.MakeLine(5, 5, 150, 90);
    L.Attr.DrawWidth = 1;
    L.Attr.Color = 0x00FF00;
    g.DrawLineEntity(*geo, L, 7, -1, 0);
    QRect ink;
    EXPECT_TRUE(InkBounds(ink));
    g.DrawLineEntity(*geo, L, 7, -1, 0);
    EXPECT_FALSE(InkBounds(ink)) << ink.x() << " " << ink.y(); // white again
}

TEST_F(FormsWorldBox, ATextHangsBelowItsTopHeightAboveThePosition)
{
    cGeometry g;
    GeoText T;
    T.Position = g.MakePoint(20, 20);
    T.Height = 30;
    T.Text = "EH";
    g.DrawTextEntity(*geo, T, 13, 0);
    QRect ink;
    ASSERT_TRUE(InkBounds(ink));
    EXPECT_GE(ink.top(), 50);  // world y 50 and below
    EXPECT_GE(ink.left(), 20); // right of x 20
    EXPECT_GT(T.WidthFactor, 10);
    EXPECT_EQ(T.Attr.FontName, "Arial Black");
}

TEST_F(FormsWorldBox, AQuarterArcInksOnlyItsQuarterAboveTheCentre)
{
    cGeometry g;
    GeoArc A;
    A.Center = g.MakePoint(100, 50);
    A.Radius = 40;
    A.StartAngle = 0;
    A.EndAngle = 90;
    A.Attr.DrawWidth = 1;
    g.DrawArc(*geo, A, 13, 0, 0);
    QRect ink;
    ASSERT_TRUE(InkBounds(ink));
    // World (100, 50) is pixel (100, 50); the quarter runs from (140, 50)
    // up to (100, 10).
    EXPECT_GE(ink.left(), 99);
    EXPECT_LE(ink.bottom(), 51);
    EXPECT_GE(ink.right(), 139);
    EXPECT_LE(ink.top(), 11);
}
