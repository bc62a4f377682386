// The program's handler of the errors no form handler caught.
#include "quotation/clientbook/ErrorMessage.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include "tests/support/InstalledProgram.h"

namespace {

class UncaughtErrorTest : public testsupport::InstalledProgramTest {};

// The program's handler of errors that escape a form's handler.
TEST_F(UncaughtErrorTest, UncaughtErrorsAreShownAndEndTheProgramUnlessALock)
{
    struct Case {
        std::function<void()> fail;
        const char* text;
        int ended;
    };
    const Case cases[] = {
        {[] { throw rt::Error(3260, QStringLiteral("locked")); }, "Λάθος με αριθμό 3260 και περιγραφή locked", 0},
        {[] { throw dao::Error(3022, QStringLiteral("twice")); }, "Λάθος με αριθμό 3022 και περιγραφή twice", 1},
        {[] { throw std::runtime_error("broken"); }, "Λάθος με αριθμό 51 και περιγραφή broken", 1},
        // A form that could not be loaded is not opened; the program goes on.
        {[] { throw forms::LoadError(dao::Error(3265, QStringLiteral("missing"))); },
         "Λάθος με αριθμό 3265 και περιγραφή missing", 0},
    };
    const forms::ErrorHandler previous = forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    for (const Case& c : cases) {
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
