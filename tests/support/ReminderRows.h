#pragma once

#include <QString>

#include "storage/DayCount.h"

class TdmMain;

// Reminders stored as the program stores them, for tests that need some in the base.

// A reminder with its own text (or, with a job id, one pointing at that job); returns its id.
int AddFreeReminder(TdmMain& data, const QString& text, TDateTime moment, int jobId = 0);
// A job with a start time and a lead-time choice, saved so that its reminder is made; returns the job.
int AddJobWithReminder(TdmMain& data, const QString& title, TDateTime date, TDateTime start, int remindFor);
// The reminder of a job, 0 when it has none.
int ReminderOfJob(TdmMain& data, int jobId);
