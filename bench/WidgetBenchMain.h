#pragma once
// The main of a benchmark that needs widgets: offscreen unless a platform
// is named, one QApplication made without the benchmark's own arguments,
// then the benchmarks.
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

inline int RunWidgetBenchmarks(int argc, char** argv, const char* program)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QByteArray name(program);
    char* qtArgv[] = {name.data(), nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
