#include <QApplication>
#include <QLabel>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    QLabel w("Tavlora");
    w.show();
    return app.exec();
}
