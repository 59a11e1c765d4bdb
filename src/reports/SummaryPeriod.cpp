/*
 * Turns a period preset into first and last days as day counts. ApplySummaryPreset strips the time
 * from today and sets start and end to whole days, both included, using WeekOf for
 * Monday-to-Sunday weeks and MonthOf for calendar months. Custom leaves both bounds as the caller
 * set them.
 */
#include "reports/SummaryPeriod.h"

namespace {

void WeekOf(const QDate& day, TDateTime& start, TDateTime& end) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday goes back 6 days and a Monday
    // stays put.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    start = DateToDays(monday);
    end = DateToDays(monday.addDays(6));
}

void MonthOf(const QDate& day, TDateTime& start, TDateTime& end) {
    const QDate first(day.year(), day.month(), 1);
    start = DateToDays(first);
    // Adding daysInMonth − 1 to the first gives the last day: the 30th for a 30-day month.
    end = DateToDays(first.addDays(first.daysInMonth() - 1));
}

}  // namespace

QStringList SummaryPresetTexts() {
    return {QStringLiteral("Сегодня"),        QStringLiteral("Вчера"),          QStringLiteral("Неделя текущая"),
            QStringLiteral("Неделя прошлая"), QStringLiteral("Месяц текущий"), QStringLiteral("Месяц прошлый"),
            QStringLiteral("Произвольный")};
}

void ApplySummaryPreset(TSummaryPreset preset, TDateTime today, TDateTime& start, TDateTime& end) {
    // DateOf drops the time of day, so a preset taken late in the day still starts on that day.
    const QDate day = DaysToDate(DateOf(today));
    switch (preset) {
    case TSummaryPreset::Today: start = end = DateToDays(day); break;
    case TSummaryPreset::Yesterday: start = end = DateToDays(day.addDays(-1)); break;
    case TSummaryPreset::ThisWeek: WeekOf(day, start, end); break;
    case TSummaryPreset::LastWeek: WeekOf(day.addDays(-7), start, end); break;
    case TSummaryPreset::ThisMonth: MonthOf(day, start, end); break;
    // The day before this month's first day always lies in the previous month, so January
    // correctly gives December of the year before.
    case TSummaryPreset::LastMonth: MonthOf(QDate(day.year(), day.month(), 1).addDays(-1), start, end); break;
    // Custom keeps whatever start and end already hold.
    case TSummaryPreset::Custom: break;
    }
}
