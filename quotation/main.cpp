#include "platform/forms/FontSetUp.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/FR_Login.h"
#include "quotation/Start.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // The font set-up the login's texts need is read while the application
    // object and the data folder are made.
    forms::BeginFontSetUp();
    QApplication app(argc, argv);
    if (const std::optional<int> end = Start::Prepare())
        return *end;
    try {
        // The login window is built while a first start's users database
        // waits for its password hash.
        FR_Login login;
        if (const std::optional<int> end = Start::Finish())
            return *end;
        login.Show();
        Start::AfterShown(login);
        return app.exec();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return 1;
    }
}
