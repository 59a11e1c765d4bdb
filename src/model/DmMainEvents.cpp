#include "model/DmMain.h"
#include "storage/Clock.h"

QString TdmMain::BuildEventsWindowCondition(int daysAhead, bool withYesterday) {
    const QDate start = DaysToDate(TClock::Today() - (withYesterday ? 1 : 0));
    const QDate end = DaysToDate(TClock::Today() + daysAhead);
    QString text = QStringLiteral("MonthEvent = %1 and DayEvent>=%2").arg(start.month()).arg(start.day());
    if (start.month() == end.month() && start.year() == end.year())
        return text + QStringLiteral(" and DayEvent<=%1").arg(end.day());
    return QStringLiteral("(%1) or (MonthEvent = %2 and DayEvent<=%3)").arg(text).arg(end.month()).arg(end.day());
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
        if (type == 1 || type == 2) counts[type - 1] = query->Field(QStringLiteral("numevent")).toInt();
    }
    return QStringLiteral("%1/%2").arg(counts[0]).arg(counts[1]);
}
