#include <QScopeGuard>
#include <optional>
#include <QSet>

#include "model/DmMain.h"
#include "model/Job.h"
#include "model/JobWriter.h"
#include "model/PeriodicityRow.h"
#include "repeat/RepeatDates.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {

const QString kHorizonKey = QStringLiteral("datesequence");
// The second bar counts the copies of one series in steps of this many.
constexpr int kCopyBarMaximum = 5;
// How far ahead of today series are generated at most.
constexpr int kHorizonYears = 10;
// Days generated in one write transaction.
constexpr int kBatchDays = 31;

class TProgressWindow {
public:
    TProgressWindow(TPrompt& prompt, const QString& caption, int maximum) : FPrompt(prompt) {
        FPrompt.ProgressStart(caption, maximum);
    }
    ~TProgressWindow() { FPrompt.ProgressEnd(); }
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

private:
    TPrompt& FPrompt;
};

// The day before the rule's first day, or the given day when that is later: continuing from
// here never yields a date before the series begins.
TDateTime NotBeforeBegin(const TPeriodicityRule& rule, TDateTime after) {
    return std::max(DateOf(after), DateOf(rule.DateBegin) - 1);
}

}  // namespace

bool TdmMain::IsPeriodicityChanged(int periodicityId, const TJob& job) {
    auto stored = OpenSQL(QStringLiteral("select * from Periodicity where idPeriodicity=?"), {periodicityId});
    return RuleDiffers(stored->IsEmpty() ? TPeriodicityRule() : ReadPeriodicityRule(*stored), job.RepeatRule);
}

TQueryPtr TdmMain::LoadJobPeriodicity(const TJob& job, TQueryPtr query) {
    if (!query) query = CreateQuery();
    // Keys start at 1, so a job without a rule gets an empty result that a new rule can be added to.
    OpenSQL(QStringLiteral("select * from Periodicity where idPeriodicity=?"), *query,
            {std::max(job.FidPeriodicity, 0)});
    return query;
}

int TdmMain::SavePeriodicity(TJob& job) {
    auto row = LoadJobPeriodicity(job);
    if (row->IsEmpty())
        row->Append();
    else
        row->Edit();
    const TPeriodicityRule& rule = job.RepeatRule;
    row->SetValue(QStringLiteral("DateBegin"), rule.DateBegin);
    row->SetValue(QStringLiteral("DateEnd"), rule.DateEnd);
    row->SetValue(QStringLiteral("NumRepeat"), rule.NumRepeat);
    row->SetValue(QStringLiteral("KindPeriodicity"), int(rule.KindPeriodicity));
    row->SetValue(QStringLiteral("NumDay"), rule.NumDay);
    row->SetValue(QStringLiteral("dayOfWeek"), rule.dayOfWeek);
    row->SetValue(QStringLiteral("NumMonth"), rule.NumMonth);
    row->Post();
    job.FidPeriodicity = row->AsInteger(QStringLiteral("idPeriodicity"));
    return job.FidPeriodicity;
}

TDateTime TdmMain::GetDateSequence() { return static_cast<qint64>(GetConfigNumber(kHorizonKey)); }

TDateTime TdmMain::HorizonLimit() { return DateToDays(DaysToDate(TClock::Today()).addYears(kHorizonYears)); }

bool TdmMain::ExtendSeriesHorizon(TDateTime date) {
    FHorizonError.clear();
    // Later days are shown as they stand: generating ever further would only fill the base.
    const TDateTime day = std::min(DateOf(date), HorizonLimit());
    TDateTime horizon = GetDateSequence();
    // A base that cannot be written is shown as it stands.
    if (horizon >= day || IsReadOnly()) return true;
    const TDateTime start = horizon > 0 ? horizon : std::min(day, TClock::Today());
    const int batches = int((day - start + kBatchDays - 1) / kBatchDays);
    try {
        std::optional<TProgressWindow> progress;
        if (batches > 1) progress.emplace(Prompt(), QStringLiteral("Создание повторяющихся дел"), batches);
        // Batch after batch, each in its own short write transaction that generates the next days
        // and raises the horizon over them: another program waits a moment at most, and a failure
        // between batches leaves every day up to the stored horizon generated once and none after.
        for (int done = 0;; ++done) {
            TTransactionScope transaction(*this);
            // Read under the write lock: another program may have gone further meanwhile, and the
            // horizon never moves back.
            horizon = GetDateSequence();
            if (horizon >= day) break;
            const TDateTime batchEnd = std::min(day, (horizon > 0 ? horizon : start) + kBatchDays);
            GenerateRepeatingJobs(batchEnd, !progress);
            SetConfigNumber(kHorizonKey, batchEnd);
            transaction.Commit();
            if (progress) Prompt().ProgressStep(std::min(done + 1, batches));
        }
    } catch (const EDatabaseError& error) {
        // The batch that failed left nothing; the next look at a later day goes on from the horizon.
        FHorizonError = error.Message();
        ReloadRemindersAfterRollback();
        return false;
    }
    return true;
}

void TdmMain::GenerateRepeatingJobs(TDateTime date, bool showProgress) {
    const TDateTime day = DateOf(date);
    const TDateTime horizon = GetDateSequence();
    // Every series that may still have dates after the horizon, with its latest following copy up
    // to the horizon: a copy moved on its own (modified) says nothing of where the series stands,
    // and a series ending before the new day still has its dates up to its end.
    auto rules = OpenSQL(QStringLiteral("select idPeriodicity, (select max(JobDate) from Job where "
                                        "Job.FidPeriodicity=Periodicity.idPeriodicity and Modified is null and "
                                        "JobDate<=?) as Anchor from Periodicity "
                                        "where (DateEnd is null) or (DateEnd=0) or (DateEnd>?)"),
                         {horizon, horizon});
    if (rules->IsEmpty()) return;
    std::optional<TProgressWindow> progress;
    if (showProgress) progress.emplace(Prompt(), QStringLiteral("Создание повторяющихся дел"), rules->RecordCount());
    TJob templateJob(*this);
    auto following = CreateQuery();
    int done = 0;
    for (; !rules->Eof(); rules->Next()) {
        // The latest following copy carries the series' current attributes.
        OpenSQL(QStringLiteral("select IDJob from Job where FidPeriodicity=? and Modified is null "
                               "order by JobDate desc, IDJob desc limit 1"),
                *following, {rules->Value(0)});
        if (!following->IsEmpty()) {
            templateJob.SetID(following->AsInteger(QStringLiteral("IDJob")));
            LoadJob(templateJob);
            Prompt().ProgressLabel(templateJob.PlanJob);
            // The series' last date up to the horizon, reached from a copy that stands on one of its
            // dates: later dates follow in step, and none up to the horizon is made again.
            const QVariant anchor = rules->Value(1);
            TDateTime latest = anchor.isNull() ? templateJob.JobDate : anchor.toDouble();
            for (TDateTime next = NextRepeatDate(templateJob.RepeatRule, latest); next != 0 && next <= horizon;
                 next = NextRepeatDate(templateJob.RepeatRule, next))
                latest = next;
            const TDateTime next = NextRepeatDate(templateJob.RepeatRule, latest);
            if (next != 0 && next <= day) GenerateSeriesCopies(templateJob, showProgress, day, latest);
        }
        if (showProgress) Prompt().ProgressStep(++done);
    }
}

void TdmMain::GenerateSeriesCopies(const TJob& templateJob, bool showProgress, TDateTime limit, TDateTime after) {
    const TPeriodicityRule& rule = templateJob.RepeatRule;
    const TDateTime from = NotBeforeBegin(rule, after);
    TDateTime date = NextRepeatDate(rule, from);
    if (showProgress) Prompt().ProgressDetail(0, kCopyBarMaximum);
    if (date == 0 || date > limit) return;
    // Dates the series already has: generating again never doubles a copy.
    QSet<qint64> taken;
    if (templateJob.FidPeriodicity > 0) {
        auto existing = OpenSQL(QStringLiteral("select JobDate from Job where FidPeriodicity=? and JobDate>? and JobDate<=?"),
                                {templateJob.FidPeriodicity, from, limit});
        for (; !existing->Eof(); existing->Next()) taken.insert(static_cast<qint64>(existing->Value(0).toDouble()));
    }
    TJob copy(*this);
    copy.AssignAttributes(templateJob);
    TJobWriter writer(*this);
    TJobWriter* const outer = std::exchange(FCopyWriter, &writer);
    const auto restore = qScopeGuard([&] { FCopyWriter = outer; });
    int made = 0;
    for (; date != 0 && date <= limit; date = NextRepeatDate(rule, date)) {
        if (taken.contains(static_cast<qint64>(date))) continue;
        copy.SetID(0);
        copy.JobDate = date;
        if (copy.Save() == 0) throw EDatabaseError(QStringLiteral("Не удалось сохранить копию дела ") + copy.PlanJob);
        if (showProgress) Prompt().ProgressDetail(std::min(++made, kCopyBarMaximum), kCopyBarMaximum);
    }
    FCopyWriter = outer;
    for (const int task : std::as_const(writer.Tasks))
        if (CheckTaskCompletionById(task) > 0) BroadcastToForms(WM_TASK_CHANGED, task, CHANGE_SAVED);
    if (writer.RemindersChanged) {
        LoadDueReminders();
        BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    }
}

void TdmMain::ExtendSeries(TJob& job) {
    if (job.FidPeriodicity <= 0) return;
    const TDateTime today = TClock::Today();
    const QVariant later = SelectValue(QStringLiteral("select IDJob from Job where Modified is null and JobDate>=? "
                                                      "and FidPeriodicity=? and IDJob<>? limit 1"),
                                       {today, job.FidPeriodicity, job.ID});
    if (later.isValid()) return;
    const QVariant latest = SelectValue(QStringLiteral("select max(JobDate) from Job where JobDate>=? and FidPeriodicity=?"),
                                        {today, job.FidPeriodicity});
    // With nothing from today on, the series goes on from its first date that is not in the past.
    const TDateTime after = NotBeforeBegin(job.RepeatRule, latest.isNull() ? today - 1 : latest.toDouble());
    const TDateTime next = NextRepeatDate(job.RepeatRule, after);
    if (next != 0) GenerateSeriesCopies(job, false, next, after);
}

void TdmMain::UpdateSeriesCopies(TJob& job) {
    if (job.Modified != 0 || job.FidPeriodicity <= 0) return;
    auto copies = OpenSQL(QStringLiteral("select * from Job where Modified is null and FidPeriodicity=? and IDJob<>?"),
                          {job.FidPeriodicity, job.ID});
    copies->BeforePost = JobBeforePost;
    for (; !copies->Eof(); copies->Next()) {
        const int id = copies->AsInteger(QStringLiteral("IDJob"));
        if (copies->AsInteger(QStringLiteral("RemindFor")) != job.RemindFor) {
            if (job.RemindFor <= 0)
                DeleteJobReminder(id);
            else
                SetJobReminder(id, job.RemindFor - 1);
        }
        copies->Edit();
        copies->SetValue(QStringLiteral("PlanJob"), job.PlanJob);
        copies->SetValue(QStringLiteral("TimePlanStartisPlan"), job.TimePlanStartisPlan);
        copies->SetValue(QStringLiteral("PlanJobDescription"), job.PlanJobDescription);
        copies->SetValue(QStringLiteral("NotShowInWorkDay"), job.NotShowInWorkDay);
        copies->SetValue(QStringLiteral("RemindFor"), job.RemindFor);
        copies->SetValue(QStringLiteral("FIDJobPlace"), job.FIDJobPlace);
        copies->SetValue(QStringLiteral("FIDKindJob"), job.FIDKindJob);
        copies->SetValue(QStringLiteral("FidImportance"), job.FidImportance);
        copies->SetValue(QStringLiteral("FidCustomer"), job.FidCustomer);
        copies->SetValue(QStringLiteral("FidPerson"), job.FidPerson);
        copies->SetValue(QStringLiteral("FidProject"), job.FidProject);
        copies->Post();
    }
}

void TdmMain::DeleteSeriesJobs(TJob& job) {
    ExecSQL(QStringLiteral("delete from Reminder where FIDJob in (select IDJob from Job where FidPeriodicity=?)"),
            {job.FidPeriodicity});
    ExecSQL(QStringLiteral("delete from Job where FidPeriodicity=?"), {job.FidPeriodicity});
}

void TdmMain::DeleteSeries(TJob& job) {
    DeleteSeriesJobs(job);
    ExecSQL(QStringLiteral("delete from Periodicity where idPeriodicity=?"), {job.FidPeriodicity});
}

int TdmMain::GetSeriesCurrentJob(TJob& job) {
    if (job.FidPeriodicity <= 0) return -1;
    if (job.Modified == 0) return job.ID;
    // The nearest following copy from today on stands for the series, else the latest one.
    const QVariant id = SelectValue(QStringLiteral("select IDJob from Job where Modified is null and FidPeriodicity=? "
                                                   "order by JobDate<? , abs(JobDate-?) limit 1"),
                                    {job.FidPeriodicity, TClock::Today(), TClock::Today()});
    if (!id.isValid()) return -1;
    job.SetID(id.toInt());
    job.Load();
    return job.ID;
}
