// The crosshair moved in batches of 1,000 on a shown 1024 x 768 control,
// each move erasing the old figure and drawing the new one (the two lines
// and the pick box each) in the not-xor pen, beside raw QPainter drawing
// the same lines and rectangles with RasterOp_NotSourceXorDestination on a
// QImage of the same size. The ratio of the medians is meant to stay within
// 1.5. The same raw drawing in copy mode is reported beside it without a
// limit: Qt's raster operations take a slower path than plain copies.
#include "PairedRatio.h"
#include "WidgetBenchMain.h"

#include "control/instance/KeloInstance.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "platform/win32/Cursor.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMoves = 1000;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBox = 6; // half the pick box

// The pointer's path: one pixel a move along a diagonal band.
int CrossX(int i) { return 100 + i % 800; }
int CrossY(int i) { return 100 + (i * 7) % 560; }

void RawFigure(QPainter& p, int x, int y)
{
    p.drawLine(x, 0, x, kHeight);
    p.drawLine(0, y, kWidth, y);
    p.drawRect(x - kBox, y - kBox, 2 * kBox, 2 * kBox);
}

double RawMoves(QImage& img, QPainter::CompositionMode mode)
{
    const auto start = PairedRatio::Clock::now();
    QPainter p(&img);
    p.setCompositionMode(mode);
    p.setPen(QColor(0, 0, 0));
    for (int i = 0; i < kMoves; ++i) {
        if (i > 0)
            RawFigure(p, CrossX(i - 1), CrossY(i - 1));
        RawFigure(p, CrossX(i), CrossY(i));
    }
    p.end();
    return PairedRatio::SecondsSince(start);
}

void CrosshairMoves(benchmark::State& state, QPainter::CompositionMode raw, const char* rawName)
{
    win32::FakeCursor cursor;
    cursor.MoveTo(100, 100);
    QTemporaryDir data;
    cKelo k;
    k.resize(kWidth, kHeight);
    k.show();
    if (!k.StartKelo(data.path().toStdString() + "/plan")) {
        state.SkipWithError("the control did not start");
        return;
    }
    cModSxd& s = k.Instance()->Store();
    s.selectw = kBox;
    s.selecton = 1; // window selection: the lines and the pick box
    s.lineon = 0;
    s.ActionState.zoomon = 0;
    s.ActionState.Click = 0;
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::black);
    PairedRatio pairs;
    for (auto _ : state) {
        const auto start = PairedRatio::Clock::now();
        for (int i = 0; i < kMoves; ++i) {
            if (i > 0)
                s.CrossHair(CrossX(i - 1), CrossY(i - 1), 1, 1);
            s.CrossHair(CrossX(i), CrossY(i), 1, 1);
        }
        s.CrossHair(CrossX(kMoves - 1), CrossY(kMoves - 1), 1, 1); // the last one erased
        const double moves = PairedRatio::SecondsSince(start);
        pairs.Add(state, moves, RawMoves(img, raw));
    }
    pairs.Report(state, "crosshair_ms", rawName);
    k.Terminate();
}

void CrosshairBesideNotXor(benchmark::State& state)
{
    CrosshairMoves(state, QPainter::RasterOp_NotSourceXorDestination, "raw_notxor_ms");
}
void CrosshairBesideCopy(benchmark::State& state)
{
    CrosshairMoves(state, QPainter::CompositionMode_Source, "raw_copy_ms");
}
BENCHMARK(CrosshairBesideNotXor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(CrosshairBesideCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv, "bench_crosshair"); }
