// The rename box and the drawing editor's variant of it.
#include "platform/forms/Forms.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QTest>

namespace {

class RenameBoxTest : public testsupport::ProgramFolderTest {
protected:
    // Shows the box modally as an opener does, with `propose` set after the
    // load, runs the user's action, and reads Text1 afterwards.
    QString Ask(FR_Metenomasia& f, const QString& propose, const std::function<void(FR_Metenomasia&)>& user)
    {
        f.Load();
        if (!propose.isEmpty())
            f.Text1->SetText(propose);
        // Set before ShowModal, which does not return until the user's part has been played.
        forms::Script::OnModal([&](QWidget*) { user(f); });
        forms::ShowModal(&f);
        // The box has no return value: its answer is what Text1 holds once it is hidden, so this
        // comes before Unload.
        const QString answer = f.Text1->Text();
        f.Unload();
        return answer;
    }
};

TEST_F(RenameBoxTest, AnswersAsTheOpenerReadsThem)
{
    // An empty answer tells the opener to keep the old name; propose is the text it offers, empty
    // for none.
    struct Case {
        const char* propose;
        std::function<void(FR_Metenomasia&)> user;
        const char* answer;
    };
    auto confirm = [](FR_Metenomasia& f) { QTest::mouseClick(f.Command1[1], Qt::LeftButton); };
    // The third row types punctuation between letters, and only letters, the blank and the digit
    // remain. The fourth types 41 characters and keeps 40. The last closes the box after typing,
    // and the answer is empty although both a proposal and typed text were there.
    const Case cases[] = {
        {"", confirm, ""},
        {"Τίτλος", confirm, "Τίτλος"},
        {"", [&](FR_Metenomasia& f) { f.Text1->TypeText(QStringLiteral("Α,.-/!\"#$%&'()*+Ω 1")); confirm(f); },
         "ΑΩ 1"},
        {"", [&](FR_Metenomasia& f) { f.Text1->TypeText(QString(41, u'x')); confirm(f); },
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        // Closed by the close box: the old name stays.
        {"Τίτλος", [](FR_Metenomasia& f) { f.Text1->TypeText(QStringLiteral("Νέο")); f.close(); }, ""},
    };
    for (const Case& c : cases) {
        FR_Metenomasia f;
        EXPECT_EQ(Ask(f, QString::fromUtf8(c.propose), c.user), QString::fromUtf8(c.answer)) << c.answer;
    }
}

TEST_F(RenameBoxTest, EnterMovesToTheButtonWithoutPressingIt)
{
    FR_Metenomasia f;
    f.Show();
    f.Text1->SetFocus();
    // focusWidget only reports a widget of the active window, so without this the last check could
    // fail.
    QApplication::setActiveWindow(&f);
    // The "\r" is the Enter key: it must not end up in the text, and the box stays open because
    // the button only receives the focus.
    f.Text1->TypeText(QStringLiteral("Όνομα\r"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Text1->Text(), QStringLiteral("Όνομα"));
    EXPECT_EQ(QApplication::focusWidget(), f.Command1[1]);
}

TEST_F(RenameBoxTest, LooksOfTheTwoPrograms)
{
    FR_Metenomasia tavlora;
    Metenomasia editor;
    // The cast gives both entries the same pointer type, which the braced list needs; the shared
    // checks then run on the base class.
    for (FR_Metenomasia* f : {&tavlora, static_cast<FR_Metenomasia*>(&editor)}) {
        EXPECT_EQ(f->Caption(), QStringLiteral("Αλλαγή ονόματος"));
        EXPECT_EQ(f->Frame1->Caption(), QStringLiteral("Το στοιχείο θα αλλάξει όνομα σε"));
        EXPECT_EQ(f->Text1->ToolTipText(), QStringLiteral("Μέχρι 40 χαρακτήρες"));
        EXPECT_EQ(f->Text1->MaxLength(), 40);
        EXPECT_EQ(f->Label1->Caption(), QStringLiteral("Αφήστε κενό αν δεν θέλετε να αλλάξετε το όνομα"));
    }
    EXPECT_TRUE(tavlora.Command1[1]->Caption().isEmpty());
    EXPECT_EQ(editor.Command1[1]->Caption(), QStringLiteral("Αλλαξε το "));
    // The mask keeps only the window type, leaving out the hint flags stored in the same value.
    EXPECT_EQ(editor.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_NE(tavlora.palette().color(QPalette::Window), editor.palette().color(QPalette::Window));
}

} // namespace
