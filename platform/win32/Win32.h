#pragma once
// The Windows services the programs call, on Linux: private-profile (INI)
// files, the registry, processes, files and folders, the work area, and the
// program folder.
#include "platform/runtime/Runtime.h"
#include <QRect>
#include <QString>
#include <QStringList>

namespace win32 {

// --- the program ------------------------------------------------------------------
// Each program's main names itself first: its name (the registry's
// application, the instance lock) and the environment variable that may
// name its folder ("Tavlora", "TAVLORA_HOME"). Without it the name is the
// executable's and only the executable's folder counts.
void SetProgram(const QString& name, const QString& homeVariable);
QString ProgramName();

// --- the language of texts held as bytes -----------------------------------------
// Windows keeps the language in which a program holds texts as bytes (its
// ANSI code page) apart from the user's locale; a Linux locale names one
// language for both, and a UTF-8 locale in English would leave a Greek
// program no room for Greek letters in its bytes. A program whose texts are
// Greek sets 1032 here at its start; 0, the default, follows the locale.
void SetNonUnicodeLanguage(int32_t lcid);
int32_t NonUnicodeLanguage();

// --- the program folder ("App.Path") ------------------------------------------
// The home variable when set, else the folder of the executable. Tests set it.
QString AppPath();
void SetAppPath(const QString& folder);
QString AppExeName();                      // the executable's name without extension ("tavlora")
void SetAppExeName(const QString& name);

// --- the folder of the running program itself ------------------------------
// Where the build and the install put the programs (tavlora beside lexor and
// the drawing editor): the executable's folder, never the data folder a home
// variable names. Other programs are started only from here, since anyone
// who may write a shared data folder could plant a program in it. Tests set
// it (an empty folder: back to the executable's).
QString ProgramFolder();
void SetProgramFolderForTests(const QString& folder);
// The program of that name in ProgramFolder() when it is a file that may be
// run (exact name, no look-up by letter case); else empty.
QString InstalledProgram(const QString& name);

// --- the data folder ----------------------------------------------------------
// Makes the data folder (mode 0700, its missing parents as the mask gives)
// when it is not there, and sets the process's file-creation mask from it,
// whatever the mask the program was started with: what the program makes
// from then on is its user's alone (folders 0700, files 0600), or, in a
// folder an office gave a group by hand (group bits set), its user's and
// that group's; never other accounts'. Files already there keep their
// modes. 0, or the errno of the folder that could not be made.
int PrepareDataFolder(const QString& folder);

// --- private-profile files, with the Windows semantics ------------------------
// Sections and keys match without regard to case; the file is in the ANSI
// code page (1253). A missing key and an empty value both give the default;
// at most 254 characters come back (the caller's buffer of 255).
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& def, const QString& iniPath);
// Creates file, section and key as needed; keeps every other line as it was.
// An empty value is written as "key=". Returns false when the file cannot be written.
bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& iniPath);

// --- registry (the runtime's GetSetting/SaveSetting) -------------------------
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
void DeleteSetting(const QString& app, const QString& section, const QString& key);
// SaveSetting and DeleteSetting leave a settings file they cannot read whole
// as it is (see the registry's writes), rather than drop its unread lines.
// The settings file: ".registry.ini" in the program folder, shared by the
// programs working there; for a folder that cannot be written, a file named
// after the folder in the user's configuration folder.
QString RegistryFile();
// Tests point the registry at a file of their own (an empty path: back to
// the program folder's).
void SetRegistryFileForTests(const QString& iniPath);
// A program working in a folder below the data folder keeps its settings in
// the data folder's file, beside those of the program that started it.
void SetRegistryFile(const QString& iniPath);

// --- processes ----------------------------------------------------------------
// Argument lists, never a shell command line. RunAndWait returns the exit
// code, or -1 when the program could not be started.
int RunAndWait(const QString& program, const QStringList& args);
// The same started in a working folder of its own (empty: the caller's);
// the caller's current folder is never changed.
int RunAndWait(const QString& program, const QStringList& args, const QString& workingFolder);
// Starts a program without waiting; false when it could not be started.
bool StartDetached(const QString& program, const QStringList& args,
                   const QString& workingFolder = QString());
// The same with variables ("NAME=value") added to the program's environment.
bool StartDetached(const QString& program, const QStringList& args, const QString& workingFolder,
                   const QStringList& environment);
// Starts the command interpreter (COMSPEC, else SHELL, else /bin/sh) in the
// folder without waiting; false when it could not be started.
bool StartCommandShell(const QString& folder);
// True when another process of this program already holds the instance
// lock (kept until the process ends, or ReleaseInstance); an empty name is
// ProgramName(). One lock per program name and program (data) folder, in
// the user's runtime folder (XDG_RUNTIME_DIR, when it is the user's own),
// else in the program folder; never in a folder every account may write.
bool PrevInstance(const QString& programName);
// The file that lock lives in.
QString InstanceLockFile(const QString& programName, const QString& folder);
// True when a process holds the instance lock of the program for `folder`
// (the program runs there); the lock is only looked at, never taken.
bool InstanceRunning(const QString& programName, const QString& folder);
// Gives up this process's lock of the program in the current program folder.
void ReleaseInstance(const QString& programName);

// --- files and folders (the file-system object) ------------------------------
bool FileExists(const QString& path);      // a folder is not a file
bool FolderExists(const QString& path);
bool CopyFile(const QString& from, const QString& to, bool overwrite = true);
bool DeleteFile(const QString& path);
bool CreateFolder(const QString& path);    // with parents
bool DeleteFolder(const QString& path);    // with contents
// Finds a file in a folder without regard to letter case, as Windows did;
// returns the path as it exists, or folder/name when none matches.
QString FindNoCase(const QString& folder, const QString& name);
QString PathJoin(const QString& folder, const QString& name);   // joins with '/'
// The names (without folder, sorted) of the files in a folder that match a
// pattern with the wildcards * and ?, without regard to case, as the
// folder listing of Windows did.
QStringList ListFiles(const QString& folder, const QString& pattern);

// --- file operations that raise the file-system object's errors --------------
// The system's code for a full disk (ENOSPC, and EDQUOT for a full quota).
constexpr int errDiskFull = -2147024784;
// The error of a failed call with that errno, naming the path: 53 a file
// that is not there, 76 a folder that is not there or a name no folder can
// have, 70 no permission, errDiskFull, else 75 (a read-only target, EPERM, too).
rt::Error FileError(int errnoValue, const QString& path);
// Copies the file byte for byte to `to`, replacing it; a failure may leave
// `to` partly written (callers write to a name of their own and rename).
void CopyFileOrRaise(const QString& from, const QString& to);
// Writes the bytes as the whole content of the file, replacing it.
void WriteFileOrRaise(const QString& path, const QByteArray& bytes);
// Makes a new folder with a unique name (prefix + six characters) inside
// `folder`, readable by the user alone (mode 0700); returns its path.
QString CreateTempFolder(const QString& folder, const QString& prefix);
// The same with a fixed ending: prefix + unique upper-case hexadecimal
// digits + suffix, made in one step (mode 0700), so no other process can take
// the name between choosing and creating it.
QString CreateTempFolder(const QString& folder, const QString& prefix, const QString& suffix);
// Moves the folder `from` to a new name of the same form inside `folder`
// (the same volume), never replacing anything there: a folder made and
// filled under a name no one else looks for appears under its final name
// complete, in one step. Returns its new path.
QString MoveToTempFolderName(const QString& from, const QString& folder, const QString& prefix, const QString& suffix);
// Renames a file or folder (within one volume). A folder cannot replace an
// existing folder that holds files.
void RenameOrRaise(const QString& from, const QString& to);

// --- memory status ------------------------------------------------------------
// The memory status the program asks for before large work: the physical
// memory available, in bytes (the kernel's MemAvailable; 0 when it cannot be
// read, and known false). Tests set the value; a negative one goes back to
// the kernel's.
struct MemoryStatus {
    uint64_t availPhys = 0;
    bool known = false;
};
void GlobalMemoryStatus(MemoryStatus& status);
void SetAvailPhysForTests(int64_t bytes);

// --- screen (WorkArea.cpp: in platform_win32, not platform_win32_core) ---------
QRect WorkArea();                          // the desktop work area in pixels
void SetWorkAreaForTests(const QRect& r);  // an empty rect restores the real one

} // namespace win32
