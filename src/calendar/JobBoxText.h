#pragma once

#include <QString>

#include "storage/DayCount.h"

class TJob;

// Texts of a job's box in the day column.
class TJobBoxText {
public:
    // The job text, then "План: " with the description and "Факт: " with what was done, each on its
    // own line when not empty.
    static QString Caption(const TJob& job);
    // Start, planned time with its end, spent time with its end when there is any, then the job text.
    static QString Hint(const TJob& job, TDateTime start);
};
