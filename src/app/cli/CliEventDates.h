#pragma once

#include <QDate>
#include <QString>

#include "storage/DayCount.h"

// Dates of reminders and yearly events as the command line reads and writes them. Days are typed
// "DD.MM.YYYY" as the window shows them; "YYYY-MM-DD" and "today" are read too, as elsewhere.
bool ParseCliDayDate(const QString& text, TDateTime& date);
// A day and a time "DD.MM.YYYY HH:MM" (or "YYYY-MM-DD HH:MM").
bool ParseCliMoment(const QString& text, TDateTime& moment);
// "dd.MM.yyyy hh:mm" for listings, "yyyy-MM-dd hh:mm" for JSON.
QString CliMoment(TDateTime moment);
QString CliIsoMoment(TDateTime moment);
