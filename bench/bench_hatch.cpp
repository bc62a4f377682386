// A hatch pattern whose fitted scale is tiny: one pattern line with five
// dashes whose period, fitted to a 16 x 16 box, is a sixth of a pixel and
// whose lines lie a sixtieth of a pixel apart. Drawn piece by piece it
// would be half a million dashes; the fill is to stay within a few
// milliseconds however small its pieces are.
#include "tests/control/FillInstance.h"

#include "control/common/LibMath.h"
#include "control/render/cGraphics.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// 64 bytes: no name, no description, rotation 0, scale -100 (fit 100
// periods across the box), one line at 0 degrees through the origin,
// stagger 37, spacing 300, dashes 1000, -500, 0, -400, 1009 (period 2909).
// Over 16 drawing units the scale becomes 16 / (100 x 2909) = 5.5e-5.
std::string FittedPattern()
{
    const LibMath::Settings ieee;
    std::string s;
    for (int32_t count : {0, 0})                 // name and description lengths
        s += LibMath::LongToBin4HiFirst(count);
    for (float v : {0.0f, -100.0f})              // rotation, scale
        s += LibMath::SingleToBin4(ieee, v);
    s += LibMath::LongToBin4HiFirst(1);
    for (float v : {0.0f, 0.0f, 0.0f, 37.0f, 300.0f})   // angle, origin x, y, stagger, spacing
        s += LibMath::SingleToBin4(ieee, v);
    s += LibMath::LongToBin4HiFirst(5);
    for (float dash : {1000.0f, -500.0f, 0.0f, -400.0f, 1009.0f})
        s += LibMath::SingleToBin4(ieee, dash);
    return s;
}

void FittedHatchFillsASmallBox(benchmark::State& state)
{
    const std::string pattern = FittedPattern();
    if (pattern.size() != 64) {
        state.SkipWithError("the pattern is not 64 bytes");
        return;
    }
    FillInstance instance;                   // one drawing unit is one pixel
    const gdi::HDC dc = gdi::CreateImageDC(32, 32);
    cGraphics painter{instance.parts};
    painter.hDC(dc);
    const std::vector<float> x{0, 8, 24, 24, 8}, y{0, 8, 8, 24, 24};
    KeloFill_t fill;
    fill.iType = PatACAD_f;
    fill.iInForeColor = 1;
    fill.sPattern = pattern;
    std::string noPicture;
    int16_t drawn = 0;
    for (auto _ : state) {
        painter.Cls(noPicture);              // one repaint per fill
        drawn = painter.mFillPolygon(x, y, 4, fill, 0, 1, 1, 0, 0, 0);
        benchmark::DoNotOptimize(drawn);
    }
    // The lines stand close enough to cover the box: its middle is filled.
    const auto ink = static_cast<gdi::COLORREF>(instance.prop->GetPalColorHdc(1));
    if (drawn == 0 || gdi::GetPixel(dc, 16, 16) != ink || gdi::GetPixel(dc, 12, 20) != ink)
        state.SkipWithError("the pattern was not drawn");
    painter.hDC(0);
    gdi::DeleteDC(dc);
}
BENCHMARK(FittedHatchFillsASmallBox)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    WidgetApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
