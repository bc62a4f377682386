// The PNG decoder beside libpng and zlib, each pair timed in one run
// (PairedRatio): OpenPNG of a 2000 x 1500 RGBA picture painted over the
// box's background into an off-screen picture box, against libpng reading
// the same file followed by the same blend loop; and the decoder's inflater
// on a 10 MB stream against zlib's uncompress. Counter "ratio": the
// decoder's time over the baseline's (target: within 4).
#include "PairedRatio.h"
#include "control/exchange/png/cLoadPNG.h"
#include "control/exchange/raster/PictureBoxTarget.h"
#include "platform/forms/PictureBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using BenchBytes = std::vector<uint8_t>;

// A picture with smooth areas and noise, as photographs and drawings mix.
BenchBytes BenchPixels(int w, int h)
{
    BenchBytes rgba(static_cast<size_t>(w) * h * 4);
    // The fixed seed makes the picture, and so the compressed file, the same in every run.
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(x / 8 + y / 16);
            // Only the low byte is kept, so this channel wraps: at x = 1000, y = 500 the shift
            // gives 488, stored as 232.
            p[1] = static_cast<uint8_t>((x * y) >> 10);
            p[2] = static_cast<uint8_t>(rng() % 16 + y / 6);
            // Alpha takes the blend through all its cases: x = 100 is opaque, x = 200 gives 200,
            // and x = 256 gives 0, fully transparent.
            p[3] = static_cast<uint8_t>(x % 300 < 150 ? 255 : x % 256);
        }
    return rgba;
}

// The constructor writes and closes the PNG, so path names a complete file once the object exists.
// The file lasts as long as the object, since QTemporaryDir removes its directory when destroyed.
struct BenchFile {
    QTemporaryDir dir;
    std::string path;
    int w = 2000, h = 1500;
    BenchFile()
    {
        path = dir.filePath("big.png").toStdString();
        const BenchBytes rgba = BenchPixels(w, h);
        FILE* f = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y)
            png_write_row(png, rgba.data() + static_cast<size_t>(y) * w * 4);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
};

// libpng's read, then the blend over a white background into 24-bit rows.
size_t BenchLibpngBlend(const BenchFile& file)
{
    FILE* f = std::fopen(file.path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    const size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    BenchBytes rgba(w * h * 4);
    // png_read_image wants one pointer per row; these point into rgba, which is our own, so the
    // pixels outlive the read struct destroyed below.
    std::vector<png_bytep> rows(h);
    for (size_t y = 0; y < h; ++y)
        rows[y] = rgba.data() + y * w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // Rows are padded to a multiple of four bytes: 2000 pixels take exactly 6000, while 5 pixels
    // would take 16 rather than 15.
    const size_t s = (24 * w + 31) / 32 * 4;
    // The fill of 255 is the white background itself; the blend reads it back through q.
    BenchBytes out(s * h, 255);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            // The output is stored bottom row first, and the 2 - k below turns RGB into BGR.
            const uint8_t* p = rows[h - 1 - y] + 4 * x;
            uint8_t* q = out.data() + y * s + 3 * x;
            const int a = p[3];
            for (int k = 0; k < 3; ++k) {
                const int c = p[2 - k];
                // Adding 255 before dividing by 256 keeps white on white at 255. With c = 100, a =
                // 128 over 255 the result is 45440 / 256 = 177. The two shortcuts give what the
                // formula would, without the arithmetic.
                q[k] = a == 255 ? static_cast<uint8_t>(c)
                       : a == 0 ? q[k]
                                : static_cast<uint8_t>((c * a + (255 - a) * q[k] + 255) / 256);
            }
        }
    return out.size();
}

void OpenPngBesideLibpng(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the picture is written once, outside the timed spans.
    static BenchFile file;
    forms::PictureBox box;
    box.setFrameShape(QFrame::NoFrame);
    box.resize(file.w, file.h);
    PictureBoxTarget target(box);
    PairedRatio pair;
    for (auto _ : state) {
        auto t0 = PairedRatio::Clock::now();
        cLoadPNG png;
        png.SetPicBox(&target);
        bool inPlace = true, sw = true;
        int32_t x = 0, y = 0;
        png.SetToBkgrnd(inPlace, x, y);
        // The same white as the baseline's buffer starts with.
        png.SetOwnBkgndColor(sw, 0xFFFFFF);
        png.SetAlpha(-1);
        png.SetTrans(-1);
        png.OpenPNG(file.path);
        const double job = PairedRatio::SecondsSince(t0);
        t0 = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(BenchLibpngBlend(file));
        pair.Add(state, job, PairedRatio::SecondsSince(t0));
    }
    pair.Report(state, "OpenPNG_ms", "libpng_ms");
}
// Manual time, as each iteration's wall clock would cover both sides of the pair.
BENCHMARK(OpenPngBesideLibpng)->UseManualTime()->Unit(benchmark::kMillisecond);

void InflateBesideUncompress(benchmark::State& state)
{
    // 1826 x 1369 x 4 is 9,999,176 bytes, so the resize appends 824 zeros.
    static const BenchBytes raw = [] {
        BenchBytes b = BenchPixels(1826, 1369); // 10 MB
        b.resize(10'000'000);
        return b;
    }();
    static const BenchBytes z = [] {
        // n goes in as the buffer's capacity and comes back as the compressed length, to which out
        // is then cut.
        uLongf n = compressBound(static_cast<uLong>(raw.size()));
        BenchBytes out(n);
        compress2(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()), 6);
        out.resize(n);
        return out;
    }();
    PairedRatio pair;
    Inflate inflate;
    for (auto _ : state) {
        auto t0 = PairedRatio::Clock::now();
        // Run gets the stream without its two-byte zlib header, which uncompress needs and so
        // reads from the whole of z. The vector is input and output at once, hence a new copy each
        // time, whose cost counts in the decoder's time.
        BenchBytes data(z.begin() + 2, z.end());
        int32_t expected = static_cast<int32_t>(raw.size());
        inflate.Run(data, expected);
        const double job = PairedRatio::SecondsSince(t0);
        // Compared after job is taken and before the clock restarts, so the check burdens neither
        // side.
        if (data != raw)
            state.SkipWithError("the inflater's output differs");
        t0 = PairedRatio::Clock::now();
        // A fresh output for each, as the decoder makes one for each picture.
        BenchBytes back(raw.size());
        // Set anew each time, since uncompress overwrites it with the length written.
        uLongf n = static_cast<uLongf>(back.size());
        uncompress(back.data(), &n, z.data(), static_cast<uLong>(z.size()));
        pair.Add(state, job, PairedRatio::SecondsSince(t0));
    }
    pair.Report(state, "Inflate_ms", "uncompress_ms");
}
BENCHMARK(InflateBesideUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // a value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
