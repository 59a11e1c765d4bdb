#pragma once

#include <QKeySequence>
#include <functional>

#include "lists/GridColumn.h"
#include "lists/widgets/CustomFrameList.h"
#include "storage/DayCount.h"

class QAction;
class QMenu;
class TGrid;
class TdmMain;

// Base of the frames that list jobs in a grid: the grid with its popup menu, and the commands the
// job lists share. Choosing a row (double click, Enter) edits its job.
class TFrameJobGrid : public TCustomFrameList {
    Q_OBJECT
public:
    TFrameJobGrid(TdmMain& data, QWidget* parent);

    // Re-runs the query, keeping the current job, else its row number, else the last row.
    virtual void ReloadJobs() = 0;
    int RowCount() const;
    TGrid* Grid() const { return FGrid; }
    QMenu* PopupMenu() const { return PopupMenuListJob; }
    TdmMain& Data() const { return FData; }

    void LocateId(int id) override;
    int GetCurrentId() override;
    QWidget* GetGrid() override;
    void EditCurrent() override { ActionEditJobExecute(); }
    void Refresh() override { ReloadJobs(); }

    virtual void ActionNewJobExecute() = 0;
    virtual void ActionEditJobExecute() = 0;
    virtual void ActionDelJobExecute() = 0;
    void ActionPostPoneToTomorrowExecute();
    void ActionPostPoneToDateExecute();
    virtual void ActionAddPlanExecute() = 0;
    void ActionSpendExecute();
    virtual void ActionCalcNotDistributedTimeExecute() = 0;
    void ActionReQueryExecute() { ReloadJobs(); }
    // "Создать задачу из дела": the task editor made from the current job, unless it has a task.
    void ActionTaskFromJobExecute();

protected:
    // Columns both job lists show.
    static TGridColumn KeyColumn() { return {.Field = QStringLiteral("IDJob"), .Visible = false}; }
    static TGridColumn CompletedColumn();
    // The job's text, with the number of rows below it.
    static TGridColumn PlanJobColumn();
    // Planned or spent time, summed below.
    static TGridColumn TimeColumn(bool fact);

    // The popup entries from "Новое дело" to "Не распределенное время на дело", the postponing
    // pair in a submenu of that title.
    void AddJobCommands(const QString& postponeTitle);
    // A separator and "Создать задачу из дела" (Ctrl+J) in the popup menu.
    void AddTaskFromJobCommand();
    int NewJob(int editMode, int baseJobId, TDateTime date, int taskId);
    int EditJob(int jobId, int editMode);
    // One selected row: asks the question and deletes the current job, broadcasting when deleted
    // or, with broadcastAlways, in any case. Several: asks once, deletes them all, broadcasts once.
    void DeleteSelected(const QString& question, bool broadcastAlways);
    // Moves the current job to the date (asks for one when 0) and tells the other windows.
    void PostponeCurrent(TDateTime date);

    TdmMain& FData;
    TGrid* FGrid;
    QMenu* PopupMenuListJob;
};
