// The metafile player on damaged and hostile bytes: it plays or stops with
// false, into a memory DC and into a recorder, and what a recorder makes of
// it plays again. Bytes from 0x80 of the input stand for whole records, so
// that the generated inputs reach objects, clip regions, text and DIBs
// rather than stopping at the header.
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const std::vector<uint8_t> Records[] = {
    {4, 0, 0, 0, 0x03, 0x01, 8, 0},                                     // map mode
    {5, 0, 0, 0, 0x0C, 0x02, 50, 0, 100, 0},                            // window extent
    {8, 0, 0, 0, 0xFA, 0x02, 0, 0, 3, 0, 0, 0, 255, 0, 0, 0},           // pen
    {7, 0, 0, 0, 0xFC, 0x02, 2, 0, 0, 128, 0, 0, 3, 0},                 // hatched brush
    {4, 0, 0, 0, 0x2D, 0x01, 0, 0},                                     // select 0
    {4, 0, 0, 0, 0x2D, 0x01, 1, 0},                                     // select 1
    {4, 0, 0, 0, 0xF0, 0x01, 0, 0},                                     // delete 0
    {7, 0, 0, 0, 0x1B, 0x04, 40, 0, 60, 0, 2, 0, 1, 0},                 // rectangle
    {11, 0, 0, 0, 0x17, 0x08, 0, 0, 9, 0, 40, 0, 3, 0, 50, 0, 90, 0, 5, 0, 5, 0},  // arc
    {10, 0, 0, 0, 0x24, 0x03, 3, 0, 1, 0, 1, 0, 90, 0, 9, 0, 40, 0, 45, 0},        // polygon
    {3, 0, 0, 0, 0x1E, 0x00},                                           // save
    {4, 0, 0, 0, 0x27, 0x01, 0xFF, 0xFF},                               // restore
    {16, 0, 0, 0, 0xFB, 0x02, 0xF4, 0xFF, 0, 0, 0x84, 0x03, 0, 0, 0x90, 0x01, 0, 0, 0, 161, 0, 0, 0, 0,
     'A', 'r', 'i', 'a', 'l', 0, 0, 0},                                 // font
    {8, 0, 0, 0, 0x21, 0x05, 3, 0, 0xE1, 'b', 'c', 0, 20, 0, 10, 0},   // text
    {9, 0, 0, 0, 0x32, 0x0A, 20, 0, 10, 0, 2, 0, 2, 0, 0, 0, 0, 0, 9, 0},  // ext text, bad rect
    {37, 0, 0, 0, 0x43, 0x0F, 0x20, 0, 0xCC, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 20, 0, 30, 0, 5, 0, 5, 0,
     40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0},   // 1-bit DIB
    {20, 0, 0, 0, 0xFF, 0x06, 0, 0, 6, 0, 0, 0, 0, 0, 34, 0, 1, 0, 2, 0, 20, 0, 20, 0, 60, 0, 60, 0,
     2, 0, 20, 0, 60, 0, 20, 0, 60, 0, 2, 0},                          // region of one rectangle
    {28, 0, 0, 0, 0xFF, 0x06, 0, 0, 6, 0, 0, 0, 0, 0, 50, 0, 2, 0, 4, 0, 0, 0, 0, 0, 30, 0, 20, 0,
     4, 0, 0, 0, 10, 0, 0, 0, 10, 0, 20, 0, 30, 0, 4, 0,
     2, 0, 10, 0, 20, 0, 5, 0, 25, 0, 2, 0},                            // region of two scans
    {4, 0, 0, 0, 0x2C, 0x01, 0, 0},                                     // select clip region 0
    {4, 0, 0, 0, 0x2C, 0x01, 1, 0},                                     // select clip region 1
    {7, 0, 0, 0, 0x16, 0x04, 30, 0, 40, 0, 4, 0, 3, 0},                 // intersect clip rectangle
};

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "fuzz_platform_wmf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    std::vector<uint8_t> bytes = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80 && data[i] < 0x80 + std::size(Records)) {
            // The size word is set from the record as written here.
            auto r = Records[data[i] - 0x80];
            if (r.size() % 2)
                r.push_back(0);
            r[0] = static_cast<uint8_t>(r.size() / 2);
            bytes.insert(bytes.end(), r.begin(), r.end());
        } else {
            bytes.push_back(data[i]);
        }
    }
    // The first input bytes may also replace the header, so it is checked too.
    if (size > 0 && data[0] == 0x7F)
        bytes.erase(bytes.begin(), bytes.begin() + 18);
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(bytes);
    if (!mf)
        return 0;
    const gdi::HDC dc = gdi::CreateImageDC(64, 48);
    gdi::SaveDC(dc);
    gdi::PlayMetaFile(dc, mf);
    if (!gdi::RestoreDC(dc, -1))
        std::abort();                    // the player undid the caller's own save
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::PlayMetaFile(rec, mf);
    const gdi::HMETAFILE again = gdi::CloseMetaFile(rec);
    gdi::PlayMetaFile(dc, again);
    gdi::DeleteMetaFile(again);
    gdi::DeleteMetaFile(mf);
    gdi::DeleteDC(dc);
    return 0;
}
