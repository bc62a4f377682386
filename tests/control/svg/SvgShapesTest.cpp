// Shape records, picture fills and collected polyline segments, written by
// the SVG file of a control with the real store, palette and picture
// stores.
#include "../PublicControl.h"
#include "SvgFixture.h"

#include "control/common/LibMetafile.h"
#include "control/common/cKeloProp.h"
#include "control/shell/KeloShell.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "tests/support/OwnTempFolder.h"
#include "tests/support/RunTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ShapesTest : ::testing::Test {
    // The temporary files are counted in the temporary folder too, which
    // the test programs running beside this one write to as well: each test
    // has one of its own (made first, put back last).
    testsupport::OwnTempFolder temp;
    PublicControl c;
    SvgOutput out;
    SvgFile f{c.k.klIndex()};
    std::string path = out.Path("a.svg");

    ShapesTest() { c.Open(); }
    // What one call writes between the root element and its closing.
    std::string Written(const std::function<bool(SvgFile&)>& call, bool* result = nullptr)
    {
        // A writer of its own, as every export has.
        SvgFile w(c.k.klIndex());
        w.OriginTopLeft(true);
        EXPECT_TRUE(w.OpenSVG(path, 10, 10, 0, 0, 10, 10));
        const bool r = call(w);
        if (result)
            *result = r;
        EXPECT_TRUE(w.CloseSVG());
        const std::string s = SvgOutput::Bytes(path).toStdString();
        const size_t from = s.find("\r\n", s.find("<svg ")) + 2;
        return s.substr(from, s.rfind("</svg>") - from);
    }
    std::string StyleOf(const std::string& body) const
    {
        const size_t at = body.find("style=\"");
        return at == std::string::npos ? std::string() : body.substr(at + 7, body.find('"', at + 7) - at - 7);
    }
    void StoreBitmap(const char* name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        ASSERT_TRUE(c.k.Instance()->Parts().BMPMem->PushData(prgSxd4::BitmapStreamKey(name), rt::Variant(bytes)));
    }
    int TempFilesLeft() const
    {
        return static_cast<int>(QDir(c.work.path()).entryList({"~qn*"}, QDir::Files).size() +
                                QDir(QDir::tempPath()).entryList({"~qn*"}, QDir::Files).size());
    }
};

const std::vector<float> ShapeSquareX{0, 1, 4, 4, 1}, ShapeSquareY{0, 1, 1, 3, 3};

} // namespace

TEST_F(ShapesTest, ElementByVertexCount)
{
    KeloFill_t fill;
    fill.iType = 0;
    struct Case {
        std::vector<float> x, y;
        const char* start;
    };
    const Case cases[] = {{{0, 2}, {0, 3}, "   <line id=\"k\" x1=\"2\" y1=\"3\" x2=\"2\" y2=\"3\""},
                          {{0, 2, 5}, {0, 3, 6}, "   <line id=\"k\" x1=\"2\" y1=\"3\" x2=\"5\" y2=\"6\""},
                          {{0, 1, 2, 1}, {0, 1, 1, 2}, "   <polygon id=\"k\" points=\"1,1 2,1 1,2 1,1\""}};
    for (const Case& cs : cases) {
        bool result = false;
        const std::string body =
            Written([&](SvgFile& w) { return w.AddKeloShape("k", cs.x, cs.y, fill, 0, 1, c.k.klIndex()); }, &result);
        EXPECT_EQ(body.substr(0, body.find("\r\n")), cs.start);
        EXPECT_TRUE(result);
    }
    EXPECT_EQ(Written([&](SvgFile& w) { return w.AddKeloShape("k", {0}, {0}, fill, 0, 1, c.k.klIndex()); }), "");
    // An extended vector fill's last vertex is its pattern's anchor, no
    // corner of the outline.
    fill.iType = 7;
    const std::string anchored = Written(
        [&](SvgFile& w) { return w.AddKeloShape("k", {0, 1, 2, 1, 9}, {0, 1, 1, 2, 9}, fill, 0, 1, c.k.klIndex()); });
    EXPECT_EQ(anchored.substr(0, anchored.find("\r\n")), "   <polygon id=\"k\" points=\"1,1 2,1 1,2 1,1\"");
}

TEST_F(ShapesTest, FillColourByTypeAndFlags)
{
    const int32_t palette5 = c.Prop().GetPalColorHdc(5);
    struct Case {
        uint8_t type;
        int32_t flags;
        bool filled;
    };
    const Case cases[] = {{0, 0, true},     {1, 0, true},    {3, 0, true}, {2, 0, false},
                          {0, 2048, false}, {0, 8192, false}, {0, 4096, true}};
    for (const Case& cs : cases) {
        KeloFill_t fill;
        fill.iType = cs.type;
        fill.lFlags = cs.flags;
        fill.iInForeColor = 5;
        const std::string body =
            Written([&](SvgFile& w) { return w.AddKeloShape("", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); });
        const std::string expected = "fill:" + (cs.filled ? f.sSVGColor(palette5) : std::string("none")) + "; stroke:black";
        EXPECT_EQ(StyleOf(body).substr(0, expected.size()), expected) << int(cs.type) << " " << cs.flags;
    }
}

TEST_F(ShapesTest, TextShapeWeightAndOutline)
{
    cModSxd2& s2 = *c.k.Instance()->Parts().ModSxd2;
    struct Case {
        int32_t weight, flags;
        const char* fontWeight;
        bool outline;
    };
    const Case cases[] = {{700, 0, "normal", true}, {800, 0, "bold", true}, {800, 4096, "bold", false}};
    for (const Case& cs : cases) {
        KeloFill_t fill;
        fill.iType = 8;
        fill.lFlags = cs.flags;
        fill.sPattern = s2.CreateTextPatternString("Hi", "Arial", 161, cs.weight, 0, 0, 0);
        // Vertex 2 below vertex 1 (y grows downwards), vertex 4 to its
        // right: height 2, angle 0.
        const std::vector<float> x{0, 1, 1, 5, 5}, y{0, 1, 3, 3, 1};
        const std::string body = Written([&](SvgFile& w) { return w.AddKeloShape("t", x, y, fill, 255, 1, 0); });
        EXPECT_NE(body.find("<text id=\"t\" x=\"1\" y=\"3\""), std::string::npos) << body;
        EXPECT_NE(body.find(std::string("font-family:Arial; font-size: 2; font-weight:") + cs.fontWeight +
                            "; font-style:normal; fill:red\">\r\n   Hi\r\n"),
                  std::string::npos)
            << body;
        EXPECT_EQ(body.find("<polyline id=\"t-1\" points=\"1,1 1,3 5,3 5,1\"") != std::string::npos, cs.outline)
            << body;
    }
    {
        // Turned: the height side from vertex 1 at 126.87 degrees, the text
        // at 36.87; the size is still that side's length, 5.
        KeloFill_t fill;
        fill.iType = 8;
        fill.sPattern = s2.CreateTextPatternString("Hi", "Arial", 161, 400, 0, 0, 0);
        const std::vector<float> x{0, 0, -3, 5, 8}, y{0, 0, 4, 10, 6};
        const std::string body = Written([&](SvgFile& w) { return w.AddKeloShape("t", x, y, fill, 255, 1, 0); });
        EXPECT_NE(body.find("font-size: 5;"), std::string::npos) << body;
    }
    KeloFill_t empty;
    empty.iType = 8;
    empty.sPattern = s2.CreateTextPatternString("", "Arial", 161, 400, 0, 0, 0);
    EXPECT_EQ(Written([&](SvgFile& w) { return w.AddKeloShape("t", ShapeSquareX, ShapeSquareY, empty, 0, 1, 0); }), "");
}

// A text shape's box runs from the top of its text (vertex 1) down to the
// baseline (vertex 2), as the control builds it for either origin; the
// text stands on that baseline, inside its frame, as on the screen (in a
// mirrored box the two change places).
TEST_F(ShapesTest, TextShapeStandsOnTheBaselineOfItsBox)
{
    cModSxd2& s2 = *c.k.Instance()->Parts().ModSxd2;
    KeloFill_t fill;
    fill.iType = 8;
    fill.lFlags = 4096;
    fill.sPattern = s2.CreateTextPatternString("Hi", "Arial", 161, 400, 0, 0, 0);
    struct Case {
        bool topLeft;
        std::vector<float> x, y;
        std::string text;
    };
    const Case cases[] = {
        // Text at (10, 10), height 3, y upwards: the box from y 13 down to 10.
        {false, {0, 10, 10, 15, 15}, {0, 13, 10, 10, 13}, "<text x=\"10\" y=\"0\""},
        // The same with y downwards: the box from y 10 down to 13.
        {true, {0, 10, 10, 15, 15}, {0, 10, 13, 13, 10}, "<text x=\"10\" y=\"13\""},
        // Turned by 90 degrees about (10, 10), y upwards: the baseline
        // corner stays at the text's point.
        {false, {0, 7, 10, 10, 7}, {0, 10, 10, 15, 15}, "<g transform=\"translate(10,0)\">"},
        // Mirrored upside down: the control draws the text down from the
        // second corner, so it stands on the first.
        {false, {0, 10, 10, 15, 15}, {0, 7, 10, 10, 7}, "<text x=\"10\" y=\"3\""},
        {true, {0, 10, 10, 15, 15}, {0, 13, 10, 10, 13}, "<text x=\"10\" y=\"13\""},
    };
    for (const Case& cs : cases) {
        SvgFile w(c.k.klIndex());
        w.OriginTopLeft(cs.topLeft);
        ASSERT_TRUE(w.OpenSVG(path, 10, 10, 0, 0, 20, 10));
        w.AddKeloShape("", cs.x, cs.y, fill, 0, 1, 0);
        ASSERT_TRUE(w.CloseSVG());
        const std::string body = SvgOutput::Bytes(path).toStdString();
        EXPECT_NE(body.find(cs.text), std::string::npos) << cs.topLeft << body;
        EXPECT_NE(body.find("font-size: 3;"), std::string::npos) << body;
    }
}

TEST(SvgShapesSize, PictureSizeKeepsTheAspectUnder300)
{
    struct Case {
        int32_t pw, ph;
        float w, h;
        int32_t pw2, ph2;
    };
    const Case cases[] = {{600, 200, 30, 10, 300, 100}, {200, 100, 20, 10, 200, 100}, {200, 900, 10, 40, 75, 300},
                          {400, 400, 0, 0, 300, 300},   {301, 1, 5, 0, 300, 300},     {500, 100, 25, 10, 300, 120}};
    for (const Case& c : cases) {
        int32_t pw = c.pw, ph = c.ph;
        SvgFile::PictureSize(pw, ph, c.w, c.h);
        EXPECT_EQ(pw, c.pw2) << c.pw << "x" << c.ph;
        EXPECT_EQ(ph, c.ph2) << c.pw << "x" << c.ph;
    }
}

TEST_F(ShapesTest, PictureBesideTheFileIsReferencedUnderItsOwnName)
{
    StoreBitmap("PLAN", 8, 4);
    QImage(2, 2, QImage::Format_RGB32).save(out.dir.filePath("plan.JPG"), "JPEG");
    KeloFill_t fill;
    fill.iType = 4;
    fill.sPattern = "PLAN";
    bool result = true;
    const std::string body =
        Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); }, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(body, "   <image id=\"p\" x=\"1\" y=\"1\" width=\"3\" height=\"2\" xlink:href=\"plan.JPG\" />\r\n");
    EXPECT_FALSE(QDir(out.dir.filePath("a_svg_images")).exists());
}

TEST_F(ShapesTest, StoredPictureConvertedIntoThePictureFolder)
{
    StoreBitmap("PLAN", 8, 4);
    const int before = TempFilesLeft();
    KeloFill_t fill;
    fill.iType = 4;
    fill.sPattern = "PLAN";
    const std::string body =
        Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); });
    EXPECT_EQ(body,
              "   <image id=\"p\" x=\"1\" y=\"1\" width=\"3\" height=\"2\" xlink:href=\"a_svg_images/PLAN.jpg\" />\r\n");
    const QString jpg = out.dir.filePath("a_svg_images/PLAN.jpg");
    ASSERT_TRUE(QFile::exists(jpg));
    QProcess djpeg;
    djpeg.start("djpeg", {"-pnm", jpg});
    ASSERT_TRUE(djpeg.waitForFinished(-1));
    EXPECT_EQ(djpeg.exitCode(), 0);
    EXPECT_TRUE(djpeg.readAllStandardOutput().startsWith("P6"));
    EXPECT_EQ(TempFilesLeft(), before);
    // A picture of the metafile store that is not there writes nothing,
    // nor does a bitmap missing from its store.
    for (const uint8_t type : {uint8_t(5), uint8_t(4)}) {
        KeloFill_t missing;
        missing.iType = type;
        missing.sPattern = "NOTHERE";
        EXPECT_EQ(Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, missing, 0, 1, 0); }),
                  "");
    }
    EXPECT_EQ(TempFilesLeft(), before);
}

// Whatever the SVG file is called, its image elements point into the
// picture folder the JPEG files were written to.
TEST_F(ShapesTest, PicturesAreReferencedWhereTheyAreWrittenWhateverTheFilesName)
{
    StoreBitmap("PLAN", 8, 4);
    KeloFill_t fill;
    fill.iType = 4;
    fill.sPattern = "PLAN";
    for (const char* name : {"b.svg", "plan.svgz", "plan.ab", "v1.2_plan", "plan"}) {
        path = out.Path(name);
        const std::string body =
            Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); });
        const size_t at = body.find("xlink:href=\"");
        ASSERT_NE(at, std::string::npos) << name;
        const std::string href = body.substr(at + 12, body.find('"', at + 12) - at - 12);
        EXPECT_EQ(href.substr(href.size() - 9), "/PLAN.jpg") << name;
        EXPECT_TRUE(QFile::exists(out.dir.filePath(QString::fromStdString(href)))) << name << ": " << href;
    }
}

// A drawing named with "#", "%" or "?" keeps its pictures: the reference
// escapes them, so a renderer finds the JPEG and does not read the rest as
// a fragment, a query or an escape.
TEST_F(ShapesTest, PictureReferencesEscapeWhatAReferenceReadsOtherwise)
{
    StoreBitmap("PLAN", 8, 4);
    KeloFill_t fill;
    fill.iType = 4;
    fill.sPattern = "PLAN";
    struct Row {
        const char* file;
        const char* href;
    };
    for (const Row& r : {Row{"Plan #2.svg", "Plan %232_svg_images/PLAN.jpg"},
                         Row{"100% why?.svg", "100%25 why%3F_svg_images/PLAN.jpg"},
                         Row{"plain.svg", "plain_svg_images/PLAN.jpg"}}) {
        SCOPED_TRACE(r.file);
        path = out.Path(r.file);
        const std::string body =
            Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); });
        EXPECT_NE(body.find(std::string("xlink:href=\"") + r.href + "\""), std::string::npos) << body;
        // An outside renderer finds the picture: the drawing holds nothing
        // else, so without it the page stays white.
        const QString png = out.dir.filePath("shown.png");
        QFile::remove(png);
        ASSERT_TRUE(testsupport::RunTool("rsvg-convert", {"-b", "white", "-o", png, QString::fromStdString(path)}));
        const QImage shown(png);
        ASSERT_FALSE(shown.isNull());
        int reddish = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                reddish += QColor(shown.pixel(x, y)).red() > 150 && QColor(shown.pixel(x, y)).green() < 100;
        EXPECT_GT(reddish, 0);
    }
}

// A picture the control holds as a placeable metafile (every picture it
// places is kept so) comes out whole in its JPEG, filling the picture's
// box as the control shows it, not as a speck in a white box.
TEST_F(ShapesTest, AStoredMetafilePictureFillsItsJpeg)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString wmf = out.dir.filePath("photo.wmf");
    ASSERT_TRUE(LibMetafile::ImageToWMFFile(wmf.toStdString(), image, 8));
    QFile file(wmf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(c.k.Instance()->Parts().BMPMem->PushData(prgSxd4::BitmapStreamKey("PHOTO"),
                                                         rt::Variant(file.readAll())));
    file.close();
    QFile::remove(wmf);
    KeloFill_t fill;
    fill.iType = 254;
    fill.sPattern = std::string(24, '\0') + "PHOTO";
    float zx0 = 0, zy0 = 0, zx1 = 400, zy1 = 300;
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(zx0, zy0, zx1, zy1));
    const std::vector<float> x{0, 0, 400, 400, 0}, y{0, 0, 0, 200, 200};
    Written([&](SvgFile& w) { return w.AddKeloShape("p", x, y, fill, 0, 1, c.k.klIndex()); });
    const QString jpg = out.dir.filePath("a_svg_images/PHOTO.jpg");
    ASSERT_TRUE(QFile::exists(jpg));
    const QImage written(jpg);
    ASSERT_FALSE(written.isNull());
    for (const QPoint at : {QPoint(written.width() / 2, written.height() / 2),
                            QPoint(written.width() - 2, written.height() - 2)}) {
        const QColor pixel = written.pixelColor(at);
        EXPECT_NEAR(pixel.red(), 200, 40) << at.x() << "," << at.y();
        EXPECT_NEAR(pixel.green(), 40, 40) << at.x() << "," << at.y();
        EXPECT_NEAR(pixel.blue(), 40, 40) << at.x() << "," << at.y();
    }
}

TEST_F(ShapesTest, UnreadablePictureWritesNoImageAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(c.k.Instance()->Parts().BMPMem->PushData(prgSxd4::BitmapStreamKey("BAD"),
                                                         rt::Variant(QByteArray("not a picture"))));
    const int before = TempFilesLeft();
    KeloFill_t fill;
    fill.iType = 4;
    fill.sPattern = "BAD";
    EXPECT_EQ(Written([&](SvgFile& w) { return w.AddKeloShape("p", ShapeSquareX, ShapeSquareY, fill, 0, 1, 0); }), "");
    EXPECT_FALSE(QFile::exists(out.dir.filePath("a_svg_images/BAD.jpg")));
    EXPECT_EQ(TempFilesLeft(), before);
}

// ---- Collected segments ------------------------------------------------------------------

TEST(SvgSegments, JoinedRingsBecomeOnePolylineOpenChainsLines)
{
    struct Seg {
        float x1, y1, x2, y2;
    };
    struct Case {
        std::vector<Seg> segs;
        std::vector<std::string> lines; // the element lines (style lines left out)
    };
    const Case cases[] = {
        {{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}, {"   <polyline id=\"k\" points=\"0,0 1,0 1,1 0,0\""}},
        {{{0, 0, 1, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}}, {"   <polyline id=\"k\" points=\"0,0 1,0 1,1 0,0\""}},
        {{{0, 0, 1, 0}, {2, 0, 3, 0}, {1, 0, 2, 0}},
         {"   <line id=\"k\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"", "   <line id=\"k-1\" x1=\"2\" y1=\"0\" x2=\"3\" y2=\"0\"",
          "   <line id=\"k-2\" x1=\"1\" y1=\"0\" x2=\"2\" y2=\"0\""}},
        {{{0, 0, 2, 1}}, {"   <polyline id=\"k\" points=\"0,0 2,1\""}},
    };
    SvgOutput out;
    for (const Case& c : cases) {
        const std::string body = out.Body(10, 10, 0, 0, 10, 10, true, [&](SvgFile& f) {
            // A list another item left is discarded by the push numbered 1.
            f.PushPolyLineVertices(1, 7, 7, 8, 8);
            f.PushPolyLineVertices(2, 9, 9, 5, 5);
            int32_t n = 0;
            for (const Seg& s : c.segs)
                f.PushPolyLineVertices(++n, s.x1, s.y1, s.x2, s.y2);
            EXPECT_TRUE(f.AddKeloPolyline("k", 0, 1));
            EXPECT_FALSE(f.AddKeloPolyline("k", 0, 1)); // the list is empty now
        });
        std::vector<std::string> lines;
        for (const std::string& l : SvgOutput::Lines(QByteArray::fromStdString(body)))
            if (l.find("style=") == std::string::npos)
                lines.push_back(l);
        EXPECT_EQ(lines, c.lines);
    }
}
