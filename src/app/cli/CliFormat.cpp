/*
 * Parses and formats the command line's plain values: ISO dates or "today", clock times, "H:MM"
 * durations and terminal-safe text. Zero dates and zero times print as empty text.
 */
#include "app/cli/CliFormat.h"

#include <QRegularExpression>

#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

bool ParseCliDate(const QString& text, TDateTime& date) {
    if (text == QLatin1String("today")) {
        date = TClock::Today();
        return true;
    }
    // The strict pattern is checked first, so only the exact "YYYY-MM-DD" form ever reaches
    // QDate::fromString.
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!pattern.match(text).hasMatch()) return false;
    const QDate parsed = QDate::fromString(text, Qt::ISODate);
    // Day counts start at the end of 1899; earlier dates are typing errors.
    if (!parsed.isValid() || parsed.year() < 1900) return false;
    date = DateToDays(parsed);
    return true;
}

bool ParseCliTime(const QString& text, TDateTime& time) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return false;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // Hours run from 0 to 23 with one or two digits: "9:05" passes, while "9:5" and "24:00" fail.
    if (hours > 23 || minutes > 59) return false;
    time = EncodeTime(hours, minutes);
    return true;
}

bool ParseCliDuration(const QString& text, TDateTime& duration, bool withinDay) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,6}:\d{2}$)"));
    if (!pattern.match(text).hasMatch()) return false;
    QString error;
    const TDateTime parsed = ParseDuration(text, error);
    // A negative result is refused, and with withinDay a value of 1 or more, which is a whole day,
    // is refused too.
    if (!error.isEmpty() || parsed < 0 || (withinDay && parsed >= 1)) return false;
    duration = parsed;
    return true;
}

QString CliDate(TDateTime date) { return date == 0 ? QString() : FormatIsoDate(date); }

QString CliTime(TDateTime time) { return time == 0 ? QString() : FormatClock(time); }

QString CliPlainText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    // Each control character becomes "\x" and two uppercase hex digits: ESC (0x1B) shows as "\x1B"
    // and BEL as "\x07".
    for (const QChar c : text) {
        const ushort code = c.unicode();
        // C0, DEL and C1 controls would move the cursor, recolour or retitle the user's terminal.
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            shown += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
