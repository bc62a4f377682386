#include "quotation/documents/AntigrafhErgoy.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/StandInForm.h"
#include "quotation/TavloraState.h"
#include "quotation/clientbook/kentriko.h"

namespace {

using forms::Kind;

const forms::FormDef Window = {.caption = "Νέο έργο", .width = 7700, .height = 4600, .maxButton = false,
    .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea};

const forms::ControlDef Controls[] = {
    {.kind = Kind::Label, .name = "Label1", .rect = {240, 120, 4000, 360}, .caption = "Πελάτες"},
    {.kind = Kind::ListBox, .name = "List1", .rect = {240, 480, 4800, 3600}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .rect = {5280, 480, 2100, 480},
     .caption = "&Νέο έργο"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {5280, 1080, 2100, 480},
     .caption = "&Αντιγραφή έργου"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .rect = {5280, 1680, 2100, 480},
     .caption = "&Επιστροφή"},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};

} // namespace

AntigrafhErgoy::AntigrafhErgoy(Pelatologio* owner, QWidget* parent) : forms::Form(parent), owner_(owner)
{
    Build(Window, Controls);
    Bind(Label1, "Label1");
    Bind(List1, "List1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void AntigrafhErgoy::Form_Load()
{
    CurrentFile.clear();
    List1->Clear();
    auto rs = ClientBookDb->OpenRecordset(QStringLiteral("select aa,epvnimia from Pelatologio order by epvnimia"),
                                          dao::dbOpenSnapshot);
    for (int i = 0; !rs->IsEOF(); rs->MoveNext(), ++i) {
        List1->AddItem(rs->Fields(1).Value().toText());
        List1->SetItemData(i, rs->Fields(0).Value().toLong());
    }
    rs->Close();
}

QString AntigrafhErgoy::NewJobFileName(int32_t clientKey)
{
    return rt::Format(rt::Now(), QStringLiteral("DDMMYYHHNN")) + rt::LongText(clientKey) + QStringLiteral(".mdb");
}

QString AntigrafhErgoy::MakeNewJob(dao::Database& clientBook, int32_t clientKey, const QString& clientName)
{
    const QString name = NewJobFileName(clientKey);
    {
        auto known = clientBook.OpenRecordset(QStringLiteral("select aa from Tavlores where onoma_arxeioy=?"),
                                              dao::dbOpenSnapshot, {rt::Variant(name)});
        const bool taken = !known->IsEOF();
        known->Close();
        if (taken)
            throw rt::Error(dao::errDuplicateKey, QStringLiteral("Υπάρχει ήδη το έργο ") + name);
    }
    const QString folder = win32::AppPath();
    const QString target = win32::PathJoin(folder, name);
    // A journal left by a crash beside a stray file of that name would be
    // played back into the new copy.
    win32::DeleteFile(target + QStringLiteral("-journal"));
    if (!win32::CopyFile(win32::PathJoin(folder, QStringLiteral("tavlora.mdb")), target, true))
        throw rt::Error(75, QStringLiteral("Path/File access error: ") + name);
    try {
        dao::Transaction tx(clientBook);
        clientBook.Execute(QStringLiteral("insert into Tavlores (aa_pelath, onoma_arxeioy) values (?, ?)"),
                           dao::dbFailOnError, {rt::Variant(clientKey), rt::Variant(name)});
        auto job = clientBook.OpenRecordset(QStringLiteral("select aa from Tavlores where onoma_arxeioy=?"),
                                            dao::dbOpenSnapshot, {rt::Variant(name)});
        const int32_t jobKey = (*job)[0].toLong();
        job->Close();
        clientBook.Execute(
            QStringLiteral("insert into Oikonomika (eidos_eggrafhs, aa_pelath, AA_ergo, hmeromhnia, Pelaths, Ergo, "
                           "Esoda, Ejoda, einai_epitagh, Hmeromhnia_lhjh, memos, onoma_arxeioy_ergoy) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {rt::Variant(-1), rt::Variant(clientKey), rt::Variant(jobKey), rt::Variant(rt::NoDate()),
             rt::Variant(rt::Left(clientName, 50)), rt::Variant(QString()), rt::Variant(0.0f), rt::Variant(0.0f),
             rt::Variant(false), rt::Variant(rt::NoDate()), rt::Variant("Κίνηση από δημιουργία έργου"),
             rt::Variant(name)});
        tx.Commit();
    } catch (const rt::Error&) {
        // Nothing of the job is left behind: its rows are rolled back, its copy goes.
        win32::DeleteFile(target);
        throw;
    }
    return name;
}

void AntigrafhErgoy::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    switch (Index) {
    case 0: {
        if (CurrentClientKey == 0)
            return;
        if (kentriko::AskBalloon(this, Command1[0], nullptr, *Bal1[0], 500, 600,
                                 QStringLiteral("Να δημιουργηθεί νέο έργο στο πελάτη;")) != 6)
            return;
        // The client's name from the main window's current row; with no
        // current row the cash row names nobody.
        QString client;
        const dao::Recordset* book = owner_ ? owner_->Data1[0]->Recordset() : nullptr;
        if (book && !book->IsEOF() && !book->IsBOF())
            client = (*book)[QStringLiteral("epvnimia")].toText();
        try {
            CurrentFile = MakeNewJob(*ClientBookDb, CurrentClientKey, client);
        } catch (const rt::Error& e) {
            CurrentFile.clear();
            ErrorMessage::Show(e);
            return;
        }
        Hide();
        break;
    }
    case 1:
        forms::MsgBox(StandInForm::NotAvailableText(), forms::vbInformation, QStringLiteral("Προσοχή"));
        break;
    case 2:
        Hide();
        break;
    default:
        break;
    }
}
