#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "model/DmMain.h"
#include "storage/DayCount.h"

// Filter state of the task list. OnlyLeaves gives the flat list of open leaf tasks with the planned
// time of their jobs not yet worked on (PlanTimeJob) and the time spent on all their jobs
// (FactJobTime); otherwise the whole tree (every row carries 1 in both).
struct TTaskListFilter {
    // 0 only open tasks, 1 only completed, anything else all (ignored for leaves: always open).
    int Completed = 0;
    // 1: only open tasks whose planned completion is today or earlier.
    int Overdue = -1;
    // 1: only tasks not started whose planned start is today or earlier.
    int MustStart = -1;
    // 1: only tasks without an uncompleted job.
    int WithoutJobs = -1;
    // Pattern with '*' as wildcard; "**" = none.
    QString NameFilter = QStringLiteral("**");
    int ProjectId = 0;
    int CustomerId = 0;
    bool OnlyLeaves = false;
};

// Columns of every row: PlanTimeJob, WeightTask, WeightPerson, WeightCustomer, WeightProject,
// DatePlanCompletion, Laboriousness, NameTask, Percent, IDTask, FIDParentTask, DateFactCompletion,
// FactJobTime, NameCustomer, NameImportance, then koefvnim and its copy WeightComplex (the
// attention coefficient for today, as AttentionCoefficient gives it). Outside text goes into params.
// The rows come in id order.
QStringList TaskListStatement(const TTaskListFilter& filter, TDateTime today, QVariantList& params);

// Builds the statement for today and opens it into the given query (or a new one).
TQueryPtr OpenTaskList(TdmMain& data, const TTaskListFilter& filter, TQueryPtr query = nullptr);

// Every task below the root (the root itself not), with the columns of the tree statement, in one
// recursive statement. Row order: below each task first the rows of its subtasks' subtrees, then
// its subtasks themselves, siblings in id order; so the deepest levels come first. A loop in a
// damaged tree is followed once.
QStringList TaskSubtreeStatement(int rootTaskId, TDateTime today, QVariantList& params);
TQueryPtr OpenTaskSubtree(TdmMain& data, int rootTaskId, TQueryPtr query = nullptr);

// Attention a task needs: the share of an eight-hour day its planned effort takes per remaining day,
// divided by the remaining weeks; due today counts as half a day left; overdue grows with the square
// of the days passed. 0 without effort, without deadline or when completed.
double AttentionCoefficient(TDateTime laboriousness, TDateTime planCompletion, TDateTime factCompletion,
                            TDateTime today);

// How hard a task's deadline presses today: past it (drawn on red), due today (bold red), more than
// one hour of planned effort per remaining day (bold). A completed task never presses.
enum class TTaskPressure { None, Overdue, DueToday, Tight };
TTaskPressure TaskPressure(TDateTime laboriousness, TDateTime planCompletion, TDateTime factCompletion,
                           TDateTime today);
