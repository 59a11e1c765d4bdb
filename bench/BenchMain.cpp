/*
 * Runs the benchmarks: the scale argument is taken out before the benchmark library parses the
 * rest, the shared base is set up before any benchmark runs, and the base file, scale and row
 * counts are added to the report context.
 */
#include <QCoreApplication>

#include "BenchBase.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TBenchBase::TakeScaleArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!TBenchBase::Setup()) return 1;
    benchmark::AddCustomContext("base", TBenchBase::Get().Pristine.toStdString());
    benchmark::AddCustomContext("scale", QString::number(TBenchBase::Get().Scale).toStdString());
    benchmark::AddCustomContext("jobs", std::to_string(TBenchBase::Get().JobCount));
    benchmark::AddCustomContext("tasks", std::to_string(TBenchBase::Get().TaskCount));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TBenchBase::Teardown();
    return 0;
}
