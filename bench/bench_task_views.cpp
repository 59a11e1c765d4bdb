// The task view, the leaf list, a task's subtree, a year in the job list view and the two editors,
// offscreen on the large base.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "BenchBase.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/FormEditTask.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameFactory.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListJobs.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "lists/widgets/FrameListTasks.h"
#include "lists/widgets/Grid.h"
#include "model/Job.h"
#include "model/Task.h"
#include "storage/TimeHelpers.h"

namespace {

constexpr int kRepetitions = 7;

// The top-level task with the most tasks below it, and how many there are.
struct TBiggestRoot {
    int Id = 0;
    int Descendants = 0;
};

TBiggestRoot BiggestRoot(TdmMain& data) {
    const TQueryPtr query = data.OpenSQLList(
        {QStringLiteral("with recursive Below(Root, IDTask) as ("),
         QStringLiteral("  select IDTask, IDTask from Task where FIDParentTask is null"),
         QStringLiteral("  union all select Below.Root, Task.IDTask from Task join Below on Task.FIDParentTask=Below.IDTask)"),
         QStringLiteral("select Root, count(*) - 1 as Descendants from Below group by Root order by 2 desc, 1 limit 1")});
    if (query->Eof()) return {};
    return {query->AsInteger(QStringLiteral("Root")), query->AsInteger(QStringLiteral("Descendants"))};
}

// A single measured opening (the Cold registrations below) first shows what the started program
// shows, the day view of today, so that it pays for the list, not for Qt's first window and fonts.
void StartLikeTheProgram(const benchmark::State& state) {
    static bool started = false;
    if (started || state.max_iterations != 1) return;
    started = true;
    TBenchBase& b = TBenchBase::Get();
    TFrameSingleDay day(b.Data());
    day.resize(1100, 700);
    day.Init();
    day.show();
    day.GoToDate(b.Today);
    QCoreApplication::processEvents();
}

// A shown top-level window holding the frames, as the main window does.
struct THost {
    QWidget Window;
    QVBoxLayout* Layout;
    THost() : Layout(new QVBoxLayout(&Window)) {
        Window.resize(1100, 700);
        Window.show();
        QCoreApplication::processEvents();
    }
};

// The task view with all tasks (argument 2: the "Завершенные" box grayed) or the open ones
// (argument 0, the box cleared as the panel opens) as a tree: the frame made in the shown window,
// Init, the panel applied and the grid filled and painted.
void BM_TaskView_Tree(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        THost host;
        int rows = 0;
        for (auto _ : state) {
            auto view = std::make_unique<TFrameListTasks>(b.Data(), &host.Window);
            host.Layout->addWidget(view.get());
            view->Init();
            view->CheckBoxComplited->setCheckState(state.range(0) == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            view->show();
            view->Refresh();
            QCoreApplication::processEvents();
            rows = view->TaskTree()->Grid()->RowCount();
            state.PauseTiming();
            view.reset();
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    })
}
BENCHMARK(BM_TaskView_Tree)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The same tree reloaded in an open view ("Обновить", or a change message).
void BM_TaskView_TreeReload(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        THost host;
        TFrameListTasks view(b.Data(), &host.Window);
        host.Layout->addWidget(&view);
        view.Init();
        view.CheckBoxComplited->setCheckState(state.range(0) == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        view.show();
        view.Refresh();
        for (auto _ : state) {
            view.Refresh();
            QCoreApplication::processEvents();
        }
        state.counters["rows"] = view.TaskTree()->Grid()->RowCount();
    })
}
BENCHMARK(BM_TaskView_TreeReload)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The leaf list with its plan and spent sums and coefficients. Argument 0: the view made as the main
// window's view "Задачи" opens it (Init, "Только подчиненные" ticked, SetMode, Refresh); 1: the
// same without SetMode, which loads the tree of open tasks first; 2: an open leaf list reloaded.
void BM_TaskView_Leaves(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        THost host;
        const int variant = int(state.range(0));
        std::unique_ptr<TFrameListTasks> open;
        if (variant == 2) {
            open = std::make_unique<TFrameListTasks>(b.Data(), &host.Window);
            host.Layout->addWidget(open.get());
            open->Init();
            open->CheckBoxOnlyLeaves->setChecked(true);
            open->show();
            open->Refresh();
        }
        int rows = 0;
        for (auto _ : state) {
            if (variant == 2) {
                open->Refresh();
                QCoreApplication::processEvents();
                rows = open->TaskTree()->Grid()->RowCount();
                continue;
            }
            auto view = std::make_unique<TFrameListTasks>(b.Data(), &host.Window);
            host.Layout->addWidget(view.get());
            view->Init();
            view->CheckBoxOnlyLeaves->setChecked(true);
            if (variant == 0) view->SetMode(TCustomFrameList::lmBrowse);
            view->show();
            view->Refresh();
            QCoreApplication::processEvents();
            rows = view->TaskTree()->Grid()->RowCount();
            state.PauseTiming();
            view.reset();
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    })
}
BENCHMARK(BM_TaskView_Leaves)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// "Список задач" opened as the main window opens it: the list window made (Init, Refresh), its
// mode set, shown.
void BM_TaskListWindow_Open(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        int rows = 0;
        for (auto _ : state) {
            auto window = std::make_unique<TFormBaseList>(FrameFactory<TFrameListTasks>(b.Data()), nullptr);
            window->SetListMode(TCustomFrameList::lmBrowse);
            window->show();
            QCoreApplication::processEvents();
            rows = window->findChild<TFrameListTasks*>()->TaskTree()->Grid()->RowCount();
            state.PauseTiming();
            window.reset();
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    })
}
BENCHMARK(BM_TaskListWindow_Open)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The subtree of the top-level task with the most descendants, loaded into a shown tree frame as the
// task editor's page "Задачи" does.
void BM_TaskTree_Subtree(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    ZARO_BENCH_TRY(state, {
        const TBiggestRoot root = BiggestRoot(b.Data());
        if (root.Id <= 0) {
            state.SkipWithError("the base has no task tree");
            return;
        }
        THost host;
        TFrameListTaskTree tree(b.Data(), &host.Window);
        host.Layout->addWidget(&tree);
        tree.show();
        for (auto _ : state) {
            tree.SetSubtreeRoot(root.Id);
            QCoreApplication::processEvents();
        }
        state.counters["rows"] = tree.Grid()->RowCount();
        state.counters["root"] = root.Id;
        state.counters["descendants"] = root.Descendants;
    })
}
BENCHMARK(BM_TaskTree_Subtree)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// A year of jobs in the job list view: "Сегодня" cleared, the chosen period the twelve months
// ending with the previous month, the panel applied (the "Текущий" page reads the year). Argument 0:
// the panel's default state filter (open jobs), 2: every state ("Завершенные" grayed).
void BM_JobsView_Year(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        THost host;
        TFrameListJobs view(b.Data(), &host.Window);
        host.Layout->addWidget(&view);
        view.Init();
        view.show();
        view.Refresh();
        {
            // Set quietly: each step through the signals would load the page once more.
            const QSignalBlocker blockToday(view.CheckBoxToDay);
            const QSignalBlocker blockStart(view.DateTimePickerStart);
            const QSignalBlocker blockEnd(view.DateTimePickerEnd);
            const QSignalBlocker blockState(view.CheckBoxComplited);
            view.CheckBoxToDay->setChecked(false);
            view.DateTimePickerStart->setEnabled(true);
            view.DateTimePickerEnd->setEnabled(true);
            view.DateTimePickerStart->setDate(DaysToDate(b.MonthTo + 1).addYears(-1));
            view.DateTimePickerEnd->setDate(DaysToDate(b.MonthTo));
            view.CheckBoxComplited->setCheckState(state.range(0) == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        }
        for (auto _ : state) {
            view.ApplyFilters();
            QCoreApplication::processEvents();
        }
        state.counters["rows"] = view.CurrentList()->RowCount();
    })
}
BENCHMARK(BM_JobsView_Year)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The job editor on a new job: made, given the job, shown.
void BM_JobEditor_Open(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        for (auto _ : state) {
            TJob job(b.Data());
            auto form = std::make_unique<TFormEditJob>(b.Data());
            form->SetEditObject(&job);
            form->show();
            QCoreApplication::processEvents();
            state.PauseTiming();
            form.reset();
            state.ResumeTiming();
        }
    })
}
BENCHMARK(BM_JobEditor_Open)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// The task editor as EditTask opens it, without waiting in exec: argument 0 a new task, 1 the
// top-level task with the most descendants (loaded first), 2 the same with its page "Задачи" shown.
void BM_TaskEditor_Open(benchmark::State& state) {
    TBenchBase& b = TBenchBase::Get();
    StartLikeTheProgram(state);
    ZARO_BENCH_TRY(state, {
        const int variant = int(state.range(0));
        const int taskId = variant == 0 ? 0 : BiggestRoot(b.Data()).Id;
        for (auto _ : state) {
            TTask task(b.Data(), taskId);
            if (taskId != 0 && task.Load() == 0) {
                state.SkipWithError("the task cannot be loaded");
                return;
            }
            auto form = std::make_unique<TFormEditTask>(b.Data());
            form->SetEditObject(&task);
            if (variant == 2) form->ShowLowerPage(TFormEditTask::lpTasks);
            form->show();
            QCoreApplication::processEvents();
            state.PauseTiming();
            form.reset();
            state.ResumeTiming();
        }
    })
}
BENCHMARK(BM_TaskEditor_Open)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The first opening in a process, before Qt's font and text caches and SQLite's page cache hold
// anything of these lists: meaningful only when run alone in a fresh process (cold_opens.sh does).
void Cold(benchmark::internal::Benchmark* bench) {
    bench->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_TaskView_Tree)->Name("Cold/BM_TaskView_Tree")->Arg(2)->Apply(Cold);
BENCHMARK(BM_TaskView_Leaves)->Name("Cold/BM_TaskView_Leaves")->Arg(0)->Apply(Cold);
BENCHMARK(BM_TaskListWindow_Open)->Name("Cold/BM_TaskListWindow_Open")->Apply(Cold);
BENCHMARK(BM_JobsView_Year)->Name("Cold/BM_JobsView_Year")->Arg(2)->Apply(Cold);
BENCHMARK(BM_JobEditor_Open)->Name("Cold/BM_JobEditor_Open")->Apply(Cold);
BENCHMARK(BM_TaskEditor_Open)->Name("Cold/BM_TaskEditor_Open")->Arg(0)->Apply(Cold);

}  // namespace
