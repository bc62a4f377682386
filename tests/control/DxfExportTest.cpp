// The DXF writer of the command support over a started control: numbers,
// the file frame, the generated tables, the entities, the styled polyline
// and the shapes, line by line; and the files read back by an independent
// reader, python3-ezdxf, run with Debian's own python3.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/common/cGeomLib.h"
#include "control/store/prgSxd4_patternfiles.h"
#include "control/view/ViewLinks.h"
#include "control/construct/PrgRest_options.h"
#include "control/store/cModSxd2.h"
#include "control/view/prgSxd4_dxfshape.h"
#include "TextShapeBoxes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using DxfLines = std::vector<std::string>;

// The file is opened in binary so that the CR LF pairs reach DxfSplit untouched. A file that
// cannot be opened gives an empty string, and so no lines at all, instead of an error.
std::string DxfFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cuts at CR LF only, so a lone CR or LF stays visible inside its line. A tail without a closing
// CR LF is kept under a mark: "a\r\nb" gives "a" and "<no CR LF>b", which makes a comparison with
// the expected lines fail. Bytes that end in CR LF add no empty last line.
DxfLines DxfSplit(const std::string& bytes)
{
    DxfLines lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>" + bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A started control whose options folder is a folder of the test's own.
struct DxfControl : InterpControl {
    fs::path options;
    // The one path each Export writes to. A test that needs two files side by side makes up its
    // own paths in the same data folder.
    std::string file;
    DxfControl()
    {
        options = fs::path(data.path().toStdString()) / "opt";
        fs::create_directories(options);
        Dim().sDirOpt(options.string());
        // The shipped line styles, read again from there.
        std::ofstream(options / "ltype.opt", std::ios::binary) << PrgRest::OptionFileBytes("LTYPE.OPT");
        // A count of zero makes the store read its line styles anew, so the reset has to come
        // after ltype.opt is written. The tests that replace the file repeat this pair of steps.
        In().Store2().LtypeCount = 0;
        file = data.path().toStdString() + "/out.dxf";
    }
    cModKelo& Kelo() { return In().Commands(); }
    // The whole file of one export.
    DxfLines Export(const std::function<void(cModKelo&)>& body, std::array<float, 9> frame = {})
    {
        // The nine numbers are three points of x, y and z: the base point, the lower corner and
        // the upper corner of the drawing. With {1, 2, 3, 0, 0, 0, 10, 5, 0} the header shows
        // $INSBASE 1, 2 and $EXTMAX 10, 5. Left out, they are all zero.
        Kelo().OpenDxf(file, frame[0], frame[1], frame[2], frame[3], frame[4], frame[5], frame[6], frame[7],
                       frame[8]);
        body(Kelo());
        // The file is read back after it is closed, so that its end stands in it and nothing is
        // still held by the open stream.
        Kelo().CloseDxf();
        return DxfSplit(DxfFileBytes(file));
    }
    // What an export writes between the start of the entities and the end.
    DxfLines Entities(const std::function<void(cModKelo&)>& body)
    {
        // Runs a whole export and cuts the frame away, so that a test can compare the entities
        // alone. An export that writes no entity comes back as an empty list.
        const DxfLines all = Export(body);
        auto at = std::find(all.begin(), all.end(), "ENTITIES");
        EXPECT_NE(at, all.end());
        // Five lines are the least there can be: "ENTITIES" itself and the closing "  0",
        // "ENDSEC", "  0", "EOF".
        EXPECT_GE(all.end() - at, 5);
        // EXPECT does not leave the function, so the same condition is tested again; without it
        // the range below could end before it starts.
        if (at == all.end() || all.end() - at < 5)
            return {};
        return DxfLines(at + 1, all.end() - 4);
    }
};

// Joins the parts into one flat list. The inner braces only let a test group code and value pairs
// for reading: {{"  0", "POINT"}, {"  8", "0"}} gives four lines.
DxfLines DxfOf(std::initializer_list<std::initializer_list<const char*>> parts)
{
    DxfLines out;
    for (const auto& p : parts)
        for (const char* s : p)
            out.emplace_back(s);
    return out;
}

// Compares whole lines and does not tell group codes from values, so a text is counted wherever it
// stands alone on a line.
size_t DxfCount(const DxfLines& lines, const std::string& what)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), what));
}

} // namespace

// Fixes the number texts that the other expectations here are built on. Zero is "0.0", the values
// up to 1 in size carry seven decimals, and the larger ones stand without trailing zeros: 1 gives
// "1.0000000", yet 100 gives "100".
TEST(DxfExport, NumbersAndGroupCodes)
{
    const std::vector<std::pair<float, std::string>> reals{{0, "0.0"},       {1, "1.0000000"}, {0.5f, "0.5000000"},
                                                           {-0.125f, "-0.1250000"}, {1.5f, "1.5"}, {12.5f, "12.5"},
                                                           {100, "100"}};
    for (const auto& [v, text] : reals)
        EXPECT_EQ(PrgRest::RealToText(v), text) << v;
    // The same under a locale whose decimal sign is a comma, where there is one.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale answers null for a locale the system lacks; the second name is tried only then,
    // and with neither installed the comma check is passed over.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "el_GR.UTF-8")) {
        for (const auto& [v, text] : reals)
            EXPECT_EQ(PrgRest::RealToText(v), text) << v << " (comma locale)";
    }
    // The locale belongs to the whole process, so it is set back for the tests that follow. The
    // name was copied into a string because a later setlocale call may overwrite the text its
    // pointer refers to.
    std::setlocale(LC_NUMERIC, kept.c_str());
    // The number is the exact width of the result: a shorter text gets zeros in front, a longer
    // one keeps its first characters, so width 2 turns "abc" into "ab".
    const std::vector<std::tuple<int16_t, std::string, std::string>> pads{
        {4, "7", "0007"}, {2, "abc", "ab"}, {3, "abc", "abc"}};
    for (const auto& [n, in, out] : pads)
        EXPECT_EQ(PrgRest::PadWithZeros(n, in), out) << in;

    DxfControl c;
    // A real value is written as two lines, the code and then the number. The code gets two blanks
    // in front whatever its own width, so 10 becomes "  10" and 8 becomes "  8".
    const DxfLines e = c.Entities([](cModKelo& k) {
        k.DxfNb(10, 2.5f);
        k.DxfNb(8, 0);
    });
    EXPECT_EQ(e, (DxfLines{"  10", "2.5", "  8", "0.0"}));
}

// Compares the start and the end of an export without entities, then puts other templates into the
// options folder and exports again. The last part calls the writer with no file open.
TEST(DxfExport, TheFileFrame)
{
    DxfControl c;
    // The z of 3 in the base point shows nowhere in the expected header, which holds x and y only.
    // The two corners serve twice, for the extents and for the limits.
    const DxfLines all = c.Export([](cModKelo&) {}, {1, 2, 3, 0, 0, 0, 10, 5, 0});
    const DxfLines head{"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                        "  9", "$DWGCODEPAGE", "  3", "ANSI_1252",
                        "  9", "$INSBASE", "  10", "1.0000000", "  20", "2",
                        "  9", "$EXTMIN", "  10", "0.0", "  20", "0.0",
                        "  9", "$EXTMAX", "  10", "10", "  20", "5",
                        "  9", "$LIMMIN", "  10", "0.0", "  20", "0.0",
                        "  9", "$LIMMAX", "  10", "10", "  20", "5",
                        "  9", "$ORTHOMODE"};
    // The size is asserted first because the next line takes an iterator that many lines into the
    // file.
    ASSERT_GE(all.size(), head.size());
    EXPECT_EQ(DxfLines(all.begin(), all.begin() + static_cast<long>(head.size())), head);
    // The generated tables right after "TABLES"; the end.
    auto tables = std::find(all.begin(), all.end(), "TABLES");
    ASSERT_NE(tables, all.end());
    EXPECT_EQ(DxfLines(tables + 1, tables + 5), (DxfLines{"  0", "TABLE", "  2", "LTYPE"}));
    // With no entity written, the closing lines follow "ENTITIES" at once. Entities relies on this
    // when it drops the last four lines.
    EXPECT_EQ(DxfLines(all.end() - 6, all.end()), (DxfLines{"  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    // The templates were written into the options folder again.
    EXPECT_TRUE(fs::exists(c.options / "dxfhead1.opt"));
    EXPECT_TRUE(fs::exists(c.options / "dxfhead2.opt"));

    // A template without "ENDDXF" is copied to its end; without the second
    // half there are no tables.
    std::ofstream(c.options / "dxfhead1.opt", std::ios::binary) << "  0\r\nSECTION\r\nMINE   \r\n";
    // The second half is put back under an upper-case name. The lower-case file has to go first,
    // or on a file system that tells case apart both would be there and the test would not show
    // which one is read.
    fs::remove(c.options / "dxfhead2.opt");
    std::ofstream(c.options / "DXFHEAD2.OPT", std::ios::binary) << "  0\r\nENDSEC\r\nENDDXF\r\nNOT THIS\r\n";
    // Both templates are the test's own by now. "ENDDXF" ends the copying of the second half, so
    // neither that word nor the line after it may reach the export.
    const DxfLines own = c.Export([](cModKelo&) {});
    // "MINE   " comes out as "MINE": blanks at the end of a template line are cut. The next group
    // code follows directly, since this first half has no "ENDDXF" and is used up to its last
    // line.
    EXPECT_EQ(DxfLines(own.begin(), own.begin() + 4), (DxfLines{"  0", "SECTION", "MINE", "  9"}));
    EXPECT_EQ(DxfCount(own, "NOT THIS"), 0u);
    // The first "ENDSEC" is the one in the replaced second half, the second one and "EOF" are the
    // frame's own end. No generated table stands between them.
    EXPECT_EQ(DxfLines(own.end() - 6, own.end()), (DxfLines{"  0", "ENDSEC", "  0", "ENDSEC", "  0", "EOF"}));

    // Without OpenDxf nothing is written anywhere.
    fs::remove(c.file);
    // The export above has closed its file, so these two calls meet a writer that is not open.
    // They must return quietly and must not bring the removed file back.
    c.Kelo().DXFLine(0, 0, 0, 1, 1, 0);
    c.Kelo().CloseDxf();
    EXPECT_FALSE(c.Kelo().DxfIsOpen());
    EXPECT_FALSE(fs::exists(c.file));
}

// Changes the line styles and then the fonts, and reads the table made from each out of a fresh
// export.
TEST(DxfExport, TheGeneratedTables)
{
    DxfControl c;
    cModSxd2& s2 = c.In().Store2();
    // Exports anew at each call, so the table reflects what the test has set just before. The
    // result is empty when there is no such table.
    auto tableOf = [&](const std::string& name) {
        const DxfLines all = c.Export([](cModKelo&) {});
        DxfLines out;
        // A table opens with "TABLE", "  2" and its name, hence the name at i + 2 and the content
        // from i + 3. The result therefore starts with a group code, and its element 1 is the
        // first value of the table's head.
        for (size_t i = 0; i + 3 < all.size(); ++i)
            if (all[i] == "TABLE" && all[i + 2] == name) {
                for (size_t j = i + 3; j < all.size() && all[j] != "ENDTAB"; ++j)
                    out.push_back(all[j]);
                break;
            }
        return out;
    };
    std::ofstream(c.options / "ltype.opt", std::ios::binary) << "0\r\n0\r\n";
    s2.LtypeCount = 0;
    // With no line styles in the file nothing may be left between the table's name and its end,
    // not even an entry for a continuous line.
    EXPECT_TRUE(tableOf("LTYPE").empty());
    std::ofstream(c.options / "ltype.opt", std::ios::binary)
        << "3\r\n2\r\nA\r\n0.5,-0.25\r\nB\r\n1\r\nC\r\n0.25,-0.5\r\n";
    s2.LtypeCount = 0;
    const DxfLines ltype = tableOf("LTYPE");
    ASSERT_FALSE(ltype.empty());
    // The value in the table's head is no count of what follows: it is 25 here while four entries
    // are expected.
    EXPECT_EQ(ltype[1], "    25");
    // The table's own name was skipped by tableOf, so the word counts entries: four of them for a
    // file with three styles, CONTINUOUS being named once.
    EXPECT_EQ(DxfCount(ltype, "LTYPE"), 4u);
    EXPECT_EQ(DxfCount(ltype, "CONTINUOUS"), 1u);

    c.Prop().FontName("Arial");
    // The position in the list is the font's number, and position 0 is passed over. The empty
    // position 2 gets no entry and the later fonts keep their numbers, so FONT3 follows FONT1.
    // STANDARD takes its face from FontName.
    ASSERT_TRUE(c.Prop().SetFonts({"", "Serif", "", "Mono", "Sans", "Courier"}, {0, 0, 0, 0, 0, 0}));
    const DxfLines style = tableOf("STYLE");
    ASSERT_GE(style.size(), 2u);
    EXPECT_EQ(style[1], "    2");
    DxfLines names, faces;
    // The line after "  2" is an entry's name and the one after "  3" its face. The table's own "
    // 2" is not met here, because tableOf starts behind it.
    for (size_t i = 0; i + 1 < style.size(); ++i) {
        if (style[i] == "  2")
            names.push_back(style[i + 1]);
        if (style[i] == "  3")
            faces.push_back(style[i + 1]);
    }
    EXPECT_EQ(names, (DxfLines{"STANDARD", "FONT1", "FONT3", "FONT4", "FONT5"}));
    EXPECT_EQ(faces, (DxfLines{"Arial", "Serif", "Mono", "Sans", "Courier"}));
}

// Each case writes a few entities and gives the exact lines expected for them. After the cases
// come the lines-only mode and a suppressed line.
TEST(DxfExport, EntitiesLineByLine)
{
    DxfControl c;
    std::vector<std::string> layers(256);
    std::vector<int16_t> states;
    // Only layer 1 gets a name. Layer 5 in the cases has none and is written as its number, "5",
    // and layer 0 is written as "0".
    layers[1] = "Walls";
    ASSERT_TRUE(c.Prop().SetLayers(layers, states));
    c.Kelo().SetDxfLayer(0);
    c.Kelo().SetDxfColor(0);
    c.Kelo().SetDxfStyle(0);
    struct Case {
        std::string name;
        std::function<void(cModKelo&)> write;
        DxfLines lines;
    };
    // Colours are written with four blanks in front of the number, "    7" or "    256".
    // Coordinate lists for a polygon count from index 1, the leading 0 being a filler; the
    // polygon's z list holds a surplus 9 at its end, which must not be written.
    const std::vector<Case> cases{
        {"a point before any layer or colour",
         [](cModKelo& k) { k.DxfPOINT(1, 2, 0); },
         DxfOf({{"  0", "POINT"}, {"  8", "0", "  62", "    0"}, {"  10", "1.0000000", "  20", "2", "  30", "0.0"}})},
        {"a layer without a name, colours 7 and 256",
         [](cModKelo& k) {
             k.SetDxfLayer(5);
             k.SetDxfColor(7);
             k.DXFLine(0, 0, 0, 2, 3, 0);
             k.SetDxfLayer(1);
             k.SetDxfColor(256);
             k.dxfCIRCLE(0, 0, 0, 0.5f);
         },
         DxfOf({{"  0", "LINE", "  8", "5", "  62", "    7"},
                {"  10", "0.0", "  20", "0.0", "  30", "0.0", "  11", "2", "  21", "3", "  31", "0.0"},
                {"  0", "CIRCLE", "  8", "Walls", "  62", "    256"},
                {"  10", "0.0", "  20", "0.0", "  30", "0.0", "  40", "0.5000000"}})},
        {"a named style adds group 6",
         [](cModKelo& k) {
             k.SetDxfLayer(0);
             k.SetDxfColor(1);
             // Style 1 is DASHED in the shipped line styles. Group 6 stands between layer and
             // colour, and with style 0, as in the other cases, it is left out.
             k.SetDxfStyle(1);
             k.DxfPOINT(0, 0, 0);
         },
         DxfOf({{"  0", "POINT", "  8", "0", "  6", "DASHED", "  62", "    1"},
                {"  10", "0.0", "  20", "0.0", "  30", "0.0"}})},
        {"a text with an empty style",
         [](cModKelo& k) {
             // The style is passed by reference: an empty one is replaced by "STANDARD" in the
             // caller's variable as well as in the file.
             std::string style;
             k.DxfTEXT(1, 1, 0, 2.5f, 0, style, "AB");
             EXPECT_EQ(style, "STANDARD");
         },
         DxfOf({{"  0", "TEXT", "  8", "0", "  62", "    0"},
                {"  10", "1.0000000", "  20", "1.0000000", "  30", "0.0", "  40", "2.5", "  1", "AB", "  50", "0.0"},
                {"  41", "1", "  7", "STANDARD"}})},
        // A text of several lines (a text shape's) stays one value line:
        // a line break inside it would end the value and break the file.
        {"a text of several lines",
         [](cModKelo& k) {
             // CR LF together count as one break, and so does a CR or an LF alone, which is why
             // each of the three breaks gives a single blank.
             std::string style = "FONT2";
             k.DxfTEXT(1, 1, 0, 2.5f, 0, style, "AB\r\nCD\rEF\nG");
         },
         DxfOf({{"  0", "TEXT", "  8", "0", "  62", "    0"},
                {"  10", "1.0000000", "  20", "1.0000000", "  30", "0.0", "  40", "2.5", "  1", "AB CD EF G",
                 "  50", "0.0"},
                {"  41", "1", "  7", "FONT2"}})},
        {"a rectangle is two triangles p1 p2 p3 and p3 p4 p1",
         [](cModKelo& k) { k.DxfSolidRectangle(0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0); },
         DxfOf({{"  0", "SOLID", "  8", "0", "  62", "    0"},
                {"  10", "0.0", "  20", "0.0", "  30", "0.0", "  11", "2", "  21", "0.0", "  31", "0.0"},
                {"  12", "2", "  22", "2", "  32", "0.0", "  13", "2", "  23", "2", "  33", "0.0"},
                {"  0", "SOLID", "  8", "0", "  62", "    0"},
                {"  10", "2", "  20", "2", "  30", "0.0", "  11", "0.0", "  21", "2", "  31", "0.0"},
                {"  12", "0.0", "  22", "0.0", "  32", "0.0", "  13", "0.0", "  23", "0.0", "  33", "0.0"}})},
        {"a polygon of four points",
         [](cModKelo& k) { k.DxfPolygon({0, 0, 2, 2, 0}, {0, 0, 0, 2, 2}, {0, 0, 0, 0, 0, 9}); },
         DxfOf({{"  0", "POLYLINE", "  8", "0", "  62", "    0", " 70", "    1", " 66", "    1"},
                {"  0", "VERTEX", "  8", "0", "  62", "    0", "  10", "0.0", "  20", "0.0", "  30", "0.0"},
                {"  0", "VERTEX", "  8", "0", "  62", "    0", "  10", "2", "  20", "0.0", "  30", "0.0"},
                {"  0", "VERTEX", "  8", "0", "  62", "    0", "  10", "2", "  20", "2", "  30", "0.0"},
                {"  0", "VERTEX", "  8", "0", "  62", "    0", "  10", "0.0", "  20", "2", "  30", "0.0"},
                {"  0", "SEQEND", "  8", "0", "  62", "    0"}})},
        {"a line that is no number is left out, the next one written",
         [](cModKelo& k) {
             // An infinite or undefined number has no DXF text. The whole entity is dropped and
             // not just the one value, so no "LINE" or "CIRCLE" head stands without its
             // coordinates.
             k.DXFLine(0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0);
             k.dxfCIRCLE(0, 0, 0, std::nanf(""));
             k.DxfPOINT(3, 3, 3);
         },
         DxfOf({{"  0", "POINT", "  8", "0", "  62", "    0"}, {"  10", "3", "  20", "3", "  30", "3"}})},
    };
    for (const Case& k : cases) {
        // Layer, colour and style stay set in the command support, so each case starts from zero
        // and does not take over what the case before it left.
        c.Kelo().SetDxfLayer(0);
        c.Kelo().SetDxfColor(0);
        c.Kelo().SetDxfStyle(0);
        EXPECT_EQ(c.Entities(k.write), k.lines) << k.name;
    }

    // The lines-only mode: a polygon's sides, the last back to point 1 also
    // when point 4 repeats point 1.
    c.Prop().OnlyLinesACADExportOn(-1);
    // The points are (0, 0), (2, 0), (2, 2) and again (0, 0). Four points give four sides, the
    // fourth running from point 4 back to point 1 and so having no length.
    const DxfLines lines =
        c.Entities([](cModKelo& k) { k.DxfPolygon({0, 0, 2, 2, 0}, {0, 0, 0, 2, 0}, {0, 0, 0, 0, 0}); });
    c.Prop().OnlyLinesACADExportOn(0);
    EXPECT_EQ(DxfCount(lines, "LINE"), 4u);
    // Twelve lines are the six code and value pairs of one LINE's two ends, so this is the
    // zero-length closing side.
    const DxfLines last(lines.end() - 12, lines.end());
    EXPECT_EQ(last, (DxfLines{"  10", "0.0", "  20", "0.0", "  30", "0.0", "  11", "0.0", "  21", "0.0", "  31", "0.0"}));

    // A suppressed line sets the state and the caller's colour only.
    int16_t colour = 4;
    // The first argument is the layer, the second suppresses the line. The writer's state takes
    // the colour as it came in, 4, and the caller's variable is then given the draw colour 9;
    // layer 1 and style 2 are taken over too.
    const DxfLines none = c.Entities([&](cModKelo& k) { k.NearDXFline(1, 1, 0, 0, 0, 1, 1, 0, colour, 9, 2); });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(colour, 9);
    EXPECT_EQ(c.Kelo().DxfLayerName(), "Walls");
    EXPECT_EQ(c.Kelo().DxfColour(), 4);
    EXPECT_EQ(c.Kelo().DxfStyle(), 2);
}

namespace {

// The two ends of a segment in the plane; DxfCollect adds a z of 0 to both.
struct DxfSeg {
    float x1, y1, x2, y2;
};

// Fills the polyline collection, whose rows are numbered from 1. Each row is given colour 3 and
// width 1, but the colour in the file is the one handed to SetDxfPolyLine: a test that passes 5
// finds 5.
void DxfCollect(cModKelo& k, const std::vector<DxfSeg>& segs, int16_t style = 0)
{
    int16_t n = 0;
    for (const DxfSeg& s : segs)
        k.PushPolyLineVertices(++n, s.x1, s.y1, 0, s.x2, s.y2, 0, 3, 1, style);
}

// The vertices of the POLYLINEs and the ends of the LINEs written, as text.
std::vector<std::string> DxfShapes(const DxfLines& lines)
{
    std::vector<std::string> out;
    std::string* open = nullptr;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "  0")
            continue;
        const std::string& kind = lines[i + 1];
        if (kind == "POLYLINE" || kind == "LINE" || kind == "SOLID" || kind == "TEXT" || kind == "POINT") {
            out.push_back(kind);
            // The pointer is taken again after each push_back, since a growing vector may move its
            // strings. A VERTEX starts no string of its own and so adds its point to the POLYLINE
            // that is open.
            open = &out.back();
        } else if (kind == "SEQEND") {
            // The polyline ends here; nothing that follows may be added to its string until
            // another shape opens.
            open = nullptr;
        }
        if (!open)
            continue;
        // Walks the entity in code and value pairs up to the next "  0". Codes 10 to 13 carry an
        // x, and the matching y is the value of the next pair, hence j + 1 and j + 3. The z is not
        // collected.
        for (size_t j = i + 2; j + 1 < lines.size() && lines[j] != "  0"; j += 2)
            if (lines[j] == "  10" || lines[j] == "  11" || lines[j] == "  12" || lines[j] == "  13")
                *open += " " + lines[j + 1] + "," + lines[j + 3];
    }
    return out;
}

} // namespace

// Collects segments, checks how they are joined into a chain, and compares the POLYLINE or LINEs
// that SetDxfPolyLine makes of them, along with the state it leaves behind.
TEST(DxfExport, StyledPolylines)
{
    DxfControl c;
    // The segment b is stored from (1, 1) to (1, 0), against the direction of the chain. Turned
    // round it starts where a ends, and its new end (1, 1) is where d begins.
    const DxfSeg a{0, 0, 1, 0}, b{1, 1, 1, 0}, d{1, 1, 0, 1};
    // The chain test turns the second segment round.
    DxfCollect(c.Kelo(), {a, b, d});
    // -1 is the control's true here: the three segments form one chain.
    EXPECT_EQ(c.Kelo().IsContPolyline(), -1);
    c.Kelo().ShowPolylineByStyle(0); // empties it
    EXPECT_EQ(c.Kelo().PolyRowCount(), 0);

    int16_t colour = 3;
    const DxfLines first = c.Entities([&](cModKelo& k) {
        DxfCollect(k, {a, b, d});
        // The third argument is the layer. The polyline takes the caller's colour, 3, and the
        // variable comes back holding the draw colour, 9.
        k.SetDxfPolyLine(0, 1, 0, colour, 9);
    });
    auto vertex = [](const char* x, const char* y) {
        return DxfLines{"  0", "VERTEX", "  8", "0", "  62", "    3", "  10", x, "  20", y, "  30", "0.0"};
    };
    // This head and its end differ from those DxfPolygon writes: there is no group 70, group 66
    // has two blanks, and SEQEND carries neither layer nor colour.
    DxfLines expected{"  0", "POLYLINE", "  8", "0", "  62", "    3", "  66", "    1"};
    // Three segments give four vertices, the start of each one and the end of the last, so a
    // shared point is written once.
    for (const auto& [x, y] : std::vector<std::pair<const char*, const char*>>{
             {"0.0", "0.0"}, {"1.0000000", "0.0"}, {"1.0000000", "1.0000000"}, {"0.0", "1.0000000"}}) {
        const DxfLines v = vertex(x, y);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    expected.insert(expected.end(), {"  0", "SEQEND"});
    EXPECT_EQ(first, expected);
    EXPECT_EQ(colour, 9);

    struct Case {
        std::string name;
        std::vector<DxfSeg> segs;
        bool linesOnly, suppress;
        std::vector<std::string> shapes;
    };
    // s1 to s4 are the sides of a unit square in running order, far touches none of them, and o3
    // goes on from the end of s2, away from the square.
    const DxfSeg s1{0, 0, 1, 0}, s2{1, 0, 1, 1}, s3{1, 1, 0, 1}, s4{0, 1, 0, 0}, far{5, 5, 6, 6};
    const DxfSeg o3{1, 1, 2, 1};
    // Two segments become one POLYLINE even when apart: it takes both starts and the last end, so
    // (1, 0) is not written. A closed square stored out of order is sorted into one POLYLINE,
    // whereas an open chain stored out of order stays as single LINEs in the stored order.
    const std::vector<Case> cases{
        {"two segments that do not touch", {s1, far}, false, false,
         {"POLYLINE 0.0,0.0 5,5 6,6"}},
        {"a closed square stored 1, 3, 2, 4", {s1, s3, s2, s4}, false, false,
         {"POLYLINE 0.0,0.0 1.0000000,0.0 1.0000000,1.0000000 0.0,1.0000000 0.0,0.0"}},
        {"an open chain stored 1, 3, 2", {s1, o3, s2}, false, false,
         {"LINE 0.0,0.0 1.0000000,0.0", "LINE 1.0000000,1.0000000 2,1.0000000", "LINE 1.0000000,0.0 1.0000000,1.0000000"}},
        {"lines only", {s1, s2, s3}, true, false,
         {"LINE 0.0,0.0 1.0000000,0.0", "LINE 1.0000000,0.0 1.0000000,1.0000000",
          "LINE 1.0000000,1.0000000 0.0,1.0000000"}},
        {"suppressed", {s1, s2, s3}, false, true, {}},
    };
    for (const Case& k : cases) {
        c.Prop().OnlyLinesACADExportOn(k.linesOnly ? -1 : 0);
        colour = 5;
        const DxfLines lines = c.Entities([&](cModKelo& kelo) {
            // Layer 7 is set on purpose: finding layer 0 afterwards shows that SetDxfPolyLine set
            // its own layer, in the suppressed case too. The style of 1 checked below comes from
            // the collected segments.
            kelo.SetDxfLayer(7);
            DxfCollect(kelo, k.segs, 1);
            kelo.SetDxfPolyLine(k.suppress ? 1 : 0, 1, 0, colour, 9);
        });
        EXPECT_EQ(DxfShapes(lines), k.shapes) << k.name;
        EXPECT_EQ(colour, 9) << k.name;
        EXPECT_EQ(c.Kelo().DxfLayerName(), "0") << k.name;
        EXPECT_EQ(c.Kelo().DxfStyle(), 1) << k.name;
        if (k.name == "an open chain stored 1, 3, 2") {
            // The first LINE in the colour, the others in the draw colour.
            DxfLines colours;
            // Group 62 appears once in each LINE, so the list has one colour for each segment, in
            // the order written.
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] == "  62")
                    colours.push_back(lines[i + 1]);
            EXPECT_EQ(colours, (DxfLines{"    5", "    9", "    9"}));
        }
    }
    c.Prop().OnlyLinesACADExportOn(0);
    // An empty collection: nothing, the caller's colour as it was.
    colour = 5;
    // An empty collection must return before it touches anything: layer 3 and colour 5 stay, where
    // a suppressed polyline would have changed both.
    c.Kelo().SetDxfLayer(3);
    EXPECT_TRUE(c.Entities([&](cModKelo& k) { k.SetDxfPolyLine(0, 1, 0, colour, 9); }).empty());
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(c.Kelo().DxfLayerName(), "3");
}

// Sends outlines with different fills, flags and vertex counts through ExportShapeToDxf and
// compares kinds and points. Text shapes follow, with their height read from the raw lines.
TEST(DxfExport, Shapes)
{
    DxfControl c;
    const int32_t kl = c.In().klIndex();
    // Vertices count from 1, so a filler goes in front of both lists and the count handed over is
    // one less than their size. The colour goes in as 2 and the draw colour is 6.
    auto shape = [&](std::vector<float> x, std::vector<float> y, const KeloFill_t& fill, int16_t suppress = 0) {
        x.insert(x.begin(), 0.0f);
        y.insert(y.begin(), 0.0f);
        std::vector<float> z(x.size(), 0.0f);
        int16_t colour = 2;
        const DxfLines lines = c.Entities([&](cModKelo&) {
            prgSxd4::ExportShapeToDxf(static_cast<int32_t>(x.size() - 1), x, y, z, fill, 0, suppress, colour, 6, 0,
                                      kl);
        });
        return DxfShapes(lines);
    };
    KeloFill_t solid;
    solid.iType = 0;
    solid.iInForeColor = 4;
    KeloFill_t hollow;
    hollow.iType = 1;
    // A triangle needs a single SOLID, whose fourth point repeats the third. The outline follows
    // it, closed by writing the first vertex once more.
    EXPECT_EQ(shape({0, 2, 0}, {0, 0, 2}, solid),
              (std::vector<std::string>{"SOLID 0.0,0.0 2,0.0 0.0,2 0.0,2",
                                        "POLYLINE 0.0,0.0 2,0.0 0.0,2 0.0,0.0"}));
    const std::vector<std::string> square = shape({0, 1, 1, 0}, {0, 0, 1, 1}, solid);
    // Four triangles and the outline. Asserted, because back() is called on the list below.
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(std::count_if(square.begin(), square.end(), [](const std::string& s) { return s.rfind("SOLID", 0) == 0; }),
              4);
    EXPECT_EQ(square.back(), "POLYLINE 0.0,0.0 1.0000000,0.0 1.0000000,1.0000000 0.0,1.0000000 0.0,0.0");
    c.Prop().OnlyLinesACADExportOn(-1);
    const std::vector<std::string> lines = shape({0, 1, 1, 0}, {0, 0, 1, 1}, solid);
    c.Prop().OnlyLinesACADExportOn(0);
    // The lines-only mode changes the outline alone: the four SOLIDs remain, and the closed
    // POLYLINE turns into four LINEs.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("SOLID", 0) == 0; }),
              4);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("LINE", 0) == 0; }),
              4);
    // The fan triangles cover the square whole.
    EXPECT_EQ(shape({0, 1, 1, 0}, {0, 0, 1, 1}, hollow),
              (std::vector<std::string>{"POLYLINE 0.0,0.0 1.0000000,0.0 1.0000000,1.0000000 0.0,1.0000000 0.0,0.0"}));
    // Two distinct vertices, after the repeated one goes: nothing.
    EXPECT_TRUE(shape({0, 1, 1}, {0, 0, 0}, solid).empty());
    // The polyline flag: the vertices as they are, the last one left out.
    KeloFill_t flagged = hollow;
    // Five vertices go in, and the last one, (9, 9), must not show up in the outline, which closes
    // from the fourth back to the first.
    flagged.lFlags = 2048;
    EXPECT_EQ(shape({0, 2, 2, 0, 9}, {0, 0, 2, 2, 9}, flagged),
              (std::vector<std::string>{"POLYLINE 0.0,0.0 2,0.0 2,2 0.0,2 0.0,0.0"}));
    // An extended vector fill: its last vertex is the pattern's anchor, no
    // corner of the outline.
    KeloFill_t anchored = hollow;
    // The outline is the same as with the flag above, but here the fill type alone makes the
    // export leave (9, 9) out.
    anchored.iType = 7;
    EXPECT_EQ(shape({0, 2, 2, 0, 9}, {0, 0, 2, 2, 9}, anchored),
              (std::vector<std::string>{"POLYLINE 0.0,0.0 2,0.0 2,2 0.0,2 0.0,0.0"}));
    // Suppressed: nothing, the state set.
    c.Kelo().SetDxfColor(0);
    // The colour is set to 0 just before, so the 2 found afterwards can only come from the
    // suppressed export.
    EXPECT_TRUE(shape({0, 1, 1, 0}, {0, 0, 1, 1}, solid, 1).empty());
    EXPECT_EQ(c.Kelo().DxfColour(), 2);
    // One vertex a POINT, two a LINE.
    EXPECT_EQ(shape({3}, {4}, hollow), (std::vector<std::string>{"POINT 3,4"}));
    EXPECT_EQ(shape({3, 5}, {4, 4}, hollow), (std::vector<std::string>{"LINE 3,4 5,4"}));

    // A text shape: the text, then its border unless the border is off.
    KeloFill_t text;
    text.iType = 8;
    // An empty text leaves nothing to write: the border is left out as well, although it is not
    // switched off.
    text.sPattern = c.In().Store2().CreateTextPatternString("", "Arial", 0, 400, 0, 0, 0);
    EXPECT_TRUE(shape({0, 0, 4, 4}, {0, 1, 1, 0}, text).empty());
    text.sPattern = c.In().Store2().CreateTextPatternString("AB", "Arial", 0, 400, 0, 0, 0);
    // Unlike the outlines above, this border is not closed: it ends at the fourth vertex. The text
    // stands at (0, 0), the lower corner of the box's first side.
    EXPECT_EQ(shape({0, 0, 4, 4}, {0, 1, 1, 0}, text),
              (std::vector<std::string>{"TEXT 0.0,0.0", "POLYLINE 0.0,0.0 0.0,1.0000000 4,1.0000000 4,0.0"}));
    // The flag that switches the border off.
    text.lFlags = 4096;
    // Called directly, not through the shape helper, because the raw lines are needed: DxfShapes
    // leaves the text height out.
    const DxfLines textOnly = c.Entities([&](cModKelo&) {
        std::vector<float> x{0, 0, 0, 4, 4}, y{0, 0, 1, 1, 0}, z(5, 0.0f);
        int16_t colour = 2;
        prgSxd4::ExportShapeToDxf(4, x, y, z, text, 0, 0, colour, 6, 0, kl);
    });
    EXPECT_EQ(DxfShapes(textOnly), (std::vector<std::string>{"TEXT 0.0,0.0"}));
    // Group 40 holds the text height. The box's first side runs from (0, 0) to (0, 1), so a height
    // of 1 is expected.
    auto height = std::find(textOnly.begin(), textOnly.end(), "  40");
    ASSERT_NE(height, textOnly.end());
    EXPECT_EQ(*(height + 1), "1.0000000"); // axis-parallel: the height is d
    // Turned (the height side from vertex 1 at 126.87 degrees, the text at
    // 36.87): the height is still that side's length, 5.
    const DxfLines turned = c.Entities([&](cModKelo&) {
        std::vector<float> x{0, 0, -3, 5, 8}, y{0, 0, 4, 10, 6}, z(5, 0.0f);
        int16_t colour = 2;
        prgSxd4::ExportShapeToDxf(4, x, y, z, text, 0, 0, colour, 6, 0, kl);
    });
    height = std::find(turned.begin(), turned.end(), "  40");
    ASSERT_NE(height, turned.end());
    EXPECT_EQ(*(height + 1), "5");
    EXPECT_NE(std::find(textOnly.begin(), textOnly.end(), "STANDARD"), textOnly.end());
}

// The written files read by python3-ezdxf: strictly, and through its
// recover reader with an audit that finds nothing to mend.
TEST(DxfExport, ReadByAnIndependentReader)
{
    const QString python = QStringLiteral("/usr/bin/python3"); // Debian's own
    // A missing interpreter fails the test and does not skip it; the message names the script that
    // installs it.
    ASSERT_TRUE(QFile::exists(python)) << "python3 (scripts/install-deps.sh)";
    DxfControl c;
    const std::string lines = c.data.path().toStdString() + "/lines.dxf";
    const std::string mixed = c.data.path().toStdString() + "/mixed.dxf";
    cModKelo& k = c.Kelo();
    k.OpenDxf(lines, 0, 0, 0, 0, 0, 0, 100, 100, 0);
    int16_t colour = 1;
    // Ten rows of a hundred short lines: i = 250 gives a line from (50, 2) to (50.5, 2) in style
    // 1. Styles 0, 1 and 2 take turns, so LINEs with and without a style name go through the
    // reader.
    for (int i = 0; i < 1000; ++i)
        k.NearDXFline(0, 0, float(i % 100), float(i / 100), 0, float(i % 100) + 0.5f, float(i / 100), 0, colour, 1,
                      i % 3);
    // Three touching segments on layer 2, which the reader has to find as one POLYLINE of four
    // points.
    DxfCollect(k, {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}}, 1);
    k.SetDxfPolyLine(0, 1, 2, colour, 1);
    KeloFill_t solid;
    // A square from 10 to 11 on layer 3. Its middle lies at 10.5, which the check on the triangles
    // uses further down. The fill is left at its defaults and counts as solid.
    std::vector<float> x{0, 10, 11, 11, 10}, y{0, 10, 10, 11, 11}, z(5, 0.0f);
    prgSxd4::ExportShapeToDxf(4, x, y, z, solid, 3, 0, colour, 1, 0, c.In().klIndex());
    k.CloseDxf();

    // Greek names and text in the Greek code page.
    c.In().Parts().Settings->currentLcid = 1032;
    std::vector<std::string> layers(256);
    std::vector<int16_t> states;
    layers[1] = "Πίνακας";
    ASSERT_TRUE(c.Prop().SetLayers(layers, states));
    // The language was changed before the file is opened, because the code page is named in the
    // header and the Greek names have to be written in it.
    k.OpenDxf(mixed, 0, 0, 0, 0, 0, 0, 10, 10, 0);
    k.SetDxfLayer(1);
    k.SetDxfColor(2);
    k.DxfPOINT(1, 2, 0);
    k.dxfCIRCLE(5, 5, 0, 2);
    std::string style;
    k.DxfTEXT(1, 1, 0, 0.5f, 0, style, "Πίνακας");
    c.Prop().OnlyLinesACADExportOn(-1);
    // Three points in lines-only mode come out as three LINEs, the last three kinds expected from
    // this file.
    k.DxfPolygon({0, 0, 4, 4}, {0, 0, 0, 3}, {0, 0, 0, 0});
    c.Prop().OnlyLinesACADExportOn(0);
    k.CloseDxf();
    // Set back at once, so that nothing after the export works under the Greek code page.
    c.In().Parts().Settings->currentLcid = 1033;

    QProcess py;
    // One run checks both files. The script prints a JSON object with one entry for each file,
    // found under the path it was given.
    py.start(python, {QStringLiteral(DXF_CHECK_PY), QString::fromStdString(lines), QString::fromStdString(mixed)});
    ASSERT_TRUE(py.waitForFinished(120000));
    const QByteArray out = py.readAllStandardOutput();
    // What the script wrote to both outputs goes into the failure message, so its own account of
    // the error is not lost.
    ASSERT_EQ(py.exitCode(), 0) << out.toStdString() << py.readAllStandardError().toStdString();
    const QJsonObject files = QJsonDocument::fromJson(out).object();
    const QJsonObject a = files[QString::fromStdString(lines)].toObject();
    const QJsonObject b = files[QString::fromStdString(mixed)].toObject();
    for (const QJsonObject& f : {a, b}) {
        EXPECT_EQ(f["recover_errors"].toInt(), 0);
        EXPECT_EQ(f["audit_errors"].toInt(), 0);
    }
    EXPECT_EQ(a["codepage"].toString(), "ANSI_1252");
    EXPECT_EQ(b["codepage"].toString(), "ANSI_1253");
    std::map<std::string, int> kinds;
    QJsonArray polyline, solids;
    for (const QJsonValue& v : a["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        ++kinds[e["type"].toString().toStdString() + "@" + e["layer"].toString().toStdString()];
        // The layer is part of the condition because the outline of the square on layer 3 is a
        // POLYLINE too.
        if (e["type"].toString() == "POLYLINE" && e["layer"].toString() == "2")
            polyline = e["points"].toArray();
        if (e["type"].toString() == "SOLID")
            solids.append(e["points"]);
    }
    EXPECT_EQ(kinds["LINE@0"], 1000);
    EXPECT_EQ(kinds["POLYLINE@2"], 1);
    // The square's four fan triangles and its outline are both on layer 3, apart from the thousand
    // lines on layer 0.
    EXPECT_EQ(kinds["SOLID@3"], 4);
    EXPECT_EQ(kinds["POLYLINE@3"], 1);
    ASSERT_EQ(polyline.size(), 4);
    // The points run (0, 0), (1, 0), (1, 1), (0, 1). An x of 1 in the third and a y of 1 in the
    // fourth show that the order survived.
    EXPECT_EQ(polyline[2].toArray()[0].toDouble(), 1.0);
    EXPECT_EQ(polyline[3].toArray()[1].toDouble(), 1.0);
    ASSERT_EQ(solids.size(), 4);
    for (const QJsonValue& s : solids) // every triangle has a corner at the square's middle
        EXPECT_EQ(s.toArray()[2].toArray()[0].toDouble(), 10.5);
    std::vector<std::string> types;
    QString text;
    for (const QJsonValue& v : b["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        types.push_back(e["type"].toString().toStdString());
        // Name and text come back in the same Greek letters only if the bytes written agree with
        // the code page in the header.
        EXPECT_EQ(e["layer"].toString(), QStringLiteral("Πίνακας"));
        if (e["type"].toString() == "TEXT")
            text = e["text"].toString();
    }
    EXPECT_EQ(types, (std::vector<std::string>{"POINT", "CIRCLE", "TEXT", "LINE", "LINE", "LINE"}));
    EXPECT_EQ(text, QStringLiteral("Πίνακας"));
}

// The file read by ezdxf (Debian's own python3) strictly and audited: what
// the checking script tells of it, or why it could not be read at all.
std::string DxfReadByEzdxf(const std::string& file, QJsonObject& found)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // Failures are returned as text, since a function that returns a value cannot use ASSERT. An
    // empty answer means success, and found is set only then.
    if (!QFile::exists(python)) return "python3 (scripts/install-deps.sh)";
    QProcess py;
    py.start(python, {QStringLiteral(DXF_CHECK_PY), QString::fromStdString(file)});
    if (!py.waitForFinished(120000)) return "the checking script did not end";
    const QByteArray out = py.readAllStandardOutput();
    if (py.exitCode() != 0) return out.toStdString() + py.readAllStandardError().toStdString();
    found = QJsonDocument::fromJson(out).object()[QString::fromStdString(file)].toObject();
    return {};
}

// Each entity the reader found as "KIND@layer", in the file's order.
std::vector<std::string> DxfKindsOnLayers(const QJsonObject& found)
{
    // One string for each entity, so that a single comparison covers number, order, kind and
    // layer.
    std::vector<std::string> seen;
    for (const QJsonValue& v : found["entities"].toArray())
        seen.push_back(v.toObject()["type"].toString().toStdString() + "@" +
                       v.toObject()["layer"].toString().toStdString());
    return seen;
}

// A layer may be named with characters that a DXF layer name cannot hold
// (a user's "Φωτισμός/Πρίζες"); the file must still be read, strictly and
// with an audit that finds nothing to mend, each such character then
// standing as "_". Other names are written as they are.
TEST(DxfExport, LayerNamesAReaderRefusesAreWrittenReadably)
{
    struct Row {
        const char* name;
        const char* written;
    };
    // Each refused character gives its own "_", so the seven after the q become seven underscores.
    // The last row holds dash, dot, comma, blank and other signs that have to pass unchanged.
    const Row rows[] = {
        {"Φωτισμός/Πρίζες", "Φωτισμός_Πρίζες"},
        {"Κάτοψη: Ισόγειο", "Κάτοψη_ Ισόγειο"},
        {"a<b>c", "a_b_c"},
        {"x\\y", "x_y"},
        {"q?*=;\"`|", "q_______"},
        {"Α-Β.Γ 1,2 #$&'()", "Α-Β.Γ 1,2 #$&'()"},
    };
    DxfControl c;
    c.In().Parts().Settings->currentLcid = 1032;
    std::vector<std::string> layers(256);
    std::vector<int16_t> states;
    // Row i becomes layer i + 1, as layer 0 is not one of the named ones.
    for (size_t i = 0; i < std::size(rows); ++i)
        layers[i + 1] = rows[i].name;
    ASSERT_TRUE(c.Prop().SetLayers(layers, states));
    cModKelo& k = c.Kelo();
    k.OpenDxf(c.file, 0, 0, 0, 0, 0, 0, 10, 10, 0);
    int16_t colour = 1;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto layer = static_cast<int16_t>(i + 1);
        // A single line and a polyline are written on each layer, because the layer name must come
        // out readable from both ways of writing.
        k.NearDXFline(layer, 0, 0, 0, 0, 1, 1, 0, colour, 1, 0);
        DxfCollect(k, {{0, 0, 1, 0}, {1, 0, 1, 1}});
        k.SetDxfPolyLine(0, 1, layer, colour, 1);
    }
    k.CloseDxf();
    c.In().Parts().Settings->currentLcid = 1033;

    QJsonObject f;
    const std::string error = DxfReadByEzdxf(c.file, f);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(f["recover_errors"].toInt(), 0);
    EXPECT_EQ(f["audit_errors"].toInt(), 0);
    const std::vector<std::string> seen = DxfKindsOnLayers(f);
    std::vector<std::string> expected;
    // The file order is a LINE and then a POLYLINE for each row; the two touching segments make
    // just one POLYLINE.
    for (const Row& r : rows) {
        expected.push_back(std::string("LINE@") + r.written);
        expected.push_back(std::string("POLYLINE@") + r.written);
    }
    EXPECT_EQ(seen, expected);
}

// Under a Western code page the Greek letters of a layer name have no byte
// of their own and are written as the page's "?", which no layer name may
// hold: they stand as "_" too, and the file is read whole.
TEST(DxfExport, LayerNamesOutsideTheCodePageAreWrittenReadably)
{
    DxfControl c;
    c.In().Parts().Settings->currentLcid = 1033;
    std::vector<std::string> layers(256);
    std::vector<int16_t> states;
    layers[1] = "Φωτισμός/Πρίζες";
    // These accented letters exist in the Western code page, so this name must come back unchanged
    // beside the Greek one.
    layers[2] = "Café Ü";
    ASSERT_TRUE(c.Prop().SetLayers(layers, states));
    cModKelo& k = c.Kelo();
    k.OpenDxf(c.file, 0, 0, 0, 0, 0, 0, 10, 10, 0);
    int16_t colour = 1;
    for (int16_t layer : {int16_t(1), int16_t(2)}) {
        k.NearDXFline(layer, 0, 0, 0, 0, 1, 1, 0, colour, 1, 0);
        DxfCollect(k, {{0, 0, 1, 0}, {1, 0, 1, 1}});
        k.SetDxfPolyLine(0, 1, layer, colour, 1);
    }
    k.CloseDxf();

    QJsonObject f;
    const std::string error = DxfReadByEzdxf(c.file, f);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(f["recover_errors"].toInt(), 0);
    EXPECT_EQ(f["audit_errors"].toInt(), 0);
    EXPECT_EQ(f["codepage"].toString(), "ANSI_1252");
    const std::vector<std::string> seen = DxfKindsOnLayers(f);
    // Eight letters, the slash and six letters make 15 characters. One "_" for each character, not
    // for each byte of the UTF-8 text, gives this length.
    const std::string greek(15, '_');
    EXPECT_EQ(seen, (std::vector<std::string>{"LINE@" + greek, "POLYLINE@" + greek, "LINE@Café Ü",
                                              "POLYLINE@Café Ü"}));
}

// A name value is one line of the file: a layer, line-type or font face name
// holding a line break (from a drawing file or a caller) must not end the
// value and leave its rest to be read as a group code. Each break stands
// as one blank, as in a text.
TEST(DxfExport, NamesWithLineBreaksStayOneValueLine)
{
    DxfControl c;
    c.In().Parts().Settings->currentLcid = 1032;
    std::vector<std::string> layers(256);
    std::vector<int16_t> states;
    layers[1] = "Ισόγειο\nΠρίζες";
    // The CR is already a blank when the name is stored, and the LF becomes another one in the
    // export, hence the two blanks in "a  b". The font face "Mono\r\n" ends in a single blank
    // instead.
    layers[2] = "a\r\nb";
    ASSERT_TRUE(c.Prop().SetLayers(layers, states));
    ASSERT_TRUE(c.Prop().SetFonts({"", "Serif\nBold", "Mono\r\n"}, {0, 0, 0}));
    // The style's name runs up to the first comma; the numbers after it are the pattern.
    ASSERT_TRUE(c.Prop().SetLineStyles({"", "Dash\nDot,1,-1"}));
    cModKelo& k = c.Kelo();
    k.OpenDxf(c.file, 0, 0, 0, 0, 0, 0, 10, 10, 0);
    int16_t colour = 1;
    for (int16_t layer : {int16_t(1), int16_t(2)}) {
        // Style 1 makes each LINE write the line style's name. The polylines are collected with
        // style 0 and do not, which is why the name is counted three times below and not five.
        k.NearDXFline(layer, 0, 0, 0, 0, 1, 1, 0, colour, 1, 1);
        DxfCollect(k, {{0, 0, 1, 0}, {1, 0, 1, 1}});
        k.SetDxfPolyLine(0, 1, layer, colour, 1);
    }
    k.CloseDxf();
    c.In().Parts().Settings->currentLcid = 1033;

    const DxfLines all = DxfSplit(DxfFileBytes(c.file));
    EXPECT_EQ(DxfCount(all, "Serif Bold"), 1u);
    EXPECT_EQ(DxfCount(all, "Mono "), 1u);
    const std::string style = c.In().Store2().sLineStyleName(1);
    // The stored name must still hold its break. Otherwise the export would have nothing to
    // replace, and the count below would prove nothing.
    ASSERT_NE(style.find('\n'), std::string::npos);
    EXPECT_EQ(DxfCount(all, LibFileIO::BreaksAsBlanks(style)), 3u) << "the table's entry and two lines";
    QJsonObject f;
    const std::string error = DxfReadByEzdxf(c.file, f);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(f["recover_errors"].toInt(), 0);
    EXPECT_EQ(f["audit_errors"].toInt(), 0);
    // The carriage return became a blank as the name was stored.
    EXPECT_EQ(DxfKindsOnLayers(f), (std::vector<std::string>{"LINE@Ισόγειο Πρίζες", "POLYLINE@Ισόγειο Πρίζες",
                                                             "LINE@a  b", "POLYLINE@a  b"}));
}

namespace {

// The drawing calls of the styled polyline, with the snap switch as the
// styled outline found it.
struct DxfStyleLinks : ViewLinks {
    using ViewLinks::ViewLinks;
    // Must be set before the first outline is drawn, since DrawStyleShape reads the snap switch
    // through it.
    cKeloProp* prop = nullptr;
    std::vector<std::string> calls;
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override
    {
        // Numbers are written with RealToText, so the expected strings use the same forms as the
        // DXF tests. Colour, width and style follow as c, w and s.
        calls.push_back("lineEx " + PrgRest::RealToText(x1) + "," + PrgRest::RealToText(y1) + " " +
                        PrgRest::RealToText(x2) + "," + PrgRest::RealToText(y2) + " c" + std::to_string(colour) +
                        " w" + std::to_string(width) + " s" + std::to_string(style));
    }
    void DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                        int16_t lineStyle, int16_t, const LibMath::Matrix&, int16_t, int16_t, int16_t& result) override
    {
        std::string v = "styled";
        // Point lists count from 1, so element 0 is passed over.
        for (size_t i = 1; i < x.size() && i < y.size(); ++i)
            v += " " + PrgRest::RealToText(x[i]) + "," + PrgRest::RealToText(y[i]);
        // The snap switch is read during the call, which shows its state while the outline is
        // drawn and not what it is before or after.
        calls.push_back(v + " c" + std::to_string(colour) + " w" + std::to_string(width) + " s" +
                        std::to_string(lineStyle) + " snap" + std::to_string(prop->AutoOSnap()));
        // Tells the caller that the outline was drawn.
        result = -1;
    }
};

} // namespace

// Records the drawing calls of two collections, a chain and three loose segments, and compares
// them in one list, so their order is checked as well.
TEST(DxfExport, AStyledPolylineIsPaintedOverThenDrawnAsOneOutline)
{
    // An instance of its own, whose links these are.
    (void)testsupport::App();
    QTemporaryDir program;
    KeloInstance in(program.path().toStdString());
    DxfStyleLinks links(in);
    links.prop = &in.Prop();
    cModKelo& kelo = in.Commands();
    // The switch starts on. "snap0" in the recorded outline and the 1 expected at the end show
    // that it is off during the drawing and then put back.
    in.Prop().AutoOSnap(1);
    int16_t n = 0;
    // The same chain as in StyledPolylines, with the middle segment stored backwards. Colour 4,
    // width 2 and style 3 are the values the outline must carry.
    for (const DxfSeg& s : std::vector<DxfSeg>{{0, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}})
        kelo.PushPolyLineVertices(++n, s.x1, s.y1, 0, s.x2, s.y2, 0, 4, 2, 3);
    // The number is the colour for painting over. Each segment is first drawn in 15 with the plain
    // style 0, the second one already turned round, and then the whole chain follows as one
    // outline in colour 4.
    kelo.ShowPolylineByStyle(15);
    // Segments out of any chain are drawn one by one in their style.
    kelo.PushPolyLineVertices(1, 0, 0, 0, 1, 0, 0, 4, 2, 3);
    kelo.PushPolyLineVertices(2, 5, 5, 0, 6, 6, 0, 4, 2, 3);
    kelo.PushPolyLineVertices(3, 8, 8, 0, 9, 9, 0, 4, 2, 3);
    // These segments form no chain, so nothing is painted over and 15 does not appear: each is
    // drawn once in its own colour and style. The rows could start at 1 again because the call
    // before had emptied the collection.
    kelo.ShowPolylineByStyle(15);
    EXPECT_EQ(in.Prop().AutoOSnap(), 1);
    EXPECT_EQ(links.calls,
              (std::vector<std::string>{
                  "lineEx 0.0,0.0 1.0000000,0.0 c15 w2 s0", "lineEx 1.0000000,0.0 1.0000000,1.0000000 c15 w2 s0",
                  "lineEx 1.0000000,1.0000000 0.0,1.0000000 c15 w2 s0",
                  "styled 0.0,0.0 1.0000000,0.0 1.0000000,1.0000000 0.0,1.0000000 c4 w2 s3 snap0",
                  "lineEx 0.0,0.0 1.0000000,0.0 c4 w2 s3", "lineEx 5,5 6,6 c4 w2 s3", "lineEx 8,8 9,9 c4 w2 s3"}));
    EXPECT_EQ(kelo.PolyRowCount(), 0);
}

// Counts the SOLIDs for two hatch patterns over the same square, then checks the triangles of an
// outline with an inward corner.
TEST(DxfExport, FillsThatCountAsSolidAndAnLShape)
{
    DxfControl c;
    const int32_t kl = c.In().klIndex();
    auto shape = [&](std::vector<float> x, std::vector<float> y, const KeloFill_t& fill) {
        x.insert(x.begin(), 0.0f);
        y.insert(y.begin(), 0.0f);
        std::vector<float> z(x.size(), 0.0f);
        int16_t colour = 2;
        return DxfShapes(c.Entities([&](cModKelo&) {
            prgSxd4::ExportShapeToDxf(static_cast<int32_t>(x.size() - 1), x, y, z, fill, 0, 0, colour, 6, 0, kl);
        }));
    };
    auto solids = [](const std::vector<std::string>& shapes) {
        return std::count_if(shapes.begin(), shapes.end(), [](const std::string& s) { return s.rfind("SOLID", 0) == 0; });
    };
    // An AutoCAD pattern named SOLID fills; any other draws the outline only.
    const std::string file = "*SOLID, Solid fill\r\n45, 0,0, 0,.125\r\n*ANSI31, Lines\r\n45, 0,0, 0,.125\r\n";
    // The pattern is asked for as "solid" while the file names it "*SOLID", so case must not
    // matter. Both patterns have the same line data, and the name alone decides whether the shape
    // is filled.
    for (const auto& [name, filled] : std::vector<std::pair<std::string, bool>>{{"solid", true}, {"ANSI31", false}}) {
        KeloFill_t hatch;
        hatch.iType = 6;
        float scale = 1;
        hatch.sPattern = prgSxd4::AcadHatchPatternFromBytes(c.In().Parts().Conversion(), file, name, 0, scale);
        ASSERT_FALSE(hatch.sPattern.empty()) << name;
        const std::vector<std::string> out = shape({0, 1, 1, 0}, {0, 0, 1, 1}, hatch);
        EXPECT_EQ(solids(out), filled ? 4 : 0) << name;
        // Filled or not, the outline comes last.
        EXPECT_EQ(out.back().rfind("POLYLINE", 0), 0u) << name;
    }
    // An L: every triangle lies inside it, and together they reach every corner.
    KeloFill_t solid;
    // The inward corner is (1, 1); the square beyond it, up to (2, 2), is not part of the shape.
    const std::vector<float> lx{0, 2, 2, 1, 1, 0}, ly{0, 0, 1, 1, 2, 2};
    const std::vector<std::string> out = shape(lx, ly, solid);
    // A polygon with six corners cannot be cut into fewer than four triangles without adding
    // points.
    ASSERT_GE(solids(out), 4);
    cGeomLib geo;
    // The same outline with a filler in front, since PointInPolygon counts its points from 1.
    const std::vector<float> px{0, 0, 2, 2, 1, 1, 0}, py{0, 0, 0, 1, 1, 2, 2};
    std::set<std::string> corners;
    for (const std::string& s : out) {
        if (s.rfind("SOLID", 0) != 0)
            continue;
        // Skips "SOLID " and leaves the points, parted by blanks.
        std::istringstream in(s.substr(6));
        std::string p;
        double sx = 0, sy = 0;
        // Three points are enough, as the fourth of a triangle repeats the third.
        for (int i = 0; i < 3 && in >> p; ++i) {
            const size_t comma = p.find(',');
            sx += std::stod(p.substr(0, comma));
            sy += std::stod(p.substr(comma + 1));
            corners.insert(p);
        }
        // The mean of the corners always lies inside its triangle. One laid across the notch, as
        // (2, 1), (1, 2), (1, 1), has it at about (1.33, 1.33), outside the L, and fails here.
        EXPECT_EQ(geo.PointInPolygon(float(sx / 3), float(sy / 3), px, py), -1) << s;
    }
    for (const char* corner : {"0.0,0.0", "2,0.0", "2,1.0000000", "1.0000000,1.0000000", "1.0000000,2", "0.0,2"})
        EXPECT_EQ(corners.count(corner), 1u) << corner;
}

// A text shape's box runs from the top of its text (vertex 1) down to its
// baseline (vertex 2), as the control builds it; a DXF text stands on its
// insertion point, so that is the baseline corner, read back by ezdxf (in a
// mirrored box the two corners change places).
TEST(DxfExport, ATextShapeStandsOnTheBaselineCornerOfItsBox)
{
    DxfControl c;
    const int32_t kl = c.In().klIndex();
    KeloFill_t text;
    text.iType = 8;
    text.sPattern = c.In().Store2().CreateTextPatternString("AB", "Arial", 0, 400, 0, 0, 0);
    for (const TextShapeBox& k : TextShapeBoxes()) {
        // The returned lines are not used: the export is run for the file it leaves at c.file,
        // which each box writes again and the reader then opens.
        c.Export([&](cModKelo&) {
            std::vector<float> x = k.x, y = k.y, z(5, 0.0f);
            int16_t colour = 2;
            prgSxd4::ExportShapeToDxf(4, x, y, z, text, 0, 0, colour, 6, 0, kl);
        });
        QJsonObject found;
        // Without a readable file, the entity taken by index below would be missing, so the test
        // stops here and names the box.
        ASSERT_EQ(DxfReadByEzdxf(c.file, found), "") << k.what;
        EXPECT_EQ(DxfKindsOnLayers(found), (std::vector<std::string>{"TEXT@0", "POLYLINE@0"})) << k.what;
        const QJsonObject t = found["entities"].toArray()[0].toObject();
        const QJsonArray at = t["points"].toArray()[0].toArray();
        // A small tolerance, because the position is worked out in single precision and passes
        // through decimal text.
        EXPECT_NEAR(at[0].toDouble(), k.baseX, 1e-4) << k.what;
        EXPECT_NEAR(at[1].toDouble(), k.baseY, 1e-4) << k.what;
        EXPECT_EQ(t["text"].toString(), QStringLiteral("AB")) << k.what;
    }
}
