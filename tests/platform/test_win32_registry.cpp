// The registry tree in the per-user registry file.
#include "platform/win32/Registry.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the registry tree, the runtime settings and the environment expansion through their
// public calls. The fixture points the store at a file in its own temporary folder before each
// test and replaces that path afterwards. Tests write through the API and read back through it;
// the test of damaged files also compares the file's raw bytes. The expansion test needs no
// fixture, only the process environment.
class RegistryTree : public ::testing::Test {
protected:
    void SetUp() override { win32::SetRegistryFileForTests(dir.path() + QStringLiteral("/registry.ini")); }
    // Runs while the folder still exists: dir deletes it only when the fixture is destroyed, after
    // TearDown.
    void TearDown() override { win32::SetRegistryFileForTests(QString()); }
    QTemporaryDir dir;
};

TEST_F(RegistryTree, NamesOfAnyKindSurviveAndMatchWithoutCase)
{
    const uint32_t root = win32::HKEY_LOCAL_MACHINE;
    // Only the backslash separates levels. The slash, blank, @ and % belong to the second name, so
    // Software gets a single subkey.
    const QString key = QStringLiteral("Software\\Κέλο/1.0 @x%");
    ASSERT_TRUE(win32::RegCreateKey(root, key));
    // Names that a text file could confuse: the empty name against "@", separators inside a name,
    // and "%41", which would turn into "A" if an escape were decoded once too often.
    const QStringList names{QString(), QStringLiteral("@"), QStringLiteral("a/b\\c"), QStringLiteral("%41")};
    for (const QString& n : names)
        ASSERT_TRUE(win32::RegSetValue(root, key, n, {win32::REG_SZ, QStringLiteral("v") + n, {}}));
    // Two names falling together on one entry would make the count less than four.
    EXPECT_EQ(win32::RegValueNames(root, QStringLiteral("software\\ΚΈΛΟ/1.0 @X%")).size(), names.size());
    for (const QString& n : names) {
        win32::RegValue v;
        ASSERT_TRUE(win32::RegQueryValue(root, key.toUpper(), n, v)) << n.toStdString();
        // Each text carries its own name, so a value found under the wrong name shows here.
        EXPECT_EQ(v.text, QStringLiteral("v") + n);
    }
    EXPECT_EQ(win32::RegSubkeyNames(root, QStringLiteral("SOFTWARE")), QStringList{QStringLiteral("Κέλο/1.0 @x%")});
}

TEST_F(RegistryTree, KeysStayEmptyAndGoOnlyWithoutSubkeys)
{
    const uint32_t root = win32::HKEY_CURRENT_USER;
    ASSERT_TRUE(win32::RegCreateKey(root, QStringLiteral("A\\B")));
    ASSERT_TRUE(win32::RegSetValue(root, QStringLiteral("A"), QStringLiteral("v"), {win32::REG_DWORD, {}, "\1\0\0\0"}));
    // Takes away the only value of A, under the other case of its name. The key itself must stay.
    ASSERT_TRUE(win32::RegDeleteValue(root, QStringLiteral("A"), QStringLiteral("V")));
    EXPECT_TRUE(win32::RegKeyExists(root, QStringLiteral("a")));
    // Refused because B is still below A; deletion has to go from the leaf upwards, as the next
    // two calls do.
    EXPECT_FALSE(win32::RegDeleteKey(root, QStringLiteral("A")));
    EXPECT_TRUE(win32::RegDeleteKey(root, QStringLiteral("A\\B")));
    EXPECT_TRUE(win32::RegDeleteKey(root, QStringLiteral("A")));
    EXPECT_FALSE(win32::RegKeyExists(root, QStringLiteral("A")));
    EXPECT_FALSE(win32::RegCreateKey(0x12345678u, QStringLiteral("A")));
}

TEST_F(RegistryTree, RuntimeSettingsLiveBesideTheTree)
{
    win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Paths"), QStringLiteral("Last"), QStringLiteral("x"));
    ASSERT_TRUE(win32::RegCreateKey(win32::HKEY_CLASSES_ROOT, QStringLiteral(".kel")));
    EXPECT_EQ(win32::GetSetting(QStringLiteral("tavlora"), QStringLiteral("paths"), QStringLiteral("LAST")),
              QStringLiteral("x"));
    // The setting saved above is in the same file, yet it must not be listed as a key under this
    // root.
    EXPECT_EQ(win32::RegSubkeyNames(win32::HKEY_CLASSES_ROOT, QString()), QStringList{QStringLiteral(".kel")});
}

TEST_F(RegistryTree, AFileItCannotReadWholeIsLeftAsItIsAndEveryWriteFails)
{
    const QString path = dir.path() + QStringLiteral("/registry.ini");
    // A failed assertion leaves only this lambda, not the test. The file is closed on return, so
    // the bytes are on disk before the next registry call.
    const auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto read = [&path]() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const uint32_t root = win32::HKEY_CURRENT_USER;
    ASSERT_TRUE(win32::RegCreateKey(root, QStringLiteral("A")));
    ASSERT_TRUE(win32::RegSetValue(root, QStringLiteral("A"), QStringLiteral("v"), {win32::REG_SZ, QStringLiteral("keep"), {}}));
    // Taken from the store's own output, so each damaged variant begins with entries that are
    // known to be readable.
    const QByteArray good = read();
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"a line without a value", good + "[Notes]\nremember this\n"},
        {"a section left open", good + "[Notes\nx=1\n"},
        {"Greek in code page 1253", good + "[Notes]\nx=\xc1\xf1\xe9\xe8\xec\xfc\xf2\n"},
        {"a note after a hash", good + "[Notes]\n# remember this\n"},
    };
    for (const auto& c : damaged) {
        write(c.bytes);
        win32::RegValue v;
        ASSERT_TRUE(win32::RegQueryValue(root, QStringLiteral("A"), QStringLiteral("v"), v)) << c.what;
        EXPECT_EQ(v.text, QStringLiteral("keep")) << c.what;
        EXPECT_FALSE(win32::RegSetValue(root, QStringLiteral("A"), QStringLiteral("w"), {win32::REG_SZ, QStringLiteral("x"), {}}))
            << c.what;
        EXPECT_FALSE(win32::RegCreateKey(root, QStringLiteral("A\\B"))) << c.what;
        EXPECT_FALSE(win32::RegDeleteValue(root, QStringLiteral("A"), QStringLiteral("v"))) << c.what;
        // The runtime's settings share the file, and leave it alone too.
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Paths"), QStringLiteral("Last"), QStringLiteral("x"));
        // Aimed at the very section that the variants add. These calls are not checked by a
        // result, so the byte comparison below is what shows they wrote nothing.
        win32::DeleteSetting(QStringLiteral("Notes"), QString(), QString());
        win32::DeleteSetting(QStringLiteral("Notes"), QStringLiteral("x"), QString());
        EXPECT_EQ(read(), c.bytes) << c.what;
    }

    // Line ends of either kind, repeated sections and Greek in UTF-8 read whole.
    const QByteArray clean = QByteArray(good).replace("\n", "\r\n") + "[Notes]\r\nx=1\r\n[Notes]\r\ny=\xce\x91\r\n";
    write(clean);
    ASSERT_TRUE(win32::RegSetValue(root, QStringLiteral("A"), QStringLiteral("w"), {win32::REG_SZ, QStringLiteral("x"), {}}));
    win32::RegValue v;
    ASSERT_TRUE(win32::RegQueryValue(root, QStringLiteral("A"), QStringLiteral("v"), v));
    EXPECT_EQ(v.text, QStringLiteral("keep"));
    // The two [Notes] sections hold different keys, so finding both x and y shows that neither
    // section displaced the other in the rewrite.
    const QByteArray after = read();
    EXPECT_TRUE(after.contains("x=1")) << after.constData();
    EXPECT_TRUE(after.contains("y=\xce\x91")) << after.constData();
}

TEST(ExpandEnvironment, SetNamesAreReplacedOthersStay)
{
    qputenv("KELO_EXPAND", "v");
    qunsetenv("KELO_UNSET");
    // In "100% %KELO_EXPAND%" the first two signs enclose a blank, which names no variable. The
    // first sign therefore stays, and the second must still be free to open the real name, giving
    // "100% v".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"%KELO_EXPAND%/x", "v/x"},
        {"%KELO_UNSET%/x", "%KELO_UNSET%/x"},
        {"100% %KELO_EXPAND%", "100% v"},
        {"%%KELO_EXPAND%", "%v"},
        {"%", "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::ExpandEnvironmentStrings(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
