#pragma once

#include "lists/TaskListQuery.h"
#include "lists/widgets/CustomFrameList.h"
#include "model/DmMain.h"

class QAction;
class QMenu;
class TGrid;

// The tasks as a tree by parent, or as the flat list of open leaf tasks with the planned time of
// their jobs not yet worked on and the time spent on them (summed in the footer), or as the
// subtree below one task. Every row carries its attention coefficient (koefvnim, sorted by it,
// largest first, until a title is clicked) and is drawn by how its deadline presses. The setters
// do not reload: LoadTasks builds the statement from them.
//
// The task editor's page of subtasks places a bare frame and calls SetSubtreeRoot with the edited
// task; "Создать задачу" there makes a subtask of it.
class TFrameListTaskTree : public TCustomFrameList {
    Q_OBJECT
public:
    explicit TFrameListTaskTree(TdmMain& data, QWidget* parent = nullptr);

    // The filters of a fresh list: open tasks, no name, overdue, start or job condition, a tree.
    // The project, customer and subtree root stay.
    void ResetFilters();
    // 0 open tasks, 1 completed ones, anything else all (the leaf list shows open tasks only).
    void SetCompleted(int state) { FFilter.Completed = state; }
    // 1 turns each condition on; any other value off.
    void SetOverdue(int state) { FFilter.Overdue = state; }
    void SetMustStart(int state) { FFilter.MustStart = state; }
    void SetWithoutJobs(int state) { FFilter.WithoutJobs = state; }
    // '*' stands for any run of characters; "**" is no name condition.
    void SetNameFilter(const QString& pattern) { FFilter.NameFilter = pattern; }
    void SetProjectId(int id) { FFilter.ProjectId = id; }
    void SetCustomerId(int id) { FFilter.CustomerId = id; }
    void SetOnlyLeaves(bool on) { FFilter.OnlyLeaves = on; }
    // 1 or more: the subtree below that task, every other filter aside; 0: the filtered list.
    void SetRootTaskId(int id) { FRootTaskId = id; }
    const TTaskListFilter& Filter() const { return FFilter; }
    int RootTaskId() const { return FRootTaskId; }
    bool OnlyLeaves() const { return FFilter.OnlyLeaves && FRootTaskId <= 0; }

    // Shows the tasks below taskId as a tree and loads them at once (the task itself not listed).
    void SetSubtreeRoot(int taskId);
    // Builds the statement from the filters and loads the grid; the first row becomes current.
    void LoadTasks();
    // Sorts by the attention coefficient, largest first.
    void SortByAttention();

    void LocateId(int id) override;
    int GetCurrentId() override;
    // Stores the mode and loads the list.
    void SetMode(int mode) override;
    QWidget* GetGrid() override;
    QString GetCaption() override;
    // Job and task changes reload the list.
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void EditCurrent() override { ActionEditTaskExecute(); }
    // Reloads with the statement last built, keeping the current task.
    void Refresh() override;

    void ActionNewTaskExecute();
    void ActionNewSubTaskExecute();
    void ActionEditTaskExecute();
    void ActionDelTaskExecute();
    void ActionPlanJobExecute();

    TGrid* Grid() const { return FGrid; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    QAction* ActionNewTask() const { return FActionNewTask; }
    QAction* ActionNewSubTask() const { return FActionNewSubTask; }
    QAction* ActionEditTask() const { return FActionEditTask; }
    QAction* ActionDelTask() const { return FActionDelTask; }
    QAction* ActionPlanJob() const { return FActionPlanJob; }
    QAction* ActionRefresh() const { return FActionRefresh; }
    // How the deadline of the grid's row presses today.
    TTaskPressure RowPressure(int row) const;

private:
    // Opens the task editor; the id it returns, 0 when there is no editor.
    int EditTask(int taskId, int parentId);
    void Open();
    void ShowRows(bool keepCurrent);

    TdmMain& FData;
    TTaskListFilter FFilter;
    int FRootTaskId = 0;
    // The statement of the last load: the filtered list or the subtree.
    TTaskListFilter FLoadedFilter;
    int FLoadedRoot = 0;
    bool FLoaded = false;
    TQueryPtr qTask;
    TGrid* FGrid;
    QMenu* FPopupMenu;
    QAction* FActionNewTask;
    QAction* FActionNewSubTask;
    QAction* FActionEditTask;
    QAction* FActionDelTask;
    QAction* FActionPlanJob;
    QAction* FActionRefresh;
};
