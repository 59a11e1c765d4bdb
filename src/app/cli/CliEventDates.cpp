/*
 * Reads days typed "D.M.YYYY" and day-plus-time moments, passing other forms to ParseCliDate, and
 * writes moments in a listing layout and a JSON layout. A moment is the day count with the time
 * value added to it.
 */
#include "app/cli/CliEventDates.h"

#include <QRegularExpression>

#include "app/cli/CliFormat.h"

bool ParseCliDayDate(const QString& text, TDateTime& date) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return ParseCliDate(text, date);
    // QDate rejects impossible days, so "31.02.2024" fails, while a one-digit day and month such
    // as "1.3.2024" pass.
    const QDate parsed(match.captured(3).toInt(), match.captured(2).toInt(),
                       match.captured(1).toInt());
    // Day counts start at the end of 1899; earlier dates are typing errors.
    if (!parsed.isValid() || parsed.year() < 1900) return false;
    date = DateToDays(parsed);
    return true;
}

bool ParseCliMoment(const QString& text, TDateTime& moment) {
    // simplified() trims and collapses whitespace, so extra spaces between the day and the time
    // still give exactly two parts.
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    TDateTime day = 0, time = 0;
    if (parts.size() != 2 || !ParseCliDayDate(parts[0], day) || !ParseCliTime(parts[1], time))
        return false;
    moment = day + time;
    return true;
}

QString CliMoment(TDateTime moment) {
    return DaysToDateTime(moment).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString CliIsoMoment(TDateTime moment) {
    return DaysToDateTime(moment).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}
