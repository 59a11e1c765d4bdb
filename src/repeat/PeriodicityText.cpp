/*
 * Builds the Russian one-line description of a repeat rule. PeriodicityText picks a phrase by
 * kind, then appends the start date and, when set, the end date, each as dd.MM.yyyy. The monthly
 * and yearly phrases share the weekday and day-of-month fragments. An unknown kind leaves only the
 * date part.
 */
#include "repeat/PeriodicityText.h"

#include "repeat/RussianNames.h"

namespace {

// Zero-padded, e.g. 5 March 2011 gives 05.03.2011.
QString DateText(TDateTime value) {
    const QDate date = DaysToDate(value);
    return QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), date.year());
}

// "Посл. " keeps its trailing blank, so the last weekday reads with two blanks before its name.
QString WeekdayText(const TPeriodicityRule& rule) {
    // Ordinals are stored from 0, so NumDay 1 reads as 2; kLastWeekdayOrdinal takes the fixed
    // wording instead of a number.
    const QString ordinal = rule.NumDay == kLastWeekdayOrdinal ? QStringLiteral("Посл. ")
                                                               : QString::number(rule.NumDay + 1);
    return ordinal + QLatin1Char(' ') + LongDayName(rule.dayOfWeek);
}

QString DayOfMonthText(const TPeriodicityRule& rule) {
    return QString::number(rule.NumDay) + QStringLiteral(" числа");
}

QString DailyText(const TPeriodicityRule& rule) {
    // An interval of 1 has its own word; any other, e.g. 3, gives "каждый 3-й день".
    if (rule.NumDay == 1) return QStringLiteral("ежедневно");
    return QStringLiteral("каждый ") + QString::number(rule.NumDay) + QStringLiteral("-й день");
}

QString WeeklyText(const TPeriodicityRule& rule) {
    QString text = rule.NumDay == 1
        ? QStringLiteral("еженедельно")
        : QStringLiteral("каждая ") + QString::number(rule.NumDay) + QStringLiteral("-я неделя");
    // Weekdays are appended Monday first, each after a bare comma with no blank, as in the
    // header's example.
    for (int d = 1; d <= 7; ++d) {
        if (rule.dayOfWeek & WeekdayBit(d)) text += QLatin1Char(',') + LongDayName(d);
    }
    return text;
}

QString MonthlyText(const TPeriodicityRule& rule) {
    QString text = rule.IsWeekdayForm() ? WeekdayText(rule) : DayOfMonthText(rule);
    text += QStringLiteral(" каждого");
    // Interval 1 adds no number; 2 inserts " 2-го" between "каждого" and "месяца".
    if (rule.NumMonth != 1) text += QLatin1Char(' ') + QString::number(rule.NumMonth) + QStringLiteral("-го");
    return text + QStringLiteral(" месяца");
}

QString YearlyText(const TPeriodicityRule& rule) {
    // NumMonth is a 0-based index, so 0 is passed to LongMonthName as 1.
    return QStringLiteral("месяц ") + LongMonthName(rule.NumMonth + 1) + QStringLiteral(", ")
        + (rule.IsWeekdayForm() ? WeekdayText(rule) : DayOfMonthText(rule));
}

}  // namespace

QString PeriodicityText(const TPeriodicityRule& rule) {
    // A rule without DateBegin does not repeat and has no text.
    if (rule.DateBegin == 0) return {};
    QString text;
    switch (rule.KindPeriodicity) {
    case pkDaily: text = DailyText(rule); break;
    case pkWeekly: text = WeeklyText(rule); break;
    case pkMonthly: text = MonthlyText(rule); break;
    case pkYearly: text = YearlyText(rule); break;
    default: break;
    }
    text += QStringLiteral(", начиная с ") + DateText(rule.DateBegin);
    if (rule.DateEnd > 0) text += QStringLiteral(",  по ") + DateText(rule.DateEnd);
    return text;
}
