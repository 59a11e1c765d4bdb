/*
 * Selects yearly events, which are stored by month and day, for a window of days around today; it
 * also counts them by type and deletes them with a log entry. BuildEventsWindowCondition turns a
 * date range into a WHERE fragment over MonthEvent and DayEvent, which GetEventCountsText and
 * OpenEventsWhere splice into their SQL. The open functions reuse a query the caller passes or
 * create one, and they mark Events as its update table so edits are written back. The day events
 * were last announced is kept in Config under its own key.
 */
#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/RecordSave.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/IdList.h"
#include "storage/TransactionScope.h"

namespace {
// The last day of the window as the events table sees it: 28 February of a common year also
// takes the events of 29 February, which are announced on that day.
int LastEventDay(const QDate& end) {
    // For example, a window ending 28 February 2023 uses day 29, so an event stored for 29
    // February shows up; in a leap year 28 stays 28.
    if (end.month() == 2 && end.day() == 28 && !QDate::isLeapYear(end.year())) return 29;
    return end.day();
}

// Any type other than 2 is treated as 1, so a caller's 0 or 3 selects type 1 events.
int EventType(int type) { return type == 2 ? 2 : 1; }
}  // namespace

QString TdmMain::BuildEventsWindowCondition(int daysAhead, bool withYesterday) {
    const TDateTime first = TClock::Today() - (withYesterday ? 1 : 0);
    // A negative daysAhead counts as 0, so the window never ends before today.
    const TDateTime last = TClock::Today() + std::max(daysAhead, 0);
    // A window of 365 days or more covers every month and day, so all rows match.
    if (last - first >= 365) return QStringLiteral("1=1");
    const QDate start = DaysToDate(first);
    const QDate end = DaysToDate(last);
    QString text = QStringLiteral("MonthEvent = %1 and DayEvent>=%2").arg(start.month()).arg(start.day());
    // Example: 10 March with daysAhead 5 gives "MonthEvent = 3 and DayEvent>=10 and DayEvent<=15".
    // The year check sends 5 January to 2 January of the next year (363 days) to the multi-month
    // form below.
    if (start.month() == end.month() && start.year() == end.year())
        return text + QStringLiteral(" and DayEvent<=%1").arg(LastEventDay(end));
    // Wrapped so the first month's condition stays intact when OR-ed with the rest.
    text = QStringLiteral("(%1)").arg(text);
    // Whole months between the first and the last one (only for windows longer than a month).
    for (QDate month = QDate(start.year(), start.month(), 1).addMonths(1);
         month < QDate(end.year(), end.month(), 1); month = month.addMonths(1))
        text += QStringLiteral(" or (MonthEvent = %1)").arg(month.month());
    // Example: 25 January to 5 March gives "(MonthEvent = 1 and DayEvent>=25) or (MonthEvent = 2)
    // or (MonthEvent = 3 and DayEvent<=5)". Because of the bare ORs, OpenEventsWhere puts the
    // fragment in parentheses before adding its AND.
    return text + QStringLiteral(" or (MonthEvent = %1 and DayEvent<=%2)").arg(end.month()).arg(LastEventDay(end));
}

QString TdmMain::GetEventCountsText() {
    TQueryPtr query = CreateQuery();
    OpenSQL(QStringLiteral("select TypeofEvent, count(*) as numevent from Events where ") +
                BuildEventsWindowCondition(0, false) +
                QStringLiteral(" group by TypeofEvent order by TypeofEvent"),
            *query);
    int counts[2] = {0, 0};
    for (query->First(); !query->Eof(); query->Next()) {
        const int type = query->Field(QStringLiteral("TypeofEvent")).toInt();
        // Only types 1 and 2 fill the counts, so the text reads "type 1/type 2", for example "3/0"
        // when only three type 1 events fall today.
        if (type == 1 || type == 2) counts[type - 1] = query->Field(QStringLiteral("numevent")).toInt();
    }
    return QStringLiteral("%1/%2").arg(counts[0]).arg(counts[1]);
}

TQueryPtr TdmMain::OpenEvents(const QString& ids, TQueryPtr query) {
    if (!query) query = CreateQuery();
    QString sql = QStringLiteral("select * from Events");
    // An id list that CheckedIdList leaves empty opens every event.
    if (!CheckedIdList(ids).isEmpty()) sql += QStringLiteral(" where IDEvent in (%1)").arg(ids);
    query->SetUpdateTable(QStringLiteral("Events"));
    OpenSQL(sql + QStringLiteral(" order by IDEvent"), *query);
    return query;
}

TQueryPtr TdmMain::OpenEventsOfMonths(TQueryPtr query, int type, int monthFrom, int monthTo) {
    if (!query) query = CreateQuery();
    query->SetUpdateTable(QStringLiteral("Events"));
    // Both month bounds are inclusive.
    OpenSQL(QStringLiteral("select MonthEvent, DayEvent, YearEvent, NameEvent, IDEvent from Events "
                           "where (MonthEvent>=? and MonthEvent<=?) and TypeofEvent=? "
                           "order by MonthEvent, DayEvent, NameEvent"),
            *query, {monthFrom, monthTo, EventType(type)});
    return query;
}

TQueryPtr TdmMain::OpenEventsWhere(TQueryPtr query, int type, bool withYesterday, int daysAhead) {
    if (!query) query = CreateQuery();
    query->SetUpdateTable(QStringLiteral("Events"));
    OpenSQL(QStringLiteral("select * from Events where (") + BuildEventsWindowCondition(daysAhead, withYesterday) +
                QStringLiteral(") and TypeofEvent=?"),
            *query, {EventType(type)});
    return query;
}

// Read back as a whole day number; any fraction of the config value is dropped.
TDateTime TdmMain::GetShowEventsDate() { return static_cast<qint64>(GetConfigNumber(QStringLiteral("seld"))); }

void TdmMain::SetShowEventsDate(TDateTime date) {
    try {
        SetConfigNumber(QStringLiteral("seld"), static_cast<qint64>(DateOf(date)));
    } catch (const EDatabaseError&) {
        // Only spares a second announcement the same day; a base that cannot take it (read-only,
        // busy) costs nothing more than that.
    }
}

bool TdmMain::DeleteEvent(int id) {
    // Ids of zero or less return false without touching the database.
    if (id <= 0) return false;
    return Guarded(*this, [&] {
               TTransactionScope transaction(*this);
               TDeletedRows rows;
               // The row is captured before the delete so its name and contents can still be
               // logged.
               rows.Capture(*this, QStringLiteral("Events"), QStringLiteral("IDEvent=?"), {id});
               const int deleted = ExecSQL(QStringLiteral("delete from Events where IDEvent=?"), {id});
               // When the row was already gone, no log entry is written and the count of 0 gives
               // false.
               if (deleted > 0) {
                   const QJsonObject row = rows.Rows(QStringLiteral("Events")).first().toObject();
                   const QString name = TDeletedRows::Value(row, QStringLiteral("NameEvent")).toString();
                   TDeletionLog::Record(*this, QStringLiteral("событие «%1»").arg(name), rows);
               }
               transaction.Commit();
               return deleted;
           }) > 0;
}
