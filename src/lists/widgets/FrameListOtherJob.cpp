#include "lists/widgets/FrameListOtherJob.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "lists/widgets/Grid.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

TFrameListOtherJob::TFrameListOtherJob(TdmMain& data, QWidget* parent)
    : TCustomFrameList(parent), FData(data), FGrid(new TGrid(this)), PopupMenuListJob(new QMenu(this)) {
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int center = Qt::AlignHCenter | Qt::AlignVCenter;
    FGrid->SetColumns({
        {.Field = QStringLiteral("IDJob"), .Visible = false},
        {.Field = QStringLiteral("Completed"), .Title = QStringLiteral("  "), .Width = 19, .CheckBox = true,
         .Alignment = center},
        {.Field = QStringLiteral("PlanJob"), .Title = QStringLiteral("Дело"), .Width = 260,
         .Footer = TFooterKind::Count},
        {.Field = QStringLiteral("TimePlanExecution"), .Title = QStringLiteral("Время|План"), .Width = 60,
         .DisplayFormat = QStringLiteral("*HH:MM"), .Alignment = right, .Footer = TFooterKind::Sum},
        {.Field = QStringLiteral("TimeFactExecution"), .Title = QStringLiteral("Время|Факт"), .Width = 60,
         .DisplayFormat = QStringLiteral("*HH:MM"), .Alignment = right, .Footer = TFooterKind::Sum},
        {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 90},
        {.Field = QStringLiteral("NameSource"), .Title = QStringLiteral("Источник"), .Visible = false},
        {.Field = QStringLiteral("NameJobPlace"), .Title = QStringLiteral("Место"), .Visible = false},
        {.Field = QStringLiteral("NameKindJob"), .Title = QStringLiteral("Вид"), .Visible = false},
    });
    FGrid->SetKeyField(QStringLiteral("IDJob"));
    FGrid->SetMultiSelect(true);
    FGrid->SetTwoLineRows(true);
    FGrid->SetFooterVisible(true);
    // The day's query has no order of its own: the marked column sorts the rows it returns.
    FGrid->SetLocalSort(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    connect(FGrid, &TGrid::RowChosen, this, &TFrameListOtherJob::ChooseCurrent);
    connect(FGrid, &TGrid::SortMarkerChanged, this, &TFrameListOtherJob::ReloadJobs);

    PopupMenuListJob->addAction(AddAction(QStringLiteral("Новое дело"), Qt::Key_Insert, &TFrameListOtherJob::ActionNewJobExecute));
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Изменить дело"), Qt::Key_F2, &TFrameListOtherJob::ActionEditJobExecute));
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Удалить дело"), Qt::Key_Delete, &TFrameListOtherJob::ActionDelJobExecute));
    PopupMenuListJob->addSeparator();
    QMenu* postpone = PopupMenuListJob->addMenu(QStringLiteral("Дело перенести"));
    postpone->addAction(AddAction(QStringLiteral("На завтра"), {}, &TFrameListOtherJob::ActionPostPoneToTomorrowExecute));
    postpone->addAction(AddAction(QStringLiteral("На дату..."), {}, &TFrameListOtherJob::ActionPostPoneToDateExecute));
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Запланировать дополнительно..."), {}, &TFrameListOtherJob::ActionAddPlanExecute));
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Потратил..."), Qt::Key_Space, &TFrameListOtherJob::ActionSpendExecute));
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Не распределенное время на дело"), {},
                                          &TFrameListOtherJob::ActionCalcNotDistributedTimeExecute));
    PopupMenuListJob->addSeparator();
    PopupMenuListJob->addAction(AddAction(QStringLiteral("Обновить"), Qt::Key_F5, &TFrameListOtherJob::ActionReQueryExecute));
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuListJob->popup(FGrid->View()->viewport()->mapToGlobal(pos)); });

    SetDate(TClock::Today());
}

QAction* TFrameListOtherJob::AddAction(const QString& text, const QKeySequence& key,
                                       void (TFrameListOtherJob::*handler)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

void TFrameListOtherJob::SetDate(TDateTime date) {
    FDate = DateOf(date);
    if (FJobs) FJobs->Close();
    FJobs = FData.OpenDayUnplacedJobs(FDate, std::move(FJobs));
    FGrid->Load(*FJobs);
    Q_EMIT RowCountChanged(RowCount());
}

void TFrameListOtherJob::ReloadJobs() {
    if (!FJobs->Active()) {
        SetDate(FDate);
        return;
    }
    FJobs = FData.OpenDayUnplacedJobs(FDate, std::move(FJobs));
    FGrid->Load(*FJobs, true);
    Q_EMIT RowCountChanged(RowCount());
}

int TFrameListOtherJob::RowCount() const { return FGrid->RowCount(); }

void TFrameListOtherJob::LocateId(int id) { FGrid->LocateId(id); }

int TFrameListOtherJob::GetCurrentId() { return FGrid->CurrentId(); }

QWidget* TFrameListOtherJob::GetGrid() { return FGrid->View(); }

QString TFrameListOtherJob::GetCaption() {
    return QStringLiteral("Выполнить (") + QString::number(RowCount()) + QLatin1Char(')');
}

void TFrameListOtherJob::HandleMessage(int message, long long, long long) {
    if (message == WM_JOB_CHANGED) ReloadJobs();
}

int TFrameListOtherJob::NewJobDialog(int editMode, int baseJobId, TDateTime date) {
    TJob job(FData);
    job.JobDate = date == 0 ? TClock::Today() : date;
    job.EditMode = qint8(editMode);
    job.BaseJobId = baseJobId;
    return job.Edit();
}

int TFrameListOtherJob::EditJobDialog(int jobId, int editMode) {
    TJob job(FData, jobId);
    if (job.Load() == 0) return 0;
    job.EditMode = qint8(editMode);
    return job.Edit();
}

void TFrameListOtherJob::ActionNewJobExecute() {
    const int id = NewJobDialog(1, 0, FDate);
    if (id > 0) LocateId(id);
}

void TFrameListOtherJob::ActionEditJobExecute() {
    const int id = GetCurrentId();
    if (id > 0 && EditJobDialog(id, 0) > 0) BroadcastToForms(WM_JOB_CHANGED, 0, 0);
}

void TFrameListOtherJob::ActionDelJobExecute() {
    const QList<int> selected = FGrid->SelectedIds();
    if (selected.size() < 2) {
        const int id = GetCurrentId();
        if (id <= 0) return;
        const QString text = QStringLiteral("Вы действительно хотите удалить дело: ") +
                             FGrid->CurrentValue(QStringLiteral("PlanJob")).toString();
        if (!FData.Prompt().Confirm(text, TMsgButton::No)) return;
        if (FData.DeleteJobById(id) > 0) BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_DELETED);
        return;
    }
    const QString text = QStringLiteral("Вы действительно хотите удалить ") + QString::number(selected.size()) +
                         QStringLiteral(" записей?");
    if (!FData.Prompt().Confirm(text, TMsgButton::No)) return;
    for (int id : selected) FData.DeleteJobById(id);
    BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_DELETED);
}

void TFrameListOtherJob::Postpone(TDateTime date) {
    const int id = GetCurrentId();
    if (id <= 0) return;
    TJob job(FData, id);
    if (job.Load() == 0) return;
    FData.PostponeJob(job, date);
    BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_SAVED);
}

void TFrameListOtherJob::ActionPostPoneToTomorrowExecute() { Postpone(TClock::Today() + 1); }

void TFrameListOtherJob::ActionPostPoneToDateExecute() { Postpone(0); }

void TFrameListOtherJob::ActionAddPlanExecute() {
    const int id = GetCurrentId();
    if (id > 0 && NewJobDialog(4, id, TClock::Today()) > 0) BroadcastToForms(WM_JOB_CHANGED, 0, 0);
}

void TFrameListOtherJob::ActionSpendExecute() {
    const int id = GetCurrentId();
    if (id > 0 && FGrid->SelectedRows().size() < 2) EditJobDialog(id, 3);
}

void TFrameListOtherJob::ActionCalcNotDistributedTimeExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    FData.AddUnallocatedTime(id);
    BroadcastToForms(WM_JOB_CHANGED, id, 0);
}
