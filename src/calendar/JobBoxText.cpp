/*
 * Builds the caption and hint texts of a job's box from the job's fields, adding each labelled
 * line only when its field has content.
 */
#include "calendar/JobBoxText.h"

#include "model/Job.h"
#include "storage/TimeHelpers.h"

QString TJobBoxText::Caption(const TJob& job) {
    QString text = job.PlanJob;
    if (!job.PlanJobDescription.isEmpty()) text += QStringLiteral("\nПлан: ") + job.PlanJobDescription;
    if (!job.Maked.isEmpty()) text += QStringLiteral("\nФакт: ") + job.Maked;
    return text;
}

QString TJobBoxText::Hint(const TJob& job, TDateTime start) {
    // Each end is the start plus a duration, for example a 9:00 start with 1:30 planned ends at
    // 10:30. The spent line is added only when TimeFactExecution is positive.
    QString text = QStringLiteral("Начало: ") + FormatDuration(start) + QStringLiteral("\nЗапланировано: ")
        + FormatDuration(job.TimePlanExecution) + QStringLiteral(" (до ")
        + FormatDuration(start + job.TimePlanExecution) + QLatin1Char(')');
    if (job.TimeFactExecution > 0)
        text += QStringLiteral("\nПотрачено: ") + FormatDuration(job.TimeFactExecution) + QStringLiteral(" (до ")
            + FormatDuration(start + job.TimeFactExecution) + QLatin1Char(')');
    return text + QLatin1Char('\n') + job.PlanJob;
}
