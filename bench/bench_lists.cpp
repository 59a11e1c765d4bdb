// The job list of a month with its lookups, the leaf task list and the deadline counters.
#include <sqlite3.h>

#include "BenchBase.h"
#include "lists/JobListQuery.h"
#include "lists/TaskListQuery.h"
#include "storage/DatabaseError.h"
#include "storage/TimeHelpers.h"

namespace {

constexpr int kRepetitions = 10;

// Only the date range is set; every other filter field keeps its default.
TJobListFilter MonthFilter(const TBenchBase& b) {
    TJobListFilter filter;
    filter.DateFrom = b.MonthFrom;
    filter.DateTo = b.MonthTo;
    return filter;
}

// The previous query is moved in and the returned one kept; after the loop the row count of the
// last query becomes the counter.
void MonthJobList(benchmark::State& state, TJobListColumns columns) {
    TBenchBase& b = TBenchBase::Get();
    const TJobListFilter filter = MonthFilter(b);
    const QString order = JobListOrder();
    TQueryPtr query;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) query = OpenJobList(b.Data(), filter, order, std::move(query), columns);
        state.counters["rows"] = query->RecordCount();
    })
}

void MonthJobListBare(benchmark::State& state, TJobListColumns columns) {
    TBenchBase& b = TBenchBase::Get();
    QVariantList params;
    // The statement's lines are joined with newlines into one SQL text and built once, before the
    // timed loop.
    const QString sql = JobListStatement(MonthFilter(b), JobListOrder(), params, columns).join(QLatin1Char('\n'));
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) rows = RunBare(b.Raw(), sql);
    })
    state.counters["rows"] = rows;
}

// The same list in two column sets, Grid and WholeJob, each paired with a bare-SQL run of its own
// statement.
void BM_MonthJobList(benchmark::State& state) { MonthJobList(state, TJobListColumns::Grid); }
BENCHMARK(BM_MonthJobList)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
void BM_MonthJobList_BareSQL(benchmark::State& state) { MonthJobListBare(state, TJobListColumns::Grid); }
BENCHMARK(BM_MonthJobList_BareSQL)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
// With every column of the job, for hosts that read whole jobs from the rows.
void BM_MonthJobList_WholeJob(benchmark::State& state) { MonthJobList(state, TJobListColumns::WholeJob); }
BENCHMARK(BM_MonthJobList_WholeJob)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
void BM_MonthJobList_WholeJob_BareSQL(benchmark::State& state) { MonthJobListBare(state, TJobListColumns::WholeJob); }
BENCHMARK(BM_MonthJobList_WholeJob_BareSQL)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// OnlyLeaves is the only field set; the rest of the filter keeps its defaults.
TTaskListFilter LeafFilter() {
    TTaskListFilter filter;
    filter.OnlyLeaves = true;
    return filter;
}

// The list as the grid shows it: the rows and each row's attention coefficient.
void BM_LeafTaskList(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    const TTaskListFilter filter = LeafFilter();
    TQueryPtr query;
    double total = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            query = OpenTaskList(b.Data(), filter, std::move(query));
            // The field indexes are looked up on each newly opened query instead of being cached
            // across iterations.
            const int labor = query->FieldIndex(QStringLiteral("Laboriousness"));
            const int plan = query->FieldIndex(QStringLiteral("DatePlanCompletion"));
            const int fact = query->FieldIndex(QStringLiteral("DateFactCompletion"));
            // The sum is reset on each pass, so it covers a single walk over the rows.
            total = 0;
            // Every row is visited from First to Eof, and its three values and today's date are
            // passed to AttentionCoefficient, so the timing includes computing each row's
            // coefficient.
            for (query->First(); !query->Eof(); query->Next())
                total += AttentionCoefficient(query->Value(labor).toDouble(), query->Value(plan).toDouble(),
                                              query->Value(fact).toDouble(), b.Today);
            // Keeps the sum in use so that the loop computing it cannot be optimized away.
            benchmark::DoNotOptimize(total);
        }
        state.counters["rows"] = query->RecordCount();
    })
}
BENCHMARK(BM_LeafTaskList)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_LeafTaskList_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    QVariantList params;
    // The task statement also takes today's date and is joined into one SQL text before the loop.
    const QString sql = TaskListStatement(LeafFilter(), b.Today, params).join(QLatin1Char('\n'));
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) rows = RunBare(b.Raw(), sql);
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LeafTaskList_BareSQL)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// For comparison: the same rows with the job totals as two grouped derived tables joined to the
// tasks, the shape the list had before.
void BM_LeafTaskList_BareSQL_GroupedTotals(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    // The leaf condition keeps tasks that are no task's parent and have no fact completion date.
    // One derived table sums the planned time of jobs without a fact time, the other sums the fact
    // time of all jobs, each grouped by task.
    const QString sql = QStringLiteral(
        "select Job.PlanTimeJob, Importance.Weight as WeightTask, Importance_1.Weight as WeightPerson, "
        "Importance_2.Weight as WeightCustomer, Importance_3.Weight as WeightProject, Task.DatePlanCompletion, "
        "Task.Laboriousness, Task.NameTask, Task.Percent, Task.IDTask, Task.FIDParentTask, Task.DateFactCompletion, "
        "Job_1.FactJobTime, Customer.NameCustomer, Importance.NameImportance "
        "from Task left join Project on Project.IDProject=Task.FIDProject "
        "left join Person on Person.IDPerson=Task.FIDPerson "
        "left join Customer on Customer.IDCustomer=Task.FIDCustomer "
        "left join Importance on Importance.IDImportance=Task.FIDImportance "
        "left join Importance as Importance_1 on Importance_1.IDImportance=Person.FIDImportance "
        "left join Importance as Importance_2 on Importance_2.IDImportance=Customer.FIDImportance "
        "left join Importance as Importance_3 on Importance_3.IDImportance=Project.FIDImportance "
        "left join (select sum(TimePlanExecution) as PlanTimeJob, FIDTask from Job where TimeFactExecution is null "
        "group by FIDTask) as Job on Task.IDTask=Job.FIDTask "
        "left join (select sum(TimeFactExecution) as FactJobTime, FIDTask from Job group by FIDTask) as Job_1 "
        "on Task.IDTask=Job_1.FIDTask "
        "where (Task.DateFactCompletion is null) and (Task.IDTask not in "
        "(select FIDParentTask from Task where FIDParentTask is not null))");
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) rows = RunBare(b.Raw(), sql);
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LeafTaskList_BareSQL_GroupedTotals)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_CountTaskDeadlines(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TTaskDeadlines counts;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            // The counts are reassigned on each pass, and the counters after the loop show the
            // last pass's result.
            counts = b.Data().CountTaskDeadlines();
            benchmark::DoNotOptimize(counts);
        }
    })
    state.counters["overdue"] = counts.Overdue;
    state.counters["today"] = counts.DueToday;
    state.counters["tight"] = counts.Tight;
}
BENCHMARK(BM_CountTaskDeadlines)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_CountTaskDeadlines_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    // The same selection as the leaf condition, narrowed to open tasks (fact date null or 0) that
    // have a planned completion date that is neither null nor 0.
    const QByteArray sql =
        "select DatePlanCompletion, Laboriousness from Task where (IDTask not in (select FIDParentTask from Task "
        "where FIDParentTask is not null)) and ((DateFactCompletion is null) or (DateFactCompletion=0)) "
        "and (DatePlanCompletion is not null) and (DatePlanCompletion<>0)";
    TTaskDeadlines counts;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            sqlite3_stmt* stmt = nullptr;
            // Preparing and finalizing inside the loop puts statement compilation into every pass;
            // a failed prepare throws with SQLite's message.
            if (sqlite3_prepare_v2(b.Raw(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(b.Raw())));
            // Reset on every pass so the counts describe a single scan.
            counts = {};
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // The signed day difference between the planned completion date and today decides
                // the bucket: 0 means due today, negative means overdue.
                const int days = DaysDiff(sqlite3_column_double(stmt, 0), b.Today);
                if (days == 0)
                    ++counts.DueToday;
                else if (days < 0)
                    ++counts.Overdue;
                else if (sqlite3_column_double(stmt, 1) * 24 / days > 1)
                    ++counts.Tight;
            }
            // Each pass finalizes the statement it prepared before the next pass prepares a new
            // one.
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(counts);
        }
    })
    state.counters["overdue"] = counts.Overdue;
}
BENCHMARK(BM_CountTaskDeadlines_BareSQL)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The statements behind the task view's tree and the job list view's year, without the widgets.
// Argument 0: open rows only (the panels' default), 2: every state.
TJobListFilter YearFilter(const TBenchBase& b, int completed) {
    TJobListFilter filter;
    // The start is one year before the day after MonthTo. If MonthTo were 31 March, MonthTo + 1 is
    // 1 April, and one year earlier gives a range from 1 April of the previous year to 31 March,
    // twelve months inclusive.
    filter.DateFrom = DateToDays(DaysToDate(b.MonthTo + 1).addYears(-1));
    filter.DateTo = b.MonthTo;
    filter.Completed = completed;
    return filter;
}

void BM_YearJobList(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    // The argument comes from the Arg(0) and Arg(2) registrations, each of which is a separate
    // benchmark run.
    const TJobListFilter filter = YearFilter(b, int(state.range(0)));
    const QString order = JobListOrder();
    TQueryPtr query;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) query = OpenJobList(b.Data(), filter, order, std::move(query));
        state.counters["rows"] = query->RecordCount();
    })
}
BENCHMARK(BM_YearJobList)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_YearJobList_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    QVariantList params;
    const QString sql =
        JobListStatement(YearFilter(b, int(state.range(0))), JobListOrder(), params).join(QLatin1Char('\n'));
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) rows = RunBare(b.Raw(), sql);
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_YearJobList_BareSQL)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void BM_TaskTreeStatement(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TTaskListFilter filter;
    // The same argument selects the task tree's completion state, with no other filter field set.
    filter.Completed = int(state.range(0));
    TQueryPtr query;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) query = OpenTaskList(b.Data(), filter, std::move(query));
        state.counters["rows"] = query->RecordCount();
    })
}
BENCHMARK(BM_TaskTreeStatement)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace
