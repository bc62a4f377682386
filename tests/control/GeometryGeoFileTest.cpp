// The GEO file: the written bytes, round trips of every kind bit for bit,
// the reader's rules on damaged and odd files, and the file written only
// whole.
#include "control/geometry/GeoFile.h"
#include "control/geometry/cGeometry.h"
#include "platform/runtime/CodePage.h"

#include "GeometryTestRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that can't be opened gives an empty array, so a missing fixture appears in the calling
// test as a failed byte comparison, not as an error raised here.
QByteArray GeoFileTestFixture(const char* name)
{
    // TAV_SOURCE_DIR has to be a string literal from the build, because it is joined to the path
    // by literal concatenation. The name goes through QLatin1String, so fixture names should stay
    // plain ASCII.
    QFile f(QStringLiteral(TAV_SOURCE_DIR "/tests/control/data/geo/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An Attr with every field set: the file keeps colour, style and width.
GeoLayer GeoFileTestAttr(int32_t colour)
{
    GeoLayer a;
    // Mark, Name, DrawMode and the three flags are set only to be lost: GeoFileTestKept expects
    // them at their defaults after a read, so values different from the defaults are chosen here.
    a.Mark = -99;
    a.Name = QStringLiteral("ΤΟΙΧΟΙ");
    a.Color = colour;
    a.DrawWidth = 3;
    a.DrawStyle = 2;
    a.DrawMode = 13;
    // The font survives for texts alone; GeoFileTestStored copies it back there and leaves it out
    // for the other kinds.
    a.FontName = QStringLiteral("Arial");
    a.Frozen = a.Locked = a.Off = -1;
    return a;
}

GeoPoint GeoFileTestPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    p.Attr = GeoFileTestAttr(77); // a point inside a record: not stored
    return p;
}

// Builds on a default GeoLayer instead of clearing fields of the old one, so a field added to
// GeoLayer later counts as not stored until it is copied here.
GeoLayer GeoFileTestKept(const GeoLayer& a)
{
    GeoLayer k;
    k.Color = a.Color;
    k.DrawStyle = a.DrawStyle;
    k.DrawWidth = a.DrawWidth;
    return k;
}

// What the file keeps of a drawing: the rest zero or empty.
GeoDrawing GeoFileTestStored(GeoDrawing sets)
{
    // For points that belong to another record. They go to the file as two coordinates, so a
    // default Attr is expected back whatever GeoFileTestPoint put in.
    auto bare = [](GeoPoint& p) { p.Attr = GeoLayer(); };
    for (GeoBlock& b : sets) {
        // Points of this list are entities in their own right, so they keep colour, style and
        // width, unlike the points handled by bare.
        for (GeoPoint& p : b.Points)
            p.Attr = GeoFileTestKept(p.Attr);
        for (GeoLine& l : b.Lines) {
            bare(l.P1);
            bare(l.P2);
            l.Attr = GeoFileTestKept(l.Attr);
        }
        for (GeoArc& a : b.Arcs) {
            bare(a.Center);
            a.Attr = GeoFileTestKept(a.Attr);
        }
        // The two foci and the point on the curve lose their attributes; the angles and the
        // segment count are left as they are and so must survive exactly.
        for (GeoEllipse& e : b.Ellipses) {
            bare(e.Focus1);
            bare(e.Focus2);
            bare(e.OnCurve);
            e.Attr = GeoFileTestKept(e.Attr);
        }
        for (GeoSpline& s : b.Splines) {
            for (GeoPoint& p : s.Points)
                bare(p);
            s.Attr = GeoFileTestKept(s.Attr);
        }
        for (GeoPolyLine& s : b.PolyLines) {
            for (GeoPoint& p : s.Points)
                bare(p);
            s.Attr = GeoFileTestKept(s.Attr);
        }
        // The three corners are stored bare, but the face itself has a line with colour, style and
        // width, so its own Attr is reduced and not emptied.
        for (GeoFace& f : b.Faces) {
            bare(f.V1);
            bare(f.V2);
            bare(f.V3);
            f.Attr = GeoFileTestKept(f.Attr);
        }
        for (GeoText& t : b.Texts) {
            bare(t.Position);
            // A text keeps font name and colour but neither style nor width, so GeoFileTestKept
            // would expect too much here and lose the font.
            GeoLayer k;
            k.FontName = t.Attr.FontName;
            k.Color = t.Attr.Color;
            t.Attr = k;
        }
        // An insert has no attributes in the file at all; the colour 9 that GeoFileTestDrawing
        // gives it must come back as the default.
        for (GeoInsert& i : b.Inserts) {
            bare(i.Position);
            i.Attr = GeoLayer();
        }
    }
    return sets;
}

// One set holding every kind, with negative, fractional, tiny and huge
// values and Greek texts, and two more sets.
GeoDrawing GeoFileTestDrawing()
{
    // Set 0 holds every kind, set 1 stays without entities and set 2 has one line. The reader so
    // meets a header directly followed by another header, and an entity that must land in a set
    // other than the first.
    GeoDrawing sets(3);
    GeoBlock& b = sets[0];
    b.Name = QStringLiteral("ΣΧΕΔΙΟ");
    // -1.5 is exact in binary but 0.1f is not, so the writer must give enough digits for the
    // reader to reach the same float again.
    GeoPoint p = GeoFileTestPoint(-1.5f, 0.1f);
    p.Attr = GeoFileTestAttr(0x123456);
    // 1e-7f and -3.4e38f lie near the small and large ends of what the drawing uses; the latter is
    // just inside the float range, so a digit rounded upwards too far could overflow.
    b.Points = {p, GeoFileTestPoint(1e-7f, -3.4e38f)};
    b.Points[1].Attr.Color = -1;
    GeoLine l;
    l.P1 = GeoFileTestPoint(3.4e38f, -123456.79f);
    // -0.0f equals 0.0f under ==, so a lost sign can be seen only by comparing bits or the written
    // bytes.
    l.P2 = GeoFileTestPoint(0.3f, -0.0f);
    l.Attr = GeoFileTestAttr(255);
    b.Lines = {l};
    GeoArc a;
    a.Center = GeoFileTestPoint(2.5f, -7.125f);
    a.Radius = 0.1f;
    // The start angle is larger than the end angle, so the arc passes through 0 degrees. Both
    // values must come back as given, neither swapped nor normalised.
    a.StartAngle = 350;
    a.EndAngle = 20.5f;
    a.Attr = GeoFileTestAttr(0xFF00);
    b.Arcs = {a};
    GeoEllipse e;
    e.Focus1 = GeoFileTestPoint(-3, 0.7f);
    e.Focus2 = GeoFileTestPoint(3, 1e10f);
    e.OnCurve = GeoFileTestPoint(5.0001f, -1e-30f);
    e.StartAngle = 12.34f;
    e.EndAngle = 359.99f;
    // The lowest value of a signed 16-bit integer, to prove that the sign and the full range get
    // through.
    e.Segments = -32768;
    e.Attr = GeoFileTestAttr(16777215);
    b.Ellipses = {e};
    GeoSpline s;
    s.Points = {GeoFileTestPoint(0, 0), GeoFileTestPoint(1.1f, 2.2f), GeoFileTestPoint(-3.3f, 4.4e20f)};
    s.Attr = GeoFileTestAttr(1);
    // With a single vertex the upper index is 0, the smallest count that still reads a vertex. Its
    // Attr is left at the defaults, which EveryKindRoundTripsBitForBit relies on when it searches
    // for the bytes 0,0,0,0.
    GeoSpline one;
    one.Points = {GeoFileTestPoint(7, 8)};
    b.Splines = {s, one};
    GeoPolyLine pl;
    pl.Points = {GeoFileTestPoint(0.1f, 0.2f), GeoFileTestPoint(-0.3f, 1e-7f)};
    pl.Attr = GeoFileTestAttr(2);
    b.PolyLines = {pl};
    GeoText t;
    t.Position = GeoFileTestPoint(10.25f, -20.5f);
    t.Height = 2.5f;
    // More than a full turn: 390 must not be reduced to 30 on the way.
    t.Angle = 390;
    // The comma in this text is also the separator between items, so the text comes back in one
    // piece only if the reader honours the quotes around it.
    t.Text = QStringLiteral("Πίνακας Α1, «γενικός»");
    t.WidthFactor = 1;
    t.Attr = GeoFileTestAttr(0xABCDEF);
    t.Attr.FontName = QStringLiteral("Tahoma");
    b.Texts = {t};
    GeoInsert ins;
    ins.BlockName = QStringLiteral("ΚΟΥΤΙ");
    ins.ScaleX = 2;
    ins.ScaleY = 0.5f;
    ins.Angle = -90;
    ins.Position = GeoFileTestPoint(1000000, 0.001f);
    ins.Attr = GeoFileTestAttr(9);
    b.Inserts = {ins};
    GeoFace f;
    f.V1 = GeoFileTestPoint(1, 1);
    f.V2 = GeoFileTestPoint(4, 1);
    f.V3 = GeoFileTestPoint(2, 3);
    f.Attr = GeoFileTestAttr(0);
    b.Faces = {f};
    sets[1].Name = QStringLiteral("BLOCK1");
    sets[2].Name = QStringLiteral("B2");
    GeoLine l2;
    // P1 and Attr are left at their defaults, so this line checks that plain zeros are written as
    // values and not left out.
    l2.P2 = GeoFileTestPoint(1, 1);
    sets[2].Lines = {l2};
    return sets;
}

// The window is returned through zoom, while the sets are returned by value. Callers that pass the
// same zoom twice see the second read on top of the first, which ReaderRules makes use of.
GeoDrawing GeoFileTestRead(const QByteArray& bytes, GeoLine& zoom)
{
    GeoDrawing sets(5); // anything already there is erased
    GeoFile::Read(bytes, zoom, sets);
    return sets;
}

// Short form for files whose zoom does not matter. The array is built from a C string and so ends
// at the first zero byte.
GeoDrawing GeoFileTestRead(const char* text)
{
    GeoLine zoom;
    return GeoFileTestRead(QByteArray(text), zoom);
}

} // namespace

// Spells the format out in full for one small drawing, so that a change in the layout can be read
// directly from the failing comparison.
TEST(GeometryGeoFile, TheExampleWritesItsTwelveLinesAndReadsBack)
{
    const cGeometry g;
    const GeoLine zoom = g.MakeLine(0, 0, 100, 50);
    GeoDrawing sets(1);
    sets[0].Name = QStringLiteral("ENTITIES");
    GeoLine l = g.MakeLine(0, 0, 10, 5);
    l.Attr.Color = 255;
    l.Attr.DrawWidth = 1;
    sets[0].Lines = {l};
    GeoFace f;
    f.V1 = g.MakePoint(1, 1);
    f.V2 = g.MakePoint(4, 1);
    f.V3 = g.MakePoint(2, 3);
    f.Attr.DrawWidth = 1;
    sets[0].Faces = {f};
    const QByteArray bytes = GeoFile::Write(zoom, sets);
    // After the zoom, a set starts with its keyword, name and index 0. The line packs coordinates,
    // colour, style and width into one row, 0,0,10,5,255,0,1, while the face puts colour, style
    // and width first and then one corner to a row. Rows end in CR LF, the last one included.
    EXPECT_EQ(bytes, QByteArray("\"Zoom\"\r\n0,0,100,50\r\n\"GEO\"\r\n\"ENTITIES\"\r\n0\r\n\"Line\"\r\n"
                                "0,0,10,5,255,0,1\r\n\"Face\"\r\n0,0,1\r\n1,1\r\n4,1\r\n2,3\r\n"));
    // The same bytes are kept as a fixture, so a deliberate change of the format has to be made in
    // the literal above and in example.geo.
    EXPECT_EQ(bytes, GeoFileTestFixture("example.geo"));
    GeoLine back;
    // This read also fills back, so it has to stay ahead of the zoom checks that follow.
    EXPECT_EQ(GeoTestDrawingFields(GeoFileTestRead(bytes, back)), GeoTestDrawingFields(sets));
    EXPECT_EQ(back.P1.X, 0);
    EXPECT_EQ(back.P2.X, 100);
    EXPECT_EQ(back.P2.Y, 50);
}

// Checks in three stages: the written bytes against a fixture, the bytes read back in memory, and
// the same drawing sent through a real file.
TEST(GeometryGeoFile, EveryKindRoundTripsBitForBit)
{
    const cGeometry g;
    // The window gets the same treatment as the entities: a negative, a tiny, a nearly overflowing
    // and an inexact decimal value.
    const GeoLine zoom = g.MakeLine(-0.5f, 1e-7f, 3.4e38f, 123.456f);
    const GeoDrawing sets = GeoFileTestDrawing();
    const QByteArray bytes = GeoFile::Write(zoom, sets);
    EXPECT_EQ(bytes, GeoFileTestFixture("roundtrip.geo"));
    // Faces come before texts and inserts; the one-vertex spline has count 0.
    EXPECT_LT(bytes.indexOf("\"Face\""), bytes.indexOf("\"Text\""));
    EXPECT_LT(bytes.indexOf("\"Text\""), bytes.indexOf("\"Insert\""));
    // The four zeros are the upper vertex index, colour, style and width; the vertex 7,8 follows
    // on its own row. The match also fixes that polylines come directly after splines.
    EXPECT_NE(bytes.indexOf("\"Spline\"\r\n0,0,0,0\r\n7,8\r\n\"PolyLine\""), -1);
    GeoLine back;
    const GeoDrawing read = GeoFileTestRead(bytes, back);
    ASSERT_EQ(read.size(), 3u);
    // The comparison is with the reduced drawing and not with sets itself, because fields such as
    // Mark or Frozen are not in the file and would differ.
    EXPECT_EQ(GeoTestDrawingFields(read), GeoTestDrawingFields(GeoFileTestStored(sets)));
    // The window is compared by bit pattern, since a plain comparison of floats would take -0.0
    // and 0.0 for equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.P1.X), std::bit_cast<uint32_t>(zoom.P1.X));
    EXPECT_EQ(std::bit_cast<uint32_t>(back.P1.Y), std::bit_cast<uint32_t>(zoom.P1.Y));
    EXPECT_EQ(std::bit_cast<uint32_t>(back.P2.X), std::bit_cast<uint32_t>(zoom.P2.X));
    EXPECT_EQ(std::bit_cast<uint32_t>(back.P2.Y), std::bit_cast<uint32_t>(zoom.P2.Y));
    // Through the files, the same.
    QTemporaryDir dir;
    // A Greek file name, so the path must also survive the conversion to the file system's
    // encoding.
    const QString path = dir.filePath(QStringLiteral("σχέδιο.geo"));
    ASSERT_TRUE(g.WriteGeoFile(zoom, sets, path));
    // Starts with two sets although three will be read, so leftovers or a wrong size would be
    // noticed.
    GeoDrawing fromFile(2);
    GeoLine zoomFromFile;
    g.ReadGeoFile(zoomFromFile, fromFile, path);
    EXPECT_EQ(GeoTestDrawingFields(fromFile), GeoTestDrawingFields(read));
    EXPECT_EQ(zoomFromFile.P2.Y, zoom.P2.Y);
}

// Each reader rule is shown on a small hand-written file, followed by cases that need a zoom, a
// written drawing or a path and so do not fit the table.
TEST(GeometryGeoFile, ReaderRules)
{
    const cGeometry g;
    // A set without entities is its three header lines and reads back named.
    GeoDrawing empty(1);
    empty[0].Name = QStringLiteral("ΚΕΝΟ");
    const QByteArray header = GeoFile::Write(g.MakeLine(0, 0, 0, 0), empty);
    // The expected name goes through rt::ToAnsi, because the file holds texts in the code page's
    // bytes and not in UTF-8.
    EXPECT_EQ(header, "\"Zoom\"\r\n0,0,0,0\r\n\"GEO\"\r\n\"" + rt::ToAnsi(QStringLiteral("ΚΕΝΟ")) + "\"\r\n0\r\n");
    GeoLine zoom;
    EXPECT_EQ(GeoTestDrawingFields(GeoFileTestRead(header, zoom)), GeoTestDrawingFields(empty));

    struct Row {
        const char* what;
        const char* file;
        // A failing ASSERT inside a check returns from that lambda only, so the remaining rows
        // still run.
        std::function<void(const GeoDrawing&)> check;
    };
    // The rows separate their items with line breaks or with commas, as the reader takes both for
    // the same thing.
    const Row rows[] = {
        {"a keyword in other letter case is one skipped item",
         "\"GEO\"\r\n\"A\"\r\n0\r\n\"line\"\r\n\"Point\"\r\n1,2,3,4,5\r\n",
         [](const GeoDrawing& s) {
             // The Point after the unknown word keeps all five values in the order X, Y, colour,
             // style, width, so exactly one item was passed over and the reader did not lose its
             // place.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_TRUE(s[0].Lines.empty());
             ASSERT_EQ(s[0].Points.size(), 1u);
             EXPECT_EQ(s[0].Points[0].X, 1);
             EXPECT_EQ(s[0].Points[0].Y, 2);
             EXPECT_EQ(s[0].Points[0].Attr.Color, 3);
             EXPECT_EQ(s[0].Points[0].Attr.DrawStyle, 4);
             EXPECT_EQ(s[0].Points[0].Attr.DrawWidth, 5);
         }},
        {"a lower set index shortens the set array", "\"GEO\",\"A\",2,\"Point\",1,1,0,0,0,\"GEO\",\"B\",0",
         [](const GeoDrawing& s) {
             // Index 2 makes an array of three sets, and the point lands in the last one. Index 0
             // then cuts the array to one set, so A goes together with its point and only B is
             // left.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0].Name, QStringLiteral("B"));
             EXPECT_TRUE(s[0].Points.empty());
         }},
        {"a file cut inside an ellipse", "\"GEO\",\"A\",0,\"Line\",1,2,3,4,5,6,7,\"Ellipse\",1,2,3",
         [](const GeoDrawing& s) {
             // The complete line before the cut must be untouched: its items 1 to 7 give P2.Y = 4
             // and width 7.
             ASSERT_EQ(s[0].Lines.size(), 1u);
             EXPECT_EQ(s[0].Lines[0].P2.Y, 4);
             EXPECT_EQ(s[0].Lines[0].Attr.DrawWidth, 7);
             // The unfinished ellipse is still added. Its three values fill Focus1 and Focus2.X in
             // reading order, and what the file no longer supplies stays 0.
             ASSERT_EQ(s[0].Ellipses.size(), 1u);
             const GeoEllipse& e = s[0].Ellipses[0];
             EXPECT_EQ(e.Focus1.X, 1);
             EXPECT_EQ(e.Focus1.Y, 2);
             EXPECT_EQ(e.Focus2.X, 3);
             EXPECT_EQ(e.Focus2.Y, 0);
             EXPECT_EQ(e.EndAngle, 0);
             EXPECT_EQ(e.Segments, 0);
         }},
        {"set indices -1 and 40000 are ignored",
         "\"GEO\",\"A\",0,\"GEO\",\"Z\",-1,\"Point\",1,2,0,0,0,\"GEO\",\"Y\",40000,\"Point\",3,4,0,0,0",
         [](const GeoDrawing& s) {
             // Neither header changes the current set, so the points that follow them both go to
             // set A, which ends with two. 40000 is beyond a signed 16-bit index.
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0].Name, QStringLiteral("A"));
             EXPECT_EQ(s[0].Points.size(), 2u);
         }},
        {"a count below 0 reads no vertex", "\"GEO\",\"A\",0,\"PolyLine\",-5,9,1,2,\"Point\",1,2,0,0,0",
         [](const GeoDrawing& s) {
             // The three attributes after the count are still read: 9 is the colour, 1 the style,
             // 2 the width. Reading then goes on at the Point with nothing taken as a vertex.
             ASSERT_EQ(s[0].PolyLines.size(), 1u);
             EXPECT_TRUE(s[0].PolyLines[0].Points.empty());
             EXPECT_EQ(s[0].PolyLines[0].Attr.Color, 9);
             EXPECT_EQ(s[0].PolyLines[0].Attr.DrawWidth, 2);
             EXPECT_EQ(s[0].Points.size(), 1u);
         }},
        {"a count beyond the file reads the vertices present", "\"GEO\",\"A\",0,\"Spline\",1000,0,0,0,1,1,2,2,3,3",
         [](const GeoDrawing& s) {
             ASSERT_EQ(s[0].Splines.size(), 1u);
             const auto& v = s[0].Splines[0].Points;
             // The count is an upper index, so 1000 announces 1001 vertices while the file holds
             // three. The bounds leave it open whether the reader keeps the unfilled places; if it
             // does, the loop below demands zeros there.
             ASSERT_GE(v.size(), 3u);
             EXPECT_LE(v.size(), 1001u);
             for (size_t i = 0; i < v.size(); ++i) {
                 // Vertices 0, 1 and 2 are (1,1), (2,2) and (3,3); a vertex past them has no data
                 // behind it.
                 const float want = i < 3 ? float(i + 1) : 0.0f;
                 EXPECT_EQ(v[i].X, want) << i;
                 EXPECT_EQ(v[i].Y, want) << i;
             }
         }},
        {"entities before the first set are dropped", "\"Line\",1,2,3,4,5,6,7,\"GEO\",\"A\",0,\"Point\",1,2,0,0,0",
         [](const GeoDrawing& s) {
             ASSERT_EQ(s.size(), 1u);
             EXPECT_TRUE(s[0].Lines.empty());
             EXPECT_EQ(s[0].Points.size(), 1u);
         }},
        {"a value that does not convert ends its statement",
         "\"GEO\",\"A\",0,\"Point\",1,x,3,4,5,\"Point\",7,8,0,0,0,\"Point\",1,1,3000000000,40000,0",
         [](const GeoDrawing& s) {
             ASSERT_EQ(s[0].Points.size(), 3u);
             // The x stops the first point after its X: Y and colour stay 0, and the 3, 4, 5 left
             // over are passed over until the next keyword.
             EXPECT_EQ(s[0].Points[0].X, 1);
             EXPECT_EQ(s[0].Points[0].Y, 0);
             EXPECT_EQ(s[0].Points[0].Attr.Color, 0);
             EXPECT_EQ(s[0].Points[1].X, 7);
             EXPECT_EQ(s[0].Points[1].Y, 8);
             // 3000000000 does not fit a signed 32-bit colour, whose maximum is 2147483647, so the
             // statement ends there instead of storing a wrapped value.
             EXPECT_EQ(s[0].Points[2].Attr.Color, 0);
         }},
        {"a real in a whole-number field is rounded to it, a half to the even one",
         "\"GEO\",\"A\",0.4,\"Point\",1,2,254.6,2.5,1E1,\"PolyLine\",1.5,3,0,-0.5,1,1,2,2,3,3,"
         "\"Point\",1,2,0,32767.5,0",
         [](const GeoDrawing& s) {
             // The set index 0.4 rounds to 0 and so gives one set. In the first point 254.6
             // becomes 255, 2.5 goes to the even 2, and 1E1 is read as 10.
             ASSERT_EQ(s.size(), 1u);
             ASSERT_EQ(s[0].Points.size(), 2u);
             EXPECT_EQ(s[0].Points[0].Attr.Color, 255);
             EXPECT_EQ(s[0].Points[0].Attr.DrawStyle, 2);
             EXPECT_EQ(s[0].Points[0].Attr.DrawWidth, 10);
             ASSERT_EQ(s[0].PolyLines.size(), 1u);
             EXPECT_EQ(s[0].PolyLines[0].Points.size(), 3u); // upper index 2
             // -0.5 lies halfway between -1 and 0 and goes to 0, the even one.
             EXPECT_EQ(s[0].PolyLines[0].Attr.DrawWidth, 0);
             EXPECT_EQ(s[0].PolyLines[0].Points[2].X, 3);
             // 32767.5 rounds to 32768: beyond a 16-bit style, the statement ends
             EXPECT_EQ(s[0].Points[1].Attr.DrawStyle, 0);
             EXPECT_EQ(s[0].Points[1].Attr.DrawWidth, 0);
         }},
        {"an empty item reads 0 and the statement goes on",
         "\"GEO\",\"A\",0,\"Line\",1,2,,4,255,,1\r\n",
         [](const GeoDrawing& s) {
             // An empty item differs from one that does not convert, such as x: P2.X and the style
             // become 0, but 4, 255 and 1 still reach P2.Y, colour and width.
             ASSERT_EQ(s[0].Lines.size(), 1u);
             const GeoLine& l = s[0].Lines[0];
             EXPECT_EQ(l.P1.Y, 2);
             EXPECT_EQ(l.P2.X, 0);
             EXPECT_EQ(l.P2.Y, 4);
             EXPECT_EQ(l.Attr.Color, 255);
             EXPECT_EQ(l.Attr.DrawStyle, 0);
             EXPECT_EQ(l.Attr.DrawWidth, 1);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.check(GeoFileTestRead(r.file));
    }

    // Numbers as the runtime writes them, and a second zoom over the first.
    GeoLine z;
    // Without a set header no set is made. The second window replaces 1,2,3,4 completely, and its
    // numbers cover a missing leading zero, a signed exponent, D as exponent letter (-2D3 is
    // -2000) and a leading plus.
    EXPECT_TRUE(GeoFileTestRead(QByteArray("\"Zoom\",1,2,3,4,\"Zoom\",.5,1E+10,-2D3,+4e-2\r\n"), z).empty());
    EXPECT_EQ(z.P1.X, 0.5f);
    EXPECT_EQ(z.P1.Y, 1e10f);
    EXPECT_EQ(z.P2.X, -2000.0f);
    EXPECT_EQ(z.P2.Y, 0.04f);
    // An empty item of the zoom window reads 0.
    EXPECT_TRUE(GeoFileTestRead(QByteArray("\"Zoom\",5,,7,8\r\n"), z).empty());
    EXPECT_EQ(z.P1.X, 5);
    // The read before left 1e10 here, so the 0 shows that an empty item is assigned and not simply
    // skipped.
    EXPECT_EQ(z.P1.Y, 0);
    EXPECT_EQ(z.P2.X, 7);
    EXPECT_EQ(z.P2.Y, 8);

    // Double quotes and line breaks in texts cannot break the file.
    GeoDrawing quoted(1);
    quoted[0].Name = QStringLiteral("Α\"Β");
    GeoText t;
    t.Text = QStringLiteral("x\"y\r\nz");
    quoted[0].Texts = {t};
    quoted[0].Points = {g.MakePoint(5, 6)};
    GeoLine zq;
    // zq serves as input and output. The bytes are finished before the read starts, so the two
    // uses do not disturb each other.
    const GeoDrawing back = GeoFileTestRead(GeoFile::Write(zq, quoted), zq);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Name, QStringLiteral("Α'Β"));
    ASSERT_EQ(back[0].Texts.size(), 1u);
    // The quote becomes an apostrophe, and CR and LF become one blank each, which is why there are
    // two blanks before z. The text so keeps its length but not its exact characters.
    EXPECT_EQ(back[0].Texts[0].Text, QStringLiteral("x'y  z"));
    ASSERT_EQ(back[0].Points.size(), 1u);
    EXPECT_EQ(back[0].Points[0].Y, 6);

    // A missing file leaves the sets erased and the zoom as it was.
    QTemporaryDir dir;
    GeoDrawing sets(3);
    GeoLine kept = g.MakeLine(1, 2, 3, 4);
    g.ReadGeoFile(kept, sets, dir.filePath(QStringLiteral("missing.geo")));
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(kept.P2.Y, 4);
}

TEST(GeometryGeoFile, WritingIsWholeOrNothing)
{
    const cGeometry g;
    const GeoLine zoom = g.MakeLine(0, 0, 100, 50);
    // A drawing without sets still has its window, and nothing more.
    EXPECT_EQ(GeoFile::Write(zoom, {}), QByteArray("\"Zoom\"\r\n0,0,100,50\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.geo"));
    {
        // The inner scope closes the file, so its content is on disk before the mode changes and
        // the write is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // This part has no check for root, so WriteGeoFile must refuse a read-only target even for a
    // user whom the system would let write it. Replacing the file by renaming another over it
    // would not be stopped by this mode either.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_FALSE(g.WriteGeoFile(zoom, GeoFileTestDrawing(), path));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Hidden files are listed too, so a temporary file left by the refused write would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.geo")});
    // A folder its user may not write (root writes any folder).
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkdir(locked));
        const QString inLocked = locked + QStringLiteral("/kept.geo");
        // The copy has to be made while the folder is still writable. QFile::copy takes over the
        // 0444 mode, so the next step makes the copy writable and leaves the folder as the only
        // obstacle.
        ASSERT_TRUE(QFile::copy(path, inLocked));
        ASSERT_EQ(::chmod(QFile::encodeName(inLocked).constData(), 0644), 0);
        // Mode 0555 forbids new entries but still allows listing, which the check below needs. It
        // is set back at the end so that QTemporaryDir can delete the folder's content.
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
        EXPECT_FALSE(g.WriteGeoFile(zoom, GeoFileTestDrawing(), inLocked));
        QFile kept(inLocked);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.geo")});
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }
    // A folder that is a file.
    EXPECT_FALSE(g.WriteGeoFile(zoom, {}, path + QStringLiteral("/inner.geo")));
    // QDir::Files leaves out the folder named locked, so the expected list is the same whether or
    // not the block for ordinary users ran.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.geo")});
}
