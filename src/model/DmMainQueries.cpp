/*
 * Builds and opens the queries behind the job, task and reference lists, and holds a few counts
 * and small job edits. Each Open method takes an optional query to reuse, or gets a new one from
 * CreateQuery, opens its SQL into it and hands it back, so a caller can keep one query object
 * across refreshes. Some of them set JobBeforePost, TaskBeforePost or the Job update table so that
 * edits made through the query can be posted. The editing methods read and write inside a
 * TTransactionScope.
 */
#include <cmath>

#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/Clock.h"
#include "storage/IdList.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"
#include "storage/TransactionScope.h"

namespace {

// Hands back the given query when there is one, or a new one from CreateQuery.
TQueryPtr Reuse(TdmMain& data, TQueryPtr query) { return query ? std::move(query) : data.CreateQuery(); }

// First piece, then the in-list when ids are given, then the order.
QString ById(const QString& select, const QString& key, const QString& ids, const QString& order) {
    // The ids text goes into the SQL as given once CheckedIdList of it is non-empty; otherwise
    // every row is listed. Example: ById("select * from Task", "IDTask", "3,5", " order by X")
    // gives select * from Task where IDTask in (3,5) order by X.
    QString sql = select;
    if (!CheckedIdList(ids).isEmpty()) sql += QStringLiteral(" where %1 in (%2)").arg(key, ids);
    return sql + order;
}

// A duration just at the threshold counts as reaching it, whatever its last binary digit.
double ShowThreshold(TDateTime minimum) { return minimum - 0.5 / kMsPerDay; }

}  // namespace

// The left join keeps jobs without a periodicity; for them the Periodicity columns are null. Edits
// go back to Job through JobBeforePost.
TQueryPtr TdmMain::OpenJobs(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    query->BeforePost = JobBeforePost;
    query->SetUpdateTable(QStringLiteral("Job"));
    OpenSQL(ById(QStringLiteral("select * from Job left join Periodicity on Job.FidPeriodicity=Periodicity.idPeriodicity"),
                 QStringLiteral("IDJob"), ids, QStringLiteral(" order by IDJob")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenJobsWhere(const QString& condition, const QString& order, TDateTime date, TQueryPtr query,
                                 const QVariantList& params) {
    // Runs before the select, so any rows it writes are already in the result.
    ExtendSeriesHorizon(date);
    QStringList lines{QStringLiteral("select * from Job left join Periodicity on Job.FidPeriodicity=Periodicity.idPeriodicity")};
    // The condition text is placed into the SQL as given, while its values travel separately in
    // params.
    if (!condition.isEmpty()) lines << QStringLiteral("where ") + condition;
    if (!order.isEmpty()) lines << QStringLiteral(" ") + order;
    query = Reuse(*this, std::move(query));
    query->SetUpdateTable(QStringLiteral("Job"));
    OpenSQL(lines.join(QLatin1Char('\n')), *query, params);
    return query;
}

TQueryPtr TdmMain::OpenDayPlacedJobs(int jobId, TDateTime date, TQueryPtr query) {
    // Lists a day's jobs that are shown in the work day, meaning the planned or actual time
    // reaches the minimum. A jobId of 0 lists all of them; any other value narrows the list to
    // that one job.
    const double minimum = ShowThreshold(FSettings->MinJobDurationForShowInWorkDay);
    QString condition = QStringLiteral("JobDate=? and coalesce(NotShowInWorkDay, 0)=0 and ((TimePlanExecution>=?) or "
                                       "(TimeFactExecution>=?)) ");
    // DateOf drops the time part, so JobDate is compared with the day itself.
    QVariantList params{DateOf(date), minimum, minimum};
    if (jobId != 0) {
        condition += QStringLiteral("and IDJob=? ");
        params << jobId;
    }
    return OpenJobsWhere(condition, QStringLiteral("order by TimePlanExecution desc, IDJob"), date, std::move(query), params);
}

// Gives the counterpart of OpenDayPlacedJobs for the same day: jobs marked NotShowInWorkDay, or
// jobs whose planned and actual times are both below the minimum or null. Importance columns are
// joined in.
TQueryPtr TdmMain::OpenDayUnplacedJobs(TDateTime date, TQueryPtr query) {
    const double minimum = ShowThreshold(FSettings->MinJobDurationForShowInWorkDay);
    query = Reuse(*this, std::move(query));
    query->SetUpdateTable(QStringLiteral("Job"));
    OpenSQL(QStringLiteral("select * from Job left join Importance on Job.FidImportance=Importance.IDImportance "
                           "where (JobDate=?) and ((coalesce(NotShowInWorkDay, 0)<>0) or "
                           "(((TimePlanExecution<?) or (TimePlanExecution is null)) and "
                           "((TimeFactExecution<?) or (TimeFactExecution is null))))"),
            *query, {DateOf(date), minimum, minimum});
    return query;
}

// Open jobs with no actual time and no planned start, where a start of 0 counts as none.
TQueryPtr TdmMain::OpenUntimedOpenJobs(TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    query->BeforePost = JobBeforePost;
    OpenSQL(QStringLiteral("select * from Job where coalesce(Completed, 0)=0 and TimeFactExecution is null and "
                           "((TimePlanStart is null) or (TimePlanStart=0))"),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenTasks(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    query->BeforePost = TaskBeforePost;
    OpenSQL(ById(QStringLiteral("select * from Task"), QStringLiteral("IDTask"), ids, QStringLiteral(" order by NameTask collate RUSSIAN")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenPersons(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(ById(QStringLiteral("select * from Person"), QStringLiteral("IDPerson"), ids,
                 QStringLiteral(" order by NamePerson collate RUSSIAN")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenCustomers(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(ById(QStringLiteral("select * from Customer"), QStringLiteral("IDCustomer"), ids,
                 QStringLiteral(" order by NameCustomer collate RUSSIAN")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenProjects(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(ById(QStringLiteral("select * from Project"), QStringLiteral("IDProject"), ids,
                 QStringLiteral(" order by NameProject collate RUSSIAN")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenPeriodicities(const QString& ids, TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(ById(QStringLiteral("select Periodicity.* from Periodicity"), QStringLiteral("idPeriodicity"), ids,
                 QStringLiteral(" order by idPeriodicity")),
            *query);
    return query;
}

TQueryPtr TdmMain::OpenImportance(TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(QStringLiteral("select * from Importance order by Weight desc"), *query);
    return query;
}

TQueryPtr TdmMain::OpenKindJobs(TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    // Kinds whose names contain -- are left out of the list.
    OpenSQL(QStringLiteral("select * from KindJob where NameKindJob not like '%--%' order by NameKindJob collate RUSSIAN"), *query);
    return query;
}

TQueryPtr TdmMain::OpenJobPlaces(TQueryPtr query) {
    query = Reuse(*this, std::move(query));
    OpenSQL(QStringLiteral("select * from JobPlace order by NameJobPlace collate RUSSIAN"), *query);
    return query;
}

// An aggregate without group by always returns one row, so a day without jobs still gives
// TotalJobs 0, with null sums.
TDayTotals TdmMain::GetDayTotals(TDateTime date) {
    auto totals = OpenSQL(QStringLiteral("select sum(TimePlanExecution) as TimePlan, sum(TimeFactExecution) as TimeFact, "
                                         "count(*) as TotalJobs from Job where JobDate=?"),
                          {DateOf(date)});
    return {totals->AsInteger(QStringLiteral("TotalJobs")), totals->AsFloat(QStringLiteral("TimePlan")),
            totals->AsFloat(QStringLiteral("TimeFact"))};
}

// Counts only leaf tasks, that is, tasks no other task names as its parent, that are not completed
// and have a planned completion date. Example: due in 3 days with 0.15 of a day of effort gives
// 216 minutes against 180, so the task is tight; 0.125 gives exactly 180 and is not.
TTaskDeadlines TdmMain::CountTaskDeadlines() {
    auto tasks = OpenSQL(QStringLiteral(
        "select DatePlanCompletion, Laboriousness from Task where (IDTask not in (select FIDParentTask from Task "
        "where FIDParentTask is not null)) and ((DateFactCompletion is null) or (DateFactCompletion=0)) "
        "and (DatePlanCompletion is not null) and (DatePlanCompletion<>0)"));
    TTaskDeadlines result;
    const TDateTime today = TClock::Today();
    for (; !tasks->Eof(); tasks->Next()) {
        // Negative when the planned date lies before today, and 0 on the day itself.
        const int days = DaysDiff(tasks->Value(0).toDouble(), today);
        if (days == 0)
            ++result.DueToday;
        else if (days < 0)
            ++result.Overdue;
        // More than an hour of effort per remaining day, counted in whole minutes so that exactly
        // one hour a day is not tight.
        else if (std::llround(tasks->Value(1).toDouble() * 1440) > 60LL * days)
            ++result.Tight;
    }
    return result;
}

bool TdmMain::TaskHasJobs(int taskId) {
    return SelectValue(QStringLiteral("select count(*) from Job where FIDTask=?"), {taskId}).toInt() > 0;
}

bool TdmMain::TaskHasChildren(int taskId) {
    return SelectValue(QStringLiteral("select count(*) from Task where FIDParentTask=?"), {taskId}).toInt() > 0;
}

// Ids of 0 or below are ignored. The day's actual total is recounted only after the commit.
void TdmMain::AddUnallocatedTime(int jobId) {
    if (jobId <= 0) return;
    // The spent time is read and raised under the write lock, so time another program adds
    // meanwhile is not lost.
    TTransactionScope transaction(*this);
    auto job = OpenJobs(QString::number(jobId));
    job->Edit();
    job->SetValue(QStringLiteral("TimeFactExecution"),
                  NormaliseTime(job->AsFloat(QStringLiteral("TimeFactExecution")) + FUnallocatedTime));
    job->Post();
    transaction.Commit();
    CalcDayFactTime();
}

// Takes the split job's planned time from the job's planned time, using only the time parts.
// Example: 0.25 − 0.1 leaves 0.15, while 0.1 − 0.25 leaves 0. If either job is missing, it returns
// without committing.
void TdmMain::SubtractPlanTime(int jobId, int splitJobId) {
    TTransactionScope transaction(*this);
    auto job = OpenJobs(QString::number(jobId));
    auto split = OpenJobs(QString::number(splitJobId));
    if (job->IsEmpty() || split->IsEmpty()) return;
    job->Edit();
    // A part larger than the whole leaves no plan rather than a negative one.
    const TDateTime rest = TimeOf(job->AsFloat(QStringLiteral("TimePlanExecution"))) -
                           TimeOf(split->AsFloat(QStringLiteral("TimePlanExecution")));
    job->SetValue(QStringLiteral("TimePlanExecution"), std::max(rest, 0.0));
    job->Post();
    transaction.Commit();
}

// A date of 0 asks the user for one, offering the day after tomorrow; cancelling leaves the job
// untouched.
void TdmMain::PostponeJob(TJob& job, TDateTime date) {
    if (date == 0) {
        TDateTime chosen = TClock::Today() + 2;
        if (!Prompt().AskDateTime(QStringLiteral("Запланировать на..."), job.PlanJob, chosen))
            return;
        date = chosen;
    }
    if (date == 0) return;
    job.JobDate = date;
    job.Save();
}
