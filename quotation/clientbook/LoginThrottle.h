#pragma once
// Failed logins slow down whoever tries names and passwords: after five
// failed attempts for a name (the administrator access code is tried only
// with the name admin, so it counts there), each further attempt must wait
// twice as long as the one before (1 s, then 2, 4, 8, 16, at most 30 s)
// from the last failure; a login that succeeds starts the name afresh.
// Names count without regard to letter case and blanks around them, as the
// login matches them; an unknown name counts as a known one. Every failure
// is appended to the data folder's log with its time and name, never with
// what was typed as the password; the failures of the last ten minutes are
// read back from it when the login form opens, so that starting the
// program again does not start the count afresh. A name without a failure
// for ten minutes starts afresh.
#include <QDateTime>
#include <QString>

#include <map>

class LoginThrottle {
public:
    // Failures allowed without waiting, and the longest wait.
    static constexpr int FreeFailures = 5;
    static constexpr int LongestWaitSeconds = 30;
    static constexpr int ForgetSeconds = 600;

    // Seconds the next attempt for the name must still wait (0: it may go on).
    int WaitSeconds(const QString& name, const QDateTime& now) const;
    // A failed attempt: counted, and written to the log file (when one is set).
    void Failed(const QString& name, const QDateTime& now);
    // A login that succeeded: the name starts afresh.
    void Succeeded(const QString& name);

    // The log of failures: one line each, "yyyy-MM-dd hh:mm:ss<TAB>name",
    // UTF-8, CR LF; made readable by its user alone, and by the folder's
    // group where an office shares the folder with one.
    void SetLogFile(const QString& path) { logFile_ = path; }
    const QString& LogFile() const { return logFile_; }
    // Counts the failures the log holds from the last ForgetSeconds.
    void ReadLog(const QDateTime& now);

    // What the login form says while a name waits (Greek).
    static QString WaitMessage(int seconds);

private:
    struct Count {
        int failures = 0;
        QDateTime last;
    };
    static QString Key(const QString& name);
    void Log(const QString& name, const QDateTime& now) const;

    std::map<QString, Count> counts_;
    QString logFile_;
};
