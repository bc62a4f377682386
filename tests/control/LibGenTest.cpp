/*
 * Exercises the text, number, hex, array and memory helpers of LibGen, LibMemory and prgNew1
 * against worked results. The tests on case, Greek code pages and hex convert their UTF-8 literals
 * to code page bytes with StrConvLCID (128) and, where they compare readable text, back again
 * (64). Several helpers change a text passed by reference and some also return it, so both are
 * checked. Beep and question handlers stay set between calls, so a test that sets one also clears
 * it.
 */
#include "control/common/LibGen.h"
#include "control/common/LibMemory.h"
#include "control/common/prgNew1.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

using namespace LibGen;

namespace {
const LibMath::Settings kEnglish{1033, false};
const LibMath::Settings kGreek{1032, false};
} // namespace

TEST(LibGenTexts, PadCountReplaceSplit)
{
    struct Pad { const char* in; float n; float code; const char* out; };
    // Code 0 pads with dots and 32 with spaces; a text longer than n is cut.
    const Pad pads[] = {{"AB", 5, 0, "AB..."}, {"ABCDEF", 3, 0, "ABC"}, {"AB", 4, 32, "AB  "}, {"ABC", 3, 0, "ABC"}};
    for (const auto& c : pads) {
        std::string t = c.in;
        PadOrCut(t, c.n, c.code);
        EXPECT_EQ(t, c.out);
    }
    float count = -1;
    CountOccurrences("aaaa", "aa", count);
    EXPECT_EQ(count, 2);
    CountOccurrences("", "a", count);
    EXPECT_EQ(count, 0);
    CountOccurrences("abcab", "", count);
    EXPECT_EQ(count, 0);
    std::string r = "1,5,25";
    ReplaceChar(r, ",", ".");
    EXPECT_EQ(r, "1.5.25");

    struct Split { const char* text; int32_t n; std::vector<std::string> parts; };
    // Parts are stored from element 1; element 0 keeps its text and the array is cut to n + 1
    // elements. An empty part between two separators counts, but not the one after a trailing
    // separator: "a,b," gives 2.
    const Split splits[] = {
        {"a,,b", 3, {"keep", "a", "", "b"}},
        {"a,b,", 2, {"keep", "a", "b"}},
        {"a", 1, {"keep", "a"}},
    };
    for (const auto& c : splits) {
        std::vector<std::string> parts = {"keep", "old1", "old2", "old3", "old4"};
        EXPECT_EQ(SplitToArray(c.text, parts, ','), c.n) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::string> parts = {"x", "y"};
    // Empty text is different: the array shrinks to one empty element, and the x in element 0 is
    // lost.
    EXPECT_EQ(SplitToArray("", parts, ','), 0);
    EXPECT_EQ(parts, std::vector<std::string>{""});
}

TEST(LibGenTexts, UpperCaseThroughTheCodePage)
{
    std::string g = LibMath::StrConvLCID(kGreek, "αβγ άές abc", 128);
    const std::string ret = UCaseInPlace(kGreek, g);
    EXPECT_EQ(LibMath::StrConvLCID(kGreek, g, 64), "ΑΒΓ ΆΈΣ ABC");
    EXPECT_EQ(ret, g);
    std::string w = "straße é";
    w = LibMath::StrConvLCID(kEnglish, w, 128);
    UCaseInPlace(kEnglish, w);
    EXPECT_EQ(LibMath::StrConvLCID(kEnglish, w, 64), "STRAßE É");
}

TEST(LibGenTexts, GroupedNumbers)
{
    struct Case { float v; float d; const char* en; const char* el; };
    // Only an exact zero gives a blank: 0.004 still shows as 0.00, and -0.004 keeps its sign.
    // 999999.5 rounds up into a new group, and 3.0e10 is beyond a 32-bit integer.
    const Case cases[] = {
        {1234.5f, 2, "1,234.50", "1.234,50"},
        {-2, 0, "-2", "-2"},
        {0, 2, " ", " "},
        {1234567, 0, "1,234,567", "1.234.567"},
        {12, 3, "12.000", "12,000"},
        // A half is rounded away from zero, from the digits the single was
        // written with (1.005 is held as 1.00499999...).
        {-999.25f, 1, "-999.3", "-999,3"},
        {0.5f, 0, "1", "1"},
        {2.5f, 0, "3", "3"},
        {-0.5f, 0, "-1", "-1"},
        {0.125f, 2, "0.13", "0,13"},
        {1.005f, 2, "1.01", "1,01"},
        {0.004f, 2, "0.00", "0,00"},
        {-0.004f, 2, "-0.00", "-0,00"},
        {999999.5f, 0, "1,000,000", "1.000.000"},
        {3.0e10f, 0, "30,000,000,000", "30.000.000.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGrouped(kEnglish, c.v, c.d), c.en) << c.v;
        std::string out;
        FormatGroupedTo(kGreek, c.v, c.d, out);
        EXPECT_EQ(out, c.el) << c.v;
    }
    std::string t;
    // This function doesn't share the rounding above: 2.25 is an exact half and gives 2,2, where
    // rounding away from zero would give 2,3.
    EXPECT_EQ(prgNew1::RoundFormatNumber(kGreek, 1, 2.25f, t), "2,2");
    EXPECT_EQ(t, "2,2");
}

TEST(LibGenTexts, WindowsAndDosGreek)
{
    const std::string win = LibMath::StrConvLCID(kGreek, "ΚΑΛΗΜΕΡΑ καλημέρα", 128);
    std::string t = win;
    WinToDosGreek(t);
    EXPECT_EQ(HexOf(t.substr(0, 8)), "89 80 8A 86 8B 84 90 80");
    EXPECT_EQ(prgNew1::DosGreekCopy(win), t);
    DosToWinGreek(t);
    EXPECT_EQ(t, win);
    std::string empty;
    WinToDosGreek(empty);
    EXPECT_EQ(empty, "");
}

TEST(LibGenHex, DumpsAndBack)
{
    // The dump goes through 16-bit characters, low byte first: A is 0041 and gives 4100, Ω is 03A9
    // and gives A903.
    EXPECT_EQ(StrToHex(kEnglish, "A"), "4100");
    EXPECT_EQ(StrToHex(kEnglish, ""), "");
    const std::string greek = LibMath::StrConvLCID(kGreek, "Ωa", 128);
    EXPECT_EQ(StrToHex(kGreek, greek), "A9036100");
    for (const char* s : {"", "abc", "\x01\xFF\x80 z"})
        EXPECT_EQ(HexToStr(kEnglish, StrToHex(kEnglish, s)), s);
    EXPECT_EQ(HexToStr(kGreek, StrToHex(kGreek, greek)), greek);
    EXPECT_EQ(BytesToHex({0, 15, 255}), "000FFF");
    EXPECT_EQ(BytesToHex({7}), "");
    EXPECT_EQ(BytesToHex({}), "");
    EXPECT_EQ(HexToBytes("000FFF"), (std::vector<uint8_t>{0, 15, 255}));
    // Digits are taken in pairs: zz is no hex number and gives 0, 10 gives 16, and the f without a
    // partner is dropped.
    EXPECT_EQ(HexToBytes("zz10f"), (std::vector<uint8_t>{0, 16}));
}

TEST(LibGenArrays, SafeUpperBounds)
{
    // 40001 elements have the upper bound 40000, more than a signed 16-bit index can hold, so 0
    // comes back. SafeUBoundInt shows the exact limit, 32767, while SafeUBoundLong returns 40000
    // as it is. Since empty arrays give 0 too, 0 doesn't prove that an element exists.
    EXPECT_EQ(SafeUBoundStr(std::vector<std::string>(40001)), 0);
    EXPECT_EQ(SafeUBoundStr(std::vector<std::string>(6)), 5);
    EXPECT_EQ(SafeUBoundStr({}), 0);
    EXPECT_EQ(SafeUBoundInt(std::vector<int16_t>(32768)), 32767);
    EXPECT_EQ(SafeUBoundInt(std::vector<int16_t>(32769)), 0);
    EXPECT_EQ(SafeUBoundLong(std::vector<int32_t>(40001)), 40000);
    EXPECT_EQ(SafeUBoundSingle({}), 0);
    EXPECT_EQ(SafeUBoundByte(std::vector<uint8_t>(3)), 2);
    EXPECT_EQ(SafeUBoundVar(std::vector<rt::Variant>(2)), 1);
}

TEST(LibGenSystem, TempFilesQuestionAndBeep)
{
    // An empty folder is filled in with the temporary folder. The name takes the first three
    // characters of the prefix, and the file is created empty, so the caller has to delete it.
    std::string folder;
    const std::string path = GetTempFileName("~SEL", folder);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(folder, GetTempDir());
    EXPECT_EQ(path.rfind(folder + "~SE", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    std::string bad = "/no/such/folder/";
    EXPECT_EQ(GetTempFileName("x", bad), "");
    std::string evil;
    const std::string p2 = GetTempFileName("../", evil);
    EXPECT_EQ(std::filesystem::path(p2).parent_path().string() + "/", GetTempDir());
    std::filesystem::remove(p2);

    float answer = -1;
    AskYesNo("Διαγραφή", answer); // no host: No
    EXPECT_EQ(answer, 0);
    std::string seenMsg, seenTitle;
    SetAskYesNoHandler([&](const std::string& m, const std::string& t) {
        seenMsg = m;
        seenTitle = t;
        return true;
    });
    AskYesNo("Διαγραφή", answer);
    SetAskYesNoHandler(nullptr);
    EXPECT_EQ(answer, 1);
    // AskYesNo adds the question mark, which in Greek looks like a semicolon.
    EXPECT_EQ(seenMsg, "Διαγραφή;");
    EXPECT_EQ(seenTitle, "Ερώτηση");
    int beeps = 0;
    SetBeepHandler([&] { ++beeps; });
    TripleBeep();
    SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 3);
    std::string cur;
    GetCurDir(cur);
    EXPECT_EQ(cur, std::filesystem::current_path().string());
}

TEST(LibMemoryTest, CopyModes)
{
    const LibMath::Settings s = kEnglish;
    const uint8_t narrow[] = {0x41, 0x42, 0x43};
    uint8_t out[8] = {};
    // The count is in characters and the last argument picks the conversion: 2 widens bytes to 16
    // bits, 1 narrows them, 3 copies wide text as it is, here 6 bytes, and 4 does nothing.
    LibMemory::CopyMemoryConv(s, 3, narrow, out, 2);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(out), 6)), "41 00 42 00 43 00");
    uint8_t back[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    LibMemory::CopyMemoryConv(s, 3, std::span<const uint8_t>(out, 6), back, 1);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(back), 4)), "41 42 43 EE");
    uint8_t same[8] = {};
    LibMemory::CopyMemoryConv(s, 3, out, same, 3);
    EXPECT_EQ(std::memcmp(same, out, 6), 0);
    uint8_t untouched[3] = {9, 9, 9};
    LibMemory::CopyMemoryConv(s, 3, narrow, untouched, 4);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_THROW(LibMemory::CopyMemoryConv(s, 4, narrow, out, 0), std::out_of_range);
    EXPECT_THROW(LibMemory::CopyMemoryConv(s, 3, narrow, std::span<uint8_t>(out, 5), 2), std::out_of_range);
    // Greek bytes widen to their characters and narrow back.
    const uint8_t omega[] = {0xD9};
    uint8_t w[2];
    LibMemory::CopyMemoryConv(kGreek, 1, omega, w, 2);
    EXPECT_EQ(w[0] | w[1] << 8, 0x03A9);
}

TEST(LibMemoryTest, TextsInArraysAndItems)
{
    std::vector<int16_t> arr(4, 0);
    // Positions count bytes from 1, whatever the element size, and this array holds 8 bytes.
    // Writing 4 bytes at 7 would need bytes 7 to 10 and throws.
    LibMemory::PutStrInIntArr(arr, 1, 4, "abcdef");
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(arr.data()), 8)), "61 62 63 64 00 00 00 00");
    LibMemory::PutStrInIntArr(arr, 1, 7, "abcdef"); // n beyond the text: nothing
    EXPECT_EQ(arr[3], 0);
    EXPECT_THROW(LibMemory::PutStrInIntArr(arr, 7, 4, "wxyz"), std::out_of_range);
    std::string t = "x";
    LibMemory::GetStrFromIntArr(arr, 99, 0, t);
    EXPECT_EQ(t, "");
    LibMemory::GetStrFromIntArr(arr, 2, 3, t);
    EXPECT_EQ(t, "bcd");
    std::vector<int32_t> longs(2, 0);
    LibMemory::PutStrInLongArr(longs, 5, 2, "zz");
    LibMemory::GetStrFromLongArr(longs, 4, 3, t);
    EXPECT_EQ(t, std::string("\0zz", 3));

    std::vector<uint8_t> image(10, 0);
    const std::string item = BytesOf("05 00 61 62 63 02 00");
    std::vector<uint8_t> img(image);
    img.insert(img.end(), item.begin(), item.end());
    // Unlike the positions above, this is an offset from 0, behind the 10 zero bytes. The length 5
    // includes its own two bytes, so the offset goes 10, 15, 17; past the end it still moves by 2.
    int32_t pos = 10;
    LibMemory::ReadLenStrFromLongArr(img, pos, t);
    EXPECT_EQ(t, "abc");
    EXPECT_EQ(pos, 15);
    LibMemory::ReadLenStrFromLongArr(img, pos, t);
    EXPECT_EQ(t, "");
    EXPECT_EQ(pos, 17);
    LibMemory::ReadLenStrFromLongArr(img, pos, t); // past the end
    EXPECT_EQ(pos, 19);
    std::vector<int16_t> dest(2, 0);
    pos = 12;
    LibMemory::ReadBytesFromLongArr(img, pos, dest, 3);
    EXPECT_EQ(pos, 15);
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<char*>(dest.data()), 4)), "61 62 63 00");
}

TEST(LibMemoryTest, WordsLongsAndOffsets)
{
    const uint8_t b[] = {0x01, 0x00, 0x02, 0x00};
    int32_t l = 0;
    // Positions count from 1, the first byte being position 1.
    LibMemory::LongGetMidArr(b, 1, l);
    // The first word is the high half: 1 * 65536 + 2 = 65538. Within a word the low byte comes
    // first.
    EXPECT_EQ(l, 65538);
    int16_t w = 0;
    LibMemory::WordGetMidArr(b, 3, w);
    EXPECT_EQ(w, 2);
    LibMemory::ByteGetMidArr(b, 3, w);
    EXPECT_EQ(w, 2);
    EXPECT_THROW(LibMemory::WordGetMidArr(b, 4, w), std::out_of_range);
    EXPECT_THROW(LibMemory::WordGetMidArr(b, 0, w), std::out_of_range);
    EXPECT_THROW(LibMemory::LongGetMidArr(b, 2, l), std::out_of_range);
    uint8_t put[] = {0, 0, 0};
    LibMemory::BytePutMidArr(put, 3, 9);
    EXPECT_EQ(put[2], 9);
    EXPECT_THROW(LibMemory::BytePutMidArr(put, 0, 9), std::out_of_range);
    std::vector<uint8_t> big(70000);
    EXPECT_EQ(LibMemory::AddWordOffset(big, -1).data(), big.data() + 65535); // unsigned offset
    EXPECT_EQ(LibMemory::AddLongOffset(big, 66000).size(), 4000u);
    EXPECT_THROW(LibMemory::AddLongOffset(big, 70001), std::out_of_range);
    // Fills 3 bytes from offset 1, that is big[1] to big[3]. InStrMem counts from 1 and uses p as
    // both start and result, so it finds the pair at 2.
    LibMemory::FilChar(3, 1, big, 0x20);
    EXPECT_EQ(big[0], 0);
    EXPECT_EQ(big[3], 0x20);
    int32_t p = 1;
    const uint8_t pat[] = {0x20, 0x20};
    LibMemory::InStrMem(p, pat, big);
    EXPECT_EQ(p, 2);
    int16_t hi, lo;
    LibMemory::SplitAddress(0x12345678, hi, lo);
    EXPECT_EQ(hi, 0x1234);
    EXPECT_EQ(lo, 0x5678);
}

TEST(PrgNew1Texts, ReplaceAllInStrLastVarToText)
{
    struct Case { const char* text; const char* search; const char* repl; const char* out; };
    // "aab" with "ab" to "b" gives "b", because the first replacement forms a new "ab" that is
    // replaced as well. Where the replacement contains the search text, as with "a" to "aa", the
    // search goes on behind it, or it would not end.
    const Case cases[] = {
        {"a,b,c", ",", ".", "a.b.c"}, {"aXa", "a", "aa", "aaXaa"}, {"aab", "ab", "b", "b"},
        {"abc", "", "x", "abc"},      {"", "a", "b", ""},          {"aaaa", "aa", "a", "a"},
        {"xyx", "x", "", "y"},
        // A longer replacement that does not contain the search text: the
        // search restarts, so occurrences a replacement forms are replaced too...
        {"aab", "ab", "bba", "bbbbaa"}, {"aXa", "a", "bc", "bcXbc"},
        // ...unless that would never end: the replacement's tail and the next
        // byte form the search text again each round. Then each occurrence of
        // the text is replaced once, the search going on after the insertion.
        {"aab", "ab", "bbaa", "abbaa"}, {"aaab", "ab", "bbaa", "aabbaa"},
        {"xabx", "ab", "bab", "xbabx"},
    };
    // Traced for "ab" to "bba": aab, abba, bbaba, bbbbaa, where no "ab" is left.
    for (const auto& c : cases) {
        std::string t = c.text;
        prgNew1::ReplaceAll(t, c.search, c.repl);
        EXPECT_EQ(t, c.out) << c.text << " / " << c.search;
    }
    float pos = -1;
    // Start 0 counts as the beginning. From 6 only the c is left, so "bc" isn't found and pos is
    // 0.
    prgNew1::InStrLast(0, "abcabc", "bc", pos);
    EXPECT_EQ(pos, 5);
    prgNew1::InStrLast(3, "abcabc", "bc", pos);
    EXPECT_EQ(pos, 5);
    prgNew1::InStrLast(6, "abcabc", "bc", pos);
    EXPECT_EQ(pos, 0);
    prgNew1::InStrLast(1, "", "bc", pos);
    EXPECT_EQ(pos, 0);
    // A positive number has a blank in place of the sign, and no 0 stands before the point; a text
    // passes unchanged, comma included.
    EXPECT_EQ(prgNew1::VarToText(2.5), " 2.5");
    EXPECT_EQ(prgNew1::VarToText(-0.25), "-.25");
    EXPECT_EQ(prgNew1::VarToText("1,5"), "1,5");
    EXPECT_EQ(prgNew1::VarToText(QString::fromUtf8("Ωμέγα")), "Ωμέγα");
    std::string r = "ab  ";
    EXPECT_EQ(prgNew1::RTrimInPlace(r), "ab");
    EXPECT_EQ(r, "ab");
}

TEST(PrgNew1Process, RunAndWaitUsesAnArgumentList)
{
    char tmpl[] = "/tmp/kelo_run_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string marker = dir + "/made; touch injected"; // a shell would run two commands
    // The file is there as soon as the call returns, so the program has been waited for. Its name,
    // blanks and semicolon included, arrives as one argument.
    EXPECT_TRUE(prgNew1::RunAndWait({"touch", marker}));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(prgNew1::RunAndWait({"/no/such/program"}));
    EXPECT_FALSE(prgNew1::RunAndWait({}));
    std::filesystem::remove_all(dir);
}
