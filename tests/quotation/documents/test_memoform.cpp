// The memo form over the quotation editor on a small job: load, copies,
// store and return, and the correction through a fake document editor.
#include "quotation/documents/memoForm.h"
#include "quotation/jobs/Tavlora1.h"
#include "tests/quotation/jobs/QuotationFixture.h"
#include "tests/support/StartedPrograms.h"

#include <QTest>
#include <memory>

namespace {

// A memo as the program stores it: the RTF a rich-text box gives.
QString Rtf(const QString& html)
{
    forms::RichTextBox box;
    box.setHtml(html);
    return box.TextRTF();
}

class MemoFormTest : public QuotationFixture {
protected:
    void SetUp() override
    {
        QuotationFixture::SetUp();
        if (HasFatalFailure()) return;
        Offer = Rtf(QStringLiteral("<b>Προσφορά</b>, πρώτη"));
        Budget = Rtf(QStringLiteral("Προϋπολογισμός"));
    }
    QString Offer, Budget;
    void TearDown() override
    {
        e.reset();
        QuotationFixture::TearDown();
    }
    // The editor in a mode, listing subcategory 5.
    Tavlora1& Open(int16_t mode)
    {
        EditorMode = mode;
        e = std::make_unique<Tavlora1>();
        e->Load();
        e->T1->SetSelectedItem(e->T1->Nodes()(QStringLiteral("Y5")));
        e->T1_Click();
        return *e;
    }
    // Clicks the editor's memo box; the action runs on the memo form shown.
    void WithMemoForm(const std::function<void(memoForm&)>& action)
    {
        bool shown = false;
        forms::Script::OnModal([&](QWidget* w) {
            auto* f = qobject_cast<memoForm*>(w);
            ASSERT_NE(f, nullptr);
            shown = true;
            action(*f);
        });
        e->Text1_Click();
        EXPECT_TRUE(shown);
    }
    static QString Plain(forms::RichTextBox* box) { return box->Text().trimmed(); }
    std::unique_ptr<Tavlora1> e;
};

TEST_F(MemoFormTest, CopyDownThenLeaveStoresBothAndHandsBackTheModesMemo)
{
    Exec("insert into memoYpokathgorias (aa_ypokathgorias, memo, memo_proyp) values (5, ?, ?)",
         {rt::Variant(Offer), rt::Variant(Budget)});
    Open(2);
    WithMemoForm([&](memoForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Παρατηρήσεις "));
        EXPECT_EQ(Plain(f.Text1[0]), QStringLiteral("Προσφορά, πρώτη"));
        EXPECT_EQ(Plain(f.Text1[1]), QStringLiteral("Προϋπολογισμός"));
        QTest::mouseClick(f.Command1[2], Qt::LeftButton);   // the offer down into the budget
        EXPECT_EQ(Plain(f.Text1[1]), QStringLiteral("Προσφορά, πρώτη"));
        // A copy alone changes no row.
        EXPECT_EQ(Rows(QStringLiteral("select memo_proyp from memoYpokathgorias")), Budget + "\n");
        QTest::mouseClick(f.Command1[0], Qt::LeftButton);
    });
    const QString memo = Rows(QStringLiteral("select memo from memoYpokathgorias"));
    EXPECT_EQ(Rows(QStringLiteral("select memo_proyp from memoYpokathgorias")), memo);
    EXPECT_TRUE(memo.startsWith(QStringLiteral("{\\rtf")));
    // Budget mode: the budget memo goes back to the editor's box, formatted.
    EXPECT_EQ(Plain(e->Text1), QStringLiteral("Προσφορά, πρώτη"));
    EXPECT_TRUE(e->Text1->TextRTF().contains(QStringLiteral("\\b")));
}

TEST_F(MemoFormTest, OfferModeHandsBackTheOfferMemoAndAMissingRowIsAdded)
{
    Open(0);
    WithMemoForm([&](memoForm& f) {
        EXPECT_EQ(Plain(f.Text1[0]), QString());               // no row: two empty boxes
        EXPECT_EQ(Plain(f.Text1[1]), QString());
        f.Text1[1]->SetTextRTF(Budget);
        f.Command1_Click(1);                                   // the budget up into the offer
        f.Text1[1]->SetTextRTF(QString());
        f.Command1_Click(0);
    });
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from memoYpokathgorias where aa_ypokathgorias = 5")),
              QStringLiteral("1\n"));
    EXPECT_EQ(Plain(e->Text1), QStringLiteral("Προϋπολογισμός"));
    // Both are stored, the empty budget box too (as an empty document).
    EXPECT_TRUE(Rows(QStringLiteral("select memo_proyp from memoYpokathgorias")).startsWith(QStringLiteral("{\\rtf")));
}

TEST_F(MemoFormTest, CorrectionGoesThroughTheDocumentEditor)
{
    // A document editor beside the program that writes its corrected memo
    // back into the exchange file; one planted in the data folder never runs.
    testsupport::PlantPrograms(dir.path(), {QStringLiteral("lexor"), QStringLiteral("Lexor")});
    QFile lexor(QDir(programs.path()).filePath(QStringLiteral("lexor")));
    ASSERT_TRUE(lexor.open(QIODevice::WriteOnly));
    lexor.write("#!/bin/sh\nprintf '%s' '{\\rtf1\\ansi Corrected, \"quoted\"\\par}' > \"$1\"\n");
    lexor.close();
    lexor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Open(1);
    WithMemoForm([&](memoForm& f) {
        f.Text1[1]->SetTextRTF(Budget);
        QTest::mouseClick(f.Command1[4], Qt::LeftButton);
        EXPECT_EQ(Plain(f.Text1[1]), QStringLiteral("Corrected, \"quoted\""));
        EXPECT_EQ(Plain(f.Text1[0]), QString());
        // Stored only when the user leaves.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from memoYpokathgorias")), QStringLiteral("0\n"));
        f.Command1_Click(0);
    });
    EXPECT_TRUE(Rows(QStringLiteral("select memo_proyp from memoYpokathgorias")).contains(QStringLiteral("Corrected")));
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.path()));
}

} // namespace
