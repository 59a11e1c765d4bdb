// Reminders and calendar events: the due list the minute timer works from, and the coming-events
// announcement with the status bar's counts.
#include "BenchBase.h"
#include "reminders/EventAnnouncement.h"
#include "storage/Clock.h"

namespace {

constexpr int kRepetitions = 10;
// The widest window the settings allow, yesterday included: the most rows an announcement reads.
constexpr int kDaysAhead = 20;

int DueNow(const TdmMain& data) {
    int due = 0;
    for (const TReminder& entry : data.Reminders())
        if (entry.FTime <= TClock::Now()) ++due;
    return due;
}

void BM_LoadDueReminders(benchmark::State& state) {
    TdmMain& data = TBenchBase::Get().Data();
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) data.LoadDueReminders();
    })
    state.counters["entries"] = data.Reminders().size();
    state.counters["due"] = DueNow(data);
}
BENCHMARK(BM_LoadDueReminders)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// A base whose user never stopped a job's reminder: every job of the ten years that had a lead time
// still has its row, all of them long past.
TdmMain& StaleBase(int& stale) {
    static TBenchPrompt prompt;
    static int added = 0;
    static std::unique_ptr<TdmMain> data = [] {
        TBenchBase& b = TBenchBase::Get();
        auto opened = b.OpenData(b.FreshCopy(QStringLiteral("stale-reminders.zaro")), prompt);
        opened->ExecSQL(
            QStringLiteral(
                "insert into Reminder (FIDJob, DateTimeReminder) select IDJob, JobDate + 0.375 "
                "from Job where JobDate < ? and IDJob % 7 = 0 and IDJob not in "
                "(select FIDJob from Reminder where FIDJob is not null)"),
            {b.Today});
        added = opened
                    ->SelectValue(
                        QStringLiteral("select count(*) from Reminder where DateTimeReminder < ?"),
                        {b.Today})
                    .toInt();
        return opened;
    }();
    stale = added;
    return *data;
}

void BM_LoadDueReminders_StaleBase(benchmark::State& state) {
    int stale = 0;
    ZARO_BENCH_TRY(state, {
        TdmMain& data = StaleBase(stale);
        for (auto _ : state) data.LoadDueReminders();
        state.counters["entries"] = data.Reminders().size();
    })
    state.counters["past rows"] = stale;
}
BENCHMARK(BM_LoadDueReminders_StaleBase)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// A minute's tick on the same base while nothing changed: the list is not read again.
void BM_ShowDueReminders_StaleBase(benchmark::State& state) {
    int stale = 0;
    ZARO_BENCH_TRY(state, {
        TdmMain& data = StaleBase(stale);
        int shown = 0;
        data.SetShowReminderHook([&shown](const TReminder&) { ++shown; });
        data.LoadDueReminders();
        for (auto _ : state) data.ShowDueReminders();
        data.SetShowReminderHook(nullptr);
        state.counters["entries"] = data.Reminders().size();
    })
    state.counters["past rows"] = stale;
}
BENCHMARK(BM_ShowDueReminders_StaleBase)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// What the announcement window reads and composes: both types, each through its own query.
void BM_EventAnnouncements(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    TQueryPtr query;
    int lines = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            lines = 0;
            for (int type : {2, 1}) {
                query = b.Data().OpenEventsWhere(std::move(query), type, true, kDaysAhead);
                lines += int(BuildEventAnnouncements(*query, TClock::Today(), true).size());
            }
        }
    })
    state.counters["lines"] = lines;
}
BENCHMARK(BM_EventAnnouncements)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_EventAnnouncements_BareSQL(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    const QString condition = TdmMain::BuildEventsWindowCondition(kDaysAhead, true);
    int rows = 0;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            rows = 0;
            for (int type : {2, 1})
                rows += RunBare(
                    b.Raw(), QStringLiteral("select * from Events where (%1) and TypeofEvent = %2")
                                 .arg(condition)
                                 .arg(type));
        }
    })
    state.counters["rows"] = rows;
}
BENCHMARK(BM_EventAnnouncements_BareSQL)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_EventCountsText(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    QString text;
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) text = b.Data().GetEventCountsText();
    })
    state.SetLabel(text.toStdString());
}
BENCHMARK(BM_EventCountsText)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
