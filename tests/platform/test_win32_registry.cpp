// The registry tree in the per-user registry file.
#include "platform/win32/Registry.h"
#include "platform/win32/Win32.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryTree : public ::testing::Test {
protected:
    void SetUp() override { win32::SetRegistryFileForTests(dir.path() + QStringLiteral("/registry.ini")); }
    void TearDown() override { win32::SetRegistryFileForTests(QString()); }
    QTemporaryDir dir;
};

TEST_F(RegistryTree, NamesOfAnyKindSurviveAndMatchWithoutCase)
{
    const uint32_t root = win32::HKEY_LOCAL_MACHINE;
    const QString key = QStringLiteral("Software\\Κέλο/1.0 @x%");
    ASSERT_TRUE(win32::RegCreateKey(root, key));
    const QStringList names{QString(), QStringLiteral("@"), QStringLiteral("a/b\\c"), QStringLiteral("%41")};
    for (const QString& n : names)
        ASSERT_TRUE(win32::RegSetValue(root, key, n, {win32::REG_SZ, QStringLiteral("v") + n, {}}));
    EXPECT_EQ(win32::RegValueNames(root, QStringLiteral("software\\ΚΈΛΟ/1.0 @X%")).size(), names.size());
    for (const QString& n : names) {
        win32::RegValue v;
        ASSERT_TRUE(win32::RegQueryValue(root, key.toUpper(), n, v)) << n.toStdString();
        EXPECT_EQ(v.text, QStringLiteral("v") + n);
    }
    EXPECT_EQ(win32::RegSubkeyNames(root, QStringLiteral("SOFTWARE")), QStringList{QStringLiteral("Κέλο/1.0 @x%")});
}

TEST_F(RegistryTree, KeysStayEmptyAndGoOnlyWithoutSubkeys)
{
    const uint32_t root = win32::HKEY_CURRENT_USER;
    ASSERT_TRUE(win32::RegCreateKey(root, QStringLiteral("A\\B")));
    ASSERT_TRUE(win32::RegSetValue(root, QStringLiteral("A"), QStringLiteral("v"), {win32::REG_DWORD, {}, "\1\0\0\0"}));
    ASSERT_TRUE(win32::RegDeleteValue(root, QStringLiteral("A"), QStringLiteral("V")));
    EXPECT_TRUE(win32::RegKeyExists(root, QStringLiteral("a")));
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
    EXPECT_EQ(win32::RegSubkeyNames(win32::HKEY_CLASSES_ROOT, QString()), QStringList{QStringLiteral(".kel")});
}

TEST(ExpandEnvironment, SetNamesAreReplacedOthersStay)
{
    qputenv("KELO_EXPAND", "v");
    qunsetenv("KELO_UNSET");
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
