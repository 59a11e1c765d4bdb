/*
 * Builds one iCalendar VEVENT per job or per yearly event with libical and returns it as text.
 * Each item starts from NewEvent, which sets its UID and DTSTAMP; it then gets its dates,
 * recurrence, transparency and texts, and Serialized turns it into text and frees it. Every text
 * passes through CleanText before libical sees it. A job's category is the one line written by
 * hand here: escaped, folded and spliced into the serialized text just before END:VEVENT.
 */
#include "reports/CalendarExportItems.h"

#include <cstdlib>
#include <libical/ical.h>

#include "reminders/EventAnnouncement.h"

namespace {

// Text fit for an iCalendar value: line breaks as line feeds, no other control characters.
QByteArray CleanText(const QString& text) {
    // A CR LF pair and a lone CR both become one line feed, so "a\r\nb" and "a\rb" both give
    // "a\nb".
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            clean += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\t') {
            clean += u' ';
        } else if (c == u'\n' || !(c.category() == QChar::Other_Control)) {
            clean += c;
        }
    }
    return clean.toUtf8();
}

// Only the clock fields are copied and no zone is set, so libical writes a floating time that any
// calendar shows at that same clock time.
icaltimetype LocalTime(const QDateTime& moment) {
    icaltimetype time = icaltime_null_time();
    time.year = moment.date().year();
    time.month = moment.date().month();
    time.day = moment.date().day();
    time.hour = moment.time().hour();
    time.minute = moment.time().minute();
    time.second = moment.time().second();
    return time;
}

// Starting from the null date marks the value as a date, so DTSTART and DTEND come out as all-day
// values with no time.
icaltimetype Day(const QDate& date) {
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

// The zone is set to UTC after converting, so libical writes the stamp as a UTC time.
icaltimetype UtcTime(const QDateTime& moment) {
    icaltimetype time = LocalTime(moment.toUTC());
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

// When the cleaned text is empty, the property is left out altogether instead of being written
// with no value.
void AddText(icalcomponent* component, icalproperty* (*make)(const char*), const QString& text) {
    const QByteArray value = CleanText(text);
    if (!value.isEmpty()) icalcomponent_add_property(component, make(value.constData()));
}

// A content line folded after 75 octets, never inside a character.
QByteArray Folded(const QByteArray& line) {
    QByteArray folded;
    qsizetype length = 0;
    // bytes takes in every following continuation byte (10xxxxxx), so a multi-byte UTF-8 character
    // moves as a whole. After a break, length starts at 1 for the leading space. Example: 74
    // octets are written, then a 2-byte character gives 76 > 75, so the break comes before it.
    for (qsizetype i = 0; i < line.size();) {
        qsizetype bytes = 1;
        while (i + bytes < line.size() && (uchar(line[i + bytes]) & 0xC0) == 0x80) ++bytes;
        if (length + bytes > 75) {
            folded += "\r\n ";
            length = 1;
        }
        folded += line.mid(i, bytes);
        length += bytes;
        i += bytes;
    }
    return folded + "\r\n";
}

// libical writes a category's commas as they are, which would make one category several.
QByteArray CategoriesLine(const QString& name) {
    QByteArray value;
    for (const char c : CleanText(name)) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case ',': value += "\\,"; break;
        case ';': value += "\\;"; break;
        case '\n': value += "\\n"; break;
        default: value += c;
        }
    }
    return Folded("CATEGORIES:" + value);
}

// Takes ownership. The string libical allocated and the component are both freed here, so the
// caller must not touch the component afterwards.
QByteArray Serialized(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(text);
    std::free(text);
    icalcomponent_free(component);
    return bytes;
}

icalcomponent* NewEvent(const QString& uid, const QDateTime& stamp) {
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(stamp)));
    return event;
}

}  // namespace

QByteArray CalendarJobText(const TCalendarJob& job, const QString& domain, const QDateTime& stamp) {
    icalcomponent* event = NewEvent(QStringLiteral("job-%1@%2").arg(job.Id).arg(domain), stamp);
    const QDate date = DaysToDate(job.Date);
    if (job.Timed) {
        // The day's clock time as the program shows it, whatever zone the calendar is in.
        const QDateTime start = DaysToDateTime(DateOf(job.Date) + TimeOf(job.Start));
        // The duration is a fraction of a day, turned into minutes: 0.0625 × 1440 = 90. A zero or
        // negative duration uses the 30-minute default. The max with 1 keeps the end after the
        // start when rounding gives 0.
        const qint64 minutes = qRound64((job.Duration > 0 ? job.Duration : kCalendarDefaultDuration) * 1440.0);
        icalcomponent_add_property(event, icalproperty_new_dtstart(LocalTime(start)));
        icalcomponent_add_property(event, icalproperty_new_dtend(LocalTime(start.addSecs(std::max<qint64>(minutes, 1) * 60))));
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(Day(date)));
        // The all-day end is the next day, because DTEND is exclusive; DTEND equal to DTSTART
        // would give an empty item.
        icalcomponent_add_property(event, icalproperty_new_dtend(Day(date.addDays(1))));
        // An untimed job does not block the day in free/busy views.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    }
    // A done job gets the mark in its title, as well as the X-ZARO-COMPLETED property below, which
    // only some calendars read.
    AddText(event, icalproperty_new_summary, job.Completed ? kCalendarDoneMark + job.Title : job.Title);
    AddText(event, icalproperty_new_description, job.Details);
    AddText(event, icalproperty_new_location, job.Place);
    if (job.Completed) {
        icalproperty* done = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(done, "X-ZARO-COMPLETED");
        icalcomponent_add_property(event, done);
    }
    QByteArray text = Serialized(event);
    // Inserted after serialization so the hand-escaped commas stay escaped. It goes before the
    // last END:VEVENT so the line ends up inside this event.
    if (!job.Category.isEmpty()) text.insert(text.lastIndexOf("END:VEVENT"), CategoriesLine(job.Category));
    return text;
}

QByteArray CalendarEventText(const TCalendarYearlyEvent& item, const QString& domain, const QDateTime& stamp) {
    // A month and day no year has (31 April) yields empty text, so no item is written.
    if (!IsEventDay(item.Month, item.Day)) return {};
    const bool lastOfFebruary = item.Month == 2 && item.Day == 29;
    // A year outside 1600..9999, including 0 for no year of origin, falls back to
    // kCalendarEventYearUnknown.
    const int year = item.Year >= 1600 && item.Year <= 9999 ? item.Year : kCalendarEventYearUnknown;
    const QDate first = EventDateIn(year, item.Month, item.Day);
    icalcomponent* event = NewEvent(QStringLiteral("event-%1@%2").arg(item.Id).arg(domain), stamp);
    icalcomponent_add_property(event, icalproperty_new_dtstart(Day(first)));
    icalcomponent_add_property(event, icalproperty_new_dtend(Day(first.addDays(1))));
    // BYMONTHDAY=-1 makes the series land on the last day of February: the 28th in common years
    // and the 29th in leap years.
    const char* rule = lastOfFebruary ? "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1" : "FREQ=YEARLY";
    icalcomponent_add_property(event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule)));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    AddText(event, icalproperty_new_summary, item.Name);
    return Serialized(event);
}
