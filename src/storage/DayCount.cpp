/*
 * Converts between Qt dates and day counts from 1899-12-30, and splits a value into whole day and
 * time of day; DateOf and TimeOfDayMs both round to the millisecond first, so their parts always
 * agree.
 */
#include "storage/DayCount.h"

#include <cmath>

QDate DayCountEpoch() { return QDate(1899, 12, 30); }

TDateTime DateToDays(const QDate& date) {
    // An invalid date maps to 0, the epoch itself.
    return date.isValid() ? static_cast<double>(DayCountEpoch().daysTo(date)) : 0.0;
}

QDate DaysToDate(TDateTime value) {
    return DayCountEpoch().addDays(static_cast<qint64>(std::floor(DateOf(value))));
}

TDateTime DateTimeToDays(const QDateTime& value) {
    return DateToDays(value.date()) + value.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime DaysToDateTime(TDateTime value) {
    return QDateTime(DaysToDate(value), QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMs(value))));
}

static qint64 RoundedMs(TDateTime value) { return std::llround(value * kMsPerDay); }

TDateTime DateOf(TDateTime value) {
    const qint64 ms = RoundedMs(value);
    const qint64 msPerDay = static_cast<qint64>(kMsPerDay);
    qint64 days = ms / msPerDay;
    // Integer division truncates toward zero; this step floors instead, so -0.25 (18:00 on the day
    // before the epoch) gives ms -21600000, quotient 0, a negative remainder and day -1.
    if (ms % msPerDay < 0) --days;
    return static_cast<double>(days);
}

qint64 TimeOfDayMs(TDateTime value) {
    const qint64 msPerDay = static_cast<qint64>(kMsPerDay);
    qint64 ms = RoundedMs(value) % msPerDay;
    // Keeps the result in 0..86399999 for negative values too: -0.25 gives -21600000, then
    // 64800000, which is 18:00.
    if (ms < 0) ms += msPerDay;
    return ms;
}

TDateTime TimeOf(TDateTime value) { return TimeOfDayMs(value) / kMsPerDay; }

int MinuteOfDay(TDateTime value) { return static_cast<int>(TimeOfDayMs(value) / 60000); }

TDateTime EncodeTime(int hours, int minutes, int seconds, int ms) {
    return ((hours * 60 + minutes) * 60000.0 + seconds * 1000.0 + ms) / kMsPerDay;
}

TDateTime EncodeDate(int year, int month, int day) { return DateToDays(QDate(year, month, day)); }

int DayOfTheWeek(TDateTime value) { return DaysToDate(value).dayOfWeek(); }

// Steps back DayOfTheWeek - 1 days to reach Monday: a Wednesday goes back two days.
TDateTime StartOfTheWeek(TDateTime value) { return DateOf(value) - (DayOfTheWeek(value) - 1); }

bool IsSameDay(TDateTime a, TDateTime b) { return DateOf(a) == DateOf(b); }

QString FormatClock(TDateTime value) {
    const int minutes = MinuteOfDay(value);
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

QString FormatIsoDate(TDateTime value) { return DaysToDate(value).toString(Qt::ISODate); }
