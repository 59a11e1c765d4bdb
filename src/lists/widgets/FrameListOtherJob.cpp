/*
 * Shows one day's jobs from OpenDayUnplacedJobs in a grid whose columns are refitted to the
 * viewport width after each read and each viewport resize. SetDate reads a given day anew;
 * ReloadJobs re-reads the same day, or falls back to SetDate when there is no active query. Both
 * emit RowCountChanged for the caption's count. The edit, plan and unallocated-time actions
 * announce WM_JOB_CHANGED, and HandleMessage answers that message by reloading.
 */
#include "lists/widgets/FrameListOtherJob.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <algorithm>

#include "lists/GridRows.h"
#include "lists/widgets/Grid.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"

TFrameListOtherJob::TFrameListOtherJob(TdmMain& data, QWidget* parent) : TFrameJobGrid(data, parent) {
    FGrid->SetColumns({
        KeyColumn(),
        CompletedColumn(),
        PlanJobColumn(),
        TimeColumn(false),
        TimeColumn(true),
        {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 90},
        {.Field = QStringLiteral("NameSource"), .Title = QStringLiteral("Источник"), .Visible = false},
        {.Field = QStringLiteral("NameJobPlace"), .Title = QStringLiteral("Место"), .Visible = false},
        {.Field = QStringLiteral("NameKindJob"), .Title = QStringLiteral("Вид"), .Visible = false},
    });
    FGrid->View()->header()->setStretchLastSection(false);
    // Resizes of the viewport reach eventFilter, which refits the columns.
    FGrid->View()->viewport()->installEventFilter(this);
    // The day's query has no order of its own: the marked column sorts the rows it returns.
    FGrid->SetLocalSort(true);
    // A new sort marker re-reads the day, and the grid then orders the rows itself.
    connect(FGrid, &TGrid::SortMarkerChanged, this, &TFrameListOtherJob::ReloadJobs);
    AddJobCommands(QStringLiteral("Дело перенести"));
    AddTaskFromJobCommand();
    PopupMenuListJob->addSeparator();
    PopupMenuListJob->addAction(AddFrameAction(QStringLiteral("Обновить"), Qt::Key_F5, [this] { ActionReQueryExecute(); }));
    // Reads today's jobs at once, so the grid has rows before any SetDate call.
    SetDate(TClock::Today());
}

// The old query is closed and handed to OpenDayUnplacedJobs, which returns the query kept from
// then on.
void TFrameListOtherJob::SetDate(TDateTime date) {
    FDate = DateOf(date);
    if (FJobs) FJobs->Close();
    FJobs = FData.OpenDayUnplacedJobs(FDate, std::move(FJobs));
    FGrid->Load(*FJobs);
    FitColumns();
    Q_EMIT RowCountChanged(RowCount());
}

void TFrameListOtherJob::ReloadJobs() {
    // After a read that failed there may be no query at all: the day is read anew.
    if (!FJobs || !FJobs->Active()) {
        SetDate(FDate);
        return;
    }
    FJobs = FData.OpenDayUnplacedJobs(FDate, std::move(FJobs));
    FGrid->Load(*FJobs, true);
    FitColumns();
    Q_EMIT RowCountChanged(RowCount());
}

void TFrameListOtherJob::FitColumns() {
    QTreeView* view = FGrid->View();
    QHeaderView* header = view->header();
    // The job's title column is left out of the loop and sized last from what remains.
    const int titleColumn = FGrid->Rows().ColumnIndex(QStringLiteral("PlanJob"));
    int others = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (i == titleColumn || header->isSectionHidden(i)) continue;
        // Each other visible column takes the larger of its header hint and its contents hint;
        // these widths are summed in others.
        const int needed = std::max(header->sectionSizeHint(i), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i));
        header->resizeSection(i, needed);
        others += needed;
    }
    const int least = view->fontMetrics().horizontalAdvance(QStringLiteral("Дело дело"));
    // The title takes what is left, but no less than a sample text's width: with a viewport of 400
    // and others of 250 it gets 150, and when the rest is narrower than the sample it gets the
    // sample's width and the grid scrolls.
    header->resizeSection(titleColumn, std::max(view->viewport()->width() - others, least));
}

bool TFrameListOtherJob::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FGrid->View()->viewport() && event->type() == QEvent::Resize) FitColumns();
    return TCustomFrameList::eventFilter(watched, event);
}

// The count in the caption is the number of rows the grid holds now.
QString TFrameListOtherJob::GetCaption() {
    return QStringLiteral("Выполнить (") + QString::number(RowCount()) + QLatin1Char(')');
}

void TFrameListOtherJob::HandleMessage(int message, long long, long long) {
    if (message == WM_JOB_CHANGED) ReloadJobs();
}

void TFrameListOtherJob::ActionNewJobExecute() {
    // The new job is located only when NewJob returns a positive id.
    const int id = NewJob(1, 0, FDate, 0);
    if (id > 0) LocateId(id);
}

void TFrameListOtherJob::ActionEditJobExecute() {
    const int id = GetCurrentId();
    if (id > 0 && EditJob(id, 0) > 0) BroadcastToForms(WM_JOB_CHANGED, 0, 0);
}

void TFrameListOtherJob::ActionDelJobExecute() {
    const QString question = QStringLiteral("Вы действительно хотите удалить дело: ") +
                             FGrid->CurrentValue(QStringLiteral("PlanJob")).toString();
    DeleteSelected(question, false);
}

void TFrameListOtherJob::ActionAddPlanExecute() {
    const int id = GetCurrentId();
    // Plans the current job for today and announces the change only when NewJob succeeds.
    if (id > 0 && NewJob(4, id, TClock::Today(), 0) > 0) BroadcastToForms(WM_JOB_CHANGED, 0, 0);
}

void TFrameListOtherJob::ActionCalcNotDistributedTimeExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    // The broadcast carries the job's id as its first parameter.
    FData.AddUnallocatedTime(id);
    BroadcastToForms(WM_JOB_CHANGED, id, 0);
}
