/*
 * Runs the view benchmarks without a display: reads the scale argument before the benchmark
 * library parses flags, prepares the shared base, runs, then tears down.
 */
#include <QApplication>

#include "BenchBase.h"

int main(int argc, char** argv) {
    // Widgets are measured without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchBase::TakeScaleArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A flag the benchmark library does not recognise stops the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!TBenchBase::Setup()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TBenchBase::Teardown();
    return 0;
}
