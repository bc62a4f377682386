// MoveLine is MoveToEx then LineTo: the same pixels, records and current
// point, also while lines alternate between DCs and after a DC is gone.
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "test_gdi_lines";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    return *static_cast<QGuiApplication*>(QCoreApplication::instance());
}

std::vector<uint8_t> Bytes(gdi::HMETAFILE mf)
{
    std::vector<uint8_t> b(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(b.size()), b.data());
    return b;
}

struct Segment {
    int x1, y1, x2, y2;
};

const std::vector<Segment> segments = {{2, 3, 30, 3}, {5, 5, 5, 40}, {0, 0, 39, 44}, {38, 1, 1, 38}, {7, 7, 7, 7}};

// The segments on two DCs in turn (a window and a memory DC, as the
// engine's surface asks its window's mix mode between lines to its back
// buffer), in pairs of calls or one call each.
void Draw(gdi::HDC a, gdi::HDC b, bool oneCall)
{
    const gdi::HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(200, 0, 0));
    const gdi::HGDIOBJ oldA = gdi::SelectObject(a, pen), oldB = gdi::SelectObject(b, pen);
    for (const Segment& s : segments)
        for (gdi::HDC dc : {a, b}) {
            (void)gdi::GetROP2(dc == a ? b : a);
            if (oneCall) {
                EXPECT_TRUE(gdi::MoveLine(dc, s.x1, s.y1, s.x2, s.y2));
            } else {
                EXPECT_TRUE(gdi::MoveToEx(dc, s.x1, s.y1));
                EXPECT_TRUE(gdi::LineTo(dc, s.x2, s.y2));
            }
        }
    gdi::SelectObject(a, oldA);
    gdi::SelectObject(b, oldB);
    gdi::DeleteObject(pen);
}

} // namespace

TEST(GdiLines, MoveLineDrawsAndRecordsWhatMoveToExAndLineToDo)
{
    App();
    QImage images[2][2];
    gdi::Point current[2];
    for (int oneCall = 0; oneCall < 2; ++oneCall) {
        const gdi::HDC window = gdi::CreateWindowDC(31 + oneCall, 40, 45), memory = gdi::CreateImageDC(40, 45);
        Draw(window, memory, oneCall != 0);
        images[oneCall][0] = gdi::ImageOf(window).copy();
        images[oneCall][1] = gdi::ImageOf(memory).copy();
        gdi::MoveToEx(memory, 0, 0, &current[oneCall]);
        gdi::DeleteDC(window);
        gdi::DeleteDC(memory);
    }
    EXPECT_EQ(images[0][0], images[1][0]);
    EXPECT_EQ(images[0][1], images[1][1]);
    EXPECT_EQ(current[1].x, 7);
    EXPECT_EQ(current[1].y, 7);
    EXPECT_EQ(current[0].x, current[1].x);
    EXPECT_EQ(current[0].y, current[1].y);

    std::vector<uint8_t> records[2];
    for (int oneCall = 0; oneCall < 2; ++oneCall) {
        const gdi::HDC rec = gdi::CreateMetaFile(), memory = gdi::CreateImageDC(40, 45);
        Draw(rec, memory, oneCall != 0);
        const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
        records[oneCall] = Bytes(mf);
        gdi::DeleteMetaFile(mf);
        gdi::DeleteDC(memory);
    }
    EXPECT_EQ(records[0], records[1]);
}

TEST(GdiLines, ADcGoneIsNotFoundAgainWhileTheOtherStays)
{
    App();
    const gdi::HDC a = gdi::CreateImageDC(10, 10), b = gdi::CreateImageDC(10, 10);
    EXPECT_TRUE(gdi::MoveLine(a, 0, 0, 9, 9));
    EXPECT_TRUE(gdi::MoveLine(b, 0, 0, 9, 9)); // both are the DCs found last
    gdi::DeleteDC(a);
    EXPECT_FALSE(gdi::MoveLine(a, 0, 0, 9, 9));
    EXPECT_FALSE(gdi::LineTo(a, 1, 1));
    EXPECT_TRUE(gdi::MoveLine(b, 9, 0, 0, 9));
    gdi::DeleteDC(b);
    EXPECT_FALSE(gdi::MoveLine(b, 0, 0, 9, 9));
}
