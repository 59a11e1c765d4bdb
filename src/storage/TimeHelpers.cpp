/*
 * Converts day-fraction date-time values to and from duration and clock texts, and compares
 * version texts. It also turns user filters into LIKE patterns.
 */
#include "storage/TimeHelpers.h"

#include <cmath>

QString FormatDuration(TDateTime duration) {
    // The value is rounded to whole milliseconds before the minutes are cut: 0.0625 days is
    // 5400000 ms, or 90 minutes, and shows as "01:30".
    const qint64 ms = std::llround(duration * kMsPerDay);
    const qint64 minutes = ms / 60000;
    return QString::asprintf("%02lld:%02lld", minutes / 60, minutes % 60);
}

QString FormatHours(TDateTime duration) {
    const qint64 ms = std::llround(duration * kMsPerDay);
    const qint64 minutes = ms / 60000;
    return QString::asprintf("%lld:%02lld", minutes / 60, minutes % 60);
}

static bool ParseInteger(const QString& text, int& value) {
    QString trimmed = text;
    while (trimmed.startsWith(QLatin1Char(' '))) trimmed.remove(0, 1);
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1Char(' '))) return false;
    bool ok = false;
    value = trimmed.toInt(&ok, 10);
    return ok;
}

TDateTime ParseDuration(const QString& text, QString& error) {
    error.clear();
    QString minutesText = text;
    // Without a ':' the hours part is empty and is refused as not an integer, so "90" fails; in
    // "1:30:00" the minutes part "30:00" fails.
    const QString hoursText = SplitFirst(minutesText, QLatin1Char(':'));
    int hours = 0;
    int minutes = 0;
    for (const auto& [part, target] : {std::pair{hoursText, &hours}, std::pair{minutesText, &minutes}}) {
        if (!ParseInteger(part, *target)) {
            error = QStringLiteral("'%1' не является целым числом").arg(part);
            return 0;
        }
    }
    if (minutes >= 60) {
        error = QStringLiteral("в минутах должно быть указано не более 59 минут");
        return 0;
    }
    // For example, "2:45" gives (120 + 45) / 1440, about 0.1146 days.
    return (hours * 60.0 + minutes) / 1440.0;
}

TDateTime NormaliseTime(TDateTime value) { return MinuteOfDay(value) / 1440.0; }

int DaysDiff(TDateTime a, TDateTime b) {
    // n is the absolute span cut to whole days. When the dates differ by less than a day, for
    // example 23:00 on one day and 01:00 on the next, n is 0 and the result is ±1.
    const int n = static_cast<int>(std::trunc(std::fabs(a - b)));
    const double dayA = DateOf(a);
    const double dayB = DateOf(b);
    if (dayA < dayB) return n == 0 ? -1 : -n;
    if (dayA == dayB) return 0;
    return n == 0 ? 1 : n;
}

QString SplitFirst(QString& s, QChar separator) {
    const int at = s.indexOf(separator);
    // With no separator, s is left untouched.
    if (at < 0) return {};
    const QString head = s.left(at);
    s = s.mid(at + 1);
    return head;
}

static int VersionPart(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

int CompareVersions(const QString& a, const QString& b) {
    QString restA = a;
    QString restB = b;
    for (int part = 0; part < 3; ++part) {
        const int x = VersionPart(part < 2 ? SplitFirst(restA, QLatin1Char('.')) : restA);
        const int y = VersionPart(part < 2 ? SplitFirst(restB, QLatin1Char('.')) : restB);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

QVariant NullToZero(const QVariant& value) { return value.isNull() ? QVariant(0) : value; }

QVariant IfThenVariant(bool flag, const QVariant& a, const QVariant& b) { return flag ? a : b; }

bool IsSearchTextValid(const QString& text) {
    // Stars are not counted: "ab*" has 2 characters and is invalid, "***" has 0 and "abc" has 3,
    // so both are valid.
    const qsizetype count = text.size() - text.count(QLatin1Char('*'));
    return count == 0 || count > 2;
}

QString FilterToLikePattern(const QString& filter) {
    QString pattern;
    pattern.reserve(filter.size() + 4);
    for (const QChar c : filter) {
        if (c == QLatin1Char('*')) {
            pattern += QLatin1Char('%');
        } else {
            // With '\' as the escape, "50%*" becomes "50\%%".
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
    }
    return pattern;
}

QString FormatGridDuration(const QVariant& value, const QString& displayFormat, bool isFooter) {
    const double number = value.isNull() ? 0.0 : value.toDouble();
    if (displayFormat.contains(QLatin1String("*HH"), Qt::CaseInsensitive)) {
        // A footer clamps a negative sum to 0 and shows "00:00"; a cell shows nothing.
        if (!isFooter && number <= 0) return {};
        return FormatDuration(std::max(number, 0.0));
    }
    if (!isFooter && value.isNull()) return {};
    return FormatClock(number);
}
