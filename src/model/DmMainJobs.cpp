/*
 * Loads, saves and deletes single jobs, keeping their repeating series, their reminders and the
 * completion of their tasks in step. SaveJob reads the stored row inside the write transaction and
 * compares it with the record. It then either leaves the row alone, edits only the changed
 * columns, inserts the job, or rebuilds, updates, detaches or deletes the job's series. After
 * commit it reloads reminders and broadcasts change messages. When FCopyWriter is set, new copies
 * are inserted through it and task checks and reminder news are gathered in it instead.
 */
#include <optional>

#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/JobWriter.h"
#include "model/PeriodicityRow.h"
#include "repeat/RepeatDates.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"
#include "storage/TransactionScope.h"

namespace {

// Timing covers date, planned start, planned duration or rule; Other covers any remaining compared
// column.
enum class TJobChange { None, Timing, Other };

// Thrown as database errors, so the usual rollback and message path shows them.
const QString kJobGone = QStringLiteral("Дело удалено другой программой. Изменения не сохранены.");
const QString kJobTaskGone = QStringLiteral("Задача дела удалена другой программой. Дело не сохранено: выберите другую задачу.");

// Compared to the minute as MinuteOfDay gives it, so starts differing only in seconds count as the
// same.
bool SameMinute(const TMyQuery& row, const QString& column, TDateTime value) {
    return MinuteOfDay(row.AsFloat(column)) == MinuteOfDay(value);
}

// Compares the stored row with the record, timing first: a change of date, start, planned
// duration or rule is what makes a series edit rebuild the series.
TJobChange CompareWithStored(const TMyQuery& row, const TJob& job) {
    // The record's JobDate is compared by its day only. A timing difference returns at once,
    // without checking the rest.
    if (row.AsFloat(QStringLiteral("JobDate")) != DateOf(job.JobDate) ||
        !SameMinute(row, QStringLiteral("TimePlanStart"), job.TimePlanStart) ||
        !SameMinute(row, QStringLiteral("TimePlanExecution"), job.TimePlanExecution) ||
        RuleDiffers(ReadPeriodicityRule(row), job.RepeatRule))
        return TJobChange::Timing;
    const bool same =
        row.AsFloat(QStringLiteral("JobSettingDate")) == job.JobSettingDate &&
        row.AsString(QStringLiteral("PlanJob")) == job.PlanJob &&
        row.AsBoolean(QStringLiteral("TimePlanStartisPlan")) == job.TimePlanStartisPlan &&
        SameMinute(row, QStringLiteral("TimeFactExecution"), job.TimeFactExecution) &&
        row.AsBoolean(QStringLiteral("Completed")) == job.Completed &&
        row.AsString(QStringLiteral("PlanJobDescription")) == job.PlanJobDescription &&
        row.AsString(QStringLiteral("Maked")) == job.Maked &&
        row.AsBoolean(QStringLiteral("NotShowInWorkDay")) == job.NotShowInWorkDay &&
        row.AsInteger(QStringLiteral("RemindFor")) == job.RemindFor &&
        row.AsInteger(QStringLiteral("FIDJobPlace")) == job.FIDJobPlace &&
        row.AsInteger(QStringLiteral("FIDKindJob")) == job.FIDKindJob &&
        row.AsInteger(QStringLiteral("FIDTask")) == job.FIDTask &&
        row.AsInteger(QStringLiteral("FidImportance")) == job.FidImportance &&
        row.AsInteger(QStringLiteral("FidCustomer")) == job.FidCustomer &&
        row.AsInteger(QStringLiteral("FidPerson")) == job.FidPerson &&
        row.AsInteger(QStringLiteral("FidProject")) == job.FidProject &&
        row.AsInteger(QStringLiteral("Modified")) == job.Modified &&
        row.AsInteger(QStringLiteral("FidPeriodicity")) == job.FidPeriodicity;
    return same ? TJobChange::None : TJobChange::Other;
}

}  // namespace

// With no dataset, the job is opened by its ID. An empty or exhausted dataset returns 0 and leaves
// the record as it was.
int TdmMain::LoadJob(TJob& job, TMyQuery* dataset) {
    TQueryPtr own;
    if (!dataset) {
        own = OpenJobs(QString::number(job.ID));
        dataset = own.get();
    }
    const TMyQuery& row = *dataset;
    if (row.IsEmpty() || row.Eof()) return 0;
    job.SetID(row.AsInteger(QStringLiteral("IDJob")));
    ReadColumns(job, row, TJob::Columns());
    // Some job lists are not joined with the rule; their rows leave it to be read on its own.
    TPeriodicityRule rule;
    if (row.HasField(QStringLiteral("DateBegin")))
        rule = ReadPeriodicityRule(row);
    else if (job.FidPeriodicity > 0)
        if (auto stored = LoadJobPeriodicity(job); !stored->IsEmpty()) rule = ReadPeriodicityRule(*stored);
    // DateBegin is always taken from what was read; the rest of the rule is replaced only when
    // DateBegin is positive.
    job.RepeatRule.DateBegin = rule.DateBegin;
    if (rule.DateBegin > 0) job.RepeatRule = rule;
    job.RememberStored();
    return job.ID;
}

int TdmMain::SaveJob(TJob& job) {
    // Read once at the start: the writer decides how a new copy is inserted and whether task and
    // reminder news is deferred.
    TJobWriter* const copyWriter = FCopyWriter;
    // Copy of the record, restored on failure so a failed save leaves the record as the caller had
    // it.
    const TJob before = job;
    FSaveJobFailed = false;
    // Once committed the job is stored, whatever fails afterwards (reloading reminders, a window
    // that re-reads its list on the news).
    bool committed = false;
    bool seriesDeleted = false;
    try {
        // The stored row is read under the write lock: nothing another program writes can slip in
        // between reading it and writing what this save changed.
        TTransactionScope transaction(*this);
        // A new copy has no stored row to read.
        TQueryPtr row = copyWriter && job.ID == 0 ? nullptr : OpenJobs(QString::number(job.ID));
        const bool isNew = !row || row->IsEmpty();
        // An existing ID with no row means another program deleted the job, so the save is
        // refused.
        if (isNew && job.ID != 0) throw EDatabaseError(kJobGone);
        std::optional<TJob> stored;
        bool timingChanged = false;
        int oldSeries = 0;
        int oldTask = 0;
        if (!isNew) {
            stored.emplace(job);
            LoadJob(*stored, row.get());
            KeepOnlyChanges(job, job.LoadedValues, *stored, TJob::Columns());
            // If this edit left the rule as it was loaded, the stored rule wins, so another
            // program's rule change is not overwritten.
            if (!job.LoadedValues.isEmpty() && !RuleDiffers(job.LoadedRule, job.RepeatRule)) {
                job.RepeatRule.DateBegin = stored->RepeatRule.DateBegin;
                if (stored->RepeatRule.DateBegin > 0) job.RepeatRule = stored->RepeatRule;
            }
            const TJobChange change = CompareWithStored(*row, job);
            // Nothing differs: no write and no messages; the record just takes the stored state.
            if (change == TJobChange::None) {
                job.RememberStored();
                return job.ID;
            }
            timingChanged = change == TJobChange::Timing;
            oldSeries = row->AsInteger(QStringLiteral("FidPeriodicity"));
            oldTask = row->AsInteger(QStringLiteral("FIDTask"));
        }
        // The task was looked up before the write lock: another program may have deleted it since.
        if (job.FIDTask > 0 && job.FIDTask != oldTask && SelectValue(QStringLiteral("select count(*) from Task where IDTask=?"), {job.FIDTask}).toInt() == 0) throw EDatabaseError(kJobTaskGone);
        // The rule as the user left it, kept before DateBegin may be zeroed below. Later it tells
        // a rule the user removed apart from one dropped for finished work.
        const TPeriodicityRule rule = job.RepeatRule;
        // Spent time, a result text or completion takes the job out of repetition by clearing
        // DateBegin.
        if (job.TimeFactExecution > 0 || !job.Maked.isEmpty() || job.Completed) job.RepeatRule.DateBegin = 0;
        const bool hasRule = job.RepeatRule.DateBegin > 0;

        bool seriesChanged = false;
        bool rowGone = false;
        if (hasRule && oldSeries > 0) {
            job.FidPeriodicity = oldSeries;
            if (job.EditSeries && timingChanged) {
                // The job's own row is deleted with the series copies, so it is written again as a
                // new row below.
                DeleteSeriesJobs(job);
                rowGone = true;
                SavePeriodicity(job);
                // The search starts the day before the later of today and DateBegin: today 10 May
                // with DateBegin 1 May gives 9 May.
                const TDateTime from = std::max(TClock::Today(), DateOf(job.RepeatRule.DateBegin)) - 1;
                // The rebuilt job counts as an unmodified member of the series.
                job.Modified = 0;
                // A rule with no date left from today keeps the job where it is, as the series' one member.
                if (const TDateTime first = NextRepeatDate(job.RepeatRule, from); first != 0) {
                    job.JobDate = first;
                    GenerateSeriesCopies(job, false, GetDateSequence(), job.JobDate);
                }
                seriesChanged = true;
            } else if (job.EditSeries) {
                // Only non-timing columns changed, so the existing copies are updated instead of
                // rebuilt.
                UpdateSeriesCopies(job);
                seriesChanged = true;
            } else if (job.Modified != 1) {
                ExtendSeries(job);
                job.Modified = 1;
            }
        } else if (hasRule && job.EditSeries) {
            // A job with a rule but no existing series gets its rule saved and copies generated
            // from its own date.
            SavePeriodicity(job);
            GenerateSeriesCopies(job, false, GetDateSequence(), job.JobDate);
            seriesChanged = true;
        } else if (!hasRule && oldSeries > 0) {
            // Only a repetition the user removed ends the series. A rule dropped because this copy
            // holds work (spent time, results, completion) takes just this copy out of it.
            if (job.EditSeries && rule.DateBegin <= 0) {
                // The job is deleted with its series, so the save commits and broadcasts here and
                // returns 0 to say no job remains.
                job.FidPeriodicity = oldSeries;
                RemoveSeries(job);
                transaction.Commit();
                committed = seriesDeleted = true;
                LoadDueReminders();
                BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
                return 0;
            }
            // Finished work leaves the series; the series still keeps a following copy ahead.
            if (job.Modified != 1) {
                // The extension uses a copy carrying the original rule and series, since the job
                // itself leaves the series.
                TJob following = job;
                following.RepeatRule = rule;
                following.FidPeriodicity = oldSeries;
                ExtendSeries(following);
            }
            job.FidPeriodicity = 0;
        }

        // Also true when the series rebuild deleted the job's row.
        const bool inserted = isNew || rowGone;
        if (!row) {
            // Only a new copy written through the copy writer has no row; its ID comes from the
            // writer.
            job.SetID(copyWriter->Insert(job));
        } else {
            if (inserted) {
                row->Append();
                WriteJob(*row, job);
            } else {
                // Only what differs from the stored row: the columns this save changed.
                row->Edit();
                WriteColumns(*row, job, TJob::Columns(), DifferingColumns(job, *stored, TJob::Columns()));
            }
            row->Post();
            job.SetID(row->AsInteger(QStringLiteral("IDJob")));
        }

        // Called inside the transaction with the saved ID, and only when PlanMore is set and a
        // hook is installed.
        if (job.PlanMore && PlanMoreHook) PlanMoreHook(job.ID);

        int reminder = 0;
        // RemindFor is offset by one: 1 sets a reminder with 0, while 0 or less removes any
        // reminder. A removal is reported as a negative value.
        if (job.RemindFor >= 1)
            reminder = SetJobReminder(job.ID, job.RemindFor - 1);
        else if (!inserted)  // a row just inserted has no reminder to remove
            reminder = -DeleteJobReminder(job.ID);

        QList<int> changedTasks;
        // The new task and, if it changed, the old one. A zero entry is skipped, so an unchanged
        // task is handled once.
        for (const int task : {job.FIDTask, oldTask == job.FIDTask ? 0 : oldTask}) {
            if (task <= 0) continue;
            // Under a copy writer the checks are left to it; otherwise each task is checked now,
            // still inside the transaction.
            if (copyWriter)
                copyWriter->Tasks.insert(task);
            else if (CheckTaskCompletionById(task) > 0)
                changedTasks << task;
        }

        transaction.Commit();
        committed = true;
        if (copyWriter) {
            // The writer gathers reminder news, so nothing is broadcast here.
            copyWriter->RemindersChanged = copyWriter->RemindersChanged || reminder != 0;
            return job.ID;
        }
        job.RememberStored();
        for (const int task : std::as_const(changedTasks)) BroadcastToForms(WM_TASK_CHANGED, task, CHANGE_SAVED);
        if (reminder != 0 || seriesChanged) LoadDueReminders();
        if (reminder != 0) BroadcastToForms(WM_REMINDER_CHANGED, reminder, 0);
        if (seriesChanged) BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
        return job.ID;
    } catch (const EDatabaseError& error) {
        // A failure after commit leaves the job saved: the error is shown and the saved ID is
        // returned, or 0 when the series was deleted.
        if (committed && !copyWriter) {
            Prompt().Error(error.Message());
            return seriesDeleted ? 0 : job.ID;
        }
        // Otherwise the record, with its loaded values and rule, is put back as it was before the
        // call, and the failure flag is set.
        job.Assign(before);
        job.SetID(before.ID);
        job.LoadedValues = before.LoadedValues;
        job.LoadedRule = before.LoadedRule;
        FSaveJobFailed = true;
        // The copy writer receives the error so its whole run stops.
        if (copyWriter) throw;
        ReloadRemindersAfterRollback();
        Prompt().Error(error.Message());
        return 0;
    }
}

int TdmMain::DeleteJob(TJob& job) {
    // An unsaved job has nothing to delete.
    if (job.ID == 0) return 0;
    int deleted = 0;
    try {
        // Read before the transaction, also for the log text; a job already gone returns 0 without
        // an error.
        TQueryPtr row = OpenJobs(QString::number(job.ID));
        if (row->IsEmpty()) return 0;
        const int id = job.ID;
        TTransactionScope transaction(*this);
        TDeletedRows rows;
        const int reminder = RemoveJobRows(job, rows);
        // Checked inside the transaction, after the job's row is gone.
        const bool taskChanged = job.FIDTask > 0 && CheckTaskCompletionById(job.FIDTask) > 0;
        TDeletionLog::Record(*this, QStringLiteral("дело «%1»").arg(row->AsString(QStringLiteral("PlanJob"))), rows);
        transaction.Commit();
        // Set after commit so the error handler knows the deletion stands.
        deleted = id;
        if (reminder != 0) {
            LoadDueReminders();
            // Negated, as SaveJob does for a removal, so the message marks a removed reminder.
            BroadcastToForms(WM_REMINDER_CHANGED, -reminder, 0);
        }
        if (taskChanged) BroadcastToForms(WM_TASK_CHANGED, job.FIDTask, CHANGE_SAVED);
        return id;
    } catch (const EDatabaseError& error) {
        // Reminders are reloaded only when nothing was committed.
        if (deleted == 0) ReloadRemindersAfterRollback();
        Prompt().Error(error.Message());
        // A deletion already committed stays reported as done.
        return deleted;
    }
}

int TdmMain::DeleteJobById(int id) {
    // Id 0 returns 0 without touching the database.
    if (id == 0) return 0;
    TJob job(*this, id);
    try {
        // A load error is shown here and counts as nothing deleted; DeleteJob then reads the row
        // again itself.
        if (LoadJob(job) == 0) return 0;
    } catch (const EDatabaseError& error) {
        Prompt().Error(error.Message());
        return 0;
    }
    return DeleteJob(job);
}
