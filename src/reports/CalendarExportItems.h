#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "storage/DayCount.h"

// A job as the calendar file shows it.
struct TCalendarJob {
    int Id = 0;
    TDateTime Date = 0;
    QString Title;
    QString Details;
    QString Place;
    QString Category;
    bool Timed = false;
    TDateTime Start = 0;     // time of day, when timed
    TDateTime Duration = 0;  // the time the job takes on the calendar; 0 when none is known
    bool Completed = false;
};

// A yearly calendar event; Year 0 when it has no year of origin.
struct TCalendarYearlyEvent {
    int Id = 0;
    int Day = 0;
    int Month = 0;
    int Year = 0;
    QString Name;
};

// The length given to a timed job that has neither a planned nor a spent time.
constexpr TDateTime kCalendarDefaultDuration = 30 * kOneMinute;
// The mark a done job's title begins with, so every calendar shows it done.
inline const QString kCalendarDoneMark = QStringLiteral("✓ ");

// One VEVENT as iCalendar text: lines ending in CR LF, texts escaped and folded by libical.
// domain is the part of the UID after "@"; stamp the moment of the export (DTSTAMP).
QByteArray CalendarJobText(const TCalendarJob& job, const QString& domain, const QDateTime& stamp);
// The year a yearly event without a year of origin starts its series in. It is the same in every
// file, so that importing a later file never moves the series' start and erases the earlier years;
// a leap year, so that 29 February starts on its own day.
constexpr int kCalendarEventYearUnknown = 2000;

// The event recurs every year as an all-day item from its year of origin, or from
// kCalendarEventYearUnknown when it has none; 29 February falls on the last day of February, as
// the program announces it. Empty for a day no month has (31 April).
QByteArray CalendarEventText(const TCalendarYearlyEvent& event, const QString& domain, const QDateTime& stamp);
