// "Εξαγωγή": the routine each extension picks and the arguments it hands
// the control, on the recording object, with the save dialog scripted.
#include "platform/forms/CommonDialog.h"
#include "platform/rtf/Rtf.h"
#include "tests/editor/RuzaduFixture.h"
#include <QImage>
#include <QStandardPaths>

namespace ruzadutest {
namespace {

// Both helpers keep the order and the repeats of what was logged, so comparing their result with a
// one-element vector also proves that the call or the message came exactly once.
class RuzaduExportTest : public RuzaduTest {
protected:
    std::vector<std::string> Prints() const
    {
        std::vector<std::string> out;
        // rfind with start 0 can match only at the very beginning, so this is a prefix test: a
        // call that merely carries the word PrintTo in an argument is not counted.
        for (const std::string& c : rec.calls)
            if (c.rfind("PrintTo", 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<QString> BalloonTexts() const
    {
        std::vector<QString> out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon)) out.push_back(p.text);
        return out;
    }
};

TEST_F(RuzaduExportTest, EachExtensionHandsTheControlItsSizeBaseOrRegion)
{
    auto& w = StartCleared("2");
    // The order is xMin, yMin, zMin, xMax, yMax, zMax. DXF and DWG are handed the first three as
    // their base, PLT and PIC the two minima and the two maxima of x and y.
    const float extent[6] = {1.5f, 2, 0, 40.4f, 30.6f, 0};
    std::copy(std::begin(extent), std::end(extent), rec.drawing);
    struct Case {
        const char* file;
        bool selected;
        const char* call;                  // after "PrintToXXX <path> "; null: nothing written
    };
    // The metafile size comes from the maxima at 57 units a drawing unit, rounded: 40.4 * 57 =
    // 2302.8 gives 2303 and 30.6 * 57 = 1744.2 gives 1744. The flag is True when something is
    // selected; PLT and PIC carry no flag. The kinds pdf and xml have routines of their own, yet
    // they end like txt, with nothing written.
    const Case cases[] = {
        {"a.dxf", false, "PrintToDXF False 1,5 2 0"},     {"a.Dxf", true, "PrintToDXF True 1,5 2 0"},
        {"a.DWG", true, "PrintToDWG True 1,5 2 0"},       {"a.wmf", false, "PrintToWMF 2303 1744 False"},
        {"a.bmp", true, "PrintToBMP 300 300 True"},       {"a.jpg", false, "PrintToJPG 300 300 False"},
        {"a.rtf", false, "PrintToRTF 3000 3000 False"},   {"a.svg", true, "PrintToSVG 10 10 True"},
        {"a.plt", true, "PrintToPLT 1,5 2 40,4 30,6"},    {"a.pic", false, "PrintToPIC 1,5 2 40,4 30,6"},
        {"a.pdf", false, nullptr},                         {"a.xml", false, nullptr},
        {"a.txt", false, nullptr},                         {"noext", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        rec.Clear();
        forms::Script::ClearLog();
        rec.selectedCount = c.selected ? 2 : 0;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        // The answer has to be in place before ExportToFile opens the save dialog.
        forms::Script::Type(path);
        const bool written = w.ExportToFile();
        EXPECT_EQ(written, c.call != nullptr);
        if (c.call) {
            const std::string call = c.call;
            // The folder is known only at run time, so the path is spliced in behind the member
            // name: "PrintToDXF False 1,5 2 0" becomes "PrintToDXF", the path, then "False 1,5 2
            // 0".
            const std::string member = call.substr(0, call.find(' '));
            EXPECT_EQ(Prints(), std::vector<std::string>{member + " " + path.toStdString() + call.substr(member.size())});
            EXPECT_TRUE(rec.Called("CalcBoundsDrawing"));
            EXPECT_TRUE(BalloonTexts().empty());
        } else {
            EXPECT_TRUE(Prints().empty());
            EXPECT_EQ(BalloonTexts(), std::vector<QString>{QString::fromUtf8("Δεν γράφτηκε αρχείο: η μορφή δεν υποστηρίζεται")});
        }
    }
    // xMax 0: width 0, the control's own width.
    rec.Clear();
    // Clear leaves the extents of the drawing alone, so yMax is still 30.6 and the height stays
    // 1744 while the width falls to 0.
    rec.drawing[3] = 0;
    const QString wmf = dir.filePath(QStringLiteral("x.wmf"));
    EXPECT_TRUE(w.ExportWMFFile(wmf));
    EXPECT_EQ(Prints(), std::vector<std::string>{"PrintToWMF " + wmf.toStdString() + " 0 1744 False"});
}

// A drawing reaching further than 574 units needs more than the metafile's
// 16-bit frame at 57 units a drawing unit, and the control writes no such
// metafile: both sides shrink by one factor until the longer is 32766.
TEST_F(RuzaduExportTest, AMetafileTooLargeForItsFrameIsShrunkIntoIt)
{
    // For 1200 x 30 the sides would be 68400 and 1710; the factor 32766 / 68400 brings them to
    // 32766 and 819. 574 * 57 = 32718 still fits and is handed over unshrunk. A width of 0 stays 0
    // whatever the factor is.
    auto& w = StartCleared("2");
    struct Case {
        float xMax, yMax;
        const char* size;
    } const cases[] = {
        {574.0f, 30.6f, "32718 1744"}, {1200.0f, 30.0f, "32766 819"}, {30.0f, 1200.0f, "819 32766"},
        {0.0f, 1200.0f, "0 32766"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        rec.Clear();
        rec.drawing[3] = c.xMax;
        rec.drawing[4] = c.yMax;
        const QString wmf = dir.filePath(QStringLiteral("x.wmf"));
        EXPECT_TRUE(w.ExportWMFFile(wmf));
        EXPECT_EQ(Prints(), std::vector<std::string>{"PrintToWMF " + wmf.toStdString() + " " + c.size + " False"});
    }
}

TEST_F(RuzaduExportTest, ALargeDrawingIsExportedAsAMetafile)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::KeloCalls::ItemPen pen;
    // A handle above 0 means that the line was added. Without it the metafile would be that of a
    // small drawing and the check of the frame would prove nothing.
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 1200, 30, 0, pen), 0);
    const QString path = dir.filePath(QStringLiteral("big.wmf"));
    ASSERT_TRUE(w.ExportWMFFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A placeable metafile starts with a header of 22 bytes: a four-byte key, a two-byte handle,
    // then the frame as left, top, right and bottom, two bytes each, from offset 6 on.
    const QByteArray head = f.read(22);
    ASSERT_EQ(head.size(), 22);
    // The words are stored low byte first and are signed. Each byte goes through uint8_t because a
    // negative char would otherwise spread its sign over the high byte.
    const auto word = [&head](int at) { return int(int16_t(uint8_t(head[at]) | uint8_t(head[at + 1]) << 8)); };
    // Offset 10 is the right edge and offset 6 the left. The control writes the frame one unit
    // wider than the size it is handed, which gives 32767, the largest value a signed 16-bit word
    // holds.
    EXPECT_EQ(word(10) - word(6), 32766 + 1);
}

TEST_F(RuzaduExportTest, AnEmptyPathOrACancelWritesNothing)
{
    auto& w = StartCleared("2");
    // The calls made while the window started are dropped, so the empty log below shows that the
    // routines did not even ask for the bounds.
    rec.Clear();
    // The braced list compiles only while all these routines share one signature, as the loop
    // variable has a single deduced type.
    for (auto routine : {&ruzadu::SX_kentrikh::ExportDXFFile, &ruzadu::SX_kentrikh::ExportDWGFile,
                         &ruzadu::SX_kentrikh::ExportWMFFile, &ruzadu::SX_kentrikh::ExportBMPFile,
                         &ruzadu::SX_kentrikh::ExportJPGFile, &ruzadu::SX_kentrikh::ExportRTFFile,
                         &ruzadu::SX_kentrikh::ExportSVGFile, &ruzadu::SX_kentrikh::ExportPLTFile,
                         &ruzadu::SX_kentrikh::ExportPICFile, &ruzadu::SX_kentrikh::ExportPDFFile,
                         &ruzadu::SX_kentrikh::ExportXMLFile})
        EXPECT_FALSE((w.*routine)(QString()));
    EXPECT_TRUE(rec.calls.empty());
    // An empty answer from the scripted dialog plays the part of the user's Cancel.
    forms::Script::Type(QString());
    EXPECT_FALSE(w.ExportToFile());
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RuzaduExportTest, ARefusalByTheControlIsTold)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    // Balloons shown during the start are dropped, since the test expects the failure message to
    // be the only one.
    forms::Script::ClearLog();
    // DWG has no writer here.
    const QString path = dir.filePath(QStringLiteral("out.dwg"));
    forms::Script::Type(path);
    EXPECT_FALSE(w.ExportToFile());
    EXPECT_FALSE(QFile::exists(path));
    // The extension is a known one, so the message says that the export failed and not, as for a
    // txt, that the format is unsupported.
    EXPECT_EQ(BalloonTexts(), std::vector<QString>{QString::fromUtf8("Η εξαγωγή απέτυχε")});
}

// The files the real control writes, read by programs that share nothing
// with it: ezdxf's recovery and audit, librsvg, libwmf, file(1), and the
// RTF reader of platform/rtf.
class RuzaduExportReadersTest : public RuzaduExportTest {
protected:
    // findExecutable searches the PATH and returns an empty string if it finds nothing. A reader
    // that is not installed is skipped by its caller and does not fail the test.
    static bool Have(const char* program)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
    }
};

TEST_F(RuzaduExportReadersTest, OutsideReadersAcceptTheWrittenFiles)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::KeloCalls::ItemPen pen;
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 40, 30, 0, pen), 0);
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 30, 0, 40, 0, 0, pen), 0);
    ASSERT_GT(ruzadu::KeloCalls::Add_Text(*w.Kelo, QStringLiteral("Πίνακας"), 5, 5, 2, 1, 0, pen), 0);
    const auto file = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // Each run of an outside tool puts its exit code here, so it has to be checked before the next
    // run overwrites it.
    int code = 0;

    // The control writes DXF through its interpreter's output command; where
    // that writes no file the editor says so and there is nothing to read.
    if (w.ExportDXFFile(file("out.dxf")) && QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        // The script exits with 0 only if the audit leaves no errors and the model space holds
        // exactly the two lines drawn above; the text is not counted.
        const QString script = QStringLiteral(
            "import sys\nfrom ezdxf import recover\ndoc, auditor = recover.readfile(sys.argv[1])\n"
            "lines = len(doc.modelspace().query('LINE'))\nprint('errors', len(auditor.errors), 'lines', lines)\n"
            "sys.exit(1 if auditor.has_errors or lines != 2 else 0)\n");
        // With -c Python sets sys.argv[0] to "-c", so the file is sys.argv[1] in the script.
        const QString out =
            RunOutsideTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file("out.dxf")}, code);
        EXPECT_EQ(code, 0) << out.toStdString();
    }

    ASSERT_TRUE(w.ExportSVGFile(file("out.svg")));
    if (Have("rsvg-convert")) {
        const QString out =
            RunOutsideTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), file("svg.png"), file("out.svg")}, code);
        EXPECT_EQ(code, 0) << out.toStdString();
        // An exit code of 0 does not show that a picture came out, so the PNG is loaded as well.
        EXPECT_FALSE(QImage(file("svg.png")).isNull());
    }
    if (Have("xmllint")) {
        // With --noout the tool only parses the file, which checks that the SVG is well-formed
        // XML.
        const QString out = RunOutsideTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file("out.svg")}, code);
        EXPECT_EQ(code, 0) << out.toStdString();
    }

    ASSERT_TRUE(w.ExportWMFFile(file("out.wmf")));
    if (Have("wmf2svg")) {
        const QString out =
            RunOutsideTool(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), file("wmf.svg"), file("out.wmf")}, code);
        EXPECT_EQ(code, 0) << out.toStdString();
        // The SVG made from the metafile is rendered in turn, so a conversion that ends well but
        // gives an unreadable SVG is noticed too.
        if (Have("rsvg-convert")) {
            RunOutsideTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), file("wmf.png"), file("wmf.svg")}, code);
            EXPECT_EQ(code, 0);
        }
    }

    ASSERT_TRUE(w.ExportBMPFile(file("out.bmp")));
    ASSERT_TRUE(w.ExportJPGFile(file("out.jpg")));
    if (Have("file")) {
        // The option -b leaves the file name out of the answer. The control is asked for 300 x 300
        // and writes one pixel more each way, hence 301; file(1) prints the size with spaces for a
        // bitmap and without them for a JPEG.
        const QString bmp = RunOutsideTool(QStringLiteral("file"), {QStringLiteral("-b"), file("out.bmp")}, code);
        EXPECT_TRUE(bmp.contains(QStringLiteral("PC bitmap")) && bmp.contains(QStringLiteral("301 x 301")))
            << bmp.toStdString();
        const QString jpg = RunOutsideTool(QStringLiteral("file"), {QStringLiteral("-b"), file("out.jpg")}, code);
        EXPECT_TRUE(jpg.contains(QStringLiteral("JPEG image data")) && jpg.contains(QStringLiteral("301x301")))
            << jpg.toStdString();
    }

    ASSERT_TRUE(w.ExportRTFFile(file("out.rtf")));
    QFile rtfFile(file("out.rtf"));
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
    // It starts as true so that the check below passes only if the reader itself reports a
    // complete document.
    bool cutShort = true;
    const rtf::Document doc = rtf::ReadRtf(rtfFile.readAll(), cutShort);
    EXPECT_FALSE(cutShort);
    int pictures = 0;
    for (const rtf::Block& b : doc.blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&b))
            for (const rtf::Run& r : p->runs) pictures += r.kind == rtf::Run::Image;
    // The reader may deliver the picture as a run inside a paragraph or among the fixed pictures.
    // The sum allows either place but demands exactly one picture.
    EXPECT_EQ(pictures + int(doc.fixedPictures.size()), 1);
}

} // namespace
} // namespace ruzadutest
