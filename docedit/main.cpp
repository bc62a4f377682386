#include "docedit/LexorState.h"
#include "docedit/frmMDIParent.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"

#include <QApplication>
#include <QStringList>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    forms::SetProgramTitle(lexor::Title);
    // The standard dialogs (files, printer) speak Greek, as the program does.
    forms::InstallGreekTranslations();
    // An error no handler caught is shown and the action abandoned; the
    // program goes on with the drawings or documents it holds.
    forms::SetErrorHandler(forms::ShowErrorAndGoOn);
    // The program folder: TAVLORA_HOME (set by the quotation program that
    // starts lexor), else the executable's folder.
    win32::SetProgram(QStringLiteral("lexor"), QStringLiteral("TAVLORA_HOME"));

    // The whole command line is one document path: the arguments as the
    // shell split them, joined again by single blanks.
    QStringList args = app.arguments();
    args.removeFirst();
    lexor::State().CommandLine = args.join(QLatin1Char(' '));

    frmMDIParent frame;
    frame.Load();
    frame.showMaximized();
    // The program ends when the frame has unloaded.
    QObject::connect(&frame, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
