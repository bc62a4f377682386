// The registry class over a registry file of the test's own.
#include "control/common/cRegistry.h"

#include "platform/runtime/Runtime.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Win32.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary directory and with it an empty registry file, so no test sees
// what another wrote or touches the user's real settings.
class cRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        win32::SetRegistryFileForTests(dir.path() + QStringLiteral("/registry.ini"));
        reg.ClassKey(cRegistry::HKEY_CURRENT_USER);
        reg.SectionKey(QStringLiteral("Software\\KeloTest"));
    }
    // The file path is set for the whole process, while the directory disappears with the fixture.
    // It therefore has to be reset here.
    void TearDown() override { win32::SetRegistryFileForTests(QString()); }

    // Reads through the platform functions and not through cRegistry, so a mistake made in both
    // its writing and its reading cannot cancel itself out.
    static win32::RegValue Stored(uint32_t root, const QString& key, const QString& name = QString())
    {
        win32::RegValue v;
        EXPECT_TRUE(win32::RegQueryValue(root, key, name, v)) << key.toStdString();
        return v;
    }
    // Takes the section that reg is set to at the moment of the call, so a test that changes the
    // section changes what is looked up here.
    win32::RegValue Stored(const QString& name) { return Stored(win32::HKEY_CURRENT_USER, reg.SectionKey(), name); }

    // The error a call raises (number 0 when none).
    static rt::Error ErrorOf(const std::function<void()>& f)
    {
        // Only rt::Error is caught. Any other exception passes through and fails the test.
        try {
            f();
        } catch (const rt::Error& e) {
            return e;
        }
        return rt::Error(0, QStringLiteral("none"));
    }

    QTemporaryDir dir;
    cRegistry reg;
};

TEST_F(cRegistryTest, MissingValueGivesTheDefaultAndKeepsValueType)
{
    reg.ValueKey(QStringLiteral("Missing"));
    reg.Default(rt::Variant(QStringLiteral("none")));
    reg.ValueType(3);
    EXPECT_EQ(reg.Value(), rt::Variant(QStringLiteral("none")));
    // A read that finds nothing leaves the type as it was set. A successful read replaces it with
    // the stored type.
    EXPECT_EQ(reg.ValueType(), 3);
}

TEST_F(cRegistryTest, TextsAreStoredExpandableOnlyWithAPairOfPercentSigns)
{
    qputenv("KELO_REG_TEST", "/home/kelo");
    // The text decides the stored type, not the type asked for. A name between two percent signs
    // makes it expandable, while a single sign or "%%" with nothing between them stays plain. An
    // unknown name is stored as expandable too, but reads back unchanged.
    const struct {
        int asked;
        const char* text;
        uint32_t stored;
        const char* readBack;
    } cases[] = {
        {1, "%KELO_REG_TEST%/x", win32::REG_EXPAND_SZ, "/home/kelo/x"},
        {2, "100% sure", win32::REG_SZ, "100% sure"},
        {2, "%%", win32::REG_SZ, "%%"},
        {1, "%UNSET_KELO_NAME%", win32::REG_EXPAND_SZ, "%UNSET_KELO_NAME%"},
    };
    for (const auto& c : cases) {
        // The text also serves as the value's name, so each row writes a value of its own.
        reg.ValueKey(QString::fromUtf8(c.text));
        reg.ValueType(c.asked);
        reg.Value(rt::Variant(QString::fromUtf8(c.text)));
        EXPECT_EQ(Stored(reg.ValueKey()).type, c.stored) << c.text;
        // Writing leaves the requested type in place even where another was stored; only the read
        // that follows updates it. The order of these checks matters for that reason.
        EXPECT_EQ(reg.ValueType(), c.asked);
        EXPECT_EQ(reg.Value().toString(), QString::fromUtf8(c.readBack));
        EXPECT_EQ(reg.ValueType(), int(c.stored));
    }
}

TEST_F(cRegistryTest, WholeNumbersGoInAsLittleEndianDwords)
{
    reg.ValueKey(QStringLiteral("Count"));
    // The type asked for is big-endian, but the value is stored as a plain REG_DWORD. 258 is
    // 0x0102, so the bytes are 02 01 00 00, and the read then reports type 4.
    reg.ValueType(5);
    reg.Value(rt::Variant(int16_t(258)));
    const win32::RegValue v = Stored(QStringLiteral("Count"));
    EXPECT_EQ(v.type, win32::REG_DWORD);
    EXPECT_EQ(v.data, QByteArray::fromHex("02010000"));
    EXPECT_EQ(reg.Value().toLong(), 258);
    EXPECT_EQ(reg.ValueType(), 4);

    // A value that is no whole number is not written.
    reg.ValueKey(QStringLiteral("Text"));
    // The text "7" is not converted to a number. The write passes without an error, and with no
    // default set the read gives an empty value.
    reg.Value(rt::Variant(QStringLiteral("7")));
    EXPECT_EQ(reg.Value(), rt::Variant());
}

TEST_F(cRegistryTest, BigEndianDwordsReadByteReversed)
{
    ASSERT_TRUE(win32::RegCreateKey(win32::HKEY_CURRENT_USER, reg.SectionKey()));
    // Written through the platform function, because the class stores whole numbers lowest byte
    // first even when asked for type 5. Read from the highest byte, 00 00 01 02 is 258.
    ASSERT_TRUE(win32::RegSetValue(win32::HKEY_CURRENT_USER, reg.SectionKey(), QStringLiteral("Big"),
                                   {win32::REG_DWORD_BIG_ENDIAN, QString(), QByteArray::fromHex("00000102")}));
    // The value was stored as "Big"; finding it as "big" shows that letter case in value names
    // does not matter.
    reg.ValueKey(QStringLiteral("big"));
    EXPECT_EQ(reg.Value().toLong(), 258);
    EXPECT_EQ(reg.ValueType(), 5);
}

TEST_F(cRegistryTest, BinaryKeepsEveryByteAndReadsWithASpareZero)
{
    reg.ValueKey(QStringLiteral("Bytes"));
    reg.ValueType(3);
    reg.Value(rt::Variant(QByteArray::fromHex("01ff00")));
    EXPECT_EQ(Stored(QStringLiteral("Bytes")).data, QByteArray::fromHex("01ff00"));
    // The stored data is exact, but a read returns one zero byte more: three bytes become four.
    // Code that writes back what it has read adds a byte each time unless it drops the last one.
    EXPECT_EQ(reg.Value().rawBytes(), QByteArray::fromHex("01ff0000"));

    // With the binary type set, a text is an error and is not converted. This error has no source,
    // unlike the failures tested further down.
    const rt::Error e = ErrorOf([&] { reg.Value(rt::Variant(QStringLiteral("01"))); });
    EXPECT_EQ(e.Number(), 26001);
    EXPECT_EQ(e.Source(), QString());
}

TEST_F(cRegistryTest, ListsValuesAndKeysFromOneAndKeepsEmptyKeys)
{
    reg.ValueType(1);
    // Pushed in the opposite of the expected order, with mixed case: the list comes back sorted
    // without regard to capitals.
    for (const char* name : {"Beta", "alpha"}) {
        reg.ValueKey(QString::fromUtf8(name));
        reg.Value(rt::Variant(QStringLiteral("v")));
    }
    reg.SectionKey(QStringLiteral("Software\\KeloTest\\Empty"));
    // This key has no values and no subkeys. It must still be stored and listed as a section.
    EXPECT_TRUE(reg.CreateKey());
    reg.SectionKey(QStringLiteral("SOFTWARE\\kelotest"));   // any letter case

    std::vector<QString> names;
    int32_t count = -1;
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 2);
    // Names start at element 1 behind a blank element 0, so the vector has three elements for a
    // count of 2.
    EXPECT_EQ(names, (std::vector<QString>{QString(), QStringLiteral("alpha"), QStringLiteral("Beta")}));
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    EXPECT_EQ(names, (std::vector<QString>{QString(), QStringLiteral("Empty")}));

    reg.SectionKey(QStringLiteral("Software\\Missing"));
    // A missing section is no failure: the call answers true with count 0. Here the vector is
    // wholly empty, without the blank element 0, so callers must go by the count.
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(cRegistryTest, AssociationIsWrittenUnderBothRoots)
{
    // The path is given with spaces around it and must be trimmed and then quoted. Print and
    // install are asked for, new is not, and the captions left blank get default texts such as
    // "&Install kel", which contains the extension.
    reg.CreateEXEAssociationEx(QStringLiteral("  /opt/kelo/ruzadu "), QStringLiteral("Ruzadu.Drawing"),
                               QStringLiteral("Drawing"), QStringLiteral("kel"), QString(), true, QString(), false,
                               QString(), true, QString(), 2);
    // The call changes the object's root and leaves it at the local machine, so a caller has to
    // set ClassKey again before using the object for something else.
    EXPECT_EQ(reg.ClassKey(), cRegistry::HKEY_LOCAL_MACHINE);
    const QString path = QStringLiteral("\"/opt/kelo/ruzadu\"");
    const struct {
        const char* key;
        QString text;
    } expected[] = {
        {".kel", QStringLiteral("Ruzadu.Drawing")},
        {"Ruzadu.Drawing", QStringLiteral("Drawing")},
        {"Ruzadu.Drawing\\shell\\open", QStringLiteral("&Open")},
        {"Ruzadu.Drawing\\shell\\open\\command", path + QStringLiteral(" \"%1\"")},
        {"Ruzadu.Drawing\\shell\\print", QStringLiteral("&Print")},
        {"Ruzadu.Drawing\\shell\\print\\command", path + QStringLiteral(" /p \"%1\"")},
        {"Ruzadu.Drawing\\shell\\add", QStringLiteral("&Install kel")},
        {"Ruzadu.Drawing\\shell\\add\\command", path + QStringLiteral(" /a \"%1\"")},
        {"Ruzadu.Drawing\\DefaultIcon", path + QStringLiteral(",2")},
    };
    for (const auto& e : expected) {
        const QString key = QString::fromUtf8(e.key);
        // Every entry is expected twice: directly under the classes root and under
        // SOFTWARE\\Classes of the local machine.
        for (const auto& [root, prefix] : {std::pair{win32::HKEY_CLASSES_ROOT, QString()},
                                           std::pair{win32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\")}}) {
            const win32::RegValue v = Stored(root, prefix + key);
            EXPECT_EQ(v.type, win32::REG_SZ) << e.key;
            EXPECT_EQ(v.text, e.text) << e.key;
        }
    }
    EXPECT_FALSE(win32::RegKeyExists(win32::HKEY_CLASSES_ROOT, QStringLiteral("Ruzadu.Drawing\\shell\\new")));
}

TEST_F(cRegistryTest, AdditionalAssociationsCheckTheListAndTheClass)
{
    reg.ClassKey(cRegistry::HKEY_CLASSES_ROOT);
    // Four entries are no whole triples; a list without entries has no bounds.
    const std::vector<std::vector<QString>> badLists{
        {QStringLiteral("view"), QStringLiteral("&View"), QStringLiteral("x"), QStringLiteral("extra")}, {}};
    rt::Error e(0);
    for (const std::vector<QString>& bad : badLists) {
        e = ErrorOf([&] { reg.CreateAdditionalEXEAssociations(QStringLiteral("Kelo.Doc"), bad); });
        EXPECT_EQ(e.Number(), cRegistry::ErrInvalidList) << bad.size();
        // The top bit is set, so the number is negative as a signed 32-bit value, and the literal
        // needs the cast to compare equal.
        EXPECT_EQ(e.Number(), int32_t(0x800469AC));
        EXPECT_EQ(e.Description(), QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                                                  "expected Name/Text/Command"));
        EXPECT_EQ(e.Source(), QStringLiteral("libkelo.cRegistry"));
        // Nothing may exist after the refusal, so the list is checked before the first write. It
        // is also checked before the class, which is missing here as well but is not what gets
        // reported.
        EXPECT_TRUE(win32::RegSubkeyNames(win32::HKEY_CLASSES_ROOT, QString()).isEmpty());
    }

    const std::vector<QString> three{QStringLiteral("view"), QStringLiteral("&View"), QStringLiteral("v \"%1\"")};
    // The list is now a whole triple, so the call gets as far as the missing class key.
    e = ErrorOf([&] { reg.CreateAdditionalEXEAssociations(QStringLiteral("Kelo.Doc"), three); });
    EXPECT_EQ(e.Number(), cRegistry::ErrNoClass);
    EXPECT_EQ(e.Description(), QStringLiteral("Error - attempt to create additional associations before class defined."));

    reg.SectionKey(QStringLiteral("Kelo.Doc"));
    // Creating the empty class key is enough for the same call to succeed.
    reg.CreateKey();
    reg.CreateAdditionalEXEAssociations(QStringLiteral("Kelo.Doc"), three);
    // One triple makes two keys: the name becomes a key under shell that holds the text, and its
    // command subkey holds the command. The second key is looked up under the other root to cover
    // both.
    EXPECT_EQ(Stored(win32::HKEY_CLASSES_ROOT, QStringLiteral("Kelo.Doc\\shell\\view")).text, QStringLiteral("&View"));
    EXPECT_EQ(Stored(win32::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\Kelo.Doc\\shell\\view\\command")).text,
              QStringLiteral("v \"%1\""));
}

TEST_F(cRegistryTest, FailuresCarryTheirTexts)
{
    // The section has to exist for the "delete value" row. Otherwise that call would already fail
    // at opening the key and give the other text.
    ASSERT_TRUE(win32::RegCreateKey(win32::HKEY_CURRENT_USER, QStringLiteral("Software\\KeloTest")));
    // The root appears in the messages as a signed decimal number: 0x80000001 read as a signed
    // 32-bit value is -2147483647.
    const QString hkcu = QStringLiteral("-2147483647");
    const struct {
        const char* what;
        // 0 is no valid root, which makes the create and set rows fail whatever the section is.
        int32_t root;
        const char* section;
        std::function<void(cRegistry&)> call;
        int32_t number;
        QString text;
    } cases[] = {
        {"create", 0, "Software\\X", [](cRegistry& r) { r.CreateKey(); }, 26001,
         QStringLiteral("Failed to create registry Key: 'Software\\X")},
        {"delete key", cRegistry::HKEY_CURRENT_USER, "Software\\Missing", [](cRegistry& r) { r.DeleteKey(); }, 26001,
         QStringLiteral("Failed to delete registry Key: '") + hkcu + QStringLiteral("',Section: 'Software\\Missing")},
        {"open for delete", cRegistry::HKEY_CURRENT_USER, "Software\\Missing", [](cRegistry& r) { r.DeleteValue(); },
         26001,
         QStringLiteral("Failed to open key '") + hkcu + QStringLiteral("',Section: 'Software\\Missing' for delete access")},
        {"delete value", cRegistry::HKEY_CURRENT_USER, "Software\\KeloTest", [](cRegistry& r) { r.DeleteValue(); },
         26001,
         QStringLiteral("Failed to delete registry Key: '") + hkcu
             + QStringLiteral("',Section: 'Software\\KeloTest',Key: 'v")},
        {"set, no key", 0, "Software\\X", [](cRegistry& r) { r.Value(rt::Variant(QStringLiteral("a"))); }, 26001,
         QStringLiteral("Failed to set registry value Key: '0',Section: 'Software\\X',Key: 'v' to value: ''")},
        {"set, bad type", cRegistry::HKEY_CURRENT_USER, "Software\\KeloTest",
         [](cRegistry& r) {
             // A type the class does not write. It raises ErrSetValue, whereas the row with the
             // missing root raises 26001 with the same wording.
             r.ValueType(9);
             r.Value(rt::Variant(QStringLiteral("a")));
         },
         cRegistry::ErrSetValue,
         QStringLiteral("Failed to set registry value Key: '") + hkcu
             + QStringLiteral("',Section: 'Software\\KeloTest',Key: 'v' to value: ''")},
    };
    for (const auto& c : cases) {
        // A new object for each row, since the calls may change its state, as the last row does
        // with the value type.
        cRegistry r;
        r.ClassKey(c.root);
        r.SectionKey(QString::fromUtf8(c.section));
        r.ValueKey(QStringLiteral("v"));
        r.ValueType(1);
        const rt::Error e = ErrorOf([&] { c.call(r); });
        EXPECT_EQ(e.Number(), c.number) << c.what;
        // Compared in full, so any change to the wording, quotes or spacing of a message has to be
        // made here too.
        EXPECT_EQ(e.Description().toStdString(), c.text.toStdString()) << c.what;
        EXPECT_EQ(e.Source(), QStringLiteral("libkelo.cRegistry")) << c.what;
    }
}

} // namespace
