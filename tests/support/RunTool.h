#pragma once
// Runs an outside program that checks a file we wrote (xmllint, rsvg-convert,
// wmf2svg, Debian's python3 with ezdxf) and waits for it: true when it ran and
// ended with status 0. Its output and its error text are handed back apart,
// so that a caller can parse the one and show the other when it fails.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

inline bool RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr,
                    QByteArray* errors = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = p.readAllStandardOutput();
    if (errors)
        *errors = p.readAllStandardError();
    return ok;
}

} // namespace testsupport
