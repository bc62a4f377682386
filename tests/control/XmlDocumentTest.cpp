// The XML drawing document of the whole-drawing walk: the skeleton with its
// tables, one element per item with its attributes in order, the escaping,
// fill patterns and pictures, block drawings, and an outside reader's check.
#include "XmlDrawing.h"

#include "control/common/cHandle.h"
#include "control/common/cMemStream.h"
#include "control/common/qnLib32.h"
#include "control/store/prgSxd4_shapes.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <functional>

namespace {

using XmlDocument = XmlDrawing;

// Returns the document as it would be saved. Tests that check escaping need these bytes as well as
// the node values, because saving escapes the markup characters in an attribute once more. A
// failed save is recorded by EXPECT_TRUE, and the function still returns whatever the string
// holds.
std::string XmlDocBytes(const xml::Document& doc)
{
    std::string bytes;
    EXPECT_TRUE(doc.SaveBytes(bytes));
    return bytes;
}

} // namespace

// Walks the exported tree from the top: declaration, control comment, root, then each table under
// the root. The drawing holds no items, so what appears is written regardless of content. The size
// checks are ASSERTs because the lines after them index into the same lists.
TEST_F(XmlDocument, AnEmptyDrawingGivesTheWholeSkeleton)
{
    in->Prop().SetFontName(1, "", -1);
    std::vector<std::string> styles = {"", "DASHED, 1, -1"};
    ASSERT_TRUE(in->Prop().SetLineStyles(styles));
    const auto doc = Export();
    ASSERT_TRUE(doc);
    const std::vector<xml::Node> top = doc->Children();
    ASSERT_EQ(top.size(), 3u);
    // The blank in front and the single quotes are part of the compared text, so a change of
    // quoting in the declaration fails here.
    EXPECT_EQ(top[0].Text(), " version='1.0' encoding='UTF-8'");
    EXPECT_EQ(top[1].Text(), xml::kControlComment);
    const xml::Node root = doc->DocumentElement();
    EXPECT_EQ(root.Name(), "KELO");
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"General", "Layers", "Colors", "LineStyles", "Images", "Fonts", "Drawings"}));
    // Attributes() gives name and value pairs in written order, so a changed order fails as well
    // as a changed value. The date is written month first, and literal values can be expected only
    // because the export runs with a fixed date and time.
    EXPECT_EQ(root.FirstChild("General").Attributes(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Version", "1.0"}, {"Date", "12-31-2004"}, {"Time", "18:05:09"}}));

    const std::vector<xml::Node> layers = root.SelectNodes("Layers/Layer");
    // Layers run from index 0 to 255, which makes 256 elements, and the last one must carry "255".
    // The loop asserts, so it stops at the first layer whose attributes differ.
    ASSERT_EQ(layers.size(), 256u);
    for (size_t i = 0; i < layers.size(); ++i)
        ASSERT_EQ(AttributeNames(layers[i]), (std::vector<std::string>{"Index", "Name", "Status"})) << i;
    EXPECT_EQ(layers[255].Attribute("Index"), "255");
    std::vector<int32_t> palette;
    const int16_t colours = in->Prop().GetPalette(palette);
    const std::vector<xml::Node> colourNodes = root.SelectNodes("Colors/Color");
    // GetPalette fills the vector and returns the number of colours. The table must have one
    // element per colour, and the colour at index 1 must carry the number from palette[1] as
    // decimal text.
    ASSERT_EQ(colourNodes.size(), static_cast<size_t>(colours));
    EXPECT_EQ(colourNodes[1].Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                               {"Index", "1"}, {"RGB", std::to_string(palette[1])}}));

    const xml::Node lineStyles = root.FirstChild("LineStyles");
    EXPECT_EQ(lineStyles.Attribute("LineStyleScale"), "1");
    const std::vector<xml::Node> styleNodes = lineStyles.Children();
    ASSERT_EQ(styleNodes.size(), 2u);
    // Entry 0 of the style list comes out as CONTINUOUS, while entry 1 keeps the definition it was
    // given, commas and blanks included.
    EXPECT_EQ(styleNodes[0].Attribute("Style"), "CONTINUOUS");
    EXPECT_EQ(styleNodes[1].Attribute("Style"), "DASHED, 1, -1");

    EXPECT_TRUE(root.FirstChild("Images").Children().empty());
    // The font is picked by its Index attribute instead of its position, then compared with the
    // control's own name and character set, so the test does not depend on which font that is.
    const xml::Node font = root.SelectSingleNode("Fonts/Font[@Index='1']");
    ASSERT_TRUE(font);
    EXPECT_EQ(font.Attribute("Name"), in->Prop().FontName());
    EXPECT_EQ(font.Attribute("CharSet"), std::to_string(in->Prop().FontCharset()));

    const xml::Node drawings = root.FirstChild("Drawings");
    EXPECT_EQ(AttributeNames(drawings), (std::vector<std::string>{"xMin", "yMin", "zMin", "xMax", "yMax", "zMax"}));
    // A table without entries is still written, as a self-closed element. The main drawing is
    // likewise present without items, and it is the last thing before the closing tags.
    EXPECT_NE(doc->Xml().find("<Images/>"), std::string::npos);
    EXPECT_NE(doc->Xml().find("<Drawing Name=\"MainDrawing\"/></Drawings></KELO>"), std::string::npos);

    // Without an encoding the declaration names none.
    in->Prop().XMLencoding("");
    EXPECT_EQ(Export()->Children()[0].Text(), " version='1.0'");
}

// Slots past a host's short set array are written with the control's own set.
TEST_F(XmlDocument, FontSlotsBeyondAShortSetArray)
{
    // Four font names are set but character sets only for slots 0 and 1. Slot 3 therefore has a
    // name and no set, and must show FontName() and FontCharset(), while slot 1 keeps its own set
    // of 0.
    ASSERT_TRUE(in->Prop().SetFonts(std::vector<std::string>(4, "Courier"), {0, 0}));
    const auto doc = Export();
    ASSERT_TRUE(doc);
    const xml::Node font = doc->DocumentElement().SelectSingleNode("Fonts/Font[@Index='3']");
    ASSERT_TRUE(font);
    EXPECT_EQ(font.Attribute("Name"), in->Prop().FontName());
    EXPECT_EQ(font.Attribute("CharSet"), std::to_string(in->Prop().FontCharset()));
    EXPECT_EQ(doc->DocumentElement().SelectSingleNode("Fonts/Font[@Index='1']").Attribute("CharSet"), "0");
}

TEST_F(XmlDocument, DrawingsCarriesTheDrawingsExtentsNotTheInitialWindow)
{
    // The engine's bounds, which the drawing's xMin .. zMax report; the
    // initial window of the settings is something else.
    in->Prop().xMin(-5), in->Prop().yMin(-5), in->Prop().zMin(0);
    in->Prop().xMax(20), in->Prop().yMax(20), in->Prop().zMax(0);
    s->Direct_SxdLine(100.5f, 200, 3, 400, 250.25f, 7, 1, 1, 0, 0, {""}, false);
    // The arguments go in pairs per axis: x from 100.5 to 400, y from 200 to 250.25, z from 3 to
    // 7. The attributes list the three minima first and then the three maxima, so the values
    // appear below in a different order. None of them matches the window of -5 to 20 set above, so
    // mixing up the two sources would show.
    s->SetBounds(100.5f, 400, 200, 250.25f, 3, 7);
    const auto doc = Export();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->DocumentElement().FirstChild("Drawings").Attributes(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"xMin", "100.5"}, {"yMin", "200"}, {"zMin", "3"}, {"xMax", "400"}, {"yMax", "250.25"}, {"zMax", "7"}}));
}

// Each row writes one item of one kind, exports the drawing and compares the element's name, its
// attribute names in order and its child elements in order. Two closing parts check values: the
// segments of a polyline and the full attribute list of a line.
TEST_F(XmlDocument, EachItemKindWithItsAttributesInOrder)
{
    using Names = std::vector<std::string>;
    const Names common = {"Handle", "Key", "Layer", "Color", "Width", "Style", "zOrder", "Elevation3D", "Height3D"};
    // Builds an expected list as front, then the common names, then back. Text is spelled out in
    // full because its Text attribute stands between Handle and Key, inside the common run. Data
    // has just Handle, Key and Layer.
    const auto with = [&](Names front, Names back) {
        Names all = front;
        all.insert(all.end(), common.begin(), common.end());
        all.insert(all.end(), back.begin(), back.end());
        return all;
    };
    const Names xyz = {"x", "y", "z"};
    // Element 0 is unused, since the writer takes vertices from index 1. Five elements therefore
    // describe four vertices: (0,0), (0,2), (4,6) and (4,2).
    std::vector<float> px = {0, 0, 0, 4, 4}, py = {0, 0, 2, 6, 2}, pz = {0, 0, 0, 0, 0}; // 1..4
    const struct {
        const char* name;
        // The write is deferred: the lambda runs in the loop, after the drawing has been reset. It
        // captures by reference, so the coordinate vectors must live as long as the rows.
        std::function<void()> write;
        Names attributes;
        Names children;
    } rows[] = {
        {"Point", [&] { s->Direct_SxdPoint(7, 8, 9, 1, 1, 0, 0, {"", "P"}); }, with({}, xyz), {"Properties"}},
        {"Line", [&] { s->Direct_SxdLine(1, 2, 3, 4, 5, 6, 1, 1, 0, 0, {"", "P"}, false); },
         with({}, {"x1", "y1", "z1", "x2", "y2", "z2"}), {"Properties"}},
        {"PolyLine", [&] { s->Direct_SxdXPolyLine(px, py, pz, 1, 1, 0, 0, {"", "P"}); }, common, {"Lines", "Properties"}},
        {"Ellipse", [&] { s->Direct_SxdEllipse(0, 0, 0, 0, 0, 0, 5, 6, 0, 2, 1, 0, 1, 1, 0, 0, {"", "P"}); },
         with({}, {"x", "y", "z", "aR", "bR"}), {"Properties", "Transform"}},
        {"Text",
         [&] { s->Direct_SxdText("ab", 4, 5, 0, 2, 3, 0, Identity(), 1, 1, 2, 0, 0, {"", "P"}); },
         Names{"Handle", "Text", "Key", "Layer", "Color", "Width", "Style", "zOrder", "Elevation3D", "Height3D", "x", "y",
               "z", "Height", "FontNumber", "Bold", "Italic", "StrikeOut", "Underline"},
         {"Properties", "Transform"}},
        {"Shape", [&] { s->Direct_SxdShape(px, py, pz, 1, 1, 0, 0, {"", "P"}, KeloFill_t{}, 0, true); },
         with({}, {"ShapeType", "FillType", "FillHatchIndex", "FillForeColor", "FillBackColor", "FillPattern",
                   "FillFlags"}),
         {"Vertices", "Properties"}},
        {"Data", [&] { s->Direct_SxdData({"", "P"}); }, Names{"Handle", "Key", "Layer"}, {"Properties"}},
    };
    for (const auto& row : rows) {
        // Without the reset, items of earlier rows would stay in the drawing and the check for
        // exactly one item would fail from the second row on.
        s->ResetSxdData();
        row.write();
        const auto doc = Export();
        const std::vector<xml::Node> items = MainItems(*doc);
        ASSERT_EQ(items.size(), 1u) << row.name;
        EXPECT_EQ(items[0].Name(), row.name);
        EXPECT_EQ(AttributeNames(items[0]), row.attributes) << row.name;
        EXPECT_EQ(ChildNames(items[0]), row.children) << row.name;
        const xml::Node props = items[0].FirstChild("Properties");
        // The property list has two entries, but entry 0 is not written as a property. One child
        // with the value P is therefore expected.
        ASSERT_EQ(props.Children().size(), 1u) << row.name;
        EXPECT_EQ(props.Children()[0].Attributes(),
                  (std::vector<std::pair<std::string, std::string>>{{"Value", "P"}}))
            << row.name;
        const xml::Node t = items[0].FirstChild("Transform");
        // Which kinds have a Transform is already settled by the comparison of children above.
        // This branch adds the order of the nine matrix attributes, row by row, for those that
        // have one.
        if (t) {
            EXPECT_EQ(AttributeNames(t), (Names{"a11", "a12", "a13", "a21", "a22", "a23", "a31", "a32", "a33"}));
        }
    }
    // The extended polyline of 4 vertices: 3 segments.
    s->ResetSxdData();
    s->Direct_SxdXPolyLine(px, py, pz, 1, 1, 0, 0, noProps);
    const auto doc = Export();
    const std::vector<xml::Node> lines = MainItems(*doc)[0].SelectNodes("Lines/Line");
    ASSERT_EQ(lines.size(), 3u);
    // The third segment joins vertex 3 to vertex 4, so it runs from (4,6) to (4,2). This also
    // shows that the counting starts at element 1 of the arrays.
    EXPECT_EQ(lines[2].Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                         {"x1", "4"}, {"y1", "6"}, {"z1", "0"}, {"x2", "4"}, {"y2", "2"}, {"z2", "0"}}));
    // A line's values as its record holds them.
    s->ResetSxdData();
    // After the six coordinates come colour 3, width 2, style 1 and layer 7. The attributes put
    // the layer first, and the four numbers differ so that a swapped pair cannot pass unnoticed.
    const int32_t h = s->Direct_SxdLine(1.5f, -2, 0.25f, 4, 5, 6, 3, 2, 1, 7, noProps, false);
    const xml::Node line = MainItems(*Export())[0];
    EXPECT_EQ(line.Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                     {"Handle", std::to_string(h)},
                                     {"Key", ""},
                                     {"Layer", "7"},
                                     {"Color", "3"},
                                     {"Width", "2"},
                                     {"Style", "1"},
                                     {"zOrder", "0"},
                                     {"Elevation3D", "0"},
                                     {"Height3D", "0"},
                                     {"x1", "1.5"},
                                     {"y1", "-2"},
                                     {"z1", "0.25"},
                                     {"x2", "4"},
                                     {"y2", "5"},
                                     {"z2", "6"}}));
}

// A zero with its sign bit set (a y mapped by negation, a turn's sine) is
// written as the zero it is, as every other number text of the control.
TEST_F(XmlDocument, ANegativeZeroIsWrittenAsZero)
{
    // A negative zero compares equal to 0, so a numeric comparison could not tell the two apart.
    // The test therefore looks at the written text.
    const float nz = -0.0f;
    // Counted from element 1, the vertices are (-0,-0), (4,-0) and (4,3). That is why the Shape
    // row names x and y of Vertex[1] but just y of Vertex[2].
    std::vector<float> px = {0, nz, 4, 4}, py = {0, nz, nz, 3}, pz = {0, nz, 0, 0};
    LibMath::Matrix turned = Identity();
    // The matrix is indexed from 1 by row and column, so these two elements are the ones written
    // as a12 and a32.
    turned(1, 2) = nz;
    turned(3, 2) = nz;
    const struct {
        const char* name;
        std::function<void()> write;
        // (element below the item, empty for the item; attribute) that hold the zero
        std::vector<std::pair<std::string, std::string>> zeros;
    } rows[] = {
        {"Line", [&] { s->Direct_SxdLine(nz, nz, nz, 1, 2, 3, 1, 1, 0, 0, noProps, false); },
         {{"", "x1"}, {"", "y1"}, {"", "z1"}}},
        {"Point", [&] { s->Direct_SxdPoint(nz, nz, nz, 1, 1, 0, 0, noProps); }, {{"", "x"}, {"", "y"}, {"", "z"}}},
        {"Text", [&] { s->Direct_SxdText("ab", nz, nz, nz, 2, 3, 1, turned, 1, 1, 2, 0, 0, noProps); },
         {{"", "x"}, {"", "y"}, {"Transform", "a12"}, {"Transform", "a32"}}},
        {"Shape", [&] { s->Direct_SxdShape(px, py, pz, 1, 1, 0, 0, noProps, KeloFill_t{}, 0, true); },
         {{"Vertices/Vertex[1]", "x"}, {"Vertices/Vertex[1]", "y"}, {"Vertices/Vertex[2]", "y"}}},
    };
    for (const auto& row : rows) {
        s->ResetSxdData();
        row.write();
        const auto doc = Export();
        const std::vector<xml::Node> items = MainItems(*doc);
        ASSERT_EQ(items.size(), 1u) << row.name;
        for (const auto& [path, name] : row.zeros) {
            // An empty path stands for the item element itself. Otherwise the path is looked up
            // below the item, where positions such as Vertex[1] count from 1.
            const xml::Node e = path.empty() ? items[0] : items[0].SelectSingleNode(path);
            ASSERT_TRUE(e) << row.name << " " << path;
            EXPECT_EQ(e.Attribute(name), "0") << row.name << " " << path << " " << name;
        }
        // Searches the whole saved document, which also covers numbers the row does not name, such
        // as the third coordinate of the Text. The quotes are part of the search, so a value like
        // -0.5 would not match.
        EXPECT_EQ(XmlDocBytes(*doc).find("\"-0\""), std::string::npos) << row.name;
    }
}

// Escaping happens at two levels. The export puts escaped text into the attribute value for layer
// names, item texts, keys and properties, and saving then escapes the value again. A<B&C is held
// as A&lt;B&amp;C and saved as A&amp;lt;B&amp;amp;C.
TEST_F(XmlDocument, EscapedTextsAndTheTextsLeftAsTheyAre)
{
    std::vector<std::string> names(256);
    std::vector<int16_t> none;
    names[1] = "A<B&C";
    ASSERT_TRUE(in->Prop().SetLayers(names, none));
    std::vector<std::string> styles = {"", "A<B"};
    ASSERT_TRUE(in->Prop().SetLineStyles(styles));
    const int32_t h = s->Direct_SxdText("say \"hi\"", 4, 5, 0, 2, 3, 0, Identity(), 1, 1, 2, 0, 0, {"", "<p>'"});
    in->Parts().Handle->oKeys.SetHandleKey(h, "K&1");
    const auto doc = Export();
    const xml::Node root = doc->DocumentElement();
    EXPECT_EQ(root.SelectNodes("Layers/Layer")[1].Attribute("Name"), "A&lt;B&amp;C");
    EXPECT_NE(XmlDocBytes(*doc).find("Name=\"A&amp;lt;B&amp;amp;C\""), std::string::npos);
    // Line style definitions skip the first level: the node holds the text as it was set, unlike
    // the layer name above.
    EXPECT_EQ(root.SelectNodes("LineStyles/LineStyle")[1].Attribute("Style"), "A<B");
    const xml::Node text = MainItems(*doc)[0];
    EXPECT_EQ(text.Attribute("Text"), "say &quot;hi&quot;");
    EXPECT_EQ(text.Attribute("Key"), "K&amp;1");
    EXPECT_EQ(text.SelectSingleNode("Properties/Property").Attribute("Value"), "&lt;p&gt;&apos;");
    // An ampersand is escaped even where it already begins an entity, so &amp; becomes &amp;amp;.
    // Passing a text through the function twice therefore changes it twice.
    EXPECT_EQ(cAnalyzeXml::XMLEscape("&<>'\"x&amp;"), "&amp;&lt;&gt;&apos;&quot;x&amp;amp;");
    // A character below the blank that XML cannot hold goes as its number;
    // tab, line feed and carriage return stay.
    EXPECT_EQ(cAnalyzeXml::XMLEscape(std::string("\x01&#1;\0\t\n\r", 9)), "&#1;&amp;#1;&#0;\t\n\r");
}

// Each row draws one shape per fill and then compares two things: the FillPattern of each shape,
// and the Images table with the pictures those fills use. The pictures are stored once up front
// and serve the rows together.
TEST_F(XmlDocument, FillPatternsAndThePicturesOfTheirFills)
{
    const int32_t k = Index();
    // ASSERT_TRUE returns from the function it stands in, here the lambda. A failed store is
    // reported, but the test itself goes on.
    const auto picture = [&](cMemStream& store, const std::string& key, QByteArray bytes) {
        ASSERT_TRUE(store.PushData(key, rt::Variant(bytes)));
    };
    picture(in->BMPMem(), prgSxd4::BitmapStreamKey("PIC"), QByteArray("\x01\xAB\xFF", 3));
    // The length is passed because the second byte is zero and would otherwise end the data. This
    // metafile shares its name with the bitmap above but sits in the other store: type 4 must give
    // 01ABFF and type 5 must give 0200.
    picture(in->WMFMem(), prgSxd4::MetafileStreamKey("PIC"), QByteArray("\x02\x00", 2));
    picture(in->BMPMem(), prgSxd4::BitmapStreamKey("ABCDEF"), QByteArray("\x10\x20", 2));
    picture(in->BMPMem(), prgSxd4::BitmapStreamKey("O'Brien"), QByteArray("\x30\x40", 2));
    const float extents[6] = {0, 0, 0, 1, 1, 0};
    // A placed picture's pattern is its name followed by six extents of four bytes each: 6 + 24 =
    // 30. The row that cuts it to 20 bytes expects an empty pattern and no image.
    const std::string placed30 = prgSxd4::AddShapeExtents("ABCDEF", extents, k);
    ASSERT_EQ(placed30.size(), 30u);
    using Images = std::vector<std::vector<std::string>>;
    // For type 1 the pattern goes out as hexadecimal, two bytes per letter with the low byte
    // first: A is 41 00 and B is 42 00, giving 41004200. A picture is listed once per name and
    // type however many shapes use it, and a name without a stored picture still appears as the
    // pattern but adds no image.
    const struct {
        const char* name;
        std::vector<std::pair<uint8_t, std::string>> fills;
        std::vector<std::string> patterns;
        Images images; // name, type, data
    } rows[] = {
        {"hex pattern", {{1, "AB"}}, {"41004200"}, {}},
        {"one bitmap twice", {{4, "PIC"}, {4, "PIC"}}, {"PIC", "PIC"}, {{"PIC", "4", "01ABFF"}}},
        {"a bitmap and a metafile of one name",
         {{4, "PIC"}, {5, "PIC"}},
         {"PIC", "PIC"},
         {{"PIC", "4", "01ABFF"}, {"PIC", "5", "0200"}}},
        {"placed picture", {{254, placed30}}, {"ABCDEF"}, {{"ABCDEF", "254", "1020"}}},
        {"placed picture too short", {{254, placed30.substr(0, 20)}}, {""}, {}},
        {"a picture the store lacks", {{4, "NONE"}}, {"NONE"}, {}},
        {"a name with an apostrophe", {{4, "O'Brien"}, {4, "O'Brien"}}, {"O'Brien", "O'Brien"}, {{"O'Brien", "4", "3040"}}},
        {"solid as stored", {{0, "x&y"}}, {"x&y"}, {}},
    };
    // Element 0 is unused again, leaving the triangle (0,0), (1,0), (1,1).
    std::vector<float> x = {0, 0, 1, 1}, y = {0, 0, 0, 1}, z = {0, 0, 0, 0};
    for (const auto& row : rows) {
        s->ResetSxdData();
        for (const auto& [type, pattern] : row.fills) {
            KeloFill_t fill;
            fill.iType = type;
            fill.sPattern = pattern;
            ASSERT_GT(s->Direct_SxdShape(x, y, z, 1, 1, 0, 0, noProps, fill, 0, true), 0) << row.name;
        }
        const auto doc = Export();
        std::vector<std::string> patterns;
        for (const xml::Node& shape : MainItems(*doc))
            patterns.push_back(shape.Attribute("FillPattern").value_or("?"));
        EXPECT_EQ(patterns, row.patterns) << row.name;
        Images images;
        for (const xml::Node& image : doc->DocumentElement().SelectNodes("Images/Image")) {
            EXPECT_EQ(AttributeNames(image), (std::vector<std::string>{"Name", "Type", "Data"}));
            images.push_back({image.Attribute("Name").value_or("?"), image.Attribute("Type").value_or("?"),
                              image.Attribute("Data").value_or("?")});
        }
        EXPECT_EQ(images, row.images) << row.name;
    }
}

TEST_F(XmlDocument, EachBlockNameGetsOneDrawingOfItsOwn)
{
    s->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false);
    // TakeRecord hands over the record just written, and the item does not show up in the main
    // drawing afterwards. The line and the point here serve as content for block files.
    const std::string line = TakeRecord();
    BlockFile("INNER", {line});
    ASSERT_GT(s->InsertBlock(0, "INNER", 0, 0, 0, 0, Identity(), {""}), 0);
    const std::string insertInner = TakeRecord();
    s->Direct_SxdPoint(9, 9, 0, 1, 1, 0, 0, noProps);
    const std::string point = TakeRecord();
    // OUTER contains an insert of INNER, so INNER is reached only through another block and not
    // from the main drawing.
    BlockFile("OUTER", {insertInner, point});
    BlockFile("O'BRIEN", {line});
    for (float x : {10.0f, 20.0f}) {
        ASSERT_GT(s->InsertBlock(0, "OUTER", x, 5, 0, 0, Identity(), {""}), 0);
        ASSERT_GT(s->InsertBlock(0, "O'BRIEN", x, 5, 0, 0, Identity(), {""}), 0);
    }
    const auto doc = Export();
    const std::vector<xml::Node> drawings = doc->DocumentElement().SelectNodes("Drawings/Drawing");
    std::vector<std::string> names, contents;
    for (const xml::Node& d : drawings) {
        names.push_back(d.Attribute("Name").value_or("?"));
        std::string c;
        for (const xml::Node& item : d.Children())
            c += item.Name() + (item.Attribute("Handle") ? "#" : "") + " ";
        contents.push_back(c);
    }
    // Both blocks are inserted twice but get one drawing each. INNER comes before O'BRIEN because
    // the blocks found inside OUTER follow it directly, ahead of the next name from the main
    // drawing.
    EXPECT_EQ(names, (std::vector<std::string>{"MainDrawing", "OUTER", "INNER", "O'BRIEN"}));
    EXPECT_EQ(contents, (std::vector<std::string>{"Block# Block# Block# Block# ", "Block Point ", "Line ", "Line "}));
    const xml::Node block = MainItems(*doc)[0];
    EXPECT_EQ(AttributeNames(block),
              (std::vector<std::string>{"Handle", "BlockName", "Key", "Layer", "Color", "Width", "Style", "zOrder",
                                        "Elevation3D", "Height3D", "x", "y", "z"}));
    EXPECT_EQ(block.Attribute("BlockName"), "OUTER");
    EXPECT_EQ(block.Attribute("Style"), "0");
    EXPECT_EQ(block.Attribute("x"), "10");
}

// A run of a block file may hold several records back to back, and a block
// saved from a selection keeps the records' status bytes as the erased
// originals had them: every record of every run is one of the block's items.
TEST_F(XmlDocument, EveryRecordOfABlockFilesRunIsWritten)
{
    s->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false);
    std::string line = TakeRecord();
    s->Direct_SxdPoint(9, 9, 0, 1, 1, 0, 0, noProps);
    std::string point = TakeRecord();
    s->Direct_SxdLine(5, 6, 0, 7, 8, 0, 1, 1, 0, 0, noProps, false);
    std::string last = TakeRecord();
    for (std::string* r : {&line, &point, &last})
        (*r)[3] = 0; // status byte 1
    // The block file has two runs, the first with two records back to back and the second with
    // one. Reading one record per run would lose the point in the middle of the expected list.
    BlockFile("LAMPA", {line + point, last});
    ASSERT_GT(s->InsertBlock(0, "LAMPA", 10, 5, 0, 0, Identity(), {""}), 0);
    const auto doc = Export();
    std::vector<std::string> items;
    // The query takes the children of the LAMPA drawing whatever their kind. Each is labelled with
    // x, or with x1 for a line, which tells the two lines apart by their start: 1 and 5.
    for (const xml::Node& item : doc->DocumentElement().SelectNodes("Drawings/Drawing[@Name='LAMPA']/*"))
        items.push_back(item.Name() + " " + item.Attribute("x").value_or(item.Attribute("x1").value_or("?")));
    EXPECT_EQ(items, (std::vector<std::string>{"Line 1", "Point 9", "Line 5"}));
}

// A Greek block name of eight letters goes out as its letters and names its
// block's drawing; so does a short one an older drawing holds in UTF-8.
TEST_F(XmlDocument, AGreekBlockNameGoesOutAsItsLetters)
{
    in->Parts().Settings->currentLcid = 1032; // Greek: code page 1253
    s->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false);
    const std::string line = TakeRecord();
    BlockFile("ΦΩΤΙΣΜΟΣ", {line});
    BlockFile("ΠΡΙΖ", {line});
    ASSERT_GT(s->InsertBlock(0, "ΦΩΤΙΣΜΟΣ", 10, 5, 0, 0, Identity(), {""}), 0);
    ASSERT_GT(s->InsertBlock(0, "ΠΡΙΖ", 20, 5, 0, 0, Identity(), {""}), 0);
    // Bytes 1 and 2 of LastRec hold the last record's position, low byte first and counted from 1.
    // Bytes 2C 01 would give 300, which is index 299 in sxdarr, hence the -1 below. The casts keep
    // a byte above 7F from turning negative and spoiling the sum.
    const size_t at = static_cast<uint8_t>(s->LastRec[1]) | static_cast<uint8_t>(s->LastRec[2]) << 8;
    const std::string utf8 = "ΠΡΙΖ";
    // Overwrites the name in the second insert with its UTF-8 form. Four Greek letters take 8
    // bytes that way, as many as the eight letters of the first name take in code page 1253.
    std::copy(utf8.begin(), utf8.end(), s->sxdarr.begin() + (at - 1 + qnLib32::kInsertNameOffset));
    const auto doc = Export();
    std::vector<std::string> names, blocks;
    for (const xml::Node& d : doc->DocumentElement().SelectNodes("Drawings/Drawing"))
        names.push_back(d.Attribute("Name").value_or("?"));
    for (const xml::Node& b : MainItems(*doc))
        blocks.push_back(b.Attribute("BlockName").value_or("?"));
    // The drawing names and the BlockName values must be the same texts, since the name is what
    // links an insert to its drawing.
    EXPECT_EQ(names, (std::vector<std::string>{"MainDrawing", "ΦΩΤΙΣΜΟΣ", "ΠΡΙΖ"}));
    EXPECT_EQ(blocks, (std::vector<std::string>{"ΦΩΤΙΣΜΟΣ", "ΠΡΙΖ"}));
}

// Puts nine items with Greek and special characters on layer 1, saves them in two encodings and
// has xmllint parse each file. It needs xmllint on the search path. Since a parser accepts wrong
// but well-formed letters, the saved bytes and the node values are checked as well.
TEST_F(XmlDocument, AnOutsideReaderTakesTheSavedDocumentInBothEncodings)
{
    std::vector<std::string> names(256);
    std::vector<int16_t> none;
    names[1] = "Στρώμα <1>";
    ASSERT_TRUE(in->Prop().SetLayers(names, none));
    std::vector<float> px = {0, 0, 0, 4, 4}, py = {0, 0, 2, 6, 2}, pz = {0, 0, 0, 0, 0};
    const rt::CodePage& greek = rt::CodePage::Get(1253);
    // The property is handed over as bytes of code page 1253, not as UTF-8, so the export has to
    // convert it.
    const std::vector<std::string> props = {"", greek.Utf8ToBytes("ιδιότητα & \"x\"")};
    // A key read from an older drawing holds the bytes of its code page.
    in->Parts().Settings->currentLcid = 1032;
    in->Parts().Handle->oKeys.SetHandleKey(s->Direct_SxdPoint(7, 8, 9, 1, 1, 0, 1, props),
                                           greek.Utf8ToBytes("κλειδί <1>"));
    // A block made of keyed items carries their keys after Chr(1) marks;
    // a host's property may hold any character below the blank.
    in->Parts().Handle->oKeys.SetHandleKey(
        s->Direct_SxdLine(1, 2, 3, 4, 5, 6, 1, 1, 0, 1, {"", std::string("a\x02\x1F\0b\tc\xEF\xBF\xBF\xEF\xBF\xBE", 13)},
                          false),
        "\x01" "1=K");
    s->Direct_SxdPolyLine(px, py, pz, 1, 1, 0, 1, props);
    s->Direct_SxdXPolyLine(px, py, pz, 1, 1, 0, 1, props);
    s->Direct_SxdEllipse(0, 0, 0, 0, 0, 0, 5, 6, 0, 2, 1, 0, 1, 1, 0, 1, props);
    s->Direct_SxdText(greek.Utf8ToBytes("κείμενο <α>"), 4, 5, 0, 2, 3, 0, Identity(), 1, 1, 2, 0, 1, props);
    KeloFill_t fill;
    fill.iType = 1;
    fill.sPattern = "AB";
    s->Direct_SxdShape(px, py, pz, 1, 1, 0, 1, props, fill, 0, true);
    s->Direct_SxdData(props);
    // A block file without records: its insert is the ninth item, and its drawing has no content.
    BlockFile("DOOR", {});
    s->InsertBlock(0, "DOOR", 1, 1, 0, 0, Identity(), props);
    for (const char* encoding : {"UTF-8", "ISO-8859-7"}) {
        // The encoding is set before the export because the declaration is built with the
        // document. The second pass writes over the same file.
        in->Prop().XMLencoding(encoding);
        const auto doc = Export();
        ASSERT_EQ(MainItems(*doc).size(), 9u);
        const QString path = QString::fromStdString(work.path().toStdString()) + "/drawing.xml";
        ASSERT_TRUE(doc->Save(path.toStdString()));
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        // Waits without a time limit. The call also returns false when the program could not be
        // started, so a machine without xmllint fails here and not at the exit code.
        ASSERT_TRUE(lint.waitForFinished(-1));
        EXPECT_EQ(lint.exitCode(), 0) << encoding << lint.readAllStandardError().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The six letters take 12 bytes in UTF-8 but one byte each in ISO-8859-7, which are
        // spelled out here because the source text itself is UTF-8.
        const QByteArray name = std::string(encoding) == "UTF-8" ? QByteArray("Στρώμα") : QByteArray("\xD3\xF4\xF1\xFE\xEC\xE1");
        EXPECT_TRUE(bytes.contains(name + " &amp;lt;1&amp;gt;")) << encoding;
        // The nodes hold the same text in both passes, as the chosen encoding affects the saved
        // bytes and the declaration.
        EXPECT_EQ(MainItems(*doc)[0].Attribute("Key"), "κλειδί &lt;1&gt;") << encoding;
        // The Chr(1) in front of the key becomes &#1; and the rest follows unchanged. The key is
        // written above as two adjacent literals because \x011 would be read as a single
        // hexadecimal escape.
        EXPECT_EQ(MainItems(*doc)[1].Attribute("Key"), "&#1;1=K") << encoding;
        // Chr(2), Chr(31) and Chr(0) become numbers and the tab stays. The bytes EF BF BF and EF
        // BF BE are U+FFFF and U+FFFE, which XML does not allow either, so they go out as 65535
        // and 65534.
        EXPECT_EQ(MainItems(*doc)[1].SelectSingleNode("Properties/Property").Attribute("Value"), "a&#2;&#31;&#0;b\tc&#65535;&#65534;")
            << encoding;
    }
}
