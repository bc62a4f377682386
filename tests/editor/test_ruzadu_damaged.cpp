// Damaged and bad job drawings met through the real window: what was saved
// before is never lost, whatever the editor can read of it.
#include "tests/editor/RuzaduFixture.h"

#include <QDir>
#include <QFileInfo>

namespace ruzadutest {
namespace {

using ruzadu::State;

class RuzaduDamagedTest : public RuzaduTest {
protected:
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Drawing() const { return EditorFile(QStringLiteral("J1_1.KLO")); }
    void Close()
    {
        window.reset();
        State().Reset();
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
    }
    // The job's installation drawing with n lines, saved and closed.
    QByteArray SavedDrawing(int n)
    {
        auto& w = StartReal();
        ruzadu::KeloCalls::ItemPen pen;
        for (int i = 0; i < n; ++i)
            EXPECT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, float(i), 0, 0, float(i), 20, 0, pen), 0);
        w.SaveDrawingAndSnapshots();
        EXPECT_TRUE(w.DrawingSaved);
        Close();
        return ReadAll(Drawing());
    }
    // "Επιστροφή" answered Yes: the drawing saved, the program ended.
    void CloseSaving()
    {
        forms::Script::Answer(forms::vbYes);
        window->menu_exit[10]->trigger();
        EXPECT_TRUE(window->Ended());
        Close();
    }
    // The files of the editor's folder that hold exactly these bytes.
    QStringList FilesHolding(const QByteArray& bytes) const
    {
        QStringList out;
        for (const QString& f : QDir(Editor()).entryList(QDir::Files))
            if (ReadAll(EditorFile(f)) == bytes) out << f;
        return out;
    }
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Message)) out.push_back(p.text);
        return out;
    }
};

// A drawing cut short, or overwritten with bytes of no drawing, opens with
// what the editor can read of it; answering Yes on close keeps the file as
// it was beside the new drawing, once, and the new drawing opens whole.
TEST_F(RuzaduDamagedTest, ADrawingThatDidNotLoadWholeIsKeptBesideTheSavedOne)
{
    HandOver("1");
    JobDatabase();
    const QByteArray whole = SavedDrawing(60);
    ASSERT_GT(whole.size(), 1000);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool someRead;  // the records before the cut are read
    };
    const Case cases[] = {
        {"cut", whole.left(whole.size() * 2 / 3), true},
        {"garbage", QByteArray(3000, '\x5A'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(Editor()).entryList({QStringLiteral("J1_1.KLO*")}, QDir::Files))
            QFile::remove(EditorFile(f));
        WriteFile(Drawing(), c.bytes);
        forms::Script::ClearLog();
        StartReal();
        const size_t read = AllHandles().size();
        EXPECT_EQ(read > 0, c.someRead) << read;
        EXPECT_LT(read, 60u);
        CloseSaving();
        // The damaged file, byte for byte, under a name of its own.
        EXPECT_EQ(FilesHolding(c.bytes), QStringList{QStringLiteral("J1_1.KLO.damaged")});
        const auto messages = MessageTexts();
        ASSERT_FALSE(messages.empty());
        // Told in the editor's language, Greek.
        EXPECT_TRUE(messages.back().endsWith(QStringLiteral("φυλάχτηκε ως ") + EditorFile(QStringLiteral("J1_1.KLO.damaged")) + u'.'))
            << messages.back().toStdString();
        for (const QString& m : messages)
            EXPECT_FALSE(m.contains(QStringLiteral("drawing file"))) << m.toStdString();

        // The saved drawing opens whole with what was read, and a later
        // save leaves the kept copy alone.
        forms::Script::ClearLog();
        auto& w = StartReal();
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(AllHandles().size(), read);
        ruzadu::KeloCalls::ItemPen pen;
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 30, 0, 20, 30, 0, pen), 0);
        CloseSaving();
        EXPECT_EQ(FilesHolding(c.bytes), QStringList{QStringLiteral("J1_1.KLO.damaged")});
        EXPECT_EQ(QDir(Editor()).entryList({QStringLiteral("J1_1.KLO*")}, QDir::Files),
                  (QStringList{QStringLiteral("J1_1.KLO"), QStringLiteral("J1_1.KLO.damaged")}));
        StartReal();
        EXPECT_EQ(AllHandles().size(), read + 1);
        Close();
    }
}

// A second damage of the same drawing finds the first copy kept: the new
// one takes the next free name.
TEST_F(RuzaduDamagedTest, AnEarlierCopyIsNeverWrittenOver)
{
    HandOver("1");
    JobDatabase();
    WriteFile(EditorFile(QStringLiteral("J1_1.KLO.damaged")), "first");
    WriteFile(Drawing(), QByteArray(500, '\x01'));
    StartReal();
    CloseSaving();
    EXPECT_EQ(ReadAll(EditorFile(QStringLiteral("J1_1.KLO.damaged"))), QByteArray("first"));
    EXPECT_EQ(ReadAll(EditorFile(QStringLiteral("J1_1.KLO.damaged2"))), QByteArray(500, '\x01'));
}

// An empty drawing file holds nothing to keep: it opens empty with the
// control's message and the save writes the drawing in its place. A folder
// under the drawing's name is no drawing: a new one opens, its save is told
// as not done and keeps the window, and the folder stays as it was.
TEST_F(RuzaduDamagedTest, AnEmptyDrawingOrAFolderUnderItsNameLosesNothing)
{
    HandOver("1");
    JobDatabase();
    WriteFile(Drawing(), QByteArray());
    forms::Script::ClearLog();
    StartReal();
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_TRUE(MessageTexts()[0].startsWith(Drawing() + QStringLiteral(": ")));
    CloseSaving();
    EXPECT_EQ(QDir(Editor()).entryList({QStringLiteral("J1_1.KLO*")}, QDir::Files), QStringList{QStringLiteral("J1_1.KLO")});
    forms::Script::ClearLog();
    StartReal();
    EXPECT_TRUE(MessageTexts().empty());
    Close();

    ASSERT_TRUE(QFile::remove(Drawing()));
    ASSERT_TRUE(QDir().mkpath(Drawing()));
    WriteFile(Drawing() + QStringLiteral("/inside.txt"), "kept");
    auto& w = StartReal();
    EXPECT_TRUE(w.IsUnnamedDrawing());
    forms::Script::ClearLog();
    forms::Script::Answer(forms::vbYes);
    w.menu_exit[10]->trigger();
    EXPECT_FALSE(w.Ended());
    const auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[1].text, QString::fromUtf8("Το σχέδιο δεν φυλάχτηκε"));
    forms::Script::Answer(forms::vbNo);
    w.menu_exit[10]->trigger();
    EXPECT_TRUE(w.Ended());
    Close();
    EXPECT_EQ(ReadAll(Drawing() + QStringLiteral("/inside.txt")), QByteArray("kept"));
}

} // namespace
} // namespace ruzadutest
