/*
 * Builds the lines of the coming-events window: each event's next occurrence on or after the
 * window's first day, labelled relative to today with its date, weekday and, for events with a
 * year, the anniversary number. The rows come out ordered by days from today.
 */
#include "reminders/EventAnnouncement.h"

#include <algorithm>

#include "storage/MyQuery.h"
#include "storage/RussianPlural.h"
#include "storage/TimeHelpers.h"

namespace {

// Short weekday names, Monday = 1; fixed so the lines read the same on any system.
QString ShortDayName(int weekday) {
    static const char* const names[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(names[weekday - 1]) : QString();
}

// Days is never below -1, since the window starts yesterday at the earliest; 2 and above read as a
// count of days.
QString DayLabel(int days) {
    if (days == 0) return QStringLiteral("Сегодня ");
    if (days < 0) return QStringLiteral("Вчера ");
    if (days == 1) return QStringLiteral("Завтра ");
    return QStringLiteral("Через ") + RussianCount(days, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней")) +
           QLatin1Char(' ');
}

}  // namespace

QString AnniversaryText(int years) { return QStringLiteral(" (%1-я годовщина)").arg(years); }

// A leap year has every day that any year has.
bool IsEventDay(int month, int day) { return QDate::isValid(2000, month, day); }

QDate EventDateIn(int year, int month, int day) {
    if (month == 2 && day == 29 && !QDate::isLeapYear(year)) day = 28;
    return QDate(year, month, day);
}

QList<TEventAnnouncementRow> BuildEventAnnouncements(TMyQuery& events, TDateTime today, bool withYesterday) {
    const QDate start = DaysToDate(DateOf(today) - (withYesterday ? 1 : 0));
    QList<TEventAnnouncementRow> rows;
    for (events.First(); !events.Eof(); events.Next()) {
        const int month = events.AsInteger(QStringLiteral("MonthEvent"));
        const int day = events.AsInteger(QStringLiteral("DayEvent"));
        QDate date = EventDateIn(start.year(), month, day);
        // Example: with the window starting on 30 December, an event on 5 January falls before it
        // this year and moves to 5 January of the next year.
        if (date.isValid() && date < start) date = EventDateIn(start.year() + 1, month, day);
        if (!date.isValid()) continue;
        const int yearEvent = events.AsInteger(QStringLiteral("YearEvent"));
        const QString suffix =
            yearEvent > 0 ? AnniversaryText(date.year() - yearEvent) : QString();
        const int days = DaysDiff(DateToDays(date), DateOf(today));
        TEventAnnouncementRow row;
        row.NameEvent = DayLabel(days) + QStringLiteral("(") + date.toString(QStringLiteral("dd.MM")) +
                        QLatin1Char(' ') + ShortDayName(date.dayOfWeek()) + QStringLiteral(") ") +
                        events.AsString(QStringLiteral("NameEvent")) + suffix;
        row.DateDiff = days;
        rows.append(row);
    }
    // stable_sort keeps the query's order among events on the same day.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TEventAnnouncementRow& a, const TEventAnnouncementRow& b) { return a.DateDiff < b.DateDiff; });
    return rows;
}
