#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include "storage/DayCount.h"

// Values as the command line reads and writes them: dates "YYYY-MM-DD", times "HH:MM".
bool ParseCliDate(const QString& text, TDateTime& date);
bool ParseCliTime(const QString& text, TDateTime& time);
bool ParseCliDuration(const QString& text, TDateTime& duration);
QString CliDate(TDateTime date);
QString CliTime(TDateTime time);
QString CliDuration(TDateTime duration);
// One CSV line, fields quoted where needed.
QString CsvLine(const QStringList& fields);
QString JsonText(const QJsonArray& array);
