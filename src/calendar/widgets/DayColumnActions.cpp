/*
 * Creates the column's commands as QActions owned by this object and added to the column, then
 * builds the two context menus from them. Job commands take their box from TDayColumn::TargetBox,
 * change the job through TdmMain or an editor hook, and announce the change with
 * BroadcastToForms(WM_JOB_CHANGED, ...), so every open column can lay its day out again. Dialogs
 * are reached only through the hooks installed in TJobEditorHooks, and each command that needs a
 * hook does nothing when that hook is empty.
 */
#include "calendar/widgets/DayColumnActions.h"

#include <QAction>
#include <QMenu>

#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/JobBox.h"
#include "ui/widgets/JobEditorHooks.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

// Only the first four commands get keys (Insert, F2, F5, Delete); the others are reached from the
// menus alone.
TDayColumnActions::TDayColumnActions(TDayColumn& column) : QObject(&column), FColumn(column) {
    ActionNewJob = Add(QStringLiteral("Новое дело"), &TDayColumnActions::ActionNewJobExecute, Qt::Key_Insert);
    ActionEditJob = Add(QStringLiteral("Изменить дело"), &TDayColumnActions::ActionEditJobExecute, Qt::Key_F2);
    ActionReQuery = Add(QStringLiteral("Обновить"), &TDayColumnActions::ActionReQueryExecute, Qt::Key_F5);
    ActionDelJob = Add(QStringLiteral("Удалить дело"), &TDayColumnActions::ActionDelJobExecute, Qt::Key_Delete);
    ActionPostPoneToTomorrow = Add(QStringLiteral("На завтра"), &TDayColumnActions::ActionPostPoneToTomorrowExecute);
    ActionSpend = Add(QStringLiteral("Потратил..."), &TDayColumnActions::ActionSpendExecute);
    ActionPostPoneToDate = Add(QStringLiteral("На дату..."), &TDayColumnActions::ActionPostPoneToDateExecute);
    ActionCalcNotDistributedTime = Add(QStringLiteral("Нераспределенное время на работу"),
                                       &TDayColumnActions::ActionCalcNotDistributedTimeExecute);
    ActionSortJob = Add(QStringLiteral("Расположить дела"), &TDayColumnActions::ActionSortJobExecute);
    ActionDouble = Add(QStringLiteral("Запланировать дополнительно"), &TDayColumnActions::ActionDoubleExecute);
    ActionDivide = Add(QStringLiteral("Разделить"), &TDayColumnActions::ActionDivideExecute);
    ActionNewJobFromNotDistributed = Add(QStringLiteral("Новое дело из нераспределенного времени"),
                                         &TDayColumnActions::ActionNewJobFromNotDistributedExecute);
    ActionTaskFromJob = Add(QStringLiteral("Создать задачу из дела"), &TDayColumnActions::ActionTaskFromJobExecute);
    BuildMenus();
}

QAction* TDayColumnActions::Add(const QString& caption, void (TDayColumnActions::*handler)(), const QKeySequence& key) {
    auto* action = new QAction(caption, this);
    action->setShortcut(key);
    // WidgetWithChildrenShortcut limits the keys to the focused column, so several columns side by
    // side do not claim the same key.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    // Adding the action to the column makes its shortcut work and lets SetEnabled reach it through
    // FColumn.actions().
    FColumn.addAction(action);
    return action;
}

void TDayColumnActions::BuildMenus() {
    FFrameMenu = new QMenu(&FColumn);
    FFrameMenu->addActions({ActionNewJob, ActionNewJobFromNotDistributed, ActionSortJob, ActionReQuery});

    FJobMenu = new QMenu(&FColumn);
    FJobMenu->addActions({ActionNewJob, ActionNewJobFromNotDistributed, ActionEditJob, ActionDelJob});
    FJobMenu->addSeparator();
    QMenu* postpone = FJobMenu->addMenu(QStringLiteral("Дело перенести"));
    postpone->addActions({ActionPostPoneToTomorrow, ActionPostPoneToDate});
    FJobMenu->addActions({ActionDouble, ActionDivide, ActionSpend});
    // The same command reads differently in the job's menu.
    QAction* unallocated = FJobMenu->addAction(QStringLiteral("Нераспределенное время на дело"));
    connect(unallocated, &QAction::triggered, this, &TDayColumnActions::ActionCalcNotDistributedTimeExecute);
    FJobMenu->addSeparator();
    FJobMenu->addAction(ActionTaskFromJob);
}

void TDayColumnActions::SetEnabled(bool enabled) {
    // Goes through the column's list of actions, which holds the ones that Add registered.
    for (QAction* action : FColumn.actions()) action->setEnabled(enabled);
}

void TDayColumnActions::Reread(TJobBox* box) {
    // The box re-reads its job first; the announcement then lets other columns and forms follow.
    box->LoadFromDataSet(nullptr);
    BroadcastToForms(WM_JOB_CHANGED, box->JobId(), CHANGE_SAVED);
}

void TDayColumnActions::ActionNewJobExecute() {
    if (const auto& hook = TJobEditorHooks::Installed().NewJobDialog)
        hook(FColumn.window(), TJobEditorHooks::ModeNew, 0, FColumn.Date(), 0);
}

void TDayColumnActions::ActionEditJobExecute() {
    if (TJobBox* box = FColumn.TargetBox()) box->EditJob();
}

void TDayColumnActions::ActionReQueryExecute() { FColumn.Reload(); }

void TDayColumnActions::ActionDelJobExecute() {
    TJobBox* box = FColumn.TargetBox();
    if (!box) return;
    TdmMain& data = FColumn.Data();
    const QString question = QStringLiteral("Вы действительно хотите удалить дело \"%1\"?").arg(box->Job().PlanJob);
    // No is the default button, so pressing Enter alone does not delete the job.
    if (data.Prompt().Question(question, {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No, TMsgKind::Confirmation)
        != TMsgButton::Yes)
        return;
    // The id is taken before the deletion, because the announcement lays the columns out again and
    // may drop this box.
    const int id = box->JobId();
    if (data.DeleteJob(box->Job()) != 0) BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_DELETED);
}

void TDayColumnActions::ActionPostPoneToTomorrowExecute() {
    if (TJobBox* box = FColumn.TargetBox()) {
        // Tomorrow is counted from today and not from the column's date, so a job shown on a day
        // next week still moves to tomorrow.
        FColumn.Data().PostponeJob(box->Job(), TClock::Today() + 1);
        BroadcastToForms(WM_JOB_CHANGED, box->JobId(), CHANGE_SAVED);
    }
}

void TDayColumnActions::ActionPostPoneToDateExecute() {
    if (TJobBox* box = FColumn.TargetBox()) {
        FColumn.Data().PostponeJob(box->Job(), 0);
        BroadcastToForms(WM_JOB_CHANGED, box->JobId(), CHANGE_SAVED);
    }
}

void TDayColumnActions::ActionSpendExecute() {
    TJobBox* box = FColumn.TargetBox();
    const auto& hook = TJobEditorHooks::Installed().EditJobDialog;
    // Opens the job's editor in spend mode; nothing is announced here.
    if (box && hook) hook(box->JobId(), FColumn.window(), TJobEditorHooks::ModeSpend);
}

void TDayColumnActions::ActionCalcNotDistributedTimeExecute() {
    if (TJobBox* box = FColumn.TargetBox()) {
        // The time is added to the job in the base, then the box re-reads the job and the change
        // is announced.
        FColumn.Data().AddUnallocatedTime(box->JobId());
        Reread(box);
    }
}

void TDayColumnActions::ActionSortJobExecute() { FColumn.ArrangeJobs(); }

void TDayColumnActions::ActionDoubleExecute() {
    TJobBox* box = FColumn.TargetBox();
    const auto& hook = TJobEditorHooks::Installed().NewJobDialog;
    // The extra plan is offered for today, whatever date the column shows.
    if (box && hook) hook(FColumn.window(), TJobEditorHooks::ModePlanMore, box->JobId(), TClock::Today(), 0);
}

void TDayColumnActions::ActionDivideExecute() {
    TJobBox* box = FColumn.TargetBox();
    const auto& hook = TJobEditorHooks::Installed().NewJobDialog;
    if (!box || !hook) return;
    const int id = box->JobId();
    // Nothing is subtracted from the job when the hook returns 0.
    const int part = hook(FColumn.window(), TJobEditorHooks::ModeDivide, id, FColumn.Date(), 0);
    if (part == 0) return;
    FColumn.Data().SubtractPlanTime(id, part);
    // The new job's announcement may have re-laid the column; the box is looked up again.
    if (TJobBox* source = FColumn.BoxOfJob(id)) Reread(source);
    else BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_SAVED);
}

void TDayColumnActions::ActionNewJobFromNotDistributedExecute() {
    const auto& hook = TJobEditorHooks::Installed().NewJobWithTimes;
    if (!hook) return;
    // Both times given to the hook come from the unallocated amount. The second is the time of day
    // that lies that long before now: 0:30 unallocated at 14:00 gives 13:30.
    const TDateTime unallocated = FColumn.Data().FUnallocatedTime;
    hook(FColumn.window(), unallocated, TimeOf(TClock::Now() - unallocated));
}

void TDayColumnActions::ActionTaskFromJobExecute() {
    TJobBox* box = FColumn.TargetBox();
    if (!box) return;
    // A job that already has a non-zero FIDTask gets a notice instead of a second task.
    if (box->Job().FIDTask != 0) {
        FColumn.Data().Prompt().Inform(
            QStringLiteral("Дело уже связано с задачей, создать еще одну задачу по делу нельзя."));
        return;
    }
    if (const auto& hook = TJobEditorHooks::Installed().EditTask) hook(FColumn.window(), 0, 0, box->JobId());
}
