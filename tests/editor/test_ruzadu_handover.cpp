// The hand-over file and the settings files without a window: the items
// read from any bytes, the mode decided once, the per-job values cut to
// their buffers, values that are no numbers taken as their defaults.
#include "editor/EditorSettings.h"
#include "editor/HandOver.h"
#include "quotation/jobs/DrawingHandOver.h"
#include "tests/editor/RuzaduFixture.h"

namespace ruzadutest {
namespace {

using ruzadu::HandOver::Items;
using ruzadu::HandOver::Result;
namespace ES = ruzadu::EditorSettings;

// Parse needs four items in this order: two drawing names, the job name and the mode. A comma,
// \r\n, \n or a lone \r ends an item, surrounding blanks and quotes fall away, and the last item
// needs no line end.
TEST(RuzaduHandOver, ItemsAndModeFromTheBytes)
{
    struct Case {
        const char* bytes;
        Result result;
        const char* job;
        bool installation;
    };
    // The mode counts by its number once trimmed: " 1 " and 01 both mean installation, while 2, 12
    // and x1 still give Read, with installation false. A fifth item such as J1_3.klo changes
    // nothing. A missing mode, a blank job name, or a path inside a job or drawing name makes the
    // whole result Incomplete.
    const Case cases[] = {
        {"J1_1.klo\r\nJ1_2.klo\r\nJ1\r\n 1 \r\nJ1_3.klo\r\n", Result::Read, "J1", true},
        {"J1_1.klo\r\nJ1_2.klo\r\nJ1\r\n 2 \r\nJ1_3.klo\r\n", Result::Read, "J1", false},
        {"J1_1.klo\r\nJ1_2.klo\r\nJ1\r\n01\r\n", Result::Read, "J1", true},
        {"J1_1.klo\nJ1_2.klo\nJ1\n1", Result::Read, "J1", true},
        {"\"J 1_1.klo\",J 1_2.klo,  \"J 1\"  \r12\r", Result::Read, "J 1", false},
        {"J1_1.klo\r\nJ1_2.klo\r\nJ1\r\nx1\r\n", Result::Read, "J1", false},
        {"J1_1.klo\r\nJ1_2.klo\r\nJ1\r\n", Result::Incomplete, "", false},
        {"", Result::Incomplete, "", false},
        {"J1_1.klo\r\nJ1_2.klo\r\n\r\n1\r\n", Result::Incomplete, "", false},
        {"J1_1.klo\r\nJ1_2.klo\r\n../J1\r\n1\r\n", Result::Incomplete, "", false},
        {"/etc/x_1.klo\r\nJ1_2.klo\r\nJ1\r\n1\r\n", Result::Incomplete, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Items items;
        EXPECT_EQ(ruzadu::HandOver::Parse(QByteArray(c.bytes), items), c.result);
        // The items are compared only after Read, so the job and installation columns of the
        // Incomplete rows state no expectation.
        if (c.result != Result::Read) continue;
        EXPECT_EQ(items.jobName, QString::fromUtf8(c.job));
        EXPECT_EQ(items.installation, c.installation);
    }
    // Separators may be mixed within one text: a comma parts the drawings here and line ends part
    // the rest. The mode is also kept as trimmed text beside the installation flag.
    Items items;
    ASSERT_EQ(ruzadu::HandOver::Parse("\"a_1.klo\",b_2.klo\r\nJob \r\n 1 \r\n", items), Result::Read);
    EXPECT_EQ(items.drawing1, QStringLiteral("a_1.klo"));
    EXPECT_EQ(items.drawing2, QStringLiteral("b_2.klo"));
    EXPECT_EQ(items.mode, QStringLiteral("1"));
}

// The writer and the reader of the hand-over are held together here: a change to the separators,
// the order or the text encoding on one side alone fails this test. The Greek letters and the
// blank in the job name are there for that.
TEST(RuzaduHandOver, TavlorasBytesReadBackTheirFourValues)
{
    // From "έργο 7.mdb" the writer drops the extension and derives the drawings by adding _1.klo
    // and _2.klo to the job name; only mode 1 sets the installation flag.
    for (int mode : {1, 2}) {
        Items items;
        const QByteArray bytes = DrawingHandOver::FileContents(QString::fromUtf8("έργο 7.mdb"), mode);
        ASSERT_EQ(ruzadu::HandOver::Parse(bytes, items), Result::Read);
        EXPECT_EQ(items.drawing1, QString::fromUtf8("έργο 7_1.klo"));
        EXPECT_EQ(items.drawing2, QString::fromUtf8("έργο 7_2.klo"));
        EXPECT_EQ(items.jobName, QString::fromUtf8("έργο 7"));
        EXPECT_EQ(items.mode, QString::number(mode));
        EXPECT_EQ(items.installation, mode == 1);
    }
}

class RuzaduSettingsTest : public RuzaduTest {};

// The read before the file exists must give Missing, which shows that the later Read comes from
// the upper-case file written in between.
TEST_F(RuzaduSettingsTest, TheFileIsFoundWithoutRegardToCase)
{
    Items items;
    EXPECT_EQ(ruzadu::HandOver::Read(Editor(), items), Result::Missing);
    WriteFile(EditorFile(QStringLiteral("PELATHS.TXT")), HandOverBytes("J1", " 2 "));
    ASSERT_EQ(ruzadu::HandOver::Read(Editor(), items), Result::Read);
    EXPECT_EQ(items.jobName, QStringLiteral("J1"));
}

// A stored value is first cut to its key's length and only then converted, so a value that is too
// long yields a shorter number, not the default. A key that is absent, or whose text is no number,
// gives the key's own default.
TEST_F(RuzaduSettingsTest, JobValuesAreCutToTheirBuffersAndNonNumbersGiveTheDefault)
{
    const QString ini = EditorFile(QStringLiteral("J1.ini"));
    JobIni("TrexonEpipedoPenas", "EpipedoPenas", "2061");
    JobIni("Diamerismata", "statusDiamerismata0", "10");
    JobIni("Diamerismata", "statusDiamerismata201", "x");
    JobIni("Zoom", "TrexonZoom", "abc");
    JobIni("XrvmaGrammhs", "Sxediash_1", "1234567890");
    JobIni("OnomasiaGrammvn", "Onomasia4", "123456789012345678901234567890");
    // The cut keeps three characters here, so 2061 becomes 206. A layer state keeps one, so 10
    // becomes 1; a colour keeps eight and a line name twenty-four.
    EXPECT_EQ(ES::ReadJobNumber(ini, ES::EpipedoPenas), 206);
    EXPECT_EQ(ES::ReadJobFirstDigit(ini, ES::LayerState(0)), 1);
    EXPECT_EQ(ES::ReadJobFirstDigit(ini, ES::LayerState(201)), 0);
    EXPECT_EQ(ES::ReadJobFirstDigit(ini, ES::LayerState(202)), 0);
    EXPECT_EQ(ES::ReadJobNumber(ini, ES::TrexonZoom), 50);
    EXPECT_EQ(ES::ReadJobNumber(ini, ES::LineKindColour(1)), 12345678);
    EXPECT_EQ(ES::ReadJobNumber(ini, ES::LineKindColour(2)), 49152);
    EXPECT_EQ(ES::ReadJob(ini, ES::LineKindName(4)), QStringLiteral("123456789012345678901234"));
    EXPECT_EQ(ES::ReadJob(ini, ES::LineKindName(3)), QString::fromUtf8("Τοίχος"));
    EXPECT_EQ(ES::ReadJob(QString(), ES::LineKindName(11)), QString::fromUtf8("Γραμμή 8"));
}

// Decimals are accepted with a comma, so 0,25 reads as 0.25. Each key has its own default: of the
// two last decimals one holds a letter and gives 1, the other is never written and gives 0.1.
TEST_F(RuzaduSettingsTest, ProgramValuesTakeTheirDefaultsWhenEmptyOrNoNumber)
{
    ProgramIni("Sxediastiko", "Font_color", "rot");
    ProgramIni("Sxediastiko", "PaxosGrammhs", "");
    ProgramIni("Sxediastiko", "PaxosPixelOuonhs", "0,25");
    ProgramIni("Sxediastiko", "PaxosPixelEktypoth", "λ");
    EXPECT_EQ(ES::ReadProgramNumber(ES::FontColor), 0);
    EXPECT_EQ(ES::ReadProgramNumber(ES::PaxosGrammhs), 1);
    EXPECT_FLOAT_EQ(ES::ReadProgramDecimal(ES::PaxosPixelOuonhs), 0.25f);
    EXPECT_FLOAT_EQ(ES::ReadProgramDecimal(ES::PaxosPixelEktypoth), 1.0f);
    EXPECT_FLOAT_EQ(ES::ReadProgramDecimal(ES::PaxosPixelEktypvthPreview), 0.1f);
    // The file is the editor's own, under its own name.
    EXPECT_TRUE(QFile::exists(EditorFile(QStringLiteral("ruzadu.ini"))));
    EXPECT_EQ(ES::ProgramFile(), EditorFile(QStringLiteral("ruzadu.ini")));
}

// The names are compared byte by byte in UTF-8 because Greek and Latin capitals that look the same
// on screen are different characters, and an accent more or less makes another name.
TEST(RuzaduLayers, NamesAsTheControlIsGivenThem)
{
    EXPECT_EQ(ES::LayerName(0).toUtf8(), QByteArray("aithsh"));
    EXPECT_EQ(ES::LayerName(1).toUtf8(), QByteArray("\xCE\x9A\xCE\xB5\xCE\xBD\xCF\x84\xCF\x81\xCE\xB9\xCE\xBA\xCF\x8C"));
    // "Σχεδιο Α": no accent, Greek capital alpha.
    EXPECT_EQ(ES::LayerName(200).toUtf8(), QByteArray("\xCE\xA3\xCF\x87\xCE\xB5\xCE\xB4\xCE\xB9\xCE\xBF \xCE\x91"));
    // "Σχέδιο Β" with the Greek beta; 202 to 207 end in Latin c to h.
    EXPECT_EQ(ES::LayerName(201).toUtf8(), QByteArray("\xCE\xA3\xCF\x87\xCE\xAD\xCE\xB4\xCE\xB9\xCE\xBF \xCE\x92"));
    const char latin[] = "cdefgh";
    for (int layer = 202; layer <= 207; ++layer)
        EXPECT_EQ(ES::LayerName(layer).toUtf8(),
                  QByteArray("\xCE\xA3\xCF\x87\xCE\xAD\xCE\xB4\xCE\xB9\xCE\xBF ") + latin[layer - 202]);
    // A layer number without a name gives an empty string, both between the named layers and above
    // them.
    EXPECT_TRUE(ES::LayerName(2).isEmpty());
    EXPECT_TRUE(ES::LayerName(251).isEmpty());
}

} // namespace
} // namespace ruzadutest
