/*
 * Checks how the drawing store turns names into paths, reads and writes its setting files, bundles
 * and block files, switches between drawings, and records line segments for replay. Apart from the
 * work folder test, each test builds its own DrawingInstance, whose folders, index and store
 * objects the calls under test share, so state set early in a test, such as the current drawing or
 * the data folder, decides what later calls answer. File tests follow one path: write bytes, call
 * the store, then compare both the values read and the bytes left on disk. The cache tests record
 * segments first and replay them through a drawing object that counts the calls.
 */
#include "DrawingInstance.h"
#include "TestUtil.h"

#include "control/common/PrgRest.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "tests/support/OwnTempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// The last line gets its line end too, so a list of three lines gives text that closes with
// "\r\n".
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

} // namespace

// ---- Work folder and drawing names -------------------------------------------------------

TEST(DrawingNames, FullPathsAndTheDataFolder)
{
    DrawingInstance in;
    const std::string data = in.dim->sDataDir();
    const std::string jobs = data + "Jobs/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(jobs)));
    struct Case {
        std::string name, path, dataAfter;
    };
    // Trailing blanks and the extension go in either letter case, and a backslash counts as a
    // slash. A name with an existing folder moves the data folder there as a side effect; a path
    // into a missing folder keeps its text, but the data folder falls back to "/".
    const std::vector<Case> cases{
        {"plan", data + "plan", data},
        {"plan.klo  ", data + "plan", data},
        {jobs + "plan.KLO", jobs + "plan", jobs},
        {jobs, "", data},
        {"/plan", "/plan", "/"},
        {data + "NoSuch/plan", data + "NoSuch/plan", "/"},
        {data + "Jobs\\plan", jobs + "plan", jobs},
    };
    for (const Case& c : cases) {
        // An earlier case may have moved the data folder, and bare names are resolved against it,
        // so each case starts from the same one.
        in.dim->sDataDir(data);
        EXPECT_EQ(prgSxd4::MakeFullDrawingPath(c.name, in.index), c.path) << c.name;
        EXPECT_EQ(in.dim->sDataDir(), c.dataAfter) << c.name;
    }
    // The last case leaves the data folder at Jobs; without this the bare name below would resolve
    // there.
    in.dim->sDataDir(data);
    std::string file;
    in.sxd1->GiveMeFile("plan.klo", file);
    EXPECT_EQ(file, data + "plan.KLO");
    in.sxd1->GiveMeFile(jobs + "plan", file);
    EXPECT_EQ(file, jobs + "plan.KLO");

    for (auto [path, title] : std::vector<std::pair<std::string, std::string>>{
             {"C:\\my.dir\\plan", ""}, {"C:\\dir\\plan.klo", "plan"}, {"plan", "plan"}, {"/a/b.c/d.e", "d"}})
        EXPECT_EQ(prgSxd4::GetFileTitle(path), title) << path;
    // The extension is cut just where the dot and three letters end the name: "klo" has no dot and
    // "a.KLOX" runs one letter on, so both stay whole.
    for (auto [name, stripped] : std::vector<std::pair<std::string, std::string>>{
             {".klo", ""}, {"a.klo", "a"}, {"klo", "klo"}, {"a.KLOX", "a.KLOX"}})
        EXPECT_EQ(prgSxd4::StripKloExtension(name), stripped) << name;
    EXPECT_EQ(prgSxd4::GetFilePath("/a/b.c"), "/a/");
    EXPECT_EQ(prgSxd4::GetFilePath("plan"), "");
    EXPECT_EQ(prgSxd4::FileFolderMissing(data + "NoSuch/x"), -1);
    EXPECT_EQ(prgSxd4::IsDrawingFile(data + "missing"), 0);
    WriteFile(data + "short", "\x05\x00KL");
    EXPECT_EQ(prgSxd4::IsDrawingFile(data + "short"), 0);
    // The length 5 is needed because the literal holds a zero byte, at which a plain conversion to
    // a string would stop. The answer is -1 for yes, and it comes from the opening bytes: the
    // extension here is that of a block, not of a drawing.
    WriteFile(data + "block.blk", std::string("\x05\x00klo", 5));
    EXPECT_EQ(prgSxd4::IsDrawingFile(data + "block.blk"), -1);
}

TEST(DrawingNames, TheWorkFolderIsNewPrivateAndNamedForTheCleanUp)
{
    // Must stand before the first MakeWorkFolder: the work folders are made under this temporary
    // folder, and the count of entries at the end holds only if nothing else is in it.
    testsupport::OwnTempFolder temp;
    int lockA = -1, lockB = -1;
    const std::string a = prgSxd4::MakeWorkFolder(lockA);
    const std::string b = prgSxd4::MakeWorkFolder(lockB);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.back(), '/');
    // The closing slash is cut first, since QFileInfo gives an empty file name for a path that
    // ends in one.
    const QString name = QFileInfo(QString::fromStdString(a.substr(0, a.size() - 1))).fileName();
    EXPECT_TRUE(name.startsWith("@KL")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".tmp")) << name.toStdString();
    EXPECT_EQ(QFileInfo(QString::fromStdString(a.substr(0, a.size() - 1))).absolutePath(), temp.Path());
    struct stat st {};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: everything for the
    // owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Only its lock file, held through the descriptor handed back; nothing
    // is left in the temporary folder under the name it was made with.
    EXPECT_EQ(QDir(QString::fromStdString(a)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"lock.tmp"});
    ASSERT_GE(lockA, 0);
    ASSERT_GE(lockB, 0);
    struct stat held {};
    ASSERT_EQ(fstat(lockA, &held), 0);
    ASSERT_EQ(stat((a + "lock.tmp").c_str(), &st), 0);
    // Equal inode numbers show that the descriptor is open on the very file now found under this
    // path, which equal names or contents could not prove.
    EXPECT_EQ(held.st_ino, st.st_ino);
    EXPECT_EQ(held.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    ::close(lockA);
    ::close(lockB);
}

// ---- Setting files and the bundle ------------------------------------------------------------

TEST(SettingFiles, PaletteFilesOfEitherKindAndAnyCount)
{
    DrawingInstance in;
    const std::string path = in.Data("colours.pal");
    std::vector<int32_t> defaults;
    PrgRest::DefaultPalette(defaults);

    // The numbers carry stray blanks and a comma on purpose, and 300 is over the range of a colour
    // part, so entry 7 reads as 7, 1 and 255.
    std::vector<std::string> eight{"KELO-PAL", "0100", " 8 "};
    for (int k = 0; k < 8; ++k)
        eight.push_back(" " + std::to_string(k) + "  1 , 300 ");
    WriteFile(path, Lines(eight));
    std::vector<int32_t> palette;
    ASSERT_TRUE(PrgRest::LoadPaletteFile(path, palette));
    ASSERT_EQ(palette.size(), 16u);
    // Red lies in the low byte: 7 | 1 << 8 | 255 << 16 is 0xFF0107. The file gives 8 colours but
    // the palette has 16 entries, so from entry 8 on the defaults fill it.
    EXPECT_EQ(palette[7], 7 | 1 << 8 | 255 << 16);
    EXPECT_EQ(palette[8], defaults[8]);

    // The heading is taken in lower case and with a trailing blank, and of the 300 colours
    // announced and given the first 256 are kept.
    std::vector<std::string> many{"jasc-pal ", "0100", "300"};
    for (int k = 0; k < 300; ++k)
        many.push_back("1 2 3");
    WriteFile(path, Lines(many));
    ASSERT_TRUE(PrgRest::LoadPaletteFile(path, palette));
    EXPECT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[255], 0x030201);

    WriteFile(path, Lines({"RIFF", "0100", "16"}));
    EXPECT_FALSE(PrgRest::LoadPaletteFile(path, palette));
    EXPECT_FALSE(PrgRest::LoadPaletteFile(in.Data("none.pal"), palette));

    ASSERT_TRUE(prgSxd4::SavePaletteFile(path, in.index));
    // Each number is written with a blank on both sides, hence " 16 " for the count and two blanks
    // between colour parts. The 44 characters compared end inside the second colour.
    EXPECT_EQ(ReadFile(path).substr(0, 44), "KELO-PAL\r\n0100\r\n 16 \r\n 255  255  255 \r\n 255 ");
    ASSERT_TRUE(PrgRest::LoadPaletteFile(path, palette));
    EXPECT_EQ(palette, defaults);
}

TEST(SettingFiles, LineStyleAndFontFilesCheckTheirCounts)
{
    DrawingInstance in;
    const std::string path = in.Data("styles.txt");
    WriteFile(path, Lines({"KELO-LINESTYLES", "0100", "0"}));
    EXPECT_FALSE(prgSxd4::LoadLineStylesFile(path, in.index));
    // More styles than the table holds are no error, unlike a count of 0: the first 255 of the 300
    // are taken.
    std::vector<std::string> lines{"KELO-LINESTYLES", "0100", " 300 "};
    for (int i = 1; i <= 300; ++i)
        lines.push_back("S" + std::to_string(i) + ", 0.5, -0.25");
    WriteFile(path, Lines(lines));
    ASSERT_TRUE(prgSxd4::LoadLineStylesFile(path, in.index));
    std::vector<std::string> styles;
    EXPECT_EQ(in.prop->GetLineStyles(styles), 255);

    ASSERT_TRUE(prgSxd4::SaveLineStylesFile(path, in.index));
    // The count written is that of the styles held, 255, not the 300 of the file they came from;
    // otherwise the reload below would meet a count that its lines don't match.
    EXPECT_EQ(ReadFile(path).substr(0, 27), "KELO-LINESTYLES\r\n0100\r\n 255");
    ASSERT_TRUE(prgSxd4::LoadLineStylesFile(path, in.index));

    const std::string fonts = in.Data("fonts.txt");
    // A font file needs eight pairs of name and character set. Seven are refused even though the
    // count agrees with the lines.
    std::vector<std::string> seven{"KELO-FONTS", "0100", "7"};
    for (int i = 0; i < 7; ++i) {
        seven.push_back("Arial");
        seven.push_back("161");
    }
    WriteFile(fonts, Lines(seven));
    EXPECT_FALSE(prgSxd4::LoadFontsFile(fonts, in.index));
    std::vector<std::string> eight = seven;
    // Element 2 is the count line, after the heading and the version, so it has to be raised
    // together with the pair added below.
    eight[2] = "8";
    eight.push_back(" Arial ");
    eight.push_back(" -1 ");
    WriteFile(fonts, Lines(eight));
    ASSERT_TRUE(prgSxd4::LoadFontsFile(fonts, in.index));
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    ASSERT_EQ(in.prop->GetFonts(names, sets), 8);
    // The lists are used from index 1, so the eighth font is names[8]. Its blanks are trimmed, and
    // a character set of -1 is a legal value that comes back unchanged.
    EXPECT_EQ(names[8], "Arial");
    EXPECT_EQ(sets[8], -1);
    EXPECT_EQ(sets[1], 161);
    ASSERT_TRUE(prgSxd4::SaveFontsFile(fonts, in.index));
    EXPECT_EQ(ReadFile(fonts).substr(0, 37), "KELO-FONTS\r\n0100\r\n 8 \r\nArial\r\n 161 \r\n");
}

TEST(SettingFiles, AnEntryWithALineEndStaysOneLineAndTheOthersKeepTheirPlaces)
{
    DrawingInstance in;
    const std::string styles = in.Data("styles.txt");
    const std::string fonts = in.Data("fonts.txt");
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        // Setting entry 2 again on each pass replaces what the previous pass loaded back, so the
        // three line ends are tested independently.
        ASSERT_TRUE(in.prop->SetLineStyle(2, "A, 1" + end + "B, 2"));
        ASSERT_TRUE(prgSxd4::SaveLineStylesFile(styles, in.index));
        ASSERT_TRUE(prgSxd4::LoadLineStylesFile(styles, in.index)) << end.size();
        std::vector<std::string> texts;
        ASSERT_EQ(in.prop->GetLineStyles(texts), 8);
        // Each character of the line end becomes one blank, so "\r\n" leaves two and "\n" one.
        // Written as it stands, it would split the entry in two and push each later style down a
        // place, which the check of entry 3 would show.
        EXPECT_EQ(texts[2], "A, 1" + std::string(end.size(), ' ') + "B, 2");
        EXPECT_EQ(texts[3], "CENTER, 1.25, -0.25, 0.25, -0.25");

        // Fonts take two lines each, so one line too many would make names be read as character
        // sets from there on. Entries 3 and 4 below check that the pairs still match.
        in.prop->SetFontName(2, "Ari" + end + "al", 0);
        in.prop->SetFontName(3, "Times", 0);
        ASSERT_TRUE(prgSxd4::SaveFontsFile(fonts, in.index));
        ASSERT_TRUE(prgSxd4::LoadFontsFile(fonts, in.index));
        std::vector<std::string> names;
        std::vector<int32_t> sets;
        ASSERT_EQ(in.prop->GetFonts(names, sets), 8);
        EXPECT_EQ(names[2], "Ari" + std::string(end.size(), ' ') + "al");
        EXPECT_EQ(sets[2], 0);
        EXPECT_EQ(names[3], "Times");
        EXPECT_EQ(sets[3], 0);
        EXPECT_EQ(names[4], "");
        EXPECT_EQ(sets[4], -1);
    }
}

TEST(SettingFiles, LinesEndedByCarriageReturnsAloneAreRead)
{
    DrawingInstance in;
    const std::string path = in.Data("settings.txt");
    for (const std::string end : {"\r", "\n", "\r\n"}) {
        // The line end also follows the last line, so each file closes with the same end that
        // separates its lines.
        auto lines = [&](const std::vector<std::string>& l) {
            std::string text;
            for (const std::string& s : l)
                text += s + end;
            return text;
        };
        WriteFile(path, lines({"KELO-PAL", "0100", "2", "1 2 3", "4 5 6"}));
        std::vector<int32_t> palette;
        ASSERT_TRUE(PrgRest::LoadPaletteFile(path, palette)) << end.size();
        // The palette counts from 0, so entry 1 is the second colour, 4 5 6. The styles and fonts
        // below count from 1.
        EXPECT_EQ(palette[1], 0x060504);

        WriteFile(path, lines({"KELO-LINESTYLES", "0100", "2", "A, 1", "B, 2"}));
        ASSERT_TRUE(prgSxd4::LoadLineStylesFile(path, in.index)) << end.size();
        std::vector<std::string> styles;
        ASSERT_EQ(in.prop->GetLineStyles(styles), 2);
        EXPECT_EQ(styles[1], "A, 1");
        EXPECT_EQ(styles[2], "B, 2");

        std::vector<std::string> fonts{"KELO-FONTS", "0100", "8"};
        for (int i = 1; i <= 8; ++i) {
            fonts.push_back("Font" + std::to_string(i));
            fonts.push_back(std::to_string(160 + i));
        }
        WriteFile(path, lines(fonts));
        ASSERT_TRUE(prgSxd4::LoadFontsFile(path, in.index)) << end.size();
        std::vector<std::string> names;
        std::vector<int32_t> sets;
        ASSERT_EQ(in.prop->GetFonts(names, sets), 8);
        EXPECT_EQ(names[8], "Font8");
        EXPECT_EQ(sets[8], 168);
        EXPECT_EQ(names[1], "Font1");
    }
}

TEST(SettingFiles, AFailedSaveReportsFalseAndKeepsTheOldFile)
{
    DrawingInstance in;
    using Saver = bool (*)(std::string_view, int32_t);
    // The three savers share one signature, so one table of pointers puts them through the same
    // failure.
    for (const Saver save : {Saver(&prgSxd4::SavePaletteFile), Saver(&prgSxd4::SaveLineStylesFile),
                             Saver(&prgSxd4::SaveFontsFile)}) {
        // A name the file system takes, but too long for the temporary
        // name the new file is written under first.
        const std::string path = in.Data(std::string(250, 's') + ".txt");
        // The old content needn't suit the saver being tested, because it is compared as bytes and
        // not loaded.
        const std::string old = "KELO-PAL\r\n0100\r\n 1 \r\n 1  2  3 \r\n\r\n";
        WriteFile(path, old);
        EXPECT_FALSE(save(path, in.index));
        EXPECT_EQ(ReadFile(path), old);
    }
}

TEST(FileBundle, PacksFilesBehindTheirDirectoryAndRefusesBadOnes)
{
    DrawingInstance in;
    WriteFile(in.Data("a.wmf"), std::string(10, 'a'));
    WriteFile(in.Data("bb.emf"), std::string(20, 'b'));
    WriteFile(in.Data("empty.wmf"), "");
    // The trailing blanks after the first name are part of the test: packing trims the names in
    // the caller's own list, as the check of files[1] shows.
    rt::OneBased<std::string> files{in.Data("a.wmf") + "  ", in.Data("bb.emf")};
    const std::string bundle = in.Data("a_bb.AAF");
    EXPECT_EQ(prgSxd4::JoinFileTitles(files), "a_bb");
    EXPECT_EQ(prgSxd4::JoinFileTitles({"c:\\x\\a.wmf", "c:\\y\\b.emf"}), "a_b");
    ASSERT_TRUE(prgSxd4::PackFilesToAAF(files, bundle));
    EXPECT_EQ(files[1], in.Data("a.wmf"));
    const std::string bytes = ReadFile(bundle);
    // 24 bytes stand before the data, followed by the 10 and 20 bytes of the two files: 24 + 10 +
    // 20 = 54.
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(HexOf(bytes.substr(0, 16)), "41 41 46 13 00 00 00 02 00 00 00 0A 00 01 00 61");

    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    rt::OneBased<rt::Variant> out;
    int32_t count = 0;
    ASSERT_TRUE(prgSxd4::UnpackAAFFromBytes(raw, out, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(out[1].toBytes(), QByteArray(10, 'a'));
    EXPECT_EQ(out[2].toBytes(), QByteArray(20, 'b'));

    // Lengths that pass the end of the bytes, and a directory longer than the bundle.
    for (auto [at, value] : std::vector<std::pair<size_t, uint8_t>>{{12, 0x40}, {3, 0x7F}, {14, 0x30}, {9, 0x09}}) {
        // Each case spoils one byte of a fresh copy. Byte 3, for instance, turns the directory
        // length 0x13 into 0x7F, 127 in a bundle of 54 bytes.
        std::vector<uint8_t> bad = raw;
        bad[at] = value;
        // Starting from 5 shows that a refusal sets the count to 0 itself and doesn't just leave
        // the caller's value alone.
        count = 5;
        EXPECT_FALSE(prgSxd4::UnpackAAFFromBytes(bad, out, count)) << at;
        EXPECT_EQ(count, 0) << at;
    }
    std::vector<uint8_t> cut(raw.begin(), raw.end() - 1);
    EXPECT_FALSE(prgSxd4::UnpackAAFFromBytes(cut, out, count));

    // A list with an empty file in it is refused as a whole, and no bundle is left behind, not
    // even one with the good file.
    rt::OneBased<std::string> withEmpty{in.Data("a.wmf"), in.Data("empty.wmf")};
    EXPECT_FALSE(prgSxd4::PackFilesToAAF(withEmpty, in.Data("x.AAF")));
    EXPECT_FALSE(Exists(in.Data("x.AAF")));

    // A list whose first file is missing is refused, and the bundle kept.
    rt::OneBased<std::string> firstMissing{in.Data("none.wmf"), in.Data("bb.emf")};
    EXPECT_FALSE(prgSxd4::PackFilesToAAF(firstMissing, bundle));
    EXPECT_EQ(ReadFile(bundle), bytes);
    rt::OneBased<std::string> none;
    EXPECT_FALSE(prgSxd4::PackFilesToAAF(none, bundle));
    EXPECT_EQ(ReadFile(bundle), bytes);

    // A bundle of one file: its directory holds the one entry.
    rt::OneBased<std::string> one{in.Data("bb.emf")};
    const std::string single = in.Data("bb.AAF");
    ASSERT_TRUE(prgSxd4::PackFilesToAAF(one, single));
    const std::string oneBytes = ReadFile(single);
    // Here 17 bytes stand before the data, and 17 + 20 = 37. In the bytes below 14 is the file's
    // length, 20, and 02 that of its title, "bb".
    ASSERT_EQ(oneBytes.size(), 37u);
    EXPECT_EQ(HexOf(oneBytes.substr(0, 17)), "41 41 46 0C 00 00 00 01 00 00 00 14 00 02 00 62 62");
    EXPECT_EQ(oneBytes.substr(17), std::string(20, 'b'));
    std::vector<uint8_t> oneRaw(oneBytes.begin(), oneBytes.end());
    ASSERT_TRUE(prgSxd4::UnpackAAFFromBytes(oneRaw, out, count));
    EXPECT_EQ(count, 1);
    // The same list held two files after the earlier unpacking, so the upper bound of 1 shows that
    // it is resized and no old entry stays behind.
    EXPECT_EQ(out.UBound(), 1);
    EXPECT_EQ(out[1].toBytes(), QByteArray(20, 'b'));
}

TEST(FileBundle, AFailedPackKeepsTheOldBundleByteForByte)
{
    DrawingInstance in;
    WriteFile(in.Data("a.wmf"), std::string(10, 'a'));
    WriteFile(in.Data("bb.emf"), std::string(20, 'b'));
    // A name the file system takes, but too long for the temporary name
    // the new bundle is written under first.
    const std::string bundle = in.Data(std::string(250, 'n') + ".AAF");
    const std::string old = "AAF old bundle bytes";
    WriteFile(bundle, old);
    // Proves that the long name itself can be written and read, so that the failure below can't be
    // put down to the bundle's own name.
    ASSERT_EQ(ReadFile(bundle), old);
    rt::OneBased<std::string> files{in.Data("a.wmf"), in.Data("bb.emf")};
    EXPECT_FALSE(prgSxd4::PackFilesToAAF(files, bundle));
    EXPECT_EQ(ReadFile(bundle), old);
}

// ---- Block files -------------------------------------------------------------------------------

TEST(BlockFiles, PathsByTheSourceSwitchAndOnlyPlainNames)
{
    DrawingInstance in;
    in.dim->sLibDir(in.Data("lib"));
    std::string path;
    in.sxd1->GiveMeBlock("DOOR", path);
    EXPECT_EQ(path, "DOOR.BLK"); // no current drawing: no folder
    // Block paths need a current drawing: from here on they lead into its block folder until the
    // switch below turns to the library folder.
    in.dim->sKeloFile = "plan";
    in.sxd1->GiveMeBlock("DOOR", path);
    EXPECT_EQ(path, in.dim->sKLFDir() + "DOOR.BLK");
    EXPECT_TRUE(Exists(in.dim->sKLFDir()));
    in.sxd1->SetBlockLib(1);
    in.sxd1->GiveMeBlock("DOOR", path);
    EXPECT_EQ(path, in.Data("lib/DOOR.BLK"));
    // These names hold a separator, a drive, a folder step or a control character, or are empty.
    // The path still holds a good value from the call before, so the empty result shows that a
    // refusal clears it.
    for (const std::string& bad : std::vector<std::string>{"a/b", "a\\b", "c:x", "..", ".", "x\x01", ""}) {
        in.sxd1->GiveMeBlock(bad, path);
        EXPECT_EQ(path, "") << bad;
    }
}

TEST(BlockFiles, TheBlockListKeepsItsFilesAndTheirEntries)
{
    DrawingInstance in;
    in.dim->sKeloFile = "plan";
    std::string dir;
    in.sxd1->BlockDir(dir);
    // Each block lives in two places, a file in the folder and an entry under its key, and the
    // clean-up has to drop or keep both together.
    for (const char* n : {"A", "B", "C"}) {
        WriteFile(dir + n + ".BLK", "KLO");
        in.blocks.PushNewData(std::string("[BLK][") + n + "]", rt::Variant(QByteArray("KLO")));
    }
    WriteFile(dir + "OLD.BBL", "left over");
    // The list names the one block to keep. Its extension is in lower case, and the empty line and
    // the line that is no block path must be passed over.
    WriteFile(in.Work("~block.tmp"), "\r\n" + dir + "B.blk\r\nnot a block\r\n");
    int16_t LShow = 1, list = 0;
    // The clean-up runs with LShow at 1 and sets it back to 0. It removes A and C with their
    // entries, the left-over OLD.BBL and the list file itself.
    in.kelo->NearLshowRefrTxtArc(LShow, list);
    EXPECT_EQ(LShow, 0);
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files), QStringList{"B.BLK"});
    int32_t len = 0;
    EXPECT_FALSE(in.blocks.ExistData("[BLK][A]", len));
    EXPECT_TRUE(in.blocks.ExistData("[BLK][B]", len));
    EXPECT_FALSE(in.blocks.ExistData("[BLK][C]", len));
    EXPECT_FALSE(Exists(in.Work("~block.tmp")));

    // A clean-up cut short leaves ".BBL" names; opening a drawing gives them back.
    ASSERT_EQ(std::rename((dir + "B.BLK").c_str(), (dir + "B.BBL").c_str()), 0);
    in.sxd->OpenSxdFiles();
    EXPECT_TRUE(Exists(dir + "B.BLK"));

    int32_t size = -1;
    in.kelo->BlockLibExist(dir + "B.BLK", size);
    EXPECT_EQ(size, 3); // from its entry
    in.dim->sLibDir(in.Data("lib"));
    // This block exists in the library folder alone. Asking for it under the drawing's folder
    // copies it there and answers its length, the 10 characters of "KLO window"; a block found
    // nowhere answers 0.
    WriteFile(in.Data("lib/WIN.BLK"), "KLO window");
    in.kelo->BlockLibExist(dir + "WIN.BLK", size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(ReadFile(dir + "WIN.BLK"), "KLO window");
    in.kelo->BlockLibExist(dir + "NONE.BLK", size);
    EXPECT_EQ(size, 0);
}

// The clean-up finds the block file's extension in each line of the list;
// a folder on the way named like a block file (a temporary folder under
// "cad.blk", a block "X.BLK" of the dialogs) is no extension, or the kept
// blocks went out of the folder or under another block's name.
TEST(BlockFiles, TheBlockListKeepsItsFilesUnderFoldersAndNamesHoldingBlk)
{
    DrawingInstance in;
    in.dim->sKeloFile = "plan";
    const std::string work = in.Work("cad.Blk/");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(work)));
    in.dim->sWorkDir(work);
    std::string dir;
    in.sxd1->BlockDir(dir);
    ASSERT_EQ(dir, work + "KLF/");
    for (const char* n : {"A", "B", "X.BLK", "X"}) {
        // Each file holds its own block's name, so a kept file that ended up under another block's
        // name would be caught by its content.
        WriteFile(dir + n + ".BLK", std::string("KLO ") + n);
        in.blocks.PushNewData(std::string("[BLK][") + n + "]", rt::Variant(QByteArray("KLO")));
    }
    // X.BLK is kept and X is not. Cutting the path at the first ".BLK" would fail twice: at the
    // folder "cad.Blk", and by taking "X.BLK.BLK" for the file of X.
    WriteFile(in.Work("~block.tmp"), dir + "B.BLK\r\n" + dir + "X.BLK.BLK\r\n");
    int16_t LShow = 1, list = 0;
    in.kelo->NearLshowRefrTxtArc(LShow, list);
    QStringList left = QDir(QString::fromStdString(dir)).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"B.BLK", "X.BLK.BLK"}));
    EXPECT_EQ(ReadFile(dir + "X.BLK.BLK"), "KLO X.BLK");
    // Looks in the folder above the blocks, where a temporary name cut at "cad.Blk" would have
    // landed.
    EXPECT_EQ(QDir(QString::fromStdString(work)).entryList({"*.BBL", "*.bbl"}, QDir::Files), QStringList{});
    int32_t len = 0;
    EXPECT_FALSE(in.blocks.ExistData("[BLK][A]", len));
    EXPECT_TRUE(in.blocks.ExistData("[BLK][B]", len));
    EXPECT_TRUE(in.blocks.ExistData("[BLK][X.BLK]", len));
    EXPECT_FALSE(in.blocks.ExistData("[BLK][X]", len));
}

// ---- Switching and Save As ----------------------------------------------------------------------

TEST(DrawingSwitch, SameNameNothingMissingFileANewDrawing)
{
    DrawingInstance in;
    std::string nowfile, oldnowfile;
    // There is no plan.KLO yet, so the switch starts a new drawing instead of failing, and the
    // check below asks for a reset.
    in.sxd1->SwapSxdDrawFiles(nowfile, "plan");
    int16_t MustSave = 0, MustReSet = 0;
    in.sxd1->CheckNowFile(oldnowfile, nowfile, MustSave, MustReSet);
    EXPECT_EQ(nowfile, "plan");
    EXPECT_EQ(MustReSet, 1);
    EXPECT_EQ(MustSave, 1);
    EXPECT_TRUE(in.dim->Properties_On);

    int asked = 0;
    std::string question;
    // Counts the questions and answers No to the first and Yes to the second; a third would get No
    // again.
    LibGen::SetAskYesNoHandler([&asked, &question](const std::string& m, const std::string&) {
        question = m;
        return ++asked == 2;
    });
    ASSERT_TRUE(in.WriteLine(1));
    in.dim->IsChanged = true;
    oldnowfile = nowfile;
    in.sxd1->SwapSxdDrawFiles(nowfile, "plan");
    EXPECT_EQ(in.sxd->objpoi, 52); // nothing saved, closed or loaded
    EXPECT_TRUE(in.dim->IsChanged);
    EXPECT_EQ(asked, 0);

    in.sxd1->SwapSxdDrawFiles(nowfile, "other"); // No: the changes go
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(question, "Να αποθηκευτούν οι αλλαγές στο plan;"); // the user's language, as on Exit
    EXPECT_FALSE(Exists(in.Data("plan.KLO")));
    // "other" has no file, so it starts empty: the discarded line of "plan" must not be carried
    // over.
    EXPECT_EQ(in.sxd->objpoi, 0);
    ASSERT_TRUE(in.WriteLine(1));
    in.dim->IsChanged = true;
    in.sxd1->SwapSxdDrawFiles(nowfile, "plan"); // Yes: saved under its name
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Exists(in.Data("other.KLO")));
    in.prop->SaveOnExit(-1);
    in.dim->IsChanged = true;
    in.sxd1->SwapSxdDrawFiles(nowfile, "other"); // saved without asking
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Exists(in.Data("plan.KLO")));
    EXPECT_EQ(in.sxd->objpoi, 52); // "other" came back with its line
    // The handler is set through a static function and captures locals of this test by reference,
    // so it must be taken away before they go out of scope.
    LibGen::SetAskYesNoHandler(nullptr);
}

TEST(DrawingSwitch, SaveAsTakesABareNameOnly)
{
    DrawingInstance in;
    std::string nowfile = "plan";
    in.NewDrawing();
    for (const std::string& name : std::vector<std::string>{"a.b", "c:x", "sub\\x", "a(1)"}) {
        in.direct.Set_SaveAsFile("", name);
        int16_t boxans = 0;
        in.sxd1->SaveAsFile(0, boxans, nowfile);
        EXPECT_EQ(nowfile, "plan") << name;
    }
    // All four names are refused, yet just three of them beep; which one stays silent is not
    // checked here.
    EXPECT_EQ(in.beeps, 3);
    EXPECT_TRUE(QDir(QString::fromStdString(in.dim->sDataDir())).entryList(QDir::Files).isEmpty());

    QTemporaryDir other;
    // A folder that doesn't exist leaves boxans at 0. The same name with an existing folder sets
    // it to 1 and makes the saved file the current one.
    in.direct.Set_SaveAsFile(other.path().toStdString() + "/missing", "plan2");
    int16_t boxans = 0;
    in.sxd1->SaveAsFile(0, boxans, nowfile);
    EXPECT_EQ(boxans, 0);
    in.direct.Set_SaveAsFile(other.path().toStdString(), "plan2");
    in.sxd1->SaveAsFile(0, boxans, nowfile);
    EXPECT_EQ(boxans, 1);
    EXPECT_EQ(nowfile, "plan2");
    EXPECT_TRUE(Exists(other.path().toStdString() + "/plan2.KLO"));

    // A path names a folder of its own; its last part is still a bare name.
    ASSERT_TRUE(QDir(other.path()).mkdir("dir"));
    const std::string dir = other.path().toStdString() + "/dir/";
    in.direct.Set_SaveAsFile("", dir + "plan3");
    boxans = 0;
    in.sxd1->SaveAsFile(0, boxans, nowfile);
    EXPECT_EQ(nowfile, dir + "plan3");
    EXPECT_TRUE(Exists(dir + "plan3.KLO"));
    // The beeps add up over the whole test, so the refusal below is measured against the count so
    // far.
    const int beeps = in.beeps;
    in.direct.Set_SaveAsFile("", dir + "plan4.x");
    in.sxd1->SaveAsFile(0, boxans, nowfile);
    EXPECT_EQ(in.beeps, beeps + 1);
    EXPECT_FALSE(Exists(dir + "plan4.x.KLO"));
}

TEST(DrawingSwitch, SmallCommandSteps)
{
    DrawingInstance in;
    in.NewDrawing();
    in.sxd1->PutNowUndoString(-18, "abc");
    int16_t op = 2;
    std::string entry;
    in.sxd1->UndoBuffer(op, entry);
    // The number goes in front of the text as two bytes, low byte first: -18 is 0xFFEE in 16 bits,
    // hence EE FF, and "abc" follows as 61 62 63.
    EXPECT_EQ(HexOf(entry), "EE FF 61 62 63");
    int16_t del = 0;
    in.sxd1->UnableComMsg(del);
    EXPECT_EQ(del, 1);
    EXPECT_EQ(in.links.messages, std::vector<int16_t>{20});
    int16_t a = 0, b = 0, c = 0;
    cModSxd1::ComSwapNewFile(a, b, c);
    EXPECT_EQ(a + b + c, 3);
}

// ---- Block display cache -----------------------------------------------------------------------------

namespace {

// Stands in for the drawing target and sorts the replayed segments by the call they arrive
// through. Thin lines are kept with their end points and colour, so that order and conversion can
// be checked; the other kinds are just counted.
struct DrawnLines : NullFastLinesDraw {
    std::vector<std::array<int32_t, 5>> thin;
    int selects = 0, styled = 0, wide = 0;
    void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t) override
    {
        thin.push_back({x1, y1, x2, y2, colour});
    }
    void NearShowLine(int32_t, int32_t, int32_t, int32_t, int16_t, int16_t, int16_t) override { ++wide; }
    void SxdLineEx(float, float, float, float, int16_t, int16_t, int16_t) override { ++styled; }
    int32_t SxdSelectLine(float, float, float, float, int16_t, int16_t) override
    {
        ++selects;
        // Reports a hit, which is what lets the selection test show that the replay stops after
        // one segment.
        return -1;
    }
};

// Reads the cache's index entry and returns the segment count of each block, in order. A missing
// key gives an empty list, which the tests take as no cache.
std::vector<int32_t> BlockCounts(cModSxd2& s2, const std::string& key)
{
    rt::Variant v;
    std::vector<int32_t> counts;
    if (!s2.FastIndex().PopData(key, v))
        return counts;
    const QByteArray b = v.toText().toLatin1();
    // Each block has a record of 20 bytes with its count in the four bytes from offset 8; three
    // blocks make 60 bytes and three passes. The condition keeps the read inside the text if a
    // tail is shorter than a record.
    for (qsizetype at = 0; at + 20 <= b.size(); at += 20)
        counts.push_back(LibMath::Bin4ToLong(std::string_view(b.constData() + at + 8, 4)));
    return counts;
}

// Records n upright segments from y 1 to 2, with x running from 0 to 99 over and over, all in
// colour 3. The first alone carries the style flag, so it can be told apart on replay. The
// segments must lie between the open and the close call.
void Record(cModSxd2& s2, int n)
{
    float old = -1;
    s2.OpenFastLines(old, 2, 640);
    for (int i = 0; i < n; ++i)
        s2.PushFastLines(static_cast<float>(i % 100), 1, static_cast<float>(i % 100), 2, 3, 1, i == 0 ? 1 : 0);
    s2.CloseFastLines();
}

} // namespace

TEST(FastLines, RecordsInBlocksOf1450AndReplaysInOrder)
{
    std::string key;
    // The second number is written in hexadecimal, 640 as 280, and -1 in 16 bits as FFFF.
    cModSxd2::FileFastLines(2, 640, key);
    EXPECT_EQ(key, "[2~280]");
    cModSxd2::FileFastLines(1, -1, key);
    EXPECT_EQ(key, "[1~FFFF]");

    DrawingInstance in;
    Record(*in.sxd2, 3000);
    EXPECT_EQ(BlockCounts(*in.sxd2, "[2~280]"), (std::vector<int32_t>{1450, 1450, 100}));
    int16_t noexist = 0;
    in.sxd2->ExistFastLines(0, 2, 640, noexist);
    EXPECT_EQ(noexist, 0);
    // With 1 as the first argument the same cache is reported as absent, although it was found
    // just before.
    in.sxd2->ExistFastLines(1, 2, 640, noexist);
    EXPECT_EQ(noexist, 1);

    DrawnLines drawn;
    // The target has to be set before the replay, which draws through it.
    in.sxd2->Draw(&drawn);
    LibMath::Matrix none;
    int16_t where = 0, colour = 5;
    in.sxd2->ShowFastLines(where, 2, 640, -1, 200, -1, 200, colour, 9, 10, 11, 0, none, 1, 0, 500, 2);
    EXPECT_EQ(where, 0);
    // The window takes in all 3000 segments, and the styled one goes through another call, which
    // leaves 2999.
    ASSERT_EQ(drawn.thin.size(), 2999u);
    EXPECT_EQ(drawn.styled, 1); // the one styled segment is made again
    // This is the second segment, x 1. With the window's corner at -1, a scale of 2 and a base of
    // 500, x becomes 2 * (1 + 1) = 4, and y 1 and 2 become 500 - 4 = 496 and 500 - 6 = 494. The
    // last one, x 99, gives 200.
    EXPECT_EQ(drawn.thin[0], (std::array<int32_t, 5>{4, 496, 4, 494, 3}));
    EXPECT_EQ(drawn.thin.back(), (std::array<int32_t, 5>{200, 496, 200, 494, 3}));

    // A selection test stops at the first segment in its window.
    colour = -1;
    // The window holds x 50 alone, which 30 of the 3000 segments share, so a single call shows the
    // early stop. The colour goes in as -1 and comes back as -2 for the hit.
    in.sxd2->ShowFastLines(where, 2, 640, 49.5f, 50.5f, 0, 3, colour, 9, 10, 11, 0, none, 1, 0, 500, 2);
    EXPECT_EQ(colour, -2);
    EXPECT_EQ(drawn.selects, 1);

    in.sxd2->KillFastLines(2, 640);
    in.sxd2->ExistFastLines(0, 2, 640, noexist);
    EXPECT_EQ(noexist, 1);
    // Dropping the cache must give back the memory of its blocks as well as its index entry.
    EXPECT_TRUE(in.xmem->HandleList().empty());
    where = 0;
    in.sxd2->ShowFastLines(where, 2, 640, -1, 200, -1, 200, colour, 9, 10, 11, 0, none, 1, 0, 500, 2);
    EXPECT_EQ(where, 3); // recorded again on this pass
}

TEST(FastLines, ABlockThatCannotBeKeptDropsTheRecordsCache)
{
    // 3000 segments need more than one block, so blocks have to be put away while recording, and
    // here there is nowhere to keep them.
    DrawingInstance in(false); // no extended memory
    Record(*in.sxd2, 3000);
    int16_t noexist = 0;
    in.sxd2->ExistFastLines(0, 2, 640, noexist);
    EXPECT_EQ(noexist, 1);
    // No index entry may stay for the segments that did fit, or a later pass would replay a
    // drawing with lines missing.
    EXPECT_TRUE(BlockCounts(*in.sxd2, "[2~280]").empty());
}
