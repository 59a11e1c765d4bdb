// The summary reports of a year and of the whole ten years, and a year's job report written to
// a workbook.
#include <QDir>
#include <QFile>

#include "BenchBase.h"
#include "reports/JobReport.h"
#include "reports/SummaryReport.h"
#include "reports/XlsxWriter.h"

namespace {

// Each summary benchmark runs ten times and reports only the aggregates over those runs.
constexpr int kRepetitions = 10;

// The days of the last `years` years up to the base's last day.
TJobReportFilter LastYears(const TBenchBase& b, int years) {
    TJobReportFilter filter;
    // Example: Today 2024-03-15 with years 1 gives From 2023-03-16, so From through To ends on
    // Today and starts the day after the same date a year back.
    filter.From = DateToDays(DaysToDate(b.Today).addYears(-years).addDays(1));
    filter.To = b.Today;
    return filter;
}

// The period is worked out once, outside the timed loop, so each iteration times only
// BuildSummary. The report is kept outside the loop so its row count can be read after the last
// iteration.
void Summary(benchmark::State& state, TSummaryGrouping grouping, int years) {
    TBenchBase& b = TBenchBase::Get();
    const TJobReportFilter period = LastYears(b, years);
    ZARO_BENCH_TRY(state, {
        TSummaryReport report;
        for (auto _ : state) {
            report = BuildSummary(b.Data(), grouping, period.From, period.To);
            // TotalFact goes through DoNotOptimize so the compiler cannot drop the build as
            // unused.
            benchmark::DoNotOptimize(report.TotalFact);
        }
        state.counters["rows"] = report.Rows.size();
    })
}

// Runs at static initialisation to register one benchmark for every grouping, each over 1 and over
// 10 years. The bool exists only so the lambda runs.
const bool kSummariesRegistered = [] {
    for (const TSummaryGrouping grouping : SummaryGroupings()) {
        for (const int years : {1, 10}) {
            // Example: a grouping whose word is "X" gives "BM_Summary_X_1Year" and
            // "BM_Summary_X_10Years".
            const std::string name = "BM_Summary_" + SummaryGroupingWord(grouping).toStdString() +
                                     "_" + std::to_string(years) + (years == 1 ? "Year" : "Years");
            // The lambda captures grouping and years by value, so each registration keeps its own
            // pair after the loop moves on.
            benchmark::RegisterBenchmark(
                name.c_str(),
                [grouping, years](benchmark::State& state) { Summary(state, grouping, years); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

// Every call gives the same file in the work folder, so each write replaces the last one.
QString WorkbookPath() {
    return QDir(TBenchBase::Get().WorkFolder).filePath(QStringLiteral("report.xlsx"));
}

// Reading the year's jobs into the report's table and writing the workbook, as "Экспорт" does.
void BM_JobReportXlsx_Year(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    const TJobReportFilter year = LastYears(b, 1);
    // Declared outside ZARO_BENCH_TRY so the counter after the block can read it.
    qsizetype rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            const TExportTable table = JobReportTable(b.Data(), year);
            QString reason;
            // A failed write becomes an exception that carries the writer's reason.
            if (!WriteXlsx(table, WorkbookPath(), &reason))
                throw std::runtime_error(reason.toStdString());
            rows = table.Rows.size();
        }
    })
    state.counters["rows"] = double(rows);
    // Reads the size of the workbook left by the last write.
    state.counters["bytes"] = double(QFile(WorkbookPath()).size());
}
BENCHMARK(BM_JobReportXlsx_Year)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same table already read: the workbook alone.
void BM_JobReportXlsx_Year_WriteOnly(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        const TExportTable table = JobReportTable(b.Data(), LastYears(b, 1));
        for (auto _ : state) {
            QString reason;
            // Only the writing is timed, because the table was built once before the loop.
            if (!WriteXlsx(table, WorkbookPath(), &reason))
                throw std::runtime_error(reason.toStdString());
        }
    })
}
BENCHMARK(BM_JobReportXlsx_Year_WriteOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
