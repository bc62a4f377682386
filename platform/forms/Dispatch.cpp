/*
 * Runs event handlers so that what they throw ends in Report instead of travelling into Qt. Report
 * counts the error, puts the event's name in g_event and calls the installed handler, or writes to
 * stderr when none is set. ShowErrorAndGoOn can be installed as such a handler and reads that
 * name.
 */
#include "platform/forms/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace forms {

namespace {

ErrorHandler& Installed()
{
    // Built at first use, so a handler can be set while other static objects are still being
    // constructed.
    static ErrorHandler h;
    return h;
}

std::string g_event;
int g_reported = 0;

void Report(const char* what, const std::exception& e)
{
    ++g_reported;
    // Reports can nest: while the message box for event A is open, event B may fail. The name is
    // kept and put back, so CurrentEvent names A again once B is reported.
    const std::string previous = g_event;
    g_event = what ? what : "";
    if (Installed()) {
        // An error inside the error handler (a message box that fails) is
        // written out rather than lost.
        try {
            Installed()(e);
        } catch (const std::exception& inner) {
            std::fprintf(stderr, "error while reporting an error of %s: %s\n", g_event.c_str(), inner.what());
        }
    } else {
        std::fprintf(stderr, "error in %s: %s\n", g_event.c_str(), e.what());
    }
    g_event = previous;
}

} // namespace

void Dispatch(const char* what, const std::function<void()>& handler)
{
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        Report(what, e);
    } catch (...) {
        Report(what, std::runtime_error("an error that is no standard exception"));
    }
}

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    ErrorHandler old = std::move(Installed());
    Installed() = std::move(handler);
    return old;
}

const char* CurrentEvent() { return g_event.c_str(); }
int ReportedErrors() { return g_reported; }

QString ErrorText(int number, const QString& description)
{
    return QStringLiteral("Λάθος με αριθμό ") + QString::number(number) + QStringLiteral(" και περιγραφή ")
         + description;
}

void ShowErrorAndGoOn(const std::exception& e)
{
    // Written out as well: the stream keeps what the box showed once closed.
    std::fprintf(stderr, "error in %s: %s\n", g_event.c_str(), e.what());
    const auto* error = dynamic_cast<const rt::Error*>(&e);
    const QString text = error ? ErrorText(error->Number(), rt::GreekDescription(*error))
                               : ErrorText(51, QString::fromLocal8Bit(e.what()));
    MsgBox(text, vbCritical, ProgramTitle());
}

} // namespace forms
