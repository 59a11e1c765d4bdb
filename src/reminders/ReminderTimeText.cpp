#include "reminders/ReminderTimeText.h"

#include <cmath>

QString ReminderRelativeText(TDateTime target, TDateTime now) {
    // Whole milliseconds, so that a span of exactly 15 minutes never reads as 14.
    const qint64 span = std::llround((target - now) * kMsPerDay);
    const qint64 ms = span < 0 ? -span : span;
    constexpr double kMsPerDayD = kMsPerDay;
    struct TUnit {
        qint64 Count;
        const char* Word;
    };
    const TUnit units[] = {
        {qint64(ms / (365.25 * kMsPerDayD)), " год"},
        {qint64(ms / (30.4375 * kMsPerDayD)), " месяц"},
        {ms / 86400000, " день"},
        {ms / 3600000, " час"},
        {ms / 60000, " минут"},
    };
    for (const TUnit& unit : units) {
        if (unit.Count < 1) continue;
        const QString text = QString::number(unit.Count) + QString::fromUtf8(unit.Word);
        return span > 0 ? QStringLiteral("Через ") + text : text + QStringLiteral(" назад");
    }
    return QStringLiteral("сейчас");
}
