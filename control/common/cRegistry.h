// One addressed registry value at a time: a root key (ClassKey), a key path
// under it (SectionKey) and a value name (ValueKey, empty for the key's
// default value). Reads and writes the common value types, lists values and
// subkeys, and registers file associations for a program. The registry is
// the program's own (platform/win32/Registry.h), not the desktop's.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>
#include <vector>

class cRegistry {
public:
    // The roots, as the numbers a 32-bit Long holds them.
    static constexpr int32_t HKEY_CLASSES_ROOT = INT32_MIN;          // 0x80000000
    static constexpr int32_t HKEY_CURRENT_USER = INT32_MIN + 1;      // 0x80000001
    static constexpr int32_t HKEY_LOCAL_MACHINE = INT32_MIN + 2;     // 0x80000002
    // Error numbers of the class (besides 26001).
    static constexpr int32_t ErrSetValue = int32_t(0x800469A9u);
    static constexpr int32_t ErrInvalidList = int32_t(0x800469ACu);
    static constexpr int32_t ErrNoClass = int32_t(0x800469ADu);

    bool KeyExists() const;
    // Each raises error 26001 when the registry refuses.
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // The addressed value, with ValueType set to its stored type; Default
    // when it cannot be read. Texts come as texts, types 4 and 5 as Longs,
    // any other type as bytes with one spare 0 byte at the end.
    rt::Variant Value();
    // Writes the value as ValueType says: 1 or 2 a text (stored as type 2
    // when it holds a "%NAME%"-like pair, else 1), 3 a byte array, 4 or 5 a
    // 16- or 32-bit whole number as a little-endian DWORD (anything else is
    // not written). Creates the key first.
    void Value(const rt::Variant& v);
    // Lists at 1..count (element 0 holds nothing; no elements when none).
    bool EnumerateValues(std::vector<QString>& sKeyNames, int32_t& iKeyCount) const;
    bool EnumerateSections(std::vector<QString>& sSect, int32_t& iSectCount) const;

    // Kept for callers of the older interface: does nothing.
    void CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                              const QString& sAssociation, int32_t lDefaultIconIndex = -1);
    // Registers files with the extension sAssociation (without the point)
    // as of class sClassName, opened (and printed, made, installed when
    // asked) by the program, under HKEY_CLASSES_ROOT and again under
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes. Empty menu texts take "&Open",
    // "&Print", "&New", "&Install " + extension; an icon index below 0 writes
    // no icon.
    void CreateEXEAssociationEx(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                                const QString& sAssociation, const QString& sOpenMenuText = QString(),
                                bool bSupportPrint = false, const QString& sPrintMenuText = QString(),
                                bool bSupportNew = false, const QString& sNewMenuText = QString(),
                                bool bSupportInstall = false, const QString& sInstallMenuText = QString(),
                                int32_t lDefaultIconIndex = -1);
    // vItems: triples verb, menu text, command, from element 0.
    void CreateAdditionalEXEAssociations(const QString& sClassName, const std::vector<QString>& vItems);

    int32_t ValueType() const { return valueType_; }
    void ValueType(int32_t v) { valueType_ = v; }
    int32_t ClassKey() const { return classKey_; }
    void ClassKey(int32_t v) { classKey_ = v; }
    QString SectionKey() const { return sectionKey_; }
    void SectionKey(const QString& v) { sectionKey_ = v; }
    QString ValueKey() const { return valueKey_; }
    void ValueKey(const QString& v) { valueKey_ = v; }
    rt::Variant Default() const { return default_; }
    void Default(const rt::Variant& v) { default_ = v; }

private:
    void WriteClassValue(const QString& text);
    static int32_t ReverseBytes(int32_t v);
    static QString ExpandEnvironment(const QString& text);
    [[noreturn]] void Raise(int32_t number, const QString& description) const;
    QString RootText() const;

    int32_t classKey_ = 0;
    QString sectionKey_;
    QString valueKey_;
    int32_t valueType_ = 0;
    rt::Variant default_;
    rt::Variant lastWritten_;
};
