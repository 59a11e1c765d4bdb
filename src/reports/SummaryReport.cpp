#include "reports/SummaryReport.h"

#include <algorithm>

#include "model/DmMain.h"
#include "reports/SummaryTaskTree.h"

namespace {

// The jobs of the period: from the start of the first day up to the start of the day after the
// last, so a job dated with a time of day on the last day still counts.
const QString kPeriod = QStringLiteral("Job.JobDate>=? and Job.JobDate<?");

QVariantList PeriodParams(TDateTime start, TDateTime end) {
    return {DateOf(start), DateOf(end) + 1};
}

// One statement reads every row, so the rows and the totals always describe the same jobs.
TSummaryReport ReadRows(TdmMain& data, const QString& sql, const QVariantList& params,
                        TSummaryGrouping grouping) {
    const bool tree = grouping == TSummaryGrouping::Task;
    TMyQuery query(data);
    query.SetSQL(sql);
    query.SetParams(params);
    query.Open();
    TSummaryReport report;
    for (; !query.Eof(); query.Next()) {
        TSummaryRow row;
        row.Name = SummaryNoneName(grouping);
        if (!query.IsNull(QStringLiteral("id"))) {
            row.Id = query.AsInteger(QStringLiteral("id"));
            row.Name = query.AsString(QStringLiteral("Name"));
            if (tree) row.ParentId = query.AsInteger(QStringLiteral("IDParent"));
        }
        row.Plan = query.AsFloat(QStringLiteral("Plan"));
        row.Fact = query.AsFloat(QStringLiteral("Fact"));
        report.TotalPlan += row.Plan;
        report.TotalFact += row.Fact;
        report.Rows << row;
    }
    return report;
}

void SortRows(QList<TSummaryRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TSummaryRow& a, const TSummaryRow& b) {
        if (a.Fact != b.Fact) return a.Fact > b.Fact;
        if (a.Plan != b.Plan) return a.Plan > b.Plan;
        return a.Name < b.Name;
    });
}

// Every table and column named here is program text; the period goes in as parameters.
TSummaryReport ReportByLink(TdmMain& data, TSummaryGrouping grouping, const QString& table,
                            const QString& name, const QString& jobColumn, TDateTime start,
                            TDateTime end) {
    const QString sql =
        QStringLiteral(
            "select %1.ID%1 as id, %1.%2 as Name, sum(Job.TimePlanExecution) as Plan, "
            "sum(Job.TimeFactExecution) as Fact from Job left join %1 on %1.ID%1=Job.%3 where %4 "
            "group by %1.ID%1, %1.%2")
            .arg(table, name, jobColumn, kPeriod);
    TSummaryReport report = ReadRows(data, sql, PeriodParams(start, end), grouping);
    SortRows(report.Rows);
    return report;
}

}  // namespace

TSummaryReport ReportByTask(TdmMain& data, TDateTime start, TDateTime end) {
    // The sums of each task's own jobs, grouped on the job's link alone (no lookup per job), then
    // all ancestors of those tasks: UNION keeps each task once, so a loop in the tree ends the climb.
    // Jobs without a task or whose task is gone form the one row without a key.
    const QString sql = QStringLiteral(
        "with recursive Own(id, Plan, Fact) as (select Job.FIDTask, sum(Job.TimePlanExecution), "
        "sum(Job.TimeFactExecution) from Job where %1 group by Job.FIDTask), "
        "Tree(id) as (select id from Own where id>0 union select Task.FIDParentTask from Task "
        "join Tree on Task.IDTask=Tree.id where Task.FIDParentTask>0) "
        "select Task.IDTask as id, Task.FIDParentTask as IDParent, Task.NameTask as Name, "
        "coalesce(Own.Plan,0) as Plan, coalesce(Own.Fact,0) as Fact "
        "from Tree join Task on Task.IDTask=Tree.id left join Own on Own.id=Tree.id "
        "union all select null, null, null, sum(Plan), sum(Fact) from Own "
        "where not exists (select 1 from Task where Task.IDTask=Own.id) having count(*)>0").arg(kPeriod);
    TSummaryReport report =
        ReadRows(data, sql, PeriodParams(start, end), TSummaryGrouping::Task);
    SumTaskTree(report.Rows);
    SortRows(report.Rows);
    return report;
}

TSummaryReport ReportByProject(TdmMain& data, TDateTime start, TDateTime end) {
    return ReportByLink(data, TSummaryGrouping::Project, QStringLiteral("Project"),
                        QStringLiteral("NameProject"), QStringLiteral("FidProject"), start, end);
}

TSummaryReport ReportByCustomer(TdmMain& data, TDateTime start, TDateTime end) {
    return ReportByLink(data, TSummaryGrouping::Customer, QStringLiteral("Customer"),
                        QStringLiteral("NameCustomer"), QStringLiteral("FidCustomer"), start, end);
}

TSummaryReport ReportByKindJob(TdmMain& data, TDateTime start, TDateTime end) {
    return ReportByLink(data, TSummaryGrouping::KindJob, QStringLiteral("KindJob"),
                        QStringLiteral("NameKindJob"), QStringLiteral("FIDKindJob"), start, end);
}

TSummaryReport BuildSummary(TdmMain& data, TSummaryGrouping grouping, TDateTime start, TDateTime end) {
    switch (grouping) {
    case TSummaryGrouping::Task: return ReportByTask(data, start, end);
    case TSummaryGrouping::Project: return ReportByProject(data, start, end);
    case TSummaryGrouping::Customer: return ReportByCustomer(data, start, end);
    case TSummaryGrouping::KindJob: return ReportByKindJob(data, start, end);
    }
    return {};
}
