// The units form on the base price list: listing in order, insert, change
// and delete through the form's own controls, and the refusals.
#include "quotation/documents/Monades.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include "tests/support/InstalledProgram.h"

namespace {

class UnitsTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        CurrentFile = QStringLiteral("tavlora.mdb");
        db = dao::OpenDatabase(dir.filePath(CurrentFile));
        db->Execute(QStringLiteral("delete from monades"));
    }
    void TearDown() override
    {
        form.reset();
        db.reset();
        InstalledProgramTest::TearDown();
    }
    Monades& Open()
    {
        form = std::make_unique<Monades>();
        form->Show();
        return *form;
    }
    // Types the text into the box, a key press per character (Greek has no
    // key of its own on the test keyboard).
    void Enter(const QString& text)
    {
        form->Text1[0]->SetText(QString());
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form->Text1[0], &press);
        }
    }
    void Press(int index) { QTest::mouseClick(form->Command1[index], Qt::LeftButton); }
    void Insert(const QString& text)
    {
        Enter(text);
        Press(0);
    }
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < form->DBList1->ListCount(); ++i)
            out << form->DBList1->List(i);
        return out;
    }
    QStringList Stored() const
    {
        QStringList out;
        auto rs = db->OpenRecordset(QStringLiteral("select perigrafh from monades order by perigrafh"),
                                    dao::dbOpenSnapshot);
        for (; !rs->IsEOF(); rs->MoveNext())
            out << (*rs)[0].toText();
        return out;
    }
    const forms::Prompt& LastPrompt() { return forms::Script::Log().back(); }

    dao::DatabasePtr db;
    std::unique_ptr<Monades> form;
};

TEST_F(UnitsTest, InsertListsUnitsInOrderTrimmedAndTwiceWhenGivenTwice)
{
    Monades& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("Επεξερασία του πίνακα με τις μονάδες"));
    EXPECT_EQ(f.Command1[3]->Caption(), QStringLiteral("E&ξοδος   "));
    EXPECT_EQ(f.DBList1->ListCount(), 0);
    // The units list keeps its own regular font inside the bold frame.
    EXPECT_TRUE(f.Frame1[1]->font().bold());
    EXPECT_FALSE(f.DBList1->font().bold());
    QTest::mouseClick(f.DBList1->viewport(), Qt::LeftButton);   // an empty list: nothing happens
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());

    for (const char* unit : {"Τεμ.", "m", "μ2", "Κιλ", "Τεμ.", " m2 "})
        Insert(QString::fromUtf8(unit));
    EXPECT_EQ(Listed(), (QStringList{"m", "m2", "Κιλ", "μ2", "Τεμ.", "Τεμ."}));
    EXPECT_EQ(Stored(), Listed());
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());
    EXPECT_TRUE(forms::Script::Log().empty());

    Enter(QStringLiteral("abcdef"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("abcde"));
}

TEST_F(UnitsTest, BlankTextIsRefusedBesideTheTextBox)
{
    Monades& f = Open();
    for (int button : {0, 1}) {
        f.Command1[1]->SetEnabled(true);
        forms::Script::ClearLog();
        Enter(QStringLiteral("   "));
        Press(button);
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        EXPECT_EQ(LastPrompt().text, QStringLiteral("Η περιγραφή της μονάδας δεν μπορεί να είναι κενή"));
        const double x = forms::TwipsLeft(&f) + forms::TwipsLeft(f.Frame1[0]) + forms::TwipsLeft(f.Text1[0]) + 500;
        const double y = forms::TwipsTop(&f) + forms::TwipsTop(f.Frame1[0]) + forms::TwipsTop(f.Text1[0]) + 700;
        EXPECT_EQ(LastPrompt().position, QPointF(x / forms::TwipsPerPixel, y / forms::TwipsPerPixel));
    }
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(UnitsTest, ChangeAndDeleteAskFirstAndActOnTheDoubleClickedUnit)
{
    db->Execute(QStringLiteral("insert into monades (perigrafh) values ('m'), ('Κιλ'), ('Τεμ.')"));
    Monades& f = Open();
    EXPECT_FALSE(f.Command1[1]->Enabled());
    EXPECT_FALSE(f.Command1[2]->Enabled());
    // A click shows the unit and leaves change and delete off; a double click turns them on.
    QListWidget& list = *f.DBList1;
    const QPoint kil = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, kil);
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("Κιλ"));
    EXPECT_FALSE(f.Command1[1]->Enabled());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, kil);
    ASSERT_TRUE(f.Command1[1]->Enabled());
    ASSERT_TRUE(f.Command1[2]->Enabled());

    // No to either question changes nothing.
    Enter(QStringLiteral("kg"));
    forms::Script::Answer(forms::vbNo);
    Press(1);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Να κάνω τη μεταβολή της περιγραφής στη μονάδα;"));
    forms::Script::Answer(forms::vbNo);
    Press(2);
    EXPECT_EQ(LastPrompt().text, QStringLiteral("Να διαγράψω τη μονάδα;"));
    EXPECT_EQ(Stored(), (QStringList{"m", "Κιλ", "Τεμ."}));

    // Yes: the unit double-clicked changes; the buttons go off.
    Press(1);
    EXPECT_EQ(Stored(), (QStringList{"kg", "m", "Τεμ."}));
    EXPECT_EQ(Listed(), Stored());
    EXPECT_FALSE(f.Command1[1]->Enabled());
    EXPECT_TRUE(f.Text1[0]->Text().isEmpty());

    // Insert after a double click: change and delete go off, since the list
    // now stands on its first unit.
    f.DBList1->DblClickItem(2);
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("Τεμ."));
    Insert(QStringLiteral("m3"));
    EXPECT_FALSE(f.Command1[1]->Enabled());
    EXPECT_FALSE(f.Command1[2]->Enabled());

    f.DBList1->DblClickItem(0);
    Press(2);
    EXPECT_EQ(Stored(), (QStringList{"m", "m3", "Τεμ."}));

    Press(3);
    EXPECT_TRUE(f.isHidden());
}

} // namespace
