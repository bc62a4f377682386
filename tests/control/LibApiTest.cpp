/*
 * Exercises mail links, GUID texts, system colours, palettes and bitmaps in LibApi, with test
 * handlers and a fake box standing in for the desktop and a window. LibApi keeps state between
 * calls: a palette or colour table shapes later results, and a created bitmap stays pending until
 * it is painted or replaced. The paint test therefore creates the image first, then lets PaintDIB
 * size the box and draw, and reads the pixels from the picture the box was told to take.
 */
#include "control/common/LibApi.h"
#include "GuiApp.h"

#include "control/common/LibMemory.h"
#include "platform/win32/Services.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A picture box on a container in twips: outer size and border in pixels.
class Box : public LibApi::PaintTarget {
public:
    // Sizes are whole pixels with the border included; the surface covers only the inside, so 50 x
    // 40 with border 2 gives 46 x 36.
    Box(int w, int h, int border) : w_(w), h_(h), border_(border) { Remake(); }
    ~Box() override { gdi::DeleteDC(dc_); }
    bool IsForm() const override { return false; }
    void Cls() override { Remake(); }
    int16_t ScaleMode() const override { return mode_; }
    void SetScaleMode(int16_t m) override { mode_ = m; }
    int16_t ContainerScaleMode() const override { return containerMode_; }
    void SetContainerScaleMode(int16_t m) override { containerMode_ = m; }
    float Width() const override { return static_cast<float>(w_) * Unit(containerMode_); }
    // The value comes in the container's unit and is rounded to whole pixels. Remake then replaces
    // the surface and what was drawn on it, so sizing has to come before drawing.
    void SetWidth(float v) override { w_ = static_cast<int>(std::lround(v / Unit(containerMode_))), Remake(); }
    float Height() const override { return static_cast<float>(h_) * Unit(containerMode_); }
    void SetHeight(float v) override { h_ = static_cast<int>(std::lround(v / Unit(containerMode_))), Remake(); }
    float ScaleWidth() const override { return static_cast<float>(w_ - 2 * border_) * Unit(mode_); }
    float ScaleHeight() const override { return static_cast<float>(h_ - 2 * border_) * Unit(mode_); }
    gdi::HDC hDC() override { return dc_; }
    // picture_ is set only here, so Picture() stays a null image until PaintDIB asks for this.
    void SetPictureToImage() override { picture_ = gdi::ImageOf(dc_); }

    int OuterWidth() const { return w_; }
    int OuterHeight() const { return h_; }
    QImage Picture() const { return picture_; }
    int16_t containerMode_ = 3, mode_ = 3;

private:
    static float Unit(int16_t mode) { return mode == 1 ? static_cast<float>(LibApi::TwipsPerPixelX()) : 1.0f; }
    void Remake()
    {
        gdi::DeleteDC(dc_);
        dc_ = gdi::CreateImageDC(w_ - 2 * border_, h_ - 2 * border_);
    }
    int w_, h_, border_;
    gdi::HDC dc_ = 0;
    QImage picture_;
};

// A 3 x 2 image, 24 bits bottom-up: bottom row red green blue, top row grey.
void MakeImage()
{
    // A pixel is blue, green, red, and rows are padded to a multiple of 4 bytes: 9 bytes of pixels
    // and 3 zeros.
    std::vector<uint8_t> rows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                 128, 128, 128, 128, 128, 128, 128, 128, 128, 0, 0, 0};
    LibApi::CreateDIBTrueColor(rows, 3, 2, 0, 1);
}

} // namespace

TEST(LibApi, MailLinksAreEncodedAndOpenedThroughTheDesktop)
{
    std::vector<QString> opened;
    win32::SetOpenDocumentHandlerForTests([&](const QString& t) {
        opened.push_back(t);
        return true;
    });
    LibApi::OpenMailTo("info@example.org", "", "a b&c", "", "");
    LibApi::OpenMailTo("info@example.org", "Hi?", "", "x@y.z", "");
    LibApi::OpenMailTo("info@example.org", "", "", "", "");
    LibApi::OpenDocument("");
    LibApi::OpenDocument("https://example.org/");
    // The handler refers to the local list, so it is taken out before that list goes out of scope.
    win32::SetOpenDocumentHandlerForTests({});
    EXPECT_EQ(opened, (std::vector<QString>{"mailto:info@example.org?Body=a%20b%26c",
                                            "mailto:info@example.org?Subject=Hi%3F&CC=x%40y.z",
                                            "mailto:info@example.org", "https://example.org/"}));
}

TEST(LibApi, GuidTexts)
{
    const QString both = QString::fromStdString(LibApi::NewGUIDString(true, true));
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(both).hasMatch()) << both.toStdString();
    const QString full = QString::fromStdString(LibApi::NewGUIDString(false, false));
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$")
                    .match(full)
                    .hasMatch())
        << full.toStdString();
    EXPECT_NE(LibApi::NewGUIDString(true, true), LibApi::NewGUIDString(true, true));
}

TEST(LibApi, SystemColours)
{
    win32::SetSysColorTable({1, 2, 3, 4, 5, 0x123456});
    // System colours are numbered from 256 here: 261 is entry 5, while 255 lies just below the
    // range and gives 0.
    EXPECT_EQ(LibApi::SysColorByIndex(255), 0);
    EXPECT_EQ(LibApi::SysColorByIndex(261), 0x123456);
    // The high bit marks a system colour with its index in the low bits, so this is entry 5 again.
    // Index 0x40 and a high byte of 05 are both refused with -1.
    EXPECT_EQ(LibMemory::TranslateColor(static_cast<int32_t>(0x80000005), 0), 0x123456);
    EXPECT_EQ(LibMemory::TranslateColor(0x00FF8000, 0), 0x00FF8000);
    EXPECT_EQ(LibMemory::TranslateColor(static_cast<int32_t>(0x80000040), 0), -1);
    EXPECT_EQ(LibMemory::TranslateColor(0x05000000, 0), -1);
    win32::SetSysColorTable({});
    EXPECT_EQ(LibApi::SysColorByIndex(256 + 5), 0xFFFFFF);      // the default window colour
}

TEST(LibApi, Palettes)
{
    LibApi::SetPalette16({1, 2, 3});
    const std::vector<uint8_t> grey = LibApi::MakeGrayPalette(2, 0);
    EXPECT_EQ(grey, (std::vector<uint8_t>{0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}));
    std::vector<uint8_t> t256 = LibApi::PaletteTable(256);
    EXPECT_EQ(std::vector<uint8_t>(t256.begin(), t256.begin() + 20),
              (std::vector<uint8_t>{0, 0, 0, 0, 85, 85, 85, 0, 170, 170, 170, 0, 255, 255, 255, 0, 0, 0, 0, 0}));

    // With -1 the 256 greys are returned, yet the 256-colour table reads as zeros afterwards; the
    // 16-colour table set at the start survives.
    const std::vector<uint8_t> ramp = LibApi::MakeGrayPalette(16, -1);
    ASSERT_EQ(ramp.size(), 768u);
    for (size_t i = 0; i < 768; ++i)
        ASSERT_EQ(ramp[i], i / 3);
    t256 = LibApi::PaletteTable(256);
    EXPECT_TRUE(std::all_of(t256.begin(), t256.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(LibApi::PaletteTable(16)[2], 1);                   // red of entry 0 kept

    // Two colours of three bytes need six. Five are too few, and the table reads black and white
    // with no 9 in it.
    LibApi::SetMonoPaletteRGB({9, 9, 9, 9, 9});
    EXPECT_EQ(LibApi::PaletteTable(2), (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
}

TEST(LibApi, CreateDibChecksThePixelArray)
{
    GuiApp();
    LibApi::CreateDIBTrueColor({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, 1, 0, 1);
    QImage img = LibApi::PendingBitmap();
    ASSERT_EQ(img.size(), QSize(4, 1));
    EXPECT_EQ(img.pixel(3, 0), qRgb(12, 11, 10));
    LibApi::CreateDIBTrueColor({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, 1, 0, 2);
    EXPECT_EQ(LibApi::PendingBitmap().size(), QSize(4, 1));     // mode 2 makes nothing
    LibApi::CreateDIBTrueColor({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 4, 1, 0, 1);
    EXPECT_TRUE(LibApi::PendingBitmap().isNull());               // a short array makes no bitmap
    // A 1 x 2 bitmap of 24 bits: two rows of 3 bytes and a byte of padding.
    LibApi::CreateDIBTrueColor({1, 2, 3, 0, 4, 5, 6, 0}, 1, 2, -1, 1);
    // With -1 as fourth argument the rows run top-down, so the second row of the array lands at y
    // = 1. MakeImage passes 0, and there the first row is the bottom one.
    img = LibApi::PendingBitmap();
    ASSERT_EQ(img.size(), QSize(1, 2));
    EXPECT_EQ(img.pixel(0, 1), qRgb(6, 5, 4));

    // 0x40 is 01000000 in binary: pixel 0 has bit 0, pixel 1 has bit 1. With this palette 0 is
    // white and 1 is black.
    LibApi::SetMonoPalette(0);
    LibApi::CreateDIB1({0x40, 0, 0, 0}, 2, 1, -1, 0);            // white, black
    img = LibApi::PendingBitmap();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(LibApi, PaintDibSizesTheBoxAndDrawsOnce)
{
    GuiApp();
    // Expects the image of MakeImage with its top left corner at (x, y); a flipped image or
    // swapped colour bytes would fail here.
    const auto check = [](const QImage& img, int x, int y) {
        EXPECT_EQ(img.pixel(x, y + 1), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(x + 2, y + 1), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(x + 1, y), qRgb(128, 128, 128));
    };
    {
        Box box(50, 40, 0);
        MakeImage();
        LibApi::PaintDIB(3, 2, box, -1, 0, 0, 0);
        EXPECT_EQ(box.OuterWidth(), 3);
        EXPECT_EQ(box.OuterHeight(), 2);
        check(box.Picture(), 0, 0);
        EXPECT_EQ(box.mode_, 3);                                 // scale modes back
        EXPECT_EQ(box.containerMode_, 3);
    }
    {
        Box box(50, 40, 2);
        MakeImage();
        // The size asked for is the inner one: 3 x 2 inside a border of 2 makes the box 7 x 6
        // outside.
        LibApi::PaintDIB(3, 2, box, -1, 0, 0, 0);
        EXPECT_EQ(box.ScaleWidth(), 3);                          // the inner area
        EXPECT_EQ(box.ScaleHeight(), 2);
        check(box.Picture(), 0, 0);
    }
    {
        Box box(50, 40, 0);
        MakeImage();
        LibApi::PaintDIB(3, 2, box, -1, 10, 5, -1);
        EXPECT_EQ(box.OuterWidth(), 50);
        check(box.Picture(), 10, 5);
        LibApi::PaintDIB(3, 2, box, -1, 10, 5, -1);              // nothing pending: nothing drawn
        // This spot was red after the first call, so the second one cleared the box and set its
        // picture again although it had nothing to draw.
        EXPECT_EQ(box.Picture().pixel(10, 6), qRgb(255, 255, 255));
    }
}
