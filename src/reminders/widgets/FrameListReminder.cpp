/*
 * Lists every reminder ordered by its moment and then its id, showing the job's plan text for a
 * reminder whose job still exists and the reminder's own text otherwise. The constructor builds
 * the grid and a popup menu whose actions route to the new, edit, delete and refresh methods.
 * Refresh reruns the query and reloads the grid; locating and reading the current id do nothing
 * until a query is held. Reminder and job change messages trigger a refresh, and deleting
 * broadcasts those same messages so every open list follows.
 */
#include "reminders/widgets/FrameListReminder.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "editors/widgets/JobDialogs.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "model/ReminderObject.h"
#include "storage/ChangeMessages.h"
#include "storage/Prompt.h"

namespace {

// A job's reminder is named by its job; one whose job is gone by its own text.
const QString kSelect = QStringLiteral(
    "select Reminder.idReminder, Reminder.DateTimeReminder, Job.IDJob, "
    "case when Job.IDJob is null then Reminder.TextReminder else Job.PlanJob end as CalcTextRemind "
    "from Reminder left join Job on Reminder.FIDJob=Job.IDJob order by Reminder.DateTimeReminder, "
    "Reminder.idReminder");

}  // namespace

TFrameListReminder::TFrameListReminder(TdmMain& data, QWidget* parent)
    : TCustomFrameList(parent), FData(data), FGrid(new TGrid(this)), FPopupMenu(new QMenu(this)) {
    // The key column is what LocateId and CurrentId work with; IDJob is carried as an extra field,
    // not a column, so ActionEditExecute can read it for the current row.
    FGrid->SetKeyField(QStringLiteral("idReminder"));
    FGrid->SetExtraFields({QStringLiteral("IDJob")});
    FGrid->SetColumns({{.Field = QStringLiteral("DateTimeReminder"),
                        .Title = QStringLiteral("Время"),
                        .Width = 100,
                        .DisplayFormat = QStringLiteral("dd/MM/yy hh:mm")},
                       {.Field = QStringLiteral("CalcTextRemind"),
                        .Title = QStringLiteral("Напоминание"),
                        .Width = 200}});
    FGrid->SetLocalSort(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    connect(FGrid, &TGrid::RowChosen, this, &TFrameListReminder::ChooseCurrent);
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not the
    // view, to place the menu at the click.
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        FPopupMenu->popup(FGrid->View()->viewport()->mapToGlobal(pos));
    });
    AddFrameAction(
        QStringLiteral("Добавить"), Qt::Key_Insert, [this] { ActionNewExecute(); }, FPopupMenu);
    AddFrameAction(
        QStringLiteral("Изменить"), Qt::Key_F2, [this] { ActionEditExecute(); }, FPopupMenu);
    AddFrameAction(
        QStringLiteral("Удалить"), Qt::Key_Delete, [this] { ActionDeleteExecute(); }, FPopupMenu);
    FPopupMenu->addSeparator();
    AddFrameAction(
        QStringLiteral("Обновить"), Qt::Key_F5, [this] { Refresh(); }, FPopupMenu);
    FGrid->View()->installEventFilter(this);
}

void TFrameListReminder::Refresh() {
    // False only on the first call, before any query was held; Load gets it as its second
    // argument.
    const bool loaded = FList != nullptr;
    FList = FData.OpenSQL(kSelect);
    FGrid->Load(*FList, loaded);
}

void TFrameListReminder::LocateId(int id) {
    if (FList) FGrid->LocateId(id);
}

int TFrameListReminder::GetCurrentId() {
    // 0 stands for no current reminder, before the first load or with an empty list; the action
    // methods treat any id <= 0 as nothing to do.
    return FList && FGrid->RowCount() > 0 ? FGrid->CurrentId() : 0;
}

QWidget* TFrameListReminder::GetGrid() {
    return FGrid->View();
}

QString TFrameListReminder::GetCaption() {
    return FMode == lmBrowse ? QStringLiteral("Список напоминаний")
                             : QStringLiteral("Выбор напоминания");
}

void TFrameListReminder::HandleMessage(int message, long long, long long) {
    // A job change can alter a reminder's shown text through the join, so job messages reload the
    // list too.
    if (message == WM_REMINDER_CHANGED || message == WM_JOB_CHANGED) Refresh();
}

void TFrameListReminder::ActionNewExecute() {
    // Id 0 asks for a new reminder; a positive result is taken as the saved record's id and
    // located.
    const int id = EditObjectById<TReminderObject>(FData, 0);
    if (id > 0) LocateId(id);
}

void TFrameListReminder::ActionEditExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    // A free reminder has a null IDJob, which toInt turns into 0, so it goes to the reminder
    // editor; a job's reminder is edited through its job's dialog.
    const int jobId = FGrid->CurrentValue(QStringLiteral("IDJob")).toInt();
    if (jobId > 0)
        EditJobDialog(FData, jobId, GetOwnerForm(), 0);
    else
        EditObjectById<TReminderObject>(FData, id);
}

void TFrameListReminder::ActionDeleteExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    if (!FData.Prompt().Confirm(QStringLiteral("Вы действительно хотите удалить текущую запись?"),
                                TMsgButton::No))
        return;
    // Deleted as a stop is: the job's lead-time choice cleared, the entry dropped from the due
    // list.
    const int jobId = FData.StopReminder(id, true);
    // StopReminder returns the job's id when the reminder belonged to a job, so job lists are told
    // as well as reminder lists, this one included.
    if (jobId > 0) BroadcastToForms(WM_JOB_CHANGED, jobId, CHANGE_SAVED);
    BroadcastToForms(WM_REMINDER_CHANGED, id, 0);
}

void ShowReminderList(TdmMain& data, QWidget* parent) {
    ShowListWindow(FrameFactory<TFrameListReminder>(data), parent);
}
