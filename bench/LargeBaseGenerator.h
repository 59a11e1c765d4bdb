#pragma once

#include <QString>
#include <QtGlobal>

#include "storage/DayCount.h"

// Sizes of a generated base. The defaults describe ten years of heavy use.
struct TLargeBaseOptions {
    quint64 Seed = 1;
    // The last day of the ten years; 0 = the clock's today. Jobs run a few weeks past it, the
    // series horizon (Config datesequence) is set to it.
    TDateTime Today = 0;
    double Years = 10;
    int Jobs = 100000;  // every job, series copies included
    int Tasks = 10000;  // five levels deep; jobs only on leaves
    int Customers = 300;
    int Persons = 1000;
    int Projects = 500;
    int Series = 200;  // repeat rules of all four kinds, each with its copies
    int Reminders = 20000;  // job reminders and free-standing ones together
    int Events = 500;
};

// The defaults with the period and every count but the series multiplied by scale: a base that many
// times as old, as busy on any day (a day, a week and a month hold about as many jobs at every scale).
TLargeBaseOptions LargeBaseOptionsAtScale(double scale);

// The cache file name of a generated base; it changes whenever the generator writes other contents.
QString LargeBaseFileName(quint64 seed, double scale);

// What was written.
struct TLargeBaseSummary {
    int Jobs = 0;
    int SeriesJobs = 0;      // jobs still pointing to a rule
    int Tasks = 0;
    int LeafTasks = 0;
    int OpenLeafTasks = 0;
    int JobReminders = 0;
    int FreeReminders = 0;
    int BusiestDayJobs = 0;  // most jobs on one day
    int PastJobs = 0;        // dated before today
    int DonePastJobs = 0;    // of those, completed
    int CarriedJobs = 0;     // of those, open, untimed and without spent time: opening carries them to today
    TDateTime Today = 0;
    double Seconds = 0;
};

// Creates a new base at path (it must not exist) and fills it in one transaction. The same seed
// and the same Today give the same file contents.
bool GenerateLargeBase(const QString& path, const TLargeBaseOptions& options, TLargeBaseSummary* summary,
                       QString& error);
