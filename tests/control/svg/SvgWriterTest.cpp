// The SVG file's frame, numbers, ids, elements, text content, links and
// groups, byte for byte.
#include "SvgFixture.h"

#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Start of the style for an unfilled, black-stroked element; tests append the width, which comes
// from StrokeScale.
const std::string WriterStyleBlack = "fill:none; stroke:black; stroke-width:";

} // namespace

TEST(SvgWriter, FrameLinesAndRegionWithNegativeMinimum)
{
    SvgOutput out;
    SvgFile f;
    ASSERT_TRUE(f.OpenSVG(out.Path(), 20, 10, -5, -2, 15, 8));
    // The offsets are the minimum with its sign turned, which brings the region's lower left
    // corner to (0, 0).
    EXPECT_EQ(f.OffsetX, 5.0f);
    EXPECT_EQ(f.OffsetY, 2.0f);
    EXPECT_FLOAT_EQ(f.StrokeScale, 20 / (200 / 0.2822222f));
    EXPECT_EQ(SvgFile::Num(f.StrokeScale), ".02822222");
    ASSERT_TRUE(f.AddLine("", 0, 0, 1, 0, 0, 0));
    ASSERT_TRUE(f.AddLine("", 0, 0, 1, 0, 0, 3));
    ASSERT_TRUE(f.CloseSVG());
    EXPECT_FALSE(f.CloseSVG());

    const QByteArray bytes = SvgOutput::Bytes(out.Path());
    // Every line ends CR LF: no lone CR or LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    EXPECT_TRUE(bytes.endsWith("</svg>\r\n\r\n"));
    const std::vector<std::string> lines = SvgOutput::Lines(bytes);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" standalone=\"no\"?>");
    EXPECT_EQ(lines[1], "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20001102 Stylable//EN\"");
    EXPECT_EQ(lines[2].rfind("   \"", 0), 0u);
    // The size is asked first: size() - 6 is unsigned, and on a very short line it would wrap and
    // substr would throw.
    EXPECT_TRUE(lines[2].size() > 10 && lines[2].substr(lines[2].size() - 6) == ".dtd\">") << lines[2];
    EXPECT_EQ(lines[3].rfind("<!--", 0), 0u);
    EXPECT_EQ(lines[4], "<svg width=\"20cm\" height=\"10cm\" viewBox=\"0 0 20 10\" "
                        "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">");
    // The line from (0, 0) to (1, 0) moved by the offsets and flipped in
    // the view box; a pen 0 is one pixel, a pen 3 three.
    EXPECT_EQ(lines[5], "   <line x1=\"5\" y1=\"8\" x2=\"6\" y2=\"8\"");
    EXPECT_EQ(lines[6], "    style=\"" + WriterStyleBlack + ".02822222\" />");
    EXPECT_EQ(lines[8], "    style=\"" + WriterStyleBlack + SvgFile::Num(3 * f.StrokeScale) + "\" />");
    EXPECT_EQ(lines[lines.size() - 2], "</svg>");
    EXPECT_EQ(lines.back(), "");
}

// With minimum and maximum equal there is no region to scale by: the size carries no cm, and the
// stroke scale is a hundredth of the sides' root mean square, sqrt(12.5) / 100 = 0.0354.
TEST(SvgWriter, ZeroRegionHasNoViewBox)
{
    SvgOutput out;
    SvgFile f;
    ASSERT_TRUE(f.OpenSVG(out.Path(), 3, 4, 1, 1, 1, 1));
    EXPECT_FLOAT_EQ(f.StrokeScale, static_cast<float>(std::sqrt((9.0 + 16.0) / 2) / 100));
    ASSERT_TRUE(f.CloseSVG());
    const std::vector<std::string> lines = SvgOutput::Lines(SvgOutput::Bytes(out.Path()));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "<svg width=\"3\" height=\"4\" xmlns=\"http://www.w3.org/2000/svg\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\">");
}

TEST(SvgWriter, RefusedOpeningLeavesTheOpenFileAndClosedWriterWritesNothing)
{
    SvgOutput out;
    SvgFile f;
    std::vector<float> x{0, 1, 2}, y{0, 1, 2};
    // No file open: every writer answers False.
    EXPECT_FALSE(f.AddPoint("", 1, 1, 0, 1));
    EXPECT_FALSE(f.AddLine("", 1, 1, 2, 2, 0, 1));
    EXPECT_FALSE(f.AddCircle("", 1, 1, 2, -1, 0, 1));
    EXPECT_FALSE(f.AddEllipse("", 1, 1, 2, 3, -1, 0, 1));
    EXPECT_FALSE(f.AddRect("", 1, 1, 2, 3, -1, 0, 1, 0, 0));
    EXPECT_FALSE(f.AddPolyLine("", x, y, 0, 1));
    EXPECT_FALSE(f.AddPolygon("", x, y, 0, 0, 1));
    EXPECT_FALSE(f.AddText("", "a", "", 1, 1, 1, false, false, 0, 0, 1));
    EXPECT_FALSE(f.AddImage("", 1, 1, 1, 1, "p.jpg"));
    EXPECT_FALSE(f.AddDescription("d"));
    EXPECT_FALSE(f.BeginLink("t"));
    EXPECT_FALSE(f.EndLink());
    EXPECT_FALSE(f.BeginTransformTranslate(1, 2));
    EXPECT_FALSE(f.EndTransform());
    EXPECT_FALSE(f.AddKeloPolyline("", 0, 1));
    // The answer follows the arrays, not the file: with elements after index 0 it is True although
    // none is open, with index 0 alone False.
    EXPECT_TRUE(f.AddExternalLines("", x, y, x, y, 0, 1));
    EXPECT_FALSE(f.AddExternalLines("", {0}, {0}, {0}, {0}, 0, 1));

    ASSERT_TRUE(f.OpenSVG(out.Path("first.svg"), 10, 10, 0, 0, 10, 10));
    struct Refused {
        const char* name;
        float w, h;
    };
    for (const Refused& r : {Refused{"", 10, 10}, Refused{"b.svg", 0, 10}, Refused{"b.svg", 10, 0}}) {
        SCOPED_TRACE(r.name);
        const std::string path = *r.name ? out.Path(r.name) : std::string();
        EXPECT_FALSE(f.OpenSVG(path, r.w, r.h, 0, 0, 5, 5));
    }
    EXPECT_TRUE(f.AddPoint("P", 1, 1, 0, 1));
    ASSERT_TRUE(f.CloseSVG());
    // A refused opening creates no file. In first.svg y1 is 10 - 1 = 9, from the first region, so
    // the refused 5 by 5 one was not taken over.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out.Path("b.svg"))));
    EXPECT_TRUE(SvgOutput::Bytes(out.Path("first.svg")).contains("<line id=\"P\" x1=\"1\" y1=\"9\""));
}

// The plain form holds seven significant digits: 1234567 stays whole, while 1E7 needs eight and
// gets an exponent of two digits, as does the small 0.000015. A zero before the point is dropped,
// also behind a minus sign.
TEST(SvgWriter, NumbersInTheInvariantFormWhateverTheLocale)
{
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {{12, "12"},       {12.5f, "12.5"},     {0.5f, ".5"},          {-0.025f, "-.025"},
                          {0, "0"},         {1E7f, "1E+07"},     {0.000015f, "1.5E-05"}, {-3, "-3"},
                          {1234567, "1234567"}};
    // Copied into a string, because the text setlocale points to may be overwritten by the next
    // call.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "el_GR.UTF-8"}) {
        // setlocale gives null for a locale the system does not have; that round is skipped. The
        // Greek one has a decimal comma, which must not reach the file.
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const Case& c : cases)
            EXPECT_EQ(SvgFile::Num(c.v), c.text) << locale << " " << c.v;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, kept.c_str());
    // The font size keeps its leading blank.
    SvgOutput out;
    const std::string body =
        out.Body(10, 10, 0, 0, 10, 10, true, [](SvgFile& f) { f.AddText("", "a", "Arial", 1, 2, 12, true, true, 0, 255, 1); });
    EXPECT_EQ(body, "   <text x=\"1\" y=\"2\"\r\n"
                    "    style=\"font-family:Arial; font-size: 12; font-weight:bold; font-style:italic; fill:red\">\r\n"
                    "   a\r\n"
                    "   </text>\r\n");
}

// A point is written as a line with equal ends. With y upwards, 2 becomes 10 - 2 = 8; otherwise it
// stays 2.
TEST(SvgWriter, CoordinatesFlipInTheViewBoxUnlessTheOriginIsTopLeft)
{
    SvgOutput out;
    for (const bool topLeft : {false, true}) {
        const std::string body =
            out.Body(10, 10, 0, 0, 10, 10, topLeft, [](SvgFile& f) { f.AddPoint("", 1, 2, 0, 1); });
        EXPECT_EQ(body.substr(0, body.find("\r\n")),
                  topLeft ? "   <line x1=\"1\" y1=\"2\" x2=\"1\" y2=\"2\"" : "   <line x1=\"1\" y1=\"8\" x2=\"1\" y2=\"8\"");
    }
}

// A picture's element starts at its upper edge: y + height where y grows
// upwards (flipped into the view box), y itself where it grows downwards.
TEST(SvgWriter, PictureStartsAtItsUpperEdgeEitherWayTheYAxisPoints)
{
    SvgOutput out;
    for (const bool topLeft : {false, true}) {
        const std::string body = out.Body(10, 10, 0, 0, 10, 10, topLeft,
                                          [](SvgFile& f) { f.AddImage("", 1, 2, 3, 4, "p.jpg"); });
        EXPECT_EQ(body, topLeft ? "   <image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"p.jpg\" />\r\n"
                                : "   <image x=\"1\" y=\"4\" width=\"3\" height=\"4\" xlink:href=\"p.jpg\" />\r\n")
            << topLeft;
    }
}

// The count runs while the same id comes again, and an empty id does not break the run. Another id
// starts it afresh, so the A after B has no number.
TEST(SvgWriter, IdsCountRepeatsAndEscapeTheirCharacters)
{
    SvgFile f;
    const char* given[] = {"A", "A", "", "A", "B", "A"};
    const char* written[] = {" id=\"A\"", " id=\"A-1\"", "", " id=\"A-2\"", " id=\"B\"", " id=\"A\""};
    for (size_t i = 0; i < std::size(given); ++i)
        EXPECT_EQ(f.MyID(given[i]), written[i]) << i;
    EXPECT_EQ(f.MyID("k\"\xCE\xA9<&"), " id=\"k&#x0022;&#x03A9;&#x003C;&#x0026;\"");
}

TEST(SvgWriter, PolylinePointsFourALine)
{
    SvgOutput out;
    // Index 0 is a placeholder: the points are read from index 1, as the output starting with 1,.5
    // shows.
    std::vector<float> x{0}, y{0};
    for (int i = 1; i <= 9; ++i) {
        x.push_back(float(i));
        y.push_back(float(i) / 2);
    }
    SvgFile f;
    const std::string body = out.Body(10, 10, 0, 0, 10, 10, true, [&](SvgFile& w) { w.AddPolyLine("L", x, y, 0, 1); }, &f);
    // A break comes after each fourth point if another follows. The 3 is the element's indent, the
    // 18 the length of the polyline tag up to its first point, the id not counted.
    const std::string more = "\r\n" + std::string(3 + 18, ' ');
    EXPECT_EQ(body, "   <polyline id=\"L\" points=\"1,.5 2,1 3,1.5 4,2 " + more + "5,2.5 6,3 7,3.5 8,4 " + more +
                        "9,4.5\"\r\n    style=\"" + WriterStyleBlack + SvgFile::Num(f.StrokeScale) + "\" />\r\n");
}

TEST(SvgWriter, PolygonClosedOnlyWhenOpen)
{
    SvgOutput out;
    struct Case {
        std::vector<float> x, y;
        const char* points;
    };
    // Index 0 is a placeholder here too. The first triangle is open, so its first point is
    // repeated at the end; the second already ends where it began. The square's fifth point goes
    // to a new line, indented by 3 + 17.
    const Case cases[] = {{{0, 0, 1, 0}, {0, 0, 0, 1}, "0,0 1,0 0,1 0,0"},
                          {{0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, "0,0 1,0 0,1 0,0"},
                          {{0, 0, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 0}, "0,0 1,0 1,1 0,1 \r\n" "                    0,0"}};
    for (const Case& c : cases) {
        const std::string body =
            out.Body(10, 10, 0, 0, 10, 10, true, [&](SvgFile& f) { f.AddPolygon("", c.x, c.y, 255, 0, 1); });
        EXPECT_EQ(body.substr(0, body.find("\"\r\n") + 1), std::string("   <polygon points=\"") + c.points + "\"");
        EXPECT_NE(body.find("style=\"fill:red; stroke:black;"), std::string::npos);
    }
}

TEST(SvgWriter, TurnedTextInsideTranslationAndRotationGroups)
{
    SvgOutput out;
    struct Case {
        bool topLeft;
        const char* translate;
        const char* rotate;
    };
    // With y upwards the text's place flips to 10 - 2 = 8 and the angle changes sign, since a flip
    // reverses a turn; with the origin at the top left both stay.
    for (const Case& c : {Case{false, "translate(1,8)", "rotate(-30)"}, Case{true, "translate(1,2)", "rotate(30)"}}) {
        const std::string body = out.Body(10, 10, 0, 0, 10, 10, c.topLeft, [](SvgFile& f) {
            f.AddText("T", "ab", "", 1, 2, 0, false, false, 30, 0, 1);
            f.AddPoint("", 0, 0, 0, 1);
        });
        EXPECT_EQ(body.substr(0, body.find("   <line")),
                  std::string("   <g transform=\"") + c.translate + "\">\r\n   <g transform=\"" + c.rotate +
                      "\">\r\n      <text id=\"T\" x=\"0\" y=\"0\"\r\n       style=\"font-family:Verdana; font-size: 1; "
                      "font-weight:normal; font-style:normal; fill:black\">\r\n      ab\r\n      </text>\r\n"
                      "   </g>\r\n   </g>\r\n");
    }
}

TEST(SvgWriter, TextContentByCodePageAttributesAsReferences)
{
    struct Case {
        const char* text;
        int page;
        const char* content;
    };
    // Code page 1253 has the Greek alpha, which goes out as its Unicode number; 1252 lacks it, so
    // a question mark takes its place. The control character 01 is dropped, the tab kept as a
    // reference.
    const Case cases[] = {{"\xCE\xB1&b", 1253, "&#x03B1;&#x0026;b"},
                          {"\xCE\xB1&b", 1252, "?&#x0026;b"},
                          {"Abc 123", 1253, "Abc 123"},
                          {"a<b\x01\tc", 1252, "a&#x003C;b&#x0009;c"},
                          {"\xE2\x82\xAC", 1253, "&#x20AC;"},
                          // XML allows no "]]>" in text: its ">" goes as a
                          // reference, every other ">" as itself.
                          {"a]]>b]>c>]]]>", 1253, "a]]&#x003E;b]>c>]]]&#x003E;"},
                          {"", 1253, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SvgFile::ContentText(c.text, c.page), c.content) << c.text << " " << c.page;
    // Attributes take no code page, so alpha survives, and the quote is escaped as well because it
    // would end the value.
    EXPECT_EQ(SvgFile::AttributeText("a\"b<&\xCE\xB1"), "a&#x0022;b&#x003C;&#x0026;&#x03B1;");
}

TEST(SvgWriter, LinksGroupsAndTheirIndentation)
{
    SvgOutput out;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    m(1, 2) = 0.5f;
    m(3, 1) = 4;
    const std::string body = out.Body(10, 10, 0, 0, 10, 10, true, [&](SvgFile& f) {
        // A text that already starts with xlink:href= is used as it is, quotes included; the plain
        // address below is escaped and wrapped.
        f.BeginLink("xlink:href=\"t\"");
        f.AddPoint("", 1, 1, 0, 1);
        f.EndLink();
        f.BeginLink("http://x/?a&b");
        f.EndLink();
        // A zero x scale becomes 1, and a zero y scale takes the x: (0, 0) gives (1, 1), and (2,
        // 0) further down (2, 2).
        f.BeginTransformScale(0, 0);
        f.BeginTransformRotate(10, 1, 2);
        f.AddDescription("d<");
        f.EndTransform();
        // Ending the inner group takes the indentation back to three blanks although the outer one
        // is still open, so indentation does not count the depth.
        f.AddDescription("e");
        f.EndTransform();
        f.BeginTransformMatrix(m);
        f.BeginTransformSkewX(5);
        f.BeginTransformSkewY(-5);
        f.BeginTransformScale(2, 0);
        f.EndTransform();
    });
    const std::vector<std::string> lines = SvgOutput::Lines(QByteArray::fromStdString(body));
    // The style line, lines[2], is put in from the result itself and so not compared; the size
    // test guards a short result.
    const std::vector<std::string> expected = {
        "   <a xlink:href=\"t\">",
        "      <line x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\"",
        lines.size() > 2 ? lines[2] : "",
        "   </a>",
        "   <a xlink:href=\"http://x/?a&#x0026;b\">",
        "   </a>",
        "   <g transform=\"scale(1,1)\">",
        "   <g transform=\"rotate(10,1,2)\">",
        "      <desc>d&#x003C;</desc>",
        "   </g>",
        "   <desc>e</desc>",
        "   </g>",
        "   <g transform=\"matrix(1,.5,0,0,1,0)\">",
        "   <g transform=\"skewX(5)\">",
        "   <g transform=\"skewY(-5)\">",
        "   <g transform=\"scale(2,2)\">",
        "   </g>",
    };
    EXPECT_EQ(lines, expected);
}

// A fill or stroke of -1 is none. Colours hold red in the lowest byte: 0xFFFF00 is green and blue,
// aqua, and 0x030201 is rgb(1,2,3).
TEST(SvgWriter, RectEllipseCircleAndImageElements)
{
    SvgOutput out;
    SvgFile f;
    const std::string body = out.Body(10, 10, 0, 0, 10, 10, false, [](SvgFile& w) {
        // A rectangle's y is its upper edge, 10 - 1 = 9; the image's is its lower one, 10 - (2 +
        // 4) = 4.
        w.AddRect("", 1, 1, 2, 3, -1, 0, 1, 0, 0);
        // A corner radius of 0 takes the value of the other; with both 0, as above, neither is
        // written.
        w.AddRect("", 1, 1, 2, 3, -1, 0, 1, 0, .5f);
        w.AddEllipse("", 1, 1, 2, 3, 0xFFFF00, -1, 1);
        w.AddCircle("", 1, 1, 2, -1, 0x030201, 1);
        w.AddImage("", 1, 2, 3, 4, "a_svg_images/P.jpg");
    }, &f);
    const std::string s = "\r\n    style=\"";
    const std::string w = SvgFile::Num(f.StrokeScale);
    EXPECT_EQ(body, "   <rect x=\"1\" y=\"9\" width=\"2\" height=\"3\"" + s + WriterStyleBlack + w + "\" />\r\n" +
                        "   <rect x=\"1\" y=\"9\" width=\"2\" height=\"3\" rx=\".5\" ry=\".5\"" + s + WriterStyleBlack + w +
                        "\" />\r\n" + "   <ellipse cx=\"1\" cy=\"9\" rx=\"2\" ry=\"3\"" + s +
                        "fill:aqua; stroke:none; stroke-width:" + w + "\" />\r\n" +
                        "   <circle cx=\"1\" cy=\"9\" r=\"2\"" + s + "fill:none; stroke:rgb(1,2,3); stroke-width:" + w +
                        "\" />\r\n" +
                        "   <image x=\"1\" y=\"4\" width=\"3\" height=\"4\" xlink:href=\"a_svg_images/P.jpg\" />\r\n");
}
