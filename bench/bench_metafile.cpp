// The metafile player on a recording of 100,000 records (lines in pens
// that change, under clip regions that change every hundred records) into
// a 1024 x 768 image, beside our own walk over the same records: a plain
// loop over the bytes that makes the same drawing calls and selects the
// same clips, without the player's checks, object table and clip mapping.
// Both draw into DCs of the same kind and size; they are timed in pairs
// (PairedRatio, counter "ratio"); the goal is a ratio within 1.2. The two
// images are compared once, so that the baseline draws what the player
// draws.
#include "PairedRatio.h"
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Width = 1024, Height = 768, Lines = 49000;

// A region of many rectangles: a grid of windows, as a drawing's frames
// and title blocks leave.
gdi::HRGN GridRegion(int step)
{
    gdi::HRGN all = gdi::CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < Height; y += step)
        for (int x = (y / step) % 2 * step; x < Width; x += 2 * step) {
            gdi::HRGN cell = gdi::CreateRectRgn(x, y, x + step, y + step);
            gdi::CombineRgn(all, all, cell, gdi::RGN_OR);
            gdi::DeleteObject(cell);
        }
    return all;
}

struct Recording {
    std::vector<uint8_t> bytes;
    gdi::HMETAFILE metafile = 0;

    Recording()
    {
        gdi::HDC rec = gdi::CreateMetaFile();
        std::mt19937 random(75);
        std::uniform_int_distribution<int> x(0, Width - 1), y(0, Height - 1), d(-24, 24);
        const gdi::HRGN regions[2] = {GridRegion(64), gdi::CreateRectRgn(16, 16, Width - 16, Height - 16)};
        gdi::HGDIOBJ pen = 0;
        for (int i = 0; i < Lines; ++i) {
            if (i % 50 == 0) { // about every hundred records
                gdi::SelectClipRgn(rec, (i / 50) % 3 == 2 ? 0 : regions[(i / 50) % 3]);
                const gdi::HGDIOBJ next = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(i % 256, 0, 255 - i % 256));
                gdi::SelectObject(rec, next);
                if (pen)
                    gdi::DeleteObject(pen);
                pen = next;
            }
            const int x1 = x(random), y1 = y(random);
            gdi::MoveToEx(rec, x1, y1);
            gdi::LineTo(rec, x1 + d(random), y1 + d(random));
        }
        gdi::SelectObject(rec, gdi::GetStockObject(gdi::BLACK_PEN));
        gdi::DeleteObject(pen);
        for (gdi::HRGN r : regions)
            gdi::DeleteObject(r);
        metafile = gdi::CloseMetaFile(rec);
        bytes.resize(gdi::GetMetaFileBitsEx(metafile, 0, nullptr));
        gdi::GetMetaFileBitsEx(metafile, static_cast<uint32_t>(bytes.size()), bytes.data());
    }
    ~Recording() { gdi::DeleteMetaFile(metafile); }
    size_t Records() const
    {
        size_t n = 0;
        for (size_t at = 18; at + 6 <= bytes.size(); ++n)
            at += 2 * (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
        return n;
    }
};

int16_t MetafileWord(const uint8_t* p, int i)
{
    return static_cast<int16_t>(p[2 * i] | p[2 * i + 1] << 8);
}

// Our own walk: the records this recording holds, each made the same call.
void OwnWalk(gdi::HDC hdc, const std::vector<uint8_t>& bytes)
{
    std::vector<gdi::HGDIOBJ> table(4, 0);
    for (size_t at = 18; at + 6 <= bytes.size();) {
        const uint8_t* r = bytes.data() + at;
        const uint32_t words = static_cast<uint32_t>(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24);
        const uint16_t fn = static_cast<uint16_t>(r[4] | r[5] << 8);
        const uint8_t* p = r + 6;
        if (fn == 0 || words < 3)
            break;
        switch (fn) {
        case 0x0214: gdi::MoveToEx(hdc, MetafileWord(p, 1), MetafileWord(p, 0)); break;
        case 0x0213: gdi::LineTo(hdc, MetafileWord(p, 1), MetafileWord(p, 0)); break;
        case 0x02FA: { // a pen, in the first free slot
            const uint32_t c = static_cast<uint16_t>(MetafileWord(p, 3)) |
                               static_cast<uint32_t>(static_cast<uint16_t>(MetafileWord(p, 4))) << 16;
            for (auto& h : table)
                if (!h) {
                    h = gdi::CreatePen(MetafileWord(p, 0), MetafileWord(p, 1), c);
                    break;
                }
            break;
        }
        case 0x06FF: { // a region: its scans of left-right pairs
            const int scans = MetafileWord(p, 5);
            gdi::HRGN region = gdi::CreateRectRgn(0, 0, 0, 0);
            int w = 11;
            for (int s = 0; s < scans; ++s) {
                const int count = MetafileWord(p, w), top = MetafileWord(p, w + 1), bottom = MetafileWord(p, w + 2);
                for (int k = 0; k < count; k += 2) {
                    gdi::HRGN part = gdi::CreateRectRgn(MetafileWord(p, w + 3 + k), top, MetafileWord(p, w + 4 + k), bottom);
                    gdi::CombineRgn(region, region, part, gdi::RGN_OR);
                    gdi::DeleteObject(part);
                }
                w += 4 + count;
            }
            for (auto& h : table)
                if (!h) {
                    h = region;
                    break;
                }
            break;
        }
        case 0x012C: gdi::SelectClipRgn(hdc, table[static_cast<size_t>(MetafileWord(p, 0))]); break;
        case 0x012D: gdi::SelectObject(hdc, table[static_cast<size_t>(MetafileWord(p, 0))]); break;
        case 0x01F0: {
            auto& h = table[static_cast<size_t>(MetafileWord(p, 0))];
            gdi::DeleteObject(h);
            h = 0;
            break;
        }
        default: break;
        }
        at += 2 * static_cast<size_t>(words);
    }
    gdi::SelectClipRgn(hdc, 0);
    gdi::SelectObject(hdc, gdi::GetStockObject(gdi::BLACK_PEN));
    for (auto h : table)
        if (h)
            gdi::DeleteObject(h);
}

Recording* recording_ = nullptr;

void PlayerBesideOwnWalk(benchmark::State& state)
{
    const Recording& rec = *recording_;
    gdi::HDC played = gdi::CreateImageDC(Width, Height), walked = gdi::CreateImageDC(Width, Height);
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(gdi::PlayMetaFile(played, rec.metafile));
        gdi::GetPixel(played, 0, 0); // the drawing done
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        OwnWalk(walked, rec.bytes);
        gdi::GetPixel(walked, 0, 0);
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "player_ms", "walk_ms");
    state.counters["records"] = static_cast<double>(rec.Records());
    if (gdi::ImageOf(played) != gdi::ImageOf(walked))
        state.SkipWithError("the player and the walk drew different images");
    gdi::DeleteDC(played);
    gdi::DeleteDC(walked);
}
BENCHMARK(PlayerBesideOwnWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Recording rec;
        recording_ = &rec;
        benchmark::RunSpecifiedBenchmarks();
        recording_ = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
