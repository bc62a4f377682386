// The movie export on a control instance: the shape fills and texts it
// takes from the control's own settings, read back by an independent reader.
#include "PublicControl.h"

#include "control/common/LibMetafile.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cMemStream.h"
#include "control/exchange/swf/Drawing2Swf.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_store.h"
#include "TextShapeBoxes.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QJsonObject KeloSwfDump(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAV_SWF_DUMP), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Opens a movie of 400 x 300 pixels over the world box (0, 0)-(w, h) of the
// control's drawing, black, 20 frames a second, opaque.
bool OpenMovie(Drawing2Swf& s, PublicControl& c, std::string& file, float w, float h)
{
    s.klIndex(c.k.klIndex());
    int32_t bk = 0, rate = 20;
    int16_t alpha = 255;
    return s.OpenSWF(file, 400, 300, 0, 0, w, h, bk, rate, alpha);
}

} // namespace

TEST(KeloSwfExport, ShapeFillsAndTextsTakeTheControlsSettings)
{
    PublicControl c;
    c.Open();
    Drawing2Swf s;
    std::string file = c.work.filePath("n.swf").toStdString();
    ASSERT_TRUE(OpenMovie(s, c, file, 100, 100));
    const std::vector<float> x{0, 10, 30, 30, 10}, y{0, 10, 10, 30, 30};
    // A picture fill whose bytes the store does not hold: nothing, and no
    // temporary file left in the work folder.
    KeloFill_t picture;
    picture.iType = BMP_f;
    picture.sPattern = "missing.bmp";
    const QStringList before = QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files);
    EXPECT_FALSE(s.AddKeloShape(x, y, picture, 0, 1));
    EXPECT_EQ(QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files), before);
    // A solid fill takes the palette colour of its fore colour.
    KeloFill_t solid;
    solid.iInForeColor = 1;
    EXPECT_TRUE(s.AddKeloShape(x, y, solid, 0, 1));
    // A text of two lines goes as outline lines, whatever the setting.
    c.Prop().SwfVectorTextOn(false);
    EXPECT_EQ(s.AddText("A\rB", "Arial", 10, 50, 5, 0, 0, false, false), 0);
    EXPECT_TRUE(s.CloseSWF());
    const QJsonObject movie = KeloSwfDump(QString::fromStdString(file));
    int shapes = 0, texts = 0;
    QString fill;
    for (const QJsonValue& t : movie["tags"].toArray()) {
        const QJsonObject tag = t.toObject();
        shapes += tag["name"].toString() == "DefineShape3";
        texts += tag["name"].toString() == "DefineText2";
        if (tag["name"].toString() == "DefineShape3" && fill.isEmpty())
            fill = QString::fromUtf8(QJsonDocument(tag["Shapes"].toObject()["FillStyles"].toObject())
                                         .toJson(QJsonDocument::Compact));
    }
    EXPECT_EQ(texts, 0);
    EXPECT_GT(shapes, 2); // the shape, then the letters' lines
    const int32_t rgb = c.Prop().GetPalColorHdc(1);
    EXPECT_TRUE(fill.contains(QStringLiteral("[%1,%2,%3,255]").arg(rgb & 255).arg((rgb >> 8) & 255).arg((rgb >> 16) & 255)))
        << fill.toStdString();
}

// The last vertex of an extended vector fill is its pattern's anchor: the
// movie's shape has the outline of the same square filled solid.
TEST(KeloSwfExport, AnExtendedVectorFillLeavesItsAnchorOutOfTheOutline)
{
    PublicControl c;
    c.Open();
    QJsonArray bounds[2];
    for (int k = 0; k < 2; ++k) {
        Drawing2Swf s;
        std::string file = c.work.filePath(QStringLiteral("v%1.swf").arg(k)).toStdString();
        ASSERT_TRUE(OpenMovie(s, c, file, 100, 100));
        KeloFill_t fill;
        fill.iType = k == 0 ? 0 : ExVector_f;
        std::vector<float> x{0, 10, 30, 30, 10}, y{0, 10, 10, 30, 30};
        if (k == 1)
            x.push_back(90), y.push_back(90);
        EXPECT_TRUE(s.AddKeloShape(x, y, fill, 0, 1));
        ASSERT_TRUE(s.CloseSWF());
        for (const QJsonValue& t : KeloSwfDump(QString::fromStdString(file))["tags"].toArray())
            if (t.toObject()["name"].toString() == "DefineShape3")
                bounds[k] = t.toObject()["ShapeBounds"].toArray();
    }
    EXPECT_FALSE(bounds[0].isEmpty());
    EXPECT_EQ(bounds[1], bounds[0]);
}

TEST(KeloSwfExport, AStoredBitmapFillGoesAsAJpegAndLeavesNoTemporaryFile)
{
    PublicControl c;
    c.Open();
    // A 4 x 2 bitmap kept in the control's picture store.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 10));
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
    }
    ASSERT_TRUE(c.k.Instance()->BMPMem().PushData(prgSxd4::BitmapStreamKey("p.bmp"), rt::Variant(bmp)));
    // A view, so the shape has a size in pixels.
    float z[4] = {0, 0, 100, 75};
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(z[0], z[1], z[2], z[3]));
    ASSERT_GT(prgSxd4::DistToPixelsX(30, c.k.klIndex()), 0);
    Drawing2Swf s;
    std::string file = c.work.filePath("b.swf").toStdString();
    ASSERT_TRUE(OpenMovie(s, c, file, 100, 100));
    KeloFill_t fill;
    fill.iType = BMP_f;
    fill.sPattern = "p.bmp";
    const std::vector<float> x{0, 10, 40, 40, 10}, y{0, 10, 10, 30, 30};
    const QStringList before = QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files);
    EXPECT_TRUE(s.AddKeloShape(x, y, fill, 0, 1));
    EXPECT_EQ(QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files), before);
    ASSERT_TRUE(s.CloseSWF());
    int jpegs = 0;
    for (const QJsonValue& t : KeloSwfDump(QString::fromStdString(file))["tags"].toArray())
        jpegs += t.toObject()["name"].toString() == "DefineBitsJPEG2";
    EXPECT_EQ(jpegs, 1);
}

// A picture placed in the drawing is kept as a metafile whose box counts
// the picture's pixels as twips: the movie's JPEG shows the whole picture,
// not a white box with a speck in its corner.
TEST(KeloSwfExport, AStoredMetafilePictureFillsItsJpeg)
{
    PublicControl c;
    c.Open();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString wmf = c.work.filePath("photo.wmf");
    ASSERT_TRUE(LibMetafile::ImageToWMFFile(wmf.toStdString(), image, 8));
    QFile file(wmf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(c.k.Instance()->BMPMem().PushData(prgSxd4::BitmapStreamKey("PHOTO"), rt::Variant(file.readAll())));
    file.close();
    QFile::remove(wmf);
    float z[4] = {0, 0, 400, 300};
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(z[0], z[1], z[2], z[3]));
    Drawing2Swf s;
    std::string movie = c.work.filePath("m.swf").toStdString();
    ASSERT_TRUE(OpenMovie(s, c, movie, 400, 300));
    KeloFill_t fill;
    fill.iType = 254;
    fill.sPattern = std::string(24, '\0') + "PHOTO";
    const std::vector<float> x{0, 0, 400, 400, 0}, y{0, 0, 0, 200, 200};
    EXPECT_TRUE(s.AddKeloShape(x, y, fill, 0, 1));
    ASSERT_TRUE(s.CloseSWF());
    QFile written(QString::fromStdString(movie));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const qsizetype soi = bytes.indexOf(QByteArray("\xFF\xD8\xFF", 3));
    ASSERT_GE(soi, 0);
    const QImage jpeg = QImage::fromData(bytes.mid(soi), "JPEG");
    ASSERT_FALSE(jpeg.isNull());
    for (const QPoint at : {QPoint(jpeg.width() / 2, jpeg.height() / 2), QPoint(jpeg.width() - 2, jpeg.height() - 2)}) {
        const QColor pixel = jpeg.pixelColor(at);
        EXPECT_NEAR(pixel.red(), 200, 40) << at.x() << "," << at.y();
        EXPECT_NEAR(pixel.green(), 40, 40) << at.x() << "," << at.y();
        EXPECT_NEAR(pixel.blue(), 40, 40) << at.x() << "," << at.y();
    }
}

TEST(KeloSwfExport, ATextPatternShapeWritesItsTextAlongTheShapeAndItsBorderUnlessOff)
{
    PublicControl c;
    c.Open();
    const std::string pattern = c.k.Instance()->Store2().CreateTextPatternString("AB", "Arial", 161, 400, 0, 0, 0);
    // Movie A through the shape; movie B through the calls the shape must
    // make: the text on its box's baseline corner, its height and angle,
    // then the border.
    const auto movie = [&](const char* name, const std::function<bool(Drawing2Swf&)>& write, bool& wrote) {
        Drawing2Swf s;
        std::string file = c.work.filePath(name).toStdString();
        EXPECT_TRUE(OpenMovie(s, c, file, 100, 100));
        wrote = write(s);
        s.CloseSWF();
        QJsonArray tags;
        if (QFile::exists(QString::fromStdString(file)))
            tags = KeloSwfDump(QString::fromStdString(file))["tags"].toArray();
        return tags;
    };
    const double c30 = std::cos(30 * M_PI / 180), s30 = std::sin(30 * M_PI / 180);
    struct Row {
        const char* what;
        std::vector<float> x, y;
        int32_t flags;
        float height, angle;
        size_t base; // the corner the baseline runs through
    } rows[] = {
        // Upright: vertex 4 straight above vertex 1, the height the side;
        // the text runs up, its box to its right, below its baseline.
        {"upright", {0, 10, 30, 30, 10}, {0, 10, 10, 30, 30}, 0, 20, 90, 2},
        {"border off", {0, 10, 30, 30, 10}, {0, 10, 10, 30, 30}, 4096, 20, 90, 2},
        // Slanted: side 1-2 at 30 degrees, 1-4 at 120 degrees; the height is
        // still the side, as the box was fitted to the text before it turned.
        {"slanted",
         {0, 10, float(10 + 10 * c30), float(10 + 10 * c30 - 5), 5},
         {0, 10, float(10 + 10 * s30), float(10 + 10 * s30 + 10 * s30 * std::sqrt(3.0)), float(10 + 10 * c30)},
         0, 10, 120, 2},
    };
    for (const Row& r : rows) {
        KeloFill_t fill;
        fill.iType = 8;
        fill.sPattern = pattern;
        fill.lFlags = r.flags;
        bool a = false, b = false;
        const QJsonArray shape = movie("a.swf", [&](Drawing2Swf& s) { return s.AddKeloShape(r.x, r.y, fill, 0, 1); }, a);
        const QJsonArray calls = movie("b.swf", [&](Drawing2Swf& s) {
            bool ok = s.AddText("AB", "Arial", r.x[r.base], r.y[r.base], r.height, r.angle, 0, false, false) != 0;
            if (r.flags == 0)
                ok = s.AddPolyLine(r.x, r.y, 0, 1) != 0;
            return ok;
        }, b);
        EXPECT_EQ(a, b) << r.what;
        EXPECT_FALSE(shape.isEmpty()) << r.what;
        EXPECT_EQ(shape, calls) << r.what;
    }
    // An empty text writes nothing, not even the border.
    KeloFill_t empty;
    empty.iType = 8;
    empty.sPattern = c.k.Instance()->Store2().CreateTextPatternString("", "Arial", 161, 400, 0, 0, 0);
    bool wrote = true;
    const QJsonArray none = movie("c.swf", [&](Drawing2Swf& s) {
        return s.AddKeloShape({0, 10, 30, 30, 10}, {0, 10, 10, 30, 30}, empty, 0, 1);
    }, wrote);
    EXPECT_FALSE(wrote);
    for (const QJsonValue& t : none)
        EXPECT_NE(t.toObject()["name"].toString(), "DefineShape3");
}

// A text shape's box runs from the top of its text (vertex 1) down to its
// baseline (vertex 2), as the control builds it; the movie's text stands
// with its baseline on that corner, inside its frame as on the screen (in
// a mirrored box the two change places).
TEST(KeloSwfExport, ATextShapeStandsOnTheBaselineCornerOfItsBox)
{
    PublicControl c;
    c.Open();
    c.Prop().SwfVectorTextOn(false);
    for (const TextShapeBox& cs : TextShapeBoxes()) {
        KeloFill_t fill;
        fill.iType = 8;
        fill.lFlags = 4096; // the text alone
        fill.sPattern = c.k.Instance()->Store2().CreateTextPatternString("Hi", "Arial", 161, 400, 0, 0, 0);
        Drawing2Swf s;
        std::string file = c.work.filePath("t.swf").toStdString();
        ASSERT_TRUE(OpenMovie(s, c, file, 20, 20));
        int32_t px = 0, py = 0;
        const_cast<cZoom&>(s.Mapping()).PointToLong(cs.baseX, cs.baseY, px, py);
        EXPECT_TRUE(s.AddKeloShape(cs.x, cs.y, fill, 0, 1)) << cs.what;
        ASSERT_TRUE(s.CloseSWF());
        QJsonArray places;
        for (const QJsonValue& t : KeloSwfDump(QString::fromStdString(file))["tags"].toArray())
            if (t.toObject()["name"].toString() == "PlaceObject2")
                places.append(t);
        ASSERT_EQ(places.size(), 1) << cs.what;
        const QJsonObject m = places[0].toObject()["Matrix"].toObject();
        // The reader gives the fields' bits unsigned.
        const int bits = m["NTranslateBits"].toInt();
        auto value = [bits](const QJsonValue& v) {
            const int64_t u = v.toInteger();
            return bits > 0 && u >= (int64_t(1) << (bits - 1)) ? u - (int64_t(1) << bits) : u;
        };
        EXPECT_EQ(value(m["TranslateX"]), int64_t(px) * 20) << cs.what;
        EXPECT_NEAR(static_cast<double>(value(m["TranslateY"])), py * 20.0, 12) << cs.what;
    }
}
