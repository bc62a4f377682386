#pragma once
// The one QApplication of a test program, made on first use (tests run
// headless with QT_QPA_PLATFORM=offscreen). An error that escapes an event
// handler of a form fails the running test.
#include "platform/forms/Dispatch.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace testsupport {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "tavlora-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        forms::SetErrorHandler([](const std::exception& e) {
            ADD_FAILURE() << "error in " << forms::CurrentEvent() << ": " << e.what();
        });
        auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance());
        return existing ? existing : new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace testsupport
