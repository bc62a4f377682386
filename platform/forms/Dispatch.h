#pragma once
// The one way an event reaches its handler. Every control of the kit raises
// its events through Dispatch: an error that leaves a handler stops there and
// goes to the installed error handler (the program shows it and decides
// whether to end; a test fails). Nothing is swallowed, nothing travels on
// through Qt's event loop.
#include <exception>
#include <functional>

#include <QString>

namespace forms {

// Runs the handler (an empty one is skipped). `what` names the event for the
// report, e.g. "Command1(2).Click".
void Dispatch(const char* what, const std::function<void()>& handler);

// Receives every error that escaped a handler. Returns the handler it
// replaces, so that a test can put it back. An empty function restores the
// default, which writes the event and the error to stderr.
using ErrorHandler = std::function<void(const std::exception&)>;
ErrorHandler SetErrorHandler(ErrorHandler handler);
// The event being reported, valid while the error handler runs ("" outside).
const char* CurrentEvent();
// Errors reported since the program started (all handlers count).
int ReportedErrors();

// "Λάθος με αριθμό " N " και περιγραφή " D: how the suite words an error it
// tells the user about.
QString ErrorText(int number, const QString& description);
// The error handler of the programs that end on no error (lexor, the drawing
// editor): the error's number and text in a message box with the program's
// title (any other failure as error 51); the action that failed is abandoned
// and the program goes on with what it holds.
void ShowErrorAndGoOn(const std::exception& e);

} // namespace forms
