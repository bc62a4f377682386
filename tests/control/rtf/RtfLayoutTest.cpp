// Laying out paragraphs and cells: indents and blanks, wrapping, alignment,
// cells with borders, the font a paragraph is measured with, and the
// measurement itself.
#include "RtfTable.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The text edges of the default page placed at x 100.
constexpr float LayoutLeft = 100 + 1440.0f / 1440 * 25.4f;
const float LayoutRight = 100 + RtfTable::Units(11906 - 1440);
// The line step of a paragraph at the base size.
const float LayoutStep = RtfTable::Units(210) + 0.1f;

// The measured width of a text in the reader's measuring at the paragraph
// size of the base line height (scale 12.35: size 12), face Arial.
float LayoutWidth(RtfTable& t, const std::string& text)
{
    EXPECT_TRUE(t.reader.MeasureText(text, "Arial", 12, 0, false, false, false, false, 0));
    return t.reader.MeasuredWidth();
}

std::string LayoutWords(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? " " : "") + std::string("word") + std::to_string(i);
    return s;
}

TEST(RtfLayout, LeadingBlanksAndRunsOfBlanks)
{
    struct Case {
        std::string body, text;
    };
    const Case cases[] = {
        {"\\pard{}    Word\\par", " Word"},
        {"\\pard{}      Word\\par", "   Word"},
        {"\\pard{}   Word\\par", "Word"},
        {"\\pard{}A    B  C   \\par", "A B C"},
    };
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc(c.body))) << c.body;
        ASSERT_EQ(t.texts.size(), 1u) << c.body;
        EXPECT_EQ(t.texts[0].text, c.text) << c.body;
    }
}

TEST(RtfLayout, LongParagraphWrapsIntoOneTextOfSeveralLines)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard " + LayoutWords(60) + "\\par\\pard Next\\par")));
    ASSERT_EQ(t.texts.size(), 2u);
    const std::string& text = t.texts[0].text;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\r')) + 1;
    EXPECT_GE(lines, 2u);
    EXPECT_NEAR(t.texts[0].x, LayoutLeft, 1e-4);
    EXPECT_NEAR(t.texts[1].y, t.texts[0].y - LayoutStep * lines, 1e-3);
    // Every line but the last fits, and would not with the next word.
    size_t from = 0;
    std::string words = LayoutWords(60) + " ";
    for (size_t i = 0; i + 1 < lines; ++i) {
        const size_t cr = text.find('\r', from);
        const std::string line = text.substr(from, cr - from);
        EXPECT_LE(LayoutLeft + LayoutWidth(t, line), LayoutRight) << line;
        const std::string next = words.substr(0, words.find(' ', line.size() + 1));
        EXPECT_GT(LayoutLeft + LayoutWidth(t, next), LayoutRight) << next;
        words.erase(0, line.size() + 1);
        from = cr + 1;
    }
    // Joined again, the lines are the words.
    std::string joined = text;
    std::replace(joined.begin(), joined.end(), '\r', ' ');
    EXPECT_EQ(joined, LayoutWords(60));
}

TEST(RtfLayout, AlignmentByTheLastLinesWidth)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\qr Hello\\par\\pard\\qc Hello\\par\\pard Hello\\par\\pard\\qr " +
                                LayoutWords(60) + "\\par")));
    ASSERT_EQ(t.texts.size(), 4u);
    const float w = LayoutWidth(t, "Hello");
    EXPECT_NEAR(t.texts[0].x, LayoutRight - w, 1e-3);
    EXPECT_NEAR(t.texts[1].x, LayoutLeft + (LayoutRight - LayoutLeft - w) / 2, 1e-3);
    EXPECT_NEAR(t.texts[2].x, LayoutLeft, 1e-4);
    const std::string& many = t.texts[3].text;
    const std::string last = many.substr(many.rfind('\r') + 1);
    EXPECT_NEAR(t.texts[3].x, LayoutRight - LayoutWidth(t, last), 1e-3);
}

TEST(RtfLayout, SizeWordsGiveTheScaleAndThePenStepOfTheSizeInEffect)
{
    // A size word's pixels are three quarters of its half points, halves to
    // the even pixel; the line height is those pixels in twips. A paragraph
    // takes the size of its last character, the pen steps down by the size
    // read last.
    struct Case {
        std::string body;
        double placedTwips, stepTwips; // line heights of the scale and of the step
    };
    const Case cases[] = {
        {"\\pard\\fs24 A\\par B\\par", 270, 270},
        {"\\pard\\fs22 A\\par B\\par", 240, 240},
        {"\\pard\\fs21 A\\par B\\par", 240, 240},
        {"\\pard\\fs48 A\\fs24\\par B\\par", 540, 270},
        {"\\pard\\fs48 A \\fs24 \\par B\\par", 540, 270},
        {"\\pard\\fs48 A\\par\\pard B\\par", 540, 540},
        {"\\pard\\fs48 A\\pard\\par B\\par", 540, 210},
    };
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc(c.body))) << c.body;
        ASSERT_EQ(t.texts.size(), 2u) << c.body;
        EXPECT_NEAR(t.texts[0].scale, RtfTable::Units(c.placedTwips) / 0.3f, 1e-3) << c.body;
        EXPECT_NEAR(t.texts[1].y, t.texts[0].y - (RtfTable::Units(c.stepTwips) + 0.1f), 1e-3) << c.body;
    }
    // A row's first text line lies one line of the size before its first
    // boundary below the row's top; its texts are at the base size.
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\fs48\\trowd\\cellx1440\\clbrdrt\\cellx2880 A\\cell B\\cell\\row")));
    ASSERT_EQ(t.texts.size(), 2u);
    const float top = 200 - RtfTable::Units(1440);
    for (const RtfTextCall& c : t.texts) {
        EXPECT_NEAR(c.y, top - (RtfTable::Units(540) + 0.1f), 1e-3);
        EXPECT_NEAR(c.scale, RtfTable::Units(210) / 0.3f, 1e-3);
    }
    ASSERT_FALSE(t.lines.empty());
    EXPECT_NEAR(t.lines[0].y1, top, 1e-4);
}

TEST(RtfLayout, CellsWithBordersPadAndSpaceTheirParagraphs)
{
    struct Case {
        std::string borders;
        std::string first;
        float steps; // between the cell's two paragraphs
    };
    const Case cases[] = {
        {"", "A", 1},
        {"\\clbrdrt", "A", 2},
        {"\\clbrdrb", "A", 2},
        {"\\clbrdrl", " A", 1},
        {"\\clbrdrr", " A", 1},
    };
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc("\\pard\\trowd\\cellx2880" + c.borders + "\\cellx5760 A\\par B\\cell C\\cell\\row")))
            << c.borders;
        ASSERT_EQ(t.texts.size(), 3u) << c.borders;
        EXPECT_EQ(t.texts[0].text, c.first) << c.borders;
        EXPECT_NEAR(t.texts[1].y, t.texts[0].y - LayoutStep * c.steps, 1e-3) << c.borders;
        EXPECT_NEAR(t.texts[1].x, t.texts[0].x, 1e-4) << c.borders;
    }
}

TEST(RtfLayout, UnknownFontTakesSlotOneAndTheLastFace)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\f0 A\\par\\pard\\f7 " + LayoutWords(60) + "\\par")));
    ASSERT_EQ(t.texts.size(), 2u);
    EXPECT_EQ(t.texts[0].font, 2);
    EXPECT_EQ(t.texts[1].font, 1);
    // Measured with the last face found: wrapped.
    EXPECT_NE(t.texts[1].text.find('\r'), std::string::npos);
    // No face found yet: nothing measures, nothing wraps.
    RtfTable first;
    ASSERT_TRUE(first.Import(RtfDoc("\\pard\\f7 " + LayoutWords(60) + "\\par")));
    ASSERT_EQ(first.texts.size(), 1u);
    EXPECT_EQ(first.texts[0].font, 1);
    EXPECT_EQ(first.texts[0].text, LayoutWords(60));
}

TEST(RtfLayout, LanguageWordHandsTheControlsCharacterSetToTheSlot)
{
    struct Case {
        std::string lang;
        size_t fontsSet;
        int32_t charset;
    };
    const Case cases[] = {{"", 1, 0}, {"\\lang1032", 2, 161}, {"\\lang0", 1, 0}};
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc("\\pard" + c.lang + " A\\par"))) << c.lang;
        ASSERT_EQ(t.texts.size(), 1u);
        EXPECT_EQ(t.fontsSet.size(), c.fontsSet) << c.lang;
        EXPECT_EQ(t.texts[0].charset, c.charset) << c.lang;
        EXPECT_EQ(t.fontSets[2], c.charset) << c.lang;
    }
}

TEST(RtfLayout, MeasuringUsesTheMetricFaceAtTenTimesTheSize)
{
    RtfTable t;
    ASSERT_TRUE(t.reader.MeasureText("Hello", "Arial", 14, 0, false, false, false, false, 0));
    // Back to pixels at size 14.
    const float px = t.reader.MeasuredWidth() / RtfTable::Units(15);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(140);
    const double cell = QFontMetricsF(f).height();
    f.setPixelSize(static_cast<int>(std::lround(140.0 * 140.0 / cell)));
    const double want = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Hello")) / 10;
    EXPECT_NEAR(px, want, 1.0);
    EXPECT_GT(t.reader.MeasuredHeight(), 0);
    // Nothing to measure, or no face: False, the last values kept.
    const float before = t.reader.MeasuredWidth();
    EXPECT_FALSE(t.reader.MeasureText("", "Arial", 14, 0, false, false, false, false, 0));
    EXPECT_FALSE(t.reader.MeasureText("Hello", "", 14, 0, false, false, false, false, 0));
    EXPECT_FLOAT_EQ(t.reader.MeasuredWidth(), before);
    // A face name past the field's 31 bytes is cut, not refused.
    EXPECT_TRUE(t.reader.MeasureText("Hello", std::string(40, 'x'), 14, 0, true, false, false, false, -1));
}

} // namespace
