#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "storage/DayCount.h"

class TMyQuery;

// Whether a day and month are a date in some year: 29 February counts.
bool IsEventDay(int month, int day);
// The event's day in a year: 29 February falls on 28 February in a common year; a day or month
// that cannot be a date gives an invalid date.
QDate EventDateIn(int year, int month, int day);

// The suffix of an event that has a year: " (36-я годовщина)".
QString AnniversaryText(int years);

// One line of the coming-events window.
struct TEventAnnouncementRow {
    QString NameEvent;  // "Завтра (31.07 пт) Юбилей фирмы (40-я годовщина)"
    int DateDiff = 0;   // signed days from today
};

// The lines for the events of a query (columns MonthEvent, DayEvent, YearEvent, NameEvent) seen
// from today in the window that starts yesterday (withYesterday) or today, sorted by DateDiff.
// An event of 29 February is dated 28 February in a common year; one whose day or month cannot
// be a date is left out.
QList<TEventAnnouncementRow> BuildEventAnnouncements(TMyQuery& events, TDateTime today, bool withYesterday);
