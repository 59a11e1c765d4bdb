/*
 * Makes reminder and job rows through the model's own objects and their save paths, and finds a
 * job's reminder row by the job id.
 */
#include "support/ReminderRows.h"

#include "model/DmMain.h"
#include "model/Job.h"
#include "model/ReminderObject.h"

int AddFreeReminder(TdmMain& data, const QString& text, TDateTime moment, int jobId) {
    TReminderObject reminder(data);
    reminder.TextReminder = text;
    reminder.DateTimeReminder = moment;
    reminder.FIDJob = jobId;
    // The value Save returns is handed back as the new reminder's id.
    return reminder.Save();
}

int AddJobWithReminder(TdmMain& data, const QString& title, TDateTime date, TDateTime start, int remindFor) {
    TJob job(data);
    job.PlanJob = title;
    job.JobDate = date;
    job.TimePlanStart = start;
    job.RemindFor = remindFor;
    return data.SaveJob(job);
}

int ReminderOfJob(TdmMain& data, int jobId) {
    // toInt turns a null or missing result into 0, which is the answer for a job without a
    // reminder.
    return data.SelectValue(QStringLiteral("select idReminder from Reminder where FIDJob=?"), {jobId}).toInt();
}
