#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Dates, times of day and durations are one kind of value: days since 30 December 1899,
// the fraction being the time of day (1/24 is one hour). They are stored as REAL columns.
using TDateTime = double;

constexpr double kMsPerDay = 86400000.0;
constexpr double kOneHour = 1.0 / 24.0;
constexpr double kOneMinute = 1.0 / 1440.0;

QDate DayCountEpoch();
TDateTime DateToDays(const QDate& date);
QDate DaysToDate(TDateTime value);
TDateTime DateTimeToDays(const QDateTime& value);
QDateTime DaysToDateTime(TDateTime value);

// Whole day and time of day; both work on the value rounded to the nearest millisecond so that
// 10:29:59.9996 counts as 10:30 and never slips into the previous minute.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime EncodeTime(int hours, int minutes, int seconds = 0, int ms = 0);
TDateTime EncodeDate(int year, int month, int day);
// Milliseconds since midnight of the value's time of day.
qint64 TimeOfDayMs(TDateTime value);
int MinuteOfDay(TDateTime value);

// Monday = 1 ... Sunday = 7.
int DayOfTheWeek(TDateTime value);
TDateTime StartOfTheWeek(TDateTime value);
bool IsSameDay(TDateTime a, TDateTime b);

// Clock text "HH:MM" with hours modulo 24.
QString FormatClock(TDateTime value);
// "YYYY-MM-DD".
QString FormatIsoDate(TDateTime value);
