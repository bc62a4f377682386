// Our movie encoder, checked by an independent reader: a line, a filled
// polygon at half opacity, a circle, a two-character text and a JPEG
// picture, every tag parsed and where the format puts it.
#include "GuiApp.h"

#include "control/exchange/swf/Drawing2Swf.h"
#include "control/exchange/swf/SwfServer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The movie as the reader sees it (Debian's own python3 with yaswfp).
QJsonObject SwfDump(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAV_SWF_DUMP), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString()
                               << " (python3-yaswfp, scripts/install-deps.sh)";
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonArray SwfTagsNamed(const QJsonObject& movie, const QString& name)
{
    QJsonArray out;
    for (const QJsonValue& t : movie["tags"].toArray())
        if (t.toObject()["name"].toString() == name)
            out.append(t);
    return out;
}

// A movie of one unfilled shape drawn with the given pen on a stage of
// `size` × `size`, saved and read back; the reader must reach its end.
QJsonObject SwfOneShape(int32_t size, int32_t width, const std::function<void(swfObject&)>& draw,
                        const std::string& what)
{
    QTemporaryDir dir;
    auto m = NewSwfMovie();
    m->SetMovieSize(size, size);
    auto o = m->NewObject();
    o->SetLineWidth(width);
    draw(*o);
    o->SetNoFill();
    m->PrepareObject(0);
    m->AddObject(*o);
    const QString file = dir.filePath("m.swf");
    EXPECT_TRUE(m->SaveMovie(file.toStdString())) << what;
    const QJsonObject movie = SwfDump(file);
    EXPECT_TRUE(movie["unread"].toArray().isEmpty()) << what;
    EXPECT_EQ(movie["end"].toInt(), movie["size"].toInt()) << what;
    return movie;
}

QByteArray SwfJpeg(const QTemporaryDir& dir)
{
    QByteArray ppm = "P6\n8 4\n255\n";
    for (int i = 0; i < 8 * 4; ++i)
        ppm += QByteArray("\x20\x90\xe0", 3);
    QProcess p;
    p.start(QStringLiteral("pnmtojpeg"), {});
    EXPECT_TRUE(p.waitForStarted()) << "pnmtojpeg (netpbm, scripts/install-deps.sh)";
    p.write(ppm);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray jpeg = p.readAllStandardOutput();
    QFile f(dir.filePath("p.jpg"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    return jpeg;
}

} // namespace

TEST(SwfMovie, AMovieOfFiveObjectsAsAnotherReaderSeesIt)
{
    GuiApp();
    QTemporaryDir dir;
    const QByteArray jpeg = SwfJpeg(dir);
    auto m = NewSwfMovie();
    m->SetMovieSize(800, 600);
    m->SetBackground(10, 20, 30);
    m->SetFrameRate(12);
    auto add = [&](swfObject& o) {
        m->PrepareObject(0);
        m->AddObject(o);
    };
    {
        auto line = m->NewObject();
        line->SetOrigin(0, 0);
        line->SetLineWidth(2);
        line->MoveTo(10, 20);
        line->LineTo(100, 50);
        line->LineTo(-100, -50);
        line->SetLineColor(255, 0, 0, 255);
        add(*line);
    }
    {
        auto polygon = m->NewObject();
        polygon->SetLineWidth(1);
        polygon->SetLineColor(0, 0, 0, 128);
        polygon->MoveTo(100, 100);
        polygon->LineTo(50, 0);
        polygon->LineTo(0, 50);
        polygon->LineTo(-50, -50);
        polygon->SetFillColor(0, 200, 0, 128);
        add(*polygon);
    }
    {
        auto circle = m->NewObject();
        circle->SetCircle(400, 300, 50);
        circle->SetLineColor(0, 0, 255, 255);
        circle->SetLineWidth(1);
        circle->SetNoFill();
        add(*circle);
    }
    {
        auto font = m->NewObject();
        font->SetFontName("Arial");
        font->DefineFontText("Arial", "AB", 49, 0);
        auto text = m->NewObject();
        text->SetTextFont("1", font.get(), 0, 0, 24);
        text->SetFillColor(1, 2, 3, 255);
        text->SetTextPosition(100, 200);
        text->SetRotation(-30 * 65536);
        add(*text);
    }
    {
        auto picture = m->NewObject();
        picture->SetPicture(200, 100, 280, 140, 8, 4, dir.filePath("p.jpg").toStdString());
        add(*picture);
    }
    const QString file = dir.filePath("m.swf");
    ASSERT_TRUE(m->SaveMovie(file.toStdString()));

    const QJsonObject movie = SwfDump(file);
    const QJsonObject header = movie["header"].toObject();
    EXPECT_TRUE(movie["unread"].toArray().isEmpty()) << QJsonDocument(movie["unread"].toArray()).toJson().toStdString();
    EXPECT_EQ(header["Signature"].toString(), "FWS");
    EXPECT_EQ(header["Version"].toInt(), 6);
    EXPECT_EQ(header["FileLength"].toInt(), QFileInfo(file).size());
    EXPECT_EQ(header["FrameSize"].toArray(), (QJsonArray{0, 16000, 0, 12000}));
    EXPECT_EQ(header["FrameRate"].toInt(), 12 << 8);
    // The tags walked by their own lengths end exactly at the file's end.
    EXPECT_EQ(movie["end"].toInt(), movie["size"].toInt());

    const QJsonArray tags = movie["tags"].toArray();
    ASSERT_GE(tags.size(), 3);
    const QJsonObject background = tags.first().toObject();
    EXPECT_EQ(background["name"].toString(), "SetBackgroundColor");
    EXPECT_EQ(background["BackgroundColor"].toArray(), (QJsonArray{10, 20, 30}));
    EXPECT_EQ(tags.last().toObject()["name"].toString(), "ShowFrame");
    // Every tag by its own header: ShowFrame (1) and End (0) close it.
    const QJsonArray raw = movie["raw"].toArray();
    ASSERT_GE(raw.size(), 2);
    EXPECT_EQ(raw[raw.size() - 2].toArray(), (QJsonArray{1, 0}));
    EXPECT_EQ(raw.last().toArray(), (QJsonArray{0, 0}));

    const QJsonArray places = SwfTagsNamed(movie, "PlaceObject2");
    ASSERT_EQ(places.size(), 5);
    for (int i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i].toObject()["Depth"].toInt(), i + 1);

    const QJsonArray shapes = SwfTagsNamed(movie, "DefineShape3");
    ASSERT_EQ(shapes.size(), 4); // line, polygon, circle, picture
    // The line: moved to (10, 20), then (100, 50) and back, in twips.
    const QString line = QString::fromUtf8(QJsonDocument(shapes[0].toObject()).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(line.contains("\"MoveDeltaX\":200")) << line.toStdString();
    EXPECT_TRUE(line.contains("\"MoveDeltaY\":400"));
    EXPECT_TRUE(line.contains("\"DeltaX\":2000"));
    EXPECT_TRUE(line.contains("\"DeltaY\":1000"));
    EXPECT_TRUE(line.contains("\"DeltaX\":-2000"));
    // The polygon's fill at half opacity.
    const QString polygon = QString::fromUtf8(QJsonDocument(shapes[1].toObject()).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(polygon.contains("\"Color\":[0,200,0,128],\"FillStyleType\":0")) << polygon.toStdString();

    // The picture: the JPEG's bytes unchanged, its 8 x 4 pixels stretched
    // onto the 80 x 40 box.
    const QJsonArray bits = SwfTagsNamed(movie, "DefineBitsJPEG2");
    ASSERT_EQ(bits.size(), 1);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray all = written.readAll();
    const qsizetype at = all.indexOf(jpeg);
    ASSERT_GT(at, 0);
    EXPECT_EQ(static_cast<uint8_t>(all[at - 2]), 6); // right after the bitmap's id
    bool tagFound = false;
    for (const QJsonValue& t : raw)
        tagFound = tagFound || t.toArray() == QJsonArray{21, jpeg.size() + 2};
    EXPECT_TRUE(tagFound);
    const QString picture = QString::fromUtf8(QJsonDocument(shapes[3].toObject()).toJson(QJsonDocument::Compact));
    // 16.16 scales of 200 twips a pixel: 1,600 twips over 8 pixels.
    EXPECT_TRUE(picture.contains("\"ScaleX\":13107200,\"ScaleY\":13107200,\"TranslateX\":4000,\"TranslateY\":2000"))
        << picture.toStdString();

    // The text: two glyphs, its height 24 x 20 twips.
    const QJsonArray fonts = SwfTagsNamed(movie, "DefineFont2");
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0].toObject()["NumGlyphs"].toInt(), 2);
    // Each glyph opens with fill style 0 set to the font's one fill, as
    // the format asks of glyph outlines.
    const QJsonArray glyphs = fonts[0].toObject()["GlyphShapeTable"].toArray();
    ASSERT_EQ(glyphs.size(), 2);
    for (const QJsonValue& g : glyphs) {
        const QJsonObject first = g.toObject()["ShapeRecords"].toArray().first().toObject();
        EXPECT_EQ(first["name"].toString(), "StyleChangeRecord");
        EXPECT_EQ(first["StateFillStyle0"].toInt(), 1);
        EXPECT_EQ(first["FillStyle0"].toInt(), 1);
        EXPECT_EQ(first["StateFillStyle1"].toInt(), 0);
    }
    const QJsonArray texts = SwfTagsNamed(movie, "DefineText2");
    ASSERT_EQ(texts.size(), 1);
    const QString text = QString::fromUtf8(QJsonDocument(texts[0].toObject()).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(text.contains("\"TextHeight\":480")) << text.toStdString();

    QProcess kind;
    kind.start(QStringLiteral("file"), {QStringLiteral("-b"), file});
    ASSERT_TRUE(kind.waitForFinished(30000));
    const QString said = QString::fromUtf8(kind.readAllStandardOutput());
    EXPECT_TRUE(said.contains("Macromedia Flash data") && said.contains("version 6")) << said.toStdString();
}

namespace {

// Where the pen goes through a shape's records: the end point and the
// bounds of every anchor, in twips.
struct SwfPenWalk {
    int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
    int records = 0;
};

SwfPenWalk SwfWalkShape(const QJsonObject& shape)
{
    SwfPenWalk w;
    bool first = true;
    auto at = [&](int64_t x, int64_t y) {
        w.x = x, w.y = y;
        if (first) {
            w.minX = w.maxX = x, w.minY = w.maxY = y;
            first = false;
        }
        w.minX = std::min(w.minX, x), w.maxX = std::max(w.maxX, x);
        w.minY = std::min(w.minY, y), w.maxY = std::max(w.maxY, y);
    };
    for (const QJsonValue& v : shape["Shapes"].toObject()["ShapeRecords"].toArray()) {
        const QJsonObject r = v.toObject();
        const QString name = r["name"].toString();
        ++w.records;
        if (name == "StyleChangeRecord" && r["StateMoveTo"].toInt() != 0)
            at(r["MoveDeltaX"].toInt(), r["MoveDeltaY"].toInt());
        else if (name == "StraightEdgeRecord")
            at(w.x + r["DeltaX"].toInt(), w.y + r["DeltaY"].toInt());
        else if (name == "CurvedEdgeRecord")
            at(w.x + r["ControlDeltaX"].toInt() + r["AnchorDeltaX"].toInt(),
               w.y + r["ControlDeltaY"].toInt() + r["AnchorDeltaY"].toInt());
    }
    return w;
}

} // namespace

// An edge record holds deltas of at most 17 bits (65,535 twips): longer
// lines and the curves of large circles still come out whole.
TEST(SwfMovie, EdgesLongerThanOneRecordHolds)
{
    GuiApp();
    struct Case {
        const char* what;
        std::function<void(swfObject&)> draw;
        SwfPenWalk want; // end point and anchor bounds
    };
    const Case cases[] = {
        {"line out and back",
         [](swfObject& o) {
             o.MoveTo(10, 20);
             o.LineTo(4000, 50);
             o.LineTo(-4000, -50);
         },
         {200, 400, 200, 80200, 400, 1400, 0}},
        {"rectangle",
         [](swfObject& o) {
             o.MoveTo(0, 5000);
             o.LineTo(5000, 0);
             o.LineTo(0, -5000);
             o.LineTo(-5000, 0);
             o.LineTo(0, 5000);
         },
         {0, 100000, 0, 100000, 0, 100000, 0}},
        {"circle", [](swfObject& o) { o.SetCircle(30000, 30000, 20000); },
         {1000000, 600000, 200000, 1000000, 200000, 1000000, 0}},
    };
    for (const Case& c : cases) {
        const QJsonObject movie = SwfOneShape(100000, 1, c.draw, c.what);
        const QJsonArray shapes = SwfTagsNamed(movie, "DefineShape3");
        ASSERT_EQ(shapes.size(), 1) << c.what;
        const SwfPenWalk got = SwfWalkShape(shapes[0].toObject());
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
        EXPECT_EQ(got.minX, c.want.minX) << c.what;
        EXPECT_EQ(got.maxX, c.want.maxX) << c.what;
        EXPECT_EQ(got.minY, c.want.minY) << c.what;
        EXPECT_EQ(got.maxY, c.want.maxY) << c.what;
    }
}

// Character ids and depths are 16-bit: a movie uses each of them once, up
// to the last, and one that needs more refuses to be saved rather than
// show other objects in the place of those that came too late.
TEST(SwfMovie, IdsAndDepthsRunOutIntoARefusalNotIntoRepeats)
{
    GuiApp();
    QTemporaryDir dir;
    const auto addLines = [](swfMovie& m, int n) {
        for (int i = 0; i < n; ++i) {
            auto o = m.NewObject();
            o->MoveTo(i % 100, 0);
            o->LineTo(1, 1);
            m.PrepareObject(0);
            m.AddObject(*o);
        }
    };
    auto full = NewSwfMovie();
    full->SetMovieSize(200, 200);
    addLines(*full, 65535);
    const QString file = dir.filePath("full.swf");
    ASSERT_TRUE(full->SaveMovie(file.toStdString()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const auto u16 = [&b](qsizetype at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; };
    std::vector<bool> ids(65536, false), depths(65536, false);
    int shapes = 0, places = 0;
    bool repeated = false;
    for (qsizetype at = 8 + (5 + 4 * (uint8_t(b[8]) >> 3) + 7) / 8 + 4; at + 2 <= b.size();) {
        const int word = u16(at), code = word >> 6;
        qsizetype length = word & 0x3F;
        at += 2;
        if (length == 0x3F) {
            length = u16(at) | qsizetype(u16(at + 2)) << 16;
            at += 4;
        }
        if (code == 32) {
            repeated |= ids[u16(at)];
            ids[u16(at)] = true;
            ++shapes;
        } else if (code == 26) {
            repeated |= depths[u16(at + 1)];
            depths[u16(at + 1)] = true;
            ++places;
        }
        at += length;
    }
    EXPECT_EQ(shapes, 65535);
    EXPECT_EQ(places, 65535);
    EXPECT_FALSE(repeated);
    EXPECT_FALSE(ids[0]);
    EXPECT_FALSE(depths[0]);

    auto over = NewSwfMovie();
    over->SetMovieSize(200, 200);
    addLines(*over, 65536);
    EXPECT_FALSE(over->SaveMovie(dir.filePath("over.swf").toStdString()));
    EXPECT_FALSE(QFile::exists(dir.filePath("over.swf")));
}

// A text record holds at most 255 glyphs and its x offset is 16-bit: a
// long text at a large size goes on in further records, each starting
// where the glyphs before it ended, however far along that is.
// A server text of the export stands with its baseline on its insertion
// point, inside the stage, at any height and turned or not.
TEST(SwfMovie, AnExportedTextStandsOnItsInsertionPoint)
{
    GuiApp();
    QTemporaryDir dir;
    for (const float height : {0.5f, 2.0f, 20.0f}) {
        for (const float angle : {0.0f, 30.0f}) {
            Drawing2Swf s;
            std::string file = dir.filePath("t.swf").toStdString();
            int32_t bk = 0, rate = 20;
            int16_t alpha = 255;
            ASSERT_TRUE(s.OpenSWF(file, 400, 300, 0, 0, 100, 100, bk, rate, alpha));
            int32_t px = 0, py = 0;
            const_cast<cZoom&>(s.Mapping()).PointToLong(50, 40, px, py);
            ASSERT_EQ(s.AddText("Hello", "Arial", 50, 40, height, angle, 0, false, false), 1);
            ASSERT_TRUE(s.CloseSWF());
            const QJsonArray places = SwfTagsNamed(SwfDump(QString::fromStdString(file)), "PlaceObject2");
            ASSERT_EQ(places.size(), 1);
            const QJsonObject m = places[0].toObject()["Matrix"].toObject();
            // The reader gives the fields' bits unsigned.
            const int bits = m["NTranslateBits"].toInt();
            auto value = [bits](const QJsonValue& v) {
                const int64_t u = v.toInteger();
                return bits > 0 && u >= (int64_t(1) << (bits - 1)) ? u - (int64_t(1) << bits) : u;
            };
            EXPECT_EQ(value(m["TranslateX"]), int64_t(px) * 20) << height << " " << angle;
            EXPECT_NEAR(static_cast<double>(value(m["TranslateY"])), py * 20.0, 12) << height << " " << angle;
        }
    }
}

TEST(SwfMovie, ALongTextGoesOnWhereItsGlyphsEnded)
{
    GuiApp();
    for (const int size : {10, 100}) {
        QTemporaryDir dir;
        auto m = NewSwfMovie();
        m->SetMovieSize(100000, 1000);
        auto font = m->NewObject();
        font->SetFontName("Arial");
        const std::string chars(600, 'W');
        font->DefineFontText("Arial", chars, 49, 0);
        auto text = m->NewObject();
        text->SetTextFont("1", font.get(), 0, 0, size);
        text->SetTextPosition(0, 500);
        m->PrepareObject(0);
        m->AddObject(*text);
        const QString file = dir.filePath("m.swf");
        ASSERT_TRUE(m->SaveMovie(file.toStdString()));
        const QJsonObject movie = SwfDump(file);
        EXPECT_TRUE(movie["unread"].toArray().isEmpty()) << size;
        const QJsonArray texts = SwfTagsNamed(movie, "DefineText2");
        ASSERT_EQ(texts.size(), 1) << size;
        const QJsonArray records = texts[0].toObject()["TextRecords"].toArray();
        ASSERT_EQ(records.size(), 3) << size;
        int64_t x = 0;
        int glyphs = 0;
        for (const QJsonValue& v : records) {
            const QJsonObject r = v.toObject();
            // No offset: the record goes on from the previous one's end.
            if (r["StyleFlagsHasXOffset"].toInt() != 0) {
                EXPECT_EQ(r["XOffset"].toInt(), x) << size << " after " << glyphs << " glyphs";
            }
            for (const QJsonValue& g : r["GlyphEntries"].toArray()) {
                x += g.toObject()["GlyphAdvance"].toInt();
                ++glyphs;
            }
        }
        EXPECT_EQ(glyphs, 600) << size;
        EXPECT_GT(x, 32767 * (size / 100)) << size;
    }
}

// A pen wider than a line style holds (65,535 twips) is drawn at that
// width, and the shape's bounds grow by that width, not by the one asked
// for: bounds beyond 31 bits would make the rest of the movie unreadable.
TEST(SwfMovie, APenTooWideForTheFormatIsDrawnAtItsWidest)
{
    GuiApp();
    for (const int32_t width : {3276, 100000, 2000000000}) {
        const QJsonObject movie = SwfOneShape(
            10000, width,
            [](swfObject& o) {
                o.MoveTo(5000, 5000);
                o.LineTo(100, 0);
            },
            std::to_string(width));
        const QJsonArray shapes = SwfTagsNamed(movie, "DefineShape3");
        ASSERT_EQ(shapes.size(), 1) << width;
        const QJsonObject shape = shapes[0].toObject();
        const QJsonArray styles = shape["Shapes"].toObject()["LineStyles"].toObject()["LineStyles"].toArray();
        ASSERT_EQ(styles.size(), 1) << width;
        const int drawn = styles[0].toObject()["Width"].toInt();
        EXPECT_EQ(drawn, std::min<int64_t>(int64_t{width} * 20, 65535)) << width;
        const QJsonArray bounds = shape["ShapeBounds"].toArray();
        ASSERT_EQ(bounds.size(), 4) << width;
        EXPECT_EQ(bounds[0].toInt(), 100000 - drawn / 2) << width;
        EXPECT_EQ(bounds[1].toInt(), 102000 + drawn / 2) << width;
    }
}

// Bounds are held to the 31 bits a rectangle's fields may take: a shape
// reaching past the end of the coordinate range still leaves a movie that
// reads to its end.
TEST(SwfMovie, AShapeAtTheEndOfTheCoordinateRangeKeepsTheMovieReadable)
{
    GuiApp();
    const QJsonObject movie = SwfOneShape(
        1000, 100,
        [](swfObject& o) {
            o.MoveTo(53687091, 53687091);
            o.LineTo(1000, 1000);
        },
        "far");
    const QJsonArray shapes = SwfTagsNamed(movie, "DefineShape3");
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes[0].toObject()["ShapeBounds"].toArray()[1].toInt(), 1073741823);
    EXPECT_EQ(SwfTagsNamed(movie, "PlaceObject2").size(), 1);
}

// A picture of few pixels stretched over a wide box needs a scale beyond
// what the fill matrix holds (about 16,384 twips a pixel): the scale is
// held at its largest, so the clipped fill still covers the box with the
// picture instead of a wrapped one that leaves the movie unreadable.
TEST(SwfMovie, APictureStretchedPastTheMatrixReachKeepsItsLargestScale)
{
    GuiApp();
    QTemporaryDir dir;
    SwfJpeg(dir);
    struct Case {
        int32_t right, pixels;
        int64_t scale; // 16.16
    };
    for (const Case c : {Case{800, 8, 2000LL * 65536}, Case{2000, 1, 1073741823LL}, Case{3000, 2, 1073741823LL}}) {
        auto m = NewSwfMovie();
        m->SetMovieSize(4000, 4000);
        auto picture = m->NewObject();
        picture->SetPicture(0, 0, c.right, c.right, c.pixels, c.pixels, dir.filePath("p.jpg").toStdString());
        m->PrepareObject(0);
        m->AddObject(*picture);
        const QString file = dir.filePath("m.swf");
        ASSERT_TRUE(m->SaveMovie(file.toStdString())) << c.right;
        const QJsonObject movie = SwfDump(file);
        EXPECT_TRUE(movie["unread"].toArray().isEmpty()) << c.right;
        const QJsonArray shapes = SwfTagsNamed(movie, "DefineShape3");
        ASSERT_EQ(shapes.size(), 1) << c.right;
        const QByteArray shape = QJsonDocument(shapes[0].toObject()).toJson(QJsonDocument::Compact);
        const QByteArray want =
            "\"ScaleX\":" + QByteArray::number(c.scale) + ",\"ScaleY\":" + QByteArray::number(c.scale);
        EXPECT_TRUE(shape.contains(want)) << c.right << " " << shape.toStdString();
    }
}
