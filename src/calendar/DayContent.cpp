/*
 * Gathers one day's content in the constructor: the jobs placed on the time grid, the other jobs
 * and the totals. The date is cut to its day. The importance weights are read first, and the
 * placed rows become TLayoutJob values whose weights are resolved. Those values then go into
 * FLayout.Reload with the current clock time. Titles and completion are kept beside the layout,
 * keyed by IDJob.
 */
#include "calendar/DayContent.h"

#include "calendar/ImportanceWeights.h"
#include "model/DmMain.h"
#include "storage/Clock.h"

// Only the columns the layout works with are copied; the title and completion flag are stored
// separately by the caller.
TLayoutJob TDayContent::LayoutJobOf(const TMyQuery& row) {
    TLayoutJob job;
    job.IDJob = row.AsInteger(QStringLiteral("IDJob"));
    job.JobDate = row.AsFloat(QStringLiteral("JobDate"));
    job.TimePlanStart = row.AsFloat(QStringLiteral("TimePlanStart"));
    job.TimePlanStartisPlan = row.AsBoolean(QStringLiteral("TimePlanStartisPlan"));
    job.TimePlanExecution = row.AsFloat(QStringLiteral("TimePlanExecution"));
    job.TimeFactExecution = row.AsFloat(QStringLiteral("TimeFactExecution"));
    job.NotShowInWorkDay = row.AsBoolean(QStringLiteral("NotShowInWorkDay"));
    job.FIDTask = row.AsInteger(QStringLiteral("FIDTask"));
    job.FidProject = row.AsInteger(QStringLiteral("FidProject"));
    job.FidImportance = row.AsInteger(QStringLiteral("FidImportance"));
    return job;
}

TDayContent::TDayContent(TdmMain& data, TDateTime date, int pixelsPerDay)
    : FDate(DateOf(date)),
      FLayout(TDayLayoutSettings{DateOf(date), data.Settings().DefaultTimeStart, pixelsPerDay}) {
    // The weight table must be complete before Resolve applies it to the jobs.
    TImportanceWeights weights;
    auto importance = data.OpenImportance();
    for (; !importance->Eof(); importance->Next())
        weights.Add(importance->AsInteger(QStringLiteral("IDImportance")), importance->AsInteger(QStringLiteral("Weight")));

    auto placed = data.OpenDayPlacedJobs(0, FDate);
    std::vector<TLayoutJob> jobs;
    jobs.reserve(placed->RecordCount());
    for (; !placed->Eof(); placed->Next()) {
        jobs.push_back(LayoutJobOf(*placed));
        FTitles.insert(jobs.back().IDJob, placed->AsString(QStringLiteral("PlanJob")));
        if (placed->AsBoolean(QStringLiteral("Completed"))) FCompleted.insert(jobs.back().IDJob);
    }
    // Weights are resolved before the jobs move into the layout; after the move, the local vector
    // is not used again.
    weights.Resolve(jobs);
    FLayout.Reload(std::move(jobs), TClock::Now());

    // Jobs not placed on the grid are kept as plain records in FOtherJobs, in query order.
    auto others = data.OpenDayUnplacedJobs(FDate);
    for (; !others->Eof(); others->Next()) {
        TDayOtherJob job;
        job.IDJob = others->AsInteger(QStringLiteral("IDJob"));
        job.PlanJob = others->AsString(QStringLiteral("PlanJob"));
        job.TimePlanStart = others->AsFloat(QStringLiteral("TimePlanStart"));
        job.TimePlanExecution = others->AsFloat(QStringLiteral("TimePlanExecution"));
        job.TimeFactExecution = others->AsFloat(QStringLiteral("TimeFactExecution"));
        job.Completed = others->AsBoolean(QStringLiteral("Completed"));
        job.NameImportance = others->AsString(QStringLiteral("NameImportance"));
        FOtherJobs.push_back(job);
    }
    FTotals = data.GetDayTotals(FDate);
}
