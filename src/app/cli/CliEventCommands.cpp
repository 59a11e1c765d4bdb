/*
 * Implements "events", which lists calendar events, and "event add|set|delete", which edits one.
 * Without --from/--to, "events" lists rows as stored, ordered by month, day, name and number. With
 * a range, the events of the touched months are read once and turned into dated occurrences, one
 * year at a time and in date order. Either listing is written as text or, with --json, through a
 * JSON writer on the same stream. Adding or changing an event runs its load, checks and save
 * inside one transaction.
 */
#include <QLocale>
#include <algorithm>
#include <optional>

#include "app/cli/CliEventDates.h"
#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "model/CalendarEvent.h"
#include "model/DmMain.h"
#include "reminders/EventAnnouncement.h"
#include "storage/Schema.h"
#include "storage/TransactionScope.h"

namespace {

const QStringList kGlobal{"home", "base", "yes", "no"};

// One event row; a Year of 0 means no year of origin, so no anniversary is shown.
struct TEventLine {
    int Id = 0;
    int Day = 0;
    int Month = 0;
    int Year = 0;
    QString Name;
    int Type = 0;
};

// Gives "DD.MM", plus ".YYYY" when a year is set: day 5, month 3, year 1990 gives "05.03.1990".
QString DayText(const TEventLine& event) {
    QString text = QStringLiteral("%1.%2")
                       .arg(event.Day, 2, 10, QLatin1Char('0'))
                       .arg(event.Month, 2, 10, QLatin1Char('0'));
    if (event.Year > 0) text += QStringLiteral(".%1").arg(event.Year);
    return text;
}

// The events of the requested types in the months a range of days touches, read month by month
// as the events window reads them.
QList<TEventLine> EventsOfRange(TdmMain& data, const QList<int>& types, const QDate& from,
                                const QDate& to) {
    QList<std::pair<int, int>> months;
    // A range of a year or more needs every month. A range inside one year needs from's month to
    // to's month. Otherwise it wraps: 15.11.2023–10.02.2024 reads months 11–12 and 1–2.
    if (from.addYears(1) <= to)
        months = {{1, 12}};
    else if (from.year() == to.year())
        months = {{from.month(), to.month()}};
    else
        months = {{from.month(), 12}, {1, to.month()}};
    QList<TEventLine> events;
    // One query object is passed in and handed back on each call.
    TQueryPtr query;
    for (int type : types) {
        for (const auto& [first, last] : months) {
            query = data.OpenEventsOfMonths(std::move(query), type, first, last);
            for (query->First(); !query->Eof(); query->Next())
                events.append({query->AsInteger(QStringLiteral("IDEvent")),
                               query->AsInteger(QStringLiteral("DayEvent")),
                               query->AsInteger(QStringLiteral("MonthEvent")),
                               query->AsInteger(QStringLiteral("YearEvent")),
                               query->AsString(QStringLiteral("NameEvent")), type});
        }
    }
    return events;
}

// One event on one day of the range; the anniversary counts from the year of origin.
struct TEventOccurrence {
    QDate Date;
    const TEventLine* Event;
};

}  // namespace

int TCommandLine::RunEvents(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown(kGlobal + QStringList{"json", "from", "to", "type"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    // Both event types are listed unless --type picks one.
    QList<int> types{1, 2};
    if (FArgs.Has(QStringLiteral("type"))) {
        const QString type = FArgs.Value(QStringLiteral("type"));
        if (type != QLatin1String("1") && type != QLatin1String("2"))
            return Usage(QStringLiteral("--type принимает 1 или 2"));
        types = {type.toInt()};
    }
    const bool ranged = FArgs.Has(QStringLiteral("from")) || FArgs.Has(QStringLiteral("to"));
    TDateTime from = 0, to = 0;
    // Giving either bound requires both.
    if (ranged && (!ParseCliDayDate(FArgs.Value(QStringLiteral("from")), from) ||
                   !ParseCliDayDate(FArgs.Value(QStringLiteral("to")), to)))
        return Usage(QStringLiteral("нужны --from и --to в виде ДД.ММ.ГГГГ"));
    // A reversed range ends the command with code 2.
    if (ranged && PeriodReversed(from, to)) return 2;
    if (!OpenBase(data)) return 1;
    const bool asJson = FArgs.Flag(QStringLiteral("json"));
    std::optional<TCliOutput> bytes;
    std::optional<TCliJsonWriter> json;
    // JSON output goes through a TCliOutput wrapping FOut. failed() checks that wrapper when it
    // exists and the text stream status otherwise, so both listings stop at the first failed
    // write.
    if (asJson) json.emplace(bytes.emplace(FOut));
    const auto failed = [&] { return bytes ? bytes->Failed() : FOut.status() != QTextStream::Ok; };

    if (!ranged) {
        QString sql = QStringLiteral(
            "select IDEvent, DayEvent, MonthEvent, YearEvent, NameEvent, TypeofEvent from Events");
        QVariantList params;
        // A single requested type adds a filter; both types need none.
        if (types.size() == 1) {
            sql += QStringLiteral(" where TypeofEvent=?");
            params << types.first();
        }
        TCliRows rows(data,
                      sql + QStringLiteral(" order by MonthEvent, DayEvent, ") +
                          NameOrderTerm(QStringLiteral("NameEvent")) + QStringLiteral(", IDEvent"),
                      params);
        while (rows.Next() && !failed()) {
            const TEventLine event{rows.Integer(0), rows.Integer(1), rows.Integer(2),
                                   rows.Integer(3), rows.Text(4),    rows.Integer(5)};
            // A stored day may not exist in any year; JSON marks it with DateValid and text adds a
            // note.
            const bool possible = IsEventDay(event.Month, event.Day);
            if (asJson) {
                json->BeginObject();
                json->Field("DateValid", possible);
                json->Field("DayEvent", event.Day);
                json->Field("IDEvent", event.Id);
                json->Field("MonthEvent", event.Month);
                json->Field("NameEvent", rows.Utf8(4));
                json->Field("TypeofEvent", event.Type);
                json->Field("YearEvent", event.Year);
                json->EndObject();
                continue;
            }
            FOut << '#' << event.Id << ' ' << DayText(event) << ' ' << CliPlainText(event.Name)
                 << QStringLiteral("  (тип ") << event.Type << ')';
            if (!possible) FOut << QStringLiteral("  — такой даты нет");
            FOut << '\n';
        }
        if (asJson) json->Finish();
        return 0;
    }

    // Year by year through the range, so that even a range of centuries holds one year in memory.
    const QDate first = DaysToDate(from), last = DaysToDate(to);
    const QList<TEventLine> events = EventsOfRange(data, types, first, last);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Stops early if output fails.
    for (int year = first.year(); year <= last.year() && !failed(); ++year) {
        std::vector<TEventOccurrence> days;
        for (const TEventLine& event : events) {
            const QDate date = EventDateIn(year, event.Month, event.Day);
            // Dates that are invalid for this year, and dates outside the range, are skipped.
            if (date.isValid() && date >= first && date <= last) days.push_back({date, &event});
        }
        std::stable_sort(days.begin(), days.end(),
                         [](const TEventOccurrence& a, const TEventOccurrence& b) {
                             if (a.Date != b.Date) return a.Date < b.Date;
                             // On one date, a type-2 event sorts before a type-1 event; the stable
                             // sort keeps the read order otherwise.
                             return a.Event->Type != b.Event->Type && a.Event->Type == 2;
                         });
        for (const TEventOccurrence& day : days) {
            const TEventLine& event = *day.Event;
            if (asJson) {
                json->BeginObject();
                // An anniversary is this year minus the year of origin: 2024 for an event from
                // 1990 gives 34.
                if (event.Year > 0) json->Field("Anniversary", year - event.Year);
                json->Field("Date", CliDate(DateToDays(day.Date)));
                json->Field("DayEvent", event.Day);
                json->Field("IDEvent", event.Id);
                json->Field("MonthEvent", event.Month);
                json->Field("NameEvent", event.Name);
                json->Field("TypeofEvent", event.Type);
                json->Field("YearEvent", event.Year);
                json->EndObject();
                continue;
            }
            FOut << russian.toString(day.Date, QStringLiteral("dd.MM.yyyy ddd")) << " #" << event.Id
                 << ' ' << CliPlainText(event.Name);
            if (event.Year > 0) FOut << AnniversaryText(year - event.Year);
            FOut << '\n';
        }
    }
    if (asJson) json->Finish();
    return 0;
}

int TCommandLine::RunEvent(TdmMain& data) {
    const QString action = FArgs.Word(1);
    if (!QStringList{"add", "set", "delete"}.contains(action))
        return Usage(QStringLiteral("event add|set|delete"));
    const bool adding = action == QLatin1String("add");
    // Delete takes only the global options. Set also takes day, month, year and name. Add takes
    // all of those and type.
    const QStringList unknown =
        FArgs.Unknown(kGlobal + (action == QLatin1String("delete")
                                     ? QStringList()
                                     : QStringList{"day", "month", "year", "name"} +
                                           (adding ? QStringList{"type"} : QStringList())));
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    bool idOk = false;
    const int id = FArgs.Word(2).toInt(&idOk);
    if (!adding && (!idOk || id <= 0)) return Usage(QStringLiteral("нужен номер события"));
    if (!CheckWordCount(adding ? 2 : 3)) return 2;
    if (adding && (!FArgs.Has(QStringLiteral("day")) || !FArgs.Has(QStringLiteral("month")) ||
                   !FArgs.Has(QStringLiteral("name"))))
        return Usage(QStringLiteral("нужны --day, --month и --name"));
    if (FArgs.Has(QStringLiteral("name")) &&
        FArgs.Value(QStringLiteral("name")).trimmed().isEmpty())
        return Usage(QStringLiteral("пустое название в --name"));
    // Here the numbers are only range-checked to 0–9999, before the base is opened. Real month and
    // day checks come later against the merged event.
    int numbers[3] = {0, 0, 0};
    const char* const numberOptions[3] = {"day", "month", "year"};
    for (int i = 0; i < 3; ++i) {
        if (!FArgs.Has(QLatin1String(numberOptions[i]))) continue;
        bool ok = false;
        numbers[i] = FArgs.Value(QLatin1String(numberOptions[i])).toInt(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 9999)
            return Usage(QStringLiteral("--%1 число").arg(QLatin1String(numberOptions[i])));
    }
    // The type defaults to 1 and is used only when adding.
    const QString type = FArgs.Value(QStringLiteral("type"), QStringLiteral("1"));
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return Usage(QStringLiteral("--type принимает 1 или 2"));
    if (!OpenBase(data)) return 1;

    if (action == QLatin1String("delete")) {
        // DeleteEvent returning false is reported as not found.
        if (!data.DeleteEvent(id)) return Fail(QStringLiteral("Событие %1 не найдено.").arg(id));
        return 0;
    }
    // Read, checked and written under one write lock: the day checked is the day stored.
    TTransactionScope transaction(data);
    TCalendarEvent event(data, adding ? 0 : id);
    if (adding) {
        // A new event starts without a year and with the chosen type.
        event.YearEvent = 0;
        event.TypeofEvent = qint8(type.toInt());
    } else if (event.Load() == 0) {
        return Fail(QStringLiteral("Событие %1 не найдено.").arg(id));
    }
    if (FArgs.Has(QStringLiteral("day"))) event.DayEvent = numbers[0];
    if (FArgs.Has(QStringLiteral("month"))) event.MonthEvent = numbers[1];
    if (FArgs.Has(QStringLiteral("year"))) event.YearEvent = numbers[2];
    if (FArgs.Has(QStringLiteral("name"))) event.NameEvent = FArgs.Value(QStringLiteral("name"));
    // An impossible date already stored (the window's editor lets one through) may still be
    // renamed.
    const bool dated = FArgs.Has(QStringLiteral("day")) || FArgs.Has(QStringLiteral("month")) ||
                       FArgs.Has(QStringLiteral("year"));
    // The date checks run only when a date option was given, and they apply to the merged values.
    // Changing just the day is checked against the stored month.
    if (dated && (event.MonthEvent < 1 || event.MonthEvent > 12))
        return Fail(QStringLiteral("Месяца %1 нет: месяц от 1 до 12.").arg(event.MonthEvent));
    if (dated && !IsEventDay(event.MonthEvent, event.DayEvent))
        return Fail(QStringLiteral("Дня %1.%2 нет в календаре.")
                        .arg(event.DayEvent, 2, 10, QLatin1Char('0'))
                        .arg(event.MonthEvent, 2, 10, QLatin1Char('0')));
    // With a year set, the full date must exist: 29.02 with year 2023 fails.
    if (dated && event.YearEvent > 0 &&
        !QDate(event.YearEvent, event.MonthEvent, event.DayEvent).isValid())
        return Fail(QStringLiteral("В %1 году нет 29 февраля.").arg(event.YearEvent));
    const int saved = event.Save();
    if (saved == 0) return Fail(QStringLiteral("Событие не сохранено."));
    // The transaction is committed only after a successful save. Any earlier return leaves it
    // uncommitted.
    transaction.Commit();
    FOut << saved << '\n';
    return 0;
}
