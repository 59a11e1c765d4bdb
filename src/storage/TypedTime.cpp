/*
 * Splits a typed time into hours and minutes, at the first ':', '.' or ',' or else before its last
 * two digits. It checks that both parts are digits within range and returns the time as a fraction
 * of a day.
 */
#include "storage/TypedTime.h"

#include <QRegularExpression>

namespace {

bool IsDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

TDateTime ParseTypedTime(const QString& text, QString& error) {
    error.clear();
    QString typed = text;
    typed.remove(QLatin1Char(' '));
    QString hoursText = typed;
    QString minutesText;
    // Only the first separator splits, so "1:2:3" leaves "2:3" as the minutes, which are refused
    // as non-digits.
    const qsizetype separator = typed.indexOf(QRegularExpression(QStringLiteral("[:.,]")));
    if (separator >= 0) {
        hoursText = typed.left(separator);
        minutesText = typed.mid(separator + 1);
    } else if (typed.size() > 2) {
        // Digits only: the last two are the minutes.
        hoursText = typed.left(typed.size() - 2);
        minutesText = typed.right(2);
    }
    // Empty parts pass and toInt gives 0, so "" is 0:00 and "9:" is 9:00.
    for (const QString& part : {hoursText, minutesText}) {
        if (!IsDigits(part)) {
            error = QStringLiteral("'%1' не является целым числом").arg(part);
            return 0;
        }
    }
    // More than two digits are too many hours or minutes whatever they say.
    const int hours = hoursText.size() > 2 ? 100 : hoursText.toInt();
    const int minutes = minutesText.size() > 2 ? 100 : minutesText.toInt();
    if (hours >= 24) {
        error = QStringLiteral("в часах должно быть указано не более 23 часов");
        return 0;
    }
    if (minutes >= 60) {
        error = QStringLiteral("в минутах должно быть указано не более 59 минут");
        return 0;
    }
    // "930" gives (540 + 30) / 1440, about 0.3958 days.
    return (hours * 60 + minutes) / 1440.0;
}
