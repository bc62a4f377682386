// A text in the Windows face of a font slot on the control's own surface:
// at every outline quality the glyphs reach the window at the size the view
// gives them, beginning at the text's point and standing on its line.
#include "InterpControl.h"

#include "control/shell/KeloShell.h"
#include "platform/win32/Win32.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct WinTextControl : InterpControl {
    WinTextControl()
    {
        k.show();
        k.Shell().AutoRedraw(true);
    }
    // The view redrawn whole at the zoom window (0, 0) to (100, 75), as the
    // window shows it.
    QImage Surface()
    {
        float x1 = 0, y1 = 0, x2 = 100, y2 = 75;
        EXPECT_TRUE(k.Shell().SetBoundsZoom(x1, y1, x2, y2));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return k.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The box of the pixels where two pictures of the surface differ.
QRect WinTextInkBox(const QImage& before, const QImage& after)
{
    QRect box;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// An "H" in font slot 4 at (20, 20) of the given scale: the box of its ink
// on the surface and the pixel of its point.
QRect WinTextAddH(WinTextControl& c, float scale, int32_t& px, int32_t& py)
{
    const QImage before = c.Surface();
    std::string text = "H";
    float x = 20, y = 20, z = 0, angle = 0;
    int16_t font = 4;
    cKelo::Pen pen;
    EXPECT_NE(c.k.Add_Text(text, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false, -1, pen), 0);
    const QRect ink = WinTextInkBox(before, c.Surface());
    EXPECT_TRUE(c.k.SingleToLong(x, y, px, py));
    return ink;
}

} // namespace

TEST(KeloWinText, AFontSlotFaceDrawsReadableGlyphsOnTheSurface)
{
    // -1 is the device route; 0 to 2 the outline route, which on the
    // screen hands its lines to the device as well.
    for (const int16_t quality : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(quality);
        WinTextControl c;
        c.Prop().PltTextQuality(quality);
        c.k.SetFontName(4, "Liberation Sans", -1);
        int32_t px = 0, py = 0;
        const QRect ink = WinTextAddH(c, 40, px, py);
        ASSERT_FALSE(ink.isEmpty());
        // A glyph many pixels high, not the short line of a text too small
        // to read.
        EXPECT_GE(ink.height(), 20) << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
        EXPECT_GE(ink.width(), 14);
        EXPECT_NEAR(ink.left(), px, 4);
        EXPECT_NEAR(ink.bottom(), py, 4);
    }
}

// A text whose cell the view makes three pixels high or less is drawn as a
// short line of its own colour at its point: ink, but no glyph.
TEST(KeloWinText, ATextOfAFewPixelsIsAShortLine)
{
    WinTextControl c;
    c.k.SetFontName(4, "Liberation Sans", -1);
    int32_t px = 0, py = 0;
    const QRect ink = WinTextAddH(c, 2, px, py);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.height(), 3) << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
    EXPECT_NEAR(ink.left(), px, 2);
    EXPECT_NEAR(ink.bottom(), py, 4);
}

namespace {

// The surface after one text in font slot 4 at (20, 20), drawn by the device.
QImage WinTextSurfaceWith(const std::string& text)
{
    WinTextControl c;
    c.Prop().PltTextQuality(-1);
    c.k.SetFontName(4, "Liberation Sans", -1);
    std::string t = text;
    float x = 20, y = 20, z = 0, angle = 0, scale = 40;
    int16_t font = 4;
    cKelo::Pen pen;
    EXPECT_NE(c.k.Add_Text(t, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false, -1, pen), 0);
    return c.Surface();
}

// The environment's locale for a scope, put back after.
struct WinTextLocaleIs {
    explicit WinTextLocaleIs(const char* value)
    {
        if (const char* old = std::getenv("LC_ALL"))
            before = old, had = true;
        setenv("LC_ALL", value, 1);
    }
    ~WinTextLocaleIs()
    {
        if (had)
            setenv("LC_ALL", before.c_str(), 1);
        else
            unsetenv("LC_ALL");
        win32::SetNonUnicodeLanguage(0);
    }
    std::string before;
    bool had = false;
};

} // namespace

TEST(KeloWinText, AGreekProgramDrawsGreekLettersUnderAnEnglishLocale)
{
    WinTextLocaleIs english("en_US.UTF-8");
    const std::string omega = "\xCE\xA9";
    // Following the locale, the control holds its texts in the Western
    // code page, which has no Omega: it is drawn as a question mark.
    EXPECT_EQ(WinTextSurfaceWith(omega), WinTextSurfaceWith("?"));
    // A program that holds its texts in Greek draws the letter itself.
    win32::SetNonUnicodeLanguage(1032);
    const QImage greek = WinTextSurfaceWith(omega);
    EXPECT_NE(greek, WinTextSurfaceWith("?"));
    EXPECT_NE(greek, WinTextSurfaceWith("O"));
}

// The grid of a repaint stays off the picture while a printer or file is
// the output.
TEST(KeloWinText, TheRepaintDrawsNoGridWhileTheOutputIsAPrinter)
{
    const auto paint = [](bool grid, bool printing) {
        WinTextControl c;
        c.Prop().GridStepX(10);
        c.Prop().GridStepY(10);
        // The engine's switch, which the properties follow at each step.
        c.In().Store().GridOn = grid ? 1 : 0;
        c.Prop().GridOn(grid ? -1 : 0);
        c.Dim().NoShowGrid = printing;
        c.Surface();
        c.k.Shell().RePaint();
        QCoreApplication::processEvents();
        return c.k.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = paint(false, false);
    EXPECT_NE(paint(true, false), plain);
    EXPECT_EQ(paint(true, true), plain);
}
