// The DXF reader: pairs into lists, placement by the extents, and the
// faults decided for its only road on this platform.
#include "DxfInstance.h"

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Lines = std::vector<std::string>;

// The header's extents section.
Lines ReadHeader(float x0, float y0, float x1, float y1, const std::string& minX = "", const std::string& maxX = "")
{
    return {"0",  "SECTION",  "2",  "HEADER", "9", "$EXTMIN", "10", minX.empty() ? DxfNum(x0) : minX,
            "20", DxfNum(y0), "30", "0",      "9", "$EXTMAX", "10", maxX.empty() ? DxfNum(x1) : maxX,
            "20", DxfNum(y1), "30", "0",      "0", "ENDSEC"};
}

Lines ReadLayers(const Lines& entries)
{
    Lines all{"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"};
    all = all + entries;
    return all + Lines{"0", "ENDTAB", "0", "ENDSEC"};
}

Lines ReadLayer(const std::string& name, int colour)
{
    return {"0", "LAYER", "2", name, "70", "0", "62", std::to_string(colour), "6", "CONTINUOUS"};
}

void ExpectLine(const DxfItem& it, float x1, float y1, float x2, float y2)
{
    ASSERT_EQ(it.kind, "line");
    EXPECT_FLOAT_EQ(it.pts[0][0], x1);
    EXPECT_FLOAT_EQ(it.pts[0][1], y1);
    EXPECT_FLOAT_EQ(it.pts[1][0], x2);
    EXPECT_FLOAT_EQ(it.pts[1][1], y2);
}

TEST(DxfRead, HeaderExtentsPlaceWithoutMargin)
{
    DxfInstance t;
    ASSERT_TRUE(t.Import(ReadHeader(5, 5, 15, 15) + DxfEntities(DxfLine(5, 5, 15, 15) + DxfLine(100, 100, 200, 200))));
    ASSERT_EQ(t.Items().size(), 2u);
    ExpectLine(t.Items()[0], 0, 0, 10, 10);
    ExpectLine(t.Items()[1], 95, 95, 195, 195);
}

TEST(DxfRead, MeasuredExtentsGetAFifthOnEachSide)
{
    DxfInstance t;
    // x from 0 to 10, y from 0 to 5: minimum -2, maximum 12.4 (from the
    // widened minimum); y -1 and 6.2. The insertion point (3, 4) takes the
    // minimum; its z moves nothing.
    ASSERT_TRUE(t.Import(DxfEntities({"0", "LINE", "10", "0", "20", "0", "30", "7", "11", "10", "21", "5", "31", "9"}),
                         3, 4, 50));
    EXPECT_FLOAT_EQ(t.reader.MinX(), -2);
    EXPECT_FLOAT_EQ(t.reader.MaxX(), 12.4f);
    EXPECT_FLOAT_EQ(t.reader.MinY(), -1);
    EXPECT_FLOAT_EQ(t.reader.MaxY(), 6.2f);
    ASSERT_EQ(t.Items().size(), 1u);
    ExpectLine(t.Items()[0], 5, 5, 15, 10);
    EXPECT_EQ(t.Items()[0].pts[0][2], 7);
    EXPECT_EQ(t.Items()[0].pts[1][2], 9);

    // The margin is worked out as the runtime does it: the Single extent
    // times the Double 0.2, the sum rounded to a Single once, at the end
    // (in Single arithmetic throughout, 1.3 and 6.2 give 0.31999999).
    DxfInstance u;
    ASSERT_TRUE(u.Import(DxfEntities(DxfLine(1.3f, 1.3f, 6.2f, 6.2f))));
    const float min = static_cast<float>(1.3f - static_cast<double>(6.2f - 1.3f) * 0.2);
    const float max = static_cast<float>(6.2f + static_cast<double>(6.2f - min) * 0.2);
    EXPECT_EQ(u.reader.MinX(), min);
    EXPECT_EQ(u.reader.MaxX(), max);
    EXPECT_EQ(u.reader.MinY(), min);
    EXPECT_EQ(u.reader.MaxY(), max);
}

TEST(DxfRead, HeaderExtentsNotKnownPlaceByTheMeasuredOnes)
{
    const Lines onlyMax = {"0", "SECTION", "2", "HEADER", "9", "$EXTMAX", "10", "3", "20", "3", "0", "ENDSEC"};
    for (const Lines& header : {ReadHeader(0, 1e20f, 0, -1e20f, "1e+20", "-1e+20"), onlyMax}) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(header + DxfEntities(DxfLine(0, 0, 10, 10))));
        EXPECT_FLOAT_EQ(t.reader.MinX(), -2);
        ASSERT_EQ(t.Items().size(), 1u);
        ExpectLine(t.Items()[0], 2, 2, 12, 12);
    }
}

// One file a row: the lines written (their first x), the result.
TEST(DxfRead, PairsTable)
{
    const Lines a = DxfLine(1, 0, 1, 1), b = DxfLine(2, 0, 2, 1), c = DxfLine(3, 0, 3, 1);
    const Lines head = ReadHeader(0, 0, 10, 10) + Lines{"0", "SECTION", "2", "ENTITIES"};
    struct Case {
        const char* what;
        Lines file;
        bool result;
        std::vector<float> written;
    };
    const Case cases[] = {
        {"an entity right before EOF", head + a + b + Lines{"0", "EOF"}, true, {1}},
        {"an entity at the end of the file", head + a + b, true, {1}},
        {"a text whose value is EOF", head + a + Lines{"0", "TEXT", "10", "0", "20", "0", "1", "EOF"} + c, true, {1}},
        {"an unknown entity with its groups",
         head + a + Lines{"0", "HATCH", "8", "0", "62", "5", "10", "9", "20", "9", "11", "8", "21", "8"} + b +
             Lines{"0", "ENDSEC"},
         true,
         {1, 2}},
        {"keywords compared exactly",
         head + a + Lines{"0", "line", "10", "7", "20", "7", "11", "8", "21", "8"} +
             Lines{"0", "LINE ", "10", "7", "20", "7", "11", "8", "21", "8", "0", "ENDSEC"},
         true,
         {1}},
        {"only a header and tables",
         ReadHeader(0, 0, 1, 1) + ReadLayers(ReadLayer("A", 1)) + Lines{"0", "EOF"},
         false,
         {}},
        {"a POLYLINE header at the end of the file", head + a + Lines{"0", "POLYLINE", "8", "0", "70", "1"}, false, {}},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        t.in.Prop().AutoRedraw(-1);
        EXPECT_EQ(t.Import(k.file), k.result) << k.what;
        std::vector<float> xs;
        for (const DxfItem& it : t.Items()) {
            xs.push_back(it.pts[0][0]);
            EXPECT_EQ(it.autoRedraw, 0) << k.what;
        }
        // The polyline case ends before writing: nothing of the file is written.
        EXPECT_EQ(xs, k.written) << k.what;
        EXPECT_EQ(t.in.Prop().AutoRedraw(), -1) << k.what;
    }
}

TEST(DxfRead, MissingFileLeavesAutoRedraw)
{
    DxfInstance t;
    t.in.Prop().AutoRedraw(0);
    EXPECT_FALSE(t.ImportFile(t.dir.filePath("none.dxf").toStdString()));
    EXPECT_EQ(t.in.Prop().AutoRedraw(), 0);
    t.in.Prop().AutoRedraw(-1);
    EXPECT_FALSE(t.ImportFile(""));
    EXPECT_EQ(t.in.Prop().AutoRedraw(), -1);
    EXPECT_TRUE(t.Items().empty());
}

TEST(DxfRead, PolylineFlagsAndColours)
{
    struct Case {
        const char* what;
        Lines polyline;
        size_t vertices;
        int16_t colour;
    };
    auto vertex = [](const char* x, Lines extra) { return Lines{"0", "VERTEX", "8", "0", "10", x, "20", "0"} + extra; };
    const Case cases[] = {
        // A vertex's group 70 holds that vertex's own flags (0 for a plain
        // 2D vertex, as CAD programs write every one): the header's decide.
        {"header 70 = 1, vertices 70 = 0: closed",
         Lines{"0", "POLYLINE", "8", "0", "66", "1", "70", "1", "62", "5"} + vertex("0", {"70", "0"}) +
             vertex("1", {"70", "0"}) + vertex("2", {"70", "0"}) + Lines{"0", "SEQEND"},
         4, 0},
        {"header 70 = 0, vertices 70 = 1: open",
         Lines{"0", "POLYLINE", "8", "0", "66", "1", "70", "0"} + vertex("0", {"70", "1"}) +
             vertex("1", {"70", "1"}) + vertex("2", {"70", "1"}) + Lines{"0", "SEQEND"},
         3, 0},
        {"header 70 = 1: closed, the header's colour not taken",
         Lines{"0", "POLYLINE", "8", "0", "62", "5", "70", "1"} + vertex("0", {}) + vertex("1", {}) + vertex("2", {}) +
             Lines{"0", "SEQEND"},
         4, 0},
        // A polyface mesh's face records (vertex flags 128) hold indexes,
        // their point at the origin: no point of the outline.
        {"polyface: its vertices, not its face records",
         Lines{"0", "POLYLINE", "8", "0", "66", "1", "70", "64"} + vertex("1", {"70", "192"}) +
             vertex("2", {"70", "192"}) + vertex("3", {"70", "192"}) +
             Lines{"0", "VERTEX", "8", "0", "10", "0", "20", "0", "70", "128", "71", "1", "72", "2", "73", "3"} +
             Lines{"0", "SEQEND"},
         3, 0},
        {"a vertex's colour",
         Lines{"0", "POLYLINE", "8", "0", "70", "0"} + vertex("0", {}) + vertex("1", {"62", "3"}) +
             Lines{"0", "SEQEND"},
         2, 3},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(DxfEntities(k.polyline))) << k.what;
        ASSERT_EQ(t.Items().size(), 1u) << k.what;
        EXPECT_EQ(t.Items()[0].kind, "polyline") << k.what;
        EXPECT_EQ(t.Items()[0].pts.size(), k.vertices) << k.what;
        EXPECT_EQ(t.Items()[0].colour, k.colour) << k.what;
    }
}

// A POLYLINE's header ends at its first code-0 pair. One without vertices
// (its SEQEND, or the next entity, right after the header) makes nothing
// and takes none of the entities after it: they are read as they stand.
TEST(DxfRead, PolylineWithoutVerticesTakesNothingAfterIt)
{
    const Lines empty = {"0", "POLYLINE", "8", "0", "66", "1", "70", "1", "10", "0", "20", "0"};
    const Lines seqend = {"0", "SEQEND", "8", "0"};
    const Lines full = Lines{"0", "POLYLINE", "8", "0", "66", "1", "70", "0"} +
                       Lines{"0", "VERTEX", "8", "0", "10", "5", "20", "5"} +
                       Lines{"0", "VERTEX", "8", "0", "10", "6", "20", "5"} + seqend;
    const Lines cases[] = {
        empty + seqend + DxfLine(1, 1, 2, 2) + full,
        empty + DxfLine(1, 1, 2, 2) + full,
    };
    for (const Lines& body : cases) {
        DxfInstance t;
        ASSERT_TRUE(t.Import(ReadHeader(0, 0, 10, 10) + DxfEntities(body)));
        ASSERT_EQ(t.Items().size(), 2u);
        ExpectLine(t.Items()[0], 1, 1, 2, 2);
        EXPECT_EQ(t.Items()[1].kind, "polyline");
        EXPECT_EQ(t.Items()[1].pts.size(), 2u);
    }
}

TEST(DxfRead, LayerColours)
{
    struct Case {
        const char* what;
        Lines colour; // the entity's group 62, if any
        const char* layer;
        int16_t expected;
    };
    const Case cases[] = {
        {"by layer, listed with 3", {"62", "256"}, "WALLS", 3},
        {"by layer, not listed", {"62", "256"}, "DOORS", 0},
        {"no colour", {}, "WALLS", 0},
        {"by layer, switched off (-5)", {"62", "256"}, "OFF", 5},
        {"beyond the palette", {"62", "300"}, "WALLS", 0},
        {"own colour", {"62", "7"}, "WALLS", 7},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        const Lines line =
            Lines{"0", "LINE", "8", k.layer} + k.colour + Lines{"10", "0", "20", "0", "11", "1", "21", "1"};
        ASSERT_TRUE(t.Import(ReadLayers(ReadLayer("WALLS", 3) + ReadLayer("OFF", -5) + ReadLayer("WALLS", 4)) +
                             DxfEntities(line)))
            << k.what;
        ASSERT_EQ(t.Items().size(), 1u) << k.what;
        EXPECT_EQ(t.Items()[0].colour, k.expected) << k.what;
    }
}

TEST(DxfRead, LayerFilter)
{
    const Lines file = ReadHeader(0, 0, 10, 10) +
        DxfEntities(DxfLine(1, 0, 1, 1, "Walls") + DxfLine(2, 0, 2, 1, "DOORS") + DxfLine(3, 0, 3, 1, "WALLS2") +
                    DxfLine(4, 0, 4, 1, ""));
    struct Case {
        const char* layers;
        std::vector<float> written;
    };
    const Case cases[] = {{"[WALLS]", {1, 4}}, {"[walls][doors]", {1, 2, 4}}, {"", {1, 2, 3, 4}}, {"[NONE]", {4}}};
    for (const Case& k : cases) {
        DxfInstance t;
        t.layers = k.layers;
        EXPECT_TRUE(t.Import(file));
        std::vector<float> xs;
        for (const DxfItem& it : t.Items())
            xs.push_back(it.pts[0][0]);
        EXPECT_EQ(xs, k.written) << k.layers;
    }
}

TEST(DxfRead, LineFeedsAloneAndCarriageReturnsAloneEndLinesToo)
{
    const Lines file = ReadLayers(ReadLayer("A", 2)) +
        DxfEntities(DxfLine(0, 0, 4, 3, "A") + Lines{"62", "256"} +
                    Lines{"0", "CIRCLE", "8", "A", "62", "256", "10", "1", "20", "1", "40", "2"});
    DxfInstance crlf;
    ASSERT_TRUE(crlf.ImportFile(crlf.Write(DxfLines(file, "\r\n"))));
    ASSERT_EQ(crlf.Items().size(), 2u);
    for (const char* eol : {"\n", "\r"}) {
        DxfInstance other;
        ASSERT_TRUE(other.ImportFile(other.Write(DxfLines(file, eol))));
        ASSERT_EQ(other.Items().size(), crlf.Items().size());
        for (size_t i = 0; i < other.Items().size(); ++i) {
            EXPECT_EQ(other.Items()[i].kind, crlf.Items()[i].kind);
            EXPECT_EQ(other.Items()[i].pts, crlf.Items()[i].pts);
            EXPECT_EQ(other.Items()[i].colour, 2);
            EXPECT_EQ(other.Items()[i].r, crlf.Items()[i].r);
        }
    }
}

TEST(DxfRead, SecondImportOnOneObjectStartsAfresh)
{
    DxfInstance t;
    ASSERT_TRUE(t.Import(ReadHeader(0, 0, 10, 10) + DxfBlocks(DxfBlock("B", 0, 0, DxfLine(0, 0, 1, 0))) +
                         DxfEntities(DxfInsert("B", 5, 5))));
    ASSERT_EQ(t.Items().size(), 1u);
    // The second file refers to B without defining it, and has no header
    // extents: nothing of the first stays.
    EXPECT_TRUE(t.Import(DxfBlocks(DxfBlock("C", 0, 0, DxfLine(0, 0, 2, 0))) +
                         DxfEntities(DxfInsert("B", 5, 5) + DxfLine(0, 0, 10, 0))));
    ASSERT_EQ(t.Items().size(), 1u);
    EXPECT_FLOAT_EQ(t.Items()[0].pts[1][0], 12);
    EXPECT_TRUE(t.reader.BlockTable().size() == 1 && t.reader.BlockTable()[0].name == "C");
}

TEST(DxfRead, FortyThousandLinesAllWritten)
{
    DxfInstance t;
    const int32_t before = t.LastHandle();
    std::string body = DxfLines({"0", "SECTION", "2", "ENTITIES"});
    for (int i = 0; i < 40000; ++i)
        body += "0\r\nLINE\r\n8\r\n0\r\n10\r\n" + std::to_string(i) + "\r\n20\r\n0\r\n11\r\n" + std::to_string(i) +
            "\r\n21\r\n1\r\n";
    body += DxfLines({"0", "ENDSEC", "0", "EOF"});
    ASSERT_TRUE(t.ImportFile(t.Write(body)));
    ASSERT_EQ(t.Items().size(), 40000u);
    EXPECT_GT(t.Items().back().handle, 0);
    EXPECT_EQ(t.LastHandle(), before + 40000);
}

// A file of a hundred thousand layers and as many blocks (a few megabytes)
// is read as quickly as any other of its size: every name is found by its
// own entry, the first of a name counting.
TEST(DxfRead, HundredThousandLayersAndBlocksFoundByName)
{
    constexpr int kCount = 100000;
    const auto name = [](char kind, int i) { return std::string(1, kind) + std::to_string(1000000 + i); };
    std::string layers = DxfLines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"});
    for (int i = 0; i < kCount; ++i)
        layers += "0\r\nLAYER\r\n2\r\n" + name('L', i) + "\r\n62\r\n" + std::to_string(i % 200 + 1) + "\r\n";
    layers += DxfLines({"0", "LAYER", "2", name('L', 0), "62", "250", "0", "ENDTAB", "0", "ENDSEC"});
    std::string blocks = DxfLines({"0", "SECTION", "2", "BLOCKS"});
    for (int i = 0; i < kCount; ++i)
        blocks += "0\r\nBLOCK\r\n2\r\n" + name('B', i) + "\r\n10\r\n" + std::to_string(i % 7) +
            "\r\n20\r\n0\r\n0\r\nPOINT\r\n10\r\n0\r\n20\r\n0\r\n0\r\nENDBLK\r\n";
    blocks += DxfLines({"0", "ENDSEC"});
    Lines entities;
    for (const int i : {0, 1, kCount / 2, kCount - 1})
        entities = entities + Lines{"0", "LINE", "8", name('L', i), "62", "256", "10", "0", "20", "0", "11", "1",
                                    "21", "1"};
    for (const int i : {0, 8, kCount - 1})
        entities = entities + DxfInsert(name('B', i), 20, 10);
    DxfInstance t;
    ASSERT_TRUE(t.ImportFile(t.Write(DxfLines(ReadHeader(0, 0, 100, 100)) + layers + blocks +
                                     DxfLines(DxfEntities(entities)))));
    ASSERT_EQ(t.Items().size(), 7u);
    EXPECT_EQ(t.Items()[0].colour, 1);
    EXPECT_EQ(t.Items()[1].colour, 2);
    EXPECT_EQ(t.Items()[2].colour, kCount / 2 % 200 + 1);
    EXPECT_EQ(t.Items()[3].colour, (kCount - 1) % 200 + 1);
    // Each block's point, its base point on the reference point.
    for (size_t k = 0; k < 3; ++k) {
        const int i = std::array<int, 3>{0, 8, kCount - 1}[k];
        ASSERT_EQ(t.Items()[4 + k].kind, "point");
        EXPECT_FLOAT_EQ(t.Items()[4 + k].pts[0][0], 20.0f - static_cast<float>(i % 7)) << i;
        EXPECT_FLOAT_EQ(t.Items()[4 + k].pts[0][1], 10) << i;
    }
}

TEST(DxfRead, SplineThroughItsFitPointsElseItsControlPoints)
{
    DxfInstance t;
    const Lines fit = {"0",  "SPLINE", "8",  "0", "70", "8", "71", "3",   "72", "8", "73", "4", "74", "4",
                       "40", "0",      "10", "0", "20", "0", "30", "0",   "10", "1", "20", "2", "30", "0",
                       "10", "2",      "20", "2", "30", "0", "10", "3",   "20", "0", "30", "0", "11", "0",
                       "21", "0",      "31", "0", "11", "1", "21", "1.5", "31", "0", "11", "2", "21", "1.5",
                       "31", "0",      "11", "3", "21", "0", "31", "0",   "12", "1", "22", "1", "32", "0"};
    const Lines control = {"0", "SPLINE", "8", "0",  "70", "1",  "10", "0",  "20",
                           "0", "10",     "4", "20", "0",  "10", "4",  "20", "4"};
    ASSERT_TRUE(t.Import(ReadHeader(0, 0, 10, 10) + DxfEntities(fit + control + DxfLine(5, 5, 6, 6))));
    ASSERT_EQ(t.Items().size(), 3u);
    EXPECT_EQ(t.Items()[0].kind, "polyline");
    ASSERT_EQ(t.Items()[0].pts.size(), 4u);
    EXPECT_FLOAT_EQ(t.Items()[0].pts[1][1], 1.5f);
    EXPECT_FLOAT_EQ(t.Items()[0].pts[3][0], 3);
    // Closed (70 bit 1): the first control point again at the end.
    ASSERT_EQ(t.Items()[1].pts.size(), 4u);
    EXPECT_EQ(t.Items()[1].pts[3], t.Items()[1].pts[0]);
    ExpectLine(t.Items()[2], 5, 5, 6, 6);
}

// The tables after LAYER hold groups of their own: a text style's slant and
// a dimension style's sizes in groups 40 to 50, a named view's points in
// groups 10 to 32. The first entity read after them takes none of them: a
// nested block inserted at scale 1 is neither scaled by the arrow size nor
// turned by the slant nor placed at the view's target, a text without an
// angle is not turned.
TEST(DxfRead, EntitiesTakeNothingOfTheTablesBefore)
{
    const Lines tables = Lines{"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"} + ReadLayer("A", 1) +
                         Lines{"0", "ENDTAB", "0", "TABLE", "2", "STYLE", "0", "STYLE", "2", "STANDARD", "70", "0",
                               "40", "0", "41", "0.8", "50", "15", "42", "2.5", "0", "ENDTAB", "0", "TABLE", "2",
                               "DIMSTYLE", "0", "DIMSTYLE", "2", "STANDARD", "40", "1", "41", "2.5", "42", "0.625",
                               "0", "ENDTAB", "0", "TABLE", "2", "VIEW", "0", "VIEW", "2", "PLAN", "70", "0",
                               "40", "100", "10", "50", "20", "50", "41", "100", "11", "0", "21", "0", "31", "1",
                               "12", "7", "22", "8", "32", "0", "0", "ENDTAB", "0", "ENDSEC"};
    struct Case {
        const char* what;
        Lines file;
        bool inBlock; // the entity looked at: the first of the blocks, else of the drawing
    };
    const Case cases[] = {
        {"a nested reference",
         tables + DxfBlocks(DxfBlock("A", 0, 0, DxfInsert("B", 1, 0)) + DxfBlock("B", 0, 0, DxfLine(0, 0, 1, 0))) +
             DxfEntities(DxfInsert("A", 0, 0)),
         true},
        {"a reference before the blocks",
         tables + Lines{"0", "SECTION", "2", "ENTITIES"} + DxfInsert("B", 1, 0) + DxfLine(5, 5, 6, 6) +
             Lines{"0", "ENDSEC"} + DxfBlocks(DxfBlock("B", 0, 0, DxfLine(0, 0, 1, 0))) + Lines{"0", "EOF"},
         false},
        {"a text",
         tables + DxfEntities(Lines{"0", "TEXT", "8", "0", "10", "1", "20", "1", "30", "0", "1", "T"} +
                              DxfLine(0, 0, 1, 1)),
         false},
    };
    for (const Case& k : cases) {
        AcadIn reader;
        reader.ReadDXFBytes(DxfLines(k.file));
        const std::vector<DXFEntity>& list = k.inBlock ? reader.BlockEntities() : reader.MainEntities();
        ASSERT_FALSE(list.empty()) << k.what;
        EXPECT_EQ(list[0].scaleX, 0) << k.what;
        EXPECT_EQ(list[0].scaleY, 0) << k.what;
        EXPECT_EQ(list[0].angle, 0) << k.what;
        EXPECT_EQ(list[0].height, 0) << k.what;
        EXPECT_EQ(list[0].points.size(), 1u) << k.what;
    }
    // Read whole: the nested block's line keeps its length.
    DxfInstance t;
    ASSERT_TRUE(t.Import(ReadHeader(0, 0, 10, 10) + cases[0].file));
    ASSERT_EQ(t.Items().size(), 1u);
    ExpectLine(t.Items()[0], 1, 0, 2, 0);
}

TEST(DxfRead, ReadingAloneFillsTheListsAndTables)
{
    AcadIn reader;
    reader.ReadDXFBytes(DxfLines(ReadLayers(ReadLayer("A", 1) + ReadLayer("A", 2)) +
                                     DxfBlocks(DxfBlock("B", 1, 2, DxfLine(0, 0, 1, 1))) +
                                     DxfEntities(DxfInsert("B", 3, 4) + DxfLine(0, 0, 1, 1)),
                                 "\n"));
    // The first entry of a name counts; the pairs after the table hand on
    // names too, none of them "A".
    ASSERT_GE(reader.LayerTable().size(), 1u);
    EXPECT_EQ(reader.LayerTable()[0].name, "A");
    EXPECT_EQ(reader.LayerTable()[0].colour, 1);
    for (size_t i = 1; i < reader.LayerTable().size(); ++i)
        EXPECT_NE(reader.LayerTable()[i].name, "A");
    ASSERT_EQ(reader.BlockTable().size(), 1u);
    EXPECT_FLOAT_EQ(reader.BlockTable()[0].baseX, 1);
    EXPECT_FLOAT_EQ(reader.BlockTable()[0].baseY, 2);
    ASSERT_EQ(reader.BlockEntities().size(), 1u);
    EXPECT_EQ(reader.BlockEntities()[0].ownerBlock, "B");
    ASSERT_EQ(reader.MainEntities().size(), 2u);
    EXPECT_EQ(reader.MainEntities()[0].kind, 7);
    EXPECT_EQ(reader.MainEntities()[0].block, "B");
    EXPECT_FALSE(reader.ExtentsKnown());
    // Numbers as the runtime's Val reads them; a group code beyond 16 bits
    // is an overflow.
    reader.ReadDXFBytes(
        DxfLines({" 0", "POINT", "10", " 1 2.5e1x", "20", "-.5D1", "30", "&H10", "0", "ENDSEC", "0", "EOF"}));
    ASSERT_EQ(reader.MainEntities().size(), 1u);
    EXPECT_FLOAT_EQ(reader.MainEntities()[0].points[0].x, 125);
    EXPECT_FLOAT_EQ(reader.MainEntities()[0].points[0].y, -5);
    EXPECT_FLOAT_EQ(reader.MainEntities()[0].points[0].z, 16);
    EXPECT_THROW(reader.ReadDXFBytes(DxfLines({"99999", "LINE"})), rt::Error);
    EXPECT_THROW(reader.ReadDXFBytes(DxfLines({"0", "POINT", "10", "1e39"})), rt::Error);
}

// Files of version AC1021 and later hold their strings in UTF-8, whatever
// code page their header names; older ones (and files without a version) in
// the control's code page. A Greek text, layer and block name read alike in
// both, with and without a Greek layer filter; a "\U+" escape stays as it is.
TEST(DxfRead, Utf8FromVersionAC1021OnCodePageBefore)
{
    const std::string layer = "\u03A4\u03BF\u03AF\u03C7\u03BF\u03B9"; // Τοίχοι
    const std::string block = "\u03A0\u03AF\u03BD\u03B1\u03BA\u03B1\u03C2_1"; // Πίνακας_1
    const std::string text = "\u0393\u03C9\u03BD\u03AF\u03B1 45%%d \\U+03A9"; // Γωνία 45%%d \U+03A9
    const std::string shown = "\u0393\u03C9\u03BD\u03AF\u03B1 45\u00B0 \\U+03A9";
    const std::string inBlock = "\u0391\u03C3\u03C6\u03AC\u03BB\u03B5\u03B9\u03B1"; // Ασφάλεια
    const rt::CodePage& greek = rt::CodePage::Get(1253);
    auto file = [&](const char* version, bool utf8) {
        auto s = [&](const std::string& u) { return utf8 ? u : greek.Utf8ToBytes(u); };
        Lines header{"0", "SECTION", "2", "HEADER"};
        if (*version)
            header = header + Lines{"9", "$ACADVER", "1", version};
        header = header + Lines{"9", "$DWGCODEPAGE", "3", "ANSI_1253", "0", "ENDSEC"};
        // No header extents: the drawing is placed by the measured ones, a
        // text as wide as its characters.
        return header + ReadLayers(ReadLayer(s(layer), 3) + ReadLayer("OTHER", 5)) +
            DxfBlocks(DxfBlock(s(block), 0, 0,
                               DxfLine(0, 0, 1, 0) +
                                   Lines{"0", "TEXT", "8", "0", "10", "0", "20", "1", "30", "0", "40", "0.25", "1",
                                         s(inBlock)})) +
            DxfEntities(Lines{"0", "TEXT", "8", s(layer), "62", "256", "10", "1", "20", "8", "30", "0", "40", "0.5",
                              "1", s(text)} +
                        Lines{"0", "INSERT", "8", s(layer), "2", s(block), "10", "10", "20", "5", "30", "0"} +
                        DxfLine(0, 0, 10, 5, "OTHER"));
    };
    using Seen = std::vector<std::tuple<std::string, int16_t, std::string, float, float>>;
    auto seen = [](const DxfInstance& t) {
        Seen out;
        for (const DxfItem& it : t.Items())
            out.emplace_back(it.kind, it.colour, it.text, it.pts[0][0], it.pts[0][1]);
        return out;
    };
    struct Case {
        const char* version;
        bool utf8; // the names and texts written in UTF-8, else in 1253
        bool read; // what the reader makes of them is Greek
    };
    const Case cases[] = {
        {"", false, true},     {"AC1009", false, true}, {"AC1015", false, true},
        {"AC1018", false, true}, {"AC1021", true, true},  {"AC1024", true, true},
        {"AC1032", true, true},  {"AC1018", true, false}, {"", true, false},
    };
    // The Greek layer alone (the block's entities come with their
    // reference), in lower case; the drawing is then placed by what it
    // reads.
    const std::string filter = "[\u03C4\u03BF\u03AF\u03C7\u03BF\u03B9]";
    auto reference = [&](const std::string& layers) {
        DxfInstance t;
        t.in.Parts().Settings->currentLcid = 1032;
        t.layers = layers;
        EXPECT_TRUE(t.Import(file("", false)));
        return seen(t);
    };
    const Seen all = reference(""), greekOnly = reference(filter);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(std::get<2>(all[0]), shown);
    EXPECT_EQ(std::get<1>(all[0]), 3);
    EXPECT_EQ(std::get<2>(all[2]), inBlock);
    ASSERT_EQ(greekOnly.size(), 3u);
    EXPECT_EQ(std::get<2>(greekOnly[0]), shown);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.version) + (k.utf8 ? " utf-8" : " 1253"));
        for (const std::string& layers : {std::string(), filter}) {
            DxfInstance t;
            t.in.Parts().Settings->currentLcid = 1032;
            t.layers = layers;
            const bool done = t.Import(file(k.version, k.utf8));
            if (k.read) {
                EXPECT_TRUE(done) << layers;
                EXPECT_EQ(seen(t), layers.empty() ? all : greekOnly) << layers;
            } else if (layers.empty()) {
                // The UTF-8 bytes of an older file are code-page characters.
                EXPECT_TRUE(done);
                ASSERT_EQ(t.Items().size(), 4u);
                const std::string bytes = shown.substr(0, shown.find(' ')) + " 45\xB0 \\U+03A9";
                EXPECT_EQ(t.Items()[0].text, greek.BytesToUtf8(bytes));
            } else {
                EXPECT_FALSE(done);
                EXPECT_TRUE(t.Items().empty());
            }
        }
    }
}

// A UTF-8 file keeps the characters the code page lacks (a diameter sign);
// bytes that are no UTF-8 read as U+FFFD.
TEST(DxfRead, Utf8TextsKeepCharactersBeyondTheCodePage)
{
    struct Case {
        std::string value, shown;
    };
    const Case cases[] = {
        {"\u00D8 16 %%p0.5", "\u00D8 16 \u00B1" "0.5"},
        {"A\xFF" "B", "A\uFFFD" "B"},
    };
    for (const Case& k : cases) {
        DxfInstance t;
        t.in.Parts().Settings->currentLcid = 1032;
        const Lines header{"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1027", "0", "ENDSEC"};
        ASSERT_TRUE(t.Import(header + DxfEntities({"0", "TEXT", "8", "0", "10", "1", "20", "1", "30", "0", "40", "1",
                                                   "1", k.value})));
        ASSERT_EQ(t.Items().size(), 1u);
        EXPECT_EQ(t.Items()[0].text, k.shown);
    }
}

} // namespace
