/*
 * Builds and opens the SQL for the job list. JobListOrder makes the order line from a marked
 * column plus fixed fallback keys. JobListStatement puts together the select, the joins and a
 * where line from a TJobListFilter, and binds the name pattern as a parameter. OpenJobList joins
 * the lines and opens them with Job as the update table.
 */
#include "lists/JobListQuery.h"

#include "storage/IdList.h"
#include "storage/Schema.h"
#include "storage/TimeHelpers.h"

QString JobListOrder(const QString& sortField, bool descending) {
    QString s;
    // Importance sorts by weight the other way round: ascending gives "Weight desc" and descending
    // gives "Weight". Other fields pass through NameOrderTerm.
    if (!sortField.isEmpty()) {
        // The importance column sorts by its weight; heaviest first when ascending.
        if (sortField.compare(QLatin1String("NameImportance"), Qt::CaseInsensitive) == 0)
            s = descending ? QStringLiteral("Weight") : QStringLiteral("Weight desc");
        else
            s = NameOrderTerm(sortField) + (descending ? QStringLiteral(" desc") : QString());
    }
    // A fallback key is added unless the first term already names its column, comparing the column
    // word only. With no marked column the result is "JobDate, Weight desc, JobSettingDate".
    // Marking importance ascending gives "Weight desc, JobDate, JobSettingDate", with the Weight
    // key skipped.
    for (const QString& key : {QStringLiteral("JobDate"), QStringLiteral("Weight desc"), QStringLiteral("JobSettingDate")}) {
        const QString column = key.section(QLatin1Char(' '), 0, 0);
        if (s.section(QLatin1Char(' '), 0, 0).compare(column, Qt::CaseInsensitive) == 0) continue;
        s += (s.isEmpty() ? QString() : QStringLiteral(", ")) + key;
    }
    // Jobs alike in every other way keep the order of their records, whatever the engine.
    return QStringLiteral("order by ") + s + QStringLiteral(", Job.IDJob");
}

QStringList JobListStatement(const TJobListFilter& filter, const QString& orderLine, QVariantList& params,
                             TJobListColumns columns) {
    // Every column read costs in the sorter and in the result: the grid takes only its own.
    const QString jobColumns = columns == TJobListColumns::WholeJob
                                   ? QStringLiteral("Job.*")
                                   : QStringLiteral("Job.IDJob, Job.Completed, Job.JobDate, Job.JobSettingDate, "
                                                    "Job.PlanJob, Job.TimePlanExecution, Job.TimeFactExecution, "
                                                    "Job.FIDTask, Importance.Weight");
    QStringList lines{
        QStringLiteral("select %1, Task.NameTask, JobPlace.NameJobPlace, Customer.NameCustomer, "
                       "Importance.NameImportance, Project.NameProject, Person.NamePerson, "
                       "KindJob.NameKindJob")
            .arg(jobColumns),
        QStringLiteral("from Job left join Task on Job.FIDTask=Task.IDTask "
                       "left join JobPlace on Job.FIDJobPlace=JobPlace.IDJobPlace "
                       "left join Customer on Job.FidCustomer=Customer.IDCustomer "
                       "left join Importance on Job.FidImportance=Importance.IDImportance "
                       "left join Project on Job.FidProject=Project.IDProject "
                       "left join Person on Job.FidPerson=Person.IDPerson "
                       "left join KindJob on Job.FIDKindJob=KindJob.IDKindJob"),
    };
    QStringList conditions;
    // Explicit job ids override everything. Otherwise a TaskId below 1 applies the general
    // filters, and task mode uses TaskIds when given, else the single TaskId.
    if (!filter.JobIds.isEmpty()) {
        conditions << QStringLiteral("Job.IDJob in (%1)").arg(CheckedIdList(filter.JobIds));
    } else if (filter.TaskId < 1) {
        // A zero project or customer id adds no condition; any other value, negative included, is
        // applied.
        if (filter.ProjectId != 0) conditions << QStringLiteral("Job.FidProject=%1").arg(filter.ProjectId);
        if (filter.CustomerId != 0) conditions << QStringLiteral("Job.FidCustomer=%1").arg(filter.CustomerId);
        if (!filter.PlaceIds.isEmpty())
            conditions << QStringLiteral("Job.FIDJobPlace in (%1)").arg(CheckedIdList(filter.PlaceIds));
        // Only DateFrom decides whether a period applies, and between includes both ends.
        if (filter.DateFrom > 0)
            conditions << QStringLiteral("Job.JobDate between %1 and %2")
                              .arg(TFormBaseData::DateToSQL(filter.DateFrom), TFormBaseData::DateToSQL(filter.DateTo));
        // Completed values other than 0 and 1 add no condition.
        if (filter.Completed == 0) conditions << QStringLiteral("Job.Completed=0");
        if (filter.Completed == 1) conditions << QStringLiteral("Job.Completed=1");
        // A pattern made only of asterisks, such as the default "**", adds no condition.
        if (!QString(filter.NameFilter).remove(QLatin1Char('*')).isEmpty()) {
            conditions << QStringLiteral("Job.PlanJob like ? escape '\\'");
            params << FilterToLikePattern(filter.NameFilter);
        }
    } else if (!filter.TaskIds.isEmpty()) {
        conditions << QStringLiteral("Job.FIDTask in (%1)").arg(CheckedIdList(filter.TaskIds));
    } else {
        conditions << QStringLiteral("Job.FIDTask=%1").arg(filter.TaskId);
    }
    // Conditions are joined with "and", and with no filter at all the where line is left out.
    if (!conditions.isEmpty()) lines << QStringLiteral("where ") + conditions.join(QStringLiteral(" and "));
    if (!orderLine.isEmpty()) lines << orderLine;
    return lines;
}

TQueryPtr OpenJobList(TdmMain& data, const TJobListFilter& filter, const QString& orderLine, TQueryPtr query,
                      TJobListColumns columns) {
    QVariantList params;
    const QStringList lines = JobListStatement(filter, orderLine, params, columns);
    // A query that is passed in is reused and reopened with the new statement.
    if (!query) query = data.CreateQuery();
    query->SetUpdateTable(QStringLiteral("Job"));
    data.OpenSQL(lines.join(QLatin1Char('\n')), *query, params);
    return query;
}
