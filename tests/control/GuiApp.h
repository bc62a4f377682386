#pragma once
// The one QGuiApplication of the drawing helpers' tests (fonts, screen and
// clipboard need it; tests run with QT_QPA_PLATFORM=offscreen).
#include <QGuiApplication>

inline QGuiApplication& GuiApp()
{
    static int argc = 1;
    static char name[] = "test_control_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}
