#include "quotation/Start.h"

#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/Openers.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/DeliveredDatabases.h"
#include "quotation/documents/ContractTemplate.h"
#include "quotation/officialforms/BlankForms.h"
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <clocale>

namespace Start {

namespace {
// The delivered databases' making that Prepare began and Finish ends.
std::optional<DeliveredDatabases::Making> pendingDatabases;
} // namespace

std::optional<int> Prepare()
{
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    // The title of message boxes and balloons; window captions stay exactly their own.
    forms::SetProgramTitle(QStringLiteral("Tavlora"));
    // The standard dialogs (files, printer) speak Greek, as the program does.
    forms::InstallGreekTranslations();
    forms::SetErrorHandler(ErrorMessage::ShowUncaught);
    kentriko::InstallBalloonSetUp();
    Openers::Install();
    win32::SetProgram(QStringLiteral("Tavlora"), QStringLiteral("TAVLORA_HOME"));
    // The programs started from here (the document editor) find the program
    // folder as this program does, and write their exchange files there.
    qputenv("TAVLORA_HOME", QFile::encodeName(win32::AppPath()));
    // The data folder holds the password hashes and the clients' data: it is
    // made the user's alone, and so is every file made in it.
    if (const int err = win32::PrepareDataFolder(win32::AppPath())) {
        ErrorMessage::Show(win32::FileError(err, win32::AppPath()));
        return 1;
    }

    // One copy of the program at a time: a second start ends at once.
    if (win32::PrevInstance(QStringLiteral("tavlora")))
        return 0;

    try {
        // The first start makes the databases the program is delivered with;
        // the users database follows in Finish.
        pendingDatabases = DeliveredDatabases::Begin(win32::AppPath());
        // And the contract template and the blank contract document, the
        // user's to edit from then on; one that cannot be written leaves
        // the contract to its message.
        try {
            ContractTemplate::EnsureInFolder(win32::AppPath());
        } catch (const rt::Error& e) {
            qWarning("contract template: %s", qPrintable(e.Description()));
        }
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return 1;
    }
    return std::nullopt;
}

std::optional<int> Finish()
{
    try {
        if (pendingDatabases)
            pendingDatabases->Finish();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return 1;
    }
    pendingDatabases.reset();
    return std::nullopt;
}

namespace {

// Waits for the first window's first paint, then has the blank forms
// written once the window is on the screen.
class BlankFormsAfterPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                try {
                    BlankForms::EnsureInFolder(win32::AppPath());
                    // The drawing editor's sheet print finds it in its own
                    // folder, which a new data folder has not got yet: made
                    // here, the first job handed over prints on it too.
                    const QString editor = win32::FindNoCase(win32::AppPath(), QStringLiteral("sxediastiko"));
                    win32::CreateFolder(editor);
                    if (QFileInfo(editor).isDir()) BlankForms::EnsureMillimetrePaper(editor);
                } catch (const rt::Error& e) {
                    ErrorMessage::Show(e);
                    QCoreApplication::exit(1);
                }
            });
            deleteLater();
        }
        return false;
    }

private:
    bool queued_ = false;
};

} // namespace

void AfterShown(QWidget& first)
{
    first.installEventFilter(new BlankFormsAfterPaint(&first));
}

} // namespace Start
