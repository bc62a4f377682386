/*
 * Reads, writes, deletes and lists registry entries at a place held in members: the root in
 * classKey_, the section in sectionKey_ and the value name in valueKey_. valueType_ decides how a
 * write is encoded, and a successful read changes it. Failed writes and deletes are raised as
 * errors and not returned as False. The association methods work by changing these same members
 * and calling the Value setter repeatedly, so they leave the object pointing at another place than
 * before.
 */
#include "control/common/cRegistry.h"

#include "platform/runtime/Runtime.h"
#include "platform/win32/Registry.h"

namespace {

// The source of the class's errors: the library that holds it, then the class.
const QString ErrSource = QStringLiteral("libkelo.cRegistry");

// The predefined roots have the top bit set and are negative as signed numbers; the cast keeps the
// bits. HKEY_LOCAL_MACHINE, 0x80000002, is -2147483646 as an int32_t, and RootText shows it in
// that form.
uint32_t Root(int32_t classKey) { return static_cast<uint32_t>(classKey); }

QByteArray Dword(uint32_t v)
{
    QByteArray b(4, '\0');
    // Low byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

uint32_t LittleEndian(const QByteArray& b)
{
    uint32_t v = 0;
    // Data shorter than 4 bytes reads as if its high bytes were 0. The cast to uint8_t stops a
    // byte such as 0xFF from spreading its sign over the higher bits.
    for (int i = 0; i < 4 && i < b.size(); ++i) v |= uint32_t(uint8_t(b[i])) << (8 * i);
    return v;
}

// A text is stored as expandable when a "%" has another one at least two
// characters further on: "%HOME%/x" is, "100%" and "%%" are not.
bool LooksExpandable(const QString& s)
{
    // Positions count from 1, and 0 means not found. In "%HOME%/x" the first "%" is at 1 and the
    // search from 3 finds the one at 6; in "%%" the search from 3 starts past the end.
    const int first = rt::InStr(s, QStringLiteral("%"));
    return first > 0 && rt::InStr(first + 2, s, QStringLiteral("%")) > 0;
}

} // namespace

void cRegistry::Raise(int32_t number, const QString& description) const
{
    // Does not return, so the code after a call to it runs only on success.
    throw rt::Error(number, description, ErrSource);
}

QString cRegistry::RootText() const
{
    return QString::number(classKey_);
}

bool cRegistry::KeyExists() const
{
    return win32::RegKeyExists(Root(classKey_), sectionKey_);
}

bool cRegistry::CreateKey()
{
    if (!win32::RegCreateKey(Root(classKey_), sectionKey_))
        Raise(26001, QStringLiteral("Failed to create registry Key: '") + sectionKey_);
    return true;
}

bool cRegistry::DeleteKey()
{
    if (!win32::RegDeleteKey(Root(classKey_), sectionKey_))
        Raise(26001, QStringLiteral("Failed to delete registry Key: '") + RootText() + QStringLiteral("',Section: '")
                         + sectionKey_);
    return true;
}

bool cRegistry::DeleteValue()
{
    // Checked separately so that a missing section gives another message than a value that cannot
    // be deleted.
    if (!win32::RegKeyExists(Root(classKey_), sectionKey_))
        Raise(26001, QStringLiteral("Failed to open key '") + RootText() + QStringLiteral("',Section: '") + sectionKey_
                         + QStringLiteral("' for delete access"));
    if (!win32::RegDeleteValue(Root(classKey_), sectionKey_, valueKey_))
        Raise(26001, QStringLiteral("Failed to delete registry Key: '") + RootText() + QStringLiteral("',Section: '")
                         + sectionKey_ + QStringLiteral("',Key: '") + valueKey_);
    return true;
}

rt::Variant cRegistry::Value()
{
    win32::RegValue stored;
    // A value that cannot be read yields the default and leaves valueType_ as it was.
    if (!win32::RegQueryValue(Root(classKey_), sectionKey_, valueKey_, stored)) return default_;
    // The stored type carries over to the next write: after reading a DWORD, the setter writes a
    // DWORD. After reading a type the setter has no case for, such as REG_MULTI_SZ, a write raises
    // ErrSetValue unless the type is set again.
    valueType_ = static_cast<int32_t>(stored.type);
    switch (stored.type) {
    case win32::REG_SZ:
    case win32::REG_MULTI_SZ:
        return rt::Variant(stored.text);
    case win32::REG_EXPAND_SZ:
        return rt::Variant(ExpandEnvironment(stored.text));
    case win32::REG_DWORD:
        return rt::Variant(static_cast<int32_t>(LittleEndian(stored.data)));
    case win32::REG_DWORD_BIG_ENDIAN:
        // The bytes 12 34 56 78 are first put together as 0x78563412; reversing them gives the
        // intended 0x12345678.
        return rt::Variant(ReverseBytes(static_cast<int32_t>(LittleEndian(stored.data))));
    default: {
        // Elements 0 to size: the bytes and one spare 0 at the end.
        QByteArray bytes = stored.data;
        bytes.append('\0');
        return rt::Variant(bytes);
    }
    }
}

void cRegistry::Value(const rt::Variant& v)
{
    const QString failure = QStringLiteral("Failed to set registry value Key: '") + RootText()
                            + QStringLiteral("',Section: '") + sectionKey_ + QStringLiteral("',Key: '") + valueKey_
                            + QStringLiteral("' to value: '") + lastWritten_.toText() + QStringLiteral("'");
    // Creates the section first, so a value can be written into one that did not exist.
    if (!win32::RegCreateKey(Root(classKey_), sectionKey_)) Raise(26001, failure);

    bool written = true;
    switch (valueType_) {
    case win32::REG_SZ:
    case win32::REG_EXPAND_SZ: {
        win32::RegValue text;
        text.text = v.toString();
        // The text decides the stored type, not valueType_: "100%" goes in as REG_SZ even when
        // REG_EXPAND_SZ is selected.
        text.type = LooksExpandable(text.text) ? win32::REG_EXPAND_SZ : win32::REG_SZ;
        written = win32::RegSetValue(Root(classKey_), sectionKey_, valueKey_, text);
        break;
    }
    case win32::REG_BINARY: {
        // Anything but a byte array is refused before the value is written.
        if (v.type() != rt::Variant::Type::Bytes) throw rt::Error(26001);
        // Every element of the array, from its lower to its upper bound.
        written = win32::RegSetValue(Root(classKey_), sectionKey_, valueKey_,
                                     {win32::REG_BINARY, QString(), v.rawBytes()});
        break;
    }
    case win32::REG_DWORD:
    case win32::REG_DWORD_BIG_ENDIAN:
        // A whole number of 16 or 32 bits goes in as a plain DWORD, for type 5
        // too; any other value is not written.
        if (v.VarType() == 2 || (v.VarType() == 3 && v.rawInteger() >= INT32_MIN && v.rawInteger() <= INT32_MAX))
            written = win32::RegSetValue(Root(classKey_), sectionKey_, valueKey_,
                                         {win32::REG_DWORD, QString(), Dword(uint32_t(v.rawInteger()))});
        break;
    default:
        written = false;   // the system's "invalid data" for a type it cannot write
        break;
    }
    if (!written) Raise(ErrSetValue, failure);
    lastWritten_ = v;
}

bool cRegistry::EnumerateValues(std::vector<QString>& sKeyNames, int32_t& iKeyCount) const
{
    iKeyCount = 0;
    sKeyNames.clear();
    const QStringList names = win32::RegValueNames(Root(classKey_), sectionKey_);
    if (!names.isEmpty()) {
        // Slot 0 stays blank so that names count from 1: three names give four elements and a
        // count of 3. Without names the array is left empty, without even slot 0.
        sKeyNames.push_back(QString());
        for (const QString& n : names) sKeyNames.push_back(n);
        iKeyCount = static_cast<int32_t>(names.size());
    }
    return true;
}

bool cRegistry::EnumerateSections(std::vector<QString>& sSect, int32_t& iSectCount) const
{
    iSectCount = 0;
    sSect.clear();
    const QStringList names = win32::RegSubkeyNames(Root(classKey_), sectionKey_);
    if (!names.isEmpty()) {
        // Same layout as in EnumerateValues: a blank slot 0, then the names from 1 up to
        // iSectCount.
        sSect.push_back(QString());
        for (const QString& n : names) sSect.push_back(n);
        iSectCount = static_cast<int32_t>(names.size());
    }
    return true;
}

void cRegistry::WriteClassValue(const QString& text)
{
    // Writes the text twice, under HKEY_CLASSES_ROOT and under the machine-wide SOFTWARE\Classes
    // branch. The Value setter takes its target from the members, so they are switched between the
    // two writes.
    classKey_ = HKEY_CLASSES_ROOT;
    Value(rt::Variant(text));
    const QString section = sectionKey_;
    classKey_ = HKEY_LOCAL_MACHINE;
    sectionKey_ = QStringLiteral("SOFTWARE\\Classes\\") + section;
    Value(rt::Variant(text));
    // Only the section is put back; classKey_ stays on HKEY_LOCAL_MACHINE.
    sectionKey_ = section;
}

void cRegistry::CreateEXEAssociation(const QString&, const QString&, const QString&, const QString&, int32_t) {}

void cRegistry::CreateEXEAssociationEx(const QString& sExePath, const QString& sClassName,
                                       const QString& sClassDescription, const QString& sAssociation,
                                       const QString& sOpenMenuText, bool bSupportPrint,
                                       const QString& sPrintMenuText, bool bSupportNew, const QString& sNewMenuText,
                                       bool bSupportInstall, const QString& sInstallMenuText,
                                       int32_t lDefaultIconIndex)
{
    QString path = rt::Trim(sExePath);
    if (!path.startsWith(u'"')) path.prepend(u'"');
    // Adds just the missing quotes, so an already quoted path is unchanged. The size test is for
    // an empty path: it is a single quote by now, which would otherwise pass as its own closing
    // quote.
    if (path.size() < 2 || !path.endsWith(u'"')) path.append(u'"');
    // The shell puts the document's path in place of %1; the quotes keep a path with spaces
    // together as one argument.
    const QString file = QStringLiteral("\"%1\"");
    const auto or_ = [](const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; };
    const auto write = [this](const QString& key, const QString& text) {
        sectionKey_ = key;
        WriteClassValue(text);
    };

    // Set explicitly, because an earlier read may have left another type here.
    valueType_ = win32::REG_SZ;
    // An empty name addresses the default value of a key, where the shell looks for class names,
    // menu texts and commands.
    valueKey_.clear();
    // The extension is passed without its dot: "abc" gives the key ".abc". Its default value names
    // the class, under which the verbs below are stored.
    write(u'.' + sAssociation, sClassName);
    write(sClassName, sClassDescription);
    write(sClassName + QStringLiteral("\\shell\\open"), or_(sOpenMenuText, QStringLiteral("&Open")));
    write(sClassName + QStringLiteral("\\shell\\open\\command"), path + u' ' + file);
    if (bSupportPrint) {
        write(sClassName + QStringLiteral("\\shell\\print"), or_(sPrintMenuText, QStringLiteral("&Print")));
        write(sClassName + QStringLiteral("\\shell\\print\\command"), path + QStringLiteral(" /p ") + file);
    }
    if (bSupportInstall) {
        write(sClassName + QStringLiteral("\\shell\\add"),
              or_(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(sClassName + QStringLiteral("\\shell\\add\\command"), path + QStringLiteral(" /a ") + file);
    }
    if (bSupportNew) {
        write(sClassName + QStringLiteral("\\shell\\new"), or_(sNewMenuText, QStringLiteral("&New")));
        write(sClassName + QStringLiteral("\\shell\\new\\command"), path + QStringLiteral(" /n ") + file);
    }
    // A negative index writes no icon entry. Otherwise the number follows the quoted path after a
    // comma, as in "C:\x.exe",0.
    if (lDefaultIconIndex >= 0)
        write(sClassName + QStringLiteral("\\DefaultIcon"), path + u',' + QString::number(lDefaultIconIndex));
}

void cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, const std::vector<QString>& vItems)
{
    // A list without entries has no bounds, so it is no list of triples either.
    if (vItems.empty() || vItems.size() % 3 != 0)
        Raise(ErrInvalidList,
              QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                             "Name/Text/Command"));
    sectionKey_ = sClassName;
    // Looks under whatever root classKey_ holds at this point, and runs before any write, so an
    // undefined class gets no stray verbs.
    if (!KeyExists())
        Raise(ErrNoClass, QStringLiteral("Error - attempt to create additional associations before class defined."));
    valueType_ = win32::REG_SZ;
    valueKey_.clear();
    // Each step takes a verb, its menu text and its command: six entries give rounds at 0 and 3.
    // The command is written as passed, with no quotes or %1 added.
    for (size_t i = 0; i + 2 < vItems.size(); i += 3) {
        const QString verb = sClassName + QStringLiteral("\\shell\\") + vItems[i];
        sectionKey_ = verb;
        WriteClassValue(vItems[i + 1]);
        sectionKey_ = verb + QStringLiteral("\\command");
        WriteClassValue(vItems[i + 2]);
    }
}

int32_t cRegistry::ReverseBytes(int32_t v)
{
    // Unsigned, so the right shifts bring in zeros and not copies of the sign bit. 0x12345678
    // becomes 0x78563412, and a second call restores it.
    const uint32_t u = static_cast<uint32_t>(v);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}

QString cRegistry::ExpandEnvironment(const QString& text)
{
    return win32::ExpandEnvironmentStrings(text);
}
