#include "quotation/jobs/DrawingHandOver.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"


namespace DrawingHandOver {

namespace {
const QString FileName = QStringLiteral("Pelaths.txt");
} // namespace

QString EditorFolder() { return win32::FindNoCase(win32::AppPath(), QStringLiteral("sxediastiko")); }

// Only the editor installed beside Tavlora is run, never a program of the
// data folder, which may be shared.
QString EditorProgram() { return win32::InstalledProgram(QStringLiteral("ruzadu")); }

bool EditorInstalled() { return !EditorProgram().isEmpty(); }

QString JobName(const QString& currentFile)
{
    const qsizetype dot = currentFile.indexOf(u'.');
    return dot < 0 ? currentFile : currentFile.left(dot);
}

QByteArray FileContents(const QString& currentFile, int mode)
{
    const QString n = JobName(currentFile);
    // Line 4 is the mode as the numbered-file print writes a whole number:
    // a blank for the sign, the digits, a blank.
    const QString lines[] = {n + QStringLiteral("_1.klo"), n + QStringLiteral("_2.klo"), n,
                             QStringLiteral(" %1 ").arg(mode), n + QStringLiteral("_3.klo")};
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return rt::CodePage::Get(1253).TextToBytes(text);
}

void WriteFile(const QString& currentFile, int mode)
{
    // A new data folder has no drawing folder yet: the editor works and
    // saves its drawings there, so the first hand-over makes it.
    const QString folder = EditorFolder();
    win32::CreateFolder(folder);
    // The file the editor finds, whatever its letter case; never a second one.
    const QString target = win32::FindNoCase(folder, FileName);
    if (win32::SaveBytes(target, FileContents(currentFile, mode)) != 0)
        throw rt::Error(75, QStringLiteral("Path/File access error: ") + target);
}

void Run(const QString& currentFile, int mode)
{
    WriteFile(currentFile, mode);
    const QString program = EditorProgram();
    // The editor works in the data folder's drawing folder, which it is told
    // in the environment.
    const QString home = EditorFolder() + u'/';
    if (!win32::StartDetached(program, {}, QString(), {QStringLiteral("RUZADU_HOME=") + home}))
        throw rt::Error(53, QStringLiteral("File not found: ")
                                + win32::PathJoin(win32::ProgramFolder(), QStringLiteral("ruzadu")));
}

} // namespace DrawingHandOver
