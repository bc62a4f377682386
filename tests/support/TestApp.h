#pragma once
// The one QApplication of a test program, made on first use (tests run
// headless with QT_QPA_PLATFORM=offscreen).
#include <QApplication>

namespace testsupport {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "tavlora-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

} // namespace testsupport
