// The program bench_start times: Tavlora's start as main.cpp makes it, to
// the moment its login window is visible (TAVLORA_HOME names the data
// folder). A program of its own, like its baseline start_bare_window, so
// that the process timed maps and relocates what Tavlora does and not the
// benchmark library besides.
#include "StartWindow.h"
#include "platform/forms/FontSetUp.h"
#include "quotation/Start.h"
#include "quotation/clientbook/FR_Login.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    forms::BeginFontSetUp();
    QApplication app(argc, argv);
    if (const std::optional<int> end = Start::Prepare())
        return *end;
    FR_Login login;
    if (const std::optional<int> end = Start::Finish())
        return *end;
    login.Show();
    Start::AfterShown(login);
    WaitUntilVisible(login);
    _exit(0);
}
