// The baseline of the start benchmark: a bare Qt window shown, to the
// moment it is visible.
#include "StartWindow.h"

#include <QApplication>
#include <QWidget>

#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(420, 260);
    window.show();
    WaitUntilVisible(window);
    _exit(0);
}
