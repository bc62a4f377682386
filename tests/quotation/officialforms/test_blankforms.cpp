// The blank forms of our own drawing: written into the program folder at
// start, never over a file of that name in any letter case, drawn from their
// descriptions at 200 dots per inch.
#include "platform/runtime/Runtime.h"
#include "quotation/officialforms/BlankForms.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace {

// The base fixture supplies dir, the folder the forms are written into. The tests come at the
// blanks from two sides: through the files that EnsureInFolder and EnsureMillimetrePaper leave on
// disk, and through Descriptions, whose positions in cm of the page are held against what Draw
// paints and Captions places.
class BlankFormsTest : public testsupport::ProgramFolderTest {};

// Sorting by name counts letter case, so capitals come first: Ypeyuhnh_dhlvsh_1.jpg stands before
// aithshote.jpg, and the expected lists are written in that order.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST_F(BlankFormsTest, FirstStartWritesTheImagesUnderTheirNames)
{
    EXPECT_TRUE(BlankForms::EnsureInFolder(dir.path()).isEmpty());
    // Nine descriptions give ten files, because dhlvsh_ypeyu.bmp has dhlvsh_ypeyu_2.bmp as its
    // copy. The whole list is compared, so a stray extra file fails as surely as a missing one.
    EXPECT_EQ(FilesIn(dir.path()),
              (QStringList{QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"), QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"),
                           QStringLiteral("aithshote.jpg"), QStringLiteral("dhlvsh_katanalvth.jpg"),
                           QStringLiteral("dhlvsh_ypeyu.bmp"), QStringLiteral("dhlvsh_ypeyu_2.bmp"),
                           QStringLiteral("ejoysiodothsh.jpg"), QStringLiteral("milimetre16.bmp"),
                           QStringLiteral("typoya.jpg"), QStringLiteral("typoyb.jpg")}));
    // Each the size of the box the print draws it into, at 200 dpi.
    const struct { const char* name; QSize size; const char* format; } images[] = {
        {"ejoysiodothsh.jpg", {1441, 2087}, "jpeg"},
        {"dhlvsh_katanalvth.jpg", {1354, 2126}, "jpeg"},
        {"milimetre16.bmp", {1653, 2338}, "bmp"},
        {"aithshote.jpg", {1575, 2244}, "jpeg"},
        {"dhlvsh_ypeyu.bmp", {1654, 2291}, "bmp"},
        {"dhlvsh_ypeyu_2.bmp", {1654, 2291}, "bmp"},
        {"typoya.jpg", {1457, 1118}, "jpeg"},
        {"typoyb.jpg", {1496, 1087}, "jpeg"}};
    // The sizes are cm / 2.54 * 200, rounded: aithshote.jpg has a box of 20 x 28.5 cm, which makes
    // 1574.8 x 2244.1 and so 1575 x 2244 pixels. Changing a box in a description therefore changes
    // a row here.
    for (const auto& i : images) {
        QImageReader reader(dir.filePath(QString::fromLatin1(i.name)));
        // The reader looks at the contents and not just the suffix, so a bitmap saved under a .jpg
        // name would be noticed here.
        EXPECT_EQ(reader.format(), QByteArray(i.format)) << i.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), i.size) << i.name;
        // 200 dots per inch is 200 / 0.0254 = 7874.02 dots per metre, which the image holds as a
        // whole number.
        EXPECT_EQ(image.dotsPerMeterX(), 7874) << i.name;
    }
    // The solemn declaration's two names hold one drawing.
    QFile first(dir.filePath("dhlvsh_ypeyu.bmp")), second(dir.filePath("dhlvsh_ypeyu_2.bmp"));
    // Both opens are asserted because an unopened file reads as empty, and two empty reads would
    // compare equal.
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());
}

TEST_F(BlankFormsTest, AFileOfThatNameInAnyCaseStaysTheOnlyOneUnchanged)
{
    QFile own(dir.filePath("EJOYSIODOTHSH.JPG"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own scan");
    // Closing puts the bytes on disk before EnsureInFolder looks at the folder.
    own.close();
    BlankForms::EnsureInFolder(dir.path());
    const QStringList files = FilesIn(dir.path());
    // Where the file system tells letter case apart, a wrongly written blank would show as a
    // second entry here. Where it does not, the blank would have gone into the user's file, which
    // the comparison of the contents below catches.
    EXPECT_EQ(files.filter(QStringLiteral("ejoysiodothsh.jpg"), Qt::CaseInsensitive),
              QStringList{QStringLiteral("EJOYSIODOTHSH.JPG")});
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the user's own scan"));
    // One name already taken does not keep the other blanks from being written.
    EXPECT_TRUE(files.contains(QStringLiteral("milimetre16.bmp")));

    // A second start writes nothing again.
    const QDateTime written = QFileInfo(dir.filePath("milimetre16.bmp")).lastModified();
    BlankForms::EnsureInFolder(dir.path());
    EXPECT_EQ(QFileInfo(dir.filePath("milimetre16.bmp")).lastModified(), written);
}

TEST_F(BlankFormsTest, TheDrawingEditorsFolderGetsTheMillimetrePaperAlone)
{
    const QString editor = dir.filePath("sxediastiko");
    // The subfolder has to exist first, as the listing and the user's own file below both rely on
    // it.
    ASSERT_TRUE(QDir().mkpath(editor));
    EXPECT_TRUE(BlankForms::EnsureMillimetrePaper(editor).isEmpty());
    EXPECT_EQ(FilesIn(editor), QStringList{QStringLiteral("milimetre16.bmp")});
    EXPECT_FALSE(QImage(editor + QStringLiteral("/milimetre16.bmp")).isNull());
    // One of that name in any case stays.
    QFile::remove(editor + QStringLiteral("/milimetre16.bmp"));
    // The sheet written above is removed first. Otherwise a file system that ignores case would
    // open that same file and keep its lower-case name, and the last check would fail.
    QFile own(editor + QStringLiteral("/MILIMETRE16.BMP"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("own");
    own.close();
    BlankForms::EnsureMillimetrePaper(editor);
    EXPECT_EQ(FilesIn(editor), QStringList{QStringLiteral("MILIMETRE16.BMP")});
}

TEST_F(BlankFormsTest, MillimetreSheetHasALineAtEveryMillimetreAndNoHeading)
{
    BlankForms::EnsureInFolder(dir.path());
    const QImage sheet = QImage(dir.filePath("milimetre16.bmp")).convertToFormat(QImage::Format_RGB32);
    // A null image has no width and no pixels, so the loops below would run over nothing.
    ASSERT_FALSE(sheet.isNull());
    // 7.874 pixels to the millimetre: the lines cannot be evenly spaced in whole pixels, so each
    // position is rounded from its own millimetre and errors do not add up.
    const double perMm = 200 / 25.4;
    // The limit is near white, unlike the 128 used for the forms, because the 1 mm lines are the
    // palest of the three weights and still have to count as ink.
    auto ink = [&](int x, int y) { return qGray(sheet.pixel(x, y)) < 250; };
    int lines = 0;
    for (int mm = 0; mm * perMm < sheet.width(); ++mm, ++lines) {
        const int x = int(std::lround(mm * perMm));
        // Row 1001 is chosen because the line at 127 mm falls on row 1000 and the next on row
        // 1008. On a row that is itself a line, every x would be ink and the check would prove
        // nothing.
        EXPECT_TRUE(ink(x, 1001)) << mm;                                   // between two rows of lines
        if (x + 3 < sheet.width()) {
            // Three pixels on is past the thickness of a line and well short of the next one, 7 or
            // 8 pixels away.
            EXPECT_FALSE(ink(x + 3, 1001)) << mm;                          // and paper in between
        }
    }
    EXPECT_EQ(lines, 210);
    // The same for the rows, read down column 1001, which lies between two upright lines for the
    // same reason as row 1001.
    for (int mm = 0; mm * perMm < sheet.height(); ++mm)
        EXPECT_TRUE(ink(1001, int(std::lround(mm * perMm)))) << mm;
    // Bolder every 5 and 10 mm.
    const int x10 = int(std::lround(10 * perMm)), x5 = int(std::lround(5 * perMm)), x1 = int(std::lround(perMm));
    EXPECT_LT(qGray(sheet.pixel(x10, 1001)), qGray(sheet.pixel(x5, 1001)));
    EXPECT_LT(qGray(sheet.pixel(x5, 1001)), qGray(sheet.pixel(x1, 1001)));
}

TEST_F(BlankFormsTest, FormsCarryTheirHeadingAndACaptionAndLineBesideEachValue)
{
    const std::vector<BlankForms::Description> all = BlankForms::Descriptions();
    // Asserted, since the indexes up to 8 below would run past a shorter list. The tests here also
    // fix the order of the descriptions, so a new form put in the middle shifts them.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[7].file, QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"));
    EXPECT_EQ(all[7].box, QRectF(1.5, 1.4, 19, 27.2));
    EXPECT_EQ(all[7].fields.size(), 19u);
    EXPECT_EQ(all[8].file, QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"));
    EXPECT_EQ(all[8].box, QRectF(0.8, 0.9, 18.5, 27.2));
    // The connection applications: a field at each value the print places,
    // the power grid's cells without captions of their own.
    EXPECT_EQ(all[5].file, QStringLiteral("typoya.jpg"));
    EXPECT_EQ(all[5].box, QRectF(1.6, 0.3, 18.5, 14.2));
    EXPECT_EQ(all[6].file, QStringLiteral("typoyb.jpg"));
    EXPECT_EQ(all[6].box, QRectF(0.6, 0.4, 19, 13.8));
    // Positions are compared within 0.01 cm rather than exactly, since they are decimal fractions
    // held in binary.
    const auto fieldAt = [](const BlankForms::Description& d, double x, double y) {
        return std::any_of(d.fields.begin(), d.fields.end(), [&](const BlankForms::Field& f) {
            return std::abs(f.x - x) < 0.01 && std::abs(f.y - y) < 0.01;
        });
    };
    using At = std::pair<double, double>;
    const At valuesA[] = {{3.3, 1.0}, {16.6, 2.6}, {7.2, 7.05}, {9.5, 7.05}, {12.8, 10.5}, {17.9, 5.75}};
    for (const auto& [x, y] : valuesA) EXPECT_TRUE(fieldAt(all[5], x, y)) << x << ", " << y;
    const At valuesB[] = {{3.8, 1.35}, {9.0, 6.8}, {10.8, 10.45}, {18.5, 5.3}};
    for (const auto& [x, y] : valuesB) EXPECT_TRUE(fieldAt(all[6], x, y)) << x << ", " << y;
    // A field with side None has its dotted line but no caption; Captions leaves such fields out
    // of its count.
    EXPECT_EQ(std::count_if(all[5].fields.begin(), all[5].fields.end(),
                            [](const BlankForms::Field& f) { return f.side == BlankForms::Field::None; }),
              13);
    EXPECT_EQ(all[0].file, QStringLiteral("aithshote.jpg"));
    EXPECT_EQ(all[0].box, QRectF(0, 1.2, 20, 28.5));
    EXPECT_EQ(all[0].fields.size(), 18u);
    EXPECT_EQ(all[2].file, QStringLiteral("dhlvsh_ypeyu.bmp"));
    EXPECT_EQ(all[2].copies, QStringList{QStringLiteral("dhlvsh_ypeyu_2.bmp")});
    EXPECT_EQ(all[2].box, QRectF(0, 0.2, 21, 29.1));
    EXPECT_EQ(all[2].fields.size(), 17u);
    const BlankForms::Description& k = all[1];
    EXPECT_EQ(k.file, QStringLiteral("dhlvsh_katanalvth.jpg"));
    EXPECT_EQ(k.box, QRectF(2, 1, 17.2, 27));
    // Asserted before fields[2] is read; the fields keep the order of the description.
    ASSERT_EQ(k.fields.size(), 7u);
    EXPECT_EQ(k.fields[2].caption, QStringLiteral("Ονοματεπώνυμο Ιδιοκτήτη"));
    for (const BlankForms::Description& d : all) {
        // A grid sheet has lines of its own kind, tested above; dotted lines and a heading are
        // looked for on the forms alone.
        if (d.grid) continue;
        SCOPED_TRACE(d.file.toStdString());
        // Drawn straight into memory, so the grey limits below are not blurred by JPEG
        // compression.
        const QImage image = BlankForms::Draw(d);
        // Under each value's position a dotted line: ink and paper alternate.
        const double perCm = 200 / 2.54;
        for (const BlankForms::Field& f : d.fields) {
            // Fields are in cm of the page and the image starts at the box, so the box's corner is
            // taken off first. For typoya.jpg, whose box starts at 1.6, 0.3, the field at 16.6,
            // 2.6 begins 15 cm in, at pixel 1181. LineBelow then gives the distance from the
            // value's top down to its line.
            const int y = int(std::lround((f.y - d.box.top() + BlankForms::LineBelow(d, f)) * perCm));
            const int x0 = int(std::lround((f.x - d.box.left()) * perCm));
            int inked = 0, blank = 0;
            // Two pixels are left off at each end, so that whatever meets the line there is not
            // counted.
            for (int x = x0 + 2; x < x0 + int(f.length * perCm) - 2; ++x)
                (qGray(image.pixel(x, y)) < 128 ? inked : blank)++;
            // Both counts are needed: a missing line fails the first, and a solid one fails the
            // second.
            EXPECT_GT(inked, 10) << f.caption.toStdString();
            EXPECT_GT(blank, 10) << f.caption.toStdString();
        }
        // The heading stands where the description puts it, clear of the values.
        int headingInk = 0;
        // The band runs from 0.1 to 0.4 cm under headingY, about 24 rows across the whole width,
        // and each dark pixel adds one.
        for (int x = 0; x < image.width(); ++x)
            for (int y = int((d.headingY - d.box.top() + 0.1) * perCm); y < int((d.headingY - d.box.top() + 0.4) * perCm); ++y)
                headingInk += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(headingInk, 100);
    }
}

// The front page of the installer's declaration carries the panel's
// single-line diagram from 15.05 cm down: the form's own heading and notice
// stand above it, so the diagram never prints over them.
TEST_F(BlankFormsTest, DeclarationFrontPageLeavesThePanelDiagramsPlaceBlank)
{
    // The list is kept in a variable because front points into it.
    const std::vector<BlankForms::Description> all = BlankForms::Descriptions();
    const auto front = std::find_if(all.begin(), all.end(), [](const BlankForms::Description& d) {
        return d.file.compare(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"), Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(front, all.end());
    const QImage image = BlankForms::Draw(*front);
    const double perCm = 200 / 2.54;
    // Inside the frame, clear of its lines.
    const int x0 = int(0.3 * perCm), x1 = int((front->box.width() - 0.3) * perCm);
    // With the box at 1.4 cm, the diagram's place begins 13.65 cm down the image, row 1074, and
    // runs to row 2118, 0.3 cm above the lower edge.
    const int y0 = int((15.05 - front->box.top()) * perCm), y1 = int((front->box.height() - 0.3) * perCm);
    int ink = 0;
    // The limit is 200 here, so that even light grey counts as ink in a place that must stay
    // empty.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += qGray(image.pixel(x, y)) < 200;
    EXPECT_EQ(ink, 0);
}

// A filled value's text, 9 points high, keeps clear of every dotted line
// but its own; rows that the print sets 0.4 cm apart get their lines
// between them, not through the next row's letters.
TEST_F(BlankFormsTest, NoDottedLineStrikesThroughAnotherValue)
{
    constexpr double TextHeight = 0.36;    // ascent and descent of 9-point Arial, cm
    for (const BlankForms::Description& d : BlankForms::Descriptions()) {
        if (d.grid) continue;
        SCOPED_TRACE(d.file.toStdString());
        for (const BlankForms::Field& f : d.fields) {
            const double line = f.y + BlankForms::LineBelow(d, f);
            // The line of a value lies at or under the foot of its own text.
            EXPECT_GE(line, f.y + TextHeight) << f.caption.toStdString() << " at " << f.x << ", " << f.y;
            for (const BlankForms::Field& g : d.fields) {
                // A value is not held against itself, nor against one that shares no width with
                // it. Two fields that merely touch end to end count as apart.
                if (&g == &f || g.x >= f.x + f.length || f.x >= g.x + g.length) continue;
                // The line may lie exactly on the top or the foot of the other text, but not
                // between them.
                EXPECT_FALSE(line > g.y && line < g.y + TextHeight)
                    << "the line of the value at " << f.x << ", " << f.y << " through the value at " << g.x << ", " << g.y;
            }
        }
    }
    // Type B's owner stands 0.4 cm under the consumer: the consumer's line between them.
    const std::vector<BlankForms::Description> all = BlankForms::Descriptions();
    const auto b = std::find_if(all.begin(), all.end(), [](const auto& d) { return d.file == QLatin1String("typoyb.jpg"); });
    ASSERT_NE(b, all.end());
    const auto consumer = std::find_if(b->fields.begin(), b->fields.end(), [](const BlankForms::Field& f) {
        return f.caption == QStringLiteral("Ονοματεπώνυμο καταναλωτή");
    });
    ASSERT_NE(consumer, b->fields.end());
    // 0.38 is the narrow gap that suits both rows: it is more than the 0.36 of the consumer's own
    // text and less than the 0.4 at which the owner's text starts.
    EXPECT_NEAR(BlankForms::LineBelow(*b, *consumer), 0.38, 1e-9);
}

// Where the prints set a value over a blank of ours, cm of the page; each is
// a field of its drawing, so that the captions are checked against it.
struct BlankFormsPrintSpot {
    const char* file;
    double x, y;
};

// Seventeen single spots, then two for each of nine rows. A value that a print moves has to be
// moved here and in its description together.
std::vector<BlankFormsPrintSpot> PrintSpots()
{
    std::vector<BlankFormsPrintSpot> spots = {
        {"Ypeyuhnh_dhlvsh_1.jpg", 15.5, 8.9},  {"Ypeyuhnh_dhlvsh_1.jpg", 16.7, 10.5},
        {"Ypeyuhnh_dhlvsh_1.jpg", 17.7, 13.8}, {"Ypeyuhnh_dhlvsh_2.jpg", 10.8, 1.65},
        {"Ypeyuhnh_dhlvsh_2.jpg", 13.7, 1.65}, {"Ypeyuhnh_dhlvsh_2.jpg", 16.5, 1.65},
        {"Ypeyuhnh_dhlvsh_2.jpg", 1.9, 17.6},  {"Ypeyuhnh_dhlvsh_2.jpg", 1.9, 18.2},
        {"Ypeyuhnh_dhlvsh_2.jpg", 5.4, 22.9},  {"typoya.jpg", 3.0, 6.6},
        {"typoya.jpg", 16.9, 5.75},            {"typoyb.jpg", 3.5, 6.3},
        {"typoyb.jpg", 16.8, 5.3},             {"ejoysiodothsh.jpg", 15.5, 15.9},
        {"dhlvsh_katanalvth.jpg", 11, 17.2},   {"aithshote.jpg", 12, 25.9},
        {"dhlvsh_ypeyu.bmp", 15.5, 20.7}};
    // The device and motor rows of the back page: 5443.2 twips down, then
    // every 295 twips.
    for (int r = 0; r < 9; ++r) {
        // 1440 / 2.54 twips make a centimetre, so the first row is at 9.60 cm, the rows are 0.52
        // cm apart and the ninth is at 13.76 cm.
        const double y = (5443.2 + r * 295) / (1440 / 2.54);
        spots.push_back({"Ypeyuhnh_dhlvsh_2.jpg", 1.0, y});
        spots.push_back({"Ypeyuhnh_dhlvsh_2.jpg", 11.1, y});
    }
    return spots;
}

// This works in two steps. First each spot must be a field of its form; then no caption may touch
// the value area of a field. Together they keep the captions off what is printed, which the second
// step alone would not show for a spot without a field.
TEST_F(BlankFormsTest, EveryCaptionLiesInItsBoxClearOfEveryValue)
{
    const std::vector<BlankForms::Description> all = BlankForms::Descriptions();
    for (const BlankFormsPrintSpot& s : PrintSpots()) {
        const auto d = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.file == QLatin1String(s.file); });
        ASSERT_NE(d, all.end()) << s.file;
        EXPECT_TRUE(std::any_of(d->fields.begin(), d->fields.end(), [&](const BlankForms::Field& f) {
            return std::abs(f.x - s.x) < 0.01 && std::abs(f.y - s.y) < 0.01;
        })) << s.file << " " << s.x << ", " << s.y;
    }
    for (const BlankForms::Description& d : all) {
        if (d.grid) continue;
        SCOPED_TRACE(d.file.toStdString());
        const std::vector<BlankForms::Caption> captions = BlankForms::Captions(d);
        // Besides one caption for each field that has a side, every form has two that belong to no
        // field.
        EXPECT_EQ(captions.size(), 2 + std::count_if(d.fields.begin(), d.fields.end(), [](const BlankForms::Field& f) {
                                           return f.side != BlankForms::Field::None;
                                       }));
        for (const BlankForms::Caption& c : captions) {
            EXPECT_TRUE(d.box.contains(c.rect)) << c.text.toStdString();
            // Every caption is held against all fields and not just its own, since a long one may
            // reach a neighbour. Rectangles that share only an edge do not intersect.
            for (const BlankForms::Field& f : d.fields)
                EXPECT_FALSE(c.rect.intersects(BlankForms::ValueRect(f)))
                    << c.text.toStdString() << " over the value at " << f.x << ", " << f.y;
        }
    }
    // The horsepower column of the power grid has its heading.
    for (const BlankForms::Description& d : all) {
        if (!d.file.startsWith(QLatin1String("typoy"))) continue;
        EXPECT_TRUE(std::any_of(d.fields.begin(), d.fields.end(), [](const BlankForms::Field& f) {
            return f.caption == QStringLiteral("ΗΡ") && f.side == BlankForms::Field::Above;
        })) << d.file.toStdString();
    }
}

// Each text has a single mistake: a box of three numbers, a letter among them, a box before its
// file, a side without a caption, an unknown side, an unknown word, and a caption given with none.
TEST_F(BlankFormsTest, BadDescriptionsAreRefusedNamingTheLine)
{
    const char* bad[] = {"file x.jpg\nbox 1 2 3\n", "file x.jpg\nbox 1 2 a 4\n", "box 1 2 3 4\n",
                         "file x.jpg\nbox 1 2 3 4\nfield 1 2 3 left\n", "file x.jpg\nbox 1 2 3 4\nfield 1 2 3 below x\n",
                         "file x.jpg\nbox 1 2 3 4\ncircle 1\n", "file x.jpg\nbox 1 2 3 4\nfield 1 2 3 none x\n"};
    for (const char* text : bad)
        EXPECT_EQ(testsupport::ErrorOf([&] { BlankForms::Parse(QString::fromUtf8(text)); }), 5) << text;
    // A line starting with # is passed over, and both the name and the caption run to the end of
    // their line, so blanks and hyphens stay in them. The numbers before the side are x, y and
    // length.
    const BlankForms::Description d =
        BlankForms::Parse(QStringLiteral("# a form\nfile a.jpg\nbox 0 0 2 3\nname Α Β\nfield 0.5 1 1 above Πόλη - Χωριό\n"));
    EXPECT_EQ(d.name, QStringLiteral("Α Β"));
    ASSERT_EQ(d.fields.size(), 1u);
    EXPECT_EQ(d.fields[0].caption, QStringLiteral("Πόλη - Χωριό"));
    EXPECT_EQ(d.fields[0].side, BlankForms::Field::Above);
}

} // namespace
