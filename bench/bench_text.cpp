// 10,000 one-line texts of 20 capitals in stroke font 1 drawn through the
// text renderer (SxdText: font cache, text source, glyph fetch, mapping,
// the engine's line primitive) on a 1024 x 768 back buffer, beside the same
// segments, already mapped, drawn through the line primitive (SxdLine) on
// the same back buffer, in turn in each iteration. The goal: within 1.5
// times the segments alone.
#include "tests/control/GuiApp.h"

#include "BenchSurface.h"

#include "PairedRatio.h"

#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/construct/PrgRest_options.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "platform/gdi/Gdi.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1024, Height = 768, Texts = 10000;
const std::string Capitals = "ABCDEFGHIJKLMNOPQRST\r";

// The painter's segments, taken once to give the baseline its segments.
struct Capture : NullPainterCalls {
    std::vector<std::array<float, 4>>* out = nullptr;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t) override { out->push_back({x1, y1, x2, y2}); }
};

// One control instance whose window shows (0, 0)-(51.2, 38.4): a drawing
// unit is 20 pixels, a text of 20 capitals about 80 pixels long.
struct TextScene : BenchSurface {
    QTemporaryDir options;
    std::vector<std::array<float, 2>> origins;
    std::vector<std::array<float, 4>> segments;

    TextScene()
        : BenchSurface(11, Width, Height)
    {
        in->Dim().sDirOpt(options.path().toStdString());
        PrgRest::ExtractOptionFiles(options.path().toStdString());
        in->Prop().PltTextQuality(-1);
        in->Prop().WinFontsEnabled(0);
        cModSxd& s = in->Store();
        s.horind = 1;
        s.ResetScreen();
        float x1 = 0, y1 = 0, x2 = Width / 20.0f, y2 = Height / 20.0f;
        s.ZoomRange(x1, y1, x2, y2);
        s.DrawPax = 1;
        s.DrawStyle = 0;
        std::mt19937 random(79);
        std::uniform_real_distribution<float> x(0.5f, x2 - 4.5f), y(0.5f, y2 - 0.5f);
        for (int i = 0; i < Texts; ++i)
            origins.push_back({x(random), y(random)});
        // The segments the renderer hands the line primitive, once.
        cModSxd2& s2 = in->Store2();
        PainterCalls& painter = s2.Painter();
        Capture capture;
        capture.out = &segments;
        s2.Painter(&capture);
        DrawTexts();
        s2.Painter(&painter);
    }
    void DrawTexts()
    {
        cModSxd2& s2 = in->Store2();
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        for (const auto& o : origins) {
            int16_t dxf = 0, colour = 1, font = 1, transform = 0, measure = 0, fast = 0, align = 0;
            float b[4] = {}, x = o[0], y = o[1], sx = 1, sy = 1, cw = 0.2f, ch = 0.3f;
            s2.SxdText(dxf, Capitals, b[0], b[1], b[2], b[3], x, y, sx, sy, cw, ch, colour, font, transform, m,
                       measure, fast, 0, align, std::string());
        }
    }
};

TextScene* textScene_ = nullptr;

void TextsBesideTheirSegments(benchmark::State& state)
{
    TextScene& scene = *textScene_;
    if (scene.segments.size() < static_cast<size_t>(Texts) * 20)
        state.SkipWithError("the texts gave too few segments: is font 1 there?");
    cModSxd& s = scene.in->Store();
    PairedRatio pairs;
    for (auto _ : state) {
        auto start = PairedRatio::Clock::now();
        scene.DrawTexts();
        const double texts = PairedRatio::SecondsSince(start);
        start = PairedRatio::Clock::now();
        for (const auto& g : scene.segments)
            s.SxdLine(g[0], g[1], g[2], g[3], 1);
        pairs.Add(state, texts, PairedRatio::SecondsSince(start));
    }
    pairs.Report(state, "texts_ms", "segments_ms");
    state.counters["segments"] = static_cast<double>(scene.segments.size());
}
BENCHMARK(TextsBesideTheirSegments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuiApp();
    benchmark::Initialize(&argc, argv);
    {
        TextScene scene;
        textScene_ = &scene;
        benchmark::RunSpecifiedBenchmarks();
        textScene_ = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
