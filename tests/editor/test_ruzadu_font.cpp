// The electrical-symbol font the program carries: its family name, a glyph
// for each of the 65 symbol keys and none beyond them, and its glyphs on
// the drawing control's surface through font slot 4.
#include "editor/EditorResources.h"
#include "tests/editor/RuzaduFixture.h"

#include <QImage>
#include <QPainterPath>
#include <QRawFont>

namespace ruzadutest {
namespace {

// The characters of the symbol keys 0 to 64.
const char16_t FontKeys[] = u"ABCDE!GOUFKLINHJRSPMVQYZ[]\\:\u03CAc_^defghijkxzy{}|<-q~\u0394\u0395\u0397\u0399\u03A1.uonmlrpb\u03C5";

TEST(RuzaduFontTest, EveryKeyHasAnOutlineInTheSymbolFace)
{
    // Run alone, the test makes the program's application itself.
    testsupport::App();
    const QByteArray data = ruzadu::EditorResources::SymbolFontData();
    ASSERT_FALSE(data.isEmpty());
    QRawFont font(data, 40);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QStringLiteral("vemar_electron"));
    const QString keys = QString::fromUtf16(FontKeys);
    ASSERT_EQ(keys.size(), 65);
    for (QChar c : keys) {
        SCOPED_TRACE(QString(c).toStdString());
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
        ASSERT_EQ(glyphs.size(), 1);
        ASSERT_NE(glyphs[0], 0u);
        EXPECT_FALSE(font.pathForGlyph(glyphs[0]).isEmpty());
    }
    // Characters outside the keys have no glyph, the Latin look-alikes of
    // the Greek capitals among them.
    for (QChar c : QStringLiteral("WXT0a")) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
        EXPECT_TRUE(glyphs.isEmpty() || glyphs[0] == 0) << QString(c).toStdString();
    }
    EXPECT_TRUE(ruzadu::EditorResources::InstallSymbolFont());
}

class RuzaduFontOnControlTest : public RuzaduTest {};

// Pixels of the control's surface that are not its background.
int FontInkedPixels(const QImage& image, QImage* mask = nullptr)
{
    const QRgb back = image.pixel(1, 1);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = image.pixel(x, y) != back;
            if (mask && ink && mask->pixel(x, y) == back) ++n;
            else if (!mask && ink) ++n;
        }
    return n;
}

TEST_F(RuzaduFontOnControlTest, FontSlotFourDrawsTheSymbolGlyph)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    w.resize(1000, 800);
    namespace KC = ruzadu::KeloCalls;
    const auto surface = [&] {
        KC::Refresh(*w.Kelo);
        return w.cKelo1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage empty = surface();
    ASSERT_GT(KC::Add_Line(*w.Kelo, 0, 0, 0, 300, 300, 0, {0, 5, -1, -1}), 0);
    const QImage lined = surface();
    ASSERT_GT(FontInkedPixels(lined), FontInkedPixels(empty)) << w.cKelo1->width() << " " << empty.width();
    // The whole sheet leaves a text cell of a few pixels, all of it under
    // the line's ink: the view closes in on the text's corner.
    float zx1 = 0, zy1 = 0, zx2 = 20, zy2 = 20;
    ASSERT_TRUE(KC::SetBoundsZoom(*w.Kelo, zx1, zy1, zx2, zy2));
    const QImage zoomed = surface();
    // The lamp glyph "A", drawn large, then the same text in a Latin face.
    ASSERT_GT(KC::Add_Text(*w.Kelo, QStringLiteral("A"), 5, 5, 10, 4, 0, {0, -1, -1, -1}), 0);
    const QImage symbol = surface();
    KC::SetFontName(*w.Kelo, 4, QStringLiteral("Liberation Sans"), 8);
    const QImage latin = surface();
    EXPECT_GT(FontInkedPixels(symbol), FontInkedPixels(zoomed));
    EXPECT_GT(FontInkedPixels(latin), FontInkedPixels(zoomed));
    QImage latinMask = latin;
    // The lamp's ring lies where the Latin "A" leaves the surface blank.
    EXPECT_GT(FontInkedPixels(symbol, &latinMask), 200);
    EXPECT_NE(symbol, latin);
}

} // namespace
} // namespace ruzadutest
