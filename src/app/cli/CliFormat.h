#pragma once

#include <QString>
#include <QStringList>

#include "storage/DayCount.h"

// Values as the command line reads and writes them: dates "YYYY-MM-DD", times "HH:MM".
bool ParseCliDate(const QString& text, TDateTime& date);
bool ParseCliTime(const QString& text, TDateTime& time);
// "H:MM"; a job's durations stay below a day (withinDay), a task's effort may exceed it.
bool ParseCliDuration(const QString& text, TDateTime& duration, bool withinDay);
QString CliDate(TDateTime date);
QString CliTime(TDateTime time);
// Text for the terminal: control characters shown as visible escapes ("\x1B").
QString CliPlainText(const QString& text);
