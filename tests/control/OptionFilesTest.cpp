// The option files the control carries, the setup values among them, the
// message texts with their process-wide cache, the helper libraries and the
// small input and text-cell routines of the old design.
#include "TestInstance.h"

#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/construct/PrgRest_options.h"
#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Extracts the option files built into the control to temporary folders and compares names, order
// and bytes, then tries the PrgRest routines that read such files, split message texts, look
// messages up and convert text cells. The helpers here read and write raw bytes, so line ends can
// be checked exactly. Most tests stand alone with a folder of their own, but the message cache
// outlives a test, so the test that fills it must empty it at the end.
std::string OptionFileRead(const fs::path& path)
{
    // Binary mode keeps CR LF as it is in the file. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OptionFileWrite(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the caller goes on. Old contents are replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Splits at CR LF and expects the last line to be ended too. Two ended lines give two entries with
// no empty third, and an empty text gives none.
std::vector<std::string> OptionFileLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        // EXPECT_NE does not stop the function, so the loop has to be left here: npos + 2 wraps to
        // 1, and the search would start over again and again.
        if (end == std::string::npos)
            break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Names are kept in the case found on disk. A set is used because a folder is listed in no fixed
// order.
std::set<std::string> OptionFolderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The message cache is the process's: each test leaves it empty.
struct MessageCacheCleared {
    // Number -1 empties the cache and leaves the text alone. Done in a destructor, it also happens
    // when a failed ASSERT leaves the test early.
    ~MessageCacheCleared()
    {
        std::string unused;
        PrgRest::GetMessageText(-1, unused, 0);
    }
};

} // namespace

TEST(OptionFiles, ExtractedInTheirOrderIntoAnEmptyFolder)
{
    // The 30 names in the order the control lists them. The vector comparison checks that order;
    // the folder can be checked for the names alone, hence the sets.
    const std::vector<std::string> order{
        "S4.OPT",     "S8.OPT",     "S3.OPT",   "S7.OPT",      "S2.OPT",     "S6.OPT",     "S1.OPT",
        "S5.OPT",     "S0.OPT",     "DXFHEAD2.OPT", "SETUP.OPT", "GRDXF.OPT", "LTYPE.OPT", "DXFHEAD1.OPT",
        "ALPHA1.OPT", "MSG1.OPT",   "SETUPM1.OPT", "SXDM1.OPT", "ALPHA2.OPT", "MSG2.OPT",   "SETUPM2.OPT",
        "SXDM2.OPT",  "ALPHA3.OPT", "MSG3.OPT", "SETUPM3.OPT", "SXDM3.OPT",  "ALPHA4.OPT", "MSG4.OPT",
        "SETUPM4.OPT", "SXDM4.OPT"};
    EXPECT_EQ(PrgRest::OptionFileNames(), order);
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // An ASSERT, because the checks below read the extracted files and would mean little without
    // them.
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(folder.string()));
    EXPECT_EQ(OptionFolderNames(folder), std::set<std::string>(order.begin(), order.end()));
    for (const std::string& name : order)
        EXPECT_FALSE(PrgRest::OptionFileBytes(name).empty()) << name;

    EXPECT_EQ(OptionFileRead(folder / "DXFHEAD1.OPT"),
              "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\nENDDXF\r\n");
    const std::vector<std::string> head2 = OptionFileLines(OptionFileRead(folder / "DXFHEAD2.OPT"));
    // The line list must not be empty before back() is called on it.
    ASSERT_FALSE(head2.empty());
    EXPECT_EQ(std::count(head2.begin(), head2.end(), "TABLES"), 1);
    EXPECT_EQ(std::count(head2.begin(), head2.end(), "ENDDXF"), 1);
    EXPECT_EQ(head2.back(), "ENDDXF");
    EXPECT_EQ(std::count(head2.begin(), head2.end(), "DWGMGR"), 0);
    // The header ends by opening the entities.
    EXPECT_EQ(std::vector<std::string>(head2.end() - 5, head2.end() - 1),
              (std::vector<std::string>{"  0", "SECTION", "  2", "ENTITIES"}));
    // The extracted file must match the one in the source tree byte for byte.
    EXPECT_EQ(OptionFileRead(folder / "LTYPE.OPT"),
              OptionFileRead(fs::path(TAV_SOURCE_DIR) / "resources/optklo/lType.OPT"));
    const std::vector<std::string> fonts = OptionFileLines(OptionFileRead(folder / "GRDXF.OPT"));
    // Stops the test on a wrong count, since fonts[0] must not be read from an empty list.
    ASSERT_EQ(fonts.size(), 7u);
    EXPECT_EQ(fonts[0], "3");
    // One setup line a value in each language, label, comma, value.
    for (int n = 1; n <= 4; ++n) {
        const std::vector<std::string> labelled =
            OptionFileLines(OptionFileRead(folder / ("SETUPM" + std::to_string(n) + ".OPT")));
        // 31 lines, as many as setup.opt has values, and the last value is 72 in both.
        ASSERT_EQ(labelled.size(), 31u) << n;
        // The value is taken from the last comma on, so a comma inside a label would do no harm.
        EXPECT_EQ(labelled.back().substr(labelled.back().rfind(',')), ",72") << n;
    }
}

TEST(OptionFiles, AFileThereInAnyCaseIsKept)
{
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // Both names differ from the carried ones in case alone. Where a file system tells case apart,
    // a plain test for LTYPE.OPT would miss the file and put a second one beside it.
    OptionFileWrite(folder / "ltype.opt", "mine");
    OptionFileWrite(folder / "Msg2.OPT", "other");
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(folder.string()));
    EXPECT_EQ(OptionFileRead(folder / "ltype.opt"), "mine");
    EXPECT_EQ(OptionFileRead(folder / "Msg2.OPT"), "other");
    EXPECT_FALSE(fs::exists(folder / "LTYPE.OPT"));
    EXPECT_FALSE(fs::exists(folder / "MSG2.OPT"));
    // 28 files extracted and the two already there make 30, so neither was doubled.
    EXPECT_EQ(OptionFolderNames(folder).size(), 30u);
}

TEST(OptionFiles, OneResourceByItsUpperCaseNameUnderTheNameGiven)
{
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // The name is matched without regard to case, but the file is written under the spelling
    // passed in.
    EXPECT_TRUE(PrgRest::ExtractResourceFile(folder.string(), "dxfhead1.opt"));
    EXPECT_EQ(OptionFolderNames(folder), std::set<std::string>{"dxfhead1.opt"});
    EXPECT_EQ(OptionFileRead(folder / "dxfhead1.opt"), PrgRest::OptionFileBytes("DXFHEAD1.OPT"));
    // An unknown name, an empty one and a carried name with a path before it are all refused.
    for (const char* name : {"nothing.opt", "", "../S0.OPT"})
        EXPECT_FALSE(PrgRest::ExtractResourceFile(folder.string(), name)) << name;
    // Still the one file from above: a refused name leaves no empty file behind.
    EXPECT_EQ(OptionFolderNames(folder).size(), 1u);
}

// The setup file read as the setup readers read it: four integers twice,
// then the rest one value at a time.
TEST(OptionFiles, TheSetupValuesInTheirOrder)
{
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    ASSERT_TRUE(PrgRest::ExtractResourceFile(folder.string(), "setup.opt"));
    int16_t fileNumber = 0;
    // OpenForInput answers -1 for success and hands back the number that the read and close calls
    // need.
    ASSERT_EQ(PrgRest::OpenForInput((folder / "setup.opt").string(), fileNumber), -1);
    std::vector<float> values;
    // Two rounds of four give the first eight values, 14 to 0. The other 23 follow one by one
    // below; the order matters because both ways of reading move on through the same open file.
    for (int i = 0; i < 2; ++i) {
        int16_t a = 0, b = 0, c = 0, d = 0;
        PrgRest::InputFourIntegers(fileNumber, a, b, c, d);
        values.insert(values.end(), {float(a), float(b), float(c), float(d)});
    }
    std::string item;
    // InputItem answers False at the end of the file, which ends the loop without a count.
    while (PrgRest::InputItem(fileNumber, item))
        values.push_back(std::stof(item));
    PrgRest::CloseInput(fileNumber);
    // Held as floats because one value, .25, is not whole.
    const std::vector<float> expected{14, 1, 15, 0, 255, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      .25f, 0, 1, 0, 1, 0, 0, 1, 1, 1, 6, 2, 0, 0, 72};
    EXPECT_EQ(values, expected);
}

TEST(OptionFiles, QuotesStripped)
{
    // The first and last characters go without a check that they are quotes, so a lone x leaves an
    // empty text. Blanks between the quotes belong to the message and stay.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\"\"", ""}, {"\"a\"", "a"}, {"x", ""}, {"", ""},
        {"\"   There is     \"", "   There is     "}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        PrgRest::StripQuotes(text);
        EXPECT_EQ(text, out) << in;
    }
    // Blanks after the closing quote are the line's, not the message's;
    // counts that are no number, too large, or past the lines present.
    EXPECT_EQ(PrgRest::ParseMessageFile(" 2 \r\n\"one\"    \r\n\"  two \"\r\n"),
              (std::vector<std::string>{"one", "  two "}));
    // The first line holds the count. If it is no number, there are no messages, even though a
    // text follows.
    EXPECT_TRUE(PrgRest::ParseMessageFile("many\r\n\"one\"\r\n").empty());
    // A count above the lines present is filled up with empty texts, so the list has the length
    // the file claims.
    EXPECT_EQ(PrgRest::ParseMessageFile(" 3\r\n\"one\"\r\n"), (std::vector<std::string>{"one", "", ""}));
    // The count is capped at 32767, the largest int16_t, and a last line without a line end is
    // accepted.
    EXPECT_EQ(PrgRest::ParseMessageFile("99999\r\n\"one\"").size(), 32767u);
    EXPECT_TRUE(PrgRest::ParseMessageFile("").empty());
}

// A message file's lines end as the runtime's text input ends them: at
// CR LF, CR alone or LF alone.
TEST(OptionFiles, MessageLinesEndAtCarriageReturnOrLineFeed)
{
    // CR LF must count as one end. Taken as two, it would put an empty line after the count, and
    // the result would be an empty text and then "one".
    for (const char* end : {"\r\n", "\r", "\n"}) {
        const std::string e = end;
        EXPECT_EQ(PrgRest::ParseMessageFile(" 2" + e + "\"one\"" + e + "\"two\"" + e),
                  (std::vector<std::string>{"one", "two"}))
            << (e == "\r" ? "CR" : e == "\n" ? "LF" : "CR LF");
    }
}

TEST(OptionFiles, TheFourMessageFiles)
{
    // The first entry is given as raw bytes because the texts of MSG1.OPT are stored in code page
    // 737, not in UTF-8.
    const std::array<std::string, 4> wait{"\x8f\x98\xa8\x98\xa1\x98\xa2\xe9 \xa7\x9c\xa8\xa0\xa3\xe2\xa4\x9c\xab\x9c",
                                          "Please wait", "Attendere", "Patience"};
    for (int n = 1; n <= 4; ++n) {
        const std::string bytes = PrgRest::OptionFileBytes("MSG" + std::to_string(n) + ".OPT");
        const std::vector<std::string> lines = OptionFileLines(bytes);
        // One line for the count and 74 for the messages.
        ASSERT_EQ(lines.size(), 75u) << n;
        EXPECT_EQ(std::stoi(lines[0]), 74) << n;
        const std::vector<std::string> texts = PrgRest::ParseMessageFile(bytes);
        ASSERT_EQ(texts.size(), 74u) << n;
        // Messages are numbered from 1 and the vector from 0, so message 27 is texts[26].
        EXPECT_EQ(texts[26], wait[static_cast<size_t>(n - 1)]) << n;
        if (n == 2) {
            EXPECT_EQ(texts[65], "Syntax error at Text");
        }
    }
}

// The Greek file's texts that the program names word for word, by message
// number, as the status line shows them.
TEST(OptionFiles, TheGreekMessagesNamedWordForWord)
{
    // The blanks in text 42 count: it holds seven names in cells of 13 characters, 91 in all.
    // Names that fill their cell, such as the fourth, run straight into the next.
    const std::vector<std::pair<size_t, std::string>> named{
        {20, "Αδύνατη εντολή ..."},
        {27, "Παρακαλώ περιμένετε"},
        {39, "Εντολή:"},
        {42, "διαφάνεια    χρώμα        πάχος        τύπος γραμμώντύπος σημείωνστάθμη z     ύψος h       "},
        {66, "Συντακτικό λάθος στο κείμενο"},
        {69, "Πρόβλημα στην εισαγωγή εικόνας"}};
    const std::vector<std::string> texts = PrgRest::ParseMessageFile(PrgRest::OptionFileBytes("MSG1.OPT"));
    ASSERT_EQ(texts.size(), 74u);
    for (const auto& [number, text] : named)
        EXPECT_EQ(rt::CodePage::Get(737).BytesToUtf8(texts[number - 1]), text) << number;
}

// Two instances of the process share the cache: the language of the one
// that reloaded it decides; a missing file leaves it as it was.
TEST(OptionFiles, TheMessageCacheIsTheProcesses)
{
    // Declared before the instances so that it is destroyed after them, and the cache is emptied
    // last.
    MessageCacheCleared cleared;
    TestInstance one, two;
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    ASSERT_TRUE(PrgRest::ExtractOptionFiles(folder.string()));
    for (TestInstance* in : {&one, &two}) {
        in->dim->sDirOpt(folder.string());
        in->prop->Language(1); // English
    }
    std::string text = "kept";
    // Starts from an empty cache, whatever ran before in this process. The text passed in is not
    // touched.
    PrgRest::GetMessageText(-1, text, 0);
    EXPECT_EQ(text, "kept");
    // This look-up fills the cache in the language of instance one; the next, for instance two, is
    // answered from it.
    PrgRest::GetMessageText(27, text, one.index);
    EXPECT_EQ(text, "Please wait");
    PrgRest::GetMessageText(66, text, two.index);
    EXPECT_EQ(text, "Syntax error at Text");
    // There are 74 messages, so 75 is past the end and gives an empty text rather than leaving the
    // old one.
    PrgRest::GetMessageText(75, text, two.index);
    EXPECT_EQ(text, "");

    // Setting the language does not by itself change the cache; the reload for instance one does.
    // Instance two then gets the French text, although its own language is still English.
    one.prop->Language(33);
    PrgRest::ReloadMessages(one.index);
    PrgRest::GetMessageText(27, text, two.index);
    EXPECT_EQ(text, "Patience");

    // English again, then its file goes: nothing changes, not even by a reload.
    PrgRest::GetMessageText(-2, text, two.index);
    ASSERT_TRUE(fs::remove(folder / "MSG2.OPT"));
    // Instance one is still set to 33, yet it gets the English text, because a look-up in a filled
    // cache does not ask for the language.
    PrgRest::GetMessageText(27, text, one.index);
    EXPECT_EQ(text, "Please wait");
    // Number -2 reloads for the instance given. With the file missing, the reload changes neither
    // this text nor the cached messages, as the next look-up shows.
    text = "as it was";
    PrgRest::GetMessageText(-2, text, two.index);
    EXPECT_EQ(text, "as it was");
    PrgRest::GetMessageText(27, text, two.index);
    EXPECT_EQ(text, "Please wait");
    // Emptied: the file is tried again at the next look-up, and the text
    // stays while it is missing.
    PrgRest::GetMessageText(-1, text, two.index);
    text = "as it was";
    PrgRest::GetMessageText(27, text, two.index);
    EXPECT_EQ(text, "as it was");
}

TEST(OptionFiles, TheHelperLibrariesAreLinkedInAndNothingIsCopied)
{
    // The control is linked into this program: its folder is the library's.
    const fs::path libraryFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::set<std::string> before = OptionFolderNames(libraryFolder);
    const std::set<std::string> workBefore = OptionFolderNames(fs::current_path());
    // The result is not checked, since it depends on whether an earlier call was made in this
    // process. The second call is sure to be a repeat and must answer False.
    PrgRest::CopyHelperDlls(); // the first of the process, or a later one
    EXPECT_FALSE(PrgRest::CopyHelperDlls());
    EXPECT_EQ(OptionFolderNames(libraryFolder), before);
    EXPECT_EQ(OptionFolderNames(fs::current_path()), workBefore);
}

TEST(OptionFiles, TextCellsAndSmallInputs)
{
    struct Box {
        int32_t column, row;
        std::array<int32_t, 4> box;
    };
    // Cells are 8 by 8 pixels and counted from 1, with both edges included. Column 3, row 2 runs
    // from (3 - 1) * 8 = 16 to 23 across and from 8 to 15 down.
    for (const Box& k : std::vector<Box>{{1, 1, {0, 0, 7, 7}}, {3, 2, {16, 8, 23, 15}}}) {
        std::array<int32_t, 4> got{};
        PrgRest::TextToPixelBox(k.column, k.row, got[0], got[1], got[2], got[3]);
        EXPECT_EQ(got, k.box) << k.column << "," << k.row;
    }
    // The three modes give the same cell size, so the mode makes no difference among them.
    for (int16_t mode : {0, 9, 12}) {
        int16_t h = 0, w = 0;
        int32_t third = 0;
        PrgRest::GetTextCellSize(mode, h, w, third);
        EXPECT_EQ((std::array<int32_t, 3>{h, w, third}), (std::array<int32_t, 3>{8, 8, -20480})) << mode;
    }
    std::array<int16_t, 8> v{};
    PrgRest::FillIntegers(-7, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    EXPECT_EQ(v, (std::array<int16_t, 8>{-7, -7, -7, -7, -7, -7, -7, -7}));

    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // Starts at 5 to show that a failed open sets the number to 0, so no stale number is left to
    // read from.
    int16_t fileNumber = 5;
    EXPECT_EQ(PrgRest::OpenForInput((folder / "missing.txt").string(), fileNumber), 0);
    EXPECT_EQ(fileNumber, 0);
    // A folder of that name cannot be read either.
    fs::create_directory(folder / "folder.txt");
    fileNumber = 5;
    EXPECT_EQ(PrgRest::OpenForInput((folder / "folder.txt").string(), fileNumber), 0);
    EXPECT_EQ(fileNumber, 0);
    // Blanks before and after a number are skipped, and the comma alone parts the values.
    OptionFileWrite(folder / "four.txt", "1, 2,3 ,4\r\n");
    ASSERT_EQ(PrgRest::OpenForInput((folder / "four.txt").string(), fileNumber), -1);
    EXPECT_NE(fileNumber, 0);
    int16_t a = 0, b = 0, c = 0, d = 0;
    PrgRest::InputFourIntegers(fileNumber, a, b, c, d);
    PrgRest::CloseInput(fileNumber);
    EXPECT_EQ((std::array<int16_t, 4>{a, b, c, d}), (std::array<int16_t, 4>{1, 2, 3, 4}));
}
