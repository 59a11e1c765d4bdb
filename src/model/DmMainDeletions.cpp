/*
 * Deletes jobs, whole repeating series and reminders that belong to no job, capturing the removed
 * rows first so the deletion log can record them. Each multi-job or series deletion runs inside
 * one transaction and rechecks the completion of the tasks the removed jobs belonged to. Only
 * after commit does it reload reminders and broadcast change messages to the open forms. On a
 * database error nothing is committed: reminders are reloaded, the message is shown and the call
 * reports nothing deleted.
 */
#include <QSet>

#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/RussianPlural.h"
#include "storage/TransactionScope.h"

// Captures the job's rows into rows before deleting them, so the log can hold them. An unmodified
// member of a series (Modified 0) has ExtendSeries called first. Returns DeleteJobReminder's
// result, which is non-zero when a reminder was involved.
int TdmMain::RemoveJobRows(TJob& job, TDeletedRows& rows) {
    rows.CaptureJob(*this, job.ID);
    if (job.Modified == 0 && job.FidPeriodicity > 0) ExtendSeries(job);
    const int reminder = DeleteJobReminder(job.ID);
    ExecSQL(QStringLiteral("delete from Job where IDJob=?"), {job.ID});
    return reminder;
}

// Captures the whole series by its periodicity id before DeleteSeries removes it, then logs it
// under the job's PlanJob text.
void TdmMain::RemoveSeries(TJob& job) {
    TDeletedRows rows;
    rows.CaptureSeries(*this, job.FidPeriodicity);
    DeleteSeries(job);
    TDeletionLog::Record(*this, QStringLiteral("повторяющееся дело «%1»").arg(job.PlanJob), rows);
}

int TdmMain::DeleteJobs(const QList<int>& ids) {
    // A single id goes through DeleteJobById, which has its own transaction and error prompt.
    if (ids.size() == 1) return DeleteJobById(ids.first()) > 0 ? 1 : 0;
    int deleted = 0;
    bool reminders = false;
    QSet<int> tasks;
    try {
        TTransactionScope transaction(*this);
        TDeletedRows rows;
        for (const int id : ids) {
            TJob job(*this, id);
            // Ids whose job no longer exists are skipped and not counted.
            if (LoadJob(job) == 0) continue;
            // The call comes before the OR, so every job's reminder is removed even after an
            // earlier job has set the flag.
            reminders = RemoveJobRows(job, rows) != 0 || reminders;
            if (job.FIDTask > 0) tasks.insert(job.FIDTask);
            ++deleted;
        }
        QSet<int> changed;
        for (const int task : std::as_const(tasks))
            if (CheckTaskCompletionById(task) > 0) changed.insert(task);
        TDeletionLog::Record(*this,
                             RussianCount(deleted, QStringLiteral("дело"), QStringLiteral("дела"),
                                          QStringLiteral("дел")),
                             rows);
        transaction.Commit();
        // Swapped in after commit, so the broadcasts below name only the tasks whose completion
        // changed.
        tasks = changed;
    } catch (const EDatabaseError& error) {
        // Nothing was committed, so the reminders held in memory are reloaded to match the
        // database and 0 is returned.
        ReloadRemindersAfterRollback();
        Prompt().Error(error.Message());
        return 0;
    }
    if (reminders) {
        LoadDueReminders();
        BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    }
    for (const int task : std::as_const(tasks))
        BroadcastToForms(WM_TASK_CHANGED, task, CHANGE_SAVED);
    return deleted;
}

bool TdmMain::DeleteWholeSeries(TJob& job) {
    // A job outside any series has nothing to remove.
    if (job.FidPeriodicity <= 0) return false;
    QSet<int> tasks;
    try {
        TTransactionScope transaction(*this);
        auto linked = OpenSQL(
            QStringLiteral("select distinct FIDTask from Job where FidPeriodicity=? and FIDTask>0"),
            {job.FidPeriodicity});
        // The linked tasks are read before the series rows are deleted, since afterwards no row
        // links them.
        for (; !linked->Eof(); linked->Next()) tasks.insert(linked->Value(0).toInt());
        RemoveSeries(job);
        QSet<int> changed;
        for (const int task : std::as_const(tasks))
            if (CheckTaskCompletionById(task) > 0) changed.insert(task);
        transaction.Commit();
        tasks = changed;
    } catch (const EDatabaseError& error) {
        ReloadRemindersAfterRollback();
        Prompt().Error(error.Message());
        return false;
    }
    // Reloaded without checking, since RemoveSeries reports no reminder count.
    LoadDueReminders();
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_DELETED);
    for (const int task : std::as_const(tasks))
        BroadcastToForms(WM_TASK_CHANGED, task, CHANGE_SAVED);
    return true;
}

// Captures and logs a reminder that belongs to no job. It deletes nothing itself, so it must run
// while the row still exists. A reminder tied to a job, or an id with no row, leaves no log entry.
void TdmMain::NoteFreeReminderDeletion(int reminderId) {
    TDeletedRows rows;
    rows.Capture(*this, QStringLiteral("Reminder"),
                 QStringLiteral("idReminder=? and (FIDJob is null or FIDJob=0)"), {reminderId});
    if (rows.IsEmpty()) return;
    // The log text is the TextReminder of the first captured row.
    const QString text =
        TDeletedRows::Value(rows.Rows(QStringLiteral("Reminder")).first().toObject(),
                            QStringLiteral("TextReminder"))
            .toString();
    TDeletionLog::Record(*this, QStringLiteral("напоминание «%1»").arg(text), rows);
}
