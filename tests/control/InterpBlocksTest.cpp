// The block library of the commands (the block file of an insert, a
// drawing made a block, the library copies, the removal of block files)
// and the Block, Insert and Insert_Klo commands, over a started control's
// real store, walk and files in its work folder.
#include "InterpFiles.h"

#include "control/cad/cModLb1.h"
#include "control/common/cDirect.h"
#include "control/common/cMemStream.h"
#include "control/common/qnLib32.h"
#include "control/common/cStrStream.h"
#include "control/instance/KeloInstance.h"
#include "control/interp/InterpLb1Calls.h"
#include "control/store/prgSxd4_file.h"

#include <QDir>

#include <array>

namespace {

// A drawing saved by the store beside the test: two lines, the pictures
// "[P]" and "[Q]", a key on the first line only (the second line's row is
// empty). Its bytes.
std::string BlocksSavedDrawing(FilesControl& f, const std::string& path)
{
    const int32_t h1 = f.Line(0, 0, 1, 0, false);
    f.Line(0, 1, 1, 1, false);
    f.c.In().BMPMem().AddData("[P]", rt::Variant(QByteArray("pic")));
    f.c.In().BMPMem().AddData("[Q]", rt::Variant(QByteArray("file")));
    cStrStream& keys = f.c.In().Handles().oKeys;
    keys.Enabled(true);
    keys.PushData(h1, "K=1");
    int16_t ok = 0;
    f.sxd.SAVEsxdFile(path, ok);
    EXPECT_EQ(ok, 1);
    return FilesRead(path + ".KLO");
}

// The bytes of the section part, from its first marker's length to the
// end of its closing marker.
size_t BlocksSectionLength(const std::string& file)
{
    const int32_t a = prgSxd4::FindStartHeader(file);
    const int32_t b = prgSxd4::FindEndHeader(file);
    return static_cast<size_t>(b - a + 2);
}

// The outside file tool: the name it picks lands in the drawing name.
struct BlocksFileTool : InterpLb1Calls {
    explicit BlocksFileTool(const KeloParts& p) : InterpLb1Calls(p), parts(p) {}
    const KeloParts& parts;
    std::vector<std::string> asked;
    std::string pick;
    void ExecFile(std::string_view extension) override
    {
        asked.emplace_back(extension);
        NeedPart(parts.KeloDim).sKeloFile = pick;
    }
};

// Two selected lines and the Block command run for them as DOOR, which
// then waits for its insertion point; the lines' handles.
std::array<int32_t, 2> BlocksTwoLinesAsDoor(FilesControl& f)
{
    const int32_t h1 = f.Line(0, 0, 2, 0);
    const int32_t h2 = f.Line(0, 1, 2, 1);
    f.kelo.SetBlockName("door");
    f.Run({40});
    return {h1, h2};
}

} // namespace

TEST(InterpBlocks, AnInsertUsesTheCompanionOnlyForABlockWithSections)
{
    FilesControl f;
    const std::string saved = BlocksSavedDrawing(f, f.c.data.path().toStdString() + "/src");
    ASSERT_GT(prgSxd4::FindStartHeader(saved), 1);
    // Library blocks: one with the section part, one without.
    FilesWrite(f.libDir + "SECT.BLK", saved);
    ASSERT_TRUE(f.kelo.CopyAndConvertToBlockFile(f.libDir + "SECT.BLK", f.libDir + "PLAIN.BLK", true));
    EXPECT_EQ(FilesRead(f.libDir + "PLAIN.BLK").size(), saved.size() - BlocksSectionLength(saved));

    // The control's own stores: "[Q]" is there already, "[P]" is not.
    cMemStream& bmp = f.c.In().BMPMem();
    bmp.DeleteAllData();
    bmp.AddData("[Q]", rt::Variant(QByteArray("keep")));
    cStrStream& keys = f.c.In().Handles().oKeys;
    const int32_t last = f.c.In().Handles().Handle();

    struct Case {
        const char* name;
        bool companion;
    };
    for (const Case& k : {Case{"plain", false}, Case{"sect", true}}) {
        SCOPED_TRACE(k.name);
        f.c.In().Store1().SetBlockLib(1);
        std::string bfkill, name = k.name, savefile;
        int16_t problem = -1, lib = 1;
        f.kelo.InsertBlockMeth(bfkill, name, savefile, problem, 0, lib);
        EXPECT_EQ(problem, 0);
        EXPECT_EQ(name, k.companion ? "SECT" : "PLAIN");
        const std::string blk = f.libDir + name + ".BLK", lk = f.libDir + name + ".~lk";
        EXPECT_EQ(savefile, k.companion ? lk : blk);
        EXPECT_EQ(LibFileIO::FileExists(lk), k.companion);
        if (k.companion) {
            EXPECT_EQ(FilesRead(lk), FilesRead(f.libDir + "PLAIN.BLK")); // shorter by the whole section part
        }
    }
    rt::Variant v;
    ASSERT_TRUE(bmp.PopData("[P]", v));
    EXPECT_EQ(v.toBytes(), QByteArray("pic"));
    ASSERT_TRUE(bmp.PopData("[Q]", v));
    EXPECT_EQ(v.toBytes(), QByteArray("keep"));
    // The keys go to the insert about to be written, the empty row left out.
    std::string key;
    EXPECT_TRUE(keys.PopBlockData(last + 1, key));
    EXPECT_EQ(key, "\x01" "1=K=1");
}

TEST(InterpBlocks, PreparationsThatFailNameTheirMessage)
{
    struct Case {
        const char* what;
        const char* name;
        int16_t newblk, lib;
        std::string savefile; // below the data folder when not empty
        const char* existing; // a block file of the library
        const char* klf;      // a file of the drawing's block folder
        int16_t problem;
    };
    const std::vector<Case> cases{
        {"missing drawing", "NOPE", 0, 2, "none.KLO", nullptr, nullptr, 10},
        {"new block exists", "DOOR", 1, 1, "", "DOOR.BLK", nullptr, 9},
        {"no block file", "GONE", 0, 1, "", nullptr, nullptr, 10},
        {"path in the name", "../DOOR", 0, 1, "", "DOOR.BLK", nullptr, 10},
        {"numbered block folder", "PLAN", 0, 2, "plan.KLO", nullptr, "0~1.BLK", 58},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FilesControl f;
        const std::string data = f.c.data.path().toStdString() + "/";
        if (k.existing)
            FilesWrite(f.libDir + k.existing, "old");
        if (k.klf) {
            LibFileIO::MakeDir(f.Klf());
            FilesWrite(f.Klf() + k.klf, "x");
        }
        std::string savefile = k.savefile.empty() ? std::string() : data + k.savefile;
        if (k.problem == 58)
            BlocksSavedDrawing(f, data + "plan");
        f.c.In().Store1().SetBlockLib(1);
        std::string bfkill, name = k.name;
        int16_t problem = 0, lib = k.lib;
        f.kelo.InsertBlockMeth(bfkill, name, savefile, problem, k.newblk, lib);
        EXPECT_EQ(problem, k.problem);
        if (k.existing) {
            EXPECT_EQ(FilesRead(f.libDir + k.existing), "old");
        }
        EXPECT_FALSE(LibFileIO::FileExists(f.libDir + "PLAN.BLK"));
    }
}

TEST(InterpBlocks, ABlockHeldOnlyByTheDrawingGivesItsStoredLength)
{
    FilesControl f;
    const std::string path = f.Klf() + "HELD.BLK";
    f.c.In().BlocksMem().AddData(prgSxd4::BlockStreamKey(path), rt::Variant(QByteArray(1234, 'b')));
    int32_t size = 0;
    f.kelo.BlockLibExist(path, size);
    EXPECT_EQ(size, 1234);
    EXPECT_FALSE(LibFileIO::FileExists(path));
}

TEST(InterpBlocks, KillingANumberedNameTakesEveryVariantOfTheFolder)
{
    FilesControl f;
    LibFileIO::MakeDir(f.Klf());
    for (const char* n : {"AB~1.BLK", "ab~2.blk", "AB~10.BLK", "ABC.BLK", "XAB~1.BLK"})
        FilesWrite(f.Klf() + n, "b");
    FilesWrite(f.libDir + "AB~1.BLK", "lib");
    f.c.In().Store1().SetBlockLib(0);
    std::string name = "AB~0  ";
    f.kelo.KillBlockFiles(name);
    EXPECT_EQ(name, "AB~0");
    for (const char* n : {"AB~1.BLK", "ab~2.blk", "AB~10.BLK"})
        EXPECT_FALSE(LibFileIO::FileExists(f.Klf() + n)) << n;
    for (const char* n : {"ABC.BLK", "XAB~1.BLK"})
        EXPECT_TRUE(LibFileIO::FileExists(f.Klf() + n)) << n;
    EXPECT_TRUE(LibFileIO::FileExists(f.libDir + "AB~1.BLK"));

    // A plain name goes from the folder and the library; a name that is no
    // plain file name deletes nothing.
    FilesWrite(f.libDir + "ABC.BLK", "lib");
    FilesWrite(f.c.data.path().toStdString() + "/ABC.BLK", "outside");
    for (std::string bad : {std::string("../ABC"), std::string("/ABC")})
        f.kelo.KillBlockFiles(bad);
    EXPECT_TRUE(LibFileIO::FileExists(f.c.data.path().toStdString() + "/ABC.BLK"));
    std::string plain = "ABC";
    f.kelo.KillBlockFiles(plain);
    EXPECT_FALSE(LibFileIO::FileExists(f.Klf() + "ABC.BLK"));
    EXPECT_FALSE(LibFileIO::FileExists(f.libDir + "ABC.BLK"));
    EXPECT_TRUE(LibFileIO::FileExists(f.c.data.path().toStdString() + "/ABC.BLK"));
}

// A name holding "*" or "?" is a pattern to the files, never one block:
// taken as a block's name it would make a file of that name and, once the
// block was undone, delete every block whose name it matches, in the
// drawing's block folder and in the library. Such a name makes no block and
// deletes nothing.
TEST(InterpBlocks, TheLibraryCopyKeepsEachBlockUnderItsOwnName)
{
    // A block's name may hold ".BLK" (any case): each file of the drawing's
    // folder lands in the library under its own name, the block of the
    // shorter name keeps its own file.
    FilesControl f;
    LibFileIO::MakeDir(f.Klf());
    struct Case {
        const char* file; // in the drawing's block folder
        const char* bytes;
    };
    const std::vector<Case> cases{
        {"X.BLK.BLK", "block X.BLK"}, {"X.BLK", "block X"}, {"a.blk.blk", "block a.blk"}, {"B.Klo.bLk", "block B.Klo"},
    };
    for (const Case& k : cases)
        FilesWrite(f.Klf() + k.file, k.bytes);
    FilesWrite(f.libDir + "A.BLK", "library A");
    f.kelo.BlocksToLibrary(f.Klf());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(FilesRead(prgSxd4::FindFileNoCase(f.libDir + k.file)), k.bytes);
    }
    EXPECT_EQ(FilesRead(f.libDir + "A.BLK"), "library A");
}

TEST(InterpBlocks, InsertKloTakesAGivenFileForADrawingByItsOwnNameOnly)
{
    // The folders of a given path may hold ".klo" (any case): only the file's
    // own name decides whether it is a drawing to convert, so a file that is
    // none never replaces the library's block of its name.
    struct Case {
        const char* what;
        const char* folder; // below the data folder
        const char* file;
        bool drawing;   // the file holds a saved drawing
        bool converted; // the library block is made from it
    };
    const std::vector<Case> cases{
        {"drawing", "plans", "plan.KLO", true, true},
        {"drawing under a .klo folder", "old.Klo", "plan.klo", true, true},
        {"other file", "plans", "plan.txt", false, false},
        {"other file under a .klo folder", "old.Klo", "plan.txt", false, false},
        {"other file under a .KLO folder", "x.KLO.y", "plan.BLK", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FilesControl f;
        const std::string data = f.c.data.path().toStdString() + "/";
        const std::string saved = BlocksSavedDrawing(f, data + "src");
        LibFileIO::MakeDir(data + k.folder);
        const std::string given = data + k.folder + "/" + k.file;
        FilesWrite(given, k.drawing ? saved : std::string("not a drawing"));
        FilesWrite(f.libDir + "PLAN.BLK", "library block");
        f.c.In().Store1().SetBlockLib(1);
        std::string bfkill, name = "plan", savefile = given;
        int16_t problem = -1, lib = 2;
        f.kelo.InsertBlockMeth(bfkill, name, savefile, problem, 0, lib);
        EXPECT_EQ(problem, 0);
        EXPECT_EQ(savefile, f.libDir + "PLAN.BLK");
        const std::string block = FilesRead(f.libDir + "PLAN.BLK");
        if (k.converted)
            EXPECT_EQ(block.size(), saved.size() - BlocksSectionLength(saved));
        else
            EXPECT_EQ(block, "library block");
        EXPECT_EQ(FilesRead(given), k.drawing ? saved : std::string("not a drawing"));
    }
}

TEST(InterpBlocks, ANameWithWildcardsMakesNoBlockAndDeletesNoOtherBlock)
{
    for (const char* name : {"AB*", "A?C", "*"}) {
        SCOPED_TRACE(name);
        FilesControl f;
        LibFileIO::MakeDir(f.Klf());
        FilesWrite(f.Klf() + "ABC.BLK", "b");
        FilesWrite(f.libDir + "ABC.BLK", "lib");
        f.c.In().Store1().SetBlockLib(0);
        std::string kill = name;
        f.kelo.KillBlockFiles(kill);
        EXPECT_EQ(FilesRead(f.Klf() + "ABC.BLK"), "b");
        EXPECT_EQ(FilesRead(f.libDir + "ABC.BLK"), "lib");

        // The Block command given the name (as a host's CreateBlock gives
        // it), with no block of the library matching it yet.
        LibFileIO::KillFile(f.libDir + "ABC.BLK");
        LibFileIO::KillFile(f.Klf() + "ABC.BLK");
        MessageLinks& messages = f.c.Messages();
        const int32_t h1 = f.Line(0, 0, 2, 0);
        f.kelo.SetBlockName(name);
        f.Run({40});
        EXPECT_EQ(messages.shown, std::vector<int16_t>{10});
        EXPECT_EQ(f.sxd.BlockOn, 0);
        f.Point(5, 5);
        EXPECT_EQ(f.Records(), std::vector<int32_t>{h1});
        EXPECT_TRUE(QDir(QString::fromStdString(f.libDir)).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(QString::fromStdString(f.Klf())).entryList(QDir::Files).isEmpty());
    }
}

// ---- The commands --------------------------------------------------------------------------------------

TEST(InterpBlocks, BlockErasesWritesAndInsertsAsOneUndoStep)
{
    FilesControl f;
    const auto [h1, h2] = BlocksTwoLinesAsDoor(f);
    ASSERT_EQ(f.sxd.BlockOn, 1);
    ASSERT_EQ(f.a.newblk, 1);
    EXPECT_EQ(f.a.blockname, "DOOR");
    EXPECT_EQ(f.a.sKloFile, f.libDir + "DOOR.BLK");
    f.c.Steps().StandInCalls.clear();
    const std::string before = f.a.sLastObjs;
    f.Point(5, 5);
    // The two lines went into the block file, the drawing holds its insert.
    const std::string block = FilesRead(f.libDir + "DOOR.BLK");
    ASSERT_GT(block.size(), 100u);
    EXPECT_EQ(block.substr(2, 3), "KLO");
    EXPECT_TRUE(LibFileIO::FileExists(f.Klf() + "DOOR.BLK")); // copied into the drawing's folder
    const std::vector<int32_t> now = f.Records();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], h1);
    EXPECT_NE(now[0], h2);
    EXPECT_EQ(f.sxd.BlockOn, 0);
    EXPECT_EQ(f.a.sLastObjs, before); // no redraw of the last objects
    // The insert's undo entry (the block variant of Create, with the
    // block's name) continues the erase's entry of both lines, so that one
    // Undo takes back both.
    const std::string insert = f.LastUndo(), erase = f.LastUndo();
    ASSERT_EQ(insert.size(), 2u + 3 + 8);
    EXPECT_EQ(insert.substr(0, 2), std::string("\xf2\xff", 2));
    EXPECT_EQ(insert.substr(2, 3), f.sxd.LastRec);
    EXPECT_EQ(insert.substr(5), "DOOR    ");
    ASSERT_EQ(erase.size(), 2u + 6);
    EXPECT_EQ(erase.substr(0, 2), std::string("\x01\x00", 2));
}

TEST(InterpBlocks, UndoTakesBackTheInsertAndTheEraseAndRedoMakesThemAgain)
{
    FilesControl f;
    const auto [h1, h2] = BlocksTwoLinesAsDoor(f);
    f.Point(5, 5);
    f.c.Steps().runSelection = true; // Undo and Redo run for real, and the walks they ask for
    f.c.Steps().runRedrawWalk = true;
    const std::vector<int32_t> insert = f.Records();
    ASSERT_EQ(insert.size(), 1u);
    ASSERT_TRUE(f.sxd.SelectStr.empty());
    // Each step as the user's queue runs it: the action given, then what
    // the step queued, until the queue is empty.
    const auto run = [&f](int16_t action) {
        f.Run({action});
        for (int i = 0; i < 10 && !f.a.energbuf.empty(); ++i)
            f.c.Step();
        EXPECT_TRUE(f.a.energbuf.empty());
    };
    // One Undo: the insert goes and, queued, the erased lines come back.
    // The end of each walk drops the addresses it erased or restored.
    f.Run({24});
    EXPECT_TRUE(f.Records().empty());
    EXPECT_EQ(f.a.energbuf, Queue({24}));
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    f.c.Step();
    EXPECT_EQ(f.Records(), (std::vector<int32_t>{h1, h2}));
    EXPECT_TRUE(f.a.energbuf.empty());
    EXPECT_TRUE(f.sxd.SelectStr.empty());
    // One Redo: the lines erased again and, queued, the insert back.
    run(25);
    EXPECT_EQ(f.Records(), insert);
    EXPECT_TRUE(f.sxd.SelectStr.empty());
}

// A Greek name of eight letters makes its block as a Latin one does: its
// files under the name, the insert's name field and the undo entry in the
// drawing's code page, eight bytes; Undo and Redo take the insert back and
// make it again, and the name the undo kept finds the files to delete.
TEST(InterpBlocks, AGreekNameOfEightLettersMakesItsBlockAndUndoFindsItsFiles)
{
    FilesControl f;
    f.c.In().Parts().Settings->currentLcid = 1032; // Greek: code page 1253
    const std::string field = "\xD6\xD9\xD4\xC9\xD3\xCC\xCF\xD3";
    f.Line(0, 0, 2, 0);
    f.Line(0, 1, 2, 1);
    f.kelo.SetBlockName("φωτισμος");
    f.Run({40});
    ASSERT_EQ(f.sxd.BlockOn, 1);
    EXPECT_EQ(f.a.blockname, "ΦΩΤΙΣΜΟΣ");
    EXPECT_EQ(f.a.sKloFile, f.libDir + "ΦΩΤΙΣΜΟΣ.BLK");
    f.Point(5, 5);
    EXPECT_TRUE(LibFileIO::FileExists(f.libDir + "ΦΩΤΙΣΜΟΣ.BLK"));
    EXPECT_TRUE(LibFileIO::FileExists(f.Klf() + "ΦΩΤΙΣΜΟΣ.BLK"));
    const std::vector<int32_t> insert = f.Records();
    ASSERT_EQ(insert.size(), 1u);
    const std::string at = f.sxd.LastRec;
    ASSERT_EQ(at.size(), 3u);
    const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.sxd.sxdarr.data()) + pos - 1 + qnLib32::kInsertNameOffset, 8),
              field);

    f.c.Steps().runSelection = true;
    f.c.Steps().runRedrawWalk = true;
    const auto run = [&f](int16_t action) {
        f.Run({action});
        for (int i = 0; i < 10 && !f.a.energbuf.empty(); ++i)
            f.c.Step();
    };
    run(24);
    EXPECT_EQ(f.Records().size(), 2u);
    run(25);
    EXPECT_EQ(f.Records(), insert);
    run(24);
    EXPECT_EQ(f.Records().size(), 2u);
    // The block the undone Block made is deleted when the drawing's store
    // closes.
    EXPECT_EQ(f.sxd.BFKill, field);
    f.sxd.CloseSxdFiles(1);
    EXPECT_FALSE(LibFileIO::FileExists(f.Klf() + "ΦΩΤΙΣΜΟΣ.BLK"));
    EXPECT_FALSE(LibFileIO::FileExists(f.libDir + "ΦΩΤΙΣΜΟΣ.BLK"));
}

// The same name under a Latin code page does not fit the insert's eight
// bytes: the Block command refuses it before it writes the block file, and
// the lines it would have erased stay in the drawing.
TEST(InterpBlocks, AGreekNameTheCodePageCannotHoldLeavesTheItemsAndWritesNoBlock)
{
    FilesControl f;
    f.c.In().Parts().Settings->currentLcid = 1033; // code page 1252
    MessageLinks& messages = f.c.Messages();
    const int32_t h1 = f.Line(0, 0, 2, 0);
    const int32_t h2 = f.Line(0, 1, 2, 1);
    f.kelo.SetBlockName("φωτισμος");
    f.Run({40});
    EXPECT_EQ(messages.shown, std::vector<int16_t>{10});
    EXPECT_EQ(f.sxd.BlockOn, 0);
    f.Point(5, 5);
    EXPECT_EQ(f.Records(), (std::vector<int32_t>{h1, h2}));
    EXPECT_FALSE(LibFileIO::FileExists(f.libDir + "ΦΩΤΙΣΜΟΣ.BLK"));
    EXPECT_FALSE(LibFileIO::FileExists(f.Klf() + "ΦΩΤΙΣΜΟΣ.BLK"));
}

TEST(InterpBlocks, TheQueuedRestOfABlocksUndoStepMeetsTheSelectionTheWalkLeft)
{
    // The group's queued Undo or Redo goes on over the addresses its entry
    // before handed to the walk: they stay selected when that walk ran while
    // an insert waited for its point (the walk keeps them for the block).
    // A selection the user made between the two steps makes it a Cancel.
    struct Case {
        const char* what;
        int16_t action;
        bool insertWaits, userSelects;
    };
    const Case cases[] = {
        {"undo", 24, false, false},
        {"redo", 25, false, false},
        {"undo while an insert waits", 24, true, false},
        {"redo while an insert waits", 25, true, false},
        {"undo, the user selects", 24, false, true},
        {"redo, the user selects", 25, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FilesControl f;
        const int32_t h3 = f.Line(0, 5, 2, 5, false);
        const std::string at3 = f.sxd.GetLastRecStr();
        const auto [h1, h2] = BlocksTwoLinesAsDoor(f);
        f.Point(5, 5);
        f.c.Steps().runSelection = true;
        f.c.Steps().runRedrawWalk = true;
        const std::vector<int32_t> inserted = f.Records(), restored{h3, h1, h2};
        ASSERT_EQ(inserted.size(), 2u);
        if (k.action == 25) {
            f.Run({24});
            f.c.Step();
            ASSERT_EQ(f.Records(), restored);
            ASSERT_TRUE(f.sxd.SelectStr.empty());
        }
        if (k.insertWaits) {
            f.kelo.SetBlockName("door");
            f.Run({41});
            ASSERT_EQ(f.sxd.BlockOn, 1);
        }
        f.Run({k.action});
        ASSERT_EQ(f.a.energbuf, Queue({k.action}));
        EXPECT_EQ(f.Records(), std::vector<int32_t>{h3}); // the insert, or the lines again, gone
        EXPECT_EQ(f.sxd.SelectStr.empty(), !k.insertWaits);
        if (k.userSelects)
            f.Select(at3);
        f.c.Step();
        EXPECT_TRUE(f.a.energbuf.empty());
        if (k.userSelects) {
            EXPECT_EQ(f.Records(), std::vector<int32_t>{h3});
            EXPECT_TRUE(f.sxd.SelectStr.empty());
            if (k.action == 24) {
                // The entry the Cancel left on the ring: the next Undo.
                f.Run({24});
                EXPECT_EQ(f.Records(), restored);
            }
        } else {
            EXPECT_EQ(f.Records(), k.action == 24 ? restored : inserted);
        }
    }
}

// A block whose Block was undone is inserted again: it is in use, so
// neither the next Block nor the close of the drawing deletes its files
// (the shared library's copy included). Without the insert, the close
// still deletes them.
TEST(InterpBlocks, AnUndoneBlockInsertedAgainKeepsItsFiles)
{
    struct Case {
        const char* what;
        bool insertAgain, newBlock;
        bool libraryKept, drawingKept;
    };
    const Case cases[] = {
        {"inserted, then a new block", true, true, true, true},
        {"inserted, then the drawing closes", true, false, true, true},
        {"not inserted, the drawing closes", false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FilesControl f;
        BlocksTwoLinesAsDoor(f);
        f.Point(5, 5);
        f.c.Steps().runSelection = true;
        f.c.Steps().runRedrawWalk = true;
        f.Run({24});
        f.c.Step();
        ASSERT_EQ(f.Records().size(), 2u);
        ASSERT_EQ(f.sxd.BFKill, "DOOR    ");
        if (k.insertAgain) {
            f.kelo.SetBlockName("door");
            f.Run({41});
            ASSERT_EQ(f.sxd.BlockOn, 1);
            f.Point(20, 20);
            ASSERT_EQ(f.Records().size(), 3u);
            EXPECT_TRUE(f.sxd.BFKill.empty());
        }
        if (k.newBlock) {
            f.Line(50, 50, 60, 50);
            f.kelo.SetBlockName("win");
            f.Run({40});
            f.Point(50, 50);
            EXPECT_TRUE(LibFileIO::FileExists(f.libDir + "WIN.BLK"));
        }
        f.sxd.CloseSxdFiles(1);
        EXPECT_EQ(LibFileIO::FileExists(f.libDir + "DOOR.BLK"), k.libraryKept);
        EXPECT_EQ(LibFileIO::FileExists(f.Klf() + "DOOR.BLK"), k.drawingKept);
    }
}

TEST(InterpBlocks, AQuestionMarkRingsForBlockAndAsksTheFileToolForInsert)
{
    {
        FilesControl f;
        f.Line(0, 0, 1, 0);
        f.kelo.SetBlockName("?");
        f.Run({40});
        EXPECT_EQ(f.beeps, 1);
        EXPECT_EQ(f.sxd.BlockOn, 0);
        EXPECT_EQ(f.Records().size(), 1u);
        EXPECT_TRUE(f.sxd.SelectStr.empty());
    }
    FilesControl f;
    BlocksSavedDrawing(f, f.c.data.path().toStdString() + "/door");
    ASSERT_TRUE(f.kelo.CopyAndConvertToBlockFile(f.c.data.path().toStdString() + "/door.KLO", f.libDir + "DOOR.BLK",
                                                 true));
    cModLb1& lb1 = NeedPart(f.c.In().Parts().ModLb1);
    cModLb1Calls* kept = lb1.Calls();
    BlocksFileTool tool(f.c.In().Parts());
    tool.pick = "door";
    lb1.Calls(&tool);
    f.kelo.SetBlockName("?");
    const std::string drawing = f.c.Dim().sKeloFile;
    f.Run({41});
    lb1.Calls(kept);
    EXPECT_EQ(tool.asked, std::vector<std::string>{"BLK"});
    EXPECT_EQ(f.c.Dim().sKeloFile, drawing);
    EXPECT_EQ(f.a.blockname, "DOOR"); // the loop took the picked name
    EXPECT_EQ(f.sxd.BlockOn, 1);
    EXPECT_EQ(f.sxd.lineon, 2);
}

TEST(InterpBlocks, InsertKloNamesTheBlockAfterTheDrawingsTitle)
{
    struct Case {
        const char* file;
        const char* block;
    };
    // The name is cut after its eighth letter, never inside one.
    for (const Case& k : {Case{"PLANFILE", "PLANFILE"}, Case{"PLANFIL", "PLANFIL@"}, Case{"AB", "AB@"},
                          Case{"ΠΙΝΑΚΑΣ", "ΠΙΝΑΚΑΣ@"}, Case{"ΠΙΝΑΚΑΣΦΩΤΩΝ", "ΠΙΝΑΚΑΣΦ"}}) {
        SCOPED_TRACE(k.file);
        FilesControl f;
        f.c.In().Parts().Settings->currentLcid = 1032; // Greek: code page 1253
        const std::string path = f.c.data.path().toStdString() + "/" + k.file;
        BlocksSavedDrawing(f, path);
        const size_t before = f.Records().size();
        NeedPart(f.c.In().Parts().Direct).Set_KloInData(path + ".KLO", "", 3, 4, 0, 1, 0, {""});
        f.Run({117});
        EXPECT_TRUE(LibFileIO::FileExists(f.libDir + k.block + ".BLK"));
        EXPECT_TRUE(LibFileIO::FileExists(f.Klf() + k.block + ".BLK"));
        EXPECT_EQ(f.Records().size(), before + 1); // the insert, at the stored point
        EXPECT_EQ(f.sxd.BlockOn, 0);
    }
}

TEST(InterpBlocks, InsertKloOfAMissingFileInsertsTheNamedBlock)
{
    FilesControl f;
    BlocksSavedDrawing(f, f.c.data.path().toStdString() + "/door");
    ASSERT_TRUE(f.kelo.CopyAndConvertToBlockFile(f.c.data.path().toStdString() + "/door.KLO", f.libDir + "DOOR.BLK",
                                                 true));
    const size_t before = f.Records().size();
    NeedPart(f.c.In().Parts().Direct).Set_KloInData(f.c.data.path().toStdString() + "/gone.KLO", "door", 3, 4, 0, 1, 0,
                                                   {""});
    f.Run({117});
    EXPECT_EQ(f.Records().size(), before + 1);
    EXPECT_TRUE(LibFileIO::FileExists(f.Klf() + "DOOR.BLK"));
    EXPECT_FALSE(LibFileIO::FileExists(f.libDir + "GONE.BLK"));
}

TEST(InterpBlocks, APresetPointIsUsedOnce)
{
    FilesControl f;
    BlocksSavedDrawing(f, f.c.data.path().toStdString() + "/door");
    ASSERT_TRUE(f.kelo.CopyAndConvertToBlockFile(f.c.data.path().toStdString() + "/door.KLO", f.libDir + "DOOR.BLK",
                                                 true));
    const size_t before = f.Records().size();
    f.a.PresetX = 7, f.a.PresetY = 8, f.a.PresetOn = -1;
    f.kelo.SetBlockName("DOOR");
    f.Run({41});
    EXPECT_EQ(f.Records().size(), before + 1);
    EXPECT_EQ(f.a.PresetOn, 0);
    EXPECT_EQ(f.sxd.BlockOn, 0);
    // The next Insert waits for its point.
    f.kelo.SetBlockName("DOOR");
    f.Run({41});
    EXPECT_EQ(f.Records().size(), before + 1);
    EXPECT_EQ(f.sxd.BlockOn, 1);
    EXPECT_EQ(f.a.pointOn, 1);
    f.Point(1, 1);
    EXPECT_EQ(f.Records().size(), before + 2);
}

TEST(InterpBlocks, AFailedPreparationShowsItsMessageAndDropsTheSelection)
{
    struct Case {
        int16_t action;
        const char* name;
        int16_t message;
    };
    for (const Case& k : {Case{40, "DOOR", 9}, Case{41, "GONE", 10}, Case{117, "PLAN", 58}}) {
        SCOPED_TRACE(k.message);
        FilesControl f;
        MessageLinks& messages = f.c.Messages();
        f.Line(0, 0, 1, 0);
        FilesWrite(f.libDir + "DOOR.BLK", "old");
        if (k.message == 58) {
            const std::string path = f.c.data.path().toStdString() + "/plan";
            BlocksSavedDrawing(f, path);
            LibFileIO::MakeDir(f.Klf());
            FilesWrite(f.Klf() + "0~1.BLK", "x");
            NeedPart(f.c.In().Parts().Direct).Set_KloInData(path + ".KLO", "", 0, 0, 0, 1, 0, {""});
        } else {
            f.kelo.SetBlockName(k.name);
        }
        f.Run({k.action});
        EXPECT_EQ(messages.shown, std::vector<int16_t>{k.message});
        EXPECT_TRUE(f.sxd.SelectStr.empty());
        EXPECT_EQ(f.sxd.BlockOn, 0);
        EXPECT_EQ(f.sxd.lineon, 0);
    }
}
