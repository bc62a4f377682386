// The keyed store: lookups, the numeric index, the existence check and the
// memory stream section byte for byte.
#include "control/common/LibFileIO.h"
#include "control/common/cMemStream.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The length comes from the view, so a string literal passed here ends at its first zero byte. The
// result is the byte-array kind of value, the kind that SaveData accepts.
rt::Variant Bytes(std::string_view b) { return rt::Variant(QByteArray(b.data(), static_cast<qsizetype>(b.size()))); }

// EXPECT is used rather than ASSERT because the fatal macros return without a value and do not
// compile in a function that returns one. A failed save is therefore reported, and the comparison
// that follows still runs.
std::string PayloadOf(const cMemStream& m)
{
    std::string p;
    EXPECT_TRUE(m.SavePayload(p));
    return p;
}

} // namespace

TEST(cMemStream, SectionBytesAndRoundTrip)
{
    cMemStream m;
    EXPECT_EQ(HexOf(PayloadOf(m)), "00 00 00 00");

    ASSERT_TRUE(m.PushData("[BMP][A.BMP]", Bytes("\x01\x02\x03")));
    const std::string p = PayloadOf(m);
    // The first four bytes are the count 1, lowest byte first, and 0C 00 is 12, the length of
    // "[BMP][A.BMP]". The three value bytes close the entry. A change to any field here makes
    // stored sections unreadable.
    EXPECT_EQ(p, BytesOf("01 00 00 00 0C 00") + "[BMP][A.BMP]" +
                     BytesOf("11 20 00 00 03 00 00 00 FF FF 11 20 01 00 03 00 00 00 00 00 00 00 01 02 03"));

    cMemStream back;
    size_t used = 0;
    // The extra "tail" shows that loading stops by the count and lengths in the section, not at
    // the end of the buffer. The used size tells a caller where the next section starts.
    ASSERT_TRUE(back.LoadPayload(p + "tail", used));
    EXPECT_EQ(used, p.size());
    EXPECT_EQ(back.MaxItems(), 1);
    rt::Variant v;
    ASSERT_TRUE(back.PopData("[BMP][A.BMP]", v));
    EXPECT_EQ(v, Bytes("\x01\x02\x03"));
    EXPECT_EQ(PayloadOf(back), p);

    cMemStream none;
    ASSERT_TRUE(none.LoadPayload(BytesOf("00 00 00 00"), used));
    EXPECT_FALSE(none.ExistStream());
}

TEST(cMemStream, FileMembersWriteAtTheCurrentPosition)
{
    // mkdtemp writes the real directory name over the X characters, so this has to be a writable
    // array. The same array names the directory to remove at the end.
    char tmpl[] = "/tmp/kelo_mem_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/s.bin";
    int16_t fn = 0, err = 0;
    LibFileIO::OpenBinary(2, path, fn, err, 0);
    ASSERT_EQ(err, 0);
    int64_t pos = 0;
    // "HEAD" fills bytes 0 to 3 and leaves the position at 4. SaveData takes no offset, so the
    // payload has to start there.
    LibFileIO::WriteStrAt(fn, pos, "HEAD");

    cMemStream m;
    m.PushData("K1", Bytes(std::string(70000, 'x'))); // more than one block of the file helpers
    m.PushData("K2", Bytes("y"));
    ASSERT_TRUE(m.SaveData(fn));
    // The marker goes directly behind the payload, at 4 plus its size. A load that read too far
    // would run into it, and the position check below would fail.
    LibFileIO::WriteStrAt(fn, pos = 4 + static_cast<int64_t>(PayloadOf(m).size()), "END");

    LibFileIO::SeekFile(fn, 4, 0, err, pos);
    cMemStream back;
    ASSERT_TRUE(back.LoadData(fn));
    LibFileIO::GetFilePos(fn, pos);
    EXPECT_EQ(pos, 4 + static_cast<int64_t>(PayloadOf(m).size())); // after the payload
    EXPECT_EQ(PayloadOf(back), PayloadOf(m));

    // A value that is no byte array: checked before the first byte, nothing written.
    int64_t before = 0, after = 0;
    // After the load the position is the end of the payload, and only the three bytes of "END" lie
    // behind it. That gives the expected length before + 3, and a save that wrote even part of the
    // long K1 entry would make the file longer.
    LibFileIO::GetFilePos(fn, before);
    EXPECT_TRUE(m.CheckSaveData());
    m.PushData("T", rt::Variant("text"));
    EXPECT_FALSE(m.CheckSaveData());
    EXPECT_FALSE(m.SaveData(fn));
    LibFileIO::OpenFileLength(fn, after);
    EXPECT_EQ(after, before + 3);
    LibFileIO::CloseFile(fn);
    std::filesystem::remove_all(tmpl);
}

TEST(cMemStream, MatchingIds)
{
    cMemStream m;
    m.PushNewData("ABCD", Bytes("1"));
    m.PushNewData("ABC", Bytes("2"));
    m.PushNewData("  PAD  ", Bytes("3"));
    std::vector<std::string> ids;
    // A zero character at the end of the search text asks for ids that start with the part before
    // it, so "ABC" plus zero finds ABCD and ABC. Without it only the exact id counts, and a lone
    // zero matches all three entries.
    EXPECT_EQ(m.GetAllWithSameMainIds(std::string("ABC") + '\0', ids), 2);
    // Element 0 is a blank filler and the ids follow from 1 in the order they were pushed, so the
    // list holds one element more than the returned count.
    EXPECT_EQ(ids, (std::vector<std::string>{"", "ABCD", "ABC"}));
    EXPECT_EQ(m.GetAllWithSameMainIds("ABC", ids), 1);
    // The count-and-character constructor is needed here: a literal "\0" would be read as a C
    // string and give an empty text.
    EXPECT_EQ(m.GetAllWithSameMainIds(std::string(1, '\0'), ids), 3);

    // Indices start at 1, and 0 means not found. The entry pushed with spaces around it is found
    // as "PAD" but not as "  PAD  ", so spaces are ignored on the entry's side and not on the
    // argument's.
    const struct {
        const char* id;
        int32_t index;
    } cases[] = {{"PAD", 3}, {"  PAD  ", 0}, {"ABC", 2}, {"AB", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m.GetExistingIDIndex(c.id), c.index) << c.id;

    // Ids need not be unique: the first wins.
    m.PushNewData("ABC", Bytes("4"));
    rt::Variant v;
    ASSERT_TRUE(m.PopData("ABC", v));
    EXPECT_EQ(v, Bytes("2"));
}

TEST(cMemStream, DeleteThenPushAppendsAndOnlyTheNewEntryIsSaved)
{
    cMemStream m;
    m.PushData("K", Bytes("old"));
    ASSERT_TRUE(m.DeleteData("K"));
    // Deleting disables the entry and leaves it in its place, so a second delete finds no enabled
    // "K" and answers false.
    EXPECT_FALSE(m.DeleteData("K"));
    ASSERT_TRUE(m.PushData("K", Bytes("new")));
    // MaxItems counts disabled entries too: the deleted "K" and the new one make 2, while the
    // saved count just below is 1.
    EXPECT_EQ(m.MaxItems(), 2);
    EXPECT_EQ(PayloadOf(m).substr(0, 4), BytesOf("01 00 00 00"));
    EXPECT_NE(PayloadOf(m).find("new"), std::string::npos);

    // ReplaceData takes the disabled entry back.
    cMemStream r;
    r.PushData("K", Bytes("a"));
    r.SetEnabledData("K", false);
    ASSERT_TRUE(r.ReplaceData("K", Bytes("b")));
    rt::Variant v;
    ASSERT_TRUE(r.PopData("K", v));
    EXPECT_EQ(v, Bytes("b"));
    // Still one entry: ReplaceData reuses a disabled slot, where PushData would have appended a
    // second.
    EXPECT_EQ(r.MaxItems(), 1);
}

TEST(cMemStream, AddDataAppendsTextsOnly)
{
    cMemStream m;
    // The first call finds no "T" and creates it, the second appends to it. The number is refused
    // and leaves the text as it was, so "abcd" remains.
    ASSERT_TRUE(m.AddData("T", rt::Variant("ab")));
    ASSERT_TRUE(m.AddData("T", rt::Variant("cd")));
    EXPECT_FALSE(m.AddData("T", rt::Variant(5)));
    int32_t len = 0;
    ASSERT_TRUE(m.ExistData("T", len));
    EXPECT_EQ(len, 8); // two bytes per character
    rt::Variant v;
    m.PopData("T", v);
    EXPECT_EQ(v, rt::Variant("abcd"));
    // The 8 here is the type code the entry keeps for a text. It only happens to equal the length
    // of 8 checked above.
    EXPECT_EQ(m.EntryAt(1)->valueType, 8);
}

TEST(cMemStream, NumberedLookupKeepsIdsOfTheSameNumberApart)
{
    cMemStream m;
    // The mode decides how a number is worked out from the id of an entry, so it is set before the
    // first push.
    m.NumericIndex(2);
    // (1 - 1) x 64000 + 0x7A00 and (2 - 1) x 64000 - 32768 are both 31232.
    m.PushData("[1~7A00]", rt::Variant("first"));
    m.PushData("[2~8000]", rt::Variant("second"));
    EXPECT_EQ(m.EntryAt(1)->number, 31232);
    EXPECT_EQ(m.EntryAt(2)->number, 31232);
    rt::Variant v;
    // Both entries carry 31232, so the number alone would lead to the first one. The id has to be
    // compared as well, for reading and for AddData below.
    ASSERT_TRUE(m.PopData("[2~8000]", v));
    EXPECT_EQ(v, rt::Variant("second"));
    ASSERT_TRUE(m.PopData("[1~7A00]", v));
    EXPECT_EQ(v, rt::Variant("first"));
    ASSERT_TRUE(m.AddData("[2~8000]", rt::Variant("+")));
    m.PopData("[2~8000]", v);
    EXPECT_EQ(v, rt::Variant("second+"));

    // A disabled entry found by its number is not found; a push appends.
    m.SetEnabledData("[1~7A00]", false);
    EXPECT_FALSE(m.PopData("[1~7A00]", v));
    m.PushData("[1~7A00]", rt::Variant("again"));
    // The push neither revives the disabled entry nor overwrites the second one, which shares its
    // number, so the count goes from 2 to 3.
    EXPECT_EQ(m.MaxItems(), 3);

    // Mode 1 reads a leading decimal number and rounds halves to the even neighbour: 2.5 gives 2,
    // 3.5 gives 4. Mode 2 reads two signed 16-bit hex parts: "[3~10]" is (3 - 1) x 64000 + 16 =
    // 128016, and FFFF counts as -1, so (-1 - 1) x 64000 = -128000. A missing part, a wrong digit
    // or missing brackets give 0, as does mode 0.
    const struct {
        int32_t mode;
        const char* id;
        int32_t number;
    } numbers[] = {{1, "12", 12}, {1, "2.5", 2}, {1, "3.5x", 4}, {1, "x", 0}, {2, "[3~10]", 128016},
                   {2, "[FFFF~0]", -128000}, {2, "[~1]", 0}, {2, "[1~G]", 0}, {2, "1~2", 0}, {0, "12", 0}};
    for (const auto& c : numbers) {
        cMemStream n;
        n.NumericIndex(c.mode);
        n.PushNewData(c.id, rt::Variant(1));
        EXPECT_EQ(n.EntryAt(1)->number, c.number) << c.mode << " " << c.id;
    }
}

TEST(cMemStream, ExistenceCheckKeepsOnlyListedEntries)
{
    cMemStream m;
    m.PushData("[WMF][A.WMF]", Bytes("a"));
    m.PushData("[WMF][B.WMF]", Bytes("b"));
    m.PushData("[WMF][C.WMF]", Bytes("c"));
    m.OpenExistCheck();
    // A.WMF is listed in two spellings and must still count as one entry, which the saved count of
    // 2 below confirms.
    m.PushExistCheck("[wmf][a.wmf]");
    m.PushExistCheck("[WMF][A.WMF]");
    m.PushExistCheck("[WMF][C.WMF]");
    // Starts as the opposite of the expected answer, so the check fails if DoExistCheck leaves it
    // untouched.
    bool notAll = false;
    m.DoExistCheck(notAll);
    EXPECT_TRUE(notAll);
    int32_t len = 0;
    EXPECT_TRUE(m.ExistData("[WMF][A.WMF]", len));
    EXPECT_FALSE(m.ExistData("[WMF][B.WMF]", len));
    EXPECT_EQ(PayloadOf(m).substr(0, 4), BytesOf("02 00 00 00"));

    // Nothing listed: everything disabled, a save writes count 0.
    m.OpenExistCheck();
    // Opening the check again has to empty the earlier list. If A and C were still on it, they
    // would survive this run.
    m.DoExistCheck(notAll);
    EXPECT_EQ(HexOf(PayloadOf(m)), "00 00 00 00");
}

// Keys are texts: a key listed in any spelling finds its entry, in any
// script, whatever the instance's code page.
TEST(cMemStream, ExistenceCheckFindsKeysWithLettersOfAnyScript)
{
    // These are Windows locale ids, 1033 for US English and 1032 for Greek. The outcome must be
    // the same for both.
    for (int32_t lcid : {1033, 1032}) {
        LibMath::Settings settings{lcid, false};
        KeloParts parts;
        // The parts hold only a pointer, so the settings are declared before the stream and
        // outlive it.
        parts.Settings = &settings;
        cMemStream m(parts);
        const std::vector<std::pair<std::string, std::string>> keys{
            {"[WMF][ΚΟΥΖΊΝΑ]", "[WMF][κουζίνα]"}, {"[WMF][ΕΙΚΌΝΑ]", "[WMF][ΕΙΚΌΝΑ]"}, {"[WMF][ÚA]", "[wmf][úa]"},
            // an entry kept under small letters (as older saves keyed names
            // in other scripts) stays too
            {"[WMF][σκάλα]", "[WMF][ΣΚΆΛΑ]"}};
        for (const auto& [stored, listed] : keys)
            ASSERT_TRUE(m.PushData(stored, Bytes("x")));
        m.OpenExistCheck();
        for (const auto& [stored, listed] : keys)
            m.PushExistCheck(listed);
        bool notAll = true;
        m.DoExistCheck(notAll);
        EXPECT_FALSE(notAll) << lcid;
        for (const auto& [stored, listed] : keys) {
            int32_t len = 0;
            EXPECT_TRUE(m.ExistData(stored, len)) << lcid << " " << stored;
        }
    }
}

TEST(cMemStream, SavingOnlyListedPolylinesCountsEachOnce)
{
    cMemStream m;
    m.PushData("XPL1", Bytes("1"));
    m.PushData("XPL2", Bytes("2"));
    std::string p;
    // The blank element and the unknown "NONE" are skipped without failing the call, and the
    // repeated "XPL2" is written once.
    ASSERT_TRUE(m.SaveExistXPolylinePayload({"", "XPL2", "XPL2", "NONE"}, p));
    EXPECT_EQ(p.substr(0, 4), BytesOf("01 00 00 00"));
    EXPECT_NE(p.find("XPL2"), std::string::npos);
    ASSERT_TRUE(m.SaveExistXPolylinePayload({""}, p));
    // The output still held the previous payload, so exactly four bytes here show that the call
    // replaces the text and does not append to it.
    EXPECT_EQ(HexOf(p), "00 00 00 00");
}

TEST(cMemStream, BadPayloadsFailAndKeepWholeEntries)
{
    cMemStream good;
    good.PushData("A", Bytes("1"));
    good.PushData("B", Bytes("22"));
    const std::string p = PayloadOf(good);
    const struct {
        std::string bytes;
        // The number of entries in the store after the failed load. With the last byte cut off,
        // "A" was read whole and stays, while the incomplete "B" is dropped.
        int32_t kept;
    } cases[] = {
        {p.substr(0, p.size() - 1), 1},              // cut in the last entry
        {BytesOf("FF FF FF FF") + p.substr(4), 0},   // negative count
        {BytesOf("FF FF FF 7F") + p.substr(4), 0},   // more entries than bytes
        {p.substr(0, 2), 0},                         // cut count
        {BytesOf("01 00 00 00 01 00 41 08 00 00 00 00 00 00 00 00 FF FF 08 00 01 00 00 00 00 00 00 00 00 00"), 0},
    };
    for (const auto& c : cases) {
        cMemStream m;
        // The old entry shows that a load clears the store even when it fails: with a bad count
        // nothing is left, not the previous content.
        m.PushData("OLD", Bytes("x"));
        size_t used = 0;
        EXPECT_FALSE(m.LoadPayload(c.bytes, used)) << HexOf(c.bytes);
        EXPECT_EQ(m.MaxItems(), c.kept) << HexOf(c.bytes);
    }
}

TEST(cMemStream, EmptyIdsDoNothing)
{
    cMemStream m;
    rt::Variant v;
    int32_t len = 0;
    EXPECT_FALSE(m.PushData("", Bytes("1")));
    EXPECT_FALSE(m.PushNewData("", Bytes("1")));
    EXPECT_FALSE(m.AddData("", rt::Variant("a")));
    EXPECT_FALSE(m.PopData("", v));
    EXPECT_FALSE(m.ExistData("", len));
    // Every id starts with the empty text, so an empty start is refused and not taken as a match
    // for all.
    EXPECT_FALSE(m.DisableAllByStartId(""));
    EXPECT_EQ(m.MaxItems(), 0);
}
