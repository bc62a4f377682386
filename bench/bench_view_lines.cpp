// 100,000 segments of width 1 inside the view drawn through the engine's
// line primitive (SxdLine: clipping, mapping, raster primitive, surface,
// back buffer, painter, device context) on a 1024 x 768 back buffer,
// beside raw QPainter drawing the same pixel segments on an image of the
// same size and format. The goal: within 1.5 times the raw drawing.
#include "tests/control/GuiApp.h"

#include "BenchSurface.h"

#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/store/cModSxd.h"
#include "platform/gdi/Gdi.h"

#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Width = 1024, Height = 768, Segments = 100000;

// One control instance showing the window (0, 0)-(1024, 768): a drawing
// unit is a pixel.
struct Scene : BenchSurface {
    std::vector<std::array<float, 4>> world;
    std::vector<std::array<int32_t, 4>> pixels;

    Scene()
        : BenchSurface(11, Width, Height)
    {
        cModSxd& s = in->Store();
        s.horind = 1;
        s.ResetScreen();
        float x1 = 0, y1 = 0, x2 = Width, y2 = Height;
        s.ZoomRange(x1, y1, x2, y2);
        s.DrawPax = 1;
        s.DrawStyle = 0;
        Make(16);
    }
    // Segments reaching at most reach pixels along x and y from their start.
    void Make(float reach)
    {
        cModSxd& s = in->Store();
        world.clear();
        pixels.clear();
        std::mt19937 random(51);
        std::uniform_real_distribution<float> x(reach, Width - reach), y(reach, Height - reach), d(-reach, reach);
        for (int i = 0; i < Segments; ++i) {
            float x1 = x(random), y1 = y(random), x2 = x1 + d(random), y2 = y1 + d(random);
            std::array<int32_t, 4> p{};
            s.SxdLngPoint(x1, y1, p[0], p[1]);
            s.SxdLngPoint(x2, y2, p[2], p[3]);
            world.push_back({x1, y1, x2, y2});
            pixels.push_back(p);
        }
    }
};

// Made in main and gone before the program's thread ends.
Scene* scene_ = nullptr;

Scene& TheScene()
{
    return *scene_;
}

void EngineLines(benchmark::State& state)
{
    Scene& scene = TheScene();
    cModSxd& s = scene.in->Store();
    for (auto _ : state)
        for (const auto& w : scene.world)
            s.SxdLine(w[0], w[1], w[2], w[3], 1);
    const QImage back = gdi::ImageOf(scene.in->BackBuffer().MemDC());
    if (back.width() < Width || back.height() < Height || back.pixel(scene.pixels[0][0], scene.pixels[0][1]) == back.pixel(0, 0))
        state.SkipWithError("the lines did not reach the back buffer");
}
BENCHMARK(EngineLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RawQPainterLines(benchmark::State& state)
{
    Scene& scene = TheScene();
    const QImage back = gdi::ImageOf(scene.in->BackBuffer().MemDC());
    QImage image(back.size(), back.format());
    image.fill(Qt::white);
    const auto c = static_cast<uint32_t>(scene.in->Prop().GetPalColorHdc(1)); // 0x00BBGGRR
    const QColor ink(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    for (auto _ : state) {
        QPainter p(&image);
        p.setPen(QPen(ink, 0));
        for (const auto& px : scene.pixels)
            p.drawLine(px[0], px[1], px[2], px[3]);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(RawQPainterLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The two drawings taken in turn, so that both meet the same load of the
// machine; the counter "ratio" is the engine's median over the raw median.
void EngineOverRawMedians(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.Make(static_cast<float>(state.range(0)));
    cModSxd& s = scene.in->Store();
    const QImage back = gdi::ImageOf(scene.in->BackBuffer().MemDC());
    QImage image(back.size(), back.format());
    image.fill(Qt::white);
    const QColor ink(Qt::red);
    std::vector<double> engine, raw;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int round = 0; round < 15; ++round) {
            auto t0 = Clock::now();
            {
                QPainter p(&image);
                p.setPen(QPen(ink, 0));
                for (const auto& px : scene.pixels)
                    p.drawLine(px[0], px[1], px[2], px[3]);
            }
            auto t1 = Clock::now();
            for (const auto& w : scene.world)
                s.SxdLine(w[0], w[1], w[2], w[3], 1);
            auto t2 = Clock::now();
            raw.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            engine.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["engine_ms"] = median(engine);
    state.counters["raw_ms"] = median(raw);
    state.counters["ratio"] = median(engine) / median(raw);
}
// Pieces of at most 16 and of at most 128 pixels each way.
BENCHMARK(EngineOverRawMedians)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(16)->Arg(128);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuiApp();
    benchmark::Initialize(&argc, argv);
    {
        Scene scene;
        scene_ = &scene;
        benchmark::RunSpecifiedBenchmarks();
        scene_ = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
