#pragma once

#include <QString>
#include <QVariant>

#include "storage/DayCount.h"

// Hours and minutes, hours counted past 24 and at least two digits each: 37:15, 01:30.
QString FormatDuration(TDateTime duration);
// Whole hours without leading zeros, then two-digit minutes: 1:30, 37:15.
QString FormatHours(TDateTime duration);
// "H:MM" typed by the user; no upper limit on hours, at most 59 minutes. On failure the result
// is 0 and error names the fault.
TDateTime ParseDuration(const QString& text, QString& error);
// Time of day of the value cut to whole minutes; the whole days are dropped.
TDateTime NormaliseTime(TDateTime value);
// Signed whole days from b to a; 0 exactly when both lie on the same day, else at least 1.
int DaysDiff(TDateTime a, TDateTime b);
// Compares "major.minor.release" texts: -1, 0 or 1.
int CompareVersions(const QString& a, const QString& b);
// Cuts the text before the first separator off s and returns it; empty when there is none.
QString SplitFirst(QString& s, QChar separator);
QVariant NullToZero(const QVariant& value);
QVariant IfThenVariant(bool flag, const QVariant& a, const QVariant& b);
// A search text is valid when it has no characters besides '*' or more than two of them.
bool IsSearchTextValid(const QString& text);
// A user's filter with '*' as the wildcard, as a LIKE pattern with '\' escaping '%', '_' and '\'.
QString FilterToLikePattern(const QString& filter);

// Grid display of a date-time value under a display format: a format containing "*HH" shows a
// duration (hours past 24); in a cell null, zero and negative values are empty, a footer always
// shows its sum. Other formats show the clock time.
QString FormatGridDuration(const QVariant& value, const QString& displayFormat, bool isFooter);
