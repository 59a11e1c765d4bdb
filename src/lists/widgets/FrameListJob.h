#pragma once

#include "lists/JobListQuery.h"
#include "lists/widgets/FrameJobGrid.h"
#include "model/DmMain.h"

class QListWidget;

// A grid of jobs with their task, importance, place, customer and project, selected by the
// filters its host sets. The setters do not reload: LoadJobs builds the statement from them.
class TFrameListJob : public TFrameJobGrid {
    Q_OBJECT
public:
    explicit TFrameListJob(TdmMain& data, QWidget* parent = nullptr);
    // A list filling the container: no name filter, no task, jobs in any state.
    static TFrameListJob* CreateJobList(TdmMain& data, QWidget* container);

    // The ids attached (Qt::UserRole) to the checked entries; no place condition when none is.
    void SetPlaces(const QListWidget& places);
    void SetPeriod(TDateTime date);
    void SetPeriodEnd(TDateTime date);
    // 0 open jobs, 1 completed ones, anything else all.
    void SetCompleted(int state);
    void SetNameFilter(const QString& text);
    void SetTaskId(int id);
    void SetProjectId(int id);
    void SetCustomerId(int id);
    // Comma-separated ids; when not empty they replace every other filter.
    void SetJobIds(const QString& ids);
    // Task ids of task mode, used instead of the task id when not empty.
    void SetTaskIds(const QString& ids);
    const TJobListFilter& Filter() const { return FFilter; }

    // Builds the statement from the filters and runs it; the first row becomes current, or with
    // keepCurrent the row that was current, as ReloadJobs keeps it.
    void LoadJobs(bool keepCurrent = false);
    // Re-runs the statement LoadJobs built; nothing before the first LoadJobs.
    void ReloadJobs() override;
    // The rows as last read (the spreadsheet export reads them), or nullptr before LoadJobs.
    TMyQuery* Query() const { return qListJob.get(); }

    QString GetCaption() override { return QStringLiteral("Дела"); }
    // The hosts decide when their lists reload.
    void HandleMessage(int, long long, long long) override {}

    void ActionNewJobExecute() override;
    void ActionEditJobExecute() override;
    void ActionDelJobExecute() override;
    void ActionAddPlanExecute() override;
    void ActionCalcNotDistributedTimeExecute() override;

private:
    QString OrderLine() const;
    void RunStatement();
    void SortMarkingChanged();

    TJobListFilter FFilter;
    // The filters of the statement last built; a new sort order re-runs it with only the order changed.
    TJobListFilter FStatementFilter;
    bool FStatementBuilt = false;
    TQueryPtr qListJob;
};
