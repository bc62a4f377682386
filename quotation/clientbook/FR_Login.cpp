#include "quotation/clientbook/FR_Login.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/FR_Kvdikoi.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/db/TavloraState.h"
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

namespace {

using forms::Kind;

const forms::FormDef FR_LoginWindow = {.caption = "Login", .width = 6100, .height = 3650,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 12}, .backColor = 0xAFE6FA};

const forms::ControlDef FR_LoginControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {120, 120, 5700, 3000}},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "SSPanel1", .rect = {240, 300, 1900, 360},
     .caption = "Ονομα χρήστη"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "SSPanel1", .rect = {2200, 260, 3200, 420},
     .selectOnFocus = 200},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "SSPanel1", .rect = {240, 840, 1900, 360},
     .caption = "Κωδικός"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "SSPanel1", .rect = {2200, 800, 3200, 420},
     .passwordChar = u'*', .selectOnFocus = 200},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
     .rect = {240, 1500, 1700, 500}, .caption = "Είσοδος ", .picture = QStyle::SP_DialogApplyButton},
    // A Latin capital E, as the button always had.
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1",
     .rect = {2000, 1500, 1700, 500}, .caption = "E&ξοδος ", .picture = QStyle::SP_DialogCloseButton},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1",
     .rect = {3760, 1500, 1700, 500}, .caption = "Χρήστες", .visible = false,
     .picture = QStyle::SP_FileDialogDetailedView},
    // The hint names the administrator's account; it never carries a password.
    {.kind = Kind::Label, .name = "Label2", .container = "SSPanel1", .rect = {240, 2250, 5200, 420},
     .caption = "Ονομα admin και κωδικός"},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};

} // namespace

FR_Login::FR_Login(QWidget* parent) : forms::Form(parent)
{
    Build(FR_LoginWindow, FR_LoginControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(Label2, "Label2");
    Bind(Bal1, "Bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

FR_Login::~FR_Login() { mainWindow_.reset(); }

void FR_Login::Form_Load()
{
    LoginDb = dao::OpenDatabase(win32::PathJoin(win32::AppPath(), QStringLiteral("mydata.mdb")));
    LockRetry::ShortenWaits(*LoginDb);
    Text1[0]->SetText(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"),
                                        QStringLiteral("user")));
    Text1[1]->SetText(QString());
    Command1[2]->SetVisible(false);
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
        Command1[2]->SetVisible(true);
        return false;
    }
    Command1[2]->SetVisible(false);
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
            Command1[2]->SetVisible(true);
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
        Command1[2]->SetVisible(false);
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
    forms::DoEvents();
    Hide();
}
