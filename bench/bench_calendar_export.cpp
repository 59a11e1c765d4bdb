// The calendar export (an .ics file) of the previous month, the last year, the whole ten years and
// the coming year. The export first makes the repeat copies up to the period's end; that happens
// once, untimed, before each benchmark's loop, so the loop measures the export in its steady state
// (as every export after the first of a period). The exports run on their own copy of the base.
#include <QDir>
#include <QFile>

#include "BenchBase.h"
#include "reports/CalendarExport.h"

namespace {

TBenchPrompt gExportPrompt;

TdmMain& ExportData() {
    static std::unique_ptr<TdmMain> data = [] {
        TBenchBase& b = TBenchBase::Get();
        return b.OpenData(b.FreshCopy(QStringLiteral("calendar.zaro")), gExportPrompt);
    }();
    return *data;
}

QString CalendarPath() {
    return QDir(TBenchBase::Get().WorkFolder).filePath(QStringLiteral("calendar.ics"));
}

void Export(benchmark::State& state, TDateTime from, TDateTime to) {
    TdmMain& data = ExportData();
    const QString path = CalendarPath();
    QString reason;
    // Copies up to the period's end, outside the measurement.
    if (!ExportCalendarFile(data, from, to, path, &reason)) {
        state.SkipWithError(reason.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!ExportCalendarFile(data, from, to, path, &reason)) {
            state.SkipWithError(reason.toStdString().c_str());
            return;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.readAll();
    state.counters["bytes"] = double(text.size());
    state.counters["items"] = double(text.count("BEGIN:VEVENT"));
}

void BM_CalendarExport_Month(benchmark::State& state) {
    const TBenchBase& b = TBenchBase::Get();
    Export(state, b.MonthFrom, b.MonthTo);
}
BENCHMARK(BM_CalendarExport_Month)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

TDateTime YearsBefore(const TBenchBase& b, int years) {
    return DateToDays(DaysToDate(b.Today).addYears(-years).addDays(1));
}

void BM_CalendarExport_Year(benchmark::State& state) {
    const TBenchBase& b = TBenchBase::Get();
    Export(state, YearsBefore(b, 1), b.Today);
}
BENCHMARK(BM_CalendarExport_Year)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CalendarExport_TenYears(benchmark::State& state) {
    const TBenchBase& b = TBenchBase::Get();
    Export(state, YearsBefore(b, 10), b.Today);
}
BENCHMARK(BM_CalendarExport_TenYears)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The year after the base's last day: its repeat copies are made by the untimed first export.
void BM_CalendarExport_NextYear(benchmark::State& state) {
    const TBenchBase& b = TBenchBase::Get();
    Export(state, b.Today + 1, DateToDays(DaysToDate(b.Today).addYears(1)));
}
BENCHMARK(BM_CalendarExport_NextYear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
