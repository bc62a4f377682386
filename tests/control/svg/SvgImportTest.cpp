// The reading of SVG files on a control with the real store and creators
// and a faked interpreter: the root's units and view box, the builders'
// items, the element walk, and the decided limits.
#include "control/store/cModSxd1.h"
#include "../PublicQueries.h"
#include "../PngFiles.h"

#include "control/common/LibMetafile.h"
#include "control/common/cHandle.h"
#include "control/exchange/svg/SvgFile.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct ImportItem {
    int32_t handle = 0;
    int32_t type = 0;
    std::vector<std::string> props; // from index 1
    std::vector<float> data;        // from index 1
};

struct ImportControl : QueryControl {
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = c.data.filePath(QString::fromStdString(name)).toStdString();
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    int32_t Counter() { return c.k.Instance()->Parts().Handle->Handle(); }
    ImportItem Item(int32_t h)
    {
        ImportItem item;
        item.handle = h;
        std::vector<int32_t> t;
        std::vector<std::vector<std::string>> p;
        std::vector<std::vector<float>> d;
        if (q.Store().GetSxdProperties({0, h}, t, p, d) && t.size() > 1) {
            item.type = t[1];
            item.props = p[1];
            item.data = d[1];
        }
        return item;
    }
    std::vector<ImportItem> ItemsSince(int32_t before)
    {
        std::vector<ImportItem> items;
        for (int32_t h = before + 1; h <= Counter(); ++h)
            items.push_back(Item(h));
        return items;
    }
    // Imports a document text with the reader left for the test to ask.
    bool Import(SvgFile& f, const std::string& text, bool topLeft = false, std::vector<std::string> props = {""})
    {
        f.OriginTopLeft(topLeft);
        bool result = false;
        f.ImportSVGFile(Write("in.svg", text), 0, 0, 0, props, result);
        return result;
    }
};

std::string ImportDoc(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           rootAttributes + ">" + body + "</svg>\n";
}

} // namespace

// The outlines handed to the shape maker, which still makes the shapes.
struct ImportOutlines : SvgFile {
    using SvgFile::SvgFile;
    std::vector<std::vector<float>> xs, ys;
    std::vector<std::pair<int32_t, int32_t>> colours; // fill, stroke
    int32_t ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t fill, int32_t stroke,
                        float width) override
    {
        colours.emplace_back(fill, stroke);
        xs.push_back(x);
        ys.push_back(y);
        return SvgFile::ImportShape(x, y, fill, stroke, width);
    }
};

TEST(SvgImport, RoundedRectangleOutline)
{
    struct Case {
        const char* rect;
        size_t count;
        std::vector<std::tuple<int, float, float>> points;
    };
    const Case cases[] = {
        // rx 6 and no ry: both corner radii 4.
        {"rx=\"6\"", 77, {{1, 0, -4}, {19, 4, 0}, {20, 26, 0}, {59, 4, -20}, {77, 0, -4}}},
        // The plain rectangle: its four corners.
        {"rx=\"0\" ry=\"0\"", 4, {{1, 0, 0}, {3, 30, -20}}},
        // Radii over half the side are not limited.
        {"rx=\"60\" ry=\"60\"", 77, {{1, 0, -40}, {20, 40 + (30 - 80), 0}}},
    };
    for (const Case& c : cases) {
        ImportControl t;
        ImportOutlines f(t.k.klIndex());
        const int32_t before = t.Counter();
        ASSERT_TRUE(t.Import(f, ImportDoc("width=\"30cm\" height=\"20cm\" viewBox=\"0 0 30 20\"",
                                          std::string("<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" ") +
                                              c.rect + "/>")));
        EXPECT_EQ(t.Counter() - before, 1) << c.rect;
        ASSERT_EQ(f.xs.size(), 1u) << c.rect;
        ASSERT_EQ(f.xs[0].size(), c.count + 1) << c.rect;
        for (const auto& [k, x, y] : c.points) {
            EXPECT_NEAR(f.xs[0][static_cast<size_t>(k)], x, 1e-4) << c.rect << " " << k;
            EXPECT_NEAR(f.ys[0][static_cast<size_t>(k)], y, 1e-4) << c.rect << " " << k;
        }
        if (c.count == 77) {
            EXPECT_EQ(f.xs[0].back(), f.xs[0][1]) << c.rect;
            EXPECT_EQ(f.ys[0].back(), f.ys[0][1]) << c.rect;
        }
    }
}

TEST(SvgImport, ItemsOfTheElements)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    const int32_t before = t.Counter();
    ASSERT_TRUE(t.Import(f, ImportDoc("width=\"30cm\" height=\"20cm\" viewBox=\"0 0 30 20\"",
                                      "<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"none\"/>"
                                      "<circle cx=\"1\" cy=\"2\" r=\"3\"/>"
                                      "<ellipse cx=\"1\" cy=\"2\" rx=\"3\" ry=\"1\" fill=\"none\"/>"
                                      "<text x=\"1\" y=\"2\">ab&#13;&#10;cd</text>"
                                      "<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" rx=\"0\" ry=\"0\"/>"
                                      "<polygon points=\"0,0 1,0 1,1\" fill=\"none\"/>"
                                      "<polygon points=\"0,0\r\n1,0\t1,1\" stroke=\"none\"/>"
                                      "<polyline points=\"0 0 1 0 1 1\"/>"
                                      "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>"),
                         true));
    const std::vector<ImportItem> items = t.ItemsSince(before);
    std::vector<int32_t> types;
    std::vector<size_t> points;
    for (const ImportItem& i : items) {
        types.push_back(i.type);
        points.push_back(i.data.empty() ? 0 : (i.data.size() - 1) / 3);
    }
    // The blank-separated polyline made nothing.
    EXPECT_EQ(types, (std::vector<int32_t>{5, 7, 5, 6, 7, 7, 7, 2}));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[1], static_cast<size_t>(t.c.Prop().CircleSectors()));
    EXPECT_EQ(points[4], 4u);
    EXPECT_EQ(points[5], 3u);
    EXPECT_EQ(points[6], 3u);
    EXPECT_EQ(items[7].data, (std::vector<float>{0, 1, 2, 0, 3, 4, 0}));

    const auto flags = [&t](int32_t h) {
        uint8_t type = 0;
        int32_t hatch = 0, z = 0, lFlags = 0;
        int16_t fore = 0, back = 0;
        std::string pattern;
        t.k.Nav()->GetShapeFillData(h, type, hatch, fore, back, pattern, z, lFlags);
        return lFlags;
    };
    EXPECT_EQ(flags(items[5].handle), cKeloNav::CreatePatternFlags(false, false, false, false, true));
    EXPECT_EQ(flags(items[6].handle), cKeloNav::CreatePatternFlags(false, false, false, true, false));

    // The text's lines are separated by CR alone.
    const auto& store = t.q.Store().sxdarr;
    const std::string one = "ab\rcd", two = "ab\r\ncd";
    EXPECT_NE(std::search(store.begin(), store.end(), one.begin(), one.end()), store.end());
    EXPECT_EQ(std::search(store.begin(), store.end(), two.begin(), two.end()), store.end());
}

// A text as the writer lays it out, on a line of its own between the
// element's lines: the line breaks and the indentation around it are
// layout, not part of the text; a line break inside it stays.
TEST(SvgImport, TheLayoutAroundATextIsNotPartOfIt)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    const int32_t before = t.Counter();
    ASSERT_TRUE(t.Import(f, ImportDoc("width=\"30cm\" height=\"20cm\" viewBox=\"0 0 30 20\"",
                                      "<text x=\"1\" y=\"2\"\r\n    style=\"font-size: .6\">\r\n"
                                      "   Panel 1\r\n   </text>"
                                      "<text x=\"1\" y=\"5\">\n\t ab&#13;&#10;cd \n</text>"),
                         true));
    ASSERT_EQ(t.ItemsSince(before).size(), 2u);
    const auto& store = t.q.Store().sxdarr;
    const auto holds = [&store](const std::string& text) {
        return std::search(store.begin(), store.end(), text.begin(), text.end()) != store.end();
    };
    EXPECT_TRUE(holds("Panel 1"));
    EXPECT_FALSE(holds(" Panel"));
    EXPECT_FALSE(holds("Panel 1\n"));
    EXPECT_TRUE(holds("ab\rcd"));
    EXPECT_FALSE(holds("\t ab"));
    EXPECT_FALSE(holds("cd \n"));
}

// A text of several lines as a file written by hand or by another program
// holds them: the line breaks themselves in the element, which the XML
// reading hands over as line feeds whatever the file had (CR LF, LF or CR).
// Each separates two lines of the one text item, as a CR does in the
// drawing's texts.
TEST(SvgImport, LineBreaksInsideATextSeparateItsLines)
{
    for (const char* inside : {"ab\r\ncd\r\nef", "ab\ncd\nef", "ab\rcd\ref", "ab&#10;cd&#13;ef"}) {
        SCOPED_TRACE(inside);
        ImportControl t;
        SvgFile f(t.k.klIndex());
        const int32_t before = t.Counter();
        ASSERT_TRUE(t.Import(f, ImportDoc("width=\"30cm\" height=\"20cm\" viewBox=\"0 0 30 20\"",
                                          std::string("<text x=\"1\" y=\"2\">") + inside + "</text>"),
                             true));
        ASSERT_EQ(t.ItemsSince(before).size(), 1u);
        const auto& store = t.q.Store().sxdarr;
        const auto holds = [&store](const std::string& text) {
            return std::search(store.begin(), store.end(), text.begin(), text.end()) != store.end();
        };
        EXPECT_TRUE(holds("ab\rcd\ref"));
        EXPECT_FALSE(holds("\ncd"));
        EXPECT_FALSE(holds("\nef"));
    }
}

TEST(SvgImport, RootSizesAndViewBox)
{
    struct Case {
        const char* root;
        bool result;
        const char* defaultUnit;
        float width, height, viewMaxX, viewMaxY, strokeScale;
        const char* probe; // a length along x, read after the root
        float probed;
    };
    const float diag = std::sqrt(100.0f + 25.0f) / std::sqrt(2.0f) / 100;
    const Case cases[] = {
        // A comma and a blank leave seven parts: no usable view box.
        {"width=\"10cm\" height=\"5cm\" viewBox=\"0, 0, 100, 50\"", true, "", 10, 5, 10, 5, diag, "3", 3},
        {"width=\"10cm\" height=\"5cm\" viewBox=\"0 0 100 50\"", true, "", 10, 5, 100, 50,
         100 / (10 * 10 / 0.2822222f), "3", 3},
        {"width=\"10cm\" height=\"5cm\" viewBox=\"0,0,100,50\"", true, "", 10, 5, 100, 50,
         100 / (10 * 10 / 0.2822222f), "3", 3},
        {"width=\"100\" height=\"50\"", true, "px", 2.8f, 1.4f, 100, 50, 100 / (2.8f * 10 / 0.2822222f), "10", 0.28f},
        {"width=\"10cm\" height=\"5cm\" viewBox=\"0 0 1000 500\"", true, "", 10, 5, 1000, 500,
         1000 / (10 * 10 / 0.2822222f), "2cm", 20},
        {"viewBox=\"0 0 40 20\"", true, "", 20, 20, 40, 20, 40 / (20 * 10 / 0.2822222f), "3", 3},
        {"width=\"0\" height=\"0\" viewBox=\"0 0 40 20\"", true, "", 20, 20, 40, 20, 40 / (20 * 10 / 0.2822222f),
         "3", 3},
        {"", false, "", 0, 0, 0, 0, 0, "", 0},
        // A size beyond a Single counts as 0.
        {"width=\"1e40\" height=\"5cm\"", false, "", 0, 5, 0, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        ImportControl t;
        SvgFile f(t.k.klIndex());
        const int32_t before = t.Counter();
        EXPECT_EQ(t.Import(f, ImportDoc(c.root, "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>")), c.result) << c.root;
        EXPECT_EQ(t.Counter() > before, c.result) << c.root;
        EXPECT_NEAR(f.SVGWidth, c.width, 1e-5) << c.root;
        EXPECT_NEAR(f.SVGHeight, c.height, 1e-5) << c.root;
        if (!c.result)
            continue;
        EXPECT_EQ(f.DefaultUnit, c.defaultUnit) << c.root;
        EXPECT_EQ(f.ViewMinX, 0) << c.root;
        EXPECT_NEAR(f.ViewMaxX, c.viewMaxX, 1e-4) << c.root;
        EXPECT_NEAR(f.ViewMaxY, c.viewMaxY, 1e-4) << c.root;
        EXPECT_NEAR(f.StrokeScale, c.strokeScale, 1e-6) << c.root;
        EXPECT_NEAR(f.SVGValX(c.probe), c.probed, 1e-5) << c.root;
    }
}

TEST(SvgImport, UnitsOfLengths)
{
    SvgFile f;
    f.ViewMaxX = 200;
    f.SVGWidth = 10; // view-box factor 200 / 10 / 10 = 2
    struct Case {
        const char* text;
        float fontSize;
        double value;
    };
    const Case cases[] = {
        {"2em", 3, 6},      {"2em", 0, 0},       {"10px", 0, 0.28}, {"72pt", 0, 5.08}, {"6pc", 0, 5.08},
        {"1cm", 0, 2},      {"10mm", 0, 2},      {"1in", 0, 5.08},  {"50%", 0, 100},   {"7", 0, 7},
        {"  ", 0, 0},
    };
    for (const Case& c : cases) {
        f.CurrentFontSize = c.fontSize;
        EXPECT_NEAR(f.SVGValX(c.text), c.value, 1e-6) << c.text;
    }
}

TEST(SvgImport, StyleTexts)
{
    SvgFile f;
    f.WidthUnit = "px";
    f.DefaultUnit = "px";
    f.StrokeScale = 0.5f;
    struct Case {
        const char* text;
        bool result;
        int32_t fill, stroke;
        float width;
        bool bold, italic;
    };
    const Case cases[] = {
        {"", false, 7, 7, 9, false, false},
        {"fill:red; STROKE:#00FF00", true, 0x0000FF, 0x00FF00, 9, false, false},
        {"stroke-width: 2", true, 7, 7, 2, false, false},
        {"stroke-width:0", true, 7, 7, 0.5f, false, false},
        // A width written as the runtime writes the number (up to fifteen
        // digits) is taken as it stands; any other form is a length.
        {"stroke-width:1.0583333", true, 7, 7, 1.0583333f, false, false},
        {"stroke-width:12345678", true, 7, 7, 12345678.0f, false, false},
        {"stroke-width:2.50", true, 7, 7, 2.5f * 0.028f, false, false},
        {"stroke-width:0.5", true, 7, 7, 0.5f * 0.028f, false, false},
        {"font-weight:bold;font-style:italic", true, 7, 7, 9, true, true},
        {"font-weight:700;font-style:normal", true, 7, 7, 9, false, false},
        {"fill:'none'", true, -1, 7, 9, false, false},
        // Line breaks and tabs around a value, as a style sheet laid out
        // over lines leaves them, are no part of it.
        {"fill:\tred\n;font-weight: bold\r\n", true, 0x0000FF, 7, 9, true, false},
    };
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "el_GR.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const Case& c : cases) {
            int32_t fill = 7, stroke = 7;
            float width = 9, size = 0;
            bool bold = false, italic = false;
            int16_t font = 0;
            EXPECT_EQ(f.ParseStyleText(c.text, fill, stroke, width, size, bold, italic, font), c.result)
                << c.text << " " << locale;
            EXPECT_EQ(fill, c.fill) << c.text;
            EXPECT_EQ(stroke, c.stroke) << c.text;
            EXPECT_FLOAT_EQ(width, c.width) << c.text << " " << locale;
            EXPECT_EQ(bold, c.bold) << c.text;
            EXPECT_EQ(italic, c.italic) << c.text;
        }
    }
    std::setlocale(LC_NUMERIC, kept.c_str());
    // A weight other than bold leaves what was set.
    int32_t fill = 0, stroke = 0;
    float width = 0, size = 0;
    bool bold = true, italic = false;
    int16_t font = 0;
    f.ParseStyleText("font-weight:700", fill, stroke, width, size, bold, italic, font);
    EXPECT_TRUE(bold);
}

TEST(SvgImport, PenWidths)
{
    SvgFile f;
    struct Case {
        const char* unit;
        float scale, width;
        int16_t pen;
    };
    const Case cases[] = {
        {"px", 1, 2.4f, 2}, {"px", 1, 2.5f, 2}, {"px", 1, 0.4f, 1}, {"px", 1, 300, 1},
        {"cm", 0.01f, 0.05f, 5}, {"cm", 0, 0.002f, 2}, {"px", 1, 1e30f, 1},
    };
    for (const Case& c : cases) {
        f.WidthUnit = c.unit;
        f.StrokeScale = c.scale;
        EXPECT_EQ(f.ImportPenWidth(c.width), c.pen) << c.unit << " " << c.width;
    }
}

TEST(SvgImport, DecidedLimits)
{
    std::string nested, close;
    for (int i = 0; i < 300; ++i) {
        nested += "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/><g>";
        close += "</g>";
    }
    std::string many;
    for (int i = 0; i < 4000; ++i)
        many += std::to_string(i % 50) + "," + std::to_string(i / 50) + " ";
    // Text and a style sheet inside elements nested far deeper than the walk.
    std::string deepText, deepStyle;
    for (int i = 0; i < 200000; ++i) {
        deepText += "<tspan>";
        deepStyle += "<b>";
    }
    deepText += "x";
    deepStyle += ".c{fill:red}";
    for (int i = 0; i < 200000; ++i) {
        deepText += "</tspan>";
        deepStyle += "</b>";
    }
    struct Case {
        const char* name;
        std::string body;
        int32_t items;
    };
    const Case cases[] = {
        // Deeper elements are not walked: the first 256 levels are.
        {"nested", nested + close, 256},
        // More points than a shape takes: no shape and no error.
        {"many", "<polygon points=\"" + many + "\"/>", 0},
        {"one point", "<polygon points=\"1,1\"/>", 0},
        {"deep text", "<text x=\"1\" y=\"1\">" + deepText + "</text>", 1},
        {"deep style", "<style>" + deepStyle + "</style><rect class=\"c\" width=\"1\" height=\"1\"/>", 1},
    };
    for (const Case& c : cases) {
        ImportControl t;
        SvgFile f(t.k.klIndex());
        const int32_t before = t.Counter();
        EXPECT_TRUE(t.Import(f, ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"", c.body)))
            << c.name;
        EXPECT_EQ(t.Counter() - before, c.items) << c.name;
    }
}

TEST(SvgImport, LinksGiveTheirItemsOneProperty)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    const int32_t before = t.Counter();
    ASSERT_TRUE(t.Import(f,
                         ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                                   "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                                   "<a xlink:href=\"http://h/x\"><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                                   "<g><line x1=\"0\" y1=\"0\" x2=\"2\" y2=\"1\"/></g></a>"
                                   "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"),
                         false, {"", "k=1", "m=2"}));
    const std::vector<ImportItem> items = t.ItemsSince(before);
    ASSERT_EQ(items.size(), 4u);
    const std::vector<std::string> link{"xlink:href=\"http://h/x\""};
    const auto propsOf = [](const ImportItem& i) {
        return std::vector<std::string>(i.props.begin() + (i.props.empty() ? 0 : 1), i.props.end());
    };
    EXPECT_EQ(propsOf(items[0]), (std::vector<std::string>{"k=1", "m=2"}));
    EXPECT_EQ(propsOf(items[1]), link);
    EXPECT_EQ(propsOf(items[2]), link);
    EXPECT_TRUE(propsOf(items[3]).empty());
}

TEST(SvgImport, AddSvgImportsThroughTheControl)
{
    ImportControl t;
    const std::string path =
        t.Write("add.svg", ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                                     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/><circle cx=\"2\" cy=\"2\" r=\"1\" "
                                     "fill=\"none\"/>"));
    cKeloNav::Handles_t handles;
    const int32_t before = t.Counter();
    EXPECT_TRUE(t.k.Nav()->Add_SVG(path, 0, 0, 0, t.none, handles));
    EXPECT_EQ(handles.UBound(), 2);
    EXPECT_EQ(t.Counter() - before, 2);
}

TEST(SvgImport, PicturesKeepTheirOwnNamesAndLeaveNoFile)
{
    ImportControl t;
    QDir(t.c.data.path()).mkpath("a");
    QDir(t.c.data.path()).mkpath("b");
    const auto picture = [&t](const char* name, QColor colour, const char* format) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(t.c.data.filePath(name), format));
    };
    picture("a/p.png", Qt::red, "PNG");
    picture("b/p.jpg", Qt::blue, "JPG");
    SvgFile f(t.k.klIndex());
    const int32_t before = t.Counter();
    ASSERT_TRUE(t.Import(f,
                         ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                                   "<image x=\"1\" y=\"2\" width=\"4\" height=\"2\" xlink:href=\"a/p.png\"/>"
                                   "<image x=\"1\" y=\"2\" width=\"4\" height=\"2\" xlink:href=\"b/p.jpg\"/>"
                                   "<image x=\"1\" y=\"2\" width=\"4\" height=\"2\" xlink:href=\"c/none.png\"/>"),
                         true));
    const std::vector<ImportItem> items = t.ItemsSince(before);
    ASSERT_EQ(items.size(), 2u);
    std::vector<std::string> patterns;
    for (const ImportItem& i : items) {
        // With the origin at the top the box reaches from y - height to y.
        ASSERT_EQ(i.data.size(), 13u);
        EXPECT_FLOAT_EQ(i.data[2], 2);
        EXPECT_FLOAT_EQ(i.data[8], 0);
        uint8_t type = 0;
        int32_t hatch = 0, z = 0, flags = 0;
        int16_t fore = 0, back = 0;
        std::string pattern;
        ASSERT_TRUE(t.k.Nav()->GetShapeFillData(i.handle, type, hatch, fore, back, pattern, z, flags));
        patterns.push_back(pattern.size() > 24 ? pattern.substr(24) : pattern);
    }
    EXPECT_EQ(patterns, (std::vector<std::string>{"~p", "~p_2"}));
    const QString tmp = QString::fromStdString(t.c.Dim().sWorkDir()) + "/TMP";
    EXPECT_TRUE(QDir(tmp).entryList(QDir::Files).isEmpty()) << tmp.toStdString();
}

// A PNG picture is read by the control's own decoder: every colour type
// and depth gives the colours that decoder paints over the white box (16-bit
// samples cut to their high byte, a grey key matched by its low byte, alpha
// blended as it blends), a picture
// whose chunk checksums are wrong is still read (the decoder does not check
// them), and a file it refuses gives no picture and no item.
TEST(SvgImport, PngPicturesGoThroughTheControlsDecoder)
{
    using pngfiles::Bytes;
    using pngfiles::Ihdr;
    ImportControl t;
    Bytes damaged = pngfiles::File(Ihdr(2, 1, 8, 2), {0, 10, 20, 30, 40, 50, 60});
    damaged[damaged.size() - 12 - 1] ^= 0xFF; // the IDAT's CRC, before IEND
    Bytes cut = pngfiles::File(Ihdr(2, 1, 8, 2), {0, 10, 20, 30, 40, 50, 60});
    cut.resize(45);
    struct Case {
        const char* name;
        Bytes file;
        bool made;
        QRgb first, second;
    };
    const std::vector<Case> cases = {
        {"grey 1-bit", pngfiles::File(Ihdr(2, 1, 1, 0), {0, 0x80}), true, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {"grey 16-bit with a key", pngfiles::File(Ihdr(2, 1, 16, 0), {0, 0x12, 0x34, 0x80, 0xFF},
                                                  pngfiles::Chunk("tRNS", {0x00, 0x12})),
         true, qRgb(255, 255, 255), qRgb(128, 128, 128)},
        {"palette 4-bit with alphas", pngfiles::File(Ihdr(2, 1, 4, 3), {0, 0x01},
                                                     pngfiles::Concat({pngfiles::Chunk("PLTE", {255, 0, 0, 0, 255, 0}),
                                                                       pngfiles::Chunk("tRNS", {0})})),
         true, qRgb(255, 255, 255), qRgb(0, 255, 0)},
        {"RGB 16-bit", pngfiles::File(Ihdr(2, 1, 16, 2), {0, 0xFF, 0x00, 0, 0, 0, 0, 0, 0x80, 0, 0xFF, 0xFF, 0xFF}),
         true, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"grey and alpha", pngfiles::File(Ihdr(2, 1, 8, 4), {0, 0, 255, 0, 0}), true, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"RGBA interlaced", pngfiles::File(Ihdr(2, 1, 8, 6, 1), {0, 255, 0, 0, 255, 0, 0, 0, 255, 128}), true,
         qRgb(255, 0, 0), qRgb(127, 127, 255)},
        {"wrong checksum", damaged, true, qRgb(10, 20, 30), qRgb(40, 50, 60)},
        {"signature only", pngfiles::Signature(), false, 0, 0},
        {"cut inside the image data", cut, false, 0, 0},
        {"no width", pngfiles::File(Ihdr(0, 1, 8, 0), {0}), false, 0, 0},
        {"grey 3-bit", pngfiles::File(Ihdr(2, 1, 3, 0), {0, 0}), false, 0, 0},
        {"larger than the decoder paints", pngfiles::File(Ihdr(10000, 10000, 8, 0), {0}), false, 0, 0},
        {"largest size", pngfiles::File(Ihdr(0x7FFFFFFF, 0x7FFFFFFF, 8, 0), {0}), false, 0, 0},
        {"header after another chunk",
         pngfiles::Concat({pngfiles::Signature(), pngfiles::Chunk("tEXt", {'a', 0, 0, 0, 0, 2, 0, 0, 0, 1, 8, 0}),
                           Ihdr(300, 300, 8, 0), pngfiles::Chunk("IDAT", pngfiles::Deflated(Bytes(301 * 300, 0))),
                           pngfiles::Chunk("IEND", {})}),
         false, 0, 0},
    };
    const QString out = t.c.data.filePath("out.wmf"), drawn = t.c.data.filePath("out.bmp");
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string name = "p" + std::to_string(i) + ".png";
        const std::string path = t.c.data.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        SvgFile f(t.k.klIndex());
        QFile::remove(out);
        EXPECT_EQ(f.ConvertPictureFile(path, out.toStdString(), 8), c.made);
        if (c.made) {
            ASSERT_TRUE(LibMetafile::PlaceableWMFToBmpFile(out.toStdString(), drawn.toStdString(), 2, 1));
            const QImage image = QImage(drawn).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(image.size(), QSize(2, 1));
            EXPECT_EQ(image.pixel(0, 0), c.first);
            EXPECT_EQ(image.pixel(1, 0), c.second);
        } else {
            EXPECT_FALSE(QFile::exists(out));
        }
        // The same picture linked from a document.
        SvgFile g(t.k.klIndex());
        const int32_t before = t.Counter();
        t.Import(g, ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                              "<image x=\"1\" y=\"2\" width=\"4\" height=\"2\" xlink:href=\"" + name + "\"/>"));
        EXPECT_EQ(t.ItemsSince(before).size(), c.made ? 1u : 0u);
    }
}

// An image link may name any path of the machine: a named pipe beside the
// file, or a device, is no picture and is never opened (a pipe without a
// writer would hold the import for ever); a picture beside them still is.
TEST(SvgImport, ImageLinksToPipesAndDevicesMakeNoPicture)
{
    ImportControl t;
    const std::string pipe = t.c.data.filePath("pipe.png").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(t.c.data.filePath("real.png"), "PNG"));
    SvgFile f(t.k.klIndex());
    const int32_t before = t.Counter();
    ASSERT_TRUE(t.Import(f, ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                                      "<image width=\"4\" height=\"2\" xlink:href=\"pipe.png\"/>"
                                      "<image width=\"4\" height=\"2\" xlink:href=\"/dev/zero\"/>"
                                      "<image width=\"4\" height=\"2\" xlink:href=\"real.png\"/>")));
    const std::vector<ImportItem> items = t.ItemsSince(before);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data.size(), 13u);
}

// A reference with escapes ("%23" for "#", "%20" for a blank, as the
// writer and other programs write them) finds its picture; a file named
// with the escape itself is still taken first.
TEST(SvgImport, EscapedPictureReferencesFindTheirFiles)
{
    ImportControl t;
    QDir(t.c.data.path()).mkpath("Plan #2_svg_images");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(t.c.data.filePath("Plan #2_svg_images/p.png"), "PNG"));
    ASSERT_TRUE(image.save(t.c.data.filePath("100%25.png"), "PNG"));
    struct Row {
        const char* href;
        size_t items;
    };
    for (const Row& r : {Row{"Plan%20%232_svg_images/p.png", 1}, Row{"Plan %232_svg_images/p.png", 1},
                         Row{"100%25.png", 1}, Row{"Plan%2_svg_images/p.png", 0}, Row{"%", 0}}) {
        SCOPED_TRACE(r.href);
        SvgFile f(t.k.klIndex());
        const int32_t before = t.Counter();
        t.Import(f,
                 ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                           std::string("<image x=\"1\" y=\"2\" width=\"4\" height=\"2\" xlink:href=\"") + r.href +
                               "\"/>"),
                 true);
        EXPECT_EQ(t.ItemsSince(before).size(), r.items);
    }
}

TEST(SvgImport, StyleSheetsAndInheritedColours)
{
    const std::string tri = " points=\"0,0 1,0 1,1\"/>";
    struct Case {
        const char* name;
        std::string root, body;
        std::vector<std::pair<int32_t, int32_t>> colours;
    };
    const Case cases[] = {
        // A style first in the root serves from the first element with a
        // class on, element-name rules too.
        {"root style", "",
         "<style>.c{fill:red} polygon{stroke:blue}</style><polygon" + tri + "<polygon class=\"c\"" + tri +
             "<polygon" + tri,
         {{0, 0}, {0x0000FF, 0}, {0, 0xFF0000}}},
        // A class rule whose name ends in rect also serves rect.
        {"substring", "", "<defs><style>.myrect {fill:red}</style></defs><rect width=\"1\" height=\"1\"/>",
         {{0x0000FF, 0}}},
        // The root's own colours and style are not read.
        {"root", "fill=\"red\" style=\"stroke:blue\"", "<polygon" + tri, {{0, 0}}},
        // A group's colours reach its children, not its later siblings.
        {"group", "", "<g fill=\"red\" stroke=\"none\"><polygon" + tri + "</g><polygon" + tri,
         {{0x0000FF, -1}, {0, 0}}},
        {"style over class", "",
         "<defs><style>.c {fill:red; stroke:lime}</style></defs><polygon class=\"c\" style=\"fill:blue\"" + tri,
         {{0xFF0000, 0x00FF00}}},
        // A style sheet laid out over lines, the last value of a rule
        // without a ";".
        {"lines", "",
         "<defs><style>\n.c {\n\tfill: red;\n\tstroke: blue\n}\n</style></defs><polygon class=\"c\"" + tri,
         {{0x0000FF, 0xFF0000}}},
        // The line breaks of a style sheet are no part of it: a rule whose
        // brace stands on the next line is found, by class or element name,
        // however the file breaks its lines.
        {"brace on the next line", "",
         "<defs><style>\r\n.c\r\n{\r\nfill: red;\r\n}\r\npolygon\n{stroke: blue}\n</style></defs>"
         "<polygon class=\"c\"" + tri + "<polygon" + tri,
         {{0x0000FF, 0}, {0, 0xFF0000}}},
    };
    for (const Case& c : cases) {
        ImportControl t;
        ImportOutlines f(t.k.klIndex());
        ASSERT_TRUE(t.Import(f, ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\" " + c.root, c.body)))
            << c.name;
        EXPECT_EQ(f.colours, c.colours) << c.name;
    }
}

// The root's first child element, as files are written: after a line break
// and indentation, or after a comment.
TEST(SvgImport, FirstChildElementOfTheRootAfterLayoutAndComments)
{
    const std::string tri = " points=\"0,0 1,0 1,1\"/>";
    struct Case {
        const char* name;
        std::string root, body;
        std::vector<std::pair<int32_t, int32_t>> colours;
        float viewMaxX;
    };
    const Case cases[] = {
        {"style after a line break", "viewBox=\"0 0 10 10\"",
         "\n  <style>.c{fill:red}</style>\n  <polygon class=\"c\"" + tri + "\n", {{0x0000FF, 0}}, 10},
        {"style after a comment", "viewBox=\"0 0 10 10\"",
         "<!-- drawn by hand --><style>.c{fill:red}</style><polygon class=\"c\"" + tri, {{0x0000FF, 0}}, 10},
        // Without a view box of its own the root takes its first child's.
        {"view box of the first child after a line break", "",
         "\n  <svg viewBox=\"0 0 100 10\"><polygon" + tri + "</svg>\n", {{0, 0}}, 100},
    };
    for (const Case& c : cases) {
        ImportControl t;
        ImportOutlines f(t.k.klIndex());
        ASSERT_TRUE(t.Import(f, ImportDoc("width=\"10cm\" height=\"10cm\" " + c.root, c.body))) << c.name;
        EXPECT_EQ(f.colours, c.colours) << c.name;
        EXPECT_NEAR(f.ViewMaxX, c.viewMaxX, 1e-4) << c.name;
    }
}

TEST(SvgImport, TransformBatchesAndTheFinalMove)
{
    const std::string line = "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>";
    struct Case {
        const char* name;
        std::string body;
        long actions; // item actions taken: the transform batches and the move
    };
    const Case cases[] = {
        {"plain", line + line, 1},
        {"own transform", "<line transform=\"translate(1,1)\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>" + line, 2},
        // The items before a nested group's transform go in one batch, the
        // group's own in another; the line after the group in none.
        {"nested", "<g transform=\"translate(1,1)\">" + line + "<g transform=\"scale(2)\">" + line + "</g></g>" + line,
         3},
        // A keyword without its list changes nothing.
        {"no list", "<g transform=\"rotate\">" + line + "</g>", 1},
    };
    for (const Case& c : cases) {
        ImportControl t;
        SvgFile f(t.k.klIndex());
        f.OriginTopLeft(false);
        bool result = false;
        f.ImportSVGFile(t.Write("in.svg", ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"-1 -2 10 10\"", c.body)),
                        3, 4, 0, {""}, result);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(std::count(t.q.calls.begin(), t.q.calls.end(), "Command 1"), c.actions) << c.name;
        // The view box's corner lands on the insertion point.
        EXPECT_EQ(t.q.moves, (std::vector<std::string>{"4 2"})) << c.name;
    }
}

namespace {

// The font settings each text reached its builder with.
struct ImportTexts : SvgFile {
    using SvgFile::SvgFile;
    std::vector<std::string> texts;
    int32_t ImportText(const std::string& text, float x, float y, float size, int32_t fill, int32_t stroke,
                       float width, bool bold, bool italic, int16_t font) override
    {
        texts.push_back(text + (bold ? " bold" : "") + (italic ? " italic" : ""));
        return SvgFile::ImportText(text, x, y, size, fill, stroke, width, bold, italic, font);
    }
};

} // namespace

TEST(SvgImport, WeightsStayWithTheFollowingSiblings)
{
    ImportControl t;
    ImportTexts f(t.k.klIndex());
    ASSERT_TRUE(t.Import(f, ImportDoc("width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\"",
                                      "<text font-weight=\"bold\">a</text><text>b</text>"
                                      "<g font-weight=\"bold\"><text>c</text></g><text>d</text>"
                                      "<text font-weight=\"700\">e</text><text style=\"font-weight:bold\">f</text>"
                                      "<text font-weight=\"Bold\">g</text><text font-style=\"italic\">h</text>")));
    // The group's weight does not reach its text, but stays for the
    // group's later siblings like any element's.
    EXPECT_EQ(f.texts, (std::vector<std::string>{"a bold", "b bold", "c", "d bold", "e", "f bold", "g", "h italic"}));
}

TEST(SvgImport, FontSlotsOfFamilyLists)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    const int16_t n = t.c.Prop().GetFonts(names, sets);
    ASSERT_GE(n, 1);
    // An installed family no slot names.
    std::string there;
    for (const QString& family : QFontDatabase::families())
        if (there.empty() && !family.contains(',') &&
            std::none_of(names.begin(), names.end(), [&family](const std::string& name) {
                return QString::fromStdString(name).trimmed().compare(family.trimmed(), Qt::CaseInsensitive) == 0;
            }))
            there = family.toStdString();
    ASSERT_FALSE(there.empty());
    const std::string first = names[1].empty() ? t.c.Prop().FontName() : names[1];
    // Either family matches a slot: the first slot matching wins.
    EXPECT_EQ(f.GetFontNumber("NoSuchFamily, " + first), 1);
    // Neither matches: the second family is never added.
    EXPECT_EQ(f.GetFontNumber("NoSuchFamily, " + there), 0);
    EXPECT_EQ(f.GetFontNumber("NoSuchFamily"), 0);
    // The first family installed becomes a new slot.
    EXPECT_EQ(f.GetFontNumber(" " + there + " , NoSuchFamily"), n + 1);
    EXPECT_EQ(t.c.Prop().GetFonts(names, sets), n + 1);
    EXPECT_EQ(names[static_cast<size_t>(n) + 1], there);
    EXPECT_EQ(f.GetFontNumber(there), n + 1);
}

TEST(SvgImport, PaletteTakesNewColoursUntilFull)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    std::vector<int32_t> p;
    const int16_t n = t.c.Prop().GetPalette(p);
    ASSERT_LT(n, 255);
    EXPECT_EQ(f.NearestPaletteIndexColor(p[0]), 0);
    EXPECT_EQ(f.NearestPaletteIndexColor(0x123456), n);
    EXPECT_EQ(f.NearestPaletteIndexColor(0x123456), n);
    std::vector<int32_t> full(255);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<int32_t>(i * 0x010101 / 2);
    ASSERT_TRUE(t.c.Prop().SetPalette(full));
    // Full: the nearest colour, nothing added.
    EXPECT_EQ(f.NearestPaletteIndexColor(0x000001), t.c.Prop().NearestPaletteIndexColor(0x000001));
    EXPECT_EQ(t.c.Prop().GetPalette(p), 255);
}

TEST(SvgImport, EachBuilderExtendsTheExplodeRange)
{
    ImportControl t;
    SvgFile f(t.k.klIndex());
    f.WidthUnit = "px";
    f.StrokeScale = 1;
    f.ItemProperties.assign(1, std::string());
    cModSxd& store = t.q.Store();
    const std::vector<float> x{0, 0, 1, 1}, y{0, 0, 0, 1};
    const std::vector<std::pair<const char*, std::function<int32_t()>>> builders{
        {"line", [&] { return f.ImportLine(0, 0, 1, 1, 0, 0, 1); }},
        {"polyline", [&] { return f.ImportPolyline(x, y, 0, 0, 1); }},
        {"shape", [&] { return f.ImportShape(x, y, 0, 0, 1); }},
        {"text", [&] { return f.ImportText("a", 0, 0, 1, 0, 0, 1, false, false, 0); }},
        {"circle", [&] { return f.ImportCircle(0, 0, 1, -1, 0, 1); }},
        {"filled circle", [&] { return f.ImportCircle(0, 0, 1, 0, 0, 1); }},
        {"ellipse", [&] { return f.ImportEllipse(0, 0, 2, 1, -1, 0, 1); }},
        {"rect", [&] { return f.ImportRect(0, 0, 2, 1, 0, 0, 0, 0, 1); }},
    };
    for (const auto& [name, build] : builders) {
        store.SetExplodeStr(std::string());
        EXPECT_NE(build(), 0) << name;
        EXPECT_FALSE(store.GetExplodeStr().empty()) << name;
    }
}

// A page as drawing programs write it: sizes in millimetres over a view box
// of the same numbers, a style sheet of classes in a defs element, a group
// with a transform, relative commands repeated without their letter,
// numbers written "-5.5e-1" and ".5.5", points lists split over lines with
// tabs, hexadecimal and percentage colours, texts in Greek, elements the
// reader does not know. Outlines and colours as the reading rules give them
// (y turned upwards, plain numbers in the view box's units).
TEST(SvgImport, APageAsDrawingProgramsWriteIt)
{
    ImportControl t;
    ImportOutlines f(t.k.klIndex());
    const int32_t before = t.Counter();
    const std::string page =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!-- made by hand -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        "   width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\" version=\"1.1\">\n"
        "  <defs id=\"defs2\">\n"
        "    <style type=\"text/css\">\n"
        "      .st0{fill:#FF0000;stroke:#00f;stroke-width:2}\n"
        "      .st1 {fill:none;stroke:rgb(0%,50%,100%)}\n"
        "    </style>\n"
        "  </defs>\n"
        "  <metadata><rdf/></metadata>\n"
        "  <g id=\"layer1\" transform=\"translate(-12.5,30)\">\n"
        "    <path class=\"st0\" d=\"M10,20l5-5.5e-1H30.5V40z\"/>\n"
        "    <polygon points=\"1,2,3,4 5,6 7,8\" fill=\"Lime\"/>\n"
        "    <polygon points=\"10,10\n        20,20\t30,  30 40 ,40\" class=\"st1\"/>\n"
        "    <path style=\"fill:#abc;stroke:none\" d=\"m 100,100 10,0 0,10 -10,0 z m 20,0 5,5\"/>\n"
        "    <path fill=\"none\" d=\"M0 0L.5.5 30 0 a 5 6 0 0 1 10 0 l 1 1\"/>\n"
        "    <text x=\"10\" y=\"10\" font-size=\"12pt\" font-weight=\"bold\">Πίνακας Α1</text>\n"
        "    <text x=\"10\" y=\"20\" style=\"font-size:4px\">Γραμμή</text>\n"
        "    <use xlink:href=\"#x\"/><unknown x=\"1\"/>\n"
        "  </g>\n"
        "</svg>\n";
    ImportTexts texts(t.k.klIndex());
    ASSERT_TRUE(t.Import(f, page));
    EXPECT_NEAR(f.SVGWidth, 21, 1e-5);
    EXPECT_NEAR(f.SVGHeight, 29.7, 1e-5);
    EXPECT_EQ(f.WidthUnit, "mm");
    EXPECT_EQ(f.DefaultUnit, "");
    using Outline = std::vector<std::pair<float, float>>;
    const std::vector<Outline> want = {
        // "l5-5.5e-1": the minus sign parts the numbers, the exponent's
        // stays with its number.
        {{10, -20}, {15, -19.45f}, {30.5f, -19.45f}, {30.5f, -40}, {10, -20}},
        // "1,2,3,4" is no pair.
        {{5, -6}, {7, -8}},
        // The line break and tab are blanks, ", " a comma; " ,40" is a pair
        // of an empty x and 40.
        {{10, -10}, {20, -20}, {30, -30}, {0, -40}},
        // The repeated pairs of "m" are relative; after "z" the next "m"
        // starts from the first point.
        {{100, -100}, {110, -100}, {110, -110}, {100, -110}, {100, -100}},
        {{120, -100}, {125, -105}},
        // ".5.5" reads .5; the elliptical arc repeats its start.
        {{0, 0}, {0.5f, -30}, {0.5f, -30}, {1.5f, -31}},
    };
    const std::vector<std::pair<int32_t, int32_t>> colours = {
        {0x0000FF, 0xFF0000}, {0x00FF00, 0}, {-1, 0x643200}, {0xCCBBAA, -1}, {0xCCBBAA, -1}, {-1, 0},
    };
    ASSERT_EQ(f.xs.size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        ASSERT_EQ(f.xs[s].size(), want[s].size() + 1) << "outline " << s;
        for (size_t k = 0; k < want[s].size(); ++k) {
            EXPECT_NEAR(f.xs[s][k + 1], want[s][k].first, 1e-4) << "outline " << s << " point " << k + 1;
            EXPECT_NEAR(f.ys[s][k + 1], want[s][k].second, 1e-4) << "outline " << s << " point " << k + 1;
        }
    }
    EXPECT_EQ(f.colours, colours);
    // Six shapes and the two texts; the group's items are transformed in
    // one batch and everything is moved by the view box's corner (0, 0).
    EXPECT_EQ(t.Counter() - before, 8);
    EXPECT_EQ(std::count(t.q.calls.begin(), t.q.calls.end(), "Command 1"), 2);

    ImportControl u;
    ASSERT_TRUE(u.Import(texts, page));
    EXPECT_EQ(texts.texts, (std::vector<std::string>{"Πίνακας Α1 bold", "Γραμμή bold"}));
}
