// The desktop services: GUID texts and the clipboard's metafile picture as
// other programs offer it.
#include "platform/win32/Services.h"
#include "tests/support/TestApp.h"

#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

// Checks two desktop services against fixed bytes: the text form of a GUID, and a metafile picture
// that another program put on the clipboard with a placeable header in front.
TEST(Win32Services, GuidTextFollowsTheStructuresByteOrder)
{
    // The first three fields are stored low byte first, so 78 56 34 12 prints as 12345678; the
    // last eight bytes keep their order.
    const std::array<uint8_t, 16> g = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0x4E,
                                       0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xA8};
    EXPECT_EQ(win32::GuidString(g), "{12345678-9ABC-4EF0-8102-0304050607A8}");
}

TEST(Win32Services, PlaceableMetafileOfAnotherProgramIsTakenFromTheClipboard)
{
    // The application object must exist before the clipboard is used.
    testsupport::App();
    QByteArray file = QByteArray::fromHex("D7CDC69A00000000000064003200A0050000000000000000");
    // Cuts the 24 bytes above to the 22-byte header, so the metafile proper starts right behind
    // it.
    file.resize(22);
    file += QByteArray::fromHex("010009000003");
    auto* data = new QMimeData;
    data->setData("image/x-wmf", file);
    // The clipboard takes ownership of data.
    QGuiApplication::clipboard()->setMimeData(data);
    win32::MetafilePicture picture;
    ASSERT_TRUE(win32::GetClipboardMetafilePicture(picture));
    EXPECT_EQ(picture.mapMode, 8);
    EXPECT_EQ(picture.xExt, 100);
    EXPECT_EQ(picture.yExt, 50);
    // The header is stripped; only the metafile's own bytes remain.
    EXPECT_EQ(picture.bits, QByteArray::fromHex("010009000003"));
}
