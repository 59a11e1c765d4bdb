#pragma once

#include <QKeySequence>
#include <QObject>

class QAction;
class QMenu;
class TDayColumn;
class TJobBox;

// The commands of a day column, its menu for empty space and its menu for a job box. Job commands
// work on the column's target box and do nothing without one; editor commands go through the
// installed TJobEditorHooks.
class TDayColumnActions : public QObject {
    Q_OBJECT
public:
    explicit TDayColumnActions(TDayColumn& column);

    QMenu* FrameMenu() const { return FFrameMenu; }
    QMenu* JobMenu() const { return FJobMenu; }
    void SetEnabled(bool enabled);

    QAction* ActionNewJob;
    QAction* ActionEditJob;
    QAction* ActionReQuery;
    QAction* ActionDelJob;
    QAction* ActionPostPoneToTomorrow;
    QAction* ActionSpend;
    QAction* ActionPostPoneToDate;
    QAction* ActionCalcNotDistributedTime;
    QAction* ActionSortJob;
    QAction* ActionDouble;
    QAction* ActionDivide;
    QAction* ActionNewJobFromNotDistributed;
    QAction* ActionTaskFromJob;

private:
    QAction* Add(const QString& caption, void (TDayColumnActions::*handler)(), const QKeySequence& key = {});
    void BuildMenus();
    // The target box's job was changed here: it re-reads the job and the change is announced.
    void Reread(TJobBox* box);

    void ActionNewJobExecute();
    void ActionEditJobExecute();
    void ActionReQueryExecute();
    void ActionDelJobExecute();
    void ActionPostPoneToTomorrowExecute();
    void ActionSpendExecute();
    void ActionPostPoneToDateExecute();
    void ActionCalcNotDistributedTimeExecute();
    void ActionSortJobExecute();
    void ActionDoubleExecute();
    void ActionDivideExecute();
    void ActionNewJobFromNotDistributedExecute();
    void ActionTaskFromJobExecute();

    TDayColumn& FColumn;
    QMenu* FFrameMenu = nullptr;
    QMenu* FJobMenu = nullptr;
};
