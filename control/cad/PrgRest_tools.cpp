/*
 * Turns a program text into a finished run of an outside tool. RunProgram splits its argument text
 * and RunProgramOnFile wraps one path; both then go through one helper that resolves the text,
 * looks the file up on disk and starts it, so 0 and 5 mean the same for either. The folder
 * functions keep no state of their own: the remembered and working folders live in strings the
 * caller passes in.
 */
#include "control/cad/PrgRest_tools.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "platform/win32/Win32.h"

#include <QFileInfo>
#include <QStringList>

#include <fstream>

namespace PrgRest {

namespace {

std::string ToolsTrim(std::string text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ToolsIsEditor(std::string_view program)
{
    // The size test comes first, so exactly four bytes may be read below; "[ED] " with a trailing
    // blank is no editor.
    if (program.size() != 4)
        return false;
    return QString::fromUtf8(program.data(), 4).compare(QStringLiteral("[ED]"), Qt::CaseInsensitive) == 0;
}

} // namespace

void ResolveProgram(std::string& program, std::string& resolved, const std::string& optionsFolder)
{
    // When ins.opt cannot be opened or has no first line, program keeps "[ED]" and is looked up
    // like an ordinary name. A blank first line makes it empty, which ends as result 5.
    if (ToolsIsEditor(program) && !optionsFolder.empty()) {
        const QString ins = win32::FindNoCase(QString::fromStdString(optionsFolder), QStringLiteral("ins.opt"));
        std::ifstream in(ins.toStdString(), std::ios::binary);
        std::string line;
        // Line 1 ends at CR LF, CR or LF, as the runtime's text input ends it.
        if (in && std::getline(in, line))
            program = ToolsTrim(line.substr(0, line.find('\r')));
    }
    resolved = program;
}

std::string FindProgramFile(const std::string& program, const std::string& toolsFolder)
{
    if (program.empty())
        return {};
    QString path = QString::fromStdString(program);
    if (!path.startsWith(u'/')) {
        if (toolsFolder.empty())
            return {};
        path = win32::PathJoin(QString::fromStdString(toolsFolder), path);
    }
    // The search starts at the root so that every part of the path is matched, the tools folder
    // included; mid(1) takes off the leading slash.
    const QString found = win32::FindNoCase(QStringLiteral("/"), path.mid(1));
    const QFileInfo info(found);
    if (!info.exists() || !info.isFile())
        return {};
    return found.toStdString();
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    // any records that an argument has begun, even an empty one: a "" b gives three arguments, the
    // middle one empty, while a run of blanks adds none. A quote inside a word only switches the
    // mode, so x"a b"y is the single argument xa by.
    bool quoted = false, any = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no blank after it to push it; an unclosed quote runs to the end of the
    // text and lands here too.
    if (any)
        out.push_back(current);
    return out;
}

namespace {

void ToolsRunWith(cKeloDim& dim, const std::string& program, const QStringList& args, int16_t& result,
                  const std::string& workingFolder)
{
    result = 0;
    // A copy, because ResolveProgram rewrites its first argument and the caller's program text
    // must stay as it is.
    std::string text = program, resolved;
    ResolveProgram(text, resolved, dim.OptionsFolder());
    const std::string file = FindProgramFile(resolved, dim.sComDir());
    if (file.empty()) {
        result = 5;
        return;
    }
    // Any return other than -1 leaves result at 0, so the tool's own exit code does not reach the
    // caller.
    if (win32::RunAndWait(QString::fromStdString(file), args, QString::fromStdString(workingFolder)) == -1)
        result = 5; // there but not startable: nothing ran
}

} // namespace

void RunProgram(cKeloDim& dim, const std::string& program, const std::string& arguments, int16_t& result,
                const std::string& workingFolder)
{
    QStringList args;
    for (const std::string& a : SplitArguments(arguments))
        args.append(QString::fromStdString(a));
    ToolsRunWith(dim, program, args, result, workingFolder);
}

void RunProgramOnFile(cKeloDim& dim, const std::string& program, const std::string& file, int16_t& result,
                      const std::string& workingFolder)
{
    ToolsRunWith(dim, program, QStringList{QString::fromStdString(file)}, result, workingFolder);
}

void GetDriveAndFolder(std::string& currentFolder, std::string& drive, std::string& folder)
{
    // The caller's string is filled in place, so later calls reuse it and do not ask for the
    // current directory again.
    if (currentFolder.empty())
        LibGen::GetCurDir(currentFolder);
    drive.clear();
    folder = currentFolder;
}

void SetDriveAndFolder(const std::string& /*drive*/, const std::string& folder, std::string& workingFolder)
{
    // An empty folder keeps the working folder set before.
    if (!folder.empty())
        workingFolder = folder;
}

} // namespace PrgRest
