/*
 * Builds the SQL of the task list and of a task's subtree as lists of lines and opens them into
 * queries. Outside text is bound through params in the order of the "?" marks, while today's date
 * is written into the text. Next to it, the same attention coefficient the SQL columns carry is
 * computed in C++, along with how hard a deadline presses.
 */
#include "lists/TaskListQuery.h"

#include <cmath>

#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

namespace {

// The coefficient of AttentionCoefficient in SQL, with the same operations in the same order, so
// that both give the same numbers and the list can sort by it.
QString AttentionColumns(TDateTime today) {
    const QString effort = QStringLiteral("(coalesce(Task.Laboriousness,0)*24)");
    // The integer cast drops the time of day, as std::floor does in AttentionCoefficient.
    const QString left = QStringLiteral("(cast(Task.DatePlanCompletion as integer)-%1)").arg(TFormBaseData::DateToSQL(today));
    const QString value =
        QStringLiteral("(case when %1<=0 or coalesce(Task.DatePlanCompletion,0)<=0 or "
                       "coalesce(Task.DateFactCompletion,0)>0 then 0.0 when %2>0 then %1/%2/8*100/(%2/7.0) "
                       "when %2=0 then %1/0.5/8*100/(1.0/7) else 87.5*%1*(-%2)*(-%2+2) end)")
            .arg(effort, left);
    return QStringLiteral(", %1 as koefvnim, %1 as WeightComplex").arg(value);
}

// The tree form puts fixed values where the leaf form has job totals and weights, so both forms
// give the same columns in the same order.
const QString kTreeColumns = QStringLiteral(
    "select 1 as PlanTimeJob, 0 as WeightTask, 0 as WeightPerson, 0 as WeightCustomer, 0 as WeightProject, "
    "Task.DatePlanCompletion, Task.Laboriousness, Task.NameTask, Task.Percent, Task.IDTask, Task.FIDParentTask, "
    "Task.DateFactCompletion, 1 as FactJobTime, Customer.NameCustomer, Importance.NameImportance");

const QString kTreeJoins = QStringLiteral(
    "left join Customer on Task.FIDCustomer=Customer.IDCustomer "
    "left join Importance on Importance.IDImportance=Task.FIDImportance");

}  // namespace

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
                     "where Job.FIDTask=Task.IDTask) as FactJobTime, Customer.NameCustomer, Importance.NameImportance") +
                     AttentionColumns(today)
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
        lines << kTreeColumns + AttentionColumns(today) << QStringLiteral("from Task ") + kTreeJoins;
    }
    const QString day = TFormBaseData::DateToSQL(today);
    QStringList conditions;
    // Each condition's "?" and its parameter are added together, so params stay in step with the
    // placeholders as conditions are joined.
    if (filter.ProjectId != 0) {
        conditions << QStringLiteral("Task.FIDProject=?");
        params << filter.ProjectId;
    }
    if (filter.CustomerId != 0) {
        conditions << QStringLiteral("Task.FIDCustomer=?");
        params << filter.CustomerId;
    }
    // The leaf form's fixed where clause already keeps only open tasks, so Completed applies to
    // the tree only.
    if (!filter.OnlyLeaves) {
        if (filter.Completed == 0)
            conditions << QStringLiteral("((Task.DateFactCompletion is null) or (Task.DateFactCompletion=0))");
        else if (filter.Completed == 1)
            conditions << QStringLiteral("Task.DateFactCompletion is not null");
    }
    // These compare against today's date written into the text, not a parameter.
    if (filter.Overdue == 1)
        conditions << QStringLiteral("((Task.DateFactCompletion is null) and (Task.DatePlanCompletion<=%1))").arg(day);
    if (filter.MustStart == 1)
        conditions << QStringLiteral("((Task.DateFactStart is null) and (Task.DatePlanStart<=%1))").arg(day);
    if (filter.WithoutJobs == 1)
        conditions << QStringLiteral("(Task.IDTask not in (select distinct FIDTask from Job where Completed=0 and "
                                     "FIDTask is not null))");
    // A pattern of nothing but '*' (the default "**" included) adds no condition; "*ab*" leaves
    // "ab" and becomes a like parameter.
    if (!QString(filter.NameFilter).remove(QLatin1Char('*')).isEmpty()) {
        conditions << QStringLiteral("Task.NameTask like ? escape '\\'");
        params << FilterToLikePattern(filter.NameFilter);
    }
    if (!conditions.isEmpty()) {
        const QString condition = conditions.join(QStringLiteral(" and "));
        // The leaf form's statement already ends in a where clause, so its conditions continue it
        // with "and".
        lines << (filter.OnlyLeaves ? QStringLiteral(" and ") : QStringLiteral("where ")) + condition;
    }
    lines << QStringLiteral("order by Task.IDTask");
    return lines;
}

QStringList TaskSubtreeStatement(int rootTaskId, TDateTime today, QVariantList& params) {
    // Path: the ids of a row's ancestors below the root, each as "/" and ten digits, so that a
    // visited id is found whole and "/" (before the digits) puts a subtree before the "~" of its
    // parent's own subtasks.
    params << rootTaskId << rootTaskId << rootTaskId;
    // Example: root 1, child 5 with Path '', grandchild 9 with Path '/0000000005'. The sort keys
    // are '~0000000005' and '/0000000005~0000000009'; '/' sorts before '~', so 9 comes first. The
    // instr test stops a step whose id is already in the path.
    return {QStringLiteral("with recursive Below(IDTask, Path) as ("
                           "select IDTask, '' from Task where FIDParentTask=? and IDTask<>? union all "
                           "select Task.IDTask, Below.Path || '/' || printf('%010d', Below.IDTask) from Task "
                           "join Below on Task.FIDParentTask=Below.IDTask where Task.IDTask<>? and "
                           "instr(Below.Path || '/' || printf('%010d', Below.IDTask), "
                           "'/' || printf('%010d', Task.IDTask))=0)"),
            kTreeColumns + AttentionColumns(today),
            QStringLiteral("from Below join Task on Task.IDTask=Below.IDTask ") + kTreeJoins,
            QStringLiteral("order by Below.Path || '~' || printf('%010d', Below.IDTask)")};
}

TQueryPtr OpenTaskSubtree(TdmMain& data, int rootTaskId, TQueryPtr query) {
    QVariantList params;
    const QStringList lines = TaskSubtreeStatement(rootTaskId, TClock::Today(), params);
    // The caller's query is reused when given; otherwise the data module makes a new one.
    if (!query) query = data.CreateQuery();
    query->SetUpdateTable(QStringLiteral("Task"));
    data.OpenSQL(lines.join(QLatin1Char('\n')), *query, params);
    return query;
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
    // Laboriousness is a fraction of a day, so 24 turns it into hours.
    const double effort = laboriousness * 24;
    if (effort <= 0 || planCompletion <= 0 || factCompletion > 0) return 0;
    const double left = std::floor(planCompletion) - std::floor(today);
    // Example: laboriousness 1 gives 24 hours; with 7 days left that is 24/7/8*100/1, about 42.9.
    if (left > 0) return effort / left / 8 * 100 / (left / 7);
    // With 24 hours due today: 24/0.5/8*100*7 = 4200.
    if (left == 0) return effort / 0.5 / 8 * 100 / (1.0 / 7);
    const double overdue = -left;
    // With 24 hours, one day overdue: 87.5*24*1*3 = 6300; two days overdue give 87.5*24*2*4 =
    // 16800.
    return 87.5 * effort * overdue * (overdue + 2);
}

TTaskPressure TaskPressure(TDateTime laboriousness, TDateTime planCompletion, TDateTime factCompletion,
                           TDateTime today) {
    // A plan date of zero means no deadline.
    if (factCompletion > 0 || planCompletion == 0) return TTaskPressure::None;
    const double plan = std::floor(planCompletion);
    const double day = std::floor(today);
    if (day > plan) return TTaskPressure::Overdue;
    if (day == plan) return TTaskPressure::DueToday;
    // Example: laboriousness 0.25 is 6 hours; with 5 days left that is 1.2 hours a day, so the
    // task is Tight.
    return laboriousness * 24 / (plan - day) > 1 ? TTaskPressure::Tight : TTaskPressure::None;
}
