#include "quotation/clientbook/FR_Login.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/FR_Kvdikoi.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/TavloraState.h"
#include "quotation/db/Passwords.h"
#include "quotation/clientbook/kentriko.h"
#include <QApplication>
#include <QStyle>

namespace {
// A Boolean field of kvdikos; a Null counts as False.
bool RightOf(dao::Recordset& rs, const char* field)
{
    const rt::Variant v = rs[QString::fromLatin1(field)];
    return !v.isNull() && !v.isEmpty() && v.toBool();
}
} // namespace

QString AdminAccessCode()
{
    const QString code = rt::Trim(qEnvironmentVariable("TAVLORA_ADMIN_CODE"));
    return code.isEmpty() ? QStringLiteral("73862") : code;
}

FR_Login::FR_Login(QWidget* parent) : forms::Form(parent)
{
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("Arial"), 12);
    setFont(f);
    setStyleSheet(QStringLiteral("FR_Login { background-color: #FAE6AF; }"));
    SetEnterMovesNext(true);

    SSPanel1 = new forms::Frame(QString(), this);
    forms::MoveTwips(SSPanel1, 120, 120, 5700, 3000);

    Label1[0] = new forms::Label(QStringLiteral("Ονομα χρήστη"), SSPanel1);
    forms::MoveTwips(Label1[0], 240, 300, 1900, 360);
    Text1[0] = new forms::TextBox(SSPanel1);
    forms::MoveTwips(Text1[0], 2200, 260, 3200, 420);
    Label1[1] = new forms::Label(QStringLiteral("Κωδικός"), SSPanel1);
    forms::MoveTwips(Label1[1], 240, 840, 1900, 360);
    Text1[1] = new forms::TextBox(SSPanel1);
    Text1[1]->SetPasswordChar(QLatin1Char('*'));
    forms::MoveTwips(Text1[1], 2200, 800, 3200, 420);
    for (int i = 0; i < 2; ++i)
        Text1[i]->SetSelectOnFocus(200);

    Command1[0] = new forms::CommandButton(QStringLiteral("Είσοδος "), SSPanel1);
    Command1[1] = new forms::CommandButton(QStringLiteral("E&ξοδος "), SSPanel1);
    Command1[2] = new forms::CommandButton(QStringLiteral("Χρήστες"), SSPanel1);
    forms::MoveTwips(Command1[0], 240, 1500, 1700, 500);
    forms::MoveTwips(Command1[1], 2000, 1500, 1700, 500);
    forms::MoveTwips(Command1[2], 3760, 1500, 1700, 500);
    // The three buttons carry pictures beside their captions.
    const QStyle::StandardPixmap pictures[3] = {QStyle::SP_DialogApplyButton, QStyle::SP_DialogCloseButton,
                                                QStyle::SP_FileDialogDetailedView};
    for (int i = 0; i < 3; ++i) {
        Command1[i]->setIcon(style()->standardIcon(pictures[i]));
        Command1[i]->Click = [this, i] { Command1_Click(i); };
    }
    Command1[2]->setVisible(false);
    Command1[0]->setDefault(false);
    Command1[0]->setAutoDefault(false);

    // The hint names the administrator's account; it never carries a password.
    Label2 = new forms::Label(QStringLiteral("Ονομα admin και κωδικός"), SSPanel1);
    forms::MoveTwips(Label2, 240, 2250, 5200, 420);

    Bal1[0] = new forms::Balloon;
    Resize(6100, 3650);
}

FR_Login::~FR_Login()
{
    mainWindow_.reset();
    delete Bal1[0];
}

void FR_Login::Form_Load()
{
    Procs::CenterForm(this);
    kentriko::SetupBalloon(*Bal1[0], this);
    LoginDb = dao::OpenDatabase(win32::PathJoin(win32::AppPath(), QStringLiteral("mydata.mdb")));
    LockRetry::ShortenWaits(*LoginDb);
    Text1[0]->SetText(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"),
                                        QStringLiteral("user")));
    Text1[1]->SetText(QString());
    Command1[2]->setVisible(false);
}

void FR_Login::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (LoginRecordset)
        LoginRecordset->Close();
    LoginRecordset.reset();
    if (LoginDb)
        LoginDb->Close();
    LoginDb.reset();
}

bool FR_Login::CheckLogin()
{
    // The name is matched by a bound parameter (the database's own case-blind
    // comparison); the password against the stored hash, so that no text typed
    // here can change the statement or reveal a stored password.
    auto rs = LoginDb->OpenRecordset(QStringLiteral("select * from kvdikos where onoma=?"),
                                     dao::dbOpenSnapshot, {rt::Variant(Text1[0]->Text())});
    const QString password = Text1[1]->Text();
    bool found = false;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        if (Passwords::Verify((*rs)[QStringLiteral("kvdikos")].toText(), password)) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    LoginRecordset = std::move(rs);
    dao::Recordset& r = *LoginRecordset;
    LoggedUserRights.NaBlepeiTimes = RightOf(r, "NaBlepeiTimes");
    LoggedUserRights.NaBlepeiThBashToyPelath = RightOf(r, "NaBlepeiThBashToyPelath");
    LoggedUserRights.NaBlepeiThKentrikh = RightOf(r, "NaBlepeiThKentrikh");
    LoggedUserRights.NaEktypvnei = RightOf(r, "NaEktypvnei");
    LoggedUserRights.naBlepeiStoixeiaProsvpikoy = RightOf(r, "naBlepeiStoixeiaProsvpikoy");
    LoggedUserRights.NablepeiOikonomika = RightOf(r, "NablepeiOikonomika");
    LoggedUserRights.NaBlepeiProsvpikaStoixeia = RightOf(r, "NaBlepeiProsvpikaStoixeia");
    if (RightOf(r, "NaMporeiNaAllazeiKvdikoys")) {
        Command1[2]->setVisible(true);
        return false;
    }
    Command1[2]->setVisible(false);
    return true;
}

void FR_Login::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: {
        if (rt::LCase(rt::Trim(Text1[0]->Text())) == QLatin1String("admin")
            && rt::Trim(Text1[1]->Text()) == AdminAccessCode()) {
            Command1[2]->setVisible(true);
            return;
        }
        if (!CheckLogin())
            return;
        const QString name = rt::Trim(Text1[0]->Text());
        if (!name.isEmpty())
            kentriko::WriteIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"), name);
        OpenMainWindow();
        break;
    }
    case 1:
        EndProgram();
        break;
    case 2: {
        auto users = std::make_unique<FR_Kvdikoi>();
        forms::ShowModal(users.get());
        users->Unload();
        users.reset();
        Text1[0]->SetText(QString());
        Text1[1]->SetText(QString());
        Command1[2]->setVisible(false);
        break;
    }
    default:
        break;
    }
}

void FR_Login::OpenMainWindow()
{
    if (!mainWindow_)
        mainWindow_ = std::make_unique<Pelatologio>();
    try {
        mainWindow_->Load();
    } catch (const rt::Error& e) {
        // The main window cannot work without its databases: say why, then end.
        ErrorMessage::Show(e);
        mainWindow_.reset();
        EndProgram();
        return;
    }
    mainWindow_->Show();
    QApplication::processEvents();
    Hide();
}
