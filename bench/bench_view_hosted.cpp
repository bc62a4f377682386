// A hosted redraw: the drawing control as a host shows it, a 1024 x 768
// window holding a drawing of 100,000 line records, redrawn whole through
// the control's zoom member SetBoundsZoom (the zoom window set, the walk,
// the scroll bars, the window's repaint), beside raw QPainter drawing the
// same segments on an image of the same size and format. The two are timed
// in pairs (PairedRatio); the goal is a ratio within 1.5. ZoomWrapperOnly
// times the member around a walk that finds nothing in view: what the
// wrapper itself costs.
#include "PairedRatio.h"
#include "tests/control/WalkRecords.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Width = 1024, Height = 768, Records = 100000;

struct HostedScene {
    QTemporaryDir data, work;
    cKelo k;
    std::vector<std::array<int32_t, 4>> pixels;
    int drawn = 0;

    HostedScene()
    {
        k.Instance()->Dim().sWorkDir(work.path().toStdString());
        k.resize(Width, Height);
        k.show();
        k.StartKelo(data.path().toStdString() + "/plan");
        // A new drawing, its records written straight into the store.
        cModSxd& s = k.Instance()->Store();
        NewPlan(s, k.Instance()->Dim());
        std::mt19937 random(54);
        const float reach = 16;
        std::uniform_real_distribution<float> x(reach, Width - reach), y(reach, Height - reach), d(-reach, reach);
        std::vector<std::array<float, 4>> world;
        for (int i = 0; i < Records; ++i) {
            const float x1 = x(random), y1 = y(random), x2 = x1 + d(random), y2 = y1 + d(random);
            s.Builder.BeginAdd();
            s.Builder.AddString(RecordBody(2, 1, 1, 0, i + 1, {{x1, y1, x2, y2}})); // a line
            s.WriteSxdObject();
            world.push_back({x1, y1, x2, y2});
        }
        k.Shell().AutoRedraw(true);
        Whole(); // the first walk after the load resets the marks
        drawn = Drawn();
        for (auto w : world) {
            std::array<int32_t, 4> p{};
            s.SxdLngPoint(w[0], w[1], p[0], p[1]);
            s.SxdLngPoint(w[2], w[3], p[2], p[3]);
            pixels.push_back(p);
        }
    }
    // The pixels the walk drew on the window (not the background's).
    int Drawn() const
    {
        const QImage im = gdi::ImageOf(k.hDC());
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += im.pixel(x, y) != im.pixel(0, 0);
        return n;
    }
    ~HostedScene() { k.Terminate(); }
    bool Zoom(float x1, float y1, float x2, float y2) { return k.Shell().SetBoundsZoom(x1, y1, x2, y2); }
    bool Whole() { return Zoom(0, 0, Width, Height); }
    // A window far outside the drawing: the walk finds nothing to draw.
    bool Empty() { return Zoom(-3 * Width, -3 * Height, -2 * Width, -2 * Height); }
};

HostedScene* hosted_ = nullptr;

void RawQPainterHosted(const HostedScene& scene, QImage& image)
{
    QPainter p(&image);
    p.setPen(QPen(QColor(Qt::red), 0));
    for (const auto& px : scene.pixels)
        p.drawLine(px[0], px[1], px[2], px[3]);
}

QImage ImageLikeTheSurface(const HostedScene& scene)
{
    const QImage back = gdi::ImageOf(scene.k.hDC());
    QImage image(back.size(), back.format());
    image.fill(Qt::white);
    return image;
}

void HostedRedrawBesideRaw(benchmark::State& state)
{
    QImage image = ImageLikeTheSurface(*hosted_);
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        benchmark::DoNotOptimize(hosted_->Whole());
        const double job = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        RawQPainterHosted(*hosted_, image);
        pairs.Add(state, job, PairedRatio::SecondsSince(start));
    }
    benchmark::DoNotOptimize(image.constBits());
    pairs.Report(state, "hosted_ms", "raw_ms");
    state.counters["drawn_pixels"] = hosted_->drawn;
}
BENCHMARK(HostedRedrawBesideRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

void ZoomWrapperOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hosted_->Empty());
}
BENCHMARK(ZoomWrapperOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        HostedScene scene;
        hosted_ = &scene;
        benchmark::RunSpecifiedBenchmarks();
        hosted_ = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
