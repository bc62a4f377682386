/*
 * Takes the user from typed name and password to the main window or to the users button. A click
 * on the first button passes the throttle's wait, then the access code, then CheckLogin, and only
 * then can OpenMainWindow run. CheckLogin gives two answers: its return value says whether the
 * main window may open, verified_ whether name and password matched. Form_Load must have opened
 * LoginDb before any click. The main window belongs to this form, which is therefore hidden after
 * a login and not destroyed.
 */
#include "quotation/clientbook/FR_Login.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/LoginThrottle.h"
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
    // toBool is reached only when the field holds a value, so an Empty right is refused just as a
    // Null one is.
    const rt::Variant v = rs[QString::fromLatin1(field)];
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// The access code compared in a time that does not depend on how much of
// it was guessed right.
bool SameCode(const QString& typed, const QString& code)
{
    // A difference in length goes into diff before any byte is compared, so typing abc against a
    // code abcd is refused although its three bytes all match.
    const QByteArray a = typed.toUtf8(), b = code.toUtf8();
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // The loop covers every typed byte with no early exit. Past the end of the code it compares
    // with 0, which also keeps the index of b in range.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}
} // namespace

QString AdminAccessCode()
{
    // Trimmed here as the typed text is trimmed by the caller, so blanks around the code count on
    // neither side.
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

// The constructor's Bind calls go by these names, and Command1_Click goes by the buttons' indexes.
// Button 2 starts hidden and is shown only after the access code or by CheckLogin.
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
    // Build makes the controls of the table before the Bind calls look them up by name; handlers
    // can be attached only to members already bound.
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

// Pelatologio is only declared in the header, so the pointer has to be destroyed here, where the
// class is complete. The reset ends the main window before any member or the base form goes.
FR_Login::~FR_Login() { mainWindow_.reset(); }

void FR_Login::Form_Load()
{
    // The path comes first: ReadLog returns at once while no log file is set.
    throttle_.SetLogFile(win32::PathJoin(win32::AppPath(), LoginFailureLog));
    throttle_.ReadLog(rt::Now());
    // Found whatever its capitals, as the first start looks for it.
    LoginDb = dao::OpenDatabase(win32::FindNoCase(win32::AppPath(), QStringLiteral("mydata.mdb")));
    LockRetry::ShortenWaits(*LoginDb);
    // The name last used to open the main window is offered again; the first button writes the
    // same entry. The password box starts empty.
    Text1[0]->SetText(kentriko::ReadIni(QStringLiteral("Tavlora"), QStringLiteral("UserName"),
                                        QStringLiteral("user")));
    Text1[1]->SetText(QString());
    Command1[2]->SetVisible(false);
}

void FR_Login::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The recordset goes before the database it was opened on. Either pointer may be null, as when
    // nobody has logged in yet.
    if (LoginRecordset)
        LoginRecordset->Close();
    LoginRecordset.reset();
    if (LoginDb)
        LoginDb->Close();
    LoginDb.reset();
}

// False means either that the login failed or that the user may manage users and gets the button
// instead; the caller tells them apart by verified_. LoggedUserRights is filled in both verified
// cases and left untouched by a failed one.
bool FR_Login::CheckLogin()
{
    // The name is matched by a bound parameter (the database's own case-blind
    // comparison); the password against the stored hash, so that no text typed
    // here can change the statement or reveal a stored password.
    auto rs = LoginDb->OpenRecordset(QStringLiteral("select * from kvdikos where onoma=?"),
                                     dao::dbOpenSnapshot, {rt::Variant(Text1[0]->Text())});
    const QString password = Text1[1]->Text();
    bool found = false;
    bool known = false;
    // Several rows can match the name, so each is tried until a password verifies. The break skips
    // MoveNext and leaves the recordset on the matching row.
    for (; !rs->IsEOF(); rs->MoveNext()) {
        known = true;
        if (Passwords::Verify((*rs)[QStringLiteral("kvdikos")].toText(), password)) {
            found = true;
            break;
        }
    }
    // A name that does not exist costs the same hash as one that does.
    if (!known)
        Passwords::VerifyNoUser(password);
    // Set before the early return, so that it speaks for this call when it fails too.
    verified_ = found;
    if (!found)
        return false;
    // The recordset is moved while it still stands on the matching row, and the rights below are
    // read from that row.
    LoginRecordset = std::move(rs);
    dao::Recordset& r = *LoginRecordset;
    LoggedUserRights.NaBlepeiTimes = RightOf(r, "NaBlepeiTimes");
    LoggedUserRights.NaBlepeiThBashToyPelath = RightOf(r, "NaBlepeiThBashToyPelath");
    LoggedUserRights.NaBlepeiThKentrikh = RightOf(r, "NaBlepeiThKentrikh");
    LoggedUserRights.NaEktypvnei = RightOf(r, "NaEktypvnei");
    LoggedUserRights.naBlepeiStoixeiaProsvpikoy = RightOf(r, "naBlepeiStoixeiaProsvpikoy");
    LoggedUserRights.NablepeiOikonomika = RightOf(r, "NablepeiOikonomika");
    LoggedUserRights.NaBlepeiProsvpikaStoixeia = RightOf(r, "NaBlepeiProsvpikaStoixeia");
    // The false return keeps the main window shut for a user manager, while verified_ stays true
    // so that no failure is counted.
    if (RightOf(r, "NaMporeiNaAllazeiKvdikoys")) {
        Command1[2]->SetVisible(true);
        return false;
    }
    Command1[2]->SetVisible(false);
    return true;
}

void FR_Login::Command1_Click(int Index)
{
    // busy guards the whole handler: a click that finds it false is dropped.
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: {
        // A name that failed too often waits before anything is compared,
        // the administrator access code included.
        const QString typed = Text1[0]->Text();
        // A refused click is not counted as a failure, so clicking on does not lengthen the wait.
        // After 7 failures, for instance, the name waits 4 seconds from the last one.
        if (const int wait = throttle_.WaitSeconds(typed, rt::Now())) {
            forms::MsgBox(LoginThrottle::WaitMessage(wait), forms::vbExclamation, QStringLiteral("Προσοχή"));
            return;
        }
        // A wrong code is no failure yet: the attempt goes on to CheckLogin, as the database may
        // hold a user of that name, and is counted once there.
        if (rt::LCase(rt::Trim(typed)) == QLatin1String("admin")
            && SameCode(rt::Trim(Text1[1]->Text()), AdminAccessCode())) {
            throttle_.Succeeded(typed);
            Command1[2]->SetVisible(true);
            return;
        }
        // A login that shows the users button only is a success too.
        verified_ = false;
        const bool opens = CheckLogin();
        if (!verified_) {
            throttle_.Failed(typed, rt::Now());
            return;
        }
        throttle_.Succeeded(typed);
        if (!opens)
            return;
        // Only a login that goes on to the main window is remembered; the users-button cases have
        // returned by now.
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
        // The boxes and the button are cleared together, so opening the users form again takes a
        // new login.
        Text1[0]->SetText(QString());
        Text1[1]->SetText(QString());
        Command1[2]->SetVisible(false);
        break;
    }
    default:
        break;
    }
}

// Load runs the main window's Form_Load, which opens and upgrades the databases, so its errors
// arrive here before anything of that window is shown.
void FR_Login::OpenMainWindow()
{
    if (!mainWindow_)
        mainWindow_ = std::make_unique<Pelatologio>();
    try {
        mainWindow_->Load();
    } catch (const rt::Error& e) {
        // The main window cannot work without its databases: say why, then end.
        ErrorMessage::Show(e);
        // The return below is needed because the pointer is null from here on and Show would go
        // through it.
        mainWindow_.reset();
        EndProgram();
        return;
    }
    mainWindow_->Show();
    // The main window gets to paint before the login window disappears.
    forms::DoEvents();
    Hide();
}
