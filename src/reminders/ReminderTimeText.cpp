/*
 * Phrases the distance between two moments in the largest whole unit, in Russian with the matching
 * plural form.
 */
#include "reminders/ReminderTimeText.h"

#include <cmath>

#include "storage/RussianPlural.h"

QString ReminderRelativeText(TDateTime target, TDateTime now) {
    // Whole milliseconds, so that a span of exactly 15 minutes never reads as 14.
    const qint64 span = std::llround((target - now) * kMsPerDay);
    const qint64 ms = span < 0 ? -span : span;
    constexpr double kMsPerDayD = kMsPerDay;
    struct TUnit {
        qint64 Count;
        const char* One;
        const char* Few;
        const char* Many;
    };
    // Years and months use average lengths of 365.25 and 30.4375 days; for example, 45 days gives
    // 0 years and so reads as 1 month.
    const TUnit units[] = {
        {qint64(ms / (365.25 * kMsPerDayD)), "год", "года", "лет"},
        {qint64(ms / (30.4375 * kMsPerDayD)), "месяц", "месяца", "месяцев"},
        {ms / 86400000, "день", "дня", "дней"},
        {ms / 3600000, "час", "часа", "часов"},
        {ms / 60000, "минуту", "минуты", "минут"},
    };
    for (const TUnit& unit : units) {
        if (unit.Count < 1) continue;
        const QString text = RussianCount(unit.Count, QString::fromUtf8(unit.One), QString::fromUtf8(unit.Few),
                                          QString::fromUtf8(unit.Many));
        // Example: a target 90 minutes ahead passes over years, months and days and reads as one
        // hour; a span under a minute either way gives the final text.
        return span > 0 ? QStringLiteral("Через ") + text : text + QStringLiteral(" назад");
    }
    return QStringLiteral("сейчас");
}
