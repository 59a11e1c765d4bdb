/*
 * Lists jobs in a grid filtered by date, place, completion, name, task, project, customer or id
 * lists. The Set methods only write FFilter; LoadJobs copies it into FStatementFilter, sets which
 * columns show and runs the query, while ReloadJobs and a change of sort marker run it again with
 * that copy. Hence a host sets all filters first and then calls LoadJobs, and filter changes made
 * later take effect at the next LoadJobs.
 */
#include "lists/widgets/FrameListJob.h"

#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/Grid.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

TFrameListJob::TFrameListJob(TdmMain& data, QWidget* parent) : TFrameJobGrid(data, parent) {
    FGrid->SetColumns({
        KeyColumn(),
        CompletedColumn(),
        {.Field = QStringLiteral("JobDate"), .Title = QStringLiteral("Дата"), .Width = 70,
         .DisplayFormat = QStringLiteral("dd.MM.yy"), .Alignment = Qt::AlignHCenter | Qt::AlignVCenter},
        {.Field = QStringLiteral("NameTask"), .Title = QStringLiteral("Задача"), .Width = 200},
        PlanJobColumn(),
        TimeColumn(false),
        TimeColumn(true),
        {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 90},
        {.Field = QStringLiteral("NameJobPlace"), .Title = QStringLiteral("Место"), .Width = 90},
        {.Field = QStringLiteral("NameCustomer"), .Title = QStringLiteral("Заказчик"), .Width = 120},
        {.Field = QStringLiteral("NameProject"), .Title = QStringLiteral("Проект"), .Width = 120},
    });
    FGrid->SetFitWidth(800);
    connect(FGrid, &TGrid::SortMarkerChanged, this, &TFrameListJob::SortMarkingChanged);

    AddJobCommands(QStringLiteral("Работу перенести"));
    AddTaskFromJobCommand();
    PopupMenuListJob->addSeparator();
    PopupMenuListJob->addAction(AddFrameAction(QStringLiteral("Обновить"), Qt::Key_F5, [this] { ActionReQueryExecute(); }));
}

// Gives the container a vertical layout with no margins when it has none, then adds the list to
// it.
TFrameListJob* TFrameListJob::CreateJobList(TdmMain& data, QWidget* container) {
    auto* list = new TFrameListJob(data, container);
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(list);
    return list;
}

void TFrameListJob::SetPlaces(const QListWidget& places) {
    QStringList ids;
    for (int i = 0; i < places.count(); ++i) {
        const QListWidgetItem* item = places.item(i);
        // Only checked items count, by the id kept in their UserRole data; ids 3 and 7 give "3,7",
        // and none checked give an empty string.
        if (item->checkState() == Qt::Checked) ids << QString::number(item->data(Qt::UserRole).toInt());
    }
    FFilter.PlaceIds = ids.join(QLatin1Char(','));
}

// Sets a single day; SetPeriodEnd called afterwards widens it to a range.
void TFrameListJob::SetPeriod(TDateTime date) { FFilter.DateFrom = FFilter.DateTo = date; }

void TFrameListJob::SetPeriodEnd(TDateTime date) { FFilter.DateTo = date; }

void TFrameListJob::SetCompleted(int state) { FFilter.Completed = state; }

void TFrameListJob::SetNameFilter(const QString& text) { FFilter.NameFilter = text; }

void TFrameListJob::SetTaskId(int id) { FFilter.TaskId = id; }

void TFrameListJob::SetProjectId(int id) { FFilter.ProjectId = id; }

void TFrameListJob::SetCustomerId(int id) { FFilter.CustomerId = id; }

void TFrameListJob::SetJobIds(const QString& ids) { FFilter.JobIds = ids; }

void TFrameListJob::SetTaskIds(const QString& ids) { FFilter.TaskIds = ids; }

QString TFrameListJob::OrderLine() const {
    const TSortMarker marker = FGrid->SortMarker();
    // Without a sort marker the default job order is used.
    if (marker.Order == TSortOrder::None) return JobListOrder();
    return JobListOrder(marker.Field, marker.Order == TSortOrder::Descending);
}

void TFrameListJob::LoadJobs(bool keepCurrent) {
    FStatementFilter = FFilter;
    FStatementBuilt = true;
    // Closing the query unless the current row is kept makes the grid load without returning to
    // its old position.
    if (qListJob && !keepCurrent) qListJob->Close();
    const bool taskMode = FFilter.TaskId > 0;
    // The date column shows for a period longer than one day or for one task's jobs; the task
    // column hides when one task is filtered.
    FGrid->SetColumnVisible(QStringLiteral("JobDate"), DateOf(FFilter.DateFrom) != DateOf(FFilter.DateTo) || taskMode);
    FGrid->SetColumnVisible(QStringLiteral("NameTask"), FFilter.TaskId == 0);
    RunStatement();
}

void TFrameListJob::ReloadJobs() {
    // Before its host has set the filters there is no statement: re-running "no filter" would read
    // every job of the base.
    if (FStatementBuilt) RunStatement();
}

void TFrameListJob::RunStatement() {
    const bool wasOpen = qListJob && qListJob->Active();
    // The previous query is handed back to OpenJobList, and the grid is told whether it was
    // already open.
    qListJob = OpenJobList(FData, FStatementFilter, OrderLine(), std::move(qListJob));
    FGrid->Load(*qListJob, wasOpen);
}

void TFrameListJob::SortMarkingChanged() { ReloadJobs(); }

void TFrameListJob::ActionNewJobExecute() {
    // A new job is dated today and tied to the filtered task, if any, and becomes current when the
    // dialog returns its id.
    const int id = NewJob(1, 0, TClock::Today(), FFilter.TaskId);
    if (id > 0) LocateId(id);
}

void TFrameListJob::ActionEditJobExecute() {
    const int id = GetCurrentId();
    if (id > 0) EditJob(id, 0);
}

void TFrameListJob::ActionDelJobExecute() {
    const QString question = QStringLiteral("Вы действительно хотите удалить дело \"") +
                             FGrid->CurrentValue(QStringLiteral("PlanJob")).toString() + QStringLiteral("\"?");
    // The deletion is broadcast even when the delete reports nothing removed.
    DeleteSelected(question, true);
}

void TFrameListJob::ActionAddPlanExecute() {
    const int id = GetCurrentId();
    // Adds a further plan for the current job, opening the new-job dialog in mode 4 with it as
    // base.
    if (id > 0) NewJob(4, id, TClock::Today(), 0);
}

void TFrameListJob::ActionCalcNotDistributedTimeExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    FData.AddUnallocatedTime(id);
    // Id 0 tells the other windows to refresh every job.
    BroadcastToForms(WM_JOB_CHANGED, 0, 0);
}

