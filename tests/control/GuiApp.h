#pragma once
// The one QGuiApplication of the drawing helpers' tests (fonts, screen and
// clipboard need it; tests run with QT_QPA_PLATFORM=offscreen). A test
// program that made a QApplication first (for widgets) keeps that one.
#include <QGuiApplication>

inline QGuiApplication& GuiApp()
{
    static int argc = 1;
    static char name[] = "test_control_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return existing ? existing : new QGuiApplication(argc, argv);
    }();
    return *app;
}
