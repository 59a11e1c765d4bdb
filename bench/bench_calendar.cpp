// A day column and a week of them: selecting the placed jobs of a date and laying them out.
#include "BenchBase.h"
#include "calendar/DayContent.h"

namespace {

// Repetition count for the benchmarks that use the constant: each runs ten times and, through
// ReportAggregatesOnly, reports only the aggregate rows, not the ten single runs.
constexpr int kRepetitions = 10;

// One column: OpenDayPlacedJobs (which also asks the series horizon), the layout input, Reload.
int LoadColumn(TBenchBase& b, TDateTime date, TQueryPtr& query, TDayLayout& layout, std::vector<TLayoutJob>& jobs) {
    // The previous query is moved in and the returned one takes its place, so one TQueryPtr slot
    // carries each call's result into the next call; on the first call the slot is empty.
    query = b.Data().OpenDayPlacedJobs(0, date, std::move(query));
    // The jobs vector belongs to the caller and is handed back on every call, so one buffer serves
    // each day loaded through this function.
    LayoutJobsFromQuery(*query, b.Weights, jobs);
    layout.SetDate(date);
    layout.Reload(jobs, b.Now);
    // Callers add these counts up: the day benchmark reports the last pass's count, the week
    // benchmark the sum over its seven columns.
    return layout.Count();
}

void BM_Day_SelectionAndLayout(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TDayLayout layout(b.LayoutSettings);
    std::vector<TLayoutJob> jobs;
    TQueryPtr query;
    // Holds the last iteration's count only, which the counter reports after the loop.
    int boxes = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) boxes = LoadColumn(b, b.BusyDay, query, layout, jobs);
    })
    state.counters["jobs"] = boxes;
    // Read from the layout after its last Reload, so it describes the final pass over the busy
    // day.
    state.counters["unplaced"] = layout.UnplacedCount();
}
BENCHMARK(BM_Day_SelectionAndLayout)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The selection alone, without the layout.
void BM_Day_Selection(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TQueryPtr query;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) query = b.Data().OpenDayPlacedJobs(0, b.BusyDay, std::move(query));
    })
}
BENCHMARK(BM_Day_Selection)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The layout alone, from a ready input.
void BM_Day_LayoutOnly(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TDayLayout layout(b.LayoutSettings);
    std::vector<TLayoutJob> jobs;
    ZARO_BENCH_TRY(state, {
        auto query = b.Data().OpenDayPlacedJobs(0, b.BusyDay);
        LayoutJobsFromQuery(*query, b.Weights, jobs);
        for (auto _ : state) layout.Reload(jobs, b.Now);
    })
}
BENCHMARK(BM_Day_LayoutOnly)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_Day_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    // The statement text is built once, untimed, for the same day and the same shortest shown
    // duration the selection uses, so this run gives the raw SQL cost to set against
    // BM_Day_Selection.
    const QString sql = DayPlacedStatement(b.BusyDay, b.Data().Settings().MinJobDurationForShowInWorkDay);
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) rows = RunBare(b.Raw(), sql);
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Day_BareSQL)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_Week_SelectionAndLayout(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    // Seven separate layouts, each copied from one built on the shared settings, and seven query
    // slots, so each weekday keeps its own column and query from pass to pass; only the jobs
    // buffer is shared.
    std::vector<TDayLayout> columns(7, TDayLayout(b.LayoutSettings));
    std::vector<TQueryPtr> queries(7);
    std::vector<TLayoutJob> jobs;
    int boxes = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            // The week view asks the horizon for its last day first, then loads each column.
            b.Data().ExtendSeriesHorizon(b.WeekStart + 7);
            // Reset on every pass so the counter is one week's total and not a sum over all
            // iterations.
            boxes = 0;
            // With d running 0 to 6 the columns cover WeekStart to WeekStart + 6; the horizon call
            // above asks for WeekStart + 7, one day past the last column.
            for (int d = 0; d < 7; ++d) boxes += LoadColumn(b, b.WeekStart + d, queries[d], columns[d], jobs);
        }
    })
    state.counters["jobs"] = boxes;
}
BENCHMARK(BM_Week_SelectionAndLayout)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_Week_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    QStringList statements;
    // The seven statements are built before the timed loop, so the loop measures only their
    // execution.
    for (int d = 0; d < 7; ++d)
        statements << DayPlacedStatement(b.WeekStart + d, b.Data().Settings().MinJobDurationForShowInWorkDay);
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            // Reset per pass so the counter is the row total of one week.
            rows = 0;
            for (const QString& sql : statements) rows += RunBare(b.Raw(), sql);
        }
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Week_BareSQL)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// Everything one day shows (TDayContent): the column, the other jobs of the date and its totals.
void BM_Day_WholeContent(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            // The content is built anew inside the loop, so each pass times its whole construction
            // for the busy day.
            TDayContent content(b.Data(), b.BusyDay, b.LayoutSettings.PixelsPerDay);
            // Using the count through DoNotOptimize keeps the compiler from dropping the
            // construction as unused work.
            benchmark::DoNotOptimize(content.Layout().Count());
        }
    })
}
BENCHMARK(BM_Day_WholeContent)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
