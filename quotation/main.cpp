#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/EndProgram.h"
#include "quotation/ErrorMessage.h"
#include "quotation/FR_Login.h"
#include "quotation/LockRetry.h"
#include "quotation/db/DeliveredDatabases.h"
#include <QApplication>
#include <clocale>
#include <exception>

namespace {

// An error that no handler catches (a database that cannot be opened, a row
// the engine refuses) is shown with the engine's number and text; then the
// program stops, as the forms that catch no errors expect. A lock that
// outlasted its tries only abandons the action: the user may try again.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
            if (!LockRetry::IsLockError(e.Number()))
                EndProgram();
        } catch (const std::exception& e) {
            ErrorMessage::Show(51, QString::fromLocal8Bit(e.what()));
            EndProgram();
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationDisplayName(QStringLiteral("Tavlora"));
    win32::SetProgram(QStringLiteral("Tavlora"), QStringLiteral("TAVLORA_HOME"));

    // One copy of the program at a time: a second start ends at once.
    if (win32::PrevInstance(QStringLiteral("tavlora")))
        return 0;

    try {
        // The first start makes the databases the program is delivered with.
        DeliveredDatabases::EnsureInFolder(win32::AppPath());
        FR_Login login;
        login.Show();
        return app.exec();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return 1;
    }
}
