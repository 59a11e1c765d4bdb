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
// FactJobTime, NameCustomer, NameImportance. Outside text goes into params.
QStringList TaskListStatement(const TTaskListFilter& filter, TDateTime today, QVariantList& params);

// Builds the statement for today and opens it into the given query (or a new one).
TQueryPtr OpenTaskList(TdmMain& data, const TTaskListFilter& filter, TQueryPtr query = nullptr);

// Attention a task needs: the share of an eight-hour day its planned effort takes per remaining day,
// divided by the remaining weeks; due today counts as half a day left; overdue grows with the square
// of the days passed. 0 without effort, without deadline or when completed.
double AttentionCoefficient(TDateTime laboriousness, TDateTime planCompletion, TDateTime factCompletion,
                            TDateTime today);
