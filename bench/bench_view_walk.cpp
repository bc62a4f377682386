// The record walk redrawing a drawing of 100,000 line records (about 80
// pages) with SetNewZoomBounds on a 1024 x 768 back buffer, beside raw
// QPainter drawing the same segments on an image of the same size and
// format; then the same walk with a window that shows 1% of the drawing.
// The goals: the whole redraw within 1.5 times the raw drawing, the 1% view
// in under a fifth of the whole redraw.
#include "tests/control/GuiApp.h"

#include "BenchSurface.h"
#include "tests/control/WalkRecords.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/store/cModSxd.h"
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "platform/gdi/Gdi.h"

#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Width = 1024, Height = 768, Records = 100000;

// The work and data folders are made before the instance that uses them.
struct WalkFolders {
    QTemporaryDir work, data;
};

struct Scene : WalkFolders, BenchSurface {
    std::vector<std::array<float, 4>> world;
    std::vector<std::array<int32_t, 4>> pixels;

    Scene()
        : BenchSurface(12, Width, Height, work.path().toStdString(), data.path().toStdString())
    {
        cModSxd& s = in->Store();
        NewPlan(s, in->Dim());
        std::mt19937 random(54);
        const float reach = 16;
        std::uniform_real_distribution<float> x(reach, Width - reach), y(reach, Height - reach), d(-reach, reach);
        for (int i = 0; i < Records; ++i) {
            float x1 = x(random), y1 = y(random), x2 = x1 + d(random), y2 = y1 + d(random);
            s.Builder.BeginAdd();
            s.Builder.AddString(RecordBody(2, 1, 1, 0, i + 1, {{x1, y1, x2, y2}})); // a line
            s.WriteSxdObject();
            world.push_back({x1, y1, x2, y2});
        }
        Show(0, Width, 0, Height); // the first walk after the load resets the marks
        for (const auto& w : world) {
            std::array<int32_t, 4> p{};
            float a = w[0], b = w[1], c = w[2], e = w[3];
            s.SxdLngPoint(a, b, p[0], p[1]);
            s.SxdLngPoint(c, e, p[2], p[3]);
            pixels.push_back(p);
        }
    }
    void Show(float x1, float x2, float y1, float y2)
    {
        in->Store().SetNewZoomBounds(x1, x2, y1, y2);
    }
    ~Scene() { in->Store().CloseSxdFiles(1); }
};

Scene* scene_ = nullptr;

void RawQPainter(Scene& scene, QImage& image)
{
    QPainter p(&image);
    p.setPen(QPen(QColor(Qt::red), 0));
    for (const auto& px : scene.pixels)
        p.drawLine(px[0], px[1], px[2], px[3]);
}

void WalkWholeDrawing(benchmark::State& state)
{
    for (auto _ : state)
        scene_->Show(0, Width, 0, Height);
    state.counters["pages"] = scene_->in->Store().aasxdar;
}
BENCHMARK(WalkWholeDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RawQPainterLines(benchmark::State& state)
{
    const QImage back = gdi::ImageOf(scene_->in->BackBuffer().MemDC());
    QImage image(back.size(), back.format());
    image.fill(Qt::white);
    for (auto _ : state)
        RawQPainter(*scene_, image);
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(RawQPainterLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WalkOnePercentInView(benchmark::State& state)
{
    // A tenth of each side: a hundredth of the drawing's area.
    for (auto _ : state)
        scene_->Show(400, 400 + Width / 10.0f, 300, 300 + Height / 10.0f);
}
BENCHMARK(WalkOnePercentInView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The three taken in turn, so that they meet the same load of the machine:
// "whole_over_raw" is the whole redraw's median over the raw median,
// "view_over_whole" the 1% view's median over the whole redraw's.
void PairedMedians(benchmark::State& state)
{
    Scene& scene = *scene_;
    const QImage back = gdi::ImageOf(scene.in->BackBuffer().MemDC());
    QImage image(back.size(), back.format());
    image.fill(Qt::white);
    std::vector<double> whole, raw, view;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int round = 0; round < 9; ++round) {
            const auto t0 = Clock::now();
            RawQPainter(scene, image);
            const auto t1 = Clock::now();
            scene.Show(0, Width, 0, Height);
            const auto t2 = Clock::now();
            scene.Show(400, 400 + Width / 10.0f, 300, 300 + Height / 10.0f);
            const auto t3 = Clock::now();
            raw.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            whole.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            view.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["raw_ms"] = median(raw);
    state.counters["whole_ms"] = median(whole);
    state.counters["view_ms"] = median(view);
    state.counters["whole_over_raw"] = median(whole) / median(raw);
    state.counters["view_over_whole"] = median(view) / median(whole);
}
BENCHMARK(PairedMedians)->Unit(benchmark::kMillisecond)->Iterations(1);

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
