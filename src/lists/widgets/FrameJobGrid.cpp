/*
 * Base of the frames that list jobs in a TGrid keyed by IDJob, with several rows selectable,
 * two-line rows and a footer. The constructor wires row choosing, the popup menu and the clickable
 * "done" boxes; subclasses fill the menu with AddJobCommands and AddTaskFromJobCommand and build
 * their columns from the static column helpers. Editors are opened through the hooks in
 * TJobEditorHooks and do nothing when a hook is not installed. Every change made here to a job is
 * announced to the other windows with WM_JOB_CHANGED.
 */
#include "lists/widgets/FrameJobGrid.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/GridModel.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/RussianPlural.h"
#include "storage/Prompt.h"

namespace {

// As the editor's "Выполнена": a job marked done with no time spent has taken the time planned.
void MarkDone(TdmMain& data, int id, bool completed) {
    // Does nothing for ids of 0 or less, for a job that does not load, or when the flag already
    // has that value; the change is broadcast only when the save reports success. E.g. planned 90
    // with 0 spent, marked done, gets 90 spent.
    if (id <= 0) return;
    TJob job(data, id);
    if (job.Load() == 0 || job.Completed == completed) return;
    job.Completed = completed;
    if (completed && job.TimeFactExecution == 0) job.TimeFactExecution = job.TimePlanExecution;
    if (data.SaveJob(job) > 0) BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_SAVED);
}

}  // namespace

TFrameJobGrid::TFrameJobGrid(TdmMain& data, QWidget* parent)
    : TCustomFrameList(parent), FData(data), FGrid(new TGrid(this)), PopupMenuListJob(new QMenu(this)) {
    FGrid->SetKeyField(QStringLiteral("IDJob"));
    FGrid->SetMultiSelect(true);
    FGrid->SetTwoLineRows(true);
    FGrid->SetFooterVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    connect(FGrid, &TGrid::RowChosen, this, &TFrameJobGrid::ChooseCurrent);
    // FIDTask is fetched with the rows though no column shows it; ActionTaskFromJobExecute reads
    // it from the current row.
    FGrid->SetExtraFields({QStringLiteral("FIDTask")});
    // The "done" boxes can be clicked: the job is marked done or open as in its editor.
    if (auto* model = qobject_cast<TGridModel*>(FGrid->View()->model())) {
        model->ChecksEditable = true;
        connect(model, &TGridModel::CheckToggled, this, [this](int row, int column, bool checked) {
            // QList::value gives a default column for an index out of range, so such a click
            // matches no field and changes nothing.
            if (FGrid->Rows().Columns().value(column).Field == QLatin1String("Completed"))
                MarkDone(FData, FGrid->Rows().Id(row), checked);
        });
    }
    FGrid->View()->installEventFilter(this);
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens where the user clicked, mapped from the viewport to screen coordinates.
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuListJob->popup(FGrid->View()->viewport()->mapToGlobal(pos)); });
}


void TFrameJobGrid::AddJobCommands(const QString& postponeTitle) {
    QMenu* menu = PopupMenuListJob;
    // Each entry calls its command through a lambda, so the subclass's override of the pure
    // virtual action runs.
    menu->addAction(AddFrameAction(QStringLiteral("Новое дело"), Qt::Key_Insert, [this] { ActionNewJobExecute(); }));
    menu->addAction(AddFrameAction(QStringLiteral("Изменить дело"), Qt::Key_F2, [this] { ActionEditJobExecute(); }));
    menu->addAction(AddFrameAction(QStringLiteral("Удалить дело"), Qt::Key_Delete, [this] { ActionDelJobExecute(); }));
    menu->addSeparator();
    QMenu* postpone = menu->addMenu(postponeTitle);
    postpone->addAction(AddFrameAction(QStringLiteral("На завтра"), {}, [this] { ActionPostPoneToTomorrowExecute(); }));
    postpone->addAction(AddFrameAction(QStringLiteral("На дату..."), {}, [this] { ActionPostPoneToDateExecute(); }));
    menu->addAction(AddFrameAction(QStringLiteral("Запланировать дополнительно..."), {}, [this] { ActionAddPlanExecute(); }));
    menu->addAction(AddFrameAction(QStringLiteral("Потратил..."), Qt::Key_Space, [this] { ActionSpendExecute(); }));
    menu->addAction(AddFrameAction(QStringLiteral("Нераспределенное время на дело"), {},
                              [this] { ActionCalcNotDistributedTimeExecute(); }));
}

void TFrameJobGrid::AddTaskFromJobCommand() {
    PopupMenuListJob->addSeparator();
    PopupMenuListJob->addAction(AddFrameAction(QStringLiteral("Создать задачу из дела"), Qt::CTRL | Qt::Key_J,
                                          [this] { ActionTaskFromJobExecute(); }));
}

void TFrameJobGrid::ActionTaskFromJobExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    // A job already tied to a task gets a message instead of a second task.
    if (FGrid->CurrentValue(QStringLiteral("FIDTask")).toInt() > 0) {
        FData.Prompt().Inform(QStringLiteral("Дело уже связано с задачей, создать еще одну задачу по делу нельзя."));
        return;
    }
    if (const auto& hook = TJobEditorHooks::Installed().EditTask) hook(GetOwnerForm(), 0, 0, id);
}


TGridColumn TFrameJobGrid::CompletedColumn() {
    return {.Field = QStringLiteral("Completed"), .Title = QStringLiteral("  "), .Width = 19, .CheckBox = true,
            .Alignment = Qt::AlignHCenter | Qt::AlignVCenter};
}

TGridColumn TFrameJobGrid::PlanJobColumn() {
    return {.Field = QStringLiteral("PlanJob"), .Title = QStringLiteral("Дело"), .Width = 260,
            .Footer = TFooterKind::Count};
}

TGridColumn TFrameJobGrid::TimeColumn(bool fact) {
    return {.Field = fact ? QStringLiteral("TimeFactExecution") : QStringLiteral("TimePlanExecution"),
            .Title = fact ? QStringLiteral("Время|Факт") : QStringLiteral("Время|План"),
            .Width = 60,
            .DisplayFormat = QStringLiteral("*HH:MM"),
            .Alignment = Qt::AlignRight | Qt::AlignVCenter,
            .Footer = TFooterKind::Sum};
}

int TFrameJobGrid::RowCount() const { return FGrid->RowCount(); }

void TFrameJobGrid::LocateId(int id) { FGrid->LocateId(id); }

int TFrameJobGrid::GetCurrentId() { return FGrid->CurrentId(); }

QWidget* TFrameJobGrid::GetGrid() { return FGrid->View(); }

// Returns 0 when no new-job dialog is installed, otherwise whatever the dialog returns; callers
// treat a positive result as the new job's id.
int TFrameJobGrid::NewJob(int editMode, int baseJobId, TDateTime date, int taskId) {
    const auto& open = TJobEditorHooks::Installed().NewJobDialog;
    return open ? open(GetOwnerForm(), editMode, baseJobId, date, taskId) : 0;
}

int TFrameJobGrid::EditJob(int jobId, int editMode) {
    const auto& open = TJobEditorHooks::Installed().EditJobDialog;
    return open ? open(jobId, GetOwnerForm(), editMode) : 0;
}

void TFrameJobGrid::DeleteSelected(const QString& question, bool broadcastAlways) {
    const QList<int> selected = FGrid->SelectedIds();
    // With fewer than two rows selected the current row is used, even when the selection is empty.
    if (selected.size() < 2) {
        const int id = GetCurrentId();
        if (id <= 0) return;
        // The question defaults to No, so Enter does not delete.
        if (!FData.Prompt().Confirm(question, TMsgButton::No)) return;
        const bool deleted = FData.DeleteJobById(id) > 0;
        if (deleted || broadcastAlways) BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_DELETED);
        return;
    }
    // RussianCount picks the word's form for the count, with the number, e.g. for 2 or 5 rows.
    const QString text = QStringLiteral("Вы действительно хотите удалить ") +
                         RussianCount(selected.size(), QStringLiteral("запись"), QStringLiteral("записи"),
                                      QStringLiteral("записей")) +
                         QLatin1Char('?');
    if (!FData.Prompt().Confirm(text, TMsgButton::No)) return;
    // One deletion, undone at once.
    FData.DeleteJobs(selected);
    // Id 0 tells the other windows that more than one job changed.
    BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_DELETED);
}

void TFrameJobGrid::PostponeCurrent(TDateTime date) {
    const int id = GetCurrentId();
    if (id <= 0) return;
    TJob job(FData, id);
    // A job that no longer loads is neither postponed nor broadcast.
    if (job.Load() == 0) return;
    FData.PostponeJob(job, date);
    BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_SAVED);
}

// Tomorrow is today's date plus one day.
void TFrameJobGrid::ActionPostPoneToTomorrowExecute() { PostponeCurrent(TClock::Today() + 1); }

void TFrameJobGrid::ActionPostPoneToDateExecute() { PostponeCurrent(0); }

void TFrameJobGrid::ActionSpendExecute() {
    const int id = GetCurrentId();
    // Spending is recorded only for a single row, through the editor in mode 3.
    if (id > 0 && FGrid->SelectedRows().size() < 2) EditJob(id, 3);
}
