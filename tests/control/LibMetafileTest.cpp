/*
 * Drives the LibMetafile functions with a small recorded box, a red bitmap and made-up printers,
 * and checks the files, pixels and handles that result. The metafile tests share one path: record
 * or copy a picture, save it in a temporary folder, load it back and play it into an image DC
 * whose pixels are read. Metafiles and DCs are released by explicit calls, so a test that makes or
 * loads one also deletes it. The printer test replaces the printer list and the default entry and
 * scripts the dialog, and puts all of these back at its end.
 */
#include "control/common/LibMetafile.h"
#include "GuiApp.h"
#include "TestUtil.h"

#include "platform/forms/Forms.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

void WriteAll(const QString& path, const std::string& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A black rectangle 0,0 .. 50,25 (logical units).
gdi::HMETAFILE Box()
{
    // Drawing on this DC is recorded, not shown. CloseMetaFile ends the recording and hands back
    // the metafile, which the caller has to delete.
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::SelectObject(rec, gdi::GetStockObject(gdi::BLACK_BRUSH));
    // Pen and brush are both black, so the edge of the played box has the colour of its inside and
    // the corner pixels can be compared with plain black.
    gdi::SelectObject(rec, gdi::GetStockObject(gdi::BLACK_PEN));
    gdi::Rectangle(rec, 0, 0, 50, 25);
    return gdi::CloseMetaFile(rec);
}

// Whether the metafile bytes (after the placeable header) hold a record.
bool HasRecord(const std::string& file, uint16_t function)
{
    // Starts at byte 40, after the 22 bytes of the placeable header and the 18 of the standard
    // one. A record begins with a 4 byte size and a 2 byte function number, hence the 6 bytes that
    // must still be there.
    for (size_t at = 22 + 18; at + 6 <= file.size();) {
        const auto b = [&](size_t i) { return static_cast<uint8_t>(file[i]); };
        // Little-endian. A byte is promoted to int, so the top one is made unsigned first: 0x80
        // shifted by 24 does not fit a signed int.
        const uint32_t words = b(at) | (b(at + 1) << 8) | (b(at + 2) << 16) | (static_cast<uint32_t>(b(at + 3)) << 24);
        if ((b(at + 4) | (b(at + 5) << 8)) == function)
            return true;
        // A record is at least 3 words long, its size and function. Without this stop a size of 0
        // would keep the loop at the same place for ever.
        if (words < 3)
            return false;
        // Sizes count 16-bit words: a record of 5 words moves the position on by 10 bytes.
        at += 2 * size_t{words};
    }
    return false;
}

std::string Str(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(LibMetafile, PlaceableHeaderBoxAndWindowExtent)
{
    GuiApp();
    QTemporaryDir dir;
    const gdi::HMETAFILE box = Box();
    const QString path = dir.filePath("a.wmf");
    ASSERT_TRUE(LibMetafile::SaveAsPlaceableWMF(Str(path), box, 999, 499, gdi::MM_ANISOTROPIC));
    std::string file = ReadAll(path);
    // The extents are stored one larger: 999 gives E8 03 (1000), 499 gives F4 01 (500). A0 05 is
    // 1440 units per inch. The last word, 0x50AD, is the XOR of the ten words before it, so it
    // changes with the other header fields.
    EXPECT_EQ(HexOf(file.substr(0, 22)), "D7 CD C6 9A 00 00 00 00 00 00 E8 03 F4 01 A0 05 00 00 00 00 AD 50");
    EXPECT_TRUE(HasRecord(file, 0x020C));         // window extent

    // A width of 0 is stored as 1, but then no window extent record is written, although the
    // height is still 499.
    ASSERT_TRUE(LibMetafile::SaveAsPlaceableWMF(Str(path), box, 0, 499, gdi::MM_ANISOTROPIC));
    file = ReadAll(path);
    EXPECT_EQ(HexOf(file.substr(10, 2)), "01 00");
    EXPECT_FALSE(HasRecord(file, 0x020C));

    // Both extents stop at 32767, the largest signed 16-bit value: 40000 is too large by itself,
    // 32767 would be after adding one.
    ASSERT_TRUE(LibMetafile::SaveAsPlaceableWMF(Str(path), box, 40000, 32767, gdi::MM_ANISOTROPIC));
    file = ReadAll(path);
    EXPECT_EQ(HexOf(file.substr(10, 4)), "FF 7F FF 7F");
    gdi::DeleteMetaFile(box);
}

TEST(LibMetafile, AFailedSaveLeavesTheFileAsItWas)
{
    GuiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.wmf");
    WriteAll(path, "old");
    EXPECT_FALSE(LibMetafile::SaveAsPlaceableWMF(Str(path), 0, 10, 10, gdi::MM_ANISOTROPIC));
    EXPECT_EQ(ReadAll(path), "old");
    // The folder is listed too, so a failed save that left a temporary file beside the old one
    // would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.wmf"});
}

TEST(LibMetafile, PictureTypesByTheirFirstBytes)
{
    QTemporaryDir dir;
    // The first two rows are the length limit of a placeable file: 4 + 18 = 22 bytes, a whole
    // header, pass, and 21 do not. RIFF and PNG need four bytes; the last row shows that the
    // fourth PNG byte may be 00.
    const struct {
        std::string bytes;
        bool placeable, riff, png;
    } cases[] = {
        {BytesOf("D7 CD C6 9A") + std::string(18, '\0'), true, false, false},
        {BytesOf("D7 CD C6 9A") + std::string(17, '\0'), false, false, false},
        {"RIF", false, false, false},
        {"RIFF", false, true, false},
        {BytesOf("89 50 4E"), false, false, false},
        {BytesOf("89 50 4E 00"), false, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a file of its own. n is already raised when the checks print it, so a
        // failure in the first row reads 1.
        const QString path = dir.filePath(QString::number(n++));
        WriteAll(path, c.bytes);
        EXPECT_EQ(LibMetafile::IsPlaceableWMFFile(Str(path)), c.placeable) << n;
        EXPECT_EQ(LibMetafile::IsRIFFFile(Str(path)), c.riff) << n;
        EXPECT_EQ(LibMetafile::IsPNGFile(Str(path)), c.png) << n;
    }
    EXPECT_FALSE(LibMetafile::IsPNGFile(Str(dir.filePath("missing"))));
    EXPECT_FALSE(LibMetafile::IsRIFFBytes({'R', 'I', 'F'}));
}

TEST(LibMetafile, ARecordedBoxPlaysIntoABoxTwiceItsSize)
{
    GuiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("box.wmf");
    const gdi::HMETAFILE box = Box();
    ASSERT_TRUE(LibMetafile::SaveAsPlaceableWMF(Str(path), box, 50, 25, gdi::MM_ANISOTROPIC));
    gdi::DeleteMetaFile(box);
    // Without its placeable header the metafile loads from byte 0 as well.
    const QString plain = dir.filePath("plain.wmf");
    WriteAll(plain, ReadAll(path).substr(22));

    for (const QString& file : {path, plain}) {
        const gdi::HMETAFILE mf = LibMetafile::LoadWMFFile(Str(file));
        ASSERT_NE(mf, 0);
        // The target is larger than the 100 x 50 area played into, which leaves white pixels to
        // the right and below to check.
        const gdi::HDC dc = gdi::CreateImageDC(200, 100);
        // Only the differences of the corners count, not 7, 9 as a position.
        ASSERT_TRUE(LibMetafile::PlayMetafileInRect(dc, 7, 9, 107, 59, mf, gdi::MM_ANISOTROPIC));
        EXPECT_EQ(gdi::GetMapMode(dc), gdi::MM_TEXT);   // the state is restored
        const QImage img = gdi::ImageOf(dc);
        EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
        // The last black pixel: 107 - 7 and 59 - 9 make an area of 100 x 50 from the origin, so
        // column 100 and row 50 are already outside.
        EXPECT_EQ(img.pixel(99, 49), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(100, 20), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(20, 50), qRgb(255, 255, 255));
        gdi::DeleteDC(dc);
        gdi::DeleteMetaFile(mf);
    }
    EXPECT_EQ(LibMetafile::LoadWMFFile(Str(dir.filePath("missing.wmf"))), 0);
}

TEST(LibMetafile, BitmapAreaToMetafileFileAndClipboard)
{
    GuiApp();
    QTemporaryDir dir;
    const gdi::HDC src = gdi::CreateImageDC(4, 4, gdi::RGB(255, 0, 0));
    const QString path = dir.filePath("bmp.wmf");
    ASSERT_TRUE(LibMetafile::BitmapToWMFFile(Str(path), src, 0, 0, 8, 8, 0, 0, 4, 4, gdi::MM_ANISOTROPIC,
                                             gdi::SRCCOPY));
    // The source goes before the file is loaded, so the red pixels below can only come from the
    // file.
    gdi::DeleteDC(src);
    const gdi::HMETAFILE mf = LibMetafile::LoadWMFFile(Str(path));
    const gdi::HDC dc = gdi::CreateImageDC(16, 16);
    ASSERT_TRUE(LibMetafile::PlayMetafileInRect(dc, 0, 0, 8, 8, mf, gdi::MM_ANISOTROPIC));
    // The 4 x 4 source was stretched to 8 x 8, which makes (7, 7) its last pixel and (8, 8) the
    // first one beyond.
    EXPECT_EQ(gdi::GetPixel(dc, 7, 7), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dc, 8, 8), gdi::RGB(255, 255, 255));
    EXPECT_FALSE(LibMetafile::IsMetafileDC(dc));

    ASSERT_TRUE(LibMetafile::MetafileToClipboard(mf, 8, 8, gdi::MM_ANISOTROPIC, 0));
    win32::MetafilePicture picture;
    ASSERT_TRUE(win32::GetClipboardMetafilePicture(picture));
    EXPECT_EQ(picture.mapMode, gdi::MM_ANISOTROPIC);
    EXPECT_EQ(picture.xExt, 8);
    // The clipboard holds the metafile as bytes; a result other than 0 means that a metafile can
    // be built from them again.
    EXPECT_NE(gdi::SetMetaFileBitsEx(std::span(reinterpret_cast<const uint8_t*>(picture.bits.constData()),
                                               static_cast<size_t>(picture.bits.size()))),
              0);
    EXPECT_FALSE(LibMetafile::MetafileToClipboard(0, 8, 8, gdi::MM_ANISOTROPIC, 0));
    gdi::DeleteMetaFile(mf);
    gdi::DeleteDC(dc);
}

TEST(LibMetafile, PrinterNameIsTheTextBeforeTheFirstComma)
{
    EXPECT_EQ(LibMetafile::PrinterNameOfEntry("Laser 5,winspool,Ne01:"), "Laser 5");
    EXPECT_THROW(LibMetafile::PrinterNameOfEntry("Laser 5"), rt::Error);
}

TEST(LibMetafile, PrintersByNameByDefaultEntryAndByDialog)
{
    GuiApp();
    const QStringList printers{"Laser 5", "Inkjet"};
    // The list is passed by the address of a local, so the setting has to go back to null before
    // this function returns.
    print::SetPrintersForTests(&printers);

    const QString entry = "Inkjet,tavlora,local";
    print::SetDefaultPrinterEntryForTests(&entry);
    EXPECT_EQ(LibMetafile::GetDefaultPrinterEntry(), "Inkjet,tavlora,local");
    std::string name;
    int32_t handle = -1;
    // An empty name asks for the default printer, and the name taken from its entry is written
    // back into the variable.
    EXPECT_TRUE(LibMetafile::OpenPrinterByName(name, handle));
    EXPECT_EQ(name, "Inkjet");
    EXPECT_EQ(print::PrinterName(handle), "Inkjet");
    EXPECT_TRUE(print::ClosePrinter(handle));
    name = "Laser 5";
    EXPECT_TRUE(LibMetafile::OpenPrinterByName(name, handle));
    print::ClosePrinter(handle);
    name = "Nowhere";
    EXPECT_FALSE(LibMetafile::OpenPrinterByName(name, handle));
    EXPECT_EQ(handle, 0);

    // An entry without a comma opens no printer.
    const QString bare = "Inkjet";
    // PrinterNameOfEntry throws on such an entry, but here the callers get false and 0.
    print::SetDefaultPrinterEntryForTests(&bare);
    name.clear();
    EXPECT_FALSE(LibMetafile::OpenPrinterByName(name, handle));
    EXPECT_EQ(LibMetafile::OpenDefaultPrinter(), 0);

    // Two answers are queued for the two PrintDialogDC calls below, in that order: the first gives
    // a DC, the second 0.
    forms::Script::Begin();
    forms::Script::Type("Laser 5");
    forms::Script::Type("");
    const gdi::HDC dc = LibMetafile::PrintDialogDC(0);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::TECHNOLOGY), 2);
    EXPECT_TRUE(gdi::Rectangle(dc, 10, 10, 200, 100));
    EXPECT_TRUE(print::DeletePrinterDC(dc));
    EXPECT_EQ(LibMetafile::PrintDialogDC(0), 0);
    forms::Script::End();

    print::SetDefaultPrinterEntryForTests(nullptr);
    print::SetPrintersForTests(nullptr);
}
