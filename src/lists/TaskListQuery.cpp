#include "lists/TaskListQuery.h"

#include <cmath>

#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

QStringList TaskListStatement(const TTaskListFilter& filter, TDateTime today, QVariantList& params) {
    QStringList lines;
    if (filter.OnlyLeaves) {
        // The job totals are looked up per task through the job-by-task index; grouping the whole
        // job table first and joining the groups would read every job of ten years each time.
        lines << QStringLiteral(
                     "select (select sum(TimePlanExecution) from Job where Job.FIDTask=Task.IDTask and "
                     "Job.TimeFactExecution is null) as PlanTimeJob, Importance.Weight as WeightTask, "
                     "Importance_1.Weight as WeightPerson, Importance_2.Weight as WeightCustomer, "
                     "Importance_3.Weight as WeightProject,")
              << QStringLiteral(
                     "Task.DatePlanCompletion, Task.Laboriousness, Task.NameTask, Task.Percent, Task.IDTask, "
                     "Task.FIDParentTask, Task.DateFactCompletion, (select sum(TimeFactExecution) from Job "
                     "where Job.FIDTask=Task.IDTask) as FactJobTime, Customer.NameCustomer, Importance.NameImportance")
              << QStringLiteral(
                     "from Task left join Project on Project.IDProject=Task.FIDProject "
                     "left join Person on Person.IDPerson=Task.FIDPerson "
                     "left join Customer on Customer.IDCustomer=Task.FIDCustomer "
                     "left join Importance on Importance.IDImportance=Task.FIDImportance "
                     "left join Importance as Importance_1 on Importance_1.IDImportance=Person.FIDImportance "
                     "left join Importance as Importance_2 on Importance_2.IDImportance=Customer.FIDImportance "
                     "left join Importance as Importance_3 on Importance_3.IDImportance=Project.FIDImportance")
              << QStringLiteral(
                     "where (Task.DateFactCompletion is null) and (Task.IDTask not in "
                     "(select FIDParentTask from Task where FIDParentTask is not null))");
    } else {
        lines << QStringLiteral("select 1 as PlanTimeJob, 0 as WeightTask, 0 as WeightPerson, 0 as WeightCustomer, "
                                "0 as WeightProject,")
              << QStringLiteral("Task.DatePlanCompletion, Task.Laboriousness, Task.NameTask, Task.Percent, Task.IDTask, "
                                "Task.FIDParentTask, Task.DateFactCompletion, 1 as FactJobTime, Customer.NameCustomer, "
                                "Importance.NameImportance")
              << QStringLiteral("from Task left join Customer on Task.FIDCustomer=Customer.IDCustomer "
                                "left join Importance on Importance.IDImportance=Task.FIDImportance");
    }
    const QString day = TFormBaseData::DateToSQL(today);
    QStringList conditions;
    if (filter.ProjectId != 0) conditions << QStringLiteral("Task.FIDProject=%1").arg(filter.ProjectId);
    if (filter.CustomerId != 0) conditions << QStringLiteral("Task.FIDCustomer=%1").arg(filter.CustomerId);
    if (!filter.OnlyLeaves) {
        if (filter.Completed == 0)
            conditions << QStringLiteral("((Task.DateFactCompletion is null) or (Task.DateFactCompletion=0))");
        else if (filter.Completed == 1)
            conditions << QStringLiteral("Task.DateFactCompletion is not null");
    }
    if (filter.Overdue == 1)
        conditions << QStringLiteral("((Task.DateFactCompletion is null) and (Task.DatePlanCompletion<=%1))").arg(day);
    if (filter.MustStart == 1)
        conditions << QStringLiteral("((Task.DateFactStart is null) and (Task.DatePlanStart<=%1))").arg(day);
    if (filter.WithoutJobs == 1)
        conditions << QStringLiteral("(Task.IDTask not in (select distinct FIDTask from Job where Completed=false and "
                                     "FIDTask is not null))");
    if (filter.NameFilter != QLatin1String("**")) {
        conditions << QStringLiteral("Task.NameTask like ? escape '\\'");
        params << FilterToLikePattern(filter.NameFilter);
    }
    if (!conditions.isEmpty()) {
        const QString condition = conditions.join(QStringLiteral(" and "));
        lines << (filter.OnlyLeaves ? QStringLiteral(" and ") : QStringLiteral("where ")) + condition;
    }
    return lines;
}

TQueryPtr OpenTaskList(TdmMain& data, const TTaskListFilter& filter, TQueryPtr query) {
    QVariantList params;
    const QStringList lines = TaskListStatement(filter, TClock::Today(), params);
    if (!query) query = data.CreateQuery();
    query->SetUpdateTable(QStringLiteral("Task"));
    data.OpenSQL(lines.join(QLatin1Char('\n')), *query, params);
    return query;
}

double AttentionCoefficient(TDateTime laboriousness, TDateTime planCompletion, TDateTime factCompletion,
                            TDateTime today) {
    const double effort = laboriousness * 24;
    if (effort <= 0 || planCompletion <= 0 || factCompletion > 0) return 0;
    const double left = std::floor(planCompletion) - std::floor(today);
    if (left > 0) return effort / left / 8 * 100 / (left / 7);
    if (left == 0) return effort / 0.5 / 8 * 100 / (1.0 / 7);
    const double overdue = -left;
    return 87.5 * effort * overdue * (overdue + 2);
}
