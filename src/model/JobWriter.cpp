/*
 * Writes job rows, either into a query row or through one prepared insert. The insert path appends
 * a row to FValues, an empty query over kColumns, and fills it with WriteJob. It runs
 * TdmMain::JobBeforePost on that row, binds the resulting values and then cancels the row, so
 * every insert gets the same value rules as other job rows. When the next job matches the last
 * bound one except for its date, only the date is rebound.
 */
#include "model/JobWriter.h"


#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/DatabaseError.h"
#include "storage/TimeHelpers.h"

namespace {
// The order must match the values array in WriteJob and the placeholder positions of the insert;
// position 1 is JobDate, which Insert rebinds by index.
const QStringList kColumns{
    QStringLiteral("JobSettingDate"), QStringLiteral("JobDate"), QStringLiteral("PlanJob"),
    QStringLiteral("TimePlanStart"), QStringLiteral("TimePlanStartisPlan"), QStringLiteral("TimePlanExecution"),
    QStringLiteral("TimeFactExecution"), QStringLiteral("Completed"), QStringLiteral("PlanJobDescription"),
    QStringLiteral("Maked"), QStringLiteral("NotShowInWorkDay"), QStringLiteral("RemindFor"),
    QStringLiteral("FIDJobPlace"), QStringLiteral("FIDKindJob"), QStringLiteral("FIDTask"),
    QStringLiteral("FidImportance"), QStringLiteral("FidCustomer"), QStringLiteral("FidPerson"),
    QStringLiteral("FidProject"), QStringLiteral("Modified"), QStringLiteral("FidPeriodicity")};

// Compares every written column except JobDate, which is the one column Insert may rebind alone.
bool SameButDate(const TJob& a, const TJob& b) {
    return a.JobSettingDate == b.JobSettingDate && a.PlanJob == b.PlanJob && a.TimePlanStart == b.TimePlanStart &&
           a.TimePlanStartisPlan == b.TimePlanStartisPlan && a.TimePlanExecution == b.TimePlanExecution &&
           a.TimeFactExecution == b.TimeFactExecution && a.Completed == b.Completed &&
           a.PlanJobDescription == b.PlanJobDescription && a.Maked == b.Maked &&
           a.NotShowInWorkDay == b.NotShowInWorkDay && a.RemindFor == b.RemindFor && a.FIDJobPlace == b.FIDJobPlace &&
           a.FIDKindJob == b.FIDKindJob && a.FIDTask == b.FIDTask && a.FidImportance == b.FidImportance &&
           a.FidCustomer == b.FidCustomer && a.FidPerson == b.FidPerson && a.FidProject == b.FidProject &&
           a.Modified == b.Modified && a.FidPeriodicity == b.FidPeriodicity;
}

}  // namespace

void WriteJob(TMyQuery& row, const TJob& job) {
    const QVariant values[] = {job.JobSettingDate,
                               job.JobDate,
                               job.PlanJob,
                               NormaliseTime(job.TimePlanStart),
                               job.TimePlanStartisPlan,
                               NormaliseTime(job.TimePlanExecution),
                               NormaliseTime(job.TimeFactExecution),
                               job.Completed,
                               job.PlanJobDescription,
                               job.Maked,
                               job.NotShowInWorkDay,
                               job.RemindFor,
                               job.FIDJobPlace,
                               job.FIDKindJob,
                               job.FIDTask,
                               job.FidImportance,
                               job.FidCustomer,
                               job.FidPerson,
                               job.FidProject,
                               job.Modified,
                               job.FidPeriodicity};
    // Keeps the value count equal to kColumns, since the loop below indexes both by the same
    // position.
    static_assert(std::size(values) == 21);
    for (int i = 0; i < kColumns.size(); ++i) row.SetValue(kColumns[i], values[i]);
}

TJobWriter::TJobWriter(TdmMain& data) : FValues(data), FData(data) {
    // An empty result over exactly the written columns holds the values while the rules apply.
    data.OpenSQL(QStringLiteral("select %1 from Job where 0=1").arg(kColumns.join(QLatin1Char(','))), FValues);
    const QString marks = QStringList(kColumns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    // Twenty-one placeholders, one per column, bound initially to null values.
    FInsert = data.Prepare(
        QStringLiteral("insert into Job (%1) values (%2)").arg(kColumns.join(QLatin1Char(',')), marks),
        QVariantList(kColumns.size()));
}

TJobWriter::~TJobWriter() = default;

int TJobWriter::Insert(const TJob& job) {
    constexpr int kJobDate = 1;
    // On the first insert FBound is null, so the full path always runs once.
    if (FBound && SameButDate(*FBound, job)) {
        // The rule for a job's date: its whole-day part.
        FInsert->Bind(kJobDate, DateOf(job.JobDate));
    } else {
        // The appended row is only a scratch area: Cancel discards it, so FValues stays empty and
        // nothing is posted through it.
        FValues.Append();
        WriteJob(FValues, job);
        TdmMain::JobBeforePost(FValues);
        for (int i = 0; i < kColumns.size(); ++i) FInsert->Bind(i, FValues.Value(i));
        FValues.Cancel();
        // Kept so the next job can be checked with SameButDate; the bound values stay in the
        // statement until replaced.
        FBound = std::make_unique<TJob>(job);
    }
    FInsert->Run();
    // The id comes from the connection's last insert, narrowed to int.
    return static_cast<int>(FData.LastInsertId());
}
