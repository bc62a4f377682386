#include "editor/EditorResources.h"
#include "editor/SX_kentrikh.h"
#include "editor/StartFolder.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // File formats always use the point; user-visible numbers go through rt::Format.
    std::setlocale(LC_NUMERIC, "C");
    forms::SetProgramTitle(QStringLiteral("Ruzadu"));
    forms::InstallGreekTranslations();
    // An error no handler caught is shown and the action abandoned; the
    // program goes on with the drawings or documents it holds.
    forms::SetErrorHandler(forms::ShowErrorAndGoOn);
    kentriko::InstallBalloonSetUp();
    // The symbol keys and the texts of font slot 4 are drawn in the program's own face.
    ruzadu::EditorResources::InstallSymbolFont();
    // The editor's folder: RUZADU_HOME (Tavlora sets it to its data folder's
    // drawing folder), else the drawing folder of TAVLORA_HOME, else the
    // executable's folder. Nothing reads the command line.
    win32::SetProgram(QStringLiteral("ruzadu"), QStringLiteral("RUZADU_HOME"));
    win32::SetAppExeName(QStringLiteral("ruzadu"));
    win32::SetAppPath(ruzadu::StartFolder());
    // The drawing's texts and the symbols of the side panel are Greek,
    // whatever language the environment's locale names.
    win32::SetNonUnicodeLanguage(1032);

    std::unique_ptr<ruzadu::SX_kentrikh> window = ruzadu::StartEditor();
    if (!window) return 0;
    window->showMaximized();
    return app.exec();
}
