#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <array>

namespace {
// What the stream left when it wrote its whole table back on every call
// (see the pinned tests at the end): SHA-256 of the file and of the results.
constexpr size_t kPinnedStreamFileSize = 10321;
constexpr const char* kPinnedStreamFile = "2ffa4e494cd11000da04f9518213aa6e780acec319194ac201c3191b2febf85d";
constexpr const char* kPinnedStreamTrace = "88d36e1556b1f7d46e793e8c75b1d59a3e89ae7d7a8f0286ee09f9089a35a20c";
constexpr size_t kPinnedUndoFileSize = 46000;
constexpr const char* kPinnedUndoFile = "90a4783cd99e5b88e11d172ec9363e552d8d321e12ab28efcbfcce8ab29094a7";
constexpr const char* kPinnedUndoEntries = "4a8ca3909fb47b64d178927ce99346f761d03208062f9fa8d022d17078be00c5";
} // namespace

TEST(Xmem, BlocksNeedTheStoreInstalledAndKeepTheirHandlesListed)
{
    cXmem x{KeloParts::None()};
    int32_t h = 0;
    int16_t erk = 0;
    x.openXmem(10, h, erk);
    EXPECT_EQ(erk, 2);
    x.InstallXmem();
    int16_t has = 0;
    x.HasXmem(has);
    EXPECT_EQ(has, 1);
    x.openXmem(11, h, erk);
    ASSERT_EQ(erk, 0);
    EXPECT_EQ(x.BlockSize(h), 12u); // rounded up to even
    int32_t h2 = 0;
    x.openXmem(4, h2, erk);
    EXPECT_EQ(x.HandleList(), LibMath::LongToBin4HiFirst(h) + LibMath::LongToBin4HiFirst(h2));
    EXPECT_EQ(x.KillXmemHandle(h2 + 100), 0);
    EXPECT_EQ(x.KillXmemHandle(h2), -1);
    EXPECT_EQ(x.BlockSize(h2), 0u);
    x.CloseAllXmem();
    EXPECT_TRUE(x.HandleList().empty());
    EXPECT_EQ(x.BlockSize(h), 0u);
}

// Opening a block with bytes for its front leaves what an open and a move
// to offset 0 leave; bytes past the block are not taken.
TEST(Xmem, ABlockOpenedWithItsFrontHoldsItAndZerosBehind)
{
    cXmem x{KeloParts::None()};
    x.InstallXmem();
    const std::vector<uint8_t> front{1, 2, 3, 4, 5};
    for (int32_t size : {5, 9, 3}) {
        int32_t h = 0, moved = 0;
        int16_t erk = 0;
        x.openXmem(size, front, h, erk);
        ASSERT_EQ(erk, 0);
        x.openXmem(size, moved, erk);
        std::vector<uint8_t> part(front.begin(), front.begin() + std::min<size_t>(front.size(), x.BlockSize(moved)));
        ASSERT_TRUE(x.moveFromToXmem(0, moved, 0, static_cast<float>(part.size()), part, erk, 0));
        ASSERT_EQ(x.BlockSize(h), x.BlockSize(moved)) << size;
        std::vector<uint8_t> a(x.BlockSize(h)), b(x.BlockSize(h));
        ASSERT_TRUE(x.moveFromToXmem(1, h, 0, static_cast<float>(a.size()), a, erk, 0));
        ASSERT_TRUE(x.moveFromToXmem(1, moved, 0, static_cast<float>(b.size()), b, erk, 0));
        EXPECT_EQ(a, b) << size;
    }
}

// A block opened on the caller's buffer holds what a block opened with a
// copy of its used bytes holds; the buffer is left empty, and kept whole
// when the store is not installed.
TEST(Xmem, ABlockTakingTheBufferHoldsItsUsedBytesAndZerosBehind)
{
    cXmem x{KeloParts::None()};
    std::vector<uint8_t> buffer{1, 2, 3, 4, 5, 6, 7};
    int32_t h = 0;
    int16_t erk = 0;
    x.openXmem(10, std::move(buffer), 5, h, erk);
    EXPECT_EQ(erk, 2);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    x.InstallXmem();
    for (int32_t size : {9, 4}) {
        std::vector<uint8_t> taken{1, 2, 3, 4, 5, 6, 7};
        taken.reserve(16);
        int32_t t = 0, copied = 0;
        x.openXmem(size, std::move(taken), 5, t, erk);
        ASSERT_EQ(erk, 0);
        EXPECT_TRUE(taken.empty());
        x.openXmem(size, std::vector<uint8_t>{1, 2, 3, 4, 5}, copied, erk);
        ASSERT_EQ(x.BlockSize(t), x.BlockSize(copied)) << size;
        std::vector<uint8_t> a(x.BlockSize(t)), b(x.BlockSize(t));
        ASSERT_TRUE(x.moveFromToXmem(1, t, 0, static_cast<float>(a.size()), a, erk, 0));
        ASSERT_TRUE(x.moveFromToXmem(1, copied, 0, static_cast<float>(b.size()), b, erk, 0));
        EXPECT_EQ(a, b) << size;
    }
}

TEST(Xmem, CopiesStayInsideTheBlock)
{
    cXmem x{KeloParts::None()};
    x.InstallXmem();
    int32_t h = 0;
    int16_t erk = 0;
    x.openXmem(8, h, erk);
    std::vector<uint8_t> in = {1, 2, 3, 4}, out(4, 0);
    EXPECT_TRUE(x.moveFromToXmem(0, h, 4, 4, in, erk, 0));
    EXPECT_FALSE(x.moveFromToXmem(0, h, 5, 4, in, erk, 0)); // offset + count past the block
    EXPECT_FALSE(x.moveFromToXmem(1, h, 0, 8, out, erk, 0)); // past the caller's buffer
    EXPECT_TRUE(x.moveFromToXmem(1, h, 4, 4, out, erk, 0));
    EXPECT_EQ(out, in);
}

TEST(Xmem, StreamModes)
{
    StoreInstance in;
    cXmem& x = *in.xmem;
    const std::string file = in.Work("s.tmp");
    auto call = [&](int16_t mode, std::string key, std::vector<uint8_t>& mem, int16_t& n) {
        int16_t apy = mode;
        x.Stream(file, mem, n, key, apy, 0);
        return apy;
    };
    std::vector<uint8_t> none;
    int16_t n = 2;
    EXPECT_EQ(call(8, "", none, n), 0); // two entries
    EXPECT_EQ(call(3, "", none, n), 0);
    std::vector<uint8_t> abc = {'a', 'b', 'c'}, buf(3, 9);
    n = 3;
    EXPECT_EQ(call(0, "K001", buf, n), 1);
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(call(1, "K001", abc, n), 0);
    EXPECT_EQ(call(2, "K001", abc, n), 2);
    n = 0;
    EXPECT_EQ(call(5, "K001", none, n), 0);
    EXPECT_EQ(n, 3);
    std::vector<uint8_t> longer = {'w', 'x', 'y', 'z'};
    n = 4;
    EXPECT_EQ(call(1, "K001", longer, n), 0); // grows: moves to the end of the file
    n = 2;
    EXPECT_EQ(call(1, "K002", abc, n), 0);
    EXPECT_EQ(call(1, "K003", abc, n), 3); // index full
    n = 0;
    EXPECT_EQ(call(1, "K002", abc, n), 4);
    std::vector<uint8_t> back(4, 0);
    EXPECT_EQ(call(0, "K001", back, n), 0);
    EXPECT_EQ(back, longer);
    std::vector<uint8_t> big(65001, 1);
    n = static_cast<int16_t>(static_cast<uint16_t>(65001));
    EXPECT_EQ(call(1, "K009", big, n), 3);
    n = 1;
    EXPECT_EQ(call(9, "", none, n), 0); // frees entry 1
    n = 0;
    EXPECT_EQ(call(0, "K001", back, n), 1);
    n = static_cast<int16_t>(static_cast<uint16_t>(65001));
    EXPECT_EQ(call(1, "K009", big, n), 5);
    EXPECT_EQ(call(4, "", none, n), 0);
}

// ---- What the keyed stream leaves on disk -----------------------------------------------

namespace {

std::string Sha256Of(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string XmemFileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

// Records that are new, rewritten in place, grown (moved to the end),
// shrunk, freed and read back, past a small table's capacity; every result
// code and read-back, and the file after the close, are pinned to the bytes
// the stream has always left.
TEST(Xmem, StreamFileAndResultsAfterCloseArePinned)
{
    StoreInstance in;
    cXmem& x = *in.xmem;
    const std::string file = in.Work("pin.tmp");
    std::string trace; // result codes, lengths and read-backs
    auto call = [&](int16_t mode, const std::string& key, std::vector<uint8_t>& mem, int16_t n) {
        int16_t apy = mode;
        x.Stream(file, mem, n, key, apy, 0);
        trace += std::to_string(mode) + ":" + std::to_string(apy) + ":" + std::to_string(n) + ";";
        return n;
    };
    std::vector<uint8_t> none;
    call(8, "", none, 40);
    call(3, "", none, 0);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 600; ++i) {
        const int k = static_cast<int>(next() % 50);
        const std::string key = std::string("R") + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10) + "x";
        const uint32_t op = next() % 10;
        if (op < 5) {
            std::vector<uint8_t> rec(1 + next() % 120);
            for (auto& b : rec)
                b = static_cast<uint8_t>(next() >> 16);
            call(op == 4 ? 2 : 1, key, rec, static_cast<int16_t>(rec.size()));
        } else if (op < 8) {
            const int16_t n = call(5, key, none, 0);
            std::vector<uint8_t> back(static_cast<uint16_t>(n));
            call(0, key, back, n);
            trace += HexOf(std::string(back.begin(), back.end())) + ";";
        } else if (op == 8) {
            call(9, "", none, static_cast<int16_t>(1 + next() % 40));
        } else {
            std::vector<uint8_t> table(400);
            call(6, "", table, 0);
            trace += Sha256Of(std::string(table.begin(), table.end())) + ";";
        }
    }
    call(4, "", none, 0);
    const std::string disk = XmemFileBytes(file);
    EXPECT_EQ(disk.size(), kPinnedStreamFileSize);
    EXPECT_EQ(Sha256Of(disk), kPinnedStreamFile);
    EXPECT_EQ(Sha256Of(trace), kPinnedStreamTrace);
}

// 3,200 lines through the direct line writer, each pushing its undo entry
// (the ring of 3,000 entries wraps), then entries taken back: the entries
// and the undo file after its close are pinned.
TEST(Xmem, UndoRingOfTheLineWriterIsPinned)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    in.dim->Properties_On = true;
    const std::vector<std::string> noProps = {""};
    for (int i = 0; i < 3200; ++i)
        in.sxd->Direct_SxdLine(static_cast<float>(i), 2, 0, 3, static_cast<float>(i % 17), 0,
                               static_cast<int16_t>(1 + i % 5), 1, 0, 0, noProps, false);
    std::string entries;
    for (int i = 0; i < 50; ++i) {
        int16_t op = 2;
        std::string e;
        in.sxd1->UndoBuffer(op, e);
        entries += HexOf(e) + ";";
    }
    const std::string file = in.Work("KLO.tmp");
    int16_t n = 0, apy = 4;
    in.xmem->Stream(file, {}, n, "", apy, 0);
    EXPECT_EQ(apy, 0);
    const std::string disk = XmemFileBytes(file);
    EXPECT_EQ(disk.size(), kPinnedUndoFileSize);
    EXPECT_EQ(Sha256Of(disk), kPinnedUndoFile);
    EXPECT_EQ(Sha256Of(entries), kPinnedUndoEntries);
}

// A file whose table names a key twice (written by anything but this
// stream): the key answers with its first entry, and with the next once the
// first is freed; a record written under it after that goes to that next one.
TEST(Xmem, AKeyNamedTwiceInAFileAnswersWithItsFirstEntry)
{
    StoreInstance in;
    cXmem& x = *in.xmem;
    const std::string file = in.Work("twice.tmp");
    const LibMath::Settings s;
    auto entry = [&](const std::string& key, float position, int16_t length) {
        return key + LibMath::SingleToBin4(s, position) + LibMath::IntToBin2(length);
    };
    {
        // Four entries: entry 1 free, entries 2 and 4 both "DUP1", entry 3 "ONE1".
        std::string bytes = std::string(10, '\0') + entry("DUP1", 40, 2) + entry("ONE1", 42, 1) + entry("DUP1", 43, 3);
        bytes += "ab" "c" "xyz";
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    auto call = [&](int16_t mode, const std::string& key, std::vector<uint8_t>& mem, int16_t& n) {
        int16_t apy = mode;
        x.Stream(file, mem, n, key, apy, 0);
        return apy;
    };
    std::vector<uint8_t> none, back(3, 0);
    int16_t n = 4;
    ASSERT_EQ(call(8, "", none, n), 0);
    ASSERT_EQ(call(3, "", none, n), 0);
    n = 0;
    ASSERT_EQ(call(0, "DUP1", back, n), 0);
    EXPECT_EQ(std::string(back.begin(), back.begin() + n), "ab");
    n = 2;
    ASSERT_EQ(call(9, "", none, n), 0); // frees entry 2
    n = 0;
    ASSERT_EQ(call(0, "DUP1", back, n), 0);
    EXPECT_EQ(std::string(back.begin(), back.begin() + n), "xyz");
    std::vector<uint8_t> two = {'q', 'r'};
    n = 2;
    ASSERT_EQ(call(1, "DUP1", two, n), 0); // rewritten in place in entry 4
    n = 0;
    ASSERT_EQ(call(0, "DUP1", back, n), 0);
    EXPECT_EQ(std::string(back.begin(), back.begin() + n), "qr");
    n = 0;
    ASSERT_EQ(call(0, "ONE1", back, n), 0);
    EXPECT_EQ(std::string(back.begin(), back.begin() + n), "c");
    ASSERT_EQ(call(4, "", none, n), 0);
    EXPECT_EQ(HexOf(XmemFileBytes(file).substr(10, 10)), "00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(XmemFileBytes(file).substr(30, 10), entry("DUP1", 43, 2));
    EXPECT_EQ(XmemFileBytes(file).substr(40), "abcqrz");
}

// ---- Parking runs, and blocks outside the handle list -------------------------------------

namespace {

std::vector<uint8_t> XmemRun(size_t n, uint8_t first)
{
    std::vector<uint8_t> run(n);
    for (size_t i = 0; i < n; ++i)
        run[i] = static_cast<uint8_t>(first + i);
    return run;
}

} // namespace

TEST(Xmem, OddRunsAndRunsWithoutTheStoreSpillAndComeBackInReverse)
{
    struct Case {
        bool installed;
        size_t first, second;
    };
    for (const Case& k : std::vector<Case>{{true, 11, 7}, {false, 10, 4}}) {
        StoreInstance in(k.installed);
        cXmem& x = *in.xmem;
        const std::vector<uint8_t> a = XmemRun(k.first, 1), b = XmemRun(k.second, 100);
        int16_t where = -1, erk = -1;
        int32_t handle = -1;
        x.PushArray(a, where, handle, erk);
        EXPECT_EQ((std::array<int32_t, 3>{where, handle, erk}), (std::array<int32_t, 3>{1, 0, 0}));
        EXPECT_EQ(XmemFileBytes(in.Work("push1.tmp")), std::string(a.begin(), a.end()));
        x.PushArray(b, where, handle, erk);
        EXPECT_EQ(XmemFileBytes(in.Work("push2.tmp")), std::string(b.begin(), b.end()));
        EXPECT_EQ(x.SpillCount(), 2);
        EXPECT_TRUE(x.HandleList().empty());

        std::vector<uint8_t> back(k.second, 0);
        x.PopArray(back, 1, handle, erk);
        EXPECT_EQ(erk, 0);
        EXPECT_EQ(back, b);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(in.Work("push2.tmp"))));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(in.Work("push1.tmp"))));
        back.assign(k.first, 0);
        x.PopArray(back, 1, handle, erk);
        EXPECT_EQ(erk, 0);
        EXPECT_EQ(back, a);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(in.Work("push1.tmp"))));
        // Nothing parked: nothing copied, the counter stays at 0.
        std::fill(back.begin(), back.end(), 9);
        x.PopArray(back, 1, handle, erk);
        EXPECT_NE(erk, 0);
        EXPECT_EQ(back, std::vector<uint8_t>(k.first, 9));
        EXPECT_EQ(x.SpillCount(), 0);
    }
}

TEST(Xmem, EvenRunsGoToABlockWithSlack)
{
    StoreInstance in(true);
    cXmem& x = *in.xmem;
    for (size_t n : {size_t(10), size_t(0)}) {
        const std::vector<uint8_t> run = XmemRun(n, 7);
        int16_t where = -1, erk = -1;
        int32_t handle = 0;
        x.PushArray(run, where, handle, erk);
        ASSERT_EQ(where, 0) << n;
        EXPECT_EQ(erk, 0);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(x.BlockSize(handle), n + 1000);
        EXPECT_EQ(x.HandleList(), LibMath::LongToBin4HiFirst(handle));
        std::vector<uint8_t> front(n, 0);
        if (n > 0) {
            ASSERT_TRUE(x.moveFromToXmem(1, handle, 0, static_cast<float>(n), front, erk, 0));
            EXPECT_EQ(front, run);
        }
        std::fill(front.begin(), front.end(), 0);
        const int32_t block = handle;
        x.PopArray(front, 0, handle, erk);
        EXPECT_EQ(erk, 0);
        EXPECT_EQ(front, run);
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(x.BlockSize(block), 0u);
        EXPECT_TRUE(x.HandleList().empty());
    }
    EXPECT_EQ(x.SpillCount(), 0);
}

TEST(Xmem, UnlistedBlocksAndHandles)
{
    StoreInstance in(true);
    cXmem& x = *in.xmem;
    int32_t listed = 0;
    int16_t erk = 0;
    x.openXmem(4, listed, erk);
    EXPECT_EQ(x.KillXmemHandle(listed + 50), 0);
    EXPECT_EQ(x.BlockSize(listed), 4u);

    int32_t h = 9;
    x.AllocXmem(h);
    ASSERT_GT(h, 0);
    EXPECT_EQ(x.BlockSize(h), 10u);
    EXPECT_EQ(x.HandleList(), LibMath::LongToBin4HiFirst(listed)); // not listed
    EXPECT_EQ(x.KillXmemHandle(h), 0);
    EXPECT_EQ(x.BlockSize(h), 10u);
    int32_t released = h;
    x.DeallocXmem(released);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(x.BlockSize(h), 0u);
    int32_t again = h;
    x.DeallocXmem(again);
    EXPECT_EQ(again, h);
    EXPECT_EQ(x.BlockSize(listed), 4u);
}

// The stream's cases beside StreamModes: the stored length, a longer record
// appended with its entry kept, a record too long, and an existing file
// opened again.
TEST(Xmem, StreamLengthsGrowthLimitsAndReopening)
{
    StoreInstance in;
    cXmem& x = *in.xmem;
    const std::string file = in.Work("r.tmp");
    auto call = [&](int16_t mode, std::string key, std::vector<uint8_t>& mem, int16_t& n) {
        int16_t apy = mode;
        x.Stream(file, mem, n, key, apy, 0);
        return apy;
    };
    std::vector<uint8_t> none, abc{'a', 'b', 'c'}, longer{'1', '2', '3', '4', '5'};
    int16_t n = 3;
    ASSERT_EQ(call(8, "", none, n), 0);
    ASSERT_EQ(call(3, "", none, n), 0);
    ASSERT_EQ(call(1, "REC1", abc, n), 0);
    n = 99;
    EXPECT_EQ(call(5, "REC1", none, n), 0);
    EXPECT_EQ(n, 3);
    n = 5;
    ASSERT_EQ(call(1, "REC1", longer, n), 0);
    ASSERT_EQ(call(4, "", none, n), 0);
    const LibMath::Settings s;
    std::string bytes = XmemFileBytes(file);
    // The grown record is appended after the first; its entry (the first) stays.
    EXPECT_EQ(bytes.substr(0, 10), "REC1" + LibMath::SingleToBin4(s, 33) + LibMath::IntToBin2(5));
    EXPECT_EQ(bytes.substr(30), "abc12345");

    // A record over 65,000 bytes: result 5, nothing written, the table not
    // rewritten (an entry changed on disk behind the stream's back stays).
    n = 3;
    ASSERT_EQ(call(3, "", none, n), 0);
    std::vector<uint8_t> big(65001, 1);
    n = static_cast<int16_t>(static_cast<uint16_t>(65001));
    EXPECT_EQ(call(1, "BIG1", big, n), 5);
    ASSERT_EQ(call(4, "", none, n), 0);
    EXPECT_EQ(XmemFileBytes(file), bytes);

    // Opened again, the records are there.
    n = 3;
    ASSERT_EQ(call(3, "", none, n), 0);
    std::vector<uint8_t> back(5, 0);
    n = 0;
    EXPECT_EQ(call(0, "REC1", back, n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(back, longer);
    ASSERT_EQ(call(4, "", none, n), 0);
}
