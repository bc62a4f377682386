#pragma once
// The registry as a tree: keys under the predefined roots, each holding
// subkeys and typed values, kept in the program folder's settings file (RegistryFile)
// beside the runtime's settings (GetSetting). Names of keys and values match
// without regard to case and keep the case they were created with; a key
// stays when its last value goes. Nothing here reaches the desktop's own
// settings: file associations written here stay here.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace win32 {

// The predefined roots, by the numbers the programs pass for them.
constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_USERS = 0x80000003u;
constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;

enum RegType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,               // four bytes, low byte first
    REG_DWORD_BIG_ENDIAN = 5,    // four bytes, high byte first
    REG_MULTI_SZ = 7
};

// One value: the text types (1, 2, 7) keep Unicode text, a multi-string as
// its items each followed by a zero character; every other type its bytes.
struct RegValue {
    uint32_t type = REG_NONE;
    QString text;
    QByteArray data;
};

// A key path is its names joined by "\"; empty names (a leading or doubled
// "\") are skipped, and the empty path is the root itself. Every call fails
// (false, or an empty list) for a number that is no predefined root.
bool RegIsRoot(uint32_t root);
bool RegKeyExists(uint32_t root, const QString& path);
// Creates the key and the keys above it that are missing; true also when it
// was there.
bool RegCreateKey(uint32_t root, const QString& path);
// Deletes a key that has no subkeys, with its values; false when it is
// missing, holds subkeys or is a root.
bool RegDeleteKey(uint32_t root, const QString& path);
// Reads a value of an existing key (the empty name is the key's default
// value); false when the key or the value is missing or unreadable.
bool RegQueryValue(uint32_t root, const QString& path, const QString& name, RegValue& value);
// Writes a value into an existing key, replacing one of the same name in
// any case; false when the key is missing.
bool RegSetValue(uint32_t root, const QString& path, const QString& name, const RegValue& value);
bool RegDeleteValue(uint32_t root, const QString& path, const QString& name);
// The names of a key's values and of its subkeys, sorted; empty for a
// missing key.
QStringList RegValueNames(uint32_t root, const QString& path);
QStringList RegSubkeyNames(uint32_t root, const QString& path);

// The text with every %NAME% whose NAME is set in the environment replaced
// by its value; a reference to an unset name stays as written.
QString ExpandEnvironmentStrings(const QString& text);

} // namespace win32
