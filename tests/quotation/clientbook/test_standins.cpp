// The forms that later work fills in: each names itself and closes on its
// own button.
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/officialforms/PR_AithshOTE.h"

#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include "tests/support/InstalledProgram.h"

namespace {

class StandInTest : public testsupport::InstalledProgramTest {};

TEST_F(StandInTest, EachStandInNamesItselfAndClosesOnItsButton)
{
    // Holds a factory rather than a finished form, so a form is built only when its own turn in
    // the loop comes; the caption names the case in failure output.
    struct Case {
        std::function<StandInForm*()> make;
        const char* caption;
    };
    const Case cases[] = {
        {[] { return new PR_AithshOTE; }, "Εκτυπώσεις"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StandInForm> f(c.make());
        f->Show();
        EXPECT_EQ(f->Caption(), QString::fromUtf8(c.caption));
        // Only the end of the label is compared, because a form may put other text in front, as
        // the print form does with the chosen official form.
        EXPECT_TRUE(f->Label1->Caption().endsWith(StandInForm::NotAvailableText())) << c.caption;
        QTest::mouseClick(f->CmdClose, Qt::LeftButton);
        EXPECT_TRUE(f->isHidden()) << c.caption;
        f->Unload();
    }
}

TEST_F(StandInTest, PrintFormNamesTheChosenOfficialForm)
{
    // The selector has to be set before Load, as the label is read straight after it. Here 30 must
    // give the line "Τύπο Α" above the common text.
    ReportSelector = 30;
    PR_AithshOTE f;
    f.Load();
    EXPECT_EQ(f.Label1->Caption(), QStringLiteral("Τύπο Α\n") + StandInForm::NotAvailableText());
}

// The program's handler of errors that escape a form's handler.
TEST_F(StandInTest, UncaughtErrorsAreShownAndEndTheProgramUnlessALock)
{
    struct Case {
        std::function<void()> fail;
        const char* text;
        int ended;
    };
    // Expected outcomes: number 3260 is shown and the program goes on (0), 3022 ends it (1), and a
    // plain std::exception, which has no number of its own, is shown as 51 and ends it too.
    const Case cases[] = {
        {[] { throw rt::Error(3260, QStringLiteral("locked")); }, "Λάθος με αριθμό 3260 και περιγραφή locked", 0},
        {[] { throw dao::Error(3022, QStringLiteral("twice")); }, "Λάθος με αριθμό 3022 και περιγραφή twice", 1},
        {[] { throw std::runtime_error("broken"); }, "Λάθος με αριθμό 51 και περιγραφή broken", 1},
    };
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const Case& c : cases) {
        // Both the end flag and the message log carry over from the previous case, so they are
        // cleared before the next error is thrown.
        ended = 0;
        forms::Script::ClearLog();
        forms::Dispatch("Command1(0).Click", c.fail);
        ASSERT_EQ(forms::Script::Log().size(), 1u) << c.text;
        EXPECT_EQ(forms::Script::Log()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(forms::Script::Log()[0].title, QStringLiteral("Προσοχή"));
        EXPECT_EQ(ended, c.ended) << c.text;
    }
    forms::SetErrorHandler(previous);
}

} // namespace
