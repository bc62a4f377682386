// The exchange with the document editor through the program folder's
// lexor.rtf, with a fake lexor script, and the store of a subcategory's two
// memos through the quotation editor's memo recordset.
#include "quotation/documents/LexorExchange.h"
#include "platform/forms/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/CodePage.h"
#include "quotation/documents/MemoStore.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>
#include "tests/support/InstalledProgram.h"
#include "tests/support/StartedPrograms.h"

namespace {

// Installed beside the program, it records how it was started in the data
// folder (the folder of the exchange file it is given), keeps what it was
// given, then does what the file "mode" there says: "reply" writes
// reply.rtf into lexor.rtf, "nothing" leaves it, "delete" removes it.
const char* const FakeLexor = R"(#!/bin/sh
here=$(dirname "$1")
printf '%s\n%s\n' "$#" "$1" > "$here/args"
cp "$1" "$here/seen.rtf"
case $(cat "$here/mode") in
  reply) cp "$here/reply.rtf" "$here/lexor.rtf" ;;
  delete) rm -f "$here/lexor.rtf" ;;
esac
)";

// Works with two folders: programs, where the editor must be installed to be found, and dir, the
// data folder that holds lexor.rtf and the files the fake script leaves behind.
class ExchangeTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        box = std::make_unique<forms::RichTextBox>();
    }
    // Can be called again within a test to change the mode; the script is simply written anew.
    void InstallLexor(const char* mode)
    {
        QFile f(QDir(programs.path()).filePath(QStringLiteral("lexor")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FakeLexor);
        f.close();
        // Without the execute permission the script could not be started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(QStringLiteral("mode"), mode);
    }
    // The file is closed, and so flushed, when f goes out of scope; the bytes are on disk by the
    // time the caller goes on.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file reads as empty. The tests rely on this for "args": the script always writes
    // something there, so empty means it did not run.
    QByteArray Read(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<forms::RichTextBox> box;
};

// Holds what an exchange could lose: leading blanks, both kinds of quotes, an empty line and Greek
// letters.
const QString Memo = QStringLiteral("  Πρώτη, \"δεύτερη\" και 'τρίτη'\r\n\r\n   Σημείωση: 3,5 m, τέλος.");

TEST_F(ExchangeTest, MemoGoesToLexorAndComesBackWhole)
{
    InstallLexor("reply");
    const QString corrected = Memo + QStringLiteral("\r\nΔιορθωμένο, \"ναι\".");
    // lexor's answer carries the Greek as bytes of code page 1253.
    QString body = corrected;
    // RTF ignores bare line ends, so each one needs a \par to come back as a line break in the
    // box.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\\par\r\n"));
    Write(QStringLiteral("reply.rtf"), "{\\rtf1\\ansi\\ansicpg1253 " + rt::ToAnsi(body, 1253) + "}\r\n");
    box->SetText(Memo);
    // Taken before the correction, which replaces the box's content.
    const QString sent = box->TextRTF();
    // Returns only after the editor has ended, so its files and the box can be checked at once.
    LexorExchange::CorrectBox(*box);
    // One argument: the program folder's lexor.rtf, holding the box's RTF and CR LF.
    EXPECT_EQ(Read(QStringLiteral("args")), "1\n" + QFile::encodeName(dir.filePath("lexor.rtf")) + "\n");
    // The script copies the file before it writes its reply, so this is what the program sent.
    EXPECT_EQ(Read(QStringLiteral("seen.rtf")), rt::ToAnsi(sent, 1253) + "\r\n");
    EXPECT_EQ(box->Text(), corrected);
}

TEST_F(ExchangeTest, AnEditorThatWritesNothingLeavesTheMemo)
{
    // After "nothing" the exchange file still holds the memo as sent; after "delete" there is no
    // file to read back. Neither may empty or change the box.
    for (const char* mode : {"nothing", "delete"}) {
        SCOPED_TRACE(mode);
        InstallLexor(mode);
        box->SetText(Memo);
        const QString before = box->TextRTF();
        LexorExchange::CorrectBox(*box);
        // Shows that the editor did run, so the unchanged memo is not due to a start that failed.
        EXPECT_FALSE(Read(QStringLiteral("args")).isEmpty());
        EXPECT_EQ(box->TextRTF(), before);
        // Otherwise the second round could pass on the first round's file.
        QFile::remove(dir.filePath(QStringLiteral("args")));
    }
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(ExchangeTest, AnExchangeFileThatCannotBeWrittenIsReportedAndStartsNothing)
{
    InstallLexor("reply");
    // If the editor were started after all, this text would end up in the box and the last check
    // would fail.
    Write(QStringLiteral("reply.rtf"), "{\\rtf1 other}");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("lexor.rtf")));   // no file can take its place
    box->SetText(Memo);
    LexorExchange::CorrectBox(*box);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_TRUE(Read(QStringLiteral("args")).isEmpty());
    EXPECT_EQ(box->Text(), Memo);
}

// A lexor in the data folder, which others may write, is never run, in
// whatever letter case: only the one beside the program is.
TEST_F(ExchangeTest, OnlyTheLexorBesideTheProgramIsStarted)
{
    testsupport::PlantPrograms(dir.path(), {QStringLiteral("lexor"), QStringLiteral("LeXoR"), QStringLiteral("LEXOR")});
    EXPECT_TRUE(LexorExchange::EditorProgram().isEmpty());
    box->SetText(Memo);
    LexorExchange::CorrectBox(*box);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].text, LexorExchange::MissingEditor);
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.path()));

    // The planted ones stay in the data folder, so this shows that the right one is chosen while
    // both are present.
    InstallLexor("nothing");
    EXPECT_EQ(LexorExchange::EditorProgram(), QDir(programs.path()).filePath(QStringLiteral("lexor")));
    LexorExchange::CorrectBox(*box);
    // Only the installed script writes this file, so it proves which one was started.
    EXPECT_EQ(Read(QStringLiteral("args")), "1\n" + QFile::encodeName(dir.filePath("lexor.rtf")) + "\n");
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.path()));
}

TEST_F(ExchangeTest, WithoutLexorTheUserIsToldAndTheMemoStays)
{
    ASSERT_TRUE(LexorExchange::EditorProgram().isEmpty());
    box->SetText(Memo);
    const QString before = box->TextRTF();
    LexorExchange::CorrectBox(*box);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Δεν βρέθηκε ο κειμενογράφος lexor"));
    EXPECT_EQ(box->TextRTF(), before);
    // With no editor to start, no exchange file may be left behind either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lexor.rtf"))));
}

// Keeps one recordset on subcategory 5 open for the whole test, as MemoStore works through a
// recordset its caller owns. The table starts empty.
class MemoStoreTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        db = dao::OpenDatabase(dir.filePath(QStringLiteral("tavlora.mdb")));
        // The key is selected along with the memos so that a row added through this recordset can
        // carry it.
        rs = db->OpenRecordset(QStringLiteral("select memo, memo_proyp ,aa_ypokathgorias from memoypokathgorias "
                                              "where aa_ypokathgorias=5"));
    }
    void TearDown() override
    {
        // The recordset is released before the database it was opened on.
        rs.reset();
        db.reset();
        InstalledProgramTest::TearDown();
    }
    // Counts the whole table through a recordset of its own, so a row stored under a wrong key
    // would be counted as well.
    long Rows()
    {
        auto c = db->OpenRecordset(QStringLiteral("select count(*) from memoypokathgorias"), dao::dbOpenSnapshot);
        return (*c)[0].toLong();
    }
    dao::DatabasePtr db;
    dao::RecordsetPtr rs;
};

TEST_F(MemoStoreTest, StoreAddsTheMissingRowThenEditsIt)
{
    EXPECT_EQ(MemoStore::Load(*rs, 5).offer, QString());
    EXPECT_EQ(MemoStore::Load(*rs, 5).budget, QString());
    MemoStore::Store(*rs, 5, {QStringLiteral("{\\rtf1 A}"), QStringLiteral("{\\rtf1 B}")});
    EXPECT_EQ(Rows(), 1);
    // The recordset was opened when no row matched, yet the second Store must find the row the
    // first one added; otherwise there would be two.
    MemoStore::Store(*rs, 5, {QStringLiteral("{\\rtf1 C}"), QStringLiteral("{\\rtf1 C}")});
    EXPECT_EQ(Rows(), 1);
    const MemoStore::Memos m = MemoStore::Load(*rs, 5);
    EXPECT_EQ(m.offer, QStringLiteral("{\\rtf1 C}"));
    EXPECT_EQ(m.budget, QStringLiteral("{\\rtf1 C}"));
    // Opened without the filter, to see the key the new row really got.
    auto row = db->OpenRecordset(QStringLiteral("select aa_ypokathgorias from memoypokathgorias"));
    EXPECT_EQ((*row)[0].toLong(), 5);
}

TEST_F(MemoStoreTest, TheEditorsModeChoosesTheMemoItShows)
{
    const MemoStore::Memos m{QStringLiteral("offer"), QStringLiteral("budget")};
    // Mode 0 shows the offer's memo, modes 1 and 2 the budget's.
    EXPECT_EQ(MemoStore::OfMode(m, 0), QStringLiteral("offer"));
    EXPECT_EQ(MemoStore::OfMode(m, 1), QStringLiteral("budget"));
    EXPECT_EQ(MemoStore::OfMode(m, 2), QStringLiteral("budget"));
}

TEST_F(MemoStoreTest, AFailedStoreIsReportedAndChangesNothing)
{
    // The row must exist first: the trigger below fires on updates only, so adding a row would
    // still succeed.
    MemoStore::Store(*rs, 5, {QStringLiteral("old"), QStringLiteral("old")});
    // Another writer's rule refuses every change of the row.
    sqlite3* raw = nullptr;
    // A separate connection to the same file, closed again before the store is tried.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("tavlora.mdb")).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "create trigger refuse before update on memoypokathgorias "
                                "begin select raise(abort, 'refused'); end", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // The refusal comes back as false together with one message to the user, and the row keeps its
    // old memos.
    EXPECT_FALSE(MemoStore::StoreOrReport(*rs, 5, {QStringLiteral("new"), QStringLiteral("new")}));
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
    EXPECT_EQ(MemoStore::Load(*rs, 5).offer, QStringLiteral("old"));
}

} // namespace
