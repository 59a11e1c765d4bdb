// The day view and the day column on the large base: choosing a busy day, and one drag step; a
// month of jobs loaded into the job list frame; and the reference lists loaded into their grids.
#include <QApplication>
#include <QVBoxLayout>

#include "BenchBase.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "calendar/widgets/JobBox.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/Grid.h"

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

// A reference list as a list window hosts it: argument 0 creates the frame in the shown window and
// loads it (the first Refresh), 1 reloads an open list (Refresh after a change message).
template <class TFrame>
void BM_ReferenceList_Load(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        QWidget host;
        host.resize(700, 600);
        auto* layout = new QVBoxLayout(&host);
        host.show();
        QCoreApplication::processEvents();
        const bool reload = state.range(0) == 1;
        std::unique_ptr<TFrame> open;
        if (reload) {
            open = std::make_unique<TFrame>(b.Data(), &host);
            layout->addWidget(open.get());
            open->Refresh();
        }
        int rows = 0;
        for (auto _ : state) {
            if (reload) {
                open->Refresh();
                QCoreApplication::processEvents();
                rows = open->Grid()->RowCount();
            } else {
                TFrame frame(b.Data(), &host);
                layout->addWidget(&frame);
                frame.show();
                frame.Refresh();
                QCoreApplication::processEvents();
                rows = frame.Grid()->RowCount();
            }
        }
        state.counters["rows"] = rows;
    })
}
BENCHMARK(BM_ReferenceList_Load<TFrameListPersons>)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceList_Load<TFrameListCustomer>)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceList_Load<TFrameListProject>)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The list's statement alone: argument 0 through the data module (as the frame opens it), 1 bare on
// the raw connection (the same collation registered), 2 bare and sorted by plain byte order, to
// show what the Russian collation costs.
template <class TFrame>
void BM_ReferenceList_Statement(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        const QStringList sql = TFrame(b.Data()).Sql();
        QString bare = sql.join('\n');
        if (state.range(0) == 2) bare.remove(QStringLiteral(" collate RUSSIAN"), Qt::CaseInsensitive);
        int rows = 0;
        for (auto _ : state)
            rows = state.range(0) == 0 ? b.Data().OpenSQLList(sql)->RecordCount() : RunBare(b.Raw(), bare);
        state.counters["rows"] = rows;
    })
}
BENCHMARK(BM_ReferenceList_Statement<TFrameListPersons>)
    ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceList_Statement<TFrameListProject>)
    ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
