#pragma once

#include "lists/widgets/CustomFrameList.h"
#include "model/DmMain.h"

class QAction;
class QMenu;
class TGrid;

// The jobs of a day that the day column does not draw, with the commands on them. The day view
// shows it on its page "Выполнить (n)" (GetCaption) and passes it the change messages.
class TFrameListOtherJob : public TCustomFrameList {
    Q_OBJECT
public:
    // Opens the jobs of today.
    explicit TFrameListOtherJob(TdmMain& data, QWidget* parent = nullptr);

    void SetDate(TDateTime date);
    TDateTime Date() const { return FDate; }
    // Re-runs the query, keeping the current job, else its row number, else the last row.
    void ReloadJobs();
    int RowCount() const;
    TGrid* Grid() const { return FGrid; }
    QMenu* PopupMenu() const { return PopupMenuListJob; }

    void LocateId(int id) override;
    int GetCurrentId() override;
    QWidget* GetGrid() override;
    QString GetCaption() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void EditCurrent() override { ActionEditJobExecute(); }
    void Refresh() override { ReloadJobs(); }

    void ActionNewJobExecute();
    void ActionEditJobExecute();
    void ActionDelJobExecute();
    void ActionPostPoneToTomorrowExecute();
    void ActionPostPoneToDateExecute();
    void ActionAddPlanExecute();
    void ActionSpendExecute();
    void ActionCalcNotDistributedTimeExecute();
    void ActionReQueryExecute() { ReloadJobs(); }

Q_SIGNALS:
    void RowCountChanged(int count);

private:
    QAction* AddAction(const QString& text, const QKeySequence& key, void (TFrameListOtherJob::*handler)());
    void Postpone(TDateTime date);
    int NewJobDialog(int editMode, int baseJobId, TDateTime date);
    int EditJobDialog(int jobId, int editMode);

    TdmMain& FData;
    TQueryPtr FJobs;
    TDateTime FDate = 0;
    TGrid* FGrid;
    QMenu* PopupMenuListJob;
};
