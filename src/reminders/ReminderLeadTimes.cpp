/*
 * Converts the lead-time table's UTF-8 labels into a string list.
 */
#include "reminders/ReminderLeadTimes.h"

QStringList ReminderLeadTimeLabels() {
    QStringList labels;
    for (const TReminderLeadTime& leadTime : ReminderLeadTimes) labels << QString::fromUtf8(leadTime.Label);
    return labels;
}
