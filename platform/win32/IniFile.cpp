// Private-profile (INI) files with the Windows semantics the programs rely
// on. The file is in the ANSI code page (1253); lines that a write does not
// touch are kept byte for byte, and a write goes to a temporary file that is
// renamed into place, so a failed write never destroys the file.
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace win32 {

namespace {

constexpr int kMaxReturned = 254;   // the callers' buffers of 255 characters

struct Line {
    QByteArray text;   // without the line end
    QByteArray eol;    // "\r\n", "\n" or "" for a last line without one
};

// CR LF, LF and CR alone all end a line (files edited on other systems, or
// cut short after a CR); each line keeps its own end for writing back.
std::vector<Line> splitLines(const QByteArray& bytes)
{
    std::vector<Line> lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end == n) {
            lines.push_back({bytes.mid(start), QByteArray()});
            break;
        }
        QByteArray eol;
        if (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            eol = "\r\n";
        else
            eol = QByteArray(1, bytes[end]);
        lines.push_back({bytes.mid(start, end - start), eol});
        start = end + eol.size();
    }
    return lines;
}

// The program writes its files in the ANSI code page. A file that an editor
// saved with a byte-order mark is read in the encoding the mark names (Windows
// itself reads a UTF-16 file so), and written back in it: otherwise the mark
// would hide the first section and a write would add it a second time.
enum class Encoding { Ansi, Utf8, Utf16 };

struct Content {
    Encoding enc = Encoding::Ansi;
    std::vector<Line> lines;   // UTF-16 files are held as UTF-8 lines
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16Bom("\xFF\xFE");

Content decode(const QByteArray& raw)
{
    Content c;
    if (raw.startsWith(kUtf8Bom)) {
        c.enc = Encoding::Utf8;
        c.lines = splitLines(raw.mid(kUtf8Bom.size()));
    } else if (raw.startsWith(kUtf16Bom)) {
        c.enc = Encoding::Utf16;
        QStringDecoder fromUtf16(QStringDecoder::Utf16LE);
        const QString text = fromUtf16(raw.mid(kUtf16Bom.size()));
        c.lines = splitLines(text.toUtf8());
    } else {
        c.lines = splitLines(raw);
    }
    return c;
}

QString lineText(Encoding enc, const QByteArray& bytes)
{
    return enc == Encoding::Ansi ? rt::FromAnsi(bytes, 1253) : QString::fromUtf8(bytes);
}

QByteArray lineBytes(Encoding enc, const QString& text)
{
    return enc == Encoding::Ansi ? rt::ToAnsi(text, 1253) : text.toUtf8();
}

QByteArray encode(Encoding enc, const QByteArray& lines)
{
    switch (enc) {
    case Encoding::Ansi: return lines;
    case Encoding::Utf8: return kUtf8Bom + lines;
    case Encoding::Utf16: {
        QStringEncoder toUtf16(QStringEncoder::Utf16LE);
        return kUtf16Bom + QByteArray(toUtf16(QString::fromUtf8(lines)));
    }
    }
    return lines;
}

// Blanks, tabs and a stray CR around names and values are not part of them.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

QString trimBlanks(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// A section header "[name]": true and its name; false for other lines.
bool sectionName(const QString& trimmed, QString& name)
{
    if (!trimmed.startsWith(u'['))
        return false;
    qsizetype end = trimmed.indexOf(u']');
    if (end < 0)
        end = trimmed.size();
    name = trimBlanks(trimmed.mid(1, end - 1));
    return true;
}

// A "key=value" line: key and raw value; false for comments and other lines.
bool keyValue(const QString& trimmed, QString& key, QString& value)
{
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return false;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimBlanks(trimmed.left(eq));
    value = trimBlanks(trimmed.mid(eq + 1));
    return true;
}

// Looks the file up without regard to case, as Windows did.
QString resolve(const QString& iniPath)
{
    const QFileInfo fi(iniPath);
    if (fi.exists())
        return iniPath;
    return FindNoCase(fi.path(), fi.fileName());
}

QString limited(const QString& s)
{
    return s.left(kMaxReturned);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& iniPath)
{
    // Windows drops the default's trailing blanks.
    QString defText = def;
    while (!defText.isEmpty() && isBlank(defText.back()))
        defText.chop(1);
    QFile f(resolve(iniPath));
    if (section.isEmpty() || key.isEmpty() || !f.open(QIODevice::ReadOnly))
        return limited(defText);
    const Content content = decode(f.readAll());
    bool inSection = false;
    for (const Line& line : content.lines) {
        const QString t = trimBlanks(lineText(content.enc, line.text));
        QString sec;
        if (sectionName(t, sec)) {
            inSection = sameName(sec, section);
            continue;
        }
        QString k, v;
        if (!inSection || !keyValue(t, k, v) || !sameName(k, key))
            continue;
        // Quotes around the whole value are not part of it.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        if (v.isEmpty())
            return limited(defText);
        return limited(v);
    }
    return limited(defText);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& iniPath)
{
    if (section.isEmpty() || key.isEmpty() || iniPath.isEmpty())
        return false;
    const QString path = resolve(iniPath);
    Content content;
    bool existed = false;
    {
        QFile f(path);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return false;
            content = decode(f.readAll());
            existed = true;
        }
    }
    std::vector<Line>& lines = content.lines;
    // New lines take the file's line end; a new file gets the Windows one.
    QByteArray eol("\r\n");
    if (existed) {
        for (const Line& l : lines)
            if (!l.eol.isEmpty()) { eol = l.eol; break; }
    }
    // A value is one line: anything after a line break would become a line of its own.
    QString v = value;
    const qsizetype brk = v.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (brk >= 0)
        v.truncate(brk);

    int secStart = -1, keyLine = -1, lastContent = -1;
    QString keySpelling = key;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString t = trimBlanks(lineText(content.enc, lines[size_t(i)].text));
        QString sec;
        if (sectionName(t, sec)) {
            if (secStart >= 0)
                break;   // the first matching section is the one Windows writes to
            if (sameName(sec, section)) {
                secStart = i;
                lastContent = i;
            }
            continue;
        }
        if (secStart < 0)
            continue;
        if (!t.isEmpty())
            lastContent = i;
        QString k, val;
        if (keyLine < 0 && keyValue(t, k, val) && sameName(k, key)) {
            keyLine = i;
            keySpelling = k;   // the key keeps its spelling in the file
        }
    }
    const QByteArray newLine = lineBytes(content.enc, keySpelling + u'=' + v);
    if (keyLine >= 0) {
        lines[size_t(keyLine)].text = newLine;
        if (lines[size_t(keyLine)].eol.isEmpty())
            lines[size_t(keyLine)].eol = eol;
    } else if (secStart >= 0) {
        const size_t at = size_t(lastContent) + 1;
        if (lines[at - 1].eol.isEmpty())
            lines[at - 1].eol = eol;
        lines.insert(lines.begin() + std::ptrdiff_t(at), Line{newLine, eol});
    } else {
        if (!lines.empty() && lines.back().eol.isEmpty())
            lines.back().eol = eol;
        lines.push_back({lineBytes(content.enc, u'[' + section + u']'), eol});
        lines.push_back({newLine, eol});
    }

    QByteArray joined;
    for (const Line& l : lines) {
        joined += l.text;
        joined += l.eol;
    }
    const QByteArray out = encode(content.enc, joined);
    return SaveBytes(path, out) == 0;
}

} // namespace win32
