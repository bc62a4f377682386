#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/FR_Login.h"
#include "quotation/db/DeliveredDatabases.h"
#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationDisplayName(QStringLiteral("Tavlora"));

    // One copy of the program at a time: a second start ends at once.
    if (win32::PrevInstance(QStringLiteral("tavlora")))
        return 0;

    const QString folder = win32::AppPath();
    try {
        // The first start makes the databases the program is delivered with.
        DeliveredDatabases::EnsureInFolder(folder);
    } catch (const rt::Error& e) {
        forms::MsgBox(QStringLiteral("Λάθος με αριθμό ") + QString::number(e.Number())
                          + QStringLiteral(" και περιγραφή ") + e.Description(),
                      forms::vbCritical, QStringLiteral("Προσοχή"));
        return 1;
    }

    FR_Login login;
    try {
        login.Show();
    } catch (const rt::Error& e) {
        forms::MsgBox(QStringLiteral("Λάθος με αριθμό ") + QString::number(e.Number())
                          + QStringLiteral(" και περιγραφή ") + e.Description(),
                      forms::vbCritical, QStringLiteral("Προσοχή"));
        return 1;
    }
    return app.exec();
}
