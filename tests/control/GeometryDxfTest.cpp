// The geometry class's own DXF reader: colours, the layer table, the group
// layouts of R12 and R14 files, each entity kind, the file frame with its
// captions, its errors and its closed file, and a drawing written by an
// independent writer (python3-ezdxf; tools/geodxf makes it).
#include "control/geometry/GeoProgress.h"
#include "control/geometry/cGeometry.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Items separated by '|' become lines ending in CR LF.
QByteArray DxfTestBytes(const std::string& items)
{
    // A trailing '|' produces one more, empty line: "A|B|" becomes "A", "B" and "". Callers that
    // join pieces therefore end each piece with '|' and start the next without one.
    QByteArray out;
    size_t from = 0;
    for (;;) {
        const size_t bar = items.find('|', from);
        out += QByteArray::fromStdString(items.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        out += "\r\n";
        if (bar == std::string::npos)
            return out;
        from = bar + 1;
    }
}

// A whole file of a version around the given ENTITIES items, with the
// layers 0 and WALLS (colour 5, DASHED) and the given blocks.
std::string DxfTestFile(const std::string& version, const std::string& entities, const std::string& blocks = "")
{
    // Both entities and blocks must be empty or end in '|', because "  0|ENDSEC" is joined
    // straight on. "Walls" is in mixed case so that tests can see the reader turn layer names into
    // capitals.
    return "  0|SECTION|  2|HEADER|  9|$ACADVER|  1|" + version +
           "|  0|ENDSEC|  0|SECTION|  2|TABLES|  0|TABLE|  2|LAYER| 70|2"
           "|  0|LAYER|  2|0| 70|0| 62|7|  6|CONTINUOUS"
           "|  0|LAYER|  2|Walls| 70|0| 62|5|  6|DASHED|  0|ENDTAB|  0|ENDSEC"
           "|  0|SECTION|  2|BLOCKS|" +
           blocks + "  0|ENDSEC|  0|SECTION|  2|ENTITIES|" + entities + "  0|ENDSEC|  0|EOF";
}

// Captions and yields go into one list, so a test can check their order relative to each other and
// not just that they came.
struct DxfTestCaptions : GeoProgress {
    std::vector<QString> seen; // captions, and "<yield>" for each yield
    void Caption(const QString& text) override { seen.push_back(text); }
    void Yield() override { seen.push_back(QStringLiteral("<yield>")); }
};

// What one read left behind, including a read that raised an error part way. An error of 0 means
// none was raised.
struct DxfTestRead {
    GeoDrawing sets;
    std::vector<GeoLayer> layers;
    DxfTestCaptions captions;
    int error = 0;
};

// Catches the runtime error and keeps its number, so the sets and layers filled before it can
// still be looked at. Other kinds of exception pass through and fail the test.
DxfTestRead DxfTestReadBytes(const QByteArray& bytes)
{
    DxfTestRead r;
    QBuffer buffer;
    // Must come before open(): QBuffer ignores setData() on an open buffer, and the reader would
    // then see no lines at all.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        cGeometry().ReadDxf(&r.captions, r.sets, r.layers, buffer);
    } catch (const rt::Error& e) {
        r.error = e.Number();
    }
    return r;
}

DxfTestRead DxfTestEntities(const std::string& version, const std::string& entities)
{
    return DxfTestReadBytes(DxfTestBytes(DxfTestFile(version, entities)));
}

// Counts this process's open descriptors through /proc, so it works on Linux alone. The directory
// being listed has a descriptor of its own, but it is in each count alike and drops out when two
// counts are compared.
int DxfTestOpenFiles()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

} // namespace

TEST(GeometryDxf, AciColoursAreTheSixteenPaletteColours)
{
    const cGeometry g;
    // Colours carry red in the lowest byte: index 1 is 255 (red) and index 5 is 16711680, or
    // 0xFF0000 (blue). Index 7 is black here. Indices without an entry, such as 0, 10 and 256,
    // also give 0.
    const std::pair<int16_t, int32_t> cases[] = {
        {1, 255},       {2, 65535},     {3, 65280},   {4, 16776960}, {5, 16711680}, {6, 16711935},
        {7, 0},         {8, 8421504},   {9, 12632256}, {34, 128},     {38, 32896},   {42, 32768},
        {45, 8421376},  {50, 8388608},  {55, 8388736}, {0, 0},        {10, 0},       {256, 0}};
    for (const auto& [index, colour] : cases)
        EXPECT_EQ(g.AciToColor(index), colour) << index;
}

TEST(GeometryDxf, TheLayerTableTakesNameFlagsColourAndStyle)
{
    const cGeometry g;
    // Of the flags, 1, 2 and 3 freeze, 4 locks, 5 and 6 do both, 0 clears both, and 9 leaves the
    // two fields as they were. True is -1. A negative colour switches the layer off and its
    // absolute value gives the colour: -5 is off and blue. A numeric style of 0 to 4 is taken, 7
    // and -2 become 0, and a style name leaves the field alone.
    const struct {
        const char* groups; // after "LAYER|2|name"
        int32_t colour;
        int16_t off, frozen, locked, style;
    } cases[] = {
        {"70|0|62|-5|6|3", 16711680, -1, 0, 0, 3},  {"70|1|62|256|6|7", 0, 0, -1, 0, 0},
        {"70|2|62|1|6|DASHED", 255, 0, -1, 0, 9},   {"70|3|62|3|6|-2", 65280, 0, -1, 0, 0},
        {"70|4|62|7|6|0", 0, 0, 0, -1, 0},          {"70|5|62|8|6|4", 8421504, 0, -1, -1, 4},
        {"70|6|62|2|6|CONTINUOUS", 65535, 0, -1, -1, 9}, {"70|9|62|4|6|1", 16776960, 0, 7, 7, 1},
    };
    for (const auto& c : cases) {
        // The entry exists before the call, and ReadDxfLayers has to fill it in place. If it built
        // a new entry instead, the fields it leaves alone would not show the 7 and 9 set here.
        std::vector<GeoLayer> layers(1);
        layers[0].Frozen = layers[0].Locked = 7; // a value the flags leave shows
        layers[0].DrawStyle = 9;
        cGeometry::DxfLines lines;
        // Splitting at LF leaves the CR on each line, and trimmed() takes it off. The empty piece
        // after the last line end is skipped, so that the list ends with the last group value.
        for (const QByteArray& l : DxfTestBytes(std::string("70|1|0|LAYER|2|WALLS|") + c.groups).split('\n'))
            if (!l.isEmpty())
                lines.push_back(QString::fromLatin1(l.trimmed()));
        g.ReadDxfLayers(lines, layers);
        ASSERT_EQ(layers.size(), 1u) << c.groups;
        const GeoLayer& L = layers[0];
        EXPECT_EQ(L.Name, "WALLS");
        EXPECT_EQ(L.Color, c.colour) << c.groups;
        EXPECT_EQ(L.Off, c.off) << c.groups;
        EXPECT_EQ(L.Frozen, c.frozen) << c.groups;
        EXPECT_EQ(L.Locked, c.locked) << c.groups;
        EXPECT_EQ(L.DrawStyle, c.style) << c.groups;
        // Width and font have no group in this layer table; the reader gives each layer these
        // fixed values.
        EXPECT_EQ(L.DrawWidth, 1);
        EXPECT_EQ(L.FontName, "Arial Black");
    }
    // a last entry without colour and style ends the loop, colour 0
    std::vector<GeoLayer> layers;
    // Starts from an empty list, so entries are added as LAYER groups are met. B has no groups 62
    // and 6, and the search for them must stop at the end of the lines instead of running past it.
    g.ReadDxfLayers({"LAYER", "2", "A", "70", "0", "62", "1", "6", "2", "0", "LAYER", "2", "B", "70", "0"}, layers);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].Color, 255);
    EXPECT_EQ(layers[0].DrawStyle, 2);
    EXPECT_EQ(layers[1].Name, "B");
    EXPECT_EQ(layers[1].Color, 0);
    EXPECT_EQ(layers[1].DrawStyle, 0);
}

TEST(GeometryDxf, OldAndNewLayoutsStartTheirPairsWhereTheirVersionSays)
{
    // R12: from the first "10"; the layer group before it is not read.
    const DxfTestRead old = DxfTestEntities("AC1009", "  0|LINE|  8|Walls| 10|1| 20|2| 30|0| 11|3| 21|4| 31|0|");
    ASSERT_EQ(old.error, 0);
    ASSERT_EQ(old.sets[0].Lines.size(), 1u);
    const GeoLine& L = old.sets[0].Lines[0];
    EXPECT_EQ(L.P1.X, 1);
    EXPECT_EQ(L.P1.Y, 2);
    EXPECT_EQ(L.P2.X, 3);
    EXPECT_EQ(L.P2.Y, 4);
    EXPECT_TRUE(L.Attr.Name.isEmpty());
    EXPECT_EQ(L.Attr.DrawWidth, 0);
    // R14: two past the second "100"; a handle that reads "10" is passed over.
    const DxfTestRead r14 = DxfTestEntities(
        "AC1014", "  0|LINE|  5|10|100|AcDbEntity|  8|Walls|100|AcDbLine| 10|1| 20|2| 30|0| 11|3| 21|4| 31|0|");
    ASSERT_EQ(r14.error, 0);
    ASSERT_EQ(r14.sets[0].Lines.size(), 1u);
    EXPECT_EQ(r14.sets[0].Lines[0].P1.Y, 2);
    EXPECT_EQ(r14.sets[0].Lines[0].P2.X, 3);
    // the version is the line as read: a blank in front is the old layout
    const DxfTestRead blank = DxfTestEntities(" AC1014", "  0|LINE|  5|1A|100|AcDbEntity|100|AcDbLine| 10|1| 20|2|");
    ASSERT_EQ(blank.sets[0].Lines.size(), 1u);
    EXPECT_EQ(blank.sets[0].Lines[0].P1.X, 1);
    // inserts and dimensions from their first "2", with the layer after it
    const DxfTestRead ins = DxfTestEntities(
        "AC1009", "  0|INSERT|  8|0|  2|door| 10|2| 20|3| 41|2| 42|4| 50|45|  8|WALLS|  0|DIMENSION|  2|*D1| 10|5|");
    ASSERT_EQ(ins.error, 0);
    ASSERT_EQ(ins.sets[0].Inserts.size(), 2u);
    const GeoInsert& I = ins.sets[0].Inserts[0];
    EXPECT_EQ(I.BlockName, "DOOR");
    EXPECT_EQ(I.Position.X, 2);
    EXPECT_EQ(I.Position.Y, 3);
    EXPECT_EQ(I.ScaleX, 2);
    EXPECT_EQ(I.ScaleY, 4);
    EXPECT_EQ(I.Angle, 45);
    EXPECT_EQ(I.Attr.Name, "WALLS");
    EXPECT_EQ(I.Attr.Color, 16711680);
    // A dimension is kept as an insert of the block that draws it. Its group 10 is not taken as a
    // position, so X stays 0 in spite of the 10|5 in the file.
    const GeoInsert& D = ins.sets[0].Inserts[1];
    EXPECT_EQ(D.BlockName, "*D1");
    EXPECT_EQ(D.Position.X, 0);
    // A scale of 0 stands for "not given": the reader does not put 1 there, so code that uses
    // inserts has to allow for it.
    EXPECT_EQ(D.ScaleX, 0);
}

TEST(GeometryDxf, EachEntityKindFillsItsRecord)
{
    // One entity after another in a single section, so each record also shows that the reader
    // stopped at the right group and found the start of the next entity.
    const DxfTestRead r = DxfTestEntities(
        "AC1009",
        "  0|POINT| 10|5| 20|6|  8|WALLS"
        "|  0|CIRCLE| 10|1| 20|1| 40|2| 50|30| 51|60"
        "|  0|ARC| 10|1| 20|1| 40|2| 50|30| 51|60"
        "|  0|TEXT| 10|1| 20|2| 40|2.5| 50|15|  1|Door"
        "|  0|MTEXT| 10|1| 20|2| 40|1|  1|\\A1;Hello"
        "|  0|MTEXT| 10|1| 20|2| 40|1|  1|abc"
        "|  0|ELLIPSE| 10|0| 20|0| 11|10| 21|0| 40|0.5| 41|0| 42|3.14159265358979"
        "|  0|ELLIPSE| 10|2| 20|2| 11|3| 21|4| 40|1| 41|0| 42|6.28318530717958"
        "|  0|INSERT|  2|WINDOW| 10|7| 20|8"
        "|  0|POLYLINE| 10|0| 20|0| 70|1"
        "|  0|VERTEX|  8|0| 10|1| 20|1| 42|0.5|  0|VERTEX| 10|2| 20|1|  0|VERTEX| 10|3| 20|3|  0|SEQEND"
        "|  0|SPLINE| 10|0| 20|0| 40|0| 40|1| 10|1| 20|1| 10|2| 20|0| 10|3| 20|1"
        "| 11|0.5| 21|0.5| 11|1.5| 21|0.7| 11|2.5| 21|0.5"
        "|  0|VERTEX| 10|9| 20|9|");
    ASSERT_EQ(r.error, 0);
    const GeoBlock& s = r.sets[0];
    ASSERT_EQ(s.Points.size(), 1u);
    EXPECT_EQ(s.Points[0].X, 5);
    EXPECT_EQ(s.Points[0].Attr.Name, "WALLS");
    ASSERT_EQ(s.Arcs.size(), 2u);
    // A circle is stored as an arc over the full turn. It carries the same groups 50 and 51 as the
    // arc after it, and they are ignored for a CIRCLE.
    EXPECT_EQ(s.Arcs[0].StartAngle, 0);
    EXPECT_EQ(s.Arcs[0].EndAngle, 360);
    EXPECT_EQ(s.Arcs[0].Radius, 2);
    EXPECT_EQ(s.Arcs[1].StartAngle, 30);
    EXPECT_EQ(s.Arcs[1].EndAngle, 60);
    ASSERT_EQ(s.Texts.size(), 3u);
    // Text is turned into capitals, just as layer and block names are.
    EXPECT_EQ(s.Texts[0].Text, "DOOR");
    EXPECT_EQ(s.Texts[0].Height, 2.5f);
    EXPECT_EQ(s.Texts[0].Angle, 15);
    EXPECT_EQ(s.Texts[0].WidthFactor, 1.0f);
    // An MTEXT loses its first four characters, here the code "\A1;", whatever they are. A plain
    // MTEXT therefore loses real letters, and "abc" comes out empty without an error.
    EXPECT_EQ(s.Texts[1].Text, "HELLO");
    EXPECT_EQ(s.Texts[2].Text, ""); // shorter than the four characters dropped
    ASSERT_EQ(s.Ellipses.size(), 2u);
    const GeoEllipse& E = s.Ellipses[0];
    // The major half axis is 10 and the ratio 0.5, so b = 5 and the foci lie at sqrt(100 - 25) =
    // 8.660 on either side of the centre. The curve point is the end of the minor axis, (0, 5).
    // Groups 41 and 42 are in radians, so pi becomes 180 degrees.
    EXPECT_NEAR(E.Focus1.X, -8.660, 1e-3);
    EXPECT_NEAR(E.Focus1.Y, 0, 1e-3);
    EXPECT_NEAR(E.Focus2.X, 8.660, 1e-3);
    EXPECT_NEAR(E.OnCurve.X, 0, 1e-4);
    EXPECT_NEAR(E.OnCurve.Y, 5, 1e-4);
    EXPECT_NEAR(E.StartAngle, 0, 1e-4);
    EXPECT_NEAR(E.EndAngle, 180, 1e-4);
    EXPECT_EQ(E.Segments, 32);
    // With ratio 1 both half axes are 5 and the focal distance is 0, so both foci fall on the
    // centre (2, 2).
    EXPECT_NEAR(s.Ellipses[1].Focus1.X, 2, 1e-5);
    EXPECT_NEAR(s.Ellipses[1].Focus2.Y, 2, 1e-5);
    ASSERT_EQ(s.Inserts.size(), 1u);
    EXPECT_EQ(s.Inserts[0].ScaleX, 0);
    EXPECT_EQ(s.Inserts[0].ScaleY, 0);
    ASSERT_EQ(s.PolyLines.size(), 1u);
    const std::vector<GeoPoint>& v = s.PolyLines[0].Points;
    // The vertices come from the VERTEX entities alone. The POLYLINE's own 10/20 pair is not one
    // of them, the closed flag 70|1 does not repeat the first vertex, and the bulge in group 42
    // adds no points.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].X, 1);
    EXPECT_EQ(v[1].X, 2);
    EXPECT_EQ(v[2].X, 3);
    EXPECT_EQ(v[2].Y, 3);
    ASSERT_EQ(s.Splines.size(), 1u);
    const std::vector<GeoPoint>& f = s.Splines[0].Points;
    // The spline has four control points (10/20) and three fit points (11/21). The fit points are
    // what is kept.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].X, 0.5f);
    EXPECT_EQ(f[1].Y, 0.7f);
    EXPECT_EQ(f[2].X, 2.5f);
    EXPECT_TRUE(s.Lines.empty()); // the lone vertex adds nothing
}

// A spline of a later version given by its fit points alone, as CAD
// programs save one drawn through points: it has no group 10, so its pairs
// start at its first fit point. The line after it keeps its own groups, and
// a last spline without a "10" anywhere after it reads too.
TEST(GeometryDxf, ASplineOfFitPointsAloneKeepsThemAndTheEntityAfterIt)
{
    // Ends in '|' because more entities are joined on below.
    const std::string spline = "  0|SPLINE|  5|2F|100|AcDbEntity|  8|0|100|AcDbSpline| 70|8| 71|3| 72|0| 73|0"
                               "| 74|3| 42|1e-10| 43|1e-10| 44|1e-10"
                               "| 11|0| 21|0| 31|0| 11|1| 21|2| 31|0| 11|3| 21|1| 31|0|";
    // The start at the first fit point has to work in both layouts, so the R12 version is run as
    // well as two later ones.
    for (const char* version : {"AC1015", "AC1024", "AC1009"}) {
        // The LINE in between has a group 10 of its own. If the search for a spline's "10" ran on
        // past the spline, it would land on 10|5, giving wrong spline points and no line. The last
        // spline has no "10" after it, so there the same search would run out of lines.
        const DxfTestRead r =
            DxfTestEntities(version, spline + "  0|LINE|  8|0| 10|5| 20|6| 30|0| 11|7| 21|8| 31|0|" + spline);
        ASSERT_EQ(r.error, 0) << version;
        const GeoBlock& s = r.sets[0];
        ASSERT_EQ(s.Splines.size(), 2u) << version;
        for (const GeoSpline& S : s.Splines) {
            ASSERT_EQ(S.Points.size(), 3u) << version;
            EXPECT_EQ(S.Points[1].X, 1) << version;
            EXPECT_EQ(S.Points[1].Y, 2) << version;
            EXPECT_EQ(S.Points[2].X, 3) << version;
        }
        ASSERT_EQ(s.Lines.size(), 1u) << version;
        EXPECT_EQ(s.Lines[0].P1.X, 5) << version;
        EXPECT_EQ(s.Lines[0].P2.Y, 8) << version;
    }
}

TEST(GeometryDxf, BlocksComeFirstWithTheirCaptionsThenTheDrawing)
{
    // Each block has an entity of a different kind, so one that ended up in the wrong set would
    // show in the counts below.
    const std::string blocks = "  0|BLOCK|  8|0|  2|DOOR| 70|0| 10|0| 20|0|  0|LINE| 10|0| 20|0| 11|1| 21|0|  0|ENDBLK"
                               "|  0|BLOCK|  8|0|  2|WIN| 70|0| 10|0| 20|0|  0|CIRCLE| 10|0| 20|0| 40|0.5|  0|ENDBLK|";
    const DxfTestRead r =
        DxfTestReadBytes(DxfTestBytes(DxfTestFile("AC1009", "  0|POINT| 10|5| 20|5|", blocks)));
    ASSERT_EQ(r.error, 0);
    // Index 0 belongs to the drawing's own entities although the ENTITIES section is read last.
    // Blocks follow from index 1 in file order.
    ASSERT_EQ(r.sets.size(), 3u);
    EXPECT_EQ(r.sets[0].Name, "0");
    EXPECT_EQ(r.sets[0].Points.size(), 1u);
    EXPECT_EQ(r.sets[1].Name, "DOOR");
    EXPECT_EQ(r.sets[1].Lines.size(), 1u);
    EXPECT_EQ(r.sets[2].Name, "WIN");
    EXPECT_EQ(r.sets[2].Arcs.size(), 1u);
    // The block name follows "Importing Block" without a space; this is the exact text callers
    // get. The one yield comes after everything has been read.
    EXPECT_EQ(r.captions.seen, (std::vector<QString>{"Importing BlockDOOR", "Importing BlockWIN", "Importing PV",
                                                     "<yield>"}));
    ASSERT_EQ(r.layers.size(), 2u);
    EXPECT_EQ(r.layers[1].Name, "WALLS");

    const DxfTestRead none = DxfTestEntities("AC1009", "  0|POINT| 10|5| 20|5|");
    // Without blocks the drawing's own set is still there.
    EXPECT_EQ(none.sets.size(), 1u);
    // LF alone ends a line as well
    QByteArray lf = DxfTestBytes(DxfTestFile("AC1009", "  0|POINT| 10|5| 20|5|"));
    lf.replace("\r\n", "\n");
    EXPECT_EQ(DxfTestReadBytes(lf).sets[0].Points.size(), 1u);
}

TEST(GeometryDxf, AFileCutShortRaises62KeepsWhatWasReadAndIsClosed)
{
    QTemporaryDir dir;
    // 62 is reading past the end of the file, which also happens when the search for $ACADVER
    // finds nothing. 13 is a value that is not a number; the decimal sign is a point, so "1,5"
    // counts as such. 9 comes from an entity without a group 10, 5 from the square root, and 6
    // from a layer colour of 99999, which does not fit 16 bits. The colour case replaces the first
    // "62|7", that of layer 0.
    const struct {
        const char* name;
        std::string text;
        int error;
    } cases[] = {
        {"cut in ENTITIES",
         "  0|SECTION|  2|HEADER|  9|$ACADVER|  1|AC1009|  0|ENDSEC|  0|SECTION|  2|TABLES|  0|TABLE|  2|LAYER|"
         "  0|LAYER|  2|0|  0|ENDTAB|  0|ENDSEC|  0|SECTION|  2|BLOCKS|  0|BLOCK|  2|DOOR| 10|0|  0|ENDBLK|"
         "  0|ENDSEC|  0|SECTION|  2|ENTITIES|  0|POINT| 10|1| 20|1",
         62},
        {"no version", "  0|SECTION|  2|HEADER|  0|ENDSEC|  0|EOF", 62},
        {"a comma", DxfTestFile("AC1009", "  0|POINT| 10|1,5| 20|1|"), 13},
        {"a word", DxfTestFile("AC1009", "  0|LINE| 10|abc| 20|1|"), 13},
        {"no 10", DxfTestFile("AC1009", "  0|LINE|  8|0|"), 9},
        // A minor axis longer than the major one puts the foci at the square
        // root of a negative number.
        {"axis ratio above 1", DxfTestFile("AC1009", "  0|ELLIPSE| 10|0| 20|0| 11|10| 21|0| 40|2| 41|0| 42|1|"), 5},
        {"colour out of range", DxfTestFile("AC1009", "", "").replace(DxfTestFile("AC1009", "").find("62|7"), 4, "62|99999"), 6},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("cut.dxf");
        QFile f(path);
        // Every case uses the same path; opening with WriteOnly empties the file first, so nothing
        // is left over from a longer case before it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DxfTestBytes(c.text));
        // Closing writes out the buffered bytes and gives up this descriptor before the count is
        // taken, so a difference afterwards can come from the reader alone.
        f.close();
        const int before = DxfTestOpenFiles();
        GeoDrawing sets;
        std::vector<GeoLayer> layers;
        int error = 0;
        try {
            // A null progress object is allowed; the read then reports no captions.
            cGeometry().ReadDxfFile(nullptr, sets, layers, path);
        } catch (const rt::Error& e) {
            error = e.Number();
        }
        EXPECT_EQ(error, c.error) << c.name;
        // Checked for the reads that fail, since an error leaves the reader early and the file
        // must be closed on that path too.
        EXPECT_EQ(DxfTestOpenFiles(), before) << c.name;
        if (c.name == std::string("cut in ENTITIES")) {
            // The DOOR block and the one layer were complete before the cut, and the error does
            // not throw them away. Callers that catch it find the sets partly filled.
            ASSERT_EQ(sets.size(), 2u);
            EXPECT_EQ(sets[1].Name, "DOOR");
            ASSERT_EQ(layers.size(), 1u);
        }
    }
    GeoDrawing sets;
    std::vector<GeoLayer> layers;
    int error = 0;
    try {
        // No file was written under this name, so opening fails and raises 53 before anything is
        // read.
        cGeometry().ReadDxfFile(nullptr, sets, layers, dir.filePath("missing.dxf"));
    } catch (const rt::Error& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, 53);
}

// Lines are read as the runtime reads text: CR LF, CR alone or LF alone
// ends a line.
TEST(GeometryDxf, LinesEndAtCarriageReturnOrLineFeed)
{
    const QByteArray crlf = DxfTestBytes(DxfTestFile("AC1009", "  0|POINT|  8|0| 10|1| 20|2|"));
    // Both variants come from the same bytes, so the three cases differ in nothing but their line
    // ends.
    QByteArray cr = crlf, lf = crlf;
    cr.replace("\r\n", "\r");
    lf.replace("\r\n", "\n");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"CR LF", crlf}, {"CR alone", cr}, {"LF alone", lf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DxfTestRead r = DxfTestReadBytes(c.bytes);
        EXPECT_EQ(r.error, 0);
        ASSERT_EQ(r.sets.size(), 1u);
        ASSERT_EQ(r.sets[0].Points.size(), 1u);
        EXPECT_EQ(r.sets[0].Points[0].X, 1);
        EXPECT_EQ(r.sets[0].Points[0].Y, 2);
        // The layers are checked too, so the line ends have to work in the TABLES section as well
        // as in ENTITIES.
        ASSERT_EQ(r.layers.size(), 2u);
        EXPECT_EQ(r.layers[1].Name, "WALLS");
    }
}

// A drawing written by ezdxf (R12): a layer, a block with a line and a
// circle, and in model space an insert, a polyline, a text and a point.
TEST(GeometryDxf, ADrawingOfAnIndependentWriterReadsBack)
{
    // TAV_SOURCE_DIR has to be a string literal from the build, since it is joined to the path at
    // compile time.
    const QString path = QStringLiteral(TAV_SOURCE_DIR "/tests/control/data/geodxf/r12_door.dxf");
    // Stops here with a clear message when the data file is missing, instead of letting error 53
    // come out of the read.
    ASSERT_TRUE(QFile::exists(path));
    GeoDrawing sets;
    std::vector<GeoLayer> layers;
    DxfTestCaptions captions;
    cGeometry().ReadDxfFile(&captions, sets, layers, path);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].Name, "0");
    EXPECT_EQ(layers[1].Name, "DEFPOINTS");
    EXPECT_EQ(layers[2].Name, "WALLS");
    EXPECT_EQ(layers[0].Color, 0);
    EXPECT_EQ(layers[1].Color, 0);
    EXPECT_EQ(layers[2].Color, 16711680);
    ASSERT_EQ(sets.size(), 4u);
    const GeoBlock& model = sets[0];
    ASSERT_EQ(model.Inserts.size(), 1u);
    EXPECT_EQ(model.Inserts[0].BlockName, "DOOR");
    EXPECT_EQ(model.Inserts[0].Position.X, 2);
    EXPECT_EQ(model.Inserts[0].Position.Y, 3);
    // The value an insert has when groups 41 and 42 are not given, as in the hand-written files
    // above.
    EXPECT_EQ(model.Inserts[0].ScaleX, 0);
    EXPECT_EQ(model.Inserts[0].ScaleY, 0);
    ASSERT_EQ(model.PolyLines.size(), 1u);
    EXPECT_EQ(model.PolyLines[0].Points.size(), 4u);
    ASSERT_EQ(model.Texts.size(), 1u);
    EXPECT_EQ(model.Texts[0].Text, "DOOR");
    EXPECT_EQ(model.Texts[0].Position.X, 1);
    EXPECT_EQ(model.Texts[0].Position.Y, 2);
    EXPECT_EQ(model.Texts[0].Height, 2.5f);
    // In the R12 layout the pairs start at the first "10", so a layer group in front of it is not
    // taken and the name stays empty.
    EXPECT_TRUE(model.Texts[0].Attr.Name.isEmpty());
    ASSERT_EQ(model.Points.size(), 1u);
    EXPECT_EQ(model.Points[0].X, 5);
    // The two space blocks take up sets 1 and 2 even though they hold nothing, which moves DOOR to
    // index 3. Blocks should be looked up by name, not by an expected index.
    EXPECT_EQ(sets[1].Name, "$MODEL_SPACE");
    EXPECT_EQ(sets[2].Name, "$PAPER_SPACE");
    EXPECT_TRUE(sets[1].Lines.empty() && sets[1].Arcs.empty() && sets[1].Points.empty());
    EXPECT_TRUE(sets[2].Lines.empty() && sets[2].Arcs.empty() && sets[2].Points.empty());
    EXPECT_EQ(sets[3].Name, "DOOR");
    ASSERT_EQ(sets[3].Lines.size(), 1u);
    EXPECT_EQ(sets[3].Lines[0].P2.X, 1);
    ASSERT_EQ(sets[3].Arcs.size(), 1u);
    EXPECT_EQ(sets[3].Arcs[0].Radius, 0.5f);
    EXPECT_EQ(sets[3].Arcs[0].EndAngle, 360);
    EXPECT_EQ(captions.seen, (std::vector<QString>{"Importing Block$MODEL_SPACE", "Importing Block$PAPER_SPACE",
                                                   "Importing BlockDOOR", "Importing PV", "<yield>"}));
}
