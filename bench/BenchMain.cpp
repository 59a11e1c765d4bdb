#include <QCoreApplication>

#include "BenchBase.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!TBenchBase::Setup()) return 1;
    benchmark::AddCustomContext("base", TBenchBase::Get().Pristine.toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TBenchBase::Teardown();
    return 0;
}
