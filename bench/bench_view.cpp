// The day view and the day column on the large base: choosing a busy day, and one drag step; and a
// month of jobs loaded into the job list frame.
#include <QApplication>

#include "BenchBase.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "calendar/widgets/JobBox.h"
#include "lists/widgets/FrameListJob.h"

namespace {

void BM_DayView_ChooseBusyDay(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        TFrameSingleDay view(b.Data());
        view.resize(1100, 700);
        view.Init();
        view.show();
        bool busy = false;
        for (auto _ : state) {
            // Alternating days: each choice loads a day the view does not show yet.
            view.GoToDate(busy ? b.BusyDay : b.BusyDay - 7);
            QCoreApplication::processEvents();
            busy = !busy;
        }
        state.counters["boxes"] = view.DayColumn()->BoxCount();
    })
}
BENCHMARK(BM_DayView_ChooseBusyDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DayColumn_DragStep(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        TDayColumn column(b.Data());
        column.resize(600, 700);
        column.SetDate(b.BusyDay);
        column.show();
        TJobBox* box = column.BoxCount() > 0 ? column.Box(column.BoxCount() / 2) : nullptr;
        if (!box) {
            state.SkipWithError("the busy day has no boxes");
            return;
        }
        const TDateTime start = box->Start();
        bool down = false;
        for (auto _ : state) {
            column.MoveBox(box, start + (down ? 5.0 / 1440 : 0));
            down = !down;
        }
        state.counters["boxes"] = column.BoxCount();
    })
}
BENCHMARK(BM_DayColumn_DragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_JobList_LoadMonth(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        TFrameListJob list(b.Data());
        list.resize(1100, 700);
        list.show();
        const QDate day = DaysToDate(b.BusyDay);
        list.SetPeriod(DateToDays(QDate(day.year(), day.month(), 1)));
        list.SetPeriodEnd(DateToDays(QDate(day.year(), day.month(), day.daysInMonth())));
        for (auto _ : state) {
            list.LoadJobs();
            QCoreApplication::processEvents();
        }
        state.counters["rows"] = list.RowCount();
    })
}
BENCHMARK(BM_JobList_LoadMonth)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
