// The registry tree in the program folder's settings file. The file is a QSettings
// INI file: each root is a group ("HKEY_CLASSES_ROOT"), each key a group
// below it, each value an entry "type:payload". Names are escaped so that any
// character of a registry name survives: "%", "/", "\" and "@" become %XX,
// and the default value (the empty name) is "@", as in exported registry
// files. Every key group carries the entry "%" (which no escaped name can
// be), so that a key without values is kept.
#include "platform/win32/Registry.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <memory>

namespace win32 {

namespace detail {
// The registry file of the program, or the test's (Win32.cpp, beside the
// runtime's settings, so that both live in one file).
std::unique_ptr<QSettings> OpenRegistryFile();

// A write rewrites the whole file from what was read of it: a file read
// only in part (a line that is neither a section, an entry nor a comment, a
// section left open, bytes that are no UTF-8 text) would lose the rest. Such
// a file is left as it is, and the write fails. The file is checked itself:
// the settings object may take its reading from a cache, without its status.
// The runtime's settings (Win32.cpp) write the same file and check it so too.
bool RegistryReadWhole(QSettings& s)
{
    if (s.status() != QSettings::NoError) return false;
    QFile file(s.fileName());
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') ? !line.contains(u']') : !line.contains(u'=')) return false;
    }
    return true;
}
} // namespace detail

namespace {

using detail::RegistryReadWhole;

const QString KeyMark = QStringLiteral("%");

QString RootName(uint32_t root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    default: return QString();
    }
}

QString Escape(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("@");
    QString out;
    for (QChar c : name) {
        if (c == u'%' || c == u'/' || c == u'\\' || c == u'@')
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString Unescape(const QString& stored)
{
    if (stored == QStringLiteral("@")) return QString();
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        bool ok = false;
        const int code = stored[i] == u'%' && i + 2 < stored.size() ? stored.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(char16_t(code));
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

// The stored name among `stored` that means `name`, or an empty text.
QString Find(const QStringList& stored, const QString& name)
{
    for (const QString& s : stored)
        if (s != KeyMark && Unescape(s).compare(name, Qt::CaseInsensitive) == 0) return s;
    return QString();
}

// Enters the groups of the key. Missing keys are made when `create` is set;
// otherwise a missing key (or a bad root) gives false.
bool Enter(QSettings& s, uint32_t root, const QString& path, bool create)
{
    const QString rootName = RootName(root);
    if (rootName.isEmpty()) return false;
    s.beginGroup(rootName);
    for (const QString& part : path.split(u'\\', Qt::SkipEmptyParts)) {
        QString group = Find(s.childGroups(), part);
        if (group.isEmpty()) {
            if (!create) return false;
            group = Escape(part);
            s.beginGroup(group);
            s.setValue(KeyMark, QString());
        } else {
            s.beginGroup(group);
        }
    }
    return true;
}

bool IsTextType(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

QString Encode(const RegValue& v)
{
    const QString payload = IsTextType(v.type) ? v.text : QString::fromLatin1(v.data.toHex());
    return QString::number(v.type) + u':' + payload;
}

bool Decode(const QString& stored, RegValue& v)
{
    const qsizetype colon = stored.indexOf(u':');
    bool ok = false;
    const uint type = colon > 0 ? stored.left(colon).toUInt(&ok) : 0;
    if (!ok) return false;
    const QString payload = stored.mid(colon + 1);
    RegValue out;
    out.type = type;
    if (IsTextType(type)) {
        out.text = payload;
    } else {
        const QByteArray hex = payload.toLatin1();
        out.data = QByteArray::fromHex(hex);
        if (out.data.toHex() != hex.toLower()) return false;   // not a clean hex text: unreadable
    }
    v = out;
    return true;
}

} // namespace

bool RegIsRoot(uint32_t root) { return !RootName(root).isEmpty(); }

bool RegKeyExists(uint32_t root, const QString& path)
{
    auto s = detail::OpenRegistryFile();
    return Enter(*s, root, path, false);
}

bool RegCreateKey(uint32_t root, const QString& path)
{
    auto s = detail::OpenRegistryFile();
    if (!RegistryReadWhole(*s) || !Enter(*s, root, path, true)) return false;
    s->sync();
    return s->status() == QSettings::NoError;
}

bool RegDeleteKey(uint32_t root, const QString& path)
{
    if (path.split(u'\\', Qt::SkipEmptyParts).isEmpty()) return false;
    auto s = detail::OpenRegistryFile();
    if (!RegistryReadWhole(*s) || !Enter(*s, root, path, false) || !s->childGroups().isEmpty()) return false;
    s->remove(QString());
    s->sync();
    return s->status() == QSettings::NoError;
}

bool RegQueryValue(uint32_t root, const QString& path, const QString& name, RegValue& value)
{
    auto s = detail::OpenRegistryFile();
    if (!Enter(*s, root, path, false)) return false;
    const QString entry = Find(s->childKeys(), name);
    if (entry.isEmpty()) return false;
    return Decode(s->value(entry).toString(), value);
}

bool RegSetValue(uint32_t root, const QString& path, const QString& name, const RegValue& value)
{
    auto s = detail::OpenRegistryFile();
    if (!RegistryReadWhole(*s) || !Enter(*s, root, path, false)) return false;
    QString entry = Find(s->childKeys(), name);
    if (entry.isEmpty()) entry = Escape(name);
    s->setValue(entry, Encode(value));
    s->sync();
    return s->status() == QSettings::NoError;
}

bool RegDeleteValue(uint32_t root, const QString& path, const QString& name)
{
    auto s = detail::OpenRegistryFile();
    if (!RegistryReadWhole(*s) || !Enter(*s, root, path, false)) return false;
    const QString entry = Find(s->childKeys(), name);
    if (entry.isEmpty()) return false;
    s->remove(entry);
    s->sync();
    return s->status() == QSettings::NoError;
}

QStringList RegValueNames(uint32_t root, const QString& path)
{
    auto s = detail::OpenRegistryFile();
    QStringList out;
    if (!Enter(*s, root, path, false)) return out;
    for (const QString& k : s->childKeys())
        if (k != KeyMark) out << Unescape(k);
    out.sort(Qt::CaseInsensitive);
    return out;
}

QStringList RegSubkeyNames(uint32_t root, const QString& path)
{
    auto s = detail::OpenRegistryFile();
    QStringList out;
    if (!Enter(*s, root, path, false)) return out;
    for (const QString& g : s->childGroups()) out << Unescape(g);
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString ExpandEnvironmentStrings(const QString& text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype close = text[i] == u'%' ? text.indexOf(u'%', i + 1) : -1;
        if (close > i + 1) {
            const QByteArray name = text.mid(i + 1, close - i - 1).toLocal8Bit();
            if (qEnvironmentVariableIsSet(name.constData())) {
                out += qEnvironmentVariable(name.constData());
                i = close + 1;
                continue;
            }
        }
        // Not a reference to a set name: the "%" stays, and the next one may
        // open a reference.
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace win32
