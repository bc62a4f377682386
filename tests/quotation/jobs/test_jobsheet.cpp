// The job sheet's rules without the form: typing and leaving rules,
// validation, the percentages, the grid settings and the hand-over file.
#include "quotation/jobs/DrawingHandOver.h"
#include "quotation/jobs/JobSheet.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/kentriko.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "tests/support/InstalledProgram.h"

namespace {

// JobSheet and DrawingHandOver are called through static functions, so no form is needed. The base
// class provides the data folder, dir, in which the ini settings and the hand-over file of the
// later tests are written.
class JobSheetRulesTest : public testsupport::InstalledProgramTest {};

// FilterKey gives the character to put in the box, and 0 swallows the key.
TEST_F(JobSheetRulesTest, TypingRulesOfTheBoxes)
{
    struct Case {
        int box;
        int key;
        int result;
    };
    // Boxes 0, 11, 12 and 15 hold dates: digits pass, codes 8, 127 and 128 pass, and other keys
    // turn into a slash, Enter (13) included. Box 2 drops quotes and punctuation but takes
    // letters, a hyphen and codes above 127. Box 6 takes digits and the codes 8 and 127, so no
    // decimal sign can be typed there. Boxes 1 and 19 take what comes.
    const Case cases[] = {
        {0, '7', '7'}, {0, '-', '/'}, {0, 'a', '/'}, {11, '.', '/'}, {12, ' ', '/'}, {15, 8, 8}, {15, 127, 127},
        {15, 128, 128}, {0, 13, '/'},
        {2, '"', 0}, {2, '\'', 0}, {2, ',', 0}, {2, '.', 0}, {2, '/', 0}, {2, ':', 0}, {2, ';', 0}, {2, '|', 0},
        {2, 'A', 'A'}, {2, '-', '-'}, {2, 225, 225},
        {6, '5', '5'}, {6, '.', 0}, {6, ',', 0}, {6, 'a', 0}, {6, 8, 8}, {6, 127, 127},
        {1, '.', '.'}, {19, 'x', 'x'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobSheet::FilterKey(c.box, c.key), c.result) << c.box << " " << c.key;
}

TEST_F(JobSheetRulesTest, TextsOnLeavingABox)
{
    struct Case {
        int box;
        const char* typed;
        const char* left;
    };
    // A real date is padded to two digits, while an impossible or empty one is left for Validate
    // to judge. Amounts (6 and 18) get grouping and two decimals, and what is no number becomes
    // \"0,00\"; 1e30 is too large to be formatted and gives a bare \"0\". Percentages (19 to 22)
    // become \"0\" when unusable but keep a plain number as typed. The title keeps even its outer
    // blanks.
    const Case cases[] = {
        {0, "5/3/2024", "05/03/2024"}, {11, "12/05/2003", "12/05/2003"}, {15, "32/13/2002", "32/13/2002"},
        {12, "", ""},
        {6, "1500", "1.500,00"}, {6, ".", "0,00"}, {6, "abc", "0,00"}, {6, "1.234,5", "1.234,50"},
        {18, "250", "250,00"}, {18, "", "0,00"}, {18, "1e30", "0"}, {18, "99999999999", "99.999.999.999,00"},
        {19, "", "0"}, {20, "x", "0"}, {21, "40", "40"}, {22, "", "0"},
        {2, " Σπίτι ", " Σπίτι "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobSheet::TextOnLeaving(c.box, QString::fromUtf8(c.typed)), QString::fromUtf8(c.left))
            << c.box << " " << c.typed;
}

TEST_F(JobSheetRulesTest, ValidationInItsOrderFillingTheDatesOnTheWay)
{
    // The last two fields are the measurement and budget dates after the call, because Validate
    // changes the texts it is given.
    struct Case {
        const char* offer;
        const char* measured;
        const char* budget;
        const char* title;
        JobSheet::Problem problem;
        const char* measuredAfter;
        const char* budgetAfter;
    };
    using P = JobSheet::Problem;
    // The order is offer date, measurement date, budget date, title. An empty or blank later date
    // takes the offer date when its turn comes, so a stop leaves the rest unfilled: with
    // \"31/2/2024\" as measurement date the budget date stays empty, while a blank title is found
    // after both dates have been filled.
    const Case cases[] = {
        {"5/3/2024", "", "", "Έργο", P::None, "5/3/2024", "5/3/2024"},
        {"5/3/2024", "1/1/2025", "  ", "Έργο", P::None, "1/1/2025", "5/3/2024"},
        {"32/13/2002", "", "", "Έργο", P::OfferDate, "", ""},
        {"5/3/2024", "31/2/2024", "", "Έργο", P::MeasurementDate, "31/2/2024", ""},
        {"5/3/2024", "", "99/99", "Έργο", P::BudgetDate, "5/3/2024", "99/99"},
        {"5/3/2024", "", "", "   ", P::Title, "5/3/2024", "5/3/2024"},
        {"5/3/2024", "x", "", "", P::MeasurementDate, "x", ""},   // the first problem wins
    };
    for (const Case& c : cases) {
        JobSheet::Texts t;
        t[0] = QString::fromUtf8(c.offer);
        t[11] = QString::fromUtf8(c.measured);
        t[12] = QString::fromUtf8(c.budget);
        t[2] = QString::fromUtf8(c.title);
        EXPECT_EQ(JobSheet::Validate(t), c.problem) << c.offer << " " << c.measured << " " << c.budget;
        EXPECT_EQ(t[11], QString::fromUtf8(c.measuredAfter)) << c.offer;
        EXPECT_EQ(t[12], QString::fromUtf8(c.budgetAfter)) << c.offer;
        // The empty amount in box 6 becomes \"0\" only when every check has passed; after a
        // problem it is still empty.
        EXPECT_EQ(t[6], c.problem == P::None ? QStringLiteral("0") : QString()) << c.offer;
    }
}

TEST_F(JobSheetRulesTest, PercentagesAreAddedAsWholeNumbersRoundedHalfToEven)
{
    struct Case {
        const char* p[4];
        int sum;
    };
    // Each box is rounded before adding: 2,5 gives 2 and 3,5 gives 4, so the sum is 6, where
    // rounding halves up would give 7. Texts that are no number count as 0. The sum is not held to
    // 100, as 110 shows; judging it is left to the caller.
    const Case cases[] = {
        {{"30", "30", "30", "10"}, 100}, {{"30", "30", "30", "20"}, 110}, {{"0", "0", "0", "0"}, 0},
        {{"", "50", "x", "50"}, 100}, {{"2,5", "3,5", "0", "0"}, 6},
        // A box rounding past a 16-bit number (a restored job may hold any
        // text there) holds none, as one beyond it does.
        {{"32766,5", "1", "0", "0"}, 32767}, {{"32767,5", "1", "0", "0"}, 1}, {{"32768", "1", "0", "0"}, 1},
        {{"-32768,5", "0", "0", "1"}, -32767},
    };
    for (const Case& c : cases) {
        JobSheet::Texts t;
        // The four percentages sit side by side in boxes 19 to 22.
        for (int i = 0; i < 4; ++i) t[19 + i] = QString::fromUtf8(c.p[i]);
        EXPECT_EQ(JobSheet::PercentageSum(t), c.sum) << c.p[0] << c.p[1] << c.p[2] << c.p[3];
    }
}

TEST_F(JobSheetRulesTest, GridSettingsReadTheirDefaultsAndRefuseTexts)
{
    // Nothing has been written to the section yet, so these are the built-in defaults.
    JobSheet::GridSettings s = JobSheet::ReadGridSettings();
    EXPECT_EQ(s.wordWrap, 1);
    EXPECT_EQ(s.autoHeight, 1);
    EXPECT_EQ(s.colourDescription, 12648384);
    EXPECT_EQ(s.colourSelected, 16777152);
    EXPECT_EQ(s.colourMismatch, 12632319);

    const QString section = QStringLiteral("Tavlora");
    // One usable switch, one word where a number belongs, a number with a trailing blank, another
    // word, and a number past 32 bits. The unusable ones must fall back to their defaults, not to
    // 0, which would switch the setting off or change the colour.
    kentriko::WriteIni(section, QStringLiteral("Anadiplvsh"), QStringLiteral("0"));
    kentriko::WriteIni(section, QStringLiteral("AutoColume"), QStringLiteral("ναι"));
    kentriko::WriteIni(section, QStringLiteral("Xr_Stauerhs"), QStringLiteral("255 "));
    kentriko::WriteIni(section, QStringLiteral("Xr_Epiloghs"), QStringLiteral("blue"));
    kentriko::WriteIni(section, QStringLiteral("XR_diafonias"), QStringLiteral("99999999999"));
    // The globals keep their old values until this call; writing the ini does not touch them.
    JobSheet::ReloadGridGlobals();
    EXPECT_FALSE(GridWordWrap);
    // The word is refused, so the default 1 still holds.
    EXPECT_TRUE(GridAutoHeight);
    EXPECT_EQ(GridColourDescription, 255);
    EXPECT_EQ(GridColourSelected, 16777152);
    EXPECT_EQ(GridColourMismatch, 12632319);
}

TEST_F(JobSheetRulesTest, HandOverFileIsFiveLinesInTheAnsiCodePage)
{
    // Three drawing names are built from the job name, with the bare name and the number between
    // them. The number has a blank on both sides, and each line, the last included, ends in CR LF.
    EXPECT_EQ(DrawingHandOver::FileContents(QStringLiteral("050324102012.mdb"), 2),
              QByteArray("050324102012_1.klo\r\n050324102012_2.klo\r\n050324102012\r\n 2 \r\n050324102012_3.klo\r\n"));
    EXPECT_EQ(DrawingHandOver::FileContents(QStringLiteral("050324102012.mdb"), 1),
              QByteArray("050324102012_1.klo\r\n050324102012_2.klo\r\n050324102012\r\n 1 \r\n050324102012_3.klo\r\n"));
    // A name outside ASCII goes out in code page 1253.
    EXPECT_EQ(DrawingHandOver::FileContents(QStringLiteral("έργο.mdb"), 1).left(6), QByteArray("\xDD\xF1\xE3\xEF_1"));
    // The job name ends at the first dot, not the last, so \"a.b.mdb\" gives \"a\". A name without
    // a dot is taken whole.
    const std::pair<const char*, const char*> names[] = {
        {"tavlora.mdb", "tavlora"}, {"a.b.mdb", "a"}, {"050324102012.mdb", "050324102012"}, {"noext", "noext"},
    };
    for (const auto& [file, job] : names)
        EXPECT_EQ(DrawingHandOver::JobName(QString::fromUtf8(file)), QString::fromUtf8(job)) << file;
}

TEST_F(JobSheetRulesTest, HandOverFileReplacesTheOneOfAnyLetterCase)
{
    // Folder and file are in capitals, while the program itself uses sxediastiko/Pelaths.txt. On a
    // file system that tells case apart, writing that spelling blindly would make a second file
    // next to the old one.
    QDir(dir.path()).mkpath(QStringLiteral("SXEDIASTIKO"));
    const QString old = dir.filePath(QStringLiteral("SXEDIASTIKO/PELATHS.TXT"));
    {
        // The inner block closes the file, so the old text is on disk before WriteFile replaces
        // it.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than the new contents on purpose: a write that did not cut the file first would
        // leave the end of this text behind.
        f.write("an older and much longer hand-over of another job\r\n");
    }
    DrawingHandOver::WriteFile(QStringLiteral("tavlora.mdb"), 1);
    // One file, still under its old spelling, so it was found and reused.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("SXEDIASTIKO"))).entryList(QDir::Files),
              QStringList{QStringLiteral("PELATHS.TXT")});
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), DrawingHandOver::FileContents(QStringLiteral("tavlora.mdb"), 1));
}

TEST_F(JobSheetRulesTest, HandOverMakesTheEditorsFolderOfANewDataFolder)
{
    // A data folder made by the first start has no drawing folder yet.
    ASSERT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sxediastiko"))));
    // Has to create the folder as well as the file; opening a file for writing does not create its
    // folder.
    DrawingHandOver::WriteFile(QStringLiteral("050324102012.mdb"), 2);
    QFile f(dir.filePath(QStringLiteral("sxediastiko/Pelaths.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), DrawingHandOver::FileContents(QStringLiteral("050324102012.mdb"), 2));
}

} // namespace
