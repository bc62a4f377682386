#pragma once
// The login window: the first form of the program. It checks a user name
// and password against the users database, copies the user's rights into
// LoggedUserRights and opens the main window; users who may manage users,
// and the administrator access code, only get the users button.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "quotation/clientbook/LoginThrottle.h"
#include <memory>

class Pelatologio;

class FR_Login : public forms::Form {
    Q_OBJECT
public:
    explicit FR_Login(QWidget* parent = nullptr);
    ~FR_Login() override;

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;        // 0 name, 1 password
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::CommandButton> Command1; // 0 log in, 1 leave, 2 users
    forms::Label* Label2 = nullptr;                     // the hint
    forms::ControlArray<forms::Balloon> Bal1;

    dao::DatabasePtr LoginDb;
    dao::RecordsetPtr LoginRecordset;

    void Command1_Click(int Index);
    bool CheckLogin();

    // The main window, once a login has opened it.
    Pelatologio* MainWindow() const { return mainWindow_.get(); }
    // Failed attempts slow down and are logged (LoginThrottle).
    LoginThrottle& Throttle() { return throttle_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void OpenMainWindow();
    std::unique_ptr<Pelatologio> mainWindow_;
    LoginThrottle throttle_;
    bool verified_ = false;   // the last CheckLogin found the name and password
};

// The log of failed logins, in the data folder.
inline const QString LoginFailureLog = QStringLiteral("login-failures.log");

// The administrator access code: the environment's TAVLORA_ADMIN_CODE when
// set and not blank, else 73862.
QString AdminAccessCode();
