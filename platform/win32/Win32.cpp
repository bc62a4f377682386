// The Windows services the programs call, on Linux: the program folder,
// the registry over QSettings, processes, files and folders. The
// private-profile files are in IniFile.cpp, the work area in WorkArea.cpp.
#include "platform/win32/Win32.h"
#include "platform/win32/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QCryptographicHash>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace win32 {

namespace {

std::mutex g_mutex;
QString g_programName;
QString g_homeVariable;
QString g_appPath;
QString g_exeName;
QString g_registryFile;
QString g_programFolder;
std::atomic<int32_t> g_nonUnicodeLanguage{0};

QString exeFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString stripSlash(QString s)
{
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s;
}

// The folder of the running executable.
QString exeFolder()
{
    if (QCoreApplication::instance())
        return stripSlash(QCoreApplication::applicationDirPath());
    return stripSlash(QFileInfo(exeFile()).absolutePath());
}

} // namespace

// --- the program ----------------------------------------------------------------------

void SetProgram(const QString& name, const QString& homeVariable)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_programName = name;
    g_homeVariable = homeVariable;
}

void SetNonUnicodeLanguage(int32_t lcid) { g_nonUnicodeLanguage = lcid; }

int32_t NonUnicodeLanguage() { return g_nonUnicodeLanguage; }

QString ProgramName()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_programName.isEmpty())
            return g_programName;
    }
    return AppExeName();
}

// --- the program folder ------------------------------------------------------------

QString AppPath()
{
    QString variable;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_appPath.isEmpty())
            return g_appPath;
        variable = g_homeVariable;
    }
    const QString home = variable.isEmpty() ? QString() : qEnvironmentVariable(variable.toLocal8Bit().constData());
    if (!home.isEmpty())
        return stripSlash(home);
    return exeFolder();
}

void SetAppPath(const QString& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_appPath = folder.isEmpty() ? QString() : stripSlash(folder);
}

QString AppExeName()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_exeName.isEmpty())
            return g_exeName;
    }
    return QFileInfo(exeFile()).completeBaseName();
}

void SetAppExeName(const QString& name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_exeName = name;
}

QString ProgramFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_programFolder.isEmpty())
            return g_programFolder;
    }
    return exeFolder();
}

void SetProgramFolderForTests(const QString& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_programFolder = folder.isEmpty() ? QString() : stripSlash(folder);
}

QString InstalledProgram(const QString& name)
{
    const QFileInfo info(PathJoin(ProgramFolder(), name));
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// --- the data folder ----------------------------------------------------------------

int PrepareDataFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        const QFileInfo info(folder);
        if (!QDir().mkpath(info.absolutePath()))
            return errno != 0 ? errno : ENOENT;
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
        // The mode exactly, whatever the mask took off.
        if (::chmod(path.constData(), 0700) != 0 || ::stat(path.constData(), &st) != 0)
            return errno;
    }
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Others never; the folder's group only where it was given one.
    ::umask(mode_t(S_IRWXG | S_IRWXO) & ~(st.st_mode & S_IRWXG));
    return 0;
}

// --- registry --------------------------------------------------------------------------
// The runtime kept settings under the application's name, in sections; here
// they are groups "app/section" of one INI file of QSettings. The registry
// matched names without regard to case, so lookups here do too.

QString RegistryFile()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_registryFile.isEmpty())
            return g_registryFile;
    }
    // The settings belong to the program folder, as the instance lock does:
    // each folder has its own first start, paths and settings, and the
    // programs working in one folder share them, as they shared the registry.
    const QString folder = QDir(AppPath()).absolutePath();
    const QString inFolder = QDir(folder).filePath(QStringLiteral(".registry.ini"));
    const QFileInfo dirInfo(folder);
    if (QFileInfo::exists(inFolder) || !dirInfo.exists() || dirInfo.isWritable())
        return inFolder;
    // A folder that cannot be written keeps its settings in the user's
    // configuration folder, under a name made from the folder's path.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + ProgramName()
           + QStringLiteral("/registry-") + QString::fromLatin1(hash) + QStringLiteral(".ini");
}

namespace {

std::unique_ptr<QSettings> openRegistry()
{
    return std::make_unique<QSettings>(RegistryFile(), QSettings::IniFormat);
}

QString matchNoCase(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return name;
}

// Enters the groups app/section as they are spelt in the file, or as given.
void enterSection(QSettings& s, const QString& app, const QString& section)
{
    s.beginGroup(matchNoCase(s.childGroups(), app));
    s.beginGroup(matchNoCase(s.childGroups(), section));
}

} // namespace

namespace detail {
std::unique_ptr<QSettings> OpenRegistryFile()
{
    return openRegistry();
}
bool RegistryReadWhole(QSettings& s); // Registry.cpp
} // namespace detail

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def)
{
    auto s = openRegistry();
    enterSection(*s, app, section);
    const QString k = matchNoCase(s->childKeys(), key);
    if (!s->contains(k))
        return def;
    return s->value(k).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    auto s = openRegistry();
    // A file read only in part would lose its unread lines when written back.
    if (!detail::RegistryReadWhole(*s))
        return;
    enterSection(*s, app, section);
    s->setValue(matchNoCase(s->childKeys(), key), value);
    s->endGroup();
    s->endGroup();
    s->sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    auto s = openRegistry();
    if (!detail::RegistryReadWhole(*s))
        return;
    enterSection(*s, app, section);
    if (key.isEmpty()) {
        s->remove(QString());   // the whole section, as DeleteSetting without a key
    } else {
        s->remove(matchNoCase(s->childKeys(), key));
    }
    s->endGroup();
    s->endGroup();
    s->sync();
}

void SetRegistryFileForTests(const QString& iniPath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_registryFile = iniPath;
}

void SetRegistryFile(const QString& iniPath)
{
    SetRegistryFileForTests(iniPath);
}

// --- processes -----------------------------------------------------------------------

int RunAndWait(const QString& program, const QStringList& args) { return RunAndWait(program, args, QString()); }

int RunAndWait(const QString& program, const QStringList& args, const QString& workingFolder)
{
    if (program.isEmpty())
        return -1;
    // posix_spawnp with an argument vector: no shell ever sees the arguments,
    // and glibc reports a program that cannot be executed as an error here.
    std::vector<QByteArray> store;
    store.reserve(size_t(args.size()) + 1);
    store.push_back(QFile::encodeName(program));
    for (const QString& a : args)
        store.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (auto& b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);   // as a shell reports a killed program
    return -1;
}

bool StartDetached(const QString& program, const QStringList& args, const QString& workingFolder)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, args, workingFolder);
}

bool StartDetached(const QString& program, const QStringList& args, const QString& workingFolder,
                   const QStringList& environment)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    return process.startDetached();
}

bool StartCommandShell(const QString& folder)
{
    // COMSPEC first, as the programs always honoured it; then the user's shell.
    QString shell = qEnvironmentVariable("COMSPEC").trimmed();
    if (shell.isEmpty())
        shell = qEnvironmentVariable("SHELL").trimmed();
    if (shell.isEmpty())
        shell = QStringLiteral("/bin/sh");
    return StartDetached(shell, {}, folder);
}

namespace {
struct HeldLock { int fd; pid_t pid; };
// One lock per program and program folder, so that a test may take the lock
// of one folder after another in the same process.
std::map<QString, HeldLock> g_locks;

QString lockKey(const QString& name, const QString& folder)
{
    return QDir(folder).absolutePath() + u'\n' + name;
}

// The user's runtime folder when the session has one: a folder of this
// user's alone, which no other account can fill with a lock first.
QString RuntimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QString();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return stripSlash(folder);
}
} // namespace

QString InstanceLockFile(const QString& programName, const QString& folder)
{
    const QString name = programName.isEmpty() ? ProgramName() : programName;
    const QString lockName = QStringLiteral(".") + name + QStringLiteral(".instance.lock");
    const QString runtime = RuntimeFolder();
    if (runtime.isEmpty())
        return QDir(folder).filePath(lockName);
    // One lock per program and data folder: the folder's path, hashed, in the
    // name; the path the links lead to, so that a start through a link to the
    // folder finds the instance already running there.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray path = QFile::encodeName(canonical.isEmpty() ? QDir(folder).absolutePath() : canonical);
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtime).filePath(QStringLiteral("tavlora-") + QString::fromLatin1(hash) + lockName);
}

bool PrevInstance(const QString& programName)
{
    const QString name = programName.isEmpty() ? ProgramName() : programName;
    const QString folder = AppPath();
    const QString key = lockKey(name, folder);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_locks.find(key);
    if (it != g_locks.end()) {
        if (it->second.pid == getpid())
            return false;   // this process is the instance
        g_locks.erase(it);  // inherited through fork: the lock is the parent's
    }
    const QString path = InstanceLockFile(name, folder);
    // O_NOFOLLOW: a link planted at the name is not followed into a file
    // of someone else's choosing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;   // cannot tell: let the program run
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK;
    }
    // Held until the process ends; the descriptor is close-on-exec, so a
    // program started from here does not keep the lock alive.
    g_locks[key] = HeldLock{fd, getpid()};
    return false;
}

bool InstanceRunning(const QString& programName, const QString& folder)
{
    const QString path = InstanceLockFile(programName, folder);
    // Opened for reading, never made: no lock file, no instance.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock is refused while an instance holds its exclusive one.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);   // gives up the shared lock, if taken
    return held;
}

void ReleaseInstance(const QString& programName)
{
    const QString name = programName.isEmpty() ? ProgramName() : programName;
    const QString key = lockKey(name, AppPath());
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_locks.find(key);
    if (it == g_locks.end())
        return;
    if (it->second.pid == getpid())
        ::close(it->second.fd);   // closing the descriptor gives up the flock
    g_locks.erase(it);
}

// --- files and folders ---------------------------------------------------------------

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CopyFile(const QString& from, const QString& to, bool overwrite)
{
    namespace fs = std::filesystem;
    if (!FileExists(from) || FolderExists(to))
        return false;
    if (!overwrite && QFileInfo::exists(to))
        return false;
    // Through the save service: a failed copy never leaves a half-written
    // target, and the copy has the mode of the file it replaces.
    const fs::path src(QFile::encodeName(from).toStdString());
    return SaveFile(QFile::encodeName(to).toStdString(), [&](const std::string& temp) {
               std::error_code ec;
               fs::copy_file(src, temp, fs::copy_options::overwrite_existing, ec);
               return !ec;
           }) == 0;
}

bool DeleteFile(const QString& path)
{
    if (!FileExists(path))
        return false;
    return QFile::remove(path);
}

bool CreateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (FolderExists(path))
        return true;
    return QDir().mkpath(path);
}

bool DeleteFolder(const QString& path)
{
    if (!FolderExists(path))
        return false;
    return QDir(path).removeRecursively();
}

rt::Error FileError(int errnoValue, const QString& path)
{
    int number = 75;
    switch (errnoValue) {
    case ENOENT: number = QFileInfo(path).absoluteDir().exists() ? 53 : 76; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: number = 76; break;
    case EACCES:
    case EROFS: number = 70; break;
    // What the save service answers for a read-only target (and the kernel
    // for an immutable file): a file that refuses writing, as a read-only
    // file did.
    case EPERM: number = 75; break;
    case ENOSPC:
    case EDQUOT: number = errDiskFull; break;
    default: break;
    }
    const QString why = QString::fromLocal8Bit(std::strerror(errnoValue));
    const QString description = number == errDiskFull ? QStringLiteral("There is not enough space on the disk.")
                                                      : rt::StandardDescription(number);
    return rt::Error(number, description + QStringLiteral(" (") + path + QStringLiteral(": ") + why + u')');
}

namespace {

// Writes every byte or fails with the call's errno.
bool WriteAllBytes(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Closes the descriptor; a close that fails (a delayed write error of a
// network or full volume) is the write's failure.
void CloseOrRaise(int fd, const QString& path)
{
    if (::close(fd) != 0) throw FileError(errno, path);
}

} // namespace

void CopyFileOrRaise(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw FileError(errno, from);
    struct stat st {};
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? ENOENT : errno;
        ::close(in);
        throw FileError(err, from);
    }
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw FileError(err, to);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(in);
            ::close(out);
            throw FileError(err, from);
        }
        if (!WriteAllBytes(out, buffer, size_t(n))) {
            const int err = errno;
            ::close(in);
            ::close(out);
            throw FileError(err, to);
        }
    }
    ::close(in);
    CloseOrRaise(out, to);
}

void WriteFileOrRaise(const QString& path, const QByteArray& bytes)
{
    const int out = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) throw FileError(errno, path);
    if (!WriteAllBytes(out, bytes.constData(), size_t(bytes.size()))) {
        const int err = errno;
        ::close(out);
        throw FileError(err, path);
    }
    CloseOrRaise(out, path);
}

QString CreateTempFolder(const QString& folder, const QString& prefix)
{
    QByteArray templ = QFile::encodeName(PathJoin(folder, prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(templ.data())) throw FileError(errno, PathJoin(folder, prefix));
    return QFile::decodeName(templ);
}

namespace {

// The next name to try for a temporary folder: prefix + unique upper-case
// hexadecimal digits + suffix.
QString NextTempFolderName(const QString& prefix, const QString& suffix)
{
    static std::atomic<uint32_t> counter{0};
    const uint32_t unique = (static_cast<uint32_t>(::getpid()) * 2654435761u) ^ (counter.fetch_add(1) * 40503u) ^
                            static_cast<uint32_t>(::time(nullptr));
    return prefix + QString::number(unique & 0xFFFFFu, 16).toUpper() + suffix;
}

} // namespace

QString CreateTempFolder(const QString& folder, const QString& prefix, const QString& suffix)
{
    // mkdtemp wants the unique part last; with a suffix the name is chosen
    // here and mkdir refuses a name that exists, so the try is still atomic.
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = PathJoin(folder, NextTempFolderName(prefix, suffix));
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    throw FileError(lastError, PathJoin(folder, prefix + suffix));
}

QString MoveToTempFolderName(const QString& from, const QString& folder, const QString& prefix, const QString& suffix)
{
    const QByteArray source = QFile::encodeName(from);
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = PathJoin(folder, NextTempFolderName(prefix, suffix));
        const QByteArray target = QFile::encodeName(path);
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return path;
        lastError = errno;
        if (lastError == EINVAL || lastError == ENOSYS) {
            // A file system without the no-replace rename: look, then
            // rename (which still refuses a folder that holds anything).
            struct stat st {};
            if (::lstat(target.constData(), &st) == 0)
                lastError = EEXIST;
            else if (::rename(source.constData(), target.constData()) == 0)
                return path;
            else
                lastError = errno;
        }
        if (lastError != EEXIST && lastError != ENOTEMPTY)
            break;
    }
    throw FileError(lastError, from);
}

void RenameOrRaise(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(errno, from);
}

QString PathJoin(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    QString n = name;
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    if (folder.endsWith(u'/'))
        return folder + n;
    return folder + u'/' + n;
}

QString FindNoCase(const QString& folder, const QString& name)
{
    const QString exact = PathJoin(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    // Walk the name's parts, each matched without regard to case.
    QString cur = folder.isEmpty() ? QStringLiteral(".") : folder;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString direct = PathJoin(cur, part);
        if (QFileInfo::exists(direct)) {
            cur = direct;
            continue;
        }
        const QStringList entries = QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                        QDir::Name);
        QString found;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty())
            return exact;
        cur = PathJoin(cur, found);
    }
    return folder.isEmpty() && cur.startsWith(QStringLiteral("./")) ? cur.mid(2) : cur;
}

namespace {
// Windows wildcards: * any run of characters, ? one character; letters
// compared without regard to case.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
} // namespace

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList out;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries)
        if (wildcardMatch(e, pattern))
            out.append(e);
    return out;
}

// ---- memory status -----------------------------------------------------------------

namespace {
std::atomic<int64_t> g_availPhysForTests{-1};
} // namespace

void GlobalMemoryStatus(MemoryStatus& status)
{
    status = MemoryStatus();
    if (const int64_t set = g_availPhysForTests.load(); set >= 0) {
        status.availPhys = static_cast<uint64_t>(set);
        status.known = true;
        return;
    }
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            status.availPhys = static_cast<uint64_t>(kb) * 1024u;
            status.known = true;
            break;
        }
    }
    std::fclose(f);
}

void SetAvailPhysForTests(int64_t bytes)
{
    g_availPhysForTests.store(bytes < 0 ? -1 : bytes);
}

} // namespace win32
