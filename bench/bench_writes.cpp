// Writes: extending the repeat series by a year, and saving a job.
#include "BenchBase.h"
#include "model/Job.h"

namespace {

// Each iteration copies a fresh base and opens it with the timer paused, so only
// ExtendSeriesHorizon is timed. The copies counter is the number of Job rows that call added.
void BM_ExtendSeriesHorizonByYear(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    int copies = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            state.PauseTiming();
            TBenchPrompt prompt;
            auto data = b.OpenData(b.FreshCopy(QStringLiteral("horizon.zaro")), prompt);
            // The rows are counted before the extension, while the timer is still paused.
            const int before = data->SelectValue(QStringLiteral("select count(*) from Job")).toInt();
            state.ResumeTiming();
            // Moves the horizon to 365 days past the base's Today.
            data->ExtendSeriesHorizon(b.Today + 365);
            state.PauseTiming();
            // The "datesequence" config number is read back as the new horizon, to check that it
            // moved.
            const double horizon = data->GetConfigNumber(QStringLiteral("datesequence"));
            copies = data->SelectValue(QStringLiteral("select count(*) from Job")).toInt() - before;
            // The base is closed while the timer is paused, so closing it is not timed.
            data.reset();
            state.ResumeTiming();
            // If the horizon did not reach the target, the run is skipped with the prompt's
            // collected errors, or with a fixed message when there are none. The break then ends
            // the loop.
            if (horizon < b.Today + 365) {
                state.SkipWithError(prompt.Errors.isEmpty()
                                        ? "the horizon did not move: ExtendSeriesHorizon generated nothing"
                                        : qPrintable(prompt.Errors.join(QLatin1Char(' '))));
                break;
            }
        }
    })
    state.counters["copies"] = copies;
}
// One extension per repetition, because a second one on the same copy would have nothing left to
// generate. Each of the three repetitions starts from a fresh copy.
BENCHMARK(BM_ExtendSeriesHorizonByYear)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// The base every SaveJob measurement writes into; it grows by one job per iteration.
TdmMain& SaveBase() {
    // Static: the copy is made and opened once per process on the first call. Both SaveJob
    // benchmarks write into it, and the prompt lives as long as the base it was given.
    static TBenchPrompt prompt;
    static std::unique_ptr<TdmMain> data =
        TBenchBase::Get().OpenData(TBenchBase::Get().FreshCopy(QStringLiteral("save.zaro")), prompt);
    return *data;
}

// Each iteration saves a new job dated three days after Today, planned at 10:00 for 30 minutes,
// with fixed customer and kind ids. taskId 0 saves it with no task.
void SaveJobs(benchmark::State& state, int taskId) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        TdmMain& data = SaveBase();
        for (auto _ : state) {
            TJob job(data);
            job.JobDate = b.Today + 3;
            job.PlanJob = QStringLiteral("Позвонить по договору поставки");
            job.TimePlanStart = EncodeTime(10, 0);
            job.TimePlanExecution = EncodeTime(0, 30);
            job.FidCustomer = 5;
            job.FIDKindJob = 1;
            job.FIDTask = taskId;
            // A result of 0 counts as a failed save. The prompt is cast back to TBenchPrompt to
            // report its last error; when the cast gives null, a fixed message is used.
            if (data.SaveJob(job) == 0) {
                auto* prompt = dynamic_cast<TBenchPrompt*>(&data.Prompt());
                state.SkipWithError(prompt && !prompt->Errors.isEmpty() ? qPrintable(prompt->Errors.last())
                                                                        : "SaveJob returned 0");
                break;
            }
        }
    })
}

void BM_SaveJob_Plain(benchmark::State& state) { SaveJobs(state, 0); }
BENCHMARK(BM_SaveJob_Plain)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same job on an open leaf task: the task's dates and completion are derived again. A fixed
// number of iterations: every save reads all jobs of the task, which grow by one each time.
void BM_SaveJob_OnTask(benchmark::State& state) {
    // Static, so the query runs once: it picks the lowest-id task that has no completion date and
    // that no task names as its parent.
    static const int task = SaveBase()
                                .SelectValue(QStringLiteral(
                                    "select IDTask from Task where DateFactCompletion is null and IDTask not in "
                                    "(select FIDParentTask from Task where FIDParentTask is not null) "
                                    "order by IDTask limit 1"))
                                .toInt();
    SaveJobs(state, task);
}
// A fixed 100 saves per repetition keeps the growing job count of the task the same from run to
// run.
BENCHMARK(BM_SaveJob_OnTask)->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
